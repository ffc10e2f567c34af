// One jigsaw picture on the play screen: the player's 320x240 view or a
// racing opponent's 160x120 view. It chooses and decodes a picture, cuts it
// into pieces, hands pieces to a side, and shows the whole picture with a
// photo flash when a round is won.
#pragma once
#include <cstdint>
#include <string>

#include "game/play/PieceGrid.h"

class CImage;
class CLogicObject;
class CPicture;
class CPictureMgr;
class CxImage;
class CSaveReader;
class CSaveWriter;

class CPuzzleView {
public:
    static constexpr int kPlayerVariant = 1;

    bool Init(int x, int y, int variant);
    // A picture of the packs or the database that decodes, cut into pieces;
    // a database none of whose pictures decodes is restored from the built-in
    // one first. False when no picture can be shown.
    bool LoadPicture(int columns, int rows);
    void Release();
    void Update();
    // side: PIECE_PLAYER or PIECE_OPPONENT.
    bool GivePiece(int side);
    bool StartFade(DWORD start, DWORD duration);
    bool CoverAll(DWORD delay);
    bool Restore();
    // Redraws the picture after a display change (the images were made anew).
    bool Recreate();

    bool IsInitialized() const { return m_bInitialized; }
    // A picture is loaded and cut: its percentages count.
    bool IsReady() const { return m_bInitialized && m_Grid.IsInitialized(); }
    CPieceGrid& GetGrid() { return m_Grid; }
    const CPieceGrid& GetGrid() const { return m_Grid; }
    // The share of the pieces in a state, 0 while not ready.
    int GetPercent(int state) const { return IsReady() ? m_Grid.GetPercent(state) : 0; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetVariant() const { return m_nVariant; }
    // The picture in use (its id, 0 without one) and, for a pack picture, its names.
    int GetPictureId() const;
    const std::string& GetPictureName() const { return m_sPictureName; }
    const std::string& GetPackName() const { return m_sPackName; }

    bool Save(CSaveWriter& out) const;
    // A saved view finds its picture again: in its pack by id, else another
    // pack picture, else by id in the database, else a random one.
    bool Load(CSaveReader& in);
    // Reads and checks a saved block into this view's values without showing
    // it: the check of a saved game runs it on a view of its own.
    bool Read(CSaveReader& in);

private:
    struct CSavedPicture {
        bool m_bShown = false;
        int m_nId = 0;
        bool m_bFromPack = false;
    };
    bool Read(CSaveReader& in, CSavedPicture* saved);
    bool TakeImages(int variant);
    // Choosing: a least-used picture, never the one this view showed last
    // unless no other is left; decoded into image.
    CPicture* PickPackPicture(CxImage& image);
    CPicture* PickDatabasePicture(CxImage& image);
    // The first picture of the database, in its order, that decodes (the
    // one shown last left out).
    CPicture* NextDecodingPicture(CxImage& image);
    // A database none of whose pictures decodes gives way to the built-in one.
    bool RestoreDamagedDatabase();
    bool IsLastShown(const CPicture* picture, const CPictureMgr* pack) const;
    CPictureMgr* PackHolding(const CPicture* picture) const;
    void TakePicture(CPicture* picture, CPictureMgr* pack);
    bool FindSavedPicture(int id, bool fromPack, CxImage& image);
    // The decoded picture into the picture image: the player's at its own
    // size, an opponent's resampled to 160 x 120.
    bool ShowDecoded(CxImage& image);
    bool DecodeAgain();
    bool CreateViewSprite();
    void ShowGrid();

    bool m_bInitialized = false;
    CPieceGrid m_Grid;
    int m_nX = 0;
    int m_nY = 0;
    int m_nVariant = 0;
    uint32_t m_nSpriteId = 0;
    CImage* m_pViewImage = nullptr;
    CImage* m_pPictureImage = nullptr;
    // The picture in use, kept by its names: packs and their slots are
    // not ours to hold pointers into.
    bool m_bHasPicture = false;
    bool m_bFromPack = false;
    int m_nPictureId = 0;
    std::string m_sPictureName;      // the pack's display name
    std::string m_sPackName;         // the pack's unique name
    // The picture this view showed last, which the next level does not repeat.
    bool m_bHasLastShown = false;
    int m_nLastShownId = 0;
    std::string m_sLastShownPack;
};

extern CPuzzleView g_PuzzleView;

void PuzzleViewLogic(CLogicObject* pObject);
void PuzzleViewFadeLogic(CLogicObject* pObject);
void PuzzleViewFlashLogic(CLogicObject* pObject);
