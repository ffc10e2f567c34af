// Collects what the game logs while a test step runs, through a private log file.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "libs/core/LogFile.h"
#include "tests/support/ScratchDir.h"

class CLogCapture {
public:
    CLogCapture() : m_Path(TestScratchDir() / "capture.log")
    {
        std::filesystem::remove(m_Path);
        g_LogFile.Open(m_Path.c_str(), false);
        g_bLogging = true;
    }
    ~CLogCapture() { Stop(); }

    // Everything logged so far; logging stops.
    std::string Text()
    {
        Stop();
        std::ifstream in(m_Path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Stop()
    {
        g_bLogging = false;
        g_LogFile.Close();
    }

    std::filesystem::path m_Path;
};
