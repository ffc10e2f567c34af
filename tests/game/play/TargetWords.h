// A player who knows the level's target words: the ones still open on the
// panel, and the next of them typed.
#pragma once
#include <string>
#include <vector>

#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "tests/support/ScriptedPlayer.h"

// The level's target words the player has not found yet, as the panel lists them.
inline std::vector<std::string> OpenTargetWords()
{
    std::vector<std::string> words;
    for (int length = 0; length < CWordListPanel::kGroups; ++length) {
        const CWordListGroup& group = g_WordListPanel.GetGroup(length);
        for (int i = 0; i < group.m_nCount; ++i)
            if (!group.m_Words[i].m_nFound)
                words.emplace_back(group.m_Words[i].m_szWord);
    }
    return words;
}

// The next open target word typed once the row rests; false when none is
// left or the word was not accepted.
inline bool TypeNextTargetWord(CHeadlessGame& game, CScriptedPlayer& player)
{
    const std::vector<std::string> words = OpenTargetWords();
    if (words.empty() || !game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000))
        return false;
    const int accepted = g_WordArea.GetWordsAccepted();
    player.TypeWord(words.front());
    return game.RunUntil([accepted] { return g_WordArea.GetWordsAccepted() > accepted; }, 2000);
}
