// The online boxes' busy spinner.
#include "game/screens/WorkingSpinner.h"

#include "game/shell/SpriteLayer.h"

namespace {
// Steps a looping animation at the pace of the time its caller passes in.
constexpr const char* kSpinnerSet = "GAME_WORKING_ANIMATION";
constexpr int kSpinnerX = 400, kSpinnerY = 309;
}  // namespace

void CWorkingSpinner::Draw(CSpriteLayer& layer, uint64_t nowMs)
{
    if (nowMs - m_nTime < kStepMs)
        return;
    m_nTime = nowMs;
    // Wraps without reaching 0: 2 gives 3, and 5 % 5 + 1 gives 1.
    m_nFrame = m_nFrame % kFrames + 1;
    layer.DrawFrameCentered(kSpinnerX, kSpinnerY, kSpinnerSet, m_nFrame);
}
