// The claim-ticket box (state CLAIMTICKET): the player types or pastes the
// ticket of a picture pack someone shared; OK keeps it for the pack download
// and posts 44034, Cancel forgets any ticket and posts nothing.
#pragma once
#include "game/screens/TextFieldBox.h"

class CClaimTicketState : public CTextFieldBox {
public:
    static constexpr size_t kTicketChars = 21;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};

bool ShowClaimTicket(bool dim);
// The ticket confirmed last, empty after a Cancel.
const char* GetClaimTicket();
// As if the player had confirmed this ticket.
void SetClaimTicketForTests(const char* ticket);
