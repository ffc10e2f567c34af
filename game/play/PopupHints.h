// The first-game pop-up hints: the pictures that explain a control or a
// panel during the first games of a mode, at a fixed place or at the mouse.
#pragma once
#include <cstdint>

class CLogicObject;

enum EPopupHintSprite : uint32_t { SPRITE_STATIC_HINT = 1301, SPRITE_HOVER_HINT = 1302 };
constexpr int kPopupHintDepth = 2120;
constexpr const char* kPopupHintSet = "GAME_POPUPHINTS";
// The hint picture that stays longer and counts clicks later.
constexpr int kLongHintFrame = 10;

// A hint at a fixed place: fades in, holds for 12 s (frame 10: 17 s) and
// leaves at a click on it, or at any click once 5 s (12 s) have passed; it
// leaves too, or never shows, once the play screen no longer wants it.
void PopupStaticHintLogic(CLogicObject* pObject);
// A hint that follows the mouse: leaves at any input, after 16 s, or when
// the mouse moves 33 px away from where it was made.
void PopupHintLogic(CLogicObject* pObject);
// Where the hint of a fixed place with the frame shows (its centre): beside
// what it names, pointing at it, and over no control. Hint 1 stands under
// the word list as high as the list is.
struct SHintPlace {
    int x, y;
};
SHintPlace GetStaticHintPlace(int frame);
// Makes a hidden hint sprite with the frame, whose logic first runs after
// waitMs; false when the sprite cannot be made.
bool CreatePopupHint(uint32_t spriteId, int frame, int x, int y, int waitMs);
