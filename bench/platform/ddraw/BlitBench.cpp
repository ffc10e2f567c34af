// Our blits against SDL's on the same 800 by 600 frames at 32 and 16 bits:
// fill, copy, keyed copy, translucent copy, and 200 keyed 64 by 64 sprites a
// frame. After the runs each pair prints the ratio ours / SDL.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/RatioReporter.h"

namespace {

// Races pairs of benchmarks whose names differ only in the prefix Ours or Sdl, which is how the
// reporter matches them. Each run builds its own set of surfaces for the depth in state.range(0)
// before the timed loop and frees them after it. Paint gives the sources on both sides the same
// pixels, so a pair moves the same picture. The display's channel format and the surface manager
// are shared by our runs, so each sets the format for its depth first.
constexpr int kWidth = 800, kHeight = 600, kSprite = 64, kSprites = 200;

// A picture with every other run of 8 pixels in the key colour.
void Paint(BYTE* bits, int pitch, int width, int height, int bpp)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The squares form a checkerboard, so half the picture is key: (0,0) and (8,8) are
            // key, (8,0) is not.
            const bool key = ((x / 8) + (y / 8)) % 2 == 0;
            // Over these sizes x * 3 and y * 5 stay below 0x1000, so only the low 12 bits of
            // 0x123456 change and no ordinary pixel can equal the key. At (8,0) the value is
            // 0x12344E, cut to 0x344E at 16 bits.
            const DWORD v = key ? BenchKey(bpp) : static_cast<DWORD>((x * 3) ^ (y * 5) ^ 0x123456) & (bpp == 32 ? 0xFFFFFF : 0xFFFF);
            // Copies the low 4 or 2 bytes of v, which come first in memory on a little-endian
            // machine.
            std::memcpy(bits + y * pitch + x * (bpp / 8), &v, bpp / 8);
        }
}

struct Ours {
    CDirSurf* dst;
    CDirSurf* src;
    CDirSurf* sprite;
    explicit Ours(int bpp)
    {
        // Set again for each run because the runs alternate between depths, and the last one may
        // have left the other depth's masks in place.
        SetBenchFormat(bpp);
        dst = BenchDDrawMgr().CreateBlankSurface(kWidth, kHeight, bpp, 0, 0xFFFFFFFFu);
        src = BenchDDrawMgr().CreateBlankSurface(kWidth, kHeight, bpp, 0, BenchKey(bpp));
        sprite = BenchDDrawMgr().CreateBlankSurface(kSprite, kSprite, bpp, 0, BenchKey(bpp));
        for (CDirSurf* s : {src, sprite}) {
            Paint(s->Lock(nullptr), s->GetPitch(), s->GetWidth(), s->GetHeight(), bpp);
            s->Unlock();
        }
    }
    ~Ours()
    {
        for (CDirSurf* s : {dst, src, sprite})
            BenchDDrawMgr().DestroySurface(s);
    }
};

struct Sdl {
    SDL_Surface* dst;
    SDL_Surface* src;
    SDL_Surface* sprite;
    explicit Sdl(int bpp)
    {
        // These layouts have the same channel masks as SetBenchFormat, so one raw value means the
        // same colour on both sides.
        const Uint32 format = bpp == 32 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGB565;
        dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bpp, format);
        src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, bpp, format);
        sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, bpp, format);
        // The pixels can be written without SDL_LockSurface, since these are plain software
        // surfaces without RLE.
        for (SDL_Surface* s : {src, sprite})
            Paint(static_cast<BYTE*>(s->pixels), s->pitch, s->w, s->h, bpp);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    }
    ~Sdl()
    {
        SDL_FreeSurface(dst);
        SDL_FreeSurface(src);
        SDL_FreeSurface(sprite);
    }
};

void OursFill(benchmark::State& state)
{
    Ours s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        s.dst->Fill(0x123456);
}

void SdlFill(benchmark::State& state)
{
    Sdl s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        SDL_FillRect(s.dst, nullptr, 0x123456);
}

void OursCopy(benchmark::State& state)
{
    Ours s(static_cast<int>(state.range(0)));
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state)
        s.dst->BltFast(0, 0, s.src, &all, DDBLTFAST_WAIT);
}

void SdlCopy(benchmark::State& state)
{
    Sdl s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        SDL_BlitSurface(s.src, nullptr, s.dst, nullptr);
}

void OursKeyed(benchmark::State& state)
{
    Ours s(static_cast<int>(state.range(0)));
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state)
        s.dst->BltFast(0, 0, s.src, &all, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
}

void SdlKeyed(benchmark::State& state)
{
    Sdl s(static_cast<int>(state.range(0)));
    // SDL wants the key as a raw pixel of the surface's own format, which is what BenchKey returns
    // for the depth.
    SDL_SetColorKey(s.src, SDL_TRUE, BenchKey(static_cast<int>(state.range(0))));
    for (auto _ : state)
        SDL_BlitSurface(s.src, nullptr, s.dst, nullptr);
}

void OursTranslucent(benchmark::State& state)
{
    Ours s(static_cast<int>(state.range(0)));
    // Replaces the constructor's key with a value no painted pixel holds, since Paint keeps to 24
    // or 16 bits. The SDL side sets no key here either.
    s.src->SetColorKey(0xFFFFFFFFu);
    RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state)
        s.dst->BltTranslucent(&all, s.src, &all, 128);
}

void SdlTranslucent(benchmark::State& state)
{
    Sdl s(static_cast<int>(state.range(0)));
    SDL_SetSurfaceBlendMode(s.src, SDL_BLENDMODE_BLEND);
    // The surface has no alpha channel, so this factor of 128 out of 255, about one half, is what
    // makes the blend translucent.
    SDL_SetSurfaceAlphaMod(s.src, 128);
    for (auto _ : state)
        SDL_BlitSurface(s.src, nullptr, s.dst, nullptr);
}

// Sprite positions spread over the frame, the same for both.
POINT SpriteAt(int i) { return POINT{(i * 97) % (kWidth - kSprite), (i * 61) % (kHeight - kSprite)}; }

void OursSprites(benchmark::State& state)
{
    Ours s(static_cast<int>(state.range(0)));
    RECT all{0, 0, kSprite, kSprite};
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            // Sprite 8 lands at (776 % 736, 488 % 536) = (40, 488). The remainders keep x below
            // 736 and y below 536, so no sprite crosses the frame's edge and none is clipped.
            const POINT p = SpriteAt(i);
            s.dst->BltFast(p.x, p.y, s.sprite, &all, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        }
}

void SdlSprites(benchmark::State& state)
{
    Sdl s(static_cast<int>(state.range(0)));
    SDL_SetColorKey(s.sprite, SDL_TRUE, BenchKey(static_cast<int>(state.range(0))));
    for (auto _ : state)
        for (int i = 0; i < kSprites; ++i) {
            const POINT p = SpriteAt(i);
            // Made anew for each sprite because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect at{p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(s.sprite, nullptr, s.dst, &at);
        }
}

BENCHMARK(OursFill)->Arg(32)->Arg(16);
BENCHMARK(SdlFill)->Arg(32)->Arg(16);
BENCHMARK(OursCopy)->Arg(32)->Arg(16);
BENCHMARK(SdlCopy)->Arg(32)->Arg(16);
BENCHMARK(OursKeyed)->Arg(32)->Arg(16);
BENCHMARK(SdlKeyed)->Arg(32)->Arg(16);
BENCHMARK(OursTranslucent)->Arg(32)->Arg(16);
BENCHMARK(SdlTranslucent)->Arg(32)->Arg(16);
BENCHMARK(OursSprites)->Arg(32)->Arg(16);
BENCHMARK(SdlSprites)->Arg(32)->Arg(16);

}  // namespace

// Unlike RunRatios, this adds no repetitions or interleaving, so by default each median rests on a
// single run. Ratios can be printed only after the runs have filled the reporter, and a pair with
// one side filtered out on the command line is left out.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("below 1.0: ours is faster");
    return 0;
}
