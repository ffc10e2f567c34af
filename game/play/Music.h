// The music player: five tracks loaded from the archive on demand, faded in
// from 1 percent to the music volume, faded out and handed to the unload
// queue when the next one starts. Depends on the engine core's sound set
// manager and the main archive; the track numbers change even when silent.
#pragma once
#include <string>

#include "platform/win32/Win32Types.h"

class CSoundItem;

// Track 0 is the title music, 1 to 3 the play tracks, 4 the scores track.
constexpr int kMusicTrackTitle = 0;
constexpr int kMusicTrackLastPlay = 3;
constexpr int kMusicTrackScores = 4;

// The track whose sound plays (the one the next stop fades out).
extern int g_nPlayingMusicTrack;

// "MUSIC_TITLE" for track 0, else "MUSIC_PLAY<track>": the archive path and
// the sound's name at once.
std::string MusicTrackName(int track);

// Picks a random play track outside the duel (1 or 2) as the current one.
void PickRandomMusic();
// Fades the playing track out and the given one in over fadeMs; false (and
// nothing changes beyond the fade-out) when the track cannot be loaded.
bool PlayMusic(int track, DWORD fadeMs);
// The play track after the current one, 1 again after 3.
bool PlayNextMusic(DWORD fadeMs);
// Fades the playing track out, stops it at the end, and queues it for
// unloading.
void StopMusic(DWORD fadeMs);
bool PlayScoresMusic(DWORD fadeMs);
int GetMusicTrack();

// The sound under name, loaded from the archive item at path ("WAV", else
// "OGG") when it is not held yet; loaded sounds are marked as music. Null
// when either is missing or the item is absent or does not load.
CSoundItem* LoadSound(const char* path, const char* name);
// True while the held sound under name plays on any of its voices.
bool IsSoundPlaying(const char* name);
// Deletes the sound under name unless it is still playing; false when it is
// not held or plays.
bool UnloadSoundIfStopped(const char* name);
