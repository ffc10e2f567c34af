// Typed reads and writes of one private-profile settings file. Every text
// read is cut to its buffer and terminated, every integer written as "%i"
// (64-bit values as decimal text).
#pragma once
#include <cstdint>
#include <string>

class CSettingsFile {
public:
    explicit CSettingsFile(std::string path) : m_sPath(std::move(path)) {}

    int GetInt(const char* section, const char* key, int defaultValue) const;
    bool GetFlag(const char* section, const char* key, bool defaultValue) const;
    // Up to size - 1 characters into buffer, always terminated.
    void GetText(const char* section, const char* key, const char* defaultValue, char* buffer, size_t size) const;
    // A decimal 64-bit number; the default when the key is missing, empty or
    // not a number.
    int64_t GetInt64(const char* section, const char* key, int64_t defaultValue) const;

    void WriteInt(const char* section, const char* key, int value) const;
    void WriteInt64(const char* section, const char* key, int64_t value) const;
    void WriteText(const char* section, const char* key, const char* value) const;

    const std::string& Path() const { return m_sPath; }

private:
    std::string m_sPath;
};
