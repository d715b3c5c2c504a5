/*
 * Edits the commands that change a character's look. The constructors bind controls straight to
 * the command's parameters, and OnInitDialog then creates and loads those controls. In the graphic
 * dialog UpdateEnable fits the edits to the shown kind and redraws, while Draw takes its values
 * from the controls, so the sample runs ahead of the stored command. The two list dialogs share a
 * base that handles one combo; their constructors must have made and bound the name list before
 * the base's OnInitDialog adds it.
 */
#include "editor/flow/CmdGraphicDlg.h"

#include "data/DataGlobals.h"
#include "data/EdChara.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/app/CellDraw.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/TextHelpers.h"

#include <algorithm>

namespace {

// Kinds as parameter 0 stores them. These two have a working offset, and the dedicated kind also
// takes its highest number from the database instead of kLastCell.
constexpr int kKindChara = 1;
constexpr int kKindDedicated = 4;
constexpr int kLastCell = 119;

} // namespace

cCmdGraphicDlg::cCmdGraphicDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                               cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-graphic";
    // An existing command skips this block and shows the parameters it came with.
    if (IsNew()) {
        SetNewCommandTiming(Command());
        Param(0) = kKindChara;
        Param(1) = 1;
        Param(2) = 0;
    }
    m_cgCombo[0].m_Info.Set(IDC_CMDGRAPH_KIND, &Param(0), g_strGraphicSource, 0);
    m_cgEdit[0].m_Info.Set(IDC_CMDGRAPH_NUMBER, &Param(1), 1, kLastCell, IDC_CMDGRAPH_NUMBER_SPIN, 1);
    // This wide range is just the starting one; UpdateEnable narrows it to 19 or 239 either way
    // for the kinds that shift.
    m_cgEdit[1].m_Info.Set(IDC_CMDGRAPH_OFFSET, &Param(2), -999, 999, IDC_CMDGRAPH_OFFSET_SPIN, 1);
    m_cgButton[0].m_Info.Set(IDC_CMDGRAPH_LIST);
    m_cgSample.m_Info.Set(IDC_CMDGRAPH_SAMPLE, 32, 32);
}

void cCmdGraphicDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    AddCtrls(this, m_cgEdit);
    AddCtrls(this, m_cgButton);
    AddCtrl(this, m_cgSample);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
    // The Draw inside UpdateEnable returned early because m_bInitialized was not yet set, so the
    // first picture is made here.
    Draw();
}

void cCmdGraphicDlg::UpdateEnable()
{
    const int kind = ShownCombo(IDC_CMDGRAPH_KIND, Param(0));
    const bool shifts = kind == kKindChara || kind == kKindDedicated;
    OffsetEdit()->Enable(shifts);
    if (kind == kKindChara)
        OffsetEdit()->SetRange(-19, 19);
    else if (kind == kKindDedicated)
        OffsetEdit()->SetRange(-239, 239);
    // Entry 0 is not offered, so five dedicated bitmaps give the numbers 1 to 4. An empty list
    // gives -1 and a single entry 0, and both skip the range change below.
    int last = kLastCell;
    if (kind == kKindDedicated)
        last = static_cast<int>(Database.m_BmpCharaExc.size()) - 1;
    // With at most one dedicated bitmap there is no number to limit the
    // edit to: it keeps its range and its value.
    if (last >= 1)
        NumberEdit()->SetRange(1, last);
    EnableCtrl(this, IDC_CMDGRAPH_LIST, kind != kKindDedicated);
    // The edits take their values again within their new ranges.
    NumberEdit()->OnChange();
    // For a kind without a shift the offset range was not changed above, so there is nothing to
    // apply again.
    if (shifts)
        OffsetEdit()->OnChange();
    Draw();
}

void cCmdGraphicDlg::Draw()
{
    // Once the dialog has ended its controls are gone: nothing to draw.
    cCtrlBitmap& view = Sample();
    if (!m_bInitialized || m_Ctrls.empty() || !view.HasWindow() || view.m_Back.IsEmpty())
        return;
    view.m_Back.Clear(RGB(0, 0, 0));
    cEdChara chara;
    chara.m_nGraphicSource = static_cast<int8_t>(m_cgCombo[0].m_Ctrl.GetData());
    // The clamp keeps the 16-bit cast from wrapping: 40000 becomes 32767 instead of -25536.
    chara.m_nGraphic = static_cast<int16_t>(std::clamp(NumberEdit()->GetValue(), -32768, 32767));
    chara.m_nGraphicOffset = static_cast<int16_t>(std::clamp(OffsetEdit()->GetValue(), -32768, 32767));
    DrawCharaGraphic(&view.m_Back, 0, 0, chara, 0);
    view.Present();
}

void cCmdGraphicDlg::OnDlgCommand(uintptr_t wParam)
{
    if (LOWORD(wParam) == IDC_CMDGRAPH_LIST && HIWORD(wParam) == BN_CLICKED)
        ChooseCell();
}

void cCmdGraphicDlg::ChooseCell()
{
    // The variable carries the current number in and the choice out. The edit takes it over when
    // the call reports a choice; otherwise the number stays as it was.
    int16_t chosen = static_cast<int16_t>(std::clamp(NumberEdit()->GetValue(), 0, kLastCell));
    if (SelectGraphicCell(&chosen, ShownCombo(IDC_CMDGRAPH_KIND, Param(0)), this, FindCtrl(this, IDC_CMDGRAPH_LIST)))
        NumberEdit()->SetValue(chosen);
    Draw();
}

cCmdDataListDlg::cCmdDataListDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCommandDlg(resID, parent, kind, params, manager, owner, centre)
{
    // The default of parameter 0 is left to the derived constructors, since anime sets start at 0
    // and animes at 1.
    if (IsNew())
        SetNewCommandTiming(Command());
}

// min has to match the first entry put into m_vNames, 0 for anime sets and 1 for animes; otherwise
// the rows and the stored numbers would be shifted against each other.
void cCmdDataListDlg::BindList(int id, int min)
{
    m_cgCombo[0].m_Info.Set(id, &Param(0), nullptr, min);
    m_cgCombo[0].m_Info.lpList = &m_vNames;
}

void cCmdDataListDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgCombo);
    LoadControls();
    UpdateEnable();
    m_bInitialized = 1;
}

cCmdAnimeSetDlg::cCmdAnimeSetDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                 cCtrl* owner, int centre)
    : cCmdDataListDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-anime-set";
    if (IsNew())
        Param(0) = 0;
    // Anime set 0 is the first one: it shows as "001".
    MakeDataNameList(m_vNames, Database.m_AnimeSet, nullptr, 0, 3, 1);
    BindList(IDC_CMDANIMESET_SET, 0);
}

cCmdAnimeDlg::cCmdAnimeDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                           int centre)
    : cCmdDataListDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-anime";
    if (IsNew())
        Param(0) = 1;
    // Entry 0 is left out and the labels are not shifted, so a stored 1 shows as "001", unlike the
    // anime sets.
    MakeDataNameList(m_vNames, Database.m_Anime, nullptr, 1, 3, 0);
    BindList(IDC_CMDANIME_ANIME, 1);
}
