// The word trie: pooled storage, word operations, the text form, counting,
// random picks, the letter search and the iterator.
#include "game/play/WordTree.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "libs/core/Random.h"
#include "libs/core/SafeWrite.h"
#include "libs/core/WholeFile.h"

namespace {
// Stores words as a trie and answers questions about them. Words come in singly, from plain text
// or from a compact text form, pass through an alphabet check and descend from the root letter by
// letter; a word's last letter, when new, becomes a leaf marker and takes no node. Nodes are
// addressed by index and child arrays by pointer, both carved from pools in one storage object
// that Clear replaces as a whole. A null Root() stands for a tree without Init or without memory,
// so operations test it before walking. The letter search hands its hits to OnWordFound, where
// CWordFinder records them.
constexpr int kNodesPerBlock = 1024;
constexpr int kPoolClasses = 8;  // child-array capacities 2, 4, ... 256
constexpr int kMaxChildren = 256;
// Indexed by ClassOf(capacity). A block of class 0 holds 1024 arrays of 2 entries, one of class 7
// holds 64 arrays of 256.
constexpr int kArraysPerBlock[kPoolClasses] = {1024, 512, 256, 128, 64, 64, 64, 64};
constexpr uint32_t kNoNode = 0xFFFFFFFFu;

// Blanks and line breaks that an editor or a copy may leave after the text.
bool IsTrailingSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The capacity of the array that holds count children.
int CapacityFor(int count)
{
    // Doubles from 2 until count fits: 5 children give 2, 4, 8, so 8. InsertChild and RemoveChild
    // derive an array's size from the child count this way, so both must keep using the same rule.
    int capacity = 2;
    while (capacity < count)
        capacity *= 2;
    return capacity;
}

int ClassOf(int capacity)
{
    // The pool index for a capacity that is a power of two: 8 passes 2 and 4 and stops at k = 2.
    int k = 0;
    while ((2 << k) < capacity)
        ++k;
    return k;
}
}  // namespace

// Child arrays of one capacity: blocks handed out front to back, and the
// arrays given back chained through their own first bytes.
struct CWordTree::ChildPool {
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    // Means something only once blocks is not empty; AllocChildArray tests for that first.
    int usedInNewest = 0;
    WordNodeChild* freeList = nullptr;
};

struct CWordTree::Storage {
    // Each block is an allocation of its own, so a WordNode reference stays valid when AllocNode
    // adds a block and the vector grows. AddWord and the parser hold such references across
    // AllocNode.
    std::vector<std::unique_ptr<WordNode[]>> nodeBlocks;
    // Starts as if a block were full, so that the first AllocNode makes the first block without a
    // special case.
    int usedInNewest = kNodesPerBlock;
    ChildPool pools[kPoolClasses];
    // Stays kNoNode when the root could not be allocated; Root() then returns null and the tree
    // refuses work.
    uint32_t root = kNoNode;
    // Words per length, kept in step with total by CountWord, so that counts without excluded
    // letters need no walk.
    int32_t counts[kWordBufferSize] = {};
    int32_t total = 0;
};

// What one letter search carries down its recursion. Holding distinct letters with a use count,
// not the letters one by one, keeps a repeated letter from finding the same word twice.
struct CWordTree::SearchState {
    uint8_t letters[kWordBufferSize];  // the distinct letters, in order of first appearance
    int uses[kWordBufferSize];         // how many of each are left
    int distinct = 0;
    int shortest = 1, longest = kMaxWordLength;
    int found = 0;
};

// Writes the text form or, with a null buffer, only measures it.
class CWordTree::TextWriter {
public:
    TextWriter(char* buffer, int capacity) : m_pBuffer(buffer), m_nCapacity(capacity) {}
    void Put(char c)
    {
        // Past the capacity nothing is stored but the length still grows, so Length() tells the
        // full size needed and Serialize can see that the text did not fit. No NUL is added.
        if (m_pBuffer && m_nLength < m_nCapacity)
            m_pBuffer[m_nLength] = c;
        ++m_nLength;
    }
    int Length() const { return m_nLength; }

private:
    char* m_pBuffer;
    int m_nCapacity;
    int m_nLength = 0;
};

// Reads the text form without recursion. The node children of each node are
// kept in the order the text lists them (a sorted tree may store them in
// another), on one stack of segments, one segment per open level.
class CWordTree::TextParser {
public:
    TextParser(CWordTree& tree, const char* text, size_t length)
        : m_Tree(tree), m_pText(text), m_nLength(length)
    {
    }

    // The number of words read, or -1 for a malformed text.
    int Parse()
    {
        // One open node. Its children occupy [begin, end) of m_Pending, and next is the one to
        // read now.
        struct Frame {
            int depth;
            size_t begin, end, next;  // this node's children in m_Pending
        };
        Frame stack[kWordBufferSize];
        // The text opens with the root's letter list and has no flag for the root. With the
        // default alphabets, CAT alone is "C0A0t"; CAT and CATS together are "C0A0T1s".
        if (!ReadLetters(m_Tree.Node(m_Tree.m_pStore->root), 0))
            return -1;
        int top = 0;
        stack[top++] = {0, 0, m_Pending.size(), 0};
        while (top > 0) {
            Frame& frame = stack[top - 1];
            // All children of this node are read. Its segment is the last one in m_Pending, since
            // deeper segments have been dropped by now, so cutting back to begin removes just this
            // node's.
            if (frame.next == frame.end) {
                m_Pending.resize(frame.begin);
                --top;
                continue;
            }
            // Advances next before the child's frame is pushed, so that the loop goes on with the
            // following sibling when it returns to this frame.
            const uint32_t child = m_Pending[frame.next++];
            const int depth = frame.depth + 1;
            if (m_nPos >= m_nLength)
                return -1;
            // Each node child owes the text a flag and then its own letter list, in the order its
            // parent listed it; text that ends early is malformed.
            const char flag = m_pText[m_nPos++];
            if (flag == '1') {
                m_Tree.Node(child).isWord = 1;
                // A node child is a word only if its flag says so, hence it is counted here, while
                // a leaf is counted as soon as ReadLetters meets it.
                Count(depth);
            } else if (flag != '0') {
                return -1;
            }
            const size_t begin = m_Pending.size();
            if (!ReadLetters(m_Tree.Node(child), depth))
                return -1;
            stack[top++] = {depth, begin, m_Pending.size(), begin};
        }
        // The tree ends with the root's last child; only blanks may follow.
        while (m_nPos < m_nLength && IsTrailingSpace(static_cast<uint8_t>(m_pText[m_nPos])))
            ++m_nPos;
        // Anything left over other than blanks makes the whole text malformed, even though its
        // words are in the tree by now; ReadText drops them.
        return m_nPos == m_nLength ? m_nWords : -1;
    }

private:
    // The letter list of a node at depth (its prefix length).
    bool ReadLetters(WordNode& node, int depth)
    {
        // A flag ends the list without being consumed: it belongs to the next pending child, which
        // Parse takes up.
        while (m_nPos < m_nLength && m_pText[m_nPos] != '0' && m_pText[m_nPos] != '1') {
            const uint8_t c = static_cast<uint8_t>(m_pText[m_nPos]);
            // The alphabet is asked before the blank test, because a caller's alphabet may itself
            // contain a blank, which then counts as a letter.
            const bool isLetter = m_Tree.m_nToIndex[c] >= 0 || m_Tree.m_nFromIndex[c] >= 0;
            if (!isLetter && IsTrailingSpace(c))
                return true;  // the list ends here; Parse refuses it unless the text ends too
            ++m_nPos;
            // Also bounds the nesting: a node at the longest depth gets no children, so Parse's
            // frame stack cannot grow past it.
            if (depth >= kMaxWordLength)
                return false;  // a letter here would make a word too long
            bool isNode;
            uint8_t letter;
            // The alphabet a letter comes from tells its kind: a to-alphabet letter is a node
            // whose flag and list follow later, a from-alphabet letter is a leaf, which ends a
            // word and has nothing more in the text. The tree stores the to-alphabet form for
            // both.
            if (m_Tree.m_nToIndex[c] >= 0) {
                isNode = true;
                letter = c;
            } else if (m_Tree.m_nFromIndex[c] >= 0) {
                isNode = false;
                letter = static_cast<uint8_t>(m_Tree.m_sToAlphabet[m_Tree.m_nFromIndex[c]]);
            } else {
                return false;
            }
            // A letter listed twice under one node would give two branches of which FindChild sees
            // just the first, so the text is refused.
            if (m_Tree.FindChild(node, letter) || node.childCount >= m_Tree.m_nAlphabetSize)
                return false;
            uint32_t child = kLeafChild;
            if (isNode && !m_Tree.AllocNode(child))
                return false;
            if (!m_Tree.InsertChild(node, letter, child))
                return false;
            // Kept in text order. InsertChild may have put the child elsewhere in a sorted tree,
            // so the children array could not tell which flag belongs to which child.
            if (isNode)
                m_Pending.push_back(child);
            else
                Count(depth + 1);
        }
        return true;
    }

    void Count(int length)
    {
        m_Tree.CountWord(length, 1);
        ++m_nWords;
    }

    CWordTree& m_Tree;
    const char* m_pText;
    size_t m_nLength;
    size_t m_nPos = 0;
    int m_nWords = 0;
    std::vector<uint32_t> m_Pending;
};

CWordTree::CWordTree()
{
    // Filling with 0xFF bytes sets the entries to -1, which stands for "not in this alphabet".
    std::memset(m_nToIndex, 0xFF, sizeof m_nToIndex);
    std::memset(m_nFromIndex, 0xFF, sizeof m_nFromIndex);
}

CWordTree::~CWordTree() = default;

// Both alphabets or neither must be given; neither means the built-in a-z and A-Z. The checks work
// on local copies, so a refused alphabet leaves the tree and its words as they were. Once they
// pass, the old words are dropped. False can also mean that there was no memory for the root.
bool CWordTree::Init(const char* fromAlphabet, const char* toAlphabet, bool bKeepSorted,
                     bool bUseCompare, bool bPrefixFirst)
{
    if ((fromAlphabet == nullptr) != (toAlphabet == nullptr))
        return false;
    // Copied before Term clears the members, so the arguments may even point into this tree's own
    // alphabet strings.
    std::string from = fromAlphabet ? fromAlphabet : "abcdefghijklmnopqrstuvwxyz";
    std::string to = toAlphabet ? toAlphabet : "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (from.size() != to.size() || from.empty() || from.size() > kMaxChildren)
        return false;
    // Each character must say by itself whether it is a node letter, a leaf
    // letter or a flag, or the text form could not be read back.
    int16_t toIndex[256], fromIndex[256];
    std::memset(toIndex, 0xFF, sizeof toIndex);
    std::memset(fromIndex, 0xFF, sizeof fromIndex);
    for (size_t i = 0; i < to.size(); ++i) {
        const uint8_t t = static_cast<uint8_t>(to[i]), f = static_cast<uint8_t>(from[i]);
        // A letter repeated within one alphabet is refused, since its index would be ambiguous.
        if (toIndex[t] >= 0 || fromIndex[f] >= 0)
            return false;
        toIndex[t] = static_cast<int16_t>(i);
        fromIndex[f] = static_cast<int16_t>(i);
    }
    // These two digits are the word flags of the text form.
    for (int c : {'0', '1'})
        if (toIndex[c] >= 0 || fromIndex[c] >= 0)
            return false;
    // Catches a character that is in both alphabets, at whatever positions; the parser could not
    // tell whether it marks a node or a leaf.
    for (int c = 0; c < 256; ++c)
        if (toIndex[c] >= 0 && fromIndex[c] >= 0)
            return false;

    Term();
    m_sFromAlphabet = from;
    m_sToAlphabet = to;
    m_bHasAlphabets = fromAlphabet != nullptr;
    m_nAlphabetSize = static_cast<int>(to.size());
    std::memcpy(m_nToIndex, toIndex, sizeof toIndex);
    std::memcpy(m_nFromIndex, fromIndex, sizeof fromIndex);
    m_bKeepSorted = bKeepSorted;
    m_bUseCompare = bUseCompare;
    m_bPrefixFirst = bPrefixFirst;
    m_bInitialized = true;
    Clear();
    // Clear reports nothing, so a missing root is how an allocation failure shows.
    return Root() != nullptr;
}

void CWordTree::Term()
{
    m_pStore.reset();
    m_sFromAlphabet.clear();
    m_sToAlphabet.clear();
    m_bHasAlphabets = false;
    m_nAlphabetSize = 26;
    m_bInitialized = false;
}

void CWordTree::FreeNodes()
{
    // Replacing the Storage releases all nodes and child arrays at once and sets the counts to
    // zero. If the new one cannot be had the pointer becomes null, and Root() reports the tree as
    // unusable. Node indexes and child pointers from before are void afterwards.
    m_pStore.reset(new (std::nothrow) Storage);
}

void CWordTree::Clear()
{
    if (!m_bInitialized)
        return;
    FreeNodes();
    uint32_t root;
    // The root is a node like the others but never marked as a word. Without it store.root remains
    // kNoNode.
    if (m_pStore && AllocNode(root))
        m_pStore->root = root;
}

const WordNode* CWordTree::Root() const
{
    if (!m_bInitialized || !m_pStore || m_pStore->root == kNoNode)
        return nullptr;
    return &Node(m_pStore->root);
}

WordNode& CWordTree::Node(uint32_t index) const
{
    // Index 2050 is slot 2 of block 2. The index is not checked; kLeafChild is a marker and must
    // be ruled out before a call.
    return m_pStore->nodeBlocks[index / kNodesPerBlock][index % kNodesPerBlock];
}

bool CWordTree::AllocNode(uint32_t& index)
{
    Storage& store = *m_pStore;
    if (store.usedInNewest == kNodesPerBlock) {
        // The trailing () zeroes the nodes: no children, not a word. Callers rely on that and set
        // only what differs.
        std::unique_ptr<WordNode[]> block(new (std::nothrow) WordNode[kNodesPerBlock]());
        if (!block)
            return false;
        store.nodeBlocks.push_back(std::move(block));
        store.usedInNewest = 0;
    }
    // With two blocks and 5 slots used in the newest, the index is 1 * 1024 + 5 = 1029. Nodes are
    // not given back singly; they go when the Storage does.
    index = static_cast<uint32_t>((store.nodeBlocks.size() - 1) * kNodesPerBlock + store.usedInNewest++);
    return true;
}

WordNodeChild* CWordTree::AllocChildArray(int capacity)
{
    if (capacity > kMaxChildren)
        return nullptr;
    const int k = ClassOf(capacity);
    ChildPool& pool = m_pStore->pools[k];
    // Arrays given back are reused before new ones are cut. The link to the next free array lies
    // in the array's first bytes and is copied out with memcpy, because arrays of 5-byte entries
    // need not be aligned for a pointer.
    if (WordNodeChild* array = pool.freeList) {
        std::memcpy(&pool.freeList, reinterpret_cast<const uint8_t*>(array), sizeof(WordNodeChild*));
        return array;
    }
    if (pool.blocks.empty() || pool.usedInNewest == kArraysPerBlock[k]) {
        // For capacity 8 that is 256 * 8 * 5 = 10240 bytes. They are not cleared: entries at and
        // beyond childCount hold no meaning.
        const size_t bytes = static_cast<size_t>(kArraysPerBlock[k]) * capacity * sizeof(WordNodeChild);
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes]);
        if (!block)
            return nullptr;
        pool.blocks.push_back(std::move(block));
        pool.usedInNewest = 0;
    }
    uint8_t* base = pool.blocks.back().get();
    return reinterpret_cast<WordNodeChild*>(base + static_cast<size_t>(pool.usedInNewest++) * capacity *
                                                       sizeof(WordNodeChild));
}

void CWordTree::FreeChildArray(int capacity, WordNodeChild* array)
{
    // Every array holds at least two 5-byte entries, room for the link.
    ChildPool& pool = m_pStore->pools[ClassOf(capacity)];
    // The old contents are overwritten by the link, so callers must have copied out the children
    // they keep.
    std::memcpy(reinterpret_cast<uint8_t*>(array), &pool.freeList, sizeof(WordNodeChild*));
    pool.freeList = array;
}

WordNodeChild* CWordTree::FindChild(const WordNode& node, uint8_t letter) const
{
    // A plain scan, sorted tree or not. The pointer returned leads into the node's array and holds
    // only until the next InsertChild or RemoveChild on that node.
    for (int i = 0; i < node.childCount; ++i)
        if (node.children[i].letter == letter)
            return &node.children[i];
    return nullptr;
}

int CWordTree::CompareLetters(char a, char b) const
{
    // Signed, so that the order does not depend on whether the platform's char is signed: byte
    // 0xC4 counts as -60 and sorts before 'A'.
    const auto sa = static_cast<signed char>(a), sb = static_cast<signed char>(b);
    return sa > sb ? 1 : (sb > sa ? -1 : 0);
}

bool CWordTree::IsLetterBefore(uint8_t a, uint8_t b) const
{
    if (m_bUseCompare)
        return CompareLetters(static_cast<char>(a), static_cast<char>(b)) < 0;
    return static_cast<signed char>(a) < static_cast<signed char>(b);
}

// Adds a child without looking for the letter first, so callers must have made sure with FindChild
// that it is absent. Returns null, with the node unchanged, when no array can be had. Pointers to
// the node's children from before the call are void, as the array may move or its entries shift.
WordNodeChild* CWordTree::InsertChild(WordNode& node, uint8_t letter, uint32_t child)
{
    const int count = node.childCount;
    // The array is full when the count is itself a capacity: at 4 children it moves to one of 8,
    // at 3 there is still room in the array of 4.
    if (count == 0 || count == CapacityFor(count)) {
        const int capacity = count == 0 ? 2 : count * 2;
        WordNodeChild* array = AllocChildArray(capacity);
        if (!array)
            return nullptr;
        if (count > 0) {
            std::memcpy(array, node.children, count * sizeof(WordNodeChild));
            // A full array's capacity equals its count, which is why count selects the pool here.
            FreeChildArray(count, node.children);
        }
        node.children = array;
    }
    int position = count;
    // Sorted trees stop at the first child that the new letter precedes: B among A and D goes to
    // position 1. Unsorted trees append, and the memmove then moves nothing.
    if (m_bKeepSorted) {
        position = 0;
        while (position < count && !IsLetterBefore(letter, node.children[position].letter))
            ++position;
    }
    std::memmove(node.children + position + 1, node.children + position,
                 (count - position) * sizeof(WordNodeChild));
    node.children[position].letter = letter;
    node.children[position].node = child;
    node.childCount = count + 1;
    return &node.children[position];
}

// Takes out the entry only; a node it points to is not released. RemoveWord calls it for leaves
// alone.
void CWordTree::RemoveChild(WordNode& node, uint8_t letter)
{
    WordNodeChild* found = FindChild(node, letter);
    if (!found)
        return;
    const int count = node.childCount;
    const int index = static_cast<int>(found - node.children);
    const int capacity = CapacityFor(count);
    // A node without children has no array at all, which is the state InsertChild expects at count
    // 0.
    if (count == 1) {
        FreeChildArray(capacity, node.children);
        node.children = nullptr;
    } else if (CapacityFor(count - 1) == capacity) {
        std::memmove(node.children + index, node.children + index + 1,
                     (count - index - 1) * sizeof(WordNodeChild));
    } else {
        // The smaller count belongs to a smaller capacity, such as 5 to 4 children going from 8
        // entries to 4, so the remaining ones move to an array of that size and the old one
        // returns to its pool.
        WordNodeChild* array = AllocChildArray(CapacityFor(count - 1));
        if (array) {
            // The entries before the removed one, then those after it, so their order is kept.
            std::memcpy(array, node.children, index * sizeof(WordNodeChild));
            std::memcpy(array + index, node.children + index + 1, (count - index - 1) * sizeof(WordNodeChild));
            FreeChildArray(capacity, node.children);
            node.children = array;
        } else {
            // No smaller array to be had: keep the larger one.
            std::memmove(node.children + index, node.children + index + 1,
                         (count - index - 1) * sizeof(WordNodeChild));
        }
    }
    node.childCount = count - 1;
}

// The one place where counts and total change, by +1 or -1. Callers call it only when a word
// really appears or goes; adding a word already present must not reach it.
void CWordTree::CountWord(int length, int delta)
{
    m_pStore->counts[length] += delta;
    m_pStore->total += delta;
}

// Turns a word into the form the tree stores, so "Cat" becomes "CAT" with the default alphabets.
// Returns the length, 0 for an empty word, or -1 for null, a character outside both alphabets or a
// word that is too long. On -1 the output is not terminated and must not be used.
int CWordTree::Normalize(const char* word, char* out) const
{
    if (!word)
        return -1;
    int length = 0;
    for (; word[length]; ++length) {
        // Tested before the write, so that the terminating NUL still has its place after the
        // longest word.
        if (length >= kMaxWordLength)
            return -1;
        const uint8_t c = static_cast<uint8_t>(word[length]);
        if (m_nToIndex[c] >= 0)
            out[length] = static_cast<char>(c);
        else if (m_nFromIndex[c] >= 0)
            out[length] = m_sToAlphabet[m_nFromIndex[c]];
        else
            return -1;
    }
    out[length] = 0;
    return length;
}

// True means the word is in the tree afterwards, whether new or already there; the empty word also
// gives true but changes nothing. False means an unusable word or no memory. Nodes made before a
// failure may stay, but they are not marked as words and so change no count.
bool CWordTree::AddWord(const char* word)
{
    char letters[kWordBufferSize];
    const int length = Normalize(word, letters);
    if (length < 0 || !Root())
        return false;
    uint32_t current = m_pStore->root;
    for (int i = 0; i < length; ++i) {
        WordNode& node = Node(current);
        const uint8_t letter = static_cast<uint8_t>(letters[i]);
        const bool last = i == length - 1;
        // Three cases follow: the letter is new, it is a leaf, or it leads to a node.
        WordNodeChild* child = FindChild(node, letter);
        if (!child) {
            if (last) {
                // A new word's last letter needs no node, which saves one for each word that
                // nothing continues.
                if (!InsertChild(node, letter, kLeafChild))
                    return false;
                CountWord(length, 1);
                return true;
            }
            uint32_t fresh;
            if (!AllocNode(fresh) || !InsertChild(node, letter, fresh))
                return false;
            current = fresh;
        } else if (child->node == kLeafChild) {
            if (last)
                return true;
            // The shorter word stays: the leaf becomes a node that is a word.
            uint32_t fresh;
            if (!AllocNode(fresh))
                return false;
            // Adding CATS after CAT comes here at T: the fresh node is marked as the word CAT,
            // then S goes below it. CAT was counted when it was added, so no count changes now.
            // The child pointer is still good because AllocNode touches no child arrays.
            Node(fresh).isWord = 1;
            child->node = fresh;
            current = fresh;
        } else if (last) {
            WordNode& end = Node(child->node);
            if (!end.isWord) {
                end.isWord = 1;
                CountWord(length, 1);
            }
            return true;
        } else {
            current = child->node;
        }
    }
    return true;  // the empty word
}

// False when the word was not there, and for the empty word. A leaf is cut from its parent; a word
// on a node loses only its mark, since longer words may run through it. Removing CAT when it is
// the only word leaves the nodes C and A, which spell no word and are written as "C0A0".
bool CWordTree::RemoveWord(const char* word)
{
    char letters[kWordBufferSize];
    const int length = Normalize(word, letters);
    if (length <= 0 || !Root())
        return false;
    uint32_t current = m_pStore->root;
    for (int i = 0; i < length; ++i) {
        WordNode& node = Node(current);
        const WordNodeChild* child = FindChild(node, static_cast<uint8_t>(letters[i]));
        const bool last = i == length - 1;
        if (!child)
            return false;
        if (child->node == kLeafChild) {
            // The stored word is shorter than the one asked for: CAT as a leaf says that CATS is
            // absent.
            if (!last)
                return false;
            RemoveChild(node, static_cast<uint8_t>(letters[i]));
            CountWord(length, -1);
            return true;
        }
        current = child->node;
    }
    WordNode& end = Node(current);
    if (!end.isWord)
        return false;
    end.isWord = 0;  // the node stays, perhaps with no children
    CountWord(length, -1);
    return true;
}

bool CWordTree::IsWord(const char* word) const
{
    char letters[kWordBufferSize];
    const int length = Normalize(word, letters);
    const WordNode* node = Root();
    if (length < 0 || !node)
        return false;
    for (int i = 0; i < length; ++i) {
        const WordNodeChild* child = FindChild(*node, static_cast<uint8_t>(letters[i]));
        if (!child)
            return false;
        // A leaf ends its word, so the answer is yes only if the asked word ends here too.
        if (child->node == kLeafChild)
            return i == length - 1;
        node = &Node(child->node);
    }
    // All letters led to nodes, so the last one's mark decides: CA is only a prefix when CAT is
    // stored. For the empty word this reads the root, which is never marked.
    return node->isWord != 0;
}

// Words pass as text through AddWord and hence through this tree's own alphabet; those it does not
// accept are skipped silently.
void CWordTree::AddAll(const CWordTree& other)
{
    // Adding to itself would change nothing, and would alter the tree under its iterator for no
    // gain.
    if (&other == this || !Root())
        return;
    CWordTreeIterator it;
    it.Init(&other);
    for (const char* word = it.First(); word; word = it.Next())
        AddWord(word);
}

void CWordTree::RemoveAll(const CWordTree& other)
{
    if (!Root())
        return;
    // Removing words while iterating over the same child arrays would shift the entries under the
    // iterator, so this case empties the tree directly.
    if (&other == this) {
        Clear();
        return;
    }
    CWordTreeIterator it;
    it.Init(&other);
    for (const char* word = it.First(); word; word = it.Next())
        RemoveWord(word);
}

// Splits at blanks, control characters and bytes above 127. The count returned includes words the
// tree already held, because AddWord accepts those as well.
int CWordTree::AddWordsFromText(const char* text)
{
    if (!text || !Root())
        return 0;
    auto isWordByte = [](char c) {
        const auto b = static_cast<uint8_t>(c);
        // Punctuation and digits are part of a word, so with the default alphabets "CAT," is
        // refused as a whole and not read as CAT.
        return b >= 33 && b <= 127;
    };
    int accepted = 0;
    const char* p = text;
    for (;;) {
        while (*p && !isWordByte(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (isWordByte(*p))
            ++p;
        const size_t length = static_cast<size_t>(p - start);
        // An overlong run ends the reading altogether; words before it stay, those after it are
        // not read.
        if (length >= kWordBufferSize)
            break;
        char word[kWordBufferSize];
        std::memcpy(word, start, length);
        word[length] = 0;
        if (AddWord(word))
            ++accepted;
    }
    return accepted;
}

// For callers that need no difference between a malformed text and one without words: both give 0.
int CWordTree::Deserialize(const char* text, size_t length)
{
    return std::max(ReadText(text, length), 0);
}

// Reads the text form and returns the number of words in it, or -1 when malformed. Into a tree
// that holds words it merges them, and the number still counts those already present. An empty
// text is valid and gives 0.
int CWordTree::ReadText(const char* text, size_t length)
{
    const WordNode* root = Root();
    if (!text || !root)
        return 0;
    // Both tests are needed: after removals a tree can have no words but still have nodes, and the
    // parser would take their letters for duplicates.
    if (root->childCount == 0 && m_pStore->total == 0) {
        const int words = TextParser(*this, text, length).Parse();
        if (words < 0)
            Clear();
        return words;
    }
    // Read into a tree of its own first, so that a malformed text leaves
    // this one as it was.
    CWordTree parsed;
    if (!CopyOptionsTo(parsed))
        return 0;
    const int words = TextParser(parsed, text, length).Parse();
    if (words >= 0)
        AddAll(parsed);
    return words;
}

bool CWordTree::CopyOptionsTo(CWordTree& other) const
{
    // The built-in alphabets are passed on as null, so that the copy also records them as
    // built-in.
    return other.Init(m_bHasAlphabets ? m_sFromAlphabet.c_str() : nullptr,
                      m_bHasAlphabets ? m_sToAlphabet.c_str() : nullptr, m_bKeepSorted, m_bUseCompare,
                      m_bPrefixFirst);
}

int CWordTree::LoadFromFile(const std::string& path, bool* pDamaged)
{
    if (pDamaged)
        *pDamaged = false;
    if (!Root())
        return 0;
    std::vector<uint8_t> text;
    if (!ReadWholeFile(path.c_str(), text)) {
        // A missing file is not damage, but any other read failure is. errno must be read here,
        // before another call can change it.
        if (pDamaged)
            *pDamaged = errno != ENOENT;
        return 0;
    }
    if (text.empty())
        return 0;
    // The NUL lies outside the length passed on, so the parser does not take it for a stray
    // character.
    text.push_back(0);
    const int words = ReadText(reinterpret_cast<const char*>(text.data()), text.size() - 1);
    if (pDamaged)
        *pDamaged = words < 0;
    return std::max(words, 0);
}

// Writes the flag, the letters of all children, then the subtrees of the node children. Recursion
// goes no deeper than the longest word.
void CWordTree::WriteNode(const WordNode& node, bool isRoot, TextWriter& writer) const
{
    if (!isRoot)
        writer.Put(node.isWord ? '1' : '0');
    for (int i = 0; i < node.childCount; ++i) {
        const WordNodeChild& child = node.children[i];
        if (child.node != kLeafChild) {
            // A node child is written in the to-alphabet, a leaf in the from-alphabet; that case
            // difference is all the reader has to tell them apart.
            writer.Put(static_cast<char>(child.letter));
        } else if (m_nToIndex[child.letter] >= 0) {
            writer.Put(m_sFromAlphabet[m_nToIndex[child.letter]]);
        }
    }
    // Must run in the same order as the loop above, as the parser matches subtrees to letters by
    // position alone.
    for (int i = 0; i < node.childCount; ++i)
        if (node.children[i].node != kLeafChild)
            WriteNode(Node(node.children[i].node), false, writer);
}

int CWordTree::GetSerializedLength() const
{
    const WordNode* root = Root();
    if (!root)
        return 0;
    TextWriter writer(nullptr, 0);
    WriteNode(*root, true, writer);
    return writer.Length();
}

// Returns the length without a NUL, which is not written, or -1 if the text does not fit. The
// buffer then holds the part that did, so the caller has to discard it.
int CWordTree::Serialize(char* buffer, int capacity) const
{
    const WordNode* root = Root();
    if (!root || !buffer || capacity < 0)
        return -1;
    TextWriter writer(buffer, capacity);
    WriteNode(*root, true, writer);
    return writer.Length() <= capacity ? writer.Length() : -1;
}

std::string CWordTree::SerializeToString() const
{
    std::string text(static_cast<size_t>(GetSerializedLength()), '\0');
    if (!text.empty())
        Serialize(text.data(), static_cast<int>(text.size()));
    return text;
}

bool CWordTree::SaveToFile(const std::string& path) const
{
    // Without this test an unusable tree would write an empty text over the file's words. A usable
    // tree with no words does write one.
    if (!Root())
        return false;
    const std::string text = SerializeToString();
    return SafeWriteFile(path, text.data(), text.size());
}

int CWordTree::GetTotal() const
{
    return Root() ? m_pStore->total : 0;
}

// Marks the letters in stored form, so either alphabet may be used for them. False for a character
// outside both or for too many letters; callers then give 0 or no word.
bool CWordTree::ExcludedTable(const char* excludedLetters, bool* table) const
{
    std::fill(table, table + 256, false);
    char letters[kWordBufferSize];
    if (Normalize(excludedLetters, letters) < 0)
        return false;
    for (const char* p = letters; *p; ++p)
        table[static_cast<uint8_t>(*p)] = true;
    return true;
}

// Length 0 counts words of every length.
int CWordTree::CountBelow(const WordNode& node, int depth, int length, const bool* excluded) const
{
    // Depth is the number of letters above this node, so a child ends a word of depth + 1 letters.
    int count = 0;
    for (int i = 0; i < node.childCount; ++i) {
        const WordNodeChild& child = node.children[i];
        // Skips the child's whole subtree, since all words below it contain the letter.
        if (excluded[child.letter])
            continue;
        const bool leaf = child.node == kLeafChild;
        if ((length == 0 || depth + 1 == length) && (leaf || Node(child.node).isWord))
            ++count;
        // With a length given, the walk stops at the level where words of that length end.
        if (!leaf && (length == 0 || depth + 1 < length))
            count += CountBelow(Node(child.node), depth + 1, length, excluded);
    }
    return count;
}

int CWordTree::CountWordsOfLength(int length, const char* excludedLetters) const
{
    const WordNode* root = Root();
    if (!root || length < 1 || length > kMaxWordLength)
        return 0;
    if (!excludedLetters)
        return m_pStore->counts[length];
    bool excluded[256];
    if (!ExcludedTable(excludedLetters, excluded))
        return 0;
    return CountBelow(*root, 0, length, excluded);
}

int CWordTree::CountWords(const char* excludedLetters) const
{
    const WordNode* root = Root();
    if (!root)
        return 0;
    if (!excludedLetters)
        return m_pStore->total;
    bool excluded[256];
    if (!ExcludedTable(excludedLetters, excluded))
        return 0;
    return CountBelow(*root, 0, 0, excluded);
}

// Walks in the order of CountBelow, except that for any length a node's
// deeper words come before the words that end among its children.
bool CWordTree::PickBelow(const WordNode& node, int depth, int length, const bool* excluded,
                          int& remaining, char* word) const
{
    // Any length takes two passes: the first descends, the second counts words ending at this
    // node's children. With CAT, CATS and DO the order is CATS, CAT, DO. A fixed length needs one
    // pass, as a child is either counted or descended into.
    for (int pass = (length == 0 ? 0 : 1); pass < 2; ++pass) {
        for (int i = 0; i < node.childCount; ++i) {
            const WordNodeChild& child = node.children[i];
            if (excluded[child.letter])
                continue;
            const bool leaf = child.node == kLeafChild;
            word[depth] = static_cast<char>(child.letter);
            const bool descend = length == 0 ? pass == 0 : depth + 1 < length;
            const bool count = length == 0 ? pass == 1 : depth + 1 == length;
            // remaining is shared by the whole recursion and falls by one per fitting word; the
            // word that brings it to 0 is the pick.
            if (count && (leaf || Node(child.node).isWord) && --remaining == 0) {
                word[depth + 1] = 0;
                return true;
            }
            if (descend && !leaf && PickBelow(Node(child.node), depth + 1, length, excluded, remaining, word))
                return true;
        }
    }
    return false;
}

// Length 0 picks among all lengths. A count below 1 is worked out here; a caller who passes one
// must use the count for the same length and exclusions, since a larger one can run past the last
// word and give false. On failure with a non-null out, out is an empty string.
bool CWordTree::PickRandomWord(char* out, int length, const char* excludedLetters, int count) const
{
    if (!out)
        return false;
    out[0] = 0;
    const WordNode* root = Root();
    if (!root || length < 0 || length > kMaxWordLength)
        return false;
    bool excluded[256];
    if (!ExcludedTable(excludedLetters ? excludedLetters : "", excluded))
        return false;
    if (count < 1)
        count = length ? CountWordsOfLength(length, excludedLetters) : CountWords(excludedLetters);
    // With nothing to pick, the function leaves before drawing, so the random sequence does not
    // advance.
    if (count < 1)
        return false;
    // Two statements fix the order of the draws; within one expression C++ would leave it open.
    const int first = GameRand();
    const int second = GameRand();
    // Gives 1 to count for draws that are not negative: draws of 1 and 5 with 100 words make 32773
    // % 100 + 1 = 74, the 74th word in PickBelow's order.
    int remaining = (first * 32768 + second) % count + 1;
    char word[kWordBufferSize];
    if (!PickBelow(*root, 0, length, excluded, remaining, word))
        return false;
    std::strcpy(out, word);
    return true;
}

void CWordTree::OnWordFound(const char*) {}

// The found count covers all words within the limits, including those CWordFinder then leaves out
// through its exclusion tree.
void CWordTree::ReportFound(int length, SearchState& state)
{
    if (length < state.shortest || length > state.longest)
        return;
    m_szFoundWord[length] = 0;
    ++state.found;
    OnWordFound(m_szFoundWord);
}

void CWordTree::SearchBelow(const WordNode& node, int depth, SearchState& state)
{
    // Tries the distinct letters in the order they first appear in the player's letters, so that
    // order, not the alphabet, decides which words are reported first.
    for (int d = 0; d < state.distinct; ++d) {
        if (state.uses[d] == 0)
            continue;
        const WordNodeChild* child = FindChild(node, state.letters[d]);
        if (!child)
            continue;
        m_szFoundWord[depth] = static_cast<char>(state.letters[d]);
        if (child->node == kLeafChild) {
            // Nothing lies below a leaf, so its letter need not be taken from the uses.
            ReportFound(depth + 1, state);
            continue;
        }
        const WordNode& next = Node(child->node);
        if (m_bPrefixFirst && next.isWord)
            ReportFound(depth + 1, state);
        if (depth + 1 < state.longest) {
            // The letter is in use while the walk is below it and is given back afterwards, so
            // siblings see the full set again.
            --state.uses[d];
            SearchBelow(next, depth + 1, state);
            ++state.uses[d];
        }
        // Deeper calls have written only beyond this depth, so the prefix is intact, and
        // ReportFound sets the NUL anew. With CAT and CATS this order reports CATS first.
        if (!m_bPrefixFirst && next.isWord)
            ReportFound(depth + 1, state);
    }
}

// Returns how many words the letters spell, each letter used at most as often as it is given.
// Invalid letters or limits give 0. The word is built in a member of the tree, so one tree cannot
// run two searches at once.
int CWordTree::FindWordsFromLetters(const char* letters, int shortest, int longest)
{
    const WordNode* root = Root();
    if (!root || !letters || shortest > longest || shortest >= kWordBufferSize)
        return 0;
    char normal[kWordBufferSize];
    if (Normalize(letters, normal) < 0)
        return 0;
    SearchState state;
    state.shortest = std::max(shortest, 1);
    state.longest = std::min(longest, kMaxWordLength);
    for (const char* p = normal; *p; ++p) {
        int d = 0;
        while (d < state.distinct && state.letters[d] != static_cast<uint8_t>(*p))
            ++d;
        // A letter seen for the first time gets an entry with 0 uses, raised to 1 just below; SEES
        // ends with S and E at 2 each.
        if (d == state.distinct) {
            state.letters[state.distinct] = static_cast<uint8_t>(*p);
            state.uses[state.distinct++] = 0;
        }
        ++state.uses[d];
    }
    SearchBelow(*root, 0, state);
    return state.found;
}

// Replaces the results of the previous search. The number returned includes excluded words, while
// GetCount and the first words leave them out. Words are added to collect without emptying it
// first.
int CWordFinder::Search(const char* letters, int shortest, int longest, const CWordTree* exclusion,
                        CWordTree* collect)
{
    m_pExclusion = exclusion;
    m_pCollect = collect == this ? nullptr : collect;  // never grow the tree being walked
    std::memset(m_nFoundCount, 0, sizeof m_nFoundCount);
    std::memset(m_szFirstWord, 0, sizeof m_szFirstWord);
    const int found = FindWordsFromLetters(letters, shortest, longest);
    // Dropped after the search, so that the finder keeps no pointer to trees it does not own.
    m_pExclusion = nullptr;
    m_pCollect = nullptr;
    return found;
}

void CWordFinder::OnWordFound(const char* word)
{
    // Excluded words leave before any recording, so they reach neither the counts nor the
    // collecting tree.
    if (m_pExclusion && m_pExclusion->IsWord(word))
        return;
    const size_t length = std::strlen(word);
    ++m_nFoundCount[length];
    // Only the first word of each length is kept, in the order of the search.
    if (!m_szFirstWord[length][0])
        std::memcpy(m_szFirstWord[length], word, length + 1);
    if (m_pCollect)
        m_pCollect->AddWord(word);
}

int CWordFinder::GetCount(int length) const
{
    return length >= 0 && length < kWordBufferSize ? m_nFoundCount[length] : 0;
}

// Looks from the upper limit downwards and returns null if the last search recorded nothing that
// short. The pointer leads into the finder's own buffer, which the next Search overwrites.
const char* CWordFinder::GetLongestWord(int longest) const
{
    for (int length = std::min(longest, kMaxWordLength); length >= 1; --length)
        if (m_szFirstWord[length][0])
            return m_szFirstWord[length];
    return nullptr;
}

const char* CWordFinder::FindLongestWord(const char* letters, const CWordTree* exclusion, int shortest,
                                         int longest)
{
    Search(letters, shortest, longest, exclusion, nullptr);
    return GetLongestWord(longest);
}

void CWordTreeIterator::Init(const CWordTree* tree)
{
    m_pTree = tree;
    // The depth doubles as the state: -1 before the first word, 0 and up during the walk, -2 after
    // the last word.
    m_nDepth = -1;
}

const char* CWordTreeIterator::First()
{
    m_nDepth = -1;
    return Next();
}

// Resumes the walk from the stack and returns the next word, or null at the end and on later calls
// until First or Init. The word is in the iterator's buffer and changes with the next call. The
// tree must not change during a walk, since the frames hold child positions and node indexes.
const char* CWordTreeIterator::Next()
{
    if (!m_pTree || !m_pTree->Root() || m_nDepth == -2)
        return nullptr;
    if (m_nDepth == -1) {
        m_Stack[0] = {0, m_pTree->m_pStore->root};
        m_nDepth = 0;
    }
    const bool prefixFirst = m_pTree->m_bPrefixFirst;
    for (;;) {
        Frame& frame = m_Stack[m_nDepth];
        const WordNode& node = m_pTree->Node(frame.node);
        if (frame.childIndex < node.childCount) {
            // The position moves on before the child is entered or returned, so the next visit to
            // this frame takes the following child.
            const WordNodeChild& child = node.children[frame.childIndex++];
            m_szWord[m_nDepth] = static_cast<char>(child.letter);
            if (child.node == CWordTree::kLeafChild) {
                m_szWord[m_nDepth + 1] = 0;
                return m_szWord;
            }
            m_Stack[++m_nDepth] = {0, child.node};
            // A word on a node is given on the way down here, or on the way up below, never both.
            // CAT and CATS come as CAT, CATS with prefixes first and as CATS, CAT otherwise.
            if (prefixFirst && m_pTree->Node(child.node).isWord) {
                m_szWord[m_nDepth] = 0;
                return m_szWord;
            }
            continue;
        }
        // The root's children are used up, so the walk is over; the root itself is no word.
        if (m_nDepth == 0) {
            m_nDepth = -2;
            return nullptr;
        }
        const bool yield = !prefixFirst && node.isWord;
        // The NUL goes where the first letter below this node stood, so the buffer holds the
        // node's own word again; then the walk steps up to the parent.
        m_szWord[m_nDepth--] = 0;
        if (yield)
            return m_szWord;
    }
}
