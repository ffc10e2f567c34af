// The modal message box (state 5) and the base of every other box: pushed
// over the current screen, it freezes the game clock, draws its frame
// centred over the covered screen (dimmed, optionally faded in), a header
// picture or title, a body text and up to four buttons from the box button
// table, answers the keyboard, and after closing posts the box-closed
// command with its context. What it shows comes from g_BoxParams
// (game/shell/BoxParams.h). Depends on the screen base, the sprite layer
// and its box statics, the controls of libs/gui and the text renderer.
#pragma once
#include <cstdint>
#include <string>

#include "game/shell/BoxParams.h"
#include "game/shell/GameState.h"
#include "game/shell/SpriteLayer.h"
#include "libs/gui/ZubGuiMgr.h"

// The cue a box plays when it pops up; set by whoever owns the sounds.
using BoxCueFunction = void (*)();
void SetBoxPopupCue(BoxCueFunction cue);

// A box that closes only to open another calls this first: with fading on,
// its picture is kept so that the next box fades in from it, and it does
// not fade out itself. False when there is nothing to keep.
bool SaveBoxForCrossFade();

// Centres x of count (1..4) buttons in a frame at left of frameWidth,
// given each button's width.
void LayOutBoxButtons(int left, int frameWidth, const int* widths, int count, int* centres);

class CImage;
class CMessageBoxButton;
class CMessageBoxCheckBox;

class CMessageBoxState : public CGameState {
public:
    static constexpr const char* kFrameSet = "GAME_MESSAGEBOXES";
    // The one face of every box's texts, the one the boxes' pictures are lettered in.
    static constexpr const char* kTextFace = "TAHOMA";
    // A selected text in a box's field shows on the game's blue, in the
    // surface's pixel format.
    static DWORD SelectionColour(const CDirSurf& surface);
    static constexpr const char* kFrameFolder = "GAME_IMAGES_MESSAGEBOXES";
    static constexpr int kDefaultButtonWidth = 108;

    // The body text's rectangle in a box frame: inside the frame's well (10 px
    // in from the frame, the drop shadow of 5 px aside) with 14 px to spare.
    static RECT GetBodyRect(int frameLeft, int frameTop, int frameWidth, int frameHeight);

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    void Term() override { TermBox(); }
    bool Enter(int) override { return true; }
    bool Leave(int) override { return true; }
    bool Pause(int) override { return true; }
    bool Resume(int) override { return true; }
    bool Update() override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool Draw() override;
    bool OnKeyDown(WPARAM virtualKey, LPARAM flags) override;
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;
    bool Redraw(bool fullRepaint) override;

    virtual bool CreateControls();
    virtual bool DrawBox(bool redraw);

    const RECT& GetBoxRect() const { return m_BoxRect; }
    int GetFrameLeft() const { return m_nFrameLeft; }
    int GetFrameTop() const { return m_nFrameTop; }
    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetFrameHeight() const { return m_nFrameHeight; }
    int GetFrame() const { return m_nFrame; }
    int GetEnterCommand() const { return m_nEnterCommand; }
    int GetEscapeCommand() const { return m_nEscapeCommand; }
    CZubGuiMgr& GetControls() { return m_Controls; }

protected:
    bool InitBox(int id, DWORD p1, DWORD p2, DWORD p3);
    void TermBox();
    bool DrawFrame(bool redraw);
    bool DrawControls(bool redraw);
    // The layer's work buffer on the screen (this hides the screen base's
    // frame present, which a box never runs).
    void Present();
    void Fade(bool in);
    void UpdateControls();
    // The box's button pressed: the closing sequence, then the box-closed
    // command with the context the box was opened with.
    void CloseWith(int command, int resultCommand, LPARAM resultParam);
    // The same closing sequence without a command afterwards.
    void Close(int command);
    CGameState* GetCoveredState() const;
    // The surface the box is drawn on and presented from, null without a display.
    static CDirSurf* GetWorkSurface();
    // The frame set and frame of the box, loaded on demand from folder.
    void SetFrame(const char* frameSet, int frame, const char* folder = kFrameFolder);
    // The picture of the box's frame, null while it is not loaded.
    CImage* GetFrameImage() const;
    // A strip of the frame (relative to its top left corner) back from the
    // box's own picture, so that a notice that no longer holds leaves
    // nothing behind, then the notice in it when there is one.
    void DrawFrameNotice(const RECT& strip, const std::string& notice, int size);
    // Another frame in the open box: its controls made again and, with
    // fading on, the old picture fading into the new.
    void ShowFrame(const char* frameSet, int frame);
    // A clickable button centred on (x, y), owned by the box's list; null
    // (nothing added) when its image set is missing or the list is full.
    CMessageBoxButton* AddButton(uint32_t id, int x, int y, int command, const char* imageSet);
    // A check box of "GAME_CHECKBOXES" centred on (x, y) whose hit area
    // reaches widen pixels further right, over its label.
    CMessageBoxCheckBox* AddCheckBox(uint32_t id, int x, int y, int onCommand, int offCommand, int widen);

    std::string m_szFrameSet = kFrameSet;
    int m_nFrame = 1;
    int m_nEnterCommand = 0;
    int m_nEscapeCommand = 0;
    // Pixels the standard button row sits above its place (below, when negative).
    int m_nButtonRowRaise = 0;
    int m_nScreenWidth = 0, m_nScreenHeight = 0;
    int m_nFrameWidth = 0, m_nFrameHeight = 0;
    int m_nCenterX = 0, m_nCenterY = 0;
    int m_nHalfWidth = 0, m_nHalfHeight = 0;
    int m_nFrameLeft = 0, m_nFrameTop = 0;
    RECT m_BoxRect{0, 0, 0, 0};
    CSpriteLayer m_Layer;
    CZubGuiMgr m_Controls;
    bool m_bControlsMade = false;
    DWORD m_nSavedGameTime = 0;

    bool IsFading() const;
    // With fading on, the next drawing goes to the emptied box picture
    // that the fade brings in; without, straight to the screen.
    void RestartBoxPicture();

private:
    void StartDrawingBoxPicture();
    void DrawHeader();
    void DrawBody();
    bool m_bStarted = false;
};
