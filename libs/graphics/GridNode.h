// The record every logic object carries so that one cell of a sprite grid
// can hold it in its list; the grid owns neither the node nor its owner.
#pragma once
#include <cstdint>

#include "libs/core/DList.h"
#include "platform/win32/Win32Types.h"

class CLogicObject;

struct SGridNode : DListNode {
    intptr_t m_nSpare = 0;
    DList* m_pCell = nullptr;  // the cell list that holds the node, none while filed nowhere
    LONG m_nX = 0, m_nY = 0;   // the position the node is filed at
    CLogicObject* m_pOwner = nullptr;

    // Takes the node out of its cell, so an object deleted while filed leaves no dangling link.
    void Unfile()
    {
        if (!m_pCell) return;
        m_pCell->Remove(this);
        m_pCell = nullptr;
        m_pNext = m_pPrev = nullptr;
    }
};
