// What the score-name box and the scores screen drive every table through:
// start a put or a get, poll it each frame, cancel it when the box closes.
#pragma once
#include <string>

#include "game/shell/GameGlobals.h"

// Results of Update.
enum EScoreUpdate { SCORES_IDLE = 0, SCORES_BUSY = 1, SCORES_DONE = 2, SCORES_FAILED = 3 };


class CHighScoreMgrBase {
public:
    virtual ~CHighScoreMgrBase() = default;
    // False when the request could not be started (or, while another one
    // is busy, refused).
    virtual bool BeginPutEntriesToServer() = 0;
    virtual bool BeginGetEntriesFromServer() = 0;
    virtual int Update() = 0;
    virtual void Cancel() = 0;

    // The table's last get came back from the server (none yet: false).
    bool HasServerAnswered() const { return m_bServerAnswered; }

protected:
    void NoteServerAnswer(bool answered) { m_bServerAnswered = answered; }

private:
    bool m_bServerAnswered = false;
};
