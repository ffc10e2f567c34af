// The program-wide engine core started with sound and sprites over a test
// sink (nothing is mixed unless asked) and a manual clock, with the main
// archive opened from a given image or from the game's own MAIN resource.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/play/Music.h"
#include "game/play/SoundQueue.h"
#include "game/shell/Options.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/win32/Clock.h"
#include "tests/libs/DSndMgr/WaveTestFile.h"

inline std::vector<uint8_t> TestWave()
{
    return CWaveTestFile().Format(1, 1, 22050, 16).Data16(std::vector<int16_t>(441, 1000)).Bytes();
}

class SoundTestRig : public ::testing::Test {
protected:
    static constexpr DWORD kStart = 10000;

    // archive: null opens the game's MAIN resource.
    void Start(const std::vector<uint8_t>* archive, uint32_t engineFlags = ENGINE_WINDOWED)
    {
        m_Clock.Set(kStart);
        m_pOldClock = SetClock(&m_Clock);
        if (archive)
            ASSERT_TRUE(g_RezMgr.OpenFromMemory(archive->data(), archive->size()));
        else
            ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        SetDirectSoundRecordingSink(&m_Sink);
        RegisterSoundManagers(g_EngineCore);
        RegisterSpriteManagers(g_EngineCore);
        ASSERT_TRUE(g_EngineCore.Init(reinterpret_cast<HWND>(1), 800, 600, 32, engineFlags));
        ASSERT_NE(GetSoundSetMgr(g_EngineCore), nullptr);
        ASSERT_NE(GetSpriteMgr(g_EngineCore), nullptr);
        g_bSoundOn = true;
        g_nSoundEffectsVolume = 100;
        g_nMusicVolume = 80;
        g_nMusicTrack = 1;
        g_nPlayingMusicTrack = kMusicTrackTitle;
        g_SoundQueue.Reset();
        Frame(0);
    }
    void TearDown() override
    {
        g_SoundQueue.Reset();
        g_EngineCore.Term();
        g_RezMgr.Close();
        SetDirectSoundRecordingSink(nullptr);
        SetClock(m_pOldClock);
        g_bSoundOn = true;
    }

    // One frame ms after the last, in the game's order: the unload queue,
    // the sprites (and their clock), the fades.
    void Frame(DWORD ms)
    {
        m_Clock.Advance(ms);
        g_SoundQueue.Update();
        GetSpriteMgr(g_EngineCore)->Update(true);
        if (CEngineSndMgr* sound = GetEngineSndMgr(g_EngineCore))
            sound->Update(static_cast<DWORD>(-1));
    }
    CSoundSetMgr& Sets() { return *GetSoundSetMgr(g_EngineCore); }
    CSoundItem* Item(const char* name) { return Sets().GetItem(name); }

    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    CRecordingSink m_Sink;
};
