// The whole game started in the test's process on a scripted clock, with a
// data folder of its own and optional build keys, run frame by frame; the
// logo's sprite logics are registered as the game's registry would.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/Clock.h"
#include "platform/win32/Win32Types.h"

class ScreensGame : public testing::Test {
protected:
    static constexpr DWORD kFrameMs = 20;

    void SetUp() override;
    void TearDown() override;

    // Build keys ("SKIP_LOGO_1=true\n") and settings lines for the next Start.
    void SetBuildKeys(const std::string& lines) { m_sBuildKeys = lines; }
    void SetSettings(const std::string& text) { m_sSettings = text; }
    // The next Start keeps the game-play tips as the settings say (else off).
    void KeepTipsOn() { m_bTipsOn = true; }
    bool Start();
    // From the title straight to a main game from level 1.
    static bool ChangeToMainGame();

    // One frame: queued messages to the window, the clock on by ms, a tick.
    void Frame(DWORD ms = kFrameMs);
    void RunFor(DWORD ms);
    // Frames while a desktop chooser is up (it runs on real time, at most
    // 20 s), then one more, so that the game has taken its answer.
    void RunWhileChoosing();
    // Frames until the current state is the id; the game time it took, or
    // -1 after maxMs.
    int RunUntilState(int id, DWORD maxMs);
    static int CurrentStateId();
    static void PumpMessages();
    // The picture last presented in the window, as a PNG file.
    static bool SaveScreenshot(const std::string& path);

    std::filesystem::path m_Folder;
    CManualClock m_Clock;

private:
    IClock* m_pOldClock = nullptr;
    std::string m_sBuildKeys;
    std::string m_sSettings;
    bool m_bTipsOn = false;
};
