// A character's hit points and skill points, and the 50-pixel gauges that
// show a change above the character for two seconds (120 drawn frames).
#include "game/core/DDraw.h"
#include "game/objects/Chara.h"
#include "game/objects/Gauge.h"
#include "game/objects/Status.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kAccessorySheet = 49; // holds the gauge strips
constexpr int kGaugeFrames = 120;
constexpr int kShrinkFrames = 60;   // the changed part shrinks away in the first 60
constexpr int kGaugeWidth = 50;
constexpr int kLowFill = 16;        // up to this fill the bar takes its low colour

// Adds n to *points within [0, maximum]; a gain is limited to what is
// missing. The change made.
int AddPoints(int32_t* points, int n, int32_t maximum)
{
    long long change = n;
    if (change > 0)
        change = std::min(change, static_cast<long long>(maximum) - *points);
    long long v = *points + change;
    v = std::max(0LL, std::min(v, static_cast<long long>(maximum)));
    *points = static_cast<int32_t>(v);
    return static_cast<int>(change);
}

void ShowGauge(GAUGE& g, int change, int32_t points, int32_t maximum)
{
    if (change == 0 || maximum <= 0)
        return;
    g.m_nFrames = kGaugeFrames;
    g.m_nFill = static_cast<int32_t>(static_cast<long long>(points) * kGaugeWidth / maximum);
    g.m_dChange = change * static_cast<double>(kGaugeWidth) / maximum;
    g.m_dShrink = g.m_dChange / kShrinkFrames;
}

} // namespace

int cChara::AddHp(int change, int force, int show)
{
    if (!force && change <= 0 && m_Data.m_nInvincible != 0)
        return 0;
    int n = AddPoints(&m_nHp, change, m_Data.m_nHP);
    if (m_nHp <= 0) {
        m_nHp = 0;
        return 1;
    }
    if (show)
        ShowHpGauge(n);
    return 0;
}

void cChara::ShowHpGauge(int change) { ShowGauge(m_HpGauge, change, m_nHp, m_Data.m_nHP); }

int cChara::AddSp(int change, int show)
{
    int n = AddPoints(&m_nSp, change, m_Data.m_nSP);
    if (m_Data.m_nSP <= 0)
        return 1;
    if (show)
        ShowSpGauge(n);
    return 0;
}

void cChara::ShowSpGauge(int change) { ShowGauge(m_SpGauge, change, m_nSp, m_Data.m_nSP); }

void cChara::DrawHpGauge(DDSURFACEDATA* surface) { DrawGauge(surface, m_HpGauge, 0); }

void cChara::DrawSpGauge(DDSURFACEDATA* surface) { DrawGauge(surface, m_SpGauge, 1); }

void cChara::DrawGauge(DDSURFACEDATA* surface, GAUGE& gauge, int sp)
{
    if (gauge.m_nFrames <= 0 || m_bDead)
        return;
    DDSURFACEDATA* sheet = &g_sdTable[kAccessorySheet];
    const int x = m_rcScreen.nLeft + (m_nDrawW >> 1) - kGaugeWidth / 2;
    const int y = m_rcScreen.nTop - (sp ? 7 : 3);
    const int sx = sp ? 64 : 0;
    // The strips: empty bar, fill, low fill, lost part, gained part; two
    // rows apart on the tall sheet, sixteen on the older short one.
    const int e = sheet->nHeight > 208 ? 208 : 128;
    const int g = sheet->nHeight > 208 ? 2 : 16;
    DDBlt(surface, x, y, kGaugeWidth, 2, sheet, sx, e, 1);
    if (gauge.m_nFill > 0)
        DDBlt(surface, x, y, gauge.m_nFill, 2, sheet, sx, gauge.m_nFill <= kLowFill ? e + 2 * g : e + g, 1);
    const int w = static_cast<int>(std::trunc(std::fabs(gauge.m_dChange)));
    if (w > 0 && gauge.m_dChange >= 0)
        DDBlt(surface, x + gauge.m_nFill - w, y, w, 2, sheet, sx, e + 4 * g, 1);
    else if (w > 0)
        DDBlt(surface, x + gauge.m_nFill, y, w, 2, sheet, sx, e + 3 * g, 1);
    if (--gauge.m_nFrames < kGaugeFrames - kShrinkFrames)
        gauge.m_dChange = 0.0;
    else
        gauge.m_dChange -= gauge.m_dShrink;
}
