// Our sprite save-stream writer (see SpriteStreamWriter.h).
#include "tests/support/SpriteStreamWriter.h"

#include <cstring>

#include "libs/core/ByteOrder.h"

namespace {
// Gathers a save stream as one growing byte array: little-endian 32-bit words, 128-byte name
// fields and raw bytes, appended in call order with no tags or padding between them.
// WriteSpriteStream fills one builder with the record count and then each record, so the order of
// its calls is the format itself.
class CRecordBuilder {
public:
    void Word(uint32_t value)
    {
        uint8_t bytes[4];
        WriteLe32(bytes, value);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
    }
    template <size_t N>
    void Words(const std::array<uint32_t, N>& values)
    {
        for (uint32_t value : values) Word(value);
    }
    void Name(const std::string& text)
    {
        // The zeroed field pads short names: "root" gives 4 letters and 124 zero bytes.
        uint8_t field[128] = {};
        std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
        m_Bytes.insert(m_Bytes.end(), field, field + sizeof field);
    }
    void Bytes(const std::vector<uint8_t>& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<uint8_t> m_Bytes;
};
}  // namespace

std::vector<uint8_t> WriteSpriteStream(const std::vector<SSpriteRecordSpec>& sprites)
{
    CRecordBuilder out;
    out.Word(static_cast<uint32_t>(sprites.size()));
    for (const SSpriteRecordSpec& s : sprites) {
        out.Words(s.player);
        // The float's bits are copied, not converted: 1.0f goes out as 0x3F800000, where a cast
        // would give 1.
        uint32_t speed = 0;
        std::memcpy(&speed, &s.speed, 4);
        out.Word(speed);
        out.Name(s.animation);
        out.Word(static_cast<uint32_t>(s.savedFrame));
        out.Word(static_cast<uint32_t>(s.frame));
        out.Word(s.showsImage);
        out.Name(s.imageSet);
        out.Name(s.sound);
        out.Words(s.oldDrawn);
        out.Name(s.name);
        out.Words(s.objectWords);
        out.Words(s.boxes);
        out.Words(s.general);
        out.Words(s.drawOffset);
        out.Words(s.drawn);
        out.Words(s.drawWords);
        out.Words(s.clip);
        out.Word(s.id);
        out.Word(s.flags);
        out.Word(s.linkId);
        for (const std::string& logic : s.logicNames) out.Name(logic);
        out.Words(s.logicWords);
        out.Word(s.logicLinkId);
        // A given size replaces only the count; the whole buffer still follows, so 10 over a
        // 4-byte buffer claims six bytes too many.
        out.Word(s.bufferSize.value_or(static_cast<uint32_t>(s.buffer.size())));
        out.Bytes(s.buffer);
    }
    return out.Take();
}
