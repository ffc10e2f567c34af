// The base of the small boxes with a check box that remembers a choice (no
// connection, no server, agreement): the buttons of SmallBox, then the
// check box centred on its point with its hit area widened over the label.
#pragma once
#include "game/screens/SmallBox.h"

struct CCheckBoxPlace {
    int m_nCentreX, m_nCentreY;  // from the frame's top left corner
    int m_nWiden;                // the hit area's extra width to the right
    int m_nOffCommand, m_nOnCommand;
};

class CCheckBoxBox : public CSmallBox {
public:
    bool CreateControls() override;

protected:
    void SetCheckBox(const CCheckBoxPlace& check) { m_Check = check; }

private:
    CCheckBoxPlace m_Check{};
};
