// Small made-up dictionaries for the letter supply and the target-word
// panel: words drawn from the permutations of a letter set in a chosen
// number per length, loaded into the game's dictionary and used-set trees.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/play/WordLists.h"

// The first count arrangements, in alphabetical order, of length distinct
// letters taken from letters (which hold each letter once).
inline std::vector<std::string> Arrangements(const std::string& letters, int length, int count)
{
    std::string sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> out;
    std::string word;
    std::vector<bool> used(sorted.size(), false);
    auto walk = [&](auto&& self) -> void {
        if (static_cast<int>(out.size()) >= count)
            return;
        if (static_cast<int>(word.size()) == length) {
            out.push_back(word);
            return;
        }
        for (size_t i = 0; i < sorted.size(); ++i)
            if (!used[i]) {
                used[i] = true;
                word.push_back(sorted[i]);
                self(self);
                word.pop_back();
                used[i] = false;
            }
    };
    walk(walk);
    return out;
}

// Words of the letters, count per length ({3: 8, 4: 8, ...}).
inline std::vector<std::string> WordsOf(const std::string& letters, const std::map<int, int>& perLength)
{
    std::vector<std::string> words;
    for (const auto& [length, count] : perLength)
        for (const std::string& word : Arrangements(letters, length, count))
            words.push_back(word);
    return words;
}

// Holds the game's dictionary and used letter sets for one test.
class CFixtureDictionary {
public:
    CFixtureDictionary()
    {
        EXPECT_TRUE(g_Dictionary.Init(nullptr, nullptr, true, false, true));
        EXPECT_TRUE(g_UsedPuzzleWords.Init(nullptr, nullptr, false, false, true));
    }
    ~CFixtureDictionary()
    {
        g_Dictionary.Term();
        g_UsedPuzzleWords.Term();
    }
    CFixtureDictionary(const CFixtureDictionary&) = delete;
    CFixtureDictionary& operator=(const CFixtureDictionary&) = delete;

    static void Use(const std::vector<std::string>& words)
    {
        g_Dictionary.Clear();
        for (const std::string& word : words)
            EXPECT_TRUE(g_Dictionary.AddWord(word.c_str())) << word;
    }
};
