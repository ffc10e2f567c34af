// Word-tree texts come from the list files and the saved game: any bytes
// must be read or refused cleanly, and a text that is read must write back
// as it came, less the blanks an editor may leave after it (unsorted), and
// read again to the same tree (sorted).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/play/WordTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    CWordTree unsorted;
    unsorted.Init();
    const int words = unsorted.Deserialize(text, size);
    const std::string written = unsorted.SerializeToString();
    std::string read(text, size);
    read.erase(read.find_last_not_of(" \t\r\n\v\f") + 1);
    if (!written.empty() && written != read)
        std::abort();
    if (words != unsorted.GetTotal())
        std::abort();

    CWordTree sorted, again;
    sorted.Init(nullptr, nullptr, true, false, true);
    again.Init(nullptr, nullptr, true, false, true);
    if (sorted.Deserialize(text, size) != words)
        std::abort();
    const std::string sortedText = sorted.SerializeToString();
    if (again.Deserialize(sortedText.data(), sortedText.size()) != words || again.SerializeToString() != sortedText)
        std::abort();

    CWordTreeIterator it;
    it.Init(&sorted);
    int walked = 0;
    for (const char* word = it.First(); word; word = it.Next(), ++walked)
        if (!unsorted.IsWord(word))
            std::abort();
    if (walked != words)
        std::abort();

    // The same bytes as a word list.
    CWordTree list;
    list.Init();
    list.AddWordsFromText(std::string(text, size).c_str());
    return 0;
}
