/*
 * Reads, writes and repairs the system settings record and its small sub-records. RegisterMembers
 * lists the fixed members a data version stores and DescribeTail the vectors behind them; both
 * must keep the file's order. cEdSystem::Load runs the base read, moves old layouts to the current
 * positions, fills short vectors from a new project's values and then checks the music indices.
 * Damage met on the way is kept in m_uNotRead, which the fix-ups consult before they shift a
 * vector.
 */
#include "data/EdSystem.h"

#include "data/RecordContext.h"
#include "platform/system/Text.h"


// --- Sub-records -----------------------------------------------------------

cEdSysItem::cEdSysItem()
{
    cSerializable::Init();
    m_bShowNumber = 1;
}

void cEdSysItem::RegisterMembers(int version)
{
    ClearMembers();
    RegisterInt(&m_bShow, 1);
    RegisterInt(&m_bSymbol, 1);
    RegisterInt(&m_nDigits, 1);
    // Files before 204 lack this integer; registering it for them would put the read out of step
    // with the file.
    if (version >= 204)
        RegisterInt(&m_bShowNumber, 1);
    RegisterString(&m_strText);
}

void cEdSysItem::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // The member was not registered for such a file and may still hold a value from before the
    // read.
    if (g_nLoadVersion < 204)
        m_bShowNumber = 1;
}

cEdSysText::cEdSysText()
{
    cSerializable::Init();
    m_bShow = 1;
}

void cEdSysText::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_bShow, 1);
    RegisterString(&m_strText);
}

cEdSysFlags::cEdSysFlags()
{
    cSerializable::Init();
    m_bbItems.assign(kItemNum, 0);
}

void cEdSysFlags::RegisterMembers(int)
{
    ClearMembers();
    // Only the main switch belongs to the body; the column bytes come through DescribeTail.
    RegisterInt(&m_bOn, 1);
}

void cEdSysFlags::DescribeTail(cTailVisitor& t)
{
    // A damaged body leaves the column switches as they were.
    t.StopAtDamage();
    t.Values("m_bbItems", m_bbItems);
}

cEdSysTextPair::cEdSysTextPair()
{
    cSerializable::Init();
}

void cEdSysTextPair::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nKind, 1);
    RegisterInt(&m_nDefault, 1);
    RegisterString(&m_strKey);
    RegisterString(&m_strDefault);
}

// Leaves m_strDefault as it was; m_nKind tells which of the two defaults counts.
void cEdSysTextPair::SetInt(const std::string& key, int32_t value)
{
    m_nKind = kInteger;
    m_strKey = key;
    m_nDefault = value;
}

void cEdSysTextPair::SetString(const std::string& key, const std::string& value)
{
    m_nKind = kString;
    m_strKey = key;
    m_strDefault = value;
}

// --- cEdSystem --------------------------------------------------------------

namespace {

// First data versions that store the vectors added after the first format.
constexpr int kModeRankingFrom = 186;
// Below this version and the next one DescribeTail skips the vector and FixUpFrom190 assigns it
// instead, so the thresholds in both places must agree.
constexpr int kInfiniteLivesFrom = 191;
constexpr int kMenuBgmLoopFrom = 202;

} // namespace


cEdSystem::cEdSystem()
{
    Init();
}

// The order of the calls is the file order, and each test names the first version that stores the
// member. A new member needs its own test, or older files are read out of step from there on. A
// version 190 file, for example, has the members of 188 but not those of 191.
void cEdSystem::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 185)
        RegisterInt(&m_b1UpOnClear, 1);
    RegisterInt(&m_n1UpScore, 1);
    RegisterInt(&m_bPauseHideObjects, 1);
    RegisterInt(&m_bSymbolImage, 1);
    if (version >= 205)
        RegisterInt(&m_nFont, 1);
    if (version >= 170)
        RegisterInt(&m_bEvenPitch, 1);
    if (version >= 113)
        RegisterInt(&m_bTestFlowAlways, 1);
    if (version >= 184)
        RegisterInt(&m_bReplaySaveKey, 1);
    if (version >= 157)
        RegisterInt(&m_bTitleImage, 1);
    RegisterInt(&m_bShareLives, 1);
    if (version >= 191) {
        RegisterInt(&m_bDeathToWorldMap, 1);
        RegisterInt(&m_bShowLivesOnMap, 1);
    }
    RegisterInt(&m_nWorldNum, 1);
    RegisterInt(&m_bAllWorldsOpen, 1);
    if (version >= 167) {
        RegisterInt(&m_bStoryHighScore, 1);
        RegisterInt(&m_bStoryTotalScore, 1);
    }
    if (version >= 188)
        RegisterInt(&m_bStoryRestoreVars, 1);
    if (version >= 224)
        RegisterInt(&m_bStoryRetry, 1);
    if (version >= 167) {
        RegisterInt(&m_bChallengeHighScore, 1);
        RegisterInt(&m_bChallengeTotalScore, 1);
    }
    if (version >= 188)
        RegisterInt(&m_bChallengeRestoreVars, 1);
    if (version >= 224)
        RegisterInt(&m_bChallengeRetry, 1);
    if (version >= 188)
        RegisterInt(&m_bFreeRestoreVars, 1);
    if (version >= 192)
        RegisterInt(&m_bTestRestoreVars, 1);
    if (version >= 187) {
        RegisterInt(&m_nColorMode, 1);
        RegisterChar(&m_TransColor[0], 1);
        RegisterChar(&m_TransColor[1], 1);
        RegisterChar(&m_TransColor[2], 1);
    }
    if (version >= 214)
        RegisterInt(&m_bOldAutoScrollHoming, 1);
    // Versions 221 to 259 stored one more integer here, no longer used.
    if (version >= 221 && version < 260)
        RegisterInt(&g_nDummy, 1);
    if (version >= 261)
        RegisterInt(&m_bOldGiantFlyPos, 1);
    if (version >= 272)
        RegisterInt(&m_bDeathEffectByCommand, 1);
    if (version >= 287)
        RegisterInt(&m_bInvincibleEffect, 1);
    if (version >= 289)
        RegisterInt(&m_bColorAnime8, 1);
    RegisterString(&m_strTitle);
}

// The vectors after the body, in file order. Reading stops at the first
// damage, leaving the vectors after it as they were; those the file holds
// but that were not read whole are noted, so that no version fix-up shifts
// values that did not come from the file.
void cEdSystem::DescribeTail(cTailVisitor& t)
{
    const int v = t.Version();
    t.StopAtDamage();
    // A vector that damage cut short counts as not read as well: its
    // entries are not all where the file's version put them.
    auto noted = [&](int vec) {
        // Bits follow the kVec order: damage inside m_Term sets bit 5 (value 32), and
        // WasRead(kVecTerm) then gives false.
        if (t.Damaged())
            m_uNotRead |= 1u << vec;
    };
    t.Values("m_StockTarget", m_StockTarget);
    noted(kVecStockTarget);
    t.Records("m_StatusItem", m_StatusItem);
    noted(kVecStatusItem);
    t.Values("m_InitLives", m_InitLives);
    noted(kVecInitLives);
    if (v >= kInfiniteLivesFrom) {
        t.Values("m_InfiniteLives", m_InfiniteLives);
        noted(kVecInfiniteLives);
    }
    if (v >= kModeRankingFrom) {
        t.Records("m_ModeRanking", m_ModeRanking);
        noted(kVecModeRanking);
    }
    t.Strings("m_Term", m_Term);
    noted(kVecTerm);
    t.Strings("m_SoundFile", m_SoundFile);
    noted(kVecSoundFile);
    t.Values("m_MenuBgm", m_MenuBgm);
    noted(kVecMenuBgm);
    if (v >= kMenuBgmLoopFrom) {
        t.Values("m_MenuBgmLoop", m_MenuBgmLoop);
        noted(kVecMenuBgmLoop);
    }
    t.Records("m_TitleMenu", m_TitleMenu);
    noted(kVecTitleMenu);
    t.Records("m_MapMenu", m_MapMenu);
    noted(kVecMapMenu);
    t.Records("m_OptionMenu", m_OptionMenu);
    noted(kVecOptionMenu);
    t.Records("m_IniItem", m_IniItem);
    noted(kVecIniItem);
}

void cEdSystem::Load(FILE* fp)
{
    // Copied before the read, so the fix-ups use this record's version whatever happens to the
    // global meanwhile.
    const int version = g_nLoadVersion;
    // Bits left from an earlier load would wrongly hold back the fix-ups.
    m_uNotRead = 0;
    cSerializable::Load(fp);
    if (version < kDataVersion) {
        FixUpBefore190(version);
        FixUpFrom190(version);
    }
    // Has to follow the fix-ups: defaults appended earlier would be shifted by the insertions and
    // end up at wrong positions.
    FillFixedPositions();
    Normalize();
}

void cEdSystem::Save(FILE* fp)
{
    // Works on the object itself, so saving also resets out-of-range music indices in memory.
    Normalize();
    cSerializable::Save(fp);
}

namespace {

// Inserts `value` at p, shifting the entries from p up by one (the last is
// lost); the vector is first made `size` entries long.
template <class T>
void InsertFixed(cVector<T>& v, size_t size, size_t p, const T& value)
{
    // Growing first means the entry ShiftUp drops is a blank one: 21 terms become 28 entries, and
    // each insertion costs an empty one at the end. A longer vector is cut to size, and p must be
    // below size.
    v.resize(size);
    cEdSystem::ShiftUp(v, p);
    v[static_cast<long long>(p)] = value;
}

} // namespace

// The fix-ups in ascending order of their thresholds; positions are those of
// each vector at that step (later insertions move earlier ones up).
void cEdSystem::FixUpBefore190(int v)
{
    if (v < 113)
        m_bTestFlowAlways = 0;
    if (v < 157)
        m_bTitleImage = 0;
    if (v < 167)
        m_bStoryHighScore = m_bStoryTotalScore = m_bChallengeHighScore = m_bChallengeTotalScore = 1;
    // This entry ends up at 18, because later steps insert at 14 and 9 below it. The type is
    // spelled out since the literal 1 would make T an int and clash with the char vector.
    if (v < 168 && WasRead(kVecStockTarget))
        InsertFixed<char>(m_StockTarget, kStockNum, 16, 1);
    if (v < 169 && WasRead(kVecMapMenu))
        InsertFixed(m_MapMenu, kMapMenuNum, 1, cEdSysText(1, SJ("オートセーブ")));
    if (v < 169 && WasRead(kVecTerm)) {
        // All three go in at 12, so they are inserted last one first: the result is ON at 12, OFF
        // at 13 and this message at 14.
        InsertFixed(m_Term, kTermNum, 12, SJ("保存先が不明です！一度は「セーブ」して下さい！"));
        InsertFixed(m_Term, kTermNum, 12, SJ("オートセーブＯＦＦ"));
        InsertFixed(m_Term, kTermNum, 12, SJ("オートセーブＯＮ"));
    }
    if (v < 170)
        m_bEvenPitch = 0;
    // Files this old hold no ranking vector (stored from 186), so these are the entries the object
    // already had. Columns 3 and 4, remaining HP and SP, are switched off.
    if (v < 181) {
        size_t n = std::min<size_t>(m_ModeRanking.size(), kModeNum);
        for (size_t i = 0; i < n; ++i) {
            cVector<char>& items = m_ModeRanking[static_cast<long long>(i)].m_bbItems;
            items.resize(cEdSysFlags::kItemNum, 0);
            items[3] = items[4] = 0;
        }
        if (WasRead(kVecTerm)) {
            // Ascending order here, so 9 is the place right behind the first insertion. The
            // auto-save terms move from 12..14 to 14..16, where InitTerms has them.
            InsertFixed(m_Term, kTermNum, 8, SJ("残りHP"));
            InsertFixed(m_Term, kTermNum, 9, SJ("残りSP"));
        }
    }
    if (v < 184)
        m_bReplaySaveKey = 1;
    if (v < 185)
        m_b1UpOnClear = 1;
    if (v < 187) {
        m_nColorMode = 0;
        m_TransColor[0] = 0;
        m_TransColor[1] = 177;
        m_TransColor[2] = 0;
    }
    if (v < 188)
        m_bStoryRestoreVars = m_bChallengeRestoreVars = m_bFreeRestoreVars = 1;
}

void cEdSystem::FixUpFrom190(int v)
{
    if (v < 191) {
        // No WasRead test is needed, as the file holds no such vector. The first three modes get
        // limited lives, unlike in a new project.
        m_InfiniteLives.assign({0, 0, 0, 1});
        m_bDeathToWorldMap = 0;
        m_bShowLivesOnMap = 0;
    }
    if (v < 192)
        m_bTestRestoreVars = 1;
    if (v < 193 && WasRead(kVecTerm)) {
        InsertFixed(m_Term, kTermNum, 22, SJ("リトライ"));
        InsertFixed(m_Term, kTermNum, 23, SJ("マップへ戻る"));
    }
    if (v < 201 && WasRead(kVecStockTarget))
        InsertFixed<char>(m_StockTarget, kStockNum, 14, 0);
    if (v < 202)
        m_MenuBgmLoop.assign(kMenuBgmNum, 1);
    if (v < 205)
        m_nFont = kDefaultFont;
    if (v < 210 && WasRead(kVecStockTarget))
        InsertFixed<char>(m_StockTarget, kStockNum, 9, 0);
    if (v < 214)
        m_bOldAutoScrollHoming = 1;
    if (v < 224)
        m_bStoryRetry = m_bChallengeRetry = 0;
    if (v < 261)
        m_bOldGiantFlyPos = 1;
    if (v < 272)
        m_bDeathEffectByCommand = 0;
    if (v < 286 && WasRead(kVecIniItem)) {
        cEdSysTextPair d3d;
        d3d.SetInt("Direct3D", 1);
        InsertFixed(m_IniItem, kIniItemNum, 0, d3d);
        // After the insertion at 0, entry 3 is VSync, which stood at 2 in the file; its default is
        // capped at 2.
        if (m_IniItem[3].m_nDefault >= 3)
            m_IniItem[3].m_nDefault = 2;
    }
    if (v < 287)
        m_bInvincibleEffect = 1;
    // Relies on m_nColorMode being settled: read from the file, or set to 0 by the step for 187 in
    // FixUpBefore190, which must run first.
    if (v < 289)
        m_bColorAnime8 = m_nColorMode == 0 ? 1 : 0;
}

namespace {

// Appends the defaults' entries from v's size up to the defaults' size.
template <class T>
void FillFrom(cVector<T>& v, const cVector<T>& defaults)
{
    // Existing entries are not replaced, and a longer vector is not cut.
    for (size_t i = v.size(); i < defaults.size(); ++i)
        v.push_back(defaults[static_cast<long long>(i)]);
}

} // namespace

// The game player and the settings pages address these vectors by fixed
// positions; a file with fewer entries gets a new project's values there.
void cEdSystem::FillFixedPositions()
{
    const cEdSystem def;
    FillFrom(m_StockTarget, def.m_StockTarget);
    FillFrom(m_StatusItem, def.m_StatusItem);
    FillFrom(m_InitLives, def.m_InitLives);
    FillFrom(m_InfiniteLives, def.m_InfiniteLives);
    FillFrom(m_ModeRanking, def.m_ModeRanking);
    for (size_t i = 0; i < m_ModeRanking.size(); ++i) {
        // Rankings past the fourth take the fourth's columns: entry 5 gives d = 3.
        const size_t d = std::min(i, def.m_ModeRanking.size() - 1);
        FillFrom(m_ModeRanking[static_cast<long long>(i)].m_bbItems,
                 def.m_ModeRanking[static_cast<long long>(d)].m_bbItems);
    }
    FillFrom(m_Term, def.m_Term);
    FillFrom(m_SoundFile, def.m_SoundFile);
    FillFrom(m_MenuBgm, def.m_MenuBgm);
    FillFrom(m_MenuBgmLoop, def.m_MenuBgmLoop);
    FillFrom(m_TitleMenu, def.m_TitleMenu);
    FillFrom(m_MapMenu, def.m_MapMenu);
    FillFrom(m_OptionMenu, def.m_OptionMenu);
    FillFrom(m_IniItem, def.m_IniItem);
    // Valid indices are 0..121; 122 is the empty end mark of SystemFontNames.
    if (m_nFont < 0 || m_nFont >= kSystemFontNum)
        m_nFont = kDefaultFont;
}

void cEdSystem::Normalize()
{
    for (auto& bgm : m_MenuBgm)
        if (DbPastEnd(eDbTable::Bgm, bgm))
            bgm = 0;
}

void cEdSystem::Normalize(size_t nBgmCount)
{
    // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // catches both ends. With a count of 0 every entry becomes 0.
    for (auto& bgm : m_MenuBgm)
        if (static_cast<uint32_t>(bgm) >= nBgmCount)
            bgm = 0;
}

bool cEdSystem::operator==(const cEdSystem& o) const
{
    return EqualRecord(o);
}

int cEdSystem::CountFlags(int mode) const
{
    // The mode is not checked and must be a valid position, 0..3 after a load.
    const cEdSysFlags& r = m_ModeRanking[mode];
    if (r.m_bOn == 0)
        return 0;
    int n = 0;
    // Bytes past the fifth are ignored, and a non-zero byte counts once whatever its value: {1, 0,
    // 1, 0, 0} gives 2.
    for (size_t i = 0; i < r.m_bbItems.size() && i < size_t(cEdSysFlags::kItemNum); ++i)
        n += r.m_bbItems[static_cast<long long>(i)] != 0;
    return n;
}
