// The sound set manager inside a started engine core: folder loading with
// composed names, decoders, single items, prefixes, category masks, panned
// play, the minimum interval, and a core without sound.
#include <gtest/gtest.h>

#include <cmath>

#include "OggTestEncoder.h"
#include "WaveTestFile.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/OggVorbis.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/rez/RezMgr.h"
#include "platform/dsound/RecordingSink.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// Drives the sound set manager inside a real engine core, fed by an archive that is built in
// memory. The fixture writes small wave and Ogg files into the archive, opens it, points
// DirectSound at a recording sink and only then starts the core. It leaves the Ogg decoder
// unregistered, so each test decides whether Ogg files can be decoded. The SoundStartupTest cases
// start a core of their own, to cover a core told to have no sound and a machine with no audio
// device. The sound settings are globals, so tests that change them put them back.
const HWND kWindow = reinterpret_cast<HWND>(1);

// 441 mono frames at 44100 Hz last 10 ms.
std::vector<uint8_t> Wave(int16_t value = 1000, size_t frames = 441)
{
    return CWaveTestFile().Format(1, 1, 44100, 16).Data16(std::vector<int16_t>(frames, value)).Bytes();
}

// 4000 mono samples with a matching size comment, so it decodes to 8000 bytes.
std::vector<uint8_t> Ogg()
{
    std::vector<int16_t> tune(4000);
    for (size_t i = 0; i < tune.size(); ++i)
        tune[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    return EncodeOggVorbis(tune, 1, 22050, ExactOrigSize(tune));
}

// A global, because the progress callback is a plain function that is given only the core and so
// has no other place to count.
int g_nProgressCalls = 0;
void CountProgress(CEngineCore&) { ++g_nProgressCalls; }

class SoundSetMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRezWriter writer("sounds");
        // A failed ASSERT leaves only this lambda, not SetUp, so the path is printed to show which
        // item was refused.
        const auto add = [&writer](const std::string& path, const std::vector<uint8_t>& bytes) {
            ASSERT_TRUE(writer.AddItem(path, bytes)) << path;
        };
        add("GAME/SOUNDS/BUTTONCLICK.WAV", Wave());
        add("GAME/SOUNDS/TILESTOP.WAV", Wave());
        add("GAME/SOUNDS/TUNE.OGG", Ogg());
        // Starts like a wave file but ends after 7 bytes, inside the 12-byte RIFF header.
        add("GAME/SOUNDS/BROKEN.WAV", {'R', 'I', 'F', 'F', 1, 2, 3});
        // In a subfolder, whose name has to become part of the sound's name.
        add("GAME/SOUNDS/EXTRA/BEEP.WAV", Wave());
        add("TITLE/SOUNDS/HELLO.WAV", Wave());
        // Shares its first five letters with TITLE, to test removal by prefix.
        add("TITLEX/SOUNDS/HELLO.WAV", Wave());
        add("MUSIC/PLAY1.OGG", Ogg());
        add("MUSIC/NOTES.MID", {1, 2, 3});
        m_Archive = writer.Build();
        ASSERT_TRUE(m_Rez.OpenFromMemory(m_Archive.data(), m_Archive.size()));
        // Must come before Init, so that the core's sound starts on the sink.
        SetDirectSoundRecordingSink(&m_Sink);
        RegisterSoundManagers(m_Core);
        ASSERT_TRUE(m_Core.Init(kWindow, 800, 600, 32, ENGINE_WINDOWED));
        m_pSets = GetSoundSetMgr(m_Core);
        ASSERT_NE(m_pSets, nullptr);
        ASSERT_NE(GetEngineSndMgr(m_Core), nullptr);
        // Tests switch this global off, so each one starts from a known state.
        g_bSoundOn = true;
    }
    void TearDown() override
    {
        // The core stops while the sink still exists; afterwards the global pointer to it is
        // cleared.
        m_Core.Term();
        SetDirectSoundRecordingSink(nullptr);
    }

    // Declared before m_Rez and so destroyed after it: the archive image outlives the reader that
    // was opened on it.
    std::vector<uint8_t> m_Archive;
    CRezMgr m_Rez;
    CRecordingSink m_Sink;
    CEngineCore m_Core;
    CSoundSetMgr* m_pSets = nullptr;
    COggVorbisDecoder m_Ogg;
};

TEST_F(SoundSetMgrTest, FolderLoadsUnderComposedNamesOnce)
{
    g_nProgressCalls = 0;
    m_Core.SetLoadProgress(&CountProgress);
    // Of the five files below the folder, the two waves and EXTRA/BEEP load, TUNE has no decoder
    // yet and BROKEN is refused, which leaves 3.
    EXPECT_EQ(m_pSets->LoadDir(m_Rez.FindDir("GAME_SOUNDS"), "GAME", "_"), 3);  // no Ogg decoder yet
    // Progress is reported for the three sounds that loaded, not for all five files.
    EXPECT_EQ(g_nProgressCalls, 3);
    EXPECT_TRUE(AddSoundDecoder(m_Core, &m_Ogg));
    // Names already present are passed over and not counted, and BROKEN fails again.
    EXPECT_EQ(m_pSets->LoadDir(m_Rez.FindDir("GAME_SOUNDS"), "GAME", "_"), 1);  // only the tune is new
    std::vector<std::string> names;
    for (CSoundItem* item = m_pSets->GetFirst(); item; item = m_pSets->GetNext(item)) {
        names.push_back(m_pSets->GetName(item));
        EXPECT_TRUE(item->IsValid()) << names.back();
    }
    // The walk goes in name order, and the subfolder appears as "EXTRA_" inside the name.
    EXPECT_EQ(names, (std::vector<std::string>{"GAME_BUTTONCLICK", "GAME_EXTRA_BEEP", "GAME_TILESTOP", "GAME_TUNE"}));
    EXPECT_EQ(m_pSets->GetItem("GAME_BROKEN"), nullptr);
    EXPECT_EQ(m_pSets->GetItem("game_buttonclick"), nullptr);  // names keep their case
    EXPECT_EQ(m_pSets->LoadDir(m_Rez.FindDir("GAME_SOUNDS"), "GAME", "_"), 0);
}

TEST_F(SoundSetMgrTest, GlobalSoundsAndTileStopInterval)
{
    // A volume above 100 is cut to 100.
    ApplySoundSettings(140, false);
    EXPECT_EQ(g_nSoundEffectsVolume, 100);
    // This test registers no Ogg decoder, so TUNE stays out and three sounds load.
    EXPECT_EQ(LoadGlobalSounds(m_Core, m_Rez), 3);
    ASSERT_NE(m_pSets->GetItem("GAME_TILESTOP"), nullptr);
    // Loading the global sounds gives the tile stop its 50 ms interval; the button click keeps 0.
    EXPECT_EQ(m_pSets->GetItem("GAME_TILESTOP")->GetMinInterval(), 50u);
    EXPECT_EQ(m_pSets->GetItem("GAME_BUTTONCLICK")->GetMinInterval(), 0u);
    // The second argument means muted, so true turns g_bSoundOn off.
    ApplySoundSettings(60, true);
    EXPECT_EQ(g_nSoundEffectsVolume, 60);
    EXPECT_FALSE(g_bSoundOn);
    g_bSoundOn = true;
}

TEST_F(SoundSetMgrTest, MinimumIntervalSkipsQuickRepeats)
{
    CSoundItem* item = m_pSets->LoadItem("GAME_TILESTOP", m_Rez.FindItem("GAME/SOUNDS/TILESTOP.WAV"));
    ASSERT_NE(item, nullptr);
    item->SetMinInterval(50);
    EXPECT_TRUE(item->TakePlayTurn(1000));
    // 49 ms after the granted turn is too soon. The refusal must not move the stored time: if it
    // did, the call at 1050 would be only 1 ms later and fail too.
    EXPECT_FALSE(item->TakePlayTurn(1049));
    // Exactly 50 ms after the turn at 1000 is enough.
    EXPECT_TRUE(item->TakePlayTurn(1050));
    EXPECT_EQ(item->GetLastPlayTime(), 1050u);
}

TEST_F(SoundSetMgrTest, RemoveByPrefixStopsAtTheSeparator)
{
    m_pSets->LoadDir(m_Rez.FindDir("TITLE_SOUNDS"), "TITLE", "_");
    m_pSets->LoadDir(m_Rez.FindDir("TITLEX_SOUNDS"), "TITLEX", "_");
    ASSERT_NE(m_pSets->GetItem("TITLE_HELLO"), nullptr);
    ASSERT_NE(m_pSets->GetItem("TITLEX_HELLO"), nullptr);
    // The match is on prefix plus separator: "TITLE_" begins TITLE_HELLO but not TITLEX_HELLO.
    EXPECT_EQ(m_pSets->RemoveByPrefix("TITLE", "_"), 1);
    EXPECT_EQ(m_pSets->GetItem("TITLE_HELLO"), nullptr);
    EXPECT_NE(m_pSets->GetItem("TITLEX_HELLO"), nullptr);
}

TEST_F(SoundSetMgrTest, SingleItemsByType)
{
    CSoundItem* notes = m_pSets->LoadItem("MUSIC_NOTES", m_Rez.FindItem("MUSIC/NOTES.MID"));
    ASSERT_NE(notes, nullptr);  // kept, though nothing can play it
    EXPECT_FALSE(notes->IsValid());
    // A type that can be read but holds bad data gives null and stores nothing, unlike the two
    // types without a decoder, which are kept as items without a sound.
    EXPECT_EQ(m_pSets->LoadItem("GAME_BROKEN", m_Rez.FindItem("GAME/SOUNDS/BROKEN.WAV")), nullptr);
    EXPECT_EQ(m_pSets->GetItem("GAME_BROKEN"), nullptr);
    CSoundItem* undecoded = m_pSets->LoadItem("MUSIC_PLAY1", m_Rez.FindItem("MUSIC/PLAY1.OGG"));
    ASSERT_NE(undecoded, nullptr);  // no decoder yet: kept without a sound
    EXPECT_FALSE(undecoded->IsValid());
    // Removed first because loading a name that exists returns the existing item, which would
    // still be without its sound.
    EXPECT_TRUE(m_pSets->Remove("MUSIC_PLAY1"));
    m_pSets->RegisterDecoder(&m_Ogg);
    CSoundItem* music = m_pSets->LoadItem("MUSIC_PLAY1", m_Rez.FindItem("MUSIC/PLAY1.OGG"));
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsValid());
    EXPECT_EQ(m_pSets->LoadItem("MUSIC_PLAY1", m_Rez.FindItem("MUSIC/PLAY1.OGG")), music);
    // A null archive item, as from a failed lookup, is refused.
    EXPECT_EQ(m_pSets->LoadItem("X", nullptr), nullptr);
    EXPECT_TRUE(m_pSets->Remove("MUSIC_PLAY1"));
    EXPECT_FALSE(m_pSets->Remove("MUSIC_PLAY1"));
    // Starts at 1 because the decoder registered above holds one slot. Nine more fill the ten, and
    // the same decoder may take several.
    for (int i = 1; i < CSoundSetMgr::kDecoderSlots; ++i)
        EXPECT_TRUE(m_pSets->RegisterDecoder(&m_Ogg));
    EXPECT_FALSE(m_pSets->RegisterDecoder(&m_Ogg));  // all ten slots taken
}

TEST_F(SoundSetMgrTest, CategoryMasksStopAndSetVolume)
{
    m_pSets->RegisterDecoder(&m_Ogg);
    CSoundItem* music = m_pSets->LoadItem("MUSIC_PLAY1", m_Rez.FindItem("MUSIC/PLAY1.OGG"));
    CSoundItem* effect = m_pSets->LoadItem("GAME_BUTTONCLICK", m_Rez.FindItem("GAME/SOUNDS/BUTTONCLICK.WAV"));
    ASSERT_TRUE(music && effect);
    music->SetCategory(kSoundCategoryMusic);
    // The qualified call runs the base class's Play on the buffer itself, so volume and playing
    // state are read from the music's sound and not from its voices.
    music->GetSound()->CDSndBuffer::Play(100, 0, 0, true);
    effect->GetSound()->Play(100, 0, 0, true);
    effect->GetSound()->Play(100, 0, 0, true);  // a second voice
    m_pSets->SetVolumeByMask(kSoundCategoryMusic, 50);
    // 50 percent becomes -1000, which is -10 dB in DirectSound's hundredths of a decibel.
    EXPECT_EQ(music->GetSound()->GetVolume(), -1000);
    // The effect isn't in the music category, so its voices stay at full volume.
    for (CDSndVoice* voice : effect->GetSound()->GetVoices())
        EXPECT_EQ(voice->GetVolume(), 0);
    m_pSets->StopAllExcept(kSoundCategoryMusic);
    EXPECT_TRUE(music->GetSound()->IsPlaying());
    for (CDSndVoice* voice : effect->GetSound()->GetVoices())
        EXPECT_FALSE(voice->IsPlaying());
    // Reset empties the item but doesn't remove it: sound and category go, and the pointer stays
    // usable.
    music->Reset();
    EXPECT_FALSE(music->IsValid());
    EXPECT_EQ(music->GetCategory(), 0u);
}

TEST_F(SoundSetMgrTest, PlayAtPositionPansByDistanceFromTheCentre)
{
    CSoundItem* item = m_pSets->LoadItem("GAME_BUTTONCLICK", m_Rez.FindItem("GAME/SOUNDS/BUTTONCLICK.WAV"));
    ASSERT_NE(item, nullptr);
    // Defaults on an 800-pixel screen: centre 400, a third of a screen (266)
    // pans fully.
    struct Case { int x, centre, range, divisor; LONG pan; };
    // Pan follows the distance from the centre as a percentage of the divisor, with 0 standing for
    // a default. 533 is 133 right of 400, and 133 of 266 is 50 percent, which gives 1000. 300 is
    // 200 from a centre of 100, but the range cuts that to 50, again 50 percent of 100. Full
    // distance gives 10000, negative to the left.
    const Case cases[] = {
        {400, 0, 0, 0, 0},
        {-5000, 0, 0, 0, -10000},
        {5000, 0, 0, 0, 10000},
        {533, 0, 0, 0, 1000},      // half way right: 50 percent
        {150, 100, 0, 100, 1000},  // given centre and divisor
        {300, 100, 50, 100, 1000}, // the range limits the distance first
    };
    for (const Case& c : cases) {
        item->GetSound()->Stop();
        item->PlayAtPosition(c.x, c.centre, c.range, c.divisor);
        EXPECT_EQ(item->GetSound()->GetVoices().back()->GetPan(), c.pan) << c.x;
    }
    g_bSoundOn = false;
    // Stops the last case's sound, which could otherwise still count as playing and hide the
    // effect of the switch.
    item->GetSound()->Stop();
    item->PlayAtPosition(400, 0, 0, 0);
    EXPECT_FALSE(item->GetSound()->IsPlaying());
    g_bSoundOn = true;
}

// An archive that holds one global sound, GAME_BUTTONCLICK.
class CClickArchive : public CRezMgr {
public:
    CClickArchive()
    {
        CRezWriter writer;
        // A constructor can't use ASSERT, so the tests check IsOpen before they rely on the
        // archive.
        writer.AddItem("GAME/SOUNDS/BUTTONCLICK.WAV", Wave());
        m_Image = writer.Build();
        OpenFromMemory(m_Image.data(), m_Image.size());
    }

private:
    std::vector<uint8_t> m_Image;
};

TEST(SoundStartupTest, CoreWithoutSoundRunsSilent)
{
    CEngineCore core;
    RegisterSoundManagers(core);
    ASSERT_TRUE(core.Init(kWindow, 800, 600, 32, ENGINE_WINDOWED | ENGINE_NO_SOUND));
    // With ENGINE_NO_SOUND the core starts without a sound manager, yet the set manager exists and
    // counts as valid, so callers needn't treat it as missing.
    EXPECT_EQ(GetEngineSndMgr(core), nullptr);
    CSoundSetMgr* sets = GetSoundSetMgr(core);
    ASSERT_NE(sets, nullptr);
    EXPECT_TRUE(sets->IsNoSound());
    EXPECT_TRUE(sets->IsValid());
    EXPECT_FALSE(sets->InitSound(false));  // a caller that needs sound is told
    CClickArchive rez;
    ASSERT_TRUE(rez.IsOpen());
    // The archive does hold a sound; 0 shows that loading is skipped without failing.
    EXPECT_EQ(LoadGlobalSounds(core, rez), 0);
    EXPECT_EQ(sets->LoadItem("GAME_BUTTONCLICK", rez.FindItem("GAME/SOUNDS/BUTTONCLICK.WAV")), nullptr);
    core.Term();
}

TEST(SoundStartupTest, MachineWithoutAudioDeviceStartsAndPlaysSilently)
{
    // SDL picks its audio driver from this variable, and an unknown name makes opening the audio
    // fail. No recording sink is set here, so the device path is really taken.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CEngineCore core;
    RegisterSoundManagers(core);
    const bool started = core.Init(kWindow, 800, 600, 32, ENGINE_WINDOWED | ENGINE_SOUND_REQUIRED);
    // Put back before the assertion, so that a failed start doesn't leave the bad driver to later
    // tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(started);
    ASSERT_NE(GetEngineSndMgr(core), nullptr);
    CClickArchive rez;
    ASSERT_TRUE(rez.IsOpen());
    ASSERT_EQ(LoadGlobalSounds(core, rez), 1);
    CSoundItem* click = GetSoundSetMgr(core)->GetItem("GAME_BUTTONCLICK");
    // Play reports success although no device can be heard, so game code needs no special case.
    EXPECT_EQ(click->GetSound()->Play(100, 0, 0, false), 1);
    core.Term();
}

}  // namespace
