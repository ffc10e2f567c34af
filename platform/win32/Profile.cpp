// The ini reader and writer over a line table of the whole file.
#include "platform/win32/Profile.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/SafeFile.h"

namespace {
// Serves each ini call by parsing the file into a vector of lines and searching that for the
// section and key; writes edit the lines and save them all. Only the raw text is saved, and the
// parsed fields serve lookups, so comments and unrecognised lines survive a rewrite. Without a
// batch each call loads the file afresh. While a CProfileBatch is active, t_pBatch steers its
// thread's calls for the same path to one copy in memory, which reaches the disk through Commit.
constexpr const char* kBlanks = " \t";

std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// With both flags false the line is blank, a comment or text without '='; it is kept for saving
// but never found by a lookup.
struct CIniLine {
    std::string raw;
    bool isSection = false;
    bool isEntry = false;
    std::string name;   // section name or key
    std::string value;  // trimmed, quotes removed
};

class CIniFile {
public:
    // Appends to m_Lines, so it is meant to run once per object. Binary mode keeps each '\r'
    // visible for the line-end check.
    bool Load(const char* fileName)
    {
        std::ifstream in(fileName, std::ios::binary);
        if (!in)
            return false;
        std::stringstream content;
        content << in.rdbuf();
        std::string text = content.str();
        // One CRLF anywhere makes Save end every line with CRLF.
        m_bCrLf = text.find("\r\n") != std::string::npos;
        size_t start = 0;
        // A final '\n' adds no empty line: "a=1\n" and "a=1" both give one line, and Save ends
        // either with a line break.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_Lines.push_back(Parse(line));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return true;
    }

    bool Save(const char* fileName) const
    {
        std::string text;
        const char* eol = m_bCrLf ? "\r\n" : "\n";
        for (const CIniLine& line : m_Lines)
            text += line.raw + eol;
        return SafeWriteFile(fileName, text.data(), text.size());
    }

    // Index of the section's header line, if present.
    std::optional<size_t> FindSection(const char* section) const
    {
        for (size_t i = 0; i < m_Lines.size(); ++i)
            if (m_Lines[i].isSection && SameName(m_Lines[i].name, section))
                return i;
        return std::nullopt;
    }

    // One past the section's last line.
    size_t SectionEnd(size_t header) const
    {
        size_t i = header + 1;
        while (i < m_Lines.size() && !m_Lines[i].isSection)
            ++i;
        return i;
    }

    // Searches just the first section of that name; keys under a repeated header are not found.
    std::optional<size_t> FindKey(const char* section, const char* key) const
    {
        std::optional<size_t> header = FindSection(section);
        if (!header)
            return std::nullopt;
        for (size_t i = *header + 1; i < SectionEnd(*header); ++i)
            if (m_Lines[i].isEntry && SameName(m_Lines[i].name, key))
                return i;
        return std::nullopt;
    }

    std::vector<std::string> SectionNames() const
    {
        std::vector<std::string> names;
        for (const CIniLine& line : m_Lines)
            if (line.isSection)
                names.push_back(line.name);
        return names;
    }

    std::vector<std::string> KeyNames(const char* section) const
    {
        std::vector<std::string> names;
        std::optional<size_t> header = FindSection(section);
        if (header)
            for (size_t i = *header + 1; i < SectionEnd(*header); ++i)
                if (m_Lines[i].isEntry)
                    names.push_back(m_Lines[i].name);
        return names;
    }

    const CIniLine& Line(size_t i) const { return m_Lines[i]; }

    void SetValue(const char* section, const char* key, const char* value)
    {
        if (std::optional<size_t> at = FindKey(section, key)) {
            // Keeps the key's spelling from the file but not its spacing or quotes: setting
            // "width" to 7 turns "Width = 5" into "Width=7".
            m_Lines[*at] = Parse(m_Lines[*at].name + "=" + value);
            return;
        }
        CIniLine entry = Parse(std::string(key) + "=" + value);
        std::optional<size_t> header = FindSection(section);
        if (!header) {
            // Puts a blank line before a new section unless the file is empty or already ends in
            // one.
            if (!m_Lines.empty() && !Trim(m_Lines.back().raw).empty())
                m_Lines.push_back(Parse(""));
            m_Lines.push_back(Parse(std::string("[") + section + "]"));
            m_Lines.push_back(entry);
            return;
        }
        // After the section's last non-blank line, so blank separators stay.
        size_t at = SectionEnd(*header);
        // With the header at 3, entries at 4 and 5, a blank at 6 and the next header at 7, at goes
        // from 7 to 6 and the entry lands before the blank. The bound keeps it below the header.
        while (at > *header + 1 && Trim(m_Lines[at - 1].raw).empty())
            --at;
        m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }

    bool RemoveKey(const char* section, const char* key)
    {
        std::optional<size_t> at = FindKey(section, key);
        if (!at)
            return false;
        m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return true;
    }

    // Takes everything up to the next header, comments and blank lines included.
    bool RemoveSection(const char* section)
    {
        std::optional<size_t> header = FindSection(section);
        if (!header)
            return false;
        m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(*header),
                      m_Lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
        return true;
    }

private:
    static CIniLine Parse(const std::string& raw)
    {
        CIniLine line;
        line.raw = raw;
        std::string text = Trim(raw);
        // A ';' starts a comment only at the front of a line; later ones stay part of the value.
        if (text.empty() || text[0] == ';')
            return line;
        if (text[0] == '[') {
            size_t close = text.find(']');
            line.isSection = true;
            // For "[Video]" close is 6, so 5 characters are taken from index 1. Without a ']' the
            // rest of the line is the name.
            line.name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            return line;
        }
        // The first '=' splits the line, so "a = b=c" has the value "b=c".
        size_t equals = text.find('=');
        if (equals == std::string::npos)
            return line;
        line.isEntry = true;
        line.name = Trim(text.substr(0, equals));
        line.value = Trim(text.substr(equals + 1));
        // The size check stops a lone quote from pairing with itself. Only one pair goes, and
        // blanks inside it stay.
        if (line.value.size() >= 2 && (line.value[0] == '"' || line.value[0] == '\'') && line.value.back() == line.value[0])
            line.value = line.value.substr(1, line.value.size() - 2);
        return line;
    }

    std::vector<CIniLine> m_Lines;
    bool m_bCrLf = false;
};

// The file of this thread's batch, when it is the one named.
struct CBatchFile {
    std::string path;
    CIniFile file;
    bool existed = false;
    bool changed = false;
};
// Points into the state owned by the open CProfileBatch. Being per thread, it needs no lock, and
// other threads keep using the disk.
thread_local CBatchFile* t_pBatch = nullptr;

// Compares paths byte for byte, so another spelling of the same file bypasses the batch.
CBatchFile* BatchOf(const char* fileName)
{
    return t_pBatch && fileName && t_pBatch->path == fileName ? t_pBatch : nullptr;
}

// The file as this thread sees it: its batch's copy, else read from disk
// into loaded (existed: whether it was there).
const CIniFile& ReadFile(const char* fileName, CIniFile& loaded, bool* existed = nullptr)
{
    // The result refers either to the batch's copy or to loaded, so the caller must keep loaded
    // alive while using it.
    if (CBatchFile* batch = BatchOf(fileName)) {
        if (existed)
            *existed = batch->existed;
        return batch->file;
    }
    const bool found = fileName && loaded.Load(fileName);
    if (existed)
        *existed = found;
    return loaded;
}

// Needs size of at least 1, as size - 1 would wrap at 0. "window" with size 4 becomes "win" and
// returns 3.
DWORD CopyCut(const std::string& text, char* buffer, DWORD size)
{
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Names as a double-terminated list; a cut list reports size - 2.
DWORD CopyNameList(const std::vector<std::string>& names, char* buffer, DWORD size)
{
    std::string list;
    for (const std::string& name : names)
        list.append(name).push_back('\0');
    // "ab" and "c" make 5 characters with their NULs and need size 6, returning 5. With size 5 the
    // cut list is "ab" and two NULs, returning 3.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size() == 0 ? 0 : list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}
}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName)
{
    if (!buffer || size == 0)
        return 0;
    CIniFile loaded;
    const CIniFile& file = ReadFile(fileName, loaded);
    if (!section)
        return CopyNameList(file.SectionNames(), buffer, size);
    if (!key)
        return CopyNameList(file.KeyNames(section), buffer, size);
    if (std::optional<size_t> at = file.FindKey(section, key))
        return CopyCut(file.Line(*at).value, buffer, size);
    std::string fallback = defaultValue ? defaultValue : "";
    // Strips trailing blanks from the default but keeps leading ones. If it is all blanks, npos +
    // 1 wraps to 0 and everything is erased.
    fallback.erase(fallback.find_last_not_of(kBlanks) + 1);
    return CopyCut(fallback, buffer, size);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, INT defaultValue, const char* fileName)
{
    CIniFile loaded;
    bool existed = false;
    const CIniFile& file = ReadFile(fileName, loaded, &existed);
    if (!section || !key || !existed)
        return static_cast<UINT>(defaultValue);
    std::optional<size_t> at = file.FindKey(section, key);
    if (!at)
        return static_cast<UINT>(defaultValue);
    const std::string& text = file.Line(*at).value;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    // Stops growing at INT_MAX + 1, which prevents overflow on long digit strings yet still lets a
    // minus sign reach INT_MIN; the clamp below brings positive values back to INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        value = -value;
    value = std::clamp<long long>(value, INT_MIN, INT_MAX);
    // A negative result comes back as its unsigned equivalent: "-5px" gives 4294967291, which is
    // -5 again as an INT.
    return static_cast<UINT>(static_cast<INT>(value));
}

BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !fileName || !*section)
        return FALSE;
    // A ']' would end the header early when the line is parsed again, and a line break would start
    // a new line.
    if (std::strpbrk(section, "\r\n]") || (value && std::strpbrk(value, "\r\n")))
        return FALSE;
    if (key && std::strpbrk(key, "\r\n=[]"))
        return FALSE;
    CBatchFile* batch = BatchOf(fileName);
    CIniFile loaded;
    CIniFile& file = batch ? batch->file : loaded;
    // A file that does not load is no error here: the table starts empty, and setting a value
    // creates the file.
    const bool existed = batch ? batch->existed : file.Load(fileName);
    if (!key) {
        // Removing what is not there counts as success and writes nothing.
        if (!file.RemoveSection(section))
            return TRUE;
    } else if (!value) {
        if (!file.RemoveKey(section, key))
            return TRUE;
    } else {
        file.SetValue(section, key, value);
    }
    if (!existed && !value)
        return TRUE;
    if (batch) {
        // existed is set as well, because GetPrivateProfileIntA returns the default without
        // searching when it is false.
        batch->existed = batch->changed = true;
        return TRUE;
    }
    return file.Save(fileName) ? TRUE : FALSE;
}

struct CProfileBatch::CState {
    CBatchFile batch;
};

CProfileBatch::CProfileBatch(const char* fileName)
{
    // With m_pState left null, Commit and the destructor do nothing, and writes to the outer
    // batch's path still go to that batch.
    if (t_pBatch || !fileName)
        return;
    m_pState = std::make_unique<CState>();
    m_pState->batch.path = fileName;
    m_pState->batch.existed = m_pState->batch.file.Load(fileName);
    t_pBatch = &m_pState->batch;
}

CProfileBatch::~CProfileBatch()
{
    // Only the batch that registered itself clears the pointer, and it does so before m_pState is
    // freed. It must end on the thread that opened it, since t_pBatch is per thread.
    if (m_pState)
        t_pBatch = nullptr;
}

bool CProfileBatch::Commit()
{
    // Without any change there is nothing to lose, so this reports success and leaves the file
    // untouched.
    if (!m_pState || !m_pState->batch.changed)
        return true;
    m_pState->batch.changed = false;
    return m_pState->batch.file.Save(m_pState->batch.path.c_str());
}
