// The add-picture dialog of the pack-creation screen: the desktop's own file
// chooser when it has one, else our own box with a path field (state
// PICTUREPATH). The chosen path is kept in g_szAddPicturePath.
#pragma once
#include <string>

#include "game/screens/OneLineBox.h"

extern char g_szAddPicturePath[500];

enum EAddPictureCommand { CMD_PICTURE_PATH_TYPED = 44051 };

enum class EAddPicture {
    Chosen,     // g_szAddPicturePath holds the file
    Cancelled,  // nothing to add
    Asking,     // our path box is up; its OK posts CMD_PICTURE_PATH_TYPED
};

// Empties the path first. The chooser offers every picture the imaging kit reads.
EAddPicture ShowAddPictureDialog();

// The path box: OK with a path keeps it and posts CMD_PICTURE_PATH_TYPED;
// OK with nothing typed only plays the bad-click cue; Cancel adds nothing.
class CPicturePathState : public COneLineBox {
public:
    static constexpr size_t kPathLimit = sizeof g_szAddPicturePath - 1;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;

private:
    void Accept(const std::string& line) override;
};
