// Builds the dictionary item "Data\wordtree.zwt" from word-list files (one
// word a line): words of 3 to 12 lower-case letters a to z are kept, upper
// cased, and written as the game's sorted trie text. Words with capitals
// (names), apostrophes, digits or accents are left out.
// Usage: tl_make_dictionary <output.zwt> <list>...
#include <cstdio>
#include <fstream>
#include <string>

#include "game/play/WordTree.h"
#include "libs/core/SafeWrite.h"

namespace {
constexpr size_t kShortest = 3;
constexpr size_t kLongest = 12;

bool IsPlayableWord(const std::string& word)
{
    if (word.size() < kShortest || word.size() > kLongest)
        return false;
    for (char c : word)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output.zwt> <list>...\n", argv[0]);
        return 2;
    }
    CWordTree tree;
    tree.Init(nullptr, nullptr, true, false, true);
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (IsPlayableWord(line) && !tree.AddWord(line.c_str())) {
                std::fprintf(stderr, "cannot add %s\n", line.c_str());
                return 1;
            }
        }
    }
    const std::string text = tree.SerializeToString();
    if (!SafeWriteFile(argv[1], text.data(), text.size())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d words, %zu bytes;", argv[1], tree.GetTotal(), text.size());
    for (size_t length = kShortest; length <= kLongest; ++length)
        std::printf(" %zu:%d", length, tree.CountWordsOfLength(static_cast<int>(length)));
    std::printf("\n");
    return 0;
}
