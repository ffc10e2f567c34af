// The check-box boxes' check box (see CheckBoxBox.h).
#include "game/screens/CheckBoxBox.h"

#include "game/shell/BoxControls.h"
#include "libs/core/EngineCore.h"

namespace {
constexpr const char* kCheckBoxSet = "GAME_CHECKBOXES";
constexpr int kCheckBoxId = 2;
}  // namespace

void AddPlacedCheckBox(CZubGuiMgr& controls, int frameLeft, int frameTop, const CCheckBoxPlace& place)
{
    auto* check = new CMessageBoxCheckBox();
    if (!check->InitByName(kCheckBoxId, frameLeft + place.m_nCentreX, frameTop + place.m_nCentreY,
                           place.m_nOnCommand, place.m_nOffCommand, &g_EngineCore, kCheckBoxSet, 0,
                           GUI_CAN_HOVER)) {
        delete check;
        return;
    }
    check->SetRect(check->m_nLeft, check->m_nTop, check->m_nRight + place.m_nWiden, check->m_nBottom, false);
    if (!controls.AddControl(check, true))
        delete check;
}

bool CCheckBoxBox::CreateControls()
{
    CSmallBox::CreateControls();
    AddPlacedCheckBox(m_Controls, m_nFrameLeft, m_nFrameTop, m_Check);
    return true;
}
