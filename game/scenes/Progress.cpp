/*
 * Holds a game's progress, stores it in versioned files and carries a player's state from stage to
 * stage. A load reads the registered members and the tail vectors, then Migrate fills in what an
 * older version lacked and Normalize brings values into the ranges of the current world map and
 * system data, so those two must be loaded first. LoadPath works on a copy, so a missing or
 * damaged file leaves the running progress untouched. During play, StoreStock and ApplyStock pass
 * on the items chosen by the system data's switches, while SaveStageStart and RestoreStageStart
 * bracket a stage attempt.
 */
#include "game/scenes/Progress.h"

#include "common/Log.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "platform/system/HostPath.h"
#include "game/core/GameGlobals.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

cProgress Progress;
cProgress g_ReplayProgress;
cProgress g_ReplayProgressPrev;

namespace {

// Sane caps of the stored vectors (far above what a game makes); a count
// above its cap fails the load like a count past the end of the file.
constexpr int32_t kMaxStock = 64;
constexpr int32_t kMaxWorldScores = 100000;
constexpr int32_t kMaxChallenge = 10000;
constexpr int32_t kMaxIntVector = 1 << 20;

// The stored slot of the world page: always 0 (see m_pWorldPage).
int32_t g_nWorldPageSlot = 0;

// Save slots live in user_data\story\, which a fresh project lacks.
void EnsureFolderOf(const std::string& stored)
{
    // A failure to make the folder is not reported here; ec only stops an exception. The write
    // that follows then fails and SaveSlot logs it.
    if (auto host = ResolveStoredPath(stored)) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(*host).parent_path(), ec);
    }
}

// Only grows the vector. A longer one, as a file may bring, keeps its extra elements.
template <class T>
void PadTo(cVector<T>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
}

} // namespace

cProgress::cProgress()
{
    Reset();
}

// Lists the plain members and strings that a file of the given version holds. Each version test
// has its counterpart in Migrate, so a member added for a new version needs an entry in both.
void cProgress::RegisterMembers(int version)
{
    // Starting from an empty list lets this run again for another version without registering
    // members twice.
    ClearMembers();
    RegisterInt(&m_bStock, 1);
    RegisterInt(&m_nMapX, 1);
    RegisterInt(&m_nMapY, 1);
    RegisterInt(&g_nWorldPageSlot, 1);
    RegisterInt(&m_nRound, 1);
    RegisterInt(&m_nWorld, 1);
    RegisterInt(&m_nStage, 1);
    RegisterInt(&m_nStartLife, 1);
    RegisterInt(&m_nLife, 1);
    RegisterInt(&m_nScore, 1);
    RegisterInt(&m_nWorldScore, 1);
    RegisterInt(&m_nTotalScore, 1);
    RegisterInt(&m_nSumRestTime, 1);
    RegisterInt(&m_nSumClearTime, 1);
    if (version >= 182) {
        RegisterInt(&m_nSumRestHp, 1);
        RegisterInt(&m_nSumRestSp, 1);
    }
    RegisterInt(&m_bSeries, 1);
    RegisterInt(&m_nBgm, 1);
    if (version >= 166)
        RegisterInt(&m_bBgmLoop, 1);
    if (version >= 194)
        RegisterInt(&m_nMapDir, 1);
    if (version >= 190)
        RegisterInt(&m_bBackFromDeath, 1);
    if (version >= 191) {
        RegisterInt(&m_nPrevMapX, 1);
        RegisterInt(&m_nPrevMapY, 1);
    }
    RegisterInt(&m_nOpenWorld, 1);
    RegisterInt(&m_nSaveSlot, 1);
    if (version >= 169)
        RegisterInt(&m_bAutoSave, 1);
    RegisterInt(&m_bShowRanking, 1);
    RegisterInt(&m_nRankGenre, 1);
    RegisterString(&m_strStageName);
    RegisterString(&m_strRankName);
}

void cProgress::DescribeTail(cTailVisitor& t)
{
    // A file damaged anywhere fails as a whole: nothing after the damage is read.
    t.StopAtDamage();
    t.Value("m_stSaveTime", m_stSaveTime);
    t.CappedRecords("m_vStock", m_vStock, kMaxStock);
    t.CappedRecords("m_vWorldScore", m_vWorldScore, kMaxWorldScores);
    t.CappedRecords("m_vChallenge", m_vChallenge, kMaxChallenge);
    t.CappedValues("m_vWorldClear", m_vWorldClear, kMaxIntVector);
    t.CappedValues("m_vCommonVal", m_vCommonVal, kMaxIntVector);
}

// After damage the object stays as far as it was read, neither migrated nor normalized, so callers
// have to ask LastLoadDamaged before they use it. LoadPath does so.
void cProgress::Load(FILE* fp)
{
    // Taken before the base load, so Migrate works with the version that held on entry.
    const int version = g_nLoadVersion;
    cSerializable::Load(fp);
    g_nWorldPageSlot = 0;
    m_pWorldPage = nullptr;
    if (RecIsDamaged(fp))
        return;
    Migrate(version);
    Normalize();
}

// Normalizing first means that the file and the live object end up with the same corrected values.
void cProgress::Save(FILE* fp)
{
    Normalize();
    g_nWorldPageSlot = 0;
    cSerializable::Save(fp);
}

// Reads the file into a throwaway object to learn its state. SaveSlot calls this before
// overwriting, so that a damaged save is kept as a copy; a file that cannot be loaded at all is
// passed over.
void cProgress::KeepIfDamaged(const std::string& path)
{
    cProgress probe;
    if (probe.LoadFile(path) && LastLoadDamaged())
        KeepDamagedCopy(path);
}

int cProgress::LoadPath(const std::string& path)
{
    // Starting from the current progress and not from an empty one keeps the members that files do
    // not hold, such as the values saved at stage start.
    cProgress tmp(*this);
    if (!tmp.LoadFile(path))
        return 0;
    if (LastLoadDamaged()) {
        ReportLog("%s: damaged, not used (the file is left as it is)", path.c_str());
        return 0;
    }
    *this = tmp;
    return 1;
}

// Gives a value to each member that a file of this version does not hold; otherwise LoadPath's
// copy could keep the running game's value. A version 185 file, for example, keeps its rest HP and
// SP sums but gets zeros for the return flag, the previous map position and the map direction.
void cProgress::Migrate(int version)
{
    if (version < 166)
        m_bBgmLoop = 1;
    if (version < 169)
        m_bAutoSave = 0;
    if (version < 182)
        m_nSumRestHp = m_nSumRestSp = 0;
    if (version < 190)
        m_bBackFromDeath = 0;
    if (version < 191)
        m_nPrevMapX = m_nPrevMapY = 0;
    if (version < 194)
        m_nMapDir = 0;
}

void cProgress::Reset()
{
    {
        // Every member of the current version cleared, whatever version the
        // record-file globals describe at the moment.
        cMemberScope scope(*this, kDataVersion);
        // The registration list doubles as the list of what to clear, so a newly registered member
        // is covered here too. Strings are objects and must be cleared by their own method, not by
        // overwriting their bytes.
        for (const MEMBERINFO& m : scope.List().m_vMember)
            std::memset(m.lpData, 0, static_cast<size_t>(m.nCount) * static_cast<size_t>(m.nSize));
        for (const STRINGINFO& str : scope.List().m_vString)
            str.lpString->clear();
    }
    m_pWorldPage = nullptr;
    m_stSaveTime = SYSTEMTIME{};
    m_vStock.assign(1, cProgressChara());
    m_vWorldClear.assign(kWorldClearCount, 0);
    m_vWorldClear[0] = 1;
    m_vCommonVal.assign(kCommonValCount, 0);
    m_vWorldScore.clear();
    m_vChallenge.clear();
    // The non-zero defaults must follow the clearing above, which would wipe them. A save slot of
    // -1 lies outside the range that SaveSlot and LoadSlot accept.
    m_nOpenWorld = 1;
    m_nSaveSlot = -1;
    m_strRankName = "aaa";
}

// Brings the progress into line with the loaded project; it runs after each undamaged load and
// before each save. Running it twice changes nothing more.
void cProgress::Normalize()
{
    if (m_nMapX < 0 || m_nMapX >= WorldMap.m_nWidth)
        m_nMapX = WorldMap.m_nStartX;
    if (m_nMapY < 0 || m_nMapY >= WorldMap.m_nHeight)
        m_nMapY = WorldMap.m_nStartY;
    const int32_t worlds = std::max<int32_t>(SystemData.m_nWorldNum, 0);
    // One entry per world: surplus entries are cut off and new worlds get fresh ones.
    m_vChallenge.resize(static_cast<size_t>(worlds));
    // With 5 worlds a stored 9 becomes 5 and a 0 becomes 1. Without worlds the result is 0, and
    // std::clamp is not called, as its lower bound would exceed its upper one.
    m_nOpenWorld = worlds > 0 ? std::clamp(m_nOpenWorld, 1, worlds) : 0;
    PadTo(m_vCommonVal, kCommonValCount);
    PadTo(m_vWorldClear, kWorldClearCount);
    // Roads and walls carry world number 0 and must always count as cleared.
    m_vWorldClear[0] = 1;
    if (m_vStock.empty())
        m_vStock.resize(1);
    m_nRankGenre = std::clamp(m_nRankGenre, 0, kRankKinds - 1);
}

void cProgress::ClearRunCounters()
{
    m_nWorldScore = 0;
    m_nSumRestTime = 0;
    m_nSumClearTime = 0;
    m_nSumRestHp = 0;
    m_nSumRestSp = 0;
}

// Derives the name from a stage path, keeping the final dot. "c01-1.stg4_441" becomes "c01." with
// the series flag set, while "c01-2.stg4_441" becomes "c01-2." without it. A path without a dot or
// series mark is kept whole.
void cProgress::SetStageFile(const std::string& path)
{
    m_strStageName = path;
    m_bSeries = 0;
    // From the end: a minus sign directly followed by the digit 1 marks a
    // series ("c01-1.stg4_441", also "c01-12..."); the whole path is scanned,
    // folder names included.
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '-' && i + 1 < path.size() && path[i + 1] == '1') {
            m_bSeries = 1;
            m_strStageName = path.substr(0, i) + ".";
            return;
        }
    }
    size_t dot = path.rfind('.');
    if (dot != std::string::npos)
        m_strStageName = path.substr(0, dot + 1);
}

// Keeps the best score per name and moves the total by the gain alone. If 300 is stored, a 500
// adds 200 to the total and a 200 changes nothing. A new name adds its full value.
void cProgress::AddWorldScore(const std::string& name, int32_t value)
{
    for (auto& e : m_vWorldScore) {
        if (e.m_strName != name)
            continue;
        if (e.m_nValue < value) {
            m_nTotalScore += value - e.m_nValue;
            e.m_nValue = value;
        }
        return;
    }
    m_vWorldScore.push_back(cNameScore(name, value));
    m_nTotalScore += value;
}

int32_t cProgress::GetWorldScore(const std::string& name) const
{
    for (auto& e : m_vWorldScore)
        if (e.m_strName == name)
            return e.m_nValue;
    return 0;
}

// Must run before RestoreStageStart, which copies back whatever was saved last.
void cProgress::SaveStageStart()
{
    m_vSavedCommonVal = m_vCommonVal;
    m_nSavedLife = m_nLife;
    m_nSavedWorldScore = m_nWorldScore;
}

// With all set, variables, world score and lives return. Otherwise the lives stay as they are, the
// world score returns, and the variables follow the setting for the kind of game.
void cProgress::RestoreStageStart(int all, int gameKind)
{
    if (all) {
        m_vCommonVal = m_vSavedCommonVal;
        m_nWorldScore = m_nSavedWorldScore;
        m_nLife = m_nSavedLife;
        return;
    }
    bool restore = true;
    // A start from a file takes precedence over the kind of game. A kind not named below leaves
    // restore true.
    if (g_bStartedFromFile)
        restore = SystemData.m_bTestRestoreVars != 0;
    else if (gameKind == kGameStory)
        restore = SystemData.m_bStoryRestoreVars != 0;
    else if (gameKind == kGameChallenge)
        restore = SystemData.m_bChallengeRestoreVars != 0;
    else if (gameKind == kGameFree)
        restore = SystemData.m_bFreeRestoreVars != 0;
    if (restore)
        m_vCommonVal = m_vSavedCommonVal;
    m_nWorldScore = m_nSavedWorldScore;
}

// A switch beyond the end of the project's list counts as off.
bool cProgress::StockSwitch(int i) const
{
    return SystemData.m_StockTarget.InRange(i) && SystemData.m_StockTarget[i] != 0;
}

// Copies only the items whose switch is on; the rest of the entry keeps what an earlier call
// stored. The switch numbers must mean the same here, in ApplyStock and in GetStockHpSp.
void cProgress::StoreStock(int player, const cEdChara& chara, int32_t hp, int32_t sp, int32_t charaEffect,
                           int32_t time, int32_t lives, int32_t bgm)
{
    // The bound is the same cap the loader applies to the stock, so the vector cannot grow past
    // what a later load accepts.
    if (player < 0 || player >= kMaxStock)
        return;
    m_bStock = 1;
    // Grows the list up to this player: player 2 on a list of one entry makes it three long.
    if (m_vStock.size() <= static_cast<size_t>(player))
        m_vStock.resize(static_cast<size_t>(player) + 1);
    cProgressChara& s = m_vStock[player];
    cEdChara& d = s.m_Chara;
    if (StockSwitch(0)) {
        d.m_nGraphic = chara.m_nGraphic;
        d.m_nGraphicSource = chara.m_nGraphicSource;
        d.m_nGraphicOffset = chara.m_nGraphicOffset;
    }
    if (StockSwitch(1))
        d.m_nAnimeSet = chara.m_nAnimeSet;
    if (StockSwitch(2))
        d.m_nZ = chara.m_nZ;
    if (StockSwitch(3))
        d.m_nTransparent = chara.m_nTransparent;
    if (StockSwitch(4))
        d.m_nStartEffect = static_cast<int16_t>(charaEffect);
    if (StockSwitch(5))
        d.m_bFixedFacing = chara.m_bFixedFacing;
    if (StockSwitch(6))
        d.m_nFlying = chara.m_nFlying;
    if (StockSwitch(7)) {
        d.m_nInvincible = chara.m_nInvincible;
        d.m_bInvincibleEffect = chara.m_bInvincibleEffect;
    }
    if (StockSwitch(8))
        d.m_nGiant = chara.m_nGiant;
    if (StockSwitch(9))
        d.m_bScrollSync = chara.m_bScrollSync;
    if (StockSwitch(10)) {
        d.m_nSightKind = chara.m_nSightKind;
        d.m_nSightRange = chara.m_nSightRange;
    }
    // Switches 11 and 12 keep the hp and sp passed in, apart from the character data's own values
    // under 13 and 14.
    if (StockSwitch(11))
        s.m_nHP = hp;
    if (StockSwitch(12))
        s.m_nSP = sp;
    if (StockSwitch(13))
        d.m_nHP = chara.m_nHP;
    if (StockSwitch(14))
        d.m_nSP = chara.m_nSP;
    if (StockSwitch(15))
        d.m_nHitRange = chara.m_nHitRange;
    if (StockSwitch(16))
        d.m_nBodyPower = chara.m_nBodyPower;
    if (StockSwitch(17))
        d.m_nBodyImpact = chara.m_nBodyImpact;
    if (StockSwitch(18))
        d.m_nDefence = chara.m_nDefence;
    if (StockSwitch(19))
        d.m_nImpactResist = chara.m_nImpactResist;
    if (StockSwitch(20))
        d.m_nStopEase = chara.m_nStopEase;
    if (StockSwitch(21))
        d.m_Flow = chara.m_Flow;
    if (StockSwitch(22))
        s.m_nTime = time;
    if (StockSwitch(23))
        s.m_nLives = lives;
    if (StockSwitch(24))
        s.m_nBgm = bgm;
}

// Writes the stored items over the character's data and leaves those switched off alone. Switches
// 11 and 12 are not handled here; GetStockHpSp hands those values out. Without a stock, or without
// an entry for the player, nothing changes.
void cProgress::ApplyStock(int player, cEdChara& chara, int32_t* pTime, int32_t* pBgm)
{
    if (!m_bStock || !m_vStock.InRange(player))
        return;
    const cProgressChara& s = m_vStock[player];
    const cEdChara& d = s.m_Chara;
    if (StockSwitch(0)) {
        // A stored graphic of 0 is handed on as 1, so the stock cannot give the character graphic
        // 0.
        chara.m_nGraphic = d.m_nGraphic == 0 ? 1 : d.m_nGraphic;
        chara.m_nGraphicSource = d.m_nGraphicSource;
        chara.m_nGraphicOffset = d.m_nGraphicOffset;
    }
    if (StockSwitch(1))
        chara.m_nAnimeSet = d.m_nAnimeSet;
    if (StockSwitch(2))
        chara.m_nZ = d.m_nZ;
    if (StockSwitch(3))
        chara.m_nTransparent = d.m_nTransparent;
    if (StockSwitch(4))
        chara.m_nStartEffect = d.m_nStartEffect;
    if (StockSwitch(5))
        chara.m_bFixedFacing = d.m_bFixedFacing;
    if (StockSwitch(6))
        chara.m_nFlying = d.m_nFlying;
    if (StockSwitch(7)) {
        chara.m_nInvincible = d.m_nInvincible;
        chara.m_bInvincibleEffect = d.m_bInvincibleEffect;
    }
    if (StockSwitch(8))
        chara.m_nGiant = d.m_nGiant;
    if (StockSwitch(9))
        chara.m_bScrollSync = d.m_bScrollSync;
    if (StockSwitch(10)) {
        chara.m_nSightKind = d.m_nSightKind;
        chara.m_nSightRange = d.m_nSightRange;
    }
    if (StockSwitch(13))
        chara.m_nHP = d.m_nHP;
    if (StockSwitch(14))
        chara.m_nSP = d.m_nSP;
    if (StockSwitch(15))
        chara.m_nHitRange = d.m_nHitRange;
    if (StockSwitch(16))
        chara.m_nBodyPower = d.m_nBodyPower;
    if (StockSwitch(17))
        chara.m_nBodyImpact = d.m_nBodyImpact;
    if (StockSwitch(18))
        chara.m_nDefence = d.m_nDefence;
    if (StockSwitch(19))
        chara.m_nImpactResist = d.m_nImpactResist;
    if (StockSwitch(20))
        chara.m_nStopEase = d.m_nStopEase;
    if (StockSwitch(21))
        chara.m_Flow = d.m_Flow;
    // The time and music go out through pointers, and a caller that does not want one passes null.
    if (StockSwitch(22) && pTime)
        *pTime = s.m_nTime;
    // The lives belong to the progress itself, so this changes m_nLife and not the character.
    if (StockSwitch(23))
        m_nLife = s.m_nLives;
    if (StockSwitch(24) && pBgm)
        *pBgm = s.m_nBgm;
}

// Leaves hp and sp untouched when there is no stock or the switch is off, so the caller must fill
// in its defaults first.
void cProgress::GetStockHpSp(int player, int32_t& hp, int32_t& sp) const
{
    if (!m_bStock || !m_vStock.InRange(player))
        return;
    if (StockSwitch(11))
        hp = m_vStock[player].m_nHP;
    if (StockSwitch(12))
        sp = m_vStock[player].m_nSP;
}

// Clears the worlds and returns to the map's start point. Scores, lives, stock and the highest
// open world carry over into the new round.
void cProgress::NewRound()
{
    ++m_nRound;
    std::fill(m_vWorldClear.begin(), m_vWorldClear.end(), 0);
    // Element 0 stays cleared: roads and walls (world 0) must stay passable.
    if (!m_vWorldClear.empty())
        m_vWorldClear[0] = 1;
    m_nMapX = WorldMap.m_nStartX;
    m_nMapY = WorldMap.m_nStartY;
}

// Moves the ranking kind by the given number of steps, counting only the kinds switched on for
// this mode. Zero steps keep the current kind if it is on and otherwise go forward to the next one
// that is.
void cProgress::StepRankGenre(int gameKind, int steps)
{
    if (!SystemData.m_ModeRanking.InRange(gameKind))
        return;
    const cVector<char>& flags = SystemData.m_ModeRanking[gameKind].m_bbItems;
    auto on = [&](int k) { return flags.InRange(k) && flags[k] != 0; };
    bool any = false;
    for (int k = 0; k < kRankKinds; ++k)
        any |= on(k);
    // The loop in next ends only at a kind that is on, so without any it would run forever.
    if (!any)
        return;
    m_nRankGenre = std::clamp(m_nRankGenre, 0, kRankKinds - 1);
    // Wraps round at both ends; adding kRankKinds keeps the remainder from going negative. With
    // four kinds of which 0 and 2 are on, a step forward from 2 passes 3 and stops at 0.
    auto next = [&](int dir) {
        do
            m_nRankGenre = (m_nRankGenre + dir + kRankKinds) % kRankKinds;
        while (!on(m_nRankGenre));
    };
    if (steps == 0) {
        if (!on(m_nRankGenre))
            next(1);
        return;
    }
    for (int i = 0; i < std::abs(steps); ++i)
        next(steps > 0 ? 1 : -1);
}

// Settles the lives after a load, since the project may have changed its setting since the save. A
// mode now unlimited overrides the stored count, and a stored unlimited marker in a limited mode
// becomes the mode's initial count. Ordinary counts in a limited mode stay.
void cProgress::ApplyLivesRule(int mode)
{
    const bool unlimited = SystemData.m_InfiniteLives.InRange(mode) && SystemData.m_InfiniteLives[mode] != 0;
    if (unlimited) {
        m_nStartLife = m_nLife = kUnlimitedLives;
    } else if (m_nLife == kUnlimitedLives && SystemData.m_InitLives.InRange(mode)) {
        m_nLife = SystemData.m_InitLives[mode];
    }
}

int cProgress::SaveSlot(int n)
{
    if (n < 0 || n >= kSlotCount)
        return 0;
    // The time is part of the saved data, so it has to be set before the file is written.
    GetLocalTime(&m_stSaveTime);
    std::string path = GetSlotFileName(n);
    EnsureFolderOf(path);
    // Must come before SaveFile, which replaces the old contents.
    KeepIfDamaged(path);
    if (!SaveFile(path)) {
        ReportLog("%s: could not be written", path.c_str());
        return 0;
    }
    // The slot list is refreshed only after a successful write, so it does not show a save that
    // failed.
    if (static_cast<size_t>(n) < g_SlotList.size())
        g_SlotList[static_cast<size_t>(n)].Assign(*this);
    return 1;
}

int cProgress::LoadSlot(int n)
{
    // The range is tested first, so no file name is built for a slot number that does not exist.
    if (n < 0 || n >= kSlotCount || !LoadPath(GetSlotFileName(n)))
        return 0;
    ApplyLivesRule(kGameStory);
    return 1;
}

// Loads the challenge file as LoadSlot does a story slot, but with the lives rule of the challenge
// mode. On failure the current progress and its lives stay as they were.
int cProgress::LoadChallenge()
{
    if (!LoadPath(ProjectPath(kPathChallengeTimes)))
        return 0;
    ApplyLivesRule(kGameChallenge);
    return 1;
}
