// Drawing a frame of the play scene: the background layers, the blocks,
// the pictures, the objects in their Z passes, the sight mask, effects and
// messages, the screen effect, the status line, the time left, the
// test-play hint and the screen colour; and the sight mask's set-up.
#include "game/scenes/ScenePlay.h"

#include "common/MessageBox.h"
#include "common/TimeBase.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Primitives.h"
#include "game/objects/ComChara.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Player.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Paints one frame of the play scene from back to front, so what is drawn later covers what came
// before. Draw fixes the order and the other drawing methods each paint one slice of it, placing
// things by the camera position in m_AxisX and m_AxisY. Drawing also moves the game on: finished
// pictures, effects, messages and dead characters leave their lists here, and the end of the
// player's death animation can spend a life and change the scene state. BuildSightMask prepares
// beforehand the mask that is laid over the frame.
constexpr int kBackSurface = 55;
constexpr int kMaxTiles = 1000;
constexpr int kStatusWindow = 46;
constexpr int kAccessory = 49;
constexpr int kWord = 51;

// A non-negative remainder.
int Mod(int a, int b) { return b <= 0 ? 0 : ((a % b) + b) % b; }

// Folds a scroll offset back into one image width or height, so it does not grow without limit.
// fmod keeps the sign of v, hence the added size: with a size of 640, -2 becomes 638. A size of 0
// gives 0 instead of the NaN fmod would return.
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

void cScenePlay::Draw(int playing, int frozen, int warnSound, int hint)
{
    // A screen effect transforms the whole frame: it is drawn aside first.
    if (m_ScrEffect.m_nEntry != 0)
        DDUseVirBackBuffer(1);
    // Auto-scrolling layers move on every call, paused or not.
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
    // Paused with the objects hidden, the frame is just both background groups and the colour
    // step. The pictures, effects and messages are not drawn, so none of them advances or ends
    // through its Draw meanwhile.
    if (!playing && m_nState == kStatePause && SystemData.m_bPauseHideObjects) {
        DrawBackground(1);
        m_ScreenColor.Step(frozen);
        return;
    }
    DrawPictures(0, frozen);
    DrawBlocks(0);
    DrawObjects(frozen);
    DrawBackground(1);
    DrawBlocks(1);
    // The mask comes after the front background and front blocks, so it covers those too, while
    // the pictures of group 1, the effects and the messages are drawn over it.
    if (!Player.empty())
        Player[0].DrawSightMask(&g_sdBackBuffer);
    DrawPictures(1, frozen);
    // A nonzero result from Draw ends the entry; erase then gives the next iterator, so the loop
    // itself must not step.
    for (auto it = m_EffectList.begin(); it != m_EffectList.end();)
        it = it->Draw(&g_sdBackBuffer, frozen) ? m_EffectList.erase(it) : std::next(it);
    for (auto it = m_MessageList.begin(); it != m_MessageList.end();)
        it = it->Draw(&g_sdBackBuffer, frozen) ? m_MessageList.erase(it) : std::next(it);
    // The effect runs before the status line, the time and the hint, so these are painted over its
    // result instead of being transformed with it.
    DrawScreenEffect(frozen);
    DrawStatusLine();
    DrawTimeLeft(warnSound);
    if (hint) {
        const int term = g_bStartedFromFile ? 26 : (g_bTestPlay ? 25 : -1);
        if (term >= 0 && SystemData.m_Term.InRange(term)) {
            const std::string& text = SystemData.m_Term[static_cast<size_t>(term)];
            g_Font[1].Draw(&g_sdBackBuffer, 320 - Chars(text) * 16 / 2, 456, text.c_str());
        }
    }
    PulsePalette();
    m_ScreenColor.Step(frozen);
}

// Draws the pictures of one group and drops those whose Draw reports the end. A picture's surface
// is the element at the same position in m_PictureSurface, so both iterators must move together on
// every path, skipped pictures included.
void cScenePlay::DrawPictures(int group, int frozen)
{
    // The pictures' surfaces are kept in step with the entries.
    auto sd = m_PictureSurface.begin();
    for (auto it = m_PictureList.begin(); it != m_PictureList.end() && sd != m_PictureSurface.end();) {
        if (it->m_nGroup != group) {
            ++it, ++sd;
            continue;
        }
        if (!it->Draw(&g_sdBackBuffer, &*sd, frozen)) {
            ++it, ++sd;
            continue;
        }
        DDSURFACEDATA* done = &*sd;
        // sd moves on first, because the removal takes the finished surface out of the list and
        // would leave an iterator on it invalid.
        ++sd;
        DDRemoveOffScreen(m_PictureSurface, m_PictureInfo, done);
        it = m_PictureList.erase(it);
    }
}

// Rebuilds m_vDrawCharas from the awake characters, the woken ones and those resting within the
// 640 x 480 view. Each entry carries its iterator, which DrawObjects needs to remove a character
// that has finished dying.
void cScenePlay::CollectDrawCharas()
{
    m_vDrawCharas.clear();
    for (const cVector<sActiveChara>* list : {&m_vAwake, &m_vWoken})
        for (const sActiveChara& a : *list)
            if (a.lpChara)
                m_vDrawCharas.push_back(a);
    const double sx = m_AxisX.m_dPos, sy = m_AxisY.m_dPos;
    m_Resting.ForNear({sx, sy, sx + 640, sy + 480}, [&](const cRestingCharas::sEntry& e) {
        if (e.lpChara->IsOnScreen())
            m_vDrawCharas.push_back({e.lpChara, e.it});
    });
    // The sources were appended one after another; sorting by serial number brings back the list
    // order, which decides who covers whom.
    std::sort(m_vDrawCharas.begin(), m_vDrawCharas.end(), [](const sActiveChara& a, const sActiveChara& b) {
        return a.lpChara->m_Links.nSerial < b.lpChara->m_Links.nSerial;
    });
}

// Paints in 8 passes, one for each Z level, or in a single pass that ignores Z when the stage does
// not use it. Within a pass the player comes first, then items, computer characters and shots, so
// a shot covers a character of its own level.
void cScenePlay::DrawObjects(int frozen)
{
    const bool useZ = g_PlayStage.m_bUseZ != 0;
    // With resting on, the characters drawn are the awake ones and the
    // resting ones on screen (a resting one off screen draws nothing), in
    // CharaList's order.
    if (m_bResting && m_nTracked != CharaList.size())
        StopResting();
    if (m_bResting)
        CollectDrawCharas();
    for (int z = 0; z < (useZ ? 8 : 1); ++z) {
        // A stage set up again by the player's death frees the characters
        // collected above; the rest of the passes draw the new ones.
        if (!Player.empty() && (!useZ || Player[0].m_Data.m_nZ == z) && DrawPlayer(frozen) && m_bResting)
            CollectDrawCharas();
        for (cItem& item : ItemList) {
            if ((useZ && item.m_Data.m_nZ != z) || !item.m_bPresent)
                continue;
            item.UpdateScreenRect();
            item.Draw(&g_sdBackBuffer, frozen);
        }
        if (m_bResting) {
            for (sActiveChara& a : m_vDrawCharas)
                if (a.lpChara && (!useZ || a.lpChara->m_Data.m_nZ == z) && DrawComChara(*a.lpChara, frozen)) {
                    RemoveChara(a.it);
                    // The entry stays in the vector for the remaining passes, so its pointer is
                    // cleared; otherwise a later pass would read the removed character.
                    a.lpChara = nullptr;
                }
        } else {
            for (auto it = CharaList.begin(); it != CharaList.end();) {
                if ((useZ && it->m_Data.m_nZ != z) || !DrawComChara(*it, frozen))
                    ++it;
                else
                    it = RemoveChara(it);
            }
        }
        for (cShot& shot : m_ShotList) {
            if ((useZ && shot.m_Shot.m_nZ != z) || !shot.IsOnScreen())
                continue;
            shot.UpdateScreenRect();
            shot.Draw(&g_sdBackBuffer, frozen);
        }
    }
}

void cScenePlay::DrawBackground(int group)
{
    const cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
    bool any = false;
    for (const cEdBackLayer& l : layers)
        any = any || l.m_bShowFirst;
    // With no visible layer nothing else would cover the back buffer, so it is filled here. Group
    // 1 must not do this, as the fill would wipe out the objects already drawn.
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
        // A size of 0 would never advance x or y, and only kMaxTiles would end the loops below.
        if (w <= 0 || h <= 0)
            continue;
        // m_dScrollX has two meanings: a step per call for an auto-scrolling layer, already summed
        // into m_dOffsetX by Draw, and otherwise the share of the camera's movement the layer
        // follows. With the camera at 420 and a share of 0.5, ox is (420 - 320) * 0.5 = 50.
        const int ox = l.m_bAutoScrollX ? static_cast<int>(m_AxisX.m_dPos + l.m_dOffsetX - 320)
                                        : static_cast<int>((static_cast<int>(m_AxisX.m_dPos + 0.5) - 320) * l.m_dScrollX);
        const int oy = l.m_bAutoScrollY ? static_cast<int>(m_AxisY.m_dPos + l.m_dOffsetY - 320)
                                        : static_cast<int>((static_cast<int>(m_AxisY.m_dPos + 0.5) - 320) * l.m_dScrollY);
        const uint32_t flags = i == 0 ? 0 : 1;
        int ty = 0;
        for (int y = -Mod(oy, h); y < 480 && ty < kMaxTiles; y += h, ++ty) {
            int tx = 0;
            // Starting at or left of the screen edge leaves no gap: with a width of 640, ox 50
            // puts tiles at -50 and 590, and ox -50 puts them at -590 and 50.
            for (int x = -Mod(ox, w); x < 640 && tx < kMaxTiles; x += w, ++tx)
                DDBlt(&g_sdBackBuffer, x, y, w, h, sd, 0, 0, flags);
        }
    }
}

// Draws the 32-pixel blocks in view. The screen holds 20 x 15 of them, and the extra column and
// row fill the edge when the camera stands between two. At position 100, firstCol is 3 and offX is
// 4, so the columns run from x -4 to 636.
void cScenePlay::DrawBlocks(int group)
{
    // floor also rounds down left of the stage: at -10 the first column is -1 and offX is 22, so
    // column 0 lands at x 10. A plain cast would give 0 and shift the blocks by one column.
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
            // The row is widened to 64 bits before the shift, so the index cannot overflow an int
            // before InRange has tested it.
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

// Draws the player or, when dead, its death animation, and settles what follows once that ends.
// The result is true only when SetStage has set the stage up again, which tells DrawObjects to
// collect its characters anew.
bool cScenePlay::DrawPlayer(int frozen)
{
    if (Player.empty())
        return false;
    cPlayer& p = Player[0];
    p.UpdateScreenRect();
    if (p.m_bDead) {
        if (!p.DrawDying(&g_sdBackBuffer, frozen))
            return false;
        if (g_SceneManager.m_nPlayMode == 4) {
            Progress.RestoreStageStart(1, g_SceneManager.m_nGameKind);
            SetStage(1, 1);
            m_nState = kStateStart;
            return true;
        }
        if (!UseLife(Progress)) {
            m_nState = kStateGameOver;
            return false;
        }
        Progress.RestoreStageStart(0, g_SceneManager.m_nGameKind);
        // Only the state changes here and SetStage is not called, so the result is false: the
        // characters collected for this frame still stand.
        if (g_SceneManager.m_nGameKind == kGameStory && SystemData.m_bDeathToWorldMap) {
            m_nSubState = 0;
            m_nState = kStateContinue;
            return false;
        }
        SetStage(1, 0);
        m_nState = kStateStart;
        return true;
    }
    p.Draw(&g_sdBackBuffer, frozen);
    p.DrawHpGauge(&g_sdBackBuffer);
    p.DrawSpGauge(&g_sdBackBuffer);
    return false;
}

// A nonzero result means the death display is over and the caller must remove the character; a
// living one gives 0. Off screen but in range, only the animation and the effect are run, so they
// do not stop while the character is out of view.
int cScenePlay::DrawComChara(cComChara& c, int frozen)
{
    if (c.m_bDead) {
        c.UpdateScreenRect();
        return c.DrawDying(&g_sdBackBuffer, frozen) != 0;
    }
    if (c.IsOnScreen()) {
        c.UpdateScreenRect();
        if (c.m_Data.m_nTransparent) {
            // Frozen, a hidden character's animation and effect stand still.
            c.NextAnimeCell(frozen);
            c.RunEffectHidden(frozen);
        } else {
            c.Draw(&g_sdBackBuffer, frozen);
        }
        c.DrawHpGauge(&g_sdBackBuffer);
        c.DrawSpGauge(&g_sdBackBuffer);
        if (!c.m_Data.m_nTransparent)
            c.DrawItemIcon(&g_sdBackBuffer);
    } else if (c.m_bInRange) {
        c.UpdateScreenRect();
        c.NextAnimeCell(frozen);
        c.RunEffectHidden(frozen);
    }
    return 0;
}

namespace {

void Icon(int x, int sx, int sy) { DDBlt(&g_sdBackBuffer, x, 2, 16, 16, &g_sdTable[kAccessory], sx, sy, 1); }

// A status item's width: its icon or label, then its number or gauge.
int ItemWidth(const cEdSysItem& item, int j)
{
    // Items 2 and 3 end in the 50-pixel gauge and ignore m_nDigits. An icon with 6 digits takes 16
    // + 96 = 112 pixels, a two-character label with a gauge 32 + 50 = 82.
    return (item.m_bSymbol ? 16 : Chars(item.m_strText) * 16) + (j == 2 || j == 3 ? 50 : item.m_nDigits * 16);
}

} // namespace

void cScenePlay::DrawStatusLine()
{
    if (!g_PlayStage.m_bShowStatus)
        return;
    const cVector<cEdSysItem>& items = SystemData.m_StatusItem;
    int shown = 0, sum = 0;
    for (size_t j = 0; j < items.size() && j < 5; ++j)
        if (items[j].m_bShow) {
            ++shown;
            sum += ItemWidth(items[j], static_cast<int>(j));
        }
    if (shown == 0)
        return;
    // Three shown items of 338 pixels together leave 300, shared by the 4 gaps around them: 75
    // each.
    const int gap = (638 - sum) / (shown + 1);
    DDBlt(&g_sdBackBuffer, 0, 0, 640, 20, &g_sdTable[kStatusWindow], 0, 0, 0);
    cDDFont& font = g_Font[1];
    const std::string infinity = SJ("∞");
    int x = gap;
    for (size_t j = 0; j < items.size() && j < 5; ++j) {
        const cEdSysItem& item = items[j];
        if (!item.m_bShow)
            continue;
        const int k = static_cast<int>(j);
        const char* label = item.m_strText.c_str();
        if (k == 0 || k == 1 || k == 4) {
            const int value = k == 0 ? Progress.m_nWorldScore : k == 1 ? Progress.m_nScore : Progress.m_nLife;
            const bool unlimited = k == 4 && value == 999999;
            if (item.m_bSymbol) {
                Icon(x, k == 4 ? 64 : 16 * k, 32);
                if (unlimited)
                    font.Draw(&g_sdBackBuffer, x + 16, 3, infinity.c_str());
                else
                    cDDFont::DrawF(&font, &g_sdBackBuffer, x + 16, 3, "%d", value);
            } else if (unlimited) {
                cDDFont::DrawF(&font, &g_sdBackBuffer, x, 3, "%s%s", label, infinity.c_str());
            } else {
                cDDFont::DrawF(&font, &g_sdBackBuffer, x, 3, "%s%d", label, value);
            }
        } else if (!Player.empty()) {
            // Without a player the gauge is left out, but x still moves on below, so the other
            // items keep their places.
            const cPlayer& p = Player[0];
            const int value = k == 2 ? p.m_nHp : p.m_nSp;
            const int max = k == 2 ? p.m_Data.m_nHP : p.m_Data.m_nSP;
            int gx = x;
            if (item.m_bSymbol) {
                Icon(x, k == 2 ? 32 : 48, 32);
                gx += 16;
            } else {
                cDDFont::DrawF(&font, &g_sdBackBuffer, x, 3, "%s", label);
                gx += Chars(item.m_strText) * 16;
            }
            // The 50-pixel gauge: its frame, then the fill, from the row
            // of short fills when 16 pixels or less.
            const int col = k == 2 ? 0 : 64;
            DDBlt(&g_sdBackBuffer, gx, 2, 50, 16, &g_sdTable[kAccessory], col, 128, 1);
            // 30 of 100 gives 15 pixels, drawn from row 160; 40 of 100 gives 20, drawn from row
            // 144. The product is taken in 64 bits so a large value cannot overflow, and a maximum
            // of 0 or less gives an empty gauge.
            const int w = max > 0 ? static_cast<int>(static_cast<long long>(value) * 50 / max) : 0;
            DDBlt(&g_sdBackBuffer, gx, 2, w, 16, &g_sdTable[kAccessory], col, w > 16 ? 144 : 160, 1);
            if (item.m_bShowNumber)
                cDDFont::DrawF(&g_Font[0], &g_sdBackBuffer, gx, 6, "%d", value);
        }
        x += ItemWidth(item, k) + gap;
    }
}

void cScenePlay::DrawTimeLeft(int warnSound)
{
    if (m_bTimeStop)
        return;
    DDDrawNumber(&g_sdBackBuffer, 272, 24, 32, 32, &g_sdTable[kWord], 0, 160, 1, m_nTimeLeft, 3, false);
    const unsigned rate = static_cast<unsigned>(std::max(1, g_PlayStage.m_nFrameRate));
    // The warning can sound from m_nTimeWarning down to 1, not at 0, and only on the frames
    // FrameTick lets through.
    if (warnSound && m_nTimeLeft > 0 && m_nTimeLeft <= g_PlayStage.m_nTimeWarning && FrameTick(2, rate))
        PlaySystemSound(13);
}

// The mask is twice the screen plus the sight diameter, so a screen-sized window can slide over it
// and keep the opening on the player. For r 100 it is 1480 x 1160 with its centre at 740, 580; a
// player 100 pixels left of the screen needs the columns from 840 to 1480, which just fit.
void cScenePlay::BuildSightMask(DDSURFACEDATA* mask, DDSURFACEDATA* work)
{
    DDReleaseSurface(mask);
    DDReleaseSurface(work);
    const int r = Player.empty() ? 0 : std::max(0, Player[0].m_nSightPx);
    const int d = 2 * r;
    if (!DDCreateOffScreen(mask, 1280 + d, 960 + d, 1, 1, 0, 0, 0)) {
        ErrorBox("メモリが不足しています！");
        SysRequestClose();
        return;
    }
    DDFillSurface(mask, 16);
    // This also covers the case without a player, where r is 0, so Player[0] is read only when it
    // exists.
    if (r == 0)
        return;
    // The clear part is centred in the mask; the player's position picks
    // the 640 x 480 of it that is shown.
    const int cx = mask->nWidth / 2, cy = mask->nHeight / 2;
    const int kind = Player[0].m_Data.m_nSightKind;
    // Kinds 1 and 2 get a round opening, cut with work as the source of colour 0; any other kind
    // gets a square of side d.
    if (kind == 1 || kind == 2) {
        if (!DDCreateOffScreen(work, d, d, 1, 1, 0, 0, 0)) {
            ErrorBox("メモリが不足しています！");
            SysRequestClose();
            return;
        }
        DDFillSurface(work, 0);
        DDCircleBlt(mask, cx, cy, r, r, r, work, r, r, 0);
    } else {
        DDFillRect(mask, cx - r, cy - r, d, d, 0);
    }
}

