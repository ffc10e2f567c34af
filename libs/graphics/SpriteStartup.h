// The engine core's factories for the sprite, object, logic and animation
// managers, and their accessors. This game loads no level, so the level's
// slot holds an empty stand-in that only makes the engine complete.
#pragma once

class CAniMgr;
class CEngineCore;
class CLogicMgr;
class CObjectMgr;
class CSpriteMgr;

// Before CEngineCore::Init.
void RegisterSpriteManagers(CEngineCore& core);
CSpriteMgr* GetSpriteMgr(const CEngineCore& core);
CObjectMgr* GetObjectMgr(const CEngineCore& core);
CLogicMgr* GetLogicMgr(const CEngineCore& core);
CAniMgr* GetAniMgr(const CEngineCore& core);
