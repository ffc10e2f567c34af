// The image decoder for "ZUM" items: runs the image-description script with
// the archive's file reader and the text renderer, so that an image set
// loads a script item exactly like a picture item.
#pragma once
#include "libs/DDrawMgr/ImageDecoders.h"

class CRezFileReader;
class CZubText;

class CZumDecoder : public CImageDecoder {
public:
    CZumDecoder(CRezFileReader* pReader, CZubText* pText);
    bool Decode(CxImage* out, const BYTE* data, DWORD size) override;

private:
    CRezFileReader* m_pReader;
    CZubText* m_pText;
};
