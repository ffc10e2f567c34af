// The volume fade: a straight line in percent from the start to the target.
#include "libs/DSndMgr/DSndFader.h"

#include "libs/DSndMgr/DSndBuffer.h"

// Steps or ends a volume fade; each step works out the volume afresh from the elapsed time, so
// uneven frames do not bend the line, and a voice that is no longer playing ends its fade.
bool CDSndVolumeFader::Update(DWORD now)
{
    DWORD elapsed = now - m_nStartTime;
    bool finished = false;
    if (elapsed >= m_nDuration) {
        elapsed = m_nDuration;
        finished = true;
    }
    if (m_pVoice->IsPlaying()) {
        // From 100 to 0 over 1000 ms, 250 ms in gives 100 + (-100 * 250 / 1000) = 75.
        const int percent = m_nStart + static_cast<int>((int64_t(m_nTarget) - m_nStart) * elapsed /
                                                        static_cast<int64_t>(m_nDuration ? m_nDuration : 1));
        m_pVoice->SetVolumePercent(percent);
    } else {
        finished = true;
    }
    if (finished && m_bStopAtEnd)
        m_pVoice->Stop();
    return !finished;
}

void CDSndVolumeFader::Finish()
{
    if (!m_pVoice->IsPlaying())
        return;
    if (m_bStopAtEnd)
        m_pVoice->Stop();
    else
        m_pVoice->SetVolumePercent(m_nTarget);
}
