/*
 * Answers questions about a state id from one constant table that pairs the id with its name and a
 * flag for modal boxes. The three public functions share the lookup in Find and differ only in
 * what they make of a missing row. Nothing here changes at run time, so calls may come in any
 * order.
 */
#include "game/shell/StateIds.h"

namespace {
struct CStateName {
    int id;
    const char* name;
    bool box;
};

// A state added to EStateId needs a row here too; without one it is named "Unknown" and is neither
// a state id nor a box.
const CStateName kStates[] = {
    {STATE_LOGO, "LOGO", false},         {STATE_LOGO2, "LOGO2", false},
    {STATE_TITLE, "TITLE", false},       {STATE_PLAY, "PLAY", false},
    {STATE_MESSAGEBOX, "MESSAGEBOX", true}, {STATE_MENU, "MENU", true},
    {STATE_OPTIONS, "OPTIONS", true},    {STATE_SCORENAME, "SCORENAME", true},
    {STATE_SCORES, "SCORES", false},     {STATE_EMAILCAPTURE, "EMAILCAPTURE", true},
    {STATE_NETCHECK, "NETCHECK", true},  {STATE_NONET, "NONET", true},
    {STATE_SELECT, "SELECT", false},     {STATE_LOADING, "LOADING", false},
    {STATE_NOCOMM, "NOCOMM", true},      {STATE_GAMEPLAY, "GAMEPLAY", true},
    {STATE_DOWNLOAD, "DOWNLOAD", true},  {STATE_RACINGNAME, "RACINGNAME", true},
    {STATE_LEVEL, "LEVEL", true},        {STATE_DICTIONARY, "DICTIONARY", true},
    {STATE_CREATE, "CREATE", false},     {STATE_GETRACING, "GETRACING", true},
    {STATE_LOAD, "LOAD", true},          {STATE_NEWPACK, "NEWPACK", true},
    {STATE_SHARE, "SHARE", true},        {STATE_CLAIMTICKET, "CLAIMTICKET", true},
    {STATE_QUIT, "QUIT", true},          {STATE_SUBMITSUCCESS, "SUBMITSUCCESS", true},
    {STATE_SUBMITPACK, "SUBMITPACK", true}, {STATE_GETPACK, "GETPACK", true},
    {STATE_LEGALAGREE, "LEGALAGREE", true},
    {STATE_PICTUREPATH, "PICTUREPATH", true},
};

// The enum has gaps, such as 11 and 14, so the id is searched for and not used as an index; a gap
// gives nullptr.
const CStateName* Find(int id)
{
    for (const CStateName& state : kStates)
        if (state.id == id)
            return &state;
    return nullptr;
}
}  // namespace

const char* GetStateNameById(int id)
{
    const CStateName* state = Find(id);
    return state ? state->name : "Unknown";
}

bool IsStateId(int id)
{
    return Find(id) != nullptr;
}

bool IsBoxState(int id)
{
    const CStateName* state = Find(id);
    return state && state->box;
}
