// The whole game run in the test's process on a scripted clock, frame by
// frame through the game manager, and a scripted player that plays it as a
// person would: it reads the letter row, finds dictionary words in its
// letters and types them (letter keys and Enter) or clicks their tiles and
// the Submit button, through the window's message queue.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/Win32Types.h"

class CHeadlessGame {
public:
    static constexpr DWORD kFrameMs = 16;

    // Starts the game, skips the logo and starts a main game from the title
    // and the mode select as a player would (Enter, then a click), so the
    // play screen is up; false when it does not get there. The clock is
    // scripted from here on.
    bool Start();
    // Starts the game and skips the logo as Start does, but stays on the
    // title, as a player who comes back to a saved game.
    bool StartAtTitle();
    // StartAtTitle's parts: the game started on the scripted clock (its logo
    // up), then the intro skipped with Space until the title comes (with
    // any box it opens as it comes).
    bool Launch();
    bool SkipIntro();
    // The next Start keeps the game-play tips on, as for a new player; by
    // default this player has turned them off, so a level starts at once.
    void KeepTipsOn() { m_bTipsOn = true; }
    // From the title: Enter (New game), then the main-game button.
    bool StartMainGameFromTitle();
    // From the title: Enter, the racing button, the racing name typed over
    // the offered one and Enter; true once the racing-name box has closed.
    bool ChooseRaceFromTitle(const std::string& racingName);
    static int CurrentStateId();
    void Stop();
    ~CHeadlessGame() { Stop(); }

    // One frame: the queued messages go to the window, the clock moves on by
    // ms and the game manager runs its frame.
    void Frame(DWORD ms = kFrameMs);
    void RunFor(DWORD ms);
    // Frames until the condition holds or maxMs of game time have passed; true when it held.
    bool RunUntil(const std::function<bool()>& condition, DWORD maxMs);
    // Frames while a desktop chooser is up (it runs on real time, at most
    // 20 s), then one more, so that the game has taken its answer.
    void RunWhileChoosing();
    // The shown screen as a PNG file.
    bool SaveScreenshot(const std::string& path) const;
    HWND Window() const;
    // Every reading of the scripted clock moves it on by ms (1 from the
    // start), so that busy waits (fades, wipes) end; a larger step runs them
    // in fewer rounds.
    void SetClockStepPerRead(DWORD ms) { m_Clock.SetStepPerRead(ms); }
    // While on, the game's time runs with real time, a frame lasting its
    // ms and a fade its own: input that a real X server delivers meanwhile
    // comes as it would to a person's game.
    void FollowRealTime(bool follow) { m_Clock.FollowRealTime(follow); }
    // Each later frame's CPU time (ms) of the game manager's frame is added
    // to times; null stops it.
    void RecordFrameTimes(std::vector<double>* times) { m_pFrameTimes = times; }

private:
    // Says on stderr where the start stopped, so a failed start can be read.
    static bool StartFailed(const char* where);
    void PumpMessages();
    // Enter on the title, then a click on the mode button at (x, y); true
    // when the mode select is left as leftSelect says.
    bool ChooseModeFromTitle(int x, int y, const std::function<bool()>& leftSelect);

    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    bool m_bStarted = false;
    bool m_bTipsOn = false;
    std::vector<double>* m_pFrameTimes = nullptr;
};

// The thread's CPU time in milliseconds.
double ThreadCpuMs();

class CScriptedPlayer {
public:
    explicit CScriptedPlayer(CHeadlessGame& game) : m_Game(game) {}

    // Dictionary words of the row's free letters, longest first, not found
    // in this level yet.
    std::vector<std::string> FindWords(int shortest = 3) const;
    // Letter keys for each letter, then Enter, a frame apart or a key every
    // msPerKey of game time, whatever the row is doing, as a person types.
    void TypeWord(const std::string& word, DWORD msPerKey = 0);
    // A click on a free tile of each letter, then on the Submit button, a
    // frame apart, or a quick click every msPerClick of game time as a
    // person clicks; false when a letter has no tile.
    bool ClickWord(const std::string& word, DWORD msPerClick = 0);
    // One word found and played (typed or clicked) once the row's letters
    // are in sight; false when none is left.
    bool PlayOneWord(bool byMouse);
    void PressKey(int virtualKey);
    // The key (an SDL key code) pressed with Alt held, through the window's
    // keyboard as a person types it, so that accelerators see it.
    void PressAltKey(int sdlKey);
    // The key (an SDL key code) held down or let go, as a person holds Shift.
    void HoldKey(int sdlKey, bool down) { PushKey(sdlKey, down); }
    // Each character typed as the keyboard gives it to a text field, a frame apart.
    void TypeText(const std::string& text);
    // Characters as the desktop's text input reports them: UTF-8, one
    // character an event.
    void TypeDesktopText(const std::string& utf8);
    // The button down and up a frame apart.
    void Click(int x, int y);
    // A quick click as the window system delivers one: the pointer there
    // first, then the button down and up in the one pump of messages.
    void ClickInOnePump(int x, int y);
    // Where a person's pointer is in the game's window for a point of the
    // game's 800 by 600, however the window scales it.
    POINT WindowPoint(int x, int y) const;
    // A quick click's events queued as the window system holds them, no
    // frame run: input made while the game is busy (a box fading out).
    void QueueClick(int x, int y);
    // A key's press and release, queued so.
    void QueueKey(int sdlKey);
    // The right button's quick click, as ClickInOnePump.
    void RightClickInOnePump(int x, int y);
    void MoveMouse(int x, int y);
    // The left button pressed at one point, the pointer moved to another
    // over a few frames, and released there.
    void Drag(int fromX, int fromY, int toX, int toY);
    // Plays words until the condition holds or maxMs pass, a frame or more
    // between inputs as a person's; true when it held.
    bool PlayUntil(const std::function<bool()>& condition, DWORD maxMs, bool byMouse = false);

    // When the game-play tips box is up, reads it and presses Enter, then
    // waits until it has gone; true when a box was closed.
    bool CloseTipsIfUp();

    int GetWordsPlayed() const { return m_nWordsPlayed; }
    // Every dealt tile has come in and rests in its slot, as a person sees it.
    static bool IsRowInPlace();
    // The tile rests in its slot.
    static bool IsTileInPlace(uint32_t tileId);

private:
    void PushKey(int sdlKey, bool down);
    // button: an SDL button number, the left one unless said.
    void PushButton(bool down, int x, int y, int button = 1);
    void PushMotion(int x, int y, bool leftHeld);

    CHeadlessGame& m_Game;
    int m_nWordsPlayed = 0;
    std::vector<std::string> m_Tried;
};
