// The intrusive doubly linked list that the engine and the game keep most of
// their collections in. A node is any record that starts with DListNode; the
// list owns nothing, callers allocate and free the nodes.
#pragma once

struct DListNode {
    DListNode* m_pNext = nullptr;
    DListNode* m_pPrev = nullptr;
};

struct DList {
    DListNode* m_pHead = nullptr;
    DListNode* m_pTail = nullptr;

    void Init() { m_pHead = m_pTail = nullptr; }
    bool IsEmpty() const { return m_pHead == nullptr; }
    void AddHead(DListNode* node);
    void AddTail(DListNode* node);
    // With no after node the node becomes the head.
    void InsertAfter(DListNode* after, DListNode* node);
    // Unlinks the node; its own links are left as they were.
    void Remove(DListNode* node);

    // The names the engine's own list code uses for the same operations.
    void PushFront(DListNode* node) { AddHead(node); }
    void PushBack(DListNode* node) { AddTail(node); }
    // Returns the node's former previous node.
    DListNode* Unlink(DListNode* node)
    {
        DListNode* prev = node->m_pPrev;
        Remove(node);
        return prev;
    }
};
