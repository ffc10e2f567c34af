// The text renderer's view of the info files (see InfoTextRecords.h).
#include "libs/text/InfoTextRecords.h"

#include "libs/core/StringMatch.h"
#include "libs/rez/ZubInfo.h"

// Answers the renderer's lookups by finding the type in the store afresh on each call and then
// picking one record by its position. A null store, an unknown type or an index out of range gives
// no record, and the getters then hand back the caller's default.
const CZubInfoRecord* CInfoTextRecords::Record(const char* type, int index) const
{
    const CZubInfoType* t = m_pInfo ? m_pInfo->FindType(type) : nullptr;
    if (!t || index < 0 || index >= static_cast<int>(t->GetRecords().size())) return nullptr;
    return t->GetRecords()[static_cast<size_t>(index)].get();
}

int CInfoTextRecords::CountRecords(const char* type) const
{
    const CZubInfoType* t = m_pInfo ? m_pInfo->FindType(type) : nullptr;
    return t ? static_cast<int>(t->GetRecords().size()) : -1;
}

int CInfoTextRecords::FindRecord(const char* type, const char* matchKey, const char* matchValue) const
{
    // A missing type counts as -1, so the loop does not run and the result is -1.
    const int count = CountRecords(type);
    for (int i = 0; i < count; ++i) {
        // The null default tells a record without the key from one whose value is empty.
        const char* v = Record(type, i)->GetString(matchKey, nullptr);
        if (v && CompareTrimmed(v, matchValue, true) == 0) return i;
    }
    return -1;
}

const char* CInfoTextRecords::GetString(const char* type, int index, const char* key, const char* def) const
{
    const CZubInfoRecord* r = Record(type, index);
    return r ? r->GetString(key, def) : def;
}

int CInfoTextRecords::GetInt(const char* type, int index, const char* key, int def) const
{
    const CZubInfoRecord* r = Record(type, index);
    return r ? r->GetInt(key, def) : def;
}

bool CInfoTextRecords::GetBool(const char* type, int index, const char* key, bool def) const
{
    const CZubInfoRecord* r = Record(type, index);
    return r ? r->GetBool(key, def) : def;
}
