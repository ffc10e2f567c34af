// rezpack: packs folder trees laid out as the archive tree into one archive.
//   rezpack --out MAIN.rez [--title TEXT] [--time SECONDS] [--depfile FILE] FOLDER...
// The folders are merged; an item found in two of them is an error. The
// depfile (for the build) lists every file and folder read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "libs/core/SafeWrite.h"
#include "tools/rezpack/RezWriter.h"

namespace {
int Usage()
{
    std::fprintf(stderr, "usage: rezpack --out FILE [--title TEXT] [--time SECONDS] [--depfile FILE] FOLDER...\n");
    return 2;
}

std::string EscapeForDepfile(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string out, title, depfile;
    uint32_t time = 0;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--title" && hasValue)
            title = argv[++i];
        else if (arg == "--time" && hasValue)
            time = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--depfile" && hasValue)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            folders.push_back(arg);
        else
            return Usage();
    }
    if (out.empty() || folders.empty())
        return Usage();

    CRezWriter writer(title);
    std::vector<std::string> read;
    for (const std::string& folder : folders) {
        std::string error;
        if (!writer.AddFolderTree(folder, &error, &read)) {
            std::fprintf(stderr, "rezpack: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<uint8_t> image = writer.Build(time);
    if (image.size() > 0xFFFFFFFFull) {
        std::fprintf(stderr, "rezpack: the archive would pass 4 GB\n");
        return 1;
    }
    if (!SafeWriteFile(out, image.data(), image.size())) {
        std::fprintf(stderr, "rezpack: cannot write %s\n", out.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::string text = EscapeForDepfile(out) + ":";
        for (const std::string& path : read)
            text += " \\\n  " + EscapeForDepfile(path);
        text += "\n";
        if (!SafeWriteFile(depfile, text.data(), text.size())) {
            std::fprintf(stderr, "rezpack: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
