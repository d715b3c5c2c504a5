/*
 * Holds bitmaps in memory at 8, 24 or 32 bits, loads them from BMP files, and draws, copies and
 * shows them. The palette and the transparent and mask colours are shared by all surfaces and are
 * read when a surface is created or loaded, so they have to be set before that. Drawing turns a
 * colour into the surface's own pixel value with PixelFromColour and stores it clipped to the
 * surface, through PutRaw or FillRaw. The optional mask is built on loading and read by
 * StretchBlt.
 */
#include "common/DibSurface.h"

#include "common/BmpFile.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/NativeWnd.h"
#include "common/Path.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <optional>

namespace {

// Create copies this table into each new 8-bit surface; a palette loaded later does not reach
// surfaces that already exist.
RGBQUAD g_Palette[256];
uint32_t g_dwTransColor = 0;
// Found by searching the palette at the time the colour is set. Loading another palette does not
// search again, so the colours must be set after it.
uint8_t g_nTransIndex = 0;
uint8_t g_nMaskIndex = 0;
uint32_t g_dwTransColorRGB = 0;

uint32_t QuadKey(const RGBQUAD& q)
{
    // Gives 0xRRGGBB, the form in which the colours to compare are held.
    return uint32_t(q.rgbBlue) | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbRed) << 16);
}

std::optional<std::string> HostPathOf(const std::string& path)
{
    return ToHostPath(path);
}

} // namespace

RGBQUAD* GetGdiPalette()
{
    return g_Palette;
}

bool ReadBmpColorTable(uint8_t out[1024], const std::string& path)
{
    std::string full = path;
    if (!MakeFullPath(full))
        return false;
    auto host = HostPathOf(full);
    cBmpImage img;
    if (!host || ReadBmpFile(*host, img) != eBmpResult::Ok || img.m_nBits != 8)
        return false;
    std::vector<BMPRGB> pal = img.Palette256();
    // Four bytes per entry, blue first and a zero last, match the layout of RGBQUAD, which lets
    // LoadGdiPalette copy the table in one piece.
    for (int i = 0; i < 256; ++i) {
        out[i * 4 + 0] = pal[i].b;
        out[i * 4 + 1] = pal[i].g;
        out[i * 4 + 2] = pal[i].r;
        out[i * 4 + 3] = 0;
    }
    return true;
}

bool LoadGdiPalette(const std::string& bmpPath)
{
    uint8_t table[1024];
    // Reads into a local table first, so a failed load leaves the current palette untouched.
    if (!ReadBmpColorTable(table, bmpPath))
        return false;
    std::memcpy(g_Palette, table, sizeof table);
    return true;
}

void SetTransColor(uint32_t colour)
{
    g_dwTransColor = colour & 0xFFFFFF;
    for (int i = 0; i < 256; ++i) {
        // The first of several equal entries wins. When none matches, the index keeps its previous
        // value although g_dwTransColor has already changed.
        if (QuadKey(g_Palette[i]) == g_dwTransColor) {
            g_nTransIndex = static_cast<uint8_t>(i);
            return;
        }
    }
}

// The key for 24-bit images, compared with pixel values directly and independent of the palette.
void SetTransColorRGB(uint32_t colour)
{
    g_dwTransColorRGB = colour & 0xFFFFFF;
}

void SetMaskColor(uint8_t blue, uint8_t green, uint8_t red)
{
    uint32_t key = uint32_t(blue) | (uint32_t(green) << 8) | (uint32_t(red) << 16);
    for (int i = 0; i < 256; ++i) {
        if (QuadKey(g_Palette[i]) == key) {
            g_nMaskIndex = static_cast<uint8_t>(i);
            return;
        }
    }
}

uint8_t GetTransIndex()
{
    return g_nTransIndex;
}

uint8_t GetMaskIndex()
{
    return g_nMaskIndex;
}

// --- cDibSurface --------------------------------------------------------------

cDibSurface::~cDibSurface()
{
    Release();
    DeletePen();
}

bool cDibSurface::Create(int width, int height, int bits, int withMask, int, int)
{
    // The old contents go before the arguments are checked, so a refused size or depth leaves an
    // empty surface. Pen and font settings stay.
    Release();
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide ||
        (bits != 8 && bits != 24 && bits != 32))
        return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nBits = bits;
    if (bits == 8) {
        std::copy(g_Palette, g_Palette + 256, m_ColorTable);
        // Entries 0 and 255 are forced to black and white whatever the palette holds, keeping only
        // its reserved bytes. The fill with 255 below relies on this to come out white.
        m_ColorTable[0] = RGBQUAD{0, 0, 0, g_Palette[0].rgbReserved};
        m_ColorTable[255] = RGBQUAD{255, 255, 255, g_Palette[255].rgbReserved};
    }
    size_t size = size_t(Stride()) * size_t(height);
    // White: index 255 at 8 bits, all bytes 255 at 24 and 32.
    m_vBits.assign(size, 255);
    // An all-white mask means fully transparent: until the mask is rebuilt, a masked copy from
    // this surface draws nothing.
    if (withMask)
        m_vMask.assign(size, 255);
    return true;
}

void cDibSurface::Release()
{
    // Clearing alone would keep the capacity; shrink_to_fit asks for the memory to be given back.
    m_vBits.clear();
    m_vBits.shrink_to_fit();
    m_vMask.clear();
    m_vMask.shrink_to_fit();
    m_nWidth = m_nHeight = m_nBits = 0;
}

bool cDibSurface::LoadBmp(const std::string& path, int bits, int withMask, int cellW, int cellH)
{
    LOADBMPPARAM p;
    p.strPath = path;
    p.nBits = bits;
    p.bMask = withMask;
    p.nCellW = cellW;
    p.nCellH = cellH;
    return LoadBmpEx(p);
}

// Loads a file, or makes a blank surface for the name "E". The requested width, height and depth
// count only for "E"; a file brings its own. A file that cannot be read leaves the present
// contents alone, because Create, which drops them, runs only after a successful read.
bool cDibSurface::LoadBmpEx(const LOADBMPPARAM& param)
{
    std::string shown = U8(param.strPath);
    if (param.strPath == "E") {
        if (!Create(param.nWidth, param.nHeight, param.nBits, param.bMask)) {
            ErrorBoxF("%s が読み込めません！", shown.c_str());
            return false;
        }
        return true;
    }
    // The images loaded here are named by project files or the fixed sheet
    // table: one that lies outside the project is not there.
    auto host = ResolveProjectPath(param.strPath);
    cBmpImage img;
    eBmpResult r = host ? ReadBmpFile(*host, img) : eBmpResult::OpenFailed;
    if (r == eBmpResult::BadDepth) {
        ErrorBoxF("%s の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。", shown.c_str());
        return false;
    }
    if (r != eBmpResult::Ok) {
        ReportLog("%s: %s", shown.c_str(), BmpResultText(r));
        ErrorBoxF("%s が読み込めません！", shown.c_str());
        return false;
    }
    if (!Create(img.m_nWidth, img.m_nHeight, img.m_nBits, param.bMask)) {
        if (img.m_nBits == 8)
            ErrorBoxF("%s が読み込めません！", shown.c_str());
        return false;
    }
    for (int y = 0; y < m_nHeight; ++y) {
        const uint8_t* src = img.Row(y);
        uint8_t* dst = m_vBits.data() + size_t(y) * Stride();
        if (m_nBits == 8) {
            // Indices are copied as they are and the file's own colour table is not used; the
            // surface shows them through the shared palette that Create copied.
            std::memcpy(dst, src, size_t(m_nWidth));
        } else {
            // The reader gives red, green, blue; surfaces keep blue first.
            for (int x = 0; x < m_nWidth; ++x) {
                dst[x * 3 + 0] = src[x * 3 + 2];
                dst[x * 3 + 1] = src[x * 3 + 1];
                dst[x * 3 + 2] = src[x * 3 + 0];
            }
        }
    }
    // The cells are turned before the mask is built from the pixels, so image and mask agree.
    MirrorCells(param.nCellW, param.nCellH);
    if (param.bMask)
        BuildMask();
    // Transparent pixels become black only now: done before BuildMask, the key colour would be
    // gone and the mask would not find it.
    if (m_nBits == 24) {
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (GetPixel(x, y) == g_dwTransColorRGB)
                    PutRaw(x, y, 0);
    }
    return true;
}

// Cells of a sprite sheet are turned in place: both sizes given, each cell
// by 180 degrees; only a width, each column strip left to right; only a
// height, each row strip top to bottom.
void cDibSurface::MirrorCells(int cellW, int cellH)
{
    if (cellW <= 0 && cellH <= 0)
        return;
    int bpp = PixelBytes();
    int cw = cellW > 0 ? cellW : m_nWidth;
    int ch = cellH > 0 ? cellH : m_nHeight;
    bool flipX = cellW > 0;
    bool flipY = cellH > 0;
    // Whole cells only: at width 100 and cells of 32 there are 3 columns, and the last 4 pixels
    // stay as they are. A cell larger than the surface gives none.
    int cols = cw > 0 ? m_nWidth / cw : 0;
    int rows = ch > 0 ? m_nHeight / ch : 0;
    // Each cell is copied out first, because writing in place would overwrite pixels still needed
    // for the other half.
    std::vector<uint8_t> cell(size_t(cw) * ch * bpp);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            for (int y = 0; y < ch; ++y)
                std::memcpy(&cell[size_t(y) * cw * bpp], &m_vBits[size_t(r * ch + y) * Stride() + size_t(c) * cw * bpp],
                            size_t(cw) * bpp);
            for (int y = 0; y < ch; ++y) {
                // With a cell height of 32, row 0 is taken from row 31 and row 31 from row 0.
                int sy = flipY ? ch - 1 - y : y;
                uint8_t* dst = &m_vBits[size_t(r * ch + y) * Stride() + size_t(c) * cw * bpp];
                for (int x = 0; x < cw; ++x) {
                    int sx = flipX ? cw - 1 - x : x;
                    std::memcpy(dst + size_t(x) * bpp, &cell[(size_t(sy) * cw + sx) * bpp], size_t(bpp));
                }
            }
        }
    }
}

void cDibSurface::BuildMask()
{
    m_vMask.assign(m_vBits.size(), 0);
    if (m_nBits == 8) {
        // At 8 bits a transparent pixel gets 255 and any other one the mask index, so SetMaskColor
        // has to run before loading.
        for (size_t i = 0; i < m_vBits.size(); ++i)
            m_vMask[i] = m_vBits[i] == g_nTransIndex ? 255 : g_nMaskIndex;
        return;
    }
    uint8_t b = g_dwTransColorRGB & 0xFF, g = (g_dwTransColorRGB >> 8) & 0xFF, r = (g_dwTransColorRGB >> 16) & 0xFF;
    const size_t bpp = size_t(PixelBytes());
    // The bound admits only complete pixels, so the reads at i + 1 and i + 2 stay inside the
    // buffer.
    for (size_t i = 0; i + bpp - 1 < m_vBits.size(); i += bpp) {
        bool trans = m_vBits[i] == b && m_vBits[i + 1] == g && m_vBits[i + 2] == r;
        // Every byte of the pixel is set, so a transparent one reads back as 0xFFFFFF, the value
        // StretchBlt looks for.
        std::memset(&m_vMask[i], trans ? 255 : 0, bpp);
    }
}

uint32_t cDibSurface::GetPixel(int x, int y) const
{
    // Outside the surface the answer is 0, which cannot be told from a real pixel of value 0.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    const uint8_t* p = &m_vBits[size_t(y) * Stride() + size_t(x) * size_t(PixelBytes())];
    return m_nBits != 8 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) : p[0];
}

uint32_t cDibSurface::GetMaskPixel(int x, int y) const
{
    // Without a mask, or outside it, the answer is 0, which does not count as transparent.
    if (m_vMask.empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    const uint8_t* p = &m_vMask[size_t(y) * Stride() + size_t(x) * size_t(PixelBytes())];
    return m_nBits != 8 ? (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) : p[0];
}

// value: an index at 8 bits, 0xRRGGBB at 24 and 32.
void cDibSurface::PutRaw(int x, int y, uint32_t value)
{
    // This test does the clipping for the drawing methods that work pixel by pixel, so they may
    // pass coordinates outside the surface.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    uint8_t* p = &m_vBits[size_t(y) * Stride() + size_t(x) * size_t(PixelBytes())];
    if (m_nBits != 8) {
        p[0] = value & 0xFF;
        p[1] = (value >> 8) & 0xFF;
        p[2] = (value >> 16) & 0xFF;
        if (m_nBits == 32)
            p[3] = 255;
    } else {
        p[0] = static_cast<uint8_t>(value);
    }
}

// Takes a colour with red in the low byte, as RGB() makes it, and returns what PutRaw expects.
// Pure red, 0x0000FF, becomes 0xFF0000 at 24 and 32 bits and the index of the nearest table entry
// at 8.
uint32_t cDibSurface::PixelFromColour(uint32_t colour) const
{
    int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (m_nBits != 8)
        return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    int best = 0;
    int bestDist = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& q = m_ColorTable[i];
        // The squared distance is at most 3 * 255 * 255 = 195,075, well below the starting value,
        // so an entry is always chosen. On a tie the lower index stays.
        int d = (q.rgbRed - r) * (q.rgbRed - r) + (q.rgbGreen - g) * (q.rgbGreen - g) + (q.rgbBlue - b) * (q.rgbBlue - b);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<uint32_t>(best);
}

void cDibSurface::SetPixel(int x, int y, uint32_t colour)
{
    if (!IsEmpty())
        PutRaw(x, y, PixelFromColour(colour));
}

// A pixel of src in this surface's format.
uint32_t cDibSurface::SampleAs(const cDibSurface& src, int sx, int sy) const
{
    uint32_t v = src.GetPixel(sx, sy);
    // Equal depths pass the value on unchanged; between two 8-bit surfaces this copies the index
    // even if their colour tables differ.
    if (src.m_nBits == m_nBits)
        return v;
    if (src.m_nBits == 8) {
        const RGBQUAD& q = src.m_ColorTable[v & 0xFF];
        return PixelFromColour(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    }
    // GetPixel gives red in the high byte while PixelFromColour wants it in the low one, so the
    // value is taken apart and rebuilt.
    return PixelFromColour(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
}

void cDibSurface::Blt(int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int noMask)
{
    StretchBlt(x, y, w, h, src, sx, sy, w, h, noMask);
}

// Masked: a source pixel whose mask is white (8 bits: index 255) is
// transparent and leaves the destination; every other pixel is copied. This
// is what AND with the mask and OR with the image gives wherever that
// arithmetic is right, without its index mixing at 8 bits.
void cDibSurface::StretchBlt(int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int sw, int sh,
                             int noMask)
{
    if (!src || src->IsEmpty() || IsEmpty() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    bool masked = src->HasMask() && !noMask;
    uint32_t clear = src->m_nBits != 8 ? 0xFFFFFF : 255;
    for (int dy = 0; dy < h; ++dy) {
        int ty = y + dy;
        // Picks the source row by rounding down: 2 rows stretched to 4 give 0, 0, 1, 1. The
        // product is formed in 64 bits so that large sizes do not overflow.
        int py = sy + static_cast<int>((long long)dy * sh / h);
        // Rows and columns outside either surface are skipped one by one, which keeps the scale
        // unchanged at the edges.
        if (ty < 0 || ty >= m_nHeight || py < 0 || py >= src->m_nHeight)
            continue;
        for (int dx = 0; dx < w; ++dx) {
            int tx = x + dx;
            int px = sx + static_cast<int>((long long)dx * sw / w);
            if (tx < 0 || tx >= m_nWidth || px < 0 || px >= src->m_nWidth)
                continue;
            if (masked && src->GetMaskPixel(px, py) == clear)
                continue;
            PutRaw(tx, ty, SampleAs(*src, px, py));
        }
    }
}

// The first row pixel by pixel, the others copies of it: what FillLines
// draws over the whole surface, at the speed of a memory copy.
void cDibSurface::Clear(uint32_t colour)
{
    // The pen is set even on an empty surface and stays set afterwards, so a following Line draws
    // in this colour.
    SetPen(PS_SOLID, 1, colour);
    if (IsEmpty())
        return;
    const uint32_t value = PixelFromColour(colour);
    for (int x = 0; x < m_nWidth; ++x)
        PutRaw(x, 0, value);
    const size_t stride = size_t(Stride());
    for (int y = 1; y < m_nHeight; ++y)
        std::memcpy(m_vBits.data() + size_t(y) * stride, m_vBits.data(), stride);
}

void cDibSurface::ClearRGBQuad(const RGBQUAD& entry)
{
    Clear(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
}

void cDibSurface::FillLines(int x, int, int x2, int rows, uint32_t colour)
{
    SetPen(PS_SOLID, 1, colour);
    for (int y = 0; y < rows; ++y)
        Line(x, y, x2, y);
}

void cDibSurface::CreateFont(const std::string& faceCp932, int width, int height)
{
    // Only notes the face and size; TextOut passes them on with each run it renders.
    m_strFont = faceCp932;
    m_nFontW = width;
    m_nFontH = height;
}

int cDibSurface::GetLineLength(const char* text)
{
    int n = 0;
    // Stops at a line feed or the terminating zero, and a null text has length 0. Bytewise search
    // is enough because 0x0A is never a CP932 trail byte.
    while (text && text[n] && text[n] != '\n')
        ++n;
    return n;
}

void cDibSurface::TextOut(int x, int y, const std::string& cp932, uint32_t colour, int bkMode)
{
    if (IsEmpty())
        return;
    uint32_t ink = PixelFromColour(colour);
    uint32_t paper = PixelFromColour(RGB(255, 255, 255));
    size_t start = 0;
    // For "ab\ncd" the starts are 0 and 3, and the next one, 6, lies past the size of 5 and ends
    // the loop. A start equal to the size points at the terminating zero and gives an empty run.
    for (int line = 0; start <= cp932.size(); ++line) {
        int len = GetLineLength(cp932.c_str() + start);
        std::string run = cp932.substr(start, size_t(len));
        std::vector<uint8_t> cover;
        int w = 0, h = 0;
        if (!run.empty() && SysWnd().RenderText(m_strFont, m_nFontW, m_nFontH, run, cover, w, h)) {
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px) {
                    uint8_t c = cover[size_t(py) * w + px];
                    // Coverage is cut at one half instead of blended, so only ink and, with
                    // OPAQUE, white paper are written. Lines are 20 pixels apart whatever the font
                    // height.
                    if (c >= 128)
                        PutRaw(x + px, y + line * 20 + py, ink);
                    else if (bkMode == OPAQUE)
                        PutRaw(x + px, y + line * 20 + py, paper);
                }
        }
        start += size_t(len) + 1;
    }
}

void cDibSurface::Printf(int x, int y, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    // Limits the text to 255 bytes.
    if (s.size() > 255)
        s.resize(Cp932CutLength(s, 255));
    TextOut(x, y, s, RGB(255, 255, 255), TRANSPARENT);
}

bool cDibSurface::SetPen(int style, int width, uint32_t colour)
{
    DeletePen();
    m_bPen = true;
    m_nPenStyle = style;
    m_nPenWidth = std::max(1, width);
    m_dwPenColour = colour;
    return true;
}

void cDibSurface::DeletePen()
{
    // Only the flag is cleared: Line then draws with colour 0 but still uses the last style and
    // width.
    m_bPen = false;
}

void cDibSurface::FillRaw(int x0, int y0, int x1, int y1, uint32_t value)
{
    // Both corners belong to the rectangle. Clipping it once here makes the row fills below stay
    // inside the buffer without a test per pixel.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, m_nWidth - 1), y1 = std::min(y1, m_nHeight - 1);
    if (x0 > x1 || y0 > y1)
        return;
    const size_t n = size_t(x1 - x0 + 1);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* p = &m_vBits[size_t(y) * Stride() + size_t(x0) * size_t(PixelBytes())];
        if (m_nBits == 8) {
            std::memset(p, static_cast<uint8_t>(value), n);
        } else if (m_nBits == 32) {
            // Blue, green, red, then 255, as PutRaw writes them.
            const uint32_t word = (value & 0xFFFFFFu) | 0xFF000000u;
            // Copying the whole word puts blue first on a little-endian machine.
            for (size_t i = 0; i < n; ++i)
                std::memcpy(p + 4 * i, &word, 4);
        } else {
            for (int x = x0; x <= x1; ++x)
                PutRaw(x, y, value);
        }
    }
}

void cDibSurface::Line(int x1, int y1, int x2, int y2)
{
    if (IsEmpty())
        return;
    uint32_t value = PixelFromColour(m_bPen ? m_dwPenColour : 0);
    // The pen's square reaches half pixels up and left and the rest down and right: width 3 covers
    // -1 to 1, width 2 covers 0 to 1.
    int half = (m_nPenWidth - 1) / 2;
    // A solid line along a row or a column covers a rectangle: the pen's
    // square at every point from the start up to the end, which is left out.
    if (m_nPenStyle != PS_DOT && (x1 == x2) != (y1 == y2)) {
        const int last = m_nPenWidth - half - 1;
        if (y1 == y2) {
            // The end is left out in either direction: from 5 to 10 covers 5 to 9, from 10 to 5
            // covers 6 to 10.
            const int a = x1 < x2 ? x1 : x2 + 1, b = x1 < x2 ? x2 - 1 : x1;
            FillRaw(a - half, y1 - half, b + last, y1 + last, value);
        } else {
            const int a = y1 < y2 ? y1 : y2 + 1, b = y1 < y2 ? y2 - 1 : y1;
            FillRaw(x1 - half, a - half, x1 + last, b + last, value);
        }
        return;
    }
    // Bresenham's algorithm for all directions, with dy held negative so that one error term
    // decides the steps on both axes.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int n = 0; x1 != x2 || y1 != y2; ++n) {
        // A dotted pen draws only every second step, beginning with the first.
        if (m_nPenStyle != PS_DOT || (n & 1) == 0)
            for (int oy = -half; oy < m_nPenWidth - half; ++oy)
                for (int ox = -half; ox < m_nPenWidth - half; ++ox)
                    PutRaw(x1 + ox, y1 + oy, value);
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

void cDibSurface::FrameRect(int x, int y, int w, int h)
{
    // Each side leaves out its end point, and the next side starts there, so the outline closes.
    // It runs through x + w and y + h, one pixel beyond a w by h area.
    Line(x, y, x + w, y);
    Line(x + w, y, x + w, y + h);
    Line(x + w, y + h, x, y + h);
    Line(x, y + h, x, y);
}

void cDibSurface::Grid(int x, int y, int w, int h, int cellW, int cellH, uint32_t colour)
{
    // Guards the divisions below.
    if (cellW == 0 || cellH == 0)
        return;
    SetPen(PS_SOLID, 1, colour);
    for (int k = 0; k <= w / cellW; ++k)
        Line(x + k * cellW, y, x + k * cellW, y + h);
    // With w 64 and cells of 16 the loop draws at offsets 0, 16, 32, 48 and 64. The last lies just
    // outside the area, so this extra line at 63 closes the grid within it.
    Line(x + w - 1, y, x + w - 1, y + h);
    for (int k = 0; k <= h / cellH; ++k)
        Line(x, y + k * cellH, x + w, y + k * cellH);
    Line(x, y + h - 1, x + w, y + h - 1);
    // The grid's pen does not stay: a later Line without a new SetPen draws with colour 0.
    DeletePen();
}

SURFACEVIEW cDibSurface::View() const
{
    SURFACEVIEW v;
    if (IsEmpty())
        return v;
    v.nWidth = m_nWidth;
    v.nHeight = m_nHeight;
    v.nBits = m_nBits;
    v.nStride = Stride();
    // The view borrows the surface's buffer and colour table. It must not be used after the
    // surface is created anew, released or destroyed.
    v.lpBits = m_vBits.data();
    v.lpPalette = m_ColorTable;
    return v;
}

void cDibSurface::PutOnWindow(HWND wnd, int x, int y, int w, int h, int sx, int sy) const
{
    if (cNativeWnd::IsLiveWnd(wnd) && !IsEmpty())
        wnd->PutSurface(x, y, View(), RECT{sx, sy, sx + w, sy + h});
}
