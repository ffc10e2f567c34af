// The one registry of the game's sprite logics: every logic name with its
// number, registered with the engine's logic manager at start-up.
#pragma once
#include "libs/graphics/Logic.h"

class CEngineCore;

struct CLogicEntry {
    int number;
    const char* name;
    LogicFunction function;  // null for a logic of a screen this game does not have yet
};

// The 51 logics in registration order.
const CLogicEntry* GetLogicTable(int* count);
// Registers every logic of the table that the game has; the number
// registered. The screens above the play screen hand in the functions of
// their own logics (by the table's names), which this library cannot see.
int AddLogics(CEngineCore& core, const CLogicEntry* screenLogics = nullptr, int screenCount = 0);
