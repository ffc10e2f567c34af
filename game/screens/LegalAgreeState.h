// The agreement box (state LEGALAGREE), shown before sharing a pack (kind 0)
// or claiming one (kind 1): Agree with the check box ticked records the
// agreement (SkipShareAgree or SkipClaimAgree) so it is not asked again.
// Closing posts 44048 (sharing) or 44049 (claiming) with the pressed button.
#pragma once
#include "game/screens/CheckBoxBox.h"

enum ELegalKind { LEGAL_SHARE = 0, LEGAL_CLAIM = 1 };

class CLegalAgreeState : public CCheckBoxBox {
public:
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;
    bool OnCommand(int notifyCode, int commandId, LPARAM lParam) override;
};

bool ShowLegalAgree(int kind, bool dim);
// The agreed flag of the last agreement box (its check box).
bool IsLegalAgreed();
