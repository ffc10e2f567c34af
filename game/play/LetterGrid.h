// The row of letter tiles the player builds words from: dealt in from the
// side, laid out centred 50 px apart, shuffled, rearranged to spell a word
// into the word area, with the word duel's power-up marks. Each tile is a
// sprite whose logic does the per-frame work.
#pragma once
#include <cstdint>

class CLogic;
class CLogicObject;
class CSaveReader;
class CSaveWriter;

enum EPowerupKind {
    POWERUP_NONE = 0,
    POWERUP_EXTRATURN = 1,
    POWERUP_2EXTRATURNS = 2,
    POWERUP_3EXTRATURNS = 3,
    POWERUP_DOUBLE = 4,
    POWERUP_TRIPLE = 5,
    POWERUP_FREEHINT = 6,
    POWERUP_BLOCKERFREEZE = 7,
    POWERUP_EXTRALETTER = 8,
};
constexpr int kPowerupKinds = 9;
// "GAME_LETTERTILES_POWERUPS_<NAME>" names each kind's overlay set; none for 0.
const char* GetPowerupName(int kind);

struct CLetterTile {
    bool m_bUsed = false;
    uint32_t m_nLetter = 0;
    uint32_t m_nReserved = 0;
    uint32_t m_nPowerup = 0;
    uint32_t m_nInWord = 0;
    uint32_t m_nId = 0;
};

// The logic words of a tile sprite (its logic record's parameters).
enum ELetterTileParam {
    TILE_PARAM_TILE_ID = 0,
    TILE_PARAM_OVERLAY,     // unique id of the power-up overlay sprite, 0 none
    TILE_PARAM_SHADOW,      // unique id of the shadow sprite, 0 none
    TILE_PARAM_MOVE_START,  // game time a move began
    TILE_PARAM_MOVE_END,
    TILE_PARAM_START_X,
    TILE_PARAM_START_Y,
    TILE_PARAM_PENDING_MS,  // duration of the next move, 0 for a random one
    TILE_PARAM_ADD_TIME,    // game time to add itself to the word, 0 none
};
// The logic words of an overlay sprite; it shows one kind, and goes once its
// tile's kind is another.
enum ELetterOverlayParam { OVERLAY_PARAM_TILE_ID = 0, OVERLAY_PARAM_TILE_SPRITE, OVERLAY_PARAM_KIND };

// Logic states of a tile sprite besides the shared shown and leaving states.
enum ELetterTileState { TILE_STATE_MOVE_START = 12001, TILE_STATE_MOVING = 12002 };

// Sprite ids of the row.
enum ELetterGridSprites : uint32_t {
    SPRITE_LETTER_TILE = 2901,
    SPRITE_TILE_POWERUP = 2903,
    SPRITE_TILE_SHADOW = 2904,
    SPRITE_TILE_HOVER = 2905,
};

class CLetterGrid {
public:
    static constexpr int kMaxSlots = 20;
    static constexpr int kSaveSize = 496;
    static constexpr int kSlotPitch = 50;
    static constexpr int kTileWidth = 48;
    // Where the play screen deals the row: centred at 400, in racing at 375.
    static constexpr int kRowX = 400, kRacingRowX = 375, kRowY = 402;
    // The width the row keeps within on the tray of the main mode and the
    // duel, between the side panel and the right pane; racing's tray is
    // drawn around its eight tiles 50 px apart.
    static constexpr int kTrayRowWidth = 372, kRacingRowWidth = 8 * kSlotPitch;

    // A row of up to slots tiles centred at x, y whose tiles keep within
    // width: 50 px apart while they fit, closer once more have come.
    bool Init(int slots, int x, int y, int width = kTrayRowWidth);
    void Release();
    // The new tile, or none when the row is full; delay staggers its entry.
    CLetterTile* AddTile(int letter, int delay);
    int GetCount() const;
    int CountPowerups() const;
    int CountKind(int kind) const;
    bool HasLetter(int letter, int* index) const;
    bool FindTile(int letter, bool inWord, bool reserved, int* index) const;
    bool FindPowerupTile(int letter, bool inWord, int* index) const;
    bool GetSlotPosition(int slot, int* x, int* y) const;
    // How far apart the tiles of the row stand now.
    int GetPitch() const;
    bool GetTilePosition(uint32_t id, int* x, int* y) const;
    bool GetLetters(char* out, int size) const;
    void Shuffle();
    // Whether ArrangeWord would take the word now: at least 4 tiles, none
    // moving, 3 to count letters.
    bool CanArrangeWord(const char* word) const;
    bool ArrangeWord(const char* word);
    bool IsAnyTileMoving() const;
    // Tiles move, or wait to drop into the word area (a word being spelled).
    bool IsBusy() const;
    // A tile of the level's deal still waits to come into the row.
    bool IsDealing() const;

    CLetterTile* GetTile(int index);
    CLetterTile* FindTileById(uint32_t id);
    bool IsInitialized() const { return m_bInitialized; }
    int GetSlotCount() const { return m_nSlots; }

    // The unique id of the tile sprite drawn on top at the point, 0 for
    // none. A crowded row's tiles overlap: the one a player sees there is
    // the one his click takes and the hover lights.
    uint32_t FindTopTileSpriteAt(int x, int y) const;
    // The tile under the mouse in this frame (the tile logics set it, the
    // hover logic reads and clears it).
    void SetHovered(uint32_t spriteId, uint32_t tileId);
    uint32_t GetHoveredSprite() const { return m_nHoveredSprite; }
    uint32_t GetHoveredTile() const { return m_nHoveredTile; }

    bool Save(CSaveWriter& out) const;
    // A block whose counts, letters, kinds or ids are out of range fails
    // the stream and leaves the row as it was.
    bool Load(CSaveReader& in);
    // Reads and checks a block into this row without touching its sprites:
    // the check of a saved game runs it on a row of its own.
    bool Read(CSaveReader& in);

private:
    // The record's sprite, its logic run once, then waiting delay ms.
    bool CreateTileSprite(const CLetterTile& tile, int x, int y, int depth, int delay);
    void RemoveTileSprites();
    // Whether a live tile sprite's logic passes the test.
    bool AnyTileSprite(bool (*test)(const CLogic&)) const;

    bool m_bInitialized = false;
    int m_nSlots = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = kTrayRowWidth;
    CLetterTile m_Tiles[kMaxSlots];
    uint32_t m_nHoveredSprite = 0;
    uint32_t m_nHoveredTile = 0;
};

extern CLetterGrid g_LetterGrid;

void LetterGridTileLogic(CLogicObject* pObject);
void LetterGridTilePowerupLogic(CLogicObject* pObject);
void LetterGridTileHoverLogic(CLogicObject* pObject);
