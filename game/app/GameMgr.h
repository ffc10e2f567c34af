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
class ISavedGameContent;

class CGameMgr : public CTicker {
public:
    ~CGameMgr() override;

    bool Init(CMainWindow* window, const char* commandLine) override;
    // Runs once; a later call only logs its first line.
    void Term() override;
    // A start that got no window (so no Init ran) says why in the log.
    void LogNoWindow(const char* reason);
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
    // Shut-down's save: the registry values, then the settings file.
    void SaveOptions();
    // The settings file with the local score table, written whole and at
    // once: at the end of each frame in which something kept was marked
    // changed (MarkSettingsChanged), and at shut-down; nothing before the
    // settings were read. False when the write failed, which is reported.
    bool SaveSettingsFile();
    void SetWindowTitle();

    // The play screen's blocks of the saved game (null: none); set once by
    // whoever builds the play screen, used by SaveGame and LoadGame.
    void SetSavedGameContent(ISavedGameContent* content) { m_pSavedGameContent = content; }
    // Called by the play screen; false without a play screen or a ready
    // engine, or when the save failed (the old save is then untouched).
    bool SaveGame();
    // Command 43042: true when the whole file was read and checked, the mode
    // set and the play screen started to resume it; else nothing changed.
    bool LoadGame();
    // Command 40009: between full screen and a window, the game kept as it is.
    bool ToggleScreen();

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
    // The rows of the redraw before a system dialog, the level's tip and a
    // proposed word's result.
    void HandleBoxFlowCommand(int commandId, LPARAM lParam);
    void ShowGameplayTipOrGoOn();
    void Exit();
    bool IsPlayScreenUp() const;
    void OnBoxClosed(LPARAM context);
    // The options box closed by closedBy: its clear-scores button asks next.
    void OnOptionsClosed(LPARAM closedBy);
    // A notice box after a refused screen switch; the key stays for 42077.
    void ShowNotice(const char* textKey);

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
    bool m_bTickingForCommand = false;  // the frames of TickTwice
    ISavedGameContent* m_pSavedGameContent = nullptr;
    std::string m_sNoticeKey;
};

extern CGameMgr g_GameMgr;
