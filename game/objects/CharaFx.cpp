// The seventeen character-effect renderers: each draws the character's cell
// through one pixel effect, from the cell's value v, and steps the effect.
//
// A renderer reads the cell straight from its sheet, unless the sheet's
// scale is not the character's giant factor (a normal sheet under a giant
// character, or an enlarged dedicated bitmap of another multiple): then the
// cell is first drawn at the drawn size into a work surface, the effect
// reads it from (0, 0) there, and lengths taken from v grow by the factor.
// Frozen, a renderer draws without stepping and never ends.
#include "game/objects/Chara.h"

#include "data/EdDatabase.h"
#include "game/core/DDraw.h"
#include "game/core/Primitives.h"
#include "game/objects/SpriteCell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool HasPixels(const DDSURFACEDATA* sd)
{
    return sd && ((sd->lpDD && sd->lpDD->lpDDSurface) || (sd->lpDT && sd->lpDT->lpTexture));
}

// Direct3D draws from a sheet itself. Under DirectDraw the effects that
// read pixels take the system-memory copy of a sheet; either stands in for
// the other when it has no surface.
DDSURFACEDATA* Pick(DDSURFACEDATA* wanted, DDSURFACEDATA* other)
{
    return HasPixels(wanted) || !other ? wanted : other;
}
DDSURFACEDATA* PlainSurface(const SPRITECELL& c)
{
    return g_lpD3DData ? c.m_lpSurface : Pick(c.m_lpSurface, c.m_lpSurfaceSys);
}
DDSURFACEDATA* StretchSurface(const SPRITECELL& c)
{
    return g_lpD3DData ? c.m_lpSurface : Pick(c.m_lpSurfaceSys, c.m_lpSurface);
}
DDSURFACEDATA* BackSurface(const SPRITECELL& c)
{
    return g_lpD3DData ? c.m_lpSurfaceOther : Pick(c.m_lpSurfaceOtherSys, c.m_lpSurfaceOther);
}

// The work surface a character's cell is prepared in. Not g_sdWork: the
// DirectDraw fades keep their starting picture there while the scene goes
// on drawing frozen frames.
DDSURFACEDATA* Work() { return &g_sdTable[67]; }
// The second one, for a turned cell under Direct3D.
DDSURFACEDATA* Work2() { return g_lpD3DData ? &g_sdWorkSD : Work(); }

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// The draw colour and colour operation of a tinted cell for one call.
class cTintScope {
public:
    explicit cTintScope(const SPRITECELL* cell) : m_bOn(cell && cell->m_bTint)
    {
        if (m_bOn) {
            DDSetDrawColor(static_cast<D3DCOLOR>(cell->m_nTint[0]));
            DDSetColorOp(cell->m_nTint[1]);
        }
    }
    ~cTintScope()
    {
        if (m_bOn) {
            DDResetDrawColor();
            DDResetColorOp();
        }
    }
    cTintScope(const cTintScope&) = delete;
    cTintScope& operator=(const cTintScope&) = delete;

private:
    bool m_bOn;
};

// Where one drawing of an effect takes the character's cell from, and its
// screen rectangle.
struct sFx {
    int left = 0, top = 0, w = 0, h = 0;
    int giant = 1;
    bool mismatch = false;
    DDSURFACEDATA* src = nullptr; // the sheet (direct) or the work surface
    int sx = 0, sy = 0;
    double v = 0.0;
    // trunc(v), times the giant factor through the work surface.
    int Mag() const { return mismatch ? Trunc(v * giant) : Trunc(v); }
};

int Giant(const cChara& c) { return std::max<int>(1, c.m_Data.m_nGiant); }

bool Mismatch(const cChara& c, const SPRITECELL& cell)
{
    const int g = Giant(c);
    return cell.m_bBigCell ? cell.m_cCellScale != g : g > 1;
}

int Param(const cChara& c, int i) { return c.m_Effect.m_lpEntry ? c.m_Effect.m_lpEntry->m_nParam[i] : 0; }

// The rectangle, and the cell at its sheet position (or through the work
// surface on a scale mismatch, drawn there now) on `direct`.
sFx Prepare(cChara& c, const SPRITECELL& cell, DDSURFACEDATA* direct)
{
    sFx f;
    f.left = c.m_rcScreen.nLeft;
    f.top = c.m_rcScreen.nTop;
    f.w = c.m_nDrawW;
    f.h = c.m_nDrawH;
    f.giant = Giant(c);
    f.mismatch = Mismatch(c, cell);
    f.v = c.m_Effect.m_dValue;
    if (f.mismatch) {
        c.DrawCellToWork(Work(), cell);
        f.src = Work();
    } else {
        f.src = direct;
        f.sx = cell.m_nSrcX;
        f.sy = cell.m_nSrcY;
    }
    return f;
}

// The source of the blending effects: a tinted cell is drawn with its tint
// into the work surface first (the blends take no draw colour); with
// `tintAnyMode` 0 only under Direct3D.
sFx PrepareBlend(cChara& c, const SPRITECELL& cell, bool tintAnyMode)
{
    const bool tinted = cell.m_bTint && (tintAnyMode || g_lpD3DData);
    if (Mismatch(c, cell) || !tinted)
        return Prepare(c, cell, StretchSurface(cell));
    sFx f = Prepare(c, cell, StretchSurface(cell));
    c.DrawCellPlain(Work(), cell);
    f.src = Work();
    f.sx = f.sy = 0;
    return f;
}

} // namespace

void cChara::DrawCellPlain(DDSURFACEDATA* target, const SPRITECELL& cell)
{
    const int size = 32 * cell.m_cCellScale;
    DDBltColor(target, 0, 0, size, size, PlainSurface(cell), cell.m_nSrcX, cell.m_nSrcY, 0, cell.m_bTint ? cell.m_nTint : nullptr);
}

void cChara::DrawCellToWork(DDSURFACEDATA* target, const SPRITECELL& cell)
{
    const int* tint = cell.m_bTint ? cell.m_nTint : nullptr;
    if (Mismatch(*this, cell)) {
        DDSURFACEDATA* src = StretchSurface(cell);
        const int sw = m_nBaseDrawW * cell.m_cCellScale, sh = m_nBaseDrawH * cell.m_cCellScale;
        DDStretchBltColor(target, 0, 0, m_nDrawW, m_nDrawH, src, cell.m_nSrcX, cell.m_nSrcY, sw, sh, 0, tint);
    } else {
        DDBltColor(target, 0, 0, m_nDrawW, m_nDrawH, PlainSurface(cell), cell.m_nSrcX, cell.m_nSrcY, 0, tint);
    }
}

const cChara::CharaFxFunc cChara::s_FxTable[cChara::kFxTypes] = {
    &cChara::FxNone,       &cChara::FxBurst,   &cChara::FxSplitH,     &cChara::FxSplitV,      &cChara::FxWaveH,
    &cChara::FxWaveV,      &cChara::FxBlink,   &cChara::FxRotateA,    &cChara::FxRotateB,     &cChara::FxRotateDepth,
    &cChara::FxCircle,     &cChara::FxZoom,    &cChara::FxLens,       &cChara::FxColor,       &cChara::FxTranslucent,
    &cChara::FxMosaic,     &cChara::FxBlur,
};

int cChara::RunEffect(DDSURFACEDATA* surface, SPRITECELL* cell, int freeze, int draw)
{
    int type = 0;
    if (m_Effect.m_nEntry != 0) {
        // An entry outside the table is reported by the checked access,
        // which asks the game to close; the effect ends here.
        const cEdCharaEffect& e = Database.m_CharaEffect[m_Effect.m_nEntry];
        if (!Database.m_CharaEffect.InRange(m_Effect.m_nEntry) || !m_Effect.m_lpEntry) {
            m_Effect.m_nEntry = 0;
            return 1;
        }
        type = e.m_nType;
    }
    if (type < 0 || type >= kFxTypes)
        type = 0;
    if (draw && cell && !HasPixels(cell->m_lpSurface) && !HasPixels(cell->m_lpSurfaceSys))
        draw = 0; // the sheet did not load: the effect still runs its time
    if (type == 0)
        return draw ? FxNone(surface, cell, freeze, draw) : 0;
    const int ended = (this->*s_FxTable[type])(surface, cell, freeze, draw);
    if (ended)
        m_Effect.m_nEntry = 0;
    return ended;
}

int cChara::FxStep(int freeze) { return freeze ? 0 : m_Effect.StepChara(); }

int cChara::FxNone(DDSURFACEDATA* s, SPRITECELL* c, int /*freeze*/, int draw)
{
    if (!draw || !c)
        return 0;
    const int left = m_rcScreen.nLeft, top = m_rcScreen.nTop;
    if (Mismatch(*this, *c)) {
        const int scale = c->m_cCellScale;
        DDSURFACEDATA* src = StretchSurface(*c);
        if (c->m_bTint)
            DDStretchBltColor(s, left, top, m_nDrawW, m_nDrawH, src, c->m_nSrcX, c->m_nSrcY, m_nBaseDrawW * scale,
                              m_nBaseDrawH * scale, 1, c->m_nTint);
        else
            DDStretchBlt(s, left, top, m_nDrawW, m_nDrawH, src, c->m_nSrcX, c->m_nSrcY, m_nBaseDrawW * scale,
                         m_nBaseDrawH * scale, 1);
        return 0;
    }
    DDSURFACEDATA* src = PlainSurface(*c);
    if (c->m_bTint)
        DDBltColor(s, left, top, m_nDrawW, m_nDrawH, src, c->m_nSrcX, c->m_nSrcY, 1, c->m_nTint);
    else
        DDBlt(s, left, top, m_nDrawW, m_nDrawH, src, c->m_nSrcX, c->m_nSrcY, 1);
    return 0;
}

int cChara::FxBurst(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = Prepare(*this, *c, PlainSurface(*c));
        cTintScope tint(f.mismatch ? nullptr : c);
        DDBurstBlt(s, f.left, f.top, f.w, f.h, f.src, f.sx, f.sy, f.Mag(), 1);
    }
    return FxStep(freeze);
}

namespace {

// The split's stripe height: the cell (square) in P3 parts, rounded up; a
// part count below 1 counts as 1.
int Stripe(int h, int parts)
{
    parts = std::max(1, parts);
    return (h + parts - 1) / parts;
}

} // namespace

int cChara::FxSplitH(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = Prepare(*this, *c, PlainSurface(*c));
        cTintScope tint(f.mismatch ? nullptr : c);
        DDSplitBlt(s, f.left, f.top, f.w, f.h, Stripe(f.h, Param(*this, 3)), f.Mag(), f.src, f.sx, f.sy, 1, false);
    }
    return FxStep(freeze);
}

int cChara::FxSplitV(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = Prepare(*this, *c, PlainSurface(*c));
        cTintScope tint(f.mismatch ? nullptr : c);
        DDSplitBlt(s, f.left, f.top, f.w, f.h, Stripe(f.h, Param(*this, 3)), f.Mag(), f.src, f.sx, f.sy, 1, true);
    }
    return FxStep(freeze);
}

namespace {

void Wave(cChara& ch, DDSURFACEDATA* s, SPRITECELL* c, int draw, bool columns)
{
    if (!draw)
        return;
    const sFx f = Prepare(ch, *c, PlainSurface(*c));
    cTintScope tint(f.mismatch ? nullptr : c);
    const double amplitude = f.mismatch ? f.v * f.giant : f.v;
    DDWaveBlt(s, f.left, f.top, f.w, f.h, Param(ch, 3), amplitude, ch.m_Effect.m_nWorkB, f.src, f.sx, f.sy, 1,
              columns);
}

} // namespace

int cChara::FxWaveH(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    Wave(*this, s, c, draw, false);
    if (!freeze)
        m_Effect.m_nWorkB = (m_Effect.m_nWorkB + 1) % 360;
    return FxStep(freeze);
}

int cChara::FxWaveV(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    Wave(*this, s, c, draw, true);
    if (!freeze)
        m_Effect.m_nWorkB = (m_Effect.m_nWorkB + 1) % 360;
    return FxStep(freeze);
}

int cChara::FxBlink(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    // B counts the frames of a phase, A is 1 while the character shows.
    if (m_Effect.m_nWorkA == 1)
        FxNone(s, c, freeze, draw);
    if (m_Effect.m_nWorkB >= Param(*this, 1)) {
        m_Effect.m_nWorkB = 0;
        m_Effect.m_nWorkA ^= 1;
    }
    if (!freeze)
        ++m_Effect.m_nWorkB;
    return FxStep(freeze);
}

int cChara::FxRotateA(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (g_lpD3DData)
        return FxRotateB(s, c, freeze, draw);
    if (draw) {
        const int left = m_rcScreen.nLeft, top = m_rcScreen.nTop, w = m_nDrawW, h = m_nDrawH;
        const int angle = Trunc(m_Effect.m_dValue);
        if (Mismatch(*this, *c)) {
            // Turned at the sheet's size in a cleared square of the work
            // surface, then that square stretched over the character.
            const int sc = c->m_cCellScale;
            const int sw = sc * m_nBaseDrawW, sh = sc * m_nBaseDrawH;
            const int g = Trunc(sc * m_nBaseDrawW * std::sqrt(2.0));
            DDFillRect(Work(), 0, 0, g, g, 0);
            DDRotateBlt(Work(), g / 2, g / 2, sw, sh, sw / 2, sh / 2, angle, StretchSurface(*c), c->m_nSrcX,
                        c->m_nSrcY, 0);
            const int d = Trunc(std::sqrt(2.0) * w);
            DDStretchBlt(s, left + w / 2 - d / 2, top + h / 2 - d / 2, d, d, Work(), 0, 0, g, g, 1);
        } else {
            DDRotateBlt(s, left + w / 2, top + h / 2, w, h, w / 2, h / 2, angle, StretchSurface(*c), c->m_nSrcX,
                        c->m_nSrcY, 1);
        }
    }
    return FxStep(freeze);
}

int cChara::FxRotateB(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const int left = m_rcScreen.nLeft, top = m_rcScreen.nTop, w = m_nDrawW, h = m_nDrawH;
        const int angle = Trunc(m_Effect.m_dValue);
        if (Mismatch(*this, *c)) {
            DrawCellToWork(Work2(), *c);
            DDRotateBlt(s, left + w / 2, top + h / 2, w, h, w / 2, h / 2, angle, Work2(), 0, 0, 1);
        } else {
            cTintScope tint(c);
            DDRotateBlt(s, left + w / 2, top + h / 2, w, h, w / 2, h / 2, angle, StretchSurface(*c), c->m_nSrcX,
                        c->m_nSrcY, 1);
        }
    }
    return FxStep(freeze);
}

int cChara::FxRotateDepth(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const int sc = c->m_cCellScale;
        cTintScope tint(c);
        DDTurnBlt(s, m_rcScreen.nLeft, m_rcScreen.nTop, m_nDrawW, m_nDrawH, StretchSurface(*c), c->m_nSrcX,
                  c->m_nSrcY, BackSurface(*c), c->m_nSrcX, c->m_nSrcY, m_nBaseDrawW * sc, m_nBaseDrawH * sc, 1,
                  Trunc(m_Effect.m_dValue), 0);
    }
    return FxStep(freeze);
}

int cChara::FxCircle(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = Prepare(*this, *c, PlainSurface(*c));
        cTintScope tint(f.mismatch ? nullptr : c);
        DDCircleBlt(s, f.left + f.w / 2, f.top + f.h / 2, f.w / 2, f.h / 2, f.Mag(), f.src, f.sx + f.w / 2,
                    f.sy + f.h / 2, 1);
    }
    return FxStep(freeze);
}

int cChara::FxZoom(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        // v is the shown width of a 32-pixel cell.
        const sFx f = Prepare(*this, *c, StretchSurface(*c));
        const int e = f.mismatch ? Trunc((f.v - 32) * f.giant) >> 1 : Trunc(f.v - 32);
        cTintScope tint(f.mismatch ? nullptr : c);
        DDStretchBlt(s, f.left - (e >> 1), f.top - (e >> 1), f.w + e, f.h + e, f.src, f.sx, f.sy, f.w, f.h, 1);
    }
    return FxStep(freeze);
}

int cChara::FxLens(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const int left = m_rcScreen.nLeft, top = m_rcScreen.nTop, w = m_nDrawW, h = m_nDrawH;
        const int giant = Giant(*this);
        const int dx = Param(*this, 3) * giant, dy = Param(*this, 4) * giant;
        const int g = Trunc(std::sqrt(2.0) * (std::max(std::abs(dx), std::abs(dy)) + (w >> 1)));
        const int side = g_lpD3DData && g_nColorDepth != 16 ? 2 * g : 4 * g;
        DDFillRect(Work(), 0, 0, side, side, 0);
        const bool mismatch = Mismatch(*this, *c);
        if (mismatch) {
            DrawCellToWork(Work(), *c);
        } else {
            cTintScope tint(c);
            DDBlt(Work(), 0, 0, w, h, PlainSurface(*c), c->m_nSrcX, c->m_nSrcY, 0);
        }
        const int m = mismatch ? Trunc(m_Effect.m_dValue) * giant : Trunc(m_Effect.m_dValue);
        DDLensBlt(s, left + (dx >> 1) + (w >> 1), top + (dy >> 1) + (h >> 1), g, m, Work(), dx + (w >> 1),
                  dy + (h >> 1), 1);
    }
    return FxStep(freeze);
}

int cChara::FxColor(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = PrepareBlend(*this, *c, true);
        DDColorBlt(s, f.left, f.top, f.w, f.h, f.src, f.sx, f.sy, 1, g_PalCurrent, g_BlendTable,
                   static_cast<uint8_t>(Param(*this, 3) & 0xFF), Trunc(f.v));
    }
    return FxStep(freeze);
}

int cChara::FxTranslucent(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    // A is 0 while the character shows half transparent, 1 while hidden.
    if (draw && m_Effect.m_nWorkA == 0) {
        const sFx f = PrepareBlend(*this, *c, false);
        DDTranslucentBlt(s, f.left, f.top, f.w, f.h, f.src, f.sx, f.sy, 1, g_BlendTable);
    }
    if (m_Effect.m_nWorkB >= Param(*this, 1)) {
        m_Effect.m_nWorkB = 0;
        m_Effect.m_nWorkA ^= 1;
    }
    if (!freeze)
        ++m_Effect.m_nWorkB;
    return FxStep(freeze);
}

int cChara::FxMosaic(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = PrepareBlend(*this, *c, false);
        DDMosaicBlt(s, f.left, f.top, f.w, f.h, Trunc(f.v), f.src, f.sx, f.sy, 1);
    }
    return FxStep(freeze);
}

int cChara::FxBlur(DDSURFACEDATA* s, SPRITECELL* c, int freeze, int draw)
{
    if (draw) {
        const sFx f = PrepareBlend(*this, *c, false);
        const int n = Trunc(f.v);
        // 8-bit colour has no blur: a blend toward palette colour 31 stands in.
        if (!g_lpD3DData && g_nColorDepth == 8)
            DDColorBlt(s, f.left, f.top, f.w, f.h, f.src, f.sx, f.sy, 1, g_PalCurrent, g_BlendTable, 31, n);
        else
            DDBlurBlt(s, f.left, f.top, f.w, f.h, n, n, f.src, f.sx, f.sy, 1);
    }
    return FxStep(freeze);
}
