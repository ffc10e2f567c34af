// The command ids the game posts to its main window (WM_COMMAND wParam) that
// the game manager itself acts on; screens and boxes handle their own ids.
#pragma once

enum EGameCommand {
    CMD_SKIP_TO_TITLE = 40001,
    CMD_EXIT = 40002,
    CMD_NEW_GAME = 40005,
    CMD_ABOUT = 40007,
    CMD_TOGGLE_SCREEN = 40009,
    CMD_SELECT_MODE = 40011,
    CMD_TITLE = 40012,
    CMD_OPTIONS = 40014,
    CMD_SET_STATE = 42023,
    CMD_BOX_CLOSED = 42045,
    CMD_OPTIONS_REQUEST = 42054,
    CMD_REDRAW = 42059,
    CMD_SCORE_NAME = 42069,
    CMD_SCORES = 42070,
    CMD_REPAINT = 42076,
    CMD_NOTICE = 42077,
    CMD_EMAIL = 42085,
    CMD_OFFER_EMAIL = 42086,
    CMD_MORE_GAMES = 42094,
    CMD_NETCHECK_DONE = 42097,
    CMD_NONET_ANSWER = 42098,
    CMD_LOAD_GAME = 43042,
    CMD_DOWNLOAD = 43081,
    CMD_LOAD_FAILED = 43090,
    CMD_OPPONENTS_FAILED = 44023,
    CMD_TICKET_ENTERED = 44034,
    CMD_PACK_RECEIVED = 44041,
    CMD_PACK_FAILED = 44042,
    CMD_AGREED_SHARE = 44048,
    CMD_AGREED_CLAIM = 44049,
    // A level that has no picture to show ends the game.
    CMD_PICTURE_FAILED = 44052,
    // The play screen asks for the tips box at the start of a level; the
    // answer is the tips-closed command (lParam 0 when no box opened).
    CMD_SHOW_GAMEPLAY_TIP = 42209,
};

// Box buttons and box contexts that the game manager's table reads.
enum EBoxCommand {
    CMD_BOX_OK = 42032,
    CMD_BOX_CANCEL = 42033,
    CMD_BOX_YES = 42036,
    CMD_BOX_NO = 42037,
    BOX_CONTEXT_QUIT_CONFIRM = 42046,
    BOX_CONTEXT_NOTICE = 42064,
    BOX_CONTEXT_CLEAR_SCORES = 42165,
    OPTIONS_CLEAR_SCORES = 42162,
    BOX_CONTEXT_PACK_RECEIVED = 44043,
    BOX_CONTEXT_PACK_FAILED = 44044,
    LEGAL_AGREED = 44047,
};

// Commands of the accelerator table that screens answer.
enum EScreenAcceleratorCommand {
    CMD_ACCEL_CTRL_E = 40020,
    CMD_ACCEL_SAVE = 43039,
    CMD_ACCEL_NEW = 43041,
    CMD_HELP = 42060,
    CMD_PASTE = 42104,
};

// The racing download's answer, which the mode select and the scores
// screen both wait for.
enum ERacingCommand { CMD_RACING_DATA_READY = 44035 };
