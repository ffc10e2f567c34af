// The saved game's frame (see SavedGame.h).
#include "game/shell/SavedGame.h"

#include <cstdio>
#include <cstring>

#include "game/shell/GamePaths.h"
#include "libs/core/RandomRange.h"
#include "libs/core/SafeWrite.h"
#include "libs/net/Scrambler.h"

CSavedGameFile g_SavedGame;

namespace {
bool IsSavedMode(int mode)
{
    return mode == 1 || mode == 2;
}

// The letters before the first NUL, which must come before the version
// byte: a file without one is refused rather than scanned past its end.
bool FindLetters(const uint8_t* file, size_t* length)
{
    const void* nul = std::memchr(file, 0, kSavedGameVersionAt);
    if (!nul)
        return false;
    *length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - file);
    for (size_t i = 0; i < *length; ++i)
        if (file[i] < 'a' || file[i] > 'z')
            return false;
    return *length >= 4 && *length % 2 == 0;
}
}  // namespace

ESavedGameError CSavedGameFile::Save(const std::string& path, ISavedGameContent& content, int mode)
{
    if (!IsSavedMode(mode))
        return ESavedGameError::Mode;
    // The blocks' unused bytes are noise, as are the file's filler bytes.
    std::vector<uint8_t> plain(kSavedGameSize);
    for (uint8_t& byte : plain)
        byte = static_cast<uint8_t>(RandomRange(0, 255));
    const size_t written = content.WriteBlocks(plain.data(), plain.size());
    if (written == 0 || written > kMaxSavedBlocks)
        return ESavedGameError::Blocks;
    std::vector<uint8_t> file(kSavedGameSize);
    for (size_t i = kSavedGameVersionAt; i < kSavedGameSize; ++i)
        file[i] = static_cast<uint8_t>(RandomRange(0, 255));
    if (!EncodeZubEnc1Bytes(plain.data(), written, reinterpret_cast<char*>(file.data()), kSavedGameVersionAt, 0))
        return ESavedGameError::Blocks;
    file[kSavedGameVersionAt] = static_cast<uint8_t>(kSavedGameVersion);
    file[kSavedGameModeAt] = static_cast<uint8_t>(mode);
    return SafeWriteFile(path, file.data(), file.size()) ? ESavedGameError::None : ESavedGameError::Write;
}

ESavedGameError CSavedGameFile::Load(const std::string& path, ISavedGameContent* content, int* mode)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return ESavedGameError::Open;
    std::vector<uint8_t> file(kSavedGameSize);
    const size_t read = std::fread(file.data(), 1, file.size(), in);
    std::fclose(in);
    const ESavedGameError error =
        read < kSavedGameSize ? ESavedGameError::Read : Decode(file.data(), file.size(), content, mode);
    // A file that cannot be resumed goes aside, so that resume is no longer
    // offered for it and what it holds is not lost.
    if (error != ESavedGameError::None)
        KeepDamagedFile(path);
    return error;
}

ESavedGameError CSavedGameFile::Decode(const uint8_t* file, size_t size, ISavedGameContent* content, int* mode)
{
    if (!file || size < kSavedGameSize)
        return ESavedGameError::Read;
    m_nLoadedVersion = static_cast<int8_t>(file[kSavedGameVersionAt]);
    if (m_nLoadedVersion != kSavedGameVersion)
        return ESavedGameError::Version;
    const int fileMode = file[kSavedGameModeAt];
    if (!IsSavedMode(fileMode))
        return ESavedGameError::Mode;
    size_t letters = 0;
    if (!FindLetters(file, &letters))
        return ESavedGameError::Decode;
    std::vector<uint8_t> blocks(letters / 2);
    size_t count = 0;
    if (!DecodeZubEnc1Bytes(reinterpret_cast<const char*>(file), blocks.data(), blocks.size(), &count, 0))
        return ESavedGameError::Decode;
    blocks.resize(count);
    if (content && !content->CheckBlocks(blocks.data(), blocks.size(), fileMode))
        return ESavedGameError::Blocks;
    // Only a whole, checked file replaces what the last load kept.
    m_Blocks.swap(blocks);
    if (mode)
        *mode = fileMode;
    if (content)
        content->ResumeFrom(m_Blocks.data(), m_Blocks.size());
    return ESavedGameError::None;
}

bool SavedGameExists()
{
    return SaveFileExists();
}

bool SavedGameExistsForMode(int mode)
{
    return IsSavedMode(mode) && GetSavedGameMode() == mode;
}

int GetSavedGameMode()
{
    FILE* in = std::fopen(g_Paths.m_sSavedGame.c_str(), "rb");
    if (!in)
        return 0;
    // The mode byte lies in the clear near the end; a short file has none.
    int mode = 0;
    if (std::fseek(in, static_cast<long>(kSavedGameModeAt), SEEK_SET) == 0) {
        const int byte = std::fgetc(in);
        mode = IsSavedMode(byte) ? byte : 0;
    }
    std::fclose(in);
    return mode;
}

bool SaveFileExists()
{
    FILE* in = std::fopen(g_Paths.m_sSavedGame.c_str(), "rb");
    if (in)
        std::fclose(in);
    return in != nullptr;
}

bool DeleteSavedGame()
{
    return std::remove(g_Paths.m_sSavedGame.c_str()) == 0;
}
