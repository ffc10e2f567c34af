// The sound cues over the engine core's sound set manager.
#include "game/play/SoundCues.h"

#include <string>

#include "game/shell/ShellUtil.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"

namespace {
// The opponents' side of the screen, and the duel plate's shrinking corner.
constexpr int kPanRight = 80;
// Negative pans lie to the left, so this one is heard 60 percent left of centre.
constexpr int kPanDuelShrink = -60;

// "%s%i" of a prefix and a number.
std::string NumberedName(const char* prefix, int number)
{
    // A null prefix counts as empty, since building a std::string from a null pointer is
    // undefined.
    return std::string(prefix ? prefix : "") + std::to_string(number);
}

// The common path of the named cues: finds the item in the sound set, then lets PlaySoundLimited
// decide whether it may play. Returns false without a manager or when the manager reports no
// sound.
bool PlayCue(const char* name, int pan)
{
    CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore);
    if (!sets || sets->IsNoSound())
        return false;
    return PlaySoundLimited(sets->GetItem(name), ScaleEffectsVolume(100), pan, 0, false);
}
}  // namespace

bool PlaySoundLimited(CSoundItem* item, int volume, int pan, int frequency, bool loop)
{
    // TakePlayTurn stays last because it uses up the item's interval. With audio off or no sound
    // loaded, the earlier tests end the check and the turn is kept for later.
    if (!item || !g_bSoundOn || !item->GetSound() || !item->TakePlayTurn(g_nSpriteClock))
        return false;
    // The turn is already taken here, so a Play that fails still holds back the next attempt until
    // the interval has passed.
    return item->GetSound()->Play(volume, pan, frequency, loop) != 0;
}

bool PlaySoundNamed(const char* name) { return PlayCue(name, 0); }

bool PlaySoundNumbered(const char* prefix, int number)
{
    // The temporary string lives until PlayCue returns, so its c_str pointer stays valid for the
    // call.
    return PlayCue(NumberedName(prefix, number).c_str(), 0);
}

bool PlaySoundScaled(const char* name, int pan) { return PlayCue(name, pan); }

// Maps 1..100 onto 1..the effects volume, so the low end gives 1 and not 0. With the volume at 80,
// 100 percent gives 80 and 50 percent gives about 40.
int ScaleEffectsVolume(int percent) { return Interpolate(1, 100, 1, g_nSoundEffectsVolume, percent); }

void PlayBadClickSound() { PlaySoundNamed("GAME_BADCLICK"); }
void PlayDialogPopupSound() { PlaySoundNamed("GAME_DIALOGPOPUP"); }
void PlayGameplayTipSound() { PlaySoundNamed("GAME_GAMEPLAYTIP"); }
void PlayGoodSound() { PlaySoundNamed("GAME_GOOD"); }
void PlayCheatSound() { PlaySoundNamed("GAME_CHEAT"); }
void PlayGameOverSound() { PlaySoundNamed("GAME_GAMEOVER"); }
void PlayIntroLettersSound() { PlaySoundNamed("GAME_INTROLETTERS"); }
void PlayAddLetterSound() { PlaySoundNamed("GAME_ADDLETTER"); }
void PlayRemoveLetterSound() { PlaySoundNamed("GAME_REMOVELETTER"); }
// The number is fixed at 3, so the name is GAME_WORD3 whatever the length.
void PlayWordSound(int /*length*/) { PlaySoundNumbered("GAME_WORD", 3); }
void PlaySubmitOldWordSound() { PlaySoundNamed("GAME_SUBMITOLDWORD"); }
void PlaySubmitBadWordSound() { PlaySoundNamed("GAME_SUBMITBADWORD"); }
void PlayShuffleSound() { PlaySoundNamed("GAME_SHUFFLELETTERS"); }
void PlayHintLettersSound() { PlaySoundScaled("GAME_HINTLETTERS", kPanRight); }
void PlayPieceAppearSound() { PlaySoundNamed("GAME_PIECEAPPEAR"); }
void PlayBlockerAppearSound() { PlaySoundNamed("GAME_BLOCKERAPPEAR"); }
void PlayTileStopSound() { PlaySoundNamed("GAME_TILESTOP"); }
void PlayButtonInSound() { PlaySoundNamed("GAME_BUTTONIN"); }
void PlayButtonOutSound() { PlaySoundNamed("GAME_BUTTONOUT"); }
void PlayLevelEndFlyInSound() { PlaySoundNamed("GAME_LEVELENDFLYIN"); }
void PlayLevelEndHitSound() { PlaySoundNamed("GAME_LEVELENDHIT"); }
void PlayStatsFadeInSound() { PlaySoundNamed("GAME_STATSFADEIN"); }
void PlayGameOverFlyInSound() { PlaySoundNamed("GAME_GAMEOVERFLYIN"); }
void PlayGameOverHitSound() { PlaySoundNamed("GAME_GAMEOVERHIT"); }
void PlayRevealNotFoundWordSound() { PlaySoundScaled("GAME_REVEALNOTFOUNDWORD", kPanRight); }

void PlayRacerCompletedSound(int racer)
{
    // Racer 2 plays GAME_PUZZLECOMPLETED2 panned right; 0 or a negative number plays
    // GAME_PUZZLECOMPLETED0 in the centre.
    if (racer > 0)
        PlaySoundScaled(NumberedName("GAME_PUZZLECOMPLETED", racer).c_str(), kPanRight);
    else
        PlaySoundNamed("GAME_PUZZLECOMPLETED0");
}

void PlayBlockerFreezeSound() { PlaySoundScaled("GAME_BLOCKERFREEZE", kPanRight); }
void PlayBlockerUnfreezeSound() { PlaySoundScaled("GAME_BLOCKERUNFREEZE", kPanRight); }
void PlayPhotoFlashSound(bool panned) { PlaySoundScaled("GAME_PHOTOFLASH", panned ? kPanRight : 0); }
void PlayWordDuelAppearSound() { PlaySoundNamed("GAME_WORDDUELAPPEAR"); }
void PlayWordDuelFailedSound() { PlaySoundNamed("GAME_WORDDUELFAILED"); }
void PlayWordDuelShrinkSound() { PlaySoundScaled("GAME_WORDDUELSHRINK", kPanDuelShrink); }
// Uses the name without a digit, a different sound from racer 0's in PlayRacerCompletedSound.
void PlayPuzzleCompletedSound() { PlaySoundNamed("GAME_PUZZLECOMPLETED"); }

void StopSoundEffects()
{
    // Without a manager there is nothing to stop and the call does nothing.
    if (CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore))
        sets->StopAllExcept(kSoundCategoryMusic);
}
