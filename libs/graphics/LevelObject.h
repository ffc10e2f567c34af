// The object records of a level plane: each one read and checked from the
// level bytes, then made into a world sprite filed in the plane's grids.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "libs/graphics/LevelFormat.h"
#include "platform/win32/Win32Types.h"

class CEngineCore;
class CSpriteGridSet;

struct SLevelObject {
    std::array<uint8_t, LevelFormat::kObjectFixedSize> m_Fixed{};
    std::string m_sName, m_sLogic, m_sImageSet, m_sAnimation;

    uint32_t Word(size_t offset) const { return ReadLe32(m_Fixed.data() + offset); }
    LONG Long(size_t offset) const { return static_cast<LONG>(Word(offset)); }
};

// The record's length, or 0 when it runs past the data or a text is too long.
size_t ParseLevelObject(const SLevelBytes& level, size_t offset, SLevelObject& object);

// Makes the record's sprite and files it; a record outside the world or
// without a known logic is skipped (true). False when the sprite cannot be
// made, started or filed.
bool PlaceLevelObject(CEngineCore* core, const SLevelObject& object, LONG worldWidth, LONG worldHeight,
                      CSpriteGridSet& grids);
