// The game's six word trees: the main dictionary (from the archive), the
// used puzzle words and the bad, remove and add lists (files in the data
// folder, the last three with built-in text defaults), and the words found
// in the current level. Depends on game/play/WordTree.h, libs/core and the
// archive reader of libs/rez.
#pragma once
#include "game/play/WordTree.h"

class CRezFileReader;

extern CWordFinder g_Dictionary;
extern CWordTree g_UsedPuzzleWords;
extern CWordTree g_BadWords;
extern CWordTree g_RemoveWords;
extern CWordTree g_AddWords;
extern CWordTree g_FoundWords;

// The list files, in the data folder.
inline constexpr const char* kUsedPuzzleWordsFile = "Tavelore.glw";
inline constexpr const char* kBadWordsFile = "Tavelore.bwl";
inline constexpr const char* kRemoveWordsFile = "Tavelore.rwl";
inline constexpr const char* kAddWordsFile = "Tavelore.awl";

inline constexpr const char* kDictionaryItem = "Data\\wordtree.zwt";

// Start-up in two halves. InitWordTrees reads the dictionary's archive item
// through the reader (a missing item, or no reader, leaves it empty) and
// parses it on a thread of its own, and loads the four lists from their
// files or defaults. FinishWordTrees, before anything reads g_Dictionary,
// waits for the parse, joins the add words to the dictionary and takes the
// remove words out; later calls do nothing. Each step is logged; nothing
// here stops the game from starting.
void InitWordTrees(CRezFileReader* reader);
void FinishWordTrees();

// Shut-down (after a start cut short too): finishes the start, frees the
// dictionary, saves the four lists to their files and frees every tree.
void TermWordTrees();

// Writes the bad, remove or add list to its file at once, as shut-down
// does; false for another tree, a list kept from being written (its file
// unreadable and not moved aside) or a failed write.
bool SaveUpdatedWordList(const CWordTree& list);

// The main mode refuses the bad words; the duel and racing accept them.
void SetOffensiveWordsAccepted(bool bAccepted);

// The found words' block of the saved game: the word-tree text, NUL-padded.
inline constexpr int kFoundWordsBlockSize = 16000;
// Zeroes the block and writes g_FoundWords into it; false (the block left
// zeroed) when the text and its NUL do not fit.
bool SaveFoundWords(char* block);
// Empties the tree (g_FoundWords, or one of the saved game's check) and
// reads the block back, never past its end. Returns the number of words
// read, or -1 for a damaged block, which leaves the tree empty.
int LoadFoundWords(const char* block, CWordTree& tree = g_FoundWords);
