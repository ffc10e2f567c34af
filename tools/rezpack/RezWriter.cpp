/*
 * Collects named items into an in-memory folder tree and turns that tree into one archive image.
 * AddFolderTree lists a folder on disk and passes what it finds to AddDir and AddItem, which both
 * reach their place under m_Root through WalkTo. No archive bytes exist until Build, which appends
 * item data, then folder blocks, and fills in the header last. A failed add returns false but
 * keeps the folders and items added before it.
 */
#include "tools/rezpack/RezWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "libs/core/StringMatch.h"
#include "libs/rez/RezFormat.h"
#include "libs/rez/RezType.h"

namespace {
// Returns false in every case so that a caller can report and leave in one statement; error may be
// null.
bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Printable ASCII without the path separators: the reader keeps names as
// bytes, and a path can reach a name only through name characters.
bool GoodName(const std::string& name)
{
    if (name.empty() || name.size() > RezFormat::kMaxNameLength)
        return false;
    // ' ' - 1 is 31, so a space passes. Bytes from 128 up fail either way: they are negative where
    // char is signed and above 126 where it is not.
    return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' - 1 && c < 127 && c != '/' && c != '\\'; });
}

// Empty parts are dropped, so "/GAME//FOO.PNG" gives GAME and FOO.PNG, and "/" gives no parts.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    WriteLe32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

// The closing zero ends the text, so empty text still takes one byte.
void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Longest name lengths met while writing, without the closing zero; Build stores them in the
// header.
struct SLargest {
    uint32_t m_nDirName = 0;
    uint32_t m_nItemName = 0;
};
}  // namespace

// Follows the first count parts from the root, creating folders that don't exist yet; a count of 0
// gives the root itself. The tree keeps ownership of the returned folder.
CRezWriter::SDir* CRezWriter::WalkTo(const std::vector<std::string>& parts, size_t count, std::string* error)
{
    SDir* dir = &m_Root;
    for (size_t i = 0; i < count; ++i) {
        std::string name = UpperCopy(parts[i]);
        if (!GoodName(name)) {
            Fail(error, "bad folder name \"" + parts[i] + "\"");
            return nullptr;
        }
        // Looking up a new name inserts a null pointer, which must be filled at once because Build
        // dereferences every entry.
        auto& sub = dir->m_SubDirs[name];
        if (!sub)
            sub = std::make_unique<SDir>();
        dir = sub.get();
    }
    return dir;
}

bool CRezWriter::AddDir(const std::string& path, std::string* error)
{
    std::vector<std::string> parts = SplitPath(path);
    return WalkTo(parts, parts.size(), error) != nullptr;
}

bool CRezWriter::AddItem(const std::string& path, std::vector<uint8_t> data, std::string* error)
{
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty())
        return Fail(error, "empty item path");
    SDir* dir = WalkTo(parts, parts.size() - 1, error);
    if (!dir)
        return false;
    std::string file = UpperCopy(parts.back());
    // The last dot splits the name: "a.b.png" becomes A.B and PNG. Without a dot the extension is
    // empty, and ".png" leaves an empty name, which GoodName refuses.
    size_t dot = file.rfind('.');
    std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    if (ext.size() > 4)
        return Fail(error, "extension longer than 4 characters: " + path);
    if (!GoodName(name))
        return Fail(error, "bad item name: " + path);
    uint32_t type = RezTypeFromExt(ext);
    // The key uses the upper-cased name, so foo.png and FOO.PNG collide, also when they come from
    // two merged folders. try_emplace leaves the first item untouched.
    auto [slot, added] = dir->m_Items.try_emplace({type, name});
    if (!added)
        return Fail(error, "item given twice: " + path);
    slot->second.m_sName = name;
    slot->second.m_nType = type;
    slot->second.m_Data = std::move(data);
    return true;
}

bool CRezWriter::AddFolderTree(const std::filesystem::path& folder, std::string* error,
                               std::vector<std::string>* dependencies)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    if (!fs::is_directory(folder, failure))
        return Fail(error, "no folder " + folder.string());
    if (dependencies)
        dependencies->push_back(folder.string());
    std::vector<fs::path> entries;
    // An error while listing ends the loop just as reaching the end does, so failure has to be
    // checked afterwards to tell them apart.
    for (fs::recursive_directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
        if (it->path().filename().string().starts_with(".")) {
            // Without this the next increment would still go down into the hidden folder.
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        entries.push_back(it->path());
    }
    if (failure)
        return Fail(error, "cannot list " + folder.string() + ": " + failure.message());
    // Directory iteration has no set order; sorting makes the dependency list and the first
    // reported error repeatable.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        std::string relative = fs::relative(entry, folder).generic_string();
        if (dependencies)
            dependencies->push_back(entry.string());
        if (fs::is_directory(entry)) {
            if (!AddDir(relative, error))
                return false;
            continue;
        }
        std::ifstream in(entry, std::ios::binary);
        if (!in)
            return Fail(error, "cannot read " + entry.string());
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!AddItem(relative, std::move(data), error))
            return false;
    }
    return true;
}

// Offsets count from the start of the image and are stored in 32 bits, so they hold only up to 4
// GB; main refuses a larger image.
std::vector<uint8_t> CRezWriter::Build(uint32_t time) const
{
    // Reserving the header first makes out.size() the final offset of whatever is appended next.
    std::vector<uint8_t> out(RezFormat::kHeaderSize, 0);
    SLargest largest;

    // Item data first, in the order the blocks list it.
    std::map<const SItem*, uint32_t> dataOffsets;
    auto writeData = [&](auto& self, const SDir& dir) -> void {
        for (const auto& [key, item] : dir.m_Items) {
            dataOffsets[&item] = static_cast<uint32_t>(out.size());
            out.insert(out.end(), item.m_Data.begin(), item.m_Data.end());
            largest.m_nItemName = std::max<uint32_t>(largest.m_nItemName, static_cast<uint32_t>(key.second.size()));
        }
        for (const auto& [name, sub] : dir.m_SubDirs) {
            largest.m_nDirName = std::max<uint32_t>(largest.m_nDirName, static_cast<uint32_t>(name.size()));
            self(self, *sub);
        }
    };
    writeData(writeData, m_Root);

    // Then the blocks, children before their parents, so that every block
    // knows where its subfolders' blocks are.
    struct SBlock {
        uint32_t m_nOffset;
        uint32_t m_nSize;
    };
    // Subfolders append their blocks to out before this one is placed. If folder A holds only an
    // item FOO, its block is 28 + 4 + 1 = 33 bytes; written at offset 1000, it gives the root an
    // entry with 1000 and 33, and the root's block starts at 1033.
    auto writeBlock = [&](auto& self, const SDir& dir) -> SBlock {
        std::vector<std::pair<std::string, SBlock>> subBlocks;
        for (const auto& [name, sub] : dir.m_SubDirs)
            subBlocks.emplace_back(name, self(self, *sub));
        std::vector<uint8_t> block;
        for (const auto& [name, sub] : subBlocks) {
            PutU32(block, RezFormat::kEntryDir);
            PutU32(block, sub.m_nOffset);
            PutU32(block, sub.m_nSize);
            PutU32(block, time);
            PutText(block, name);
        }
        for (const auto& [key, item] : dir.m_Items) {
            PutU32(block, RezFormat::kEntryItem);
            PutU32(block, dataOffsets[&item]);
            PutU32(block, static_cast<uint32_t>(item.m_Data.size()));
            PutU32(block, time);
            PutU32(block, 0);  // id
            PutU32(block, item.m_nType);
            PutU32(block, 0);  // no keys
            PutText(block, item.m_sName);
            PutText(block, "");  // no description
        }
        // The offset must be taken before the insert moves the end of out. An empty folder gets
        // size 0.
        SBlock written{static_cast<uint32_t>(out.size()), static_cast<uint32_t>(block.size())};
        out.insert(out.end(), block.begin(), block.end());
        return written;
    };
    SBlock root = writeBlock(writeBlock, m_Root);

    std::string banner = "\r\nTave Lore resource archive, format 1, written by rezpack";
    // Pads or cuts the text so that, with the line break, the banner fills exactly kBannerSize
    // bytes.
    banner.resize(RezFormat::kBannerSize - 2, ' ');
    banner += "\r\n";
    std::memcpy(out.data(), banner.data(), banner.size());
    std::string title = m_sTitle.substr(0, RezFormat::kTitleSize);
    title.resize(RezFormat::kTitleSize, ' ');
    std::memcpy(out.data() + RezFormat::kTitleOffset, title.data(), title.size());
    out[124] = '\r';
    out[125] = '\n';
    out[RezFormat::kEndOfTextOffset] = RezFormat::kEndOfText;
    WriteLe32(&out[RezFormat::kVersionOffset], RezFormat::kVersion);
    WriteLe32(&out[RezFormat::kRootOffset], root.m_nOffset);
    WriteLe32(&out[RezFormat::kRootSize], root.m_nSize);
    WriteLe32(&out[RezFormat::kRootTime], time);
    WriteLe32(&out[RezFormat::kNextWritePos], static_cast<uint32_t>(out.size()));
    WriteLe32(&out[RezFormat::kArchiveTime], time);
    // Zero here and for descriptions matches the item entries, which carry neither.
    WriteLe32(&out[RezFormat::kLargestKeys], 0);
    WriteLe32(&out[RezFormat::kLargestDirName], largest.m_nDirName);
    WriteLe32(&out[RezFormat::kLargestItemName], largest.m_nItemName);
    WriteLe32(&out[RezFormat::kLargestDescription], 0);
    // The maps yield folders by name and items by type code, then name, so both groups in a block
    // are in ascending order.
    out[RezFormat::kSortedFlag] = 1;
    return out;
}
