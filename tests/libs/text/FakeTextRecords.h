// Info records held in memory for the text and image-script tests.
#pragma once
#include <cstdlib>
#include <map>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "libs/text/TextRecords.h"

// Stands in for the real text records with a map from type name to a list of records, each a list
// of key and value pairs in the order given. Tests fill it with Add; the lookups go through
// GetString, on which FindRecord, GetInt and GetBool are built. Type names must match exactly,
// while keys and searched values ignore case.
class CFakeTextRecords : public ITextRecords {
public:
    using Record = std::vector<std::pair<std::string, std::string>>;

    void Add(const std::string& type, Record r) { m_Types[type].push_back(std::move(r)); }

    int CountRecords(const char* type) const override
    {
        auto it = m_Types.find(type);
        // A type never added gives -1, which also makes FindRecord's loop run zero times.
        return it == m_Types.end() ? -1 : static_cast<int>(it->second.size());
    }
    int FindRecord(const char* type, const char* key, const char* value) const override
    {
        for (int i = 0; i < CountRecords(type); ++i) {
            const char* v = GetString(type, i, key, nullptr);
            if (v && strcasecmp(v, value) == 0) return i;
        }
        return -1;
    }
    const char* GetString(const char* type, int index, const char* key, const char* def) const override
    {
        auto it = m_Types.find(type);
        if (it == m_Types.end() || index < 0 || index >= static_cast<int>(it->second.size())) return def;
        // The first matching key wins. The pointer refers to the stored string, so it must not
        // outlive this object.
        for (const auto& [k, v] : it->second[static_cast<size_t>(index)])
            if (strcasecmp(k.c_str(), key) == 0) return v.c_str();
        return def;
    }
    int GetInt(const char* type, int index, const char* key, int def) const override
    {
        const char* v = GetString(type, index, key, nullptr);
        char* end = nullptr;
        const long n = v ? std::strtol(v, &end, 10) : 0;
        // If strtol finds no digits it leaves end at v, and def is returned; "42abc" gives 42.
        return v && end != v ? static_cast<int>(n) : def;
    }
    bool GetBool(const char* type, int index, const char* key, bool def) const override
    {
        const char* v = GetString(type, index, key, nullptr);
        if (v && strcasecmp(v, "true") == 0) return true;
        if (v && strcasecmp(v, "false") == 0) return false;
        return def;
    }

private:
    std::map<std::string, std::vector<Record>> m_Types;
};
