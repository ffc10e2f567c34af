// The monkey: random clicks, pointer moves, keys (the debug keys too) and the
// play screen's commands, in a game of any mode started at any level, frame
// after frame. No input may crash the game, index out of range or leave its
// values outside the game's ranges. Every input begins where word play is
// open: the new game's first row is dealt at once and waited for in long
// frames before the first step, so that words, level ends and game overs
// are within an input's reach. An input's work is bounded in frames, so
// that every input runs well within a second even under the sanitizers:
// waits run the game's clock in long frames, and an input ends once its
// frames are spent (no step runs more than a word's keys or clicks); busy
// waits read a faster clock.
#include "fuzz/game/play/PlayMonkey.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzGame.h"
#include "game/play/LetterGrid.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Messages.h"

namespace {
const int kKeys[] = {VK_RETURN, VK_BACK, VK_SPACE, VK_HOME, VK_DELETE, VK_INSERT, VK_ESCAPE, VK_PAUSE, VK_UP,
                     VK_DOWN,   VK_LEFT, VK_RIGHT, 0x71,    0x72,      0x73,      0x75,      0x76,      0x77,
                     0x78,      'A',     'E',      'S',     'T',       'Q',       VK_CONTROL, VK_SHIFT};
const DWORD kCommands[] = {
    CMD_PLAY_ADD_SCORE, CMD_PLAY_QUIT,      CMD_PLAY_MENU,       CMD_PLAY_SET_STEP,    CMD_PLAY_STEP,
    CMD_PLAY_IDLE,      CMD_PLAY_METER_FULL, CMD_PLAY_STEP_LATER, CMD_PLAY_SUBMIT,     CMD_PLAY_CLEAR,
    CMD_PLAY_SHUFFLE,   CMD_PLAY_HINT,      CMD_PLAY_PANEL_GONE, CMD_PLAY_NEXT_LEVEL, CMD_PLAY_FREE_WORD,
    CMD_PLAY_BACKSPACE, CMD_PLAY_LAST_WORD, CMD_PLAY_DEBUG_KEYS, CMD_PLAY_POWER_CHEAT, CMD_PLAY_TIPS_CLOSED,
    CMD_BOX_CLOSED,     CMD_ACCEL_CTRL_E,   CMD_ACCEL_SAVE,      CMD_PLAY_CHEAT_GAME_OVER, CMD_HELP,
};

// A wait runs the game's clock in frames this long (the ticker's longest),
// and a busy wait (a box's fade) moves it on this much at every reading.
constexpr DWORD kWaitFrameMs = 100;
constexpr DWORD kBusyWaitStepMs = 50;
// The deal ends within this many of those frames: a main level's panes
// change in about two seconds, and its tiles come in within a tile's
// longest move.
constexpr size_t kMaxDealFrames = 40;
// At most this many steps of an input are played, in at most this many
// frames after the deal (a word, and a round's end waited out into the
// level-end panel), and at most this many of them move the play screen's
// step (each may start a level, which costs as much as many frames).
constexpr size_t kMaxSteps = 40;
constexpr size_t kMaxPlayFrames = 30;
constexpr int kMaxStepMoves = 1;
// No input runs more frames than this: the last step may add a whole word's
// clicks and keys (three frames a click), and the waits theirs. A step that
// waits on the game beyond it would cost seconds an input again.
constexpr size_t kMaxInputFrames = kMaxDealFrames + kMaxPlayFrames + 50;

bool MovesTheStep(DWORD command)
{
    return command == CMD_PLAY_SET_STEP || command == CMD_PLAY_STEP || command == CMD_PLAY_STEP_LATER ||
           command == CMD_PLAY_NEXT_LEVEL;
}

CHeadlessGame& Game() { return FuzzGame("fuzz_play_monkey"); }

void Wait(CHeadlessGame& game, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += kWaitFrameMs)
        game.Frame(kWaitFrameMs);
}

void Post(DWORD command, LPARAM lParam)
{
    PostMessageA(Game().Window(), WM_COMMAND, command, lParam);
}

bool IsWordPlayOpen()
{
    return g_nPlayStep == PLAYSTEP_PLAYING && CScriptedPlayer::IsRowInPlace();
}

// The new game's row dealt at once: each tile still waiting for its turn
// sets off now (a person waits seconds for the last), and the game's clock
// runs in its longest frames until the tiles rest in their slots and the
// level plays.
void DealTheRow(CHeadlessGame& game)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    for (size_t frame = 0; frame < kMaxDealFrames && !IsWordPlayOpen(); ++frame) {
        for (CSprite* sprite = sprites ? sprites->GetFirstSprite() : nullptr; sprite; sprite = sprites->GetNextSprite())
            if (sprite->GetId() == SPRITE_LETTER_TILE && sprite->m_pLogic)
                sprite->m_pLogic->m_nWait = 0;
        game.Frame(kWaitFrameMs);
    }
}

void NoteReach(SMonkeyReach& reach)
{
    reach.m_bWordAccepted |= g_WordArea.GetWordsAccepted() > 0;
    reach.m_bLevelEnd |= g_nPlayStep == PLAYSTEP_LEVEL_END;
    reach.m_bGameOver |= g_nPlayStep == PLAYSTEP_GAME_OVER;
}

// The values the game keeps in range whatever it was told.
void CheckInvariants()
{
    if (g_nLevel < 1 || g_nLevel > kMaxLevel || g_LetterGrid.GetCount() > CLetterGrid::kMaxSlots ||
        g_WordArea.GetLetterCount() > CWordArea::kMaxLetters || g_nHintsLeft < 0 || g_nFreeWords < 0)
        std::abort();
    auto* play = dynamic_cast<CPlayState*>(g_StateMgr.GetCurrentState());
    if (play && (play->GetStep() < 0 || play->GetStep() > PLAYSTEP_RESUME || play->GetStep() == 4))
        std::abort();
}
}  // namespace

void StartMonkeyGame()
{
    Game();
}

SMonkeyReach PlayMonkeyInput(const uint8_t* data, size_t size)
{
    SMonkeyReach reach;
    CHeadlessGame& game = Game();
    CScriptedPlayer hand(game);
    if (size < 1)
        return reach;
    game.SetClockStepPerRead(kBusyWaitStepMs);
    // Every frame of the input is counted, the scripted player's own among them.
    std::vector<double> frames;
    game.RecordFrameTimes(&frames);
    // A new game of the input's mode and level, started from whatever screen
    // the last input left up, as the mode-select screen starts one.
    // The player has been dealt no letter set yet: over thousands of inputs
    // the dealt sets pile up far beyond a person's, and every level start
    // would try ever more words before it found one not dealt before.
    g_UsedPuzzleWords.Clear();
    g_nGameMode = 1 + data[0] % 3;
    g_nStartLevel = 1 + (data[0] / 3) % 12;
    std::strcpy(g_szRacingName, "#vimbo");
    Post(CMD_NEW_GAME, 0);
    Wait(game, 200);
    DealTheRow(game);
    const size_t dealt = frames.size();
    int stepMoves = 0;
    for (size_t at = 1; at + 3 <= size && at < 3 * kMaxSteps && frames.size() - dealt < kMaxPlayFrames; at += 3) {
        const uint8_t op = data[at], a = data[at + 1], b = data[at + 2];
        const int x = a * 800 / 256, y = b * 600 / 256;
        switch (op % 8) {
        case 0: hand.Click(x, y); break;
        case 1: hand.MoveMouse(x, y); break;
        case 2: hand.PressKey(kKeys[a % (sizeof kKeys / sizeof kKeys[0])]); break;
        case 3: {
            const DWORD command = kCommands[a % (sizeof kCommands / sizeof kCommands[0])];
            if (!MovesTheStep(command) || stepMoves++ < kMaxStepMoves)
                Post(command, b % 16);
            break;
        }
        case 4: Wait(game, kWaitFrameMs * (1 + a % 8)); break;
        case 5: PostMessageA(game.Window(), WM_RBUTTONDOWN, 0, (y << 16) | x); break;
        case 6: hand.PressKey('A' + a % 26); break;
        default:
            // A word of a row in sight: the scripted player would otherwise
            // wait up to ten seconds of frames for a row still dealt in.
            if (CScriptedPlayer::IsRowInPlace())
                hand.PlayOneWord(b & 1);
            break;
        }
        game.Frame();
        CheckInvariants();
        NoteReach(reach);
    }
    Wait(game, 300);
    game.RecordFrameTimes(nullptr);
    CheckInvariants();
    NoteReach(reach);
    if (frames.size() > kMaxInputFrames)
        std::abort();
    return reach;
}
