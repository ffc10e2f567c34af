// The score-number logics that sprites are made with by name: a number of
// digit sprites that spin when the value changes, and the two rising or
// gliding numbers that fade out.
#pragma once

class CLogicObject;

// The words a creator fills in.
enum EScoreParam {
    SCORE_PARAM_VALUE = 0,   // ScoreNumberLogic: the value, changed at will
    SCORE_PARAM_DIGITS = 1,  // and its digit count (1 to kMaxScoreDigits)
    SCORE_PARAM_START = 0,   // ScoreAlpha*Logic: start and end on the game clock
    SCORE_PARAM_END = 1,
    SCORE_PARAM_FROM_X = 2,
    SCORE_PARAM_FROM_Y = 3,
    SCORE_PARAM_TO_X = 4,
    SCORE_PARAM_TO_Y = 5,
};
// The number's text holds 32 characters with its end.
constexpr int kMaxScoreDigits = 31;
constexpr int kScoreDigitSprite = 502;
constexpr int kScoreDigitIdle = 90002;

void ScoreNumberLogic(CLogicObject* pObject);
void ScoreDigitLogic(CLogicObject* pObject);
void ScoreAlphaOutLogic(CLogicObject* pObject);
void ScoreAlphaDestLogic(CLogicObject* pObject);
