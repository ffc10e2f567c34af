// The sign logics that sprites are made with by name: signs that fade in,
// wait for the player and fade out, the level-up and game-over signs, and
// an object that flies along a motion.
#pragma once

class CLogicObject;

// The words a sign's or flying object's creator fills in its logic record.
enum ESignParam {
    SIGN_PARAM_COMMAND = 0,     // posted when above 0 (SignLogic, FlyingObjectLogic)
    SIGN_PARAM_LPARAM = 1,
    SIGN_PARAM_FADE_START = 2,  // FadeInOutSignLogic's fade in, on the game clock
    SIGN_PARAM_FADE_END = 3,
    SIGN_PARAM_LINKED = 4,      // the shadow's sign (its unique id)
    FLY_PARAM_MOTION = 5,       // an owned CMotion*, freed when the sprite ends
    FLY_PARAM_START = 6,        // game time at which the motion starts
    FLY_PARAM_DURATION = 7,     // ms
};

void SignLogic(CLogicObject* pObject);
void FadeInOutSignLogic(CLogicObject* pObject);
void LevelUpSignLogic(CLogicObject* pObject);
void GameOverSignLogic(CLogicObject* pObject);
void GameOverSignShadowLogic(CLogicObject* pObject);
void FlyingObjectLogic(CLogicObject* pObject);
