// Size, hit level, player rules, normalisation and inheritance passes of the
// stage record.
#include "data/EdStage.h"

#include "common/Log.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/StageServices.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

bool IsPlayer(const cEdChara& c)
{
    return c.m_nGraphic != 0 && c.m_nControl == 0;
}

// Moves the overlapping part of an old grid into a new one (the old grid is
// dropped afterwards).
struct cGridCopy {
    int nRows, nCols;
    int nSrcRow, nDstRow, nSrcCol, nDstCol;
    int nOldShift, nNewShift;

    template <class T>
    void Run(cVector<T>& from, cVector<T>& to) const
    {
        for (int y = 0; y < nRows; ++y)
            for (int x = 0; x < nCols; ++x) {
                long long src = (static_cast<long long>(y + nSrcRow) << nOldShift) + x + nSrcCol;
                long long dst = (static_cast<long long>(y + nDstRow) << nNewShift) + x + nDstCol;
                to[dst] = std::move(from[src]);
            }
    }
};

// Offsets of one axis: growing at the near side shifts the destination,
// shrinking there skips source rows or columns.
void AxisOffsets(int oldN, int newN, bool nearSide, int& src, int& dst)
{
    src = dst = 0;
    if (!nearSide)
        return;
    if (newN > oldN)
        dst = newN - oldN;
    else
        src = oldN - newN;
}

template <class T>
void NormalizeAllOf(cVector<T>& v, bool refs)
{
    for (T& e : v) {
        if (refs)
            e.NormalizePaletteRefs();
        else
            e.Normalize();
    }
}

template <class T>
void InheritWhere(cVector<T>& v, int kind)
{
    for (T& e : v)
        if (e.m_nGraphic != 0 && e.m_nInheritKind == kind)
            e.ApplyInherit();
}

} // namespace

bool cEdStage::SetSize(int width, int height, bool extendLeft, bool extendUp)
{
    ECLogF("SetSize In");
    if (IsGameForm())
        return false; // a list has no grid to resize
    if (width <= 0 || height <= 0) {
        stage_detail::DebugErrorBox("SetSize()で 0 を指定しました！");
        return false;
    }
    const int oldW = m_nWidth, oldH = m_nHeight, oldShift = m_nPitchShift;
    const bool keep = !m_Block.empty();
    cGridCopy copy{};
    copy.nRows = std::min(oldH, height);
    copy.nCols = std::min(oldW, width);
    AxisOffsets(oldH, height, extendUp, copy.nSrcRow, copy.nDstRow);
    AxisOffsets(oldW, width, extendLeft, copy.nSrcCol, copy.nDstCol);
    copy.nOldShift = oldShift;
    int pitch = 0, shift = 0;
    CalcPitch(width, pitch, shift);
    copy.nNewShift = shift;

    // The new grids are built whole before the stage changes, so a size
    // that cannot be allocated leaves the stage as it was.
    const size_t cells = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    cVector<cEdBlock> block;
    cVector<cEdChara> chara;
    cVector<cEdItem> item;
    try {
        stage_detail::MakeGrid(block, cells);
        stage_detail::MakeGrid(chara, cells);
        stage_detail::MakeGrid(item, cells);
    } catch (const std::bad_alloc&) {
        ReportLog("SetSize: %d x %d のグリッドを確保できませんでした", width, height);
        return false;
    }

    // A grid shorter than its size claims (never written by SetSize) is
    // not copied.
    const size_t need = static_cast<size_t>(std::max(oldH, 0)) << oldShift;
    if (keep && m_Block.size() >= need && m_Chara.size() >= need && m_Item.size() >= need) {
        // A player outside the part that is kept (which side that is
        // depends on the directions) moves into the new top-left cell.
        int px = 0, py = 0;
        long long cutPlayer = -1;
        if (FindPlayer(px, py)) {
            const bool inX = px >= copy.nSrcCol && px < copy.nSrcCol + copy.nCols;
            const bool inY = py >= copy.nSrcRow && py < copy.nSrcRow + copy.nRows;
            if (!inX || !inY)
                cutPlayer = CellIndex(px, py);
        }
        copy.Run(m_Block, block);
        copy.Run(m_Chara, chara);
        copy.Run(m_Item, item);
        if (cutPlayer >= 0)
            chara[0] = std::move(m_Chara[cutPlayer]);
    }
    m_Block.swap(block);
    m_Chara.swap(chara);
    m_Item.swap(item);
    m_nWidth = width;
    m_nHeight = height;
    m_nPixelWidth = width * 32;
    m_nPixelHeight = height * 32;
    m_nPitch = pitch;
    m_nPitchShift = shift;
    // The member declarations are built per operation, so the moved records
    // need no re-declaration here.
    LowerScrollLimits();
    return true;
}

void cEdStage::LowerScrollLimits()
{
    m_nScrollLimitL = std::min(m_nScrollLimitL, m_nWidth - 20);
    m_nScrollLimitR = std::min(m_nScrollLimitR, m_nWidth - 1);
    m_nScrollLimitT = std::min(m_nScrollLimitT, m_nHeight - 15);
    m_nScrollLimitB = std::min(m_nScrollLimitB, m_nHeight - 1);
}

namespace {

// The ranges of the stage's values that the play adds up or multiplies, as
// its dialogs offer them: the automatic scroll's speeds (1/10 pixel a frame),
// the invincible times (frames) and the time limit (seconds).
constexpr int32_t kMaxAutoScroll = 480;
constexpr int32_t kMaxInvincible = 9999;
constexpr int32_t kMaxTimeLimit = 999;

} // namespace

void cEdStage::HoldHitBoxSizes()
{
    // The dialogs offer 1..32 (16 for the shots' boxes); wider sizes of a
    // file are kept as long as sums and products of them stay in range.
    for (int32_t cEdStage::*size :
         {&cEdStage::m_nHeroBlockW,      &cEdStage::m_nHeroBlockH,      &cEdStage::m_nHeroBlockFlyW,
          &cEdStage::m_nHeroBlockFlyH,   &cEdStage::m_nHeroCharaW,      &cEdStage::m_nHeroCharaH,
          &cEdStage::m_nHeroCharaFlyW,   &cEdStage::m_nHeroCharaFlyH,   &cEdStage::m_nHeroShotW,
          &cEdStage::m_nHeroShotH,       &cEdStage::m_nHeroItemW,       &cEdStage::m_nHeroItemH,
          &cEdStage::m_nEnemyBlockW,     &cEdStage::m_nEnemyBlockH,     &cEdStage::m_nEnemyBlockFlyW,
          &cEdStage::m_nEnemyBlockFlyH,  &cEdStage::m_nEnemyCharaW,     &cEdStage::m_nEnemyCharaH,
          &cEdStage::m_nEnemyCharaFlyW,  &cEdStage::m_nEnemyCharaFlyH,  &cEdStage::m_nEnemyShotW,
          &cEdStage::m_nEnemyShotH,      &cEdStage::m_nItemCharaW,      &cEdStage::m_nItemCharaH,
          &cEdStage::m_nHeroShotCharaW,  &cEdStage::m_nHeroShotCharaH,  &cEdStage::m_nHeroShotShotW,
          &cEdStage::m_nHeroShotShotH,   &cEdStage::m_nEnemyShotCharaW, &cEdStage::m_nEnemyShotCharaH,
          &cEdStage::m_nEnemyShotShotW,  &cEdStage::m_nEnemyShotShotH})
        this->*size = std::clamp(this->*size, 0, kMaxHitBoxSize);
}

void cEdStage::SetHitLevel(int level)
{
    // Level 0 would leave no sub-step to divide by.
    if (level < 1 || level > 19)
        level = 10;
    m_nHitLevel = level;
    const bool fine = level >= 11;
    const int n = fine ? level - 10 : level;
    m_nSubSteps = n;
    m_dSubSteps = n;
    m_dSubSteps2 = static_cast<double>(n) * n;
    m_nSubSteps6 = 6 * n;
    m_dSpeedLimit = fine ? 60.0 : 6.0 * n;
    m_dSpeedLimitStep = m_dSpeedLimit / n;
    m_dGravityStep = m_dGravity / m_dSubSteps2;
    m_nSubSteps8 = n << 3;
}

// --- Players ----------------------------------------------------------------

bool cEdStage::IsPlayerCell(long long index) const
{
    return m_Chara.InRange(index) && IsPlayer(m_Chara[index]);
}

bool cEdStage::FindPlayer(int& x, int& y) const
{
    for (int row = 0; row < m_nHeight; ++row)
        for (int col = 0; col < m_nWidth; ++col)
            if (IsPlayerCell(CellIndex(col, row))) {
                x = col;
                y = row;
                return true;
            }
    x = y = -1;
    return false;
}

int cEdStage::FindPlayer() const
{
    for (size_t i = 0; i < m_Chara.size(); ++i)
        if (IsPlayer(m_Chara[static_cast<long long>(i)]))
            return static_cast<int>(i);
    return -1;
}

bool cEdStage::HasPlayer() const
{
    if (IsGameForm())
        return FindPlayer() != -1;
    int x, y;
    return FindPlayer(x, y);
}

void cEdStage::SetCharaCell(long long index, const cEdChara& chara)
{
    cEdChara rec = chara;
    if (rec.m_bbInherit.size() > 1)
        rec.m_bbInherit[1] = 0; // the placed character keeps its own control type
    cEdChara& cur = m_Chara[index];
    const bool curPlayer = IsPlayer(cur), newPlayer = IsPlayer(rec);
    if (m_pfnNoteCell)
        m_pfnNoteCell(1, index);
    if (curPlayer == newPlayer) {
        cur = rec;
        return;
    }
    if (curPlayer) {
        // Cell 0 also when no empty cell exists.
        long long target = 0;
        bool found = false;
        for (int y = 0; y < m_nHeight && !found; ++y)
            for (int x = 0; x < m_nWidth && !found; ++x) {
                long long i = CellIndex(x, y);
                if (i != index && m_Chara[i].m_nGraphic == 0) {
                    target = i;
                    found = true;
                }
            }
        if (m_pfnNoteCell)
            m_pfnNoteCell(1, target);
        m_Chara[target] = cur;
    } else {
        int x, y;
        if (FindPlayer(x, y)) {
            if (m_pfnNoteCell)
                m_pfnNoteCell(1, CellIndex(x, y));
            m_Chara[CellIndex(x, y)] = m_PltChara.empty() ? cEdChara() : m_PltChara[0];
        }
    }
    m_Chara[index] = rec;
}

void cEdStage::SetCharaCellAt(int x, int y, const cEdChara& chara)
{
    SetCharaCell(CellIndex(x, y), chara);
}

void cEdStage::KeepOnePlayer()
{
    int players = 0;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            players += IsPlayerCell(CellIndex(x, y)) ? 1 : 0;
    for (int y = 0; y < m_nHeight && players > 1; ++y)
        for (int x = 0; x < m_nWidth && players > 1; ++x) {
            long long i = CellIndex(x, y);
            if (IsPlayerCell(i)) {
                if (m_pfnNoteCell)
                    m_pfnNoteCell(1, i);
                m_Chara[i].Init();
                --players;
            }
        }
}

// --- Normalisation ----------------------------------------------------------

void cEdStage::NormalizePalette()
{
    // Entry 1 of a grown vector inherits as a new stage palette entry does.
    if (EnsureTwoEntries(m_PltBlock))
        SetInheritSource(&m_PltBlock[1], kEntryBlock, PrjOption.m_nInheritSrcNew[kEntryBlock], 1,
                         PrjOption.m_bbInheritNew[kEntryBlock]);
    if (EnsureTwoEntries(m_PltChara))
        SetInheritSource(&m_PltChara[1], kEntryChara, PrjOption.m_nInheritSrcNew[kEntryChara], 1,
                         PrjOption.m_bbInheritNew[kEntryChara]);
    if (EnsureTwoEntries(m_PltItem))
        SetInheritSource(&m_PltItem[1], kEntryItem, PrjOption.m_nInheritSrcNew[kEntryItem], 1,
                         PrjOption.m_bbInheritNew[kEntryItem]);
}

void cEdStage::Normalize()
{
    cStagePaletteScope scope(*this);
    NormalizeExceptGrids();
    NormalizeGrids();
}

namespace {

// Normalize and NormalizePaletteRefs of every record of a vector; a load
// being cancelled stops it (its stage is thrown away).
template <class V>
void NormalizeRecords(V& v, const cEdStage& stage)
{
    size_t n = 0;
    for (auto& e : v) {
        if ((++n & 4095) == 0 && stage.Cancelled())
            return;
        e.Normalize();
        e.NormalizePaletteRefs();
    }
}

} // namespace

void cEdStage::NormalizeGrids()
{
    NormalizeRecords(m_Block, *this);
    NormalizeRecords(m_Chara, *this);
    NormalizeRecords(m_Item, *this);
}

void cEdStage::NormalizeExceptGrids()
{
    cStagePaletteScope scope(*this);
    LowerScrollLimits();
    SetHitLevel(m_nHitLevel);
    if (DbPastEnd(eDbTable::Bgm, m_nBgm))
        m_nBgm = 0;
    // A shot precision past its list is the finest, that of the hit level.
    if (m_nShotPrecision < 0 || m_nShotPrecision >= kShotPrecisionCount)
        m_nShotPrecision = 0;
    HoldHitBoxSizes();
    // The play multiplies the invincible times by its sub-steps and adds
    // the scroll speeds and the time left up; out of their dialogs' ranges
    // they would overflow. A time limit below 0 runs out at once, as 0 does.
    m_nAutoScrollX = std::clamp(m_nAutoScrollX, -kMaxAutoScroll, kMaxAutoScroll);
    m_nAutoScrollY = std::clamp(m_nAutoScrollY, -kMaxAutoScroll, kMaxAutoScroll);
    for (int32_t* time : {&m_nHeroInvincible, &m_nHeroSameInvincible, &m_nEnemyInvincible, &m_nEnemySameInvincible})
        *time = std::clamp(*time, 0, kMaxInvincible);
    m_nTimeLimit = std::clamp(m_nTimeLimit, 0, kMaxTimeLimit);
    NormalizePalette();
    NormalizeRecords(m_PltBlock, *this);
    NormalizeRecords(m_PltChara, *this);
    NormalizeRecords(m_PltItem, *this);
}

void cEdStage::NormalizeAll(bool full)
{
    cStagePaletteScope scope(*this);
    for (bool refs : {false, true}) {
        if (refs && !full)
            break;
        NormalizeAllOf(m_PltBlock, refs);
        NormalizeAllOf(m_PltChara, refs);
        NormalizeAllOf(m_PltItem, refs);
        NormalizeAllOf(m_Block, refs);
        NormalizeAllOf(m_Chara, refs);
        NormalizeAllOf(m_Item, refs);
    }
}

// --- Inheritance ------------------------------------------------------------

void cEdStage::InheritBlocks()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_PltBlock, 1);
    InheritWhere(m_Block, 1);
    InheritWhere(m_Block, 2);
}

void cEdStage::InheritCharas()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_PltChara, 1);
    InheritWhere(m_Chara, 1);
    InheritWhere(m_Chara, 2);
}

void cEdStage::InheritItems()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_PltItem, 1);
    InheritWhere(m_Item, 1);
    InheritWhere(m_Item, 2);
}

void cEdStage::InheritBlockCells()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_Block, 2);
}

void cEdStage::InheritCharaCells()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_Chara, 2);
}

void cEdStage::InheritItemCells()
{
    cStagePaletteScope scope(*this);
    InheritWhere(m_Item, 2);
}

void cEdStage::CopySettings(const cEdStage& src, bool withoutLayers)
{
    if (&src == this)
        return;
    CopyMembers(src);
    m_nSubSteps6 = src.m_nSubSteps6;
    m_BackLayer = src.m_BackLayer;
    m_ValInfo = src.m_ValInfo;
    m_VanishRule = src.m_VanishRule;
    m_Ranking = src.m_Ranking;
    if (withoutLayers) {
        m_Block.clear();
        m_Chara.clear();
        m_Item.clear();
        m_PltBlock.clear();
        m_PltChara.clear();
        m_PltItem.clear();
    }
}
