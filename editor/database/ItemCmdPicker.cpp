/*
 * Offers one button per item command type and runs the chosen type's dialog on the command passed
 * in m_EditInfo. The constructor fills a table indexed by type with button id, launcher, dialog id
 * and holder; OnInitDialog shows the buttons from it and OnCommand finds the clicked one in it.
 * For an existing command OnInitDialog sends itself the click, so the dialog can have run and
 * ended the picker before set-up is over; m_bItemEnded records that.
 */
#include "editor/database/ItemCmdPicker.h"

#include "data/LabelTables.h"
#include "editor/database/RecordPage.h"
#include "editor/database/CmdItemFlowDlg.h"
#include "editor/database/ItemDataSheet.h"

namespace {

// Item types 2 .. 21 are the character command types 17 .. 36.
constexpr int kSharedTypeOffset = 15;

// The ids skip 1299: entry 32 is 1298 and entry 33 is 1300. Entry 0 has no button and gets 0,
// which OnCommand passes over.
uint16_t ItemButtonID(int entry)
{
    if (entry <= 0)
        return 0;
    return static_cast<uint16_t>(entry <= 32 ? 1266 + entry : 1267 + entry);
}

} // namespace

cItemCommandPickerDlg::cItemCommandPickerDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                             cCtrl* owner, int centre)
    : cCommandPickerDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "item-command-picker";
    // The table is indexed by type, but the controls and holders start at type 1, hence entry - 1.
    // Types from 22 up get only their id, so that OnInitDialog can find and hide their buttons.
    for (int entry = 1; entry < kCmdButtonCount; ++entry) {
        CMDBUTTON& b = m_vItemButtons[entry];
        b.wButtonID = ItemButtonID(entry);
        m_cgItemButtons[entry - 1].m_Info.Set(b.wButtonID);
        if (entry >= kItemCmdTypes)
            continue;
        // Points into m_vItemHolders, which therefore must not be resized after this.
        b.lpHolder = &m_vItemHolders[entry - 1];
        b.bEnabled = 1;
        if (entry == 1) {
            b.lpfnLaunch = &cCommandPickerDlg::RunCmdDlg<cCmdItemFlowDlg>;
            b.wDialogID = IDD_CMD_ITEM_FLOW;
        } else {
            // Type 2 becomes character command type 17, and type 21 becomes 36.
            b.lpfnLaunch = CommandLauncher(entry + kSharedTypeOffset);
            b.wDialogID = CommandDialogID(entry + kSharedTypeOffset);
        }
    }
}

cItemCommandPickerDlg::~cItemCommandPickerDlg()
{
    Close();
    for (cDlgHolder& h : m_vItemHolders)
        SafeDelete(h);
}

void cItemCommandPickerDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    // Calls cDlg directly and so skips the character picker's own set-up, as this picker has its
    // own button table.
    cDlg::OnInitDialog(wParam, lParam);
    HideTemplateItem(this, 1006);
    AddCtrls(this, m_cgItemButtons);
    for (int entry = 1; entry < kCmdButtonCount; ++entry) {
        const CMDBUTTON& b = m_vItemButtons[entry];
        cCtrlButton& button = m_cgItemButtons[entry - 1].m_Ctrl;
        if (!b.bEnabled) {
            button.Show(false);
            continue;
        }
        button.SetText(GetCommandType(1, entry).strName);
        button.Enable(b.lpfnLaunch != nullptr);
    }
    LoadControls();
    const cEdCommand* cmd = Command();
    // The kind is used as an index below, so it is checked against the table's size first.
    if (cmd && m_EditInfo.bNew == 0 && cmd->m_nKind > 0 && cmd->m_nKind < kCmdButtonCount) {
        const uint16_t id = m_vItemButtons[cmd->m_nKind].wButtonID;
        // SendMessage returns only after OnCommand has, so the type's modal dialog runs to its end
        // inside this call.
        SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        // The type's dialog has run and ended the picker: its window goes
        // before it is ever shown.
        if (m_bItemEnded && cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->Destroy();
    }
    m_bInitialized = 1;
}

void cItemCommandPickerDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    cEdCommand* cmd = Command();
    // Once a dialog has ended the picker, further clicks must not start another one.
    if (!cmd || m_bItemEnded)
        return;
    for (int type = 1; type < kCmdButtonCount; ++type) {
        const CMDBUTTON& b = m_vItemButtons[type];
        if (b.wButtonID == 0 || b.wDialogID == 0 || !b.lpfnLaunch || b.wButtonID != id)
            continue;
        // Taken before category and kind are overwritten, so that a cancel can bring back those
        // too.
        const cEdCommand before = *cmd;
        cmd->m_nCategory = 1;
        cmd->m_nKind = static_cast<int8_t>(type);
        // Without an item data window there is no list to place the
        // dialog by: the command is taken as it is.
        const int result = OpenItemSheet() ? (this->*b.lpfnLaunch)(*b.lpHolder, b.wDialogID, m_lpWndManager) : 1;
        // A cancelled dialog puts the command back; the nested flows that
        // the flow page wrote back stay.
        if (result == 0) {
            // The move empties m_Flow, and the assignment fills it again from the saved copy. Only
            // for type 1 are the edited flows then put in place of the saved ones.
            cVector<cEdFlow> flows = std::move(cmd->m_Flow);
            *cmd = before;
            if (type == 1)
                cmd->m_Flow = std::move(flows);
        }
        m_bItemEnded = true;
        End(result);
        return;
    }
}
