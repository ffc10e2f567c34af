// Two-state check boxes: the plain one (a click switches it and posts the
// on or off command) and the one that draws itself from an image set
// (frames 1 off, 2 on, 3 disabled, 4 hovered or blink phase).
// Depends on libs/gui (control base, image face).
#pragma once
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiImageFace.h"

class CZubGuiCheckBox : public CZubGuiControl {
public:
    static constexpr uint32_t kNoCommand = 0;

    using CZubGuiControl::Init;
    void Reset() override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnButtonUp(WPARAM keys, int x, int y) override;
    void OnFocus(bool gained) override;
    virtual bool Init(uint32_t id, int left, int top, int right, int bottom, uint32_t onCommand,
                      uint32_t offCommand, int clickSound, uint32_t flags);
    // 0 or 1; other values are refused. Posts nothing.
    bool SetState(int state);
    int GetCheckState() const { return m_nCheckState; }

    uint32_t m_nOnCommand = 0;
    uint32_t m_nOffCommand = 0;
    int m_nCheckState = 0;
    int m_nRememberedState = 0;
    bool m_bPressed = false;

private:
    void Switch(int state, uint32_t command);
};

class CZubGuiImageCheckBox : public CZubGuiCheckBox {
public:
    using CZubGuiCheckBox::Init;
    void Reset() override;
    bool Draw() override;
    void PlayClickSound() override;
    virtual bool InitByName(uint32_t id, int x, int y, uint32_t onCommand, uint32_t offCommand, CEngineCore* pCore,
                            const char* setName, int clickSound, uint32_t flags);
    virtual bool InitFromImageSet(uint32_t id, int x, int y, uint32_t onCommand, uint32_t offCommand,
                                  CEngineCore* pCore, CImageSet* pSet, int clickSound, uint32_t flags);

    CZubGuiImageFace m_Face;
};
