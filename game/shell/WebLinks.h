// Web links opened from the game's screens: the connection is checked first
// (unless the player said the computer is always connected, or a link has
// already opened in this run), then the desktop's browser gets the link.
#pragma once
#include <cstddef>

#include "platform/win32/Win32Types.h"

class CWebLinks {
public:
    static constexpr size_t kLinkSize = 256;

    // Nothing for an empty link or one too long to keep whole.
    void OpenWebLink(const char* url);
    // The connection check's answer: 42032 means connected.
    void OnNetCheckDone(LPARAM result);
    void ShowNoNetIfLink();
    // The no-connection box's button: 42032 or 42036 opens the link anyway.
    void OnNoNetAnswer(LPARAM button);

    const char* GetLink() const { return m_szLink; }
    bool WasLinkOpened() const { return m_bLinkOpened; }
    void Reset();

private:
    void OpenRememberedLink();

    char m_szLink[kLinkSize] = {};
    bool m_bLinkOpened = false;
};

extern CWebLinks g_WebLinks;
