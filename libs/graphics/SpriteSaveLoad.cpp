// The save and load passes of sprites, logic objects, logic records and
// animation players, and of whole sprite trees (see SpriteSaveLoad.h).
#include "libs/graphics/SpriteSaveLoad.h"

#include <cmath>
#include <memory>

#include "libs/core/EngineCore.h"
#include "libs/graphics/Ani.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SaveStream.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteSound.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// The logic parameter words the stream carries; the last two stay with the logic.
constexpr int kSavedParams = 80;
// A speed factor outside this range is not one an animation can have.
constexpr float kMaxSpeed = 1000.0f;

// The passes that read or write records.
bool HasFields(int mode) { return mode == SAVELOAD_SAVE || mode == SAVELOAD_LOAD || mode == SAVELOAD_CHECK; }

// Runs a record's field list in a pass that has one: run(fields, scratch),
// where the check pass asks for a scratch object to read into. False when a
// field failed.
template <class Run>
bool RunFields(CSaveStream& stream, int mode, Run run)
{
    // Prepare and resolve only turn links into ids and back, so they have no record here: the
    // stream stays untouched and the step counts as done.
    if (!HasFields(mode)) return true;
    // The check pass reads exactly as a load does. Only the flag handed to run differs, and it
    // sends the values into a throwaway object.
    CSaveFields fields(stream, mode != SAVELOAD_SAVE);
    run(fields, mode == SAVELOAD_CHECK);
    return fields.IsOk();
}

// The check pass is left out on purpose: a trial read must not run a logic, whose effects on the
// game could not be taken back when a later record fails.
bool IsPassMode(int mode)
{
    return mode == SAVELOAD_PREPARE || mode == SAVELOAD_SAVE || mode == SAVELOAD_LOAD || mode == SAVELOAD_RESOLVE;
}

// The state a main logic sees during a pass's call.
int PassState(int mode)
{
    switch (mode) {
    case SAVELOAD_PREPARE: return LOGIC_STATE_SAVE_PREPARE;
    case SAVELOAD_SAVE: return LOGIC_STATE_SAVE;
    case SAVELOAD_LOAD: return LOGIC_STATE_LOAD;
    default: return LOGIC_STATE_LOAD_RESOLVE;
    }
}

// Id 0 stands for no link, and ObjectOf turns it back into null without a lookup.
uint32_t UniqueIdOf(const CLogicObject* object) { return object ? object->m_nUniqueId : 0; }

CLogicObject* ObjectOf(const CEngineCore* core, uint32_t uniqueId)
{
    CSpriteMgr* sprites = core && uniqueId != 0 ? GetSpriteMgr(*core) : nullptr;
    return sprites ? sprites->FindObject(uniqueId) : nullptr;
}

// Used for both the old and the current drawn state, so a field added here lengthens the object
// record in two places.
void Drawn(CSaveFields& fields, LONG& x, LONG& y, RECT& rect, LONG& width, LONG& height, LONG& marker)
{
    fields.Word(x);
    fields.Word(y);
    fields.Rect(rect);
    fields.Word(width);
    fields.Word(height);
    fields.Word(marker);
}

// A parent comes before its children: a root with sprites 1 and 2, where 1 has a child 3, gives
// root, 1, 3, 2. A child that is not a sprite is skipped together with everything below it.
void CollectTree(CSprite* sprite, std::vector<CSprite*>& all)
{
    if (!sprite) return;
    all.push_back(sprite);
    for (CLogicObject* child : sprite->GetChildren())
        if (child->Type() == CSprite::kType) CollectTree(static_cast<CSprite*>(child), all);
}

// The list is built once per save or load, so the passes visit the same sprites in the same order.
// Those sprites must stay alive until the last pass ends, and a root that is also another root's
// child would appear twice.
std::vector<CSprite*> Flatten(const std::vector<CSprite*>& roots)
{
    std::vector<CSprite*> all;
    for (CSprite* root : roots) CollectTree(root, all);
    return all;
}

// One pass runs over the whole list before the next begins, and the first sprite that fails stops
// it.
bool RunPass(CSaveStream& stream, const std::vector<CSprite*>& all, int mode)
{
    for (CSprite* sprite : all)
        if (!sprite->SaveLoad(&stream, mode, 0, 0)) return false;
    return true;
}

// The records carry no mark of which sprite they belong to, so a different count means they cannot
// be matched up and is refused before any record is read.
bool ReadCount(CSaveStream& stream, size_t expected)
{
    CSaveFields header(stream, true);
    uint32_t count = 0;
    header.Word(count);
    return header.IsOk() && count == expected;
}
}  // namespace

// A link crosses the stream as an id: prepare fills it in, save and load carry it, resolve looks
// the object up again. The owned object is passed on to last and in every mode, so its data
// follows the logic's own.
bool CLogic::SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB)
{
    if (!stream) return false;
    if (mode == SAVELOAD_PREPARE) m_nLinkedId = UniqueIdOf(m_pLinked);
    if (mode == SAVELOAD_RESOLVE) m_pLinked = ObjectOf(m_pCore, m_nLinkedId);
    // A temporary logic takes the record, so this one keeps its values. The owned object is then
    // asked below to do its own check.
    if (mode == SAVELOAD_CHECK && !CLogic(m_pCore, m_nId).SaveLoad(stream, SAVELOAD_LOAD, argA, argB)) return false;
    if (mode == SAVELOAD_SAVE || mode == SAVELOAD_LOAD) {
        CSaveFields fields(*stream, mode == SAVELOAD_LOAD);
        fields.Word(m_nState);
        fields.Word(m_nWait);
        fields.Word(m_nSkip);
        for (int i = 0; i < kSavedParams; ++i) fields.Word(m_anParams[i]);
        fields.Word(m_nLinkedId);
        // A size without a buffer behind it is saved as none.
        uint32_t size = m_pBuffer ? m_nBufferSize : 0;
        // The size goes ahead of the bytes, as the load has to know how much to allocate before it
        // reads them.
        fields.Word(size);
        if (fields.IsLoading() && fields.IsOk()) {
            // The size has just come from the stream, so it is tested before any memory is
            // allocated for it.
            if (!fields.Fits(size)) return false;
            // Size 0 drops the buffer held so far. Buffer and size are set together because the
            // save relies on the pair to know how many bytes to write.
            m_pBuffer.reset(size > 0 ? new uint8_t[size] : nullptr);
            m_nBufferSize = size;
        }
        fields.Bytes(m_pBuffer.get(), size);
        if (!fields.IsOk()) return false;
    }
    if (!m_pOwnedObject) return true;
    // An owned object without a save interface fails every pass. In a save that already happens
    // during prepare, so no record has been written by then.
    auto* owned = dynamic_cast<ISaveLoadable*>(m_pOwnedObject.get());
    return owned && owned->SaveLoad(*stream, mode, argA, argB);
}

// The same calls write and read, so their order is the record layout. Adding, removing or moving a
// line here makes streams saved before unreadable.
void CLogicObject::SaveLoadFields(CSaveFields& fields)
{
    COldDrawn& old = m_OldDrawn;
    Drawn(fields, old.drawnX, old.drawnY, old.drawnRect, old.drawnWidth, old.drawnHeight, old.drawnMarker);
    fields.Name(m_sName);
    fields.Word(m_nWordBeforeMasks);
    for (uint32_t* mask : {&m_dwCategoryMask, &m_dwHitByMask, &m_dwTouchMask, &m_dwFourthMask}) fields.Word(*mask);
    fields.Word(m_nLimit1);
    fields.Word(m_nLimit2);
    fields.Word(m_nWordAfterLimits);
    fields.Word(m_nStartX);
    fields.Word(m_nStartY);
    fields.Word(m_nStartDepth);
    fields.Word(m_nWordAfterStart);
    for (int& word : m_anCombat) fields.Word(word);
    fields.Rect(m_rcThirdBox);
    fields.Rect(m_rcBodyBox);
    fields.Rect(m_rcReachBox);
    for (intptr_t& word : m_anGeneral) fields.Word(word);
    fields.Word(drawOffsetX);
    fields.Word(drawOffsetY);
    // Only a load is tested. The check pass loads as well, so a bad offset is found on the scratch
    // object before a live one takes it.
    if (fields.IsLoading() && !(IsDrawableOffset(drawOffsetX) && IsDrawableOffset(drawOffsetY))) fields.Fail();
    Drawn(fields, drawnX, drawnY, drawnRect, drawnWidth, drawnHeight, drawnMarker);
    fields.Word(drawFlags);
    fields.Word(blinkCountdown);
    fields.Word(blinkPeriod);
    fields.Word(m_nEffectParam2);
    fields.Word(m_nEffectMode);
    fields.Word(m_nEffectEnable);
    fields.Rect(clip);
    fields.Word(m_nId);
    // Whether the object is in the sprite manager's list is the manager's to say, not the stream's.
    const uint32_t listing = m_nFlags & SPRITE_UNLISTED;
    fields.Word(m_nFlags);
    // In a save this changes nothing. In a load the bit read from the stream is replaced by the
    // one from before: an unlisted object stays unlisted even when the saved flags say otherwise.
    m_nFlags = (m_nFlags & ~SPRITE_UNLISTED) | listing;
    fields.Word(m_nSavedLinkId);

    CLogicMgr* logics = m_pCore ? GetLogicMgr(*m_pCore) : nullptr;
    std::string names[3];
    const std::unique_ptr<CLogic>* slots[3] = {&m_pHitLogic, &m_pTouchLogic, &m_pThirdLogic};
    for (int i = 0; i < 3; ++i) {
        // Names are gathered only when writing. A slot without a valid logic keeps its empty name,
        // which LoadLogicSlots skips.
        if (!fields.IsLoading() && *slots[i] && (*slots[i])->IsValid()) {
            names[i] = logics ? logics->FindName(slots[i]->get()) : std::string();
            // A slot whose function has no registered name could not be loaded again.
            if (names[i].empty()) fields.Fail();
        }
        // A name is written even when it is empty, so that three are present in every record and
        // the reader stays in step.
        fields.Name(names[i]);
    }
    // The setters also run on the scratch object of a check, so a name that cannot be set refuses
    // the tree before the load pass starts.
    if (fields.IsLoading() && fields.IsOk() && !LoadLogicSlots(names)) fields.Fail();
}

// An empty name leaves its slot as it is.
bool CLogicObject::LoadLogicSlots(const std::string (&names)[3])
{
    // The setters must stay in the order of the slots in SaveLoadFields, since only the index ties
    // a name to its slot.
    bool (CLogicObject::*setters[3])(const char*) = {&CLogicObject::SetHitLogicByName,
                                                     &CLogicObject::SetTouchLogicByName,
                                                     &CLogicObject::SetThirdLogicByName};
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        if (!names[i].empty() && !(this->*setters[i])(names[i].c_str())) ok = false;
    return ok;
}

// The object's fields come first, then the call of the logic, then the logic's record. A failed
// field does not stop the sequence; it is remembered and makes the final result false. An object
// without a valid logic fails in every mode.
bool CLogicObject::SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB)
{
    if (!stream) return false;
    if (mode == SAVELOAD_PREPARE) m_nSavedLinkId = UniqueIdOf(m_pLinked);
    if (mode == SAVELOAD_RESOLVE) m_pLinked = ObjectOf(m_pCore, m_nSavedLinkId);
    const bool ok = RunFields(*stream, mode, [this](CSaveFields& fields, bool scratch) {
        scratch ? CLogicObject(m_pCore, m_nId, m_nFlags).SaveLoadFields(fields) : SaveLoadFields(fields);
    });
    if (!m_pLogic || !m_pLogic->IsValid()) return false;
    if (IsPassMode(mode)) {
        // The logic sees the pass in its state; unless it moved on, its own state comes back.
        const int oldState = m_pLogic->m_nState, passState = PassState(mode);
        // With state 5 before a save, the logic runs once in the save state and gets 5 back, so
        // the record written below holds 5. If the logic sets 7 during the call, 7 stays and is
        // saved.
        m_pLogic->m_nState = passState;
        RunLogic();
        if (m_pLogic && m_pLogic->m_nState == passState) m_pLogic->m_nState = oldState;
    }
    // The pointer is tested again because the logic's own run may have removed it.
    return m_pLogic && m_pLogic->SaveLoad(stream, mode, argA, argB) && ok;
}

bool CAnimPlayer::SaveLoad(CSaveStream* stream, int mode, intptr_t /*argA*/, intptr_t /*argB*/)
{
    if (!stream) return false;
    // A copy does the reading, so the live player keeps its animation and position whatever the
    // stream holds.
    if (mode == SAVELOAD_CHECK) return CAnimPlayer(*this).SaveLoad(stream, SAVELOAD_LOAD, 0, 0);
    if (mode != SAVELOAD_SAVE && mode != SAVELOAD_LOAD) return true;
    const bool loading = mode == SAVELOAD_LOAD;
    CAniMgr* anis = m_pCore ? GetAniMgr(*m_pCore) : nullptr;
    CSaveFields fields(*stream, loading);
    fields.Word(m_nIndex);
    fields.Word(m_nWait);
    fields.Word(m_nWaitUnitMs);
    fields.Flag(m_bStopped);
    fields.Flag(m_bValueOnce);
    fields.Word(m_nValue);
    fields.Word(m_nReported);
    fields.Float(m_fSpeed);
    // The animation is stored by name, as a pointer means nothing in a later run. One that is held
    // under no name fails the save, since no load could find it.
    std::string name = !loading && anis && m_pAni ? anis->FindName(m_pAni) : std::string();
    if (!loading && m_pAni && name.empty()) fields.Fail();
    fields.Name(name);
    if (!loading || !fields.IsOk()) return fields.IsOk();

    // Only the two wait units exist, and a speed beyond reason would overflow the waits.
    m_nWaitUnitMs = m_nWaitUnitMs != 0 ? 1 : 0;
    // The finite test is needed as well as the range: NaN compares false with both limits and
    // would pass them.
    if (!std::isfinite(m_fSpeed) || m_fSpeed <= 0.0f || m_fSpeed > kMaxSpeed) return false;
    // A name the animation manager does not know leaves the animation as it is.
    if (const CAni* found = name.empty() || !anis ? nullptr : anis->Find(name.c_str())) m_pAni = found;
    // The old record may belong to another animation, so it is dropped before the loaded index is
    // applied. Without an animation it stays null.
    m_pRecord = nullptr;
    if (m_pAni) GotoRecord(m_nIndex);
    return true;
}

// The image is stored as set name, frame number and a flag, and looked up again on load. A sound
// goes by name as well.
void CSprite::SaveLoadFields(CSaveFields& fields)
{
    fields.Word(m_nSavedFrame);
    fields.Word(m_nFrame);
    if (fields.IsLoading() && !(CImageSet::IsFrameNumber(m_nSavedFrame) && CImageSet::IsFrameNumber(m_nFrame)))
        fields.Fail();
    // Kept apart from the set name, so that a sprite which had a set but showed no image comes
    // back the same way.
    bool showsImage = m_pImage != nullptr;
    fields.Flag(showsImage);
    std::string setName = m_pImageSet ? m_pImageSet->GetName() : std::string();
    std::string soundName = SpriteSoundName(m_pCore, m_pSound);
    fields.Name(setName);
    fields.Name(soundName);
    if (!fields.IsLoading() || !fields.IsOk()) return;

    CImageSetMgr* sets = m_pCore ? m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    // No name, no manager or an unknown set all leave the sprite without set and image; the load
    // itself does not fail for it.
    m_pImageSet = sets && !setName.empty() ? sets->FindSet(setName) : nullptr;
    m_pImage = m_pImageSet && showsImage ? m_pImageSet->GetImage(m_nFrame) : nullptr;
    // Cleared first, so that an empty name means no sound instead of keeping the old one.
    m_pSound = nullptr;
    if (!soundName.empty()) SetSoundByName(soundName.c_str());
}

// The record order is animation player, sprite fields, then the object part with its logic. A
// failure in the first two returns before the logic is run.
bool CSprite::SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB)
{
    if (!stream || !m_AnimPlayer.SaveLoad(stream, mode, argA, argB)) return false;
    const bool ok = RunFields(*stream, mode, [this](CSaveFields& fields, bool scratch) {
        scratch ? CSprite(m_pCore, m_nId, m_nFlags).SaveLoadFields(fields) : SaveLoadFields(fields);
    });
    if (!ok) return false;
    return CLogicObject::SaveLoad(stream, mode, argA, argB);
}

// Prepare covers the whole list before the first record is written, so all link ids are current by
// then. After a failure the stream may already hold the count and some records.
bool SaveSpriteTree(CSaveStream& stream, const std::vector<CSprite*>& roots)
{
    const std::vector<CSprite*> all = Flatten(roots);
    CSaveFields header(stream, false);
    uint32_t count = static_cast<uint32_t>(all.size());
    header.Word(count);
    return header.IsOk() && RunPass(stream, all, SAVELOAD_PREPARE) && RunPass(stream, all, SAVELOAD_SAVE);
}

bool LoadSpriteTree(CSaveStream& stream, const std::vector<CSprite*>& roots)
{
    const std::vector<CSprite*> all = Flatten(roots);
    // Only a tree whose every record would load is loaded, from the same bytes again.
    CRecordingReadStream checked(stream);
    // With three sprites in the stream and two in the tree this ends at the count, before the load
    // pass has touched a sprite.
    if (!ReadCount(checked, all.size()) || !RunPass(checked, all, SAVELOAD_CHECK)) return false;
    CMemorySaveStream bytes(checked.TakeBytes());
    // The count is read again only to step past it. Resolve waits until all records are loaded, as
    // it needs the link ids they bring.
    return ReadCount(bytes, all.size()) && RunPass(bytes, all, SAVELOAD_LOAD) && RunPass(bytes, all, SAVELOAD_RESOLVE);
}
