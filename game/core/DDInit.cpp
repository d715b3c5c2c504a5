// Display set-up, presentation, release and device-loss recovery.
#include "game/core/DDraw.h"

#include "common/Log.h"
#include "game/core/Font.h"
#include "platform/sdl/GameWindow.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Brings up one of two emulated display back ends, Direct3D or DirectDraw, and keeps its state in
// the globals below. DDInit stores the settings, frees an earlier set-up and hands over to the
// matching set-up routine, so it has to run before drawing or presenting. A finished frame leaves
// through DDPresent_D3D or DDFlip; both end in DDShowSurface, which has the window convert the
// pixels to 32-bit through DDConvertToArgb. Loss is handled separately per back end:
// DDRestoreSurface rebuilds Direct3D textures, DDRestore brings back DirectDraw surfaces.
// DDRelease undoes either set-up.
cSoftDirectDraw* g_lpDD = nullptr;
int32_t g_bUseD3D = 0;
int32_t g_bDisplayReady = 0;
cGameWindow* g_hDisplayWnd = nullptr;
int32_t g_nScreenWidth = 0, g_nScreenHeight = 0;
int32_t g_nColorDepth = 0;
int32_t g_bWindowMode = 0;
int32_t g_bVSync = 0;
uint32_t g_dwColorKey = 0;
// Non-null means the Direct3D side is in use; the functions here test this pointer, not g_bUseD3D,
// to choose their branch.
D3DDEVICEDATA* g_lpD3DData = nullptr;
DDRAWDEVICEDATA* g_lpDDData = nullptr;
int32_t g_nRefreshRate = 0;
int32_t g_bUseRefreshRate = 0;
// The array belongs to the caller of DDInit. DDRelease releases the surfaces in it but does not
// free the array itself.
DDSURFACEDATA* g_lpSurfaceTable = nullptr;
DDSURFACEINFO* g_lpSurfaceInfo = nullptr;
int32_t g_nSurfaces = 0;
cSoftDevice* g_lpD3DDevice = nullptr;
uint8_t g_bDDInitDone = 0;
cSoftPalette* g_lpDDPalette = nullptr;
RECT g_rcClient;
int32_t g_nDesktopDepth = 0;
// Channel shifts and maxima used when 16-bit pixels are expanded for the screen. Expand16Table
// compares against it on each call, so a changed layout takes effect at the next conversion.
DDCOLORFORMAT g_ColorFormat;

// The back buffer serves both back ends. The primary and g_sdWork are set up only for DirectDraw,
// the virtual back buffer and g_sdWorkSD only for Direct3D.
DDSURFACEDATA g_sdPrimary, g_sdBackBuffer, g_sdWork, g_sdVirBackBuffer, g_sdWorkSD;

namespace {

// Extra buffers of a full-screen flip chain behind the back buffer (one when
// two back buffers were asked for).
std::vector<cPixelBuffer*> s_vFlipChain;

// The emulated device has no texture-size limit of its own; this is what it
// reports.
constexpr uint32_t kMaxTextureSide = 8192;

void ShowWindowCursor(bool bShow)
{
    if (g_hDisplayWnd)
        g_hDisplayWnd->ShowCursor(bShow);
}

// Full screen is requested when g_bWindowMode is zero, so that global and g_bVSync must be set
// before this runs. Without an open window it does nothing.
void ApplyWindowMode()
{
    if (g_hDisplayWnd && g_hDisplayWnd->IsOpen())
        g_hDisplayWnd->SetMode(g_bWindowMode == 0, g_bVSync != 0);
}

// Returns 1 on success and 0 when full screen is asked for at a depth other than 32. g_lpD3DData
// is already allocated at that point, so the caller must run DDRelease after a failure.
int InitD3D()
{
    g_lpD3DData = new D3DDEVICEDATA();
    D3DDEVICEDATA& d = *g_lpD3DData;
    if (!g_bWindowMode && g_nColorDepth != 32)
        return 0;
    // In a window the depth is the desktop's, which this system always has
    // at 32 bits for the Direct3D personality.
    g_nColorDepth = 32;
    d.fmtDisplay = D3DFMT_X8R8G8B8;
    d.fmtTexture = D3DFMT_A8R8G8B8;
    g_ColorFormat = DDCOLORFORMAT{16, 8, 0, 24, 255, 255, 255, 255};
    d.d3dpp.FullScreen_RefreshRateInHz = g_bWindowMode ? 0 : 60;
    d.d3dpp.PresentationInterval = g_bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    d.nAdapter = 0;
    d.devType = D3DDEVTYPE_HAL;
    d.d3dCaps.MaxTextureWidth = d.d3dCaps.MaxTextureHeight = kMaxTextureSide;
    d.bPow2 = 0;
    d.bSquare = 0;
    // Zero sizes in a window follow the Direct3D convention of taking the size from the window.
    // The emulated device itself is created from the screen size in both modes.
    d.d3dpp.BackBufferWidth = g_bWindowMode ? 0 : g_nScreenWidth;
    d.d3dpp.BackBufferHeight = g_bWindowMode ? 0 : g_nScreenHeight;
    d.d3dpp.Windowed = g_bWindowMode;
    d.fmtBackBuffer = d.fmtDisplay;

    // The device must exist before the surfaces below, because the back buffer points into it and
    // the render state is written to it.
    g_lpD3DDevice = new cSoftDevice();
    g_lpD3DDevice->Create(g_nScreenWidth, g_nScreenHeight);
    ReportLogEC("Device HAL-HARD");
    ApplyWindowMode();

    DDSetRenderState_D3D();
    // Multiplying by opaque white leaves colours as they are, so drawing starts out untinted.
    d.dwDrawColor = 0xFFFFFFFF;
    d.dwColorOp = D3DTOP_MODULATE;
    d.dwAlphaOp = D3DTOP_SELECTARG1;

    DDAllocSurfaceParts(&g_sdBackBuffer);
    g_sdBackBuffer.nWidth = g_sdBackBuffer.nTexWidth = g_nScreenWidth;
    g_sdBackBuffer.nHeight = g_sdBackBuffer.nTexHeight = g_nScreenHeight;
    g_sdBackBuffer.nMemory = 0;
    g_sdBackBuffer.szSurfaceType = "BackBuffer";
    D3DTEXTUREDATA& bb = *g_sdBackBuffer.lpDT;
    bb.lpTexture = nullptr;
    bb.lpSystemSurface = nullptr;
    bb.bColorKey = 0;
    bb.bRenderTarget = 1;
    if (!bb.lpVB)
        bb.lpVB = new cVertexBuffer();
    // Points at a member of the device, not at a separate allocation. It is valid only while the
    // device lives, which is why DDRelease handles this surface before deleting the device, and
    // why DDRestoreSurface sets the pointer again after a loss.
    bb.lpSurface = &g_lpD3DDevice->m_BackBuffer;
    bb.d3dsd.Width = g_nScreenWidth;
    bb.d3dsd.Height = g_nScreenHeight;
    bb.nIndex = 0;
    // Index 0 has just gone to the back buffer, so numbering continues at 1.
    d.nNextSurfaceIndex = 1;
    d.nNextFontIndex = 0;

    DDAllocSurfaceParts(&g_sdVirBackBuffer);
    DDUseVirBackBuffer(0);
    d.bCopying = 0;
    DDCreateOffScreen(&g_sdVirBackBuffer, g_nScreenWidth, g_nScreenHeight, 0, 0, 0, 0, 0);
    g_sdVirBackBuffer.szSurfaceType = "VirBackBuffer";
    DDCreateOffScreen(&g_sdWorkSD, g_nScreenWidth, g_nScreenHeight, 0, 0, 0, 0, 0);
    g_sdWorkSD.szSurfaceType = "WorkSD";
    if (!g_bWindowMode)
        ShowWindowCursor(false);
    return 1;
}

// The display modes the emulated hardware offers.
bool SupportedDepth(int32_t depth) { return depth == 8 || depth == 16 || depth == 32; }

// The caller owns the returned buffer.
cPixelBuffer* NewScreenBuffer(int32_t w, int32_t h, int32_t depth)
{
    cPixelBuffer* p = new cPixelBuffer();
    p->Create(w, h, depth);
    return p;
}

// Builds the first palette. In a window the first ten and last ten entries are left to the system:
// with PC_EXPLICIT the low word of an entry, red plus green, is a hardware palette index, so entry
// 250 becomes {250, 0, 0} and names system colour 250. That is why green must be 0 there. The
// other 236 entries, and all 256 in full screen, are PC_RESERVED with red and green equal to the
// index; entry 100 is {100, 100, 0}.
void FillStartPalette(bool bWindow)
{
    g_lpDDPalette = new cSoftPalette();
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = g_lpDDPalette->entries[i];
        bool bStatic = bWindow && (i < 10 || i >= 246);
        e = PALETTEENTRY{uint8_t(i), uint8_t(bStatic ? 0 : i), 0, bStatic ? PC_EXPLICIT : PC_RESERVED};
    }
    // In full screen entry 0 is an ordinary colour, and it starts as pure blue instead of black.
    if (!bWindow)
        g_lpDDPalette->entries[0].peBlue = 255;
}

// Returns 0 on success, or a code that DDErrorText can name: 3 for a depth other than 8, 16 or 32,
// 4 when the work surface cannot be made. Primary and back buffers are plain pixel buffers of
// equal size and depth, which lets DDFlip trade their memory.
int InitDDFullScreen(int nBackBuffers)
{
    int32_t w = g_nScreenWidth, h = g_nScreenHeight, depth = g_nColorDepth;
    g_sdWork.nMemory = 1;
    for (DDSURFACEDATA* sd : {&g_sdPrimary, &g_sdBackBuffer, &g_sdWork})
        sd->nWidth = sd->nTexWidth = w, sd->nHeight = sd->nTexHeight = h;
    g_sdPrimary.nMemory = g_sdBackBuffer.nMemory = 0;
    g_lpDD = new cSoftDirectDraw();
    g_lpDD->bFullScreen = true;
    if (!SupportedDepth(depth)) {
        ReportLogEC("SetDisplayMode Err");
        return 3;
    }
    // Must be set before DDReadColorFormat, which derives the channel masks from this depth.
    g_lpDD->nDepth = depth;
    ApplyWindowMode();
    // Any request other than 1, zero included, gives two back buffers. The first is
    // g_sdBackBuffer; the loop below starts at 1 and so adds just one extra buffer to the chain.
    g_lpDD->nBackBuffers = nBackBuffers == 1 ? 1 : 2;
    DDAllocSurfaceParts(&g_sdPrimary);
    g_sdPrimary.lpDD->lpDDSurface = NewScreenBuffer(w, h, depth);
    DDAllocSurfaceParts(&g_sdBackBuffer);
    g_sdBackBuffer.lpDD->lpDDSurface = NewScreenBuffer(w, h, depth);
    for (int i = 1; i < g_lpDD->nBackBuffers; ++i)
        s_vFlipChain.push_back(NewScreenBuffer(w, h, depth));
    if (!DDCreateOffScreen(&g_sdWork, w, h, 0, 1, 0, 0, 0))
        return 4;
    FillStartPalette(false);
    // Palette pixels have no channel masks, so at 8 bits g_ColorFormat keeps its former contents.
    if (depth > 8)
        DDReadColorFormat(&g_ColorFormat);
    ShowWindowCursor(false);
    return 0;
}

// Differs from full screen in three ways: the surfaces take the window's real size rather than the
// requested one, the back buffer is an off-screen surface, and no extra flip buffers are made.
// Returns 0 on success and 4 on each failure.
int InitDDWindow()
{
    // The requested size is only a fallback for running without a window. g_nScreenWidth and
    // g_nScreenHeight are not updated when the window's size differs.
    int32_t w = g_hDisplayWnd ? g_hDisplayWnd->Width() : g_nScreenWidth;
    int32_t h = g_hDisplayWnd ? g_hDisplayWnd->Height() : g_nScreenHeight;
    g_rcClient = RECT{0, 0, w, h};
    for (DDSURFACEDATA* sd : {&g_sdPrimary, &g_sdBackBuffer, &g_sdWork})
        sd->nWidth = sd->nTexWidth = w, sd->nHeight = sd->nTexHeight = h;
    g_sdPrimary.nMemory = g_sdBackBuffer.nMemory = 0;
    g_sdWork.nMemory = 1;
    // The emulated desktop runs at the depth the game asked for; the
    // presenter converts whatever it is for the real screen.
    g_nDesktopDepth = g_nColorDepth;
    g_lpDD = new cSoftDirectDraw();
    if (!SupportedDepth(g_nDesktopDepth)) {
        ReportLogEC("Primary CreateSurface Err");
        return 4;
    }
    g_lpDD->nDepth = g_nDesktopDepth;
    ApplyWindowMode();
    DDAllocSurfaceParts(&g_sdPrimary);
    g_sdPrimary.lpDD->lpDDSurface = NewScreenBuffer(w, h, g_nDesktopDepth);
    if (!DDCreateOffScreen(&g_sdBackBuffer, w, h, 0, 0, 0, 0, 0))
        return 4;
    if (!DDCreateOffScreen(&g_sdWork, w, h, 0, 1, 0, 0, 0))
        return 4;
    FillStartPalette(true);
    if (g_nDesktopDepth > 8)
        DDReadColorFormat(&g_ColorFormat);
    ShowWindowCursor(true);
    return 0;
}

void ReleaseTable()
{
    if (!g_lpSurfaceTable)
        return;
    for (int i = 0; i < g_nSurfaces; ++i)
        DDReleaseSurface(&g_lpSurfaceTable[i]);
}

} // namespace

// Returns true once the display can be used. A false return from the Direct3D branch has already
// cleaned up after itself and reset g_bUseD3D. Calling it again after a successful start releases
// the earlier set-up before building the new one.
bool DDInit(int bUseD3D, cGameWindow* hWnd, int nWidth, int nHeight, int nDepth, int bVSync, int bWindowMode,
            int nBackBuffers, int nRefreshRate, int bUseRefreshRate, DDSURFACEDATA* lpSurfaceTable,
            DDSURFACEINFO* lpSurfaceInfo, int nSurfaces)
{
    g_bUseD3D = bUseD3D ? 1 : 0;
    g_hDisplayWnd = hWnd;
    g_nScreenWidth = nWidth;
    g_nScreenHeight = nHeight;
    g_nColorDepth = nDepth;
    g_bVSync = bVSync;
    g_bWindowMode = bWindowMode;
    g_nRefreshRate = nRefreshRate;
    g_bUseRefreshRate = bUseRefreshRate;
    g_lpSurfaceTable = lpSurfaceTable;
    g_lpSurfaceInfo = lpSurfaceInfo;
    g_nSurfaces = nSurfaces;
    if (bUseD3D) {
        if (g_bDDInitDone)
            DDRelease();
        if (!InitD3D()) {
            // Nothing may be left that says the Direct3D personality is up.
            DDRelease();
            g_bUseD3D = 0;
            g_bDisplayReady = 0;
            return false;
        }
    } else {
        if (g_bDDInitDone)
            DDRelease();
        // Allocated before the set-up routines run, so it can exist while g_lpDD is still null;
        // the last lines of DDRelease cover that case.
        g_lpDDData = new DDRAWDEVICEDATA();
        int result = bWindowMode ? InitDDWindow() : InitDDFullScreen(nBackBuffers);
        if (!DDErrorText(result))
            return false;
    }
    g_bDisplayReady = 1;
    g_bDDInitDone = 1;
    return true;
}

// Returns true for "no error". That holds for 0 but also for every code without a case, such as 8
// or 9, and nothing is logged for those. A new error code therefore needs its own case here, or
// DDInit will treat it as success.
bool DDErrorText(int nError)
{
    const char* name = nullptr;
    switch (nError) {
    case 1: name = "CREATEEX_ERR"; break;
    case 2: name = "SETCOOPLEVEL_ERR"; break;
    case 3: name = "SETDISPLAYMODE_ERR"; break;
    case 4: name = "CREATESURFACE_ERR"; break;
    case 5: name = "GETATTACHEDSURFACE_ERR"; break;
    case 6: name = "CREATEPALETTE_ERR"; break;
    case 7: name = "SETPALETTE_ERR"; break;
    case 10: name = "CLIPPER_ERR"; break;
    case 11: name = "SETHWND_ERR"; break;
    case 12: name = "SETCLIPPER_ERR"; break;
    default: return true;
    }
    ECLog(name);
    return false;
}

// Called after device creation and again after a reset, since a Direct3D reset discards render
// states.
void DDSetRenderState_D3D()
{
    if (!g_lpD3DDevice)
        return;
    // No culling, no depth test, blending source alpha over inverse source
    // alpha, point sampling with wrap addressing: the only states the
    // emulated device has.
    g_lpD3DDevice->m_bAlphaBlend = true;
}

// Frees whichever side exists. Each pointer is cleared after its delete, so a second call, or one
// after a set-up that stopped halfway, finds nothing to do twice.
void DDRelease()
{
    if (g_lpDD) {
        // Surfaces go before g_lpDD, and in the branch below before the device, so that they are
        // released while the objects they were made from still exist.
        ReleaseTable();
        delete g_lpDDPalette;
        g_lpDDPalette = nullptr;
        DDReleaseSurface(&g_sdBackBuffer);
        DDReleaseSurface(&g_sdPrimary);
        DDReleaseSurface(&g_sdWork);
        for (cPixelBuffer* p : s_vFlipChain)
            delete p;
        s_vFlipChain.clear();
        delete g_lpDD;
        g_lpDD = nullptr;
        delete g_lpDDData;
        g_lpDDData = nullptr;
    }
    if (g_lpD3DDevice || g_lpD3DData) {
        ReleaseTable();
        DDReleaseSurface(&g_sdWorkSD);
        DDReleaseSurface(&g_sdVirBackBuffer);
        DDReleaseSurface(&g_sdBackBuffer);
        delete g_lpD3DDevice;
        g_lpD3DDevice = nullptr;
        delete g_lpD3DData;
        g_lpD3DData = nullptr;
        // The list holds plain pointers to surfaces. Emptying it keeps a later DDRestoreSurface
        // from walking entries of the old device.
        g_lstTextureSurfaces.clear();
    }
    // A DirectDraw part made before the failure of a Direct3D set-up (or the
    // reverse) has nothing left to point to.
    delete g_lpDDData;
    g_lpDDData = nullptr;
}

void DDReleaseWindow() { DDRelease(); }

void DDUseVirBackBuffer(int bOn)
{
    if (!g_lpD3DData)
        return;
    D3DDEVICEDATA& d = *g_lpD3DData;
    // When the virtual back buffer is switched from on to off, its picture is first copied to the
    // real one so that what was drawn is kept. The flag still reads as on during that copy.
    if (d.bVirBackBuffer && !bOn && g_sdVirBackBuffer.lpDT && g_sdVirBackBuffer.lpDT->lpSurface)
        DDCopyVirBackBuffer(&g_sdBackBuffer, &g_sdVirBackBuffer);
    d.bVirBackBuffer = bOn;
    d.lpDrawTarget = bOn ? &g_sdBackBuffer : &g_sdVirBackBuffer;
    if (g_lpD3DDevice && d.lpDrawTarget->lpDT && d.lpDrawTarget->lpDT->lpSurface)
        g_lpD3DDevice->m_pRenderTarget = d.lpDrawTarget->lpDT->lpSurface;
}

// Redirects a draw aimed at the back buffer to the virtual one while that is switched on. Returns
// true only if the pointer was replaced; for other surfaces, or with the virtual buffer off, it is
// left untouched.
bool DDGetDrawTarget(DDSURFACEDATA** lplpSD)
{
    if (!g_lpD3DData || !g_lpD3DData->bVirBackBuffer || *lplpSD != &g_sdBackBuffer)
        return false;
    *lplpSD = &g_sdVirBackBuffer;
    return true;
}

void DDCopyVirBackBuffer(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc)
{
    if (!g_lpD3DData)
        return;
    // Raised only for the duration of the blit, so code reached from DDBlt can tell this copy from
    // ordinary drawing. The area copied is the full size of the source.
    g_lpD3DData->bCopying = 1;
    DDBlt(lpDest, 0, 0, lpSrc->nWidth, lpSrc->nHeight, lpSrc, 0, 0, 0);
    g_lpD3DData->bCopying = 0;
}

// Returns false only when the device reports itself lost, and then nothing is shown. Without a
// Direct3D device it returns true, so a caller does not mistake that for a loss.
bool DDPresent_D3D()
{
    if (!g_lpD3DData || !g_lpD3DDevice)
        return true;
    // Has to come before DDEndScene and Present, since drawing redirected to the virtual buffer
    // reaches the real back buffer only through this copy.
    if (g_lpD3DData->bVirBackBuffer)
        DDCopyVirBackBuffer(&g_sdBackBuffer, &g_sdVirBackBuffer);
    DDEndScene();
    if (g_lpD3DDevice->Present() == D3DERR_DEVICELOST)
        return false;
    DDShowSurface(&g_sdBackBuffer);
    return true;
}

// Shows the back buffer by rotating pixel memory instead of copying it. Both screen surfaces must
// exist, and neither may be lost, before anything is swapped.
int32_t DDFlip()
{
    if (!g_lpDD || !g_sdPrimary.lpDD || !g_sdBackBuffer.lpDD)
        return D3DERR_INVALIDCALL;
    cPixelBuffer* front = g_sdPrimary.lpDD->lpDDSurface;
    cPixelBuffer* back = g_sdBackBuffer.lpDD->lpDDSurface;
    if (front->bLost || back->bLost)
        return DDERR_SURFACELOST;
    // The interfaces keep their roles; the pixel memory moves along the chain.
    std::swap(front->vBits, back->vBits);
    // Moves the old front memory to the end of the chain. With front A, back B and one extra C,
    // the first swap gives front B, back A; this loop then gives back C, extra A. With no extra
    // buffers, as in a window, the two memories just alternate.
    for (cPixelBuffer* p : s_vFlipChain)
        std::swap(back->vBits, p->vBits);
    DDShowSurface(&g_sdPrimary);
    return DD_OK;
}

void DDShowSurface(const DDSURFACEDATA* lpSD)
{
    if (!g_hDisplayWnd || !lpSD)
        return;
    // A surface with Direct3D data uses only that. If its pointer is null, as during a device
    // loss, nothing is shown and the DirectDraw side is not tried.
    const cPixelBuffer* buf = lpSD->lpDT ? lpSD->lpDT->lpSurface : lpSD->lpDD ? lpSD->lpDD->lpDDSurface : nullptr;
    if (!buf || buf->nWidth <= 0 || buf->nHeight <= 0)
        return;
    // Converted straight into the memory the window shows it from.
    const PALETTEENTRY* pal = g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent;
    // The callback holds buf and pal as plain pointers, so both must stay alive until it has run.
    g_hDisplayWnd->SubmitFrame(buf->nWidth, buf->nHeight,
                               [buf, pal](uint32_t* dst, int32_t pitch, bool bRedLow) {
                                   DDConvertToArgb(*buf, pal, dst, pitch, bRedLow);
                               });
}

namespace {

// One channel of a 16-bit pixel, v = (p >> shift) & max, scaled to
// v * 255 / max rounded down (0 when the layout has no such channel).
inline uint32_t Expand16(uint32_t p, int32_t shift, int32_t max)
{
    // The product cannot overflow: a 16-bit channel value times 255 fits in 32 bits. The test on
    // max also prevents a division by zero.
    return max > 0 ? ((p >> shift) & uint32_t(max)) * 255 / uint32_t(max) : 0u;
}

// With 5-6-5 channels, 0x8410 splits into 16, 32 and 16. These scale to 131, 129 and 131, giving
// 0xFF838183.
inline uint32_t Expand16Pixel(uint32_t p, const DDCOLORFORMAT& f)
{
    return 0xFF000000u | Expand16(p, f.nShiftR, f.nMaxR) << 16 | Expand16(p, f.nShiftG, f.nMaxG) << 8
        | Expand16(p, f.nShiftB, f.nMaxB);
}

// Every 16-bit pixel expanded to 0xFFRRGGBB for the current channel layout
// (rebuilt when the layout changes); for layouts the arithmetic below does
// not take.
const uint32_t* Expand16Table()
{
    static std::vector<uint32_t> s_vTable;
    static DDCOLORFORMAT s_Format;
    const DDCOLORFORMAT& f = g_ColorFormat;
    bool same = s_Format.nShiftR == f.nShiftR && s_Format.nShiftG == f.nShiftG && s_Format.nShiftB == f.nShiftB
        && s_Format.nMaxR == f.nMaxR && s_Format.nMaxG == f.nMaxG && s_Format.nMaxB == f.nMaxB;
    // The empty test matters on the first call, when the remembered format could already equal the
    // current one although no table has been built. The returned pointer refers to the shared
    // static table, which is overwritten when the layout changes.
    if (same && !s_vTable.empty())
        return s_vTable.data();
    s_Format = f;
    s_vTable.resize(65536);
    for (uint32_t p = 0; p < 65536; ++p)
        s_vTable[p] = Expand16Pixel(p, f);
    return s_vTable.data();
}

#if defined(__SSE2__)
// A channel of at most 8 bits scaled eight pixels at a time in 16-bit lanes.
// With M = ceil(255 * 2^16 / max), v * 255 / max rounded down is
// (v * M) >> 16 for every v <= max < 256 (the error v * (M - 255 * 2^16 /
// max) / 2^16 stays below 1 / max), and that is v * (M >> 16) plus the high
// half of v * (M & 0xFFFF), each of which fits 16 bits.
struct sChannel16 {
    __m128i shift, mask, mulHi, mulLo;
    explicit sChannel16(int32_t nShift, int32_t nMax)
    {
        // Adding max - 1 before dividing rounds up. For max 31 this gives 539087, split into 8 and
        // 14799. A value of 16 then becomes 16 * 8 + (16 * 14799 >> 16) = 128 + 3 = 131, the same
        // as 16 * 255 / 31 rounded down. An absent channel gets a zero multiplier and mask and so
        // yields 0.
        uint32_t m = nMax > 0 ? (255u * 65536u + uint32_t(nMax) - 1) / uint32_t(nMax) : 0;
        shift = _mm_cvtsi32_si128(nMax > 0 ? nShift : 0);
        mask = _mm_set1_epi16(int16_t(nMax > 0 ? nMax : 0));
        mulHi = _mm_set1_epi16(int16_t(m >> 16));
        mulLo = _mm_set1_epi16(int16_t(uint16_t(m)));
    }
    __m128i operator()(__m128i p) const
    {
        const __m128i v = _mm_and_si128(_mm_srl_epi16(p, shift), mask);
        return _mm_add_epi16(_mm_mullo_epi16(v, mulHi), _mm_mulhi_epu16(v, mulLo));
    }
    // Limits the vector path to layouts for which the multiplier trick is exact. A channel that is
    // absent passes, because the constructor ignores its shift.
    static bool Takes(int32_t nShift, int32_t nMax) { return nMax <= 0 || (nMax < 256 && nShift >= 0 && nShift < 16); }
};

// One row of 16-bit pixels to 0xFFRRGGBB, eight at a time.
void Expand16Row(const uint16_t* s, uint32_t* d, int32_t w, const sChannel16& r, const sChannel16& g,
                 const sChannel16& b, const DDCOLORFORMAT& f)
{
    const __m128i alpha = _mm_set1_epi16(int16_t(0xFF00));
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        // Each 16-bit lane holds green over blue here, and alpha over red in the next value.
        // Interleaving with gb first puts it in the low half of each 32-bit pixel, giving
        // 0xFFRRGGBB.
        const __m128i gb = _mm_or_si128(_mm_slli_epi16(g(p), 8), b(p));
        const __m128i ar = _mm_or_si128(r(p), alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_unpacklo_epi16(gb, ar));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), _mm_unpackhi_epi16(gb, ar));
    }
    // Finishes the up to seven pixels left over with the scalar formula. It must round exactly as
    // the vector code does, or the right edge would differ in colour.
    for (; x < w; ++x)
        d[x] = Expand16Pixel(s[x], f);
}
#endif

} // namespace

namespace {

// A pixel's red and blue bytes traded: 0xAARRGGBB <-> 0xAABBGGRR.
inline uint32_t SwapRedBlue(uint32_t p) { return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16; }

#if defined(__SSE2__)
// Same exchange for four pixels at once; 0x11223344 becomes 0x11443322, with alpha and green
// staying in place.
inline __m128i SwapRedBlue(__m128i p)
{
    const __m128i ag = _mm_set1_epi32(int32_t(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    return _mm_or_si128(_mm_and_si128(p, ag), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                           _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}
#endif

void SwapRedBlueRow(uint32_t* d, int32_t w)
{
    for (int32_t x = 0; x < w; ++x)
        d[x] = SwapRedBlue(d[x]);
}

// One row of 32-bit pixels made opaque, red and blue traded or not.
template <bool kRedLow>
void OpaqueRow(const uint32_t* s, uint32_t* d, int32_t w)
{
    int32_t x = 0;
#if defined(__SSE2__)
    // The source's top byte may hold anything, so it is forced to 255 by OR. The exchange leaves
    // that byte alone, so the order of the two steps does not matter.
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; x + 8 <= w; x += 8) {
        __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
        if constexpr (kRedLow)
            p0 = SwapRedBlue(p0), p1 = SwapRedBlue(p1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(p0, alpha));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), _mm_or_si128(p1, alpha));
    }
#endif
    for (; x < w; ++x)
        d[x] = (kRedLow ? SwapRedBlue(s[x]) : s[x]) | 0xFF000000u;
}

} // namespace

// Writes src as opaque 32-bit pixels, red in the low byte if bRedLow is set. The pitch counts
// pixels, not bytes, because it is added to a uint32_t pointer. The palette is read only at depth
// 8, and any depth other than 8 or 16 is treated as 32.
void DDConvertToArgb(const cPixelBuffer& src, const PALETTEENTRY* pal, uint32_t* out, int32_t pitch, bool bRedLow)
{
    int32_t w = src.nWidth, h = src.nHeight;
    if (src.nDepth == 8) {
        // Channel order is settled once in this table, so the pixel loops need no separate red and
        // blue exchange.
        uint32_t lut[256];
        for (int i = 0; i < 256; ++i) {
            const uint32_t r = pal[i].peRed, b = pal[i].peBlue;
            lut[i] = 0xFF000000u | (bRedLow ? b : r) << 16 | uint32_t(pal[i].peGreen) << 8 | (bRedLow ? r : b);
        }
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* s = src.Row(y);
            uint32_t* d = out + size_t(y) * size_t(pitch);
            int32_t x = 0;
#if defined(__SSE2__)
            // Four looked-up pixels stored at once.
            for (; x + 4 <= w; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                                 _mm_set_epi32(int32_t(lut[s[x + 3]]), int32_t(lut[s[x + 2]]), int32_t(lut[s[x + 1]]),
                                               int32_t(lut[s[x]])));
#endif
            for (; x < w; ++x)
                d[x] = lut[s[x]];
        }
    } else if (src.nDepth == 16) {
        const DDCOLORFORMAT& f = g_ColorFormat;
#if defined(__SSE2__)
        // All three channels must qualify, since one row routine handles them together; otherwise
        // the whole image goes through the lookup table further down.
        if (sChannel16::Takes(f.nShiftR, f.nMaxR) && sChannel16::Takes(f.nShiftG, f.nMaxG)
            && sChannel16::Takes(f.nShiftB, f.nMaxB)) {
            const sChannel16 r(f.nShiftR, f.nMaxR), g(f.nShiftG, f.nMaxG), b(f.nShiftB, f.nMaxB);
            for (int32_t y = 0; y < h; ++y) {
                uint32_t* d = out + size_t(y) * size_t(pitch);
                Expand16Row(reinterpret_cast<const uint16_t*>(src.Row(y)), d, w, r, g, b, f);
                if (bRedLow)
                    SwapRedBlueRow(d, w);
            }
            return;
        }
#endif
        const uint32_t* lut = Expand16Table();
        for (int32_t y = 0; y < h; ++y) {
            const uint16_t* s = reinterpret_cast<const uint16_t*>(src.Row(y));
            uint32_t* d = out + size_t(y) * size_t(pitch);
            for (int32_t x = 0; x < w; ++x)
                d[x] = lut[s[x]];
            if (bRedLow)
                SwapRedBlueRow(d, w);
        }
    } else {
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t* s = reinterpret_cast<const uint32_t*>(src.Row(y));
            uint32_t* d = out + size_t(y) * size_t(pitch);
            if (bRedLow)
                OpaqueRow<true>(s, d, w);
            else
                OpaqueRow<false>(s, d, w);
        }
    }
}

// Puts only the Direct3D device into the lost state; DDTestLoseSurfaces does the same for
// DirectDraw surfaces.
void DDTestLoseDevice(int polls)
{
    if (!g_lpD3DDevice)
        return;
    g_lpD3DDevice->m_bLost = true;
    g_lpD3DDevice->m_nLostPolls = polls;
}

namespace {
// Optional visitor that passes surfaces kept outside the surface table to the function it is
// given.
SurfaceSetVisitor g_TestSurfaceSets;
}

void DDSetTestSurfaceSets(SurfaceSetVisitor sets)
{
    g_TestSurfaceSets = std::move(sets);
}

void DDTestLoseSurfaces()
{
    // Only surfaces with nMemory 0 are marked, so the work surface, created with nMemory 1, would
    // keep its contents.
    auto lose = [](DDSURFACEDATA& sd) {
        if (sd.lpDD && sd.lpDD->lpDDSurface && sd.nMemory == 0)
            sd.lpDD->lpDDSurface->bLost = true;
    };
    lose(g_sdPrimary);
    lose(g_sdBackBuffer);
    for (int i = 0; g_lpSurfaceTable && i < g_nSurfaces; ++i)
        lose(g_lpSurfaceTable[i]);
    if (g_TestSurfaceSets)
        g_TestSurfaceSets(lose);
}

// Rebuilds the Direct3D side after a loss: drop what depended on the device, reset it if asked to,
// then make the textures again. False means the device is not ready yet. The call can then be
// repeated, because released pointers are null and deleting null does nothing.
bool DDRestoreSurface()
{
    if (!g_lpD3DData) {
        ECLogF("DDではDDRestoreSurfaceは未対応");
        return true;
    }
    // Direct3D requires such resources to be gone before a reset, so this comes ahead of the
    // device test. Textures in system memory survive and are left alone.
    for (DDSURFACEDATA* sd : g_lstTextureSurfaces) {
        if (sd->lpDT && !sd->lpDT->bSystemMemory) {
            delete sd->lpDT->lpTexture;
            sd->lpDT->lpTexture = nullptr;
            sd->lpDT->lpSurface = nullptr;
        }
    }
    DDFontsOnLostDevice();
    if (g_sdBackBuffer.lpDT)
        g_sdBackBuffer.lpDT->lpSurface = nullptr;
    int32_t coop = g_lpD3DDevice->TestCooperativeLevel();
    // A device that is not lost (any more) needs no reset, but the textures
    // released above must still be made again.
    if (coop == D3DERR_DEVICENOTRESET) {
        if (g_lpD3DDevice->Reset() != DD_OK)
            return false;
    } else if (coop != DD_OK) {
        return false;
    }
    DDSetRenderState_D3D();
    if (g_sdBackBuffer.lpDT)
        g_sdBackBuffer.lpDT->lpSurface = &g_lpD3DDevice->m_BackBuffer;
    int i = 0;
    for (DDSURFACEDATA* sd : g_lstTextureSurfaces) {
        ECLogF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", i++, sd->szSurfaceType.c_str(),
               U8(sd->szFileName).c_str(), sd->nWidth, sd->nHeight);
        // A texture pointer that is already set means nothing needs rebuilding, and aliases are
        // not given a texture of their own here.
        if (!sd->lpDT || sd->lpDT->bSystemMemory || sd->lpAlias || sd->lpDT->lpTexture)
            continue;
        // A surface with a file name gets its picture back from that file. One with no name, or
        // the name "E", is only made again at its old size, so its picture has to be drawn anew;
        // bRecreated marks both kinds.
        if (sd->szFileName != "E" && !sd->szFileName.empty())
            DDCreateOffScreenFromFile(sd, sd->szFileName, sd->lpDT->bColorKey, 32, sd->nMemory, 0, 0, 0,
                                      sd->nMirrorCellW, sd->nMirrorCellH, 1);
        else
            DDCreateOffScreen(sd, sd->nWidth, sd->nHeight, sd->lpDT->bColorKey, sd->nMemory, 0, 0, 1);
        if (sd->lpDT)
            sd->lpDT->bRecreated = 1;
    }
    DDFontsOnResetDevice();
    return true;
}

// The DirectDraw counterpart of DDRestoreSurface. The primary's lost flag decides whether anything
// is done, and this returns true in every case.
bool DDRestore()
{
    if (g_lpD3DData) {
        ECLogF("D3DではDDRestoreは未対応");
        return true;
    }
    if (!g_sdPrimary.lpDD || !g_sdPrimary.lpDD->lpDDSurface->bLost)
        return true;
    g_sdPrimary.lpDD->lpDDSurface->Restore();
    if (g_sdBackBuffer.lpDD && g_sdBackBuffer.lpDD->lpDDSurface->bLost)
        g_sdBackBuffer.lpDD->lpDDSurface->Restore();
    for (int i = 0; g_lpSurfaceTable && i < g_nSurfaces; ++i) {
        DDSURFACEDATA& sd = g_lpSurfaceTable[i];
        if (!sd.lpDD || !sd.lpDD->lpDDSurface || !sd.lpDD->lpDDSurface->bLost)
            continue;
        sd.lpDD->lpDDSurface->Restore();
        // Restoring returns the memory but not the picture, so surfaces loaded from a file are
        // read again. Those without a file name, or named "E", are not refilled here.
        if (sd.nMemory == 0 && sd.szFileName != "E" && !sd.szFileName.empty())
            DDReloadSurface(&sd, g_nColorDepth);
    }
    // Palette pixels depend on the palette to show the right colours, so the current one is
    // applied again in full.
    if (g_nColorDepth == 8)
        DDSetPaletteEntries(g_PalCurrent, 0, 256);
    return true;
}
