// Drawing a frame of the play scene: the background layers, the blocks,
// player 1, the sight mask and the test-play hint.
#include "game/scenes/ScenePlay.h"

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameStageLoad.h"
#include "game/core/PaletteTheme.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "platform/system/Text.h"

#include <cmath>

namespace {

constexpr int kBackSurface = 55;
constexpr int kMaxTiles = 1000;

// A non-negative remainder.
int Mod(int a, int b) { return b <= 0 ? 0 : ((a % b) + b) % b; }

double Wrap(double v, int size)
{
    if (size <= 0)
        return 0.0;
    v = std::fmod(v, size);
    return v < 0 ? v + size : v;
}

int Chars(const std::string& s)
{
    int n = 0;
    for (size_t i = 0; i < s.size(); i += Cp932CharLen(s, i))
        ++n;
    return n;
}

} // namespace

void cScenePlay::Draw(int playing, int frozen, int /*warnSound*/, int hint)
{
    cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
    for (size_t i = 0; i < layers.size() && i < 8; ++i) {
        cEdBackLayer& l = layers[i];
        const DDSURFACEDATA& sd = g_sdTable[kBackSurface + static_cast<int>(i)];
        if (l.m_bAutoScrollX)
            l.m_dOffsetX = Wrap(l.m_dOffsetX - l.m_dScrollX, sd.nWidth);
        if (l.m_bAutoScrollY)
            l.m_dOffsetY = Wrap(l.m_dOffsetY - l.m_dScrollY, sd.nHeight);
    }
    DrawBackground(0);
    if (!playing && m_nState == kStatePause && SystemData.m_bPauseHideObjects) {
        DrawBackground(1);
        return;
    }
    DrawBlocks(0);
    DrawPlayer(frozen);
    DrawBackground(1);
    DrawBlocks(1);
    if (!Player.empty() && Player[0].m_Data.m_nSightKind != 0)
        Player[0].DrawSightMask(&g_sdBackBuffer);
    if (hint) {
        const int term = g_bStartedFromFile ? 26 : (g_bTestPlay ? 25 : -1);
        if (term >= 0 && SystemData.m_Term.InRange(term)) {
            const std::string& text = SystemData.m_Term[static_cast<size_t>(term)];
            g_Font[1].Draw(&g_sdBackBuffer, 320 - Chars(text) * 16 / 2, 456, text.c_str());
        }
    }
    PulsePalette();
}

void cScenePlay::DrawBackground(int group)
{
    const cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
    bool any = false;
    for (const cEdBackLayer& l : layers)
        any = any || l.m_bShowFirst;
    if (group == 0 && !any) {
        DDFillSurface(&g_sdBackBuffer, 16);
        return;
    }
    for (size_t i = 0; i < layers.size() && i < 8; ++i) {
        const cEdBackLayer& l = layers[i];
        if (!l.m_bShowFirst || (l.m_bFront ? 1 : 0) != group)
            continue;
        if (l.m_bUseColor) {
            DDFillSurface(&g_sdBackBuffer, static_cast<uint32_t>(l.m_nColor));
            continue;
        }
        DDSURFACEDATA* sd = &g_sdTable[kBackSurface + static_cast<int>(i)];
        const int w = sd->nWidth, h = sd->nHeight;
        if (w <= 0 || h <= 0)
            continue;
        const int ox = l.m_bAutoScrollX ? static_cast<int>(m_AxisX.m_dPos + l.m_dOffsetX - 320)
                                        : static_cast<int>((static_cast<int>(m_AxisX.m_dPos + 0.5) - 320) * l.m_dScrollX);
        const int oy = l.m_bAutoScrollY ? static_cast<int>(m_AxisY.m_dPos + l.m_dOffsetY - 320)
                                        : static_cast<int>((static_cast<int>(m_AxisY.m_dPos + 0.5) - 320) * l.m_dScrollY);
        const uint32_t flags = i == 0 ? 0 : 1;
        int ty = 0;
        for (int y = -Mod(oy, h); y < 480 && ty < kMaxTiles; y += h, ++ty) {
            int tx = 0;
            for (int x = -Mod(ox, w); x < 640 && tx < kMaxTiles; x += w, ++tx)
                DDBlt(&g_sdBackBuffer, x, y, w, h, sd, 0, 0, flags);
        }
    }
}

void cScenePlay::DrawBlocks(int group)
{
    const int firstCol = static_cast<int>(std::floor(m_AxisX.m_dPos / 32));
    const int firstRow = static_cast<int>(std::floor(m_AxisY.m_dPos / 32));
    const int offX = Mod(static_cast<int>(m_AxisX.m_dPos), 32);
    const int offY = Mod(static_cast<int>(m_AxisY.m_dPos), 32);
    for (int r = 0; r < 16; ++r) {
        const int row = firstRow + r;
        if (row < 0 || row >= m_AxisY.m_nCellCount)
            continue;
        for (int c = 0; c < 21; ++c) {
            const int col = firstCol + c;
            if (col < 0 || col >= m_AxisX.m_nPitch)
                continue;
            const long long index = (static_cast<long long>(row) << m_AxisX.m_nShift) + col;
            if (!BlockMap.InRange(index))
                continue;
            cBlockCell& cell = BlockMap[static_cast<size_t>(index)];
            if (cell.m_nGraphic == 0 || (cell.m_bFront ? 1 : 0) != group || cell.m_nTransparent)
                continue;
            if (!CheckBlockCond(cell))
                continue;
            cell.Draw(&g_sdBackBuffer, 32 * c - offX, 32 * r - offY);
        }
    }
}

void cScenePlay::DrawPlayer(int frozen)
{
    if (Player.empty())
        return;
    cPlayer& p = Player[0];
    p.UpdateScreenRect();
    if (p.m_bDead) {
        // The death display joins with the characters' drawing; until then
        // the death ends at once.
        if (g_SceneManager.m_nPlayMode == 4) {
            Progress.RestoreStageStart(1, g_SceneManager.m_nGameKind);
            SetStage(1, 1);
            m_nState = kStateStart;
            return;
        }
        if (!UseLife(Progress)) {
            m_nState = kStateGameOver;
            return;
        }
        Progress.RestoreStageStart(0, g_SceneManager.m_nGameKind);
        if (g_SceneManager.m_nGameKind == kGameStory && SystemData.m_bDeathToWorldMap) {
            m_nSubState = 0;
            m_nState = kStateContinue;
        } else {
            SetStage(1, 0);
            m_nState = kStateStart;
        }
        return;
    }
    p.Draw(&g_sdBackBuffer, frozen);
}
