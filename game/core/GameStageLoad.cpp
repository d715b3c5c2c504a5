/*
 * Checks a stage file, has it read into a scratch stage and moves that into g_PlayStage only once
 * it is known to hold a player. Each earlier failure returns 0 and leaves the previous g_PlayStage
 * as it was. A per-thread flag decides whether a damaged or playerless stage also closes the game.
 */
#include "game/core/GameStageLoad.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "data/StageLoad.h"
#include "game/core/TestHooks.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <fstream>
#include <memory>

cEdStage g_PlayStage(eStageForm::Game);
cEdStage g_StageSettings(eStageForm::Game);

namespace {
thread_local bool g_bKeepGame = false;
} // namespace

// The earlier value is saved, so when guards are nested the inner one's end does not cancel the
// outer one.
cKeepGameOnStageFailure::cKeepGameOnStageFailure() : m_bWas(g_bKeepGame)
{
    g_bKeepGame = true;
}

cKeepGameOnStageFailure::~cKeepGameOnStageFailure()
{
    g_bKeepGame = m_bWas;
}

int CheckStageFile(const std::string& path)
{
    auto host = ToHostPath(path);
    if (!host)
        return 1;
    // A replay (offered by the stage chooser too) carries its stage first
    // and ends with the replay and the progress record: the stage's trailer
    // is inside the file, where the stage reader meets it.
    std::string ext;
    if (GetExtension(ext, path) && ext.compare(0, 5, "rpl4_") == 0)
        return 1;
    // Opened at the end, so tellg gives the size.
    std::ifstream in(*host, std::ios::binary | std::ios::ate);
    if (!in)
        return 1;
    long long size = static_cast<long long>(in.tellg());
    int32_t version = 0, last = 0;
    if (size >= 4) {
        in.seekg(0);
        in.read(reinterpret_cast<char*>(&version), 4);
        // Tested before the trailer, so an old file passes without one. A file under 4 bytes has
        // no version to read and ends as damaged.
        if (version < 174)
            return 1;
    }
    if (size >= 8) {
        in.seekg(size - 4);
        in.read(reinterpret_cast<char*>(&last), 4);
    }
    if (size >= 8 && last == kStageTrailer)
        return 1;
    ErrorBoxF("ステージファイル %s が破損しています！", U8(path).c_str());
    if (!g_bKeepGame)
        SysRequestClose();
    return 0;
}

namespace {

int LoadForPlay(const std::string& path, int newest, bool bInsideOnly, cEdStage* target)
{
    std::string file = path;
    if (newest) {
        std::string found;
        if (!GetNewestFileName(found, path, FileExt[kExtStage]))
            return 0;
        file = found;
    }
    MakeRelativePath(file);
    // Tested after the newest-version search, so the check applies to the file that will really be
    // read.
    if (bInsideOnly && !ResolveProjectPath(file)) {
        ReportLog("%s はプロジェクトの外のファイルなので読み込みません", U8(file).c_str());
        return 0;
    }
    if (!CheckStageFile(file))
        return 0;

    auto job = std::make_shared<cStageLoadJob>();
    job->lpStage = std::make_shared<cEdStage>(eStageForm::Game);
    cEdStage& scratch = *job->lpStage;
    scratch.m_strLoadPath = file;
    scratch.m_bLoadNewest = newest;
    // The stage holds a plain pointer into the job, so it is valid only while the job lives.
    scratch.m_lpCancel = &job->bCancel;
    if (SlowJobMs())
        job->fnAfterRead = [] { SlowJob("stage load"); };

    if (!RunStageLoadJob(job, file))
        return 0;
    // Cleared before the move, since g_PlayStage outlives the job that owns the flag.
    scratch.m_lpCancel = nullptr;
    if (!scratch.HasPlayer()) {
        ErrorBoxF("主人公が配置されていないのでプレイできません！");
        if (!g_bKeepGame)
            SysRequestClose();
        return 0;
    }
    g_PlayStage = std::move(scratch);
    g_PlayStage.m_strLoadPath = file;
    // Copied from g_PlayStage because scratch has already been moved from.
    if (target)
        target->CopySettings(g_PlayStage, true);
    return 1;
}

} // namespace

int LoadStageFileForPlay(const std::string& path, int newest, cEdStage* target)
{
    return LoadForPlay(path, newest, false, target);
}

int LoadProjectStageForPlay(const std::string& path, cEdStage* target)
{
    return LoadForPlay(path, 1, true, target);
}
