// Drawing a character: the cell its animations show, the sheet row for its
// state, the running character effect, the mark icon, and the display of a
// dead character.
#include "game/objects/Chara.h"

#include "data/EdDatabase.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Scene.h"
#include "game/objects/Player.h"
#include "game/objects/SpriteCell.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int kAnimeEnd = -4; // the value a finished command animation reports
} // namespace

int cChara::NextAnimeCell(int freeze)
{
    if (!freeze) {
        m_Anime.Next();
        for (auto it = m_lRunAnime.begin(); it != m_lRunAnime.end();) {
            if (it->bPaused) {
                ++it;
                continue;
            }
            if (it->anime.Next() == kAnimeEnd) {
                it = m_lRunAnime.erase(it);
                continue;
            }
            --it->nLeft;
            ++it;
        }
    }
    if (m_lRunAnime.empty())
        return m_Anime.GetValue();
    // a: the frames left of the choice so far. Once a held animation that
    // has ended (c <= 0) is chosen over another (found), only ended held
    // ones compete, the latest to end winning.
    long long a = INT_MAX;
    RUNANIME* chosen = nullptr;
    bool found = false;
    for (RUNANIME& r : m_lRunAnime) {
        if (r.bPaused)
            continue;
        const long long c = r.nLeft;
        if (found) {
            if (c <= 0 && a <= 0 && c > a)
                chosen = &r, a = c;
        } else if (r.bHold && c <= 0 && a <= 0) {
            chosen = &r, a = c, found = true;
        } else if (r.bHold) {
            if (c < a)
                chosen = &r, a = c;
        } else if (!chosen) {
            chosen = &r, a = INT_MAX;
        }
    }
    return chosen ? chosen->anime.GetValue() : m_Anime.GetValue();
}

int cChara::GetCellRowOffset(SPRITECELL& cell)
{
    const cEdAnimeSet& set = Database.m_AnimeSet[m_Data.m_nAnimeSet];
    int r = m_Data.m_nGraphicOffset;
    if (m_Data.m_nFlying != 0)
        r += set.m_nFlyOffset;
    if (m_Data.m_bBlock)
        r += set.m_nBlockOffset;
    cell.m_bTint = 0;
    if (m_Data.m_nInvincible == 0)
        return r;
    r += set.m_nInvincibleOffset;
    const int color = m_Data.m_bInvincibleEffect;
    if (g_lpD3DData && SystemData.m_bInvincibleEffect && color > 0 && color < 10) {
        cell.m_bTint = 1;
        cell.m_nTint[0] = static_cast<int>(g_PulseColor[color].dwColor);
        cell.m_nTint[1] = g_PulseColor[color].nColorOp;
    }
    return r;
}

namespace {

// The player keeps its own screen rectangle (whole pixels under an
// auto-scroll); the others take the object's.
void UpdateRect(cChara& c)
{
    if (auto* p = dynamic_cast<cPlayer*>(&c))
        p->UpdateScreenRect();
    else
        c.cObj::UpdateScreenRect();
}

// The cell record of cell value v, with the row offset and tint of the
// character's state.
SPRITECELL CellFor(cChara& c, int v)
{
    SPRITECELL cell;
    const int offset = c.GetCellRowOffset(cell);
    cell.Set(1, c.m_Data.m_nGraphicSource, c.m_nGraphic, offset, &c, std::max(0, v));
    return cell;
}

} // namespace

void cChara::Draw(DDSURFACEDATA* surface, int freeze)
{
    const int v = NextAnimeCell(freeze);
    if (m_Data.m_nTransparent) {
        RunEffectHidden(freeze);
        return;
    }
    UpdateRect(*this);
    SPRITECELL cell = CellFor(*this, v);
    RunEffect(surface, &cell, freeze, 1);
    if (m_Data.m_nMarkKind != 1)
        return;
    // The mark sheet holds 15 icons of 32 x 32 per column; the surface
    // after it is its copy that stretches.
    const int n = m_Data.m_nMark;
    const int sx = n / 15 * 32, sy = n % 15 * 32;
    if (std::max<int>(1, m_Data.m_nGiant) == 1)
        DDBlt(surface, m_rcScreen.nLeft, m_rcScreen.nTop, 32, 32, &g_sdTable[kMarkSheet], sx, sy, 1);
    else
        DDStretchBlt(surface, m_rcScreen.nLeft, m_rcScreen.nTop, m_nDrawW, m_nDrawH, &g_sdTable[kMarkSheet + 1], sx,
                     sy, m_nBaseDrawW, m_nBaseDrawH, 1);
}

int cChara::DrawDying(DDSURFACEDATA* surface, int freeze)
{
    SPRITECELL cell = CellFor(*this, 0);
    if (m_nSide != 0) {
        if (m_Effect.m_nEntry == 0)
            return 1;
        return RunEffect(surface, &cell, freeze, 1);
    }
    // The player: its death effect, then one more second without it.
    if (m_Effect.m_nEntry != 0) {
        RunEffect(surface, &cell, freeze, 1);
        return 0;
    }
    if (freeze)
        return 0;
    return ++m_nDeathFrames > g_SceneManager.m_nStageFrameRate ? 1 : 0;
}

int cChara::RunEffectHidden(int freeze) { return RunEffect(nullptr, nullptr, freeze, 0); }
