// The "ZUM 1.0" image-description scripts: a base picture from the archive,
// pixel commands and texts of the info file drawn on it, giving one frame of
// an image set. Works on an imaging-kit image; draws text with CZubText.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

class CxImage;
class CZubText;

enum EZumError {
    ZUM_ERR_HEADER = -1,         // no data, too short, wrong magic word or no second line
    ZUM_ERR_VERSION = -2,
    ZUM_ERR_START_AGAIN = -3,    // startsize or startimage after another command
    ZUM_ERR_NOT_STARTED = -4,    // a drawing command before the start command
    ZUM_ERR_STARTSIZE = -5,
    ZUM_ERR_STARTIMAGE = -6,
    ZUM_ERR_UNKNOWN_COMMAND = -7,
};

// Records each picture name and text id a script uses, once.
struct CZumCollector {
    std::vector<std::string> m_Pictures;
    std::vector<std::string> m_TextIds;
};

// Reads a whole archive item by name; false when it is missing or empty.
using ZumFileReader = std::function<bool(const char* name, std::vector<BYTE>& out)>;

// Runs a script into pTarget (a 24-bit image). Returns the number of commands
// carried out, 0 for a script without commands, or an EZumError.
int RunZumScript(const ZumFileReader& reader, const BYTE* pScript, size_t nLength, CxImage* pTarget,
                 DWORD dwImageType, int nBitsPerPixel, CZubText* pText, CZumCollector* pCollector);
