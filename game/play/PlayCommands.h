// The command ids of the play screen: its buttons, the steps its objects and
// logics ask for, the boxes it opens and answers, and the typed codes.
#pragma once
#include "platform/win32/Win32Types.h"

enum EPlayCommand : DWORD {
    CMD_PLAY_ADD_SCORE = 40010,
    CMD_PLAY_QUIT = 40013,
    CMD_PLAY_MENU = 40019,
    CMD_PLAY_SET_STEP = 42021,
    CMD_PLAY_DEBUG_KEYS = 42039,
    CMD_PLAY_MENU_CLOSED = 42053,
    CMD_PLAY_POWER_CHEAT = 42192,
    CMD_PLAY_TIPS_CLOSED = 42200,
    CMD_PLAY_SCORE_ENTRY = 42069,
    CMD_PLAY_SCORES = 42070,
    CMD_PLAY_GAME_ENDED = 43005,
    CMD_PLAY_CHEAT_SOUND = 43019,
    CMD_PLAY_CHEAT_GAME_OVER = 43020,
    CMD_PLAY_STEP = 43034,
    CMD_PLAY_IDLE = 43035,
    CMD_PLAY_METER_FULL = 43036,
    CMD_PLAY_SAVE_NOW = 43040,
    CMD_PLAY_STEP_LATER = 43067,
    CMD_PLAY_MINIMIZE = 43079,
    CMD_PLAY_CLOSE = 43080,
    CMD_PLAY_SUBMIT = 43111,
    CMD_PLAY_CLEAR = 43112,
    CMD_PLAY_SHUFFLE = 43113,
    CMD_PLAY_DICTIONARY = 43119,
    CMD_PLAY_HINT = 43120,
    CMD_PLAY_PANEL_GONE = 43121,
    CMD_PLAY_DICTIONARY_RESULT = 43141,
    CMD_PLAY_NEXT_LEVEL = 43142,
    CMD_PLAY_FREE_WORD = 43143,
    CMD_PLAY_BACKSPACE = 44024,
    CMD_PLAY_LAST_WORD = 44032,
};

// Menu-box choices (the lParam of CMD_PLAY_MENU_CLOSED) and box contexts.
enum EPlayBoxValue : DWORD {
    MENU_END_GAME = 42048,
    MENU_EXIT = 42049,
    MENU_HELP = 42050,
    MENU_OPTIONS = 42051,
    MENU_SAVE = 43063,
    MENU_DICTIONARY = 43119,
    BOX_CONTEXT_END_CONFIRM = 42058,
    BOX_CONTEXT_DICTIONARY = 42130,
    BOX_CONTEXT_SAVE_CONFIRM = 43043,
    BOX_BUTTON_QUIT_AND_SAVE = 44036,
};

// Control ids of the play screen that its objects enable and disable.
enum EPlayControl : DWORD {
    CONTROL_SHUFFLE = 43113,
    CONTROL_LAST_WORD = 44032,
    CONTROL_SUBMIT = 43111,
    CONTROL_BACKSPACE = 44024,
    CONTROL_CLEAR = 43112,
    CONTROL_QUIT = 40020,
    CONTROL_MENU = 40019,
    CONTROL_HELP = 42060,
    CONTROL_HINT = 3101,
    CONTROL_FREE_WORD = 3102,
    CONTROL_NEXT_LEVEL = 3103,
    CONTROL_MINIMIZE = 2802,
    CONTROL_CLOSE = 2803,
};

// Posts the command to the main window while a play screen runs; a play
// object left over after the screen ended posts nothing.
void PostPlayCommand(DWORD command, LPARAM lParam);
// The commands that are the play screen's own even while a box covers it:
// what the play screen and its objects post to it, and the answers to its
// own requests (the tips it asked for, the boxes it opened). A box-closed
// answer the play screen does not own goes on to the game manager.
bool IsPlayScreenCommand(DWORD command);
// The lParam of CMD_PLAY_SAVE_NOW posted behind the play screen's own posts,
// so that the saved game holds what they settle.
constexpr LPARAM kSaveSettled = 1;
