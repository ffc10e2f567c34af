// The game's own sounds, as the build packs them into the MAIN archive:
// every sound the game plays by name is there and decodes, and the music
// tracks decode whole, with the title short enough for its 24 s restart.
#include <gtest/gtest.h>

#include <cstdlib>

#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/OggVorbis.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/rez/RezMgr.h"
#include "platform/dsound/RecordingSink.h"

namespace {

// Checks the packed MAIN archive against the names the game asks for. The fixture opens the
// archive, starts an engine core whose DirectSound output goes to a recording sink, and registers
// the Ogg decoder before a test loads anything. One test loads the global sounds through the set
// manager, compares the loaded count with this list, then plays one sound and measures its peak in
// the sink. The other decodes the music straight from the archive bytes to measure length and loop
// seam, then loads each track through the manager as well.
const char* const kGlobalSounds[] = {
    "BUTTONCLICK", "TICK", "BADCLICK", "DIALOGPOPUP", "GAMEPLAYTIP", "GOOD", "CHEAT", "GAMEOVER",
    "INTROLETTERS", "ADDLETTER", "REMOVELETTER", "WORD3", "SUBMITOLDWORD", "SUBMITBADWORD",
    "SHUFFLELETTERS", "HINTLETTERS", "PIECEAPPEAR", "BLOCKERAPPEAR", "TILESTOP", "BUTTONIN", "BUTTONOUT",
    "LEVELENDFLYIN", "LEVELENDHIT", "STATSFADEIN", "GAMEOVERFLYIN", "GAMEOVERHIT", "REVEALNOTFOUNDWORD",
    "PUZZLECOMPLETED", "PUZZLECOMPLETED0", "PUZZLECOMPLETED1", "PUZZLECOMPLETED2", "PUZZLECOMPLETED3",
    "BLOCKERFREEZE", "BLOCKERUNFREEZE", "PHOTOFLASH", "WORDDUELAPPEAR", "WORDDUELFAILED", "WORDDUELSHRINK",
};

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Rez.OpenFromResource(nullptr, "MAIN"));
        // Set before Init, so the sound manager that the core starts already finds the sink.
        SetDirectSoundRecordingSink(&m_Sink);
        RegisterSoundManagers(m_Core);
        ASSERT_TRUE(m_Core.Init(reinterpret_cast<HWND>(1), 800, 600, 32, ENGINE_WINDOWED));
        ASSERT_TRUE(AddSoundDecoder(m_Core, &m_Ogg));
    }
    void TearDown() override
    {
        // Term comes first: the sink pointer is global and m_Sink dies with the fixture, so the
        // core must be finished with it before it is cleared.
        m_Core.Term();
        SetDirectSoundRecordingSink(nullptr);
    }
    CRezMgr m_Rez;
    CRecordingSink m_Sink;
    CEngineCore m_Core;
    COggVorbisDecoder m_Ogg;
};

TEST_F(GameSoundsTest, EverySoundTheGameNamesIsThereAndPlays)
{
    // Equal counts catch a sound that was added to the archive but not to the list, which the name
    // loop below can't see.
    EXPECT_EQ(LoadGlobalSounds(m_Core, m_Rez), static_cast<int>(std::size(kGlobalSounds)));
    CSoundSetMgr* sets = GetSoundSetMgr(m_Core);
    for (const char* name : kGlobalSounds) {
        // Loading joins folder prefix, separator and file name, so "TICK" is looked up as
        // "GAME_TICK".
        CSoundItem* item = sets->GetItem((std::string("GAME_") + name).c_str());
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->IsValid()) << name;
        EXPECT_GT(item->GetSound()->GetDurationMs(), 10u) << name;
        EXPECT_LT(item->GetSound()->GetDurationMs(), 2500u) << name;
    }
    EXPECT_EQ(sets->LoadDir(m_Rez.FindDir("LOGO_SOUNDS"), "LOGO", "_"), 2);
    EXPECT_NE(sets->GetItem("LOGO_DRUMS"), nullptr);
    EXPECT_NE(sets->GetItem("LOGO_SYMBAL"), nullptr);

    // One of them, heard: not silent, and never clipped.
    CSoundItem* word = sets->GetItem("GAME_WORD3");
    word->GetSound()->Play(100, 0, 0, false);
    m_Sink.Render(kMixerOutputRate / 2);
    int peak = 0;
    // Widened to int so that a sample of -32768 counts as 32768 and fails the upper limit below.
    for (int16_t s : m_Sink.Samples())
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
}

TEST_F(GameSoundsTest, MusicTracksDecodeWholeAndLoopWithoutASeam)
{
    struct Track { const char* name; DWORD minMs, maxMs; bool loops; };
    // The title is exempt from the seam check because it is restarted by time; its 22000 ms limit
    // leaves two seconds before the 24 s restart.
    const Track tracks[] = {{"MUSIC_TITLE", 12000, 22000, false}, {"MUSIC_PLAY1", 30000, 120000, true},
                            {"MUSIC_PLAY2", 30000, 120000, true}, {"MUSIC_PLAY3", 30000, 120000, true},
                            {"MUSIC_PLAY4", 30000, 120000, true}};
    CSoundSetMgr* sets = GetSoundSetMgr(m_Core);
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.name);
        CRezItem* item = m_Rez.FindItemByType(track.name, REZ_TYPE_OGG);
        ASSERT_NE(item, nullptr);
        const uint8_t* data = item->GetData();
        WAVEFORMATEX format{};
        std::vector<uint8_t> pcm;
        ASSERT_EQ(DecodeOggVorbis(data, item->GetSize(), format, pcm), OGGVORBIS_OK);
        // The archive bytes can go now, since the decoded samples live in pcm.
        item->FreeData();
        // The product needs 64 bits: 120 s at 88200 bytes per second is 10584000 bytes, and a
        // thousand times that no longer fits in 32.
        const DWORD ms = static_cast<DWORD>(uint64_t(pcm.size()) * 1000 / format.nAvgBytesPerSec);
        EXPECT_GE(ms, track.minMs);
        EXPECT_LE(ms, track.maxMs);
        if (track.loops) {
            // The jump from the last frame back to the first is no bigger
            // than the music's own steps from frame to frame.
            const auto* s = reinterpret_cast<const int16_t*>(pcm.data());
            // Four bytes a frame, so the samples are read as 16-bit stereo and index 2 * i is the
            // left channel of frame i.
            const size_t frames = pcm.size() / 4;
            int largestStep = 0;
            for (size_t i = 1; i < frames; ++i)
                largestStep = std::max(largestStep, std::abs(s[2 * i] - s[2 * i - 2]));
            EXPECT_LE(std::abs(s[0] - s[2 * frames - 2]), largestStep);
        }
        EXPECT_NE(sets->LoadItem(track.name, m_Rez.FindItemByType(track.name, REZ_TYPE_OGG)), nullptr);
    }
}

}  // namespace
