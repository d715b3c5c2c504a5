/*
 * Holds the fixed stored paths, extensions and colour names, and creates the working data folder
 * from the delivered defaults. The creation step tests both folders, asks the user, copies the
 * tree into a temporary folder and renames that into place. File system errors travel through
 * error codes, and a failure ends in a log entry and a false result.
 */
#include "data/PathTable.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>

// Entries must match the order of the enumeration. The array bound rejects a surplus entry, but a
// missing one would leave a null pointer at the end, which ProjectPath cannot turn into a string.
const char* const g_szProjectPath[kProjectPathCount] = {
    "data\\",
    "default\\",
    "data\\stg4\\old_ver\\",
    "data\\work\\",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",
    "default\\PrjOption.dat",
    "data\\CommonPalette.cplt4",
    "default\\CommonPalette.cplt4",
    "data\\GValInfo.dat",
    "default\\GValInfo.dat",
    "data\\stg4\\Default.stg4_***",
    "default\\stg4\\Default.stg4_***",
    "data\\WorldMap.dat",
    "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",
    "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",
    "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat",
    "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",
    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",
    "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",
    "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",
    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",
    "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",
    "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "default\\database\\Bgm.dat",
    "data\\System.dat",
    "default\\System.dat",
    "data\\stg4\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
};

std::string ProjectPath(int index)
{
    if (index < 0 || index >= kProjectPathCount)
        return std::string();
    return g_szProjectPath[index];
}

// The end mark is an empty string, not a null pointer.
const char* const FileExt[5] = {"cplt4", "stg4", "plt4", "rkg", ""};

const std::string ColorName[11] = {
    SJ("なし"), SJ("白"), SJ("黒"), SJ("赤"), SJ("緑"), SJ("青"), SJ("黄"), SJ("赤紫"), SJ("青紫"), SJ("4色"), "",
};

namespace {

namespace fs = std::filesystem;

// A path that does not resolve, a missing entry and a plain file all give false; the error code
// overload reports failure without throwing.
bool IsStoredDirectory(const char* stored)
{
    auto host = ResolveStoredPath(stored);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

// Copies the tree below `from` into the existing folder `to`: folders and
// regular files only (a symbolic link copies what it points to, a link cycle
// ends in an error); anything else is an error, as is any failed copy.
bool CopyTree(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    fs::recursive_directory_iterator it(from, fs::directory_options::follow_directory_symlink, ec), end;
    // A failed step also moves the iterator to the end, so the error is tested as well; otherwise
    // a broken walk would pass for a finished one.
    for (; !ec && it != end; it.increment(ec)) {
        // Rebases by path text alone: "database/Anime.dat" below the source becomes the same
        // relative path below the target.
        fs::path target = to / it->path().lexically_relative(from);
        fs::file_status st = it->status(ec);
        if (ec)
            return false;
        if (fs::is_directory(st)) {
            // A folder is visited before its contents, so it exists when its files are copied.
            fs::create_directory(target, ec);
        } else if (fs::is_regular_file(st)) {
            fs::copy_file(it->path(), target, fs::copy_options::none, ec);
        } else {
            ec = std::make_error_code(std::errc::not_supported);
            ReportLog("%s はコピーできない種類のファイルです", it->path().c_str());
        }
        if (ec)
            return false;
    }
    return !ec;
}

} // namespace

bool CreateDefaultData()
{
    // An existing folder is left as it is, even if files in it are missing.
    if (IsStoredDirectory(g_szProjectPath[kPathData]))
        return true;
    if (!IsStoredDirectory(g_szProjectPath[kPathDefault]))
        return false;
    if (SysMessageBox("データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認", MB_YESNO) !=
        IDYES)
        return false;

    // Both resolve: they are fixed relative names inside the project folder.
    fs::path source = *ResolveStoredPath(g_szProjectPath[kPathDefault]);
    fs::path target = *ResolveStoredPath(g_szProjectPath[kPathData]);
    fs::path temp = TempNameBeside(target.string());

    // Clean-up errors go to a separate variable, so they cannot overwrite the error that is
    // logged.
    std::error_code ec, ignored;
    // Clears what an interrupted earlier attempt may have left under this name.
    fs::remove_all(temp, ignored);
    bool ok = fs::create_directory(temp, ec) && CopyTree(source, temp, ec);
    if (ok) {
        // Until this succeeds there is no data folder, so the next start asks again.
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        ReportLog("デフォルトデータの作成に失敗しました (%s)", ec.message().c_str());
        fs::remove_all(temp, ignored);
    }
    return ok;
}
