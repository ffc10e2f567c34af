// The controls of the message boxes: buttons, check boxes and sliders that
// draw their image-set frames through the sprite layer of the box that
// opened last (g_BoxParams.m_pLayer), so that they land wherever that box is
// being drawn: its own picture while it fades, else the work buffer.
// Depends on libs/gui and the box settings.
#pragma once
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiSlider.h"

class CMessageBoxButton : public CZubGuiImageButton {
public:
    // Pressed 2, hovered 4, blinking 4 or 1, else 1; disabled 3.
    bool Draw() override;
};

class CMessageBoxCheckBox : public CZubGuiImageCheckBox {
public:
    // On 2 (which ends a blink), blinking 4 or 1, else 1; disabled 3.
    bool Draw() override;
    static int ChooseFrame(CZubGuiCheckBox& box);
};

class CMessageBoxSlider : public CZubGuiImageSlider {
public:
    // The track (frame 2) at its centre when the set has one, then the
    // knob (frame 1).
    bool Draw() override;
};
