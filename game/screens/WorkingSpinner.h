// The busy spinner of the boxes that wait for a server: the next frame of
// "GAME_WORKING_ANIMATION" (5 followed by 1) every 150 ms, centred on the
// screen point (400, 309), drawn through the box's sprite layer.
#pragma once
#include <cstdint>

class CSpriteLayer;

class CWorkingSpinner {
public:
    static constexpr uint64_t kStepMs = 150;
    static constexpr int kFrames = 5;

    // The first frame drawn is frame 1.
    void Reset() { m_nFrame = kFrames; }
    // Draws the next frame once kStepMs have passed since the last one.
    void Draw(CSpriteLayer& layer, uint64_t nowMs);
    int GetFrame() const { return m_nFrame; }

private:
    int m_nFrame = kFrames;
    uint64_t m_nTime = 0;
};
