// What the front-end screens know about this run of the program: how many
// runs there have been, how many games were started in this one, and
// whether the picture-list download has run yet.
#pragma once

// Runs of the program, this one included (the setting NumRuns).
extern int g_nNumRuns;
// Games started since the program started (new games and resumed ones).
extern int g_nGamesStartedThisRun;
// Set by the picture-list download box when it starts: it runs once a run.
extern bool g_bPictureListDownloaded;
// A new run: no game started, no download yet (the game manager's start-up).
void ResetRunFacts();
