// The picture-explode effect: the pieces of a picture (the frames of an
// image set) thrown up and sideways across the screen as sprites that fall
// and fade out, on the game clock. Needs the logic "ExplodeImagePiecesLogic"
// registered in the engine's logic registry.
#pragma once
#include <cstdint>

#include "libs/graphics/Motion.h"

class CLogicObject;

// An arc computed upward in its own coordinates that moves upward on the
// screen: y is mirrored at the line H.
class CInvertedArcMotion : public CArcMotion {
public:
    explicit CInvertedArcMotion(int mirrorY) : m_nMirrorY(mirrorY) {}
    ~CInvertedArcMotion() override { Invalidate(); }
    bool GetPos(int ms, int* x, int* y) override;

private:
    int m_nMirrorY;
};

struct SExplodeSettings {
    int x = 0, y = 0;           // the picture's centre
    int depth = 0;
    int width = 0, height = 0;  // the picture's size
    int riseMin = 0, riseMax = 0;
    int fallMin = 0, fallMax = 0;
    int sideMin = 0, sideMax = 0;
    int durationMs = 0;
    int delayMs = 0;
    int fadeStartMs = 0;
    uint32_t spriteTypeId = 0;
    int shiftX = 0, shiftY = 0;  // added to every piece's landing place
};

// Piece i is frame i + 1 of the set, its top-left corner at (pieceX[i],
// pieceY[i]) in the picture. False for a missing set name or table, no
// pieces, or a minimum above its maximum.
bool ExplodeImagePieces(const char* setName, const int* pieceX, const int* pieceY, int count,
                        const SExplodeSettings& settings);

// The pieces' sprite logic: moves along the arc and fades by the path until
// its end time, then removes the sprite.
void ExplodeImagePiecesLogic(CLogicObject* object);
