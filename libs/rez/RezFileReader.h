// Whole-item reading from the archives (libs/rez/RezMgr.h) by name, or by a
// '*' and '?' pattern in a named folder, for the info files, the text
// renderer and the dictionary loader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CRezMgr;
class CRezItem;

class CRezFileReader {
public:
    explicit CRezFileReader(CRezMgr* mgr) : m_pMgr(mgr) {}
    virtual ~CRezFileReader() = default;

    // Reads the item named by name ("info\\game.zuf"), or the first item of
    // the pattern's folder that matches it ("fonts/*.TTF"; a pattern must
    // name its folder). With data, the item's bytes (no NUL after them),
    // at most *size of them when size is given and not negative; size
    // receives the count read, or the item's size when no data is asked
    // for. foundName receives the name or the folder and matching item.
    virtual bool ReadFile(const char* name, std::vector<uint8_t>* data = nullptr, int64_t* size = nullptr,
                          std::string* foundName = nullptr);

private:
    CRezItem* FindMatching(const char* pattern, std::string& foundName) const;

    CRezMgr* m_pMgr;
};

// The one reader bound to g_RezMgr.
extern CRezFileReader g_RezFileReader;
extern CRezFileReader* g_pRezFileReader;
