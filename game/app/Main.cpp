// The executable's main: the command line as one text, then WinMain. A normal
// end and a cancelled options dialog exit with 0, a failed start with 1.
#include <csignal>
#include <cstdlib>
#include <string>

#include "game/app/Entry.h"
#include "platform/win32/Module.h"
#include "platform/win32/Window.h"

int main(int argc, char** argv)
{
    // A write on a connection whose other end has gone (the display server,
    // a game server) is an error for the writer to handle, never the end of
    // the game and of its unsaved data.
    std::signal(SIGPIPE, SIG_IGN);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    return result == ENTRY_RAN || WasStartupCancelled() ? EXIT_SUCCESS : EXIT_FAILURE;
}
