// The check-box boxes' check box (see CheckBoxBox.h).
#include "game/screens/CheckBoxBox.h"

#include "game/shell/BoxControls.h"
#include "libs/core/EngineCore.h"

namespace {
constexpr const char* kCheckBoxSet = "GAME_CHECKBOXES";
constexpr int kCheckBoxId = 2;
}  // namespace

// The check box is optional: when it cannot be set up or added it is deleted and the box still
// opens with its buttons.
bool CCheckBoxBox::CreateControls()
{
    CSmallBox::CreateControls();
    auto* check = new CMessageBoxCheckBox();
    if (!check->InitByName(kCheckBoxId, m_nFrameLeft + m_Check.m_nCentreX, m_nFrameTop + m_Check.m_nCentreY,
                           m_Check.m_nOnCommand, m_Check.m_nOffCommand, &g_EngineCore, kCheckBoxSet, 0,
                           GUI_CAN_HOVER)) {
        delete check;
        return true;
    }
    // Widening has to follow InitByName, which sets the edges read here. The right edge alone
    // moves, so the picture stays on its point.
    check->SetRect(check->m_nLeft, check->m_nTop, check->m_nRight + m_Check.m_nWiden, check->m_nBottom, false);
    if (!m_Controls.AddControl(check, true))
        delete check;
    return true;
}
