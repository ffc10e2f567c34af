// The music player and the unload queue: fades in from 1 percent and out
// to a stop, stepped frame by frame on a manual clock; track rotation; old
// tracks unloaded only once they have stopped; the sound switch; a full
// queue; the music volume applied to playing music.
#include "game/play/Music.h"

#include <set>

#include "SoundTestRig.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/core/Random.h"
#include "tools/rezpack/RezWriter.h"

namespace {

class MusicTest : public SoundTestRig {
protected:
    void SetUp() override
    {
        CRezWriter writer;
        // PLAY3 is left out of the archive on purpose: the rotation test and the missing-track
        // test both need a track number whose sound cannot be loaded.
        for (const char* track : {"TITLE", "PLAY1", "PLAY2", "PLAY4"})
            writer.AddItem(std::string("MUSIC/") + track + ".WAV", TestWave());
        writer.AddItem("GAME/SOUNDS/GOOD.WAV", TestWave());
        // The archive's bytes stay in the fixture because Start receives their address and the
        // tests go on loading sounds after SetUp has returned.
        m_Archive = writer.Build();
        Start(&m_Archive);
    }
    // Null means that no item is held under the name, so a test that dereferences the result needs
    // the track to be loaded at that point.
    CDSndSound* Sound(const char* name)
    {
        CSoundItem* item = Item(name);
        return item ? item->GetSound() : nullptr;
    }
    // A stopped sound and an unloaded one both give false; tests that must tell them apart check
    // Item as well.
    bool Playing(const char* name)
    {
        CDSndSound* sound = Sound(name);
        return sound && sound->IsPlaying();
    }
    std::vector<uint8_t> m_Archive;
};

TEST_F(MusicTest, TrackFadesInFromOnePercentToTheMusicVolume)
{
    ASSERT_TRUE(PlayMusic(1, 3000));
    CSoundItem* item = Item("MUSIC_PLAY1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCategory(), kSoundCategoryMusic);
    CDSndSound* sound = item->GetSound();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(1));
    EXPECT_EQ(sound->GetVoices().size(), 1u) << "music plays on the track's own buffer";
    EXPECT_EQ(GetMusicTrack(), 1);
    EXPECT_EQ(g_nPlayingMusicTrack, 1);

    struct Step { DWORD ms; int percent; };
    // The times are frame lengths that add up, not points on the clock. At 750 ms the percentage
    // is 1 + 79 * 750 / 3000 = 1 + 19 = 20 in whole numbers, at 1500 ms it is 1 + 39 = 40, and at
    // 3000 ms it is 80. The last step runs 1000 ms past the end to show that the volume holds.
    const Step steps[] = {{750, 20}, {750, 40}, {1500, 80}, {1000, 80}};  // 1 + 79 x elapsed / 3000
    for (const Step& step : steps) {
        Frame(step.ms);
        EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(step.percent)) << step.ms;
        EXPECT_TRUE(sound->IsPlaying());
    }
}

TEST_F(MusicTest, NextTrackRotatesThroughThePlayTracks)
{
    struct Case { int current; int next; };
    // Track 2 leads to 3, which cannot load here, so the number stays at 2; both 3 and the scores
    // track 4 lead back to 1.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 1}};
    for (const Case& c : cases) {
        g_nMusicTrack = c.current;
        PlayNextMusic(0);
        if (c.next == 3) {
            EXPECT_EQ(GetMusicTrack(), c.current) << "this archive has no third track";
        } else {
            EXPECT_EQ(GetMusicTrack(), c.next) << c.current;
            EXPECT_TRUE(Playing(MusicTrackName(c.next).c_str())) << c.current;
        }
    }
    EXPECT_TRUE(PlayScoresMusic(0));
    EXPECT_EQ(GetMusicTrack(), kMusicTrackScores);
    EXPECT_TRUE(Playing("MUSIC_PLAY4"));
    EXPECT_TRUE(PlayMusic(kMusicTrackTitle, 0));
    EXPECT_TRUE(Playing("MUSIC_TITLE"));

    // A random pick is a play track outside the duel, as the settings' first one is.
    GameSrand(26);
    std::set<int> picked;
    // The seed is fixed, so the 200 picks repeat from run to run; they must include both 1 and 2
    // and nothing else.
    for (int i = 0; i < 200; ++i) {
        PickRandomMusic();
        picked.insert(GetMusicTrack());
    }
    EXPECT_EQ(picked, (std::set<int>{1, 2}));
}

TEST_F(MusicTest, OldTracksUnloadOnlyOnceTheirFadeHasStoppedThem)
{
    ASSERT_TRUE(PlayMusic(1, 1000));
    Frame(1000);
    // Starting track 2 puts track 1 in the queue with a fade-out of the same 2000 ms.
    ASSERT_TRUE(PlayMusic(2, 2000));
    Frame(500);
    ASSERT_TRUE(PlayMusic(4, 2000));  // a second switch within the fade
    EXPECT_EQ(g_SoundQueue.GetCount(), 2);
    EXPECT_STREQ(g_SoundQueue.GetName(0), "MUSIC_PLAY1");
    EXPECT_STREQ(g_SoundQueue.GetName(1), "MUSIC_PLAY2");

    Frame(1000);  // PLAY1 at 1500 of 2000 ms, PLAY2 at 1000
    EXPECT_TRUE(Playing("MUSIC_PLAY1"));
    // From the volume read back (80 percent reads as 81) down to 0, a quarter left.
    const int start = DSVolumeToPercent(PercentToDSVolume(80));
    // With a start of 81, 81 * 1500 / 2000 is 60 in whole numbers, so 21 percent is expected here.
    EXPECT_EQ(Sound("MUSIC_PLAY1")->GetVolume(), PercentToDSVolume(start - start * 1500 / 2000));
    Frame(500);  // PLAY1's fade ends and stops it
    // The item is still held in the frame that stops it, so the stop and the unload fall in two
    // separate frames.
    ASSERT_NE(Item("MUSIC_PLAY1"), nullptr);
    EXPECT_FALSE(Playing("MUSIC_PLAY1"));
    Frame(16);  // the first frame after it stopped
    EXPECT_EQ(Item("MUSIC_PLAY1"), nullptr);
    EXPECT_TRUE(Playing("MUSIC_PLAY2"));
    EXPECT_EQ(g_SoundQueue.GetCount(), 1);
    // PLAY2 has now had 1000 + 500 + 16 + 500 = 2016 ms of its 2000 ms fade, so it has stopped and
    // the next frame can unload it.
    Frame(500);
    Frame(16);
    EXPECT_EQ(Item("MUSIC_PLAY2"), nullptr);
    EXPECT_EQ(g_SoundQueue.GetCount(), 0);
    EXPECT_TRUE(Playing("MUSIC_PLAY4"));
}

TEST_F(MusicTest, SoundSwitchOffChangesTracksSilentlyAndStillQueues)
{
    g_bSoundOn = false;
    ASSERT_TRUE(PlayMusic(1, 3000));
    EXPECT_EQ(GetMusicTrack(), 1);
    ASSERT_NE(Item("MUSIC_PLAY1"), nullptr) << "loaded, though silent";
    EXPECT_FALSE(Playing("MUSIC_PLAY1"));
    ASSERT_TRUE(PlayNextMusic(3000));
    EXPECT_EQ(GetMusicTrack(), 2);
    EXPECT_EQ(g_nPlayingMusicTrack, 2);
    EXPECT_FALSE(Playing("MUSIC_PLAY2"));
    EXPECT_EQ(g_SoundQueue.GetCount(), 1);
    // A silent track is not playing, so one frame is enough to unload it despite the 3000 ms fade
    // asked for.
    Frame(16);
    EXPECT_EQ(Item("MUSIC_PLAY1"), nullptr);
}

TEST_F(MusicTest, MissingTrackChangesNothingButTheFadeOut)
{
    ASSERT_TRUE(PlayMusic(2, 0));
    // The load fails before either track number is changed, so both still name track 2 afterwards.
    EXPECT_FALSE(PlayMusic(3, 1000));
    EXPECT_EQ(GetMusicTrack(), 2);
    EXPECT_EQ(g_nPlayingMusicTrack, 2);
    EXPECT_EQ(LoadSound("MUSIC_PLAY3", "MUSIC_PLAY3"), nullptr);
    EXPECT_EQ(LoadSound(nullptr, "X"), nullptr);
    EXPECT_EQ(LoadSound("MUSIC_PLAY1", ""), nullptr);
    // A sound loaded under another name is the same track's data.
    CSoundItem* copy = LoadSound("MUSIC_PLAY1", "SPARE");
    ASSERT_NE(copy, nullptr);
    // The name decides, not the resource: SPARE already holds PLAY1's data, so asking for PLAY2
    // under that name returns the same item.
    EXPECT_EQ(LoadSound("MUSIC_PLAY2", "SPARE"), copy) << "a held name is handed out as it is";
}

TEST_F(MusicTest, StopWithoutAFadeStopsAtOnceAndUnloads)
{
    ASSERT_TRUE(PlayMusic(1, 0));
    EXPECT_EQ(Sound("MUSIC_PLAY1")->GetVolume(), PercentToDSVolume(80));
    StopMusic(0);
    EXPECT_FALSE(Playing("MUSIC_PLAY1")) << "not left playing at volume 0";
    // Even without a fade the unload goes through the queue, so it needs one more frame.
    Frame(16);
    EXPECT_EQ(Item("MUSIC_PLAY1"), nullptr);
}

TEST_F(MusicTest, ReplayedTrackQueuedTwiceFreesBothSlots)
{
    ASSERT_TRUE(PlayMusic(1, 0));
    ASSERT_TRUE(PlayMusic(1, 500));  // the same track again: queued, yet playing on
    EXPECT_EQ(g_SoundQueue.GetCount(), 1);
    // Both 500 ms fades would be over by now, yet the queue entry stays because the sound never
    // stopped.
    Frame(1000);
    EXPECT_TRUE(Playing("MUSIC_PLAY1")) << "the new fade in replaced the fade out";
    EXPECT_NE(Item("MUSIC_PLAY1"), nullptr);
    StopMusic(500);
    // The queue does not merge equal names: the replay's entry is still waiting when StopMusic
    // adds another.
    EXPECT_EQ(g_SoundQueue.GetCount(), 2);
    Frame(500);
    Frame(16);
    EXPECT_EQ(Item("MUSIC_PLAY1"), nullptr);
    EXPECT_EQ(g_SoundQueue.GetCount(), 0) << "the second slot of a gone sound is freed too";
}

TEST_F(MusicTest, FullQueueRefusesAndTheRefusedSoundStaysLoaded)
{
    // The bound is inclusive, so one sound more than the queue can hold is loaded; SPARE10 is that
    // extra one, with ten slots.
    for (int i = 0; i <= CSoundQueue::kSlots; ++i)
        ASSERT_NE(LoadSound("MUSIC_PLAY1", ("SPARE" + std::to_string(i)).c_str()), nullptr);
    for (int i = 0; i < CSoundQueue::kSlots; ++i)
        EXPECT_TRUE(g_SoundQueue.Add(("SPARE" + std::to_string(i)).c_str()));
    EXPECT_FALSE(g_SoundQueue.Add("SPARE10"));
    EXPECT_FALSE(g_SoundQueue.Add("")) << "empty";
    EXPECT_FALSE(g_SoundQueue.Add(nullptr));
    // None of the queued sounds was ever played, so a single frame unloads them all and empties
    // the queue.
    Frame(16);
    EXPECT_EQ(g_SoundQueue.GetCount(), 0);
    EXPECT_EQ(Item("SPARE0"), nullptr);
    EXPECT_NE(Item("SPARE10"), nullptr);

    EXPECT_FALSE(g_SoundQueue.Add("NOT_HELD"));
    EXPECT_FALSE(g_SoundQueue.Add(std::string(CSoundQueue::kNameSize, 'A').c_str())) << "too long for a slot";
    ASSERT_TRUE(g_SoundQueue.Add("SPARE10"));
    g_SoundQueue.Reset();
    EXPECT_EQ(g_SoundQueue.GetCount(), 0);
    Frame(16);
    EXPECT_NE(Item("SPARE10"), nullptr) << "emptying the queue unloads nothing";
    EXPECT_FALSE(UnloadSoundIfStopped("NOT_HELD"));
}

TEST_F(MusicTest, VolumeSettingReachesPlayingMusicOnly)
{
    ASSERT_TRUE(PlayMusic(1, 0));
    CDSndSound* good = nullptr;
    {
        CRezItem* item = g_RezMgr.FindItem("GAME/SOUNDS/GOOD.WAV");
        CSoundItem* effect = Sets().LoadItem("GAME_GOOD", item);
        ASSERT_NE(effect, nullptr);
        good = effect->GetSound();
        good->Play(100, 0, 0, true);
    }
    // The music setting of 150 is cut to 100 percent, which reads back as 0 because DirectSound
    // counts volume as attenuation below full.
    SetVolumes(30, 150);
    EXPECT_EQ(g_nSoundEffectsVolume, 30);
    EXPECT_EQ(g_nMusicVolume, 100);
    EXPECT_EQ(Sound("MUSIC_PLAY1")->GetVolume(), 0);
    SetVolumes(30, 50);
    EXPECT_EQ(Sound("MUSIC_PLAY1")->GetVolume(), PercentToDSVolume(50));
    EXPECT_EQ(good->GetVoices().back()->GetVolume(), 0) << "effects keep their volume";
    ASSERT_TRUE(PlayMusic(2, 1000));
    Frame(1000);
    EXPECT_EQ(Sound("MUSIC_PLAY2")->GetVolume(), PercentToDSVolume(50)) << "the next track fades to the new volume";
}

}  // namespace
