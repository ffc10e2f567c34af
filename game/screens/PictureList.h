// The picture server's list of new pictures: the query that asks for the
// pictures after the newest one installed, and the bounded reading of its
// answer into at most 99 entries of host, path and picture number. Pure
// functions, so the answer path can be fuzzed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CPictureListEntry {
    int m_nNumber = 0;  // 1..65534
    std::string m_sHost;
    std::string m_sPath;
};

constexpr int kMaxPictureListEntries = 99;
// Longer hosts and paths are no picture of ours: their entries are skipped.
constexpr size_t kMaxPictureHostLength = 255;
constexpr size_t kMaxPicturePathLength = 1023;

// The picture number of a path: its first run of digits as a decimal
// number; 0 without digits and for a number outside 1..65534 (0xFFFF marks
// an empty slot, and no number from a server may pick an id for us).
int PictureNumberOfPath(const std::string& path);

// Reads an answer "retval=ok" + one character + entries "get=" [blanks]
// host "/" path, the path ending at '&', a blank, a control character or
// the end. Only the text before the first NUL and within length counts. An
// entry with an empty host, a host of other characters than letters,
// digits, '.', '-' and ':', an overlong host or path or no good number is
// skipped. False (and no entries) unless the answer begins "retval=ok" in
// any case; "retval=ok" alone is an empty list.
bool ParsePictureList(const char* answer, size_t length, std::vector<CPictureListEntry>& out);

struct CPictureListQuery {
    int m_nNextImage = 1;
    int64_t m_nLastTime = 0, m_nThisTime = 0;
    std::string m_sInstallGuid, m_sVersion, m_sLanguage, m_sRegion, m_sPartnerId, m_sChannelId;
};

// "action=get&limit=0&nextimage=..&lasttime=..&thistime=..&installguid=..
// &version=..&language=..&region=..", then the partner and channel ids when
// set; the texts escaped as form values. False when it does not fit.
bool BuildPictureListQuery(const CPictureListQuery& query, char* out, size_t size);
