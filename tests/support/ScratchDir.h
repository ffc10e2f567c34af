// A folder of the running test program's own for scratch files: beside its
// private data folder when the test runner gave it one, so that test
// programs running at the same time never share a file.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

inline std::filesystem::path TestScratchDir()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path folder = data && *data ? std::filesystem::path(data) / "scratch"
                                                 : std::filesystem::temp_directory_path() /
                                                       ("tl_scratch_" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}
