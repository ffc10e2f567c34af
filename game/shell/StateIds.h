// The screens and boxes of the game by id. A state's upper-case name is also
// its folder in the archive, which holds its own images, sounds and
// animations.
#pragma once

enum EStateId {
    STATE_LOGO = 1,
    STATE_LOGO2 = 2,
    STATE_TITLE = 3,
    STATE_PLAY = 4,
    STATE_MESSAGEBOX = 5,
    STATE_MENU = 6,
    STATE_OPTIONS = 7,
    STATE_SCORENAME = 8,
    STATE_SCORES = 9,
    STATE_EMAILCAPTURE = 10,
    STATE_NETCHECK = 12,
    STATE_NONET = 13,
    STATE_SELECT = 16,
    STATE_LOADING = 18,
    STATE_NOCOMM = 19,
    STATE_GAMEPLAY = 21,
    STATE_DOWNLOAD = 23,
    STATE_RACINGNAME = 24,
    STATE_LEVEL = 25,
    STATE_DICTIONARY = 26,
    STATE_CREATE = 27,
    STATE_GETRACING = 28,
    STATE_LOAD = 29,
    STATE_NEWPACK = 30,
    STATE_SHARE = 31,
    STATE_CLAIMTICKET = 32,
    STATE_QUIT = 33,
    STATE_SUBMITSUCCESS = 34,
    STATE_SUBMITPACK = 35,
    STATE_GETPACK = 36,
    STATE_LEGALAGREE = 37,
    STATE_PICTUREPATH = 38,  // our own path field when the desktop has no file chooser
};

// The screen the intro screens lead to.
constexpr int STATE_AFTER_INTRO = STATE_TITLE;


// The state's name ("TITLE"), or "Unknown" for an id without a state.
const char* GetStateNameById(int id);
// True for the ids of the table.
bool IsStateId(int id);
// True for the modal boxes, which are opened over a screen.
bool IsBoxState(int id);
