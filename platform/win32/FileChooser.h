// The desktop's own open-file chooser: zenity or kdialog, whichever is
// found first on PATH, run with an argument vector (never a shell) and its
// answer read bounded from a pipe. The call waits until the chooser closes,
// as a modal open-file dialog does.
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

// patterns: file-name patterns such as "*.jpg", offered under filterName.
EFileChoice ChooseFileWithDesktop(const char* title, const char* filterName, const std::vector<std::string>& patterns,
                                  std::string& path);

// The first executable of that name in the folders of PATH, or "".
std::string FindProgramOnPath(const char* name);

// Tests: called once each time a chooser has started, while it is still up
// (an empty function: nothing).
void SetChooserUpHookForTests(std::function<void()> hook);
