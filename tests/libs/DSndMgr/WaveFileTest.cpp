// The WAVE chunk walk: padding, order, sizes checked against the bytes.
#include <gtest/gtest.h>

#include "WaveTestFile.h"
#include "libs/DSndMgr/WaveFile.h"

namespace {

// Runs the WAVE parser over a table of small files, built chunk by chunk or written out as bytes.
// Each row names the file and says whether it must parse and how many data bytes it must report.
// The test loops over the rows, and for files that parse it also checks the format fields and that
// the returned data lies inside the buffer. Refused files are checked for the return value only.
struct WaveCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    DWORD dataBytes;
};

std::vector<WaveCase> Cases()
{
    const std::vector<int16_t> samples{1, -2, 3, -4};
    std::vector<WaveCase> cases;
    // Four 16-bit samples make the 8 data bytes that each accepted row expects.
    cases.push_back({"plain", CWaveTestFile().Format(1, 1, 22050, 16).Data16(samples).Bytes(), true, 8});
    // The 3-byte LIST body is followed by a pad byte that its size leaves out. A walk that ignored
    // it would read the next chunk's id one byte early.
    cases.push_back({"odd chunk before data is padded",
                     CWaveTestFile().Format(1, 1, 22050, 16).Chunk("LIST", {1, 2, 3}).Data16(samples).Bytes(), true, 8});
    cases.push_back({"18-byte format", CWaveTestFile().Format(1, 2, 44100, 16, 18).Data16(samples).Bytes(), true, 8});
    cases.push_back({"no fmt", CWaveTestFile().Data16(samples).Bytes(), false, 0});
    // Both chunks are present, but the format must be known before the data is reached.
    cases.push_back({"data before fmt", CWaveTestFile().Data16(samples).Format(1, 1, 22050, 16).Bytes(), false, 0});
    cases.push_back({"no data", CWaveTestFile().Format(1, 1, 22050, 16).Bytes(), false, 0});
    // 14 bytes end just before the bits-per-sample field.
    cases.push_back({"format too short", CWaveTestFile().Format(1, 1, 22050, 16, 14).Data16(samples).Bytes(), false, 0});
    auto truncated = CWaveTestFile().Format(1, 1, 22050, 16).Data16(samples).Bytes();
    // Leaves 5 of the 8 data bytes while the chunk still claims 8.
    truncated.resize(truncated.size() - 3);
    cases.push_back({"truncated data", truncated, false, 0});
    // Four less puts the end of the RIFF block in the middle of the samples.
    cases.push_back({"RIFF size shorter than the data chunk",
                     CWaveTestFile().Format(1, 1, 22050, 16).Data16(samples).Bytes(-4), false, 0});
    cases.push_back({"RIFF size past the end (bytes bound the walk)",
                     CWaveTestFile().Format(1, 1, 22050, 16).Data16(samples).Bytes(1000), true, 8});
    auto huge = CWaveTestFile().Format(1, 1, 22050, 16).Data16(samples).Bytes();
    // The data size sits at offset 40: 12 bytes of RIFF header, 24 of fmt chunk and 4 of chunk id
    // come before it. Adding this size to a 32-bit position would wrap round.
    huge[40] = huge[41] = huge[42] = huge[43] = 0xFF;  // data size 4 GB
    cases.push_back({"chunk size overflowing", huge, false, 0});
    cases.push_back({"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0});
    cases.push_back({"header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0});
    cases.push_back({"shorter than a header", {'R', 'I', 'F', 'F'}, false, 0});
    return cases;
}

TEST(WaveFileTest, ChunkWalkTable)
{
    for (const WaveCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Copy into an allocation of exactly the file's size, so a read past
        // it shows under AddressSanitizer.
        std::vector<uint8_t> bytes(c.bytes);
        WAVEFORMATEX format{};
        const uint8_t* data = nullptr;
        DWORD dataBytes = 0;
        EXPECT_EQ(ParseWaveFile(bytes.data(), bytes.size(), format, data, dataBytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(dataBytes, c.dataBytes);
            EXPECT_EQ(format.wFormatTag, 1);
            // A 16-byte format has no such field, so the parser must supply the zero.
            EXPECT_EQ(format.cbSize, 0);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data[0], 1);  // the first sample, little-endian
            // The reported range must end within the file.
            EXPECT_LE(data + dataBytes, bytes.data() + bytes.size());
        }
    }
}

}  // namespace
