// Running effect animations of the play scene.
#include "game/objects/DisplayEntries.h"

#include "common/FarPixels.h"
#include "common/Vector.h"
#include "data/EdDatabase.h"
#include "game/core/DDraw.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameRand.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>

namespace {

// The Effect index an entry number stands for (its low 16 bits, signed). An
// index outside the table is logged with the record size of a stored Effect
// entry, the game asked to close, and entry 0 used.
int EffectIndex(int entry)
{
    const int index = static_cast<int16_t>(entry & 0xFFFF);
    const cVector<cEdEffect>& table = Database.m_Effect;
    if (table.InRange(index))
        return index;
    ReportAccessFailure('V', index, static_cast<long long>(table.size()), 100);
    return 0;
}

const cEdEffect& Effect(int index) { return Database.m_Effect[index]; }

} // namespace

void cEffectInst::Init(int entry, double x, double y, int w, int h, int pause)
{
    m_dX = x;
    m_dY = y;
    m_nWidth = w;
    m_nHeight = h;
    m_bPause = pause;
    m_Anime.Reset();
    m_nEntry = entry;
    const int index = EffectIndex(entry);
    if (index != static_cast<int16_t>(entry & 0xFFFF))
        m_nEntry = 0;
    m_bStretch = Effect(index).m_nWidth != w;
    SetFrames(m_nEntry);
}

void cEffectInst::InitAtHit(int entry, const DRECT& a, const DRECT& b, int8_t size)
{
    m_Anime.Reset();
    m_bPause = 0;
    m_nEntry = entry;
    const int index = EffectIndex(entry);
    if (index != static_cast<int16_t>(entry & 0xFFFF))
        m_nEntry = 0;
    const cEdEffect& e = Effect(index);
    int m = 1;
    m_bStretch = 0;
    m_nWidth = e.m_nWidth;
    m_nHeight = e.m_nHeight;
    if (e.m_bGiant) {
        m = size;
        if (size > 1) {
            m_bStretch = 1;
            m_nWidth = size * e.m_nWidth;
            m_nHeight = size * e.m_nHeight;
        }
    }
    DRECT meet;
    if (a.Intersects(b)) {
        meet.dLeft = std::max(a.dLeft, b.dLeft);
        meet.dTop = std::max(a.dTop, b.dTop);
        meet.dRight = std::min(a.dRight, b.dRight);
        meet.dBottom = std::min(a.dBottom, b.dBottom);
    }
    m_dX = meet.dLeft + (static_cast<int>(meet.dRight - meet.dLeft + 1) >> 1) - (m_nWidth >> 1);
    m_dY = meet.dTop + (static_cast<int>(meet.dBottom - meet.dTop + 1) >> 1) - (m_nHeight >> 1);
    // Scatter of up to 4m pixels each way; x draws first.
    const int t = 8 * m + 1;
    const int rx = GameRand();
    m_dX += rx % t - 4 * m;
    const int ry = GameRand();
    m_dY += ry % t - 4 * m;
    SetFrames(m_nEntry);
}

void cEffectInst::SetFrames(int entry)
{
    const int index = static_cast<int16_t>(entry & 0xFFFF);
    cVector<cAnimePlayer::cSequence> seq(1);
    if (index >= 0 && static_cast<size_t>(index) < g_EffectSeq.size())
        seq[0] = g_EffectSeq[static_cast<size_t>(index)];
    else
        ReportAccessFailure('V', index, static_cast<long long>(g_EffectSeq.size()),
                            static_cast<long long>(sizeof(cAnimePlayer::cSequence)));
    m_Anime.SetData(seq);
    m_Anime.SetSequence(0, true);
}

int cEffectInst::Draw(DDSURFACEDATA* target, int frozen)
{
    const int index = static_cast<int16_t>(m_nEntry & 0xFFFF);
    if (!Database.m_Effect.InRange(index) || Effect(index).m_Frame.empty())
        return 1;
    const cEdEffect& e = Effect(index);
    int c;
    if (m_bPause || !frozen) {
        c = m_Anime.Next();
        if (c == ANIME_END)
            return 1;
    } else {
        c = m_Anime.GetValue();
    }
    const cScenePlay& scene = PlayScene();
    // The place comes from a command's cells and offsets, any value a file
    // holds.
    const int x = FarWhole(m_dX - scene.m_AxisX.m_dPos);
    const int y = FarWhole(m_dY - scene.m_AxisY.m_dPos);
    // An image that did not load leaves nothing to draw; the effect runs on.
    const long long surface = 2LL * (index - 1);
    cVector<DDSURFACEDATA>& images = PlayScene().m_vEffectBmp;
    if (!images.InRange(surface))
        return 0;
    DDSURFACEDATA* image = &images[surface];
    if (m_bStretch)
        DDStretchBlt(target, x, y, m_nWidth, m_nHeight, image, FarClamp(int64_t(c) * e.m_nWidth), 0, e.m_nWidth,
                     e.m_nHeight, 1);
    else
        DDBlt(target, x, y, m_nWidth, m_nHeight, image, FarClamp(int64_t(c) * m_nWidth), 0, 1);
    return 0;
}
