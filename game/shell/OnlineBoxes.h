// The boxes of the online flows that the shell's helpers open but other
// screens' code draws: the connection check (its answer comes back as command
// 42097), the no-connection box (42098) and the e-mail capture box (42085).
// An unset one is not shown.
#pragma once
#include <functional>

struct COnlineBoxes {
    std::function<bool(bool dim)> m_ShowNetCheck;
    std::function<bool(bool dim)> m_ShowNoNet;
    std::function<bool(bool dim)> m_ShowEmailCapture;
};

extern COnlineBoxes g_OnlineBoxes;
