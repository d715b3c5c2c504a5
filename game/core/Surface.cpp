// Surface records: blank surfaces, surfaces loaded from bitmaps (with
// mirrored sprite sheets), texture sizes, reload and release, collections.
#include "game/core/DDraw.h"

#include "common/BmpDecode.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>

// Addresses of the Direct3D surfaces that own a texture; the list does not own the records. A
// surface enters when it is first created, not when it is recreated, and DDFreeSurface takes it
// out, so a record has to be freed before its storage goes away or moves.
std::list<DDSURFACEDATA*> g_lstTextureSurfaces;

// A file name of "E" marks a blank surface: DDLoadSurfaces then uses nWidth and nHeight, which it
// ignores for a bitmap because the file gives the size.
void DDSURFACEINFO::Set(const std::string& file, int32_t colorKey, int32_t memory, int32_t systemMemory,
                        int32_t ddrawOnly, int32_t indexImage, int32_t optional, int32_t mirrorW, int32_t mirrorH,
                        int32_t width, int32_t height)
{
    szFileName = file;
    bColorKey = colorKey;
    nMemory = memory;
    bSystemMemory = systemMemory;
    bDDrawOnly = ddrawOnly;
    bIndexImage = indexImage;
    bOptional = optional;
    nMirrorCellW = mirrorW;
    nMirrorCellH = mirrorH;
    nWidth = width;
    nHeight = height;
}

namespace {

// Asks for the close and returns, so the caller still has to fail on its own.
void ReportOutOfMemory()
{
    ErrorBox("メモリが不足しています！");
    SysRequestClose();
}

// Reads the bitmap behind a stored path, of any kind the decoder knows. An
// over-long or unresolvable path fails like a missing file.
bool LoadImageFile(const std::string& strFile, cBmpImage& img, sBmpSource* source = nullptr)
{
    if (strFile.empty() || strFile.size() > kMaxSurfacePath)
        return false;
    std::optional<std::string> host = ResolveProjectPath(strFile);
    if (!host)
        return false;
    eBmpResult r = DecodeBmpFile(*host, img, source);
    if (r != eBmpResult::Ok) {
        // A missing file is the caller's to report; a damaged one is named
        // here with the reason.
        if (r != eBmpResult::OpenFailed)
            ReportLogEC("%s : %s", U8(strFile).c_str(), BmpResultText(r));
        return false;
    }
    return true;
}

// Alpha is always 0xFF, which lets FillTexture compare the result directly with the opaque key
// colour. Red 255, green 128, blue 0 gives 0xFFFF8000.
uint32_t ImageArgb(const cBmpImage& img, int32_t x, int32_t y)
{
    BMPRGB c = img.Color(x, y);
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Pixel value of an RGB colour on a DirectDraw surface of 16 or 32 bits.
uint32_t PackDDColor(const BMPRGB& c, int32_t depth)
{
    if (depth == 32)
        return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    const DDCOLORFORMAT& f = g_ColorFormat;
    // Each channel is scaled from 0..255 to the format's own maximum, rounding down, and then
    // shifted into place: with a maximum of 31, 255 becomes 31 and 128 becomes 15.
    return ((uint32_t(c.r * f.nMaxR / 255) << f.nShiftR) | (uint32_t(c.g * f.nMaxG / 255) << f.nShiftG)
            | (uint32_t(c.b * f.nMaxB / 255) << f.nShiftB)) & 0xFFFF;
}

// Where pixel x of a strip of cells W wide lands when each cell is mirrored.
inline int32_t MirrorPos(int32_t x, int32_t w) { return w > 0 ? w * (x / w + 1) - (x % w) - 1 : x; }

// Clear works on the device's current target, so the target is swapped in for the call and put
// back afterwards.
void ClearRenderTarget(cPixelBuffer* target, D3DCOLOR color)
{
    cPixelBuffer* prev = g_lpD3DDevice->m_pRenderTarget;
    g_lpD3DDevice->m_pRenderTarget = target;
    g_lpD3DDevice->Clear(nullptr, 0, color);
    g_lpD3DDevice->m_pRenderTarget = prev;
    // A current draw target that has a surface wins over the saved pointer, so drawing goes on
    // there whatever was bound before the clear.
    DDSURFACEDATA* rest = g_lpD3DData->lpDrawTarget;
    if (rest && rest->lpDT && rest->lpDT->lpSurface)
        g_lpD3DDevice->m_pRenderTarget = rest->lpDT->lpSurface;
}

// Serial number and vertex buffer of a new Direct3D surface.
void NumberSurface(D3DTEXTUREDATA& dt)
{
    // DDFreeSurface finds a surface's entry in the texture list by this number, so each new
    // surface needs its own.
    dt.nIndex = g_lpD3DData->nNextSurfaceIndex++;
    dt.lpVB = new cVertexBuffer();
}

// Returns the Direct3D part to its defaults and frees what it owned. lpSurface is not deleted,
// since MakeTexture points it at lpTexture. The serial number and vertex buffer are gone
// afterwards, so NumberSurface follows for surfaces that will get a texture.
void ResetTextureData(D3DTEXTUREDATA& dt, int bSystemMemory, int bColorKey)
{
    delete dt.lpTexture;
    delete dt.lpSystemSurface;
    delete dt.lpVB;
    dt = D3DTEXTUREDATA();
    dt.bSystemMemory = bSystemMemory;
    dt.bColorKey = bColorKey == 1;
}

// Creates the 32-bit texture at the adjusted size and records that size in nTexWidth and
// nTexHeight; the callers store the image's own size in nWidth and nHeight.
void MakeTexture(DDSURFACEDATA* lpSD, int32_t texW, int32_t texH, bool bRecreate)
{
    D3DTEXTUREDATA& dt = *lpSD->lpDT;
    // The callers set bRenderTarget to 1 before this call; a new system-memory texture takes it
    // back here, so it is not cleared as a target later.
    if (dt.bSystemMemory && !bRecreate)
        dt.bRenderTarget = 0;
    dt.lpTexture = new cPixelBuffer();
    dt.lpTexture->Create(texW, texH, 32);
    dt.lpSurface = dt.lpTexture;
    dt.d3dsd.Width = texW;
    dt.d3dsd.Height = texH;
    // Textures outside system memory also get a system copy of the same size. A recreate keeps the
    // copy made the first time.
    if (!dt.bSystemMemory && !bRecreate) {
        delete dt.lpSystemSurface;
        dt.lpSystemSurface = new cPixelBuffer();
        dt.lpSystemSurface->Create(texW, texH, 32);
    }
    lpSD->nTexWidth = texW;
    lpSD->nTexHeight = texH;
}

// Makes a blank Direct3D surface. A recreate keeps the type, name, serial number, vertex buffer
// and list entry of the first creation and replaces only the texture and the sizes.
bool CreateOffScreenD3D(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory,
                        int bSystemMemory, int bDDrawOnly, int bRecreate)
{
    D3DTEXTUREDATA& dt = *lpSD->lpDT;
    if (!bRecreate) {
        lpSD->szSurfaceType = "OffScreen";
        lpSD->szFileName = "E";
        ResetTextureData(dt, bSystemMemory, bColorKey);
        if (!bDDrawOnly)
            NumberSurface(dt);
    }
    dt.bRenderTarget = 1;
    // A DirectDraw-only surface has no texture in this mode: its sizes are recorded and the call
    // counts as a success.
    if (bDDrawOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->nMemory = nMemory;
        return true;
    }
    int32_t w = nWidth, h = nHeight;
    DDAdjustTextureSize(&w, &h);
    // An oversized texture is only logged and creation goes on; just a size of zero or less, after
    // the adjustment, makes the call fail.
    if (!DDCheckTextureSize(w, h))
        ReportLogEC("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
    if (w <= 0 || h <= 0)
        return false;
    MakeTexture(lpSD, w, h, bRecreate);
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    lpSD->nMemory = nMemory;
    // A system-memory texture is no render target: it starts transparent.
    if (dt.bRenderTarget)
        ClearRenderTarget(dt.lpSurface, g_lpD3DData->dwKeyOpaque);
    // A recreated surface is in the list already; a second push would enter it twice.
    if (!bRecreate)
        g_lstTextureSurfaces.push_back(lpSD);
    return true;
}

bool CreateOffScreenDD(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory)
{
    // Sizes are refused before the old pixel buffer is deleted, so a refused call leaves the
    // surface as it was.
    if (nWidth <= 0 || nHeight <= 0 || !g_lpDD)
        return false;
    delete lpSD->lpDD->lpDDSurface;
    lpSD->lpDD->lpDDSurface = new cPixelBuffer();
    cPixelBuffer& s = *lpSD->lpDD->lpDDSurface;
    s.Create(nWidth, nHeight, g_lpDD->nDepth);
    if (bColorKey == 1) {
        s.bHasColorKey = true;
        s.dwColorKey = g_dwColorKey;
    }
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMemory = nMemory ? 1 : 0;
    DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
    return true;
}

// The texels of a bitmap at the top left of a texture; texels of the
// transparent colour (dwKeyOpaque) become transparent black.
void FillTexture(cPixelBuffer& tex, const cBmpImage& img)
{
    // ImageArgb gives opaque colours, so the key must be the opaque form for the comparison to
    // match.
    D3DCOLOR key = g_lpD3DData->dwKeyOpaque;
    // Only the part common to both is written. A 100x60 bitmap in a 128x64 texture leaves the
    // columns from 100 and the rows from 60 as Create made them.
    int32_t w = std::min(img.m_nWidth, tex.nWidth), h = std::min(img.m_nHeight, tex.nHeight);
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* d = reinterpret_cast<uint32_t*>(tex.Row(y));
        for (int32_t x = 0; x < w; ++x) {
            uint32_t c = ImageArgb(img, x, y);
            d[x] = c == key ? 0 : c;
        }
    }
}

// Makes a Direct3D surface from a bitmap and returns 0, or 8 when the image cannot be read. The
// type, name and serial number are set before the file is read, so a failed load leaves them in
// the record without a texture.
int CreateFromFileD3D(DDSURFACEDATA* lpSD, const std::string& strFile, int bColorKey, int nDepth, int nMemory,
                      int bSystemMemory, int bDDrawOnly, int bIndexImage, int nMirrorCellW, int nMirrorCellH,
                      int bRecreate)
{
    D3DTEXTUREDATA& dt = *lpSD->lpDT;
    if (!bRecreate) {
        lpSD->szSurfaceType = "OffScreenFromFile";
        lpSD->szFileName = strFile;
        ResetTextureData(dt, bSystemMemory, bColorKey);
        if (!bDDrawOnly)
            NumberSurface(dt);
    }
    cBmpImage img;
    if (!LoadImageFile(strFile, img)) {
        // An empty name still fails with 8 but writes no log line.
        if (!strFile.empty())
            ReportLogEC("LoadImage Err %s", U8(strFile).c_str());
        return 8;
    }
    dt.bRenderTarget = 1;
    if (bDDrawOnly) {
        lpSD->nWidth = lpSD->nTexWidth = img.m_nWidth;
        lpSD->nHeight = lpSD->nTexHeight = img.m_nHeight;
    } else {
        int32_t w = img.m_nWidth, h = img.m_nHeight;
        DDAdjustTextureSize(&w, &h);
        if (!DDCheckTextureSize(w, h))
            ReportLogEC("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", U8(strFile).c_str());
        MakeTexture(lpSD, w, h, bRecreate);
        FillTexture(*dt.lpTexture, img);
        lpSD->nWidth = img.m_nWidth;
        lpSD->nHeight = img.m_nHeight;
        if (nMirrorCellW || nMirrorCellH) {
            // The mirror step needs an unmirrored source. The bitmap is loaded again into a
            // temporary surface with cell sizes of 0, which also ends the recursion here.
            DDSURFACEDATA temp;
            DDCreateOffScreenFromFile(&temp, strFile, bColorKey, nDepth, nMemory, dt.bSystemMemory, 0, bIndexImage, 0,
                                      0, 0);
            DDCreateMirror_D3D(lpSD, &temp, nMirrorCellW, nMirrorCellH);
            // Creating temp put its address into g_lstTextureSurfaces; the release takes it out
            // before temp leaves scope.
            DDReleaseSurface(&temp);
        }
        if (!bRecreate)
            g_lstTextureSurfaces.push_back(lpSD);
    }
    lpSD->nMirrorCellW = nMirrorCellW;
    lpSD->nMirrorCellH = nMirrorCellH;
    lpSD->nMemory = nMemory;
    return 0;
}

// The bitmap is decoded here for its size, which the blank surface needs, and again by
// DDLoadBmpToSurface for its pixels. Returns 4 when the surface cannot be made and 8 when the
// image cannot be read or copied, the codes DDCheckResult names.
int CreateFromFileDD(DDSURFACEDATA* lpSD, const std::string& strFile, int bColorKey, int nDepth, int nMemory,
                     int bIndexImage, int nMirrorCellW, int nMirrorCellH)
{
    cBmpImage img;
    if (!LoadImageFile(strFile, img)) {
        ECLog(U8(strFile).c_str());
        return 8;
    }
    if (!DDCreateOffScreen(lpSD, img.m_nWidth, img.m_nHeight, bColorKey, nMemory, 0, 0, 0))
        return 4;
    if (!DDLoadBmpToSurface(lpSD, strFile, nDepth, bIndexImage, nMirrorCellW, nMirrorCellH))
        return 8;
    lpSD->nWidth = lpSD->nTexWidth = img.m_nWidth;
    lpSD->nHeight = lpSD->nTexHeight = img.m_nHeight;
    lpSD->nMirrorCellW = nMirrorCellW;
    lpSD->nMirrorCellH = nMirrorCellH;
    lpSD->szFileName = strFile;
    // Replaces the 0 or 1 that CreateOffScreenDD stored with the caller's own value.
    lpSD->nMemory = nMemory;
    return 0;
}

// Copies the image into a locked DirectDraw surface, each cell mirrored when
// cell sizes are given; pixels that would land outside the image or the
// surface are skipped.
bool CopyImageToSurface(cPixelBuffer& s, const cBmpImage& img, int nDepth, int cellW, int cellH)
{
    // An 8-bit screen takes the bitmap's bytes as palette indices; a bitmap
    // of another depth has none to give.
    if (nDepth == 8 && img.m_nBits != 8)
        return false;
    // The limit applies to the mirrored position, so an incomplete last cell is lost: in an image
    // 70 wide with cells of 32, pixels 64 to 69 would land on 95 down to 90 and are skipped.
    int32_t w = std::min(img.m_nWidth, s.nWidth), h = std::min(img.m_nHeight, s.nHeight);
    for (int32_t y = 0; y < img.m_nHeight; ++y) {
        int32_t dy = MirrorPos(y, cellH);
        if (dy >= h || y >= img.m_nHeight)
            continue;
        const uint8_t* row = img.Row(y);
        for (int32_t x = 0; x < img.m_nWidth; ++x) {
            // With cells of 32, x 0 lands on 31 and x 33 on 62: the order is reversed inside the
            // cell and the cell stays in place. A cell size of 0 leaves x unchanged.
            int32_t dx = MirrorPos(x, cellW);
            if (dx >= w)
                continue;
            uint32_t v = nDepth == 8 ? row[x] : PackDDColor(img.Color(x, y), s.nDepth);
            s.SetPixel(dx, dy, v);
        }
    }
    return true;
}

// At 16 bits: the palette index of every pixel, the first entry whose 16-bit
// form equals it (0 when none does).
bool BuildIndexImage(DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD, 16)) {
        ReportOutOfMemory();
        return false;
    }
    uint16_t forms[256];
    // The comparison uses g_PalLoaded as it is now, so the palette has to be loaded before an
    // index image is built.
    for (int i = 0; i < 256; ++i)
        forms[i] = PalEntryToPixel(&g_PalLoaded[i]);
    // The pitch counts 16-bit pixels here, as the indexing below shows. The index image uses the
    // same pitch, and its padding stays 0 because the array is zero-initialised.
    size_t n = size_t(lpSD->nHeight) * size_t(lock.m_nPitch);
    lpSD->lpDD->lpIndexImage = new uint8_t[n]();
    const uint16_t* bits = static_cast<const uint16_t*>(lock.m_lpBits);
    for (int32_t y = 0; y < lpSD->nHeight; ++y)
        for (int32_t x = 0; x < lpSD->nWidth; ++x) {
            uint16_t p = bits[size_t(y) * size_t(lock.m_nPitch) + size_t(x)];
            // Entries that differ in 24 bits can share one 16-bit form; the search stops at the
            // lowest index.
            const uint16_t* hit = std::find(forms, forms + 256, p);
            lpSD->lpDD->lpIndexImage[size_t(y) * size_t(lock.m_nPitch) + size_t(x)] =
                hit == forms + 256 ? 0 : uint8_t(hit - forms);
        }
    return true;
}

} // namespace

// Gives the record the part for the current mode, Direct3D or DirectDraw. A part that exists is
// kept, so repeated calls are harmless.
void DDAllocSurfaceParts(DDSURFACEDATA* lpSD)
{
    if (g_bUseD3D) {
        if (!lpSD->lpDT)
            lpSD->lpDT = new D3DTEXTUREDATA();
    } else if (!lpSD->lpDD) {
        lpSD->lpDD = new DDRAWSURFACEDATA();
    }
}

// Fits a size to the texture limits of the Direct3D device; without one the size stays as it is.
// The square rule comes last: 640x480 becomes 1024x512 under the power-of-two rule and 1024x1024
// when both apply.
void DDAdjustTextureSize(int32_t* lpWidth, int32_t* lpHeight)
{
    if (!g_lpD3DData)
        return;
    auto pow2 = [](int32_t v) {
        if (v > 0 && (v & (v - 1)) == 0)
            return v;
        // The loop finds the highest power of two not above v, and the return doubles it: 640
        // gives 512 and then 1024. Exact powers have returned already; zero and negative sizes
        // give 2.
        uint32_t u = uint32_t(v), high = 1;
        while (u >>= 1)
            high <<= 1;
        return v <= 0 ? 2 : int32_t(high * 2);
    };
    if (g_lpD3DData->bPow2)
        *lpWidth = pow2(*lpWidth), *lpHeight = pow2(*lpHeight);
    if (g_lpD3DData->bSquare)
        *lpWidth = *lpHeight = std::max(*lpWidth, *lpHeight);
}

// Both sides are tested even if the first fails, so each one over the limit gets its own log line.
// In this file a false result leads to a warning and does not stop the creation.
bool DDCheckTextureSize(int32_t nWidth, int32_t nHeight)
{
    if (!g_lpD3DData)
        return true;
    bool ok = true;
    if (uint32_t(nWidth) > g_lpD3DData->d3dCaps.MaxTextureWidth) {
        ReportLogEC("このビデオカードでは横幅%dを超える画像はサポートされていません！",
                    int(g_lpD3DData->d3dCaps.MaxTextureWidth));
        ok = false;
    }
    if (uint32_t(nHeight) > g_lpD3DData->d3dCaps.MaxTextureHeight) {
        ReportLogEC("このビデオカードでは縦幅%dを超える画像はサポートされていません！",
                    int(g_lpD3DData->d3dCaps.MaxTextureHeight));
        ok = false;
    }
    return ok;
}

bool DDCreateOffScreen(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nMemory, int bSystemMemory,
                       int bDDrawOnly, int bRecreate)
{
    // Has to be read before DDAllocSurfaceParts, which fills in the missing part. It separates
    // parts made by this call from those the caller already had, which survive a failure.
    const bool fresh = g_bUseD3D ? !lpSD->lpDT : !lpSD->lpDD;
    DDAllocSurfaceParts(lpSD);
    const bool made = g_bUseD3D ? g_lpD3DData && CreateOffScreenD3D(lpSD, nWidth, nHeight, bColorKey, nMemory,
                                                                    bSystemMemory, bDDrawOnly, bRecreate)
                                : CreateOffScreenDD(lpSD, nWidth, nHeight, bColorKey, nMemory);
    // A surface that could not be made keeps no parts this call gave it: the
    // caller never releases a surface it was told does not exist.
    if (!made && fresh)
        DDFreeSurface(lpSD);
    return made;
}

// Returns 0 on success, 4 when no surface can be made and 8 when the image fails. Unlike
// DDCreateOffScreen it leaves the parts it allocated in place after a failure, so the record still
// needs DDReleaseSurface.
int DDCreateOffScreenFromFile(DDSURFACEDATA* lpSD, const std::string& strFile, int bColorKey, int nDepth,
                              int nMemory, int bSystemMemory, int bDDrawOnly, int bIndexImage, int nMirrorCellW,
                              int nMirrorCellH, int bRecreate)
{
    DDAllocSurfaceParts(lpSD);
    if (g_bUseD3D) {
        if (!g_lpD3DData)
            return 4;
        return CreateFromFileD3D(lpSD, strFile, bColorKey, nDepth, nMemory, bSystemMemory, bDDrawOnly, bIndexImage,
                                 nMirrorCellW, nMirrorCellH, bRecreate);
    }
    return CreateFromFileDD(lpSD, strFile, bColorKey, nDepth, nMemory, bIndexImage, nMirrorCellW, nMirrorCellH);
}

// Codes 4, 8 and 9 are failures and are logged by name; any other value, 0 included, passes as
// success.
bool DDCheckResult(int nCode)
{
    const char* name = nCode == 4 ? "CREATESURFACE_ERR" : nCode == 8 ? "LOADIMAGE_ERR" : nCode == 9 ? "SETCOLORKEY_ERR"
                                                                                                      : nullptr;
    if (!name)
        return true;
    ECLog(name);
    return false;
}

// Loads the listed slots in order, with the same index into lpTable and g_lpSurfaceInfo. Indices
// out of range are skipped. The first failure of a slot that is not optional ends the call,
// leaving the slots before it loaded and those after it untouched.
bool DDLoadSurfaces(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount)
{
    for (int k = 0; k < nCount; ++k) {
        int i = lpIndices[k];
        if (i < 0 || i >= g_nSurfaces || !g_lpSurfaceInfo)
            continue;
        DDSURFACEDATA* sd = &lpTable[i];
        // The old parts and their texture list entry must go first; otherwise the new creation
        // would enter the same record a second time.
        DDReleaseSurface(sd);
        const DDSURFACEINFO& si = g_lpSurfaceInfo[i];
        if (si.szFileName == "E") {
            if (!DDCreateOffScreen(sd, si.nWidth, si.nHeight, si.bColorKey, si.nMemory, si.bSystemMemory,
                                   si.bDDrawOnly, 0)
                && !si.bOptional) {
                ReportOutOfMemory();
                return false;
            }
            continue;
        }
        int r = DDCreateOffScreenFromFile(sd, si.szFileName, si.bColorKey, g_nColorDepth, si.nMemory,
                                          si.bSystemMemory, si.bDDrawOnly, si.bIndexImage, si.nMirrorCellW,
                                          si.nMirrorCellH, 0);
        // DDCheckResult stands first so that the failure of an optional surface is logged too,
        // although it does not stop the load.
        if (!DDCheckResult(r) && !si.bOptional) {
            ErrorBoxF("%s の読み込みに失敗！", U8(si.szFileName).c_str());
            return false;
        }
    }
    return true;
}

// Reads a bitmap into an existing DirectDraw surface; in Direct3D mode it does nothing and returns
// true. An unreadable file, a missing surface or a wrong depth fails before the record is changed.
bool DDLoadBmpToSurface(DDSURFACEDATA* lpSD, const std::string& strFile, int nDepth, int bIndexImage,
                        int nMirrorCellW, int nMirrorCellH)
{
    if (g_bUseD3D || strFile.empty())
        return true;
    cBmpImage img;
    sBmpSource source;
    if (!LoadImageFile(strFile, img, &source) || !lpSD->lpDD || !lpSD->lpDD->lpDDSurface)
        return false;
    cPixelBuffer& s = *lpSD->lpDD->lpDDSurface;
    // The indices of an 8-bit file (stored or run-length coded) are copied as
    // they are; other depths have no indices to give.
    if (nDepth == 8 && source.nBits != 8) {
        ReportLogEC("%s : an 8-bit screen takes 8-bit bitmaps only", U8(strFile).c_str());
        return false;
    }
    // A lost surface cannot be locked: nothing is copied, as with a failed
    // lock.
    if (!s.bLost)
        CopyImageToSurface(s, img, s.nDepth, nMirrorCellW, nMirrorCellH);
    // The record is updated even when a lost surface took no pixels: DDReloadSurface reads the
    // file name and cell sizes from it later.
    lpSD->nWidth = img.m_nWidth;
    lpSD->nHeight = img.m_nHeight;
    lpSD->nMirrorCellW = nMirrorCellW;
    lpSD->nMirrorCellH = nMirrorCellH;
    lpSD->szFileName = strFile;
    // The old index image belongs to the previous pixels. It is freed before BuildIndexImage,
    // which stores a new array without looking at the pointer.
    delete[] lpSD->lpDD->lpIndexImage;
    lpSD->lpDD->lpIndexImage = nullptr;
    if (bIndexImage && nDepth == 16)
        return BuildIndexImage(lpSD);
    return true;
}

bool DDCreateMirror_D3D(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, int nCellW, int nCellH)
{
    // Only horizontal mirroring is done here: without a cell width, or with a cell height, the
    // destination keeps its image and the call still returns true.
    if (nCellW == 0 || nCellH != 0 || !g_lpD3DData || !lpDest->lpDT || !lpDest->lpDT->lpSurface)
        return true;
    // Wipes the unmirrored image that FillTexture put there, so columns outside the whole cells
    // end up transparent.
    ClearRenderTarget(lpDest->lpDT->lpSurface, g_lpD3DData->dwKeyTransparent);
    // Each cell is read from its right edge with a negative width, which flips it. With cells of
    // 32, cell 1 goes to x 32 from source x 64 leftwards; a width of 70 gives two cells.
    for (int c = 0; c < lpSrc->nWidth / nCellW; ++c)
        DDStretchBlt(lpDest, c * nCellW, 0, nCellW, lpSrc->nHeight, lpSrc, c * nCellW + nCellW, 0, -nCellW,
                     lpSrc->nHeight, 0);
    return true;
}

bool DDReloadSurface(DDSURFACEDATA* lpSD, int nDepth)
{
    if (g_bUseD3D)
        return true;
    // An index image is asked for again only if the surface has one now.
    return DDLoadBmpToSurface(lpSD, lpSD->szFileName, nDepth, lpSD->lpDD && lpSD->lpDD->lpIndexImage,
                              lpSD->nMirrorCellW, lpSD->nMirrorCellH);
}

// In Direct3D mode the call returns true without writing *lpbLarger, so the caller sets it
// beforehand. An unreadable file gives 0 there and false.
bool DDCheckBmpSize(int* lpbLarger, const std::string& strFile, int nMaxW, int nMaxH)
{
    if (g_bUseD3D)
        return true;
    *lpbLarger = 0;
    cBmpImage img;
    if (!LoadImageFile(strFile, img))
        return false;
    *lpbLarger = img.m_nWidth > nMaxW || img.m_nHeight > nMaxH;
    return true;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD) { DDFreeSurface(lpSD); }

// Frees the parts of either mode and nulls their pointers, so a second call does nothing. The
// record itself and its lpAlias stay.
void DDFreeSurface(DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return;
    if (D3DTEXTUREDATA* dt = lpSD->lpDT) {
        // A slot with an alias does not delete the texture, system copy or vertex buffer; only its
        // own D3DTEXTUREDATA goes.
        if (!lpSD->lpAlias) {
            // lpSurface is the texture's own level or the device's back
            // buffer: neither is freed through it.
            delete dt->lpTexture;
            delete dt->lpSystemSurface;
            delete dt->lpVB;
            int32_t index = dt->nIndex;
            // Must run before dt is deleted, because the test reads the serial number through each
            // listed record, this one included.
            g_lstTextureSurfaces.remove_if(
                [index](DDSURFACEDATA* sd) { return sd->lpDT && sd->lpDT->nIndex == index; });
        }
        delete dt;
        lpSD->lpDT = nullptr;
    }
    if (DDRAWSURFACEDATA* dd = lpSD->lpDD) {
        delete dd->lpDDSurface;
        delete[] dd->lpIndexImage;
        delete dd;
        lpSD->lpDD = nullptr;
    }
}

void DDReleaseSurfaceVector(std::vector<DDSURFACEDATA>& v)
{
    for (DDSURFACEDATA& sd : v)
        DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(std::list<DDSURFACEDATA>& l)
{
    for (DDSURFACEDATA& sd : l)
        DDReleaseSurface(&sd);
}

namespace {

// Holds no name or size, so the info entry of a collection surface cannot tell how large it is;
// that is in the surface record.
DDSURFACEINFO CollectionInfo(int bColorKey, int nMemory, int bSystemMemory, int bDDrawOnly)
{
    DDSURFACEINFO si;
    si.Set("", bColorKey, nMemory, bSystemMemory, bDDrawOnly, 0, 0, 0, 0, 0, 0);
    return si;
}

} // namespace

bool DDAddOffScreen(std::vector<DDSURFACEDATA>& vSD, std::vector<DDSURFACEINFO>& vSI, int nWidth, int nHeight,
                    int bColorKey, int nMemory, int bSystemMemory, int bDDrawOnly)
{
    // A vector that grows moves its records; the texture list holds their
    // addresses, so it is pointed at the new places.
    std::vector<DDSURFACEDATA*> old;
    for (DDSURFACEDATA& sd : vSD)
        old.push_back(&sd);
    vSD.emplace_back();
    // Where the vector did not have to move, old and new addresses are equal and the replacement
    // changes nothing.
    for (size_t i = 0; i < old.size(); ++i)
        std::replace(g_lstTextureSurfaces.begin(), g_lstTextureSurfaces.end(), old[i], &vSD[i]);
    vSI.push_back(CollectionInfo(bColorKey, nMemory, bSystemMemory, bDDrawOnly));
    // When creation fails both new entries stay, so the two vectors keep matching positions.
    return DDCreateOffScreen(&vSD.back(), nWidth, nHeight, bColorKey, nMemory, bSystemMemory, bDDrawOnly, 0);
}

// List nodes keep their addresses as the list grows, so no pointer in the texture list needs
// changing.
bool DDAddOffScreenList(std::list<DDSURFACEDATA>& lSD, std::list<DDSURFACEINFO>& lSI, int nWidth, int nHeight,
                        int bColorKey, int nMemory, int bSystemMemory, int bDDrawOnly)
{
    lSD.emplace_back();
    lSI.push_back(CollectionInfo(bColorKey, nMemory, bSystemMemory, bDDrawOnly));
    return DDCreateOffScreen(&lSD.back(), nWidth, nHeight, bColorKey, nMemory, bSystemMemory, bDDrawOnly, 0);
}

bool DDRemoveOffScreen(std::list<DDSURFACEDATA>& lSD, std::list<DDSURFACEINFO>& lSI, DDSURFACEDATA* lpSD)
{
    auto it = lSD.begin();
    size_t p = 0;
    // p counts along, since the matching info entry is found only by its position.
    while (it != lSD.end() && &*it != lpSD)
        ++it, ++p;
    if (it == lSD.end())
        return false;
    // Released while the node still exists: the texture list points at it until then.
    DDReleaseSurface(&*it);
    lSD.erase(it);
    if (p < lSI.size())
        lSI.erase(std::next(lSI.begin(), long(p)));
    return true;
}

void DDSetTableAliases()
{
    g_sdTable[3].lpAlias = &g_sdTable[2];
    // Slots 22 to 39 become aliases of slots 4 to 21, in the same order.
    for (int k = 0; k <= 17; ++k)
        g_sdTable[22 + k].lpAlias = &g_sdTable[4 + k];
    g_sdTable[41].lpAlias = &g_sdTable[40];
    g_sdTable[44].lpAlias = &g_sdTable[43];
    g_sdTable[68].lpAlias = &g_sdTable[67];
}
