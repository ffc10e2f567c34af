// The image-description script interpreter (see ZumScript.h).
#include "libs/graphics/ZumScript.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "libs/core/LogFile.h"
#include "libs/text/ZubText.h"
#include "platform/imagekit/xImage.h"

namespace {

// Builds a 24-bit image from a text script. RunZumScript wraps the target in one interpreter,
// whose Run checks the header, splits each line into tokens and hands them to Execute. A start
// command has to create the image before any drawing command runs. Text commands take a longer
// path, where info-file records override the script's arguments before the renderer is called. The
// started flag, the command count and the text work spent carry over between commands. Negative
// results end the script, while a failed drawing command is only logged.
constexpr size_t kMaxLine = 1023;
constexpr int kMaxSide = 2048;  // frames are at most a screen; larger sizes are refused
// Bounds the fit loop when the step is tiny. At the default step of 64, one pixel, a font can lose
// at most 256 pixels.
constexpr int kMaxShrinkSteps = 256;
// Font sizes are in 1/64 pixel. A glyph taller than the game's screen (600
// pixels) can never be seen whole, and rendering one is slow: larger sizes
// are refused.
constexpr int kMaxTextSize = 600 * 64;
// Every text laid out (measured or drawn) costs about its size squared in
// rendering; a script gets as much as eight screen-high texts take, far more
// than any button or panel needs, so that no script can ask for seconds of
// rendering by shrinking huge texts to fit again and again.
constexpr int64_t kTextWorkBudget = 8LL * 600 * 600;

using Tokens = std::vector<std::string>;

// Holds just the three channels, so the fourth byte of an RGBQUAD never decides whether two
// colours match.
struct Colour {
    BYTE r = 0, g = 0, b = 0;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

Colour ToColour(const RGBQUAD& q) { return Colour{q.rgbRed, q.rgbGreen, q.rgbBlue}; }
// RGBQUAD lists blue first, hence the reversed order.
RGBQUAD ToQuad(const Colour& c) { return RGBQUAD{c.b, c.g, c.r, 0}; }

// Decimal with an optional sign; reading stops at the first non-digit and a
// token without digits is 0. Large values are held at the int range.
int ParseInt(const std::string& s)
{
    size_t i = 0;
    bool neg = false;
    // One sign at most is taken: in "--5" the second one is not a digit, so the result is 0.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    // Holding the value at 2^32 after each digit keeps the next multiplication by ten far from
    // overflow. The clamp at the end then brings "9999999999" down to 2147483647.
    long long v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) v = std::min(v * 10 + (s[i] - '0'), 1LL << 32);
    v = neg ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

// Sums of script and info-file numbers are held at the int range.
int SatAdd(long long a, long long b) { return static_cast<int>(std::clamp(a + b, -2147483647LL - 1, 2147483647LL)); }

// Letter case is ignored for command names, file endings and option words; the header tag in Run
// is compared exactly.
bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Blanks and tabs separate tokens, a backslash makes the next byte literal, a
// double quote keeps blanks up to the next one, and '#' starts a comment
// unless a backslash came earlier in the line.
Tokens Tokenize(const char* p, size_t n)
{
    Tokens tokens;
    std::string cur;
    bool inToken = false, inQuote = false, sawBackslash = false;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            sawBackslash = true;
            // Tested before the quote, so a backslash also works inside quotes. At the very end of
            // a line it adds no character.
            if (i + 1 < n) cur.push_back(p[++i]);
            inToken = true;
        } else if (c == '"') {
            // The quote itself is dropped and may stand in the middle of a token. A pair with
            // nothing between gives an empty token, and one left open runs to the end of the line.
            inQuote = !inQuote;
            inToken = true;
        } else if (inQuote) {
            cur.push_back(c);
        } else if (c == '#' && !sawBackslash) {
            break;
        } else if (c == ' ' || c == '\t') {
            if (inToken) tokens.push_back(std::move(cur));
            // A moved-from string has no defined content, so it is emptied before the next token.
            cur.clear();
            inToken = false;
        } else {
            cur.push_back(c);
            inToken = true;
        }
    }
    if (inToken) tokens.push_back(std::move(cur));
    return tokens;
}

DWORD PictureType(const std::string& name)
{
    // Also keeps the subtraction below from wrapping round on very short names. The dot is not
    // looked at, just the last three characters.
    if (name.size() < 4) return CXIMAGE_FORMAT_UNKNOWN;
    const std::string ext = name.substr(name.size() - 3);
    if (Same(ext, "jpg")) return CXIMAGE_FORMAT_JPG;
    if (Same(ext, "png")) return CXIMAGE_FORMAT_PNG;
    if (Same(ext, "tga")) return CXIMAGE_FORMAT_TGA;
    if (Same(ext, "jp2")) return CXIMAGE_FORMAT_JP2;
    if (Same(ext, "pcx")) return CXIMAGE_FORMAT_PCX;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// Keeps the order of first use. The comparison is exact, so names that differ in case are both
// kept.
void AddOnce(std::vector<std::string>& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The settings of one text command, positional first, then the overrides.
struct TextCommand {
    std::string id;
    // Both corners belong to the rectangle: x1 and y1 are the last column and row, not one past
    // them.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string font;
    int sizeX = 0, sizeY = 0;
    int red = 255, green = 255, blue = 255;
    // The values set here hold when the script stops before the optional arguments and the record
    // has no key for them.
    int opacity = 85;
    int shadowX = 0, shadowY = 0;
    int shadowRed = 0, shadowGreen = 0, shadowBlue = 0;
    int shadowOpacity = 127;
    int lineSpacing = 0;
    // Words that match no option set no flag, so an empty horiz or vert picks the centred
    // placement.
    std::string horiz, vert, wrap, noAntiAlias;
    int spacingAdj = 0;
};

// The state of one script run. Nothing resets the count, the started flag or the text work, so
// each script needs a new object.
class CZumInterpreter {
public:
    CZumInterpreter(const ZumFileReader& reader, CxImage& target, CZubText* pText, CZumCollector* pCollector)
        : m_Reader(reader), m_Target(target), m_pText(pText), m_pCollector(pCollector)
    {
    }

    int Run(const BYTE* pScript, size_t nLength);

private:
    // A command's result: run (true or false) or a code that ends the script.
    int Execute(const Tokens& t);
    bool ReadPicture(const std::string& name, CxImage& out);
    bool Draw(const CxImage& pic, int x, int y, const Colour* pKey);
    bool Fill(const Colour& c, int x0, int y0, int x1, int y1);
    bool Replace(const Colour& from, const Colour& to, bool bMatch, bool bEdgeOnly);
    bool ReplaceNear(const Colour& from, const Colour& centre, const Colour& to);
    bool FlipRegion(int x0, int y0, int x1, int y1, bool bVertical);
    bool Text(const Tokens& t, bool bAllImage);
    bool DrawTextCommand(TextCommand& c);
    // Charges one layout of the style to the script's text work; false (with
    // the reason kept) once the script has spent it.
    bool SpendTextWork(const CTextStyle& style);

    int W() const { return static_cast<int>(m_Target.GetWidth()); }
    int H() const { return static_cast<int>(m_Target.GetHeight()); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < W() && y < H(); }
    Colour At(int x, int y) const { return ToColour(m_Target.GetPixelColor(x, y)); }
    void Set(int x, int y, const Colour& c) { m_Target.SetPixelColor(x, y, ToQuad(c)); }
    // Corners in order and held inside the image; false when nothing is left.
    bool ClampRect(int& x0, int& y0, int& x1, int& y1) const;

    // Reader and target are held by reference and must outlive the interpreter.
    const ZumFileReader& m_Reader;
    CxImage& m_Target;
    CZubText* m_pText;
    CZumCollector* m_pCollector;
    bool m_bStarted = false;
    // Counts drawing commands that failed too, as they do not end the script.
    int m_nCommands = 0;
    // Running total in square pixels, raised by SpendTextWork and never given back.
    int64_t m_nTextWork = 0;
    std::string m_sWhyFailed;  // why the last command failed, when it says
};

int CZumInterpreter::Run(const BYTE* pScript, size_t nLength)
{
    // "ZUM 1.0" and one line end make eight bytes, the shortest script that can pass the header
    // checks.
    if (!pScript || nLength < 8) return ZUM_ERR_HEADER;
    const char* p = reinterpret_cast<const char*>(pScript);
    const char* end = p + nLength;
    const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
    const Tokens header = Tokenize(p, static_cast<size_t>(lineEnd - p));
    // A header that no line end follows is refused, even when the tag is right.
    if (header.empty() || header[0] != "ZUM" || lineEnd == end) return ZUM_ERR_HEADER;
    if (header.size() < 2 || header[1] != "1.0") return ZUM_ERR_VERSION;

    for (p = lineEnd; p < end;) {
        while (p < end && (*p == '\r' || *p == '\n')) ++p;
        if (p == end) break;
        lineEnd = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        const size_t len = static_cast<size_t>(lineEnd - p);
        const char* line = p;
        // Moved on before the checks below, so that a line skipped with continue is not read
        // again.
        p = lineEnd;
        if (len > kMaxLine) {
            DebugPrintf("RunZumScript: line of %zu bytes refused\n", len);
            continue;
        }
        const Tokens t = Tokenize(line, len);
        if (t.empty()) continue;
        const int result = Execute(t);
        // What earlier commands drew stays in the target when a code ends the script.
        if (result < 0) return result;
        ++m_nCommands;
    }
    // A start command and two drawing commands, one of them failed, give 3. Empty, comment and
    // overlong lines are not counted.
    return m_nCommands;
}

// The name is collected before anything can fail, so the collector also lists pictures that cannot
// be read.
bool CZumInterpreter::ReadPicture(const std::string& name, CxImage& out)
{
    if (m_pCollector) AddOnce(m_pCollector->m_Pictures, name);
    const DWORD type = PictureType(name);
    // Set before decoding, so that the limit already applies when the file's own size is read.
    out.SetMaxDimensions(kMaxSide, kMaxSide);
    std::vector<BYTE> bytes;
    if (type == CXIMAGE_FORMAT_UNKNOWN || !m_Reader || !m_Reader(name.c_str(), bytes) || bytes.empty()) return false;
    if (!out.Decode(bytes.data(), static_cast<DWORD>(bytes.size()), type)) return false;
    // The drawing code works on 24-bit images, so other depths are converted here.
    return out.GetBpp() == 24 || out.IncreaseBpp(24);
}

// On an image 100 wide, 120 and -5 are swapped and become 0 to 99, while 120 and 150 end as 120 to
// 99 and give false. The caller's values are changed in either case.
bool CZumInterpreter::ClampRect(int& x0, int& y0, int& x1, int& y1) const
{
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W() - 1);
    y1 = std::min(y1, H() - 1);
    return x0 <= x1 && y0 <= y1;
}

bool CZumInterpreter::Draw(const CxImage& pic, int x, int y, const Colour* pKey)
{
    // A picture wholly past the right or bottom edge fails. One wholly past the left or top edge
    // draws nothing but still counts as done.
    if (x >= W() || y >= H()) return false;
    const long long pw = pic.GetWidth(), ph = pic.GetHeight();
    // Starts at the first visible row: with y at -10, rows 0 to 9 of the picture are skipped. The
    // value is widened before it is negated, as the lowest int has no positive counterpart.
    for (long long py = std::max(0LL, -static_cast<long long>(y)); py < ph && y + py < H(); ++py)
        for (long long px = std::max(0LL, -static_cast<long long>(x)); px < pw && x + px < W(); ++px) {
            const Colour c = ToColour(pic.GetPixelColor(static_cast<long>(px), static_cast<long>(py)));
            // Only pixels that equal the key exactly are left out; a slightly different shade is
            // drawn.
            if (!pKey || !(c == *pKey)) Set(static_cast<int>(x + px), static_cast<int>(y + py), c);
        }
    return true;
}

bool CZumInterpreter::Fill(const Colour& c, int x0, int y0, int x1, int y1)
{
    if (!ClampRect(x0, y0, x1, y1)) return false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) Set(x, y, c);
    return true;
}

// With bMatch false the test turns round and every pixel that is not the given colour is
// repainted.
bool CZumInterpreter::Replace(const Colour& from, const Colour& to, bool bMatch, bool bEdgeOnly)
{
    for (int y = 0; y < H(); ++y)
        for (int x = 0; x < W(); ++x) {
            // Leaves the outermost ring of pixels as the only ones that are looked at.
            if (bEdgeOnly && x != 0 && y != 0 && x != W() - 1 && y != H() - 1) continue;
            if ((At(x, y) == from) == bMatch) Set(x, y, to);
        }
    return true;
}

bool CZumInterpreter::ReplaceNear(const Colour& from, const Colour& centre, const Colour& to)
{
    // The scan below needs an inner column, and images under three pixels on a side are refused as
    // a whole.
    if (W() < 3 || H() < 3) return false;
    for (int y = H() - 2; y >= 0; --y)
        for (int x = 1; x <= W() - 2; ++x) {
            if (!(At(x, y) == centre)) continue;
            // The image is changed while it is scanned, so the scan order matters: if the new
            // colour equals the centre colour, a repainted pixel that is visited later acts as a
            // centre itself and the change spreads.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && Inside(x + dx, y + dy) && At(x + dx, y + dy) == from) Set(x + dx, y + dy, to);
        }
    return true;
}

// Swaps opposite rows or columns from the outside in. Rows 2 to 5 swap 2 with 5 and 3 with 4; with
// an odd count the middle one stays where it is.
bool CZumInterpreter::FlipRegion(int x0, int y0, int x1, int y1, bool bVertical)
{
    if (!ClampRect(x0, y0, x1, y1)) return false;
    if (bVertical) {
        for (int a = y0, b = y1; a < b; ++a, --b)
            for (int x = x0; x <= x1; ++x) {
                const Colour t = At(x, a);
                Set(x, a, At(x, b));
                Set(x, b, t);
            }
    } else {
        for (int a = x0, b = x1; a < b; ++a, --b)
            for (int y = y0; y <= y1; ++y) {
                const Colour t = At(a, y);
                Set(a, y, At(b, y));
                Set(b, y, t);
            }
    }
    return true;
}

// Expects at least one token, which Run ensures by skipping empty lines. Start commands are
// settled first, then unknown names, then drawing.
int CZumInterpreter::Execute(const Tokens& t)
{
    const std::string& cmd = t[0];
    const size_t argc = t.size() - 1;
    // Reads its token without a bounds test, so each caller has to compare argc first. Argument 1
    // is the first after the command name.
    auto arg = [&](size_t i) { return ParseInt(t[i]); };
    // Takes three tokens from i on and holds each channel to 0 to 255, so 300 becomes 255 and -5
    // becomes 0.
    auto colourAt = [&](size_t i) {
        return Colour{static_cast<BYTE>(std::clamp(arg(i), 0, 255)), static_cast<BYTE>(std::clamp(arg(i + 1), 0, 255)),
                      static_cast<BYTE>(std::clamp(arg(i + 2), 0, 255))};
    };

    const bool bStartSize = Same(cmd, "startsize"), bStartImage = Same(cmd, "startimage");
    if (bStartSize || bStartImage) {
        // A start command is accepted only as the first command, so it cannot wipe out an image
        // that is already being drawn on.
        if (m_bStarted || m_nCommands > 0) return ZUM_ERR_START_AGAIN;
        if (bStartSize) {
            // The count comes first in the condition, since the tests after it read both
            // arguments. The size limit is applied before memory for the image is requested.
            if (argc < 2 || arg(1) < 0 || arg(2) < 0 || arg(1) > kMaxSide || arg(2) > kMaxSide ||
                !m_Target.Create(static_cast<DWORD>(arg(1)), static_cast<DWORD>(arg(2)), 24))
                return ZUM_ERR_STARTSIZE;
        } else {
            CxImage pic;
            // Read into a separate image, so a picture that fails to load leaves the target as it
            // was.
            if (argc < 1 || !ReadPicture(t[1], pic)) return ZUM_ERR_STARTIMAGE;
            m_Target = pic;
        }
        m_bStarted = true;
        return 1;
    }

    // A new command needs its name here and a branch below. With the name alone it would fall
    // through to the last branch and be run as text.
    static const char* const kDrawing[] = {
        "draw", "drawtrans", "fill", "setifcolor", "setifnotcolor", "setifcolorandonedge", "setifcolorandnearcolor",
        "rotateleft", "rotateright", "rotate180", "flip", "flipy", "mirror", "flipx", "flipinregion", "flipyinregion",
        "mirrorinregion", "flipxinregion", "text", "textallimg"};
    // Tested before the started flag, so a misspelt command ahead of the start command is reported
    // as unknown.
    if (std::none_of(std::begin(kDrawing), std::end(kDrawing), [&](const char* c) { return Same(cmd, c); }))
        return ZUM_ERR_UNKNOWN_COMMAND;
    if (!m_bStarted) return ZUM_ERR_NOT_STARTED;

    // A drawing command that fails (a missing argument among them) changes
    // nothing, and the script goes on.
    bool ok = false;
    if (Same(cmd, "draw") || Same(cmd, "drawtrans")) {
        const bool bTrans = Same(cmd, "drawtrans");
        CxImage pic;
        // Arguments are counted before the picture is read: name and position make three, the key
        // colour adds three more.
        if (argc >= (bTrans ? 6u : 3u) && ReadPicture(t[1], pic)) {
            const Colour key = bTrans ? colourAt(4) : Colour{};
            ok = Draw(pic, arg(2), arg(3), bTrans ? &key : nullptr);
        }
    } else if (Same(cmd, "fill")) {
        ok = argc >= 7 && Fill(colourAt(1), arg(4), arg(5), arg(6), arg(7));
    } else if (Same(cmd, "setifcolor") || Same(cmd, "setifnotcolor") || Same(cmd, "setifcolorandonedge")) {
        // The first colour is the one looked for, the second is the one written.
        ok = argc >= 6 && Replace(colourAt(1), colourAt(4), !Same(cmd, "setifnotcolor"), Same(cmd, "setifcolorandonedge"));
    } else if (Same(cmd, "setifcolorandnearcolor")) {
        ok = argc >= 9 && ReplaceNear(colourAt(1), colourAt(4), colourAt(7));
    } else if (Same(cmd, "rotateleft")) {
        // A quarter turn swaps width and height, so the coordinates of later commands refer to the
        // turned image.
        ok = m_Target.RotateLeft();
    } else if (Same(cmd, "rotateright")) {
        ok = m_Target.RotateRight();
    } else if (Same(cmd, "rotate180")) {
        ok = m_Target.Rotate180();
    } else if (Same(cmd, "flip") || Same(cmd, "flipy")) {
        ok = m_Target.Flip();
    } else if (Same(cmd, "mirror") || Same(cmd, "flipx")) {
        ok = m_Target.Mirror();
    } else if (Same(cmd, "flipinregion") || Same(cmd, "flipyinregion")) {
        ok = argc >= 4 && FlipRegion(arg(1), arg(2), arg(3), arg(4), true);
    } else if (Same(cmd, "mirrorinregion") || Same(cmd, "flipxinregion")) {
        ok = argc >= 4 && FlipRegion(arg(1), arg(2), arg(3), arg(4), false);
    } else {
        ok = Text(t, Same(cmd, "textallimg"));
    }
    if (!ok)
        DebugPrintf("RunZumScript: command %s failed%s%s\n", cmd.c_str(), m_sWhyFailed.empty() ? "" : ": ",
                    m_sWhyFailed.c_str());
    // Cleared after each command, so that a later failure without a reason of its own does not log
    // this one.
    m_sWhyFailed.clear();
    return ok ? 1 : 0;
}

// Reads the tokens strictly in order through i, so the order of the statements is the order of the
// script's arguments.
bool CZumInterpreter::Text(const Tokens& t, bool bAllImage)
{
    TextCommand c;
    const size_t required = bAllImage ? 6 : 8;  // arguments before the optional ones
    if (t.size() < required + 1) return false;
    size_t i = 1;
    c.id = t[i++];
    // Collected before drawing is tried, so the ids are gathered even when there is no text
    // renderer.
    if (m_pCollector) AddOnce(m_pCollector->m_TextIds, c.id);
    if (bAllImage) {
        const int dx = ParseInt(t[i++]), dy = ParseInt(t[i++]);
        c.x0 = dx;
        c.y0 = dy;
        // The rectangle is the whole image moved by the two offsets: 200 pixels wide and moved by
        // 10 it spans 10 to 209, which is cut to 199 later.
        c.x1 = SatAdd(W() - 1, dx);
        c.y1 = SatAdd(H() - 1, dy);
    } else {
        c.x0 = ParseInt(t[i++]);
        c.y0 = ParseInt(t[i++]);
        c.x1 = ParseInt(t[i++]);
        c.y1 = ParseInt(t[i++]);
    }
    c.font = t[i++];
    c.sizeX = ParseInt(t[i++]);
    c.sizeY = ParseInt(t[i++]);
    // Optional arguments go by position, so setting a later one means giving all before it. One
    // that is present but holds no digits becomes 0, not the default.
    auto opt = [&](int& v) {
        if (i < t.size()) v = ParseInt(t[i++]);
    };
    auto optText = [&](std::string& v) {
        if (i < t.size()) v = t[i++];
    };
    for (int* v : {&c.red, &c.green, &c.blue, &c.opacity, &c.shadowX, &c.shadowY, &c.shadowRed, &c.shadowGreen,
                   &c.shadowBlue, &c.shadowOpacity, &c.lineSpacing})
        opt(*v);
    optText(c.horiz);
    optText(c.vert);
    optText(c.wrap);
    opt(c.spacingAdj);
    optText(c.noAntiAlias);
    return DrawTextCommand(c);
}

// Settings are layered: the script's arguments first, the shared defaults for fitting next, the
// record of this text id last. Rectangle and size are tested only after that, because a record can
// change both.
bool CZumInterpreter::DrawTextCommand(TextCommand& c)
{
    if (!m_pText) return false;
    const ITextRecords* rec = m_pText->GetRecords();
    const char* kText = "text";
    // Without records or a matching id the index is -1 and the script's own values stand.
    const int index = rec ? rec->FindRecord(kText, "id", c.id.c_str()) : -1;

    std::string image;
    int imageAdjX = 0, imageAdjY = 0;
    bool bScale = false;
    // Step, minimum size and borders are in 1/64 pixel like the font sizes, so 64 is one pixel.
    int increment = 64, minSize = 64, borderTop = 0, borderBottom = 0, borderLeft = 0, borderRight = 0;
    if (rec) {
        // The scale-to-fit defaults come from the "text_defaults" record.
        const char* kDefaults = "text_defaults";
        bScale = rec->GetBool(kDefaults, 0, "scale_font_to_fit_rect_enabled", false);
        increment = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_increment", increment);
        minSize = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_min_font_size", minSize);
        borderTop = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_top_border", 0);
        borderBottom = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_bottom_border", 0);
        borderLeft = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_left_border", 0);
        borderRight = rec->GetInt(kDefaults, 0, "scale_font_to_fit_rect_right_border", 0);
    }
    if (index >= 0) {
        // Number keys replace their value, the _rel keys add to a corner,
        // the others are texts.
        const std::pair<const char*, int*> numbers[] = {
            {"xmin_abs", &c.x0}, {"ymin_abs", &c.y0}, {"xmax_abs", &c.x1}, {"ymax_abs", &c.y1},
            {"font_size_x", &c.sizeX}, {"font_size_y", &c.sizeY}, {"font_color_red", &c.red},
            {"font_color_green", &c.green}, {"font_color_blue", &c.blue}, {"font_opacity", &c.opacity},
            {"font_shadow_x", &c.shadowX}, {"font_shadow_y", &c.shadowY}, {"font_shadow_color_red", &c.shadowRed},
            {"font_shadow_color_green", &c.shadowGreen}, {"font_shadow_color_blue", &c.shadowBlue},
            {"font_shadow_opacity", &c.shadowOpacity}, {"line_spacing", &c.lineSpacing}, {"spacing_adj", &c.spacingAdj},
            {"image_adj_x", &imageAdjX}, {"image_adj_y", &imageAdjY},
            {"scale_font_to_fit_rect_increment", &increment}, {"scale_font_to_fit_rect_min_font_size", &minSize},
            {"scale_font_to_fit_rect_top_border", &borderTop}, {"scale_font_to_fit_rect_bottom_border", &borderBottom},
            {"scale_font_to_fit_rect_left_border", &borderLeft}, {"scale_font_to_fit_rect_right_border", &borderRight}};
        // The current value is passed as the default, so a missing key leaves it unchanged.
        for (const auto& [key, v] : numbers) *v = rec->GetInt(kText, index, key, *v);
        const std::pair<const char*, int*> offsets[] = {
            {"xmin_rel", &c.x0}, {"ymin_rel", &c.y0}, {"xmax_rel", &c.x1}, {"ymax_rel", &c.y1}};
        // Has to follow the loop above: xmin_abs 20 with xmin_rel 5 gives 25, whereas the other
        // order would lose the 5.
        for (const auto& [key, v] : offsets) *v = SatAdd(*v, rec->GetInt(kText, index, key, 0));
        const std::pair<const char*, std::string*> texts[] = {
            {"font_name", &c.font}, {"horiz_center", &c.horiz}, {"vert_center", &c.vert}, {"word_wrap", &c.wrap},
            {"disable_anti_aliasing", &c.noAntiAlias}, {"image", &image}};
        for (const auto& [key, v] : texts) *v = rec->GetString(kText, index, key, v->c_str());
        bScale = rec->GetBool(kText, index, "scale_font_to_fit_rect_enabled", bScale);
    }
    if (!ClampRect(c.x0, c.y0, c.x1, c.y1)) return false;
    if (c.sizeX > kMaxTextSize || c.sizeY > kMaxTextSize) {
        m_sWhyFailed = "font size " + std::to_string(std::max(c.sizeX, c.sizeY)) + " (1/64 pixel) is above " +
                       std::to_string(kMaxTextSize) + ", taller than a screen";
        return false;
    }

    DWORD flags = 0;
    if (Same(c.horiz, "LEFT")) flags |= ZTF_LEFT;
    if (Same(c.horiz, "RIGHT")) flags |= ZTF_RIGHT;
    if (Same(c.vert, "TOP")) flags |= ZTF_TOP;
    if (Same(c.vert, "BOTTOM")) flags |= ZTF_BOTTOM;
    if (Same(c.wrap, "FALSE")) flags |= ZTF_NO_WRAP;
    if (Same(c.noAntiAlias, "TRUE")) flags |= ZTF_NO_ANTIALIAS;

    // An image in the record takes the place of the text: it is placed by the same flags and
    // nothing is rendered.
    if (!image.empty()) {
        CxImage pic;
        if (!ReadPicture(image, pic)) return false;
        const int w = static_cast<int>(pic.GetWidth()), h = static_cast<int>(pic.GetHeight());
        // Without a flag the picture is centred: corners 10 and 109 with a width of 40 give 49 -
        // 20 + 10 = 39.
        const int x = (flags & ZTF_LEFT) ? c.x0 : (flags & ZTF_RIGHT) ? c.x1 - w : (c.x1 - c.x0) / 2 - w / 2 + c.x0;
        const int y = (flags & ZTF_TOP) ? c.y0 : (flags & ZTF_BOTTOM) ? c.y1 - h : (c.y1 - c.y0) / 2 - h / 2 + c.y0;
        return Draw(pic, SatAdd(x, imageAdjX), SatAdd(y, imageAdjY), nullptr);
    }

    // Colours and opacities from the info file are held to what they can be.
    auto channel = [](int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); };
    CTextStyle style;
    style.m_sFont = c.font;
    style.m_nWidth = c.sizeX;
    style.m_nHeight = c.sizeY;
    style.m_Colour = RGB(channel(c.red), channel(c.green), channel(c.blue));
    style.m_nOpacity = std::clamp(c.opacity, 0, 255);
    style.m_nShadowDx = c.shadowX;
    style.m_nShadowDy = c.shadowY;
    style.m_ShadowColour = RGB(channel(c.shadowRed), channel(c.shadowGreen), channel(c.shadowBlue));
    style.m_nShadowOpacity = std::clamp(c.shadowOpacity, 0, 255);
    style.m_nLineSpacing = c.lineSpacing;
    style.m_dwFlags = flags;
    style.m_nSpacingAdj = c.spacingAdj;
    RECT rc{c.x0, c.y0, c.x1, c.y1};

    // Shrink the font until the text fits inside the borders. The loop ends
    // at the minimum size, when measuring fails, when a step from the info
    // file would not shrink anything, and after a bounded number of steps.
    if (bScale && increment > 0) {
        // Borders are cut to whole pixels, so 128 moves an edge by 2 and anything below 64 has no
        // effect.
        const RECT inner{rc.left + borderLeft / 64, rc.top + borderTop / 64, rc.right - borderRight / 64,
                         rc.bottom - borderBottom / 64};
        // Measuring works on a copy, so the measure flag never reaches the style that draws; only
        // the two sizes are copied back.
        CTextStyle measure = style;
        measure.m_dwFlags |= ZTF_MEASURE;
        for (int step = 0; step < kMaxShrinkSteps; ++step) {
            // Set afresh in each step, because the call puts the measured extent into it.
            RECT box = rc;
            // Paid before each layout. When the script has used up its share, the command ends
            // here and draws nothing.
            if (!SpendTextWork(measure)) return false;
            if (!m_pText->DrawTextIdToImage(nullptr, c.id.c_str(), box, measure)) break;
            if (box.left >= inner.left && box.right <= inner.right && box.top >= inner.top && box.bottom <= inner.bottom)
                break;
            if (measure.m_nWidth <= minSize && measure.m_nHeight <= minSize) break;
            // The last step stops at the minimum: 700 less 64 would be 636, but with a minimum of
            // 640 it becomes 640. A size of 0 or less is left alone.
            if (measure.m_nWidth > 0) measure.m_nWidth = std::max(minSize, measure.m_nWidth - increment);
            if (measure.m_nHeight > 0) measure.m_nHeight = std::max(minSize, measure.m_nHeight - increment);
        }
        style.m_nWidth = measure.m_nWidth;
        style.m_nHeight = measure.m_nHeight;
    }
    // The final drawing is charged like a measurement, and nothing is rendered when the charge is
    // refused.
    return SpendTextWork(style) && m_pText->DrawTextIdToImage(&m_Target, c.id.c_str(), rc, style);
}

bool CZumInterpreter::SpendTextWork(const CTextStyle& style)
{
    // Takes the larger side rounded up to whole pixels: 1000 gives 16 and costs 256. A 600-pixel
    // text costs 360000, so eight fit the budget and a ninth does not.
    const int64_t pixels = (std::max(style.m_nWidth, style.m_nHeight) + 63) / 64;
    if (m_nTextWork + pixels * pixels > kTextWorkBudget) {
        m_sWhyFailed = "the script has spent the text rendering it may use";
        return false;
    }
    // Reached only by an accepted charge, so after a refusal a smaller text may still be drawn.
    m_nTextWork += pixels * pixels;
    return true;
}

}  // namespace

int RunZumScript(const ZumFileReader& reader, const BYTE* pScript, size_t nLength, CxImage* pTarget,
                 DWORD /*dwImageType*/, int /*nBitsPerPixel*/, CZubText* pText, CZumCollector* pCollector)
{
    // A missing target shares the code of a bad header, so callers cannot tell the two apart.
    if (!pTarget) return ZUM_ERR_HEADER;
    // Lives for this call only, which is why it can keep references to the reader and the target.
    CZumInterpreter interpreter(reader, *pTarget, pText, pCollector);
    return interpreter.Run(pScript, nLength);
}
