// Blits, stretched blits, fills, palette numbers to pixels, surface locks.
#include "game/core/DDraw.h"

#include "common/FarPixels.h"
#include "common/Log.h"
#include "common/MessageBox.h"

#include <algorithm>

namespace {

// The error box that only shows while error-check logging is on.
void DebugErrorBox(const char* text)
{
    if (IsECLogEnabled())
        ErrorBox(text);
}

// Null both for a null surface and for one without DirectDraw data, so callers need to test only
// the returned pointer.
cPixelBuffer* DDBuffer(DDSURFACEDATA* sd) { return sd && sd->lpDD ? sd->lpDD->lpDDSurface : nullptr; }

// The primary surface is the screen: whatever lands on it is shown.
void ShowIfPrimary(DDSURFACEDATA* lpDest, int32_t result)
{
    if (lpDest == &g_sdPrimary && result == DD_OK)
        DDShowSurface(&g_sdPrimary);
}

// Drawing helpers point the device at their own destination; this puts back the surface of
// lpDrawTarget. If that one has no device surface, the helper's target stays set.
void RestoreRenderTarget()
{
    DDSURFACEDATA* rest = g_lpD3DData->lpDrawTarget;
    if (rest && rest->lpDT && rest->lpDT->lpSurface)
        g_lpD3DDevice->m_pRenderTarget = rest->lpDT->lpSurface;
}

// A rectangle from a corner and a size, pixels. The corner and the size may
// be any value a file holds: each is kept within kFarPixels, so that the
// rectangle's sides and its width and height fit an int.
RECT SizedRect(int x, int y, int w, int h)
{
    x = FarClamp(x), y = FarClamp(y);
    return RECT{x, y, x + FarClamp(w), y + FarClamp(h)};
}

// Copies (scaling by the nearest pixel) rcSrc of lpSrc to rcDest of lpDest
// through locks, leaving out key pixels with flag 1; for surfaces the
// device cannot draw (system memory).
void SoftwareCopy32(DDSURFACEDATA* lpDest, const RECT& rcDest, DDSURFACEDATA* lpSrc, const RECT& rcSrc,
                    uint32_t dwFlags)
{
    const int x = rcDest.left, y = rcDest.top;
    const int nWidth = rcDest.right - rcDest.left, nHeight = rcDest.bottom - rcDest.top;
    const int srcX = rcSrc.left, srcY = rcSrc.top;
    const int srcWidth = rcSrc.right - rcSrc.left, srcHeight = rcSrc.bottom - rcSrc.top;
    cSurfaceLock dl, sl;
    if (!dl.Lock(lpDest, 32))
        return;
    // A surface cannot be copied onto itself here: the second lock finds the buffer already
    // locked, and nothing is written.
    if (!sl.Lock(lpSrc, 32))
        return;
    uint32_t* d = static_cast<uint32_t*>(dl.m_lpBits);
    const uint32_t* s = static_cast<const uint32_t*>(sl.m_lpBits);
    uint32_t key = g_lpD3DData->dwKeyTransparent;
    bool bKey = dwFlags == 1;
    bool same = nWidth == srcWidth && nHeight == srcHeight;
    // Source pixels per destination pixel: 10 columns stretched to 20 give rx = 0.5, so column 7
    // reads source column 3. A zero width or height gives no usable ratio, but then the loops
    // reach no pixel.
    float rx = float(srcWidth) / float(nWidth), ry = float(srcHeight) / float(nHeight);
    for (int r = 0; r < nHeight; ++r) {
        int dy = y + r;
        int sy = same ? srcY + r : int(float(r) * ry) + srcY;
        // Both surfaces are checked per row and per pixel instead of clipping the rectangles
        // first, so a part that hangs over an edge does not change the scale of the rest.
        if (dy < 0 || dy >= lpDest->nHeight || sy < 0 || sy >= lpSrc->nHeight)
            continue;
        for (int c = 0; c < nWidth; ++c) {
            int dx = x + c;
            int sx = same ? srcX + c : int(float(c) * rx) + srcX;
            if (dx < 0 || dx >= lpDest->nWidth || sx < 0 || sx >= lpSrc->nWidth)
                continue;
            // m_nPitch counts pixels, not bytes, because both locks were taken at 32 bits.
            uint32_t p = s[size_t(sy) * size_t(sl.m_nPitch) + size_t(sx)];
            if (!bKey || p != key)
                d[size_t(dy) * size_t(dl.m_nPitch) + size_t(dx)] = p;
        }
    }
    sl.Unlock();
    dl.Unlock();
}

// The Direct3D half of DDStretchBlt. It redirects both surfaces, then either copies through locks
// when one of them is in system memory, or draws the source as a textured quad into the
// destination's device surface.
int32_t StretchBltD3D(DDSURFACEDATA* lpDest, const RECT& rcDest, DDSURFACEDATA* lpSrc, const RECT& rcSrc,
                      uint32_t dwFlags)
{
    const int x = rcDest.left, y = rcDest.top;
    const int nWidth = rcDest.right - rcDest.left, nHeight = rcDest.bottom - rcDest.top;
    const int srcX = rcSrc.left, srcY = rcSrc.top;
    const int srcWidth = rcSrc.right - rcSrc.left, srcHeight = rcSrc.bottom - rcSrc.top;
    D3DDEVICEDATA& d = *g_lpD3DData;
    DDResolveAlias(&lpDest);
    DDResolveAlias(&lpSrc);
    // While bCopying is set, the surfaces passed in are ignored: the copy goes from the virtual
    // back buffer to the back buffer. Otherwise aliases, already resolved above, are followed by
    // the draw-target redirection.
    if (d.bCopying) {
        lpDest = &g_sdBackBuffer;
        lpSrc = &g_sdVirBackBuffer;
    } else {
        DDGetDrawTarget(&lpDest);
        DDGetDrawTarget(&lpSrc);
    }
    D3DTEXTUREDATA* dt = lpDest->lpDT;
    D3DTEXTUREDATA* st = lpSrc->lpDT;
    if (!dt || !st)
        return D3DERR_INVALIDCALL;
    if (dt->bSystemMemory || st->bSystemMemory) {
        SoftwareCopy32(lpDest, rcDest, lpSrc, rcSrc, dwFlags);
        return DD_OK;
    }
    // A destination that is no render target, or a source without texture or vertex buffer, draws
    // nothing yet reports success.
    if (!dt->bRenderTarget || !dt->lpSurface || !st->lpVB || !st->lpTexture)
        return DD_OK;
    cVertexBuffer& vb = *st->lpVB;
    if (vb.bLockFails)
        return DD_OK;
    // The quad goes into the source surface's own vertex buffer. The colour set by DDSetDrawColor
    // is handed over here; the texture stage below combines it with the texture as D3DTA_DIFFUSE.
    SetQuad(vb, float(x), float(y), float(nWidth), float(nHeight), float(srcX), float(srcY), float(srcWidth),
            float(srcHeight), lpSrc->nTexWidth, lpSrc->nTexHeight, d.dwDrawColor);
    DDBeginScene();
    cSoftDevice& dev = *g_lpD3DDevice;
    dev.m_pRenderTarget = dt->lpSurface;
    if (dwFlags == 0 && st->bColorKey) {
        // An opaque copy reproduces the transparent colour: visible on the
        // screen, transparent again in a texture.
        RECT rc = rcDest;
        dev.Clear(&rc, 1, lpDest == &g_sdBackBuffer ? d.dwKeyOpaque : d.dwKeyTransparent);
    }
    // With the default state, D3DTOP_MODULATE by a white draw colour leaves the texture's colours
    // as they are, and D3DTOP_SELECTARG1 takes the alpha from the texture alone.
    dev.m_Stage = sTextureStage{d.dwColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, d.dwAlphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    dev.m_pTexture = st->lpTexture;
    dev.m_pStream = &vb;
    // The result is kept so that the render target is put back after a failed draw as well.
    int32_t r = dev.DrawQuad();
    RestoreRenderTarget();
    return r;
}

// The DirectDraw half of DDStretchBlt. The destination is clipped to its surface, and the source
// loses the matching share, converted by the scale, before SoftBlt does the stretching.
int32_t StretchBltDD(DDSURFACEDATA* lpDest, const RECT& rcDest, DDSURFACEDATA* lpSrc, const RECT& rcSrc,
                     uint32_t dwFlags)
{
    const int x = rcDest.left, y = rcDest.top;
    const int nWidth = rcDest.right - rcDest.left, nHeight = rcDest.bottom - rcDest.top;
    const int srcWidth = rcSrc.right - rcSrc.left, srcHeight = rcSrc.bottom - rcSrc.top;
    // Must come before the scales, which divide by the destination size.
    if (nWidth <= 0 || nHeight <= 0)
        return DD_OK;
    cPixelBuffer* dst = DDBuffer(lpDest);
    cPixelBuffer* src = DDBuffer(lpSrc);
    if (!dst || !src)
        return D3DERR_INVALIDCALL;
    // Taken from the uncut sizes, so the cuts below do not alter the ratio used to convert
    // destination pixels to source pixels.
    double scaleX = double(srcWidth) / nWidth, scaleY = double(srcHeight) / nHeight;
    RECT rs = rcSrc;
    RECT rd = rcDest;
    // A negative source corner is cut off without moving the destination, as in DDBlt.
    rs.left = std::max(rs.left, 0);
    rs.top = std::max(rs.top, 0);
    if (rs.right - rs.left > lpSrc->nWidth)
        rs.right = lpSrc->nWidth;
    if (rs.bottom - rs.top > lpSrc->nHeight)
        rs.bottom = lpSrc->nHeight;
    // x is negative, so subtracting moves the source edge to the right. With 50 source columns on
    // 100 and x = -20, scaleX is 0.5 and the source starts 10 columns later.
    if (x < 0) {
        rs.left -= int(x * scaleX);
        rd.left = 0;
    }
    // The overhang on the far side, scaled likewise: x = 600 with width 100 on a 640-wide surface
    // is 60 too many, which takes 30 columns off the source at scale 0.5.
    if (x + nWidth > lpDest->nWidth) {
        rs.right -= int((x + nWidth - lpDest->nWidth) * scaleX);
        rd.right = lpDest->nWidth;
    }
    if (y < 0) {
        rs.top -= int(y * scaleY);
        rd.top = 0;
    }
    if (y + nHeight > lpDest->nHeight) {
        rs.bottom -= int((y + nHeight - lpDest->nHeight) * scaleY);
        rd.bottom = lpDest->nHeight;
    }
    // Flag 1 means "leave out key pixels" to callers and has to be translated for SoftBlt; other
    // values pass through unchanged.
    uint32_t flags = (dwFlags == 1 ? DDBLT_KEYSRC : dwFlags) | DDBLT_WAIT;
    int32_t r = SoftBlt(*dst, &rd, src, &rs, flags, 0);
    ShowIfPrimary(lpDest, r);
    return r;
}

} // namespace

// Unscaled blit. Under Direct3D it is a stretch with equal sizes; otherwise the clipping is done
// here, entirely on the source rectangle rc, whose size then stands for the size drawn.
int32_t DDBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
              int srcY, uint32_t dwFlags)
{
    if (g_lpD3DData)
        return DDStretchBlt(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, nWidth, nHeight, dwFlags);
    cPixelBuffer* dst = DDBuffer(lpDest);
    cPixelBuffer* src = DDBuffer(lpSrc);
    if (!dst || !src)
        return D3DERR_INVALIDCALL;
    // Corners and sizes far past any surface draw nothing either way.
    x = FarClamp(x), y = FarClamp(y), nWidth = FarClamp(nWidth), nHeight = FarClamp(nHeight);
    srcX = FarClamp(srcX), srcY = FarClamp(srcY);
    RECT rc{srcX, srcY, srcX + nWidth, srcY + nHeight};
    // A negative source corner only cuts the source: the destination does
    // not move (scenes rely on this).
    rc.left = std::max(rc.left, 0);
    rc.top = std::max(rc.top, 0);
    rc.right = std::min(rc.right, lpSrc->nWidth);
    rc.bottom = std::min(rc.bottom, lpSrc->nHeight);
    // The destination is clipped on all four sides.
    if (x < 0) {
        // x is negative, so the source edge moves right by the hidden part: x = -8 with source
        // columns 16 to 48 leaves 24 to 48, drawn from column 0.
        rc.left -= x;
        x = 0;
    }
    // Uses the width left after the earlier cuts, so this test has to follow them. At x = 620 on a
    // 640-wide surface, a 40-wide source is shortened to 20.
    if (x + rc.right - rc.left > lpDest->nWidth)
        rc.right = lpDest->nWidth - x + rc.left;
    if (y < 0) {
        rc.top -= y;
        y = 0;
    }
    if (y + rc.bottom - rc.top > lpDest->nHeight)
        rc.bottom = lpDest->nHeight - y + rc.top;
    // No translation of flag 1 is needed as in StretchBltDD: DDBLTFAST_SRCCOLORKEY has the value
    // 1.
    int32_t r = SoftBltFast(*dst, x, y, *src, rc, dwFlags | DDBLTFAST_WAIT);
    ShowIfPrimary(lpDest, r);
    return r;
}

// Common entry for scaled blits. Both rectangles are clamped here, once, so the two backends can
// subtract and add their sides without overflow.
int32_t DDStretchBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                     int srcY, int srcWidth, int srcHeight, uint32_t dwFlags)
{
    if (!lpDest || !lpSrc)
        return D3DERR_INVALIDCALL;
    RECT rcDest = SizedRect(x, y, nWidth, nHeight);
    RECT rcSrc = SizedRect(srcX, srcY, srcWidth, srcHeight);
    if (g_lpD3DData)
        return StretchBltD3D(lpDest, rcDest, lpSrc, rcSrc, dwFlags);
    return StretchBltDD(lpDest, rcDest, lpSrc, rcSrc, dwFlags);
}

// lpColor[0] is the draw colour and lpColor[1] the colour operation. Both are device-wide state,
// so they are set around one blit; without Direct3D or without lpColor the blit is plain.
int32_t DDStretchBltColor(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc,
                          int srcX, int srcY, int srcWidth, int srcHeight, uint32_t dwFlags, const int* lpColor)
{
    if (!g_lpD3DData || !lpColor)
        return DDStretchBlt(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, srcWidth, srcHeight, dwFlags);
    DDSetDrawColor(D3DCOLOR(lpColor[0]));
    DDSetColorOp(lpColor[1]);
    int32_t r = DDStretchBlt(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, srcWidth, srcHeight, dwFlags);
    // Returns to the defaults, not to the earlier values: a colour or operation the caller had set
    // before is gone after this.
    DDResetDrawColor();
    DDResetColorOp();
    return r;
}

// Without Direct3D this goes to DDBlt rather than the stretching path, so a source cut at its edge
// is not scaled up to fill the destination.
int32_t DDBltColor(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                   int srcY, uint32_t dwFlags, const int* lpColor)
{
    if (!g_lpD3DData)
        return DDBlt(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, dwFlags);
    return DDStretchBltColor(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, nWidth, nHeight, dwFlags, lpColor);
}

// Stays in force for later StretchBltD3D draws until it is reset; has no effect without Direct3D
// data.
void DDSetDrawColor(D3DCOLOR color)
{
    if (g_lpD3DData)
        g_lpD3DData->dwDrawColor = color;
}
void DDResetDrawColor() { DDSetDrawColor(0xFFFFFFFF); }
void DDSetColorOp(int op)
{
    if (g_lpD3DData)
        g_lpD3DData->dwColorOp = op;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDResetAlphaOp()
{
    if (g_lpD3DData)
        g_lpD3DData->dwAlphaOp = D3DTOP_SELECTARG1;
}

// Replaces the caller's pointer, one step only: an alias of an alias is not followed. Null
// surfaces and DirectDraw mode leave it unchanged.
void DDResolveAlias(DDSURFACEDATA** lplpSD)
{
    if (g_lpD3DData && *lplpSD && (*lplpSD)->lpAlias)
        *lplpSD = (*lplpSD)->lpAlias;
}

// May be called again while a scene is open, as each quad blit does; it only sets the flags, which
// the device and the shared data each hold, until DDEndScene clears them.
void DDBeginScene()
{
    if (!g_lpD3DData)
        return;
    if (g_lpD3DDevice)
        g_lpD3DDevice->m_bInScene = true;
    g_lpD3DData->bInScene = 1;
}

void DDEndScene()
{
    if (!g_lpD3DData)
        return;
    if (g_lpD3DData->bInScene && g_lpD3DDevice)
        g_lpD3DDevice->m_bInScene = false;
    g_lpD3DData->bInScene = 0;
}

namespace {

// The rectangle of (x, y, w, h) that lies inside a surface (may be empty).
RECT ClampRect(int x, int y, int nWidth, int nHeight, const DDSURFACEDATA* lpSD)
{
    const RECT rc = SizedRect(x, y, nWidth, nHeight);
    // Outside the surface the sides cross instead of meeting: x = 700 on a 640-wide surface gives
    // left 700 and right 640. Test left < right, not for a zero width.
    return RECT{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, lpSD->nWidth),
                std::min(rc.bottom, lpSD->nHeight)};
}

// value is a finished pixel in the surface's own format, not a palette number.
int32_t FillDD(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, uint32_t value)
{
    cPixelBuffer* buf = DDBuffer(lpSD);
    if (!buf)
        return D3DERR_INVALIDCALL;
    RECT rc = ClampRect(x, y, nWidth, nHeight, lpSD);
    int32_t r = SoftBlt(*buf, &rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, value);
    ShowIfPrimary(lpSD, r);
    return r;
}

} // namespace

// PalNumToRGB already returns the pixel for the active backend, so the same number yields
// different values on the two paths.
int32_t DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, uint32_t dwPalNum)
{
    if (g_lpD3DData)
        return DDFillRect_D3D(lpSD, x, y, nWidth, nHeight, PalNumToRGB(dwPalNum));
    return FillDD(lpSD, x, y, nWidth, nHeight, PalNumToRGB(dwPalNum));
}

int32_t DDFillSurface(DDSURFACEDATA* lpSD, uint32_t dwPalNum)
{
    // Needed here because the size is read from lpSD before DDFillRect is entered.
    if (!lpSD)
        return D3DERR_INVALIDCALL;
    return DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwPalNum);
}

// Takes a finished colour instead of a palette number. Without Direct3D data it is written as
// given, so it must then already suit the display depth.
int32_t DDFillRect_D3D(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, D3DCOLOR color)
{
    if (!lpSD)
        return D3DERR_INVALIDCALL;
    if (!g_lpD3DData)
        return FillDD(lpSD, x, y, nWidth, nHeight, color);
    DDResolveAlias(&lpSD);
    DDGetDrawTarget(&lpSD);
    D3DTEXTUREDATA* dt = lpSD->lpDT;
    if (!dt)
        return D3DERR_INVALIDCALL;
    // Clamped after the redirections, so that the limits are those of the surface really written.
    RECT rc = ClampRect(x, y, nWidth, nHeight, lpSD);
    if (dt->bSystemMemory) {
        cSurfaceLock lock;
        if (!lock.Lock(lpSD, 32))
            return DDERR_LOCKFAILED;
        uint32_t* bits = static_cast<uint32_t*>(lock.m_lpBits);
        for (int32_t py = rc.top; py < rc.bottom; ++py)
            for (int32_t px = rc.left; px < rc.right; ++px)
                bits[size_t(py) * size_t(lock.m_nPitch) + size_t(px)] = color;
        return DD_OK;
    }
    if (!dt->bRenderTarget || !dt->lpSurface)
        return DD_OK;
    g_lpD3DDevice->m_pRenderTarget = dt->lpSurface;
    // Clear is reached only with a rectangle that holds pixels; ClampRect may return one with
    // crossed sides.
    if (rc.left < rc.right && rc.top < rc.bottom)
        g_lpD3DDevice->Clear(&rc, 1, color);
    RestoreRenderTarget();
    return DD_OK;
}

uint32_t PalNumToRGB(uint32_t dwPalNum)
{
    // The argument is unsigned, so a negative number passed by a caller is caught here too.
    if (dwPalNum > 255) {
        ECLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", int(dwPalNum));
        return 0;
    }
    const PALETTEENTRY& e = g_PalLoaded[dwPalNum];
    if (g_lpD3DData) {
        // Number 0 is the transparent colour, so filling with it makes an area see-through rather
        // than painting palette entry 0.
        if (dwPalNum == 0)
            return g_lpD3DData->dwKeyTransparent;
        // Opaque, with red above green above blue: red 255, green 128, blue 0 give 0xFFFF8000.
        return 0xFF000000u + uint32_t(e.peRed) * 65536 + uint32_t(e.peGreen) * 256 + e.peBlue;
    }
    switch (g_nColorDepth) {
    case 8: return dwPalNum;
    case 16: return PalEntryToPixel(&e);
    // The reverse channel order of the Direct3D case and no alpha: peRed 255, peGreen 128, peBlue
    // 0 give 0x000080FF.
    case 32: return uint32_t(e.peBlue) * 65536 + uint32_t(e.peGreen) * 256 + e.peRed;
    }
    return 0;
}

// DirectDraw mode only. Locks do not nest: a buffer that is lost or already locked is refused, and
// each success needs a DDUnlock before the next lock.
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, void** lplpBits, int nDepth)
{
    if (g_lpD3DData) {
        ECLogF("D3DではDDLockは未対応");
        return false;
    }
    cPixelBuffer* buf = DDBuffer(lpSD);
    lpDesc->dwSize = 124;
    if (!buf || buf->bLost || buf->bLocked)
        return false;
    buf->bLocked = true;
    lpDesc->lPitch = buf->nPitch;
    lpDesc->lpSurface = buf->vBits.data();
    // Any other depth leaves *lplpBits untouched although the call succeeds, so callers should set
    // it beforehand, as cSurfaceLock::Lock does.
    if (nDepth == 8 || nDepth == 16 || nDepth == 24 || nDepth == 32)
        *lplpBits = lpDesc->lpSurface;
    return true;
}

void DDUnlock(DDSURFACEDATA* lpSD)
{
    if (cPixelBuffer* buf = DDBuffer(lpSD))
        buf->bLocked = false;
}

// Gives both backends one view of the pixels: m_lpBits and a pitch in pixels. A non-null m_lpSD
// marks a held lock; each failure clears it, which turns a later Unlock into a no-op.
bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD, int nDepth)
{
    m_lpSD = lpSD;
    m_lpBits = nullptr;
    m_nDepth = nDepth;
    m_nBytesPerPixel = nDepth / 8;
    int32_t pitchBytes = 0;
    // Depths below 8 give zero bytes per pixel, by which the pitch is divided at the end.
    if (!lpSD || m_nBytesPerPixel <= 0) {
        m_lpSD = nullptr;
        return false;
    }
    if (g_lpD3DData) {
        D3DTEXTUREDATA* dt = lpSD->lpDT;
        cPixelBuffer* target = nullptr;
        // A render target is not locked itself but through its system-memory copy. The back buffer
        // is the exception and is locked directly; Unlock has to make the same distinction.
        if (dt && dt->bRenderTarget && lpSD != &g_sdBackBuffer) {
            if (!dt->lpSurface || !dt->lpSystemSurface || g_lpD3DDevice->m_bLost) {
                DebugErrorBox("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
                m_lpSD = nullptr;
                return false;
            }
            // Read the render target back into its system-memory copy.
            dt->lpSystemSurface->vBits = dt->lpSurface->vBits;
            target = dt->lpSystemSurface;
        } else {
            target = dt ? dt->lpSurface : nullptr;
        }
        if (!target || target->bLocked) {
            DebugErrorBox(dt && dt->bRenderTarget && lpSD != &g_sdBackBuffer
                              ? "FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )"
                              : "FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
            m_lpSD = nullptr;
            return false;
        }
        target->bLocked = true;
        m_lpBits = target->vBits.data();
        pitchBytes = target->nPitch;
    } else {
        DDSURFACEDESC2 desc;
        if (!DDLock(lpSD, &desc, &m_lpBits, nDepth)) {
            m_lpSD = nullptr;
            return false;
        }
        pitchBytes = desc.lPitch;
    }
    // Bytes to pixels: 2560 bytes at 32 bits are 640 pixels.
    m_nPitch = pitchBytes / m_nBytesPerPixel;
    return true;
}

// Follows the same branches as Lock. For a render target the whole copy is written back, so
// anything drawn to that target while the lock was held is overwritten.
void cSurfaceLock::Unlock()
{
    if (!m_lpSD)
        return;
    if (g_lpD3DData) {
        D3DTEXTUREDATA* dt = m_lpSD->lpDT;
        if (dt && dt->bRenderTarget && m_lpSD != &g_sdBackBuffer) {
            if (dt->lpSystemSurface) {
                dt->lpSystemSurface->bLocked = false;
                // Write the pixels back to the render target.
                if (dt->lpSurface)
                    dt->lpSurface->vBits = dt->lpSystemSurface->vBits;
                else
                    DebugErrorBox("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
                                  "m_lpSD->lpDT->lpSurface, NULL)");
            }
        } else if (dt && dt->lpSurface) {
            dt->lpSurface->bLocked = false;
        }
    } else {
        DDUnlock(m_lpSD);
    }
    // Forgetting the surface makes a second Unlock harmless to a lock taken by someone else since.
    m_lpSD = nullptr;
    m_lpBits = nullptr;
}
