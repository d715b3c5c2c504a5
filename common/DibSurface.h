// Memory drawing surfaces of the editor: 8-bit indexed (with the
// program-wide 256-colour palette), 24-bit or 32-bit pixel buffers, top-down,
// with an optional transparency mask of the same size. A 32-bit pixel is
// blue, green, red and 255: its bytes are already what a window shows, so
// putting it on a window copies rows. The Qt back end shows them
// through QImage; nothing here depends on a toolkit (text is rasterised by
// the window platform).
//
// Colours given to drawing operations are COLORREF values (red in the low
// byte: RGB(r, g, b)); on an 8-bit surface they are drawn as the nearest
// entry of the surface's colour table. Palette colours (the GDI palette, the
// transparent colours) keep the palette entry order: blue in the low byte.
//
// Paths are CP932; a stored relative path is resolved against the project
// folder, an absolute one (made by MakeFullPath) used as it is.
#pragma once

#include "common/NativeWnd.h"

#include <cstdint>
#include <string>
#include <vector>

struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

constexpr uint32_t RGB(int r, int g, int b)
{
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}

// --- Program-wide palette state -------------------------------------------
RGBQUAD* GetGdiPalette(); // 256 entries
bool LoadGdiPalette(const std::string& bmpPath);
// colour: blue, green, red in the low three bytes.
void SetTransColor(uint32_t colour);
void SetTransColorRGB(uint32_t colour);
void SetMaskColor(uint8_t blue, uint8_t green, uint8_t red);
uint8_t GetTransIndex();
uint8_t GetMaskIndex();
// Reads the 256-entry colour table of an 8-bit BMP as 1,024 bytes (blue,
// green, red, reserved); a shorter table is padded with black. False when the
// path cannot be made absolute or the file is not a readable bitmap.
bool ReadBmpColorTable(uint8_t out[1024], const std::string& path);

// What LoadBmpEx loads: a file, or with the path "E" a blank surface of
// nWidth x nHeight at nBits.
struct LOADBMPPARAM {
    std::string strPath;
    int nBits = 8;
    int bMask = 0;
    int nCellW = 0;
    int nCellH = 0;
    int nWidth = 0;
    int nHeight = 0;
};

constexpr int PS_SOLID = 0;
constexpr int PS_DOT = 2;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

class cDibSurface {
public:
    cDibSurface() = default;
    ~cDibSurface();
    cDibSurface(const cDibSurface&) = delete;
    cDibSurface& operator=(const cDibSurface&) = delete;

    // A white surface of 8, 24 or 32 bits; 8-bit ones take a copy of the GDI
    // palette with entry 0 black and entry 255 white. The two trailing
    // arguments are unused.
    bool Create(int width, int height, int bits, int withMask, int = 0, int = 0);
    bool LoadBmp(const std::string& path, int bits, int withMask, int cellW, int cellH);
    // Shows "%s が読み込めません！" or the unsupported-format message on failure.
    bool LoadBmpEx(const LOADBMPPARAM& param);
    void Release();
    bool IsEmpty() const { return m_vBits.empty(); }

    // Copies from src (this is the destination), clipped to both surfaces.
    // A masked source (unless noMask) draws only its opaque pixels.
    void Blt(int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int noMask);
    void StretchBlt(int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int sw, int sh,
                    int noMask);

    // Every pixel in the colour; the solid pen of that colour stays selected.
    void Clear(uint32_t colour);
    void ClearRGBQuad(const RGBQUAD& entry);
    // Rows 0 .. rows - 1 from x to x2 (x2 excluded) in the colour; the solid
    // pen of that colour stays selected.
    void FillLines(int x, int ignored, int x2, int rows, uint32_t colour);

    void CreateFont(const std::string& faceCp932, int width, int height);
    // One line per line feed, 20 pixels apart.
    void TextOut(int x, int y, const std::string& cp932, uint32_t colour, int bkMode);
    static int GetLineLength(const char* text);
    void Printf(int x, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));

    bool SetPen(int style, int width, uint32_t colour);
    void DeletePen();
    // The end point is not drawn.
    void Line(int x1, int y1, int x2, int y2);
    void FrameRect(int x, int y, int w, int h);
    void Grid(int x, int y, int w, int h, int cellW, int cellH, uint32_t colour);

    // The pixels as a window shows them.
    SURFACEVIEW View() const;
    // Copies w x h pixels from (sx, sy) of the surface to (x, y) of the
    // window's client area (a window's paint draws its surfaces this way).
    void PutOnWindow(HWND wnd, int x, int y, int w, int h, int sx, int sy) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Bits() const { return m_nBits; }
    int Stride() const { return m_nWidth * PixelBytes(); }
    // Top-down rows; 24-bit pixels are blue, green, red; 32-bit ones blue,
    // green, red, 255.
    uint8_t* Bits8() { return m_vBits.data(); }
    const uint8_t* Bits8() const { return m_vBits.data(); }
    bool HasMask() const { return !m_vMask.empty(); }
    const uint8_t* MaskBits() const { return m_vMask.data(); }
    const RGBQUAD* ColorTable() const { return m_ColorTable; }
    // Pixel value: the index at 8 bits, 0xRRGGBB at 24 and 32 bits; 0 outside.
    uint32_t GetPixel(int x, int y) const;
    uint32_t GetMaskPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);

private:
    int PixelBytes() const { return m_nBits / 8; }
    bool ReadPixels(const struct LOADBMPPARAM& param, int& bits);
    void MirrorCells(int cellW, int cellH);
    void BuildMask();
    uint32_t PixelFromColour(uint32_t colour) const;
    void PutRaw(int x, int y, uint32_t value);
    // PutRaw of every pixel of the rectangle x0..x1, y0..y1 (inclusive).
    void FillRaw(int x0, int y0, int x1, int y1, uint32_t value);
    uint32_t SampleAs(const cDibSurface& src, int sx, int sy) const;

    std::vector<uint8_t> m_vBits;
    std::vector<uint8_t> m_vMask;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBits = 0;
    RGBQUAD m_ColorTable[256];
    std::string m_strFont;
    int m_nFontW = 0;
    int m_nFontH = 0;
    bool m_bPen = false;
    int m_nPenStyle = PS_SOLID;
    int m_nPenWidth = 1;
    uint32_t m_dwPenColour = 0;
};
