// The small boxes' place in the state factory: each box's class made by its
// state id (claim ticket, dictionary word, e-mail, game-play tips,
// connection check, no connection, no server, racing name, agreement).
#pragma once

void RegisterSmallBoxStates();
// Lets the shell's web links and e-mail offer open the boxes drawn here.
void ConnectOnlineBoxes();
