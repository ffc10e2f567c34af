// The game's word container: a trie of upper-case words of up to 63 letters
// with counts per length, its plain-text form (the dictionary item, the word
// list files and the saved game), random picks and the search for the words
// a set of letters spells. Depends on libs/core (random numbers, safe write).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One child of a node, packed in 5 bytes: the letter, then the index of the
// child's node, or kLeafChild when the word ending with this letter is in the
// tree and no longer word continues it.
#pragma pack(push, 1)
struct WordNodeChild {
    uint8_t letter;
    uint32_t node;
};
#pragma pack(pop)
static_assert(sizeof(WordNodeChild) == 5);

// One prefix that has longer words below it.
struct WordNode {
    uint8_t isWord;         // the prefix itself is a word
    int32_t childCount;
    WordNodeChild* children;
};

class CWordTree {
public:
    static constexpr int kMaxWordLength = 63;
    static constexpr int kWordBufferSize = kMaxWordLength + 1;
    static constexpr uint32_t kLeafChild = 0xFFFFFFFFu;

    CWordTree();
    virtual ~CWordTree();
    CWordTree(const CWordTree&) = delete;
    CWordTree& operator=(const CWordTree&) = delete;

    // Both alphabets or neither: a character of the from-alphabet stands for
    // the to-alphabet's character at the same position. Without alphabets the
    // letters are A to Z and lower case is folded to upper case.
    bool Init(const char* fromAlphabet = nullptr, const char* toAlphabet = nullptr,
              bool bKeepSorted = false, bool bUseCompare = false, bool bPrefixFirst = true);
    void Term();
    void Clear();
    bool IsInitialized() const { return m_bInitialized; }
    int GetTotal() const;

    bool AddWord(const char* word);
    bool RemoveWord(const char* word);
    bool IsWord(const char* word) const;
    void AddAll(const CWordTree& other);
    void RemoveAll(const CWordTree& other);

    // Whitespace-separated words (bytes 33 to 127 make a word); returns the
    // number accepted. A word of 64 or more characters ends the reading.
    int AddWordsFromText(const char* text);

    // Reads the plain-text form (length bytes, no NUL needed) into the tree
    // and returns the number of words read; blanks after the tree's end are
    // allowed, a malformed text is refused as a whole (0, the tree unchanged).
    int Deserialize(const char* text, size_t length);
    // Deserialize, with -1 for a malformed text.
    int ReadText(const char* text, size_t length);
    // The same from a file. damaged (when given) tells a file that is there
    // but cannot be read or is malformed from one that is missing or empty.
    int LoadFromFile(const std::string& path, bool* pDamaged = nullptr);

    // Writes the plain-text form without a terminator; returns the bytes
    // written, or -1 when the tree is not initialised, there is no buffer or
    // the text does not fit in capacity bytes.
    int Serialize(char* buffer, int capacity) const;
    int GetSerializedLength() const;
    std::string SerializeToString() const;
    // Rewrites the file through the safe writer; an empty tree gives an
    // empty file.
    bool SaveToFile(const std::string& path) const;

    int CountWordsOfLength(int length, const char* excludedLetters = nullptr) const;
    int CountWords(const char* excludedLetters = nullptr) const;
    // Picks one word at random (length 0 means any); count is the number of
    // matching words when the caller knows it, else 0.
    bool PickRandomWord(char* out, int length, const char* excludedLetters = nullptr,
                        int count = 0) const;

    // Reports (through OnWordFound) every word of shortest..longest letters
    // that the letters spell, each letter used at most as often as it is given.
    int FindWordsFromLetters(const char* letters, int shortest, int longest);

protected:
    virtual void OnWordFound(const char* word);
    virtual int CompareLetters(char a, char b) const;

private:
    friend class CWordTreeIterator;
    struct ChildPool;
    struct Storage;
    struct SearchState;
    class TextParser;
    class TextWriter;

    void FreeNodes();
    const WordNode* Root() const;
    WordNode& Node(uint32_t index) const;
    WordNodeChild* FindChild(const WordNode& node, uint8_t letter) const;
    bool AllocNode(uint32_t& index);
    WordNodeChild* AllocChildArray(int capacity);
    void FreeChildArray(int capacity, WordNodeChild* array);
    WordNodeChild* InsertChild(WordNode& node, uint8_t letter, uint32_t child);
    void RemoveChild(WordNode& node, uint8_t letter);
    void CountWord(int length, int delta);

    // The word normalised into out; its length, or -1 when it is refused.
    int Normalize(const char* word, char* out) const;
    bool IsLetterBefore(uint8_t a, uint8_t b) const;
    void WriteNode(const WordNode& node, bool isRoot, TextWriter& writer) const;
    int CountBelow(const WordNode& node, int depth, int length, const bool* excluded) const;
    bool PickBelow(const WordNode& node, int depth, int length, const bool* excluded,
                   int& remaining, char* word) const;
    void SearchBelow(const WordNode& node, int depth, SearchState& state);
    void ReportFound(int length, SearchState& state);
    bool ExcludedTable(const char* excludedLetters, bool* table) const;
    bool CopyOptionsTo(CWordTree& other) const;

    std::unique_ptr<Storage> m_pStore;
    std::string m_sFromAlphabet, m_sToAlphabet;
    bool m_bHasAlphabets = false;
    int m_nAlphabetSize = 26;
    int16_t m_nToIndex[256];    // position of a character in the to-alphabet, or -1
    int16_t m_nFromIndex[256];  // position in the from-alphabet, or -1
    bool m_bKeepSorted = false;
    bool m_bUseCompare = false;
    bool m_bPrefixFirst = true;
    bool m_bInitialized = false;
    char m_szFoundWord[kWordBufferSize];
};

// Answers which words a set of letters spells: counts them per length, keeps
// the first of each length, skips the words of one tree and collects the
// rest into another.
class CWordFinder : public CWordTree {
public:
    int Search(const char* letters, int shortest, int longest,
               const CWordTree* exclusion = nullptr, CWordTree* collect = nullptr);
    int GetCount(int length) const;
    const char* GetLongestWord(int longest) const;
    const char* FindLongestWord(const char* letters, const CWordTree* exclusion,
                                int shortest, int longest);

protected:
    void OnWordFound(const char* word) override;

private:
    int m_nFoundCount[kWordBufferSize] = {};
    char m_szFirstWord[kWordBufferSize][kWordBufferSize] = {};
    const CWordTree* m_pExclusion = nullptr;
    CWordTree* m_pCollect = nullptr;
};

// Walks a tree word by word without recursion. The tree must not change
// during the walk.
class CWordTreeIterator {
public:
    void Init(const CWordTree* tree);
    const char* First();  // the first word, or null for an empty tree
    const char* Next();   // the next word, or null at the end

private:
    struct Frame {
        int32_t childIndex;
        uint32_t node;
    };
    const CWordTree* m_pTree = nullptr;
    char m_szWord[CWordTree::kWordBufferSize] = {};
    Frame m_Stack[CWordTree::kWordBufferSize] = {};
    int m_nDepth = -1;  // -1 before the first step; -2 at the end
};
