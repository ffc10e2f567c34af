// Word-tree texts come from the list files and the saved game: any bytes
// must be read or refused cleanly, and a text that is read must write back
// as it came (unsorted) and read again to the same tree (sorted).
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
    if (!written.empty() && written != std::string(text, size))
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
