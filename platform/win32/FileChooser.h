// The desktop's own open-file chooser: zenity or kdialog, whichever is
// found first on PATH, run with an argument vector (never a shell) as a
// child process, its answer read bounded from a pipe that never blocks.
#pragma once
#include <functional>
#include <string>
#include <vector>

enum class EFileChoice {
    Chosen,      // path holds the chosen file
    Cancelled,   // the player closed the chooser, or its answer was unusable
    NoChooser,   // none on PATH, or it could not run (no desktop): ask in the game
};

// The longest path taken; a longer answer counts as unusable.
constexpr size_t kMaxChosenPathChars = 499;

// One desktop chooser at a time, run as a child process that the game polls
// each frame: the game never waits for it. Whatever is still up when the
// object goes is ended.
class CDesktopChooser {
public:
    CDesktopChooser() = default;
    ~CDesktopChooser() { End(); }
    CDesktopChooser(const CDesktopChooser&) = delete;
    CDesktopChooser& operator=(const CDesktopChooser&) = delete;

    // Whether a chooser is on PATH at all (one may open).
    static bool IsAvailable();
    // Starts the first chooser on PATH that runs (zenity before kdialog);
    // patterns such as "*.jpg" are offered under filterName. False when none
    // runs: ask in the game.
    bool Start(const char* title, const char* filterName, const std::vector<std::string>& patterns);
    bool IsUp() const { return m_nChild > 0; }
    // Takes what the chooser wrote so far. False while it is up; once it has
    // ended, true with its answer. One that could not show itself (no
    // desktop) hands on to the next chooser on PATH, and NoChooser comes
    // when none is left.
    bool Poll(EFileChoice& choice, std::string& path);
    // Ends a chooser still up; its answer is dropped.
    void End();
    // How many choosers are up in this process (tests wait on it).
    static int CountUp();

private:
    bool StartFrom(size_t program);
    void ReadAvailable();
    void ClosePipe();

    std::string m_sTitle, m_sFilterName;
    std::vector<std::string> m_Patterns;
    size_t m_nNextProgram = 0;
    int m_nChild = -1;
    int m_nPipe = -1;
    std::string m_sAnswer;
};

// The first executable of that name in the folders of PATH, or "".
std::string FindProgramOnPath(const char* name);

// Tests: called once each time a chooser has started (an empty function:
// nothing).
void SetChooserUpHookForTests(std::function<void()> hook);
