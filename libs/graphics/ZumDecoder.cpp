// The "ZUM" image decoder (see ZumDecoder.h).
#include "libs/graphics/ZumDecoder.h"

#include <cstring>

#include "libs/graphics/ZumScript.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezType.h"
#include "platform/imagekit/xImage.h"

// Turns script bytes into a picture by handing them to the script interpreter. The reader and the
// text renderer are only borrowed, so they must outlive the decoder.
CZumDecoder::CZumDecoder(CRezFileReader* pReader, CZubText* pText) : m_pReader(pReader), m_pText(pText)
{
    m_nType = REZ_TYPE_ZUM;
    std::strcpy(m_szExtension, "ZUM");
}

bool CZumDecoder::Decode(CxImage* out, const BYTE* data, DWORD size)
{
    if (!out) return false;
    CRezFileReader* reader = m_pReader;
    const ZumFileReader read = [reader](const char* name, std::vector<BYTE>& bytes) {
        return reader && reader->ReadFile(name, &bytes) && !bytes.empty();
    };
    const int result = RunZumScript(read, data, size, out, CXIMAGE_FORMAT_WBMP, 24, m_pText, nullptr);
    // A script of just a header returns 0 without creating an image, so the result code alone does
    // not prove there is one.
    return result >= 0 && out->IsValid() && out->GetBpp() == 24;
}
