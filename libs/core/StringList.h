// A list of text copies over DList (libs/core/DList.h), newest first, found
// without regard to case.
#pragma once
#include <string>

#include "libs/core/DList.h"

struct StringListNode : DListNode {
    std::string m_sText;
};

class StringList : public DList {
public:
    StringList() = default;
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;
    ~StringList() { Clear(); }

    // Adds a copy of the text at the head; false when out of memory.
    bool Add(const char* text);
    // The first node from the head whose text equals the given one, case ignored.
    StringListNode* Find(const char* text) const;
    void Clear();
};
