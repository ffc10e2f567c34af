// The add-picture dialog of the pack-creation screen: the desktop's own file
// chooser when it has one, else our own box with a path field (state
// PICTUREPATH). The chosen path is kept in g_szAddPicturePath.
#pragma once
#include <memory>
#include <string>

#include "game/screens/OneLineBox.h"
#include "game/shell/DesktopDialogScope.h"
#include "platform/win32/FileChooser.h"

extern char g_szAddPicturePath[500];

enum EAddPictureCommand { CMD_PICTURE_PATH_TYPED = 44051 };

enum class EAddPicture {
    Chosen,     // g_szAddPicturePath holds the file
    Cancelled,  // nothing to add
    Asking,     // our path box is up; its OK posts CMD_PICTURE_PATH_TYPED
    Choosing,   // the desktop's chooser is up: poll it each frame
};

// The add-picture dialog: the desktop's chooser, run beside the game and
// polled each frame (the full-screen game steps aside only while one is
// really up), or our path box when the desktop has none.
class CAddPictureDialog {
public:
    // Empties the path first; Choosing, Asking, or Cancelled when our box
    // cannot open either. The chooser offers every picture the kit reads.
    EAddPicture Open();
    // While Choosing: Choosing until the chooser has ended, then Chosen or
    // Cancelled, or Asking when it could not show itself and our box opened.
    EAddPicture Poll();
    bool IsChoosing() const { return m_Chooser.IsUp(); }
    // Ends a chooser still up.
    void Close();

private:
    EAddPicture OpenPathBox();

    CDesktopChooser m_Chooser;
    std::unique_ptr<CDesktopDialogScope> m_pSteppedAside;
};

// The path box: OK with a path keeps it and posts CMD_PICTURE_PATH_TYPED;
// OK with nothing typed only plays the bad-click cue; Cancel adds nothing.
class CPicturePathState : public COneLineBox {
public:
    static constexpr size_t kPathLimit = sizeof g_szAddPicturePath - 1;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;

private:
    void Accept(const std::string& line) override;
};
