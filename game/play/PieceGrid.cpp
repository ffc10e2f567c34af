// Cutting a picture into jigsaw pieces, drawing them with their fades, and
// the grid's save block.
#include "game/play/PieceGrid.h"

#include <algorithm>

#include "game/play/MaskBlend.h"
#include "game/play/PieceShapes.h"
#include "game/play/SaveStream.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/Image.h"
#include "libs/text/ZubText.h"

namespace {

// Turns a picture into a grid of interlocking pieces and keeps an image of them up to date. Build
// chooses a shape for each piece, makes one mask per shape in use and ends in Attach, which stores
// the borrowed images and creates the work image. SetPieceState changes a piece and marks it;
// Update draws marked and fading pieces into the work image and copies that to the target. Save
// and Load carry pieces and masks but no images, so a loaded grid must be attached before it can
// draw.
constexpr DWORD kCoveredColor = 0x646464;
constexpr DWORD kOpponentColor = 0x000000;
constexpr DWORD kOutlineColor = 0x6E6E6E;
constexpr int kOutlineOpacity = 100;
// Progress of a fade is counted in these steps, so 2500 is a quarter of the way.
constexpr int kFadeSteps = 10000;
// Bounds for a block read from a saved game: pictures are far smaller.
constexpr int kMaxCellPosition = 4096;
// Limits pitch and height alike, so one mask from a save takes at most 1024 * 1024 bytes.
constexpr int kMaxMaskSide = 1024;

// The 'P' of the "puzzle" face rendered at about 1.46 times the cell.
bool RenderReferencePiece(int cw, int ch, CPieceShape& out)
{
    CZubFont* font = g_ZubText.FindFont("puzzle");
    if (!font)
        return false;
    CGlyphBitmap glyph;
    // 640000 / 6840 is about 93.57, or 1.46 times 64, so the size is passed in 64ths of a pixel: a
    // cell 60 wide gives 5614, about 87.7 pixels. Multiplying first keeps the fraction.
    if (!font->m_Face.RenderGlyph('P', cw * 640000 / 6840, ch * 640000 / 6840, 0, glyph))
        return false;
    return MakeReferenceShape(glyph, cw, ch, out);
}

// A surface locked for the life of the object.
class CLockedSurface {
public:
    // The image is borrowed and must outlive this object. When there is no surface or the lock
    // fails, m_Rect stays as constructed, and the destructor tells from its bits whether there is
    // a lock to undo.
    explicit CLockedSurface(CImage* image) : m_pSurface(image ? image->GetSurface() : nullptr)
    {
        if (BYTE* bits = m_pSurface ? m_pSurface->Lock(nullptr) : nullptr)
            m_Rect = CPixelRect{bits, m_pSurface->GetPitch(), m_pSurface->GetWidth(), m_pSurface->GetHeight()};
    }
    ~CLockedSurface()
    {
        if (m_Rect.m_pBits)
            m_pSurface->Unlock();
    }
    // A copy would unlock the same surface a second time.
    CLockedSurface(const CLockedSurface&) = delete;
    CLockedSurface& operator=(const CLockedSurface&) = delete;

    const CPixelRect& Rect() const { return m_Rect; }
    int Bpp() const { return m_pSurface ? m_pSurface->GetBpp() : 0; }

private:
    CDirSurf* m_pSurface;
    CPixelRect m_Rect;
};

bool IsState(int state)
{
    return state >= PIECE_NONE && state <= PIECE_OPPONENT;
}

}  // namespace

CPieceGrid::CPieceGrid() = default;

CPieceGrid::~CPieceGrid()
{
    Release();
}

// Frees only the work image; target, picture and display belong to the caller. The shapes are
// reset as well, because their masks fit one cell size and Build skips shapes still marked as
// used.
void CPieceGrid::Release()
{
    m_bInitialized = false;
    m_pWork.reset();
    m_pTarget = nullptr;
    m_pPicture = nullptr;
    m_pDisplay = nullptr;
    m_nColumns = m_nRows = m_nPieces = 0;
    m_Pieces.clear();
    for (CPieceShape& shape : m_Shapes)
        shape = CPieceShape();
}

// A size outside 2 to 10, a picture with fewer pixels than columns or rows, or a piece without a
// fitting shape leaves the grid empty. When only the work image cannot be made, the result is
// false too, but the pieces stay.
bool CPieceGrid::Build(CDisplay* display, CImage* target, CImage* picture, int columns, int rows)
{
    Release();
    if (!display || !target || !picture || !picture->IsValid() || columns < kMinSize || columns > kMaxSize ||
        rows < kMinSize || rows > kMaxSize)
        return false;
    const int width = picture->GetWidth(), height = picture->GetHeight();
    const int cw = width / columns, ch = height / rows;
    if (cw < 1 || ch < 1)
        return false;
    m_nColumns = columns;
    m_nRows = rows;
    m_nPieces = columns * rows;
    m_Pieces.assign(static_cast<size_t>(m_nPieces), CPuzzlePiece());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The order is top, right, bottom, left. Rows are filled from the top and each row
            // from the left, so the neighbours above and to the left already have shapes and
            // dictate the mating edge. The right and lower sides stay open, except at the border,
            // where they must be flat.
            const int wanted[4] = {
                r == 0 ? EDGE_FLAT : MatingEdge(GetShapeEdges(GetPiece(c, r - 1)->m_nShape).m_nEdge[SIDE_BOTTOM]),
                c == columns - 1 ? EDGE_FLAT : EDGE_ANY,
                r == rows - 1 ? EDGE_FLAT : EDGE_ANY,
                c == 0 ? EDGE_FLAT : MatingEdge(GetShapeEdges(GetPiece(c - 1, r)->m_nShape).m_nEdge[SIDE_RIGHT]),
            };
            CPuzzlePiece* piece = GetPiece(c, r);
            piece->m_nShape = PickMatingShape(wanted);
            if (piece->m_nShape == 0) {
                Release();
                return false;
            }
            piece->m_nState = PIECE_COVERED;
            piece->m_bDirty = true;
            // Pixels left over by the division are split between both sides. A picture 400 wide in
            // 6 columns has cells of 66 and 4 pixels over, so the cells start at 2, 68 and so on,
            // and the last one ends at 398.
            piece->m_nCellX = (width % columns) / 2 + c * cw;
            piece->m_nCellY = (height % rows) / 2 + r * ch;
        }
    CPieceShape reference;
    if (!RenderReferencePiece(cw, ch, reference)) {
        LogPrintf("CPieceGrid::Build() - No usable 'P' in the \"puzzle\" face, the pieces are square!\n");
        MakeSquareShape(cw, ch, reference);
    }
    // Shape 1 (four tabs) is the reference too, its body made the exact cell.
    ComposeShape(reference, 1, cw, ch, m_Shapes[1]);
    // Pieces often share a shape, so one that is already marked as used is not composed again.
    for (const CPuzzlePiece& piece : m_Pieces)
        if (!m_Shapes[piece.m_nShape].m_bUsed)
            ComposeShape(reference, piece.m_nShape, cw, ch, m_Shapes[piece.m_nShape]);
    // Must be set before Attach, which refuses a grid that is not initialised.
    m_bInitialized = true;
    return Attach(display, target, picture);
}

// Has to follow a Load, which clears these pointers. None of the three is owned, so they must stay
// alive as long as the grid uses them.
bool CPieceGrid::Attach(CDisplay* display, CImage* target, CImage* picture)
{
    if (!m_bInitialized || !display || !target || !picture || !picture->IsValid())
        return false;
    m_pDisplay = display;
    m_pTarget = target;
    m_pPicture = picture;
    return RecreateWorkImage();
}

bool CPieceGrid::RecreateWorkImage()
{
    if (!m_bInitialized || !m_pDisplay || !m_pPicture)
        return false;
    m_pWork = std::make_unique<CImage>(m_pDisplay->GetCore(), 0);
    if (!m_pWork->Create(m_pPicture->GetWidth(), m_pPicture->GetHeight(), false, true)) {
        m_pWork.reset();
        return false;
    }
    // The new image holds no pieces yet, so all of them are marked for the next Update.
    for (CPuzzlePiece& piece : m_Pieces)
        piece.m_bDirty = true;
    return true;
}

void CPieceGrid::ForgetWorkImage()
{
    if (m_pWork)
        m_pWork->Forget();
    m_pWork.reset();
}

// Pieces lie row by row: with 6 columns, column 2 of row 3 is at index 20. The pointer holds until
// the next Build, Load or Release replaces the list.
CPuzzlePiece* CPieceGrid::GetPiece(int column, int row)
{
    if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows)
        return nullptr;
    return &m_Pieces[static_cast<size_t>(row) * m_nColumns + column];
}

const CPuzzlePiece* CPieceGrid::GetPiece(int column, int row) const
{
    return const_cast<CPieceGrid*>(this)->GetPiece(column, row);
}

// Setting the state a piece already has does nothing, so a fade under way is not started again. A
// position or state out of range is ignored as well.
void CPieceGrid::SetPieceState(int column, int row, int state, bool fade)
{
    CPuzzlePiece* piece = m_bInitialized ? GetPiece(column, row) : nullptr;
    if (!piece || !IsState(state) || piece->m_nState == state)
        return;
    // DrawPiece needs the former state to choose the colour a fade starts from and to know whether
    // the picture has to fade out.
    piece->m_nPrevState = piece->m_nState;
    piece->m_nState = state;
    if (fade) {
        // A start of 0 means no fade, so the clock's first tick starts at 1.
        piece->m_nFadeStart = std::max<DWORD>(g_nGameTime, 1);
        piece->m_nFadeEnd = piece->m_nFadeStart + kFadeMs;
    } else {
        // Also ends a fade that is still running; the dirty mark alone then gets the piece drawn
        // once.
        piece->m_nFadeStart = piece->m_nFadeEnd = 0;
    }
    piece->m_bDirty = true;
}

int CPieceGrid::GetPieceState(int column, int row) const
{
    const CPuzzlePiece* piece = m_bInitialized ? GetPiece(column, row) : nullptr;
    return piece ? piece->m_nState : PIECE_NONE;
}

int CPieceGrid::CountState(int state) const
{
    return static_cast<int>(
        std::count_if(m_Pieces.begin(), m_Pieces.end(), [state](const CPuzzlePiece& p) { return p.m_nState == state; }));
}

// Rounds down, so 100 means that really every piece has the state: 47 of 48 gives 97. An empty
// grid gives 0 instead of dividing by zero.
int CPieceGrid::GetPercent(int state) const
{
    return m_nPieces > 0 ? CountState(state) * 100 / m_nPieces : 0;
}

int CPieceGrid::PickShape(int top, int right, int bottom, int left) const
{
    const int wanted[4] = {top, right, bottom, left};
    return PickMatingShape(wanted);
}

// True only when something was drawn and copied to the target; false also covers the common case
// that no piece changed.
bool CPieceGrid::Update()
{
    if (!m_bInitialized || !m_pWork || !m_pTarget)
        return false;
    // The surface locks end when DrawPieces returns. They must be gone before the copy below, as
    // DirectDraw does not blit a locked surface.
    if (DrawPieces(false) == 0)
        return false;
    CDirSurf* target = m_pTarget->GetSurface();
    return target && SUCCEEDED(target->BltFast(0, 0, m_pWork->GetSurface(), nullptr, DDBLTFAST_WAIT));
}

// Draws into the work image only; the target is left as it is.
void CPieceGrid::DrawAll()
{
    if (m_bInitialized && m_pWork)
        DrawPieces(true);
}

int CPieceGrid::DrawPieces(bool all)
{
    CLockedSurface work(m_pWork.get());
    CLockedSurface picture(m_pPicture);
    const CPixelLayout layout = CPixelLayout::FromFormat(work.Bpp(), GetChannelFormat());
    const CPixelLayout pictureLayout = CPixelLayout::FromFormat(picture.Bpp(), GetChannelFormat());
    // A picture in another layout is not laid over the pieces.
    const CPixelRect noPicture;
    const CPixelRect& source = pictureLayout.m_nBytes == layout.m_nBytes ? picture.Rect() : noPicture;
    int drawn = 0;
    for (CPuzzlePiece& piece : m_Pieces) {
        // A fading piece is drawn at each call without being marked. It is still picked on the
        // call after its end time, where DrawPiece clears the start and draws the final look.
        if (!all && !piece.m_bDirty && piece.m_nFadeStart == 0)
            continue;
        // Drawing them all leaves the marks, so the next update still copies.
        if (!all)
            piece.m_bDirty = false;
        if (work.Rect().m_pBits)
            DrawPiece(piece, work.Rect(), layout, source);
        ++drawn;
    }
    return drawn;
}

void CPieceGrid::DrawPiece(CPuzzlePiece& piece, const CPixelRect& work, const CPixelLayout& layout,
                           const CPixelRect& picture)
{
    const DWORD now = g_nGameTime;
    int f = kFadeSteps;
    bool fading = piece.m_nFadeStart != 0;
    // An end that is not after the start, as when start + 800 overflows the clock's 32 bits, drops
    // the fade and so also keeps the division below from a zero or negative divisor. This stands
    // before the early returns, so that pieces which draw nothing end their fades too.
    if (fading && (now >= piece.m_nFadeEnd || piece.m_nFadeEnd <= piece.m_nFadeStart)) {
        piece.m_nFadeStart = 0;
        fading = false;
    } else if (fading) {
        // Signed 64-bit values make a clock before the start count as 0 instead of a huge number.
        // With start 5000, end 5800 and now 5200, f is 200 * 10000 / 800 = 2500.
        const int64_t elapsed = std::max<int64_t>(0, int64_t(now) - int64_t(piece.m_nFadeStart));
        f = static_cast<int>(elapsed * kFadeSteps / (int64_t(piece.m_nFadeEnd) - int64_t(piece.m_nFadeStart)));
    }
    if (piece.m_nState == PIECE_NONE || piece.m_nShape < 1 || piece.m_nShape >= kShapes)
        return;
    const CPieceShape& shape = m_Shapes[piece.m_nShape];
    if (!shape.m_bUsed || shape.m_Mask.empty())
        return;
    // The mask is larger than the cell by its margins, where tabs can reach into the neighbours. A
    // cell at x 100 with a margin of 20 puts the mask at 80.
    CPlacedMask mask{shape.m_Mask.data(), shape.m_nPitch, shape.m_nWidth, shape.m_nHeight,
                     piece.m_nCellX - shape.m_nMarginX, piece.m_nCellY - shape.m_nMarginY};
    // Fades start from grey for a covered piece and from black for any other former state.
    const DWORD from = piece.m_nPrevState == PIECE_COVERED ? kCoveredColor : kOpponentColor;
    const auto faded = [&](DWORD to) { return fading ? InterpolateColor(0, kFadeSteps, from, to, f) : to; };
    switch (piece.m_nState) {
    case PIECE_COVERED:
        BlendMaskColor(work, layout, mask, faded(kCoveredColor), 255);
        break;
    case PIECE_PLAYER:
        // A solid colour goes under the half-transparent picture, so each step blends with a known
        // ground and not with the result of the step before.
        if (fading)
            BlendMaskColor(work, layout, mask, faded(kOpponentColor), 255);
        BlendMaskPicture(work, layout, mask, picture, fading ? Interpolate(0, kFadeSteps, 0, 255, f) : 255);
        break;
    default:
        BlendMaskColor(work, layout, mask, faded(kOpponentColor), 255);
        // A piece taken from the player keeps a black ground, since both ends of its colour fade
        // are black, while the picture's opacity falls from 255 to 0.
        if (fading && piece.m_nPrevState == PIECE_PLAYER)
            BlendMaskPicture(work, layout, mask, picture, Interpolate(0, kFadeSteps, 255, 0, f));
        break;
    }
    // The outline shares the mask's size, pitch and position, so only the bits are swapped. It
    // comes last, or the fill would cover it.
    mask.m_pBits = shape.m_Outline.data();
    BlendMaskColor(work, layout, mask, kOutlineColor, kOutlineOpacity);
}

// Load reads these fields in exactly this order, the zero words included, so a change here needs
// the same change there. Fade times are stored as values of the game clock, not as time left.
bool CPieceGrid::Save(CSaveWriter& out) const
{
    out.PutFlag(m_bInitialized);
    out.Put32(0);
    out.Put32(0);
    out.PutInt(m_nColumns);
    out.PutInt(m_nRows);
    out.PutInt(m_nPieces);
    for (const CPuzzlePiece& piece : m_Pieces) {
        out.PutInt(piece.m_nShape);
        out.PutInt(piece.m_nState);
        out.PutInt(piece.m_nPrevState);
        out.PutFlag(piece.m_bDirty);
        out.PutInt(piece.m_nCellX);
        out.PutInt(piece.m_nCellY);
        out.Put32(piece.m_nFadeStart);
        out.Put32(piece.m_nFadeEnd);
        out.Put32(0);
        out.Put32(0);
        out.Put32(0);
    }
    for (const CPieceShape& shape : m_Shapes) {
        out.PutFlag(shape.m_bUsed);
        out.PutInt(shape.m_nWidth);
        out.PutInt(shape.m_nHeight);
        out.PutInt(shape.m_nPitch);
        out.PutInt(shape.m_nMarginX);
        out.PutInt(shape.m_nMarginY);
        // Shapes without a mask write only their numbers. For the others Load expects the mask and
        // the outline to be pitch * height bytes each.
        const bool bitmaps = !shape.m_Mask.empty();
        out.PutFlag(bitmaps);
        if (bitmaps) {
            out.PutBytes(shape.m_Mask.data(), shape.m_Mask.size());
            out.PutBytes(shape.m_Outline.data(), shape.m_Outline.size());
        }
    }
    return out.Ok();
}

// Everything is read into local lists and checked before the members are set, so after a failure
// the grid is empty, not half loaded.
bool CPieceGrid::Load(CSaveReader& in)
{
    Release();
    const bool initialized = in.GetFlag();
    in.Get32();
    in.Get32();
    const int columns = in.GetInt(), rows = in.GetInt(), pieces = in.GetInt();
    // Checked before the list is allocated, which limits it to 100 pieces. A grid of 6 by 8 must
    // state 48 pieces; all zeros pass only when the saved grid was not initialised.
    const bool sized = columns >= kMinSize && columns <= kMaxSize && rows >= kMinSize && rows <= kMaxSize &&
                       pieces == columns * rows;
    const bool empty = columns == 0 && rows == 0 && pieces == 0;
    if (!in.Ok() || !(sized || (empty && !initialized))) {
        in.Fail();
        return false;
    }
    std::vector<CPuzzlePiece> loaded(static_cast<size_t>(pieces));
    for (CPuzzlePiece& piece : loaded) {
        piece.m_nShape = in.GetInt();
        piece.m_nState = in.GetInt();
        piece.m_nPrevState = in.GetInt();
        // The saved dirty flag is skipped: the work image will be a new one, so each piece has to
        // be drawn anyway.
        in.Get32();
        piece.m_bDirty = true;
        piece.m_nCellX = in.GetInt();
        piece.m_nCellY = in.GetInt();
        // The fade times need no check, because DrawPiece drops a fade whose end does not come
        // after its start.
        piece.m_nFadeStart = in.Get32();
        piece.m_nFadeEnd = in.Get32();
        in.Get32();
        in.Get32();
        in.Get32();
        // The shape number is used as an index into the shapes, here and in DrawPiece, so it must
        // be 1 to 64.
        const bool ok = piece.m_nShape >= 1 && piece.m_nShape < kShapes && IsState(piece.m_nState) &&
                        IsState(piece.m_nPrevState) && piece.m_nCellX >= 0 && piece.m_nCellX <= kMaxCellPosition &&
                        piece.m_nCellY >= 0 && piece.m_nCellY <= kMaxCellPosition;
        if (!ok || !in.Ok()) {
            in.Fail();
            return false;
        }
    }
    CPieceShape shapes[kShapes];
    for (CPieceShape& shape : shapes) {
        shape.m_bUsed = in.GetFlag();
        shape.m_nWidth = in.GetInt();
        shape.m_nHeight = in.GetInt();
        shape.m_nPitch = in.GetInt();
        shape.m_nMarginX = in.GetInt();
        shape.m_nMarginY = in.GetInt();
        const bool bitmaps = in.GetFlag();
        if (!in.Ok())
            return false;
        // The numbers of such a shape go unchecked, as DrawPiece draws nothing from an empty mask
        // and no loaded piece may use one.
        if (!bitmaps)
            continue;
        const bool ok = shape.m_nWidth >= 1 && shape.m_nWidth <= kMaxMaskSide && shape.m_nHeight >= 1 &&
                        shape.m_nHeight <= kMaxMaskSide && shape.m_nPitch >= shape.m_nWidth &&
                        shape.m_nPitch <= kMaxMaskSide && shape.m_nMarginX >= 0 &&
                        shape.m_nMarginX <= shape.m_nWidth && shape.m_nMarginY >= 0 &&
                        shape.m_nMarginY <= shape.m_nHeight;
        // Worked out before the result of the checks is known, but used only if they passed.
        // Comparing it with the bytes left in the save keeps a false size from causing a large
        // allocation.
        const size_t size = static_cast<size_t>(shape.m_nPitch) * static_cast<size_t>(shape.m_nHeight);
        if (!ok || in.Room() < 2 * size) {
            in.Fail();
            return false;
        }
        shape.m_Mask.resize(size);
        shape.m_Outline.resize(size);
        in.GetBytes(shape.m_Mask.data(), size);
        in.GetBytes(shape.m_Outline.data(), size);
    }
    // Every piece needs the mask of its shape.
    for (const CPuzzlePiece& piece : loaded)
        if (!shapes[piece.m_nShape].m_bUsed || shapes[piece.m_nShape].m_Mask.empty()) {
            in.Fail();
            return false;
        }
    if (!in.Ok())
        return false;
    m_nColumns = columns;
    m_nRows = rows;
    m_nPieces = pieces;
    m_Pieces = std::move(loaded);
    std::move(std::begin(shapes), std::end(shapes), std::begin(m_Shapes));
    // Drawing still waits for Attach, since the images and the display were cleared at the start.
    m_bInitialized = initialized && pieces > 0;
    return true;
}
