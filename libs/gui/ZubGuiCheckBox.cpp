// Check boxes (see ZubGuiCheckBox.h).
#include "libs/gui/ZubGuiCheckBox.h"

// Keeps a two-state value that a click previews on press and settles on release. The press saves
// the old state and shows the box as on; the release decides from the saved state, and losing
// focus in between puts it back. The image version derives its rectangle from the bound set and
// picks its frame from the current state, so the preview is visible while the button is held.
bool CZubGuiCheckBox::Init(uint32_t id, int left, int top, int right, int bottom, uint32_t onCommand,
                           uint32_t offCommand, int clickSound, uint32_t flags)
{
    CZubGuiControl::Init(id, left, top, right, bottom, clickSound, flags);
    m_nOnCommand = onCommand;
    m_nOffCommand = offCommand;
    m_nCheckState = m_nRememberedState = 0;
    m_bPressed = false;
    return true;
}

void CZubGuiCheckBox::Reset()
{
    m_nOnCommand = m_nOffCommand = 0;
    m_nCheckState = m_nRememberedState = 0;
    m_bPressed = false;
    CZubGuiControl::Reset();
}

bool CZubGuiCheckBox::OnLButtonDown(WPARAM, int, int)
{
    m_nRememberedState = m_nCheckState;
    m_nCheckState = 1;
    m_bPressed = true;
    MarkDirty();
    return true;
}

void CZubGuiCheckBox::Switch(int state, uint32_t command)
{
    m_nCheckState = state;
    // Without a command the state still changes, but silently.
    if (command != kNoCommand) {
        PlayClickSound();
        PostCommand(command);
    }
}

// Uses the state from before the press, as the current one is already 1. Remembered 0 gives 1 and
// the on command; remembered 1 gives 0 and the off command, unless GUI_LOCKED_ON keeps it at 1
// with no sound or command.
bool CZubGuiCheckBox::OnButtonUp(WPARAM, int, int)
{
    if (m_nRememberedState == 0)
        Switch(1, m_nOnCommand);
    else if (!HasState(GUI_LOCKED_ON))
        Switch(0, m_nOffCommand);
    MarkDirty();
    m_bPressed = false;
    return true;
}

void CZubGuiCheckBox::OnFocus(bool gained)
{
    // Only an unfinished press is undone; after a release m_bPressed is false and the new state
    // stays. The flag must therefore be cleared after this test.
    if (!gained && m_bPressed)
        m_nCheckState = m_nRememberedState;
    if (!gained)
        m_bPressed = false;
    MarkDirty();
}

bool CZubGuiCheckBox::SetState(int state)
{
    if (state != 0 && state != 1)
        return false;
    // Compared before the assignment, so setting the same state again causes no redraw.
    if (state != m_nCheckState)
        MarkDirty();
    m_nCheckState = state;
    return true;
}

bool CZubGuiImageCheckBox::InitFromImageSet(uint32_t id, int x, int y, uint32_t onCommand, uint32_t offCommand,
                                            CEngineCore* pCore, CImageSet* pSet, int clickSound, uint32_t flags)
{
    if (!m_Face.Bind(pCore, pSet))
        return false;
    const RECT rc = m_Face.CentredRect(x, y);
    return CZubGuiCheckBox::Init(id, rc.left, rc.top, rc.right, rc.bottom, onCommand, offCommand, clickSound, flags);
}

bool CZubGuiImageCheckBox::InitByName(uint32_t id, int x, int y, uint32_t onCommand, uint32_t offCommand,
                                      CEngineCore* pCore, const char* setName, int clickSound, uint32_t flags)
{
    if (!m_Face.BindByName(pCore, setName))
        return false;
    return InitFromImageSet(id, x, y, onCommand, offCommand, pCore, m_Face.m_pSet, clickSound, flags);
}

void CZubGuiImageCheckBox::Reset()
{
    m_Face.Clear();
    CZubGuiCheckBox::Reset();
}

bool CZubGuiImageCheckBox::Draw()
{
    return m_Face.Queue(m_nCenterX, m_nCenterY, CZubGuiImageFace::ChooseFrame(*this, m_nCheckState == 1));
}

void CZubGuiImageCheckBox::PlayClickSound()
{
    m_Face.PlayClick();
}
