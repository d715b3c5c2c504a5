#include "data/StageServices.h"

#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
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

int SaveStageInPlace(cEdStage& stage, const std::string& path)
{
    namespace fs = std::filesystem;
    auto host = ToHostPath(path);
    std::error_code ec;
    std::string backup = StageBackupPath(path);
    auto hostBackup = ToHostPath(backup);
    bool moved = false;
    if (host && fs::exists(fs::symlink_status(*host, ec))) {
        // Only a stage file is moved aside and replaced: a folder or any
        // other kind of entry under that name is left alone.
        if (!fs::is_regular_file(fs::symlink_status(*host, ec))) {
            ReportLog("%s はステージファイルではないため保存しません", U8(path).c_str());
            return 0;
        }
        if (hostBackup) {
            fs::create_directories(fs::path(*hostBackup).parent_path(), ec);
            fs::rename(*host, *hostBackup, ec);
            moved = !ec;
        }
    }
    if (!stage.SaveFile(path)) {
        // The stage goes back to its folder: the game and the newest-version
        // search look for it there.
        if (moved) {
            fs::rename(*hostBackup, *host, ec);
            if (ec)
                ReportLog("ステージファイル %s を %s から戻せませんでした (%s)", U8(path).c_str(),
                          U8(backup).c_str(), ec.message().c_str());
        }
        ReportLog("ステージファイル %s の保存に失敗しました", U8(path).c_str());
        return 0;
    }
    if (moved) {
        if (!fs::remove(*hostBackup, ec))
            stage_detail::DebugErrorBox("バックアップファイルの削除に失敗しました！");
    }
    return 1;
}
