// The word splash: short animated sprites over a grid of points.
#include "game/play/Splash.h"

#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
constexpr uint32_t kSplashSprite = 2401;
constexpr int kSplashDepth = 1990;

// Rows: the first on the top edge, the last on the bottom edge.
int RowY(const RECT& rect, int row, int rows)
{
    if (row > 0 && row == rows - 1)
        return rect.bottom;
    return rect.top + row * ((rect.bottom - rect.top + 1) / rows);
}

// Columns: from the left edge, a single one at the centre.
int ColumnX(const RECT& rect, int column, int columns)
{
    if (columns == 1)
        return (rect.left + rect.right) / 2;
    return rect.left + column * ((rect.right - rect.left + 1) / columns);
}
}  // namespace

int SplashGrid(const RECT& rect, int rows, int columns)
{
    CSpriteMgr* sprites = g_EngineCore.IsReady() ? GetSpriteMgr(g_EngineCore) : nullptr;
    if (!sprites || rows < 1 || columns < 1)
        return 0;
    int made = 0;
    for (int row = 0; row < rows; ++row) {
        const int y = RowY(rect, row, rows);
        for (int column = 0; column < columns; ++column) {
            const int x = ColumnX(rect, column, columns);
            CSprite* splash =
                sprites->CreateSpriteByLogicName(kSplashSprite, x, y, kSplashDepth, "AniAlphaForwardLogic", 0);
            if (!splash)
                continue;
            splash->SetImageSetFirstFrame("GAME_SPLASH");
            splash->SetAnimationByName("GAME_FORWARD50", false);
            RunSpriteLogic(splash);
            ++made;
        }
    }
    return made;
}
