// The 64 jigsaw piece shapes: which sides carry a tab, a blank or a flat
// edge, the rule that picks a shape mating with its neighbours, and the
// composition of every shape's mask from one reference piece with four tabs.
#pragma once
#include <cstdint>

#include "game/play/PieceGrid.h"

struct CGlyphBitmap;

enum EPieceEdge { EDGE_ANY = -1, EDGE_FLAT = 0, EDGE_TAB = 1, EDGE_BLANK = 2 };
enum EPieceSide { SIDE_TOP = 0, SIDE_RIGHT = 1, SIDE_BOTTOM = 2, SIDE_LEFT = 3 };

struct CShapeEdges {
    int m_nEdge[4];       // by EPieceSide
    bool m_bSecondChoice; // taken only when no first-choice shape fits
};

// Row k (0..64) of the shape table; row 0 is the shape not yet chosen.
const CShapeEdges& GetShapeEdges(int shape);
// The edge a neighbour must show against this one: a tab meets a blank.
int MatingEdge(int edge);
// A random shape 1..64 whose sides match the wanted edges (EDGE_ANY matches
// a tab or a blank), first among the first-choice shapes; 0 when none does.
int PickMatingShape(const int wanted[4]);

// The reference piece from a glyph rendered for cells of cw x ch: its
// coverage thresholded to 0 or 255, tab margins centred. Refused (false)
// when the glyph is smaller than a cell or its tabs are longer than a cell,
// where the masks would have to be cut outside their bitmaps.
bool MakeReferenceShape(const CGlyphBitmap& glyph, int cw, int ch, CPieceShape& out);
// A plain square piece of one cell: every shape made from it is the cell,
// and the flat ones reach into their margins.
void MakeSquareShape(int cw, int ch, CPieceShape& out);
// The mask of shape k (1..64) cut from the reference, with its outline.
void ComposeShape(const CPieceShape& reference, int shape, int cw, int ch, CPieceShape& out);
// 255 where a mask pixel differs from one of its four neighbours.
void MakeOutline(CPieceShape& shape);
