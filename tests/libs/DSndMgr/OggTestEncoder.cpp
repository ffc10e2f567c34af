// The test encoder over libvorbisenc: headers, then the audio in blocks.
#include "OggTestEncoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace {
// Turns PCM into a complete Ogg Vorbis stream in memory. Samples go to libvorbis in blocks of up
// to 1024 frames, its analysis yields packets, libogg gathers the packets into pages, and this
// helper appends each page's header and body to the output. The three Vorbis headers must go in
// before any audio, and the loop ends only when the page marked as end of stream has been written.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& interleaved, int channels, long rate,
                                     const std::optional<std::string>& origSize)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Channels or a rate that libvorbis can't encode give an empty result.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0)
        return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    // Without a value no tag is written at all, which is a different case for the decoder than an
    // unusable value.
    if (origSize)
        vorbis_comment_add_tag(&comment, "ORIGSIZE", origSize->c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flush forces out pages that aren't full, so the audio begins on a fresh page as Vorbis in
    // Ogg requires.
    while (ogg_stream_flush(&stream, &page))
        AppendPage(out, page);

    const long frames = static_cast<long>(interleaved.size() / channels);
    long done = 0;
    bool ended = false;
    while (!ended) {
        const long count = std::min<long>(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Splits the interleaved samples into one float array per channel: in stereo, frame 3
            // of channel 1 is sample 7. Dividing by 32768 maps -32768 to -1.0.
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[(done + i) * channels + c] / 32768.f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            // Writing zero frames tells libvorbis that the input is over; the last packet then
            // carries the end mark that stops the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        // One write can complete no block or several, so blocks are drained until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // This emits only pages that are full enough, except that the end-of-stream packet
                // pushes out the last one.
                while (ogg_stream_pageout(&stream, &page)) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    // The block and the DSP state refer to what was set up before them, so they are cleared ahead
    // of the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
