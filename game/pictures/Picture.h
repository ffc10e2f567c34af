// One slot of a picture file: where a picture's encoded bytes lie in the
// file, its size in pixels and how often the game has used it; the bytes
// themselves are read from the file on demand. Depends on the log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CPicture {
public:
    // Fills the slot; refuses an id outside 0..65534, a width outside 1..800,
    // a height outside 1..600, a type other than JPEG, PNG or JPEG-2000, a
    // size outside 1..999,999 and offset 0. Clears the use count and any
    // loaded bytes.
    bool Set(int id, int width, int height, uint32_t type, uint32_t size, uint32_t offset, uint16_t extra);
    // An empty slot (id -1, all fields 0).
    void Clear();
    // A slot that is counted, shown and chosen.
    bool IsValid() const;

    // Reads the picture's bytes from the file at path; true at once when they
    // are loaded already. On failure nothing stays loaded.
    bool LoadDataFromFile(const std::string& path);
    bool HasData() const { return !m_Data.empty(); }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    void FreeData();

    int32_t m_nId = -1;
    uint32_t m_nUseCount = 0;
    uint32_t m_nType = 0;
    uint32_t m_nSize = 0;
    uint32_t m_nOffset = 0;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint16_t m_nExtra = 0;

private:
    std::vector<uint8_t> m_Data;
};
