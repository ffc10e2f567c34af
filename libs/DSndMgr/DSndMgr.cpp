// The sound manager: start-up over the sound object, sound creation from
// WAVE files and decoded PCM, and the fader list.
#include "libs/DSndMgr/DSndMgr.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "libs/DSndMgr/WaveFile.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "platform/win32/Clock.h"

// Owns the DirectSound object, the sounds made through it and the faders running on their voices.
// WAVE data is parsed and passed on as PCM, CreateBuffer makes and lists the sound, then the
// samples are filled in and the caller gets a bare pointer to a sound the manager still owns.
// Faders hold bare voice pointers as well, so destroying a sound or shutting down drops faders
// before sounds. Update moves the faders on and discards the finished ones. The percent
// conversions and the error reporting are free functions beside the class.
bool g_bReportDSoundErrors = false;

namespace {
struct CPercentTable {
    LONG values[101];
    CPercentTable()
    {
        for (int p = 0; p <= 100; ++p)
            values[p] = PercentToDSVolume(p);
    }
};
}  // namespace

LONG PercentToDSVolume(int percent)
{
    // Both ends are handled before the formula, which would otherwise divide by zero at 0 percent.
    if (percent >= 100)
        return 0;
    if (percent <= 0)
        return DSBVOLUME_MIN;
    // 50 percent gives log2(2) = 1, so -1000; 25 percent gives log2(4) = 2, so -2000. The cast
    // drops the fraction.
    return static_cast<LONG>(-(1000.0 * std::log2(100.0 / percent)));
}

int DSVolumeToPercent(LONG volume)
{
    if (volume == 0)
        return 100;
    // Integer division drops part decibels before the power is taken: -1000 and -1099 both count
    // as 10 dB and give 50 percent.
    const int decibels = std::abs(volume) / 100;
    const int percent = static_cast<int>(100.0 * std::pow(2.0, -decibels / 10.0));
    // The sign is carried by hand because the magnitude was used above: 1000 comes back as -50,
    // -1000 as 50.
    return volume > 0 ? -percent : percent;
}

const LONG* PercentVolumeTable()
{
    // Built on the first call, which the manager's constructor makes, so the 101 logarithms are
    // worked out once.
    static const CPercentTable table;
    return table.values;
}

const char* DSoundErrorName(HRESULT result)
{
    switch (result) {
    case DS_OK: return "DS_OK";
    case DSERR_ALLOCATED: return "DSERR_ALLOCATED";
    case DSERR_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case DSERR_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case DSERR_INVALIDCALL: return "DSERR_INVALIDCALL";
    case DSERR_GENERIC: return "DSERR_GENERIC";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case DSERR_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case DSERR_BADFORMAT: return "DSERR_BADFORMAT";
    case DSERR_UNSUPPORTED: return "DSERR_UNSUPPORTED";
    case DSERR_NODRIVER: return "DSERR_NODRIVER";
    case DSERR_NOAGGREGATION: return "DSERR_NOAGGREGATION";
    case DSERR_BUFFERLOST: return "DSERR_BUFFERLOST";
    case DSERR_OTHERAPPHASPRIO: return "DSERR_OTHERAPPHASPRIO";
    default: return "Unknown Error Code";
    }
}

void ReportDSoundError(const char* file, int line, HRESULT result)
{
    if (!g_bReportDSoundErrors)
        return;
    const char* name = DSoundErrorName(result);
    const char* text = result == DS_OK ? "No error" : "No message";
    // The name's text is the sign of an unlisted code, hence the comparison by content; a listed
    // failure keeps "No message".
    if (std::string_view(name) == "Unknown Error Code")
        text = "Unknown Error Message";
    DebugPrintf("%s, line %i: %s (%i) - %s\n", file ? file : "", line, name, static_cast<int>(result), text);
}

CDSndMgr::CDSndMgr() { PercentVolumeTable(); }

CDSndMgr::~CDSndMgr() { Term(); }

bool CDSndMgr::Init(HWND window, DWORD cooperativeLevel, bool force8Bit)
{
    // A second Init starts from nothing: sounds and faders of the first are deleted, and pointers
    // to them held elsewhere become invalid.
    Term();
    HRESULT result = DirectSoundCreate(nullptr, &m_pDirectSound, nullptr);
    if (FAILED(result)) {
        ReportDSoundError(__FILE__, __LINE__, result);
        m_pDirectSound = nullptr;
        return false;
    }
    result = m_pDirectSound->SetCooperativeLevel(window, cooperativeLevel);
    if (FAILED(result)) {
        ReportDSoundError(__FILE__, __LINE__, result);
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
        return false;
    }
    m_nCooperativeLevel = cooperativeLevel;
    m_bForce8Bit = force8Bit;
    // Set only after both DirectSound calls succeed; the failure paths leave it false, as Term set
    // it.
    m_bInitialized = true;
    return true;
}

void CDSndMgr::Term()
{
    m_Faders.clear();
    // Sounds go before the DirectSound object because their buffers were created from it.
    m_Sounds.clear();
    if (m_pDirectSound) {
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
    }
    m_bInitialized = false;
}

bool CEngineSndMgr::Init()
{
    if (!m_pCore)
        return false;
    // Picks the two-argument overload of this class, which passes false for the 8-bit switch.
    return Init(m_pCore->GetWindow(), static_cast<DWORD>(m_pCore->GetSoundCooperativeLevel()));
}

CDSndSound* CDSndMgr::CreateBuffer(const WAVEFORMATEX& format, DWORD bytes, DWORD flags)
{
    if (!m_bInitialized || format.wFormatTag != WAVE_FORMAT_PCM || bytes == 0)
        return nullptr;
    WAVEFORMATEX plain = format;
    // Plain PCM has no extra format bytes, so a size left over in the caller's header is cleared
    // in the copy.
    plain.cbSize = 0;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, bytes, 0, &plain};
    IDirectSoundBuffer* buffer = nullptr;
    const HRESULT result = m_pDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr);
    if (FAILED(result)) {
        ReportDSoundError(__FILE__, __LINE__, result);
        return nullptr;
    }
    // The list holds pointers, so its growth does not move a sound; the returned address stays
    // good until DestroySound or Term.
    m_Sounds.push_back(std::make_unique<CDSndSound>(this, buffer, plain, bytes));
    return m_Sounds.back().get();
}

CDSndSound* CDSndMgr::CreateSoundFromWave(const uint8_t* riff, size_t length, DWORD flags, DWORD options)
{
    if (!m_bInitialized)
        return nullptr;
    WAVEFORMATEX format{};
    const uint8_t* data = nullptr;
    DWORD bytes = 0;
    if (!ParseWaveFile(riff, length, format, data, bytes))
        return nullptr;
    if (format.wFormatTag != WAVE_FORMAT_PCM) {
        LogPrintf("Sound refused: compressed WAVE data (format %u) is not supported\n", format.wFormatTag);
        return nullptr;
    }
    return CreateSoundFromPcm(&format, data, bytes, flags, options);
}

CDSndSound* CDSndMgr::CreateSoundFromPcm(const WAVEFORMATEX* format, const uint8_t* data, DWORD bytes, DWORD flags,
                                         DWORD options)
{
    if (!m_bInitialized || !format || !data || bytes == 0)
        return nullptr;
    WAVEFORMATEX shape = *format;
    // Either the manager-wide switch or the per-sound option asks for 8 bits, but only 16-bit PCM
    // is narrowed; other formats keep their shape.
    const bool to8Bit = (m_bForce8Bit || (options & kSoundOption8Bit)) && shape.wFormatTag == WAVE_FORMAT_PCM &&
                        shape.wBitsPerSample == 16;
    DWORD bufferBytes = bytes;
    if (to8Bit) {
        // Every size that counts bytes halves with the sample: 16-bit stereo at 22050 Hz goes from
        // block 4 and 88200 bytes per second to 2 and 44100.
        bufferBytes /= 2;
        shape.nAvgBytesPerSec /= 2;
        shape.nBlockAlign /= 2;
        shape.wBitsPerSample = 8;
    }
    CDSndSound* sound = CreateBuffer(shape, bufferBytes, flags);
    if (!sound)
        return nullptr;
    // Fill takes the length of the source data, not the halved buffer size. On failure the sound
    // is already in the list, so it must leave through DestroySound.
    if (!sound->Fill(data, bytes, to8Bit)) {
        DestroySound(sound);
        return nullptr;
    }
    return sound;
}

void CDSndMgr::DestroySound(CDSndSound* sound)
{
    if (!sound)
        return;
    // The voices are read from the sound itself, so the pointer must still be live here; a fader
    // left behind would step a deleted voice at the next Update.
    for (const CDSndVoice* voice : sound->GetVoices())
        RemoveFaders(voice, CDSndFader::kAnyKind);
    auto it = std::find_if(m_Sounds.begin(), m_Sounds.end(), [sound](const auto& s) { return s.get() == sound; });
    if (it != m_Sounds.end())
        m_Sounds.erase(it);
}

void CDSndMgr::Update(DWORD now)
{
    if (!m_bInitialized || m_Faders.empty())
        return;
    if (now == static_cast<DWORD>(-1))
        now = timeGetTime();
    // The difference is read as signed, so a repeated or slightly older time is ignored while a
    // wrapped clock still moves on: 0xFFFFFFF0 to 0x10 counts as 32 ms.
    if (static_cast<int32_t>(now - m_nLastUpdate) <= 0)
        return;
    m_nLastUpdate = now;
    // A fader may stop its voice; the list itself changes only here.
    for (size_t i = 0; i < m_Faders.size();) {
        if (m_Faders[i]->Update(now))
            ++i;
        else
            m_Faders.erase(m_Faders.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CDSndMgr::AddFader(std::unique_ptr<CDSndFader> fader)
{
    if (fader)
        m_Faders.push_back(std::move(fader));
}

void CDSndMgr::RemoveFaders(const CDSndBuffer* voice, int kind)
{
    // Faders are dropped without Finish, so the voice keeps the volume last set and a stop planned
    // for the end does not happen.
    std::erase_if(m_Faders, [voice, kind](const auto& fader) {
        return fader->GetVoice() == voice && (kind == CDSndFader::kAnyKind || fader->GetKind() == kind);
    });
}
