// Push buttons: the plain button (press, release over it posts its command),
// the one that draws itself from an image set, and the one shown as a sprite
// whose frame follows the button's look.
// Depends on libs/gui (control base, image face) and libs/graphics (sprites).
#pragma once
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiImageFace.h"

class CSprite;

class CZubGuiButton : public CZubGuiControl {
public:
    using CZubGuiControl::Init;
    void Reset() override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnButtonUp(WPARAM keys, int x, int y) override;
    void OnFocus(bool gained) override;
    virtual bool Init(uint32_t id, int left, int top, int right, int bottom, uint32_t command, int clickSound,
                      uint32_t flags);

    uint32_t m_nCommand = 0;
    bool m_bPressed = false;
};

class CZubGuiImageButton : public CZubGuiButton {
public:
    using CZubGuiButton::Init;
    void Reset() override;
    bool Draw() override;
    void PlayClickSound() override;
    virtual bool InitByName(uint32_t id, int x, int y, uint32_t command, CEngineCore* pCore, const char* setName,
                            int clickSound, uint32_t flags);
    virtual bool InitFromImageSet(uint32_t id, int x, int y, uint32_t command, CEngineCore* pCore, CImageSet* pSet,
                                  int clickSound, uint32_t flags);

    CZubGuiImageFace m_Face;
};

class CZubGuiSpriteButton : public CZubGuiButton {
public:
    static constexpr const char* kLogicName = "ZubGuiSpriteButtonLogic";

    ~CZubGuiSpriteButton() override { Release(); }
    using CZubGuiButton::Init;
    // Flags the sprite for deletion, then resets.
    void Term() override { Release(); }
    void Release();
    void Reset() override;
    bool Draw() override;
    void PlayClickSound() override;
    virtual bool InitByNames(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                             const char* setName, const char* logicName, uint32_t flags);
    virtual bool InitByName(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                            const char* setName, uint32_t flags);
    virtual bool InitFromImageSet(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                                  CImageSet* pSet, uint32_t flags);
    // The button's sprite while the core has it; none once it is gone.
    CSprite* GetSprite() const;

    CZubGuiImageFace m_Face;
    uint32_t m_nSpriteId = 0;

private:
    bool Create(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore, CImageSet* pSet,
                const char* logicName, uint32_t flags);
};
