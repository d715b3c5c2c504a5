#include "data/StageServices.h"

#include "common/Path.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "platform/system/HostPath.h"

#include <filesystem>
#include <system_error>

cStageDoc StageDoc;

void cStageDoc::Reset()
{
    m_strPath.clear();
    m_bStageOpen = 0;
    m_bModified = 0;
}

std::string StageBackupPath(const std::string& path)
{
    std::string name = path;
    StripDirectory(name);
    return ProjectPath(kPathWork) + name;
}

int SaveStageInPlace(cEdStage& stage, const std::string& path)
{
    namespace fs = std::filesystem;
    auto host = ToHostPath(path);
    std::error_code ec;
    bool moved = false;
    std::string backup = StageBackupPath(path);
    if (host && fs::exists(*host, ec)) {
        auto hostBackup = ToHostPath(backup);
        if (hostBackup) {
            fs::create_directories(fs::path(*hostBackup).parent_path(), ec);
            fs::rename(*host, *hostBackup, ec);
            moved = !ec;
        }
    }
    if (!stage.SaveFile(path))
        return 0; // the moved copy stays in data\work\ for the recovery
    if (moved) {
        auto hostBackup = ToHostPath(backup);
        if (!hostBackup || !fs::remove(*hostBackup, ec))
            stage_detail::DebugErrorBox("バックアップファイルの削除に失敗しました！");
    }
    return 1;
}
