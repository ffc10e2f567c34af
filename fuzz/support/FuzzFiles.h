// What the fuzz targets that write files share: a scratch folder in memory
// when the machine has one, and the safe writer without its flushes to disk
// (they guard against power loss, not bad input, and cost a fuzzer most of
// its inputs a second).
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/win32/SafeFile.h"

// A folder of this run's own, made on first use and removed at exit; with a
// trailing slash. One target asks for one folder.
inline std::string FuzzScratchFolder(const char* name)
{
    struct CScratch {
        std::filesystem::path folder;
        ~CScratch()
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    };
    static const CScratch scratch{[name] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
        std::filesystem::path folder = base / (std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SetSafeWriteFlushForFuzzing(false);
        return folder;
    }()};
    return scratch.folder.string() + "/";
}
