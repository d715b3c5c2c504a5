/*
 * Replaces the open stage by a new one in three layers. cStageEditWnd::NewStage runs the dialog
 * modally, the dialog's OK handler asks about the stage that is open, and MakeNewStage builds a
 * scratch stage that is moved into Stage only after the steps that can refuse. The dialog and
 * MakeNewStage share the remembered globals, so StoreControls has to run before MakeNewStage reads
 * them. Message boxes and file choosers may return after their window is gone, so life tokens are
 * taken before such calls and tested after them.
 */
#include "editor/app/NewStageDlg.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/Serializable.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/StageServices.h"
#include "editor/app/EditorState.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/app/StageFiles.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <memory>
#include <new>

std::string NewStageTemplatePath;
int NewStagePaletteMode = 0;
std::string NewStagePalettePath;

namespace {

constexpr int kPathBytes = 260;

DLGTEMPLATE NewStageTemplate()
{
    DLGTEMPLATE t;
    t.strCaption = "ステージの新規作成";
    t.cx = 532;
    t.cy = 132;
    t.vItems = {
        {2470, eCtrlKind::Static,
         "コピーするステージファイルのパス（テンプレート）\n※実際に読み込まれるファイルは、最も新しいバージョン"
         "（同名ファイルの中で拡張子の最後の番号が最も大きいもの）になります。",
         7, 6, 518, 30, 0},
        {IDC_NEWSTAGE_TEMPLATE, eCtrlKind::Edit, "", 7, 38, 468, 12, 0},
        {IDC_NEWSTAGE_BROWSE, eCtrlKind::Button, "参照", 479, 37, 46, 14, 0},
        {2471, eCtrlKind::Static, "ステージパレット", 7, 58, 70, 10, 0},
        {IDC_NEWSTAGE_PALETTE, eCtrlKind::ComboBox, "", 80, 56, 200, 80, 0},
        {2472, eCtrlKind::Static, "ステージパレットファイルのパス", 7, 76, 150, 10, 0},
        {IDC_NEWSTAGE_PALETTE_FILE, eCtrlKind::Edit, "", 7, 88, 468, 12, 0},
        {IDC_NEWSTAGE_PALETTE_BROWSE, eCtrlKind::Button, "参照", 479, 87, 46, 14, 0},
        {IDC_NEWSTAGE_OK, eCtrlKind::Button, "OK", 417, 110, 50, 14, 0},
        {IDC_NEWSTAGE_CANCEL, eCtrlKind::Button, "ｷｬﾝｾﾙ", 475, 110, 50, 14, 0},
    };
    return t;
}

// The error_code overload keeps a file system error from throwing; such an error, a folder or a
// path that cannot be converted counts as no file.
bool HostFileExists(const std::string& path)
{
    auto host = ToHostPath(path);
    std::error_code ec;
    return host && std::filesystem::is_regular_file(*host, ec);
}

// The wait window over the owner while the stage is made; down on every
// path out.
class cNewStageWait {
public:
    explicit cNewStageWait(cDlg* owner)
    {
        cWnd* centreOn = g_lpStageEditWnd ? static_cast<cWnd*>(g_lpStageEditWnd) : owner;
        OpenWaitWindow(owner, &WndManager, "ステージを作成しています...", "ステージの新規作成", centreOn, 1, 1);
    }
    ~cNewStageWait() { Close(); }
    // May be called more than once: the flag lets the first call close the window and turns later
    // ones, the destructor's included, into no-ops. Callers use it to take the wait window down
    // before they show an error box.
    void Close()
    {
        if (m_bOpen)
            CloseWaitWindow();
        m_bOpen = false;
    }
    cNewStageWait(const cNewStageWait&) = delete;
    cNewStageWait& operator=(const cNewStageWait&) = delete;

private:
    bool m_bOpen = true;
};

// Reads the newest version of the template into the scratch stage; false
// after the error box.
bool ReadTemplate(cEdStage& scratch, const std::string& path, cNewStageWait& wait)
{
    std::string found;
    if (!GetNewestFileName(found, path, "stg4")) {
        wait.Close();
        ErrorBoxF("ステージファイル %s が見つかりません！", U8(path).c_str());
        return false;
    }
    // A load that reports success but was flagged as damaged is refused too, so a partly read
    // template never becomes the open stage.
    if (!scratch.LoadFile(found) || LastLoadDamaged()) {
        wait.Close();
        ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", U8(found).c_str());
        return false;
    }
    return true;
}

template <class T>
void OneDefaultEntry(cVector<T>& list)
{
    // Leaves a list of exactly one default entry, so index 0 exists even in an emptied palette.
    list.clear();
    list.push_back(T());
}

// A copy of a common palette list whose entries from 1 on take the
// inheritance a new stage palette entry of that kind gets.
template <class T>
void CopyCommonList(cVector<T>& list, const cVector<T>& common, int kind)
{
    // The list ends up with at least entry 0, which is reset and gets no inheritance. With three
    // common entries, entry 0 is initialised, while entries 1 and 2 keep their copied data and are
    // linked to source numbers 1 and 2.
    list = common;
    if (list.empty())
        list.push_back(T());
    list[0].Init();
    for (size_t i = 1; i < list.size(); ++i)
        SetInheritSource(&list[static_cast<long long>(i)], kind, PrjOption.m_nInheritSrcNew[kind],
                         static_cast<int16_t>(i), PrjOption.m_bbInheritNew[kind]);
}

// The palette of the scratch stage by the mode; false after the reader's
// error box (mode 3).
bool SetPalette(cEdStage& scratch, int mode, cNewStageWait& wait)
{
    switch (mode) {
    case 1:
        OneDefaultEntry(scratch.m_PltBlock);
        OneDefaultEntry(scratch.m_PltChara);
        OneDefaultEntry(scratch.m_PltItem);
        return true;
    case 2: {
        // Stays alive until the case returns, so it spans the three list copies.
        cStagePaletteScope scope(scratch);
        CopyCommonList(scratch.m_PltBlock, CommonPalette.m_Block, 0);
        CopyCommonList(scratch.m_PltChara, CommonPalette.m_Chara, 1);
        CopyCommonList(scratch.m_PltItem, CommonPalette.m_Item, 2);
        return true;
    }
    case 3:
        if (!scratch.LoadPalette(NewStagePalettePath, false)) {
            wait.Close();
            return false;
        }
        return true;
    // Any other mode, 0 included, keeps the palette that the template or Init left in the scratch
    // stage.
    default: return true;
    }
}

// The history of the stage that stays open after a refused new stage.
int KeepOldStage()
{
    // MakeNewStage frees the history before it builds, so each refusal after that point comes
    // through here to allocate it again, with the depth and size of the still unchanged Stage.
    StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    return 0;
}

} // namespace

void RegisterNewStageTemplate()
{
    RegisterDialogTemplate(IDD_NEW_STAGE, NewStageTemplate);
}

int MakeNewStage(cDlg* owner)
{
    cNewStageWait wait(owner);
    const int mode = NewStagePaletteMode;
    // Tested before FreeUndo, so a missing palette file is refused without touching the history.
    // That is why this path returns 0 directly and not through KeepOldStage.
    if (mode == 3 && !HostFileExists(NewStagePalettePath)) {
        wait.Close();
        ErrorBoxF("ステージパレットファイル %s が見つかりません！", U8(NewStagePalettePath).c_str());
        return 0;
    }
    StageDoc.FreeUndo();
    // Allocated with nothrow so that a shortage shows up as null and can be reported while the old
    // stage is still in place.
    auto scratch = std::unique_ptr<cEdStage>(new (std::nothrow) cEdStage());
    if (!scratch) {
        wait.Close();
        WndManager.ReportOutOfMemory();
        return KeepOldStage();
    }
    // Carried over from the open stage now, because the move below overwrites Stage as a whole.
    scratch->m_nWheelDir = Stage.m_nWheelDir;
    if (!NewStageTemplatePath.empty()) {
        if (!ReadTemplate(*scratch, NewStageTemplatePath, wait))
            return KeepOldStage();
    } else {
        scratch->Init();
        scratch->Normalize();
    }
    if (!SetPalette(*scratch, mode, wait))
        return KeepOldStage();
    // Runs again because SetPalette may have replaced the palette lists since the stage was loaded
    // or initialised.
    scratch->Normalize();

    // The point of no return: nothing below refuses. The path is cleared so that the new stage is
    // not tied to the file of the old one.
    Stage = std::move(*scratch);
    StageDoc.m_bStageOpen = 1;
    StageDoc.m_strPath.clear();
    StageDoc.m_bStageUnreliable = 0;
    // A failed save is only logged, since Stage has already been replaced and the caller must
    // still get 1.
    if (!SaveSettingsIfChanged(eSettingsFile::EditConfig))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
    return 1;
}

cNewStageDlg::cNewStageDlg(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetLayout({.nMinW = 100, .nMinH = 60, .nMaxW = 800, .nMaxH = 600, .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    Init(resID, owner, kind, manager);
    m_lpOwnerWnd = owner;
    m_bCentre = 1;
    m_strName = "new-stage";
    // The controls are bound directly to the remembered globals, which is how the values survive
    // the deletion of the dialog. They change when StoreControls runs, so Cancel leaves them
    // alone.
    m_cgTemplate.m_Info.Set(IDC_NEWSTAGE_TEMPLATE, &NewStageTemplatePath, kPathBytes, 0);
    m_cgPaletteFile.m_Info.Set(IDC_NEWSTAGE_PALETTE_FILE, &NewStagePalettePath, kPathBytes, 0);
    m_cgPaletteMode.m_Info.Set(IDC_NEWSTAGE_PALETTE, &NewStagePaletteMode, NewStagePaletteNames, 0);
    m_cgBrowse.m_Info.Set(IDC_NEWSTAGE_BROWSE);
    m_cgPaletteBrowse.m_Info.Set(IDC_NEWSTAGE_PALETTE_BROWSE);
}

intptr_t cNewStageDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    // The base handling comes first; closing the window then ends the dialog with 0, the same
    // result as Cancel.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

void cNewStageDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AddCtrl(this, m_cgTemplate);
    AddCtrl(this, m_cgBrowse);
    AddCtrl(this, m_cgPaletteMode);
    AddCtrl(this, m_cgPaletteFile);
    AddCtrl(this, m_cgPaletteBrowse);
    LoadControls();
    UpdateEnable();
    // Set last, so that commands arriving while the controls are being filled do not make
    // OnCommand call UpdateEnable on a half-built dialog.
    m_bInitialized = 1;
}

void cNewStageDlg::UpdateEnable()
{
    // Reads the combo itself and not NewStagePaletteMode, which still holds the old choice until
    // OK. Only choice 3, the palette file, needs the path field and its button.
    const bool file = m_cgPaletteMode.m_Ctrl.GetData() == 3;
    EnableCtrl(this, IDC_NEWSTAGE_PALETTE_FILE, file);
    EnableCtrl(this, IDC_NEWSTAGE_PALETTE_BROWSE, file);
}

void cNewStageDlg::Browse(cCtrlEdit& edit, const char* titleUtf8, const char* folder, const char* filterText,
                          const char* pattern)
{
    std::string file;
    // The edit box is a member of this dialog, so it must not be written once the dialog has gone
    // while the chooser was open. A cancelled choice leaves the old text.
    const std::weak_ptr<const bool> life = LifeToken();
    if (!ChooseProjectFile(m_hWnd, file, folder, titleUtf8, filterText, pattern, nullptr) || life.expired())
        return;
    edit.SetString(file);
}

void cNewStageDlg::OnOK()
{
    if (StageDoc.m_bStageOpen) {
        const std::weak_ptr<const bool> life = LifeToken();
        // Both questions are asked before anything is stored. Refusing either one ends the dialog
        // with 0 and does not return to it, and ConfirmStageClose is skipped when the first answer
        // is no.
        const bool discard =
            SysMessageBox("現在のステージは破棄されます。\n新規作成しますか？\n", "新規作成の確認", MB_YESNO) == IDYES;
        if (life.expired())
            return;
        // A modified stage is offered for saving, as opening one does.
        const bool closed = discard && ConfirmStageClose(this);
        if (life.expired())
            return;
        if (!closed) {
            End(0);
            return;
        }
    }
    // MakeNewStage reads the globals, not the controls, so the order of these two calls matters.
    StoreControls();
    End(MakeNewStage(this));
}

void cNewStageDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_NEWSTAGE_BROWSE:
        if (code == BN_CLICKED)
            Browse(m_cgTemplate.m_Ctrl, "ステージの選択", "data\\stg4\\", "StageFile ( *.stg4_* )", "*.stg4_*");
        break;
    case IDC_NEWSTAGE_PALETTE_BROWSE:
        if (code == BN_CLICKED)
            Browse(m_cgPaletteFile.m_Ctrl, "ステージパレットの選択", "data\\plt4\\", "PaletteFile ( *.plt4 )",
                   "*.plt4");
        break;
    // OK and Cancel return at once: OnOK can come back with the dialog already gone, and the code
    // after the switch reads a member.
    case IDC_NEWSTAGE_OK: OnOK(); return;
    case IDC_NEWSTAGE_CANCEL: End(0); return;
    default: break;
    }
    if (m_bInitialized)
        UpdateEnable();
}

// --- The stage editor window's command ------------------------------------------------

void cStageEditWnd::NewStage()
{
    m_lpNewStageDlg = new (std::nothrow) cNewStageDlg(IDD_NEW_STAGE, this, 0, m_lpWndManager);
    if (!m_lpNewStageDlg) {
        WndManager.ReportOutOfMemory();
        return;
    }
    // The token belongs to the editor window, not to the dialog. If the window went during the
    // modal run, its dialog pointer can no longer be read, so the function leaves without
    // deleting.
    const std::weak_ptr<const bool> life = LifeToken();
    const int made = m_lpNewStageDlg->DoModal(DLG_DISABLE_OTHERS);
    if (life.expired())
        return;
    SafeDelete(m_lpNewStageDlg);
    if (made == 1) {
        AfterNewStage();
        // Cleared after AfterNewStage, so the new stage starts as unmodified whatever that call
        // did to the flag.
        StageDoc.m_bModified = 0;
    }
}
