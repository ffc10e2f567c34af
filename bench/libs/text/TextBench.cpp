// A screen of text per frame (2,000 glyphs in 40 lines of 50) drawn by our
// renderer against SDL2_ttf rendering each line blended and blitting it onto
// an 800 by 600 surface, in interleaved runs; our renderer without its glyph
// cache (every glyph loaded and rendered again) shows what the cache saves.
// Prints the time per frame and the ratio ours / SDL2_ttf.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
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

void OursTextScreen(benchmark::State& state) { DrawScreen(state, true); }
void UncachedTextScreen(benchmark::State& state) { DrawScreen(state, false); }
BENCHMARK(OursTextScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(UncachedTextScreen)->Unit(benchmark::kMillisecond);

// What a program would write with SDL2_ttf: each line rendered blended (it
// caches glyphs itself) and blitted at its place on the screen surface.
void SdlTextScreen(benchmark::State& state)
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
BENCHMARK(SdlTextScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunRatios(argc, argv, "2,000 glyphs a frame, ours / SDL2_ttf, medians of interleaved runs (goal: at most 1.0)");
}
