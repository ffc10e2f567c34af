// The sound buffers and the software mixer, heard through the recording
// sink: volume, pan and resampling by sample value, play-to-end and looping,
// shared samples of duplicates, and reads that stay inside every buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/RecordingSink.h"
#include "platform/win32/Clock.h"

namespace {

// Each of the three setters works only on a buffer created with its control flag. Tests that
// change volume, pan or rate need this set, and a buffer made with DSBCAPS_STATIC alone gets
// DSERR_CONTROLUNAVAIL from all three.
constexpr DWORD kAllControls = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

WAVEFORMATEX Format(WORD channels, WORD bits, DWORD rate)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.wBitsPerSample = bits;
    f.nSamplesPerSec = rate;
    // Bytes per frame over all channels, which the byte rate below builds on: 16-bit stereo gives
    // 2 * 16 / 8 = 4, and at 22050 Hz that is 88200 bytes a second.
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Each test gets a fresh sound object that mixes into m_Sink instead of a device. Nothing is mixed
// until a test calls Render, so frame numbers are exact, and they run on across Render calls until
// Clear.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink has to be set before the sound object is created; the IsAttached check confirms
        // that the object picked it up.
        SetDirectSoundRecordingSink(&m_Sink);
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_pSound, nullptr), DS_OK);
        ASSERT_TRUE(m_Sink.IsAttached());
    }
    void TearDown() override
    {
        // Buffers go before the sound object that made them, and the global sink pointer is
        // cleared last because m_Sink dies with the fixture.
        for (auto* b : m_Buffers)
            b->Release();
        m_pSound->Release();
        SetDirectSoundRecordingSink(nullptr);
    }

    IDirectSoundBuffer* Make(const WAVEFORMATEX& format, const void* data, DWORD bytes, DWORD flags = kAllControls)
    {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &format};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer)
            return nullptr;
        void* p1;
        void* p2;
        DWORD n1, n2;
        // DSBLOCK_ENTIREBUFFER makes Lock ignore the zero offset and length. A lock from the start
        // does not wrap, so the whole buffer is in the first region and p2 needs no copy. The data
        // passed in must hold at least that many bytes.
        EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(p1, data, n1);
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
        // The fixture now owns this reference and releases it in TearDown, so tests must not
        // release it themselves.
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // At the default rate one sample makes one output frame, so expected values can be read
    // straight from the list.
    IDirectSoundBuffer* MakeMono16(const std::vector<int16_t>& samples, DWORD rate = kMixerOutputRate)
    {
        return Make(Format(1, 16, rate), samples.data(), static_cast<DWORD>(samples.size() * 2));
    }
    bool Playing(IDirectSoundBuffer* b)
    {
        DWORD status = 0;
        b->GetStatus(&status);
        return status & DSBSTATUS_PLAYING;
    }

    CRecordingSink m_Sink;
    IDirectSound* m_pSound = nullptr;
    std::vector<IDirectSoundBuffer*> m_Buffers;
};

TEST_F(MixerTest, VolumeAndPanScaleEachChannelByTheirAttenuation)
{
    struct Case { LONG volume, pan; double left, right; };
    // Volume and pan are in hundredths of a decibel, so the factor is 10^(value / 2000): -600
    // gives 10^-0.3, about 0.501, and 20000 comes out near 10024. A positive pan lowers the left
    // channel, a negative one the right.
    const Case cases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
        {0, -10000, 1.0, 0.0},         // hard left
        {0, 10000, 0.0, 1.0},          // hard right
        {0, 2000, 0.1, 1.0},           // right: the left loses 20 dB
        {-2000, -2000, 0.1, 0.01},     // both attenuations add up
        {-10000, 0, 0.0, 0.0},         // silence
    };
    // A constant signal makes the result depend on the gain alone, whichever frame is read.
    IDirectSoundBuffer* b = MakeMono16(std::vector<int16_t>(64, 20000));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        b->SetCurrentPosition(0);
        // Clearing restarts the frame count, so frame 3 below belongs to this case and not to the
        // first one.
        m_Sink.Clear();
        b->Play(0, 0, 0);
        m_Sink.Render(8);
        b->Stop();
        EXPECT_NEAR(m_Sink.Left(3), 20000 * c.left, 1.0);
        EXPECT_NEAR(m_Sink.Right(3), 20000 * c.right, 1.0);
    }
}

TEST_F(MixerTest, HalfRateSoundIsInterpolatedBetweenItsSamples)
{
    IDirectSoundBuffer* b = MakeMono16({0, 1000, 2000, 4000, -4000}, kMixerOutputRate / 2);
    b->Play(0, 0, 0);
    m_Sink.Render(10);
    // Each source sample spans two output frames, the second halfway to the next sample: between
    // 4000 and -4000 that is 0. The last sample has no successor and is held, hence -4000 twice.
    const int expected[] = {0, 500, 1000, 1500, 2000, 3000, 4000, 0, -4000, -4000};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_Sink.Left(i), expected[i]) << "frame " << i;
    // Played to its end: not playing, and silent from then on.
    m_Sink.Render(4);
    // The ten frames above used up all five samples. Frame 12 lies in the second Render, which
    // covers frames 10 to 13.
    EXPECT_FALSE(Playing(b));
    EXPECT_EQ(m_Sink.Left(12), 0);
}

TEST_F(MixerTest, FrequencyChangeResamplesOnlyThatVoice)
{
    // Every sample is 100 times its index, so an output value tells which source frame was read.
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[i] = static_cast<int16_t>(i * 100);
    IDirectSoundBuffer* fast = MakeMono16(ramp);
    ASSERT_EQ(fast->SetFrequency(kMixerOutputRate * 2), DS_OK);
    // Opposite hard pans put each voice alone in one channel of the same mix. The fast one steps
    // two samples a frame and gives i * 200, the other i * 100.
    fast->SetPan(-10000);
    IDirectSoundBuffer* plain = MakeMono16(ramp);
    plain->SetPan(10000);
    fast->Play(0, 0, 0);
    plain->Play(0, 0, 0);
    m_Sink.Render(10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(m_Sink.Left(i), i * 200);
        EXPECT_EQ(m_Sink.Right(i), i * 100);
    }
    DWORD hz = 0;
    fast->GetFrequency(&hz);
    EXPECT_EQ(hz, kMixerOutputRate * 2);
    EXPECT_EQ(fast->SetFrequency(0), DS_OK);  // back to the sound's own rate
    fast->GetFrequency(&hz);
    EXPECT_EQ(hz, kMixerOutputRate);
    // One below and one above the accepted range of 100 to 100000; the buffer read test further
    // down uses both ends successfully.
    EXPECT_EQ(fast->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(fast->SetFrequency(100001), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, EightBitStereoKeepsItsChannelsApart)
{
    // 8-bit PCM is unsigned with silence at 128. The mixer works in 16 bits, so 138 becomes (138 -
    // 128) * 256 = 2560.
    const uint8_t frames[] = {128 + 10, 128 - 20, 128 + 30, 128 - 40};
    IDirectSoundBuffer* b = Make(Format(2, 8, kMixerOutputRate), frames, sizeof(frames));
    b->Play(0, 0, 0);
    m_Sink.Render(2);
    EXPECT_EQ(m_Sink.Left(0), 10 << 8);
    EXPECT_EQ(m_Sink.Right(0), -20 << 8);
    EXPECT_EQ(m_Sink.Left(1), 30 << 8);
    EXPECT_EQ(m_Sink.Right(1), -40 << 8);
}

TEST_F(MixerTest, SumsClipInsteadOfWrapping)
{
    IDirectSoundBuffer* a = MakeMono16(std::vector<int16_t>(8, 30000));
    IDirectSoundBuffer* b = MakeMono16(std::vector<int16_t>(8, 30000));
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    m_Sink.Render(2);
    // The sum is 60000; cut to 16 bits without clipping it would wrap to -5536.
    EXPECT_EQ(m_Sink.Left(0), 32767);
}

TEST_F(MixerTest, SoundPlayedToItsEndStartsAgainFromTheBeginning)
{
    IDirectSoundBuffer* b = MakeMono16({1, 2, 3});
    b->Play(0, 0, 0);
    // Three frames of sound and two of silence, so the replay below starts at sink frame 5.
    m_Sink.Render(5);
    EXPECT_FALSE(Playing(b));
    DWORD position = 99;
    b->GetCurrentPosition(&position, nullptr);
    EXPECT_EQ(position, 0u);
    b->Play(0, 0, 0);
    m_Sink.Render(2);
    EXPECT_EQ(m_Sink.Left(5), 1);
    EXPECT_EQ(m_Sink.Left(6), 2);
}

TEST_F(MixerTest, LoopingSoundWrapsAndReportsLooping)
{
    IDirectSoundBuffer* b = MakeMono16({1, 2, 3});
    b->Play(0, 0, DSBPLAY_LOOPING);
    m_Sink.Render(7);
    const int expected[] = {1, 2, 3, 1, 2, 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_Sink.Left(i), expected[i]);
    DWORD status = 0;
    b->GetStatus(&status);
    // Compared as a whole, so both bits must be set and no other; Stop must then clear both.
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
}

TEST_F(MixerTest, DuplicatesShareSamplesButNotPositions)
{
    IDirectSoundBuffer* original = MakeMono16({5, 6, 7, 8});
    original->SetPan(-10000);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(m_pSound->DuplicateSoundBuffer(original, &copy), DS_OK);
    // The duplicate is a reference of its own and needs its own Release in TearDown.
    m_Buffers.push_back(copy);
    LONG pan = 0;
    copy->GetPan(&pan);
    EXPECT_EQ(pan, -10000);  // the duplicate starts with the original's settings
    copy->SetPan(10000);
    // Positions are in bytes: 4 / 2 bytes per frame is frame 2, the sample 7. The original still
    // starts at 5, which shows that the positions are separate.
    copy->SetCurrentPosition(4);  // the third frame
    original->Play(0, 0, 0);
    copy->Play(0, 0, 0);
    m_Sink.Render(2);
    EXPECT_EQ(m_Sink.Left(0), 5);
    EXPECT_EQ(m_Sink.Right(0), 7);
    EXPECT_EQ(m_Sink.Left(1), 6);
    EXPECT_EQ(m_Sink.Right(1), 8);
}

TEST_F(MixerTest, ReadsStayInsideTheBufferAtEveryFrequencyAndPosition)
{
    // Run under AddressSanitizer: each buffer lives in its own allocation of
    // exactly its size, so any read past it is reported.
    for (DWORD frames : {1u, 2u, 3u, 17u}) {
        for (DWORD hz : {100u, 101u, 7919u, 44100u, 99999u, 100000u}) {
            for (bool loop : {false, true}) {
                std::vector<int16_t> stereo(frames * 2, 1234);
                IDirectSoundBuffer* b = Make(Format(2, 16, 22050), stereo.data(), frames * 4);
                ASSERT_EQ(b->SetFrequency(hz), DS_OK);
                for (DWORD start = 0; start < frames; ++start) {
                    ASSERT_EQ(b->SetCurrentPosition(start * 4), DS_OK);
                    b->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
                    m_Sink.Render(301);
                    // The buffers live until TearDown, so a loop left running would mix into later
                    // rounds and break the value check at the end.
                    b->Stop();
                }
                // The position just past the last frame is refused: with 17 frames, 64 is the last
                // start accepted and 68 is not.
                EXPECT_EQ(b->SetCurrentPosition(frames * 4), DSERR_INVALIDPARAM);
            }
        }
    }
    // Interpolating between equal samples gives the same value again, so a different level would
    // mean that something else was mixed in.
    for (int16_t s : m_Sink.Samples())
        ASSERT_TRUE(s == 0 || std::abs(s) == 1234) << s;
}

TEST_F(MixerTest, BuffersRefuseWhatTheyCannotPlay)
{
    const int16_t data[4] = {};
    struct Case { WAVEFORMATEX format; DWORD bytes; DWORD flags; HRESULT expected; };
    WAVEFORMATEX adpcm = Format(1, 16, 22050);
    adpcm.wFormatTag = 2;
    WAVEFORMATEX surround = Format(6, 16, 22050);
    WAVEFORMATEX badAlign = Format(2, 16, 22050);
    badAlign.nBlockAlign = 3;
    // Byte counts in the format cases are whole frames (24 is two of 12 bytes, 9 is three of 3),
    // so the format itself must cause the refusal. An empty buffer and one shorter than a frame
    // give different errors.
    const Case cases[] = {
        {adpcm, 8, kAllControls, DSERR_BADFORMAT},
        {surround, 24, kAllControls, DSERR_BADFORMAT},
        {badAlign, 8, kAllControls, DSERR_BADFORMAT},
        {Format(1, 24, 22050), 9, kAllControls, DSERR_BADFORMAT},
        {Format(1, 16, 50), 8, kAllControls, DSERR_BADFORMAT},
        {Format(1, 16, 22050), 0, kAllControls, DSERR_INVALIDPARAM},
        {Format(2, 16, 22050), 2, kAllControls, DSERR_BADFORMAT},  // less than one frame
        {Format(1, 16, 22050), 8, 0x1, DSERR_UNSUPPORTED},         // a primary buffer
    };
    for (const Case& c : cases) {
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), c.flags, c.bytes, 0, &c.format};
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(m_pSound->CreateSoundBuffer(&desc, &b, nullptr), c.expected);
        EXPECT_EQ(b, nullptr);
    }
    // Controls the buffer was not made with are refused.
    IDirectSoundBuffer* plain = Make(Format(1, 16, 22050), data, sizeof(data), DSBCAPS_STATIC);
    EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
    IDirectSoundBuffer* full = Make(Format(1, 16, 22050), data, sizeof(data));
    // Volume can only attenuate, so 0 is its highest value; pan runs from -10000 to 10000.
    EXPECT_EQ(full->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(full->SetPan(-10001), DSERR_INVALIDPARAM);
}

// Without an audio device the sound object still works; sounds end when
// they would have on the program's clock.
TEST(SilentDeviceTest, SoundsEndOnTheClockWhenNoDeviceOpens)
{
    CManualClock clock;
    IClock* old = SetClock(&clock);
    // The bad driver name must be in place while the sound object is created. It is set to the
    // dummy driver straight afterwards, since the variable is process-wide and the device test
    // below needs a driver that opens.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    IDirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const WAVEFORMATEX format = Format(1, 16, 22050);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kAllControls, 22050 * 2, 0, &format};  // one second
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    DWORD status = 0;
    // The sound lasts 1000 ms: at 990 it must still play, and 20 more bring the clock to 1010,
    // past the end. No real time passes.
    clock.Advance(990);
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    clock.Advance(20);
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    b->Release();
    sound->Release();
    // The manual clock is a local, so the previous one must be back before this function returns.
    SetClock(old);
}

// Under SDL's dummy driver the device opens and its thread mixes.
TEST(DeviceTest, DummyDriverPlaysThroughTheDevice)
{
    IDirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    const WAVEFORMATEX format = Format(1, 16, 44100);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kAllControls, 882, 0, &format};  // 10 ms
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    DWORD status = DSBSTATUS_PLAYING;
    // The device's thread decides when the sound ends, so the test polls every 5 ms and stops as
    // soon as the bit clears. The limit of 400 rounds, about two seconds, keeps a stuck device
    // from hanging the run.
    for (int i = 0; i < 400 && (status & DSBSTATUS_PLAYING); ++i) {
        struct timespec ts{0, 5'000'000};
        nanosleep(&ts, nullptr);
        b->GetStatus(&status);
    }
    EXPECT_EQ(status, 0u);
    b->Release();
    sound->Release();
}

}  // namespace
