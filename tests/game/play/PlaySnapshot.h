// What a player would call "where the game stopped", as one line of text:
// mode, level, score, the letter row, the word being built, the found target
// words and every piece's state. Two lines compare equal exactly when a
// resumed game goes on where the saved one stopped.
#pragma once
#include <string>

#include "game/play/LetterGrid.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/GameGlobals.h"

inline std::string PlaySnapshot()
{
    std::string line = "mode " + std::to_string(g_nGameMode) + " level " + std::to_string(g_nLevel) + " score " +
                       std::to_string(g_nScore);
    char letters[64] = {};
    g_LetterGrid.GetLetters(letters, sizeof letters);
    char word[CWordArea::kMaxLetters + 1] = {};
    g_WordArea.GetWord(word);
    line += std::string(" letters ") + letters + " word " + word + " accepted " +
            std::to_string(g_WordArea.GetWordsAccepted());
    line += " found";
    for (int length = 0; length < CWordListPanel::kGroups; ++length) {
        const CWordListGroup& group = g_WordListPanel.GetGroup(length);
        for (int i = 0; i < group.m_nCount && i < CWordListGroup::kMaxWords; ++i)
            if (group.m_Words[i].m_nFound)
                line += std::string(" ") + group.m_Words[i].m_szWord;
    }
    line += " picture " + g_PuzzleView.GetPictureName() + " pieces ";
    const CPieceGrid& grid = g_PuzzleView.GetGrid();
    for (int row = 0; row < grid.GetRows(); ++row)
        for (int column = 0; column < grid.GetColumns(); ++column)
            line += std::to_string(grid.GetPieceState(column, row));
    return line;
}
