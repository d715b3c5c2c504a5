/*
 * Opens a stage in two stages of work. The calling thread first looks at both ends of the file
 * and, if the last save was cut short, moves the work copy over it. Then LoadStageFile hands a
 * scratch stage to the loading thread through a shared job and pumps events until that thread
 * ends. The job carries the cancel flag one way and the result the other, and the scratch is moved
 * into the global Stage only after a good result.
 */
#include "data/StageLoad.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "data/StageServices.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>


namespace {

namespace fs = std::filesystem;

bool DefaultPump()
{
    SYSMSG msg;
    // Getting no message is not a quit: the caller's loop simply asks again whether the thread is
    // still running.
    if (!SysWaitMessage(&msg, 1))
        return true;
    do {
        if (msg.message == WM_QUIT) {
            SysPostThreadMessage(SysCurrentThreadId(), WM_QUIT, msg.wParam, msg.lParam);
            return false;
        }
    } while (SysPeekMessage(&msg, true));
    return true;
}

std::mutex g_PumpLock;
StageLoadPump g_Pump; // guarded by g_PumpLock; empty: DefaultPump

StageLoadPump CurrentPump()
{
    std::lock_guard<std::mutex> lock(g_PumpLock);
    // Returns a copy, so the pump runs without the lock held and may itself install another pump.
    return g_Pump ? g_Pump : StageLoadPump(DefaultPump);
}

// A value the file is too short to hold stays 0: the version needs 4 bytes and the last word 8, so
// the two never overlap.
struct cFileEnds {
    bool bOpened = false;
    long long nSize = 0;
    int32_t nVersion = 0;
    int32_t nLast = 0;
};

cFileEnds ReadFileEnds(const std::string& host)
{
    cFileEnds ends;
    // Opened at its end, so that tellg gives the size straight away.
    std::ifstream in(host, std::ios::binary | std::ios::ate);
    if (!in)
        return ends;
    ends.bOpened = true;
    ends.nSize = static_cast<long long>(in.tellg());
    if (ends.nSize >= 4) {
        in.seekg(0);
        in.read(reinterpret_cast<char*>(&ends.nVersion), 4);
    }
    if (ends.nSize >= 8) {
        in.seekg(ends.nSize - 4);
        in.read(reinterpret_cast<char*>(&ends.nLast), 4);
    }
    return ends;
}

// The host path of the data\work\ copy of a stage file, when one exists and
// is not the file itself.
std::optional<std::string> FindBackup(const std::string& path, const std::string& host)
{
    auto backup = ToHostPath(StageBackupPath(path));
    std::error_code ec;
    if (!backup || !fs::is_regular_file(*backup, ec))
        return std::nullopt;
    // The path may lead to the work copy itself, which cannot restore itself. Existence is asked
    // first because equivalent reports an error for a missing file.
    if (fs::exists(host, ec) && fs::equivalent(*backup, host, ec))
        return std::nullopt;
    return backup;
}

// 1 means "go on", not "the file is there": with no copy, or when the user declines, the load
// continues and fails at opening the file. Only a failed move gives 0.
int OfferMissingRestore(const std::string& path, const std::string& host)
{
    auto backup = FindBackup(path, host);
    if (!backup)
        return 1;
    std::string question = FormatText(
        "ステージファイル %s がありません。\n保存途中のコピー %s から復旧しますか？", U8(path).c_str(),
        U8(StageBackupPath(path)).c_str());
    if (!AskYesNo(question, "ファイルの復旧"))
        return 1;
    std::string why;
    if (!MoveHostFile(*backup, host, &why)) {
        ReportLog("%s を %s に移せませんでした (%s)", U8(StageBackupPath(path)).c_str(), U8(path).c_str(), why.c_str());
        ErrorBoxF("ステージファイル %s の復旧に失敗しました！", U8(path).c_str());
        return 0;
    }
    return 1;
}

// A stage that lost cells opens; its file is first copied into data\work
// as NAME.damaged (out of the open dialog's reach), then the user is told.
void KeepDamagedStage(const std::string& path, int dropped)
{
    std::string copy = StageBackupPath(path) + ".damaged";
    auto host = ToHostPath(path);
    auto hostCopy = ToHostPath(copy);
    std::error_code ec;
    if (host && hostCopy) {
        fs::create_directories(fs::path(*hostCopy).parent_path(), ec);
        // copy_file sets ec afresh, so the test below reflects the copy alone and not the folder
        // creation. An earlier .damaged copy of the same stage is overwritten.
        fs::copy_file(*host, *hostCopy, fs::copy_options::overwrite_existing, ec);
    }
    if (!host || !hostCopy || ec)
        ReportLog("ステージファイル %s のコピー %s を作れませんでした", U8(path).c_str(), U8(copy).c_str());
    SysMessageBox(FormatText("ステージファイル %s の %d 個のセルが範囲外のため読み込めませんでした。\n"
                             "元のファイルは %s に保存しました。",
                             U8(path).c_str(), dropped, U8(copy).c_str()),
                  "ステージの読み込み", MB_OK | MB_ICONWARNING);
}

} // namespace

StageLoadPump SetStageLoadPump(StageLoadPump pump)
{
    std::lock_guard<std::mutex> lock(g_PumpLock);
    return std::exchange(g_Pump, std::move(pump));
}

bool RunStageLoadPump()
{
    return CurrentPump()();
}

int CheckDamagedStage(const std::string& path)
{
    auto host = ToHostPath(path);
    if (!host)
        return 1;
    cFileEnds ends = ReadFileEnds(*host);
    if (!ends.bOpened)
        return OfferMissingRestore(path, *host);
    // Older files carry no trailer, so a missing one proves nothing about them. A 6-byte file of
    // version 200 passes neither this test nor the next and is treated as unfinished.
    if (ends.nSize >= 4 && ends.nVersion < 174)
        return 1;
    if (ends.nSize >= 8 && ends.nLast == kStageTrailer)
        return 1;

    ReportLog("ステージファイル %s は最後まで書き込まれていません", U8(path).c_str());
    auto backup = FindBackup(path, *host);
    if (!backup) {
        ErrorBoxF("ステージファイル %s が破損しています！", U8(path).c_str());
        return 0;
    }
    // One rename replaces the damaged file, so either file is always whole
    // (across file systems the copy is renamed into place).
    std::string why;
    if (!MoveHostFile(*backup, *host, &why)) {
        ReportLog("%s を %s に移せませんでした (%s)", U8(StageBackupPath(path)).c_str(), U8(path).c_str(), why.c_str());
        ErrorBoxF("破損ファイル %s の復旧に失敗しました！", U8(path).c_str());
        return 0;
    }
    SysMessageBox(FormatText("破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…",
                             U8(path).c_str()),
                  "ファイルの復旧", MB_OK | MB_ICONINFORMATION);
    return 1;
}

unsigned StageLoadThread(void* arg)
{
    // Takes over the heap-allocated pointer, so it is freed on every return; the copy in job keeps
    // the stage and flags alive while the thread runs.
    std::unique_ptr<std::shared_ptr<cStageLoadJob>> hold(static_cast<std::shared_ptr<cStageLoadJob>*>(arg));
    std::shared_ptr<cStageLoadJob> job = *hold;
    cEdStage& stage = *job->lpStage;
    // Cleared first, so that the early return below leaves the load marked as failed; nResult
    // still holds its initial 0 then.
    stage.m_bLoadOk = 0;
    cRecordFile file(stage.m_strLoadPath, cRecordFile::eMode::Load);
    if (!file)
        return 0;
    stage.Load(file.get());
    // Asked before Close, because the damage is looked up through the open file.
    bool ok = !RecIsDamaged(file.get());
    file.Close();
    if (job->fnAfterRead)
        job->fnAfterRead();
    stage.m_bLoadOk = ok ? 1 : 0;
    job->nResult = stage.m_bLoadOk;
    return static_cast<unsigned>(stage.m_bLoadOk);
}

void ReportStageReadFailure(const std::string& file)
{
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", U8(file).c_str());
}

int RunStageLoadJob(const std::shared_ptr<cStageLoadJob>& job, const std::string& file)
{
    auto* arg = new std::shared_ptr<cStageLoadJob>(job);
    if (!thLoad.Start(StageLoadThread, arg)) {
        // The thread owns arg only once it has started; after a failed start it is still ours to
        // delete.
        delete arg;
        ReportStageReadFailure(file);
        return 0;
    }
    // Fetched once, so a pump installed during this load serves only later ones.
    StageLoadPump pump = CurrentPump();
    while (thLoad.IsRunning()) {
        if (!pump()) {
            ECLogF("msg.message == WM_QUIT");
            // The loading thread holds the record-file lock and the record
            // context: wait until it stops at its next cancel check.
            job->bCancel = true;
            thLoad.Wait();
            return 0;
        }
    }
    // nResult is read only after the thread has been waited for.
    thLoad.Wait();
    if (!job->nResult) {
        ReportStageReadFailure(file);
        return 0;
    }
    return 1;
}

int LoadStageFile(const std::string& path, int newest, cEdStage* target)
{
    Stage.m_bLoadNewest = newest;
    std::string file = path;
    if (newest) {
        std::string found;
        if (!GetNewestFileName(found, path, FileExt[kExtStage]))
            return 0;
        file = found;
    }
    // From here on the same relative path serves the check, the read and the name of any damaged
    // copy.
    MakeRelativePath(file);
    if (!CheckDamagedStage(file))
        return 0;

    auto job = std::make_shared<cStageLoadJob>();
    job->lpStage = std::make_shared<cEdStage>();
    cEdStage& scratch = *job->lpStage;
    scratch.m_strLoadPath = file;
    scratch.m_bLoadNewest = newest;
    // The move below replaces the whole of Stage, so its current value is handed to the scratch
    // beforehand.
    scratch.m_nWheelDir = Stage.m_nWheelDir;
    scratch.m_lpCancel = &job->bCancel;

    if (!RunStageLoadJob(job, file))
        return 0;
    if (scratch.m_nDroppedCells > 0)
        KeepDamagedStage(file, scratch.m_nDroppedCells);
    // The flag lives in the job, which is released on return; without this reset Stage would keep
    // a pointer to freed memory.
    scratch.m_lpCancel = nullptr;
    Stage = std::move(scratch);
    Stage.m_strLoadPath = file;
    if (target)
        target->CopySettings(Stage, true);
    return 1;
}
