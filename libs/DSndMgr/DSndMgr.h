// The engine's sound manager: every sound is decoded whole into one static
// buffer and played on voices (duplicates of it) so that it can overlap
// itself. Volume and pan are given in percent, frequency as a percent change
// of the sound's own rate; volume fades are stepped once per frame. Until
// Init succeeds every operation returns 0 and does nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/DSndFader.h"
#include "libs/core/EngineObject.h"
#include "platform/dsound/DSound.h"

// Attenuation in hundredths of a decibel of a volume percent: -10 dB for
// each halving, 0 percent is silence (-10000).
LONG PercentToDSVolume(int percent);
// The volume percent of an attenuation (whole decibels, rounded down).
int DSVolumeToPercent(LONG volume);
// The program-wide table of PercentToDSVolume for 0..100.
const LONG* PercentVolumeTable();

// Buffer flags the game makes its sounds with: static, software, with
// frequency, pan and volume control and exact position reports.
constexpr DWORD kGameSoundBufferFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                                        DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
// Option bit of CreateSoundFromWave/Pcm: store 16-bit sounds as 8-bit.
constexpr DWORD kSoundOption8Bit = 0x1;

class CDSndMgr {
public:
    CDSndMgr();
    virtual ~CDSndMgr();
    CDSndMgr(const CDSndMgr&) = delete;
    CDSndMgr& operator=(const CDSndMgr&) = delete;

    bool Init(HWND window, DWORD cooperativeLevel, bool force8Bit);
    void Term();
    bool IsInitialized() const { return m_bInitialized; }

    CDSndSound* CreateBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags);
    // riff: a whole WAVE file of length bytes. Compressed formats are
    // refused with a log line.
    CDSndSound* CreateSoundFromWave(const uint8_t* riff, size_t length, DWORD flags, DWORD options);
    CDSndSound* CreateSoundFromPcm(const WAVEFORMATEX* format, const uint8_t* data, DWORD bytes, DWORD flags,
                                   DWORD options);
    void DestroySound(CDSndSound* sound);

    // Steps the volume fades, at most once per millisecond; now = -1 reads
    // the clock.
    void Update(DWORD now);
    void AddFader(std::unique_ptr<CDSndFader> fader);
    // kind 0xFFFF removes the voice's faders of every kind.
    void RemoveFaders(const CDSndBuffer* voice, int kind);

    IDirectSound* GetDirectSound() const { return m_pDirectSound; }
    size_t GetSoundCount() const { return m_Sounds.size(); }
    size_t GetFaderCount() const { return m_Faders.size(); }

private:
    std::vector<std::unique_ptr<CDSndSound>> m_Sounds;
    std::vector<std::unique_ptr<CDSndFader>> m_Faders;
    IDirectSound* m_pDirectSound = nullptr;
    DWORD m_nLastUpdate = 0;
    bool m_bInitialized = false;
    DWORD m_nCooperativeLevel = 0;
    bool m_bForce8Bit = false;
};

// The sound manager the engine core makes and keeps in its sound slot; its
// start-up takes the window and cooperative level from the core.
class CEngineSndMgr : public CDSndMgr, public CEngineObject {
public:
    explicit CEngineSndMgr(CEngineCore* core = nullptr) : CEngineObject(core, 0, 0) {}
    bool Init(HWND window, DWORD cooperativeLevel) { return CDSndMgr::Init(window, cooperativeLevel, false); }
    bool Init() override;
    bool IsValid() const override { return IsInitialized(); }
};

// Hands a failed sound call to the reporter; its outputs (debugger line)
// are off unless switched on, so failures show only as results.
void ReportDSoundError(const char* file, int line, HRESULT result);
extern bool g_bReportDSoundErrors;
const char* DSoundErrorName(HRESULT result);
