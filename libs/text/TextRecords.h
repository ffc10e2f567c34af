// The records of the info files that the text renderer and the image scripts
// read ("font", "text", "text_defaults"), seen through a narrow interface so
// that the renderer needs nothing of how info files are stored.
#pragma once

class ITextRecords {
public:
    virtual ~ITextRecords() = default;
    // Number of records of a type; -1 when the type is missing.
    virtual int CountRecords(const char* type) const = 0;
    // Index of the first record of the type whose matchKey equals matchValue
    // (without regard to case), or -1.
    virtual int FindRecord(const char* type, const char* matchKey, const char* matchValue) const = 0;
    // A key of record `index` of the type, converted as the info files do;
    // the default when the record or the key is missing.
    virtual const char* GetString(const char* type, int index, const char* key, const char* def) const = 0;
    virtual int GetInt(const char* type, int index, const char* key, int def) const = 0;
    virtual bool GetBool(const char* type, int index, const char* key, bool def) const = 0;
    bool HasKey(const char* type, int index, const char* key) const { return GetString(type, index, key, nullptr) != nullptr; }
};
