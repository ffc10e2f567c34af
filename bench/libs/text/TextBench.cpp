// A screen of text per frame (2,000 glyphs in 40 lines of 50) drawn with the
// renderer's glyph cache against the plain FreeType path (every glyph loaded
// and rendered again), in the same run. Prints the time per frame and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "libs/text/ZubText.h"

namespace {

std::string ScreenOfText()
{
    const std::string words = "Every word the dictionary knows uncovers a piece of the picture. ";
    std::string text;
    for (int line = 0; line < 40; ++line) {
        for (int i = 0; i < 50; ++i) text += words[(line * 7 + i) % words.size()];
        if (line < 39) text += '\n';
    }
    return text;
}

void DrawScreen(benchmark::State& state, bool bCache)
{
    static CZubText text;
    static CZubFont* font = [] {
        text.SetFontFolder(TL_FONT_STAGE);
        return text.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "tahoma", 0, false, 1700);
    }();
    if (!font) {
        state.SkipWithError("font missing");
        return;
    }
    font->m_Face.SetCacheEnabled(bCache);
    static const std::string screen = ScreenOfText();
    CRgbTextTarget target(800, 600);
    CTextStyle style;
    style.m_sFont = "tahoma";
    style.m_nHeight = 12 * 64;
    style.m_dwFlags = ZTF_LEFT | ZTF_TOP | ZTF_NO_WRAP;
    style.m_nLineSpacing = 14;
    for (auto _ : state) {
        RECT rc{0, 0, 800, 600};
        benchmark::DoNotOptimize(text.DrawText(&target, screen.c_str(), rc, style));
    }
    state.counters["glyphs_per_frame"] = 2000;
}

void BM_TextScreenCached(benchmark::State& state) { DrawScreen(state, true); }
void BM_TextScreenFreeType(benchmark::State& state) { DrawScreen(state, false); }
BENCHMARK(BM_TextScreenCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextScreenFreeType)->Unit(benchmark::kMillisecond);

// Prints the ratio after the runs, measured with the same frames.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const double ms = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            if (r.benchmark_name().find("Cached") != std::string::npos) m_dCached = ms;
            if (r.benchmark_name().find("FreeType") != std::string::npos) m_dPlain = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_dCached > 0 && m_dPlain > 0)
            std::printf("text screen: cached %.3f ms/frame, FreeType %.3f ms/frame, ratio %.1fx\n", m_dCached, m_dPlain,
                        m_dPlain / m_dCached);
    }

private:
    double m_dCached = 0, m_dPlain = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
