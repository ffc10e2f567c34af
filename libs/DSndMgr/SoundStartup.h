// How the engine and the game start sound: the engine core's factories for
// the sound manager and the sound set manager, and the game manager's sound
// steps after the engine is up (settings, the Ogg Vorbis decoder, the
// global sounds). No audio device means a silent game, never a failed start.
#pragma once

class CEngineCore;
class CEngineSndMgr;
class CRezMgr;
class CSoundDecoder;
class CSoundSetMgr;

// Before CEngineCore::Init: the core then makes both managers in their slots.
void RegisterSoundManagers(CEngineCore& core);
CEngineSndMgr* GetEngineSndMgr(const CEngineCore& core);
CSoundSetMgr* GetSoundSetMgr(const CEngineCore& core);

// CGameMgr::Init's sound steps, in its order: the effects volume from the
// settings and the audio switch; the Ogg Vorbis decoder (owned by the
// caller, registered for ".OGG"); the global sounds of "GAME_SOUNDS" as
// "GAME_..." with "GAME_TILESTOP" at a 50 ms minimum interval. Returns the
// number of global sounds loaded.
void ApplySoundSettings(int effectsVolume, bool disableAllAudio);
bool AddSoundDecoder(const CEngineCore& core, CSoundDecoder* decoder);
int LoadGlobalSounds(const CEngineCore& core, CRezMgr& rez);
