// Walks the entries of one directory block of an archive (libs/rez/RezFormat.h),
// checking that every field and name lies inside the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

struct SRezEntry {
    bool m_bDir = false;
    uint32_t m_nOffset = 0;  // a directory's block, or an item's data
    uint32_t m_nSize = 0;
    uint32_t m_nTime = 0;
    uint32_t m_nType = 0;    // items only
    std::string_view m_sName;
};

// Calls visit for every entry in order; false when the block is damaged (an
// unknown kind, a field or a name running past its end, an empty or
// over-long name) or when visit returns false.
bool WalkRezDirBlock(const uint8_t* block, size_t size, const std::function<bool(const SRezEntry&)>& visit);
