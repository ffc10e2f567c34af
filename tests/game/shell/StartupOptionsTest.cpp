// The start-up options dialog driven headless by injected clicks and keys:
// what Play Game writes, that Cancel writes nothing, and the entry's Cancel
// path, which ends before any main window exists.
#include "game/shell/StartupOptions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/app/Entry.h"
#include "game/shell/Globals.h"
#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Profile.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"

namespace {
class StartupOptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDataDirForTests();
        std::filesystem::remove(SettingsFilePath());
        // The options live in a global, and a key missing from the file keeps the value held
        // there, so each test has to start from the defaults as well as from no file.
        g_StartupOptions = StartupOptions{};
    }
    void TearDown() override
    {
        // The hook and the message queue outlive the test; a leftover click or key could otherwise
        // reach the next dialog.
        SetDialogShownHookForTests(nullptr);
        ResetMessageQueueForTests();
    }

    // This queues the event and returns, so a hook can line up a whole series of inputs that the
    // dialog handles in order afterwards. The window id ties the event to this dialog.
    static void Push(HWND dialog, Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(GetSdlWindow(dialog));
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Click(HWND dialog, int id)
    {
        RECT r{};
        // A failed assertion here leaves Click alone and not the calling hook, so the id is
        // printed to show which control was missing.
        ASSERT_TRUE(GetDlgItemRect(dialog, id, &r)) << id;
        int x = (r.left + r.right) / 2;
        int y = (r.top + r.bottom) / 2;
        Push(dialog, SDL_MOUSEBUTTONDOWN, x, y);
        Push(dialog, SDL_MOUSEBUTTONUP, x, y);
    }
    static void Key(HWND dialog, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(GetSdlWindow(dialog));
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // A key that types a character, as a keyboard sends it.
    static void Type(HWND dialog, SDL_Keycode key, const char* text)
    {
        // The key press goes first and the text event second; a mnemonic test needs both, while
        // Key alone serves for Return and Escape.
        Key(dialog, key);
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(GetSdlWindow(dialog));
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // A file that can't be opened gives an empty string, not an error.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int Value(const char* section, const char* key)
    {
        // The default of -1 keeps a key that was never written apart from a written 0 or 1.
        return static_cast<int>(GetPrivateProfileIntA(section, key, -1, SettingsFilePath().c_str()));
    }
};
}  // namespace

TEST_F(StartupOptionsDialog, PlayGameWritesTheSevenKeysAndKeepsShadowsAsRead)
{
    // DisableShadows has no click in this test, so its 1 can come back only from what was read.
    // The foreign section is there to show that saving leaves unrelated keys in place.
    std::ofstream(SettingsFilePath()) << "[Display]\nFullScreen=1\nDisableShadows=1\nFullScreen32Bit=1\n[Other]\nKeep=me\n";
    SetDialogShownHookForTests([](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FULLSCREEN), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WINDOWED), BST_UNCHECKED);
        // The file starts with full screen and 32 bit on, so these clicks turn FullScreen and
        // FullScreen32Bit from 1 to 0 and EnableLogging to 1. The check box named for disabling is
        // the inverse of the key it sets.
        Click(dialog, IDC_WINDOWED);
        Click(dialog, IDC_ENABLE_LOGGING);
        Click(dialog, IDC_DISABLE_32BIT);
        Click(dialog, IDC_DISABLE_AUDIO);
        Click(dialog, IDC_DISABLE_AUDIO);  // on and off again
        Key(dialog, SDLK_RETURN);          // the default button
    });
    EXPECT_EQ(ShowStartupOptions(), IDOK);
    const std::pair<const char*, int> expected[] = {
        {"FullScreen", 0}, {"DisableShadows", 1}, {"FullScreen32Bit", 0}, {"DisableSysMemToVid", 0}};
    // Four keys here, one under Audio and two under Internal make up the seven.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Value("Display", key), value) << key;
    EXPECT_EQ(Value("Audio", "DisableAllAudio"), 0);
    EXPECT_EQ(Value("Internal", "EnableLogging"), 1);
    EXPECT_EQ(Value("Internal", "PreLoadAllImages"), 0);
    // Header and key are searched as one piece of text, so the key must still follow its own
    // section header.
    EXPECT_NE(Read(SettingsFilePath()).find("[Other]\nKeep=me"), std::string::npos);
}

TEST_F(StartupOptionsDialog, CancelEscapeAndTheCloseBoxWriteNothing)
{
    std::ofstream(SettingsFilePath()) << "[Display]\nFullScreen=0\n";
    std::string before = Read(SettingsFilePath());
    using Action = void (*)(HWND);
    // The first two actions change a control before leaving, so a dialog that saved on the way out
    // would be noticed. The lambdas capture nothing, which lets them convert to the plain function
    // pointer type.
    const Action cancels[] = {
        [](HWND d) { Click(d, IDC_FULLSCREEN); Click(d, IDCANCEL); },
        [](HWND d) { Click(d, IDC_ENABLE_LOGGING); Key(d, SDLK_ESCAPE); },
        [](HWND d) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(GetSdlWindow(d));
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
        },
    };
    for (Action cancel : cancels) {
        SetDialogShownHookForTests(cancel);
        EXPECT_EQ(ShowStartupOptions(), IDCANCEL);
        // The whole text is compared: a save would add the keys that this one-line file lacks,
        // even if FullScreen stayed 0.
        EXPECT_EQ(Read(SettingsFilePath()), before);
    }
}

TEST_F(StartupOptionsDialog, WithNeitherRadioButtonOnFullScreenStaysAsRead)
{
    std::ofstream(SettingsFilePath()) << "[Display]\nFullScreen=0\n";
    SetDialogShownHookForTests([](HWND dialog) {
        // Reading FullScreen=0 turns the windowed button on; clearing it in code leaves the group
        // with no choice, a state that clicking one of the buttons can't produce.
        CheckDlgButton(dialog, IDC_WINDOWED, BST_UNCHECKED);
        Type(dialog, SDLK_p, "p");  // the mnemonic of "&Play Game"
    });
    EXPECT_EQ(ShowStartupOptions(), IDOK);
    EXPECT_EQ(Value("Display", "FullScreen"), 0);
    // The file has no such key, so the 1 comes from the default that SetUp put back into the
    // global.
    EXPECT_EQ(Value("Display", "FullScreen32Bit"), 1) << "a missing key keeps the value held";
}

TEST_F(StartupOptionsDialog, RadioButtonsOfTheGroupExcludeEachOther)
{
    // The last click wins: if the windowed button stayed on beside the other, the saved value
    // could be 0. There is no settings file beforehand, so the 1 also shows that saving creates
    // it.
    SetDialogShownHookForTests([](HWND dialog) {
        Click(dialog, IDC_WINDOWED);
        Click(dialog, IDC_FULLSCREEN);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(ShowStartupOptions(), IDOK);
    EXPECT_EQ(Value("Display", "FullScreen"), 1);
}

TEST(Entry, TheOptionsSwitchIsASubstringInEitherCase)
{
    // Only the all-upper and all-lower spellings count, so the mixed "-Adv" is refused, while
    // "x-ADVANCED" passes because it contains "-ADV". A null command line is valid input and means
    // no.
    const std::pair<const char*, bool> table[] = {
        {"-ADV", true}, {"-adv", true}, {"x-ADVANCED", true}, {"-Adv", false}, {"", false}, {nullptr, false}};
    for (const auto& [line, wanted] : table)
        EXPECT_EQ(WantsStartupOptions(line), wanted) << (line ? line : "null");
}

TEST_F(StartupOptionsDialog, CancelInTheOptionsDialogEndsBeforeAnyMainWindow)
{
    SetDialogShownHookForTests([](HWND dialog) { Key(dialog, SDLK_ESCAPE); });
    // WinMain takes a writable string, hence an array instead of a literal.
    char commandLine[] = "-ADV";
    EXPECT_EQ(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL), ENTRY_FAILED);
    // The return value alone says that start-up ended; this flag tells a cancel from a real
    // failure.
    EXPECT_TRUE(WasStartupCancelled());
    EXPECT_EQ(g_hMainWnd, nullptr);
}
