/*
 * Looks an item up by exact name through the archive manager, or by scanning one folder for a
 * pattern, then copies its bytes out. Both ways end in the same size limit and read.
 */
#include "libs/rez/RezFileReader.h"

#include <cstring>

#include "libs/core/StringMatch.h"
#include "libs/rez/RezMgr.h"

// The constructor only stores the address, so g_RezMgr need not be constructed yet.
CRezFileReader g_RezFileReader(&g_RezMgr);
CRezFileReader* g_pRezFileReader = &g_RezFileReader;

namespace {
bool IsWildcard(const char* name) { return std::strpbrk(name, "*?") != nullptr; }
}  // namespace

CRezItem* CRezFileReader::FindMatching(const char* pattern, std::string& foundName) const
{
    std::string path(pattern);
    size_t split = path.find_last_of("/\\:");
    if (split == std::string::npos)
        return nullptr;
    std::string dirPath = path.substr(0, split);
    std::string filePattern = UpperCopy(path.substr(split + 1));
    CRezDir* dir = m_pMgr->FindDir(dirPath.c_str());
    if (!dir || filePattern.empty())
        return nullptr;
    for (CRezTypeGroup* group = dir->GetFirstTypeGroup(); group; group = dir->GetNextTypeGroup(group)) {
        char ext[5];
        CRezMgr::ExtFromType(group->GetType(), ext);
        for (CRezItem* item = group->GetFirstItem(); item; item = group->GetNextItem(item)) {
            // Both sides are upper-cased, so case does not matter, and foundName gets the
            // upper-case item name after the folder as given.
            std::string candidate = UpperCopy(item->GetName() + "." + ext);
            if (WildcardMatch(filePattern.c_str(), candidate.c_str())) {
                foundName = dirPath + "/" + candidate;
                return item;
            }
        }
    }
    return nullptr;
}

bool CRezFileReader::ReadFile(const char* name, std::vector<uint8_t>* data, int64_t* size, std::string* foundName)
{
    if (!name || !m_pMgr)
        return false;
    std::string found;
    CRezItem* item = nullptr;
    if (IsWildcard(name)) {
        item = FindMatching(name, found);
    } else {
        item = m_pMgr->FindItem(name);
        found = name;
    }
    if (!item)
        return false;
    if (foundName)
        *foundName = found;
    if (!data || item->GetSize() == 0) {
        if (size)
            *size = item->GetSize();
        return true;
    }
    int64_t count = item->GetSize();
    // For a 100-byte item, *size of 40 reads 40 bytes, while -1 or 500 reads all 100.
    if (size && *size >= 0 && *size < count)
        count = *size;
    data->resize(static_cast<size_t>(count));
    if (count > 0)
        count = static_cast<int64_t>(item->Read(data->data(), static_cast<size_t>(count), 0));
    // Read may return fewer bytes than asked, so the vector is cut to what arrived.
    data->resize(static_cast<size_t>(count));
    if (size)
        *size = count;
    return true;
}
