// Sources of archive bytes for the archive manager (libs/rez/RezMgr.h). The
// game's archives are images in the executable's memory; every read is
// checked against the image's size, so a damaged archive cannot make the
// reader look past its end.
#pragma once
#include <cstddef>
#include <cstdint>

class CRezFile {
public:
    virtual ~CRezFile() = default;
    // Copies up to count bytes from offset + position; returns the bytes
    // copied (fewer at the end of the source, 0 past it).
    virtual size_t Read(uint64_t offset, uint64_t position, size_t count, void* buffer) const = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    // The number of bytes the source holds.
    virtual uint64_t GetSize() const = 0;
    // True when [offset, offset + count) lies inside the source.
    bool Contains(uint64_t offset, uint64_t count) const
    {
        uint64_t size = GetSize();
        return offset <= size && count <= size - offset;
    }
};

// An archive image in memory that stays valid while the file is open (the
// executable's resources are never freed or moved).
class CRezMemFile : public CRezFile {
public:
    bool Open(const void* base, size_t size);
    size_t Read(uint64_t offset, uint64_t position, size_t count, void* buffer) const override;
    bool Close() override;
    bool IsOpen() const override { return m_pBase != nullptr; }
    uint64_t GetSize() const override { return m_nSize; }

private:
    const uint8_t* m_pBase = nullptr;
    size_t m_nSize = 0;
};
