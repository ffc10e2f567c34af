// WAVE files from anywhere: the chunk walk, then a sound made from what it
// found and mixed for a moment through the recording sink, so the mixer
// meets every format the parser lets through.
#include <cstddef>
#include <cstdint>

#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/WaveFile.h"
#include "platform/dsound/RecordingSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRecordingSink sink;
    static CDSndMgr* mgr = [] {
        SetDirectSoundRecordingSink(&sink);
        auto* m = new CDSndMgr();
        m->Init(nullptr, DSSCL_NORMAL, false);
        return m;
    }();
    WAVEFORMATEX format{};
    const uint8_t* samples = nullptr;
    DWORD bytes = 0;
    if (!ParseWaveFile(data, size, format, samples, bytes))
        return 0;
    if (CDSndSound* sound = mgr->CreateSoundFromWave(data, size, kGameSoundBufferFlags, size & 1)) {
        sound->Play(100, static_cast<int>(size % 201) - 100, static_cast<int>(size % 300) - 100, (size & 2) != 0);
        sink.Render(256);
        sink.Clear();
        mgr->DestroySound(sound);
    }
    return 0;
}
