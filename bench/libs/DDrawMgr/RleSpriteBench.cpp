// 200 run-length sprites of 64 by 64 a frame on an 800 by 600 frame, ours
// against SDL's RLE-accelerated colour-key blit of the same sprites, at 16
// and 32 bits. After the runs each depth prints the ratio ours / SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "libs/DDrawMgr/RleSprite.h"
#include "tests/support/PaletteImageWriters.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kSprite = 64, kSprites = 200;

// Every other cell of 8 by 8 clear, the rest indices 1..200 (none of them
// the key colour), so that rows are runs of 8.
std::vector<uint8_t> SpritePid()
{
    SRlePidImage image;
    image.width = image.height = kSprite;
    image.palette = MakeTestPalette();
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x)
            image.pixels.push_back(((x / 8) + (y / 8)) % 2 == 0 ? SRlePidImage::kRleClear : (x * 3 + y * 5) % 200 + 1);
    return WriteRlePid(image);
}

POINT SpriteAt(int i) { return POINT{(i * 97) % (kWidth - kSprite), (i * 61) % (kHeight - kSprite)}; }

void OursRleSprites(benchmark::State& state)
{
    const int bpp = static_cast<int>(state.range(0));
    SetBenchFormat(bpp);
    const std::vector<uint8_t> pid = SpritePid();
    CRleSprite sprite;
    if (!sprite.LoadFromPid(pid.data(), pid.size(), bpp)) {
        state.SkipWithError("sprite did not load");
        return;
    }
    CDirSurf* frame = BenchDDrawMgr().CreateBlankSurface(kWidth, kHeight, bpp, 0, 0xFFFFFFFFu);
    const RECT source{0, 0, kSprite - 1, kSprite - 1};
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            const POINT p = SpriteAt(i);
            sprite.Draw(RECT{p.x, p.y, p.x + kSprite - 1, p.y + kSprite - 1}, frame, source, false, false);
        }
    BenchDDrawMgr().DestroySurface(frame);
}

void SdlRleSprites(benchmark::State& state)
{
    const int bpp = static_cast<int>(state.range(0));
    SetBenchFormat(bpp);
    // The same pixels: our sprite drawn over the key colour.
    const std::vector<uint8_t> pid = SpritePid();
    CRleSprite ours;
    ours.LoadFromPid(pid.data(), pid.size(), bpp);
    CDirSurf* picture = BenchDDrawMgr().CreateBlankSurface(kSprite, kSprite, bpp, 0, 0xFFFFFFFFu);
    picture->Fill(BenchKey(bpp));
    const RECT all{0, 0, kSprite - 1, kSprite - 1};
    ours.Draw(all, picture, all, false, false);
    const Uint32 format = bpp == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bpp, format);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, bpp, format);
    const BYTE* bits = picture->Lock(nullptr);
    for (int y = 0; y < kSprite; ++y)
        std::memcpy(static_cast<BYTE*>(sprite->pixels) + y * sprite->pitch, bits + y * picture->GetPitch(),
                    kSprite * (bpp / 8));
    picture->Unlock();
    BenchDDrawMgr().DestroySurface(picture);
    SDL_SetColorKey(sprite, SDL_TRUE | SDL_RLEACCEL, BenchKey(bpp));
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            const POINT p = SpriteAt(i);
            SDL_Rect at{p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(sprite, nullptr, frame, &at);
        }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(frame);
}

BENCHMARK(OursRleSprites)->Arg(16)->Arg(32);
BENCHMARK(SdlRleSprites)->Arg(16)->Arg(32);

}  // namespace

int main(int argc, char** argv)
{
    return RunRatios(argc, argv, "RLE colour-key blit, medians of interleaved runs (goal: at most 1.0)");
}
