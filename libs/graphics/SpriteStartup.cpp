// The sprite side of the engine core's start-up (see SpriteStartup.h).
#include "libs/graphics/SpriteStartup.h"

#include "libs/core/EngineCore.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/Level.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteMgr.h"

namespace {
// Supplies the engine core with a way to build each sprite-side manager and gives typed access to
// what it holds. Make fits any constructor that takes the core to the factory signature and leaves
// the new object to its caller. Each accessor casts to the class registered for its slot, so the
// two must be changed together.
template <class T>
CEngineObject* Make(CEngineCore& core)
{
    return new T(&core);
}
}  // namespace

void RegisterSpriteManagers(CEngineCore& core)
{
    core.SetManagerFactory(ENGINE_MGR_SPRITES, &Make<CSpriteMgr>);
    core.SetManagerFactory(ENGINE_MGR_OBJECTS, &Make<CObjectMgr>);
    core.SetManagerFactory(ENGINE_MGR_LOGICS, &Make<CLogicMgr>);
    core.SetManagerFactory(ENGINE_MGR_ANIS, &Make<CAniMgr>);
    core.SetManagerFactory(ENGINE_MGR_LEVEL, &Make<CLevel>);
}

CSpriteMgr* GetSpriteMgr(const CEngineCore& core) { return core.GetManagerAs<CSpriteMgr>(ENGINE_MGR_SPRITES); }
CObjectMgr* GetObjectMgr(const CEngineCore& core) { return core.GetManagerAs<CObjectMgr>(ENGINE_MGR_OBJECTS); }
CLogicMgr* GetLogicMgr(const CEngineCore& core) { return core.GetManagerAs<CLogicMgr>(ENGINE_MGR_LOGICS); }
CAniMgr* GetAniMgr(const CEngineCore& core) { return core.GetManagerAs<CAniMgr>(ENGINE_MGR_ANIS); }
