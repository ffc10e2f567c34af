// The engine core's factories for the sprite, object, logic and animation
// managers and the level, and their accessors. This game loads no level
// data, so its level stays empty with the screen as its view.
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
