// The registry of the game's sprite logics.
#include "game/play/LogicRegistry.h"

#include <cstring>

#include "game/play/EndPanels.h"
#include "game/play/LetterGrid.h"
#include "game/play/PlayLogics.h"
#include "game/play/PopupHints.h"
#include "game/play/ScoreNumberLogics.h"
#include "game/play/SignLogics.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/ExplodeEffect.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// The title tile and the logo's logics belong to the screens above the
// play screen, which hand them in (AddLogics).
const CLogicEntry kLogics[] = {
    {1, "AniCycle", AniCycle},
    {2, "DoNothing", DoNothing},
    {3, "AniCycleRemove", AniCycleRemove},
    {4, "DoNothingRemove", DoNothingRemove},
    {5, "AlphaCycle", AlphaCycle},
    {6, "FlyingObjectLogic", FlyingObjectLogic},
    {7, "PopupHintLogic", PopupHintLogic},
    {8, "PopupStaticHintLogic", PopupStaticHintLogic},
    {9, "LevelUpSignLogic", LevelUpSignLogic},
    {10, "GameOverSignLogic", GameOverSignLogic},
    {11, "GameOverSignShadowLogic", GameOverSignShadowLogic},
    {12, "AniAlphaForwardLogic", AniAlphaForwardLogic},
    {13, "SignLogic", SignLogic},
    {14, "FadeInOutSignLogic", FadeInOutSignLogic},
    {15, "AttentionFlashLogic", AttentionFlashLogic},
    {16, "AttentionContinueFlashLogic", AttentionContinueFlashLogic},
    {17, "FlashLogic", FlashLogic},
    {18, "FreeWordButtonLogic", FreeWordButtonLogic},
    {19, "HintButtonLogic", HintButtonLogic},
    {20, "NextLevelButtonLogic", NextLevelButtonLogic},
    {21, "BlockerFreezeLogic", BlockerFreezeLogic},
    {22, "TileFadeInLogic", TileFadeInLogic},
    {23, "WordPaneResetLogic", WordPaneResetLogic},
    {24, "HintLetterFadeInLogic", HintLetterFadeInLogic},
    {25, "TitleTileLogic", nullptr},
    {26, "DuelPaneResetLogic", DuelPaneResetLogic},
    {27, "BonusPlateLogic", BonusPlateLogic},
    {28, "LogoBallLogic", nullptr},
    {29, "LogoStarLogic", nullptr},
    {30, "LogoUrlLogic", nullptr},
    {31, "ScoreNumberLogic", ScoreNumberLogic},
    {32, "ScoreDigitLogic", ScoreDigitLogic},
    {33, "ScoreAlphaOutLogic", ScoreAlphaOutLogic},
    {34, "ScoreAlphaDestLogic", ScoreAlphaDestLogic},
    {35, "LetterGridTileLogic", LetterGridTileLogic},
    {36, "LetterGridTilePowerupLogic", LetterGridTilePowerupLogic},
    {37, "LetterGridTileHoverLogic", LetterGridTileHoverLogic},
    {38, "PuzzleViewLogic", PuzzleViewLogic},
    {39, "PuzzleViewFadeLogic", PuzzleViewFadeLogic},
    {40, "PuzzleViewFlashLogic", PuzzleViewFlashLogic},
    {41, "LevelEndPieceLogic", LevelEndPieceLogic},
    {42, "LevelEndHeaderLogic", LevelEndHeaderLogic},
    {43, "LevelEndBodyLogic", LevelEndBodyLogic},
    {44, "LevelEndBonusLogic", LevelEndBonusLogic},
    {45, "GameOverPieceLogic", GameOverPieceLogic},
    {46, "GameOverHeaderLogic", GameOverHeaderLogic},
    {47, "GameOverReasonLogic", GameOverReasonLogic},
    {48, "GameOverBodyLogic", GameOverBodyLogic},
    {49, "WordAreaMessageFadeInLogic", WordAreaMessageFadeInLogic},
    {50, "WordAreaMessageFadeOutLogic", WordAreaMessageFadeOutLogic},
    {51, "ExplodeImagePiecesLogic", ExplodeImagePiecesLogic},
};
}  // namespace

// Hands out the table itself, not a copy, so the pointer stays valid for the whole run and its
// rows can be walked by index from 0 to count - 1. The count is worked out from the array's size,
// so a row added to the table is included without a change here.
const CLogicEntry* GetLogicTable(int* count)
{
    // A caller that needs only the rows may pass null for the count.
    if (count)
        *count = static_cast<int>(sizeof kLogics / sizeof kLogics[0]);
    return kLogics;
}

namespace {
// Searches in order by exact, case-sensitive name, and the first match wins. With the default
// arguments of AddLogics the count is 0, so the null table is not read. Each entry within the
// count must have a name, since strcmp cannot take null.
LogicFunction FindScreenLogic(const char* name, const CLogicEntry* screenLogics, int screenCount)
{
    for (int i = 0; i < screenCount; ++i)
        if (std::strcmp(screenLogics[i].name, name) == 0)
            return screenLogics[i].function;
    // Null makes AddLogics leave the row out, the same as a matching entry whose function is null.
    return nullptr;
}
}  // namespace

// Goes through the built-in rows in order and registers each one that has a function. Four rows,
// such as TitleTileLogic, hold null and depend on the caller's table, so a call without one
// registers at most 47 of the 51.
int AddLogics(CEngineCore& core, const CLogicEntry* screenLogics, int screenCount)
{
    CLogicMgr* logics = GetLogicMgr(core);
    // Without a logic manager nothing can be registered, and the result is the same 0 as when
    // every row is skipped.
    if (!logics)
        return 0;
    int registered = 0;
    for (const CLogicEntry& entry : kLogics) {
        // The row's own function comes first; the caller's table is searched only for null rows.
        // An entry handed in under the name AniCycle therefore has no effect, nor does one whose
        // name the built-in table lacks.
        LogicFunction function = entry.function ? entry.function : FindScreenLogic(entry.name, screenLogics, screenCount);
        // The function is tested first, so Register is not called with null. A refused
        // registration is left out of the count, and the loop goes on with the next row.
        if (function && logics->Register(function, entry.name, 0))
            ++registered;
    }
    return registered;
}
