// The game's fonts: creation, text placement, boxes, digit strips.
#include "game/core/Font.h"

#include "common/Log.h"
#include "game/core/Primitives.h"
#include "platform/font/GlyphFont.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

DDFONTINFO g_FontInfo[kGameFontNum] = {
    {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 0, 9, 10, 10, 241, 45, 1, 240, 50},
    {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 0, 15, 16, 16, 241, 45, 1, 240, 50},
    {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 0, 15, 16, 16, 242, 45, 1, 240, 50},
    {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 0, 30, 32, 32, 241, 45, 1, 240, 50},
};
cDDFont g_Font[kGameFontNum];
DDSURFACEDATA g_sdDigit[kGameFontNum];
std::list<cDDFont*> g_lstD3DFonts;

namespace {

DDSURFACEINFO DigitInfo()
{
    DDSURFACEINFO si;
    si.Set("", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return si;
}

} // namespace

DDSURFACEINFO g_siDigit[kGameFontNum] = {DigitInfo(), DigitInfo(), DigitInfo(), DigitInfo()};

namespace {

// Longest face name a font takes (bytes), as the platform's font records
// hold it; a longer one is cut on a character boundary.
constexpr size_t kMaxFaceBytes = 31;

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The CP932 character at p: its code (one byte, or lead << 8 | trail) and
// byte count. A lead byte whose trail is missing or invalid stands alone.
uint32_t NextChar(const char* p, int& len)
{
    unsigned char c = static_cast<unsigned char>(p[0]);
    // The text is zero-terminated: past a non-zero byte there is one more.
    unsigned char t = c ? static_cast<unsigned char>(p[1]) : 0;
    if (IsCp932Lead(c) && IsTrailByte(t)) {
        len = 2;
        return uint32_t(c) << 8 | t;
    }
    len = 1;
    return c;
}

// The true colour of a loaded palette entry, whatever layout the table has
// in this mode: 8-bit channels.
void EntryRgb(int dwPalNum, uint32_t& r, uint32_t& g, uint32_t& b)
{
    if (dwPalNum < 0 || dwPalNum > 255) {
        r = g = b = 0;
        return;
    }
    const PALETTEENTRY& e = g_PalLoaded[dwPalNum];
    r = e.peRed, g = e.peGreen, b = e.peBlue;
    if (g_lpD3DData)
        return;
    if (g_nColorDepth == 16) {
        const DDCOLORFORMAT& f = g_ColorFormat;
        r = f.nMaxR ? r * 255 / uint32_t(f.nMaxR) : 0;
        g = f.nMaxG ? g * 255 / uint32_t(f.nMaxG) : 0;
        b = f.nMaxB ? b * 255 / uint32_t(f.nMaxB) : 0;
    } else if (g_nColorDepth == 32) {
        std::swap(r, b);
    }
}

inline uint32_t Mix(uint32_t c, uint32_t d, uint32_t a) { return (c * a + d * (255 - a) + 127) / 255; }

// Mix of the red and blue bytes of two 0x??RRGGBB pixels at once, in 16-bit
// lanes; x / 255 for x < 65,153 is (x + 1 + (x >> 8)) >> 8 exactly.
inline uint32_t MixRB(uint32_t c, uint32_t d, uint32_t a)
{
    uint32_t rb = (c & 0xFF00FFu) * a + (d & 0xFF00FFu) * (255 - a) + 0x7F007Fu;
    return ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
}

// The colour bytes of `c` over those of `d` at coverage a (0xRRGGBB).
inline uint32_t MixRgb(uint32_t c, uint32_t d, uint32_t a)
{
    return MixRB(c, d, a) | Mix((c >> 8) & 0xFF, (d >> 8) & 0xFF, a) << 8;
}

// Where and how glyph pixels are written.
struct sInk {
    enum eKind { Index8, Grey16, Grey32, Alpha32 };
    cPixelBuffer* buf = nullptr;
    eKind kind = Index8;
    uint32_t index = 0;       // palette index at 8 bits
    uint32_t r = 0, g = 0, b = 0; // 8-bit channels; at 16 bits channel width
    uint32_t solid = 0;       // the pixel of full coverage
    bool bScreen = false;     // Direct3D: the target's alpha is never shown

    eGlyphMode Mode() const { return kind == Index8 ? eGlyphMode::Mono : eGlyphMode::Grey; }

    void Put16(uint16_t& p, uint32_t a) const
    {
        const DDCOLORFORMAT& f = g_ColorFormat;
        if (buf->bHasColorKey && p == buf->dwColorKey) {
            // Blending into the transparent colour would leave a fringe
            // of it around keyed text: such pixels take the text or stay.
            if (a >= 128)
                p = uint16_t(solid);
            return;
        }
        uint32_t dr = (p >> f.nShiftR) & uint32_t(f.nMaxR), dg = (p >> f.nShiftG) & uint32_t(f.nMaxG),
                 db = (p >> f.nShiftB) & uint32_t(f.nMaxB);
        p = uint16_t(Mix(r, dr, a) << f.nShiftR | Mix(g, dg, a) << f.nShiftG | Mix(b, db, a) << f.nShiftB);
    }

    void Put32(uint32_t& p, uint32_t a) const
    {
        if (kind == Grey32) {
            if (buf->bHasColorKey && p == buf->dwColorKey) {
                if (a >= 128)
                    p = solid;
                return;
            }
            p = (p & 0xFF000000u) | MixRgb(solid, p, a);
            return;
        }
        uint32_t da = p >> 24;
        if (da == 0 && !bScreen) {
            // Nothing under the text: the colour itself at its coverage.
            p = a << 24 | (solid & 0xFFFFFF);
            return;
        }
        uint32_t oa = a + (da * (255 - a) + 127) / 255;
        p = oa << 24 | MixRgb(solid, p, a);
    }

    // The glyph with its pen at px and its cell's top at top, clipped.
    void Glyph(const sGlyph& gl, int px, int top) const
    {
        int x0 = px + gl.nLeft, y0 = top + gl.nTop;
        int c0 = std::max(0, -x0), c1 = std::min(gl.nWidth, buf->nWidth - x0);
        int r0 = std::max(0, -y0), r1 = std::min(gl.nHeight, buf->nHeight - y0);
        for (int row = r0; row < r1; ++row) {
            const uint8_t* cov = gl.vCover.data() + size_t(row) * size_t(gl.nWidth);
            uint8_t* line = buf->Row(y0 + row);
            for (int col = c0; col < c1; ++col) {
                uint32_t a = cov[col];
                if (a == 0)
                    continue;
                int x = x0 + col;
                switch (kind) {
                case Index8:
                    line[x] = uint8_t(index);
                    break;
                case Grey16: {
                    uint16_t* p = reinterpret_cast<uint16_t*>(line) + x;
                    if (a == 255)
                        *p = uint16_t(solid);
                    else
                        Put16(*p, a);
                    break;
                }
                default: {
                    uint32_t* p = reinterpret_cast<uint32_t*>(line) + x;
                    if (a == 255)
                        *p = solid;
                    else
                        Put32(*p, a);
                    break;
                }
                }
            }
        }
    }
};

// The pixels text is written to on a (resolved) surface, and how; false when
// the surface cannot take text now (none, lost, locked, not drawable).
bool MakeInk(DDSURFACEDATA* lpSD, const cDDFont& font, sInk& ink)
{
    uint32_t r, g, b;
    EntryRgb(font.dwPalNum, r, g, b);
    if (g_lpD3DData) {
        D3DTEXTUREDATA* dt = lpSD->lpDT;
        if (!dt || !dt->bRenderTarget || !dt->lpSurface || dt->lpSurface->nDepth != 32)
            return false;
        ink.buf = dt->lpSurface;
        ink.kind = sInk::Alpha32;
        ink.r = r, ink.g = g, ink.b = b;
        ink.solid = 0xFF000000u | r << 16 | g << 8 | b;
        ink.bScreen = lpSD == &g_sdBackBuffer;
        return true;
    }
    cPixelBuffer* buf = lpSD->lpDD ? lpSD->lpDD->lpDDSurface : nullptr;
    if (!buf || buf->bLost || buf->bLocked)
        return false;
    ink.buf = buf;
    switch (buf->nDepth) {
    case 8:
        ink.kind = sInk::Index8;
        ink.index = uint32_t(font.dwPalNum) & 0xFF;
        return true;
    case 16: {
        // The entry's own channel values: through 8 bits and back they
        // could lose a step.
        const DDCOLORFORMAT& f = g_ColorFormat;
        ink.kind = sInk::Grey16;
        ink.solid = PalNumToRGB(uint32_t(font.dwPalNum)) & 0xFFFF;
        ink.r = (ink.solid >> f.nShiftR) & uint32_t(f.nMaxR);
        ink.g = (ink.solid >> f.nShiftG) & uint32_t(f.nMaxG);
        ink.b = (ink.solid >> f.nShiftB) & uint32_t(f.nMaxB);
        return true;
    }
    case 32:
        ink.kind = sInk::Grey32;
        ink.r = r, ink.g = g, ink.b = b;
        ink.solid = r << 16 | g << 8 | b;
        return true;
    }
    return false;
}

// The line of text that starts at p: its byte count up to "\n" or the end.
size_t LineBytes(const char* p)
{
    const char* e = std::strchr(p, '\n');
    return e ? size_t(e - p) : std::strlen(p);
}

} // namespace

cDDFont::~cDDFont() { Release(); }

void cDDFont::Release()
{
    delete hFont;
    delete lpFont;
    hFont = lpFont = nullptr;
    g_lstD3DFonts.remove(this);
}

void cDDFont::Create(const char* face, int nCharW, int nCharH, int nCellW, int nLineH, int nPalNum,
                     DDSURFACEDATA* lpFrame, int nFrameBorder, int nFramePalNum, DDSURFACEDATA* lpLetter)
{
    Release();
    nCharWidth = nCharW;
    nCharHeight = nCharH;
    nCellWidth = nCellW;
    nLineHeight = nLineH;
    dwPalNum = nPalNum;
    lpFrameSD = lpFrame;
    nBorder = nFrameBorder;
    dwFramePalNum = nFramePalNum;
    lpLetterSD = lpLetter;
    bImageLetters = lpLetter != nullptr;
    uint32_t r, g, b;
    EntryRgb(dwPalNum, r, g, b);
    std::string name = face ? face : "";
    lpszFace = name.substr(0, Cp932CutLength(name, kMaxFaceBytes));
    cGlyphFont* glyphs = new cGlyphFont();
    if (g_lpD3DData) {
        dwColor = 0xFF000000u + r * 65536 + g * 256 + b;
        // The Direct3D text object keeps the face's own width.
        glyphs->Open(U8(lpszFace), 0, nCharHeight);
        lpFont = glyphs;
        nIndex = g_lpD3DData->nNextFontIndex++;
        g_lstD3DFonts.push_back(this);
    } else {
        dwColor = r + g * 256 + b * 65536;
        glyphs->Open(U8(lpszFace), nCharWidth, nCharHeight);
        hFont = glyphs;
    }
    if (!glyphs->IsOpen())
        ReportLog("font %s: %s", U8(lpszFace).c_str(), glyphs->LastError().c_str());
}

bool cDDFont::LetterSheetLoaded() const
{
    if (!lpLetterSD)
        return false;
    return (lpLetterSD->lpDT && lpLetterSD->lpDT->lpSurface) || (lpLetterSD->lpDD && lpLetterSD->lpDD->lpDDSurface);
}

void cDDFont::TextOut(DDSURFACEDATA* lpSD, int x, int y, const char* text, int bSkipLetters)
{
    cGlyphFont* gf = Glyphs();
    sInk ink;
    if (!text || !lpSD || !gf || !gf->IsOpen() || !MakeInk(lpSD, *this, ink))
        return;
    const eGlyphMode mode = ink.Mode();
    if (nCellWidth == 0) {
        int top = y;
        for (const char* p = text; *p;) {
            size_t n = LineBytes(p);
            int pen = x;
            for (size_t i = 0; i < n;) {
                int len = 1;
                // A line feed is no trail byte: a character never crosses it.
                uint32_t code = NextChar(p + i, len);
                if (const sGlyph* gl = gf->Cp932Glyph(code, mode)) {
                    ink.Glyph(*gl, pen, top);
                    pen += gl->nAdvance;
                }
                i += size_t(len);
            }
            p += n;
            if (*p == '\n')
                ++p;
            top += nLineHeight;
        }
        return;
    }
    const bool skip = bSkipLetters && LetterSheetLoaded();
    int cx = 0, cy = 0;
    for (const char* p = text; *p;) {
        int len = 1;
        uint32_t code = NextChar(p, len);
        p += len;
        if (len == 1 && code == '\n') {
            cy += nLineHeight;
            cx = 0;
            continue;
        }
        if (len == 1 && skip && code >= 'a' && code <= 'z') {
            cx += nCellWidth;
            continue;
        }
        const sGlyph* gl = gf->Cp932Glyph(code, mode);
        if (gl) {
            int px, top;
            if (bCentre) {
                px = x + cx + (nCellWidth >> 1) - (gl->nAdvance >> 1);
                top = y + cy + (nLineHeight >> 1) - (gf->Height() >> 1);
            } else if (len == 2) {
                px = x + cx, top = y + cy;
            } else {
                px = x + cx + (nCellWidth >> 3), top = y + cy + (nLineHeight >> 4) - 1;
            }
            ink.Glyph(*gl, px, top);
        }
        cx += nCellWidth;
    }
}

void cDDFont::DrawImageLetters(DDSURFACEDATA* lpSD, int x, int y, const char* text)
{
    if (!text || !bImageLetters || !LetterSheetLoaded() || nCellWidth == 0)
        return;
    int cx = 0, cy = 0;
    for (const char* p = text; *p;) {
        int len = 1;
        uint32_t code = NextChar(p, len);
        p += len;
        if (len == 1 && code == '\n') {
            cy += nLineHeight;
            cx = 0;
            continue;
        }
        if (len == 1 && code >= 'a' && code <= 'z')
            DDBlt(lpSD, x + cx, y + cy, nCellWidth, nLineHeight, lpLetterSD, nCellWidth * int(code - 'a'), 0, 1);
        cx += nCellWidth;
    }
}

void cDDFont::DrawD3D(DDSURFACEDATA* lpSD, int x, int y, const char* text)
{
    DDBeginScene();
    if (lpSD->lpDT && lpSD->lpDT->lpSurface)
        g_lpD3DDevice->m_pRenderTarget = lpSD->lpDT->lpSurface;
    TextOut(lpSD, x, y, text, bImageLetters);
    DrawImageLetters(lpSD, x, y, text);
    DDSURFACEDATA* rest = g_lpD3DData->lpDrawTarget;
    if (rest && rest->lpDT && rest->lpDT->lpSurface)
        g_lpD3DDevice->m_pRenderTarget = rest->lpDT->lpSurface;
}

void cDDFont::Draw(DDSURFACEDATA* lpSD, int x, int y, const char* text)
{
    if (!lpSD || !text)
        return;
    if (!g_lpD3DData) {
        TextOut(lpSD, x, y, text, bImageLetters);
        DrawImageLetters(lpSD, x, y, text);
        return;
    }
    DDResolveAlias(&lpSD);
    DDGetDrawTarget(&lpSD);
    if (!lpSD->lpDT)
        return;
    if (!lpSD->lpDT->bSystemMemory) {
        DrawD3D(lpSD, x, y, text);
        return;
    }
    // A system-memory texture is no render target: the text goes through a
    // blank one and a colour-keyed copy.
    DDSURFACEDATA temp;
    if (DDCreateOffScreen(&temp, lpSD->nWidth, lpSD->nHeight, 1, 0, 0, 0, 0)) {
        DDFillRect(&temp, 0, 0, lpSD->nWidth, lpSD->nHeight, 0);
        DrawD3D(&temp, x, y, text);
        DDStretchBlt(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, &temp, 0, 0, lpSD->nWidth, lpSD->nHeight, 1);
    }
    DDReleaseSurface(&temp);
}

void cDDFont::DrawF(cDDFont* lpFont, DDSURFACEDATA* lpSD, int x, int y, const char* lpszFormat, ...)
{
    if (!lpFont || !lpszFormat)
        return;
    va_list args;
    va_start(args, lpszFormat);
    std::string text = FormatTextV(lpszFormat, args);
    va_end(args);
    lpFont->Draw(lpSD, x, y, text.c_str());
}

void cDDFont::Place(int& x, int& y, int nWidth, int nHeight, DDSURFACEDATA* lpSD) const
{
    // Centred on the frame image (screen-sized in the game's projects); a
    // font without one centres on the surface drawn to.
    const DDSURFACEDATA* ref = lpFrameSD ? lpFrameSD : lpSD;
    if (x == 10000)
        x = (ref ? ref->nWidth : 0) / 2 - nWidth / 2;
    if (y == 10000)
        y = (ref ? ref->nHeight : 0) / 2 - nHeight / 2;
}

void cDDFont::DrawFrame(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight)
{
    Place(x, y, nWidth, nHeight, lpSD);
    DDDrawBox(lpSD, x, y, nWidth, nHeight, lpFrameSD, nBorder, uint32_t(dwFramePalNum));
}

void cDDFont::Measure(const char* text, int& nWidth, int& nHeight)
{
    nWidth = nHeight = 0;
    cGlyphFont* gf = Glyphs();
    const bool fixed = nCellWidth != 0;
    if (!fixed && g_lpD3DData)
        return;
    const eGlyphMode mode = g_nColorDepth == 8 && !g_lpD3DData ? eGlyphMode::Mono : eGlyphMode::Grey;
    for (const char* p = text; *p;) {
        size_t n = LineBytes(p);
        std::string line(p, n);
        int w = 0;
        if (fixed) {
            w = int(Cp932CountChars(line)) * nCellWidth;
            nHeight += nLineHeight;
        } else {
            for (size_t i = 0; gf && gf->IsOpen() && i < n;) {
                int len = 1;
                uint32_t code = NextChar(line.c_str() + i, len);
                if (const sGlyph* gl = gf->Cp932Glyph(code, mode))
                    w += gl->nAdvance;
                i += size_t(len);
            }
            nHeight += w == 0 ? 20 : nLineHeight;
        }
        nWidth = std::max(nWidth, w);
        p += n;
        if (*p == '\n')
            ++p;
    }
}

namespace {

// Calls fn for each line of the text, a "\n" ending each; the text after
// the last "\n" is a line too, so an empty text is one line.
template <class Fn>
void ForEachLine(const char* text, Fn fn)
{
    const char* p = text ? text : "";
    for (;;) {
        size_t n = LineBytes(p);
        fn(std::string(p, n));
        if (p[n] != '\n')
            return;
        p += n + 1;
    }
}

} // namespace

void cDDFont::GetTextSize(const char* text, int& nWidth, int& nHeight)
{
    nWidth = nHeight = 0;
    if (g_lpD3DData)
        return;
    cGlyphFont* gf = Glyphs();
    const eGlyphMode mode = g_nColorDepth == 8 ? eGlyphMode::Mono : eGlyphMode::Grey;
    ForEachLine(text, [&](const std::string& line) {
        int w = 0;
        for (size_t i = 0; gf && gf->IsOpen() && i < line.size();) {
            int len = 1;
            if (const sGlyph* gl = gf->Cp932Glyph(NextChar(line.c_str() + i, len), mode))
                w += gl->nAdvance;
            i += size_t(len);
        }
        nWidth = std::max(nWidth, w);
        nHeight += w == 0 ? 20 : nLineHeight;
    });
}

void cDDFont::GetCellTextSize(const char* text, int& nWidth, int& nHeight) const
{
    nWidth = nHeight = 0;
    ForEachLine(text, [&](const std::string& line) {
        // Held in 64 bits and capped: a line may be of any length.
        long long w = static_cast<long long>(Cp932CountChars(line)) * nCellWidth;
        nWidth = std::max(nWidth, static_cast<int>(std::min<long long>(w, INT32_MAX)));
        nHeight += nLineHeight;
    });
}

void cDDFont::DrawBox(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* text, int nMargin)
{
    DrawBoxEx(lpSD, x, y, nWidth, nHeight, text, nMargin);
}

void cDDFont::DrawBoxEx(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* text, int nMargin)
{
    if (!text)
        text = "";
    if (nWidth == 0 || nHeight == 0) {
        int w = 0, h = 0;
        Measure(text, w, h);
        if (nWidth == 0)
            nWidth = nMargin + w;
        if (nHeight == 0)
            nHeight = h;
    }
    Place(x, y, nWidth, nHeight, lpSD);
    DDDrawBox(lpSD, x, y, nWidth, nHeight, lpFrameSD, nBorder, uint32_t(dwFramePalNum));
    Draw(lpSD, x + nMargin, y, text);
}

void cDDFont::DrawBoxF(cDDFont* lpFont, DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight,
                       const char* lpszFormat, ...)
{
    if (!lpFont || !lpszFormat)
        return;
    va_list args;
    va_start(args, lpszFormat);
    std::string text = FormatTextV(lpszFormat, args);
    va_end(args);
    lpFont->DrawBoxEx(lpSD, x, y, nWidth, nHeight, text.c_str(), 0);
}

void cDDFont::OnLostDevice()
{
    if (lpFont)
        lpFont->DropCache();
}

void cDDFont::OnResetDevice()
{
    // Nothing to remake ahead of time: each glyph is rendered again when it
    // is next drawn.
}

void DDFontsOnLostDevice()
{
    for (cDDFont* f : g_lstD3DFonts)
        f->OnLostDevice();
}

void DDFontsOnResetDevice()
{
    for (cDDFont* f : g_lstD3DFonts)
        f->OnResetDevice();
}

int DDCreateFonts(cDDFont* lpFonts, DDFONTINFO* lpInfo, int nCount)
{
    auto surface = [](int i) { return i >= 0 && i < kSurfaceTableSize ? &g_sdTable[i] : nullptr; };
    for (int i = 0; i < nCount; ++i) {
        const DDFONTINFO& fi = lpInfo[i];
        lpFonts[i].Create(fi.szFace, fi.nCharWidth, fi.nCharHeight, fi.nCellWidth, fi.nLineHeight, fi.dwPalNum,
                          surface(fi.nFrameSurface), fi.nBorder, fi.dwFramePalNum, surface(fi.nLetterSurface));
    }
    return 1;
}

void DDDrawDigits(DDSURFACEDATA* lpSD, cDDFont* lpFont)
{
    if (!lpSD || !lpFont)
        return;
    DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, 0);
    lpFont->Draw(lpSD, 0, 0, "0123456789");
}

int DDCreateDigitSurfaces(DDSURFACEDATA* lpDigits, DDSURFACEINFO* lpInfo, int nCount, cDDFont* lpFonts,
                          DDFONTINFO* lpFontInfo)
{
    for (int i = 0; i < nCount; ++i) {
        const DDSURFACEINFO& si = lpInfo[i];
        // Made again (after a display change): the old strip goes first.
        DDReleaseSurface(&lpDigits[i]);
        DDCreateOffScreen(&lpDigits[i], 10 * lpFontInfo[i].nCellWidth, lpFontInfo[i].nLineHeight, si.bColorKey,
                          si.nMemory, si.bSystemMemory, si.bDDrawOnly, 0);
        DDDrawDigits(&lpDigits[i], &lpFonts[i]);
    }
    return 1;
}
