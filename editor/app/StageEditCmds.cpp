// The stage editor window's command table.
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "editor/app/AppFrame.h"
#include "editor/app/BmpConvertDlg.h"
#include "editor/app/EditorState.h"
#include "editor/app/OptionCommands.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/database/DatabaseSheet.h"

#include <new>

namespace {

// Commands that work on the open stage ask this first and do nothing without one, so a shortcut or
// toolbar press that arrives with no stage open is ignored.
bool StageOpen()
{
    return StageDoc.m_bStageOpen != 0;
}

// Only a Yes answer lets the clearing go on; closing the box or any other result counts as a
// refusal.
bool AskClear(const char* text)
{
    return SysMessageBox(text, "データクリアの確認", MB_YESNO) == IDYES;
}

// Writes the shared palette to the project's path for it. It returns nothing, so the stage save
// commands that call it go on to save the stage even after the error box.
void SaveCommonPalette()
{
    if (!CommonPalette.SaveFile(ProjectPath(kPathCommonPalette))) {
        ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathCommonPalette]);
        return;
    }
    // Cleared only after a successful write, so a failed save leaves the palette marked as
    // changed.
    StageDoc.m_bCommonModified = 0;
}

} // namespace

// The history for the stage now open, the undo states, and a new window
// for it (the frame replaces this one).
void cStageEditWnd::AfterNewStage()
{
    // The undo buffers are sized from Stage's own pitch and height, so Stage must hold its new
    // contents before this runs. The callers set m_bModified afterwards.
    StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    UpdateUndoButtons();
    UpdateUndoMenu();
    RequestRebuildWindows();
}

void cStageEditWnd::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // The command id is the low word; for a control or accelerator the high word carries a
    // notification code that would spoil the comparison.
    const int command = LOWORD(wParam);
    switch (command) {
    case ID_ACC_NEW:
    case ID_NEW_STAGE: NewStage(); break;
    case ID_BMP_CONVERT: RunBmpConvertDlg(*this); break;
    case ID_STAGE_SETTINGS:
        if (StageOpen())
            OpenStageSettings();
        break;
    case ID_ACC_OPEN:
    case ID_OPEN_STAGE:
        // A result of zero leaves the current history, windows and modified mark as they are.
        if (OpenStage()) {
            AfterNewStage();
            StageDoc.m_bModified = 0;
        }
        break;
    case ID_ACC_SAVE:
    case ID_SAVE_STAGE:
        if (!StageOpen())
            break;
        SaveCommonPalette();
        // With 1 the stage goes over its existing file, with 0 (the command below) it is saved as
        // a new one. In both cases a zero result keeps the stage marked as modified.
        if (SaveStage(1))
            StageDoc.m_bModified = 0;
        SetTitle();
        break;
    case ID_SAVE_STAGE_AS:
        if (!StageOpen())
            break;
        SaveCommonPalette();
        if (SaveStage(0))
            StageDoc.m_bModified = 0;
        SetTitle();
        break;
    case ID_SAVE_COMMON_PALETTE: SaveCommonPalette(); break;
    case ID_CLOSE_STAGE:
        // The unsaved stage and palette are offered for saving first.
        if (!StageOpen() || !ConfirmClose())
            break;
        SysWnd().SetCursorShape(eCursorShape::Wait);
        // The stage is marked closed and reset before AfterNewStage, which takes the undo sizes
        // and the button states from what is stored by then.
        StageDoc.m_bStageOpen = 0;
        StageDoc.m_strPath.clear();
        Stage.Init();
        AfterNewStage();
        StageDoc.m_bModified = 0;
        SysWnd().SetCursorShape(eCursorShape::Arrow);
        break;
    case ID_ACC_UNDO:
    case ID_UNDO:
        ECLogF("Undo !!! LOWORD(wParam) = %d", command);
        if (!StageOpen())
            break;
        // A step back changes both counts, one down and one up, so the undo and the redo controls
        // are refreshed together.
        StageDoc.Undo();
        UpdateUndoButtons();
        UpdateUndoMenu();
        RefreshPalettes();
        StageDoc.m_bModified = 1;
        break;
    case ID_ACC_REDO:
    case ID_REDO:
        if (!StageOpen())
            break;
        StageDoc.Redo();
        UpdateUndoButtons();
        UpdateUndoMenu();
        RefreshPalettes();
        StageDoc.m_bModified = 1;
        break;
    case ID_LAYER_BLOCK_BUTTON:
    case ID_LAYER_BLOCK:
    case ID_LAYER_CHARA_BUTTON:
    case ID_LAYER_CHARA:
    case ID_LAYER_ITEM_BUTTON:
    case ID_LAYER_ITEM: {
        if (!StageOpen()) {
            // A check button presses itself when clicked: put it back.
            UpdateLayerButtons();
            break;
        }
        // The six case labels above leave only the two item ids for the last branch.
        // ID_LAYER_CHARA_BUTTON, for example, fails the first test, passes the second and gives 1.
        const int layer = command == ID_LAYER_BLOCK_BUTTON || command == ID_LAYER_BLOCK   ? 0
                          : command == ID_LAYER_CHARA_BUTTON || command == ID_LAYER_CHARA ? 1
                                                                                          : 2;
        // The new layer is stored first, because the two update calls below read m_nEditLayer to
        // decide which item and button are marked.
        StageDoc.SetEditLayer(layer);
        UpdateLayerChecks();
        UpdateLayerButtons();
        if (layer == 0)
            ShowBlockPalettes();
        else if (layer == 1)
            ShowCharaPalettes();
        else
            ShowItemPalettes();
        // Focus returns here after the palettes have been switched, so that key presses go to this
        // window again.
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            SysWnd().SetFocus(m_hWnd);
        break;
    }
    case ID_CLEAR_ALL:
        if (!AskClear("全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？"))
            break;
        // 7 is 1 + 2 + 4, blocks, characters and items in one step, so a single undo brings all
        // three back. The step must be open before the grids are cleared, since each clearing
        // function notes its layer into it.
        SaveCellUndo(7);
        ClearBlockGrid();
        ClearCharaGrid();
        ClearItemGrid();
        StageDoc.m_bModified = 1;
        break;
    case ID_CLEAR_BLOCKS:
        if (!AskClear("全てのブロックをクリアしますか？"))
            break;
        SaveCellUndo(1);
        ClearBlockGrid();
        StageDoc.m_bModified = 1;
        break;
    case ID_CLEAR_CHARAS:
        if (!AskClear("全てのキャラをクリアしますか？"))
            break;
        SaveCellUndo(2);
        ClearCharaGrid();
        StageDoc.m_bModified = 1;
        break;
    case ID_CLEAR_ITEMS:
        if (!AskClear("全てのアイテムをクリアしますか？"))
            break;
        SaveCellUndo(4);
        ClearItemGrid();
        StageDoc.m_bModified = 1;
        break;
    case ID_ACC_SPACE:
        // Space, as table 105 gives it to this window and to the palette and
        // group windows, which hand it on. (The key-down that the dialogs'
        // keyboard hook also delivers is not acted on: one press, one switch.)
        if (StageOpen())
            StageDoc.NextEditLayer();
        break;
    case ID_VIEW_COMMON_PALETTES:
    case ID_VIEW_STAGE_PALETTES:
    case ID_VIEW_GROUP:
        // The command id is passed on because the three items share this branch and the callee
        // needs it to tell them apart.
        if (StageOpen())
            ToggleVisibility(command);
        break;
    case ID_LOAD_STAGE_PALETTE:
        // A loaded palette is a change to the stage that its file does not hold yet, so the stage
        // ends up modified, unlike after opening a stage.
        if (LoadStagePalette()) {
            AfterNewStage();
            StageDoc.m_bModified = 1;
        }
        break;
    case ID_SAVE_STAGE_PALETTE: SaveStagePalette(); break;
    case ID_ACC_F5:
        // The same press also reaches the key handler, which must not
        // start a second test play.
        m_bF5Translated = 1;
        // From here F5 shares the path of Ctrl+T, the menu and the button. The mark is set before
        // the stage test, so the key handler skips the press even when no stage is open.
        [[fallthrough]];
    case ID_ACC_TESTPLAY:
    case ID_TESTPLAY:
    case ID_TESTPLAY_BUTTON:
        if (StageOpen())
            TestPlay(0);
        break;
    case ID_WHOLEGAME:
    case ID_ACC_WHOLEGAME:
    // The whole game can be played with no stage open, so there is no test here.
    case ID_WHOLEGAME_BUTTON: TestPlay(1); break;
    case ID_SYSTEM: OpenSystemSheet(this); break;
    case ID_PRJ_OPTION: OpenPrjOptionSheet(this); break;
    case ID_STAGE_OPTION:
        if (StageOpen())
            RunStageOptionDlg(this);
        break;
    case ID_EDIT_OPTION: RunEditOptionDlg(this); break;
    case ID_WORLD_MAP: OpenWorldMap(); break;
    case ID_DATABASE: OpenDatabase(); break;
    default: break;
    }
}

void cStageEditWnd::OpenDatabase()
{
    cWndManager* manager = m_lpWndManager ? m_lpWndManager : &WndManager;
    // A sheet left over goes first (its closing shows the windows again).
    manager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpDatabaseSheet));
    // Hiding comes after the release above; in the other order the closing of an old sheet would
    // show the windows again behind the new one.
    manager->ShowAll(false);
    manager->EnableAll(false);
    auto* sheet = new (std::nothrow) cDatabaseSheet(1, this, manager, &m_lpDatabaseSheet);
    if (!sheet) {
        manager->ReportOutOfMemory();
        return;
    }
    // Stored before the pages are created, so that the failure branch releases the sheet through
    // the same pointer slot it was constructed with.
    m_lpDatabaseSheet = sheet;
    if (!sheet->CreatePages()) {
        // Without its window the sheet never closes by itself: the editor
        // windows come back now.
        manager->ReleaseSheetOwner(reinterpret_cast<cPropSheet**>(&m_lpDatabaseSheet));
        OnDatabaseChanged();
    }
}
