// Large zero-filled buffers that cost nothing until they are written: calloc
// hands out fresh pages for blocks this size, where new char[n]() writes
// every byte (and so touches every page) at once.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

struct CFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using CZeroedBuffer = std::unique_ptr<char[], CFreeDeleter>;

inline CZeroedBuffer MakeZeroedBuffer(size_t size)
{
    void* bytes = std::calloc(size, 1);
    if (!bytes)
        throw std::bad_alloc();
    return CZeroedBuffer(static_cast<char*>(bytes));
}
