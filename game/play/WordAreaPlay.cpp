// The word area in play: its frame, the submission of a word with its
// points, meter feed, racing entry, power-ups and statistics, the duel's new
// power-ups, the free and hint words, and the level-end bonus.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LetterSupply.h"
#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/RecordGame.h"
#include "game/play/SoundCues.h"
#include "game/play/Splash.h"
#include "game/play/WordArea.h"
#include "game/play/WordPlayInput.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/RandomRange.h"
#include "libs/gui/ZubGuiMgr.h"

namespace {
// Takes a spelled word from the tiles into the score. Update runs the clocks, the click on the
// box, the message, the redraw and the submit control. SubmitWord tests the word and hands a good
// one to AcceptWord, which scores it, feeds the meter, applies power-ups, adds statistics and
// finishes the word. That order matters, since FinishWord clears the word and strips its tiles of
// their power-ups. The level clock and the count of accepted words kept along the way later decide
// the level-end bonus.
constexpr int kBoxHalfWidth = 161, kBoxHalfHeight = 17;
constexpr DWORD kFreezePerTile = 10000;
constexpr int kHowFoundByPlayer = 1;
constexpr int kHintWordShortest = 3, kHintWordLongest = 6;
constexpr int kFreeWordShortest = 3, kFreeWordLongest = CWordTree::kMaxWordLength;
// Announces a free word won and asks for FREE WORD: it goes once that is pressed.
constexpr const char* kFreeWordMessage = "ZUS_WAMSG_POWERUP_FREE_WORD";

// The program's previous power-up draw, so that one kind rarely comes twice running.
int g_nLastPowerupDraw = 0;

int PlayerShare() { return g_PuzzleView.GetPercent(PIECE_PLAYER); }
// Kind 2 gets its first extra letter at a share of 35 and other kinds at 50; kinds from 2 up may
// get another at kSecondExtraShare.
int FirstExtraShare(int tileKind) { return tileKind == 2 ? 35 : 50; }
constexpr int kSecondExtraShare = 70;

// Rounds towards minus infinity, where plain division would go towards zero: 149 gives 100 and -1
// gives -50.
int RoundDownTo50(int64_t value) { return static_cast<int>(value >= 0 ? value / 50 * 50 : (value - 49) / 50 * 50); }

// Pays 20000 for a perfect level, otherwise 100 to 10000 by the part of the words accepted, cut by
// the part of the letters that hints gave. Both divisors are raised to at least 1, so an empty
// panel cannot cause a division by zero.
int MainLevelBonus(int wordsAccepted)
{
    const int64_t targets = std::max(g_WordListPanel.CountWords(), 1);
    const int64_t letters = std::max(g_WordListPanel.CountLetters(), 1);
    // Perfect: every word, and no letter given by a hint (as the panel counts them).
    if (g_nLevelHintLetters == 0 && wordsAccepted == targets)
        return 20000;
    // Whole-number forms of trunc(words / T x 10000) and trunc((1 - hints / L) x A).
    const int64_t a = wordsAccepted * int64_t{10000} / targets;
    // With 20 of 30 words and 11 hint letters of 110, a is 6666 and b is 99 * 6666 / 110 = 5999,
    // which pays 5950.
    const int64_t b = (letters - g_nLevelHintLetters) * a / letters;
    return std::clamp(RoundDownTo50(b), 100, 10000);
}

// Multiplies what is left of a time allowance by the cube of the level's average word length. Size
// 5 and a clock of 90000 give q = (250 - 90) / 4 = 40; an average of 4 makes that 2560, which pays
// 2550. A lost duel pays nothing.
int DuelLevelBonus(DWORD levelClock)
{
    if (g_bDuelLost)
        return 0;
    const int64_t size = g_LevelParams.m_nPuzzleSize;
    int64_t q = (10 * size * size - static_cast<int64_t>(levelClock / 1000)) / 4;
    // Past the allowance q stays at 1, so long words still count and the bonus never turns
    // negative.
    if (q <= 0)
        q = 1;
    const double average = g_fLevelAvgWordLength;
    const double bonus = static_cast<double>(q) * average * average * average;
    // The cap of 1e9 keeps the value within int before it is rounded and clamped.
    return std::clamp(RoundDownTo50(static_cast<int64_t>(std::min(bonus, 1e9))), 500, 25000);
}
}  // namespace

void CWordArea::Update()
{
    const bool playing = g_nPlayStep == PLAYSTEP_PLAYING;
    // The clocks time the player's play: they wait while the row is dealt, as
    // word play does, so that racers replaying on the level clock start with him.
    if (playing && !g_LetterGrid.IsDealing()) {
        m_nLevelClock += g_nFrameTime;
        m_nTimeSinceLastWord += g_nFrameTime;
    }
    const RECT box{m_nX - kBoxHalfWidth, m_nY - kBoxHalfHeight, m_nX + kBoxHalfWidth, m_nY + kBoxHalfHeight};
    if (g_bClicked && playing && PtInRectInclusive(g_ptMouse.x, g_ptMouse.y, box))
        TakeWordPlayClick({CWordPlayInput::WORD_BOX, 0, 0});
    // The message is updated before the redraw, so one that ends here without a fade no longer
    // holds the strip when ShowWordValue wants it.
    UpdateMessage();
    if (m_bRedraw) {
        // The value goes first because Draw paints whatever text the strip then holds and clears
        // m_bRedraw.
        ShowWordValue();
        Draw();
    }
    UpdateSubmitControl();
}

void CWordArea::UpdateSubmitControl() const
{
    CZubGuiMgr* controls = g_pPlayState ? g_pPlayState->GetControlList() : nullptr;
    if (!controls)
        return;
    // The control is offered only for a word a submission would take.
    if (g_nPlayStep == PLAYSTEP_PLAYING && IsNewValidWord())
        controls->EnableControl(CONTROL_SUBMIT);
    else
        controls->DisableControl(CONTROL_SUBMIT);
}

// Returns true only when the word was accepted. While a tile moves, the word is refused without a
// sound; a bad word and one already found each have their own sound, and in every refusal the word
// stays as it is.
bool CWordArea::SubmitWord()
{
    if (g_LetterGrid.IsAnyTileMoving())
        return false;
    char word[kMaxLetters + 1];
    GetWord(word);
    const int length = static_cast<int>(std::strlen(word));
    if (length < 3 || !g_Dictionary.IsWord(word)) {
        PlaySubmitBadWordSound();
        return false;
    }
    if (g_FoundWords.IsWord(word)) {
        PlaySubmitOldWordSound();
        return false;
    }
    AcceptWord(word, length);
    return true;
}

// Expects a word that SubmitWord has tested, with its length. Everything that needs the word's
// tiles or their power-ups must happen before FinishWord.
void CWordArea::AcceptWord(const char* word, int length)
{
    PlayWordSound(length);
    g_FoundWords.AddWord(word);
    // The buffer is zeroed and at most kLastWordSize - 1 letters are copied, so the text always
    // ends in a null.
    std::memset(m_szLastWord, 0, sizeof m_szLastWord);
    std::memcpy(m_szLastWord, word, std::min<size_t>(length, kLastWordSize - 1));
    ++m_nWordsAccepted;
    m_nTimeSinceLastWord = 0;
    m_nLongestWord = std::max(m_nLongestWord, length);
    // Sets the hide time to now, for UpdateMessage to act on; at least 1, because 0 means no hide
    // time.
    if (m_bHideAtNextWord)
        m_nHideTime = std::max<DWORD>(g_nGameTime, 1);

    const int points = GetLengthScore(word) * GetMultiplier();
    g_nScore += points;
    // The racing entry comes before FeedMeter, because it asks the meter how many fills these
    // points will bring, which must be answered before they are added.
    if (g_nGameMode == GM_RACING)
        RecordRacingEntry(word, points);
    const int statPoints = FeedMeter(word, points);
    // Counted now and passed on, since the new tiles are added only after the word has been
    // cleared.
    const int extraLetters = CountExtraLetters();
    ApplyPowerups(extraLetters);
    AddStatistics(length, statPoints);
    FinishWord(length, extraLetters);
    // Offered after FinishWord, so that the new power-up is not wiped off with those of the played
    // word and the added tiles can receive it too.
    if (g_nGameMode == GM_WORDDUEL)
        OfferNewPowerup(length);
}

void CWordArea::RecordRacingEntry(const char* word, int points) const
{
    CRecordRound* round = g_RecordGame.GetLastRound();
    if (!round)
        return;
    // Each piece is counted once: by the word whose points fill the gauge.
    round->AddEntry(m_nLevelClock, word, g_PieceMeter.CountNewFills(points));
}

// Returns the points for the statistics, which can differ from what the meter gets. With a target
// panel, the meter gets the panel's value for the word's length even if the word is not listed, or
// 0 if no listed word has that length. The statistics take the panel value for a listed word and
// the score for another.
int CWordArea::FeedMeter(const char* word, int points) const
{
    // A main level whose letters gave no target panel (a fallback deal) is
    // fed by points as the other modes are, so its picture can still be won.
    if (g_nGameMode != GM_MAIN || !g_WordListPanel.HasGroups()) {
        g_PieceMeter.AddPoints(points);
        return points;
    }
    int value = 0;
    const bool listed = g_WordListPanel.MarkFound(word, kHowFoundByPlayer, true, &value);
    g_PieceMeter.AddPoints(g_WordListPanel.GetWordValue(word));
    return listed ? value : points;
}

void CWordArea::ApplyPowerups(int extraLetters)
{
    // Each announcement is timed, and a timed message holds the strip until it ends. When one word
    // brings several power-ups the first announced stays, so the order below is their priority.
    const auto announce = [this](const char* key) { ShowMessage(key, 1000, 6000, 500, 500); };
    g_nTurns += CountExtraTurns();
    const int freeWords = CountFreeWords();
    g_nFreeWords += freeWords;
    if (freeWords > 0)
        announce(kFreeWordMessage);
    if (const int freezes = CountBlockerFreezes(); freezes > 0) {
        const DWORD until = g_GameModeMgr.GetFreezeUntil();
        // The signed difference stays right when the clock wraps. Two freeze tiles at time 42000
        // extend a freeze running until 50000 to 70000; with none running they give 62000.
        const bool running = until != 0 && static_cast<int32_t>(until - g_nGameTime) > 0;
        g_GameModeMgr.SetFreezeUntil((running ? until : g_nGameTime) + kFreezePerTile * static_cast<DWORD>(freezes));
        announce("ZUS_WAMSG_POWERUP_BLOCKER_FREEZE");
    }
    if (extraLetters > 0)
        announce("ZUS_WAMSG_POWERUP_EXTRA_LETTER");
    // Each accepted word costs a turn in the main mode; a word that brings one extra turn leaves
    // the count unchanged.
    if (g_nGameMode == GM_MAIN)
        --g_nTurns;
}

// The word counts are raised before the averages are taken, so neither division can be by zero.
// DuelLevelBonus later reads the level's average.
void CWordArea::AddStatistics(int length, int points) const
{
    g_nGameLetters += length;
    g_nGamePoints += points;
    ++g_nGameWords;
    g_fGameAvgWordLength = static_cast<float>(g_nGameLetters) / static_cast<float>(g_nGameWords);
    g_nLevelPoints += points;
    g_nLevelLetters += length;
    ++g_nLevelWords;
    g_fLevelAvgWordLength = static_cast<float>(g_nLevelLetters) / static_cast<float>(g_nLevelWords);
    g_nLevelLpm = LettersPerMinute(g_nLevelLetters, m_nLevelClock);
}

void CWordArea::FinishWord(int length, int extraLetters)
{
    // The tile ids are copied before Clear, as the loop after it still has to find those tiles.
    uint32_t ids[kMaxLetters];
    const int count = m_nLetterCount;
    std::copy(m_nTileIds, m_nTileIds + count, ids);
    Clear(true);
    SplashGrid(RECT{m_nX - 15 * length + 8, m_nY - 10, m_nX + 15 * length, m_nY + 10}, 2, length);
    for (int i = 0; i < count; ++i)
        if (CLetterTile* tile = g_LetterGrid.FindTileById(ids[i]))
            tile->m_nPowerup = POWERUP_NONE;
    // The row's letters are read again for each new tile, so the second pick is made with the
    // first added letter in view. If the letters can't be read, or no letter comes back, no tile
    // is added.
    for (int i = 0; i < extraLetters; ++i) {
        char letters[CLetterGrid::kMaxSlots + 1];
        const int letter = g_LetterGrid.GetLetters(letters, sizeof letters) ? g_LetterSupply.PickNewLetter(letters) : 0;
        if (letter >= 'A' && letter <= 'Z')
            g_LetterGrid.AddTile(letter, 0);
    }
}

// Puts at most one power-up on one random tile. Five letters, a row without power-ups and an extra
// letter due give a chance of 25 + 5 + 60 = 90. If the tile drawn already has a power-up, the
// offer lapses without a second try.
void CWordArea::OfferNewPowerup(int length)
{
    int chance = 5 * length + (g_LetterGrid.CountPowerups() == 0 ? 5 : 0) + (IsExtraLetterDue() ? 60 : 0);
    if (g_bPowerCheat)
        chance = std::min(15 * length, 80);
    const int count = g_LetterGrid.GetCount();
    if (count <= 0 || !RandomChance(chance))
        return;
    CLetterTile* tile = g_LetterGrid.GetTile(RandomRange(0, count - 1));
    if (!tile || tile->m_nPowerup != POWERUP_NONE)
        return;
    const int tileKind = g_LevelParams.m_nTileKind;
    const int share = PlayerShare();
    const bool noExtraLetter = g_LetterGrid.CountKind(POWERUP_EXTRALETTER) == 0;
    // The flags make each extra letter a single gift per flag. The second can only follow the
    // first, because a share that allows the second also allows the first, which is tested before
    // it.
    if (!m_bFirstExtraLetter && tileKind >= 1 && share >= FirstExtraShare(tileKind) && noExtraLetter) {
        tile->m_nPowerup = POWERUP_EXTRALETTER;
        m_bFirstExtraLetter = true;
    } else if (!m_bSecondExtraLetter && tileKind >= 2 && share >= kSecondExtraShare && noExtraLetter) {
        tile->m_nPowerup = POWERUP_EXTRALETTER;
        m_bSecondExtraLetter = true;
    } else {
        // A kind already lying in the row is dropped, so the draw may well leave the tile plain.
        const int kind = DrawPowerupKind();
        if (kind != POWERUP_NONE && kind != POWERUP_EXTRALETTER && g_LetterGrid.CountKind(kind) == 0)
            tile->m_nPowerup = static_cast<uint32_t>(kind);
    }
}

// Draws 2 to 4 in a duel and 2 to 3 elsewhere, so only a duel can give the blocker freeze. A
// repeat of the previous draw is redrawn up to three times, which makes it rare but not
// impossible.
int CWordArea::DrawPowerupKind() const
{
    const int highest = g_nGameMode == GM_WORDDUEL ? 4 : 3;
    int draw = RandomRange(2, highest);
    for (int again = 0; again < 3 && draw == g_nLastPowerupDraw; ++again)
        draw = RandomRange(2, highest);
    g_nLastPowerupDraw = draw;
    switch (draw) {
    case 2: return RandomChance(35) ? POWERUP_TRIPLE : POWERUP_DOUBLE;
    case 3: return CountFreeWords() > 0 ? POWERUP_NONE : POWERUP_FREEHINT;
    default: return POWERUP_BLOCKERFREEZE;
    }
}

// Mirrors the two extra-letter tests in OfferNewPowerup, and must change with them, so that the
// chance rises only when such a letter would be given. With kind 2 the first is due from a share
// of 35, the next from 70.
bool CWordArea::IsExtraLetterDue() const
{
    const int tileKind = g_LevelParams.m_nTileKind;
    if (g_nGameMode == GM_RACING || tileKind == 0 || g_LetterGrid.CountKind(POWERUP_EXTRALETTER) > 0)
        return false;
    if ((m_bFirstExtraLetter && tileKind == 1) || (m_bSecondExtraLetter && tileKind == 2))
        return false;
    const int share = PlayerShare();
    if (m_bFirstExtraLetter)
        return !m_bSecondExtraLetter && tileKind >= 2 && share >= kSecondExtraShare;
    return tileKind >= 1 && share >= FirstExtraShare(tileKind);
}

int CWordArea::GetLevelBonus() const
{
    if (!m_bInitialized)
        return 0;
    if (g_nGameMode == GM_MAIN)
        return MainLevelBonus(m_nWordsAccepted);
    if (g_nGameMode == GM_WORDDUEL)
        return DuelLevelBonus(m_nLevelClock);
    return 0;
}

// Returns true only when the word has been laid out in the row. It leaves g_nFreeWords alone, so
// the count is not lowered here.
bool CWordArea::PlayFreeWord()
{
    char letters[CLetterGrid::kMaxSlots + 1];
    if (!g_LetterGrid.GetLetters(letters, sizeof letters))
        return false;
    const char* found = g_Dictionary.FindLongestWord(letters, &g_FoundWords, kFreeWordShortest, kFreeWordLongest);
    if (!found || !found[0])
        return false;
    // The found word is copied before the grid is changed; strncpy may leave out the ending null,
    // so it is set by hand.
    char word[CWordTree::kWordBufferSize];
    std::strncpy(word, found, sizeof word - 1);
    word[sizeof word - 1] = '\0';
    // Tested before Clear, so that a word which cannot be arranged leaves the player's own letters
    // in place.
    if (!g_LetterGrid.CanArrangeWord(word))
        return false;
    Clear(true);
    if (!g_LetterGrid.ArrangeWord(word))
        return false;
    WithdrawMessage(kFreeWordMessage);
    return true;
}

// Spells a random word of three to six letters that has not been found yet. The current word is
// cleared first, and stays cleared even when no hint word exists.
void CWordArea::PlayHintWord()
{
    Clear(true);
    char letters[CLetterGrid::kMaxSlots + 1];
    if (!g_LetterGrid.GetLetters(letters, sizeof letters))
        return;
    CWordTree words;
    words.Init();
    g_Dictionary.Search(letters, kHintWordShortest, kHintWordLongest, &g_FoundWords, &words);
    char word[CWordTree::kWordBufferSize] = {};
    if (words.GetTotal() > 0 && words.PickRandomWord(word, 0, nullptr, words.GetTotal()))
        SpellWord(word);
}
