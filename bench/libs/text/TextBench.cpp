// A screen of text per frame (2,000 glyphs in 40 lines of 50) drawn with the
// renderer's glyph cache against the plain FreeType path (every glyph loaded
// and rendered again), and against SDL2_ttf rendering each line blended and
// blitting it onto an 800 by 600 surface, in the same run. Prints the time
// per frame and the ratios.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "libs/text/ZubText.h"

namespace {

constexpr const char* kFontFile = "DEJAVUSANSCONDENSED-BOLD.TTF";
constexpr int kPixelSize = 12;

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
        return text.LoadFontFromFile(kFontFile, "tahoma", 0, false, 1700);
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
    style.m_nHeight = kPixelSize * 64;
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

// What a program would write with SDL2_ttf: each line rendered blended (it
// caches glyphs itself) and blitted at its place on the screen surface.
void BM_TextScreenSdlTtf(benchmark::State& state)
{
    if (TTF_Init() != 0) {
        state.SkipWithError("TTF_Init failed");
        return;
    }
    TTF_Font* font = TTF_OpenFont((std::string(TL_FONT_STAGE) + "/" + kFontFile).c_str(), kPixelSize);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_XRGB8888);
    if (!font || !screen) {
        state.SkipWithError("font or surface missing");
    } else {
        std::vector<std::string> lines;
        const std::string text = ScreenOfText();
        for (size_t at = 0; at <= text.size();) {
            size_t end = std::min(text.find('\n', at), text.size());
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        for (auto _ : state) {
            int y = 0;
            for (const std::string& line : lines) {
                SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
                SDL_Rect at{0, y, 0, 0};
                SDL_BlitSurface(rendered, nullptr, screen, &at);
                SDL_FreeSurface(rendered);
                y += 14;
            }
            benchmark::DoNotOptimize(screen->pixels);
        }
    }
    SDL_FreeSurface(screen);
    if (font)
        TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(BM_TextScreenSdlTtf)->Unit(benchmark::kMillisecond);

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
            if (r.benchmark_name().find("SdlTtf") != std::string::npos) m_dSdlTtf = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_dCached > 0 && m_dPlain > 0)
            std::printf("text screen: cached %.3f ms/frame, FreeType %.3f ms/frame, ratio %.1fx\n", m_dCached, m_dPlain,
                        m_dPlain / m_dCached);
        if (m_dCached > 0 && m_dSdlTtf > 0)
            std::printf("text screen: ours %.3f ms/frame, SDL2_ttf %.3f ms/frame, ours over SDL2_ttf %.2f\n",
                        m_dCached, m_dSdlTtf, m_dCached / m_dSdlTtf);
    }

private:
    double m_dCached = 0, m_dPlain = 0, m_dSdlTtf = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
