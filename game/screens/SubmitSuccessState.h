// The shared-pack box (state SUBMITSUCCESS): after a submission it shows the
// claim ticket and the download link the server gave; one button copies the
// server's text for the player to send on, OK closes. Depends on the shell's
// message box and text drawing.
#pragma once
#include "game/shell/MessageBoxState.h"

enum ESubmitSuccessCommand { CMD_COPY_SHARE_TEXT = 44038 };

class CSubmitSuccessState : public CMessageBoxState {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
    bool CreateControls() override;
    bool DrawBox(bool redraw) override;
};

// Keeps the three texts the box shows (cut to 255, 127 and 2047
// characters); a successful submission keeps its answer's, so the box may
// also be opened by its state id.
void KeepSharedPackTexts(const char* link, const char* ticket, const char* clipboardText);
// Keeps the texts and opens the box when none is up.
bool ShowSubmitSuccess(const char* link, const char* ticket, const char* clipboardText, bool dim);
// What the box shows and copies.
const char* GetSharedPackLink();
const char* GetSharedPackTicket();
const char* GetSharedPackClipboardText();
// The link's text size: smaller as the link grows.
int SharedLinkTextSize(size_t length);
