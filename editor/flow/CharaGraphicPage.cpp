/*
 * Puts one character record's look and state flags into dialog controls and previews the result
 * before it is stored. The constant tables tie control IDs to record fields; DescribeControls
 * turns them into bindings on the work copy m_Data, which the base class loads and stores.
 * Handlers registered in the constructor react to a changed value by adjusting ranges and
 * enabling, and most end in Draw. Draw copies m_Data and has PreviewRecord overlay what the
 * controls show, so a preview never alters the record. The constructor has to fill the inheritance
 * table before it calls SetData.
 */
#include "editor/flow/CharaGraphicPage.h"

#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "data/PathTable.h"
#include "editor/app/StageDoc.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <iterator>

namespace {

constexpr int kSheetDedicated = 4; // the database's character bitmaps
// Highest cell of the sheets other than the dedicated bitmaps, and the highest mark.
constexpr int kLastCell = 119;

const CHARAEDIT<int8_t> kEdit8[] = {
    {IDC_CHARA_Z, 1257, 0, 7, &cEdChara::m_nZ},
    {IDC_CHARA_SIGHT_RANGE, 1269, 0, 40, &cEdChara::m_nSightRange},
};
// These are starting limits only for the cell and its offset: OnSheetChanged narrows the offset's
// -999..999 and may replace the cell's range once the sheet is known. The mark keeps 0..119 here.
const CHARAEDIT<int16_t> kEdit16[] = {
    {IDC_CHARA_CELL, 1037, 1, kLastCell, &cEdChara::m_nGraphic},
    {IDC_CHARA_CELL_OFFSET, 1039, -999, 999, &cEdChara::m_nGraphicOffset},
    {IDC_CHARA_MARK, 1047, 0, kLastCell, &cEdChara::m_nMark},
};

struct COMBO8 {
    int nID;
    const std::string* lpTable;
    int nMin;
    int8_t cEdChara::*lpField;
};
// Row i describes m_cgCombo8[i], and the constructor sizes that vector from this table, so a
// further int8_t combo is described, attached and bound by adding a row. A preview that should
// follow it also needs a line in PreviewRecord.
const COMBO8 kCombo8[] = {
    {IDC_CHARA_SHEET, g_strGraphicSource, 0, &cEdChara::m_nGraphicSource},
    {IDC_CHARA_TRANSPARENT, g_strTransparent, 0, &cEdChara::m_nTransparent},
    {IDC_CHARA_START_EFFECT_MODE, g_strEffectMode, 0, &cEdChara::m_nStartEffectMode},
    {IDC_CHARA_DEATH_EFFECT_MODE, g_strEffectMode, 0, &cEdChara::m_nDeathEffectMode},
    {IDC_CHARA_MARK_KIND, g_strMarkKind, 0, &cEdChara::m_nMarkKind},
    {IDC_CHARA_FLYING, g_strFlying, 0, &cEdChara::m_nFlying},
    {IDC_CHARA_INVINCIBLE, g_strInvincible, 0, &cEdChara::m_nInvincible},
    {IDC_CHARA_INVINCIBLE_EFFECT, ColorName, 0, &cEdChara::m_bInvincibleEffect},
    {IDC_CHARA_BLOCK, g_strBlockChara, 0, &cEdChara::m_bBlock},
    {IDC_CHARA_GIANT, g_strGiant, 1, &cEdChara::m_nGiant},
    {IDC_CHARA_SIGHT, g_strSight, 0, &cEdChara::m_nSightKind},
};

// Each row holds the box ID, the index of its inheritance flag and the controls it governs. The
// indices must run on from 9 without a gap, because DescribeInheritBoxes(9) goes by row position:
// box 1026 is row 2 and gets flag 9 + 2 = 11. Box 11036 leaves the ID sequence since 1036 is the
// cell edit.
const INHERITGROUP kInherit[] = {
    {1024, 9, {IDC_CHARA_SHEET, IDC_CHARA_CELL, IDC_CHARA_CELL_LIST, IDC_CHARA_CELL_OFFSET}},
    {1025, 10, {IDC_CHARA_ANIME_SET}},
    {1026, 11, {IDC_CHARA_Z}},
    {1027, 12, {IDC_CHARA_TRANSPARENT}},
    {1028, 13, {IDC_CHARA_START_EFFECT, IDC_CHARA_START_EFFECT_MODE, IDC_CHARA_START_EFFECT_LOOP}},
    {1029, 14, {IDC_CHARA_DEATH_EFFECT, IDC_CHARA_DEATH_EFFECT_MODE}},
    {1030, 15, {IDC_CHARA_MARK_KIND, IDC_CHARA_MARK, IDC_CHARA_MARK_LIST}},
    {1031, 16, {IDC_CHARA_FIXED_FACING}},
    {1032, 17, {IDC_CHARA_FLYING}},
    {1033, 18, {IDC_CHARA_INVINCIBLE, IDC_CHARA_INVINCIBLE_EFFECT}},
    {1034, 19, {IDC_CHARA_BLOCK}},
    {1035, 20, {IDC_CHARA_GIANT}},
    {11036, 21, {IDC_CHARA_SCROLL_SYNC}},
    {1041, 22, {IDC_CHARA_SIGHT, IDC_CHARA_SIGHT_RANGE}},
};
constexpr uint16_t kSheetBox = 1024;
constexpr uint16_t kSightBox = 1041;

// Only a computer character acts as a block; the sight (the player's only)
// follows its own handler.
const OPERATIONGROUP kOperation[] = {{1034, 1, {IDC_CHARA_BLOCK}}};

} // namespace

cCharaGraphicPage::cCharaGraphicPage(int resID, cDlg* owner, cWndManager* manager)
    : cCharaPage(resID, owner, manager, CHARA_PAGE_GRAPHIC), m_cgCombo8(std::size(kCombo8))
{
    m_strName = "chara-graphic";
    m_vInherit.assign(std::begin(kInherit), std::end(kInherit));
    m_vOperation.assign(std::begin(kOperation), std::end(kOperation));
    AddStepHandlers();
    AddHandler(CTRL_COMBO, IDC_CHARA_SHEET, [this] { OnSheetChanged(); });
    AddHandler(CTRL_EDITVAL, IDC_CHARA_CELL, [this] { Draw(); });
    AddHandler(CTRL_BUTTON, IDC_CHARA_CELL_LIST, [this] { ChooseCell(); });
    AddHandler(CTRL_EDITVAL, IDC_CHARA_CELL_OFFSET, [this] { Draw(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_MARK_KIND, [this] { OnMarkKindChanged(); });
    AddHandler(CTRL_EDITVAL, IDC_CHARA_MARK, [this] { Draw(); });
    AddHandler(CTRL_BUTTON, IDC_CHARA_MARK_LIST, [this] { ChooseMark(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_FLYING, [this] { Draw(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_INVINCIBLE, [this] { Draw(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_BLOCK, [this] { Draw(); });
    AddHandler(CTRL_COMBO, IDC_CHARA_SIGHT, [this] { OnSightChanged(); });
    m_cgButton[0].m_Info.Set(IDC_CHARA_CELL_LIST);
    m_cgButton[1].m_Info.Set(IDC_CHARA_MARK_LIST);
    // This replaces the vector whose first entry the base constructor had set up, so entry 0 is
    // described again along with the second preview.
    m_cgPreview = cVector<cCharaBitmapGroup>(2);
    m_cgPreview[0].m_Info.Set(IDC_CHARA_PREVIEW, 32, 32);
    m_cgPreview[1].m_Info.Set(IDC_CHARA_PREVIEW2, 32, 32);
    // Comes last because it calls DescribeControls, which sizes the inheritance boxes from
    // m_vInherit. Called from this constructor's body, the virtual calls inside SetData reach this
    // page's overrides. With no record it does nothing.
    SetData(StageDoc.m_lpEditChara);
}

// SetData runs this before DescribeControls on each record, so the names follow the database as it
// is at that moment.
void cCharaGraphicPage::BuildNameLists()
{
    MakeDataNameList(m_vAnimeSetNames, Database.m_AnimeSet, nullptr, 0, 2, 1);
    MakeDataNameList(m_vCharaEffectNames, Database.m_CharaEffect, SJ("なし").c_str(), 0, 3, 0);
}

// The bindings hold addresses of m_Data's fields and of the name lists, so both have to stay
// members that are refilled in place. The two effect combos share one list.
void cCharaGraphicPage::DescribeControls()
{
    DescribeInheritBoxes(9);
    DescribeCharaEdits(m_cgEdit8, kEdit8, std::size(kEdit8), m_Data);
    DescribeCharaEdits(m_cgEdit16, kEdit16, std::size(kEdit16), m_Data);
    for (size_t i = 0; i < std::size(kCombo8); ++i)
        m_cgCombo8[i].m_Info.Set(kCombo8[i].nID, &(m_Data.*kCombo8[i].lpField), kCombo8[i].lpTable,
                                 kCombo8[i].nMin);
    m_cgCombo16[0].m_Info.Set(IDC_CHARA_ANIME_SET, &m_Data.m_nAnimeSet, nullptr, 0);
    m_cgCombo16[0].m_Info.lpList = &m_vAnimeSetNames;
    m_cgCombo16[1].m_Info.Set(IDC_CHARA_START_EFFECT, &m_Data.m_nStartEffect, nullptr, 0);
    m_cgCombo16[1].m_Info.lpList = &m_vCharaEffectNames;
    m_cgCombo16[2].m_Info.Set(IDC_CHARA_DEATH_EFFECT, &m_Data.m_nDeathEffect, nullptr, 0);
    m_cgCombo16[2].m_Info.lpList = &m_vCharaEffectNames;
    m_cgCheck[0].m_Info.Set(IDC_CHARA_START_EFFECT_LOOP, &m_Data.m_bStartEffectLoop);
    m_cgCheck[1].m_Info.Set(IDC_CHARA_FIXED_FACING, &m_Data.m_bFixedFacing);
    m_cgCheck[2].m_Info.Set(IDC_CHARA_SCROLL_SYNC, &m_Data.m_bScrollSync);
}

// The inheritance boxes, step buttons, number and previews are missing here because the base's
// OnInitDialog adds them itself.
void cCharaGraphicPage::AttachControls()
{
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgCombo16);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgButton);
}

// Covers the groups that carry a record value, including the inheritance boxes; buttons and
// previews carry none.
void cCharaGraphicPage::BindControls()
{
    BindCtrls(this, m_cgInherit);
    BindCtrls(this, m_cgEdit8);
    BindCtrls(this, m_cgEdit16);
    BindCtrls(this, m_cgCombo8);
    BindCtrls(this, m_cgCombo16);
    BindCtrls(this, m_cgCheck);
}

// Fits the cell and offset edits to the chosen sheet. It does nothing while the sheet combo is
// disabled or its box is ticked, so that controls of an inherited group are not enabled again.
void cCharaGraphicPage::OnSheetChanged()
{
    if (!IsCtrlEnabled(IDC_CHARA_SHEET) || CheckState(kSheetBox) != 0)
        return;
    auto* cell = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_CHARA_CELL));
    auto* offset = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_CHARA_CELL_OFFSET));
    if (!cell || !offset)
        return;
    // Taken from the combo, since m_Data may still hold the previous sheet; the stored value is
    // the fallback.
    const int sheet = ComboData<int8_t>(IDC_CHARA_SHEET, m_Data.m_nGraphicSource);
    const bool shifts = sheet == 1 || sheet == kSheetDedicated;
    offset->Enable(shifts);
    if (sheet == 1)
        offset->SetRange(-19, 19);
    else if (sheet == kSheetDedicated)
        offset->SetRange(-239, 239);
    int last = kLastCell;
    // Entry 0 is not selectable, so 240 bitmaps give the range 1..239.
    if (sheet == kSheetDedicated)
        last = static_cast<int>(Database.m_BmpCharaExc.size()) - 1;
    // With at most one dedicated bitmap there is no cell to limit the edit
    // to: it keeps its range and its value (0, an empty cell, is never
    // clamped into it).
    if (last >= 1)
        cell->SetRange(1, static_cast<int16_t>(last));
    EnableCtrl(this, IDC_CHARA_CELL_LIST, sheet != kSheetDedicated);
    // The edits take their values again within the new ranges.
    cell->OnChange();
    // A disabled offset is left out: its range was not set for this sheet, and its value is to
    // survive unchanged.
    if (shifts)
        offset->OnChange();
    Draw();
}

// Mark kind 0 means no mark, so the number and its list button are disabled. A disabled kind combo
// leaves both as they are, but the preview is still redrawn.
void cCharaGraphicPage::OnMarkKindChanged()
{
    if (IsCtrlEnabled(IDC_CHARA_MARK_KIND)) {
        const bool shown = ComboData<int8_t>(IDC_CHARA_MARK_KIND, m_Data.m_nMarkKind) != 0;
        EnableCtrl(this, IDC_CHARA_MARK, shown);
        EnableCtrl(this, IDC_CHARA_MARK_LIST, shown);
    }
    Draw();
}

// The control kind is not edited on this page; it arrives in m_Data when another page is left and
// CopyToPages runs. That is why it is read from the record while the sight is read from the combo.
void cCharaGraphicPage::OnSightChanged()
{
    if (!IsCtrlEnabled(IDC_CHARA_SIGHT) || CheckState(kSightBox) != 0)
        return;
    // Only the player has a sight; "画面内全て" has no range.
    const bool player = m_Data.m_nControl == 0;
    // For a character other than the player this disables the combo tested at the top, so later
    // calls return early until the combo has been enabled again.
    EnableCtrl(this, IDC_CHARA_SIGHT, player);
    EnableCtrl(this, IDC_CHARA_SIGHT_RANGE, player && ComboData<int8_t>(IDC_CHARA_SIGHT, m_Data.m_nSightKind) != 0);
}

// The chooser works on a local value, and the edit changes only when the call returns nonzero, so
// a cancelled choice leaves it alone.
void cCharaGraphicPage::ChooseCell()
{
    auto* cell = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_CHARA_CELL));
    if (!cell)
        return;
    int16_t chosen = cell->GetValue();
    const int sheet = ComboData<int8_t>(IDC_CHARA_SHEET, m_Data.m_nGraphicSource);
    // The page can be deleted while the chooser runs. The token is taken beforehand and tested
    // before any member is touched again.
    const std::weak_ptr<const bool> life = LifeToken();
    const int chose = SelectGraphicCell(&chosen, sheet, this, FindCtrl(this, IDC_CHARA_CELL_LIST));
    if (life.expired())
        return;
    if (chose)
        cell->SetValue(chosen);
    Draw();
}

// Same sequence as ChooseCell, including the test that the page still exists, but independent of
// the selected graphic sheet.
void cCharaGraphicPage::ChooseMark()
{
    auto* mark = dynamic_cast<cCtrlEditVal<int16_t>*>(FindCtrl(this, IDC_CHARA_MARK));
    if (!mark)
        return;
    int16_t chosen = mark->GetValue();
    const std::weak_ptr<const bool> life = LifeToken();
    const int chose = RunGraphicCellDlg(&chosen, 4, this, FindCtrl(this, IDC_CHARA_MARK_LIST));
    if (life.expired())
        return;
    if (chose)
        mark->SetValue(chosen);
    Draw();
}

// rec is Draw's temporary copy of m_Data, and each field's own value serves as the fallback.
// Fields not listed, such as transparency and giant scale, appear in the preview with their stored
// values until the controls are stored.
void cCharaGraphicPage::PreviewRecord(cEdChara& rec)
{
    rec.m_nGraphicSource = ComboData<int8_t>(IDC_CHARA_SHEET, rec.m_nGraphicSource);
    rec.m_nGraphic = EditData<int16_t>(IDC_CHARA_CELL, rec.m_nGraphic);
    rec.m_nGraphicOffset = EditData<int16_t>(IDC_CHARA_CELL_OFFSET, rec.m_nGraphicOffset);
    rec.m_nAnimeSet = ComboData<int16_t>(IDC_CHARA_ANIME_SET, rec.m_nAnimeSet);
    rec.m_nFlying = ComboData<int8_t>(IDC_CHARA_FLYING, rec.m_nFlying);
    rec.m_nInvincible = ComboData<int8_t>(IDC_CHARA_INVINCIBLE, rec.m_nInvincible);
    rec.m_bBlock = ComboData<int8_t>(IDC_CHARA_BLOCK, rec.m_bBlock);
    rec.m_nMarkKind = ComboData<int8_t>(IDC_CHARA_MARK_KIND, rec.m_nMarkKind);
    rec.m_nMark = EditData<int16_t>(IDC_CHARA_MARK, rec.m_nMark);
}
