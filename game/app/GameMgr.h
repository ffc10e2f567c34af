// The game manager: the one object that starts every manager of the game in
// a fixed order, stops them in another, runs each frame and routes input and
// commands to the current screen. It is the application's ticker.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/Options.h"
#include "libs/core/Ticker.h"

class COggVorbisDecoder;
class CZumDecoder;

class CGameMgr : public CTicker {
public:
    ~CGameMgr() override;

    bool Init(CMainWindow* window, const char* commandLine) override;
    // Runs once; a later call only logs its first line.
    void Term() override;
    void Reset() override;
    bool Tick() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnPaint() override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnRButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;
    bool OnRButtonUp(WPARAM keys, int x, int y) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnChar(WPARAM charCode, LPARAM flags) override;

    void LoadOptions();
    void SaveOptions();
    void SetWindowTitle();

    const COwnOptions& GetOwnOptions() const { return m_Own; }
    // The score box offers this name and keeps the confirmed one here.
    char* GetHighScoreDefaultName() { return m_Own.m_szHighScoreDefaultName; }
    bool IsFullScreen() const { return m_Own.m_nFullScreen != 0; }
    unsigned GetFramesRun() const { return m_nFramesRun; }

private:
    // What start-up got as far as loading, so that shut-down writes back
    // only what was read and never replaces the player's files with empty
    // ones.
    enum EStarted : uint32_t {
        STARTED_LOG = 0x1,
        STARTED_ARCHIVE = 0x2,
        STARTED_PICTURES = 0x4,
        STARTED_OPTIONS = 0x8,
        STARTED_ENGINE = 0x10,
        STARTED_STATES = 0x20,
        STARTED_WORDS = 0x40,
        STARTED_FREETYPE = 0x80,
        STARTED_PACKS = 0x100,
        STARTED_NETWORK = 0x200,
    };

    bool StartLogging();
    bool OpenArchives();
    void LoadInfoFiles();
    void LoadBuildKeys();
    void MakeVersionStrings();
    bool OpenPictureDatabase();
    void StartNetwork();
    bool CheckWindowMode();
    bool StartEngine();
    bool StartStates();
    void LoadGlobalResources();

    // Two extra frames before a command's effect, so that the released
    // button and the covered screen are current.
    void TickTwice();
    bool HandleOwnCommand(int commandId, LPARAM lParam);
    void Exit();
    bool IsPlayScreenUp() const;
    void OnBoxClosed(LPARAM context);

    COwnOptions m_Own;
    std::unique_ptr<COggVorbisDecoder> m_pOggDecoder;
    std::unique_ptr<CZumDecoder> m_pZumDecoder;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    bool m_bPaletteDisplay = false;
    uint32_t m_nStarted = 0;
    unsigned m_nFramesRun = 0;
    bool m_bTermStarted = false;
    bool m_bTermDone = false;
};

extern CGameMgr g_GameMgr;
