// The front end's run counters.
#include "game/screens/RunFacts.h"

int g_nNumRuns = 1;
int g_nGamesStartedThisRun = 0;
bool g_bPictureListDownloaded = false;

void ResetRunFacts()
{
    g_nGamesStartedThisRun = 0;
    g_bPictureListDownloaded = false;
}
