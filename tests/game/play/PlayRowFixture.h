// The letter row and word area on the game's engine core: the row's and the
// word area's logics registered by name (with silent stand-ins for the
// shared ones they create by name), tile frames of plain colour, a small
// dictionary, and frames of the sprite manager on the game clock.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/play/LetterGrid.h"
#include "game/play/PlayGlobals.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/Random.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "tests/game/shell/ShellEngineFixture.h"

inline void SilentLogic(CLogicObject*) {}

class PlayRowFixture : public ShellEngineFixture {
protected:
    static constexpr int kRowX = 400, kRowY = 402;
    static constexpr int kAreaX = 400, kAreaY = 313;
    // As wide as the game's tiles, so that a crowded row overlaps as it does there.
    static constexpr int kTileSize = CLetterGrid::kTileWidth;

    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        CLogicMgr* logics = GetLogicMgr(g_EngineCore);
        logics->Register(LetterGridTileLogic, "LetterGridTileLogic", 0);
        logics->Register(LetterGridTilePowerupLogic, "LetterGridTilePowerupLogic", 0);
        logics->Register(LetterGridTileHoverLogic, "LetterGridTileHoverLogic", 0);
        logics->Register(WordAreaMessageFadeInLogic, "WordAreaMessageFadeInLogic", 0);
        logics->Register(WordAreaMessageFadeOutLogic, "WordAreaMessageFadeOutLogic", 0);
        logics->Register(SilentLogic, "DoNothing", 0);
        logics->Register(SilentLogic, "AniAlphaForwardLogic", 0);
        std::vector<int> letters;
        for (int c = 'A'; c <= 'Z'; ++c)
            letters.push_back(c);
        MakeSet("GAME_LETTERTILES_NORMAL", letters, kTileSize, kTileSize, [](int f) { return 0x101010u * (f - 60); });
        MakeSet("GAME_LETTERTILES_HIGHLIGHT", {1}, kTileSize, kTileSize, [](int) { return 0xFFFF00u; });

        g_nGameTime = 100000;
        g_nFrameTime = 0;
        g_nGameMode = GM_MAIN;
        g_nPlayStep = PLAYSTEP_PLAYING;
        g_bClicked = false;
        g_ptMouse = POINT{0, 0};
        GameSrand(1);
        g_Dictionary.Init();
        for (const char* word : {"CAT", "ACT", "TEA", "EAT", "SEAT", "EATS", "EAST", "SEA", "SAT", "TEAS",
                                 "STATE", "TASTE", "CASTLE", "SEATING", "AT"})
            g_Dictionary.AddWord(word);
        g_FoundWords.Init();
        ASSERT_TRUE(g_LetterGrid.Init(12, kRowX, kRowY));
        ASSERT_TRUE(g_WordArea.Init(12, kAreaX, kAreaY));
    }
    void TearDown() override
    {
        g_LetterGrid.Release();
        g_WordArea.Reset();
        g_Dictionary.Term();
        g_FoundWords.Term();
        ShellEngineFixture::TearDown();
    }

    static CSpriteMgr* Sprites() { return GetSpriteMgr(g_EngineCore); }

    // One frame ms after the last: game clock, sprite clock and the sprites' logics.
    void Frame(DWORD ms)
    {
        m_Clock.Advance(ms);
        g_nGameTime += ms;
        g_nFrameTime = ms;
        Sprites()->Update(true);
    }
    void Run(DWORD ms)
    {
        for (DWORD t = 0; t < ms; t += 20)
            Frame(20);
    }
    void Click(int x, int y)
    {
        g_ptMouse = POINT{x, y};
        g_bClicked = true;
        Frame(20);
        g_bClicked = false;
    }

    // Deals the letters and lets them arrive.
    void Deal(const char* letters)
    {
        for (int i = 0; letters[i]; ++i)
            ASSERT_NE(g_LetterGrid.AddTile(letters[i], 0), nullptr);
        Run(1500);
    }
    std::string RowLetters() const
    {
        char letters[CLetterGrid::kMaxSlots + 1] = {};
        g_LetterGrid.GetLetters(letters, sizeof letters);
        return letters;
    }
    std::string Word() const
    {
        char word[CWordArea::kMaxLetters + 1];
        g_WordArea.GetWord(word);
        return word;
    }
    // Puts the row's first free tile of each letter into the word.
    void Spell(const char* word)
    {
        for (int i = 0; word[i]; ++i)
            ASSERT_TRUE(g_WordArea.AddTypedLetter(word[i])) << word[i];
    }
    static CSprite* TileSprite(uint32_t tileId)
    {
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
            if (s->GetId() == SPRITE_LETTER_TILE && s->m_pLogic &&
                static_cast<uint32_t>(s->m_pLogic->m_anParams[TILE_PARAM_TILE_ID]) == tileId)
                return s;
        return nullptr;
    }
    static int CountSprites(uint32_t id)
    {
        int count = 0;
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite())
            count += s->GetId() == id && !(s->GetFlags() & SPRITE_DELETE) ? 1 : 0;
        return count;
    }
};
