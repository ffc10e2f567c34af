// Saves what a box test drew for a look: the work buffer as a PNG in the
// screenshots folder, the one the environment's TL_SHOT_DIR names or else
// the build's (the test's own TL_SHOT_DIR definition).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/EngineTestWindow.h"

inline void SaveBoxShot(CDirSurf* screen, const std::string& fileName)
{
    const char* folder = std::getenv("TL_SHOT_DIR");
    if (!folder)
        folder = TL_SHOT_DIR;
    std::filesystem::create_directories(folder);
    CxImage shot = MakeKitImage(screen->GetWidth(), screen->GetHeight(),
                                [screen](int x, int y) { return PixelAt(screen, x, y); });
    const std::vector<BYTE> png = Encode(shot, CXIMAGE_FORMAT_PNG);
    std::ofstream(std::string(folder) + "/" + fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}
