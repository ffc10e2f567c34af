// The music player over the sound set manager and the main archive.
#include "game/play/Music.h"

#include "game/play/SoundQueue.h"
#include "game/shell/Options.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LookupMiss.h"
#include "libs/rez/RezMgr.h"

// Plays one music track at a time, each found in the archive under the name built from its number.
// PlayMusic stops the playing track, loads the new one and fades it up. Two numbers are kept:
// g_nMusicTrack is the current choice, while this one names the track that StopMusic must end, so
// the choice can change before the sound does.
int g_nPlayingMusicTrack = kMusicTrackTitle;

namespace {
// A fresh track starts this quiet and fades up to the music volume.
constexpr int kFadeInStartVolume = 1;

CSoundSetMgr* SoundSets() { return GetSoundSetMgr(g_EngineCore); }

bool IsPlaying(const CSoundItem& item)
{
    // An item without a sound counts as not playing.
    if (CDSndSound* sound = item.GetSound())
        for (CDSndVoice* voice : sound->GetVoices())
            if (voice->IsPlaying())
                return true;
    return false;
}
}  // namespace

std::string MusicTrackName(int track)
{
    return track == kMusicTrackTitle ? std::string("MUSIC_TITLE") : "MUSIC_PLAY" + std::to_string(track);
}

// Changes only the choice; the playing track goes on until PlayMusic runs.
void PickRandomMusic() { g_nMusicTrack = RandomPlayTrack(); }

int GetMusicTrack() { return g_nMusicTrack; }

CSoundItem* LoadSound(const char* path, const char* name)
{
    CSoundSetMgr* sets = SoundSets();
    if (!sets || !path || !path[0] || !name || !name[0])
        return nullptr;
    // A sound already held is returned as it is, without a search of the archive.
    if (CSoundItem* held = sets->FindLoaded(name))
        return held;
    CRezItem* item = nullptr;
    {
        // Lives only in this block, so trying WAV before OGG is quiet and one miss is reported
        // after both fail.
        CQuietLookups tried;
        item = g_RezMgr.FindItemByType(path, REZ_TYPE_WAV);
        if (!item)
            item = g_RezMgr.FindItemByType(path, REZ_TYPE_OGG);
    }
    if (!item)
        ReportLookupMiss(ELookupKind::ArchiveItem, path);
    CSoundItem* sound = item ? sets->LoadItem(name, item) : nullptr;
    if (sound)
        sound->SetCategory(kSoundCategoryMusic);
    return sound;
}

bool IsSoundPlaying(const char* name)
{
    CSoundSetMgr* sets = SoundSets();
    CSoundItem* item = sets && name ? sets->FindLoaded(name) : nullptr;
    return item && IsPlaying(*item);
}

bool UnloadSoundIfStopped(const char* name)
{
    CSoundSetMgr* sets = SoundSets();
    CSoundItem* item = sets ? sets->FindLoaded(name) : nullptr;
    // A playing sound is kept, so a caller can try again later.
    if (!item || IsPlaying(*item))
        return false;
    return sets->Remove(name);
}

void StopMusic(DWORD fadeMs)
{
    const std::string name = MusicTrackName(g_nPlayingMusicTrack);
    CSoundSetMgr* sets = SoundSets();
    CSoundItem* item = sets ? sets->FindLoaded(name.c_str()) : nullptr;
    if (item && g_bSoundOn && item->GetSound()) {
        // A fade of no time would only set the volume to 0 and leave the
        // track playing silently, never to be unloaded: stop it instead.
        if (fadeMs > 0)
            item->GetSound()->FadeVolume(0, fadeMs, true);
        else
            item->GetSound()->Stop();
    }
    // Queued even with the sound off, as tracks are loaded then too.
    g_SoundQueue.Add(name.c_str());
}

bool PlayMusic(int track, DWORD fadeMs)
{
    // Must run before g_nPlayingMusicTrack changes below, or the new track would be stopped
    // instead of the old.
    StopMusic(fadeMs);
    const std::string name = MusicTrackName(track);
    CSoundItem* item = LoadSound(name.c_str(), name.c_str());
    if (!item)
        return false;
    if (g_bSoundOn && item->GetSound()) {
        CDSndSound* sound = item->GetSound();
        // The track's own buffer, not a voice: the fade and the stop find it.
        sound->CDSndBuffer::Play(kFadeInStartVolume, 0, 0, true);
        sound->FadeVolume(g_nMusicVolume, fadeMs, false);
    }
    g_nMusicTrack = track;
    g_nPlayingMusicTrack = track;
    return true;
}

bool PlayNextMusic(DWORD fadeMs)
{
    int next = g_nMusicTrack + 1;
    // After 3 comes 1; the scores track, 4, leads to 1 as well, and so does the title, 0.
    if (next > kMusicTrackLastPlay)
        next = 1;
    return PlayMusic(next, fadeMs);
}

bool PlayScoresMusic(DWORD fadeMs)
{
    // Set beforehand, so the scores track is the current choice even if it fails to load.
    g_nMusicTrack = kMusicTrackScores;
    return PlayMusic(kMusicTrackScores, fadeMs);
}
