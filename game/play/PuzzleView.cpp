// The puzzle view: choosing and decoding its picture, cutting it, handing
// out pieces, the complete-picture fade and flash, and its save block.
#include "game/play/PuzzleView.h"

#include <cstring>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureDatabase.h"
#include "game/play/SaveStream.h"
#include "game/play/SoundCues.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/SpriteQueries.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/LogFile.h"
#include "libs/core/ShuffleBag.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

// Turns a picture from a pack or the database into a cut jigsaw and shows it through three
// sprites: the view with its pieces, the complete picture and a short flash. Init must succeed
// before LoadPicture, which chooses and decodes a picture, notes it by id and pack name, and has
// the grid cut it. At a round's end StartFade sets up the hidden complete picture, its logic
// function reveals it with the flash, and CoverAll covers the pieces beneath and lets it fade
// away. Save and Load carry the picture's id, its names and the grid, so the picture is looked up
// and decoded afresh.
CPuzzleView g_PuzzleView;

namespace {

constexpr const char* kViewSet = "GAME_PUZZLEVIEW_SPRITE";
constexpr const char* kPictureSet = "GAME_PUZZLEVIEW_PICTURE";
constexpr const char* kFlashSet = "GAME_PUZZLEVIEW_FLASH";
// The variant is added to the base id: views use 3001 to 3004 and complete pictures 3005 to 3008.
// A fifth variant would give a view the id 3005, which belongs to the player's complete picture.
constexpr uint32_t kViewSpriteId = 3000;
constexpr uint32_t kPictureSpriteId = 3004;
constexpr uint32_t kFlashSpriteId = 1701;
constexpr int kViewDepth = 10;
constexpr int kPictureDepth = 11;
constexpr int kLastVariant = 4;
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr int kOpponentWidth = 160;
constexpr int kOpponentHeight = 120;
constexpr DWORD kLeaveMs = 650;
constexpr DWORD kFlashWaitMs = 50;
constexpr int kFlashTranslucency = 40;
// Both name sizes include the terminating zero. Save and Read must pass the same ones.
constexpr size_t kPictureNameSize = 64;
constexpr size_t kPackNameSize = 510;
// Picks before the picture of the level before is taken again (when it is the only one).
constexpr int kChoiceTries = 8;

// The complete picture's logic words and states.
enum EPictureParam { PARAM_START, PARAM_DURATION, PARAM_VARIANT, PARAM_LEAVE };
// A waiting picture is hidden until its start time, a shown one stays until CoverAll moves it on,
// and a leaving one fades and then removes itself.
enum EPictureState { PICTURE_WAITING = 1, PICTURE_SHOWN = 2, PICTURE_LEAVING = 3 };
enum EFlashParam { PARAM_CREATED };
enum EFlashState { FLASH_WAITING = 1, FLASH_SHOWN = 2 };

CImageSetMgr* Sets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}

// The live sprite of a type id (one flagged for removal does not count).
CSprite* FindLiveSprite(uint32_t typeId)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CSprite* sprite = sprites ? sprites->FindByTypeId(typeId) : nullptr;
    return sprite && !(sprite->GetFlags() & SPRITE_DELETE) ? sprite : nullptr;
}

// Elapsed since a time of the game clock, wrap-safe; negative before it.
int Since(intptr_t time)
{
    // The unsigned difference survives the clock's wrap: from 0xFFFFFFF0 to 0x10 it is 32, and a
    // time 100 ms ahead gives -100. Times must lie less than 2^31 ms apart for the sign to hold.
    return static_cast<int>(g_nGameTime - static_cast<DWORD>(time));
}

// Translucency 0 clears the translucent flag and so draws the sprite solid; the leaving picture
// runs from 0 up to 255.
void Show(CLogicObject* object, int translucency)
{
    object->drawFlags &= ~DWORD(DRAW_HIDDEN);
    object->alpha = translucency;
    if (translucency > 0)
        object->drawFlags |= DRAW_TRANSLUCENT;
    else
        object->drawFlags &= ~DWORD(DRAW_TRANSLUCENT);
}

// A disabled pack counts as absent, so a picture kept by that pack's name is not found until the
// pack is enabled again.
CPictureMgr* EnabledPackNamed(const std::string& uniqueName)
{
    for (int i = 0; i < g_PackMgr.GetPackCount(); ++i) {
        CPictureMgr* pack = g_PackMgr.GetPack(i);
        if (pack && pack->IsEnabled() && pack->GetUniqueName() == uniqueName)
            return pack;
    }
    return nullptr;
}

}  // namespace

bool CPuzzleView::Init(int x, int y, int variant)
{
    // Release runs while m_nVariant still holds the former variant, since that number names the
    // view sprite to remove.
    Release();
    m_bInitialized = false;
    if (!TakeImages(variant))
        return false;
    m_nX = x;
    m_nY = y;
    m_nVariant = variant;
    m_bInitialized = true;
    return true;
}

// Takes the two images the view works with: the one its sprite shows and the one that holds the
// decoded picture. The variant is the index in both sets, and an unknown variant gives null for
// both.
bool CPuzzleView::TakeImages(int variant)
{
    CImageSetMgr* sets = Sets();
    const bool known = variant >= kPlayerVariant && variant <= kLastVariant;
    m_pViewImage = known && sets ? sets->GetImage(kViewSet, variant) : nullptr;
    m_pPictureImage = known && sets ? sets->GetImage(kPictureSet, variant) : nullptr;
    if (!m_pViewImage)
        LogPrintf("CPuzzleView::Init() - Can't get puzzle view sprite image!\n");
    else if (!m_pPictureImage)
        LogPrintf("CPuzzleView::Init() - Can't get puzzle view picture image!\n");
    return m_pViewImage && m_pPictureImage;
}

// Gives up the picture, its cut and the view sprite, but keeps the place, the variant, the images
// and m_bInitialized, so LoadPicture can start with it and go on. The record of the last shown
// picture stays too, or the next level could repeat it. A complete-picture sprite is not touched
// here.
void CPuzzleView::Release()
{
    // Variant 0 means that no place was ever taken, so there is no view sprite to remove.
    if (m_nVariant != 0)
        RemoveSpritesById(kViewSpriteId + static_cast<uint32_t>(m_nVariant), true);
    m_bHasPicture = false;
    m_bFromPack = false;
    m_nPictureId = 0;
    m_sPictureName.clear();
    m_sPackName.clear();
    m_Grid.Release();
}

int CPuzzleView::GetPictureId() const
{
    return m_bHasPicture ? m_nPictureId : 0;
}

// The id alone does not settle it: the pack must match as well. A null pack stands for the
// database, which is recorded as an empty pack name.
bool CPuzzleView::IsLastShown(const CPicture* picture, const CPictureMgr* pack) const
{
    if (!m_bHasLastShown || !picture || picture->m_nId != m_nLastShownId)
        return false;
    return pack ? pack->GetUniqueName() == m_sLastShownPack : m_sLastShownPack.empty();
}

// Null, when no picture comes or all eight tries fail, sends LoadPicture on to the database.
CPicture* CPuzzleView::PickPackPicture(CxImage& image)
{
    for (int tries = 0; tries < kChoiceTries; ++tries) {
        CPicture* picture = g_PackMgr.GetRandomPicture();
        if (!picture)
            return nullptr;
        // With a single picture in the packs the repeat is accepted at once, as another draw could
        // only bring the same one.
        if (IsLastShown(picture, PackHolding(picture)) && g_PackMgr.GetPictureCount() > 1) {
            --picture->m_nUseCount;  // passed over, not used
            continue;
        }
        if (g_PackMgr.LoadPlayablePicture(picture, image))
            return picture;
    }
    return nullptr;
}

// Works in three stages: random picks, then the slots in order, then the last shown picture. The
// random picks may keep hitting pictures that do not decode, so the walk through the slots makes
// sure that a usable one is found.
CPicture* CPuzzleView::PickDatabasePicture(CxImage& image)
{
    for (int tries = 0; tries < kChoiceTries; ++tries) {
        CPicture* picture = g_PictureMgr.GetRandomPicture(kPictureWidth, kPictureHeight);
        // Leaving the loop and not the method keeps the two later stages in play.
        if (!picture)
            break;
        if (IsLastShown(picture, nullptr)) {
            --picture->m_nUseCount;  // passed over, not used
            continue;
        }
        if (g_PictureMgr.LoadImage(picture, image, kPictureWidth, kPictureHeight))
            return picture;
    }
    if (CPicture* next = NextDecodingPicture(image))
        return next;
    // Only the picture of the level before is left: it is shown again.
    CPicture* last = m_bHasLastShown && m_sLastShownPack.empty() ? g_PictureMgr.FindPicture(m_nLastShownId) : nullptr;
    if (!last || !g_PictureMgr.LoadImage(last, image, kPictureWidth, kPictureHeight))
        return nullptr;
    // This picture was found by its id and not by a random pick, so the use that a pick counts is
    // added by hand.
    ++last->m_nUseCount;
    return last;
}

CPicture* CPuzzleView::NextDecodingPicture(CxImage& image)
{
    for (int i = 0; i < g_PictureMgr.GetSlotCount(); ++i) {
        CPicture* picture = g_PictureMgr.GetSlot(i);
        // Decoding comes last in the condition, so that invalid slots and the last shown picture
        // cost no decoding.
        if (!picture->IsValid() || IsLastShown(picture, nullptr) ||
            !g_PictureMgr.LoadImage(picture, image, kPictureWidth, kPictureHeight))
            continue;
        ++picture->m_nUseCount;  // chosen, as a random pick counts
        return picture;
    }
    return nullptr;
}

// Runs after every stage of PickDatabasePicture has failed. True lets LoadPicture choose once
// more; there is no second restoration in the same call, so a database that still yields nothing
// ends in failure.
bool CPuzzleView::RestoreDamagedDatabase()
{
    // Only the game's own database file is put right, never a pack.
    if (!g_PictureMgr.IsValid() || g_PictureMgr.IsPack() || g_PictureMgr.GetPath().empty())
        return false;
    LogPrintf("CPuzzleView::LoadPicture() - No picture of the database decodes; it is restored\n");
    return RestorePictureDatabase(g_PictureMgr, g_PictureMgr.GetPath());
}

// Searches by the picture's address, not its id. Null means that no pack holds it.
CPictureMgr* CPuzzleView::PackHolding(const CPicture* picture) const
{
    for (int i = 0; i < g_PackMgr.GetPackCount(); ++i)
        if (CPictureMgr* pack = g_PackMgr.GetPack(i); pack && pack->IndexOf(picture) >= 0)
            return pack;
    return nullptr;
}

// A null pack marks a database picture and leaves both names empty. The names are cut to 63 and
// 509 characters, which fit the save fields with their terminating zero.
void CPuzzleView::TakePicture(CPicture* picture, CPictureMgr* pack)
{
    m_bHasPicture = true;
    m_nPictureId = picture->m_nId;
    m_bFromPack = pack != nullptr;
    m_sPackName = pack ? pack->GetUniqueName().substr(0, kPackNameSize - 1) : std::string();
    m_sPictureName = pack ? pack->GetPackName().substr(0, kPictureNameSize - 1) : std::string();
}

bool CPuzzleView::ShowDecoded(CxImage& image)
{
    if (m_nVariant == kPlayerVariant)
        return m_pPictureImage->LoadFromKitImage(image);
    CxImage small;
    // The smaller copy goes into an image of its own, so the caller's decoded picture keeps its
    // full size.
    return image.Resample(kOpponentWidth, kOpponentHeight, CXIMAGE_RESAMPLE_NEAREST, &small) &&
           m_pPictureImage->LoadFromKitImage(small);
}

// Serves Restore and Recreate: it decodes the same picture again without counting a use or
// changing the record. It fails when there is no picture, when its pack is gone or disabled, or
// when the id is no longer found.
bool CPuzzleView::DecodeAgain()
{
    // Found again by its names: a pack may have gone since.
    CPictureMgr* pack = m_bFromPack ? EnabledPackNamed(m_sPackName) : nullptr;
    CPicture* picture = !m_bHasPicture              ? nullptr
                        : m_bFromPack ? (pack ? pack->FindPicture(m_nPictureId) : nullptr)
                                      : g_PictureMgr.FindPicture(m_nPictureId);
    CxImage image;
    const bool decoded = picture && (m_bFromPack ? g_PackMgr.LoadPlayablePicture(picture, image)
                                                 : g_PictureMgr.LoadImage(picture, image, kPictureWidth, kPictureHeight));
    return decoded && ShowDecoded(image);
}

bool CPuzzleView::CreateViewSprite()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CSprite* sprite = sprites ? sprites->CreateSpriteByLogicName(kViewSpriteId + static_cast<uint32_t>(m_nVariant), m_nX,
                                                                 m_nY, kViewDepth, "PuzzleViewLogic", 0)
                              : nullptr;
    if (!sprite)
        return false;
    sprite->SetImageSetByName(kViewSet, m_nVariant);
    m_nSpriteId = sprite->m_nUniqueId;
    return true;
}

void CPuzzleView::ShowGrid()
{
    // The pieces are drawn first, then the sprite's logic is run at once, so the sprite leaves its
    // new state without waiting for the next pass.
    m_Grid.Update();
    if (CSprite* sprite = FindLiveSprite(kViewSpriteId + static_cast<uint32_t>(m_nVariant)))
        RunSpriteLogic(sprite);
}

bool CPuzzleView::LoadPicture(int columns, int rows)
{
    if (!m_bInitialized)
        return false;
    // The former picture has to go first, because TakePicture and Build fill the same fields and
    // grid.
    Release();
    CxImage image;
    // Packs are asked only when custom pictures are switched on; if they give nothing, the
    // database steps in.
    CPicture* picture = g_bShowCustom ? PickPackPicture(image) : nullptr;
    CPictureMgr* pack = picture ? PackHolding(picture) : nullptr;
    if (!picture)
        picture = PickDatabasePicture(image);
    if (!picture && RestoreDamagedDatabase())
        picture = PickDatabasePicture(image);
    if (!picture) {
        LogPrintf("CPuzzleView::LoadPicture() - No picture to show!\n");
        return false;
    }
    // The choice counted one use; being shown counts another.
    ++picture->m_nUseCount;
    TakePicture(picture, pack);
    // Recorded before the picture is shown, so one that decodes but cannot be shown is passed over
    // next time too.
    m_bHasLastShown = true;
    m_nLastShownId = picture->m_nId;
    m_sLastShownPack = m_sPackName;
    // The order matters: the decoded picture must be in the picture image before Build works with
    // it. The chain stops at the first failure, and Release below then undoes whatever was done.
    const bool ok = ShowDecoded(image) && CreateViewSprite() &&
                    m_Grid.Build(GetDisplay(g_EngineCore), m_pViewImage, m_pPictureImage, columns, rows);
    if (!ok) {
        LogPrintf("CPuzzleView::LoadPicture() - Can't show the picture!\n");
        Release();
        return false;
    }
    ShowGrid();
    return true;
}

void CPuzzleView::Update()
{
    m_Grid.Update();
}

// Gives the side one random piece. Covered pieces go first; only when none is left is a piece
// taken from the other side. False when the side already has everything or there is nothing to
// take.
bool CPuzzleView::GivePiece(int side)
{
    if (!IsReady() || (side != PIECE_PLAYER && side != PIECE_OPPONENT) || m_Grid.GetPercent(side) >= 100)
        return false;
    // With 3 pieces still covered the source is PIECE_COVERED; with none, a piece for the player
    // comes from the opponent's.
    const int from = m_Grid.CountState(PIECE_COVERED) > 0 ? PIECE_COVERED
                                                           : side == PIECE_PLAYER ? PIECE_OPPONENT : PIECE_PLAYER;
    if (m_Grid.CountState(from) == 0)
        return false;
    const int pieces = m_Grid.GetPieceCount(), columns = m_Grid.GetColumns();
    // Drawing indexes from a bag, rather than rolling a number each time, avoids trying the same
    // piece twice, so one pass over the pieces is enough to meet a matching one.
    CShuffleBag bag;
    if (!bag.Init(0, pieces - 1))
        return false;
    for (int draw = 0; draw < pieces; ++draw) {
        const int i = bag.Draw(-1, false);
        if (i < 0)
            break;
        // The index runs along the rows: with 6 columns, piece 13 is column 1, row 2.
        if (m_Grid.GetPieceState(i % columns, i / columns) == from) {
            m_Grid.SetPieceState(i % columns, i / columns, side, true);
            return true;
        }
    }
    return false;
}

// Prepares the complete picture; start is a time of the game clock, not a delay. An earlier
// picture sprite of this variant is removed first, so that FindLiveSprite in CoverAll meets the
// new one.
bool CPuzzleView::StartFade(DWORD start, DWORD duration)
{
    if (!m_bInitialized)
        return false;
    const uint32_t id = kPictureSpriteId + static_cast<uint32_t>(m_nVariant);
    RemoveSpritesById(id, true);
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CSprite* sprite =
        sprites ? sprites->CreateSpriteByLogicName(id, m_nX, m_nY, kPictureDepth, "PuzzleViewFadeLogic", 0) : nullptr;
    if (!sprite || !sprite->m_pLogic)
        return false;
    sprite->SetImageSetByName(kPictureSet, m_nVariant);
    // Hidden until PuzzleViewFadeLogic sees the start time reached; otherwise it would cover the
    // puzzle while it is still being played.
    sprite->drawFlags |= DRAW_HIDDEN;
    CLogic& logic = *sprite->m_pLogic;
    logic.m_anParams[PARAM_START] = static_cast<intptr_t>(start);
    logic.m_anParams[PARAM_DURATION] = static_cast<intptr_t>(duration);
    logic.m_anParams[PARAM_VARIANT] = m_nVariant;
    logic.m_nState = PICTURE_WAITING;
    return true;
}

// Needs the sprite made by StartFade; without a live one it returns false and leaves the pieces as
// they are.
bool CPuzzleView::CoverAll(DWORD delay)
{
    CSprite* picture = m_bInitialized ? FindLiveSprite(kPictureSpriteId + static_cast<uint32_t>(m_nVariant)) : nullptr;
    if (!picture || !picture->m_pLogic)
        return false;
    for (int r = 0; r < m_Grid.GetRows(); ++r)
        for (int c = 0; c < m_Grid.GetColumns(); ++c)
            m_Grid.SetPieceState(c, r, PIECE_COVERED, false);
    // The covered pieces are drawn while the complete picture is solid, so the fade uncovers a
    // view that is already cleared.
    m_Grid.Update();
    // Also brings out a picture that was still waiting; since the state then skips PICTURE_SHOWN,
    // that one gets no flash.
    Show(picture, 0);
    // With a delay of 500 the picture stays solid for 500 ms and is gone 1150 ms from now.
    picture->m_pLogic->m_anParams[PARAM_LEAVE] = static_cast<intptr_t>(g_nGameTime + delay);
    picture->m_pLogic->m_nState = PICTURE_LEAVING;
    return true;
}

// Refills the images the view already holds, whereas Recreate first takes new ones. The picture
// must be decoded before the grid redraws from it.
bool CPuzzleView::Restore()
{
    if (!IsReady() || !DecodeAgain() || !m_Grid.RecreateWorkImage())
        return false;
    m_Grid.Update();
    return true;
}

bool CPuzzleView::Recreate()
{
    if (!m_bInitialized)
        return false;
    // The image pointers are replaced before anything draws, as the old ones may no longer stand
    // for the current images.
    if (!TakeImages(m_nVariant) || !IsReady())
        return false;
    if (CSprite* sprite = FindLiveSprite(kViewSpriteId + static_cast<uint32_t>(m_nVariant)))
        sprite->SetImageSetByName(kViewSet, m_nVariant);
    // The grid drops its old work image before Attach gives it the new images. Attach is used in
    // place of Build because the pieces must keep their states.
    m_Grid.ForgetWorkImage();
    if (!DecodeAgain() || !m_Grid.Attach(GetDisplay(g_EngineCore), m_pViewImage, m_pPictureImage))
        return false;
    ShowGrid();
    return true;
}

// The order of the fields is the save format and must match Read step by step. Names are written
// only for a pack picture, behind a flag; a database picture needs just its id.
bool CPuzzleView::Save(CSaveWriter& out) const
{
    out.PutFlag(m_bInitialized);
    out.PutInt(m_nX);
    out.PutInt(m_nY);
    out.PutInt(m_nVariant);
    out.PutInt(GetPictureId());
    m_Grid.Save(out);
    const bool names = m_bFromPack;
    out.PutFlag(names);
    if (names) {
        out.PutText(m_sPictureName.c_str(), kPictureNameSize);
        out.PutText(m_sPackName.c_str(), kPackNameSize);
    }
    return out.Ok();
}

// Expects m_sPackName from Read. Whatever picture is found goes through TakePicture, so a
// replacement's own id and names are what the next save writes.
bool CPuzzleView::FindSavedPicture(int id, bool fromPack, CxImage& image)
{
    if (fromPack) {
        CPictureMgr* pack = EnabledPackNamed(m_sPackName);
        CPicture* picture = pack ? pack->FindPicture(id) : nullptr;
        if (picture && g_PackMgr.LoadPlayablePicture(picture, image)) {
            TakePicture(picture, pack);
            return true;
        }
        if ((picture = g_PackMgr.GetRandomPicture()) && g_PackMgr.LoadPlayablePicture(picture, image)) {
            // The replacement may come from another pack than the saved one, so its pack is looked
            // up.
            TakePicture(picture, PackHolding(picture));
            return true;
        }
    }
    CPicture* picture = g_PictureMgr.FindPicture(id);
    // An id that is unknown or does not decode gives way to one random pick; if that does not
    // decode either, loading fails.
    if (!picture || !g_PictureMgr.LoadImage(picture, image, kPictureWidth, kPictureHeight))
        picture = g_PictureMgr.GetRandomPicture(kPictureWidth, kPictureHeight);
    if (!picture || !g_PictureMgr.LoadImage(picture, image, kPictureWidth, kPictureHeight))
        return false;
    TakePicture(picture, nullptr);
    return true;
}

// Leaves m_bInitialized false even on success: only Load sets it, once the picture is really on
// show. The place, variant and names are taken over only after all checks have passed.
bool CPuzzleView::Read(CSaveReader& in, CSavedPicture* saved)
{
    Release();
    m_bInitialized = false;
    const bool initialized = in.GetFlag();
    const int x = in.GetInt(), y = in.GetInt(), variant = in.GetInt(), id = in.GetInt();
    if (!in.Ok() || !m_Grid.Load(in))
        return false;
    const bool names = in.GetFlag();
    // The zeroed buffers make both names empty when the block holds none.
    char pictureName[kPictureNameSize] = {}, packName[kPackNameSize] = {};
    if (names) {
        in.GetText(pictureName, sizeof pictureName, kPictureNameSize);
        in.GetText(packName, sizeof packName, kPackNameSize);
    }
    // A view that was shown holds the cut of its picture.
    if (!in.Ok() || (initialized && (variant < kPlayerVariant || variant > kLastVariant || !m_Grid.IsInitialized()))) {
        // Marks the reader itself as failed, so that whoever goes on reading the same save learns
        // of it through Ok.
        in.Fail();
        m_Grid.Release();
        return false;
    }
    if (saved)
        *saved = CSavedPicture{initialized, id, names};
    // A view saved before it was set up is a valid block, so this is a success with nothing to
    // show.
    if (!initialized) {
        m_Grid.Release();
        return true;
    }
    m_nX = x;
    m_nY = y;
    m_nVariant = variant;
    m_sPictureName = pictureName;
    m_sPackName = packName;
    return true;
}

bool CPuzzleView::Read(CSaveReader& in)
{
    return Read(in, nullptr);
}

bool CPuzzleView::Load(CSaveReader& in)
{
    CSavedPicture saved;
    if (!Read(in, &saved))
        return false;
    if (!saved.m_bShown)
        return true;
    CxImage image;
    // Images come first, because ShowDecoded writes into them; Attach comes last, because it joins
    // the loaded piece states to the finished images.
    const bool shown = TakeImages(m_nVariant) && FindSavedPicture(saved.m_nId, saved.m_bFromPack, image) &&
                       ShowDecoded(image) && CreateViewSprite() &&
                       m_Grid.Attach(GetDisplay(g_EngineCore), m_pViewImage, m_pPictureImage);
    if (!shown) {
        LogPrintf("CPuzzleView::Load() - Can't show the saved picture!\n");
        Release();
        return false;
    }
    m_bInitialized = true;
    ShowGrid();
    return true;
}

void PuzzleViewLogic(CLogicObject* pObject)
{
    if (pObject && pObject->m_pLogic && pObject->m_pLogic->m_nState == LOGIC_STATE_NEW)
        pObject->m_pLogic->m_nState = 1;
}

// The picture appears solid in one step at its start time, together with the flash and the sound;
// only its leaving is gradual.
void PuzzleViewFadeLogic(CLogicObject* pObject)
{
    CLogic* logic = pObject ? pObject->m_pLogic.get() : nullptr;
    if (!logic)
        return;
    if (logic->m_nState == PICTURE_WAITING && Since(logic->m_anParams[PARAM_START]) >= 0) {
        Show(pObject, 0);
        logic->m_nState = PICTURE_SHOWN;
        const int variant = static_cast<int>(logic->m_anParams[PARAM_VARIANT]);
        CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
        // The flash takes the picture's place, one depth number higher, and starts hidden. If it
        // cannot be made, the picture and the sound still come.
        if (CSprite* flash = sprites ? sprites->CreateSpriteByLogicName(kFlashSpriteId, pObject->x, pObject->y,
                                                                        pObject->m_nDepth + 1, "PuzzleViewFlashLogic", 0)
                                     : nullptr) {
            flash->SetImageSetByName(kFlashSet, variant);
            flash->drawFlags |= DRAW_HIDDEN;
            if (flash->m_pLogic) {
                flash->m_pLogic->m_anParams[PARAM_CREATED] = static_cast<intptr_t>(g_nGameTime);
                flash->m_pLogic->m_nState = FLASH_WAITING;
            }
        }
        PlayPhotoFlashSound(variant != CPuzzleView::kPlayerVariant);
    } else if (logic->m_nState == PICTURE_LEAVING) {
        // Negative while CoverAll's delay still runs, which leaves the picture solid. At 325 ms,
        // half of 650, the translucency is about 127.
        const int since = Since(logic->m_anParams[PARAM_LEAVE]);
        if (since >= static_cast<int>(kLeaveMs))
            pObject->SetFlags(pObject->GetFlags() | SPRITE_DELETE);
        else if (since >= 0)
            Show(pObject, Interpolate(0, static_cast<int>(kLeaveMs), 0, 255, since));
    }
}

void PuzzleViewFlashLogic(CLogicObject* pObject)
{
    CLogic* logic = pObject ? pObject->m_pLogic.get() : nullptr;
    if (!logic)
        return;
    // The shown state is tested before the waiting one, so the pass that reveals the flash does
    // not delete it: it stays visible until the next pass.
    if (logic->m_nState == FLASH_SHOWN) {
        pObject->SetFlags(pObject->GetFlags() | SPRITE_DELETE);
    } else if (logic->m_nState == FLASH_WAITING && Since(logic->m_anParams[PARAM_CREATED]) >= static_cast<int>(kFlashWaitMs)) {
        Show(pObject, kFlashTranslucency);
        logic->m_nState = FLASH_SHOWN;
    }
}
