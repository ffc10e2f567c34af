// The add-picture dialog and our own path box (see AddPictureDialog.h).
#include "game/screens/AddPictureDialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/screens/BoxCommands.h"
#include "game/shell/DesktopDialogScope.h"
#include "game/shell/StateIds.h"
#include "platform/win32/FileChooser.h"

char g_szAddPicturePath[500] = "";

namespace {
constexpr int kFrame = 36;
constexpr size_t kShownPathChars = 40;
constexpr const char* kTitle = "Select a Picture File to Add";

// The endings of every format the imaging kit decodes; it tells them apart
// by their bytes, so the ending only guides the chooser.
std::vector<std::string> PicturePatterns()
{
    std::vector<std::string> patterns;
    for (const char* ending : {"jpg", "jpeg", "jpe", "jp2", "j2k", "png", "gif", "bmp", "tga", "pcx", "wbmp"}) {
        std::string lower = std::string("*.") + ending, upper = lower;
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        patterns.push_back(lower);
        patterns.push_back(upper);
    }
    return patterns;
}

EFileChoice ChoosePictureWithDesktop(std::string& path)
{
    const CDesktopDialogScope desktopDialog;
    return ChooseFileWithDesktop(kTitle, "Picture Files", PicturePatterns(), path);
}

void KeepPath(const std::string& path)
{
    std::snprintf(g_szAddPicturePath, sizeof g_szAddPicturePath, "%s", path.c_str());
}
}  // namespace

EAddPicture ShowAddPictureDialog()
{
    g_szAddPicturePath[0] = '\0';
    std::string path;
    switch (ChoosePictureWithDesktop(path)) {
    case EFileChoice::Chosen:
        KeepPath(path);
        return EAddPicture::Chosen;
    case EFileChoice::Cancelled:
        return EAddPicture::Cancelled;
    case EFileChoice::NoChooser:
        break;
    }
    return OpenSmallBox(STATE_PICTUREPATH, true) ? EAddPicture::Asking : EAddPicture::Cancelled;
}

bool CPicturePathState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    // A path is mostly longer than the field: its end, the file's name, shows.
    return StartOneLine(id, p1, p2, p3, kFrame, kPathLimit, kShownPathChars, CMD_PICTURE_PATH_TYPED);
}

void CPicturePathState::Accept(const std::string& line)
{
    KeepPath(line);
}
