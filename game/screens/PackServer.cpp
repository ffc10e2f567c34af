// The pack server's requests and answers (see PackServer.h).
#include "game/screens/PackServer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/pictures/PictureFile.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/core/ByteOrder.h"
#include "libs/net/FormValue.h"
#include "libs/net/Scrambler.h"

using namespace PackServer;

namespace {
// Builds the texts sent to the pack server and reads its answers. The two builders append to a
// fixed buffer and ask once, after the last value, whether something failed to fit. The two
// parsers first demand the success text at the start of the reply, then take out the values they
// need. Besides their arguments they use the global server settings, which they only read.
constexpr const char kOk[] = "retval=ok";
// Leaves out the terminator: 10 bytes in the array, 9 to compare.
constexpr size_t kOkLength = sizeof(kOk) - 1;
// The submission's text before its data: the values escaped can grow
// fourfold, and the pack name, the sender and four recipients fit.
constexpr size_t kSubmitTextBytes = 8192;

// A list entry's host is a plain host name (and port): anything else in
// front of the '/' makes the entry useless.
bool IsHostName(const std::string& host)
{
    // Taken as unsigned char because isalnum must not be given a negative value.
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':'))
            return false;
    // An empty name passes the loop untested, so it is refused here.
    return !host.empty();
}

bool EndsPath(unsigned char c)
{
    return c == '&' || c == ' ' || c < 32 || c >= 127;
}

void AppendClientValues(CBoundedText& text)
{
    const SScoreServerSettings& settings = g_ScoreServerSettings;
    text.AppendIfSet("installguid", g_szAppGuid);
    text.AppendIfSet("version", settings.m_sVersion.c_str());
    text.AppendIfSet("language", settings.m_sLanguage.c_str());
    text.AppendIfSet("region", settings.m_sRegion.c_str());
}

// The pack server takes the channel before the partner.
void AppendChannelAndPartner(CBoundedText& text)
{
    text.AppendIfSet("channelid", g_ScoreServerSettings.m_sChannelId.c_str());
    text.AppendIfSet("partnerid", g_ScoreServerSettings.m_sPartnerId.c_str());
}

// Refuses control characters, the marks that separate folders and drives, and "..", which leads to
// the parent folder. Since ".." is refused anywhere, "a..b" fails too; an empty name passes.
bool IsPlainName(const std::string& name)
{
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            return false;
    return name.find("..") == std::string::npos;
}

// A value of the submission answer, read to the next '&'. One that does not
// fit its text is cut, unless cut it would be useless (a ticket or link).
bool TakeValue(const std::string& reply, const char* key, size_t bytes, bool cutIsUseless, std::string& out)
{
    std::vector<char> value(bytes);
    const EFormValue found = FindWholeFormValue(reply.c_str(), key, value.data(), value.size());
    // An empty value counts as missing. On failure out keeps what it held.
    if (found == FORM_VALUE_MISSING || (found == FORM_VALUE_CUT && cutIsUseless) || !value[0])
        return false;
    out = value.data();
    return true;
}
}  // namespace

bool BuildGetPackQuery(const char* ticket, std::string& query)
{
    char buffer[kQueryBytes];
    CBoundedText text(buffer, sizeof buffer);
    text.Append("action=getpack");
    AppendClientValues(text);
    text.AppendIfSet("claimticket", ticket);
    AppendChannelAndPartner(text);
    // The query is assigned only after this test, so a failed build leaves the caller's string as
    // it was.
    if (text.Failed())
        return false;
    query.assign(buffer, text.Length());
    return true;
}

bool ParsePackList(const char* reply, size_t length, std::vector<SPackListEntry>& entries)
{
    entries.clear();
    if (!reply)
        return false;
    // The text ends at the first zero byte or at the given length, whichever comes first.
    length = strnlen(reply, length);
    if (length < kOkLength || !StartsWithNoCase(reply, length, kOk))
        return false;
    const char* end = reply + length;
    // Skips the success text and the separator behind it. A reply of exactly 9 bytes has no
    // separator, and the minimum keeps p from passing the end.
    const char* p = reply + std::min(length, kOkLength + 1);
    // At least six bytes must be left, as many as "get=", one host letter and a '/' take.
    while (p + 5 < end && static_cast<int>(entries.size()) < kMaxListEntries) {
        const char* get = static_cast<const char*>(memmem(p, end - p, "get=", 4));
        if (!get)
            break;
        const char* host = get + 4;
        while (host < end && *host == ' ')
            ++host;
        const char* slash = static_cast<const char*>(std::memchr(host, '/', end - host));
        if (!slash)
            break;
        const char* pathEnd = slash + 1;
        while (pathEnd < end && !EndsPath(static_cast<unsigned char>(*pathEnd)))
            ++pathEnd;
        // From "get=host:80/a/b&" the host is "host:80" and the path "/a/b", with its leading
        // slash.
        SPackListEntry entry{std::string(host, slash), std::string(slash, pathEnd)};
        // A path of one character is just the '/' and names nothing. Refused entries do not count
        // towards kMaxListEntries.
        if (IsHostName(entry.m_sHost) && entry.m_sPath.size() > 1)
            entries.push_back(std::move(entry));
        // Lies past the '/', so the search moves on even after a refused entry.
        p = pathEnd;
    }
    // A successful reply without a usable entry also returns true, with an empty list.
    return true;
}

bool HasPlainHeaderNames(const uint8_t* bytes, size_t size)
{
    PictureFile::SHeader header;
    // The names are looked at only if the header could be read; a failed read gives false.
    return PictureFile::ReadHeader(bytes, size, header) && IsPlainName(header.sFileName) &&
           IsPlainName(header.sUniqueName);
}

ESubmitBody BuildSubmitBody(const SPackSubmission& submission, std::vector<char>& body)
{
    body.clear();
    if (submission.m_sPackPath.empty())
        return SUBMIT_BODY_FAILED;
    char buffer[kSubmitTextBytes];
    CBoundedText text(buffer, sizeof buffer);
    text.Append("action=submitpack");
    AppendClientValues(text);
    AppendChannelAndPartner(text);
    text.AppendIfSet("fromaddress", submission.m_sSenderEmail.c_str());
    text.AppendIfSet("packname", submission.m_sPackName.c_str());
    text.AppendIfSet("fromname", submission.m_sSenderName.c_str());
    for (int n = 0; n < kRecipients; ++n) {
        // The keys count from one: email1, email2 and so on.
        const std::string key = "email" + std::to_string(n + 1);
        text.AppendIfSet(key.c_str(), submission.m_asRecipients[n].c_str());
    }
    // Must stay last, since the encoded pack follows straight after it.
    text.Append("&data=");
    if (text.Failed())
        return SUBMIT_BODY_FAILED;

    // Text and pack share kTransferBytes, so a longer text leaves less room for the pack.
    const size_t room = kTransferBytes - text.Length();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(submission.m_sPackPath.c_str(), "rb"), &std::fclose);
    if (!file)
        return SUBMIT_BODY_FAILED;
    // One byte more than the room tells a file that does not fit.
    std::vector<char> pack(room + 1);
    const size_t read = std::fread(pack.data(), 1, pack.size(), file.get());
    if (read > room)
        return SUBMIT_BODY_TOO_BIG;
    // The size field must lie inside what was read.
    if (read < PictureFile::kHeaderSize)
        return SUBMIT_BODY_FAILED;
    // Sets the size field to the number of bytes read, in the copy in memory; the file on disk
    // stays as it is.
    WriteLe32(reinterpret_cast<uint8_t*>(pack.data()) + PictureFile::kTotalSizeOffset, static_cast<uint32_t>(read));
    // Encoding is given exactly as many bytes behind the text as were read.
    body.resize(text.Length() + read);
    std::memcpy(body.data(), buffer, text.Length());
    if (!EncodeSimpBin(pack.data(), body.data() + text.Length(), read, 0)) {
        // Leaves the caller no half-built body.
        body.clear();
        return SUBMIT_BODY_FAILED;
    }
    return SUBMIT_BODY_READY;
}

bool ParseSubmitAnswer(const char* reply, size_t length, SSubmitAnswer& answer)
{
    answer = SSubmitAnswer();
    if (!reply)
        return false;
    const std::string text(reply, strnlen(reply, length));
    if (!StartsWithNoCase(text.c_str(), text.size(), kOk))
        return false;
    // The values are collected here and moved out at the end, so a failure leaves the answer empty
    // and not partly filled.
    SSubmitAnswer read;
    // The three values are all required. Ticket and link must be whole, while the clipboard text
    // may be cut to its size.
    if (!TakeValue(text, "claimticket", kTicketBytes, true, read.m_sClaimTicket) ||
        !TakeValue(text, "downloadgameurl", kLinkBytes, true, read.m_sDownloadLink) ||
        !TakeValue(text, "clipboardtext", kClipboardBytes, false, read.m_sClipboardText))
        return false;
    answer = std::move(read);
    return true;
}
