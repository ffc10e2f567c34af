// Builds WAVE files chunk by chunk inside a test.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Assembles a WAVE file in memory from chunks in whatever order the caller adds them, so that
// tests can make files that break the format on purpose. Each adding method appends to one shared
// body and returns the object, which lets calls be chained; Bytes then puts the RIFF header in
// front and leaves the body unchanged.
class CWaveTestFile {
public:
    CWaveTestFile& Chunk(const char* id, const std::vector<uint8_t>& body)
    {
        m_Body.insert(m_Body.end(), id, id + 4);
        PutU32(m_Body, static_cast<uint32_t>(body.size()));
        m_Body.insert(m_Body.end(), body.begin(), body.end());
        // Chunks start on even offsets; the pad byte isn't counted in the size written above.
        if (body.size() & 1)
            m_Body.push_back(0);
        return *this;
    }
    CWaveTestFile& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16)
    {
        std::vector<uint8_t> f;
        PutU16(f, tag);
        PutU16(f, channels);
        PutU32(f, rate);
        PutU32(f, rate * channels * bits / 8);
        PutU16(f, static_cast<uint16_t>(channels * bits / 8));
        PutU16(f, bits);
        // The fields fill 16 bytes. A size of 14 cuts off the bits per sample, and 18 adds two
        // zero bytes.
        f.resize(size, 0);
        return Chunk("fmt ", f);
    }
    CWaveTestFile& Data16(const std::vector<int16_t>& samples)
    {
        std::vector<uint8_t> d(samples.size() * 2);
        std::memcpy(d.data(), samples.data(), d.size());
        return Chunk("data", d);
    }
    // The whole file; riffSizeDelta changes the RIFF size it claims.
    std::vector<uint8_t> Bytes(int64_t riffSizeDelta = 0) const
    {
        std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
        // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header: a 16-byte
        // format and 8 data bytes give 4 + 24 + 16 = 44.
        PutU32(out, static_cast<uint32_t>(4 + m_Body.size() + riffSizeDelta));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), m_Body.begin(), m_Body.end());
        return out;
    }

    // Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12.
    static void PutU16(std::vector<uint8_t>& v, uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
    static void PutU32(std::vector<uint8_t>& v, uint32_t x)
    {
        v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
    }

private:
    std::vector<uint8_t> m_Body;
};
