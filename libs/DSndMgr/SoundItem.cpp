// A named sound: loading from an archive item, release, panned play.
#include "libs/DSndMgr/SoundItem.h"

#include <algorithm>

#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/SoundDecoder.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/core/EngineCore.h"
#include "libs/rez/RezMgr.h"

// Ties a named item to a sound that the sound manager owns. Loading reads the archive bytes, has
// the manager make a sound from them and frees the bytes again on success and failure alike. The
// manager is looked up through the core each time, so an item without one cannot load, and its
// Reset merely forgets the pointer.
CSoundItem::~CSoundItem() { Reset(); }

CDSndMgr* CSoundItem::SoundMgr() const
{
    return m_pCore ? m_pCore->GetManagerAs<CEngineSndMgr>(ENGINE_MGR_SOUND) : nullptr;
}

void CSoundItem::Reset()
{
    if (m_pSound) {
        if (CDSndMgr* mgr = SoundMgr())
            mgr->DestroySound(m_pSound);
        m_pSound = nullptr;
    }
    // The minimum interval and last play time survive a Reset.
    m_nCategory = 0;
}

bool CSoundItem::LoadWave(CRezItem* item)
{
    CDSndMgr* mgr = SoundMgr();
    if (!item || !mgr)
        return false;
    const uint8_t* data = item->GetData();
    if (data)
        m_pSound = mgr->CreateSoundFromWave(data, item->GetSize(), kGameSoundBufferFlags, 0);
    item->FreeData();
    return m_pSound != nullptr;
}

bool CSoundItem::LoadWithDecoder(CRezItem* item, CSoundDecoder& decoder)
{
    CDSndMgr* mgr = SoundMgr();
    if (!item || !mgr)
        return false;
    WAVEFORMATEX format{};
    std::vector<uint8_t> pcm;
    const uint8_t* data = item->GetData();
    const bool decoded = data && decoder.Decode(data, item->GetSize(), format, pcm);
    // The archive bytes can go before the sound is made, since pcm holds the decoded samples by
    // now.
    item->FreeData();
    if (decoded && pcm.size() <= UINT32_MAX)
        m_pSound = mgr->CreateSoundFromPcm(&format, pcm.data(), static_cast<DWORD>(pcm.size()),
                                           kGameSoundBufferFlags, 0);
    return m_pSound != nullptr;
}

void CSoundItem::PlayAtPosition(int x, int centre, int range, int divisor)
{
    if (!g_bSoundOn || !m_pSound)
        return;
    const int width = m_pCore && m_pCore->GetWidth() > 0 ? m_pCore->GetWidth() : 800;
    // This game loads no level, so the centre of the screen stands for the
    // centre of the level's main plane.
    if (centre < 1)
        centre = width / 2;
    if (range < 1)
        range = 4 * width;
    if (divisor < 1)
        divisor = std::max(1, width / 3);
    // A range below the divisor keeps the pan short of full: range 100 with divisor 200 stops at
    // 50.
    const int limit = std::min(range, divisor);
    const int d = std::clamp(x - centre, -limit, limit);
    // At width 800 the defaults are centre 400 and divisor 266, so x = 533 gives 133 * 100 / 266 =
    // 50, and x = 800 is clamped to 266, full pan.
    m_pSound->Play(g_nSoundEffectsVolume, d * 100 / divisor, 0, false);
}

bool CSoundItem::TakePlayTurn(DWORD now)
{
    // Unsigned subtraction keeps the interval right when the millisecond clock wraps; an interval
    // of 0 lets every play through.
    if (now - m_nLastPlayTime < m_nMinInterval)
        return false;
    m_nLastPlayTime = now;
    return true;
}
