// Summoned characters, items and blocks: the summon commands' volleys
// become objects of the play scene at the positions their formation gave.
#include "game/scenes/ScenePlay.h"

#include "common/Log.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"

#include <algorithm>
#include <iterator>

namespace {

// The lifetime is counted in sub-steps, so a range lasts equally long whatever the stage's
// sub-step setting. A range of 10 with 4 sub-steps gives 10 * 4 * 6 = 240. A setting below 1
// counts as 1, which keeps the result from becoming zero or negative.
int32_t LifetimeSteps(const cEdShot& params)
{
    const int n = g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps;
    return params.m_nRange * n * 6;
}

// The cell becomes the block, not yet met.
void PutBlock(cBlockCell& cell, const cEdBlock& block)
{
    static_cast<cEdBlock&>(cell) = block;
    cell.m_bMetOnce = 0;
}

// Edges that just meet count as touching, so callers pass a right and bottom edge slightly inside
// the area they mean.
bool Touches(const cObj& o, double left, double top, double right, double bottom)
{
    return o.m_dX <= right && o.m_dRight >= left && o.m_dY <= bottom && o.m_dBottom >= top;
}

} // namespace

// Tells whether one more object may join a list that now holds alive entries. The value of kind
// picks the limit, the name in kWhat and the bit in m_nLimitsReported, so the enum's order must
// match the table.
bool cScenePlay::BelowLimit(eLimit kind, size_t alive)
{
    static constexpr const char* kWhat[] = {"ショット", "召喚するキャラ", "召喚するアイテム"};
    // What the stage placed itself comes on top of the summon allowance, so a crowded stage does
    // not use up the room for summoned ones.
    const size_t limit = kind == kLimitShots    ? kMaxShots
                         : kind == kLimitCharas ? m_nPlacedCharas + kMaxSummonedCharas
                                                : m_nPlacedItems + kMaxSummonedItems;
    if (alive < limit)
        return true;
    // One bit per kind lets the message appear once; without it a command that keeps firing at the
    // limit would fill the log.
    const uint32_t bit = 1u << kind;
    if (!(m_nLimitsReported & bit)) {
        m_nLimitsReported |= bit;
        ReportLog("%s の数が上限に達したため、これ以上は出しません (%zu)", kWhat[kind], limit);
    }
    return false;
}

// Makes the source and its clones, one pass per copy. A copy outside the stage or on a block is
// skipped and the next is tried, while a reached limit ends the whole call. The id counter moves
// on only for a copy that stays, so a rejected copy's id goes to the next one.
void cScenePlay::SummonChara(cList<cComChara>& list, double x, double y, int faction, int dir,
                             const cEdShot& params, const cEdChara& source, int32_t* idCounter)
{
    // Older commands could name a ninth faction; the scene has eight lists.
    if (faction < 0 || faction >= kFactions) {
        const int held = std::clamp(faction, 0, kFactions - 1);
        ReportLog("召喚するキャラの勢力 %d は 0～7 の範囲外です。%d として扱います", faction, held);
        faction = held;
    }
    const int copies = source.m_nClones + 1;
    for (int i = 0; i < copies; ++i) {
        cEdChara work;
        // The facing, faction and score changes go into this copy, so the source definition stays
        // the same for later summons.
        work = source;
        work.m_bFaceRight = static_cast<int8_t>(dir == 1 ? 1 : 0);
        work.m_nFaction = static_cast<int8_t>(faction);
        if (params.m_bZeroScore)
            work.m_nScore = 0;
        cComChara c;
        // The start point is the summon point's cell centre in field pixels.
        c.Init(*idCounter, work, nullptr, x + 16, y + 16, i);
        const double dx = work.CalcStartX(i, dir == 1 ? 1 : 0), dy = work.CalcStartY(i, dir == 1 ? 1 : 0);
        // Init's position is replaced here by the summon point plus drawing offset plus this
        // copy's own start offset. The right and bottom edges are inclusive: x 100 and width 32
        // give 131. They must be set before the stage test and the moves below.
        c.m_dX = x + c.m_nDrawOffX + dx;
        c.m_dY = y + c.m_nDrawOffY + dy;
        c.m_dRight = c.m_dX + c.m_nWidth - 1;
        c.m_dBottom = c.m_dY + c.m_nHeight - 1;
        if (!c.IsInStage(1))
            continue;
        c.OnMoveX();
        c.OnMoveY();
        if (!BelowLimit(kLimitCharas, list.size()))
            return;
        // The character is copied into the list first, and from here on only the list's copy
        // counts, since the pointers kept below must point to it.
        list.push_back(c);
        cComChara& added = list.back();
        added.UpdateScreenRect();
        // One that would stand in a block or on a block character is not
        // summoned.
        if (IsOnBlock(added)) {
            // Taking it out again is simple at this point because no other list holds its address
            // yet. Registering it before this test would leave a dangling pointer behind.
            list.pop_back();
            continue;
        }
        if (params.m_bRange)
            added.m_nExistSteps = LifetimeSteps(params);
        m_vFactionChara[faction].push_back(&added);
        // Any list's characters enter the faction table above, but only those of CharaList are
        // noted as new and, further down, listed as block characters.
        if (&list == &CharaList) {
            NoteNewChara(std::prev(list.end()));
            NoteFactionEntry(added, static_cast<size_t>(faction));
        }
        if (&list == &CharaList && added.m_Data.m_bBlock)
            m_vBlockCharas.push_back(&added);
        ++*idCounter;
    }
}

// Places a single item, with the same inclusive edges as a character. The stage test comes before
// the clamping, so an item that starts outside is dropped and not pulled in. The limit is asked
// last, so an item dropped earlier cannot trigger the limit message.
void cScenePlay::SummonItem(cList<cItem>& list, double x, double y, const cEdShot& params, const cEdItem& source,
                            int32_t* idCounter)
{
    cEdItem work;
    work = source;
    cItem item;
    item.Init(*idCounter, work, 0);
    item.m_dX = x + item.m_nDrawOffX + work.m_nOffsetX;
    item.m_dY = y + item.m_nDrawOffY + work.m_nOffsetY;
    item.m_dRight = item.m_dX + item.m_nWidth - 1;
    item.m_dBottom = item.m_dY + item.m_nHeight - 1;
    if (!item.IsInStage(1))
        return;
    item.ClampX(2);
    item.ClampY(2);
    if (params.m_bRange)
        item.m_nExistSteps = LifetimeSteps(params);
    if (!BelowLimit(kLimitItems, list.size()))
        return;
    list.push_back(item);
    ++*idCounter;
}

// Puts in, erases or toggles the block of the one cell nearest to the point, depending on the
// block mode. Each change of the cell is followed by NoteBlockCell, also when a placement is taken
// back.
void cScenePlay::SummonBlock(double x, double y, const cEdShot& params, const cEdBlock& block)
{
    // Adding about half a cell before dividing by 32 picks the nearest cell: x 47 gives 63 >> 5 =
    // 1, and x 48 gives 64 >> 5 = 2.
    const int column = static_cast<int>(x + 16.5) >> 5;
    const int row = static_cast<int>(y + 16.5) >> 5;
    // A point outside the map changes nothing.
    if (column < 0 || row < 0 || column >= m_AxisX.m_nCellCount || row >= m_AxisY.m_nCellCount)
        return;
    // Rows lie a power of two apart in the map. With a shift of 7, column 3 of row 2 is 3 + 256 =
    // 259.
    const long long index = column + (static_cast<long long>(row) << m_AxisX.m_nShift);
    if (!BlockMap.InRange(index))
        return;
    cBlockCell& cell = BlockMap[index];
    if (cell.m_bNoSummon)
        return;
    const bool mayFail = params.m_bFailIfHero || params.m_bFailIfEnemy;
    // 1 when the block was put in; a failed placement puts the cell back.
    auto place = [&]() {
        // With neither fail flag set the test cannot refuse the block, but it still runs because
        // it also marks the players and characters the block touches.
        if (!mayFail) {
            PutBlock(cell, block);
            NoteBlockCell(index);
            TestBlockPlacement(index, column, row, params);
            return true;
        }
        // The test reads the cell from the map, so the new block must already be in it; the saved
        // copy is what makes a refusal reversible.
        const cBlockCell saved = cell;
        PutBlock(cell, block);
        NoteBlockCell(index);
        if (TestBlockPlacement(index, column, row, params)) {
            cell = saved;
            NoteBlockCell(index);
            return false;
        }
        return true;
    };
    auto erase = [&]() {
        PutBlock(cell, CommonPalette.m_Block[0]);
        NoteBlockCell(index);
    };
    switch (params.m_nBlockMode) {
    case 0: place(); break;
    case 1: erase(); break;
    case 2: {
        const int32_t key = static_cast<int32_t>(index);
        // A cell toggles once while it is in this list. Otherwise a second shot on the same cell
        // would undo the first.
        if (std::find(m_vToggledCells.begin(), m_vToggledCells.end(), key) != m_vToggledCells.end())
            return;
        if (cell.m_nGraphic != 0 && CheckBlockCond(cell))
            erase();
        else if (!place())
            return;
        // Reached only after a real change, so a refused placement may be tried again later.
        m_vToggledCells.push_back(key);
        break;
    }
    default: break;
    }
}

// Returns 1 when somebody touching the cell forbids the block, which must already be in the map.
// Those for whose faction GetHit gives 0 are passed over.
int cScenePlay::TestBlockPlacement(long long index, int column, int row, const cEdShot& params)
{
    const double left = column * 32.0, top = row * 32.0;
    // The 0.1 keeps the neighbouring cell out: column 1 spans 32 to 63.9, so an object starting at
    // 64 does not touch it.
    const double right = left + 32 - 0.1, bottom = top + 32 - 0.1;
    cBlockCell& cell = BlockMap[index];
    for (cPlayer& p : Player) {
        if (p.m_bDead || cell.GetHit(p.m_nFaction) == 0 || !Touches(p, left, top, right, bottom))
            continue;
        p.m_nFlightChange = 2;
        if (params.m_bFailIfHero)
            return 1;
    }
    for (cComChara& c : CharaList) {
        if (c.m_bDead || !c.m_bPresent || cell.GetHit(c.m_nFaction) == 0 || !Touches(c, left, top, right, bottom))
            continue;
        c.m_nFlightChange = 2;
        if (params.m_bFailIfEnemy)
            return 1;
    }
    return 0;
}
