// Cuts a picture into interlocking jigsaw pieces and draws each one covered
// in grey, showing the picture (the player's) or in the opponent's colour,
// with 800 ms fades; the outlines come from the 'P' of the "puzzle" face.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/Win32Types.h"

class CDisplay;
class CImage;
class CSaveReader;
class CSaveWriter;
struct CPixelLayout;
struct CPixelRect;

enum EPieceState { PIECE_NONE = 0, PIECE_COVERED = 1, PIECE_PLAYER = 2, PIECE_OPPONENT = 3 };

struct CPuzzlePiece {
    int m_nShape = 0;
    int m_nState = PIECE_NONE;
    int m_nPrevState = PIECE_NONE;
    bool m_bDirty = false;
    int m_nCellX = 0;
    int m_nCellY = 0;
    DWORD m_nFadeStart = 0;
    DWORD m_nFadeEnd = 0;
};

struct CPieceShape {
    bool m_bUsed = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPitch = 0;
    int m_nMarginX = 0;
    int m_nMarginY = 0;
    std::vector<uint8_t> m_Mask;     // 0 or 255 per pixel
    std::vector<uint8_t> m_Outline;  // 255 on the mask's edge
};

class CPieceGrid {
public:
    static constexpr int kShapes = 65;
    static constexpr DWORD kFadeMs = 800;
    // The fewest and most columns or rows a puzzle of the game has (the
    // shapes need two pieces a line: no shape is flat on opposite sides).
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 10;

    CPieceGrid();
    ~CPieceGrid();
    CPieceGrid(const CPieceGrid&) = delete;
    CPieceGrid& operator=(const CPieceGrid&) = delete;

    bool Build(CDisplay* display, CImage* target, CImage* picture, int columns, int rows);
    void Release();
    bool Attach(CDisplay* display, CImage* target, CImage* picture);
    bool RecreateWorkImage();
    // The display was made anew and took the working image's surface with
    // it: the image is dropped without releasing that surface again.
    void ForgetWorkImage();
    CPuzzlePiece* GetPiece(int column, int row);
    const CPuzzlePiece* GetPiece(int column, int row) const;
    void SetPieceState(int column, int row, int state, bool fade);
    int GetPieceState(int column, int row) const;
    int CountState(int state) const;
    int GetPercent(int state) const;
    bool Update();
    void DrawAll();
    // A shape 1..64 whose sides match (-1: tab or blank), or 0 when none does.
    int PickShape(int top, int right, int bottom, int left) const;

    bool IsInitialized() const { return m_bInitialized; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetPieceCount() const { return m_nPieces; }
    const CPieceShape& GetShape(int k) const { return m_Shapes[k]; }

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

private:
    // Draws the pieces that changed or fade (all: every piece); the count drawn.
    int DrawPieces(bool all);
    void DrawPiece(CPuzzlePiece& piece, const CPixelRect& work, const CPixelLayout& layout, const CPixelRect& picture);

    bool m_bInitialized = false;
    CImage* m_pTarget = nullptr;
    CImage* m_pPicture = nullptr;
    std::unique_ptr<CImage> m_pWork;  // the picture's size; copied into the target
    CDisplay* m_pDisplay = nullptr;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nPieces = 0;
    std::vector<CPuzzlePiece> m_Pieces;
    CPieceShape m_Shapes[kShapes];
};
