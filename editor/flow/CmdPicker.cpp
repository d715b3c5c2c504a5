/*
 * Turns a choice of command kind into a modal run of that kind's dialog. The constructor fills a
 * table with a button id, holder, launcher and template id per kind; OnInitDialog labels the
 * buttons from it, and OnCommand looks the pressed button up in it. The dialogs work directly on
 * the caller's command, reached through the copied EDITINFO, so OnCommand takes a copy before a
 * launch and writes it back on a result of 0. m_bEnded marks that a dialog has run, after which
 * further commands are ignored. The free functions offer the same mapping outside the picker.
 */
#include "editor/flow/CmdPicker.h"

#include "data/LabelTables.h"
#include "editor/app/StageDoc.h"
#include "editor/database/ItemDataSheet.h"
#include "editor/database/ItemEffectPage.h"
#include "editor/flow/CharaDataSheet.h"
#include "editor/flow/FlowPage.h"
#include "editor/flow/CmdCircleMoveDlg.h"
#include "editor/flow/CmdDirectionDlg.h"
#include "editor/flow/CmdBackgroundDlg.h"
#include "editor/flow/CmdCodeDlg.h"
#include "editor/flow/CmdEffectDlg.h"
#include "editor/flow/CmdFlowDlg.h"
#include "editor/flow/CmdJumpDlg.h"
#include "editor/flow/CmdMoveDlg.h"
#include "editor/flow/CmdWaitDlg.h"
#include "editor/flow/CmdGameWaitDlg.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/flow/CmdMessageDlg.h"
#include "editor/flow/CmdPictureDlg.h"
#include "editor/flow/CmdScreenColorDlg.h"
#include "editor/flow/CmdSoundDlg.h"
#include "editor/flow/CmdStageClearDlg.h"
#include "editor/flow/CmdGetItemDlg.h"
#include "editor/flow/CmdShotDlg.h"
#include "editor/flow/CmdStatus2Dlg.h"
#include "editor/flow/CmdStatusDlg.h"
#include "editor/flow/CmdSummonDlg.h"
#include "editor/flow/CmdSwordDlg.h"
#include "editor/flow/CmdTargetDlg.h"
#include "editor/flow/CmdWarpDlg.h"

#include <iterator>

namespace {

// The launchers of the kinds whose dialogs the editor has, by kind.
CMDLAUNCHER LauncherOf(int kind)
{
    // Each case instantiates RunCmdDlg for one dialog class. A new kind needs its case here, its
    // entry in kDialogIDs and a look at the limits of 36 in this file and its header.
    switch (kind) {
    case 1: return &cCommandPickerDlg::RunCmdDlg<cCmdWaitDlg>;
    case 2: return &cCommandPickerDlg::RunCmdDlg<cCmdLineMoveDlg>;
    case 3: return &cCommandPickerDlg::RunCmdDlg<cCmdTurnMoveDlg>;
    case 4: return &cCommandPickerDlg::RunCmdDlg<cCmdCircleMoveDlg>;
    case 5: return &cCommandPickerDlg::RunCmdDlg<cCmdChargeMoveDlg>;
    case 6: return &cCommandPickerDlg::RunCmdDlg<cCmdHomingMoveDlg>;
    case 7: return &cCommandPickerDlg::RunCmdDlg<cCmdAvoidMoveDlg>;
    case 8: return &cCommandPickerDlg::RunCmdDlg<cCmdMoveDisableDlg>;
    case 9: return &cCommandPickerDlg::RunCmdDlg<cCmdDirectionDlg>;
    case 10: return &cCommandPickerDlg::RunCmdDlg<cCmdJumpDlg>;
    case 11: return &cCommandPickerDlg::RunCmdDlg<cCmdShotDlg>;
    case 12: return &cCommandPickerDlg::RunCmdDlg<cCmdSwordDlg>;
    case 13: return &cCommandPickerDlg::RunCmdDlg<cCmdBlockSummonDlg>;
    case 14: return &cCommandPickerDlg::RunCmdDlg<cCmdCharaSummonDlg>;
    case 15: return &cCommandPickerDlg::RunCmdDlg<cCmdItemSummonDlg>;
    case 16: return &cCommandPickerDlg::RunCmdDlg<cCmdFlowDlg>;
    case 17: return &cCommandPickerDlg::RunCmdDlg<cCmdStageClearDlg>;
    case 18: return &cCommandPickerDlg::RunCmdDlg<cCmdGameWaitDlg>;
    case 19: return &cCommandPickerDlg::RunCmdDlg<cCmdMessageDlg>;
    case 20: return &cCommandPickerDlg::RunCmdDlg<cCmdWarpDlg>;
    case 21: return &cCommandPickerDlg::RunCmdDlg<cCmdTargetDlg>;
    case 22: return &cCommandPickerDlg::RunCmdDlg<cCmdStatusDlg>;
    case 23: return &cCommandPickerDlg::RunCmdDlg<cCmdStatus2Dlg>;
    case 24: return &cCommandPickerDlg::RunCmdDlg<cCmdGetItemDlg>;
    case 25: return &cCommandPickerDlg::RunCmdDlg<cCmdGraphicDlg>;
    case 26: return &cCommandPickerDlg::RunCmdDlg<cCmdAnimeSetDlg>;
    case 27: return &cCommandPickerDlg::RunCmdDlg<cCmdAnimeDlg>;
    case 28: return &cCommandPickerDlg::RunCmdDlg<cCmdEffectDlg>;
    case 29: return &cCommandPickerDlg::RunCmdDlg<cCmdCharaEffectDlg>;
    case 30: return &cCommandPickerDlg::RunCmdDlg<cCmdScrEffectDlg>;
    case 31: return &cCommandPickerDlg::RunCmdDlg<cCmdPictureDlg>;
    case 32: return &cCommandPickerDlg::RunCmdDlg<cCmdScreenColorDlg>;
    case 33: return &cCommandPickerDlg::RunCmdDlg<cCmdBackgroundDlg>;
    case 34: return &cCommandPickerDlg::RunCmdDlg<cCmdSoundDlg>;
    case 35: return &cCommandPickerDlg::RunCmdDlg<cCmdBgmDlg>;
    case 36: return &cCommandPickerDlg::RunCmdDlg<cCmdCodeDlg>;
    // Reached for 0, negative kinds and those above 36. Callers use the null to disable a button
    // or to report that there is no dialog.
    default: return nullptr;
    }
}

// The dialog template of each kind 1 .. 36.
constexpr uint16_t kDialogIDs[37] = {
    0,   207, 208, 259, 260, 261, 214, 262, 273, 263, 243, 209, 224, 258, 256, 257, 225, 245, 244,
    239, 264, 265, 215, 266, 268, 232, 230, 227, 234, 213, 231, 233, 238, 240, 228, 229, 252,
};

// Button ids by entry: none for kind 0, 1267 .. 1298, then 1300 .. 1312
// (there is no 1299).
uint16_t ButtonIDOf(int entry)
{
    if (entry <= 0)
        return 0;
    // Skips 1299: entry 32 gives 1266 + 32 = 1298 and entry 33 gives 1267 + 33 = 1300.
    return static_cast<uint16_t>(entry <= 32 ? 1266 + entry : 1267 + entry);
}

} // namespace

// The result is a pointer to a member function, so it has to be called on a cCommandPickerDlg
// object.
CMDLAUNCHER CommandLauncher(int kind)
{
    return LauncherOf(kind);
}

uint16_t CommandDialogID(int kind)
{
    // The range tests come first because they guard the array index. Kind 4 gives 260; 37 is past
    // the 37 entries and gives 0.
    return kind > 0 && kind < static_cast<int>(std::size(kDialogIDs)) && LauncherOf(kind) ? kDialogIDs[kind] : 0;
}

cCtrl* CommandDialogOwner()
{
    // The nested page is tested first because the other sheets may be open at the same time. The
    // pointer returned belongs to the page, so it is to be used only while that page exists.
    if (StageDoc.m_lpItemSheet && StageDoc.m_lpItemFlows && StageDoc.m_lpFlowPage &&
        StageDoc.m_lpFlowPage->IsNested())
        return &StageDoc.m_lpFlowPage->CommandList();
    if (StageDoc.m_lpCharaSheet && StageDoc.m_lpCharaSheet->m_lpFlow)
        return &StageDoc.m_lpCharaSheet->m_lpFlow->CommandList();
    if (cItemDataSheet* sheet = OpenItemSheet(); sheet && sheet->m_lpEffect)
        return &sheet->m_lpEffect->CommandList();
    return nullptr;
}

cCommandPickerDlg::cCommandPickerDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cDlg(resID, parent, kind, manager, owner, centre)
{
    m_strName = "command-picker";
    if (parent)
        m_ParentLife = parent->LifeToken();
    // m_vButtons is indexed by the entry itself, the holders and control groups by entry - 1.
    // Entry 0 keeps its defaults, and a button id of 0 matches no command.
    for (int entry = 1; entry < kCmdButtonCount; ++entry) {
        CMDBUTTON& b = m_vButtons[entry];
        b.wButtonID = ButtonIDOf(entry);
        if (entry <= 36) {
            b.lpHolder = &m_vHolders[entry - 1];
            b.lpHolder->m_lpDlg = nullptr;
            b.bEnabled = 1;
            b.lpfnLaunch = LauncherOf(entry);
            b.wDialogID = b.lpfnLaunch ? kDialogIDs[entry] : 0;
        }
        // Entries 37 to 45 get their button id as well, so that OnInitDialog can hide those
        // buttons.
        m_cgButtons[entry - 1].m_Info.Set(b.wButtonID);
    }
    // Copies the structure but not the command behind lpData, so changes go straight into the
    // caller's command.
    if (params)
        m_EditInfo = *static_cast<const EDITINFO*>(params);
}

cCommandPickerDlg::~cCommandPickerDlg()
{
    // The window is closed while the buttons and holders it uses still exist. RunCmdDlg deletes
    // its dialog after the modal run, so the loop is for a holder that is still filled.
    Close();
    for (cDlgHolder& h : m_vHolders)
        SafeDelete(h);
}

void cCommandPickerDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgButtons);
    for (int entry = 1; entry < kCmdButtonCount; ++entry) {
        const CMDBUTTON& b = m_vButtons[entry];
        cCtrlButton& button = m_cgButtons[entry - 1].m_Ctrl;
        if (!b.bEnabled) {
            button.Show(false);
            continue;
        }
        button.SetText(GetCommandType(0, entry).strName);
        button.Enable(b.lpfnLaunch != nullptr);
    }
    LoadControls();
    const cEdCommand* cmd = Command();
    // Kinds 37 to 45 pass this test too, but their dialog id is 0, so OnCommand finds no match and
    // the picker stays open.
    if (cmd && m_EditInfo.bNew == 0 && cmd->m_nKind > 0 && cmd->m_nKind < kCmdButtonCount) {
        const uint16_t id = m_vButtons[cmd->m_nKind].wButtonID;
        // SendMessage returns only after OnCommand has run the whole modal dialog, so m_bEnded can
        // be tested right after it.
        SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        // The kind's dialog has run and ended the picker: its window goes
        // before it is ever shown.
        if (m_bEnded && cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->Destroy();
    }
    m_bInitialized = 1;
}

void cCommandPickerDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    cEdCommand* cmd = Command();
    // Tested after the base class has handled the message. Once m_bEnded is set, a late click
    // can't launch a second dialog.
    if (!cmd || m_bEnded)
        return;
    for (int kind = 1; kind < kCmdButtonCount; ++kind) {
        const CMDBUTTON& b = m_vButtons[kind];
        if (b.wButtonID == 0 || b.wDialogID == 0 || !b.lpfnLaunch || b.wButtonID != id)
            continue;
        // The copy has to be taken before the kind changes and before the launch, since a dialog's
        // constructor may already write defaults into the command, as cCmdPictureDlg does for a
        // new one. A result of 0 also covers a dialog that could not be allocated.
        const cEdCommand before = *cmd;
        cmd->m_nCategory = 0;
        cmd->m_nKind = static_cast<int8_t>(kind);
        const int result = (this->*b.lpfnLaunch)(*b.lpHolder, b.wDialogID, m_lpWndManager);
        if (result == 0)
            *cmd = before;
        m_bEnded = true;
        End(result);
        return;
    }
}

intptr_t cCommandPickerDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    // Closing the window counts as a cancel. For other messages a nonzero result from BaseProc
    // leads to a repaint of the parent's lists.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (!result)
        return 0;
    Draw();
    return 1;
}

void cCommandPickerDlg::Draw()
{
    if (!m_lpParentClass) {
        if (m_lpWndManager)
            m_lpWndManager->DebugErrorBoxF("m_lpParentClass->RedrawList()できない！ m_lpParentClass->RedrawList() = %u",
                                           0u);
        return;
    }
    // The page's window may have gone while the picker ran.
    if (m_ParentLife.expired())
        return;
    // Reached only while the parent's token is alive; a token that was never set counts as expired
    // too, so m_lpParentClass isn't used after its page has gone.
    m_lpParentClass->RedrawList();
}
