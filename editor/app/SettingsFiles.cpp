/*
 * Keeps a snapshot of each settings record in StoredSettings and writes a record only when it
 * differs from its snapshot or its file is gone. A load or a successful write takes the snapshot
 * through RememberSettings, and a failed load of the editor configuration clears it. An empty
 * snapshot counts as changed, so the next save writes.
 */
#include "editor/app/SettingsFiles.h"

#include "common/Log.h"
#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/PathTable.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>

namespace {

int PathOf(eSettingsFile which)
{
    switch (which) {
    case eSettingsFile::PrjOption: return kPathPrjOption;
    case eSettingsFile::EditConfig: return kPathEditConfig;
    case eSettingsFile::GValInfo: return kPathGValInfo;
    }
    return kPathPrjOption;
}

bool Write(eSettingsFile which, const std::string& path)
{
    switch (which) {
    case eSettingsFile::PrjOption: return PrjOption.SaveFile(path) != 0;
    case eSettingsFile::EditConfig: return EditConfig.SaveFile(path) != 0;
    case eSettingsFile::GValInfo: return SaveTableFile(GValInfo, path) != 0;
    }
    return false;
}

// Follows links, unlike a test of the bare entry: a link whose target is gone counts as gone, and
// the file is written again.
bool FileThere(const std::string& path)
{
    std::optional<std::string> host = ResolveStoredPath(path);
    std::error_code ec;
    return host && std::filesystem::exists(*host, ec);
}

} // namespace

bool LoadEditConfig()
{
    const std::string path = ProjectPath(kPathEditConfig);
    if (!EditConfig.LoadFile(path)) {
        ForgetSettings(eSettingsFile::EditConfig);
        return false;
    }
    KeepCopyOfLastLoad(path);
    RememberSettings(eSettingsFile::EditConfig);
    return true;
}

void RememberSettings(eSettingsFile which)
{
    switch (which) {
    case eSettingsFile::PrjOption: StoredSettings.PrjOption = PrjOption; break;
    case eSettingsFile::EditConfig: StoredSettings.EditConfig = EditConfig; break;
    case eSettingsFile::GValInfo: StoredSettings.GValInfo = GValInfo; break;
    }
}

void ForgetSettings(eSettingsFile which)
{
    switch (which) {
    case eSettingsFile::PrjOption: StoredSettings.PrjOption.reset(); break;
    case eSettingsFile::EditConfig: StoredSettings.EditConfig.reset(); break;
    case eSettingsFile::GValInfo: StoredSettings.GValInfo.reset(); break;
    }
}

bool SettingsChanged(eSettingsFile which)
{
    switch (which) {
    case eSettingsFile::PrjOption: return !StoredSettings.PrjOption || !StoredSettings.PrjOption->EqualRecord(PrjOption);
    case eSettingsFile::EditConfig: return !StoredSettings.EditConfig || !StoredSettings.EditConfig->EqualRecord(EditConfig);
    case eSettingsFile::GValInfo: return !StoredSettings.GValInfo || *StoredSettings.GValInfo != GValInfo;
    }
    return true;
}

bool SaveSettingsIfChanged(eSettingsFile which)
{
    const std::string path = ProjectPath(PathOf(which));
    // A file that went away meanwhile holds nothing: it is written again.
    if (!SettingsChanged(which) && FileThere(path))
        return true;
    if (which == eSettingsFile::EditConfig && EditConfig.SavesHeld()) {
        // The windows going at the exit store their placements one after
        // another; the exit writes once what they left.
        EditConfig.SaveFile(path);
        // Returns without RememberSettings because the file does not hold the record yet. The
        // snapshot stays old, so the save at the exit still sees the change.
        return true;
    }
    // A failed write leaves the snapshot alone, so a later call tries again.
    if (!Write(which, path))
        return false;
    RememberSettings(which);
    return true;
}

void SaveSettingsAtExit(eSettingsFile which)
{
    // Comes first because SaveSettingsIfChanged takes its held branch for as long as SavesHeld()
    // is true, and that branch reports success without looking at the result of SaveFile.
    if (which == eSettingsFile::EditConfig)
        EditConfig.DropHeldSave();
    if (!SaveSettingsIfChanged(which))
        ReportLog("%s の保存に失敗しました", U8(ProjectPath(PathOf(which))).c_str());
}
