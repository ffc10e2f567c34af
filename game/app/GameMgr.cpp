// The game manager's start-up, shut-down, frame and command table.
#include "game/app/GameMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/PlaySavedGame.h"
#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureDatabase.h"
#include "game/play/DictUpdate.h"
#include "game/play/LogicRegistry.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayState.h"
#include "game/play/QuitBox.h"
#include "game/play/SoundCues.h"
#include "game/play/SoundQueue.h"
#include "game/play/WordLists.h"
#include "game/screens/AddPictureDialog.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/CreateState.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/DownloadState.h"
#include "game/screens/GamePlayState.h"
#include "game/screens/GetPackState.h"
#include "game/screens/GetRacingState.h"
#include "game/screens/LevelState.h"
#include "game/screens/LoadState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/Logo2State.h"
#include "game/screens/LogoState.h"
#include "game/screens/MenuState.h"
#include "game/screens/NewPackState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/RunFacts.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/screens/ScoresState.h"
#include "game/screens/SelectState.h"
#include "game/screens/ShareState.h"
#include "game/screens/SmallBoxes.h"
#include "game/screens/SubmitPackState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/screens/TitleState.h"
#include "game/shell/AboutBox.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/ChannelId.h"
#include "game/shell/Commands.h"
#include "game/shell/EmailPost.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GamePaths.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/KeptGame.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/SavedGame.h"
#include "game/shell/ScreenChange.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "game/shell/WaitCursor.h"
#include "game/shell/WebLinks.h"
#include "game/shell/WriteFailureNotice.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/OggVorbis.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/PaletteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/graphics/ZumDecoder.h"
#include "libs/text/ZubText.h"
#include "libs/core/LogFile.h"
#include "libs/core/MainWindow.h"
#include "libs/core/Random.h"
#include "libs/core/SafeWrite.h"
#include "libs/core/SystemTime.h"
#include "libs/net/NetSettings.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Window.h"
#include "platform/wininet/WinINet.h"

// Brings the game up step by step, runs its frames, passes window messages to the screens and
// takes everything down again. Init notes the parts it has started as bits in m_nStarted, and Term
// checks those bits before it ends several of them, so it can follow a start that stopped halfway.
// Input goes to the current state first; a command that no screen takes is looked up in a table
// and acted on here. Settings are written only after they have been read, and a change marked
// during play is saved by the frame's Tick.
CGameMgr g_GameMgr;

namespace {
// Laid over the main archive in this order; one that is absent is logged and passed over.
constexpr const char* kOverlays[] = {"PARTNER", "LOCALIZE", "EXTRA"};
// Loaded in this order, all before the default language is looked up.
constexpr const char* kInfoFiles[] = {"game.zuf", "build.zuf", "config.zuf", "language.zuf"};
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The build's time stamp in the form "Mon May 16 12:31:15 2005".
std::string BuildTimeStamp()
{
    // The compiler fills in both macros when it compiles this source file, so the stamp moves only
    // when this file is built again.
    return FormatBuildTimeStamp(__DATE__, __TIME__);
}

void LogInfoSource(EInfoSource source, const std::string& name)
{
    switch (source) {
    case INFO_FROM_DATA_DIR: g_LogFile.Printf("loaded info\\%s from file in exe directory\n", name.c_str()); break;
    case INFO_FROM_ARCHIVE: g_LogFile.Printf("loaded info\\%s\n", name.c_str()); break;
    case INFO_NOT_LOADED: g_LogFile.Printf("failed to load info\\%s\n", name.c_str()); break;
    }
}

void ShowStartupError(const char* textKey, const char* defaultText)
{
    // The box is given no owner window, so it does not depend on the state of the main one.
    MessageBoxA(nullptr, GetText(textKey, defaultText).c_str(), "Tave Lore", MB_ICONEXCLAMATION);
}

// A proposed word's result waits for a moment the player is not in the
// middle of: the title, or a level-end panel between two levels.
bool IsQuietMomentForNews()
{
    // A paused state means that a box lies over another screen, and the result would open a box of
    // its own. Tick polls the proposal only when this function returns true, so until then a
    // finished result is simply not fetched.
    if (g_StateMgr.GetPausedState())
        return false;
    const CState* state = g_StateMgr.GetCurrentState();
    const int id = state ? state->GetId() : 0;
    return id == STATE_TITLE || (id == STATE_PLAY && g_nPlayStep == PLAYSTEP_LEVEL_END);
}
}  // namespace

CGameMgr::~CGameMgr()
{
    // The application already ends the manager through DeleteTicker. Term returns at once when it
    // has run to its end, so this second call then does nothing.
    Term();
}

// Puts back the options and the facts about the screen, then the base class. The start bits and
// the two Term flags are not touched here; Init sets those itself.
void CGameMgr::Reset()
{
    m_Own = COwnOptions{};
    m_nScreenWidth = m_nScreenHeight = 0;
    m_bPaletteDisplay = false;
    CTicker::Reset();
}

// Returns true on every path, since neither switched-off logging nor a log that cannot be opened
// may stop the game. The log bit is set only once the file is open.
bool CGameMgr::StartLogging()
{
    CSettingsFile settings(g_Paths.m_sSettings);
    // The flag is read straight from the settings file because LoadOptions runs much later, after
    // many steps that already write to the log.
    g_bLogging = settings.GetFlag("Internal", "EnableLogging", false);
    if (!g_bLogging)
        return true;
    // The previous log is removed before the new one is opened, so one run's lines do not follow
    // another's.
    std::remove(g_Paths.m_sLog.c_str());
    if (!g_LogFile.Open(g_Paths.m_sLog.c_str(), true))
        return true;  // the game runs without its log
    m_nStarted |= STARTED_LOG;
    char program[1024] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    g_LogFile.Printf("Logging intitialized (with flushing)\n");
    g_LogFile.Printf("Application %s started\n", program);
    return true;
}

// Serves a start that failed before there was a window: WinMain calls it when the application's
// Init fails and a reason is known. It resolves the paths itself because this manager's Init may
// not have run, and it opens and closes the log around a single line.
void CGameMgr::LogNoWindow(const char* reason)
{
    if (!g_Paths.Resolve())
        return;
    StartLogging();
    LogPrintf("ERROR - No window can be shown: %s\n", reason);
    if (g_bLogging)
        g_LogFile.Close();
    // The log has just been closed, so the bit that StartLogging set goes too, and a later Term
    // finds no part marked as started.
    m_nStarted = 0;
}

// Without the main archive the start fails; the overlays are optional and their absence changes
// nothing but the log. The archive bit is set before the overlays are tried.
bool CGameMgr::OpenArchives()
{
    LogPrintf("Initializing RezMgr by opening the main rez file...\n");
    if (!g_RezMgr.OpenFromResource(nullptr, "MAIN")) {
        DebugPrintf("ERROR - Can't open MAIN rez file: %s\n", "MAIN");
        return false;
    }
    m_nStarted |= STARTED_ARCHIVE;
    LogPrintf("Added MAIN rez file\n");
    for (const char* overlay : kOverlays) {
        LogPrintf("Attempting to add optional %s rez file...\n", overlay);
        if (g_RezMgr.AddOverlayFromResource(nullptr, overlay, true))
            LogPrintf("Added %s rez file\n", overlay);
        else
            LogPrintf("%s rez file not found\n", overlay);
    }
    return true;
}

void CGameMgr::LoadInfoFiles()
{
    LogPrintf("Loading zuf files...\n");
    // Set before the first file is loaded, so that what the info store has to say about the files
    // can reach the log.
    g_Info.SetLogger(&g_LogFile);
    // A start after an earlier one in the same process reads its files anew.
    g_Info.Clear();
    for (const char* name : kInfoFiles) {
        EInfoSource source = g_Info.LoadGameFile(name, g_pRezFileReader);
        // Of the four files, only language.zuf gets a line in the log about where it came from.
        if (std::strcmp(name, "language.zuf") == 0)
            LogInfoSource(source, name);
    }
    char language[1024];
    // Looked up after the four files are in, because the record comes from them. The answer names
    // a fifth file: "english", the fall-back, leads to lang-english.zuf. That file is loaded last,
    // once g_sLanguage is set.
    GetInfoString(language, sizeof language, "language", "default", "english");
    g_sLanguage = language;
    std::string languageFile = "lang-" + g_sLanguage + ".zuf";
    LogInfoSource(g_Info.LoadGameFile(languageFile, g_pRezFileReader), languageFile);
    g_Info.DumpToLog();
}

// Build keys come from three places in turn: the info files, a custom channel id and the registry.
// The registry goes last so that its values are laid over the others. LoadInfoFiles must have run
// before this.
void CGameMgr::LoadBuildKeys()
{
    LogPrintf("Loading build parameter overrides...\n");
    // Starts from a fresh object, so a second start in the same process inherits no key from the
    // first.
    g_BuildKeys = CBuildKeys();
    g_BuildKeys.Load(g_Info);
    LogPrintf("Looking for a custom channel id...\n");
    if (LookUpChannelId(g_BuildKeys.m_sChannelId))
        LogPrintf("Custom channel id found: %s\n", g_BuildKeys.m_sChannelId.c_str());
    else
        LogPrintf("Custom channel id not found\n");
    LogPrintf("Loading build parameter overrides from the registry...\n");
    // The registry store needs its path before the overrides are read from it in the next step.
    SetRegistryStorePath(g_Paths.m_sRegistry);
    g_BuildKeys.ApplyRegistryOverrides();
}

// Needs the build keys for the suffix. With a suffix of "b2" the short version is "v1.1.b2" and
// the long one "v1.1.b2 (Mon May 16 12:31:15 2005)"; with an empty suffix the short one stays
// "v1.1". StartNetwork and the settings use the results, so this runs before them.
void CGameMgr::MakeVersionStrings()
{
    g_sShortVersion = "v1.1";
    if (!g_BuildKeys.m_sVersionSuffix.empty())
        g_sShortVersion += "." + g_BuildKeys.m_sVersionSuffix;
    LogPrintf("Version string is %s...\n", g_sShortVersion.c_str());
    g_sLongVersion = g_sShortVersion + " (" + BuildTimeStamp() + ")";
    LogPrintf("Version string with time stamp is %s\n", g_sLongVersion.c_str());
    if (g_BuildKeys.m_sChannelId.empty())
        LogPrintf("Channel ID is empty\n");
    else
        LogPrintf("Channel ID is %s\n", g_BuildKeys.m_sChannelId.c_str());
}

void CGameMgr::SetWindowTitle()
{
    char title[100];
    GetText("GAME_TITLE", title, sizeof title, "Tave Lore");
    // The title is set only when there is a main window; the text itself needs the info files to
    // be loaded first.
    if (g_hMainWnd)
        SetWindowTextA(g_hMainWnd, title);
}

bool CGameMgr::OpenPictureDatabase()
{
    LogPrintf("Loading picture database...\n");
    // The leading colons choose the free function, which this method's own name would otherwise
    // hide.
    if (!::OpenPictureDatabase(g_PictureMgr, g_Paths.m_sDatabase)) {
        ShowStartupError("ERROR_ACCESS_PICTURE_DATABASE", "ERROR - Unable to access the picture database file!");
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        return false;
    }
    // Set only when the database has opened, so Term does not close one that never did.
    m_nStarted |= STARTED_PICTURES;
    return true;
}

// Gathers what the servers are told: settings from the info files, version, language and channel
// id. LoadInfoFiles, LoadBuildKeys and MakeVersionStrings must all have run, or these fields would
// be filled with empty or old values.
void CGameMgr::StartNetwork()
{
    LogPrintf("Initializing network communications...\n");
    LoadNetSettingsFromInfo(g_Info);
    // The queue gets its logger before Init, so that the start of the queue can be logged as well.
    if (g_bLogging)
        g_ServerPost.m_pLogger = &g_LogFile;
    g_ServerPost.Init();
    g_ScoreServerSettings.m_sVersion = g_sShortVersion;
    // The picture list and the dictionary update send the version with the build's date, without the build's suffix.
    g_ScoreServerSettings.m_sDatedVersion = "v1.1 (" + BuildTimeStamp() + ")";
    g_ScoreServerSettings.m_sLanguage = g_sLanguage;
    g_ScoreServerSettings.m_sChannelId = g_BuildKeys.m_sChannelId;
    // Without the boards the game plays on; the score box reports their failure.
    if (!InitWorldScoreTables(&g_ServerPost))
        LogPrintf("The leaderboards could not be made\n");
    // Set even when the leaderboards could not be made, so Term calls TermWorldScoreTables in both
    // cases.
    m_nStarted |= STARTED_NETWORK;
}

bool CGameMgr::CheckWindowMode()
{
    LogPrintf("Checking for valid window mode settings...\n");
    static const char* const kQuestions[] = {
        "Your desktop resolution needs to be in 16-bit color or higher to run the game in windowed mode.  Would you "
        "like to continue running the game in full screen mode?",
        "Your desktop resolution needs to be in 1024x768 or higher to run the game in windowed mode.  Would you "
        "like to continue running the game in full screen mode?",
    };
    // Each entry says whether the question at the same index applies, so the two arrays must keep
    // the same order. Just the height is measured for the second: a desktop 720 lines high asks,
    // one 768 high does not.
    const bool needed[] = {m_bPaletteDisplay, m_nScreenHeight < 768};
    for (int i = 0; i < 2; ++i) {
        // Full screen needs neither question. A Yes to the first sets m_nFullScreen and so skips
        // the second, and the player agrees at most once.
        if (m_Own.m_nFullScreen || !needed[i])
            continue;
        // An answer other than Yes asks the window to close and fails the start; Init then never
        // reaches StartEngine.
        if (MessageBoxA(nullptr, kQuestions[i], "Tave Lore", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
            return false;
        }
        // StartEngine reads this to choose its flags, and the next save of the settings keeps it.
        m_Own.m_nFullScreen = 1;
    }
    return true;
}

namespace {
// The registry's logics together with those the screens above the play
// screen hand in.
void RegisterScreenLogics()
{
    // Each getter returns its array and writes the length through the pointer. The arrays are
    // joined so that AddLogics receives them in one call; another screen's logics are added by
    // naming its getter in the loop.
    std::vector<CLogicEntry> screens;
    for (const CLogicEntry* (*get)(int*) : {&GetLogoLogics, &GetTitleLogics}) {
        int count = 0;
        const CLogicEntry* entries = get(&count);
        screens.insert(screens.end(), entries, entries + count);
    }
    AddLogics(g_EngineCore, screens.data(), static_cast<int>(screens.size()));
}
}  // namespace

bool CGameMgr::StartEngine()
{
    // The flags are built in steps: windowed mode adds ENGINE_WINDOWED, one switch takes the
    // system-memory copies away, another adds preloading, and the cap on logic time is always set.
    // Full screen with neither switch set gives ENGINE_SYSMEM_COPIES and ENGINE_CAP_LOGIC_TIME.
    uint32_t flags = m_Own.m_nFullScreen ? ENGINE_SYSMEM_COPIES : (ENGINE_WINDOWED | ENGINE_SYSMEM_COPIES);
    if (g_bDisableSysMemToVid)
        flags &= ~ENGINE_SYSMEM_COPIES;
    if (g_bPreLoadAllImages)
        flags |= ENGINE_PRELOAD_MARKED;
    flags |= ENGINE_CAP_LOGIC_TIME;
    // Despite the switch's name, this depth is handed to the display in windowed mode too.
    int depth = g_bFullScreen32Bit ? 32 : 16;
    LogPrintf("Initializing VEXOR with Flags value = %i\n", static_cast<int>(flags));
    LogPrintf("StartFullScreen = %s\n", m_Own.m_nFullScreen ? "true" : "false");

    // The managers are registered before the display starts; the code further down looks them up
    // or passes the engine to functions that use them.
    RegisterDisplayManagers(g_EngineCore);
    RegisterImageSetManager(g_EngineCore);
    RegisterPaletteManager(g_EngineCore);
    RegisterSpriteManagers(g_EngineCore);
    RegisterSoundManagers(g_EngineCore);
    // Clears an error left by an earlier try, so the code logged below belongs to this one.
    ResetDisplayError();
    if (!StartEngineDisplay(g_EngineCore, g_hMainWnd, kScreenWidth, kScreenHeight, depth, flags)) {
        // The display's code names the step that failed (33002: the screen could not be taken).
        LogPrintf("ERROR - Can't initialize VEXOR32! Display error %i, engine error %i\n", GetDisplayError(),
                  g_EngineCore.GetErrorCode());
        ShowSystemMessageBox("ERROR_CANTINITVEXOR", "GAME_TITLE", g_hMainWnd, MB_ICONHAND);
        return false;
    }
    m_nStarted |= STARTED_ENGINE;
    g_EngineCore.SetRestoreHandler(&RestorationHandler);
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    // Magenta counts as transparent. It is set here, before LoadGlobalResources reads the first
    // image sets.
    if (sets)
        sets->SetTransparentColor(255, 0, 255);
    ApplySoundSettings(g_nEffectsVolume, g_bDisableAllAudio);
    LogPrintf("VEXOR has been successfully initialized.\n");
    LogPrintf("Adding OggVorbis sound decoder...\n");
    // The manager owns both decoders while the engine is handed plain pointers to them, so they
    // must outlive the engine. Term therefore frees them only after g_EngineCore.Term().
    m_pOggDecoder = std::make_unique<COggVorbisDecoder>(".OGG");
    AddSoundDecoder(g_EngineCore, m_pOggDecoder.get());
    LogPrintf("Adding Zum decoder...\n");
    // Takes the archive reader and g_ZubText, which Init has already set up by now.
    m_pZumDecoder = std::make_unique<CZumDecoder>(g_pRezFileReader, &g_ZubText);
    if (sets)
        sets->RegisterImageDecoder(m_pZumDecoder.get());
    LogPrintf("Adding logics...\n");
    RegisterScreenLogics();
    return true;
}

// Registers a maker for each screen and box, shows the loading screen, loads the shared resources
// beneath it and then moves to the first real screen. A state needs its maker registered before
// something changes to it or pushes it.
bool CGameMgr::StartStates()
{
    LogPrintf("Initializing the State manager...\n");
    g_StateMgr.Init(nullptr);
    g_StateMgr.RegisterStateMaker(STATE_PLAY, [] { return static_cast<CState*>(new CPlayState()); });
    // Set as soon as the state manager is up, so that Term ends it even if a later step here
    // fails.
    m_nStarted |= STARTED_STATES;
    g_StateMgr.RegisterStateMaker(STATE_LOADING, [] { return static_cast<CState*>(new CLoadingState()); });
    g_StateMgr.RegisterStateMaker(STATE_LOGO, [] { return static_cast<CState*>(new CLogoState()); });
    g_StateMgr.RegisterStateMaker(STATE_LOGO2, [] { return static_cast<CState*>(new CLogo2State()); });
    g_StateMgr.RegisterStateMaker(STATE_TITLE, [] { return static_cast<CState*>(new CTitleState()); });
    g_StateMgr.RegisterStateMaker(STATE_SELECT, [] { return static_cast<CState*>(new CSelectState()); });
    g_StateMgr.RegisterStateMaker(STATE_LEVEL, [] { return static_cast<CState*>(new CLevelState()); });
    // These controls are static and outlive the state objects, so they are emptied at the start as
    // well as in Term.
    CTitleState::ClearControls();
    CSelectState::ClearControls();
    g_StateMgr.RegisterStateMaker(STATE_MENU, [] { return static_cast<CState*>(new CMenuState()); });
    g_StateMgr.RegisterStateMaker(STATE_OPTIONS, [] { return static_cast<CState*>(new COptionsState()); });
    g_StateMgr.RegisterStateMaker(STATE_SCORES, [] { return static_cast<CState*>(new CScoresState()); });
    g_StateMgr.RegisterStateMaker(STATE_DOWNLOAD, [] { return static_cast<CState*>(new CDownloadState()); });
    g_StateMgr.RegisterStateMaker(STATE_LOAD, [] { return static_cast<CState*>(new CLoadState()); });
    g_StateMgr.RegisterStateMaker(STATE_QUIT, [] { return static_cast<CState*>(new CQuitState()); });
    g_StateMgr.RegisterStateMaker(STATE_GETRACING, [] { return static_cast<CState*>(new CGetRacingState()); });
    g_StateMgr.RegisterStateMaker(STATE_CREATE, [] { return static_cast<CState*>(new CCreateState()); });
    g_StateMgr.RegisterStateMaker(STATE_NEWPACK, [] { return static_cast<CState*>(new CNewPackState()); });
    g_StateMgr.RegisterStateMaker(STATE_PICTUREPATH, [] { return static_cast<CState*>(new CPicturePathState()); });
    RegisterSmallBoxStates();
    // Sharing and receiving picture packs.
    g_StateMgr.RegisterStateMaker(STATE_GETPACK, [] { return static_cast<CState*>(new CGetPackState()); });
    g_StateMgr.RegisterStateMaker(STATE_SHARE, [] { return static_cast<CState*>(new CShareState()); });
    g_StateMgr.RegisterStateMaker(STATE_SUBMITPACK, [] { return static_cast<CState*>(new CSubmitPackState()); });
    g_StateMgr.RegisterStateMaker(STATE_SUBMITSUCCESS, [] { return static_cast<CState*>(new CSubmitSuccessState()); });
    ConnectOnlineBoxes();
    // The default name is read when the maker runs, not when it is registered, so the box gets the
    // name as it stands at that moment.
    g_StateMgr.RegisterStateMaker(STATE_SCORENAME, [] {
        return static_cast<CState*>(
            new CScoreNameState(g_GameMgr.GetHighScoreDefaultName(), [] { MarkSettingsChanged(); }));
    });
    // The loading screen has to be up before the long work below. Its result is not checked; the
    // change at the end of this method decides whether the start succeeded.
    g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0);
    // The network's library opens once the first frame is up: while it opens
    // it holds the loader's lock, which every thread the start makes (the
    // sound device's among them) waits for.
    InternetPreload();
    LoadGlobalResources();
    // The dictionary was parsed beside the loading; the screens from here on read it.
    FinishWordTrees();
    LogPrintf("Initializing message box draw statics...\n");
    CreateBoxStatics(g_EngineCore);
    SetBoxPopupCue(&PlayDialogPopupSound);
    LogPrintf("Initializing the music loader...\n");
    g_SoundQueue.Reset();
    // The build key chooses whether the first logo is shown or the start goes straight to the
    // state after the intro.
    int first = g_BuildKeys.m_bSkipLogo1 ? STATE_AFTER_INTRO : STATE_LOGO;
    LogPrintf("Setting starting state (%i)...\n", first);
    return g_StateMgr.ChangeState(first, 0, 0, 0);
}

void CGameMgr::LoadGlobalResources()
{
    LogPrintf("Loading global images...\n");
    // Sets are named by the given prefix and the path below this folder, joined with the
    // separator: a folder BEE under GAME/IMAGES becomes GAME_BEE, without the IMAGES part. A
    // missing folder is only logged, and the start goes on.
    CRezDir* images = g_RezMgr.FindDir("GAME_IMAGES");
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (images && sets)
        DebugPrintf("Added %i global game image sets\n", sets->LoadDirTree(images, "GAME", "_"));
    else
        DebugPrintf("No GAME_IMAGES sub-dir found in the rez file\n");
    LogPrintf("Loading global sounds...\n");
    LoadGlobalSounds(g_EngineCore, g_RezMgr);
    LogPrintf("Loading global animations...\n");
    CRezDir* anis = g_RezMgr.FindDir("GAME_ANIS");
    // The animations follow the same pattern and the same naming as the images; they too may be
    // absent without failing the start.
    CAniMgr* aniMgr = GetAniMgr(g_EngineCore);
    if (anis && aniMgr)
        DebugPrintf("Added %i global game anis\n", aniMgr->LoadDir(anis, "GAME", "_"));
    else
        DebugPrintf("No GAME_ANIS sub-dir found in the rez file\n");
}

// The order of the steps matters, since most of them use what earlier ones made. On failure it
// returns at once and undoes nothing; the bits set so far tell Term what there is to end.
bool CGameMgr::Init(CMainWindow* window, const char* commandLine)
{
    // Clearing these lets the manager start again in the same process. With m_bTermDone left true,
    // the next Term would return without ending anything.
    m_nStarted = 0;
    m_nFramesRun = 0;
    m_bTermStarted = m_bTermDone = false;
    // The data folder is resolved first, then held, and only then cleaned and written to. Cleaning
    // it before the hold could remove the temporary file of another running copy in the middle of
    // its write.
    if (!g_Paths.Resolve()) {
        MessageBoxA(nullptr, "The game cannot make its data folder.", "Tave Lore", MB_ICONHAND);
        return false;
    }
    // A second copy ends here, before its log or anything else is written.
    if (!HoldDataFolderOrSaySo())
        return false;
    // A write killed midway left its temporary file beside the settings, the
    // saved game, a pack...: they go now, not at that file's next write.
    RemoveStaleTemporaryFilesIn(g_Paths.m_sBaseDir);
    ResetFailedWriteNotice();
    StartLogging();
    LogPrintf("CGameMgr::Init() - Enter\n");
    if (!CTicker::Init(window, commandLine))
        return false;

    // WinMain sets this handle too, but only after the application's Init has returned. The steps
    // below already need it for the title, the posted WM_CLOSE and the display.
    g_hMainWnd = window->GetHandle();
    g_nProgramStartTime = static_cast<int64_t>(GetSystemFileTime());
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    m_bPaletteDisplay = false;  // no desktop here runs at 256 colours
    SetFrameRate(60);
    // Seeding with the tick count gives different runs different random numbers.
    GameSrand(GetTickCount());
    ResetRunFacts();

    if (!OpenArchives())
        return false;
    LogPrintf("Initializing FreeType library...\n");
    // The FreeType library opens before g_ZubText is set up and closes after it has ended.
    CZubText::InitFreeType();
    m_nStarted |= STARTED_FREETYPE;
    LoadInfoFiles();
    LoadBuildKeys();
    MakeVersionStrings();
    LogPrintf("Initializing ZubText...\n");
    // The font records come from g_Info, so the info files must be loaded by now.
    g_ZubText.Init(&g_Info, g_pRezFileReader, g_Paths.m_sFonts, true);
    LogPrintf("Performing version adjustments...\n");
    SetWindowTitle();
    if (!OpenPictureDatabase())
        return false;
    // The parsing of the dictionary may still be going on when this returns; FinishWordTrees in
    // StartStates waits for it before a screen reads the words.
    InitWordTrees(g_pRezFileReader);
    m_nStarted |= STARTED_WORDS;
    StartNetwork();
    LogPrintf("Initializing the Updater manager...\n");
    g_DictUpdate.Init();

    LogPrintf("Loading option settings...\n");
    // The options sit between other steps for a reason. They need the build keys and the server
    // queue, which the local score table is given, and CheckWindowMode just below needs the
    // full-screen choice they bring.
    LoadOptions();
    // An address given in an earlier run whose post never arrived goes again.
    PostCapturedEmail(kEmailSubmitted, g_ServerPost);
    // The window question comes first, so the engine is not started when the player declines.
    if (!CheckWindowMode() || !StartEngine())
        return false;
    LogPrintf("Initializing the Photo-Pack manager...\n");
    g_PackMgr.Init();
    LogPrintf("Adding photo-pack files...\n");
    g_PackMgr.AddPacksFromFolder(g_Paths.m_sBaseDir);
    m_nStarted |= STARTED_PACKS;
    // SaveGame refuses to work until this is set, so it comes before the screens that can ask for
    // it.
    SetSavedGameContent(&g_PlaySavedGame);
    if (!StartStates())
        return false;

    // Reached only when every step has succeeded; Term sets it back to false.
    g_bInitialized = true;
    LogPrintf("CGameMgr::Init() - Exit\n");
    return true;
}

void CGameMgr::Term()
{
    // Two flags guard two cases: m_bTermDone stops a call after the end was reached, and
    // m_bTermStarted one that arrives while the first is still running.
    if (m_bTermDone)
        return;
    LogPrintf("CGameMgr::Term() - Enter\n");
    if (m_bTermStarted)
        return;
    m_bTermStarted = true;

    LogPrintf("Saving options...\n");
    // The options go first because SaveSettingsFile asks the engine whether it is ready and
    // windowed, and writes the local score table. All of that must still exist.
    SaveOptions();
    TermLocalScoreTable();
    m_nStarted &= ~STARTED_OPTIONS;  // nothing later writes over what was saved
    // The writer set in LoadOptions calls back into this manager, so it is taken away once the
    // last save is done.
    SetSettingsWriter(nullptr);
    if (m_nStarted & STARTED_PICTURES) {
        ClosePictureDatabase(g_PictureMgr);
    }
    LogPrintf("Terminating the Update manager...\n");
    g_DictUpdate.Term();
    // The bit is set right after InitWordTrees, so this also covers a start that failed before
    // FinishWordTrees was reached.
    if (m_nStarted & STARTED_WORDS)
        TermWordTrees();
    LogPrintf("Terminating the HighScores manager...\n");
    g_SoundQueue.Reset();
    if (m_nStarted & STARTED_PACKS) {
        LogPrintf("Terminating Photo-Pack manager...\n");
        g_PackMgr.Term();
    }
    if (m_nStarted & STARTED_STATES) {
        // The screen releases its pictures and sprites while the engine that made them still runs.
        LogPrintf("Terminating the State manager...\n");
        g_StateMgr.Term();
        CTitleState::ClearControls();
        CSelectState::ClearControls();
    }
    LogPrintf("Terminating VEXOR...\n");
    // The box surfaces belong to the display that ends here.
    ReleaseBoxStatics(g_EngineCore);
    // Called whatever the bits say. It comes after the states and the box surfaces, which use the
    // display, and before the archive is closed.
    g_EngineCore.Term();
    // Asks the archive itself rather than its start bit, so it is closed exactly when it is open.
    if (g_RezMgr.IsOpen()) {
        LogPrintf("Closing RezMgr...\n");
        g_RezMgr.Close();
    }
    if (m_nStarted & STARTED_FREETYPE) {
        LogPrintf("Terminating ZubText...\n");
        g_ZubText.Term();
        LogPrintf("Terminating the FreeType library...\n");
        CZubText::DoneFreeType();
    }
    // The engine held plain pointers to both decoders and has ended by now, so nothing in it can
    // call them any more.
    if (m_pOggDecoder) {
        LogPrintf("Deleting the OggVorbis decoder...\n");
        m_pOggDecoder.reset();
    }
    if (m_pZumDecoder) {
        LogPrintf("Deleting the Zum decoder...\n");
        m_pZumDecoder.reset();
    }
    // The leaderboards were made over g_ServerPost, so they end before the queue does.
    if (m_nStarted & STARTED_NETWORK) {
        LogPrintf("Terminating the leaderboards...\n");
        TermWorldScoreTables();
    }
    LogPrintf("Terminating the network communications...\n");
    // The proposal's post runs through the server queue, so it is dropped before the queue ends.
    g_WordProposal.Drop();
    g_ServerPost.Term();
    // The log file is about to close, so the queue must not keep a pointer to use for logging.
    g_ServerPost.m_pLogger = nullptr;
    LogPrintf("Terminating the base class...\n");
    // The measured rate belongs to the base class, so it is logged before CTicker::Term, and only
    // when the base was valid.
    if (IsValid())
        DebugPrintf("Ran %u frames, %i frames a second in the last full second\n", m_nFramesRun, GetMeasuredRate());
    CTicker::Term();
    LogPrintf("Terminating the log system - END\n");
    // The log closes after the other parts have ended, so that their steps can still write to it.
    if (g_bLogging)
        g_LogFile.Close();
    g_bInitialized = false;
    m_nStarted = 0;
    // From here on Term returns at once, until a new Init clears the flag.
    m_bTermDone = true;
}

void CGameMgr::LoadOptions()
{
    // Every key and the score table come from one reading of the file.
    CProfileBatch batch(g_Paths.m_sSettings.c_str());
    const CSettingsFile file(g_Paths.m_sSettings);
    ::LoadOptions(file, m_Own, g_BuildKeys.m_bDoEmailCapture);
    // Copied out of the manager's own options, for code that reads the global.
    g_nNumRuns = m_Own.m_nNumRuns;
    LoadLocalScoreTable(&g_ServerPost, g_Paths.m_sSettings.c_str());
    g_KeptGame.Load(file);
    // Set only when everything has been read. Until then both save methods do nothing, so a start
    // that fails early cannot replace the player's settings with defaults.
    m_nStarted |= STARTED_OPTIONS;
    // Lets other code have the settings written without knowing this class; the writer goes
    // through the same check of the options bit.
    SetSettingsWriter([] { return g_GameMgr.SaveSettingsFile(); });
}

void CGameMgr::SaveOptions()
{
    // Settings that were never read are not written over the player's.
    if (!(m_nStarted & STARTED_OPTIONS))
        return;
    // The short version is stored as a text and also as two numbers. These, and the folder the
    // game uses, go to the registry, while the settings themselves go to the file.
    int major = 0, minor = 0;
    ParseVersion(g_sShortVersion.c_str(), &major, &minor);
    const char* folder = g_BuildKeys.m_sRegistryFolder.c_str();
    RegWriteString("Version", folder, g_sShortVersion.c_str());
    RegWriteInt("VersionMajor", folder, major);
    RegWriteInt("VersionMinor", folder, minor);
    RegWriteString("ExePath", folder, g_Paths.m_sBaseDir.c_str());
    SaveSettingsFile();
}

bool CGameMgr::SaveSettingsFile()
{
    // With no settings read there is nothing to write, and that counts as success; false is kept
    // for a write that failed.
    if (!(m_nStarted & STARTED_OPTIONS))
        return true;
    // Window mode, volume and sound switch are taken from the running engine and the globals at
    // this moment, not from the options as they were loaded.
    CEngineOptions engine;
    engine.m_bEngineReady = g_EngineCore.IsReady();
    engine.m_bWindowed = g_EngineCore.IsWindowed();
    engine.m_nEffectsVolume = g_nSoundEffectsVolume;
    engine.m_bSoundOn = g_bSoundOn;
    // Every key and the score table replace the file in one write.
    CProfileBatch batch(g_Paths.m_sSettings.c_str());
    const CSettingsFile file(g_Paths.m_sSettings);
    ::SaveOptions(file, m_Own, engine, g_BuildKeys.m_bDoEmailCapture, g_sShortVersion.c_str());
    SaveLocalScoreTable(g_Paths.m_sSettings.c_str());
    g_KeptGame.Save(file);
    // The calls above fill the batch, and this is where it is written. A failure is only reported
    // here; Tick shows the notice to the player later.
    if (batch.Commit())
        return true;
    ReportFailedWrite(g_Paths.m_sSettings);
    return false;
}

bool CGameMgr::Tick()
{
    // Gives up the rest of the time slice to other threads that are ready to run.
    Sleep(0);
    // A debug pause skips the whole frame: clock, screen, sound and the saving of marked changes
    // all stand still. Key messages still arrive through OnKeyDown, which can switch the pause
    // off.
    if (g_bPaused && g_bDebugKeys)
        return true;
    // The base class measures the frame, so it runs before the rate and the frame delta are read
    // below.
    CTicker::Tick();
    g_nFramesPerSecond = GetMeasuredRate();
    ++m_nFramesRun;
    g_SoundQueue.Update();
    PollCapturedEmail(g_ServerPost);
    if (g_bGameTimeFrozen) {
        g_nFrameTime = 0;
    } else {
        // After a long stall the game moves on by kMaxFrameDelta at most, so nothing jumps by the
        // whole lost time. While game time is frozen the frame counts as 0 and g_nGameTime stays
        // where it is.
        g_nFrameTime = std::min<DWORD>(GetFrameDelta(), kMaxFrameDelta);
        g_nGameTime += g_nFrameTime;
    }
    // The mouse position is fetched each frame in client coordinates, before the state's Update,
    // so the state sees this frame's position even if no mouse message came.
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(g_hMainWnd, &cursor);
    g_ptMouse = cursor;
    if (CState* state = g_StateMgr.GetCurrentState())
        state->Update();
    // How a proposed word went is told once its post ends, at a quiet moment.
    if (IsQuietMomentForNews())
        if (const int result = g_WordProposal.Poll())
            PostMessageA(g_hMainWnd, WM_COMMAND, CMD_DICTIONARY_RESULT, result);
    // The sound manager exists only once the engine has registered it, so the pointer is checked.
    if (CEngineSndMgr* sound = GetEngineSndMgr(g_EngineCore))
        sound->Update(static_cast<DWORD>(-1));
    // What this frame changed is on disk before the next one runs.
    if (TakeSettingsChangedMark())
        SaveSettingsFile();
    // Not in the frames a command runs before its effect, which would close the box unseen.
    if (!m_bTickingForCommand)
        ShowFailedWriteNoticeWhenDue();
    return true;
}

bool CGameMgr::OnPaint()
{
    if (g_hMainWnd) {
        // BeginPaint and EndPaint run even when nothing is drawn. BeginPaint marks the window as
        // painted; without it Windows would keep sending WM_PAINT.
        PAINTSTRUCT paint;
        BeginPaint(g_hMainWnd, &paint);
        if (g_EngineCore.IsReady() && !g_EngineCore.IsBusy() && g_EngineCore.IsWindowed()) {
            // Drawing happens here only in windowed mode, with the engine ready and not busy. A
            // state that cannot draw itself, or no state at all, leads to the general repaint.
            CState* state = g_StateMgr.GetCurrentState();
            if (!state || !state->Draw())
                CGameState::Repaint();
        }
        EndPaint(g_hMainWnd, &paint);
    }
    return true;
}

namespace {
CState* CurrentState()
{
    return g_StateMgr.GetCurrentState();
}
}  // namespace

// This and the handlers below pass the input to the current state alone. Without a state, or when
// the state does not take it, they return false so that the caller knows it was not used.
bool CGameMgr::OnMouseMove(WPARAM keys, int x, int y)
{
    CState* state = CurrentState();
    return state && state->OnMouseMove(keys, x, y);
}

bool CGameMgr::OnLButtonDown(WPARAM keys, int x, int y)
{
    CState* state = CurrentState();
    return state && state->OnLButtonDown(keys, x, y);
}

bool CGameMgr::OnRButtonDown(WPARAM keys, int x, int y)
{
    CState* state = CurrentState();
    return state && state->OnRButtonDown(keys, x, y);
}

bool CGameMgr::OnLButtonUp(WPARAM keys, int x, int y)
{
    CState* state = CurrentState();
    return state && state->OnLButtonUp(keys, x, y);
}

bool CGameMgr::OnRButtonUp(WPARAM keys, int x, int y)
{
    CState* state = CurrentState();
    return state && state->OnRButtonUp(keys, x, y);
}

bool CGameMgr::OnChar(WPARAM charCode, LPARAM flags)
{
    CState* state = CurrentState();
    return state && state->OnChar(charCode, flags);
}

bool CGameMgr::OnKeyDown(WPARAM virtualKey, LPARAM flags)
{
    CState* state = CurrentState();
    // The screen gets the key first, so a state that takes VK_PAUSE keeps it from toggling the
    // debug pause.
    if (state && state->OnKeyDown(virtualKey, flags))
        return true;
    if (virtualKey == VK_PAUSE && g_bDebugKeys) {
        g_bPaused = !g_bPaused;
        return true;
    }
    return false;
}

void CGameMgr::TickTwice()
{
    // The flag holds back the failed-write notice during these two frames, because the command's
    // effect that follows would close that box before it was seen.
    m_bTickingForCommand = true;
    Tick();
    Tick();
    m_bTickingForCommand = false;
}

bool CGameMgr::IsPlayScreenUp() const
{
    // A box over the play screen leaves the play screen paused beneath it.
    const CState* current = g_StateMgr.GetCurrentState();
    // SaveGame relies on this as well, so the game can also be saved while a box lies over the
    // play screen.
    const CState* paused = g_StateMgr.GetPausedState();
    return (current && current->GetId() == STATE_PLAY) || (paused && paused->GetId() == STATE_PLAY);
}

void CGameMgr::Exit()
{
    // In a game the player is asked first; the answer comes back as the
    // box-closed command.
    if (IsPlayScreenUp())
        ShowDestructiveQuestion(BOX_CONTEXT_QUIT_CONFIRM, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION",
                                "MSG_QUITCONFIRMATION", true);
    else
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}

// The context tells which question has closed, and the pressed button is read from g_BoxParams. An
// answer other than Yes, or another context, has no effect here.
void CGameMgr::OnBoxClosed(LPARAM context)
{
    if (context == BOX_CONTEXT_QUIT_CONFIRM && g_BoxParams.m_nPressedButton == CMD_BOX_YES)
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
    if (context == BOX_CONTEXT_CLEAR_SCORES && g_BoxParams.m_nPressedButton == CMD_BOX_YES) {
        g_aHighScoreTables[SCORE_TABLE_LOCAL].Clear();
        // The emptied table is written to disk by the next Tick that finds the mark.
        MarkSettingsChanged();
    }
}

void CGameMgr::OnOptionsClosed(LPARAM closedBy)
{
    if (closedBy != OPTIONS_CLEAR_SCORES)
        return;
    // Clearing the home table is asked first.
    constexpr const char* kHeader = "GAME_MESSAGEBOXHEADERS_HIGHSCORES";
    // The header picture is loaded before the box that shows it opens. The set is named without
    // the IMAGES part, the archive path with it. If it cannot be loaded the question is still
    // asked.
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    if (sets && g_RezMgr.IsOpen())
        sets->LoadFrameOnDemand(kHeader, 1, g_RezMgr.GetRootDir(), "GAME_IMAGES_MESSAGEBOXHEADERS_HIGHSCORES");
    ShowDestructiveQuestion(BOX_CONTEXT_CLEAR_SCORES, kHeader, "MSG_RESETHOMERECORDSCONFIRMATON", true);
}

namespace {
// A command reaches HandleOwnCommand only through a row of the table below, so a new command needs
// both a row there and a case in one of the two switches.
struct CCommandRow {
    int id;
    bool twoTicks;
};

// The commands the game manager acts on itself, and whether the screen gets
// two more frames before the effect.
const CCommandRow kCommandTable[] = {
    {CMD_SKIP_TO_TITLE, false}, {CMD_EXIT, true},   {CMD_NEW_GAME, true}, {CMD_SELECT_MODE, true},
    {CMD_TITLE, false},         {CMD_SET_STATE, false}, {CMD_REDRAW, false},
    {CMD_SCORE_NAME, true},     {CMD_SCORES, true}, {CMD_DOWNLOAD, true},
    {CMD_BOX_CLOSED, false},    {CMD_LOAD_FAILED, false}, {CMD_OPPONENTS_FAILED, false}, {CMD_PICTURE_FAILED, false},
    {CMD_PACK_FAILED, false},   {CMD_ABOUT, false},   {CMD_TOGGLE_SCREEN, false},
    {CMD_NOTICE, false},        {CMD_EMAIL, false},   {CMD_OFFER_EMAIL, false},
    {CMD_MORE_GAMES, true},     {CMD_NETCHECK_DONE, false}, {CMD_NONET_ANSWER, false},
    {CMD_LOAD_GAME, true},      {CMD_OPTIONS, false}, {CMD_OPTIONS_REQUEST, false},
    {CMD_HELP, false},          {CMD_PLAY_DICTIONARY, true}, {CMD_PLAY_SAVE_NOW, false},
    // Sharing and receiving picture packs.
    {CMD_TICKET_ENTERED, false}, {CMD_PACK_RECEIVED, false}, {CMD_AGREED_SHARE, false}, {CMD_AGREED_CLAIM, false},
    // The screen made whole before a system dialog, the level's tip, a proposed word's result.
    {CMD_REPAINT, false},       {CMD_SHOW_GAMEPLAY_TIP, false}, {CMD_DICTIONARY_RESULT, false},
};

const CCommandRow* FindCommand(int id)
{
    for (const CCommandRow& row : kCommandTable)
        if (row.id == id)
            return &row;
    return nullptr;
}
}  // namespace

// A command is offered in turn to the current state, to a play screen paused under a box, and to
// this manager's table. The first to take it ends the search. An id that nobody knows returns
// false.
bool CGameMgr::OnCommand(int notifyCode, int commandId, LPARAM lParam)
{
    CState* state = CurrentState();
    if (state && state->OnCommand(notifyCode, commandId, lParam))
        return true;
    // What the play screen posted to itself, and the answers to its own
    // requests, are still its own under a box: the box would drop them.
    CState* paused = g_StateMgr.GetPausedState();
    if (paused && paused->GetId() == STATE_PLAY && IsPlayScreenCommand(static_cast<DWORD>(commandId)) &&
        paused->OnCommand(notifyCode, commandId, lParam))
        return true;
    const CCommandRow* row = FindCommand(commandId);
    if (!row)
        return false;
    // The two frames run before the effect: CMD_NEW_GAME, for instance, lets the old screen update
    // twice more before the play screen replaces it.
    if (row->twoTicks)
        TickTwice();
    // Returns true for every command in the table, even when its effect fails; failures are told
    // by a box or the log instead.
    return HandleOwnCommand(commandId, lParam);
}

bool CGameMgr::HandleOwnCommand(int commandId, LPARAM lParam)
{
    switch (commandId) {
    case CMD_SKIP_TO_TITLE:
    case CMD_TITLE:
        g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
        break;
    case CMD_EXIT:
        Exit();
        break;
    case CMD_NEW_GAME:
        // The mode is used as an index, so it is checked first. A mode outside the range is not
        // counted by mode, but the game still starts and counts in g_nGamesStartedThisRun.
        if (g_nGameMode >= GM_MAIN && g_nGameMode <= GM_RACING) {
            ++g_nNumModeRuns[g_nGameMode];
            MarkSettingsChanged();
        }
        ++g_nGamesStartedThisRun;
        g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0);
        break;
    case CMD_SELECT_MODE:
        g_StateMgr.ChangeState(STATE_SELECT, 0, 0, 0);
        break;
    case CMD_SET_STATE:
        // The id of the wanted state travels in lParam.
        g_StateMgr.ChangeState(static_cast<int>(lParam), 0, 0, 0);
        break;
    case CMD_REDRAW:
        // ShowRedrawn belongs to CGameState; for another kind of state, or none, the cast gives
        // null and nothing happens.
        if (CGameState* state = dynamic_cast<CGameState*>(CurrentState()))
            state->ShowRedrawn();
        break;
    case CMD_SCORE_NAME:
        // Pushed rather than changed to, so the current screen stays paused beneath the box.
        g_StateMgr.PushState(STATE_SCORENAME, 0, 0, 0);
        break;
    case CMD_SCORES:
        g_StateMgr.ChangeState(STATE_SCORES, 0, 0, 0);
        break;
    case CMD_DOWNLOAD:
        g_StateMgr.PushState(STATE_DOWNLOAD, 0, 0, 0);
        break;
    case CMD_BOX_CLOSED:
        OnBoxClosed(lParam);
        break;
    case CMD_OPTIONS:
        ShowOptions(true);
        break;
    case CMD_HELP:
        ShowGamePlayTips(true);
        break;
    case CMD_PLAY_DICTIONARY:
        ShowDictionary(true);
        break;
    case CMD_PLAY_SAVE_NOW:
        // Saving ends the game: the player comes back to it from the title.
        if (SaveGame())
            g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0);
        else
            ShowOkBox("ERROR_SAVEGAME", false, BOX_CONTEXT_NOTICE);
        break;
    case CMD_OPTIONS_REQUEST:
        OnOptionsClosed(lParam);
        break;
    case CMD_LOAD_FAILED:
        ShowOkBox("ERROR_LOADGAME", false, BOX_CONTEXT_NOTICE);
        break;
    case CMD_OPPONENTS_FAILED:
        ShowOkBox("ZUF_ERROR_OPPMGRINIT", false, BOX_CONTEXT_NOTICE);
        break;
    case CMD_PICTURE_FAILED:
        ShowOkBox("ERROR_ACCESS_PICTURE_DATABASE", false, BOX_CONTEXT_NOTICE);
        break;
    case CMD_PACK_FAILED:
        ShowOkBox("GET_PACK_FAILURE", true, BOX_CONTEXT_PACK_FAILED);
        break;
    case CMD_TICKET_ENTERED:
        ShowGetPackIfTicket(true);
        break;
    case CMD_PACK_RECEIVED:
        ShowPackReceived(true);
        break;
    case CMD_AGREED_SHARE:
        // Any other answer to the legal text ends the matter without opening a box.
        if (lParam == LEGAL_AGREED)
            ShowShare(true);
        break;
    case CMD_AGREED_CLAIM:
        if (lParam == LEGAL_AGREED)
            ShowClaimTicket(true);
        break;
    case CMD_ABOUT:
        ShowAbout();
        break;
    case CMD_TOGGLE_SCREEN:
        if (!ToggleScreen())
            DebugPrintf("Toggle Screen failed!!!\n");
        break;
    case CMD_NOTICE:
        // The text key comes from m_sNoticeKey, which ShowNotice fills just before it sends this
        // command; lParam is not used.
        ShowMessageBox(BOX_CONTEXT_NOTICE, "GAME_MESSAGEBOXHEADERS_MARLOWPIES", m_sNoticeKey.c_str(), CMD_BOX_OK, 0, 0,
                       0, true, 15, true);
        break;
    case CMD_EMAIL:
        PostCapturedEmail(static_cast<int>(lParam), g_ServerPost);
        break;
    case CMD_OFFER_EMAIL:
        OfferEmailCapture();
        break;
    case CMD_MORE_GAMES:
        g_WebLinks.OpenWebLink(g_BuildKeys.m_sMoreGamesUrl.c_str());
        break;
    case CMD_NETCHECK_DONE:
        g_WebLinks.OnNetCheckDone(lParam);
        break;
    case CMD_NONET_ANSWER:
        g_WebLinks.OnNoNetAnswer(lParam);
        break;
    case CMD_LOAD_GAME:
        // On success LoadGame itself changes to the play screen, so only a failure needs handling
        // here.
        if (!LoadGame())
            ShowOkBox("ERROR_LOADGAME", false, BOX_CONTEXT_NOTICE);
        break;
    default:
        // What this switch does not know goes on to the second one. An id with a row in the table
        // but no case in either does nothing and still counts as handled.
        HandleBoxFlowCommand(commandId, lParam);
        break;
    }
    return true;
}

void CGameMgr::HandleBoxFlowCommand(int commandId, LPARAM lParam)
{
    switch (commandId) {
    case CMD_REPAINT:
        // A system dialog is about to show over the game: the screen is made whole first.
        if (CGameState* state = dynamic_cast<CGameState*>(CurrentState()))
            state->ShowRedrawn();
        break;
    case CMD_SHOW_GAMEPLAY_TIP:
        ShowGameplayTipOrGoOn();
        break;
    case CMD_DICTIONARY_RESULT:
        // The player hears how the proposal went; a cancelled one needs no
        // word, and one on its way is told when its post ends.
        if (lParam != DICT_RESULT_CANCELLED && lParam != DICT_RESULT_SENDING)
            ShowOkBox(GetDictionaryResultKey(static_cast<int>(lParam)), true, BOX_CONTEXT_NOTICE);
        break;
    }
}

void CGameMgr::ShowGameplayTipOrGoOn()
{
    // The play screen waits for the tips box to close; when this tip has no
    // picture or the box cannot open, it is told at once so that play goes on.
    if (!GamePlayTipExists(g_nGameMode) || !ShowGamePlayTips(true))
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_TIPS_CLOSED, 0);
}

bool CGameMgr::SaveGame()
{
    // Needs the content set by Init, a play screen that is current or paused under a box, and a
    // ready engine. If one is missing it returns false without writing, and the caller shows the
    // same error box as for a failed write.
    if (!m_pSavedGameContent || !IsPlayScreenUp() || !g_EngineCore.IsReady())
        return false;
    const ESavedGameError error = g_SavedGame.Save(g_Paths.m_sSavedGame, *m_pSavedGameContent, g_nGameMode);
    if (error != ESavedGameError::None)
        LogPrintf("CGameMgr::SaveGame() - The game could not be saved (step %i)\n", static_cast<int>(error));
    return error == ESavedGameError::None;
}

bool CGameMgr::LoadGame()
{
    if (!g_EngineCore.IsReady())
        return false;
    // The mode is read into a local variable, so a load that fails leaves g_nGameMode as it was.
    int mode = GM_NONE;
    switch (g_SavedGame.Load(g_Paths.m_sSavedGame, m_pSavedGameContent, &mode)) {
    case ESavedGameError::None:
        break;
    case ESavedGameError::Read:
        LogPrintf("CGameMgr::LoadGame() - Unable to read all the data from the save file!");
        return false;
    case ESavedGameError::Version:
        LogPrintf("CGameMgr::LoadGame() - Save file version mismatch! (%i / %i)", g_SavedGame.GetLoadedVersion(),
                  kSavedGameVersion);
        return false;
    case ESavedGameError::Mode:
        LogPrintf("CGameMgr::LoadGame() - Invalid game mode in save data!");
        return false;
    // Both errors share one message and one result; the log does not tell them apart.
    case ESavedGameError::Decode:
    case ESavedGameError::Blocks:
        LogPrintf("CGameMgr::LoadGame() - Unable to decrypt the save data!");
        return false;
    default:
        return false;
    }
    // Set before the change of state, so that the play screen starts in the mode that was loaded.
    g_nGameMode = mode;
    return g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0);
}

void CGameMgr::ShowNotice(const char* textKey)
{
    m_sNoticeKey = textKey;
    // Sent rather than posted, so the command has been handled when this returns. It passes
    // through OnCommand like any other, and the current screen sees it first.
    SendMessageA(g_hMainWnd, WM_COMMAND, CMD_NOTICE, 0);
}

bool CGameMgr::ToggleScreen()
{
    CState* state = CurrentState();
    // Refused without a notice on the two logo screens, without a state and before the engine is
    // ready.
    if (!g_EngineCore.IsReady() || !state || state->GetId() == STATE_LOGO || state->GetId() == STATE_LOGO2)
        return false;
    const bool toWindow = !g_EngineCore.IsWindowed();
    // The height is measured anew, as the desktop may have changed since Init. With 600 lines the
    // move to a window is refused with a notice; the move to full screen has no such limit.
    if (toWindow && GetSystemMetrics(SM_CYSCREEN) < 768) {
        ShowNotice("CANTRUNWINDOWED");
        return false;
    }
    if (toWindow && m_bPaletteDisplay) {
        ShowNotice("CANTRUNWINDOWED256");
        return false;
    }
    // Lasts until this method returns, so it covers both the switch and the rebuilding of the
    // images.
    CWaitCursor wait;
    if (!(toWindow ? g_EngineCore.SetWindowed() : g_EngineCore.SetFullScreen()))
        return false;
    // Recorded once the switch has succeeded and before the images are rebuilt, so the new mode is
    // kept even if the rebuilding fails.
    m_Own.m_nFullScreen = toWindow ? 0 : 1;
    MarkSettingsChanged();
    if (!RebuildImagesAfterScreenChange())
        return false;
    // The screen is drawn again only after its images have been rebuilt for the new mode.
    if (auto* screen = dynamic_cast<CGameState*>(CurrentState()))
        screen->ShowRedrawn();
    return true;
}
