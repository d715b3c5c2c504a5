// The rotation blit: a turned quad on the Direct3D device, an inverse
// mapping in 1024 fixed point over the turned rectangle's bounding box
// otherwise.
#include "game/core/EffectSupport.h"
#include "game/core/Effects.h"

#include <cmath>

namespace {

// One blit's numbers for TurnPixels: the w by h source rectangle starts at (sx, sy), and its pivot
// (px, py), counted from the rectangle's own corner, lands on destination pixel (dcx, dcy). The
// key is compared only when bKey is set.
struct sTurn {
    int dcx, dcy, w, h, px, py, sx, sy;
    int32_t srcW, srcH, dstW, dstH;
    bool bKey;
    uint32_t key;
};

// Destination pixel (dcx + X - px, dcy + Y - py) for every (X, Y) of the
// bounding box of the turned corner cells plus a margin (2 before, 1 after),
// read back through the opposite turn.
template <class T>
void TurnPixels(const cEffectLock& lock, const sTurn& t, int angle)
{
    sFixedTurn f = FixedTurn(angle);
    double th = TurnRadians(angle);
    // The opposite turn has its own factors, cut towards zero: a cosine of 0.7071 gives 724.
    int64_t snInv = int64_t(std::sin(-th) * 1024), csInv = int64_t(std::cos(-th) * 1024);
    int64_t X0 = INT64_MAX, X1 = INT64_MIN, Y0 = INT64_MAX, Y1 = INT64_MIN;
    // Corners are the outermost pixels relative to the pivot, hence w - 1 and h - 1.
    const int64_t corners[4][2] = {
        {-t.px, -t.py}, {t.w - 1 - t.px, -t.py}, {-t.px, t.h - 1 - t.py}, {t.w - 1 - t.px, t.h - 1 - t.py}};
    for (const auto& c : corners) {
        int64_t X = ((c[0] * f.cs - c[1] * f.sn) >> 10) + t.px;
        int64_t Y = ((c[0] * f.sn + c[1] * f.cs) >> 10) + t.py;
        X0 = std::min(X0, X), X1 = std::max(X1, X), Y0 = std::min(Y0, Y), Y1 = std::max(Y1, Y);
    }
    T* dBits = lock.Dest<T>();
    const T* sBits = lock.Src<T>();
    // Destination rows and columns inside the surface.
    int64_t yLo = std::max(Y0 - 2, int64_t(t.py) - t.dcy), yHi = std::min(Y1 + 1, int64_t(t.dstH) - 1 - t.dcy + t.py);
    // The X that lands on column 0 is px - dcx: with px 8 and dcx 3 the loop starts no lower than
    // 5, as 3 + 5 - 8 = 0. This clip is what keeps the write below inside the row, so it has no
    // test of its own.
    int64_t xLo = std::max(X0 - 2, int64_t(t.px) - t.dcx), xHi = std::min(X1 + 1, int64_t(t.dstW) - 1 - t.dcx + t.px);
    for (int64_t Y = yLo; Y <= yHi; ++Y) {
        T* row = dBits + size_t(t.dcy + Y - t.py) * size_t(lock.DestPitch());
        int64_t ry = Y - t.py;
        for (int64_t X = xLo; X <= xHi; ++X) {
            int64_t rx = X - t.px;
            // Walking the destination and looking up its source leaves no holes in the turned
            // picture. The shift rounds down, so a position just before the rectangle becomes -1
            // and is rejected instead of doubling row or column 0.
            int64_t u = ((rx * csInv - ry * snInv) >> 10) + t.px;
            int64_t v = ((rx * snInv + ry * csInv) >> 10) + t.py;
            if (u < 0 || u >= t.w || v < 0 || v >= t.h)
                continue;
            int64_t su = t.sx + u, sv = t.sy + v;
            // The rectangle itself may hang over the source surface's edge; those pixels are
            // skipped too.
            if (su < 0 || su >= t.srcW || sv < 0 || sv >= t.srcH)
                continue;
            T p = sBits[size_t(sv) * size_t(lock.SrcPitch()) + size_t(su)];
            if (!t.bKey || uint32_t(p) != t.key)
                row[size_t(t.dcx + X - t.px)] = p;
        }
    }
}

bool TurnSoftware(DDSURFACEDATA* lpDest, int dcx, int dcy, int w, int h, int px, int py, int angle,
                  DDSURFACEDATA* lpSrc, int sx, int sy, int flags)
{
    cEffectLock lock;
    int depth = EffectDepth();
    if (!lock.Lock(lpDest, lpSrc, depth))
        return false;
    // Only a flags value of exactly 1 turns the colour key on.
    sTurn t{dcx, dcy, w, h, px, py, sx, sy, lpSrc->nWidth, lpSrc->nHeight, lpDest->nWidth, lpDest->nHeight,
            flags == 1, EffectKey()};
    switch (depth) {
    case 8: TurnPixels<uint8_t>(lock, t, angle); break;
    case 16: TurnPixels<uint16_t>(lock, t, angle); break;
    case 32: TurnPixels<uint32_t>(lock, t, angle); break;
    }
    return true;
}

// The turned quad: corners relative to the pivot, turned in floating point
// and moved so that the rectangle's centre lands where a centred pivot
// would.
void TurnQuad(DDSURFACEDATA* lpDest, int dcx, int dcy, int w, int h, int px, int py, int angle, DDSURFACEDATA* lpSrc,
              int sx, int sy)
{
    const D3DDEVICEDATA& d = *g_lpD3DData;
    double th = TurnRadians(angle), sn = std::sin(th), cs = std::cos(th);
    // For w 64 and px 20 the pivot goes to dcx - 12.5, so the unturned left edge is dcx - 32.5;
    // with px 32 it is the same edge. The 0.5 lines texels up with Direct3D 9 pixel centres.
    double ox = dcx - 0.5 + px - (w >> 1), oy = dcy - 0.5 + py - (h >> 1);
    float tw = float(lpSrc->nTexWidth), thh = float(lpSrc->nTexHeight);
    // These are the quad's outer edges, so w and h count in full, unlike the pixel corners in
    // TurnPixels. The order must match tex, since index k pairs the two.
    const double corner[4][2] = {{double(-px), double(-py)},
                                 {double(-px), double(h - py)},
                                 {double(w - px), double(-py)},
                                 {double(w - px), double(h - py)}};
    const float tex[4][2] = {{float(sx), float(sy)},
                             {float(sx), float(sy + h)},
                             {float(sx + w), float(sy)},
                             {float(sx + w), float(sy + h)}};
    sQuadVertex v[4];
    for (int k = 0; k < 4; ++k) {
        double a = corner[k][0], b = corner[k][1];
        v[k] = sQuadVertex{float(a * cs - b * sn + ox), float(a * sn + b * cs + oy), 0, 1, d.dwDrawColor,
                           tex[k][0] / tw, tex[k][1] / thh};
    }
    sEffectQuad quad;
    quad.stage = sTextureStage{d.dwColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, d.dwAlphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    DrawEffectQuad(lpDest, lpSrc, v, quad);
}

} // namespace

// Without a device, or when the surfaces need it, the pixels are turned in software, and a failed
// lock there is the only way to get false. The device path takes no flags; its colour and blending
// come from the device state.
bool DDRotateBlt(DDSURFACEDATA* lpDest, int dcx, int dcy, int w, int h, int px, int py, int angle,
                 DDSURFACEDATA* lpSrc, int sx, int sy, int flags)
{
    if (!g_lpD3DData)
        return TurnSoftware(lpDest, dcx, dcy, w, h, px, py, angle, lpSrc, sx, sy, flags);
    if (!lpDest || !lpSrc)
        return true;
    ResolveEffectSurface(&lpDest);
    ResolveEffectSurface(&lpSrc);
    if (NeedsSoftwarePath(lpDest, lpSrc))
        return TurnSoftware(lpDest, dcx, dcy, w, h, px, py, angle, lpSrc, sx, sy, flags);
    // A destination that is not a render target is left as it is, and the call still reports
    // success.
    if (lpDest->lpDT->bRenderTarget)
        TurnQuad(lpDest, dcx, dcy, w, h, px, py, angle, lpSrc, sx, sy);
    return true;
}
