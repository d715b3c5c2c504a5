#include "editor/app/StageFiles.h"

#include "common/Dlg.h"
#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "data/StageLoad.h"
#include "data/StageServices.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr char kStageFilter[] = "StageFile ( *.stg4_* )\0*.stg4_*\0";
constexpr char kPaletteFilter[] = "StagePaletteFile ( *.plt4 )\0*.plt4\0";

// Keeps the wait window's message up while the work runs, and takes it
// down however the work ends.
class cWaitWindow {
public:
    cWaitWindow(cDlg* owner, const char* message, const char* caption)
    {
        OpenWaitWindow(owner, &WndManager, message, caption, owner, 1, 1);
    }
    ~cWaitWindow() { CloseWaitWindow(); }
    cWaitWindow(const cWaitWindow&) = delete;
    cWaitWindow& operator=(const cWaitWindow&) = delete;
};

// While the stage is read on its thread, the windows keep painting and
// posted work runs; user input waits (the wait window has disabled the
// other windows besides). False once the frame is gone: the editor ends.
bool EditorLoadPump()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    else
        SysWnd().DispatchPosted();
    return cNativeWnd::IsLiveWnd(g_hMainWnd);
}

// The text after the last dot of the file name; "" when there is none.
std::string ExtensionOf(const std::string& path)
{
    std::string ext;
    GetExtension(ext, path);
    return ext;
}

std::string WithoutExtension(std::string path)
{
    RemoveExtension(path);
    return path;
}

// Moves a file as MoveFileEx with copying allowed: a rename, or a copy and
// delete across file systems. An existing target is replaced.
bool MoveStageFile(const std::string& from, const std::string& to)
{
    auto src = ToHostPath(from), dst = ToHostPath(to);
    if (!src || !dst)
        return false;
    std::error_code ec;
    fs::create_directories(fs::path(*dst).parent_path(), ec);
    return MoveHostFile(*src, *dst);
}

// What becomes of the file the stage was read from once it is saved under
// the current extension: moved into data\stg4\old_ver\, left, or deleted
// (by the project option). A file of a newer version is always left.
void RetireOldStageFile(const std::string& old)
{
    if (StageExtVersion(ExtensionOf(old)) >= kDataVersion)
        return;
    std::string name = old;
    StripDirectory(name);
    switch (PrjOption.m_nOldStageFile) {
    case 0:
        if (!MoveStageFile(old, ProjectPath(kPathOldStage) + name))
            ReportLog("%s を %s に移せませんでした", U8(old).c_str(), U8(ProjectPath(kPathOldStage)).c_str());
        break;
    case 2: {
        std::error_code ec;
        auto host = ToHostPath(old);
        if (!host || !fs::remove(*host, ec))
            ReportLog("%s を削除できませんでした", U8(old).c_str());
        break;
    }
    default:
        break;
    }
}

// A stage read from a file of a newer version loses what that version added
// when it is written: the user is asked first. True to go on.
bool MaySaveOverNewer()
{
    if (Stage.m_nLoadVersion <= kDataVersion)
        return true;
    char text[256];
    std::snprintf(text, sizeof text,
                  "このステージは新しいバージョン (%d) のファイルから読み込まれました。\n"
                  "保存すると新しいバージョンで追加された設定は失われます。\n保存しますか？",
                  static_cast<int>(Stage.m_nLoadVersion));
    return SysMessageBox(text, "警告", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// The window a file operation shows its windows over, while it lives: a box
// or a file dialog runs the message loop, and what ran there may have
// closed it. Gone, the operation's windows have no owner.
class cOwnerWatch {
public:
    explicit cOwnerWatch(cDlg* owner) : m_lpOwner(owner)
    {
        if (owner)
            m_Life = owner->LifeToken();
    }
    cDlg* Get() const { return m_lpOwner && !m_Life.expired() ? m_lpOwner : nullptr; }
    HWND Wnd() const { return Get() ? m_lpOwner->m_hWnd : nullptr; }

private:
    cDlg* m_lpOwner;
    std::weak_ptr<const bool> m_Life;
};

int SaveFailed(const std::string& path)
{
    ErrorBoxF("ステージファイル %s の保存に失敗しました！", U8(path).c_str());
    StageDoc.m_bModified = 1;
    return 0;
}

int SaveInPlace(cDlg* owner)
{
    if (!StageDoc.m_bModified)
        return 1;
    // A stage read only in part never replaces the file it came from: what
    // was not read would be lost with it.
    if (StageDoc.m_bStageUnreliable) {
        ReportLog("ステージ %s は一部しか読み込まれていないため上書きしません", U8(StageDoc.m_strPath).c_str());
        return SaveFailed(StageDoc.m_strPath);
    }
    int ok;
    {
        cWaitWindow wait(owner, "ステージを保存しています...", "ステージの保存");
        ok = SaveStageInPlace(Stage, StageDoc.m_strPath);
    }
    if (!ok)
        return SaveFailed(StageDoc.m_strPath);
    StageDoc.m_bModified = 0;
    Stage.m_nLoadVersion = kDataVersion;
    return 1;
}

int SaveUnderName(cDlg* owner, int bOverwrite, const std::string& current)
{
    const cOwnerWatch watch(owner);
    const std::string old = StageDoc.m_strPath;
    std::string file;
    if (!old.empty() && bOverwrite)
        ChangeExtension(file, old, current.c_str());
    const std::string pattern = "*." + current;
    const std::string text = "StageFile ( " + pattern + " )";
    std::string filter = text + '\0' + pattern + '\0';
    const std::string title = SJ("保存先のファイルの選択");
    if (!SaveFileDialog(watch.Wnd(), file, "data\\stg4\\", title.c_str(), filter.c_str(), filter.size() + 1,
                        current.c_str(), 1))
        return 0;
    int ok;
    {
        cWaitWindow wait(watch.Get(), "ステージを保存しています...", "ステージの保存");
        ok = Stage.SaveFile(file);
    }
    if (!ok)
        return SaveFailed(file);
    std::string rel = file;
    MakeRelativePath(rel);
    StageDoc.m_strPath = rel;
    if (!old.empty() && bOverwrite && WithoutExtension(old) == WithoutExtension(rel) && old != rel)
        RetireOldStageFile(old);
    StageDoc.m_bModified = 0;
    Stage.m_nLoadVersion = kDataVersion;
    return 1;
}

} // namespace

std::string CurrentStageExt()
{
    char ext[32];
    std::snprintf(ext, sizeof ext, "%s_%s", "stg4", "441");
    return ext;
}

int StageExtVersion(const std::string& ext)
{
    if (ext.rfind("stg4_", 0) != 0 || ext.size() == 5)
        return -1;
    int v = 0;
    for (size_t i = 5; i < ext.size(); ++i) {
        if (ext[i] < '0' || ext[i] > '9' || v > 100000)
            return -1;
        v = v * 10 + (ext[i] - '0');
    }
    return v;
}

int OpenStageFile(cDlg* owner)
{
    const cOwnerWatch watch(owner);
    if (!ConfirmStageClose(owner))
        return 0;
    std::string file;
    const std::string title = SJ("読み込むファイルの選択");
    if (!OpenFileDialog(watch.Wnd(), file, "data\\stg4", title.c_str(), kStageFilter, sizeof kStageFilter, nullptr,
                        0, nullptr))
        return 0;
    StageDoc.FreeUndo();
    MakeRelativePath(file);
    int ok;
    {
        cWaitWindow wait(watch.Get(), "ステージを読み込んでいます...", "ステージの読み込み");
        StageLoadPump prev = SetStageLoadPump(EditorLoadPump);
        ok = LoadStageFile(file, 0, nullptr);
        SetStageLoadPump(prev);
    }
    if (!ok) {
        // The reader has shown its message; the stage that was open stays,
        // with its history.
        if (cNativeWnd::IsLiveWnd(g_hMainWnd))
            StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
        return 0;
    }
    StageDoc.m_bStageOpen = 1;
    StageDoc.m_strPath = file;
    StageDoc.m_bModified = 0;
    StageDoc.m_bStageUnreliable = 0;
    return 1;
}

int SaveStageFile(cDlg* owner, int bOverwrite)
{
    const cOwnerWatch watch(owner);
    if (!Stage.HasPlayer())
        SysMessageBox("まだプレイヤーが配置されていないので遊ぶことはできません！", "警告", MB_OK | MB_ICONWARNING);
    Stage.KeepOnePlayer();
    if (!MaySaveOverNewer())
        return 0;
    const std::string current = CurrentStageExt();
    if (ExtensionOf(StageDoc.m_strPath) == current && !StageDoc.m_strPath.empty() && bOverwrite)
        return SaveInPlace(watch.Get());
    return SaveUnderName(watch.Get(), bOverwrite, current);
}

int ConfirmStageClose(cDlg* owner)
{
    const cOwnerWatch watch(owner);
    if (StageDoc.m_bStageOpen && StageDoc.m_bModified && !StageDoc.m_bStageUnreliable) {
        int answer = SysMessageBox("ステージが変更された可能性があります。\n保存しますか？", "保存確認",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        if (answer == IDYES) {
            // A save that was cancelled or failed keeps the window, as
            // Cancel does: the changes exist only in memory.
            if (!SaveStageFile(watch.Get(), 1))
                return 0;
            StageDoc.m_bModified = 0;
        }
    }
    if (StageDoc.m_bCommonModified) {
        int answer = SysMessageBox("コモンパレットが変更された可能性があります。\n保存しますか？", "保存確認",
                                   MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return 0;
        if (answer == IDYES) {
            if (!CommonPalette.SaveFile(ProjectPath(kPathCommonPalette))) {
                ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathCommonPalette]);
                return 0;
            }
            StageDoc.m_bCommonModified = 0;
        }
    }
    return 1;
}

int LoadStagePaletteFile(cDlg* owner)
{
    const cOwnerWatch watch(owner);
    if (!ConfirmStageClose(owner))
        return 0;
    std::string file;
    const std::string title = SJ("読み込むファイルの選択");
    if (!OpenFileDialog(watch.Wnd(), file, "data\\plt4", title.c_str(), kPaletteFilter,
                        sizeof kPaletteFilter, nullptr, 0, nullptr))
        return 0;
    MakeRelativePath(file);
    // 0: the reader has shown its box and the palette is as it was.
    if (!Stage.LoadPalette(file, false))
        return 0;
    StageDoc.m_bModified = 0;
    return 1;
}

int SaveStagePaletteFile(cDlg* owner)
{
    std::string file;
    const std::string title = SJ("保存先のファイルの選択");
    if (!SaveFileDialog(owner ? owner->m_hWnd : nullptr, file, "data\\plt4\\", title.c_str(), kPaletteFilter,
                        sizeof kPaletteFilter, "plt4", 0))
        return 0;
    if (!Stage.SavePalette(file)) {
        ErrorBoxF("%s の保存に失敗しました！", U8(file).c_str());
        return 0;
    }
    return 1;
}

// --- The stage editor window's file operations ---------------------------------

int cStageEditWnd::OpenStage()
{
    return OpenStageFile(this);
}

int cStageEditWnd::SaveStage(int bOverwrite)
{
    const int saved = SaveStageFile(this, bOverwrite);
    if (saved)
        SetTitle();
    return saved;
}

int cStageEditWnd::ConfirmClose()
{
    const int result = ConfirmStageClose(this);
    SetTitle();
    return result;
}

int cStageEditWnd::LoadStagePalette()
{
    return LoadStagePaletteFile(this);
}

int cStageEditWnd::SaveStagePalette()
{
    return SaveStagePaletteFile(this);
}
