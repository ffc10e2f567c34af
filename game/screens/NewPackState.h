// The new-pack name box (state NEWPACK): one line for the name of a new
// picture pack. OK with a name keeps it in g_szNewPackName and posts 44031
// to the main window; OK with an empty name only plays the bad-click cue;
// Esc or Cancel closes the box and changes nothing.
#pragma once
#include <string>

#include "game/screens/OneLineBox.h"

// The name typed into the new-pack box, read by the pack-creation screen.
extern char g_szNewPackName[62];

enum ENewPackCommand { CMD_NEW_PACK_NAMED = 44031 };

class CNewPackState : public COneLineBox {
public:
    // The name's characters, the caret counted while it shows.
    static constexpr size_t kNameLimit = 59;

    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override;

private:
    void Accept(const std::string& line) override;
};

bool ShowNewPack(bool dim);
