/*
 * Draws the toolbar strip and the two program icons in code, so no image files are loaded.
 * cIconPen turns cell coordinates into pixels of a cBmpImage; every shape ends in Dot, which does
 * the clipping. The Draw functions paint one toolbar cell each, and a later shape covers an
 * earlier one, so their order counts. StandardToolImages and ProgramIconPixels build their images
 * on first use and keep them, and ProgramIconPixels also converts an icon to ARGB.
 */
#include "common/ToolImages.h"

#include <cstdlib>

namespace {

struct RGB8 {
    uint8_t r, g, b;
};

constexpr RGB8 kFace{192, 192, 192};
constexpr RGB8 kBlack{0, 0, 0};
constexpr RGB8 kWhite{255, 255, 255};
constexpr RGB8 kGrey{128, 128, 128};
constexpr RGB8 kNavy{0, 0, 128};
constexpr RGB8 kYellow{255, 224, 64};
constexpr RGB8 kRed{200, 0, 0};
constexpr RGB8 kGreen{0, 128, 0};
constexpr RGB8 kBlue{0, 64, 200};

// Draws into one cell of a 24-bit image (a 16 x 15 cell of the strip, or a
// whole icon); coordinates outside the cell are left out.
class cIconPen {
public:
    // A cell starts index * kToolImageW pixels from the left, so cell 2 starts at x = 32. Dot
    // clips to the cell but not to the strip: index has to be below STD_IMAGE_COUNT.
    cIconPen(cBmpImage& strip, int index) : m_rStrip(strip), m_nX0(index * kToolImageW) {}
    explicit cIconPen(cBmpImage& icon) : m_rStrip(icon), m_nX0(0), m_nW(icon.m_nWidth), m_nH(icon.m_nHeight) {}
    void Dot(int x, int y, RGB8 c)
    {
        if (x < 0 || y < 0 || x >= m_nW || y >= m_nH)
            return;
        uint8_t* p = m_rStrip.Row(y) + size_t(m_nX0 + x) * 3;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void Fill(int x, int y, int w, int h, RGB8 c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Dot(i, j, c);
    }
    void Frame(int x, int y, int w, int h, RGB8 c)
    {
        Line(x, y, x + w - 1, y, c);
        Line(x, y + h - 1, x + w - 1, y + h - 1, c);
        Line(x, y, x, y + h - 1, c);
        Line(x + w - 1, y, x + w - 1, y + h - 1, c);
    }
    // Both end points drawn.
    void Line(int x1, int y1, int x2, int y2, RGB8 c)
    {
        // Integer line stepping with dy kept negative, for any direction. (0, 0) to (3, 1) starts
        // with err 2 and draws (0, 0), (1, 0), (2, 1), (3, 1).
        int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
        for (;;) {
            Dot(x1, y1, c);
            if (x1 == x2 && y1 == y2)
                break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x1 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y1 += sy;
            }
        }
    }
    void Ring(int cx, int cy, int r, RGB8 c)
    {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x) {
                // The squared distance is compared, so no root is needed. r = 3 accepts 4 to 12
                // and leaves a 3 x 3 hole; r = 2 accepts 1 to 6 and leaves only the centre open.
                int d = x * x + y * y;
                if (d <= r * r + r && d >= (r - 1) * (r - 1))
                    Dot(cx + x, cy + y, c);
            }
    }
    // A sheet of paper with a folded corner.
    void Page(int x, int y, int w, int h)
    {
        Fill(x, y, w, h, kWhite);
        Frame(x, y, w, h, kBlack);
        // Wipes the frame's top right corner with the background colour before the three lines
        // draw the fold, so it has to come between them.
        Fill(x + w - 3, y, 3, 3, kFace);
        Line(x + w - 4, y, x + w - 1, y + 3, kBlack);
        Line(x + w - 4, y, x + w - 4, y + 3, kBlack);
        Line(x + w - 4, y + 3, x + w - 1, y + 3, kBlack);
    }
    // A curved arrow over the top, its head on the left (dir -1) or the
    // right (dir 1).
    void TurnArrow(int dir, RGB8 c)
    {
        int head = dir < 0 ? 3 : 12;
        for (int i = 0; i < 8; ++i) {
            int x = 4 + i;
            // Over i = 0 to 7 this gives 5, 4, 3, 3, 3, 3, 4, 5, an arch that the two dots below
            // make two pixels thick.
            int y = 5 - (i > 1 && i < 6 ? 2 : (i == 1 || i == 6 ? 1 : 0));
            Dot(x, y, c);
            Dot(x, y + 1, c);
        }
        int tail = dir < 0 ? 11 : 4;
        Line(tail, 6, tail, 11, c);
        Line(tail + (dir < 0 ? -1 : 1), 6, tail + (dir < 0 ? -1 : 1), 11, c);
        // Three columns 7, 5 and 3 pixels tall make the head; subtracting dir steps them inward,
        // to x = 3, 4, 5 or to 12, 11, 10.
        Line(head, 3, head, 9, c);
        Line(head - dir, 4, head - dir, 8, c);
        Line(head - 2 * dir, 5, head - 2 * dir, 7, c);
    }
    void Lens(int cx, int cy)
    {
        Ring(cx, cy, 3, kBlack);
        // Fills exactly the hole that a ring of radius 3 leaves.
        Fill(cx - 1, cy - 1, 3, 3, kWhite);
        Line(cx + 2, cy + 2, cx + 5, cy + 5, kBlack);
        Line(cx + 3, cy + 2, cx + 6, cy + 5, kBlack);
    }

private:
    cBmpImage& m_rStrip;
    int m_nX0;
    int m_nW = kToolImageW;
    int m_nH = kToolImageH;
};

void DrawCut(cIconPen& p)
{
    p.Line(5, 1, 8, 8, kBlack);
    p.Line(10, 1, 7, 8, kBlack);
    p.Ring(5, 11, 2, kNavy);
    p.Ring(10, 11, 2, kNavy);
}

void DrawCopy(cIconPen& p)
{
    p.Page(1, 1, 8, 10);
    // Covers the lower right part of the first page, so the two look stacked.
    p.Page(6, 4, 8, 10);
}

void DrawPaste(cIconPen& p)
{
    p.Fill(2, 2, 10, 12, {160, 112, 48});
    p.Frame(2, 2, 10, 12, kBlack);
    p.Fill(5, 1, 4, 3, kGrey);
    p.Page(7, 6, 8, 9);
}

void DrawDelete(cIconPen& p)
{
    p.Line(3, 3, 12, 12, kRed);
    p.Line(4, 3, 13, 12, kRed);
    p.Line(12, 3, 3, 12, kRed);
    p.Line(13, 3, 4, 12, kRed);
}

void DrawNew(cIconPen& p)
{
    p.Page(3, 1, 10, 13);
}

void DrawOpen(cIconPen& p)
{
    p.Fill(1, 4, 12, 9, kYellow);
    p.Frame(1, 4, 12, 9, kBlack);
    p.Fill(2, 2, 5, 2, kYellow);
    p.Frame(2, 2, 5, 3, kBlack);
    p.Line(4, 7, 14, 7, kBlack);
    p.Line(4, 7, 1, 12, kBlack);
    p.Line(14, 7, 12, 12, kBlack);
}

void DrawSave(cIconPen& p)
{
    p.Fill(1, 1, 13, 13, kNavy);
    p.Fill(4, 2, 7, 5, kWhite);
    p.Fill(4, 9, 7, 5, kGrey);
    p.Fill(8, 10, 2, 3, kNavy);
    p.Frame(1, 1, 13, 13, kBlack);
}

void DrawPrintPreview(cIconPen& p)
{
    p.Page(1, 1, 9, 12);
    p.Lens(9, 8);
}

void DrawProperties(cIconPen& p)
{
    p.Fill(2, 1, 11, 13, kWhite);
    p.Frame(2, 1, 11, 13, kBlack);
    for (int y = 4; y <= 10; y += 3) {
        p.Fill(4, y, 2, 2, kBlue);
        p.Line(7, y, 10, y, kBlack);
    }
}

void DrawHelp(cIconPen& p)
{
    p.Line(5, 3, 6, 2, kNavy);
    p.Line(6, 2, 9, 2, kNavy);
    p.Line(10, 3, 10, 5, kNavy);
    p.Line(9, 6, 8, 7, kNavy);
    p.Line(8, 8, 8, 9, kNavy);
    p.Line(6, 3, 6, 4, kNavy);
    p.Line(9, 3, 9, 6, kNavy);
    p.Fill(7, 11, 2, 2, kNavy);
}

void DrawFind(cIconPen& p)
{
    p.Lens(6, 6);
}

void DrawReplace(cIconPen& p)
{
    p.Lens(5, 5);
    p.Line(9, 12, 14, 12, kGreen);
    p.Line(12, 10, 14, 12, kGreen);
    p.Line(12, 14, 14, 12, kGreen);
}

void DrawPrint(cIconPen& p)
{
    p.Fill(4, 1, 8, 5, kWhite);
    p.Frame(4, 1, 8, 5, kBlack);
    p.Fill(1, 6, 14, 6, kGrey);
    p.Frame(1, 6, 14, 6, kBlack);
    // Drawn after the body, so the sheet covers its rows 10 and 11 and seems to come out of it.
    p.Fill(4, 10, 8, 4, kWhite);
    p.Frame(4, 10, 8, 4, kBlack);
    p.Dot(12, 8, kGreen);
}

cBmpImage MakeStrip()
{
    cBmpImage strip;
    strip.Create(kToolImageW * STD_IMAGE_COUNT, kToolImageH, 24);
    // Painted on the strip directly, as a pen reaches only one cell. Cells without an entry in the
    // table below keep this plain face colour.
    for (int y = 0; y < kToolImageH; ++y)
        for (int x = 0; x < strip.m_nWidth; ++x) {
            uint8_t* px = strip.Row(y) + size_t(x) * 3;
            px[0] = kFace.r;
            px[1] = kFace.g;
            px[2] = kFace.b;
        }
    using DRAW = void (*)(cIconPen&);
    // Each pair names its own cell, so the order of the entries does not matter. The lambdas
    // capture nothing and so convert to the plain function pointer.
    const std::pair<int, DRAW> icons[] = {
        {STD_CUT, DrawCut},
        {STD_COPY, DrawCopy},
        {STD_PASTE, DrawPaste},
        {STD_UNDO, [](cIconPen& p) { p.TurnArrow(-1, kBlue); }},
        {STD_REDOW, [](cIconPen& p) { p.TurnArrow(1, kBlue); }},
        {STD_DELETE, DrawDelete},
        {STD_FILENEW, DrawNew},
        {STD_FILEOPEN, DrawOpen},
        {STD_FILESAVE, DrawSave},
        {STD_PRINTPRE, DrawPrintPreview},
        {STD_PROPERTIES, DrawProperties},
        {STD_HELP, DrawHelp},
        {STD_FIND, DrawFind},
        {STD_REPLACE, DrawReplace},
        {STD_PRINT, DrawPrint},
    };
    for (const auto& [index, draw] : icons) {
        cIconPen pen(strip, index);
        draw(pen);
    }
    return strip;
}

} // namespace

const cBmpImage& StandardToolImages()
{
    // Built at the first call, once even with several threads calling, and kept until the program
    // ends, so callers may hold the reference.
    static const cBmpImage strip = MakeStrip();
    return strip;
}

namespace {

// The colour of an icon's pixels that show what lies behind the icon.
constexpr RGB8 kIconClear{255, 0, 255};

cBmpImage BlankIcon()
{
    cBmpImage icon;
    icon.Create(kProgramIconSize, kProgramIconSize, 24);
    cIconPen(icon).Fill(0, 0, kProgramIconSize, kProgramIconSize, kIconClear);
    return icon;
}

// The stage editor's icon: a piece of stage (sky, a floating brick row,
// grass over earth) with a pencil drawing on it.
cBmpImage MakeEditorIcon()
{
    cBmpImage icon = BlankIcon();
    cIconPen p(icon);
    p.Fill(1, 1, 30, 30, {112, 176, 240});
    p.Fill(1, 22, 30, 9, {150, 96, 48});
    // The grass takes rows 20 to 22 and so covers the earth's top row, 22.
    p.Fill(1, 20, 30, 3, {48, 168, 48});
    for (int x = 1; x < 31; x += 4)
        p.Dot(x + 1, 19, {48, 168, 48});
    p.Fill(5, 10, 15, 5, {184, 72, 40});
    for (int x = 5; x < 20; x += 5)
        p.Line(x, 10, x, 14, {96, 32, 16});
    p.Line(5, 12, 19, 12, {96, 32, 16});
    p.Frame(5, 10, 15, 5, {96, 32, 16});
    p.Frame(0, 0, 32, 32, kBlack);
    // The pencil, from the top right down to its point near the middle.
    for (int i = 0; i < 3; ++i)
        p.Line(28 - i, 4, 18 - i, 14, kYellow);
    p.Line(29, 4, 19, 14, kBlack);
    p.Line(26, 3, 16, 13, kBlack);
    p.Line(28, 2, 30, 4, kRed);
    p.Line(27, 2, 30, 5, kRed);
    p.Line(16, 13, 15, 17, kBlack);
    p.Line(19, 14, 15, 17, kBlack);
    p.Dot(16, 15, {224, 192, 144});
    p.Dot(17, 15, {224, 192, 144});
    return icon;
}

// The game's icon: a gold question block.
cBmpImage MakeGameIcon()
{
    cBmpImage icon = BlankIcon();
    cIconPen p(icon);
    p.Fill(2, 2, 28, 28, {240, 176, 32});
    p.Fill(2, 2, 28, 2, {255, 224, 128});
    p.Fill(2, 2, 2, 28, {255, 224, 128});
    // Shadow after highlight: at the two corners where they meet, the shadow stays on top.
    p.Fill(2, 27, 28, 3, {160, 96, 16});
    p.Fill(27, 2, 3, 28, {160, 96, 16});
    // The frame starts at 1, so row 0 and column 0 stay in the clear colour.
    p.Frame(1, 1, 30, 30, kBlack);
    for (int x : {5, 24})
        for (int y : {5, 24})
            p.Fill(x, y, 2, 2, {160, 96, 16});
    // The question mark, three pixels thick.
    p.Fill(11, 7, 10, 3, kWhite);
    p.Fill(9, 9, 3, 4, kWhite);
    p.Fill(20, 9, 3, 6, kWhite);
    p.Fill(16, 14, 5, 3, kWhite);
    p.Fill(15, 16, 3, 4, kWhite);
    // Rows 20 and 21 stay gold and part the dot from the stem.
    p.Fill(15, 22, 3, 3, kWhite);
    return icon;
}

} // namespace

bool ProgramIconPixels(int iconID, std::vector<uint32_t>& argb)
{
    static const cBmpImage editor = MakeEditorIcon();
    static const cBmpImage game = MakeGameIcon();
    // An unknown id returns false and leaves argb as it was.
    const cBmpImage* icon = iconID == IDI_EDITOR ? &editor : iconID == IDI_GAME ? &game : nullptr;
    if (!icon)
        return false;
    // Starts as 0, fully transparent; the loop skips clear pixels and so leaves them that way.
    argb.assign(size_t(kProgramIconSize) * kProgramIconSize, 0);
    for (int y = 0; y < kProgramIconSize; ++y)
        for (int x = 0; x < kProgramIconSize; ++x) {
            const uint8_t* px = icon->Row(y) + size_t(x) * 3;
            // An exact match on all three channels, so a colour used for drawing must differ from
            // kIconClear or its pixels vanish.
            if (px[0] == kIconClear.r && px[1] == kIconClear.g && px[2] == kIconClear.b)
                continue;
            // Alpha is full and red lies above green and blue: (255, 224, 64) becomes 0xFFFFE040.
            argb[size_t(y) * kProgramIconSize + x] = 0xFF000000u | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
        }
    return true;
}
