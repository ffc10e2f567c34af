// The add-picture dialog and our own path box (see AddPictureDialog.h).
#include "game/screens/AddPictureDialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/screens/BoxCommands.h"
#include "game/shell/PlayerText.h"
#include "game/shell/StateIds.h"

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

void KeepPath(const std::string& path)
{
    std::snprintf(g_szAddPicturePath, sizeof g_szAddPicturePath, "%s", path.c_str());
}
}  // namespace

EAddPicture CAddPictureDialog::Open()
{
    Close();
    g_szAddPicturePath[0] = '\0';
    if (!CDesktopChooser::IsAvailable())
        return OpenPathBox();
    m_pSteppedAside = std::make_unique<CDesktopDialogScope>();
    if (m_Chooser.Start(kTitle, "Picture Files", PicturePatterns()))
        return EAddPicture::Choosing;
    m_pSteppedAside.reset();
    return OpenPathBox();
}

EAddPicture CAddPictureDialog::Poll()
{
    EFileChoice choice = EFileChoice::NoChooser;
    std::string path;
    if (!m_Chooser.Poll(choice, path))
        return EAddPicture::Choosing;
    // The game comes back before it shows anything of its own.
    m_pSteppedAside.reset();
    switch (choice) {
    case EFileChoice::Chosen:
        KeepPath(path);
        return EAddPicture::Chosen;
    case EFileChoice::Cancelled:
        return EAddPicture::Cancelled;
    case EFileChoice::NoChooser:
        break;
    }
    return OpenPathBox();
}

void CAddPictureDialog::Close()
{
    m_Chooser.End();
    m_pSteppedAside.reset();
}

EAddPicture CAddPictureDialog::OpenPathBox()
{
    return OpenSmallBox(STATE_PICTUREPATH, true) ? EAddPicture::Asking : EAddPicture::Cancelled;
}

bool CPicturePathState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    // A path is mostly longer than the field: its end, the file's name, shows.
    return StartOneLine(id, p1, p2, p3, kFrame, kPathLimit, kShownPathChars, CMD_PICTURE_PATH_TYPED);
}

void CPicturePathState::Accept(const std::string& line)
{
    // Typed in the game's code page, opened by the file system's name.
    const std::string path = PlayerPathToFileName(line);
    // "~/" is the home folder, as a shell reads it.
    const char* home = std::getenv("HOME");
    if (path.rfind("~/", 0) == 0 && home && *home)
        KeepPath(home + path.substr(1));
    else
        KeepPath(path);
}
