// The sound manager: percent tables, voices, fades, sounds made from WAVE
// and Ogg data, and what a player would hear through the recording sink.
#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "OggTestEncoder.h"
#include "WaveTestFile.h"
#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/OggVorbis.h"
#include "libs/core/LogFile.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/win32/Clock.h"

namespace {

TEST(PercentTablesTest, VolumeConversionsBothWays)
{
    // Volumes are hundredths of a decibel, and each halving of the percentage costs 10 dB, that is
    // 1000 * log2(percent / 100). So 25 gives -2000 and 75 gives -415. Zero has no logarithm and
    // takes the floor of -10000, and inputs outside 0 to 100 are clamped.
    const std::pair<int, LONG> toVolume[] = {{100, 0}, {50, -1000}, {25, -2000}, {1, -6643}, {0, -10000},
                                             {75, -415}, {120, 0}, {-5, -10000}};
    for (auto [percent, volume] : toVolume)
        EXPECT_EQ(PercentToDSVolume(percent), volume) << percent;
    // The way back drops fractions: -1500 is 35.36 percent and gives 35. Small steps are lost as
    // well, so -99 still reads as 100, and a positive input isn't clamped, 1000 giving -50.
    const std::pair<LONG, int> toPercent[] = {{0, 100}, {-1000, 50}, {-1500, 35}, {-10000, 0}, {-99, 100},
                                              {-2000, 25}, {1000, -50}};
    for (auto [volume, percent] : toPercent)
        EXPECT_EQ(DSVolumeToPercent(volume), percent) << volume;
    const LONG* table = PercentVolumeTable();
    // The table is indexed by the percentage itself, with 100 included, so it needs 101 entries.
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(table[p], PercentToDSVolume(p));
}

class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock and the sink go in before Init, so the manager starts out with the test's time
        // and output.
        m_pOldClock = SetClock(&m_Clock);
        m_Clock.Set(1000);
        SetDirectSoundRecordingSink(&m_Sink);
        ASSERT_TRUE(m_Mgr.Init(nullptr, DSSCL_NORMAL));
    }
    void TearDown() override
    {
        // The manager is shut down first, while the sink and the clock it works with are still in
        // place.
        m_Mgr.Term();
        SetDirectSoundRecordingSink(nullptr);
        SetClock(m_pOldClock);
    }

    // Builds a mono 16 bit WAVE image and hands it to the manager. The image is gone when this
    // returns, so the sound can't rely on those bytes later. At the default rate one sample is one
    // output frame, which lets tests compare samples directly. The tests leave the returned sound
    // to the manager and never delete it.
    CDSndSound* MakeSound(const std::vector<int16_t>& samples, DWORD rate = kMixerOutputRate, DWORD options = 0)
    {
        const auto wave = CWaveTestFile().Format(1, 1, rate, 16).Data16(samples).Bytes();
        return m_Mgr.CreateSoundFromWave(wave.data(), wave.size(), kGameSoundBufferFlags, options);
    }
    // Renders ms of output and moves the clock on as much.
    void Run(DWORD ms)
    {
        // At 44100 frames a second, Run(20) renders 882 frames. Rendering is what makes voices
        // reach their end, while the clock drives the fades, so both have to move together.
        m_Sink.Render(ms * kMixerOutputRate / 1000);
        m_Clock.Advance(ms);
    }

    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    CRecordingSink m_Sink;
    // Declared last and therefore destroyed first, before the clock and the sink.
    CEngineSndMgr m_Mgr;
};

TEST_F(SoundMgrTest, PanAndFrequencyPercent)
{
    CDSndSound* sound = MakeSound(std::vector<int16_t>(22050), 22050);  // one second
    ASSERT_NE(sound, nullptr);
    // Pan follows the same curve as volume, with the sign giving the side: 50 percent becomes
    // 1000, which is 10 dB. Values past 100, such as 300, are held at the end.
    const std::pair<int, LONG> pans[] = {{100, 10000}, {-100, -10000}, {50, 1000}, {-50, -1000}, {0, 0}, {300, 10000}};
    for (auto [percent, raw] : pans) {
        EXPECT_EQ(sound->SetPanPercent(percent), 1);
        EXPECT_EQ(sound->GetPan(), raw) << percent;
    }
    struct Freq { int percent; DWORD hz; DWORD durationMs; };
    // The percentage is relative to the sound's own rate: 100 doubles 22050 to 44100 and halves
    // the duration, and -50 does the reverse. At the ends the rate is held at 101 and 99999 Hz, so
    // -100 never reaches zero; 22050 samples at 101 Hz last 218316 ms, rounded down.
    const Freq freqs[] = {{0, 22050, 1000}, {100, 44100, 500}, {-50, 11025, 2000}, {-100, 101, 218316},
                          {1000000, 99999, 0}};
    for (const Freq& f : freqs) {
        EXPECT_EQ(sound->SetFrequencyPercent(f.percent), 1) << f.percent;
        EXPECT_EQ(sound->GetFrequency(), f.hz) << f.percent;
        EXPECT_EQ(sound->GetDurationMs(), f.durationMs) << f.percent;
    }
}

TEST_F(SoundMgrTest, VoicesAreReusedWhenFreeAndGrowWhenAllPlay)
{
    CDSndSound* sound = MakeSound(std::vector<int16_t>(441, 100));  // 10 ms
    ASSERT_NE(sound, nullptr);
    // The sound is its own first voice, so one Play leaves the list at one entry. Nothing is
    // rendered before the next two calls, so the earlier voices are still busy and each call has
    // to add a voice.
    EXPECT_EQ(sound->Play(100, 0, 0, false), 1);
    EXPECT_EQ(sound->GetVoices().size(), 1u);
    EXPECT_EQ(sound->Play(100, 0, 0, false), 1);
    EXPECT_EQ(sound->Play(100, 0, 0, false), 1);
    ASSERT_EQ(sound->GetVoices().size(), 3u);
    // The list is copied because GetFreeVoice reorders it later.
    const std::vector<CDSndVoice*> order(sound->GetVoices().begin(), sound->GetVoices().end());
    EXPECT_EQ(order.front(), sound);  // started first
    // Longer than the 10 ms sound, so all three voices have ended.
    Run(20);
    // All ended: the least recently started voice plays next and moves last.
    CDSndVoice* next = sound->GetFreeVoice();
    EXPECT_EQ(next, sound);
    EXPECT_EQ(sound->GetVoices().back(), sound);
    EXPECT_EQ(sound->GetVoices().size(), 3u);
    // A voice that is not reusable is never handed out.
    CDSndVoice* reserved = sound->DuplicateVoice(false);
    ASSERT_NE(reserved, nullptr);
    // A voice that is handed out moves to the end of the list, so three calls go round the three
    // reusable voices and would come upon the reserved one if it were eligible.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(sound->GetFreeVoice(), reserved);
    sound->RemoveVoice(reserved);
    EXPECT_EQ(sound->GetVoices().size(), 3u);
    // Three voices at once sum up.
    m_Sink.Clear();
    for (int i = 0; i < 3; ++i)
        sound->Play(100, 0, 0, false);
    m_Sink.Render(4);
    // Three voices of 100 at full volume and centre pan give 3 * 100 = 300 on the left side.
    EXPECT_EQ(m_Sink.Left(2), 300);
}

TEST_F(SoundMgrTest, FaderStepsOncePerMillisecondAndStopsAtItsEnd)
{
    CDSndSound* sound = MakeSound(std::vector<int16_t>(4410, 1000));
    ASSERT_NE(sound, nullptr);
    // The qualified call plays this very buffer, while the sound's own Play would first pick a
    // free voice from the list.
    ASSERT_EQ(sound->CDSndBuffer::Play(100, 0, 0, true), 1);
    const DWORD start = timeGetTime();
    // From 100 to 0 in 1000 ms; the true makes the voice stop once it has reached silence.
    EXPECT_EQ(sound->FadeVolume(0, 1000, true), 1);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 1u);
    // The time is passed in, so the clock needn't move: 250 of 1000 ms leaves 75 percent.
    m_Mgr.Update(start + 250);
    EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(75));
    // Changed behind the fader's back, so that a second step in the same millisecond would show by
    // putting 75 percent back.
    sound->SetVolumePercent(100);
    m_Mgr.Update(start + 250);  // the same millisecond: no second step
    EXPECT_EQ(sound->GetVolume(), 0);
    m_Mgr.Update(start + 500);
    // The fader works from its own start and end values and the time passed, so the volume of 100
    // set in between has no influence.
    EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(50));
    m_Mgr.Update(start + 1000);
    EXPECT_EQ(sound->GetVolume(), -10000);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(m_Mgr.GetFaderCount(), 0u);

    // A new fade replaces the running one; a fade of 0 ms acts at once.
    sound->CDSndBuffer::Play(10, 0, 0, true);
    sound->FadeVolume(90, 500, false);
    sound->FadeVolume(60, 500, false);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 1u);
    // Also drops the fade still running. The end volume is 40 and not silence, and the sound plays
    // on even though the last argument is true.
    sound->FadeVolume(40, 0, true);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 0u);
    EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(40));
    EXPECT_TRUE(sound->IsPlaying());

    // A voice that already stopped ends its fade (and is stopped) at once.
    sound->FadeVolume(0, 1000, true);
    sound->Stop();
    m_Mgr.Update(start + 1001);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 0u);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundMgrTest, FinishingAFadeJumpsToItsEnd)
{
    CDSndSound* sound = MakeSound(std::vector<int16_t>(4410, 1000));
    sound->CDSndBuffer::Play(100, 0, 0, true);
    // This fader is built directly and never given to the manager, so nothing but Finish can move
    // it. The arguments run from 100 to 50 percent over 1000 ms, and the false keeps the sound
    // playing.
    CDSndVolumeFader toHalf(sound, 100, 50, 1000, timeGetTime(), false);
    toHalf.Finish();
    EXPECT_EQ(sound->GetVolume(), PercentToDSVolume(50));
    EXPECT_TRUE(sound->IsPlaying());
    // Ends at 0 with the stop argument true, so Finish has to stop the sound as well as silence
    // it.
    CDSndVolumeFader toSilence(sound, 50, 0, 1000, timeGetTime(), true);
    toSilence.Finish();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundMgrTest, DestroyingASoundDropsTheFadersOfAllItsVoices)
{
    CDSndSound* sound = MakeSound(std::vector<int16_t>(4410, 1000));
    sound->Play(100, 0, 0, true);
    // The first voice is looping and therefore busy, so this call has to create a second one.
    CDSndVoice* second = sound->GetFreeVoice();
    second->CDSndBuffer::Play(100, 0, 0, true);
    sound->FadeVolume(0, 100, true);
    second->FadeVolume(0, 100, true);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 2u);
    // The faders point at voices that are freed with the sound, including voices other than the
    // sound itself, so they must be dropped along with it or the next Update would use freed
    // memory.
    m_Mgr.DestroySound(sound);
    EXPECT_EQ(m_Mgr.GetFaderCount(), 0u);
    EXPECT_EQ(m_Mgr.GetSoundCount(), 0u);
    m_Mgr.Update(timeGetTime() + 50);  // nothing left to touch the freed voices
}

TEST_F(SoundMgrTest, WaveSoundsArePcmOnlyAndCanBeStoredAsEightBit)
{
    const auto logPath = TestScratchDir() / "dsndmgr-test.log";
    // A log left by an earlier run could already hold the expected message.
    std::filesystem::remove(logPath);
    ASSERT_TRUE(g_LogFile.Open(logPath.c_str(), false));
    g_bLogging = true;
    // Format 2 is ADPCM, which the manager refuses: the result is null and the reason goes to the
    // log.
    const auto adpcm = CWaveTestFile().Format(2, 1, 22050, 4).Chunk("data", {1, 2, 3, 4}).Bytes();
    EXPECT_EQ(m_Mgr.CreateSoundFromWave(adpcm.data(), adpcm.size(), kGameSoundBufferFlags, 0), nullptr);
    g_bLogging = false;
    // The log is closed before it is read back, so that its text has reached the file.
    g_LogFile.Close();
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("compressed WAVE data (format 2)"), std::string::npos) << text.str();

    CDSndSound* reduced = MakeSound({-32768, 0, 1000, 32767}, kMixerOutputRate, kSoundOption8Bit);
    ASSERT_NE(reduced, nullptr);
    // Four 16 bit samples take 8 bytes; stored as 8 bit they take 4.
    EXPECT_EQ(reduced->GetSize(), 4u);
    reduced->Play(100, 0, 0, false);
    m_Sink.Render(4);
    // For 1000 this is 33768 >> 8 = 131, and (131 - 128) * 256 = 768. The lowest sample survives
    // unchanged, while 32767 loses its low byte and becomes 32512.
    const int expected[] = {-32768, 0, 768, 32512};  // ((s + 32768) >> 8) back in 16 bits
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_Sink.Left(i), expected[i]);

    EXPECT_EQ(m_Mgr.CreateSoundFromPcm(nullptr, nullptr, 0, kGameSoundBufferFlags, 0), nullptr);
    // A valid mono 16 bit format, 22050 * 2 = 44100 bytes a second, so the refusal below is due to
    // the length of 0 alone.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    const uint8_t pcm[2] = {};
    EXPECT_EQ(m_Mgr.CreateSoundFromPcm(&format, pcm, 0, kGameSoundBufferFlags, 0), nullptr);
}

TEST(SoundMgrNoDeviceTest, EveryCallDoesNothingBeforeInit)
{
    // This manager never gets an Init, so creating gives null, and Update and DestroySound must
    // simply return, the latter for a null sound too.
    CDSndMgr mgr;
    const auto wave = CWaveTestFile().Format(1, 1, 22050, 16).Data16({1, 2}).Bytes();
    EXPECT_EQ(mgr.CreateSoundFromWave(wave.data(), wave.size(), kGameSoundBufferFlags, 0), nullptr);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    EXPECT_EQ(mgr.CreateBuffer(format, 4, kGameSoundBufferFlags), nullptr);
    mgr.Update(static_cast<DWORD>(-1));
    mgr.DestroySound(nullptr);
}

// A WAVE effect and an Ogg Vorbis tune at once, with volume, pan and a fade,
// as the player hears them.
TEST_F(SoundMgrTest, WaveAndOggPlayTogetherWithVolumePanAndFade)
{
    const auto wave = CWaveTestFile().Format(1, 1, 44100, 16).Data16(std::vector<int16_t>(44100, 16000)).Bytes();
    CDSndSound* effect = m_Mgr.CreateSoundFromWave(wave.data(), wave.size(), kGameSoundBufferFlags, 0);
    ASSERT_NE(effect, nullptr);

    std::vector<int16_t> tune(22050);
    // A 441 Hz sine at 22050 Hz repeats every 50 samples.
    for (size_t i = 0; i < tune.size(); ++i)
        tune[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 441 * i / 22050.0));
    const auto ogg = EncodeOggVorbis(tune, 1, 22050, ExactOrigSize(tune));
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    // Vorbis is lossy, so the output is later compared with these decoded samples and not with the
    // tune that went in.
    ASSERT_EQ(DecodeOggVorbis(ogg.data(), ogg.size(), format, pcm), OGGVORBIS_OK);
    CDSndSound* music = m_Mgr.CreateSoundFromPcm(&format, pcm.data(), static_cast<DWORD>(pcm.size()),
                                                 kGameSoundBufferFlags, 0);
    ASSERT_NE(music, nullptr);
    const auto* decoded = reinterpret_cast<const int16_t*>(pcm.data());

    // The effect hard left at half volume (-10 dB), the tune hard right at
    // full volume, at the output rate of 44.1 kHz (each tune sample lasts
    // two output frames, the second halfway to the next sample).
    ASSERT_EQ(effect->Play(50, -100, 0, false), 1);
    ASSERT_EQ(music->CDSndBuffer::Play(100, 100, 0, true), 1);
    // 50 percent is -10 dB, and as an amplitude 10^(-10 / 20) is about 0.316, so 16000 comes out
    // near 5060.
    const double halfVolume = std::pow(10.0, -0.5);
    Run(100);
    // The odd step visits even and odd frames in turn, covering plain samples as well as the ones
    // halfway between two.
    for (size_t frame = 0; frame < 4410; frame += 7) {
        EXPECT_NEAR(m_Sink.Left(frame), 16000 * halfVolume, 1.0) << frame;
        const size_t i = frame / 2;
        const double expected = frame % 2 ? (decoded[i] + decoded[i + 1]) / 2.0 : decoded[i];
        ASSERT_NEAR(m_Sink.Right(frame), expected, 1.0) << frame;
    }

    // The effect fades out over 200 ms: a quarter of the way in, its volume
    // is 50 - 12 = 38 percent.
    CDSndVoice* voice = effect->GetVoices().back();
    voice->FadeVolume(0, 200, true);
    m_Clock.Advance(50);
    // The value -1 stands for the current time, so the 50 ms the clock has just moved are what
    // counts.
    m_Mgr.Update(static_cast<DWORD>(-1));
    EXPECT_EQ(voice->GetVolume(), PercentToDSVolume(38));
    m_Sink.Clear();
    m_Sink.Render(10);
    // Volume is in hundredths of a decibel, hence 2000 = 100 * 20 in the exponent.
    EXPECT_NEAR(m_Sink.Left(5), 16000 * std::pow(10.0, PercentToDSVolume(38) / 2000.0), 1.0);
    // Together with the 50 ms before, this completes the 200 ms, so the voice ends silent and
    // stopped.
    m_Clock.Advance(150);
    m_Mgr.Update(static_cast<DWORD>(-1));
    EXPECT_FALSE(voice->IsPlaying());
    // Clearing restarts the frame count, so index 5 means a frame rendered after the stop.
    m_Sink.Clear();
    m_Sink.Render(10);
    EXPECT_EQ(m_Sink.Left(5), 0);
    EXPECT_NE(m_Sink.Right(5), 0);  // the tune plays on
    EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
