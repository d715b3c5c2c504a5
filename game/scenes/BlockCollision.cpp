// The block collision of the characters: probes along the sides of the hit
// box, the push-out to the cell boundary, landing and the ceiling, and the
// ride on a block character.
#include "game/scenes/ScenePlay.h"

#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"

#include <cstdlib>

namespace {

int Scale(const cChara& c) { return c.m_Data.m_nGiant; }

} // namespace

int cScenePlay::HitOfCell(int index, int faction) { return BlockHitAt(index, faction); }

int cScenePlay::FindEdgeCell(const cChara& obj, int x1, int y1, int x2, int y2)
{
    int hit = 0;
    return EdgeCell(obj, x1, y1, x2, y2, &hit);
}

// The probes along one side of the box: n cells down from (x1, y1) when
// x1 == x2, else n cells across; the cell with the strongest hit (across,
// the one nearest the middle of equals). False when hitAt could not tell
// a cell's hit (it gave -2); nothing is then written.
// kN, where not 0, is n known when compiling (the unscaled character's 2).
template <int kN, class Hit>
static bool ScanEdge(int n, int shift, int baseW, int baseH, int x1, int y1, int x2, Hit hitAt, int& best, int& bestHit)
{
    if constexpr (kN != 0)
        n = kN;
    // A pixel's cell is its column plus its row times the pitch. With shift 8, pixel (70, 40) is
    // column 2, row 1, so index 2 + 256 = 258.
    auto cellIndex = [shift](int x, int y) { return (x >> 5) + ((y >> 5) << shift); };
    // Starting below 0 lets the first probe win even with hit 0, so a side without blocks still
    // yields a cell that was probed.
    int found = 0, foundHit = -1;
    if (x1 == x2) {
        // Probes lie one pixel less than the base height apart. With a height of 32 and n = 3 they
        // are at y1, y1 + 31 and y1 + 62.
        const int dy = baseH - 1;
        for (int k = 0; k < n; ++k) {
            const int index = cellIndex(x1, y1 + k * dy);
            const int hit = hitAt(index);
            if (hit == -2)
                return false;
            // Strictly greater, so the topmost of equal hits is kept.
            if (hit > foundHit) {
                found = index;
                foundHit = hit;
            }
        }
    } else {
        const int mid = (x1 + x2) >> 1, dx = baseW - 1;
        int foundDist = 0;
        for (int k = 0; k < n; ++k) {
            const int x = x1 + k * dx;
            const int index = cellIndex(x, y1);
            const int hit = hitAt(index);
            if (hit == -2)
                return false;
            const int dist = std::abs(x - mid);
            // Of equal hits the one nearer the middle wins, and the left one at equal distance.
            // For x1 = 100, x2 = 131 and two probes 31 apart, the middle is 115; the distances are
            // 15 and 16, so the left cell is taken.
            if (hit > foundHit || (hit == foundHit && dist < foundDist)) {
                found = index;
                foundHit = hit;
                foundDist = dist;
            }
        }
    }
    best = found;
    bestHit = foundHit;
    return true;
}

int cScenePlay::EdgeCell(const cChara& obj, int x1, int y1, int x2, int y2, int* lpHit)
{
    const int n = Scale(obj) + 1;
    const cBlockHitReader reader(obj.m_nFaction);
    // A scale below 0 leaves no probe to make, and a slanted line is no side of a box; both are
    // answered with cell 0 and its hit.
    if (n <= 0 || (x1 != x2 && y1 != y2)) {
        *lpHit = reader(0);
        return 0;
    }
    const int shift = m_AxisX.m_nShift, baseW = obj.m_nBaseWidth, baseH = obj.m_nBaseHeight;
    int best = 0, bestHit = -1;
    // Nearly always every probed cell is in the table; the records are
    // read (in the same order) only where one is not.
    auto fromTable = [&reader](long long i) { return reader.FromTable(i); };
    const bool told = n == 2 ? ScanEdge<2>(n, shift, baseW, baseH, x1, y1, x2, fromTable, best, bestHit)
                             : ScanEdge<0>(n, shift, baseW, baseH, x1, y1, x2, fromTable, best, bestHit);
    // Starts again from the first probe, this time falling back to the record where the table
    // cannot tell. One cell with conditions under a side is enough to come here.
    if (!told)
        ScanEdge<0>(n, shift, baseW, baseH, x1, y1, x2, [&reader](long long i) { return reader(i); }, best, bestHit);
    *lpHit = bestHit;
    return best;
}

int cScenePlay::FindFootCell(const cChara& obj)
{
    int scale = Scale(obj);
    // For scales from 1 up the count is odd, so one probe falls near the middle of the feet:
    // scales 1 and 2 give 3 probes, 3 and 4 give 5.
    int count = (scale & 1) ? scale + 2 : scale + 1;
    // At least two probes also keep the division by count - 1 below from dividing by 0.
    if (count < 2)
        count = 2;
    int left = static_cast<int>(obj.m_dX), right = static_cast<int>(obj.m_dRight);
    int y = static_cast<int>(obj.m_dBottom);
    int step = obj.m_nWidth / (count - 1);
    int mid = (left + right) >> 1;
    int best = 0, bestHit = -1, bestDist = 0;
    for (int k = 0; k < count; ++k) {
        // The last probe is set to the right edge itself, as the rounded-down steps may miss it.
        // With left 100, right 131 and width 32 the probes are 100, 116 and 131; of equal hits 116
        // wins, being 1 from the middle at 115.
        int x = k == count - 1 ? right : left + k * step;
        int index = CellIndex(x, y);
        int hit = HitOfCell(index, obj.m_nFaction);
        int dist = std::abs(x - mid);
        if (hit > bestHit || (hit == bestHit && dist < bestDist)) {
            best = index;
            bestHit = hit;
            bestDist = dist;
        }
    }
    return best;
}

// The box is given in cell columns and rows, not pixels, and only its four corner cells are looked
// at. Equal hits go to the earlier corner, in the order top left, top right, bottom left, bottom
// right.
int cScenePlay::FindCornerCell(int left, int top, int right, int bottom, int faction)
{
    int shift = m_AxisX.m_nShift;
    const int corners[4] = {left + (top << shift), right + (top << shift), left + (bottom << shift),
                            right + (bottom << shift)};
    int best = corners[0], bestHit = -1;
    for (int index : corners) {
        int hit = HitOfCell(index, faction);
        if (hit > bestHit) {
            best = index;
            bestHit = hit;
        }
    }
    return best;
}

// --- Sides ---------------------------------------------------------------------------

// What touching a block at the side does: 0 nothing, 1 the character is
// pushed back out of the block, 2 it dies (a player on a deadly block, or a
// character that dies on any block).
static int SideContact(const cChara& c, int hit)
{
    // For a computer character a deadly block goes on to the tests below and acts as a plain wall.
    if (hit == 2 && !c.IsComputer())
        return 2;
    if (hit != 1 && hit != 2)
        return 0;
    return c.DiesOnBlocks() ? 2 : 1;
}

// Moves the character out of the block by dx and tells its flows which side
// touched.
static void PushOutOfSide(cChara& c, int side, double dx, int sideEvent)
{
    c.LRUD[side] = 1;
    c.m_dInertiaX = 0.0;
    // The position is corrected before the events are fired, so whatever they set off meets the
    // character already outside the block.
    c.m_dX += dx;
    c.OnMoveX();
    c.m_nLastBlockSide = side;
    c.FireEvent(kEventBlock);
    c.FireEvent(kEventBlockSide);
    c.FireEvent(sideEvent);
}

int cScenePlay::CheckBlockLeft(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int x = static_cast<int>(c.m_dX);
    int hit = 0;
    EdgeCell(c, x, static_cast<int>(c.m_dY), x, static_cast<int>(c.m_dBottom), &hit);
    const int contact = SideContact(c, hit);
    // Puts the left edge on the first pixel of the next cell: x = 70 is 6 into its cell, so the
    // push is 26, to 96.
    if (contact == 1)
        PushOutOfSide(c, 0, 32 - (x & 31), kEventBlockLeft);
    // Only death is reported; a push-out has been dealt with here and returns 0.
    return contact == 2 ? 2 : 0;
}

int cScenePlay::CheckBlockRight(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int x = static_cast<int>(c.m_dRight);
    int hit = 0;
    EdgeCell(c, x, static_cast<int>(c.m_dY), x, static_cast<int>(c.m_dBottom), &hit);
    const int contact = SideContact(c, hit);
    // Puts the right edge on the last pixel of the cell before: x = 70 is 6 into its cell, so the
    // push is -7, to 63.
    if (contact == 1)
        PushOutOfSide(c, 1, -((x & 31) + 1), kEventBlockRight);
    return contact == 2 ? 2 : 0;
}

int cScenePlay::CheckBlockX(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    // The side the character moves towards is tested first, the left one at speed 0. A flying
    // character in block mode 1 starts with the right whatever its speed.
    bool rightFirst = c.m_bFlying && c.m_cBlockMode == 1 ? true : c.m_dSpeedX > 0;
    // Death on the first side skips the second. Otherwise the second test sees the position the
    // first push left.
    if (rightFirst)
        return CheckBlockRight(c) == 2 || CheckBlockLeft(c) == 2 ? 2 : 0;
    return CheckBlockLeft(c) == 2 || CheckBlockRight(c) == 2 ? 2 : 0;
}

// As CheckBlockX, but with the right side first at any speed.
int cScenePlay::CheckBlockXBoth(cChara& c) { return CheckBlockRight(c) == 2 || CheckBlockLeft(c) == 2 ? 2 : 0; }

// --- Top and bottom ------------------------------------------------------------------

int cScenePlay::CheckBlockUp(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int y = static_cast<int>(c.m_dY);
    int hit = 0;
    EdgeCell(c, static_cast<int>(c.m_dX), y, static_cast<int>(c.m_dRight), y, &hit);
    // A deadly block is a plain ceiling to a computer character, and HitCeiling handles both kinds
    // unless the character dies on blocks.
    if (hit == 1 || (hit == 2 && c.IsComputer())) {
        if (c.DiesOnBlocks())
            return 2;
        c.HitCeiling();
        return 0;
    }
    return hit == 2 ? 2 : 0;
}

int cScenePlay::CheckBlockDown(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int y = static_cast<int>(c.m_dBottom);
    int hit = 0;
    int index = EdgeCell(c, static_cast<int>(c.m_dX), y, static_cast<int>(c.m_dRight), y, &hit);
    c.m_lpGroundCell = &BlockCellAt(index);
    switch (hit) {
    case 0:
        ++c.m_nNoGroundSteps;
        c.m_lpGroundCell = nullptr;
        // A single step without ground does not yet make the character fall; the count has to
        // reach the stage's m_nSubSteps8. If that is 8 and the count starts at 0, seven empty
        // steps change nothing and the eighth sets m_bAirborne.
        if (c.m_nNoGroundSteps >= g_PlayStage.m_nSubSteps8) {
            if (c.IsComputer()) {
                c.m_bAirborne = 1;
            } else if (!c.m_bOnBlockChara) {
                // Not reached while the player stands on a block character, which carries it
                // although no cell does.
                Player[0].m_bCanRise = 1;
                c.m_bAirborne = 1;
            }
        }
        return 0;
    case 1:
        if (c.DiesOnBlocks())
            return 2;
        // The edge probes may miss the cell under the middle of the player's feet, so its ground
        // cell is looked up again with the denser foot probes. A computer character keeps the edge
        // cell.
        if (!c.IsComputer())
            c.m_lpGroundCell = &BlockCellAt(FindFootCell(c));
        // Recorded before Land is called, and pointing into BlockMap, so it holds only as long as
        // the map is not rebuilt.
        c.m_lpLandCell = c.m_lpGroundCell;
        c.Land();
        return 0;
    case 2:
        c.m_lpLandCell = c.m_lpGroundCell;
        // Deadly ground kills the player, and computer characters that die on blocks; the others
        // land on it as on type 1.
        if (!c.IsComputer() || c.DiesOnBlocks())
            return 2;
        c.Land();
        return 0;
    default:
        return 0;
    }
}

int cScenePlay::CheckBlockY(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    // Cleared up front because a deadly ceiling tested first returns before CheckBlockDown could
    // renew it.
    c.m_lpGroundCell = nullptr;
    bool downFirst = c.m_bFlying && c.m_cBlockMode == 1 ? true : c.m_dSpeedY > 0;
    if (downFirst)
        return CheckBlockDown(c) == 2 || CheckBlockUp(c) == 2 ? 2 : 0;
    return CheckBlockUp(c) == 2 || CheckBlockDown(c) == 2 ? 2 : 0;
}

// Tests the ground first at any speed, then the ceiling. Unlike CheckBlockDown, a step without
// ground is not counted and leaves m_lpGroundCell as it was.
int cScenePlay::CheckBlockYBoth(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int y = static_cast<int>(c.m_dBottom);
    int hit = 0;
    int index = EdgeCell(c, static_cast<int>(c.m_dX), y, static_cast<int>(c.m_dRight), y, &hit);
    if (hit == 1 || hit == 2) {
        c.m_lpGroundCell = &BlockCellAt(c.IsComputer() ? index : FindFootCell(c));
        c.m_lpLandCell = c.m_lpGroundCell;
        if ((hit == 2 && !c.IsComputer()) || c.DiesOnBlocks())
            return 2;
        c.Land();
    }
    return CheckBlockUp(c);
}

// --- Block characters ----------------------------------------------------------------

int cScenePlay::IsOnBlock(cChara& c)
{
    if (c.PassesBlocks())
        return 0;
    int index = FindCornerCell(c.m_nCellL, c.m_nCellT, c.m_nCellR, c.m_nCellB, c.m_nFaction);
    // Any hit other than 0 counts, deadly blocks included; block characters are asked only when
    // the cells are free.
    if (HitOfCell(index, c.m_nFaction) != 0)
        return 1;
    return OverlapsBlockChara(c, CharaList);
}

int cScenePlay::OverlapsBlockChara(const cChara& c, cList<cComChara>& list)
{
    if (c.PassesBlocks())
        return 0;
    DRECT box{c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom};
    for (const cComChara& other : list) {
        // Passed over are characters that are no blocks, dead or not present, and c itself, known
        // by its id.
        if (!other.m_Data.m_bBlock || other.m_bDead || !other.m_bPresent || other.m_nId == c.m_nId)
            continue;
        if (box.Intersects({other.m_dX, other.m_dY, other.m_dRight, other.m_dBottom}))
            return 1;
    }
    return 0;
}

int cScenePlay::RideStep(cChara& c, cList<cComChara>& list)
{
    // A flying character is not carried along.
    if (c.m_bFlying)
        return 0;
    for (cComChara& ridden : list) {
        if (ridden.m_nId != c.m_nRideId)
            continue;
        // Sideways the ridden character's movement since m_rcRideLast is added to the rider's own
        // speed, while vertically it replaces it. Ridden from (100, 200) to (103, 198), a rider
        // with speed 2 gets 5 across and -2 down, so it walks on the block yet stays at its
        // height.
        c.m_dSpeedX += ridden.m_dX - c.m_rcRideLast.dLeft;
        c.m_dSpeedY = ridden.m_dY - c.m_rcRideLast.dTop;
        if (!Player.empty() && &c == &Player[0])
            ridden.FireEvent(kEventRiddenByPlayer);
        ridden.FireEvent(kEventRidden);
        return 0;
    }
    // No character in the list has the ridden id, so the speeds stay as they were.
    return 0;
}
