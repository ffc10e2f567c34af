/*
 * Keeps texts in heap nodes that Add makes and Clear deletes; with the newest at the head, Find
 * returns the latest of equal texts.
 */
#include "libs/core/StringList.h"

#include <new>
#include <strings.h>

bool StringList::Add(const char* text)
{
    if (!text)
        return false;
    auto* node = new (std::nothrow) StringListNode;
    if (!node)
        return false;
    node->m_sText = text;
    AddHead(node);
    return true;
}

StringListNode* StringList::Find(const char* text) const
{
    if (!text)
        return nullptr;
    for (DListNode* node = m_pHead; node; node = node->m_pNext) {
        // The cast holds only while the list contains nothing but StringListNode objects.
        auto* item = static_cast<StringListNode*>(node);
        if (strcasecmp(item->m_sText.c_str(), text) == 0)
            return item;
    }
    return nullptr;
}

void StringList::Clear()
{
    DListNode* node = m_pHead;
    while (node) {
        // Read before the delete, which ends the node's life.
        DListNode* next = node->m_pNext;
        delete static_cast<StringListNode*>(node);
        node = next;
    }
    Init();
}
