// The online boxes' busy spinner (see WorkingSpinner.h).
#include "game/screens/WorkingSpinner.h"

#include "game/shell/SpriteLayer.h"

namespace {
constexpr const char* kSpinnerSet = "GAME_WORKING_ANIMATION";
constexpr uint64_t kStepMs = 150;
constexpr int kCentreX = 400, kCentreY = 309;
}  // namespace

void CWorkingSpinner::Draw(CSpriteLayer& layer, uint64_t nowMs)
{
    if (nowMs - m_nLastMs < kStepMs)
        return;
    m_nLastMs = nowMs;
    m_nFrame = m_nFrame % kFrames + 1;
    layer.DrawFrameCentered(kCentreX, kCentreY, kSpinnerSet, m_nFrame);
}
