// The game's graphics layer: display set-up and presentation, surfaces,
// blits, fills and locks, the palette and the transparent colour, pixel
// formats.
//
// One software pixel core (PixelCore.h) has two personalities, chosen once by
// DDInit: "Direct3D" (every surface a 32-bit ARGB texture, the colour key
// turned into alpha 0 at load, blits drawn as blended quads) and "DirectDraw"
// (8-bit indexed with an emulated hardware palette, 16-bit 5-6-5 or 32-bit
// surfaces, exact colour-key compares). The rest of the game tells them apart
// by one test: g_lpD3DData is non-null in Direct3D mode.
//
// Surfaces are plain records, made and released explicitly (DDReleaseSurface);
// colours are palette numbers into g_PalLoaded. All drawing runs on the game
// thread; DDInit, DDRelease and DDRestoreSurface run on the UI thread while the
// game thread does not draw. Nothing here takes a lock.
//
// The finished frame goes to the game window's presenter (platform/sdl): on
// Direct3D by DDPresent_D3D, on DirectDraw whenever the primary surface is
// written (DDFlip, or a blit onto g_sdPrimary), as the primary is the screen.
#pragma once

#include "game/core/PixelCore.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

class cGameWindow;

using D3DCOLOR = uint32_t;

// Palette entry as the game's palette arrays hold it.
struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};
constexpr uint8_t PC_RESERVED = 1;
constexpr uint8_t PC_EXPLICIT = 2;

// Channel layout of a 16-bit (or 32-bit) pixel: value = (pixel >> nShift) & nMax.
struct DDCOLORFORMAT {
    int32_t nShiftR = 0, nShiftG = 0, nShiftB = 0, nShiftA = 0;
    int32_t nMaxR = 0, nMaxG = 0, nMaxB = 0, nMaxA = 0;
};

// --- Surfaces ----------------------------------------------------------------------

// The Direct3D part of a surface. lpTexture owns the texels; lpSurface is its
// level 0 (the same buffer) or, for "BackBuffer", the device's back buffer.
// lpSystemSurface is the system-memory copy through which a render target's
// pixels are read and written.
struct D3DTEXTUREDATA {
    int32_t nIndex = 0;
    cPixelBuffer* lpSurface = nullptr;
    cPixelBuffer* lpSystemSurface = nullptr;
    cVertexBuffer* lpVB = nullptr;
    cPixelBuffer* lpTexture = nullptr;
    struct {
        int32_t Width = 0, Height = 0;
    } d3dsd;
    int32_t bSystemMemory = 0;
    int32_t bColorKey = 0;
    int32_t bRenderTarget = 0;
    // Set when a device reset made the texture again (blank or reloaded):
    // whoever drew its contents draws them again and clears it.
    int32_t bRecreated = 0;
};

// The DirectDraw part. lpIndexImage: at 16 bits, when asked for, one palette
// index per pixel, rows of the surface's pitch in pixels.
struct DDRAWSURFACEDATA {
    cPixelBuffer* lpDDSurface = nullptr;
    uint8_t* lpIndexImage = nullptr;
};

// A surface record. nWidth x nHeight is the image (what callers clip
// against); nTexWidth x nTexHeight what was allocated. szFileName is the
// stored (CP932, '\'-separated, project-relative) path or "E" for a blank
// surface. The record owns nothing the destructor frees: release it with
// DDReleaseSurface.
struct DDSURFACEDATA {
    D3DTEXTUREDATA* lpDT = nullptr;
    DDRAWSURFACEDATA* lpDD = nullptr;
    std::string szSurfaceType;
    int32_t nWidth = 0, nHeight = 0;
    int32_t nTexWidth = 0, nTexHeight = 0;
    std::string szFileName;
    int32_t nMemory = 0;
    int32_t nMirrorCellW = 0, nMirrorCellH = 0;
    DDSURFACEDATA* lpAlias = nullptr;
};

// How a surface of a table is made.
struct DDSURFACEINFO {
    std::string szFileName; // "E" blank, "" none
    int32_t bColorKey = 0;
    int32_t nMemory = 0;
    int32_t bSystemMemory = 0;
    int32_t bDDrawOnly = 0;
    int32_t bIndexImage = 0;
    int32_t bOptional = 0;
    int32_t nMirrorCellW = 0, nMirrorCellH = 0;
    int32_t nWidth = 0, nHeight = 0;
    void Set(const std::string& file, int32_t colorKey, int32_t memory, int32_t systemMemory, int32_t ddrawOnly,
             int32_t indexImage, int32_t optional, int32_t mirrorW, int32_t mirrorH, int32_t width, int32_t height);
};

// Longest stored path a surface is loaded from (bytes); longer ones fail.
constexpr size_t kMaxSurfacePath = 259;

// --- Display state --------------------------------------------------------------------

// Direct3D state (non-null g_lpD3DData = Direct3D mode).
struct D3DDEVICEDATA {
    int32_t fmtDisplay = 0;
    int32_t fmtTexture = 0;
    struct {
        int32_t BackBufferWidth = 0, BackBufferHeight = 0;
        int32_t Windowed = 0;
        int32_t FullScreen_RefreshRateInHz = 0;
        int32_t PresentationInterval = 0;
    } d3dpp;
    uint32_t nAdapter = 0;
    int32_t devType = 0;
    int32_t fmtBackBuffer = 0;
    struct {
        uint32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
    } d3dCaps;
    int32_t bPow2 = 0;
    int32_t bSquare = 0;
    int32_t bVirBackBuffer = 0;
    DDSURFACEDATA* lpDrawTarget = nullptr;
    int32_t bCopying = 0;
    uint8_t byKeyBlue = 0, byKeyGreen = 0, byKeyRed = 0;
    D3DCOLOR dwKeyTransparent = 0;
    D3DCOLOR dwKeyOpaque = 0;
    uint16_t wKey16Transparent = 0, wKey16Opaque = 0;
    int32_t bInScene = 0;
    D3DCOLOR dwDrawColor = 0xFFFFFFFF;
    int32_t dwColorOp = D3DTOP_MODULATE;
    int32_t dwAlphaOp = D3DTOP_MODULATE;
    int32_t nNextSurfaceIndex = 0;
    int32_t nNextFontIndex = 0;
};

constexpr int32_t D3DFMT_X8R8G8B8 = 22;
constexpr int32_t D3DFMT_A8R8G8B8 = 21;
constexpr int32_t D3DDEVTYPE_HAL = 1;
constexpr int32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr int32_t D3DPRESENT_INTERVAL_IMMEDIATE = int32_t(0x80000000);

struct DDRAWDEVICEDATA {
    uint8_t byKeyBlue = 0, byKeyGreen = 0, byKeyRed = 0;
};

// The emulated DirectDraw object: the display mode and the hardware palette
// that an 8-bit screen is shown through.
struct cSoftDirectDraw {
    int32_t nDepth = 0;
    int32_t nBackBuffers = 0; // back buffers of the full-screen flip chain
    bool bFullScreen = false;
};
struct cSoftPalette {
    PALETTEENTRY entries[256];
};

extern cSoftDirectDraw* g_lpDD;
extern int32_t g_bUseD3D;
extern int32_t g_bDisplayReady;
extern cGameWindow* g_hDisplayWnd;
extern int32_t g_nScreenWidth, g_nScreenHeight;
extern int32_t g_nColorDepth;
extern int32_t g_bWindowMode;
extern int32_t g_bVSync;
extern uint32_t g_dwColorKey;
extern D3DDEVICEDATA* g_lpD3DData;
extern DDRAWDEVICEDATA* g_lpDDData;
extern int32_t g_nRefreshRate;
extern int32_t g_bUseRefreshRate;
extern DDSURFACEDATA* g_lpSurfaceTable;
extern DDSURFACEINFO* g_lpSurfaceInfo;
extern int32_t g_nSurfaces;
extern cSoftDevice* g_lpD3DDevice;
extern uint8_t g_bDDInitDone;
extern cSoftPalette* g_lpDDPalette;
extern RECT g_rcClient;
extern int32_t g_nDesktopDepth;
extern DDCOLORFORMAT g_ColorFormat;

extern DDSURFACEDATA g_sdPrimary, g_sdBackBuffer, g_sdWork, g_sdVirBackBuffer, g_sdWorkSD;

// The fixed surface table and its descriptors (filled at program start).
constexpr int kSurfaceTableSize = 69;
extern DDSURFACEDATA g_sdTable[kSurfaceTableSize];
extern DDSURFACEINFO g_siTable[kSurfaceTableSize];

// Created Direct3D texture surfaces in creation order (device-loss restore).
extern std::list<DDSURFACEDATA*> g_lstTextureSurfaces;

// Palettes: as loaded from the palette bitmap, and as currently shown.
extern PALETTEENTRY g_PalLoaded[256];
extern PALETTEENTRY g_PalCurrent[256];

// --- Display set-up and presentation ------------------------------------------------

// hWnd may be null: nothing is shown then (benchmarks, pure pixel tests).
bool DDInit(int bUseD3D, cGameWindow* hWnd, int nWidth, int nHeight, int nDepth, int bVSync, int bWindowMode,
            int nBackBuffers, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpSurfaceTable,
            DDSURFACEINFO* lpSurfaceInfo, int nSurfaces);
bool DDErrorText(int nError);
void DDSetRenderState_D3D();
void DDRelease();
void DDReleaseWindow();
void DDUseVirBackBuffer(int bOn);
bool DDGetDrawTarget(DDSURFACEDATA** lplpSD);
void DDCopyVirBackBuffer(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc);
bool DDPresent_D3D();
bool DDRestoreSurface();
bool DDRestore();
// DirectDraw full screen: shows the back buffer by swapping it with the
// primary surface (the frame step's page flip). Returns the device result.
int32_t DDFlip();
// Hands the surface's pixels to the window's presenter, converted to
// 0xAARRGGBB (8 bits through the hardware palette, 16 bits expanded).
void DDShowSurface(const DDSURFACEDATA* lpSD);
// Converts width x height pixels of a buffer to 0xFFRRGGBB rows of `pitch`
// pixels (the presenter's format), or to 0xFFBBGGRR with bRedLow (red in
// the low byte, for a window that takes that order); `pal` is used at 8
// bits.
void DDConvertToArgb(const cPixelBuffer& src, const PALETTEENTRY* pal, uint32_t* out, int32_t pitch,
                     bool bRedLow = false);

// Test hooks: lose the Direct3D device (it stays lost for `polls` further
// checks before it can be reset), or lose every DirectDraw surface.
void DDTestLoseDevice(int polls);
void DDTestLoseSurfaces();
// The surface sets beyond the fixed table that DDTestLoseSurfaces loses too
// (a scene's own sets): each calls visit on every surface it holds. Null
// removes them.
using SurfaceSetVisitor = std::function<void(const std::function<void(DDSURFACEDATA&)>& visit)>;
void DDSetTestSurfaceSets(SurfaceSetVisitor sets);

// --- Surfaces ----------------------------------------------------------------------

void DDAllocSurfaceParts(DDSURFACEDATA* lpSD);
void DDAdjustTextureSize(int32_t* lpWidth, int32_t* lpHeight);
bool DDCheckTextureSize(int32_t nWidth, int32_t nHeight);
bool DDCreateOffScreen(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory, int bSystemMemory,
                       int bDDrawOnly, int bRecreate);
int DDCreateOffScreenFromFile(DDSURFACEDATA* lpSD, const std::string& strFile, int bColorKey, int nDepth,
                              int nMemory, int bSystemMemory, int bDDrawOnly, int bIndexImage, int nMirrorCellW,
                              int nMirrorCellH, int bRecreate);
bool DDCheckResult(int nCode);
bool DDLoadSurfaces(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount);
bool DDLoadBmpToSurface(DDSURFACEDATA* lpSD, const std::string& strFile, int nDepth, int bIndexImage,
                        int nMirrorCellW, int nMirrorCellH);
bool DDCreateMirror_D3D(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, int nCellW, int nCellH);
bool DDReloadSurface(DDSURFACEDATA* lpSD, int nDepth);
bool DDCheckBmpSize(int* lpbLarger, const std::string& strFile, int nMaxW, int nMaxH);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDFreeSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& v);
void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& l);
bool DDAddOffScreen(std::vector<DDSURFACEDATA>& vSD, std::vector<DDSURFACEINFO>& vSI, int nWidth, int nHeight,
                    int bColorKey, int nMemory, int bSystemMemory, int bDDrawOnly);
bool DDAddOffScreenList(std::list<DDSURFACEDATA>& lSD, std::list<DDSURFACEINFO>& lSI, int nWidth, int nHeight,
                        int bColorKey, int nMemory, int bSystemMemory, int bDDrawOnly);
bool DDRemoveOffScreen(std::list<DDSURFACEDATA>& lSD, std::list<DDSURFACEINFO>& lSI, DDSURFACEDATA* lpSD);
void DDSetTableAliases();
// Fills the 69 descriptors of the fixed table (done at program start).
void DDInitSurfaceInfoTable(DDSURFACEINFO* lpInfo);

// --- Blits, fills and locks ------------------------------------------------------------

// dwFlags: 0 opaque copy, 1 source colour key.
int32_t DDBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
              int srcY, uint32_t dwFlags);
int32_t DDStretchBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                     int srcY, int srcWidth, int srcHeight, uint32_t dwFlags);
int32_t DDStretchBltColor(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc,
                          int srcX, int srcY, int srcWidth, int srcHeight, uint32_t dwFlags, const int* lpColor);
int32_t DDBltColor(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                   int srcY, uint32_t dwFlags, const int* lpColor);
void DDSetDrawColor(D3DCOLOR color);
void DDResetDrawColor();
void DDSetColorOp(int op);
void DDResetColorOp();
void DDResetAlphaOp();
void DDResolveAlias(DDSURFACEDATA** lplpSD);
void DDBeginScene();
void DDEndScene();
int32_t DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, uint32_t dwPalNum);
int32_t DDFillSurface(DDSURFACEDATA* lpSD, uint32_t dwPalNum);
int32_t DDFillRect_D3D(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, D3DCOLOR color);
uint32_t PalNumToRGB(uint32_t dwPalNum);

// What a DirectDraw lock hands back: the first pixel and the pitch in bytes.
struct DDSURFACEDESC2 {
    uint32_t dwSize = 0;
    int32_t lPitch = 0;
    void* lpSurface = nullptr;
};
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, void** lplpBits, int nDepth);
void DDUnlock(DDSURFACEDATA* lpSD);

// Pixel access to one surface for one operation; the destructor unlocks.
// A lock that failed leaves m_lpSD null, so Unlock does nothing for it.
class cSurfaceLock {
public:
    DDSURFACEDATA* m_lpSD = nullptr;
    void* m_lpBits = nullptr;
    int32_t m_nPitch = 0; // pixels
    int32_t m_nDepth = 32;
    int32_t m_nBytesPerPixel = 4;

    cSurfaceLock() = default;
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;
    ~cSurfaceLock() { Unlock(); }
    bool Lock(DDSURFACEDATA* lpSD, int nDepth);
    void Unlock();
};

// --- Palette and transparent colour ----------------------------------------------------

bool DDLoadPaletteFromFile(PALETTEENTRY* lpPal, const std::string& strFile);
bool DDSetTransmit(const std::string& strFile);
void DDSetColorKey(uint8_t byRed, uint8_t byGreen, uint8_t byBlue);
// Sends entries to the DirectDraw hardware palette (8-bit screens).
void DDSetPaletteEntries(const PALETTEENTRY* lpPal, int nFirst, int nCount);

// --- Pixel formats -------------------------------------------------------------------

void DDReadColorFormat(DDCOLORFORMAT* lpFormat);
uint16_t PalEntryToPixel(const PALETTEENTRY* lpEntry);
int DDGetPaletteFromSurface(PALETTEENTRY* lpPal, DDSURFACEDATA* lpSD);

// The pixel effects build on the declarations above.
#include "game/core/Effects.h"
