// The game's sound effects: one small cue per named sound of the global set
// ("GAME_..."), each played at the effects volume with its own pan, and
// skipped while the sound's minimum interval on the sprite clock lasts.
// Depends on the engine core's sound set manager; silent without a device.
#pragma once

class CSoundItem;

// Plays the item's sound on a free voice when audio is on and the item's
// minimum interval has passed since its last play on the sprite clock (which
// then becomes its last play). False when nothing played.
bool PlaySoundLimited(CSoundItem* item, int volume, int pan, int frequency, bool loop);

// The cue forms: a plain name, "%s%i" of a prefix and a number, and a name
// at a pan percent (-100 left .. 100 right). A name the sound set does not
// hold plays nothing.
bool PlaySoundNamed(const char* name);
bool PlaySoundNumbered(const char* prefix, int number);
bool PlaySoundScaled(const char* name, int pan);

// The effects volume scaled by a percent (100 gives the effects volume).
int ScaleEffectsVolume(int percent);

// Stops every sound but the music.
void StopSoundEffects();

void PlayBadClickSound();
void PlayDialogPopupSound();
void PlayGameplayTipSound();
void PlayGoodSound();
void PlayCheatSound();
void PlayGameOverSound();
void PlayIntroLettersSound();
void PlayAddLetterSound();
void PlayRemoveLetterSound();
// Every word length plays the same sound.
void PlayWordSound(int length);
void PlaySubmitOldWordSound();
void PlaySubmitBadWordSound();
void PlayShuffleSound();
void PlayHintLettersSound();
void PlayPieceAppearSound();
void PlayBlockerAppearSound();
void PlayTileStopSound();
void PlayButtonInSound();
void PlayButtonOutSound();
void PlayLevelEndFlyInSound();
void PlayLevelEndHitSound();
void PlayStatsFadeInSound();
void PlayGameOverFlyInSound();
void PlayGameOverHitSound();
void PlayRevealNotFoundWordSound();
// Racer 0 is the player (centred); the opponents' views sit to the right.
void PlayRacerCompletedSound(int racer);
void PlayBlockerFreezeSound();
void PlayBlockerUnfreezeSound();
// panned: the flash of an opponent's view, to the right.
void PlayPhotoFlashSound(bool panned);
void PlayWordDuelAppearSound();
void PlayWordDuelFailedSound();
void PlayWordDuelShrinkSound();
void PlayPuzzleCompletedSound();
