// The commands and check-box ids of the small boxes (claim ticket,
// dictionary word, e-mail, game-play tips, connection check, no connection,
// no server, racing name, agreement) that the shell's table does not hold.
#pragma once

enum ESmallBoxCommand {
    CMD_BOX_NO_THANKS = 42102,
    CMD_BOX_SUBMIT = 42103,
    CMD_ALWAYS_CONNECTED_OFF = 42099,  // also DisableWorldRecords in the no-server box
    CMD_ALWAYS_CONNECTED_ON = 42100,
    CMD_NOCOMM_CLOSED = 42166,
    CMD_TIPS_CLOSED = 42200,
    CMD_TIPS_DISABLE = 42205,
    CMD_TIPS_NEXT = 42206,
    CMD_RACING_NAME_DONE = 43122,
    CMD_DICTIONARY_RESULT = 43141,
    CMD_LEGAL_AGREED_OFF = 44045,
    CMD_LEGAL_AGREED_ON = 44046,
};

// Pushes a small box's state when no box is up; dim is its dim flag.
bool OpenSmallBox(int stateId, bool dim);
