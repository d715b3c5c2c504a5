#include "data/StageServices.h"

#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"

#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>


std::string StageBackupPath(const std::string& path)
{
    std::string name = path;
    StripDirectory(name);
    std::string folder = GetDirectoryPart(path);
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    std::string lower = folder;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Stages of data\stg4\ keep the plain name; any other folder gets a
    // folder of its own below data\work\, so no two stages share a copy.
    if (lower.empty() || lower == "data\\stg4" || lower == ".\\data\\stg4")
        return ProjectPath(kPathWork) + name;
    std::string key;
    for (char c : folder) {
        if (c == ':')
            continue;
        if (c == '\\' && (key.empty() || key.back() == '\\'))
            continue;
        key += c;
    }
    while (key.rfind("..\\", 0) == 0)
        key = "_up\\" + key.substr(3);
    if (key == "..")
        key = "_up";
    size_t at;
    while ((at = key.find("\\..\\")) != std::string::npos)
        key.replace(at, 4, "\\_up\\");
    return ProjectPath(kPathWork) + "_folders\\" + key + "\\" + name;
}

namespace {

// The copy of a stage file in data\work\ while a save replaces it. False
// (after one report-log line naming the file) when none could be made.
bool MakeStageBackup(const std::string& path, const std::string& host)
{
    const std::string backup = StageBackupPath(path);
    auto hostBackup = ToHostPath(backup);
    std::error_code ec;
    std::string why = "パスがプロジェクトの外を指しています";
    if (hostBackup) {
        std::filesystem::create_directories(std::filesystem::path(*hostBackup).parent_path(), ec);
        if (CopyHostFile(host, *hostBackup, &why))
            return true;
    }
    ReportLog("ステージファイル %s のバックアップ %s を作れませんでした (%s)", U8(path).c_str(), U8(backup).c_str(),
              why.c_str());
    return false;
}

} // namespace

int SaveStageInPlace(cEdStage& stage, const std::string& path)
{
    namespace fs = std::filesystem;
    auto host = ToHostPath(path);
    std::error_code ec;
    const bool replacing = host && fs::exists(fs::symlink_status(*host, ec));
    // Only a stage file is replaced: a folder or any other kind of entry
    // under that name is left alone.
    if (replacing && !fs::is_regular_file(fs::symlink_status(*host, ec))) {
        ReportLog("%s はステージファイルではないため保存しません", U8(path).c_str());
        return 0;
    }
    // The new stage is whole on disk before anything happens to the old
    // file, and it replaces that file with one rename: the stage is at its
    // path, old or new, at every instant. The backup is a copy, which
    // works across file systems as well.
    cRecordFile file(path, cRecordFile::eMode::Save);
    bool ok = bool(file);
    if (ok) {
        stage.Save(file.get());
        ok = file.Finish();
    }
    const bool backedUp = ok && replacing && MakeStageBackup(path, *host);
    if (ok)
        ok = file.Close();
    file.Abandon();
    auto hostBackup = ToHostPath(StageBackupPath(path));
    if (!ok) {
        // The old file is still in place: its copy is not needed.
        if (backedUp)
            fs::remove(*hostBackup, ec);
        ReportLog("ステージファイル %s の保存に失敗しました", U8(path).c_str());
        return 0;
    }
    if (backedUp && !fs::remove(*hostBackup, ec))
        stage_detail::DebugErrorBox("バックアップファイルの削除に失敗しました！");
    return 1;
}
