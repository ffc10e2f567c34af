// The busy spinner of the online boxes: the five frames of
// "GAME_WORKING_ANIMATION" turning centred on the screen point (400, 309),
// one frame on every 150 ms, drawn through the box's sprite layer.
#pragma once
#include <cstdint>

class CSpriteLayer;

class CWorkingSpinner {
public:
    // The next draw shows frame 1.
    void Restart() { m_nFrame = kFrames; }
    // Draws the next frame once 150 ms have passed since the last one; else nothing.
    void Draw(CSpriteLayer& layer, uint64_t nowMs);

private:
    static constexpr int kFrames = 5;
    int m_nFrame = kFrames;
    uint64_t m_nLastMs = 0;
};
