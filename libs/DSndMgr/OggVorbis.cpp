// The Ogg Vorbis decoder over libogg's sync and stream layers and
// libvorbis's synthesis: the input is fed in 4096-byte chunks, the three
// header packets are read, the output is sized by "ORIGSIZE" and the audio
// is converted to interleaved 16-bit samples.
#include "libs/DSndMgr/OggVorbis.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "libs/core/LogFile.h"

namespace {
constexpr size_t kChunk = 4096;
constexpr int kConvertSamples = 4096;

// Owns every libogg and libvorbis state of one decode, so that each early
// return clears them.
class COggVorbisStream {
public:
    COggVorbisStream(const uint8_t* bytes, size_t length) : m_pBytes(bytes), m_nLength(length)
    {
        ogg_sync_init(&m_Sync);
        vorbis_info_init(&m_Info);
        vorbis_comment_init(&m_Comment);
    }
    ~COggVorbisStream()
    {
        if (m_bSynthesis) {
            vorbis_block_clear(&m_Block);
            vorbis_dsp_clear(&m_Dsp);
        }
        if (m_bStream)
            ogg_stream_clear(&m_Stream);
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        ogg_sync_clear(&m_Sync);
    }

    int ReadHeaders();
    bool QueryOrigSize(uint64_t& size);
    bool StartSynthesis();
    // Decodes into out until the stream ends or out is full.
    void Synthesize(uint8_t* out, size_t size);

    int Channels() const { return m_Info.channels; }
    long Rate() const { return m_Info.rate; }

private:
    bool Feed();
    bool NextPage(ogg_page& page);
    // The next packet of the stream, reading pages as needed: 1 a packet,
    // 0 the input ended, -1 a gap or broken packet.
    int NextPacket(ogg_packet& packet);

    const uint8_t* m_pBytes;
    size_t m_nLength;
    size_t m_nFed = 0;
    ogg_sync_state m_Sync{};
    ogg_stream_state m_Stream{};
    vorbis_info m_Info{};
    vorbis_comment m_Comment{};
    vorbis_dsp_state m_Dsp{};
    vorbis_block m_Block{};
    bool m_bStream = false;
    bool m_bSynthesis = false;
};

bool COggVorbisStream::Feed()
{
    if (m_nFed >= m_nLength)
        return false;
    const size_t count = std::min(kChunk, m_nLength - m_nFed);
    char* buffer = ogg_sync_buffer(&m_Sync, static_cast<long>(count));
    if (!buffer)
        return false;
    std::memcpy(buffer, m_pBytes + m_nFed, count);
    ogg_sync_wrote(&m_Sync, static_cast<long>(count));
    m_nFed += count;
    return true;
}

bool COggVorbisStream::NextPage(ogg_page& page)
{
    for (;;) {
        const int result = ogg_sync_pageout(&m_Sync, &page);
        if (result == 1)
            return true;
        if (result == 0 && !Feed())
            return false;
        // result < 0: bytes skipped to the next page boundary; go on.
    }
}

int COggVorbisStream::NextPacket(ogg_packet& packet)
{
    for (;;) {
        const int result = ogg_stream_packetout(&m_Stream, &packet);
        if (result != 0)
            return result > 0 ? 1 : -1;
        ogg_page page;
        if (!NextPage(page))
            return 0;
        ogg_stream_pagein(&m_Stream, &page);  // pages of other streams are refused here
    }
}

int COggVorbisStream::ReadHeaders()
{
    ogg_page page;
    if (!NextPage(page))
        return OGGVORBIS_NOT_VORBIS;
    if (ogg_stream_init(&m_Stream, ogg_page_serialno(&page)) != 0)
        return OGGVORBIS_NOT_VORBIS;
    m_bStream = true;
    ogg_stream_pagein(&m_Stream, &page);
    for (int header = 0; header < 3; ++header) {
        ogg_packet packet;
        if (NextPacket(packet) != 1 || vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) < 0)
            return OGGVORBIS_NOT_VORBIS;
    }
    return OGGVORBIS_OK;
}

bool COggVorbisStream::QueryOrigSize(uint64_t& size)
{
    const char* value = vorbis_comment_query(&m_Comment, "ORIGSIZE", 0);
    if (!value) {
        DebugPrintf("ORIGSIZE comment query failed!\n");
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(value, &end, 10);
    DebugPrintf("ORIGSIZE=%s\n", value);
    if (errno != 0 || end == value || *value == '-' || parsed == 0 || parsed > kMaxOggOrigSize)
        return false;
    size = parsed;
    return true;
}

bool COggVorbisStream::StartSynthesis()
{
    if (vorbis_synthesis_init(&m_Dsp, &m_Info) != 0)
        return false;
    if (vorbis_block_init(&m_Dsp, &m_Block) != 0) {
        vorbis_dsp_clear(&m_Dsp);
        return false;
    }
    m_bSynthesis = true;
    return true;
}

void COggVorbisStream::Synthesize(uint8_t* out, size_t size)
{
    const int channels = m_Info.channels;
    const int framesPerPass = kConvertSamples / channels;
    int16_t convert[kConvertSamples];
    size_t written = 0;
    ogg_packet packet;
    int result;
    while (written < size && (result = NextPacket(packet)) != 0) {
        if (result < 0)
            continue;  // a gap in the stream: go on with the next packet
        if (vorbis_synthesis(&m_Block, &packet) == 0)
            vorbis_synthesis_blockin(&m_Dsp, &m_Block);
        float** channelSamples;
        int available;
        while (written < size && (available = vorbis_synthesis_pcmout(&m_Dsp, &channelSamples)) > 0) {
            const int frames = std::min(available, framesPerPass);
            for (int c = 0; c < channels; ++c) {
                const float* in = channelSamples[c];
                for (int i = 0; i < frames; ++i) {
                    const int value = static_cast<int>(in[i] * 32767.f);
                    convert[i * channels + c] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
                }
            }
            const size_t bytes = std::min(static_cast<size_t>(frames) * channels * 2, size - written);
            std::memcpy(out + written, convert, bytes);
            written += bytes;
            vorbis_synthesis_read(&m_Dsp, frames);
        }
    }
}
}  // namespace

int DecodeOggVorbis(const uint8_t* bytes, size_t length, WAVEFORMATEX& format, std::vector<uint8_t>& pcm)
{
    pcm.clear();
    if (!bytes || length == 0)
        return OGGVORBIS_NOT_VORBIS;
    COggVorbisStream stream(bytes, length);
    if (int result = stream.ReadHeaders(); result != OGGVORBIS_OK)
        return result;
    if (stream.Channels() < 1 || stream.Rate() < 1)
        return OGGVORBIS_NOT_VORBIS;
    uint64_t size = 0;
    if (!stream.QueryOrigSize(size))
        return OGGVORBIS_NO_SIZE;
    if (!stream.StartSynthesis())
        return OGGVORBIS_NOT_VORBIS;
    // The whole output exists before any audio is decoded; what the stream
    // does not fill stays silent.
    std::vector<uint8_t> out;
    try {
        out.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        return OGGVORBIS_NO_SIZE;
    }
    stream.Synthesize(out.data(), out.size());
    const WORD channels = static_cast<WORD>(stream.Channels());
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = static_cast<DWORD>(stream.Rate());
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(channels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    pcm.swap(out);
    return OGGVORBIS_OK;
}
