// The saved game "Tavelore.sav": a frame of exactly 3,200,000 bytes around
// the play screen's blocks, which it carries scrambled as zubenc1 letters,
// with a format version and the game mode at fixed offsets in the clear.
// The frame knows nothing of the blocks: the play screen plugs in through
// ISavedGameContent.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kSavedGameSize = 3200000;
constexpr size_t kSavedGameVersionAt = 3199905;
constexpr size_t kSavedGameModeAt = 3199910;
constexpr int kSavedGameVersion = 10;
// The letters and their NUL end before the version byte: two letters a
// byte, one check byte.
constexpr size_t kMaxSavedBlocks = (kSavedGameVersionAt - 1) / 2 - 1;

// The play screen's side of the saved game.
class ISavedGameContent {
public:
    virtual ~ISavedGameContent() = default;
    // Writes the blocks from the start of buffer (size bytes of random
    // filler); the length written, 0 on failure.
    virtual size_t WriteBlocks(uint8_t* buffer, size_t size) = 0;
    // True when the blocks would restore a game of this mode; reads every
    // count and index against the data and changes nothing.
    virtual bool CheckBlocks(const uint8_t* data, size_t size, int mode) = 0;
    // The checked blocks, kept alive by the frame until the next load: the
    // play screen resumes from them when it starts.
    virtual void ResumeFrom(const uint8_t* data, size_t size) = 0;
};

enum class ESavedGameError { None, Open, Read, Version, Mode, Decode, Blocks, Write };

class CSavedGameFile {
public:
    // The whole file image is made in memory first and then written through
    // the safe writer, so a failure at any step leaves the old save whole.
    // Only the main game (1) and the word duel (2) are saved.
    ESavedGameError Save(const std::string& path, ISavedGameContent& content, int mode);
    // Reads and decodes the file, checks the blocks, and only then keeps the
    // blocks and hands them to content->ResumeFrom; *mode gets the file's
    // mode. content may be null (the blocks are then not checked). A file
    // that is there but refused is kept aside as "<path>.bad".
    ESavedGameError Load(const std::string& path, ISavedGameContent* content, int* mode);
    // The same over a file image already in memory.
    ESavedGameError Decode(const uint8_t* file, size_t size, ISavedGameContent* content, int* mode);

    // The file's version byte of the last load (for the log line).
    int GetLoadedVersion() const { return m_nLoadedVersion; }
    const uint8_t* GetBlocks() const { return m_Blocks.data(); }
    size_t GetBlocksSize() const { return m_Blocks.size(); }

private:
    std::vector<uint8_t> m_Blocks;
    int m_nLoadedVersion = 0;
};

extern CSavedGameFile g_SavedGame;

// "Tavelore.sav" in the data folder (g_Paths.m_sSavedGame).
bool SavedGameExists();
// True when the saved game is one of the mode (1 main, 2 word duel).
bool SavedGameExistsForMode(int mode);
// The mode byte of the saved game: 1 or 2, 0 without a readable one.
int GetSavedGameMode();
bool SaveFileExists();
bool DeleteSavedGame();
