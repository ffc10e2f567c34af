// The Ogg Vorbis decoder: output sized by "ORIGSIZE" (cut or padded with
// silence), refusals of missing, zero and oversized values, and of streams
// that are not Vorbis.
#include <gtest/gtest.h>

#include <cmath>

#include "OggTestEncoder.h"
#include "libs/DSndMgr/OggVorbis.h"

namespace {

// Feeds the decoder streams encoded in memory from sine waves and checks what comes back. Each
// test makes samples, encodes them with a chosen size comment and decodes the result, so the
// expected byte count, format and content are known from the input. Refused input has to give its
// specific error code and leave the output empty. The last test runs the same decoding through the
// decoder object, which answers with true or false.
std::vector<int16_t> Sine(int frames, int channels, double hz, long rate)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    // Channel c plays hz * (c + 1), so with 440 Hz the right channel carries 880 Hz, and swapped
    // or merged channels would show up in the error sum.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * (c + 1) * i / rate));
    return out;
}

int Decode(const std::vector<uint8_t>& ogg, WAVEFORMATEX& format, std::vector<uint8_t>& pcm)
{
    return DecodeOggVorbis(ogg.data(), ogg.size(), format, pcm);
}

TEST(OggVorbisTest, DecodesToTheSizeItsCommentGivesWithTheStreamsFormat)
{
    const auto samples = Sine(8000, 2, 440, 22050);
    const auto ogg = EncodeOggVorbis(samples, 2, 22050, ExactOrigSize(samples));
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    ASSERT_EQ(Decode(ogg, format, pcm), OGGVORBIS_OK);
    // 8000 stereo frames are 16000 samples, or 32000 bytes.
    EXPECT_EQ(pcm.size(), samples.size() * 2);
    EXPECT_EQ(format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format.nChannels, 2);
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.wBitsPerSample, 16);
    EXPECT_EQ(format.nBlockAlign, 4);
    EXPECT_EQ(format.nAvgBytesPerSec, 22050u * 4);
    // Lossy, but close to what went in.
    const auto* decoded = reinterpret_cast<const int16_t*>(pcm.data());
    double error = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        error += std::abs(decoded[i] - samples[i]);
    // The mean error per sample may reach 400, about 3 percent of the 12000 amplitude.
    EXPECT_LT(error / samples.size(), 400.0);
}

TEST(OggVorbisTest, ShortSizeCutsAndLongSizePadsWithSilence)
{
    const auto samples = Sine(6000, 1, 300, 22050);
    WAVEFORMATEX format{};
    std::vector<uint8_t> full, shortened, padded;
    // The audio is 6000 mono samples, 12000 bytes, so this size asks for far more than the stream
    // holds.
    ASSERT_EQ(Decode(EncodeOggVorbis(samples, 1, 22050, "1000000"), format, full), OGGVORBIS_OK);
    ASSERT_EQ(Decode(EncodeOggVorbis(samples, 1, 22050, "5000"), format, shortened), OGGVORBIS_OK);
    ASSERT_EQ(shortened.size(), 5000u);
    // A cut result must be the exact start of the full one; only the comment differs between the
    // two streams.
    EXPECT_TRUE(std::equal(shortened.begin(), shortened.end(), full.begin()));
    ASSERT_EQ(full.size(), 1000000u);
    // Everything past the decoded audio (12000 bytes and a little) is silence.
    EXPECT_TRUE(std::all_of(full.begin() + 20000, full.end(), [](uint8_t b) { return b == 0; }));
    // Guards the silence check above, which a decoder that returned nothing but zeros would also
    // pass.
    EXPECT_FALSE(std::all_of(full.begin(), full.begin() + 12000, [](uint8_t b) { return b == 0; }));
}

TEST(OggVorbisTest, UnusableSizeCommentsAreRefused)
{
    const auto samples = Sine(2000, 1, 500, 11025);
    // No comment, zero, negative, not a number, one byte above the cap of 64 MiB, and a number too
    // large for 64 bits.
    const std::optional<std::string> sizes[] = {std::nullopt, "0", "-4000", "abc", "67108865", "99999999999999999999"};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.value_or("(missing)"));
        WAVEFORMATEX format{};
        std::vector<uint8_t> pcm;
        EXPECT_EQ(Decode(EncodeOggVorbis(samples, 1, 11025, size), format, pcm), OGGVORBIS_NO_SIZE);
        // A refusal must not leave a partly filled buffer behind.
        EXPECT_TRUE(pcm.empty());
    }
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    EXPECT_EQ(Decode(EncodeOggVorbis(samples, 1, 11025, "67108864"), format, pcm), OGGVORBIS_OK);  // the cap itself
}

TEST(OggVorbisTest, InputThatIsNotAVorbisStreamIsRefused)
{
    const auto samples = Sine(2000, 1, 500, 11025);
    const auto ogg = EncodeOggVorbis(samples, 1, 11025, ExactOrigSize(samples));
    std::vector<std::vector<uint8_t>> inputs;
    // An empty vector may hand over a null pointer with size 0.
    inputs.push_back({});
    inputs.push_back(std::vector<uint8_t>(100, 'x'));      // short and not Ogg
    inputs.push_back(std::vector<uint8_t>(10000, 'x'));    // long and not Ogg
    // The first Ogg page has a 27-byte header, one length byte and the 30-byte identification
    // packet, so 40 bytes stop 12 bytes into that packet.
    inputs.push_back(std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40));  // ends inside the headers
    auto damaged = ogg;
    // The packet starts at offset 28, so byte 30 is its third byte. The page checksum covers it,
    // and Ogg drops a page whose checksum is wrong.
    damaged[30] ^= 0xFF;  // inside the identification header: the page checksum fails
    inputs.push_back(damaged);
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        WAVEFORMATEX format{};
        std::vector<uint8_t> pcm;
        EXPECT_EQ(Decode(inputs[i], format, pcm), OGGVORBIS_NOT_VORBIS);
        EXPECT_TRUE(pcm.empty());
    }
}

TEST(OggVorbisTest, DecoderObjectReportsSuccessAsTrueAndHasTheOggType)
{
    COggVorbisDecoder decoder;
    EXPECT_EQ(decoder.GetType(), 0x4F4747u);
    EXPECT_STREQ(decoder.GetExtension(), ".OGG");
    const auto samples = Sine(1000, 1, 500, 11025);
    const auto ogg = EncodeOggVorbis(samples, 1, 11025, ExactOrigSize(samples));
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    EXPECT_TRUE(decoder.Decode(ogg.data(), ogg.size(), format, pcm));
    // Ten bytes are fewer than an Ogg page header, so no page can be found.
    EXPECT_FALSE(decoder.Decode(ogg.data(), 10, format, pcm));
}

}  // namespace
