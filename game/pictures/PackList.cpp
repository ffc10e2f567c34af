// The pack list of the pack-creation screen: one row per pack shown, with
// its on/off check box, thumbnail, name and number, drawn onto the screen's
// buffers whenever the list changed.
#include <cstdio>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/shell/PlayerText.h"
#include "game/shell/ScreenPictures.h"
#include "game/shell/ScreenText.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiMgr.h"

namespace {
constexpr const char* kEraseSet = "CREATE_ERASE";
constexpr const char* kPreviewSet = "CREATE_PREVIEW";
constexpr const char* kCheckBoxSet = "CREATE_CHECKBOXES";
constexpr int kThumbnailFrame = 1;
constexpr int kSelectionFrame = 5;
constexpr DWORD kSelectedColour = 0xFFFFFF;
constexpr DWORD kOtherColour = 0xCCCCCC;

CTextStyle RowTextStyle(bool selected, int height, DWORD flags, int spacing)
{
    return ShadowedTextStyle("TAHOMA", height, selected ? kSelectedColour : kOtherColour, 2, 0, 200, flags, spacing);
}
}  // namespace

void CPackMgr::UpdateList()
{
    if (m_bEnabled && m_bDirty)
        DrawList();
}

void CPackMgr::DrawList()
{
    if (!m_bEnabled)
        return;
    DrawScreenFrameCentred(kEraseSet, 1, m_nListX - 10, m_nListY + 2);
    DrawQueuedObjects();
    LayOutRows();
    int row = 0;
    for (; row < m_nVisibleRows && m_nFirstRow + row < m_nPacks; ++row)
        DrawRow(m_nFirstRow + row, row, m_nListX, m_nListY - 174 + 70 * row);
    // The rows below the last pack keep no check box.
    for (; row < m_nVisibleRows && m_pControls; ++row)
        m_pControls->RemoveControlById(kRowCheckBoxId + row);
    if (m_pControls) {
        m_pControls->Update();
        m_pControls->Draw(true);
    }
    m_bDirty = false;
}

void CPackMgr::ShowRowCheckBox(int index, int row, int x, int y)
{
    if (!m_pControls || !g_EngineCore.IsReady())
        return;
    const uint32_t id = kRowCheckBoxId + row;
    auto* box = static_cast<CZubGuiCheckBox*>(m_pControls->FindControl(id));
    if (!box) {
        auto* made = new CZubGuiImageCheckBox();
        if (!made->InitByName(id, x - 153, y, kRowOnCommand + row, kRowOffCommand + row, &g_EngineCore,
                              kCheckBoxSet, 0, GUI_CAN_HOVER) ||
            !m_pControls->AddControl(made, true)) {
            delete made;
            return;
        }
        box = made;
    }
    // The same box serves whichever pack scrolls into its row.
    box->SetState(m_apPacks[index]->IsEnabled() ? 1 : 0);
    box->MarkDirty();
}

RECT CPackMgr::GetRowNameRect(int x, int y)
{
    // One line, clear of the thumbnail's frame (to x - 45) and of the ring's
    // inner edge (from x + 161), so that a long name is cut, never wrapped.
    return RECT{x - 38, y - 11, x + 157, y + 11};
}

void CPackMgr::DrawRow(int index, int row, int x, int y)
{
    CPictureMgr* pack = m_apPacks[index].get();
    const bool selected = index == m_nSelection;
    ShowRowCheckBox(index, row, x, y);
    if (const CxImage* thumbnail = pack->GetThumbnail()) {
        CImage image(&g_EngineCore, 0);
        if (image.LoadFromKitImage(*thumbnail))
            DrawScreenImage(&image, x - 130, y - 30);
    }
    DrawScreenFrameCentred(kPreviewSet, kThumbnailFrame, x - 90, y);

    // A name too long for its row is cut short; the photo count always shows.
    const RECT nameRect = GetRowNameRect(x, y);
    const CTextStyle nameStyle = RowTextStyle(selected, 900, 4, 75);
    const std::string name = FitTextInRect(PlayerTextToDraw(pack->GetPackName()),
                                           " (" + std::to_string(pack->GetPictureCount()) + ")", nameRect, nameStyle);
    DrawScreenText(name.c_str(), nameRect, nameStyle);
    char text[16];
    std::snprintf(text, sizeof text, "%i", index + 1);
    DrawScreenText(text, RECT{x - 186, y - 25, x - 166, y + 25}, RowTextStyle(selected, 750, 8, 70));
    if (selected)
        DrawScreenFrameCentred(kPreviewSet, kSelectionFrame, x - 10, y);
}
