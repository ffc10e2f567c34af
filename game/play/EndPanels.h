// The level-end and game-over panels: pieces that fly in, then a header, a
// body of figures and (level end) the bonus line, each drawn into its frame
// and faded in, and a flashing prompt; the next click starts the next step.
#pragma once
#include <string>

class CLogicObject;

void LevelEndPieceLogic(CLogicObject* pObject);
void LevelEndHeaderLogic(CLogicObject* pObject);
void LevelEndBodyLogic(CLogicObject* pObject);
void LevelEndBonusLogic(CLogicObject* pObject);
void GameOverPieceLogic(CLogicObject* pObject);
void GameOverHeaderLogic(CLogicObject* pObject);
void GameOverReasonLogic(CLogicObject* pObject);
void GameOverBodyLogic(CLogicObject* pObject);

// The level-end panel's headline for the level that ended, and its size:
// the perfect one only for a level whose bonus is the perfect bonus.
std::string ChooseLevelEndHeadline(int* size);
// The texts of the panels, drawn into their frames from the blank copies;
// false when a frame or its copy is missing.
bool DrawLevelEndHeader();
bool DrawLevelEndBody();
bool DrawLevelEndBonus();
bool DrawGameOverBody();
// All three level-end texts again (after lost surfaces).
void RedrawLevelEndTexts();
// The split between the right-aligned names and the left-aligned values of
// a racing panel, from the width of the racers' names.
int PlaceLevelEndColumns(int namesWidth);
int PlaceGameOverColumns(int namesWidth);
// Every panel logic runs this first: a sprite told to leave fades out over
// 450 ms and is removed. True while it is leaving.
bool DismissPanelSprite(CLogicObject* pObject);

// Where a panel's flashing prompt stands (its centre) and where the game-over
// panel's figures are drawn (the centre of their frame).
struct SPanelPlace {
    int x, y;
};
SPanelPlace GetPromptPlace(bool gameOver);
SPanelPlace GetGameOverBodyPlace();

// The panels' sprite ids.
constexpr unsigned kPanelSpriteId = 905;
constexpr unsigned kPanelShadowSpriteId = 2701;
constexpr unsigned kPanelPromptSpriteId = 901;
