// Picture library speed: opening the full 1000-slot database and choosing a
// picture, and decoding one 320 by 240 built-in picture as JPEG-2000 (over
// OpenJPEG) against the same picture as JPEG (over libjpeg-turbo), with the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/pictures/PictureMgr.h"
#include "libs/core/DataDir.h"
#include "platform/imagekit/xImage.h"

namespace {
// The folder is worked out on the first call and kept in a static, so later calls return the same
// string. The order inside matters: the environment variable is set first, then the reset is done,
// and only then is the data folder asked for, so that the lookup happens with the benchmark's own
// location in place.
std::string Scratch()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "tl_bench_pictures").string();
        setenv("XDG_DATA_HOME", path.c_str(), 1);
        ResetDataDirForTests();
        return GetDataDir();
    }();
    return folder;
}

// A database with all 1000 slots in use, each pointing at 100 bytes.
std::string FullDatabase()
{
    // The file is built once, on the first call. Callers share it, so a benchmark should only read
    // it.
    static const std::string path = [] {
        std::string file = Scratch() + "Tavelore.dat";
        CPictureMgr database;
        database.Create(false, "");
        uint32_t offset = PictureFile::TableEnd(false);
        for (int i = 0; i < PictureFile::kDatabaseSlots; ++i) {
            // Data ranges follow the table without gaps: slot 0 starts at the table's end, slot 3
            // starts 300 bytes later and carries the number 4.
            CPicture* slot = database.AddPicture(i + 1, 320, 240, PictureFile::PT_JPEG2000, 100, offset + 100 * i, 0);
            // Use counts run 0, 1, 2, 0 and so on, so the choice works on slots with unequal use.
            slot->m_nUseCount = static_cast<uint32_t>(i % 3);
        }
        database.WriteDatabaseFile(file, true);
        // Appending has to come after the table is written. The filler gives the slots' ranges
        // something to point at, but it is not picture data, so these entries can be chosen but
        // not decoded.
        std::ofstream(file, std::ios::binary | std::ios::app) << std::string(100 * PictureFile::kDatabaseSlots, 'x');
        return file;
    }();
    return path;
}

std::vector<BYTE> BuiltInPicture()
{
    std::ifstream in(std::string(TL_PICTURES_DIR) + "/000-castle-maintenon.jp2", std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_OpenDatabaseAndChoose(benchmark::State& state)
{
    std::string path = FullDatabase();
    for (auto _ : state) {
        // A fresh manager in each iteration makes the file load part of the measured time.
        CPictureMgr database;
        database.InitFromFile(path);
        benchmark::DoNotOptimize(database.GetRandomPicture(320, 240));
    }
}
BENCHMARK(BM_OpenDatabaseAndChoose)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg2000(benchmark::State& state)
{
    std::vector<BYTE> jp2 = BuiltInPicture();
    for (auto _ : state) {
        CxImage image(jp2.data(), static_cast<DWORD>(jp2.size()), CXIMAGE_FORMAT_JP2);
        benchmark::DoNotOptimize(image.GetBits());
    }
    state.counters["bytes"] = static_cast<double>(jp2.size());
}
BENCHMARK(BM_DecodeJpeg2000)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg(benchmark::State& state)
{
    std::vector<BYTE> jp2 = BuiltInPicture();
    // The JPEG is made from the decoded JPEG-2000 picture, so both decoders produce the same
    // dimensions. This preparation stays outside the timed loop.
    CxImage picture(jp2.data(), static_cast<DWORD>(jp2.size()), CXIMAGE_FORMAT_JP2);
    std::vector<BYTE> jpeg;
    picture.Encode(jpeg, CXIMAGE_FORMAT_JPG);
    for (auto _ : state) {
        CxImage image(jpeg.data(), static_cast<DWORD>(jpeg.size()), CXIMAGE_FORMAT_JPG);
        benchmark::DoNotOptimize(image.GetBits());
    }
    state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the closing ratio.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A run without iterations has no usable time and is left out. The stored times are in
        // each benchmark's own unit, which is microseconds for those registered here.
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double jp2 = reporter.m_Times["BM_DecodeJpeg2000"];
    const double jpeg = reporter.m_Times["BM_DecodeJpeg"];
    // Indexing the map yields 0 for a benchmark that was filtered out, and this test then drops
    // the line and avoids dividing by zero.
    if (jp2 > 0 && jpeg > 0)
        std::printf("decoding one 320 by 240 picture: JPEG-2000 %.0f us, JPEG %.0f us, ratio %.2f\n", jp2, jpeg, jp2 / jpeg);
    benchmark::Shutdown();
    return 0;
}
