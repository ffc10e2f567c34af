// Copies a "TEXT" resource into a NUL-padded heap buffer.
#include "libs/core/TextResource.h"

#include <cstring>
#include <new>

#include "platform/win32/Resources.h"

namespace {
// Room after the text, zero-filled, so that readers may look a few bytes past
// its end and always meet a NUL.
constexpr size_t kPadding = 32;
}  // namespace

std::unique_ptr<char[]> LoadTextResource(HINSTANCE module, const char* name)
{
    HRSRC found = FindResourceA(module, name, "TEXT");
    if (!found)
        return nullptr;
    const DWORD size = SizeofResource(module, found);
    const void* data = LockResource(LoadResource(module, found));
    if (!data && size > 0)
        return nullptr;
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + kPadding]());
    if (text && size > 0)
        std::memcpy(text.get(), data, size);
    return text;
}
