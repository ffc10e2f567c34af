// JPEG-2000 reading and writing over OpenJPEG, for the JP2 container and the
// bare codestream. Three equal components give 24 bits, one gives 8-bit grey;
// samples of other precisions are scaled to 8 bits.
#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/imagekit/Codecs.h"

namespace imagekit {
namespace {

// Reading uses the bounded cursor; writing grows the output vector.
struct MemoryStream : MemoryReader {
    // Null while reading. While writing, the inherited data and size stay empty, and offset is the
    // write position within this vector.
    std::vector<BYTE>* out;
};

// A short read is passed on as it is, but an exhausted buffer is reported as all ones, the value
// OpenJPEG takes for the end of a stream; a plain 0 would not tell it to stop asking.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const size_t n = s->Read(buffer, count);
    return n == 0 ? static_cast<OPJ_SIZE_T>(-1) : n;
}

// Moves as far as the buffer allows in either direction and returns the distance really moved.
// From offset 10, a skip of -25 lands on 0 and returns -10.
OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (count < 0) {
        const size_t back = std::min<size_t>(static_cast<size_t>(-count), s->offset);
        s->offset -= back;
        return -static_cast<OPJ_OFF_T>(back);
    }
    const size_t n = std::min<size_t>(static_cast<size_t>(count), s->size - s->offset);
    s->offset += n;
    return static_cast<OPJ_OFF_T>(n);
}

// A position equal to the size is accepted: it is the end of the data, where the next read reports
// the end of the stream. A refused seek leaves the offset alone.
OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (position < 0 || static_cast<size_t>(position) > s->size)
        return OPJ_FALSE;
    s->offset = static_cast<size_t>(position);
    return OPJ_TRUE;
}

// Writes at the cursor, not at the vector's end, because OpenJPEG seeks back to fill in lengths it
// learns late. Eight bytes at offset 40 of a 100-byte vector replace bytes 40 to 47 and leave the
// size at 100; the vector grows only when the write ends past it.
OPJ_SIZE_T StreamWrite(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    if (s->offset + count > s->out->size())
        s->out->resize(s->offset + count);
    std::memcpy(s->out->data() + s->offset, bytes, count);
    s->offset += count;
    return count;
}

// Room skipped past the end is filled with zero bytes by the resize, so the offset does not lie
// beyond the vector when the next write comes.
OPJ_OFF_T StreamWriteSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    s->offset += static_cast<size_t>(count);
    if (s->offset > s->out->size())
        s->out->resize(s->offset);
    return count;
}

// Unlike the reading seek, a position past the end is valid here and extends the vector with
// zeros.
OPJ_BOOL StreamWriteSeek(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (position < 0)
        return OPJ_FALSE;
    s->offset = static_cast<size_t>(position);
    if (s->offset > s->out->size())
        s->out->resize(s->offset);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// JPEG-2000 stores its numbers with the high byte first. The casts come before the shifts because
// a byte of 0x80 or more, shifted by 24 as an int, would reach the sign bit.
DWORD ReadBe32(const BYTE* p)
{
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) | (static_cast<DWORD>(p[2]) << 8) | p[3];
}

// More tiles than any picture is cut into. OpenJPEG keeps a record of about
// 1.6 KB for every tile while it reads the header, so a header of tiny
// tiles over a large image would cost a great deal before anything is
// refused.
constexpr uint64_t kMaxTiles = 1024;

// Where the codestream starts: at once for a bare codestream, in the JP2
// container's "jp2c" box otherwise (boxes of a 32-bit length, a 64-bit one
// when that is 1, or to the end when it is 0). The data's size for none.
size_t CodestreamStart(const BYTE* data, size_t size, OPJ_CODEC_FORMAT format)
{
    if (format == OPJ_CODEC_J2K)
        return 0;
    // The offset never exceeds the size, as a box is stepped over only once its length is known to
    // fit, so the subtraction cannot wrap. A step covers at least the box's own header, which
    // guarantees that the walk ends.
    for (size_t at = 0; size - at >= 8;) {
        uint64_t length = ReadBe32(data + at);
        size_t header = 8;
        if (length == 1) {
            // The 64-bit length sits behind the box type, so this header takes 16 bytes, which
            // must all be present before they are read.
            if (size - at < 16)
                return size;
            length = (uint64_t{ReadBe32(data + at + 8)} << 32) | ReadBe32(data + at + 12);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        // Tested before the length is judged, so a codestream box whose stated length runs past
        // the data still has its tiles counted.
        if (std::memcmp(data + at + 4, "jp2c", 4) == 0)
            return at + header;
        if (length < header || length > size - at)
            return size;
        at += static_cast<size_t>(length);
    }
    return size;
}

// The tile count from the codestream's size marker (SIZ), read before
// OpenJPEG reads the header. A marker that cannot be read is OpenJPEG's to refuse.
bool TileCountAllowed(const BYTE* data, size_t size, OPJ_CODEC_FORMAT format)
{
    const size_t start = CodestreamStart(data, size, format);
    // SOC, then SIZ: marker, length, capabilities, then the eight sizes.
    if (start >= size || size - start < 4 + 4 + 32 || std::memcmp(data + start, "\xFF\x4F\xFF\x51", 4) != 0)
        return true;
    // Skips the two markers (4 bytes), the segment length (2) and the capabilities (2). The sizes
    // follow as pairs: image extent, image offset, tile size, tile offset; the image offset at +8
    // is not needed for the count.
    const BYTE* siz = data + start + 8;
    const uint64_t width = ReadBe32(siz), height = ReadBe32(siz + 4);
    const uint64_t tileWidth = ReadBe32(siz + 16), tileHeight = ReadBe32(siz + 20);
    const uint64_t tileLeft = ReadBe32(siz + 24), tileTop = ReadBe32(siz + 28);
    // Keeps a zero divisor and a wrapped subtraction out of the lines below.
    if (tileWidth == 0 || tileHeight == 0 || width <= tileLeft || height <= tileTop)
        return true;
    // Rounds up, since a partly covered tile still counts. A width of 1000 from offset 0 with
    // tiles 256 wide gives (1000 + 255) / 256 = 4.
    const uint64_t across = (width - tileLeft + tileWidth - 1) / tileWidth;
    const uint64_t down = (height - tileTop + tileHeight - 1) / tileHeight;
    // The limit holds for the product as well as for either direction: 64 by 16 tiles is exactly
    // 1024 and passes, 64 by 17 is 1088 and is refused.
    return across <= kMaxTiles && down <= kMaxTiles && across * down <= kMaxTiles;
}

// Binds the callbacks for one direction to the caller's MemoryStream. The stream gets no function
// to free its user data, so the caller keeps ownership and must keep the object alive until the
// stream is destroyed. Returns null if OpenJPEG cannot create the stream.
opj_stream_t* MakeStream(MemoryStream* memory, bool input)
{
    opj_stream_t* stream = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream)
        return nullptr;
    opj_stream_set_user_data(stream, memory, nullptr);
    if (input) {
        // OpenJPEG cannot learn the length from the callbacks, and uses it to tell how many bytes
        // are left.
        opj_stream_set_user_data_length(stream, memory->size);
        opj_stream_set_read_function(stream, StreamRead);
        opj_stream_set_skip_function(stream, StreamSkip);
        opj_stream_set_seek_function(stream, StreamSeek);
    } else {
        opj_stream_set_write_function(stream, StreamWrite);
        opj_stream_set_skip_function(stream, StreamWriteSkip);
        opj_stream_set_seek_function(stream, StreamWriteSeek);
    }
    return stream;
}

// Only the message texts are dropped; failures still show in the return values of the OpenJPEG
// calls.
void SetQuiet(opj_codec_t* codec)
{
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
}

// Needs a precision from 1 to 31, which CopyComponents checks first, or the shifts would be
// undefined. Signed samples are moved up by half their range: with 12 signed bits, -2048 becomes 0
// and 2047 becomes 4095, which shifts down to 255. Lower precisions shift up, so a 4-bit 9 becomes
// 144.
BYTE ToByte(OPJ_INT32 value, const opj_image_comp_t& comp)
{
    if (comp.sgnd)
        value += 1 << (comp.prec - 1);
    if (comp.prec > 8)
        value >>= comp.prec - 8;
    else if (comp.prec < 8)
        value <<= 8 - comp.prec;
    // Samples outside their declared precision would otherwise wrap round when cut to a byte.
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// Fills the output from decoded samples. With three or more components the first three are used
// and the rest, such as alpha, ignored; with one or two, the first serves as grey. Subsampled
// components differ in size from the image and are refused, because one index i addresses all the
// planes.
bool CopyComponents(const opj_image_t* image, DWORD width, DWORD height, CxImage& out)
{
    const DWORD count = image->numcomps >= 3 ? 3 : 1;
    for (DWORD c = 0; c < count; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        if (!comp.data || comp.w != width || comp.h != height || comp.prec < 1 || comp.prec > 31)
            return out.SetError("components of unequal size");
    }
    // Comes after the component check, so a refused picture does not replace what the output
    // holds.
    if (!out.Create(width, height, count == 3 ? 24 : 8, CXIMAGE_FORMAT_JP2))
        return false;
    for (DWORD y = 0; y < height; ++y) {
        BYTE* row = out.RowFromTop(y);
        for (DWORD x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (count == 3) {
                // OpenJPEG keeps a plane per colour with red first, while the rows of CxImage are
                // interleaved with blue first.
                row[x * 3] = ToByte(image->comps[2].data[i], image->comps[2]);
                row[x * 3 + 1] = ToByte(image->comps[1].data[i], image->comps[1]);
                row[x * 3 + 2] = ToByte(image->comps[0].data[i], image->comps[0]);
            } else {
                row[x] = ToByte(image->comps[0].data[i], image->comps[0]);
            }
        }
    }
    return true;
}

}  // namespace

// Tells the format from the leading bytes, checks the tile count, then lets OpenJPEG read the
// header, and decodes the samples only once the size is accepted. After the stream and codec are
// requested there is one way out, so whatever was created is released on success and failure
// alike.
bool DecodeJp2(const BYTE* data, size_t size, CxImage& out)
{
    OPJ_CODEC_FORMAT format;
    // The container opens with a 12-byte signature box: length 12, type "jP  " and four fixed
    // bytes. It holds zero bytes, hence memcmp with a length and not a string comparison.
    if (size >= 12 && std::memcmp(data, "\0\0\0\x0CjP  \r\n\x87\n", 12) == 0)
        format = OPJ_CODEC_JP2;
    else if (size >= 4 && std::memcmp(data, "\xFF\x4F\xFF\x51", 4) == 0)
        format = OPJ_CODEC_J2K;
    else
        return out.SetError("not a JPEG-2000 image");
    if (!TileCountAllowed(data, size, format))
        return out.SetError("cut into too many tiles");
    MemoryStream memory{{data, size, 0}, nullptr};
    opj_stream_t* stream = MakeStream(&memory, true);
    opj_codec_t* codec = opj_create_decompress(format);
    opj_image_t* image = nullptr;
    bool ok = false;
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (stream && codec) {
        SetQuiet(codec);
        if (opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) && image) {
            const long width = static_cast<long>(image->x1) - static_cast<long>(image->x0);
            const long height = static_cast<long>(image->y1) - static_cast<long>(image->y0);
            // The picture is the area between two corners on the reference grid, so its size is
            // their difference and the second corner must lie beyond the first.
            if (image->numcomps < 1 || image->x1 <= image->x0 || image->y1 <= image->y0)
                out.SetError("inconsistent header");
            else if (!out.CheckDimensions(width, height))
                out.SetError("image too large");
            else if (opj_decode(codec, stream, image) && opj_end_decompress(codec, stream))
                ok = CopyComponents(image, static_cast<DWORD>(width), static_cast<DWORD>(height), out);
        }
    }
    if (image)
        opj_image_destroy(image);
    if (codec)
        opj_destroy_codec(codec);
    if (stream)
        opj_stream_destroy(stream);
    return ok;
}

// Expects three bytes a pixel in the source rows. On failure the output may already hold part of a
// file, so callers must go by the return value.
bool EncodeJp2(const CxImage& source, std::vector<BYTE>& out)
{
    const DWORD width = source.GetWidth();
    const DWORD height = source.GetHeight();
    opj_image_cmptparm_t parts[3];
    // The fields not set below must be zero: samples are unsigned and the planes start at the
    // grid's origin.
    std::memset(parts, 0, sizeof(parts));
    for (opj_image_cmptparm_t& p : parts) {
        p.dx = p.dy = 1;
        p.w = width;
        p.h = height;
        p.prec = 8;
    }
    opj_image_t* image = opj_image_create(3, parts, OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    // Creating the image sets up its planes but not its extent, which the encoder needs. The
    // origin stays at 0, so the far corner equals the size.
    image->x1 = width;
    image->y1 = height;
    for (DWORD y = 0; y < height; ++y) {
        const BYTE* row = source.RowFromTop(y);
        for (DWORD x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            image->comps[0].data[i] = row[x * 3 + 2];
            image->comps[1].data[i] = row[x * 3 + 1];
            image->comps[2].data[i] = row[x * 3];
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    // Turns on the colour transform across components, which needs three planes of equal size, as
    // built above.
    parameters.tcp_mct = 1;
    // Each resolution level halves the image; the smallest must keep a pixel.
    parameters.numresolution = 1;
    // For a shorter side of 5, the steps 2 and 4 fit and 8 does not, giving 3 resolutions. A side
    // of 1 keeps a single one, and from 32 pixels up the cap of 6 applies.
    while (parameters.numresolution < 6 && (1u << parameters.numresolution) <= std::min(width, height))
        ++parameters.numresolution;
    out.clear();
    MemoryStream memory{{nullptr, 0, 0}, &out};
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = MakeStream(&memory, false);
    bool ok = codec && stream;
    if (ok) {
        SetQuiet(codec);
        // The calls depend on this order, and the chain stops at the first failure. The end call
        // belongs to the result too, because it completes the file and writes out what the stream
        // still buffers.
        ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok;
}

}  // namespace imagekit
