// The sound cues: every cue plays its own sound from the game's archive at
// its pan and the effects volume, quick repeats within a sound's minimum
// interval on the sprite clock are skipped, and without sound nothing plays.
#include "game/play/SoundCues.h"

#include "SoundTestRig.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// The raw DirectSound pan of a pan percent.
LONG RawPan(int percent) { return percent >= 0 ? -PercentToDSVolume(100 - percent) : PercentToDSVolume(100 + percent); }

// Counts the voices sounding at this moment, so a test can tell one more start from a sound that
// was already playing. The item must have a sound, as it is used without a check.
int PlayingVoices(CSoundItem* item)
{
    int count = 0;
    for (CDSndVoice* voice : item->GetSound()->GetVoices())
        count += voice->IsPlaying() ? 1 : 0;
    return count;
}

struct Cue {
    // A plain function pointer, so cues that take an argument are wrapped in lambdas without
    // captures, which convert to it.
    void (*play)();
    const char* name;
    // Pan in percent, negative to the left. RawPan turns 80 into -PercentToDSVolume(20) and -60
    // into PercentToDSVolume(40), the attenuation of the opposite side.
    int pan;
};

// Shared by the test with sound, which checks the name and pan of each row, and the silent test,
// which just calls them. The argument of PlayWordSound is not the number of the sound: 7 plays
// GAME_WORD3.
const Cue kCues[] = {
    {PlayBadClickSound, "GAME_BADCLICK", 0},
    {PlayDialogPopupSound, "GAME_DIALOGPOPUP", 0},
    {PlayGameplayTipSound, "GAME_GAMEPLAYTIP", 0},
    {PlayGoodSound, "GAME_GOOD", 0},
    {PlayCheatSound, "GAME_CHEAT", 0},
    {PlayGameOverSound, "GAME_GAMEOVER", 0},
    {PlayIntroLettersSound, "GAME_INTROLETTERS", 0},
    {PlayAddLetterSound, "GAME_ADDLETTER", 0},
    {PlayRemoveLetterSound, "GAME_REMOVELETTER", 0},
    {[] { PlayWordSound(7); }, "GAME_WORD3", 0},
    {PlaySubmitOldWordSound, "GAME_SUBMITOLDWORD", 0},
    {PlaySubmitBadWordSound, "GAME_SUBMITBADWORD", 0},
    {PlayShuffleSound, "GAME_SHUFFLELETTERS", 0},
    {PlayHintLettersSound, "GAME_HINTLETTERS", 80},
    {PlayPieceAppearSound, "GAME_PIECEAPPEAR", 0},
    {PlayBlockerAppearSound, "GAME_BLOCKERAPPEAR", 0},
    {PlayTileStopSound, "GAME_TILESTOP", 0},
    {PlayButtonInSound, "GAME_BUTTONIN", 0},
    {PlayButtonOutSound, "GAME_BUTTONOUT", 0},
    {PlayLevelEndFlyInSound, "GAME_LEVELENDFLYIN", 0},
    {PlayLevelEndHitSound, "GAME_LEVELENDHIT", 0},
    {PlayStatsFadeInSound, "GAME_STATSFADEIN", 0},
    {PlayGameOverFlyInSound, "GAME_GAMEOVERFLYIN", 0},
    {PlayGameOverHitSound, "GAME_GAMEOVERHIT", 0},
    {PlayRevealNotFoundWordSound, "GAME_REVEALNOTFOUNDWORD", 80},
    {[] { PlayRacerCompletedSound(0); }, "GAME_PUZZLECOMPLETED0", 0},
    {[] { PlayRacerCompletedSound(1); }, "GAME_PUZZLECOMPLETED1", 80},
    {[] { PlayRacerCompletedSound(2); }, "GAME_PUZZLECOMPLETED2", 80},
    {[] { PlayRacerCompletedSound(3); }, "GAME_PUZZLECOMPLETED3", 80},
    {PlayBlockerFreezeSound, "GAME_BLOCKERFREEZE", 80},
    {PlayBlockerUnfreezeSound, "GAME_BLOCKERUNFREEZE", 80},
    {[] { PlayPhotoFlashSound(false); }, "GAME_PHOTOFLASH", 0},
    {[] { PlayPhotoFlashSound(true); }, "GAME_PHOTOFLASH", 80},
    {PlayWordDuelAppearSound, "GAME_WORDDUELAPPEAR", 0},
    {PlayWordDuelFailedSound, "GAME_WORDDUELFAILED", 0},
    {PlayWordDuelShrinkSound, "GAME_WORDDUELSHRINK", -60},
    {PlayPuzzleCompletedSound, "GAME_PUZZLECOMPLETED", 0},
};

// The game's own archive and global sounds.
class GameCuesTest : public SoundTestRig {
protected:
    void SetUp() override
    {
        // Null opens the game's own MAIN archive, so the names in kCues are checked against the
        // sounds the game really has.
        Start(nullptr);
        ASSERT_GT(LoadGlobalSounds(g_EngineCore, g_RezMgr), 0);
    }
};

TEST_F(GameCuesTest, EveryCuePlaysItsOwnSoundAtItsPanAndTheEffectsVolume)
{
    // Half volume, unlike the 100 the rig sets, so a cue that ignored the effects volume would be
    // noticed.
    g_nSoundEffectsVolume = 50;
    for (const Cue& cue : kCues) {
        CSoundItem* item = Item(cue.name);
        ASSERT_TRUE(item && item->IsValid()) << cue.name << " is missing from the game's sounds";
        // Compared with the count after the cue because a sound may already be playing:
        // GAME_PHOTOFLASH is in the table twice, once for each pan.
        const int before = PlayingVoices(item);
        Frame(100);  // past every minimum interval
        cue.play();
        EXPECT_EQ(PlayingVoices(item), before + 1) << cue.name;
        // Relies on a new voice being added at the end of the sound's list.
        CDSndVoice* voice = item->GetSound()->GetVoices().back();  // the one just started
        EXPECT_EQ(voice->GetPan(), RawPan(cue.pan)) << cue.name;
        EXPECT_EQ(voice->GetVolume(), PercentToDSVolume(50)) << cue.name;
        EXPECT_EQ(item->GetLastPlayTime(), g_nSpriteClock) << cue.name;
    }
}

// The percent is capped at 100, scaled by the effects volume and kept at 1 or more: at volume 60,
// 50 gives 30, 200 gives 60, and 1, which would scale to 0.6, gives 1.
TEST_F(GameCuesTest, EffectsVolumeScalesFromOnePercent)
{
    g_nSoundEffectsVolume = 60;
    EXPECT_EQ(ScaleEffectsVolume(100), 60);
    EXPECT_EQ(ScaleEffectsVolume(50), 30);
    EXPECT_EQ(ScaleEffectsVolume(1), 1);
    EXPECT_EQ(ScaleEffectsVolume(0), 1);
    EXPECT_EQ(ScaleEffectsVolume(200), 60);
}

TEST_F(GameCuesTest, TileStopSkipsRepeatsWithinFiftyMillisecondsOfTheSpriteClock)
{
    CSoundItem* tileStop = Item("GAME_TILESTOP");
    ASSERT_NE(tileStop, nullptr);
    EXPECT_TRUE(PlaySoundNamed("GAME_TILESTOP"));
    // The sprite clock at the first play. The frames that follow add 30, 19 and 1 ms to it, which
    // gives the 30, 49 and 50 ms steps around the limit.
    const DWORD first = g_nSpriteClock;
    Frame(30);
    EXPECT_FALSE(PlaySoundNamed("GAME_TILESTOP")) << "30 ms later";
    Frame(19);
    EXPECT_FALSE(PlaySoundNamed("GAME_TILESTOP")) << "49 ms later";
    // A refused repeat must leave the last play time alone. If it moved, a steady run of quick
    // repeats would keep pushing the interval on and silence the sound.
    EXPECT_EQ(tileStop->GetLastPlayTime(), first);
    EXPECT_EQ(PlayingVoices(tileStop), 1);
    Frame(1);
    EXPECT_TRUE(PlaySoundNamed("GAME_TILESTOP")) << "50 ms later";
    EXPECT_EQ(PlayingVoices(tileStop), 2);

    // Without a minimum interval two cues in one frame both play.
    EXPECT_TRUE(PlaySoundNamed("GAME_BADCLICK"));
    EXPECT_TRUE(PlaySoundNamed("GAME_BADCLICK"));
    // The clock the cues read is the sprite clock: the wall clock alone
    // moving on lets no repeat through.
    m_Clock.Advance(1000);
    // The clock was advanced without a frame, so the sprite clock still reads the time of the last
    // accepted play and the repeat falls within the interval.
    EXPECT_FALSE(PlaySoundNamed("GAME_TILESTOP"));
}

TEST_F(GameCuesTest, UnknownNamesAndTheSoundSwitchPlayNothing)
{
    EXPECT_FALSE(PlaySoundNamed("GAME_NOSUCHSOUND"));
    EXPECT_FALSE(PlaySoundNamed(nullptr));
    // The number is added to the name: GAME_WORD3 exists, GAME_WORD4 does not.
    EXPECT_FALSE(PlaySoundNumbered("GAME_WORD", 4));
    EXPECT_TRUE(PlaySoundNumbered("GAME_WORD", 3));
    EXPECT_FALSE(PlaySoundLimited(nullptr, 100, 0, 0, false));

    g_bSoundOn = false;
    // The item can still be looked up with the switch off, because turning sound off stops new
    // plays and does not unload anything.
    CSoundItem* good = Item("GAME_GOOD");
    EXPECT_FALSE(PlaySoundNamed("GAME_GOOD"));
    EXPECT_FALSE(PlaySoundScaled("GAME_GOOD", 80));
    EXPECT_EQ(PlayingVoices(good), 0);
    EXPECT_EQ(good->GetLastPlayTime(), 0u) << "a skipped cue does not start the interval";
}

// A sound item kept without a sound (a type nothing decodes) is passed over.
TEST(SoundCuesTest, ItemWithoutASoundIsPassedOver)
{
    // Made with no sound at all, so playing it has to check for that before reaching for voices.
    CSoundItem empty(nullptr, 0);
    EXPECT_FALSE(PlaySoundLimited(&empty, 100, 0, 0, false));
}

// No sound device: the core keeps a silent sound set, and every cue and
// track change is a quiet no-op.
class SilentCuesTest : public SoundTestRig {
protected:
    void SetUp() override
    {
        // The archive does hold a sound effect and a music track, so the silence seen in the test
        // comes from the missing device and not from missing files.
        CRezWriter writer;
        writer.AddItem("GAME/SOUNDS/GOOD.WAV", TestWave());
        writer.AddItem("MUSIC/PLAY2.WAV", TestWave());
        // Kept in a member so the bytes outlive SetUp, since the resource manager is opened on
        // them by pointer and size.
        m_Archive = writer.Build();
        Start(&m_Archive, ENGINE_WINDOWED | ENGINE_NO_SOUND);
    }
    std::vector<uint8_t> m_Archive;
};

TEST_F(SilentCuesTest, NoDeviceMeansSilenceAndNoFailure)
{
    ASSERT_TRUE(Sets().IsNoSound());
    // Nothing is loaded without a device, although GOOD.WAV is in the archive.
    EXPECT_EQ(LoadGlobalSounds(g_EngineCore, g_RezMgr), 0);
    // The calls return nothing to check; the test is that each cue gets through without a sound
    // item to play.
    for (const Cue& cue : kCues)
        cue.play();
    EXPECT_FALSE(PlaySoundNamed("GAME_GOOD"));
    EXPECT_FALSE(PlayMusic(2, 3000)) << "nothing can be loaded";
    // Track 1 is what the rig set at the start, so the failed request for track 2 has left it
    // alone.
    EXPECT_EQ(GetMusicTrack(), 1) << "a track that cannot be loaded changes nothing";
    EXPECT_FALSE(PlayNextMusic(1000));
    StopMusic(1000);
    EXPECT_FALSE(g_SoundQueue.Add("MUSIC_PLAY2"));
    EXPECT_EQ(g_SoundQueue.GetCount(), 0);
    SetVolumes(40, 40);
    Frame(16);
    // After the music, the queue, the volumes and a whole frame, still no sound set may have been
    // created.
    EXPECT_EQ(Sets().GetCount(), 0u);
}

}  // namespace
