// What the game and the pack server say to each other: the pack list asked
// for by claim ticket and its answer, the submission of a pack with its
// sender and recipients and the answer holding the claim ticket. Pure
// builders and readers over bounded buffers, shared by the pack boxes, the
// tests and the fuzz target. Depends on the form values of libs/net.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PackServer {
// The one buffer a pack travels in, either way: a received pack file, or a
// submission's text and its pack file together.
constexpr size_t kTransferBytes = 2625534;
// A list answer, and the most pack files one ticket lists.
constexpr size_t kListReplyBytes = 25344;
constexpr int kMaxListEntries = 99;
// The list query and its scrambled form.
constexpr size_t kQueryBytes = 2048;
constexpr size_t kScrambledQueryBytes = 768;
// A received file of this size or less is no pack.
constexpr size_t kSmallestPackFile = 2048;
constexpr size_t kSubmitReplyBytes = 16384;
constexpr int kRecipients = 4;
// The texts of the shared-pack box, each with its end mark.
constexpr size_t kLinkBytes = 256;
constexpr size_t kTicketBytes = 128;
constexpr size_t kClipboardBytes = 2048;
}  // namespace PackServer

struct SPackListEntry {
    std::string m_sHost;
    std::string m_sPath;  // with its leading '/'
};

// The query "action=getpack..." for a ticket, every value escaped; false
// when it does not fit kQueryBytes.
bool BuildGetPackQuery(const char* ticket, std::string& query);
// Reads an answer "retval=ok" + one character + entries "get=" [blanks]
// host "/" path: false unless it begins "retval=ok" (any case). At most
// kMaxListEntries entries; one with neither host nor path is skipped.
bool ParsePackList(const char* reply, size_t length, std::vector<SPackListEntry>& entries);

// A received pack's header names plain files only: a file or unique name
// holding a path, a ".." or a control character never came from a game.
// False too for bytes that hold no pack header.
bool HasPlainHeaderNames(const uint8_t* bytes, size_t size);

// Who a pack is shared from and to, and which pack.
struct SPackSubmission {
    std::string m_sPackPath;
    std::string m_sPackName;
    std::string m_sSenderName;
    std::string m_sSenderEmail;
    std::string m_asRecipients[PackServer::kRecipients];
};

enum ESubmitBody { SUBMIT_BODY_READY, SUBMIT_BODY_FAILED, SUBMIT_BODY_TOO_BIG };
// The submission body: "action=submitpack" and every non-empty value
// escaped, then "&data=" and the pack file scrambled, its header's size
// field set to the file's length first. Text and file share kTransferBytes:
// a file that does not fit is SUBMIT_BODY_TOO_BIG, and nothing is built.
ESubmitBody BuildSubmitBody(const SPackSubmission& submission, std::vector<char>& body);

struct SSubmitAnswer {
    std::string m_sClaimTicket;
    std::string m_sDownloadLink;
    std::string m_sClipboardText;
};
// Reads an answer "retval=ok..." with the values claimticket,
// downloadgameurl and clipboardtext, each to the next '&': false when one is
// missing or empty, or a ticket or link is longer than the shared-pack box
// holds (cut, it would claim nothing); a long clipboard text is cut.
bool ParseSubmitAnswer(const char* reply, size_t length, SSubmitAnswer& answer);
