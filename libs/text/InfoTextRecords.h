// The text renderer's view of the game's info files (libs/rez/ZubInfo.h).
#pragma once
#include "libs/text/TextRecords.h"

// Lets code that knows only ITextRecords read a CZubInfo store, addressing records by type and
// index. It keeps just a pointer to the store and copies no records.
class CZubInfo;
class CZubInfoRecord;

class CInfoTextRecords : public ITextRecords {
public:
    explicit CInfoTextRecords(const CZubInfo* pInfo) : m_pInfo(pInfo) {}
    int CountRecords(const char* type) const override;
    int FindRecord(const char* type, const char* matchKey, const char* matchValue) const override;
    const char* GetString(const char* type, int index, const char* key, const char* def) const override;
    int GetInt(const char* type, int index, const char* key, int def) const override;
    bool GetBool(const char* type, int index, const char* key, bool def) const override;

private:
    const CZubInfoRecord* Record(const char* type, int index) const;

    // May be null, which reads as a store without types; otherwise it must outlive this object.
    const CZubInfo* m_pInfo;
};
