// Our writer of the game's archive format (libs/rez/RezFormat.h), which the
// game itself only reads: items are added by path ("GAME/IMAGES/FOO.PNG"),
// names are upper-cased and the extension becomes the type code. Used by
// the rezpack tool and by tests that build small archives in memory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CRezWriter {
public:
    explicit CRezWriter(std::string title = "") : m_sTitle(std::move(title)) {}

    // Adds an item; the path's parts are separated by '/' or '\\'. False
    // (with error set) for a bad name or an item that is already there.
    bool AddItem(const std::string& path, std::vector<uint8_t> data, std::string* error = nullptr);
    bool AddItem(const std::string& path, const std::string& text, std::string* error = nullptr)
    {
        return AddItem(path, std::vector<uint8_t>(text.begin(), text.end()), error);
    }
    // Adds a folder (empty ones stay in the archive).
    bool AddDir(const std::string& path, std::string* error = nullptr);
    // Adds every file below folder at the archive's top, passing over
    // hidden files and folders (".gitkeep", editor files); dependencies
    // receives every file and folder read.
    bool AddFolderTree(const std::filesystem::path& folder, std::string* error,
                       std::vector<std::string>* dependencies = nullptr);
    // The archive image. Time stamps are the given time (seconds since 1970).
    std::vector<uint8_t> Build(uint32_t time = 0) const;

private:
    struct SItem {
        std::string m_sName;
        uint32_t m_nType = 0;
        std::vector<uint8_t> m_Data;
    };
    struct SDir {
        std::map<std::string, std::unique_ptr<SDir>> m_SubDirs;
        // (type, name) -> item, so that the blocks are written in a fixed order.
        std::map<std::pair<uint32_t, std::string>, SItem> m_Items;
    };
    SDir* WalkTo(const std::vector<std::string>& parts, size_t count, std::string* error);

    std::string m_sTitle;
    SDir m_Root;
};
