/*
 * Parses text info files into types, records and keys, and answers lookups on them. A "[name]"
 * line starts a new record of that type, and the "name=value" lines after it become its keys. Load
 * takes the bytes from disk or from an archive reader, LoadFromMemory cuts them into lines with
 * ReadLine, and AddLine files each line under the record in m_pCurrent. Loads add to what is
 * already there and lookups take the first match, so earlier files win over later ones. The text
 * functions at the end read from g_Info.
 */
#include "libs/rez/ZubInfo.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/LookupMiss.h"
#include "libs/core/StringMatch.h"
#include "libs/core/WholeFile.h"
#include "libs/rez/RezFileReader.h"

// FindText and GetInfoString search this object only, so texts loaded into another CZubInfo do not
// reach them.
CZubInfo g_Info;

namespace {
// Info files beside the program larger than this are taken for damage.
constexpr long kMaxDiskFileSize = 16L * 1024 * 1024;

// Line breaks count as blank here, which lets ReadLine skip empty lines and indentation in one
// loop.
bool IsLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

char Unescaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'v': return '\v';
    case 'b': return '\b';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return '\a';
    // Any other character stands for itself, which is how "\\" gives a backslash and "\#" a number
    // sign.
    default: return c;
    }
}

bool ReadDiskFile(const char* path, CLogFile* logger, std::vector<uint8_t>& data)
{
    // Cleared first so that an error left by an earlier call is not logged as the reason for this
    // one.
    errno = 0;
    if (ReadWholeFile(path, data, kMaxDiskFileSize))
        return true;
    if (logger && errno)
        logger->Printf("CZubInfo::Load failed error = %s\n", std::strerror(errno));
    return false;
}

// Needs a size of at least 1, which the callers check. The result always ends in a NUL and the
// count leaves it out: "HELLO" into a size of 4 gives "HEL" and returns 3. A null text gives an
// empty string.
int CopyCut(char* buffer, int size, const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length > static_cast<size_t>(size - 1))
        length = static_cast<size_t>(size - 1);
    if (length)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// A plain file name: no folder parts, so a value of an info file (the
// language name) cannot lead the loader out of its folders.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

// ---- CZubInfoRecord

const CZubInfoKey* CZubInfoRecord::FindKey(const char* name) const
{
    if (!name)
        return nullptr;
    for (const CZubInfoKey& key : m_Keys)
        if (CompareTrimmed(key.m_sName.c_str(), name, true) == 0)
            return &key;
    return nullptr;
}

// The pointer belongs to the record. The default comes back as given, null included, and FindText
// uses that to tell a missing text from an empty one.
const char* CZubInfoRecord::GetString(const char* key, const char* defaultValue) const
{
    const CZubInfoKey* found = FindKey(key);
    return found ? found->m_sValue.c_str() : defaultValue;
}

int CZubInfoRecord::GetInt(const char* key, int defaultValue) const
{
    const CZubInfoKey* found = FindKey(key);
    if (!found)
        return defaultValue;
    const char* text = found->m_sValue.c_str();
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // No digits were read, so the default applies. Text after a number is ignored: "12px" gives
    // 12, "px" the default.
    if (end == text)
        return defaultValue;
    // Where long is wider than int, a plain cast would drop the high bits, so the value is held at
    // the int limits instead.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool CZubInfoRecord::GetBool(const char* key, bool defaultValue) const
{
    const CZubInfoKey* found = FindKey(key);
    if (!found)
        return defaultValue;
    if (CompareTrimmed(found->m_sValue.c_str(), "true", true) == 0)
        return true;
    if (CompareTrimmed(found->m_sValue.c_str(), "false", true) == 0)
        return false;
    // Other values, such as "1" or "yes", count as unset.
    return defaultValue;
}

void CZubInfoRecord::AddKey(std::string name, std::string value)
{
    // The first key of a name wins; a repeated one in the same record is ignored.
    if (FindKey(name.c_str()))
        return;
    m_Keys.push_back({std::move(name), std::move(value)});
}

// Records are held by pointer, so m_pCurrent stays valid when the list grows.
CZubInfoRecord* CZubInfoType::AddRecord()
{
    m_Records.push_back(std::make_unique<CZubInfoRecord>());
    return m_Records.back().get();
}

// ---- CZubInfo: parsing

bool CZubInfo::ReadLine(const char* text, size_t length, size_t& pos, std::string& line)
{
    // Gives the next line with escapes resolved and any comment cut off, or false at the end of
    // the text. The line "a=b\#c # note" comes out as "a=b#c " with its trailing blank kept. Text
    // beyond kMaxLineLength is returned by the next call as a line of its own.
    line.clear();
    for (;;) {
        while (pos < length && IsLineBlank(text[pos]))
            ++pos;
        if (pos >= length)
            return false;
        bool comment = false;
        while (pos < length && line.size() < kMaxLineLength) {
            char c = text[pos];
            if (IsLineBreak(c))
                break;
            if (c == '#') {
                comment = true;
                break;
            }
            ++pos;
            if (c != '\\') {
                line += c;
            } else if (pos < length && !IsLineBreak(text[pos])) {
                // The escaped character is consumed here, so an escaped '#' never reaches the
                // comment test above.
                line += Unescaped(text[pos]);
                ++pos;
            }
            // A backslash at the end of a line is dropped.
        }
        if (!comment)
            return true;
        while (pos < length && !IsLineBreak(text[pos]))
            ++pos;
        // A line holding only a comment leaves nothing to return, so the loop goes on to the next
        // one.
        if (!line.empty())
            return true;
    }
}

void CZubInfo::AddLine(const std::string& line)
{
    if (!line.empty() && line[0] == '[') {
        size_t close = line.find(']');
        if (close == std::string::npos) {
            // A header without its closing bracket ends the current record, so the keys below it
            // are dropped rather than added to the record before.
            m_pCurrent = nullptr;
            return;
        }
        // For "[string]" close is 7, so six characters from position 1 are taken. Text after the
        // bracket is ignored.
        std::string name = line.substr(1, close - 1);
        CZubInfoType* type = nullptr;
        for (const auto& known : m_Types)
            if (CompareTrimmed(known->GetName().c_str(), name.c_str(), true) == 0)
                type = known.get();
        if (!type) {
            m_Types.push_back(std::make_unique<CZubInfoType>(name));
            type = m_Types.back().get();
        }
        // Each header adds a record even when its type is known; this is how many "[string]"
        // records come to share one type.
        m_pCurrent = type->AddRecord();
        return;
    }
    size_t equals = line.find('=');
    // Skips keys outside a record, lines without '=' and keys with an empty name. An empty line,
    // which a lone backslash can produce, ends here too.
    if (!m_pCurrent || equals == std::string::npos || equals == 0)
        return;
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c".
    m_pCurrent->AddKey(line.substr(0, equals), line.substr(equals + 1));
}

void CZubInfo::LoadFromMemory(const char* text, size_t length)
{
    // A UTF-8 byte-order mark is no part of the first line.
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        // Left in place, the mark would stand before a '[' on the first line, and AddLine would
        // not take it for a header.
        text += 3;
        length -= 3;
    }
    // Keys above the first header of this file must not join the last record of the file loaded
    // before.
    m_pCurrent = nullptr;
    size_t pos = 0;
    std::string line;
    while (ReadLine(text, length, pos, line)) {
        if (m_pLogger)
            m_pLogger->Printf("CZubInfo::Load line = %s\n", line.c_str());
        AddLine(line);
    }
    m_pCurrent = nullptr;
}

bool CZubInfo::Load(const char* fileName, CRezFileReader* reader)
{
    if (!fileName || !*fileName)
        return false;
    if (m_pLogger)
        m_pLogger->Printf("CZubInfo::Load file name = %s pRez = %p\n", fileName, static_cast<void*>(reader));
    std::vector<uint8_t> data;
    if (reader) {
        if (!reader->ReadFile(fileName, &data))
            return false;
    } else if (!ReadDiskFile(fileName, m_pLogger, data)) {
        return false;
    }
    // An empty file counts as not loaded, which lets LoadGameFile go on to the archive.
    if (data.empty())
        return false;
    LoadFromMemory(reinterpret_cast<const char*>(data.data()), data.size());
    return true;
}

EInfoSource CZubInfo::LoadGameFile(const std::string& name, CRezFileReader* reader)
{
    if (!IsPlainFileName(name))
        return INFO_NOT_LOADED;
    // The copy in the data folder wins, and the archive is tried only when it fails to load, so
    // one call never mixes the two.
    if (!GetDataDir().empty() && Load(DataPath(name).c_str(), nullptr))
        return INFO_FROM_DATA_DIR;
    // Each info file is optional; the caller logs where it came from.
    CQuietLookups optional;
    if (reader && Load(("info\\" + name).c_str(), reader))
        return INFO_FROM_ARCHIVE;
    return INFO_NOT_LOADED;
}

// ---- CZubInfo: lookups

const CZubInfoType* CZubInfo::FindType(const char* name) const
{
    if (!name)
        return nullptr;
    for (const auto& type : m_Types)
        if (CompareTrimmed(type->GetName().c_str(), name, true) == 0)
            return type.get();
    return nullptr;
}

const CZubInfoRecord* CZubInfo::FindRecord(const char* typeName, const char* matchKey, const char* matchValue,
                                           bool ignoreCase) const
{
    const CZubInfoType* type = FindType(typeName);
    if (!type)
        return nullptr;
    const auto& records = type->GetRecords();
    // No match key means the first record of the type, whatever its keys. A match key without a
    // value finds nothing.
    if (!matchKey)
        return records.empty() ? nullptr : records.front().get();
    if (!matchValue)
        return nullptr;
    for (const auto& record : records) {
        const CZubInfoKey* key = record->FindKey(matchKey);
        // ignoreCase applies to the value alone; type and key names are compared without regard to
        // case either way. Records lacking the key are passed over.
        if (key && CompareTrimmed(key->m_sValue.c_str(), matchValue, ignoreCase) == 0)
            return record.get();
    }
    return nullptr;
}

const char* CZubInfo::GetString(const char* type, const char* matchKey, const char* matchValue, const char* key,
                                const char* defaultValue, bool ignoreCase) const
{
    const CZubInfoRecord* record = key ? FindRecord(type, matchKey, matchValue, ignoreCase) : nullptr;
    return record ? record->GetString(key, defaultValue) : defaultValue;
}

int CZubInfo::GetInt(const char* type, const char* matchKey, const char* matchValue, const char* key,
                     int defaultValue, bool ignoreCase) const
{
    const CZubInfoRecord* record = key ? FindRecord(type, matchKey, matchValue, ignoreCase) : nullptr;
    return record ? record->GetInt(key, defaultValue) : defaultValue;
}

bool CZubInfo::GetBool(const char* type, const char* matchKey, const char* matchValue, const char* key,
                       bool defaultValue, bool ignoreCase) const
{
    const CZubInfoRecord* record = key ? FindRecord(type, matchKey, matchValue, ignoreCase) : nullptr;
    return record ? record->GetBool(key, defaultValue) : defaultValue;
}

void CZubInfo::DumpToLog() const
{
    if (!m_pLogger)
        return;
    m_pLogger->Printf("CZubInfo::DumpToLog start\n");
    for (const auto& type : m_Types) {
        m_pLogger->Printf("  type = %s\n", type->GetName().c_str());
        for (const auto& record : type->GetRecords()) {
            m_pLogger->Printf("    ---\n");
            for (const CZubInfoKey& key : record->GetKeys())
                m_pLogger->Printf("      name = %s val = %s\n", key.m_sName.c_str(), key.m_sValue.c_str());
        }
    }
    m_pLogger->Printf("CZubInfo::DumpToLog end\n");
}

// ---- Texts

namespace {
// The language file's text of the key, or null; a miss is reported.
const char* FindText(const char* key)
{
    const char* text = g_Info.GetString("string", "ID", key, "val", nullptr, true);
    if (!text)
        ReportLookupMiss(ELookupKind::Text, key ? key : "");
    return text;
}
}  // namespace

int GetText(const char* key, char* buffer, int size, const char* defaultText)
{
    if (!buffer || size < 1)
        return 0;
    // The default goes in before the lookup, so on a miss the buffer holds it while the result is
    // 0. The key must not lie inside buffer, because this call overwrites it first.
    CopyCut(buffer, size, defaultText);
    const char* text = FindText(key);
    return text ? CopyCut(buffer, size, text) : 0;
}

// Returns a copy, so it does not depend on g_Info afterwards. A null default becomes an empty
// string.
std::string GetText(const char* key, const char* defaultText)
{
    const char* text = FindText(key);
    return text ? text : (defaultText ? defaultText : "");
}

void GetInfoString(char* buffer, int size, const char* section, const char* key, const char* defaultValue)
{
    if (!buffer || size < 1)
        return;
    // The null match key selects the first record of the section. With neither a value nor a
    // default, the buffer becomes an empty string.
    CopyCut(buffer, size, g_Info.GetString(section, nullptr, nullptr, key, defaultValue, true));
}
