// Sliders: a knob moved along a straight track between a minimum and a
// maximum value, posting press, change and release commands and keeping the
// cursor on the track while dragged; and the slider drawn from an image set
// (frame 1 the knob, 2 the track) or with a knob sprite.
// Depends on libs/gui (control base, image face) and libs/graphics (sprites).
#pragma once
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiImageFace.h"

class CSprite;

class CZubGuiSlider : public CZubGuiControl {
public:
    static constexpr uint32_t kNoCommand = 0xFFFFFFFFu;

    // A slider deleted mid-drag must not leave the cursor confined.
    ~CZubGuiSlider() override { CZubGuiSlider::Reset(); }
    using CZubGuiControl::Init;
    // Releases the cursor clip of a drag in progress first.
    void Reset() override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnButtonUp(WPARAM keys, int x, int y) override;
    void OnFocus(bool gained) override;
    // False when start and end are one point, minimum >= maximum or the knob
    // is smaller than 1 by 1.
    virtual bool Init(uint32_t id, int left, int top, int right, int bottom, uint32_t pressCommand,
                      uint32_t changeCommand, uint32_t releaseCommand, int startX, int startY, int endX, int endY,
                      int minimum, int maximum, int value, int knobWidth, int knobHeight, HWND clipWindow,
                      int clickSound, uint32_t flags);
    virtual void ClipCursorToTrack();
    virtual void ReleaseCursorClip();

    // Clamped to the range; places the knob. Posts nothing.
    void SetValue(int value);
    int GetValue() const { return m_nValue; }
    // The value and knob for a point in the list's coordinates.
    void SetKnobFromPoint(int x, int y);

    uint32_t m_nPressCommand = kNoCommand;
    uint32_t m_nChangeCommand = kNoCommand;
    uint32_t m_nReleaseCommand = kNoCommand;
    int m_nStartX = 0, m_nStartY = 0, m_nEndX = 0, m_nEndY = 0;
    int m_nMinimum = 0, m_nMaximum = 0;
    int m_nKnobX = 0, m_nKnobY = 0;
    int m_nKnobWidth = 0, m_nKnobHeight = 0, m_nKnobHalfWidth = 0, m_nKnobHalfHeight = 0;
    bool m_bDragging = false;
    int m_nGrabX = 0, m_nGrabY = 0;
    HWND m_hClipWindow = nullptr;
    int m_nValue = 0;

private:
    void PostIfSet(uint32_t command) const;
    void StopDragging();
};

class CZubGuiImageSlider : public CZubGuiSlider {
public:
    static constexpr const char* kKnobLogic = "DoNothing";

    ~CZubGuiImageSlider() override { Release(); }
    using CZubGuiSlider::Init;
    // Flags the knob sprite for deletion, then resets.
    void Term() override { Release(); }
    void Release();
    void Reset() override;
    bool Draw() override;
    void PlayClickSound() override {}
    virtual bool InitByName(uint32_t id, uint32_t pressCommand, uint32_t changeCommand, uint32_t releaseCommand,
                            CEngineCore* pCore, const char* setName, int startX, int startY, int endX, int endY,
                            int minimum, int maximum, int value, int trackX, int trackY, bool drawWithImages,
                            HWND clipWindow, int clickSound, uint32_t flags);
    virtual bool InitFromImageSet(uint32_t id, uint32_t pressCommand, uint32_t changeCommand,
                                  uint32_t releaseCommand, CEngineCore* pCore, CImageSet* pSet, int startX,
                                  int startY, int endX, int endY, int minimum, int maximum, int value, int trackX,
                                  int trackY, bool drawWithImages, HWND clipWindow, int clickSound, uint32_t flags);
    CSprite* GetKnobSprite() const;

    CZubGuiImageFace m_Face;
    uint32_t m_nKnobSpriteId = 0;
    int m_nTrackX = 0, m_nTrackY = 0;
    bool m_bDrawWithImages = false;
};
