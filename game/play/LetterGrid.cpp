// The letter row's records, layout, dealing, shuffling, rearranging and save block.
#include "game/play/LetterGrid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "game/play/SaveStream.h"
#include "game/play/SoundCues.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/core/RandomRange.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

// Keeps the letter row as an array of tile records, with one sprite made per record and tied to it
// by the tile id. Used records fill the first slots, so the tile count is also the index of the
// next free one. Shuffling and arranging swap records and then put the sprites into their move
// state; the tile logic glides each to the slot its id now has. Init must come before AddTile,
// while Load brings its own row and remakes the sprites.
CLetterGrid g_LetterGrid;

namespace {
const char* const kPowerupNames[kPowerupKinds] = {
    nullptr,
    "GAME_LETTERTILES_POWERUPS_EXTRATURN",
    "GAME_LETTERTILES_POWERUPS_2EXTRATURNS",
    "GAME_LETTERTILES_POWERUPS_3EXTRATURNS",
    "GAME_LETTERTILES_POWERUPS_DOUBLE",
    "GAME_LETTERTILES_POWERUPS_TRIPLE",
    "GAME_LETTERTILES_POWERUPS_FREEHINT",
    "GAME_LETTERTILES_POWERUPS_BLOCKERFREEZE",
    "GAME_LETTERTILES_POWERUPS_EXTRALETTER",
};

// Tile ids are unique for the whole run: a sprite left over from an earlier
// level can never find a new tile under its old id.
uint32_t g_nNextTileId = 1;

// Both entry points lie off the 800 px wide screen, which the tile logic takes as the sign of a
// deal and gives the long slide.
constexpr int kDealFromLeft = -50;
constexpr int kDealFromRight = 850;
constexpr int kShuffleSwaps = 100;
constexpr DWORD kArrangeLead = 1000 + 100;
constexpr DWORD kArrangeStep = 150;

// The first tile gets depth 705, the second 710. The gap of 5 leaves room for the shadow one below
// a tile and the power-up overlay one above it.
int TileDepth(int count) { return (count + 140) * 5; }

// A tile sprite not yet flagged for removal (Init flags the old ones).
bool IsLiveTileSprite(const CSprite* sprite)
{
    return sprite->GetId() == SPRITE_LETTER_TILE && sprite->m_pLogic && !(sprite->GetFlags() & SPRITE_DELETE);
}

// Finds a sprite by the tile id in its logic words, since swaps in the row change a tile's index
// but not its id. Gives null while the engine is not ready.
CSprite* FindTileSprite(uint32_t tileId)
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    if (!sprites)
        return nullptr;
    for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
        if (IsLiveTileSprite(sprite) &&
            static_cast<uint32_t>(sprite->m_pLogic->m_anParams[TILE_PARAM_TILE_ID]) == tileId)
            return sprite;
    return nullptr;
}

bool IsLetter(uint32_t letter) { return letter >= 'A' && letter <= 'Z'; }

bool IsMoving(const CLogic& logic)
{
    return logic.m_nState == TILE_STATE_MOVE_START || logic.m_nState == TILE_STATE_MOVING;
}
}  // namespace

const char* GetPowerupName(int kind) { return kind > 0 && kind < kPowerupKinds ? kPowerupNames[kind] : nullptr; }

// Power-up overlays are not removed here: their own logic drops them once it no longer finds their
// tile.
void CLetterGrid::RemoveTileSprites()
{
    RemoveSpritesById(SPRITE_LETTER_TILE, false);
    RemoveSpritesById(SPRITE_TILE_SHADOW, false);
}

// A slot count outside 0 to kMaxSlots is refused before anything is touched, so the old row stays.
bool CLetterGrid::Init(int slots, int x, int y, int width)
{
    if (slots < 0 || slots > kMaxSlots)
        return false;
    RemoveTileSprites();
    for (CLetterTile& tile : m_Tiles)
        tile = CLetterTile();
    m_nSlots = slots;
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHoveredSprite = m_nHoveredTile = 0;
    m_bInitialized = true;
    return true;
}

// The row falls back to its defaults, uninitialized and with no slots, so AddTile gives null until
// the next Init or Load.
void CLetterGrid::Release()
{
    RemoveTileSprites();
    *this = CLetterGrid();
}

bool CLetterGrid::CreateTileSprite(const CLetterTile& tile, int x, int y, int depth, int delay)
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    CSprite* sprite =
        sprites ? sprites->CreateSpriteByLogicName(SPRITE_LETTER_TILE, x, y, depth,
                                                   "LetterGridTileLogic", 0)
                : nullptr;
    if (!sprite || !sprite->m_pLogic)
        return false;
    sprite->SetImageSetByName("GAME_LETTERTILES_NORMAL", static_cast<int>(tile.m_nLetter));
    // The id must be set before the logic runs: the tile logic looks its record up by it and
    // returns at once when there is none.
    sprite->m_pLogic->m_anParams[TILE_PARAM_TILE_ID] = static_cast<intptr_t>(tile.m_nId);
    RunSpriteLogic(sprite);
    // Set after the first run, so that run has already made the shadow and the wait holds back
    // just the slide into the row.
    if (delay > 0)
        sprite->m_pLogic->m_nWait = delay;
    return true;
}

// The record is filled before its sprite is made, because the sprite's first logic run already
// looks for it. The new tile goes to the right end, and the others move over as the row is centred
// anew.
CLetterTile* CLetterGrid::AddTile(int letter, int delay)
{
    const int count = GetCount();
    if (!m_bInitialized || count >= m_nSlots)
        return nullptr;
    CLetterTile& tile = m_Tiles[count];
    tile = CLetterTile();
    tile.m_bUsed = true;
    tile.m_nLetter = static_cast<uint32_t>(letter);
    tile.m_nId = g_nNextTileId++;
    const int startX = g_nGameMode == GM_WORDDUEL ? kDealFromRight : kDealFromLeft;
    CreateTileSprite(tile, startX, m_nY, TileDepth(count + 1), delay);
    return &tile;
}

int CLetterGrid::GetCount() const
{
    int count = 0;
    for (int i = 0; i < m_nSlots; ++i)
        count += m_Tiles[i].m_bUsed ? 1 : 0;
    return count;
}

int CLetterGrid::CountPowerups() const
{
    int count = 0;
    for (int i = 0; i < m_nSlots; ++i)
        count += m_Tiles[i].m_bUsed && m_Tiles[i].m_nPowerup != POWERUP_NONE ? 1 : 0;
    return count;
}

int CLetterGrid::CountKind(int kind) const
{
    int count = 0;
    for (int i = 0; i < m_nSlots; ++i)
        count += m_Tiles[i].m_bUsed && m_Tiles[i].m_nPowerup == static_cast<uint32_t>(kind) ? 1 : 0;
    return count;
}

bool CLetterGrid::HasLetter(int letter, int* index) const
{
    for (int i = 0; i < m_nSlots; ++i)
        if (m_Tiles[i].m_bUsed && m_Tiles[i].m_nLetter == static_cast<uint32_t>(letter)) {
            if (index)
                *index = i;
            return true;
        }
    return false;
}

// The leftmost tile that matches letter, word mark and reservation wins. The index is written only
// on success.
bool CLetterGrid::FindTile(int letter, bool inWord, bool reserved, int* index) const
{
    for (int i = 0; i < m_nSlots; ++i) {
        const CLetterTile& t = m_Tiles[i];
        if (t.m_bUsed && t.m_nLetter == static_cast<uint32_t>(letter) && (t.m_nInWord != 0) == inWord &&
            (t.m_nReserved != 0) == reserved) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

// Unlike FindTile this ignores the reservation and takes a tile with whatever power-up it has.
bool CLetterGrid::FindPowerupTile(int letter, bool inWord, int* index) const
{
    for (int i = 0; i < m_nSlots; ++i) {
        const CLetterTile& t = m_Tiles[i];
        if (t.m_bUsed && t.m_nLetter == static_cast<uint32_t>(letter) && (t.m_nInWord != 0) == inWord &&
            t.m_nPowerup != POWERUP_NONE) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

// Centres the used tiles on m_nX. With four tiles 50 px apart around 400, slot 0 is at 0 - 100 +
// 400 + 25 = 325 and slot 3 at 475. The result depends on the tile count, so adding one tile
// shifts the place of the others. The slot is checked against the capacity, not against the tiles
// in use.
bool CLetterGrid::GetSlotPosition(int slot, int* x, int* y) const
{
    if (slot < 0 || slot >= m_nSlots)
        return false;
    const int count = GetCount();
    const int pitch = GetPitch();
    if (x)
        *x = slot * pitch - (count * pitch) / 2 + m_nX + pitch / 2;
    if (y)
        *y = m_nY;
    return true;
}

int CLetterGrid::GetPitch() const
{
    const int count = GetCount();
    if (count < 2)
        return kSlotPitch;
    // The outer tiles' centres may be the width less one tile apart. At width 372, seven tiles
    // give 324 / 6 = 54, held to 50; eight give 324 / 7 = 46, so they begin to overlap.
    return std::clamp((m_nWidth - kTileWidth) / (count - 1), 1, kSlotPitch);
}

uint32_t CLetterGrid::FindTopTileSpriteAt(int x, int y) const
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    if (!sprites)
        return 0;
    // The list runs in drawing order: the last tile found is drawn over the others.
    uint32_t top = 0;
    for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
        if (IsLiveTileSprite(sprite) && !(sprite->drawFlags & DRAW_HIDDEN) && IsPointNearSprite(sprite, x, y, 0, 0))
            top = sprite->m_nUniqueId;
    return top;
}

bool CLetterGrid::GetTilePosition(uint32_t id, int* x, int* y) const
{
    for (int i = 0; i < m_nSlots; ++i)
        if (m_Tiles[i].m_bUsed && m_Tiles[i].m_nId == id)
            return GetSlotPosition(i, x, y);
    return false;
}

// The buffer must hold the letters and the closing zero, or nothing is written.
bool CLetterGrid::GetLetters(char* out, int size) const
{
    const int count = GetCount();
    if (!m_bInitialized || !out || size < count + 1)
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<char>(m_Tiles[i].m_nLetter);
    out[count] = '\0';
    return true;
}

// Whole records are swapped, so id, power-up and word mark travel with the letter. Rows of three
// or fewer, and rows with a tile in motion, are left alone.
void CLetterGrid::Shuffle()
{
    const int count = GetCount();
    if (count <= 3 || IsAnyTileMoving())
        return;
    for (int i = 0; i < kShuffleSwaps; ++i) {
        const int a = RandomRange(0, count - 1), b = RandomRange(0, count - 1);
        if (a != b)
            std::swap(m_Tiles[a], m_Tiles[b]);
    }
    // No move duration is pending here, so the tile logic draws a random one per tile and they
    // land at different moments.
    SetSpriteLogicState(SPRITE_LETTER_TILE, TILE_STATE_MOVE_START);
    PlayShuffleSound();
}

bool CLetterGrid::CanArrangeWord(const char* word) const
{
    const int count = GetCount();
    // Counting stops at 21, one more than a row can hold, so an overlong word fails the length
    // test without being read to its end. A null word counts as length 0.
    const int length = word ? static_cast<int>(strnlen(word, kMaxSlots + 1)) : 0;
    return count >= 4 && !IsAnyTileMoving() && length >= 3 && length <= count;
}

// Brings the word's letters to the front of the row by swaps. For TACS and CAT, C is found in slot
// 2 and swapped with T, giving CATS; A and T then already stand right. The placed marks keep a
// doubled letter from taking the same tile twice.
bool CLetterGrid::ArrangeWord(const char* word)
{
    if (!CanArrangeWord(word))
        return false;
    const int count = GetCount();
    const int length = static_cast<int>(strnlen(word, kMaxSlots + 1));
    bool placed[kMaxSlots] = {};
    int added = 0;
    for (int i = 0; i < length; ++i) {
        int found = -1;
        for (int j = 0; j < count && found < 0; ++j)
            if (!placed[j] && m_Tiles[j].m_nLetter == static_cast<uint32_t>(static_cast<unsigned char>(word[i])))
                found = j;
        if (found < 0)
            continue;
        std::swap(m_Tiles[found], m_Tiles[i]);
        std::swap(placed[found], placed[i]);
        placed[i] = true;
        // The tiles drop into the word 1100, 1250, 1400 ms from now and so on. The lead outlasts
        // the random move of up to 750 ms, as a tile looks at this time only while at rest.
        if (CSprite* sprite = FindTileSprite(m_Tiles[i].m_nId))
            sprite->m_pLogic->m_anParams[TILE_PARAM_ADD_TIME] = static_cast<intptr_t>(
                static_cast<DWORD>(g_nGameTime + kArrangeLead + kArrangeStep * static_cast<DWORD>(added)));
        ++added;
    }
    SetSpriteLogicState(SPRITE_LETTER_TILE, TILE_STATE_MOVE_START);
    PlayShuffleSound();
    return true;
}

bool CLetterGrid::AnyTileSprite(bool (*test)(const CLogic&)) const
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    if (!sprites)
        return false;
    for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
        if (IsLiveTileSprite(sprite) && test(*sprite->m_pLogic))
            return true;
    return false;
}

bool CLetterGrid::IsAnyTileMoving() const
{
    return AnyTileSprite(IsMoving);
}

// A pending add time counts as busy too, which covers the pause between a spelled word's tiles
// landing and dropping into the word area.
bool CLetterGrid::IsBusy() const
{
    return AnyTileSprite([](const CLogic& logic) { return IsMoving(logic) || logic.m_anParams[TILE_PARAM_ADD_TIME] != 0; });
}

bool CLetterGrid::IsDealing() const
{
    return AnyTileSprite([](const CLogic& logic) { return logic.m_nWait > 0; });
}

// Bounded by the array, not by the slots in play, so the record returned may be unused.
CLetterTile* CLetterGrid::GetTile(int index) { return index >= 0 && index < kMaxSlots ? &m_Tiles[index] : nullptr; }

// Id 0 means no tile and is what unused records carry. The pointer is to a slot: after a shuffle
// or arrangement another tile may stand there, so keep the id rather than the pointer.
CLetterTile* CLetterGrid::FindTileById(uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (int i = 0; i < m_nSlots; ++i)
        if (m_Tiles[i].m_bUsed && m_Tiles[i].m_nId == id)
            return &m_Tiles[i];
    return nullptr;
}

void CLetterGrid::SetHovered(uint32_t spriteId, uint32_t tileId)
{
    m_nHoveredSprite = spriteId;
    m_nHoveredTile = tileId;
}

// All 20 records are written, used or not, which keeps the block at a fixed size: 4 + 20 * 6 = 124
// values of four bytes are the 496 of kSaveSize. Read must take them in the same order.
bool CLetterGrid::Save(CSaveWriter& out) const
{
    out.PutFlag(m_bInitialized);
    out.PutInt(m_nSlots);
    out.PutInt(m_nX);
    out.PutInt(m_nY);
    for (const CLetterTile& t : m_Tiles) {
        out.PutFlag(t.m_bUsed);
        for (uint32_t word : {t.m_nLetter, t.m_nReserved, t.m_nPowerup, t.m_nInWord, t.m_nId})
            out.Put32(word);
    }
    return out.Ok();
}

bool CLetterGrid::Read(CSaveReader& in)
{
    m_bInitialized = in.GetFlag();
    m_nSlots = in.GetInt();
    m_nX = in.GetInt();
    m_nY = in.GetInt();
    for (CLetterTile& t : m_Tiles) {
        t.m_bUsed = in.GetFlag();
        t.m_nLetter = in.Get32();
        t.m_nReserved = in.Get32() != 0 ? 1 : 0;
        t.m_nPowerup = in.Get32();
        t.m_nInWord = in.Get32() != 0 ? 1 : 0;
        t.m_nId = in.Get32();
    }
    if (!in.Ok())
        return false;
    // Used records must fill the first slots, with letters, known kinds and
    // distinct ids: every later lookup by index or id relies on it.
    bool valid = m_nSlots >= 0 && m_nSlots <= kMaxSlots;
    // GetCount runs over m_nSlots records, so it may be called only once that number is known to
    // fit the array.
    const int count = valid ? GetCount() : 0;
    for (int i = 0; valid && i < kMaxSlots; ++i) {
        const CLetterTile& t = m_Tiles[i];
        if (!t.m_bUsed)
            continue;
        // A used record at or past the count betrays a gap: with slots 0 and 2 used the count is
        // 2, and slot 2 fails.
        valid = i < count && IsLetter(t.m_nLetter) && t.m_nPowerup < kPowerupKinds && t.m_nId != 0;
        for (int j = 0; valid && j < i; ++j)
            valid = m_Tiles[j].m_nId != t.m_nId;
    }
    if (!valid)
        in.Fail();
    return valid;
}

// The block is read into a row of its own first, so a bad one leaves the present row and its
// sprites untouched.
bool CLetterGrid::Load(CSaveReader& in)
{
    CLetterGrid read;
    if (!read.Read(in))
        return false;
    RemoveTileSprites();
    *this = read;
    uint32_t highestId = 0;
    for (const CLetterTile& t : m_Tiles)
        if (t.m_bUsed)
            highestId = std::max(highestId, t.m_nId);
    // New tiles must not repeat a loaded id, so numbering goes on above the highest one.
    g_nNextTileId = std::max(g_nNextTileId, highestId + 1);
    const int count = GetCount();
    // The records are already in place, as the tile logic run inside needs them. Position 0, 0
    // tells that logic to put the sprite straight into its slot instead of sliding it in.
    for (int i = 0; i < count; ++i)
        CreateTileSprite(m_Tiles[i], 0, 0, TileDepth(i + 1), 0);
    return true;
}
