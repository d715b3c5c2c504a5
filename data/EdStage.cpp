#include "data/EdStage.h"

#include "common/Log.h"
#include "data/EdPalette.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>


namespace {

// Backs the blocks given on a thread of its own while the caller fills
// them, so that clearing their pages (some hundred megabytes for the grids
// of the largest stage) overlaps the reading instead of stalling it; Wait
// and the destructor wait for it. Only memory the blocks take anyway is
// backed, and only for blocks large enough to be worth a thread.
class cPrefault {
public:
    cPrefault() = default;
    cPrefault(const cPrefault&) = delete;
    cPrefault& operator=(const cPrefault&) = delete;
    ~cPrefault() { Wait(); }

    void Add(void* p, size_t bytes)
    {
        if (bytes >= kFrom)
            m_vBlocks.emplace_back(p, bytes);
    }
    void Start()
    {
        if (m_vBlocks.empty())
            return;
        try {
            m_Thread = std::thread([blocks = m_vBlocks] {
                for (const auto& [p, bytes] : blocks)
                    PrefaultBlock(p, bytes);
            });
        } catch (const std::system_error&) {
            // No thread: the reading faults the blocks in as it fills them.
        }
    }
    void Wait()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

private:
    static constexpr size_t kFrom = size_t(4) << 20;
    std::vector<std::pair<void*, size_t>> m_vBlocks;
    std::thread m_Thread;
};

} // namespace

cStagePaletteScope::cStagePaletteScope(const cEdStage& stage) : cStagePaletteScope(stage.PaletteEntries()) {}

cStagePaletteScope::cStagePaletteScope(const cPaletteEntries& palette) : m_Prev(RecordContext().Stage)
{
    RecordContext().Stage = palette;
}

cEdStage::cEdStage(eStageForm form) : m_eForm(form)
{
    Init();
}

void cEdStage::RegisterMembers(int v)
{
    ClearMembers();
    auto reg = [this](int32_t& m) { RegisterInt(&m, 1); };
    reg(m_nWidth);
    reg(m_nPitch);
    reg(m_nPitchShift);
    reg(m_nHeight);
    for (int32_t* m : {&m_bScrollLimitL, &m_bScrollLimitR, &m_bScrollLimitT, &m_bScrollLimitB,
                       &m_nScrollLimitL, &m_nScrollLimitR, &m_nScrollLimitT, &m_nScrollLimitB,
                       &m_nFrameRate, &m_bTimeLimit, &m_nTimeLimit, &m_nTimeWarning, &m_nScrollTypeX,
                       &m_nScrollTypeY, &m_nAutoScrollX, &m_nAutoScrollY})
        reg(*m);
    RegisterDouble(&m_dGravity, 1);
    reg(m_nHitLevel);
    reg(m_nShotPrecision);
    reg(m_nBgm);
    if (v >= 166)
        reg(m_bBgmLoop);
    if (v >= 199)
        reg(m_bBgmKeep);
    reg(m_bUseZ);
    reg(m_bStockLoad);
    reg(m_bStockSave);
    if (v >= 183)
        reg(m_bShowStatus);
    if (v >= 184)
        reg(m_bSkipClearWait);
    reg(m_bShowStageImage);
    if (v >= 225)
        reg(m_bShowReady);
    reg(m_bShowClear);
    reg(m_bShowGameOver);

    const bool blockBoxes = v >= 200; // boxes against blocks got their own members
    const bool flyBoxes = v >= 155;   // flying boxes against characters
    if (blockBoxes)
        for (int32_t* m : {&m_nHeroBlockW, &m_nHeroBlockH, &m_nHeroBlockFlyW, &m_nHeroBlockFlyH})
            reg(*m);
    reg(m_nHeroCharaW);
    reg(m_nHeroCharaH);
    if (flyBoxes) {
        reg(m_nHeroCharaFlyW);
        reg(m_nHeroCharaFlyH);
    }
    for (int32_t* m : {&m_nHeroShotW, &m_nHeroShotH, &m_nHeroItemW, &m_nHeroItemH})
        reg(*m);
    if (blockBoxes) {
        reg(m_nHeroBlockPos);
        reg(m_nHeroBlockFlyPos);
    }
    if (flyBoxes) {
        reg(m_nHeroCharaPos);
        reg(m_nHeroCharaFlyPos);
    }
    if (blockBoxes)
        reg(m_nHeroBlockShow);
    reg(m_nHeroCharaShow);
    reg(m_nHeroShotShow);
    reg(m_nHeroItemShow);
    if (blockBoxes)
        reg(m_nHeroBlockColor);
    reg(m_nHeroCharaColor);
    reg(m_nHeroShotColor);
    reg(m_nHeroItemColor);
    if (blockBoxes)
        for (int32_t* m : {&m_nEnemyBlockW, &m_nEnemyBlockH, &m_nEnemyBlockFlyW, &m_nEnemyBlockFlyH})
            reg(*m);
    reg(m_nEnemyCharaW);
    reg(m_nEnemyCharaH);
    if (flyBoxes) {
        reg(m_nEnemyCharaFlyW);
        reg(m_nEnemyCharaFlyH);
    }
    reg(m_nEnemyShotW);
    reg(m_nEnemyShotH);
    if (blockBoxes) {
        reg(m_nEnemyBlockPos);
        reg(m_nEnemyBlockFlyPos);
    }
    if (flyBoxes) {
        reg(m_nEnemyCharaPos);
        reg(m_nEnemyCharaFlyPos);
    }
    for (int32_t* m : {&m_nItemCharaW, &m_nItemCharaH, &m_nHeroShotCharaW, &m_nHeroShotCharaH,
                       &m_nHeroShotShotW, &m_nHeroShotShotH, &m_nEnemyShotCharaW, &m_nEnemyShotCharaH,
                       &m_nEnemyShotShotW, &m_nEnemyShotShotH, &m_nUndoNum, &m_nPixelWidth,
                       &m_nPixelHeight, &m_nSubSteps})
        reg(*m);
    for (double* d : {&m_dSubSteps, &m_dSubSteps2, &m_dSpeedLimit, &m_dGravityStep, &m_dSpeedLimitStep})
        RegisterDouble(d, 1);
    for (int32_t* m : {&m_nSubSteps8, &m_bNoDamageOffScreen, &m_nHeroSameInvincible, &m_nHeroInvincible,
                       &m_nEnemySameInvincible, &m_nEnemyInvincible})
        reg(*m);

    RegisterString(&m_strName);
}

void cEdStage::InitVanishRules()
{
    m_VanishRule.Reset(kVanishRuleNum);
    m_VanishRule[3].Set(1, 1, 1, 1, 0, 0, 0, 0);
    m_VanishRule[4].Set(1, 1, 1, 1, 10, 10, 10, 10);
}

void cEdStage::InitHitBoxes()
{
    m_nHeroBlockW = 16, m_nHeroBlockH = 24, m_nHeroBlockFlyW = 16, m_nHeroBlockFlyH = 16;
    m_nHeroCharaW = 16, m_nHeroCharaH = 24, m_nHeroCharaFlyW = 16, m_nHeroCharaFlyH = 16;
    m_nHeroShotW = 12, m_nHeroShotH = 8;
    m_nHeroItemW = 16, m_nHeroItemH = 16;
    m_nHeroBlockPos = 1, m_nHeroBlockFlyPos = 0, m_nHeroCharaPos = 1, m_nHeroCharaFlyPos = 0;
    m_nHeroBlockShow = 0, m_nHeroCharaShow = 0, m_nHeroShotShow = 0, m_nHeroItemShow = 0;
    m_nHeroBlockColor = 0, m_nHeroCharaColor = 0, m_nHeroShotColor = 0, m_nHeroItemColor = 0;
    m_nEnemyBlockW = 16, m_nEnemyBlockH = 24, m_nEnemyBlockFlyW = 16, m_nEnemyBlockFlyH = 16;
    m_nEnemyCharaW = 12, m_nEnemyCharaH = 24, m_nEnemyCharaFlyW = 12, m_nEnemyCharaFlyH = 16;
    m_nEnemyShotW = 30, m_nEnemyShotH = 30;
    m_nEnemyBlockPos = 1, m_nEnemyBlockFlyPos = 0, m_nEnemyCharaPos = 1, m_nEnemyCharaFlyPos = 0;
    m_nItemCharaW = 28, m_nItemCharaH = 28;
    m_nHeroShotCharaW = 16, m_nHeroShotCharaH = 16, m_nHeroShotShotW = 16, m_nHeroShotShotH = 16;
    m_nEnemyShotCharaW = 16, m_nEnemyShotCharaH = 16, m_nEnemyShotShotW = 16, m_nEnemyShotShotH = 16;
}

void cEdStage::Init()
{
    cSerializable::Init();
    m_Block.clear();
    m_Chara.clear();
    m_Item.clear();
    m_PltBlock.Reset(1);
    m_PltChara.Reset(1);
    m_PltItem.Reset(1);
    m_bTimeLimit = 0;
    m_nTimeLimit = 200;
    m_nTimeWarning = 20;
    m_dGravity = 0.4;
    m_nFrameRate = 60;
    m_nHitLevel = 10;
    m_nShotPrecision = 0;
    m_bUseZ = 1;
    m_bNoDamageOffScreen = 1;
    m_bShowStatus = 1;
    m_bSkipClearWait = 0;
    m_bShowStageImage = 0;
    m_bShowReady = 1;
    m_bShowClear = 1;
    m_bShowGameOver = 1;
    m_nHeroSameInvincible = 30;
    m_nHeroInvincible = 0;
    m_nEnemySameInvincible = 30;
    m_nEnemyInvincible = 0;
    m_BackLayer.Reset(1);
    m_BackLayer[0].m_bUseColor = 1;
    m_BackLayer[0].m_nColor = 16;
    m_Ranking.assign(kRankingItemNum, 1);
    InitVanishRules();
    InitHitBoxes();
    m_nUndoNum = 1;
    if (IsGameForm()) {
        // No grid: the size comes from the file read into the record.
        m_nPixelWidth = m_nPixelHeight = 0;
        SetHitLevel(m_nHitLevel);
        m_ValInfo.clear();
        return;
    }
    SetSize(20, 15, false, false);
    SetHitLevel(m_nHitLevel);
    m_ValInfo.Reset(kStageValNum);
}

// --- Reading ----------------------------------------------------------------

template <class T>
void cEdStage::LoadLayer(FILE* fp, cVector<T>& grid)
{
    // Each entry is a cell index and a record of at least its two counts.
    int32_t n = 0;
    if (!RecReadCount(fp, n, 4 + rec_detail::kMinRecordBytes))
        return;
    // The grid grows as the cells are read (a file holds them in ascending
    // order): the empty cells before a used one and the used one itself are
    // made just before it is read, while they are still in the cache. An
    // index below the grid's size (a file written in another order) reads
    // into the cell already there.
    const size_t cells = GridCells();
    // Every cell is normalised as the stage's Normalize would do it after
    // the load, while it is still in the cache (see NormalizesCellsOnLoad);
    // the empty ones are copies of an empty record normalised once.
    const bool normalize = NormalizesCellsOnLoad();
    const T empty = NormalizedEmpty<T>(normalize);
    T scratch;
    // The plan of the cells' class is looked up once for the layer.
    cBodyReader body(fp);
    cTailReader tail(fp);
    for (int32_t i = 0; i < n; ++i) {
        if (m_lpCancel && (i & 1023) == 0 && m_lpCancel->load()) {
            RecMarkDamaged(fp, "load cancelled");
            return;
        }
        int32_t index = 0;
        if (!tail.Int(index))
            return;
        bool inside = index >= 0 && static_cast<size_t>(index) < cells && (index & (m_nPitch - 1)) < m_nWidth;
        if (inside) {
            const auto at = static_cast<size_t>(index);
            if (at >= grid.size()) {
                grid.resize(at, empty);
                grid.push_back(empty);
            }
            T& cell = grid.data()[at];
            // The reading ends with the cell's Normalize (under this
            // stage's palette, as the stage's Normalize would run it), which
            // a second run would leave as it is.
            cell.LoadThrough(body, tail);
            if (normalize)
                cell.NormalizePaletteRefs();
        } else {
            // Read it anyway so the rest of the file stays aligned.
            if (m_nBadCells++ == 0)
                ReportLog("ステージのセル番号 %d が範囲外です (%d x %d)", index, m_nWidth, m_nHeight);
            scratch.Load(fp);
        }
        if (tail.IsDamaged())
            return;
    }
}

template <class T>
void cEdStage::LoadList(FILE* fp, cVector<T>& list)
{
    list.clear();
    // Each entry is a cell index and a record of at least its two counts, so
    // a count beyond what the file can still hold is damage, not memory.
    int32_t n = 0;
    if (!RecReadCount(fp, n, 4 + rec_detail::kMinRecordBytes))
        return;
    // In large pages, as the editor's grids are, backed while it is read.
    stage_detail::ReserveGrid(list, static_cast<size_t>(n));
    cPrefault prefault;
    prefault.Add(list.data(), list.capacity() * sizeof(T));
    prefault.Start();
    const bool normalize = NormalizesCellsOnLoad();
    const T empty;
    cBodyReader body(fp);
    cTailReader tail(fp);
    // A character read in its final form gives up a flow list equal to one
    // read just before, so that the copies are never held at once.
    cFlowSharer sharer;
    for (int32_t i = 0; i < n; ++i) {
        if (m_lpCancel && (i & 1023) == 0 && m_lpCancel->load()) {
            RecMarkDamaged(fp, "load cancelled");
            return;
        }
        int32_t index = 0;
        if (!tail.Int(index))
            return;
        list.push_back(empty);
        T& r = list.back();
        // Normalised by its reading, as in LoadLayer.
        r.LoadThrough(body, tail);
        if (normalize) {
            r.NormalizePaletteRefs();
            if constexpr (std::is_same_v<T, cEdChara>)
                sharer.Offer(r.m_Flow);
        }
        if (tail.IsDamaged())
            return;
    }
}

void cEdStage::ReserveGridsForLoad()
{
    // Room for what SetSize makes for an empty stage; the layers' reading
    // fills the grids (LoadLayer) and FinishGridsForLoad the cells after
    // the last one read.
    m_Block.clear();
    m_Chara.clear();
    m_Item.clear();
    m_nPixelWidth = m_nWidth * 32;
    m_nPixelHeight = m_nHeight * 32;
    CalcPitch(m_nWidth, m_nPitch, m_nPitchShift);
    const size_t cells = GridCells();
    stage_detail::ReserveGrid(m_Block, cells);
    stage_detail::ReserveGrid(m_Chara, cells);
    stage_detail::ReserveGrid(m_Item, cells);
    LowerScrollLimits();
}

void cEdStage::FinishGridsForLoad()
{
    // Every grid whole, however far its layer was read: copies of one empty
    // record each, which costs far less than building every record anew.
    const size_t cells = GridCells();
    const bool normalize = NormalizesCellsOnLoad();
    m_Block.resize(cells, NormalizedEmpty<cEdBlock>(normalize));
    m_Chara.resize(cells, NormalizedEmpty<cEdChara>(normalize));
    m_Item.resize(cells, NormalizedEmpty<cEdItem>(normalize));
}

bool cEdStage::NormalizesCellsOnLoad() const
{
    // The stage's Normalize after the load finds the cells as they were read
    // unless it gives a stage palette vector its second entry, which can
    // bring a cell's reference back into range: the cells then wait for it.
    return m_PltBlock.size() >= 2 && m_PltChara.size() >= 2 && m_PltItem.size() >= 2;
}

template <class T>
T cEdStage::NormalizedEmpty(bool normalize)
{
    T r;
    if (normalize) {
        r.Normalize();
        r.NormalizePaletteRefs();
    }
    return r;
}

void cEdStage::SettlePaletteEntries()
{
    // Entry 0 is the empty entry.
    if (!m_PltBlock.empty())
        m_PltBlock[0].Init();
    if (!m_PltChara.empty())
        m_PltChara[0].Init();
    if (!m_PltItem.empty())
        m_PltItem[0].Init();
    // The palette was read while it was unknown (its vectors were still
    // being filled); entries that inherit from this palette take their
    // groups now that every source exists.
    auto settle = [](auto& v) {
        for (auto& e : v)
            if (e.m_nInheritKind == 2)
                e.ApplyInherit();
    };
    settle(m_PltBlock);
    settle(m_PltChara);
    settle(m_PltItem);
}

// How a stage stores one layer: a count, then each used cell of a grid (or
// each record of a list) after its cell index; the replay form writes every
// record of the layer after cell index 0.
template <class T>
struct cEdStage::cLayerCodec {
    cEdStage& stage;
    eLayerForm form;

    void Load(cVector<T>& layer, FILE* fp)
    {
        if (form == eLayerForm::Grid)
            stage.LoadLayer(fp, layer);
        else
            stage.LoadList(fp, layer);
    }
    void Save(cVector<T>& layer, FILE* fp)
    {
        switch (form) {
        case eLayerForm::Grid: stage.SaveLayer(fp, layer); break;
        case eLayerForm::List: stage.SaveList(fp, layer); break;
        case eLayerForm::Replay:
            RecWriteInt(fp, static_cast<int32_t>(layer.size()));
            for (T& r : layer) {
                RecWriteInt(fp, 0);
                r.Save(fp);
            }
            break;
        }
    }
};

void cEdStage::DescribeTail(cTailVisitor& t)
{
    DescribeParts(t, *this, IsGameForm() ? eLayerForm::List : eLayerForm::Grid);
}

void cEdStage::DescribeParts(cTailVisitor& t, cEdStage& settings, eLayerForm form)
{
    t.Values("m_Ranking", settings.m_Ranking);
    t.FixedRecords("m_VanishRule", settings.m_VanishRule, kVanishRuleNum);
    DescribePaletteVectors(t, ePalette::Stage, m_PltBlock, m_PltChara, m_PltItem);
    // The cells read next inherit from the settled palette.
    t.WhenRead([this] { SettlePaletteEntries(); });
    cLayerCodec<cEdBlock> block{*this, form};
    cLayerCodec<cEdChara> chara{*this, form};
    cLayerCodec<cEdItem> item{*this, form};
    t.Coded("m_Block", m_Block, block);
    t.Coded("m_Chara", m_Chara, chara);
    t.Coded("m_Item", m_Item, item);
    t.Records("m_BackLayer", settings.m_BackLayer);
    t.Records("m_ValInfo", settings.m_ValInfo);
    if (t.Version() >= 173)
        t.Marker("trailer", kStageTrailer, m_bTrailerRead);
}

void cEdStage::Load(FILE* fp)
{
    cStagePaletteScope scope(*this);
    const int v = g_nLoadVersion;
    m_nLoadVersion = v;
    m_nDroppedCells = 0;
    m_nBadCells = 0;
    m_bTrailerRead = true; // files before version 173 have no trailer
    LoadBody(fp);
    if (m_nWidth < 1 || m_nWidth > kStageMaxCells || m_nHeight < 1 || m_nHeight > kStageMaxCells) {
        ReportLog("ステージの大きさ %d x %d が範囲外です", m_nWidth, m_nHeight);
        RecMarkDamaged(fp, "stage size out of range");
        Init();
        return;
    }
    // The grids, reserved for the stage's size, are backed while the
    // layers are read into them.
    cPrefault prefault;
    if (IsGameForm()) {
        m_nPixelWidth = m_nWidth * 32;
        m_nPixelHeight = m_nHeight * 32;
    } else {
        ReserveGridsForLoad();
        prefault.Add(m_Block.data(), m_Block.capacity() * sizeof(cEdBlock));
        prefault.Add(m_Chara.data(), m_Chara.capacity() * sizeof(cEdChara));
        prefault.Add(m_Item.data(), m_Item.capacity() * sizeof(cEdItem));
        prefault.Start();
    }
    LoadTail(fp);
    if (!IsGameForm())
        FinishGridsForLoad();
    prefault.Wait();
    // Dropped cells alone leave a usable stage; with other damage or a
    // missing trailer the file is damaged.
    if (m_nBadCells > 0) {
        if (RecIsDamaged(fp) || !m_bTrailerRead)
            RecMarkDamaged(fp, "cell index outside the grid");
        else
            m_nDroppedCells = m_nBadCells;
    }
    if (Cancelled())
        return;

    if (v < kDataVersion)
        ApplyLoadFixUps(v);
    // Cells the layers' reading normalised are not walked again.
    const bool normalisedOnLoad = NormalizesCellsOnLoad();
    if (normalisedOnLoad)
        NormalizeExceptGrids();
    else
        Normalize();
    // The layers' reading shared the flows of cells it normalised; cells
    // normalised or fixed up since are shared here.
    if (IsGameForm() && (!normalisedOnLoad || v < kDataVersion))
        ShareEqualFlows();
    if (Cancelled())
        RecMarkDamaged(fp, "load cancelled");
}

void cEdStage::ShareEqualFlows()
{
    cFlowSharer sharer;
    for (cEdChara& c : m_Chara)
        sharer.Offer(c.m_Flow);
}

void cEdStage::cFlowSharer::Offer(cLazyVector<cEdFlow>& flows)
{
    if (flows.empty())
        return;
    for (const cLazyVector<cEdFlow>& r : m_Recent)
        if (r.size() == flows.size() && r == flows) {
            flows.ShareFrom(r);
            return;
        }
    m_Recent[m_nNext].ShareFrom(flows);
    m_nNext = (m_nNext + 1) % m_Recent.size();
}

void cEdStage::ApplyLoadFixUps(int v)
{
    if (v < 155) {
        m_nHeroCharaFlyW = m_nHeroCharaW;
        m_nHeroCharaFlyH = m_nHeroCharaH;
        m_nEnemyCharaFlyW = m_nEnemyCharaW;
        m_nEnemyCharaFlyH = m_nEnemyCharaH;
        m_nHeroCharaPos = m_nHeroCharaFlyPos = 0;
        m_nEnemyCharaPos = m_nEnemyCharaFlyPos = 0;
    }
    if (v < 166)
        m_bBgmLoop = 1;
    if (v < 181) {
        m_Ranking.resize(kRankingItemNum, 0);
        m_Ranking[3] = 0;
        m_Ranking[4] = 0;
    }
    if (v < 183)
        m_bShowStatus = 1;
    if (v < 184)
        m_bSkipClearWait = 0;
    if (v < 199)
        m_bBgmKeep = 0;
    if (v < 200) {
        m_nHeroBlockW = 16, m_nHeroBlockH = 24, m_nHeroBlockFlyW = 16, m_nHeroBlockFlyH = 16;
        m_nHeroBlockPos = 1, m_nHeroBlockFlyPos = 0;
        m_nHeroBlockShow = 0, m_nHeroBlockColor = 5;
        m_nEnemyBlockW = 16, m_nEnemyBlockH = 30, m_nEnemyBlockFlyW = 16, m_nEnemyBlockFlyH = 30;
        m_nEnemyBlockPos = 1, m_nEnemyBlockFlyPos = 1;
    }
    if (v < 208)
        m_nWheelDir = 0;
    if (v < 225)
        m_bShowReady = 0;
}

// --- Writing ----------------------------------------------------------------

namespace {

bool IsUsed(const cEdBlock& r) { return r.m_nGraphic != 0; }
bool IsUsed(const cEdChara& r) { return r.m_nGraphic != 0; }
bool IsUsed(const cEdItem& r) { return r.m_nGraphic != 0; }

} // namespace

template <class T>
void cEdStage::SaveLayer(FILE* fp, cVector<T>& grid)
{
    // One walk, in index order, brings every cell up to date while it is in
    // the cache: what Normalize does to every cell, then for a used cell its
    // inheritance and the normalisation its own Save starts with. A cell of
    // the stage's columns still used after the inheritance (which may
    // change a graphic) is written at once; the count of those cells comes
    // first in the file and is written in its place after the walk.
    T* const cells = grid.data();
    const size_t count = grid.size();
    const size_t columnMask = static_cast<size_t>(m_nPitch) - 1;
    const size_t columns = static_cast<size_t>(std::max(m_nWidth, 0));
    const size_t rows = static_cast<size_t>(std::max(m_nHeight, 0));
    cBodyWriter body(fp);
    cTailWriter tail(fp);
    const long long countAt = body.ReserveInt();
    int32_t used = 0;
    // A carried item is named by its position among the used item cells,
    // which are written in the same ascending order.
    int32_t itemsBefore = 0;
    for (size_t i = 0; i < count; ++i) {
        T& r = cells[i];
        const size_t x = i & columnMask;
        const size_t y = i >> m_nPitchShift;
        const bool inStage = x < columns && y < rows;
        r.Normalize();
        r.NormalizePaletteRefs();
        bool itemHere = false;
        if constexpr (std::is_same_v<T, cEdChara>)
            itemHere = inStage && IsUsed(m_Item.data()[i]);
        if (IsUsed(r)) {
            // A cell that inherits nothing is as the first Normalize left it.
            const bool inherits = r.m_nInheritKind != 0;
            r.ApplyInherit();
            if (IsUsed(r) && inStage) {
                if (inherits)
                    r.Normalize();
                ++used;
                r.m_nX = static_cast<int16_t>(x);
                r.m_nY = static_cast<int16_t>(y);
                if constexpr (std::is_same_v<T, cEdChara>)
                    r.m_nPlaceValue = (r.m_nControl == 1 && r.m_bCarryItem && itemHere) ? itemsBefore : -1;
                body.Int(static_cast<int32_t>(i));
                body.Write(r);
                r.DescribeTailTo(tail);
            }
        }
        itemsBefore += itemHere ? 1 : 0;
    }
    body.PatchInt(countAt, used);
}

template <class T>
void cEdStage::SaveList(FILE* fp, cVector<T>& list)
{
    // A list holds placed records only; each is written at the cell its
    // position names, in list order (the order it was read in).
    for (T& r : list)
        r.ApplyInherit();
    RecWriteInt(fp, static_cast<int32_t>(list.size()));
    for (T& r : list) {
        RecWriteInt(fp, static_cast<int32_t>(CellIndex(r.m_nX, r.m_nY)));
        r.Save(fp);
    }
}

void cEdStage::Save(FILE* fp)
{
    cStagePaletteScope scope(*this);
    // The grids' cells are brought up to date as their layers are written
    // (SaveLayer), in one walk with their inheritance.
    if (IsGameForm())
        Normalize();
    else
        NormalizeExceptGrids();
    cSerializable::Save(fp);
}

void cEdStage::SaveVariant(FILE* fp, cEdStage& settings)
{
    cStagePaletteScope scope(*this);
    Normalize();
    settings.SaveBody(fp);
    cTailWriter tail(fp);
    DescribeParts(tail, settings, eLayerForm::Replay);
}
