/*
 * Keeps ranking tables in order, moves them between memory and their files, and turns numbers and
 * times into text. A new result goes through Insert, which asks FindRank for its place and drops
 * whatever then stands last. Loading starts from default tables, reads over them as far as the
 * data is good and then forces the shape, so callers can index five tables of 20 entries. Saving
 * first reads the file it is about to replace, to decide whether a copy must be kept.
 */
#include "game/scenes/Ranking.h"

#include "common/Log.h"
#include "common/Path.h"
#include "data/PathTable.h"
#include "game/core/TestHooks.h"
#include "platform/system/HostPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

cRankingFile g_RankingFile;

const char* const RankingModeNames[4] = {
    "手動登録（登録名入力）",
    "手動登録（登録名固定）",
    "自動登録（登録名入力）",
    "自動登録（登録名固定）",
};

namespace {

// Far above the five tables of 20 that are ever written.
constexpr int32_t kMaxTables = 64;
constexpr int32_t kMaxEntries = 1000;

} // namespace

void cRankEntry::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // The entry the damage was found in is not trusted; those before it stay.
    if (RecIsDamaged(fp))
        *this = cRankEntry();
}

void cRankEntry::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_bUsed, 1);
    RegisterString(&m_strName);
    RegisterInt(&m_nValue, 1);
}

cRanking::cRanking()
{
    Reset();
}

void cRanking::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_bDescend, 1);
}

void cRanking::DescribeTail(cTailVisitor& t)
{
    t.StopAtDamage();
    t.CappedRecords("m_vEntry", m_vEntry, kMaxEntries);
}

void cRanking::Reset()
{
    m_bDescend = 0;
    // Only the length is set, so entries already present survive; cRankingFile::Reset therefore
    // clears its tables before it makes new ones.
    m_vEntry.resize(kEntries);
}

int cRanking::FindRank(int32_t value) const
{
    // The scan relies on used entries standing in order ahead of the empty ones. With larger
    // values first and 300, 200, 100 stored, a new 200 passes 300 and its equal, then stops at 100
    // with index 2.
    for (size_t i = 0; i < m_vEntry.size(); ++i) {
        const cRankEntry& e = m_vEntry[static_cast<long long>(i)];
        if (!e.m_bUsed)
            return static_cast<int>(i);
        if (m_bDescend ? value > e.m_nValue : value < e.m_nValue)
            return static_cast<int>(i);
    }
    return -1;
}

void cRanking::Insert(const std::string& name, int32_t value)
{
    int at = FindRank(value);
    cRankEntry e(name, value);
    if (at >= 0 && m_vEntry.InRange(at))
        m_vEntry.Insert(static_cast<unsigned>(at), e);
    else
        m_vEntry.push_back(e);
    // The table is one entry too long here. After a -1 from FindRank the new entry itself is last,
    // so the table ends up as it was.
    m_vEntry.pop_back();
}

int32_t DefaultRankOrder(int kind)
{
    return kind == 2 ? 0 : 1;
}

cRankingFile::cRankingFile()
{
    Reset();
}

void cRankingFile::Reset()
{
    m_vTable.clear();
    m_vTable.resize(kTables);
    for (int k = 0; k < kTables; ++k)
        m_vTable[k].m_bDescend = DefaultRankOrder(k);
}

void cRankingFile::FixShape()
{
    // Taken before the resize, so that only added tables get a default order and the others keep
    // the flag they have.
    size_t had = m_vTable.size();
    m_vTable.resize(kTables);
    for (size_t k = had; k < static_cast<size_t>(kTables); ++k)
        m_vTable[static_cast<long long>(k)].m_bDescend = DefaultRankOrder(static_cast<int>(k));
    for (auto& t : m_vTable)
        t.m_vEntry.resize(cRanking::kEntries);
}

void cRankingFile::DescribeTail(cTailVisitor& t)
{
    t.StopAtDamage();
    t.CappedRecords("m_vTable", m_vTable, kMaxTables);
}

void cRankingFile::Load(FILE* fp)
{
    const int version = g_nLoadVersion;
    // Tables the reading does not reach keep their default order (the
    // vector is grown from the five default tables, never rebuilt).
    Reset();
    cSerializable::Load(fp);
    FixShape();
    // Files up to 180 knew the remaining HP and SP tables without their order.
    if (version <= 180) {
        m_vTable[3].m_bDescend = 1;
        m_vTable[4].m_bDescend = 1;
    }
}

std::string GetRankingPath(int pathKind, const std::string& stageName)
{
    static const int folders[3] = {kPathUserStory, kPathUserChallenge, kPathUserFree};
    if (pathKind < 0 || pathKind > 2)
        return "";
    // The file name part: after the last backslash (double-byte aware: a
    // trail byte may be 0x5C).
    std::string name = stageName;
    StripDirectory(name);
    return ProjectPath(folders[pathKind]) + name + "rkg";
}

int LoadRanking(cRankingFile& file, int pathKind, const std::string& stageName)
{
    std::string path = GetRankingPath(pathKind, stageName);
    cRankingFile tmp;
    if (path.empty() || !tmp.LoadFile(path)) {
        file.Reset();
        return 0;
    }
    file = tmp;
    return LastLoadDamaged() ? 0 : 1;
}

int SaveRanking(cRankingFile& file, int pathKind, const std::string& stageName)
{
    std::string path = GetRankingPath(pathKind, stageName);
    if (path.empty())
        return 0;
    if (auto host = ResolveStoredPath(path)) {
        // An error here is ignored: if the folder is still missing, SaveFile fails below and the
        // result is 0.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path(), ec);
    }
    // What this version cannot write back whole (a damaged file, or one of a
    // newer version) is kept before it is replaced.
    cRankingFile probe;
    if (probe.LoadFile(path) && (LastLoadDamaged() || LastLoadNewer()))
        KeepDamagedCopy(path);
    SlowJob("ranking write");
    if (!file.SaveFile(path)) {
        ReportLog("%s: could not be written", path.c_str());
        return 0;
    }
    return 1;
}

int DigitCount(int32_t n)
{
    // Widened first, because the absolute value of -2147483648 does not fit in 32 bits; it counts
    // as 10 digits. Zero skips the loop and counts as 1.
    long long v = std::llabs(static_cast<long long>(n));
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

std::string NumToStr(int32_t value, int width, bool bZeroFill, bool bPlus)
{
    // Never below the digit count, or the padding length would wrap round. The sign comes on top
    // of the width: -42 at width 5 with zero fill gives "-00042".
    int w = std::max(width, DigitCount(value));
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string s(static_cast<size_t>(w) - digits.size(), bZeroFill ? '0' : ' ');
    s += digits;
    if (value < 0)
        return "-" + s;
    return bPlus ? "+" + s : s;
}

std::string FormatTime(int32_t value)
{
    auto part = [](long long v, size_t digits) {
        std::string s = std::to_string(std::llabs(v));
        if (s.size() < digits)
            s.insert(0, digits - s.size(), '0');
        return v < 0 ? "-" + s : s;
    };
    // 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45 hundredths: "02:03.45". Minutes do not
    // roll over into hours.
    long long v = value;
    return part(v / 6000, 2) + ":" + part(v / 100 % 60, 2) + "." + part(v % 100, 2);
}

int CountValue(const std::vector<int32_t>& v, int32_t n)
{
    return static_cast<int>(std::count(v.begin(), v.end(), n));
}
