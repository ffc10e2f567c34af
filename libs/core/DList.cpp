/*
 * Links and unlinks nodes by rewriting their neighbours' pointers, with the head or tail updated
 * instead wherever a neighbour is absent.
 */
#include "libs/core/DList.h"

void DList::AddHead(DListNode* node)
{
    node->m_pNext = m_pHead;
    node->m_pPrev = nullptr;
    if (m_pHead)
        m_pHead->m_pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
}

void DList::AddTail(DListNode* node)
{
    node->m_pNext = nullptr;
    node->m_pPrev = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
}

void DList::InsertAfter(DListNode* after, DListNode* node)
{
    if (!after) {
        AddHead(node);
        return;
    }
    node->m_pPrev = after;
    node->m_pNext = after->m_pNext;
    if (after->m_pNext)
        after->m_pNext->m_pPrev = node;
    else
        m_pTail = node;
    // Done last, because the steps above still read the old successor from after.
    after->m_pNext = node;
}

// The node must be in this list; null links mark it as an end.
void DList::Remove(DListNode* node)
{
    if (node->m_pPrev)
        node->m_pPrev->m_pNext = node->m_pNext;
    else
        m_pHead = node->m_pNext;
    if (node->m_pNext)
        node->m_pNext->m_pPrev = node->m_pPrev;
    else
        m_pTail = node->m_pPrev;
}
