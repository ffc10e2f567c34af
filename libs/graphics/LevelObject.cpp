// Object records of a level plane (see LevelObject.h).
#include "libs/graphics/LevelObject.h"

#include <algorithm>
#include <memory>

#include "libs/graphics/BucketGrid.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"

using namespace LevelFormat;

namespace {
// A box or clip rectangle whose left and right are both 0 means none.
RECT ReadBox(const SLevelObject& object, size_t offset)
{
    // Top and bottom are not looked at: 0, 5, 0, 9 also counts as no box.
    const RECT box{object.Long(offset), object.Long(offset + 4), object.Long(offset + 8), object.Long(offset + 12)};
    return box.left == 0 && box.right == 0 ? NoBox() : box;
}

// Consecutive record words into the given main-logic parameter words.
void ReadParams(const SLevelObject& object, size_t offset, CLogic& logic, std::initializer_list<int> params)
{
    for (int param : params) {
        logic.m_anParams[param] = object.Long(offset);
        offset += 4;
    }
}

void ApplyWords(const SLevelObject& object, CSprite& sprite)
{
    // The record's flags are added to those already set, so SPRITE_WORLD and whatever Init set
    // survive.
    sprite.SetFlags(sprite.GetFlags() | object.Word(kObjectFlagsAt));
    sprite.drawFlags = object.Word(kObjectDrawFlagsAt);
    // The first six combat words lie together at offsets 52 to 72; the last two stand apart at 252
    // and 256.
    for (int i = 0; i < 6; ++i) sprite.m_anCombat[i] = object.Long(kObjectCombat1At + 4 * i);
    sprite.m_anCombat[6] = object.Long(kObjectCombat7At);
    sprite.m_anCombat[7] = object.Long(kObjectCombat7At + 4);
    sprite.m_rcThirdBox = ReadBox(object, kObjectThirdBoxAt);
    sprite.m_rcBodyBox = ReadBox(object, kObjectBodyBoxAt);
    sprite.m_rcReachBox = ReadBox(object, kObjectReachBoxAt);
    sprite.clip = ReadBox(object, kObjectClipAt);
    sprite.m_anGeneral[0] = object.Long(kObjectGeneralAt);
    sprite.m_anGeneral[1] = object.Long(kObjectGeneralAt + 4);
    sprite.m_dwCategoryMask = object.Word(kObjectCategoryAt);
    sprite.m_dwHitByMask = object.Word(kObjectHitByAt);
    // A limit of 0 in the record leaves the sprite's own value in place.
    if (const LONG limit = object.Long(kObjectLimit1At)) sprite.m_nLimit1 = limit;
    if (const LONG limit = object.Long(kObjectLimit2At)) sprite.m_nLimit2 = limit;

    // Needs a sprite whose Init has succeeded, as the logic is used without a check.
    CLogic& logic = *sprite.m_pLogic;
    ReadParams(object, kObjectParam0At, logic, {0});
    ReadParams(object, kObjectParams50At, logic, {50, 51, 52, 53, 54, 55, 56, 57});
    ReadParams(object, kObjectParams15At, logic, {15, 16, 17, 18, 19, 20, 21, 22});
    // The list follows the record's order, not the parameters': the words at 204, 208, 212 and 216
    // go to parameters 1, 3, 2 and 4.
    ReadParams(object, kObjectParams1324At, logic, {1, 3, 2, 4});
    ReadParams(object, kObjectParams78At, logic, {7, 8});
    ReadParams(object, kObjectParams3637At, logic, {36, 37});
    ReadParams(object, kObjectParams4041At, logic, {40, 41});
    // CLogic::Init zeroes the wait and the skip count, so these can be set only after the logic
    // was initialised.
    logic.m_nWait = object.Long(kObjectWaitAt);
    logic.m_nSkip = object.Long(kObjectSkipAt);
}
}  // namespace

// Copies the fixed part, then cuts the four texts that follow it back to back. A good record is at
// least 284 bytes long, so 0 is free to mean failure; text lengths 5, 4, 0 and 0 give 293. After a
// failure the object may be partly filled.
size_t ParseLevelObject(const SLevelBytes& level, size_t offset, SLevelObject& object)
{
    if (!level.Has(offset, kObjectFixedSize)) return 0;
    std::copy_n(level.m_pData + offset, kObjectFixedSize, object.m_Fixed.begin());
    std::string* texts[] = {&object.m_sName, &object.m_sLogic, &object.m_sImageSet, &object.m_sAnimation};
    size_t at = offset + kObjectFixedSize;
    for (int i = 0; i < 4; ++i) {
        const uint32_t length = object.Word(kObjectTextLengthsAt + 4 * i);
        // The length is checked before the text is touched, and at moves on only by checked
        // lengths, so it never passes the end of the data.
        if (length > kMaxObjectText || !level.Has(at, length)) return 0;
        texts[i]->assign(reinterpret_cast<const char*>(level.m_pData + at), length);
        at += length;
    }
    return at - offset;
}

bool PlaceLevelObject(CEngineCore* core, const SLevelObject& object, LONG worldWidth, LONG worldHeight,
                      CSpriteGridSet& grids)
{
    const LONG x = object.Long(kObjectXAt), y = object.Long(kObjectYAt);
    const CLogic* logic = object.m_sLogic.empty() ? nullptr : FindLogicTemplate(core, object.m_sLogic.c_str());
    // The far edges are outside: a world 1000 wide takes x from 0 to 999. Such records return true
    // so that one of them does not count as a failure.
    if (x < 0 || y < 0 || x >= worldWidth || y >= worldHeight || !logic) return true;

    // The unique_ptr deletes the sprite on each early return below, until release gives it up.
    auto sprite = std::make_unique<CSprite>(core, object.Word(0), 0);
    if (!sprite->Init(x, y, object.Long(kObjectDepthAt), logic)) return false;
    sprite->SetFlags(sprite->GetFlags() | SPRITE_WORLD);
    if (!object.m_sImageSet.empty()) {
        const uint32_t frame = object.Word(kObjectFrameAt);
        if (frame == kFirstFrame)
            sprite->SetImageSetFirstFrame(object.m_sImageSet.c_str());
        else
            sprite->SetImageSetByName(object.m_sImageSet.c_str(), static_cast<int>(frame));
    }
    if (!object.m_sAnimation.empty()) {
        // The animation's name also selects the sound.
        sprite->SetAnimationByName(object.m_sAnimation.c_str(), false);
        sprite->SetSoundByName(object.m_sAnimation.c_str());
    }
    if (!object.m_sName.empty()) sprite->m_sName = object.m_sName;
    // Comes after Init, which creates the state it writes to, and before filing, so the sprite is
    // filed with its final words.
    ApplyWords(object, *sprite);
    if (!grids.FileSprite(sprite.get())) return false;
    sprite.release();  // the sprite manager holds it now
    return true;
}
