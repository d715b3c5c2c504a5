/*
 * Holds one command of a flow: a category and kind, a few fixed members, optional move and shot
 * objects, nested flows and a parameter list whose meaning depends on the kind. CharaKind maps
 * both categories to one numbering, and the upgrade and checking rules are written against it.
 * Load reads, migrates, drops test-play flows if asked and then normalises, in that order. Palette
 * references are checked separately by NormalizePaletteRefs, which Load and Save do not call.
 */
#include "data/EdCommand.h"

#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "data/LabelTables.h"
#include "data/RecordContext.h"

#include <algorithm>

namespace {

// Character kinds the rules below name.
enum : int {
    kShot = 11,
    kSword = 12,
    kSummonBlock = 13,
    kSummonChara = 14,
    kSummonItem = 15,
    kFlowControl = 16,
    kStageClear = 17,
    kSetTarget = 21,
    kStatus = 22,
    kStatus2 = 23,
    kGetItem = 24,
    kGraphic = 25,
    kAnimeSet = 26,
    kAnime = 27,
    kEffect = 28,
    kCharaEffect = 29,
    kScrEffect = 30,
    kPicture = 31,
    kSound = 34,
    kBgm = 35,
};

// Item kind t (2..21) is character kind t + 15.
constexpr int kItemKindShift = 15;

// Legitimate data nests flows two deep (an item's flow-change command holds
// character flows, whose commands hold none); a file nesting far deeper is
// damaged, and reading it on would only exhaust the stack.
constexpr int kMaxFlowNesting = 16;

void ResizeInserting(cVector<int32_t>& p, size_t n, size_t at, int32_t v)
{
    // Requires at < n. With {7, 40}, n 3, at 1 and v 0, the list grows to {7, 40, 0}, the loop
    // moves 40 up and the result is {7, 0, 40}. A list longer than n is cut to n.
    p.resize(n, 0);
    for (size_t k = n - 1; k > at; --k)
        p[k] = p[k - 1];
    p[at] = v;
}

// Stored values may be anything: step without signed overflow.
void Increment(int32_t& v)
{
    v = static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
}

} // namespace

cEdCommand::cEdCommand()
{
    Init();
}

cEdCommand::cEdCommand(const cEdCommand& other) : cSerializable(other)
{
    *this = other;
}

cEdCommand::cEdCommand(cEdCommand&& other) noexcept = default;
cEdCommand& cEdCommand::operator=(cEdCommand&& other) noexcept = default;
cEdCommand::~cEdCommand() = default;

cEdCommand& cEdCommand::operator=(const cEdCommand& other)
{
    CopyRecord(other);
    return *this;
}

void cEdCommand::Init()
{
    cSerializable::Init();
    m_bSoundOnScreenOnly = 1;
    // The tail parts are not declared in RegisterMembers, so each is emptied by hand.
    m_spMove.reset();
    m_spShot.reset();
    m_Flow.clear();
    m_Param.clear();
}

void cEdCommand::RegisterMembers(int)
{
    ClearMembers();
    RegisterChar(&m_nCategory, 1);
    RegisterChar(&m_nKind, 1);
    RegisterShort(&m_nTime, 1);
    RegisterShort(&m_nTimeClone, 1);
    RegisterChar(&m_bParallel, 1);
    RegisterShort(&m_nSound, 1);
    RegisterChar(&m_bSoundOnScreenOnly, 1);
    RegisterShort(&m_nAnime, 1);
    RegisterString(&m_strText);
}

int cEdCommand::CharaKind() const
{
    // An item command of kind 9 gives 24, the same as a character command that gets an item. Item
    // kinds map to 17..36, so results 1 to 16 come only from category 0. A kind out of range gives
    // 0, which no rule matches.
    if (m_nCategory == 0)
        return m_nKind >= 1 && m_nKind <= 36 ? m_nKind : 0;
    return m_nKind >= 2 && m_nKind <= 21 ? m_nKind + kItemKindShift : 0;
}

int32_t* cEdCommand::Param(size_t i)
{
    // The list can be shorter than its kind expects until Normalize has sized it, so callers must
    // test the pointer.
    return i < m_Param.size() ? &m_Param.at(i) : nullptr;
}

void cEdCommand::DescribeTail(cTailVisitor& t)
{
    t.Optional("m_spMove", m_spMove);
    t.Optional("m_spShot", m_spShot);
    t.NestedRecords("m_Flow", m_Flow, kMaxFlowNesting);
    t.Values("m_Param", m_Param);
}

void cEdCommand::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // Migration has to come before Normalize, which sizes the parameter list to the present
    // layout; padded or cut first, an old list would have its values inserted in the wrong places.
    if (g_nLoadVersion < kDataVersion)
        Migrate(g_nLoadVersion);
    if (RecordContext().bDropTestPlayFlows)
        RemoveTestPlayFlows(m_Flow);
    Normalize();
}

void cEdCommand::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

// Status indices of "ステータスの操作" moved up where a status was inserted
// before them (at 10 in version 168, at 5 in version 203); system statuses
// (subject 2) did not move.
void cEdCommand::MigrateStatusIndices(int threshold)
{
    // The left operand starts at parameter 0 and counts as a status when its kind is 0; the right
    // one starts at 6 and needs kind 2. A list too short for an operand leaves that operand alone.
    int32_t* leftKind = Param(0);
    int32_t* leftSubject = Param(3);
    int32_t* leftItem = Param(4);
    if (leftKind && leftSubject && leftItem && *leftKind == 0 && *leftSubject != 2 && *leftItem >= threshold)
        Increment(*leftItem);
    int32_t* rightKind = Param(6);
    int32_t* rightSubject = Param(12);
    int32_t* rightItem = Param(13);
    if (rightKind && rightSubject && rightItem && *rightKind == 2 && *rightSubject != 2 &&
        *rightItem >= threshold)
        Increment(*rightItem);
}

void cEdCommand::Migrate(int v)
{
    // The steps run in version order, each expecting the layout the earlier ones leave.
    const int kind = CharaKind();
    const bool chara = m_nCategory == 0;
    if (v < 145 && kind == kStageClear)
        m_Param.resize(5, 0);
    if (v < 166 && kind == kBgm) {
        m_Param.resize(2, 0);
        m_Param[1] = 1;
    }
    // This must precede the step for version 203. Status 9 of an old file stays 9 here and becomes
    // 10 there; in the other order it would reach 10 first and then be raised again to 11. Status
    // 12 passes both and ends as 14.
    if (v < 168 && kind == kStatus)
        MigrateStatusIndices(10);
    if (v < 189 && kind == kSetTarget)
        ResizeInserting(m_Param, 10, 2, 0);
    if (v < 194 && kind == kPicture)
        ResizeInserting(m_Param, 11, 6, 1);
    if (v < 195 && (kind == kCharaEffect || kind == kScrEffect))
        ResizeInserting(m_Param, 3, 1, 0);
    // The old parameters are discarded, not converted; Normalize afterwards refills the list with
    // zeros to the length the kind needs.
    if (v < 203 && chara && (kind == kSummonChara || kind == kSummonItem))
        m_Param.clear();
    if (v < 203 && chara && kind == kFlowControl)
        m_Param.resize(3, 0);
    if (v < 203 && kind == kStatus)
        MigrateStatusIndices(5);
    if (v < 210 && kind == kStatus2) {
        int32_t* subject = Param(0);
        int32_t* state = Param(1);
        if (subject && state && *subject != 2 && *state >= 6)
            Increment(*state);
    }
    if (v < 219 && kind == kGraphic) {
        int32_t* sheet = Param(0);
        int32_t* cell = Param(1);
        if (sheet && cell && *sheet == 3)
            *cell = static_cast<int32_t>(ShiftShotCell(*cell));
    }
    // The shot's own graphic lives in the shot object and is shifted for files below 220, one
    // version later than the graphic command's parameter above.
    if (v < 220 && chara && kind == kShot && m_spShot)
        m_spShot->m_nGraphic = static_cast<int16_t>(ShiftShotCell(m_spShot->m_nGraphic));
}

// p[0] of the kinds that play or show a database record.
void cEdCommand::NormalizeKindIndices()
{
    const int kind = CharaKind();
    if (kind == kSword) {
        // A sword command without its shot object has no sword type to check.
        if (!m_spShot)
            return;
        // The type is corrected first because the time below is looked up from it.
        if (DbPastEnd(eDbTable::SwordType, m_spShot->m_nMoveType))
            m_spShot->m_nMoveType = 0;
        // The stored time is overwritten from the database; with a negative table size it is kept.
        if (DbTableSize(eDbTable::SwordType) >= 0)
            m_nTime = DbSwordTime(m_spShot->m_nMoveType);
        return;
    }
    eDbTable table;
    switch (kind) {
    case kAnimeSet: table = eDbTable::AnimeSet; break;
    case kAnime: table = eDbTable::Anime; break;
    case kEffect: table = eDbTable::Effect; break;
    case kCharaEffect: table = eDbTable::CharaEffect; break;
    case kScrEffect: table = eDbTable::ScrEffect; break;
    case kPicture: table = eDbTable::Picture; break;
    case kSound: table = eDbTable::Sound; break;
    case kBgm: table = eDbTable::Bgm; break;
    default: return;
    }
    // An index still inside its table is left alone. One past the end becomes 0 for an animation
    // set and the table's first index for the other kinds.
    int32_t* p0 = Param(0);
    if (!p0 || !DbPastEnd(table, *p0))
        return;
    *p0 = table == eDbTable::AnimeSet ? 0 : DbFirstIndex(table);
}

void cEdCommand::Normalize()
{
    if (DbPastEnd(eDbTable::Anime, m_nAnime))
        m_nAnime = 0;
    if (DbPastEnd(eDbTable::Sound, m_nSound))
        m_nSound = 0;
    // A negative count is raised to 0 because the cast to size_t would turn it into a huge length.
    // Sizing comes before the index check, so a parameter added here as 0 is checked too.
    m_Param.resize(static_cast<size_t>(std::max(0, GetCommandType(m_nCategory, m_nKind).nParamNum)), 0);
    NormalizeKindIndices();
    for (auto& f : m_Flow)
        f.Normalize();
}

namespace {

template <class T>
long long EntryCount(ePalette palette, const std::vector<T>* cPaletteEntries::*part)
{
    // The -1 tells a palette that is not there from an empty one, whose size is 0; callers leave
    // the index alone on -1.
    const std::vector<T>* v = PaletteEntries(palette).*part;
    return v ? static_cast<long long>(v->size()) : -1;
}

// An entry index of a summon or an item acquisition past the end of a known
// palette: reset to entry 1, or 0 when the palette has no entry 1.
template <class T>
void ResetEntryIndex(int palette, const std::vector<T>* cPaletteEntries::*part, auto& index)
{
    // Here 0 is the common palette and 1 the stage palette; an index under another value is not
    // touched.
    if (palette != 0 && palette != 1)
        return;
    long long n = EntryCount(palette == 0 ? ePalette::Common : ePalette::Stage, part);
    if (n < 0 || IndexInRange(index, n))
        return;
    // With 5 entries an index of 9 becomes 1; with a single entry only index 0 exists, so it
    // becomes 0.
    index = n > 1 ? 1 : 0;
}

} // namespace

void cEdCommand::NormalizePaletteRefs()
{
    const int kind = CharaKind();
    const bool chara = m_nCategory == 0;
    if (chara && (kind == kShot || kind == kSword) && m_spShot) {
        cEdShot& s = *m_spShot;
        // Drop kinds count from 1, with 0 for no drop, so they cannot go through ResetEntryIndex.
        // A bad reference removes the drop instead of choosing another item.
        if (s.m_nDropKind == 1 || s.m_nDropKind == 2) {
            long long n = EntryCount(s.m_nDropKind == 1 ? ePalette::Common : ePalette::Stage, &cPaletteEntries::lpItem);
            if (n >= 0 && !IndexInRange(s.m_nDropItem, n)) {
                s.m_nDropKind = 0;
                s.m_nDropItem = 0;
            }
        }
    }
    // Summon commands keep their palette and entry in the shot object, not in the parameter list.
    if (chara && m_spShot) {
        cEdShot& s = *m_spShot;
        if (kind == kSummonBlock)
            ResetEntryIndex(s.m_nSummonPalette, &cPaletteEntries::lpBlock, s.m_nSummonIndex);
        else if (kind == kSummonChara)
            ResetEntryIndex(s.m_nSummonPalette, &cPaletteEntries::lpChara, s.m_nSummonIndex);
        else if (kind == kSummonItem)
            ResetEntryIndex(s.m_nSummonPalette, &cPaletteEntries::lpItem, s.m_nSummonIndex);
    }
    // There is no category test here, so item commands that map to this kind are checked as well.
    if (kind == kGetItem) {
        int32_t* palette = Param(0);
        int32_t* index = Param(1);
        if (palette && index)
            ResetEntryIndex(*palette, &cPaletteEntries::lpItem, *index);
    }
    for (auto& f : m_Flow)
        f.NormalizePaletteRefs();
}
