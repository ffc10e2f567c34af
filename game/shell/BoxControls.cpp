// The box controls drawn through the box's layer.
#include "game/shell/BoxControls.h"

#include "game/shell/BoxParams.h"
#include "game/shell/SpriteLayer.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"

namespace {
// The face's frame (its first when the set lacks it) centred on (x, y).
bool DrawThroughLayer(const CZubGuiImageFace& face, int x, int y, int frame)
{
    CSpriteLayer* layer = g_BoxParams.m_pLayer;
    CImage* image = face.m_pSet ? face.m_pSet->GetImage(face.HeldFrame(frame)) : nullptr;
    // Without a layer or an image nothing is drawn and the result is false. The halves are whole
    // numbers: an image 101 wide centred on x = 400 starts at 350.
    return layer && image && layer->DrawImage(x - image->GetWidth() / 2, y - image->GetHeight() / 2, image);
}
}  // namespace

bool CMessageBoxButton::Draw()
{
    return DrawThroughLayer(m_Face, m_nCenterX, m_nCenterY, CZubGuiImageFace::ChooseFrame(*this, m_bPressed));
}

int CMessageBoxCheckBox::ChooseFrame(CZubGuiCheckBox& box)
{
    int frame = GUI_FRAME_NORMAL;
    // Choosing a frame also changes the box: a checked one stops blinking here, so clearing it
    // later does not resume the blink.
    if (box.GetCheckState() == 1) {
        frame = GUI_FRAME_PRESSED;
        if (box.IsBlinking())
            box.StopBlink();
    } else if (box.IsBlinking()) {
        frame = box.HasState(GUI_BLINK_ON) ? GUI_FRAME_HOVER : GUI_FRAME_NORMAL;
    }
    // Tested last so that disabled wins over checked and blinking alike.
    return box.HasState(GUI_DISABLED) ? GUI_FRAME_DISABLED : frame;
}

bool CMessageBoxCheckBox::Draw()
{
    return DrawThroughLayer(m_Face, m_nCenterX, m_nCenterY, ChooseFrame(*this));
}

bool CMessageBoxSlider::Draw()
{
    // The test is needed because DrawThroughLayer falls back to the set's first frame, which would
    // put a second knob at the track's centre.
    if (m_Face.m_pSet && m_Face.m_pSet->GetImage(GUI_FRAME_PRESSED))
        DrawThroughLayer(m_Face, m_nTrackX, m_nTrackY, GUI_FRAME_PRESSED);
    return DrawThroughLayer(m_Face, m_nKnobX, m_nKnobY, GUI_FRAME_NORMAL);
}
