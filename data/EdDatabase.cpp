#include "data/EdDatabase.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/PathTable.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>
#include <type_traits>

const int cEdDatabase::kDefaultCount[kTableCount] = {1, 2, 2, 1, 2, 2, 2, 2, 2, 2};

namespace {

constexpr int16_t kMaxSwordTime = 9999;

// Whether anything (a file, a folder, a link even if it leads nowhere)
// stands under a stored path.
bool EntryExists(const std::string& path)
{
    auto host = ResolveStoredPath(path);
    std::error_code ec;
    return host && std::filesystem::exists(std::filesystem::symlink_status(*host, ec));
}

void ReportWriteFailures(const std::vector<std::string>& failed)
{
    if (failed.empty())
        return;
    std::string names;
    for (const std::string& path : failed) {
        ReportLog("%s の書き込みに失敗しました！", U8(path).c_str());
        names += "\n" + U8(path);
    }
    ErrorBox("次のファイルの書き込みに失敗しました！" + names);
}

// Where a table file read from a newer version was kept (as every record
// file the editor reads keeps what a save would lose: KeepCopyOfLastLoad).
bool HasKeptCopy(const std::string& path)
{
    auto host = ResolveStoredPath(path);
    std::error_code ec;
    return host && std::filesystem::is_regular_file(*host + ".damaged", ec);
}

// One box for the tables of a newer version that a save has just written in
// this version's form, naming the copies of what they held.
void ReportKeptNewer(const std::vector<std::string>& kept)
{
    if (kept.empty())
        return;
    std::string names;
    for (const std::string& path : kept)
        names += "\n" + U8(path) + ".damaged";
    SysMessageBox("新しいバージョンのデータを、このバージョンの形式で保存しました。このバージョンにない値は保存されていません。\n"
                  "元のファイルは次の名前で残してあります：" +
                      names,
                  "データベースの保存", MB_OK | MB_ICONWARNING);
}

} // namespace

std::string cEdDatabase::DataPath(int table)
{
    return ProjectPath(kPathAnimeSet + 2 * table);
}

std::string cEdDatabase::DefaultPath(int table)
{
    return ProjectPath(kPathAnimeSetDefault + 2 * table);
}

template <class Fn>
void cEdDatabase::ForEachTable(Fn&& fn)
{
    fn(m_AnimeSet, kAnimeSet);
    fn(m_Anime, kAnime);
    fn(m_BmpCharaExc, kBmpCharaExc);
    fn(m_SwordType, kSwordType);
    fn(m_Effect, kEffect);
    fn(m_CharaEffect, kCharaEffect);
    fn(m_ScrEffect, kScrEffect);
    fn(m_Picture, kPicture);
    fn(m_Sound, kSound);
    fn(m_Bgm, kBgm);
}

template <class V>
void cEdDatabase::FillDefaults(V& table, int index)
{
    table.Reset(static_cast<unsigned>(kDefaultCount[index]));
    if constexpr (std::is_same_v<V, cVector<cEdAnime>>) {
        table[0].m_strName = SJ("なし");
        table[1].m_strName = SJ("アクションA");
    }
}

void cEdDatabase::Init()
{
    ForEachTable([this](auto& table, int index) { FillDefaults(table, index); });
}

template <class V>
void cEdDatabase::ResetEffectType(V& table, int index)
{
    if (table.empty()) {
        ReportLog("%s のレコードが0件のため、デフォルトのレコードを設定しました", U8(DataPath(index)).c_str());
        FillDefaults(table, index);
    }
    table[0].m_nType = 0;
}

void cEdDatabase::ResetEffectTypes()
{
    ResetEffectType(m_CharaEffect, kCharaEffect);
    ResetEffectType(m_ScrEffect, kScrEffect);
}

template <class V>
void cEdDatabase::LoadTable(V& table, int index, std::vector<std::string>& failed)
{
    const std::string dataPath = DataPath(index);
    bool fromData = LoadTableFile(table, dataPath) != 0;
    // A damaged or newer file keeps its bytes before any save writes over
    // it; a newer one is named again when a save first writes over it.
    m_bReadNewer[size_t(index)] = fromData && LastLoadNewer() && !LastLoadDamaged();
    if (fromData)
        KeepCopyOfLastLoad(dataPath);
    // A table file that is there but cannot be read is not written over:
    // only an absent file is created from the default.
    const bool unreadable = !fromData && EntryExists(dataPath);
    if (unreadable)
        ReportLog("%s を読み込めません (ファイルは書き換えません)", U8(dataPath).c_str());
    if (!fromData && !LoadTableFile(table, DefaultPath(index)))
        table.resize(static_cast<size_t>(kDefaultCount[index]));
    if (table.empty()) {
        // Other records address entry 0 of every table.
        ReportLog("%s のレコードが0件のため、デフォルトのレコードを設定しました", U8(dataPath).c_str());
        FillDefaults(table, index);
    }
    if constexpr (std::is_base_of_v<cEdTypedEffect, typename V::value_type>)
        table[0].m_nType = 0;
    if (!fromData && !unreadable && !SaveTableFile(table, dataPath))
        failed.push_back(dataPath);
}

bool cEdDatabase::LoadAll()
{
    std::vector<std::string> failed;
    ForEachTable([&](auto& table, int index) { LoadTable(table, index, failed); });
    ResetEffectTypes();
    ReportWriteFailures(failed);
    return true;
}

bool cEdDatabase::SaveAll()
{
    ResetEffectTypes();
    std::vector<std::string> failed, kept;
    ForEachTable([&](auto& table, int index) {
        const std::string path = DataPath(index);
        bool& newer = m_bReadNewer[size_t(index)];
        // Without its copy a newer file is not written over: what its
        // version added would be lost.
        if ((newer && !HasKeptCopy(path)) || !SaveTableFile(table, path)) {
            failed.push_back(path);
            return;
        }
        if (newer)
            kept.push_back(path);
        newer = false;
    });
    ReportWriteFailures(failed);
    ReportKeptNewer(kept);
    return failed.empty();
}

int16_t cEdDatabase::GetSwordTime(long long swordType) const
{
    if (!m_SwordType.InRange(swordType))
        return 0;
    // Stored times are any int32; sum wide so no addition overflows.
    int64_t total = 0;
    for (const cEdSwordPos& pos : m_SwordType[swordType].m_SwordPos) {
        total += pos.m_nTime;
        if (total > kMaxSwordTime)
            total = kMaxSwordTime;
    }
    return static_cast<int16_t>(total);
}

