// A file of the player's (the settings with the home score table, a pack's
// choices) that could not be written. Every failure is logged; the player is
// told once a session, in a box that names the folder, as soon as a screen
// between games is at rest: over a game the box could stand in the way of
// the box its end opens.
#pragma once
#include <string>

void ReportFailedWrite(const std::string& path);
// The end of each frame: opens the box when it is due and can be shown.
void ShowFailedWriteNoticeWhenDue();
// A new session, as when the game starts again in the same process.
void ResetFailedWriteNotice();
