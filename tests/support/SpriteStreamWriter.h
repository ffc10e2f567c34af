// Our writer of the sprite save stream, independent of the engine's own
// save pass, so tests can build records field by field (unknown names,
// names without a NUL, false buffer sizes) and fuzz seeds can be made.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SSpriteRecordSpec {
    // Animation player: index, remaining wait, wait unit, stopped, value-once, value, reported value.
    std::array<uint32_t, 7> player{0, 0, 1, 1, 0, 0, 0};
    float speed = 1.0f;
    std::string animation;
    int32_t savedFrame = -1, frame = -1;
    uint32_t showsImage = 0;
    std::string imageSet, sound;
    std::array<uint32_t, 9> oldDrawn{};
    std::string name;
    // Before the masks, four masks, two limits, a word, start x, y, depth, a word, combat block.
    std::array<uint32_t, 20> objectWords{};
    std::array<uint32_t, 12> boxes{};  // third, body and reach box
    std::array<uint32_t, 8> general{};
    std::array<uint32_t, 2> drawOffset{};
    std::array<uint32_t, 9> drawn{};
    // Draw flags, blink countdown and period, three effect words.
    std::array<uint32_t, 6> drawWords{0, 0, 50, 0, 0, 0};
    std::array<uint32_t, 4> clip{0x80000000u, 0, 0, 0};
    uint32_t id = 0, flags = 0, linkId = 0;
    std::array<std::string, 3> logicNames;  // hit, touch, third
    std::array<uint32_t, 83> logicWords{};  // state, wait, skip, parameter words 0 to 79
    uint32_t logicLinkId = 0;
    std::optional<uint32_t> bufferSize;     // none: the buffer's own size
    std::vector<uint8_t> buffer;
};

// A name of 128 bytes or more is written as its first 128 bytes, without a NUL.
std::vector<uint8_t> WriteSpriteStream(const std::vector<SSpriteRecordSpec>& sprites);
