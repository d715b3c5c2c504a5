// The stage record (global Stage in the editor): three layers of 32-pixel
// cells (blocks, characters, items), the stage palette they are painted
// from, and the stage's settings.
//
// Grids are flat vectors of m_nPitch x m_nHeight records; the cell in column
// x, row y is at (y << m_nPitchShift) + x. Columns m_nWidth..m_nPitch-1 are
// padding and always hold empty records. A cell is used when its record's
// m_nGraphic is not 0. At most one character cell is the player (a used
// record with m_nControl 0).
//
// Stage file (all little-endian): int32 version, the record base (98 plain
// settings, the name), the ranking switches (count, int32s), five vanish
// rules, the stage palette (three counted vectors), for each layer a count
// and (cell index, record) pairs of the used cells in ascending index order,
// the background layers and the variable names (counted vectors), and the
// trailer 123456789 that marks a finished write.
//
// Loading is bounded: a stored width or height outside 1..512 marks the
// file damaged (RecIsDamaged / LastLoadDamaged). A cell index outside the
// grid drops that cell (its record is read into scratch so the rest of the
// file stays readable); when the rest of the file reads whole and ends with
// the trailer, the stage counts as read and m_nDroppedCells tells how many
// cells were lost, otherwise the file is damaged. Load, Save and Normalize point the
// record context's stage palette at this stage's palette while they run, so
// entries and cells inherit from the palette of the stage they belong to.
//
// The game keeps its stages in the list form (eStageForm::Game): each layer
// vector holds one record per placed object, in file order; the stored cell
// index is read and dropped (the record's own m_nX / m_nY give its place).
// No grid exists: a new record has width, height, pitch and shift 0 and no
// variable names, and a loaded one the header's values. A stored count is
// bounded by the bytes left in the file.
#pragma once

#include "common/Serializable.h"
#include "data/CalcPitch.h"
#include "data/EdBackLayer.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "data/EdValInfo.h"
#include "data/EdVanishRule.h"
#include "data/RecordContext.h"
#include "platform/system/HostMemory.h"

#include <atomic>
#include <array>
#include <cstdint>
#include <string>

constexpr int32_t kStageTrailer = 123456789;
constexpr int kStageMaxCells = 512; // largest width and height a file may hold
constexpr int kStageValNum = 255;   // stage variable names
constexpr int kVanishRuleNum = 5;   // enemies, block enemies, items, hero shots, enemy shots
constexpr int kRankingItemNum = 5;  // score, time left, clear time, HP left, SP left
constexpr int kShotPrecisionCount = 6; // the choices of ShotPrecisionNames
// Largest hit-box size a stage keeps (pixels): positions, sums and the
// products of two sizes stay within their types.
constexpr int32_t kMaxHitBoxSize = 1000000;

// Option labels of the stage settings (CP932, each ended by "").
extern const std::string ScrollTypeNames[3];
extern const std::string ExtendHorzNames[3];
extern const std::string ExtendVertNames[3];
extern const std::string HitLevelNames[20];     // entry level - 1
extern const std::string ShotPrecisionNames[7];
extern const std::string HitBoxPosNames[3];
extern const std::string HitBoxPosShortNames[3];
extern const std::string HitBoxShowNames[4];
extern const std::string HitBoxColorNames[9];
extern const std::string WheelDirNames[3];
extern const std::string RankingItemNames[6];
extern const std::string VanishRuleNames[6];

// How a stage record keeps its layers (not stored).
enum class eStageForm { Editor, Game };

class cEdStage : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdStage() : cEdStage(eStageForm::Editor) {}
    explicit cEdStage(eStageForm form);

    void RegisterMembers(int version) override;
    // The ranking switches, vanish rules, stage palette, the three layers,
    // background layers, variable names and the trailer.
    void DescribeTail(cTailVisitor& t) override;
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;
    // The replay form: the settings, ranking switches, vanish rules,
    // background layers and variable names of `settings`, this stage's
    // palette, and every record of this stage's layer vectors with cell
    // index 0 (readers take positions from the records).
    void SaveVariant(FILE* fp, cEdStage& settings);

    // An empty 20 x 15 stage without a player (in the list form: an empty
    // stage of size 0 without variable names).
    void Init();
    void InitVanishRules();
    void InitHitBoxes();

    // Lowers the scroll limits into the stage, re-derives the hit level
    // values, drops a music index past the database, gives every stage
    // palette vector two entries and normalises every entry and cell.
    void Normalize();
    void NormalizeAll(bool full);

    // Rebuilds the grids for a new size (cells). extendLeft / extendUp add
    // or drop columns on the left / rows at the top instead of the right /
    // bottom. A player that the new size cuts off (on the side the
    // directions drop) is copied into the new cell (0, 0). The new grids are
    // built before the stage changes: false (stage unchanged) when they
    // cannot be allocated, for a zero or negative size, and for a stage in
    // the list form.
    bool SetSize(int width, int height, bool extendLeft, bool extendUp);
    // Stores the hit level (1..19; anything else counts as 10) and the
    // sub-step values derived from it.
    void SetHitLevel(int level);

    // First player cell row by row; false and (-1, -1) when there is none.
    bool FindPlayer(int& x, int& y) const;
    // List form: the position of the first player record in the character
    // list, or -1.
    int FindPlayer() const;
    // A player exists (on the grid, or in the list in the list form).
    bool HasPlayer() const;
    bool IsGameForm() const { return m_eForm == eStageForm::Game; }
    bool IsPlayerCell(long long index) const;
    // Stores a character keeping at most one player: a player placed here
    // empties the old player cell; a computer character placed over the
    // player moves the player to the first empty cell (cell 0 when none).
    void SetCharaCell(long long index, const cEdChara& chara);
    void SetCharaCellAt(int x, int y, const cEdChara& chara);
    // Clears player cells from the top until only the last one is left.
    void KeepOnePlayer();

    // Re-apply inheritance: stage palette entries from the common palette,
    // then cells from the common and the stage palette.
    void InheritBlocks();
    void InheritCharas();
    void InheritItems();
    // Only the cells that inherit from the stage palette.
    void InheritBlockCells();
    void InheritCharaCells();
    void InheritItemCells();

    // Copies the stored settings, background layers, variable names, vanish
    // rules and ranking switches; withoutLayers then empties the grids and
    // the palette of this stage.
    void CopySettings(const cEdStage& src, bool withoutLayers);

    // Stage palette files ("*.plt4"). LoadPalette: 1 when read; 0 (with an
    // error box, the current palette kept) when the file cannot be opened
    // or is damaged. The palette gets two entries per vector and entry 0
    // reset; the cells that inherit from it re-apply their inheritance.
    // strip removes CRs from every text read. SavePalette: 1 when written.
    int LoadPalette(const std::string& path, bool strip);
    int SavePalette(const std::string& path);

    long long CellIndex(int x, int y) const { return (static_cast<long long>(y) << m_nPitchShift) + x; }
    cPaletteEntries PaletteEntries() const { return {&m_PltBlock, &m_PltChara, &m_PltItem}; }

    std::string m_strName;
    cVector<cEdBlock> m_Block;   // grids, m_nPitch x m_nHeight
    cVector<cEdChara> m_Chara;
    cVector<cEdItem> m_Item;
    cVector<cEdBlock> m_PltBlock; // stage palette; entry 0 empty
    cVector<cEdChara> m_PltChara;
    cVector<cEdItem> m_PltItem;
    cVector<cEdBackLayer> m_BackLayer;
    cVector<cEdValInfo> m_ValInfo;
    cVector<int32_t> m_Ranking;        // kRankingItemNum switches
    cVector<cEdVanishRule> m_VanishRule; // kVanishRuleNum rules

    // --- Stored settings, in file order ---
    // The size and the derived grid and pixel sizes take their defaults
    // from Init (20 x 15 cells; 0 in the list form).
    int32_t m_nWidth;   // cells
    int32_t m_nPitch;   // CalcPitch(m_nWidth)
    int32_t m_nPitchShift;
    int32_t m_nHeight;
    int32_t m_bScrollLimitL = 0, m_bScrollLimitR = 0, m_bScrollLimitT = 0, m_bScrollLimitB = 0;
    int32_t m_nScrollLimitL = 0, m_nScrollLimitR = 0, m_nScrollLimitT = 0, m_nScrollLimitB = 0; // cells
    int32_t m_nFrameRate = 60;
    int32_t m_bTimeLimit = 0;
    int32_t m_nTimeLimit = 200;   // seconds
    int32_t m_nTimeWarning = 20;  // warning sound from this many seconds left
    int32_t m_nScrollTypeX = 0;   // ScrollTypeNames
    int32_t m_nScrollTypeY = 0;
    int32_t m_nAutoScrollX = 0;
    int32_t m_nAutoScrollY = 0;
    double m_dGravity = 0.4;
    int32_t m_nHitLevel = 10;     // 1..19, HitLevelNames[level - 1]
    int32_t m_nShotPrecision = 0; // ShotPrecisionNames
    int32_t m_nBgm = 0;           // database music index
    int32_t m_bBgmLoop = 0;
    int32_t m_bBgmKeep = 0;       // keep playing when the next stage uses the same music
    int32_t m_bUseZ = 1;
    int32_t m_bStockLoad = 0;     // take the player status from the stock
    int32_t m_bStockSave = 0;     // store it after a clear
    int32_t m_bShowStatus = 1;
    int32_t m_bSkipClearWait = 0;
    int32_t m_bShowStageImage = 0, m_bShowReady = 1, m_bShowClear = 1, m_bShowGameOver = 1;
    // Hit boxes (dots): W/H sizes, Pos 0 centred / 1 on the bottom, Show
    // HitBoxShowNames, Color HitBoxColorNames.
    int32_t m_nHeroBlockW = 16, m_nHeroBlockH = 24, m_nHeroBlockFlyW = 16, m_nHeroBlockFlyH = 16;
    int32_t m_nHeroCharaW = 16, m_nHeroCharaH = 24, m_nHeroCharaFlyW = 16, m_nHeroCharaFlyH = 16;
    int32_t m_nHeroShotW = 12, m_nHeroShotH = 8;
    int32_t m_nHeroItemW = 16, m_nHeroItemH = 16;
    int32_t m_nHeroBlockPos = 1, m_nHeroBlockFlyPos = 0, m_nHeroCharaPos = 1, m_nHeroCharaFlyPos = 0;
    int32_t m_nHeroBlockShow = 0, m_nHeroCharaShow = 0, m_nHeroShotShow = 0, m_nHeroItemShow = 0;
    int32_t m_nHeroBlockColor = 0, m_nHeroCharaColor = 0, m_nHeroShotColor = 0, m_nHeroItemColor = 0;
    int32_t m_nEnemyBlockW = 16, m_nEnemyBlockH = 24, m_nEnemyBlockFlyW = 16, m_nEnemyBlockFlyH = 16;
    int32_t m_nEnemyCharaW = 12, m_nEnemyCharaH = 24, m_nEnemyCharaFlyW = 12, m_nEnemyCharaFlyH = 16;
    int32_t m_nEnemyShotW = 30, m_nEnemyShotH = 30;
    int32_t m_nEnemyBlockPos = 1, m_nEnemyBlockFlyPos = 0, m_nEnemyCharaPos = 1, m_nEnemyCharaFlyPos = 0;
    int32_t m_nItemCharaW = 28, m_nItemCharaH = 28;
    int32_t m_nHeroShotCharaW = 16, m_nHeroShotCharaH = 16, m_nHeroShotShotW = 16, m_nHeroShotShotH = 16;
    int32_t m_nEnemyShotCharaW = 16, m_nEnemyShotCharaH = 16, m_nEnemyShotShotW = 16, m_nEnemyShotShotH = 16;
    int32_t m_nUndoNum = 1;       // undo depth of the stage editor, 0..9
    int32_t m_nPixelWidth;  // m_nWidth x 32
    int32_t m_nPixelHeight;
    int32_t m_nSubSteps = 10;     // derived from the hit level
    double m_dSubSteps = 10.0;
    double m_dSubSteps2 = 100.0;
    double m_dSpeedLimit = 60.0;
    double m_dGravityStep = 0.004;   // gravity per sub-step
    double m_dSpeedLimitStep = 6.0;  // speed limit per sub-step
    int32_t m_nSubSteps8 = 80;
    int32_t m_bNoDamageOffScreen = 1;
    int32_t m_nHeroSameInvincible = 30; // 1/60 s
    int32_t m_nHeroInvincible = 0;
    int32_t m_nEnemySameInvincible = 30;
    int32_t m_nEnemyInvincible = 0;

    // --- Not stored ---
    // Called with the layer (1 characters) and cell index before
    // SetCharaCell or KeepOnePlayer changes a cell, so an editor's history
    // can keep what was there.
    void (*m_pfnNoteCell)(int layer, long long index) = nullptr;
    int32_t m_nWheelDir = 0;     // WheelDirNames: mouse wheel scrolls 0 across, 1 down
    int32_t m_nSubSteps6 = 60;   // 6 x sub-steps
    std::string m_strLoadPath;   // file being loaded
    int32_t m_bLoadNewest = 0;   // the load looked for the newest version
    int32_t m_bLoadOk = 0;       // the last load succeeded
    int32_t m_nDroppedCells = 0; // cells of the last load outside the grid
    int32_t m_nLoadVersion = 0;  // data version of the last file loaded
    // When set (by the loading thread's owner), Load stops at its next check
    // (while the grids are built, cells read or the stage normalised) and
    // marks the file damaged.
    const std::atomic<bool>* m_lpCancel = nullptr;
    bool Cancelled() const { return m_lpCancel && m_lpCancel->load(); }

private:
    eStageForm m_eForm = eStageForm::Editor;

    void LowerScrollLimits();
    void HoldHitBoxSizes();
    void NormalizePalette();
    // The two halves of Normalize: everything but the grids' cells, then
    // the cells.
    void NormalizeExceptGrids();
    void NormalizeGrids();
    // Whether the layers' reading normalises every cell as it is read, as
    // the stage's Normalize after the load would, so that Normalize leaves
    // the cells out (their palette references name the same palette both
    // times); an empty record for the cells not read, normalised when
    // `normalize`.
    bool NormalizesCellsOnLoad() const;
    template <class T>
    static T NormalizedEmpty(bool normalize);
    // How the layers are stored: the grid's used cells, the list's records,
    // or (replay form, written only) every record at cell index 0.
    enum class eLayerForm { Grid, List, Replay };
    template <class T>
    struct cLayerCodec;
    // The tail with the settings parts (ranking, vanish rules, background
    // layers, variable names) taken from `settings`.
    void DescribeParts(cTailVisitor& t, cEdStage& settings, eLayerForm form);
    template <class T>
    void LoadLayer(FILE* fp, cVector<T>& grid);
    template <class T>
    void LoadList(FILE* fp, cVector<T>& list);
    template <class T>
    void SaveLayer(FILE* fp, cVector<T>& grid);
    template <class T>
    void SaveList(FILE* fp, cVector<T>& list);
    void ApplyLoadFixUps(int version);
    // The game form: placements whose flow lists are equal share one.
    // The game reads a placement's flows and never changes them; placements
    // painted from one entry carry equal lists, mostly one after another,
    // so each list equal to one of the last few offered is held once.
    void ShareEqualFlows();
    class cFlowSharer {
    public:
        void Offer(cLazyVector<cEdFlow>& flows);

    private:
        std::array<cLazyVector<cEdFlow>, 4> m_Recent;
        size_t m_nNext = 0;
    };
    // The grids of the stage being read: reserved for its size before the
    // layers are read, every cell there once they are.
    void ReserveGridsForLoad();
    void FinishGridsForLoad();
    size_t GridCells() const { return static_cast<size_t>(m_nPitch) * static_cast<size_t>(m_nHeight); }
    // Entry 0 of each palette vector emptied, then the entries that inherit
    // from this palette apply their inheritance.
    void SettlePaletteEntries();

    int m_nBadCells = 0;        // cells of the load in progress outside the grid
    bool m_bTrailerRead = true; // the load found the trailer where it belongs
};

extern cEdStage Stage;

namespace stage_detail {
// Room for `cells` records in an empty grid, in large pages where the host
// has them: a grid of the largest stage is over a hundred megabytes, and
// faulting that in page by page costs more than filling it.
template <class T>
void ReserveGrid(cVector<T>& grid, size_t cells)
{
    grid.clear();
    grid.reserve(cells);
    AdviseLargeBlock(grid.data(), grid.capacity() * sizeof(T));
}
// A grid of `cells` empty records, each a copy of one.
template <class T>
void MakeGrid(cVector<T>& grid, size_t cells)
{
    ReserveGrid(grid, cells);
    const T empty;
    grid.resize(cells, empty);
}
} // namespace stage_detail

// Points the record context's stage palette at a stage's palette for the
// scope's lifetime.
class cStagePaletteScope {
public:
    explicit cStagePaletteScope(const cEdStage& stage);
    explicit cStagePaletteScope(const cPaletteEntries& palette);
    ~cStagePaletteScope() { RecordContext().Stage = m_Prev; }
    cStagePaletteScope(const cStagePaletteScope&) = delete;
    cStagePaletteScope& operator=(const cStagePaletteScope&) = delete;

private:
    cPaletteEntries m_Prev;
};
