// Keeps the dictionary alive online: CDictUpdate fetches the word-list edits
// made since the last one applied and applies them to the add, bad and remove
// lists; SubmitWord sends a word a player proposes. Both post plain form
// bodies through the program-wide request queue (g_ServerPost).
// Depends on game/play/WordLists, the shell's settings and libs/net.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CWordTree;
struct CZubServerRequest;

struct CDictUpdateEntry {
    int64_t m_nId = -1;
    std::string m_sAction;
    std::string m_sData;  // still escaped as a form value
    bool m_bHasData = false;
};

// The pairs key[n]=value of an update reply (after its "retval=ok&"), in the
// order of n. Slots live in a map, so a hostile n costs nothing: the memory
// follows the number of pairs. A slot becomes an entry with an id of 0 or
// more and an action. Returns the entries appended to out.
int ParseDictUpdateReply(const char* reply, size_t length, std::vector<CDictUpdateEntry>& out);

enum EDictPoll {
    DICT_POLL_BUSY = 0,
    DICT_POLL_ENTRIES = 1,
    DICT_POLL_NONE = 2,
    DICT_POLL_REFUSED = 3,  // the reply does not begin with "retval=ok"
    DICT_POLL_FAILED = 4,  // no whole answer: not answered, or cut by the reply buffer
};

class CDictUpdate {
public:
    static constexpr int kReplySize = 102400;

    CDictUpdate();
    ~CDictUpdate();
    CDictUpdate(const CDictUpdate&) = delete;
    CDictUpdate& operator=(const CDictUpdate&) = delete;

    // No entries, no request, an empty reply, not failed. The last processed
    // id and the last update's time are the settings [Misc]
    // LastUpdateProcessed and LastGetUpdatesTime (game/shell/Options.h).
    void Init();
    void Term();

    // Queues the update request for the edits after the last processed id.
    // Refuses a negative limit and a request still running. Asynchronous:
    // true once queued, and the caller polls each frame; else it polls here
    // every 20 ms and is false only for DICT_POLL_FAILED.
    bool BeginUpdate(int limit, bool asynchronous);
    // EDictPoll. Any end of the request lets it go, so a later update can run.
    int PollUpdate();
    // Applies the entries in order, writes the lists they changed to their
    // files and frees them. The last processed id rises to the highest id
    // only when those lists were written. Returns the number applied.
    int ApplyAll();
    // One of the six list actions on the unescaped word; false for another
    // action, a missing word or a list left as it was. *changed is the list
    // it changed.
    static bool ApplyEntry(const char* action, const char* data, const CWordTree** changed = nullptr);
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    void FreeEntries() { m_Entries.clear(); }
    // Parses a reply body (the pairs) into the entries.
    int ParseReply(const char* pairs, size_t length);

    bool IsBusy() const { return m_pRequest != nullptr; }

private:
    bool BuildBody(int limit, char* body, size_t size) const;
    void ReleaseRequest();

    std::vector<CDictUpdateEntry> m_Entries;
    CZubServerRequest* m_pRequest = nullptr;
    std::vector<char> m_Reply;
    bool m_bFailed = true;
};

extern CDictUpdate g_DictUpdate;

// Sends a proposed word and its optional definition to the word-collection
// service, without waiting for an answer. False for an empty word, a word or
// definition that does not escape into 1023 characters, or a refused post.
// With request, the caller gets the queued request to learn how it went and
// releases it (g_ServerPost.ReleaseRequest).
bool SubmitWord(const char* word, const char* definition, CZubServerRequest** request = nullptr);
