// The screen effects: the finished frame (without the status line) copied
// into a work surface and drawn back transformed, one renderer per effect
// type. A renderer draws with the values of the last step, then, unless
// the scene is frozen, steps them: its result is 1 when the effect is over.
//
// The entry's parameters are its time (tenths of a second), start and end
// values and P1, P2. Values the editor keeps at 1 or more (time, P1, a
// blink period, a mosaic block) count as 1 when a stored entry has less.
#include "game/scenes/ScenePlay.h"

#include "data/EdDatabase.h"
#include "game/core/Primitives.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Player.h"

#include <algorithm>
#include <cmath>

namespace {

DDSURFACEDATA* WorkA() { return &g_sdTable[67]; }
DDSURFACEDATA* WorkB() { return &g_sdTable[68]; }
DDSURFACEDATA* Back() { return &g_sdBackBuffer; }

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

struct sScrFx {
    cScenePlay& scene;
    cEffectState& s;
    int time, start, end, p1, p2;

    // Steps v from the first bound toward the second: 1 at the end.
    int Step(int first, int second) { return s.Step(first, second, s.m_dStep); }
    int StepTime() { return Step(0, time); }
    int StepValue() { return Step(start, end); }
};

// The frame into a work surface, and a cleared back buffer to draw it on.
DDSURFACEDATA* Capture(DDSURFACEDATA* work, bool clear = true)
{
    DDBlt(work, 0, 0, 640, 480, Back(), 0, 0, 0);
    if (clear)
        DDFillSurface(Back(), 16);
    return work;
}

// The centre of player 1's screen rectangle.
void PlayerCentre(int& cx, int& cy)
{
    cx = 320, cy = 240;
    if (Player.empty())
        return;
    const cPlayer& p = Player[0];
    cx = p.m_rcScreen.nLeft + p.m_nDrawW / 2;
    cy = p.m_rcScreen.nTop + p.m_nDrawH / 2;
}

int FxNone(sScrFx&, int) { return 0; }

int FxMove(sScrFx& f, int frozen)
{
    DDBlt(Back(), f.s.m_nWork1, f.s.m_nWork2, 640, 480, Capture(WorkA()), 0, 0, 0);
    if (frozen)
        return 0;
    const int r = f.StepTime();
    // From (start, end) to (P1, P2) over the time. A pass that has just
    // turned (there and back) or started again holds its own entry now: the
    // next position is that pass's, so the turn shows no jump.
    sScrFx now = f;
    if (const cEdTypedEffect* e = f.s.m_lpEntry) {
        now.time = std::max(1, e->m_nParam[0]);
        now.start = e->m_nParam[1];
        now.end = e->m_nParam[2];
        now.p1 = e->m_nParam[3];
        now.p2 = e->m_nParam[4];
    }
    const double v = f.s.m_dValue;
    f.s.m_nWork1 = Trunc(now.start + static_cast<double>(now.p1 - now.start) / now.time * v);
    f.s.m_nWork2 = Trunc(now.end + static_cast<double>(now.p2 - now.end) / now.time * v);
    return r;
}

// A shake of amplitude start, end times over the time: the offset runs
// between -start and +start, beginning toward +start.
int Shake(sScrFx& f, int frozen, bool vertical)
{
    const int d = Trunc(f.s.m_dValue2);
    DDBlt(Back(), vertical ? 0 : d, vertical ? d : 0, 640, 480, Capture(WorkA()), 0, 0, 0);
    if (frozen)
        return 0;
    const double a = f.start;
    const double speed = 4.0 * a * f.end / (6.0 * f.time);
    double& off = f.s.m_dValue2;
    off += f.s.m_nWork1 ? -speed : speed;
    if (off >= a) {
        off = a;
        f.s.m_nWork1 = 1;
    } else if (off <= -a) {
        off = -a;
        f.s.m_nWork1 = 0;
    }
    return f.StepTime();
}
int FxShakeH(sScrFx& f, int frozen) { return Shake(f, frozen, false); }
int FxShakeV(sScrFx& f, int frozen) { return Shake(f, frozen, true); }

// Stripes P1 pixels wide, moved v pixels apart; the last one may be cut.
int Split(sScrFx& f, int frozen, bool columns)
{
    const int stripe = std::max(1, f.p1);
    const int extent = columns ? 640 : 480;
    const int covered = (extent + stripe - 1) / stripe * stripe;
    DDSplitBlt(Back(), 0, 0, columns ? covered : 640, columns ? 480 : covered, stripe, Trunc(f.s.m_dValue),
               Capture(WorkA()), 0, 0, 0, columns);
    return frozen ? 0 : f.StepValue();
}
int FxSplitH(sScrFx& f, int frozen) { return Split(f, frozen, false); }
int FxSplitV(sScrFx& f, int frozen) { return Split(f, frozen, true); }

int Wave(sScrFx& f, int frozen, bool columns)
{
    DDWaveBlt(Back(), 0, 0, 640, 480, f.p1, f.s.m_dValue, f.s.m_nWork1, Capture(WorkA()), 0, 0, 0, columns);
    if (frozen)
        return 0;
    f.s.m_nWork1 = (f.s.m_nWork1 + 1) % 360;
    return f.StepValue();
}
int FxWaveH(sScrFx& f, int frozen) { return Wave(f, frozen, false); }
int FxWaveV(sScrFx& f, int frozen) { return Wave(f, frozen, true); }

// Every other period of `start` frames only the background is seen.
int FxBlink(sScrFx& f, int frozen)
{
    if (f.s.m_nWork2) {
        f.scene.DrawBackground(0);
        f.scene.DrawBackground(1);
    }
    if (frozen)
        return 0;
    if (++f.s.m_nWork1 >= std::max(1, f.start)) {
        f.s.m_nWork1 = 0;
        f.s.m_nWork2 ^= 1;
    }
    return f.StepTime();
}

int FxRotate(sScrFx& f, int frozen)
{
    DDRotateBlt(Back(), 320, 240, 640, 480, 320, 240, Trunc(f.s.m_dValue), Capture(WorkB()), 0, 0, 0);
    return frozen ? 0 : f.StepValue();
}

// Only a disc around player 1 stays; the half extents reach the farther
// screen edges.
int FxCircle(sScrFx& f, int frozen)
{
    int cx, cy;
    PlayerCentre(cx, cy);
    const int hw = cx < 320 ? 640 - cx : cx, hh = cy < 240 ? 480 - cy : cy;
    DDCircleBlt(Back(), cx, cy, hw, hh, Trunc(f.s.m_dValue), Capture(WorkA()), cx, cy, 0);
    return frozen ? 0 : f.StepValue();
}

int FxZoom(sScrFx& f, int frozen)
{
    DDSURFACEDATA* work = Capture(WorkB(), false);
    const double z = f.s.m_dValue * 0.0015625; // v / 640
    if (z >= 1) {
        int cx, cy;
        PlayerCentre(cx, cy);
        const int w = Trunc(640 / z), h = Trunc(480 / z);
        int x = Trunc(cx - 640 / (z * z)), y = Trunc(cy - 480 / (z * z));
        if (x + w >= 640)
            x = Trunc(640 - 640 / z);
        else if (x < 0)
            x = 0;
        if (y + h >= 480)
            y = Trunc(480 - 480 / z);
        else if (y < 0)
            y = 0;
        DDStretchBlt(Back(), 0, 0, 640, 480, work, x, y, w, h, 0);
    } else {
        DDFillSurface(Back(), 16);
        DDStretchBlt(Back(), Trunc((640 - 640 * z) * 0.5), Trunc((480 - 480 * z) * 0.5), Trunc(640 * z),
                     Trunc(480 * z), work, 0, 0, 640, 480, 0);
    }
    return frozen ? 0 : f.StepValue();
}

// The lens sits on player 1's centre moved by (P1, P2) and reaches every
// corner. The frame copied over the whole work surface leaves nothing of
// an earlier picture to clear.
int FxLens(sScrFx& f, int frozen)
{
    int cx, cy;
    PlayerCentre(cx, cy);
    cx += f.p1, cy += f.p2;
    const int far = std::max(std::max(cx, 640 - cx), std::max(cy, 480 - cy));
    const int r = Trunc(std::sqrt(2.0) * far);
    DDLensBlt(Back(), cx, cy, r, Trunc(f.s.m_dValue), Capture(WorkB()), cx, cy, 0);
    return frozen ? 0 : f.StepValue();
}

int FxMosaic(sScrFx& f, int frozen)
{
    DDMosaicBlt(Back(), 0, 0, 640, 480, std::max(1, Trunc(f.s.m_dValue)), Capture(WorkB()), 0, 0, 0);
    return frozen ? 0 : f.StepValue();
}

using ScrFxFunc = int (*)(sScrFx&, int frozen);
constexpr int kScrFxTypes = 14;
const ScrFxFunc kScrFx[kScrFxTypes] = {
    FxNone,  FxMove,   FxShakeH, FxShakeV, FxSplitH, FxSplitV, FxWaveH,
    FxWaveV, FxBlink,  FxRotate, FxCircle, FxZoom,   FxLens,   FxMosaic,
};

} // namespace

void cScenePlay::DrawScreenEffect(int frozen)
{
    if (m_ScrEffect.m_nEntry == 0)
        return;
    // An entry outside the table is reported by the checked access (the
    // game is asked to close); the effect ends.
    const cEdScrEffect& entry = Database.m_ScrEffect[m_ScrEffect.m_nEntry];
    const cEdTypedEffect* e = m_ScrEffect.m_lpEntry;
    int ended = 1;
    if (Database.m_ScrEffect.InRange(m_ScrEffect.m_nEntry) && e) {
        const int type = entry.m_nType >= 0 && entry.m_nType < kScrFxTypes ? entry.m_nType : 0;
        sScrFx f{*this, m_ScrEffect, std::max(1, e->m_nParam[0]), e->m_nParam[1], e->m_nParam[2], e->m_nParam[3],
                 e->m_nParam[4]};
        ended = kScrFx[type](f, frozen);
    }
    if (ended) {
        m_ScrEffect.m_nEntry = 0;
        DDUseVirBackBuffer(0);
    }
}
