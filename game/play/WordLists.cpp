// Loading, combining and saving the game's word trees.
#include "game/play/WordLists.h"

#include <cstring>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"
#include "libs/core/TextResource.h"
#include "libs/rez/RezFileReader.h"

CWordFinder g_Dictionary;
CWordTree g_UsedPuzzleWords;
CWordTree g_BadWords;
CWordTree g_RemoveWords;
CWordTree g_AddWords;
CWordTree g_FoundWords;

namespace {
// Lists whose unreadable file could not be moved aside: that file stays.
std::set<const CWordTree*> g_ListsNotToSave;

// The dictionary's text, parsed into g_Dictionary on a thread of its own
// while the start goes on. Nothing else touches g_Dictionary or the text
// until Join. An exit during the start joins too, before the text goes, and
// g_Dictionary, made before this object, outlives it.
class CDictionaryParse {
public:
    ~CDictionaryParse() { Join(); }

    void Start(CRezFileReader& reader)
    {
        if (!reader.ReadFile(kDictionaryItem, &m_Text) || m_Text.empty())
            return;
        try {
            m_Thread = std::thread([this] { Parse(); });
        } catch (const std::system_error&) {
            Parse();  // no thread to spare: parsed here
        }
    }

    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        std::vector<uint8_t>().swap(m_Text);
    }

private:
    void Parse()
    {
        try {
            // The item carries no NUL: the text is read by its length.
            g_Dictionary.Deserialize(reinterpret_cast<const char*>(m_Text.data()), m_Text.size());
        } catch (const std::bad_alloc&) {
            g_Dictionary.Clear();  // no half a dictionary
        }
    }

    std::vector<uint8_t> m_Text;
    std::thread m_Thread;
};
CDictionaryParse g_DictionaryParse;
bool g_bWordTreesFinished = true;

// A list from its file; when the file gives no word (missing, empty, holding
// none or unreadable), from its text resource when it has one. A file that
// cannot be read is moved aside first, so that shut-down does not write over
// the player's words.
void LoadWordList(CWordTree& list, const char* fileName, const char* resourceName)
{
    list.Init(nullptr, nullptr, false, false, true);
    const std::string path = DataPath(fileName);
    bool damaged = false;
    if (list.LoadFromFile(path, &damaged) > 0)
        return;
    if (damaged) {
        LogPrintf("Keeping the unreadable word list %s as %s.bad\n", fileName, fileName);
        if (!KeepDamagedFile(path)) {
            LogPrintf("Unable to move the word list %s aside; it will not be saved\n", fileName);
            g_ListsNotToSave.insert(&list);
        }
    }
    if (!resourceName)
        return;
    if (std::unique_ptr<char[]> text = LoadTextResource(nullptr, resourceName))
        list.AddWordsFromText(text.get());
}

bool WriteWordList(const CWordTree& list, const char* fileName)
{
    if (g_ListsNotToSave.count(&list) != 0)
        return false;
    // A list that cannot be written is passed over (and logged): the next
    // start falls back to the old file or the defaults.
    if (list.SaveToFile(DataPath(fileName)))
        return true;
    LogPrintf("Unable to save the word list %s\n", fileName);
    return false;
}

void SaveWordList(CWordTree& list, const char* fileName)
{
    WriteWordList(list, fileName);
    list.Term();
}
}  // namespace

bool SaveUpdatedWordList(const CWordTree& list)
{
    const struct {
        const CWordTree* m_pList;
        const char* m_pszFile;
    } files[] = {{&g_BadWords, kBadWordsFile}, {&g_RemoveWords, kRemoveWordsFile}, {&g_AddWords, kAddWordsFile}};
    for (const auto& file : files)
        if (file.m_pList == &list)
            return WriteWordList(list, file.m_pszFile);
    return false;
}

void InitWordTrees(CRezFileReader* reader)
{
    g_DictionaryParse.Join();  // a start again without a shut-down between
    g_ListsNotToSave.clear();
    LogPrintf("Loading the main dictionary...\n");
    g_Dictionary.Init(nullptr, nullptr, true, false, true);
    g_bWordTreesFinished = false;
    if (reader)
        g_DictionaryParse.Start(*reader);

    LogPrintf("Initializing the global words...\n");
    LoadWordList(g_UsedPuzzleWords, kUsedPuzzleWordsFile, nullptr);
    LogPrintf("Initializing the bad words...\n");
    LoadWordList(g_BadWords, kBadWordsFile, "BADWORDS");
    LogPrintf("Number of bad words = %i\n", g_BadWords.GetTotal());
    LogPrintf("Initializing the remove words...\n");
    LoadWordList(g_RemoveWords, kRemoveWordsFile, "REMOVEWORDS");
    LogPrintf("Number of remove words = %i\n", g_RemoveWords.GetTotal());
    LogPrintf("Initializing the add words...\n");
    LoadWordList(g_AddWords, kAddWordsFile, "ADDWORDS");
    LogPrintf("Number of add words = %i\n", g_AddWords.GetTotal());
    g_FoundWords.Init(nullptr, nullptr, false, false, true);
}

void FinishWordTrees()
{
    if (g_bWordTreesFinished)
        return;
    g_bWordTreesFinished = true;
    g_DictionaryParse.Join();
    // A word on both the add and the remove list ends up removed.
    g_Dictionary.AddAll(g_AddWords);
    g_Dictionary.RemoveAll(g_RemoveWords);
    LogPrintf("Number of dictionary words = %i\n", g_Dictionary.GetTotal());
}

void TermWordTrees()
{
    FinishWordTrees();
    LogPrintf("Terminating the word manager...\n");
    g_Dictionary.Term();
    LogPrintf("Saving global words...\n");
    SaveWordList(g_UsedPuzzleWords, kUsedPuzzleWordsFile);
    LogPrintf("Saving bad words...\n");
    SaveWordList(g_BadWords, kBadWordsFile);
    LogPrintf("Saving remove words...\n");
    SaveWordList(g_RemoveWords, kRemoveWordsFile);
    LogPrintf("Saving add words...\n");
    SaveWordList(g_AddWords, kAddWordsFile);
    g_FoundWords.Term();
}

void SetOffensiveWordsAccepted(bool bAccepted)
{
    if (bAccepted)
        g_Dictionary.AddAll(g_BadWords);
    else
        g_Dictionary.RemoveAll(g_BadWords);
}

bool SaveFoundWords(char* block)
{
    std::memset(block, 0, kFoundWordsBlockSize);
    if (g_FoundWords.Serialize(block, kFoundWordsBlockSize - 1) >= 0)
        return true;
    std::memset(block, 0, kFoundWordsBlockSize);
    return false;
}

int LoadFoundWords(const char* block, CWordTree& tree)
{
    tree.Clear();
    return tree.ReadText(block, strnlen(block, kFoundWordsBlockSize));
}
