// The picture list's query and the reading of its answer (see PictureList.h).
#include "game/screens/PictureList.h"

#include <cctype>
#include <cstring>

#include "libs/net/FormValue.h"
#include "libs/net/Scrambler.h"

namespace {
// Builds the request for new pictures and reads the reply, keeping no state between calls.
// BuildPictureListQuery writes the request into the caller's buffer. ParsePictureList walks the
// reply once from left to right, looks for "get=" and cuts a host and a path out after it. A
// candidate becomes an entry when IsGoodHost, the path limit and PictureNumberOfPath accept it; a
// refused one is passed over and the walk goes on.
constexpr const char kOk[] = "retval=ok";
constexpr size_t kOkLength = sizeof(kOk) - 1;
// Shorter answers cannot hold a single entry.
constexpr size_t kShortestWithEntries = 16;
constexpr const char kGet[] = "get=";
constexpr size_t kGetLength = sizeof(kGet) - 1;
constexpr int kMaxNumber = 65534;

bool EndsPath(unsigned char c)
{
    return c == '&' || c == ' ' || c < 32 || c == 127;
}

bool IsHostCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '.' || c == '-' || c == ':';
}

bool IsGoodHost(const char* first, const char* last)
{
    if (first == last || static_cast<size_t>(last - first) > kMaxPictureHostLength)
        return false;
    for (const char* p = first; p < last; ++p)
        if (!IsHostCharacter(static_cast<unsigned char>(*p)))
            return false;
    return true;
}
}  // namespace

int PictureNumberOfPath(const std::string& path)
{
    size_t first = 0;
    while (first < path.size() && !std::isdigit(static_cast<unsigned char>(path[first])))
        ++first;
    int number = 0;
    bool any = false;
    for (size_t i = first; i < path.size() && std::isdigit(static_cast<unsigned char>(path[i])); ++i) {
        any = true;
        // number is at most 65534 before this step, so the result is at most 655349 and fits an
        // int. With "a/70000.jpg" the fifth digit makes 70000 and the path gets 0.
        number = number * 10 + (path[i] - '0');
        // Stops before it could overflow: any larger number is refused anyway.
        if (number > kMaxNumber)
            return 0;
    }
    return any && number >= 1 ? number : 0;
}

bool ParsePictureList(const char* answer, size_t length, std::vector<CPictureListEntry>& out)
{
    if (!answer)
        return false;
    const size_t size = strnlen(answer, length);
    if (size < kOkLength || !StartsWithNoCase(answer, size, kOk))
        return false;
    if (size < kShortestWithEntries)
        return true;
    const char* const end = answer + size;
    // The one character after "retval=ok" is skipped unread, so entries start at offset 10; the
    // size check above keeps that inside the answer.
    const char* p = answer + kOkLength + 1;
    int taken = 0;
    while (p + 5 < end && taken < kMaxPictureListEntries) {
        if (static_cast<size_t>(end - p) < kGetLength || std::memcmp(p, kGet, kGetLength) != 0) {
            ++p;
            continue;
        }
        p += kGetLength;
        while (p < end && *p == ' ')
            ++p;
        const char* slash = static_cast<const char*>(std::memchr(p, '/', static_cast<size_t>(end - p)));
        if (p == end || !slash)
            break;
        const char* host = p;
        // The stored path starts after the slash: "get=host/a/12.jpg" gives "host" and "a/12.jpg".
        const char* path = slash + 1;
        const char* pathEnd = path;
        while (pathEnd < end && !EndsPath(static_cast<unsigned char>(*pathEnd)))
            ++pathEnd;
        // Moving on before the checks makes both continues below resume after this path, so a
        // "get=" inside a refused path is not taken for a new entry.
        p = pathEnd;
        if (!IsGoodHost(host, slash) || static_cast<size_t>(pathEnd - path) > kMaxPicturePathLength)
            continue;
        CPictureListEntry entry;
        entry.m_sHost.assign(host, slash);
        entry.m_sPath.assign(path, pathEnd);
        entry.m_nNumber = PictureNumberOfPath(entry.m_sPath);
        if (entry.m_nNumber == 0)
            continue;
        // Entries are added behind whatever out already holds, and the limit of 99 counts this
        // call's entries alone.
        out.push_back(std::move(entry));
        ++taken;
    }
    return true;
}

bool BuildPictureListQuery(const CPictureListQuery& query, char* out, size_t size)
{
    // The single appends go unchecked because Failed() answers for all of them at the end.
    CBoundedText text(out, size);
    text.Append("action=get&limit=0&nextimage=%d&lasttime=%lld&thistime=%lld", query.m_nNextImage,
                static_cast<long long>(query.m_nLastTime), static_cast<long long>(query.m_nThisTime));
    text.AppendValue("installguid", query.m_sInstallGuid.c_str());
    text.AppendValue("version", query.m_sVersion.c_str());
    text.AppendValue("language", query.m_sLanguage.c_str());
    text.AppendValue("region", query.m_sRegion.c_str());
    text.AppendIfSet("partnerid", query.m_sPartnerId.c_str());
    text.AppendIfSet("channelid", query.m_sChannelId.c_str());
    return !text.Failed();
}
