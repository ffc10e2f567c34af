// A stand-in for the desktop's file chooser in tests: a folder put alone on
// PATH, holding a "zenity" (or "kdialog") shell script with the given body,
// made executable; PATH comes back when it goes out of scope. An empty
// body leaves the folder without any chooser. WhileUp runs a check in the
// game's process each time the chooser has started and is still up.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "platform/win32/FileChooser.h"
#include "tests/support/ScratchDir.h"

// Runs frames while a desktop chooser is up (it runs on real time: at most
// 20 s), then one more, so that the game has taken its answer.
inline void RunFramesWhileChoosing(const std::function<void()>& frame)
{
    const auto start = std::chrono::steady_clock::now();
    while (CDesktopChooser::CountUp() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        frame();
    frame();
}

class CFakeFileChooser {
public:
    CFakeFileChooser(const std::string& body, const char* name = "zenity")
    {
        const char* path = std::getenv("PATH");
        m_bHadPath = path != nullptr;
        m_sOldPath = path ? path : "";
        m_Folder = TestScratchDir() / "chooser";
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        if (!body.empty()) {
            const std::filesystem::path script = m_Folder / name;
            std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        ::setenv("PATH", m_Folder.c_str(), 1);
    }
    ~CFakeFileChooser()
    {
        SetChooserUpHookForTests(nullptr);
        if (m_bHadPath)
            ::setenv("PATH", m_sOldPath.c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    CFakeFileChooser(const CFakeFileChooser&) = delete;
    CFakeFileChooser& operator=(const CFakeFileChooser&) = delete;

    const std::filesystem::path& Folder() const { return m_Folder; }
    void WhileUp(std::function<void()> check) { SetChooserUpHookForTests(std::move(check)); }

private:
    std::filesystem::path m_Folder;
    std::string m_sOldPath;
    bool m_bHadPath = false;
};
