/*
 * Runs the application's frames at a fixed rate on top of CTicker and counts the ticks, which Term
 * reports before the base ticker shuts down.
 */
#include "game/shell/FrameTicker.h"

#include "libs/core/LogFile.h"

bool CFrameOnlyTicker::Init(CMainWindow* window, const char* commandLine)
{
    if (!CTicker::Init(window, commandLine))
        return false;
    SetFrameRate(kFrameRate);
    m_nFramesRun = 0;
    return true;
}

bool CFrameOnlyTicker::Tick()
{
    ++m_nFramesRun;
    return CTicker::Tick();
}

void CFrameOnlyTicker::Term()
{
    if (IsValid())
        DebugPrintf("Ran %u frames, %i frames a second in the last full second\n", m_nFramesRun, GetMeasuredRate());
    CTicker::Term();
}
