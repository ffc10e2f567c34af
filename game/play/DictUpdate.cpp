// The dictionary updater and the word submission (see DictUpdate.h).
#include "game/play/DictUpdate.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "game/play/WordLists.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/LogFile.h"
#include "libs/core/SystemTime.h"
#include "libs/net/FormValue.h"
#include "libs/net/NetSettings.h"
#include "platform/win32/Clock.h"

// Fetches changes to the word lists from the dictionary server and applies them, and sends single
// words the other way as submissions. An update runs from BeginUpdate through PollUpdate, which
// parses a finished reply into m_Entries, to ApplyAll, which edits the lists and saves them. Init
// must come before this and Term after it. The last processed id ties the rounds together: it goes
// out with each update request and moves on only when the changed lists have been saved. One
// update request can exist at a time, and it uses m_Reply as its response buffer.
CDictUpdate g_DictUpdate;

namespace {
constexpr const char kOkPrefix[] = "retval=ok";
// sizeof counts the terminating zero as well, so this is 9 for "retval=ok".
constexpr size_t kOkPrefixLength = sizeof(kOkPrefix) - 1;
constexpr const char kGameId[] = "tavelore";
constexpr const char kSubmitVersion[] = "v1.1";
constexpr uint32_t kPlainFlags = SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE | SPF_NO_CHECK;
constexpr int kPollMs = 20;
// Escaped words and definitions are cut at this many characters.
constexpr size_t kEscapedBytes = 1024;

// A whole decimal text as a 64-bit number; false for anything else,
// overflow included.
bool ParseDecimal(const char* first, const char* last, int64_t* value)
{
    if (first == last)
        return false;
    // from_chars stops at the first character that does not fit, so "12x" is caught by the end
    // test. It has written 12 to value by then, and callers must go by the return value.
    auto [end, error] = std::from_chars(first, last, *value);
    return error == std::errc() && end == last;
}

// Collects the pairs that share one number until the whole reply has been read, as they may arrive
// in any order. An id of -1 means none was read.
struct CSlot {
    int64_t m_nId = -1;
    std::string m_sAction;
    std::string m_sData;
    bool m_bHasAction = false;
    bool m_bHasData = false;
};

// Fills the slot of one pair key[n]=value; a pair of another form is skipped.
void ReadPair(const char* pair, const char* end, std::map<int64_t, CSlot>& slots)
{
    // In "action[2]=abc" the key is the text before '[', the number is 2 and the value starts two
    // characters after ']'. The searches are bounded by the pair's end, since the pair is not
    // zero-terminated.
    const char* open = static_cast<const char*>(std::memchr(pair, '[', end - pair));
    if (!open || open == pair)
        return;
    const char* close = static_cast<const char*>(std::memchr(open, ']', end - open));
    if (!close || close + 1 >= end || close[1] != '=')
        return;
    int64_t number = 0;
    if (!ParseDecimal(open + 1, close, &number) || number < 1)
        return;
    const char* value = close + 2;
    if (value == end)
        return;
    const std::string key(pair, open);
    // Checked before the map is touched, because slots[number] would create an entry for a key
    // that is of no use. A repeated key overwrites the earlier value.
    if (key != "id" && key != "action" && key != "data")
        return;
    CSlot& slot = slots[number];
    if (key == "id") {
        int64_t id = -1;
        // The number is used only if the whole value parsed; otherwise -1 makes the parser drop
        // the slot, even if an earlier pair had given it a good id.
        slot.m_nId = ParseDecimal(value, end, &id) ? id : -1;
    } else if (key == "action") {
        slot.m_sAction.assign(value, end);
        slot.m_bHasAction = true;
    } else {
        slot.m_sData.assign(value, end);
        slot.m_bHasData = true;
    }
}

// Language and region, as every request sends them.
void AppendPlace(CBoundedText& body)
{
    body.AppendValue("language", g_ScoreServerSettings.m_sLanguage.c_str());
    body.AppendValue("region", g_ScoreServerSettings.m_sRegion.c_str());
}

void AppendPartnerAndChannel(CBoundedText& body)
{
    body.AppendIfSet("partnerid", g_ScoreServerSettings.m_sPartnerId.c_str());
    body.AppendIfSet("channelid", g_ScoreServerSettings.m_sChannelId.c_str());
}
}  // namespace

// Entries are appended to out, which is not cleared, and the return value counts just the new
// ones. The map sorts by pair number, so id[2] before id[1] in the reply still gives entry 1
// first.
int ParseDictUpdateReply(const char* reply, size_t length, std::vector<CDictUpdateEntry>& out)
{
    if (!reply)
        return 0;
    const char* end = reply + strnlen(reply, length);
    std::map<int64_t, CSlot> slots;
    for (const char* pair = reply; pair < end;) {
        const char* amp = static_cast<const char*>(std::memchr(pair, '&', end - pair));
        const char* pairEnd = amp ? amp : end;
        ReadPair(pair, pairEnd, slots);
        pair = pairEnd + 1;
    }
    int count = 0;
    for (auto& [number, slot] : slots) {
        // Data is not required here: such an entry is passed on with its flag false. ApplyEntry
        // then refuses it, but ApplyAll still counts its id as processed.
        if (slot.m_nId < 0 || !slot.m_bHasAction)
            continue;
        out.push_back({slot.m_nId, std::move(slot.m_sAction), std::move(slot.m_sData), slot.m_bHasData});
        ++count;
    }
    return count;
}

CDictUpdate::CDictUpdate() = default;

CDictUpdate::~CDictUpdate()
{
    // The queue may be gone at exit; Term is the place to let go of a request.
    m_pRequest = nullptr;
}

// Drops the request pointer without releasing it, so a request still held must go through Term
// first. The failed flag makes a poll before any BeginUpdate report failure.
void CDictUpdate::Init()
{
    m_Entries.clear();
    m_pRequest = nullptr;
    m_Reply.assign(kReplySize, '\0');
    m_bFailed = true;
}

void CDictUpdate::Term()
{
    ReleaseRequest();
    FreeEntries();
}

void CDictUpdate::ReleaseRequest()
{
    if (m_pRequest)
        g_ServerPost.ReleaseRequest(m_pRequest);
    m_pRequest = nullptr;
}

// False means the text did not fit the buffer, and BeginUpdate then sends nothing.
bool CDictUpdate::BuildBody(int limit, char* buffer, size_t size) const
{
    CBoundedText body(buffer, size);
    body.Append("action=update&limit=%d&start=%lld", limit, static_cast<long long>(g_nLastUpdateProcessed));
    body.AppendValue("password", g_BuildKeys.m_sDictionaryPassword.c_str());
    body.AppendValue("installguid", g_szAppGuid);
    body.AppendValue("version", g_ScoreServerSettings.m_sDatedVersion.c_str());
    body.Append("&lastgetquestion=%lld", static_cast<long long>(g_nLastGetUpdatesTime));
    AppendPlace(body);
    body.Append("&lastquestionupdateindex=%lld", static_cast<long long>(g_nLastUpdateProcessed));
    AppendPartnerAndChannel(body);
    return !body.Failed();
}

bool CDictUpdate::BeginUpdate(int limit, bool asynchronous)
{
    // A request still running is refused without touching it.
    if (limit < 0 || m_pRequest)
        return false;
    // Stays set until the request has been accepted, so after an early return PollUpdate reports
    // failure and does not wait.
    m_bFailed = true;
    char body[2048];
    if (!BuildBody(limit, body, sizeof body))
        return false;
    // The request is given the address of this buffer, so it must not be resized while one is
    // held; the refusal at the top ensures that here.
    if (m_Reply.size() != kReplySize)
        m_Reply.assign(kReplySize, '\0');
    std::fill(m_Reply.begin(), m_Reply.end(), '\0');
    if (!g_ServerPost.PostText(GetNetServer(NET_SERVICE_DICTIONARY), GetNetServicePath(NET_SERVICE_DICTIONARY), body,
                               kPlainFlags, m_Reply.data(), kReplySize, &m_pRequest, 60, 3, 10))
        return false;
    m_bFailed = false;
    if (asynchronous)
        return true;
    // The synchronous form blocks the caller until the request ends. A refused reply or one
    // without entries still returns true, as only DICT_POLL_FAILED counts as failure.
    int result = DICT_POLL_BUSY;
    while ((result = PollUpdate()) == DICT_POLL_BUSY)
        Sleep(kPollMs);
    return result != DICT_POLL_FAILED;
}

// Gives the outcome of a finished request once: the request is released on the way, so a further
// poll without a new BeginUpdate returns DICT_POLL_FAILED.
int CDictUpdate::PollUpdate()
{
    if (m_bFailed || !m_pRequest)
        return DICT_POLL_FAILED;
    const int status = g_ServerPost.GetRequestStatus(m_pRequest);
    if (status == SPR_RUNNING)
        return DICT_POLL_BUSY;
    // The size has to be read before the release, which gives up the request it is asked from.
    const int received = status == SPR_DONE ? g_ServerPost.GetResponseSize(m_pRequest) : 0;
    ReleaseRequest();
    // A reply that filled the whole buffer was cut: a word cut short may be
    // another real word, so none of it is applied.
    if (status != SPR_DONE || static_cast<size_t>(std::max(received, 0)) >= kReplySize - 1) {
        m_bFailed = true;
        return DICT_POLL_FAILED;
    }
    const size_t length = static_cast<size_t>(received);
    m_Reply[length] = '\0';
    const size_t text = strnlen(m_Reply.data(), length);
    if (text < kOkPrefixLength || std::memcmp(m_Reply.data(), kOkPrefix, kOkPrefixLength) != 0)
        return DICT_POLL_REFUSED;
    // Noted for an accepted reply even if it brings no entries, and sent as lastgetquestion by the
    // next request.
    g_nLastGetUpdatesTime = static_cast<int64_t>(GetTimeSeconds());
    MarkSettingsChanged();
    // The pairs follow the "retval=ok" and its separator, when there are any.
    const size_t skip = std::min(text, kOkPrefixLength + 1);
    // For "retval=ok&id[1]=5" the text is 17 long, 10 are skipped and 7 parsed. A bare "retval=ok"
    // skips its 9 and parses an empty range.
    return ParseReply(m_Reply.data() + skip, text - skip) > 0 ? DICT_POLL_ENTRIES : DICT_POLL_NONE;
}

int CDictUpdate::ParseReply(const char* pairs, size_t length)
{
    return ParseDictUpdateReply(pairs, length, m_Entries);
}

int CDictUpdate::ApplyAll()
{
    int applied = 0;
    int64_t lastId = g_nLastUpdateProcessed;
    std::set<const CWordTree*> changed;
    for (const CDictUpdateEntry& entry : m_Entries) {
        const CWordTree* list = nullptr;
        if (ApplyEntry(entry.m_sAction.c_str(), entry.m_bHasData ? entry.m_sData.c_str() : nullptr, &list)) {
            ++applied;
            changed.insert(list);
        }
        // Outside the if on purpose of the count: entries that changed nothing also move the id
        // on. From 40, entries 43 and 41 give 43 in either order.
        lastId = std::max(lastId, entry.m_nId);
    }
    // The id is kept only with the lists it stands for, written now: a list
    // that did not reach its file is asked for again by the next update.
    bool bSaved = true;
    // The save stands before && so that every changed list is tried even after one has failed. The
    // set holds a list once, however many entries touched it.
    for (const CWordTree* list : changed)
        bSaved = SaveUpdatedWordList(*list) && bSaved;
    if (bSaved)
        g_nLastUpdateProcessed = lastId;
    else
        LogPrintf("CDictUpdate::ApplyAll() - The word lists were not saved; the update will be asked for again\n");
    MarkSettingsChanged();
    FreeEntries();
    return applied;
}

// True only if the list reports a change. changed is written in that case alone, so ApplyAll saves
// no list that stayed the same.
bool CDictUpdate::ApplyEntry(const char* action, const char* data, const CWordTree** changed)
{
    struct CAction {
        const char* m_pszName;
        CWordTree* m_pTree;
        bool m_bAdd;
    };
    const CAction actions[] = {
        {"addwordtoaddlist", &g_AddWords, true},       {"removewordfromaddlist", &g_AddWords, false},
        {"addwordtobadlist", &g_BadWords, true},       {"removewordfrombadlist", &g_BadWords, false},
        {"addwordtoremovelist", &g_RemoveWords, true}, {"removewordfromremovelist", &g_RemoveWords, false},
    };
    if (!action || !data || !*data)
        return false;
    for (const CAction& known : actions) {
        if (std::strcmp(action, known.m_pszName) != 0)
            continue;
        // The text arrives escaped as a form value and is compared and stored unescaped. The
        // unique_ptr frees the copy on each way out.
        std::unique_ptr<char[]> word(UnescapeFormValueDup(data));
        if (!word || !word[0])
            return false;
        const bool bDone = known.m_bAdd ? known.m_pTree->AddWord(word.get()) : known.m_pTree->RemoveWord(word.get());
        if (bDone && changed)
            *changed = known.m_pTree;
        return bDone;
    }
    return false;
}

// The definition is optional, and a null or empty one leaves its field out. Nothing is sent if the
// word is empty, a value cannot be escaped or the body does not fit.
bool SubmitWord(const char* word, const char* definition, CZubServerRequest** request)
{
    if (!word || !word[0])
        return false;
    char guid[kGuidTextSize];
    if (!MakeGuidString(guid, sizeof guid))
        return false;
    char escapedWord[kEscapedBytes];
    if (!EscapeFormValue(word, escapedWord, sizeof escapedWord) || !*escapedWord)
        return false;
    const bool hasDefinition = definition && *definition;
    char escapedDefinition[kEscapedBytes] = "";
    if (hasDefinition && !EscapeFormValue(definition, escapedDefinition, sizeof escapedDefinition))
        return false;
    char buffer[4096];
    CBoundedText body(buffer, sizeof buffer);
    // Word and definition go in through %s after being escaped above; an unescaped '&' in them
    // would start a new field.
    body.Append("action=submit&word=%s", escapedWord);
    body.AppendValue("installguid", g_szAppGuid);
    body.AppendValue("guid", guid);
    body.AppendValue("game", kGameId);
    body.AppendValue("version", kSubmitVersion);
    AppendPlace(body);
    if (hasDefinition)
        body.Append("&definition=%s", escapedDefinition);
    AppendPartnerAndChannel(body);
    if (body.Failed())
        return false;
    return g_ServerPost.PostText(GetNetServer(NET_SERVICE_WORDS), GetNetServicePath(NET_SERVICE_WORDS), buffer,
                                 kPlainFlags, nullptr, 0, request, 180, 3, 60);
}
