// Info files: the game's configuration and every text the player sees, as
// typed records ("[string]") of name=value lines, merged from any number of
// files into one store (g_Info) and looked up by type, by a matching key and
// by key, with defaults. Files come from the game's data folder
// (libs/core/DataDir.h) first, else from the archive folder "info" through
// the archive reader (libs/rez/RezFileReader.h).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CLogFile;
class CRezFileReader;

struct CZubInfoKey {
    std::string m_sName;   // as written: not trimmed
    std::string m_sValue;
};

class CZubInfoRecord {
public:
    // The key whose trimmed name equals the trimmed name, case ignored.
    const CZubInfoKey* FindKey(const char* name) const;
    const char* GetString(const char* key, const char* defaultValue) const;
    int GetInt(const char* key, int defaultValue) const;
    bool GetBool(const char* key, bool defaultValue) const;
    // Adds a key unless one of that name is already there (the first wins).
    void AddKey(std::string name, std::string value);
    const std::vector<CZubInfoKey>& GetKeys() const { return m_Keys; }

private:
    std::vector<CZubInfoKey> m_Keys;
};

class CZubInfoType {
public:
    explicit CZubInfoType(std::string name) : m_sName(std::move(name)) {}
    const std::string& GetName() const { return m_sName; }
    const std::vector<std::unique_ptr<CZubInfoRecord>>& GetRecords() const { return m_Records; }
    CZubInfoRecord* AddRecord();

private:
    std::string m_sName;
    std::vector<std::unique_ptr<CZubInfoRecord>> m_Records;
};

// Where LoadGameFile found a file.
enum EInfoSource { INFO_NOT_LOADED, INFO_FROM_DATA_DIR, INFO_FROM_ARCHIVE };

class CZubInfo {
public:
    static constexpr size_t kMaxLineLength = 10239;

    // A disk file (reader null) or an archive item read through the reader.
    // False for a missing or empty name, a file that cannot be read or is
    // empty; then the store stays as it was.
    bool Load(const char* fileName, CRezFileReader* reader);
    // Parses text of the given length (no NUL needed) into the store.
    void LoadFromMemory(const char* text, size_t length);
    // A game info file by its plain name ("language.zuf"): the data folder's
    // copy, else the archive's "info\\" + name. Names with folder parts are
    // refused.
    EInfoSource LoadGameFile(const std::string& name, CRezFileReader* reader);

    const char* GetString(const char* type, const char* matchKey, const char* matchValue, const char* key,
                          const char* defaultValue, bool ignoreCase) const;
    int GetInt(const char* type, const char* matchKey, const char* matchValue, const char* key, int defaultValue,
               bool ignoreCase) const;
    bool GetBool(const char* type, const char* matchKey, const char* matchValue, const char* key, bool defaultValue,
                 bool ignoreCase) const;

    const CZubInfoType* FindType(const char* name) const;
    // The type's first record, or with a match key the first record whose
    // match key has the match value (compared trimmed).
    const CZubInfoRecord* FindRecord(const char* type, const char* matchKey, const char* matchValue,
                                     bool ignoreCase) const;

    void SetLogger(CLogFile* logger) { m_pLogger = logger; }
    void DumpToLog() const;
    void Clear() { m_Types.clear(); }

private:
    // One logical line from text at pos (escapes applied, comments cut);
    // false at the end of the text.
    static bool ReadLine(const char* text, size_t length, size_t& pos, std::string& line);
    void AddLine(const std::string& line);

    std::vector<std::unique_ptr<CZubInfoType>> m_Types;
    CZubInfoRecord* m_pCurrent = nullptr;
    CLogFile* m_pLogger = nullptr;
};

extern CZubInfo g_Info;

// The text of key from the [string] records (field "ID" names it, "val"
// holds it) into buffer, cut to size - 1 characters. The buffer first gets
// the default (or nothing); a missing text leaves it there and returns 0,
// a found one returns its length.
int GetText(const char* key, char* buffer, int size, const char* defaultText);
std::string GetText(const char* key, const char* defaultText = "");
// The value of key in the first record of section, or the default, cut to
// size - 1 characters.
void GetInfoString(char* buffer, int size, const char* section, const char* key, const char* defaultValue);
