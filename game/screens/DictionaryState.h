// The dictionary-word box (state DICTIONARY): the player proposes a word,
// with an optional definition, for the dictionary. It checks the word, sends
// it and posts 43141 with the result code, whose text the play screen shows;
// a word on its way is watched until the post ends, and its result is
// posted then.
#pragma once
#include "game/screens/TextFieldBox.h"

struct CZubServerRequest;

// Result codes (lParam of 43141).
enum EDictionaryResult {
    DICT_RESULT_CANCELLED = 0,
    DICT_RESULT_SENT = 1,
    DICT_RESULT_VALID = 2,
    DICT_RESULT_NO_WORD = 3,
    DICT_RESULT_IN_DICTIONARY = 4,
    DICT_RESULT_TOO_SHORT = 6,
    DICT_RESULT_SEND_FAILED = 9,
    DICT_RESULT_SENDING = 10,  // queued: the real result follows when the post ends
};

class CDictionaryState : public CTextFieldBox {
public:
    static constexpr size_t kWordChars = 13;
    static constexpr size_t kDefinitionChars = 48;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;

    // Focus to the other field, its caret anew.
    void SetFocus(int field);
    // 3 no word, 6 fewer than 3 letters, 4 already in the dictionary, else 2.
    static int ValidateWord(const char* word);
    // 10 when the proposal was queued (g_WordProposal watches it), else 9.
    static int SubmitWord(const char* word, const char* definition);
};

// The proposed word on its way to the service.
class CWordProposal {
public:
    // Keeps the queued request; one that was still watched is let go.
    void Watch(CZubServerRequest* request);
    // 0 while nothing has ended; then, once, 1 when the service took the
    // word or 9 when the post failed or the queue stopped.
    int Poll();
    // Lets the watched request go untold; before the queue stops, since the
    // queue frees its requests then.
    void Drop();

private:
    CZubServerRequest* m_pRequest = nullptr;
};

extern CWordProposal g_WordProposal;

bool ShowDictionary(bool dim);
// The text key of a result code for the play screen's message.
const char* GetDictionaryResultKey(int code);
