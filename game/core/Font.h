// The game's fonts: CP932 text drawn onto surfaces, in proportional or fixed
// cells, with image letters, frame boxes behind text and the digit strips
// that numbers are blitted from.
//
// Glyphs come from the glyph layer (platform/font), rendered once per
// character and cached by the font. How they reach the pixels depends on the
// personality: at 8 bits the text writes its palette index with hard edges;
// at 16 and 32 bits on DirectDraw it is antialiased in grey levels over what
// is there; on Direct3D the coverage goes into the alpha of the text colour,
// blended into render targets (a system-memory texture gets the text through
// a temporary render target and a colour-keyed copy).
//
// Texts are CP932; a lead byte without its trail byte is no character and
// shows nothing. Drawing is clipped to the surface. A font whose face could
// not be opened draws nothing. Everything runs on the game thread, apart from
// creation at start-up and the device-loss hooks, which run on the UI thread
// while the game thread waits.
#pragma once

#include "game/core/DDraw.h"

#include <cstdint>
#include <list>
#include <string>

class cGlyphFont;

class cDDFont {
public:
    cDDFont() = default;
    ~cDDFont();
    cDDFont(const cDDFont&) = delete;
    cDDFont& operator=(const cDDFont&) = delete;

    int32_t nIndex = 0;           // Direct3D: serial number of the font
    cGlyphFont* hFont = nullptr;  // DirectDraw glyphs
    cGlyphFont* lpFont = nullptr; // Direct3D glyphs
    std::string lpszFace;         // face name, CP932
    int32_t nCharWidth = 0;       // pixels; 0 = the face's own proportions
    int32_t nCharHeight = 0;      // pixels: ascent plus descent
    int32_t nCellWidth = 0;       // pixels; 0 = proportional placement
    int32_t nLineHeight = 0;      // pixels between lines
    int32_t dwPalNum = 0;         // text colour, a palette number
    uint32_t dwColor = 0;         // DirectDraw: 0x00BBGGRR; Direct3D: opaque 0xAARRGGBB
    int32_t bCentre = 0;          // each character centred in its cell
    DDSURFACEDATA* lpFrameSD = nullptr; // frame image of boxes
    int32_t nBorder = 0;          // frame border thickness, pixels
    int32_t dwFramePalNum = 0;    // frame border colour, a palette number
    DDSURFACEDATA* lpLetterSD = nullptr; // letter sheet for a-z
    int32_t bImageLetters = 0;    // a-z drawn from the letter sheet

    // Makes the font for the current personality; a font made before is
    // released first. The colour is taken from g_PalLoaded now.
    void Create(const char* lpszFace, int nCharWidth, int nCharHeight, int nCellWidth, int nLineHeight,
                int dwPalNum, DDSURFACEDATA* lpFrameSD, int nBorder, int dwFramePalNum, DDSURFACEDATA* lpLetterSD);
    // Frees the glyphs and leaves the list of Direct3D fonts.
    void Release();

    void Draw(DDSURFACEDATA* lpSD, int x, int y, const char* lpszText);
    static void DrawF(cDDFont* lpFont, DDSURFACEDATA* lpSD, int x, int y, const char* lpszFormat, ...)
        __attribute__((format(printf, 5, 6)));
    // A frame box; x or y of 10000 centres it on the frame image.
    void DrawFrame(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight);
    void DrawBox(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpszText, int nMargin);
    // Text in a frame box; a width or height of 0 is measured from the text
    // (the margin added to the width), then placed as DrawFrame.
    void DrawBoxEx(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpszText, int nMargin);
    static void DrawBoxF(cDDFont* lpFont, DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight,
                         const char* lpszFormat, ...) __attribute__((format(printf, 7, 8)));

    // The size in pixels a text takes in the font, each "\n" starting a
    // line (an empty text is one line). GetTextSize places the glyphs by
    // their own advances: the widest line, and per line the line height (20
    // for a line that measures 0); on Direct3D it measures 0 x 0.
    // GetCellTextSize counts cells: the most characters of a line (a
    // double-byte character is one) times the cell width, and the lines
    // times the line height.
    void GetTextSize(const char* lpszText, int& nWidth, int& nHeight);
    void GetCellTextSize(const char* lpszText, int& nWidth, int& nHeight) const;

    // The two steps of Draw: the glyphs (letters a-z left out when
    // bSkipLetters and the letter sheet is loaded), then the image letters.
    void TextOut(DDSURFACEDATA* lpSD, int x, int y, const char* lpszText, int bSkipLetters);
    void DrawImageLetters(DDSURFACEDATA* lpSD, int x, int y, const char* lpszText);

    // Direct3D device loss and reset: the glyph images stand for the text
    // object's video-memory glyph sheets and are made again after a reset.
    void OnLostDevice();
    void OnResetDevice();

    // The glyphs of the personality the font was made for (null before
    // Create or when the face could not be opened).
    cGlyphFont* Glyphs() const { return lpFont ? lpFont : hFont; }

private:
    void Measure(const char* lpszText, int& nWidth, int& nHeight);
    void Place(int& x, int& y, int nWidth, int nHeight, DDSURFACEDATA* lpSD) const;
    void DrawD3D(DDSURFACEDATA* lpSD, int x, int y, const char* lpszText);
    bool LetterSheetLoaded() const;
};

// One font's settings.
struct DDFONTINFO {
    char szFace[256];
    int32_t nCharWidth;
    int32_t nCharHeight;
    int32_t nCellWidth;
    int32_t nLineHeight;
    int32_t dwPalNum;
    int32_t nFrameSurface;  // index into g_sdTable
    int32_t nBorder;
    int32_t dwFramePalNum;
    int32_t nLetterSurface; // index into g_sdTable
};

constexpr int kGameFontNum = 4;
extern DDFONTINFO g_FontInfo[kGameFontNum];
extern cDDFont g_Font[kGameFontNum];
// The digit strips of the four fonts and their descriptors.
extern DDSURFACEDATA g_sdDigit[kGameFontNum];
extern DDSURFACEINFO g_siDigit[kGameFontNum];
// Fonts made on Direct3D, in creation order (device loss and reset).
extern std::list<cDDFont*> g_lstD3DFonts;

// Returns 1.
int DDCreateFonts(cDDFont* lpFonts, DDFONTINFO* lpInfo, int nCount);
// For each font a blank strip of 10 cells by one line with its descriptor's
// flags, and its digits drawn. Returns 1.
int DDCreateDigitSurfaces(DDSURFACEDATA* lpDigits, DDSURFACEINFO* lpInfo, int nCount, cDDFont* lpFonts,
                          DDFONTINFO* lpFontInfo);
// Palette colour 0, then "0123456789" at 0,0.
void DDDrawDigits(DDSURFACEDATA* lpSD, cDDFont* lpFont);
// The device-loss hooks of every Direct3D font.
void DDFontsOnLostDevice();
void DDFontsOnResetDevice();
