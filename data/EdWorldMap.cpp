/*
 * Builds, loads, resizes and edits the world map: a chip grid, the chip types and the events
 * standing on cells. A load runs the body, the size check, the tail, then the grid fitting and
 * Normalize, and each stage needs the one before, because the pitch and shift set in CheckSize
 * place every cell. Size, pitch, shift and grid length belong together, so SetSize changes them as
 * one step. Chip lookups take any coordinate or type and fall back to chip 0. Placed events are
 * found by cell or by object address.
 */
#include "data/EdWorldMap.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/CalcPitch.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <array>

const std::string WorldEventTypeNames[4] = {SJ("ワールド"), SJ("道"), SJ("壁"), ""};
const std::string WorldGameClearNames[4] = {SJ("しない"), SJ("2周目へ突入"), SJ("タイトルへ戻る"), ""};

namespace {

// Diagnostic boxes of the grid operations, shown only while the error-check
// log is on.
void DiagnosticBox(const std::string& text)
{
    if (IsECLogEnabled())
        ErrorBox(text);
}

} // namespace

// --- Chips, pages, events ------------------------------------------------------

cEdMapChip::cEdMapChip()
{
    cSerializable::Init();
}

void cEdMapChip::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nReserved, 1);
    RegisterInt(&m_bImpassable, 1);
    RegisterInt(&m_nGraphic, 1);
    RegisterString(&m_strReserved);
    RegisterString(&m_strName);
}

cEdEventPage::cEdEventPage()
{
    cSerializable::Init();
}

void cEdEventPage::RegisterMembers(int version)
{
    ClearMembers();
    RegisterInt(&m_nType, 1);
    RegisterInt(&m_nGraphic, 1);
    RegisterInt(&m_nWorldNo, 1);
    RegisterInt(&m_bPassable, 1);
    RegisterInt(&m_bReplayable, 1);
    RegisterInt(&m_nGameClear, 1);
    RegisterInt(&m_nCondWorld, 1);
    RegisterInt(&m_nCondVar, 1);
    RegisterInt(&m_nCondValue, 1);
    RegisterInt(&m_nCondCompare, 1);
    // Records older than 209 have no score condition, so it is not registered for them and Load
    // sets it to 0 instead.
    if (version >= 209)
        RegisterInt(&m_nCondScore, 1);
    RegisterString(&m_strWorldName);
    RegisterString(&m_strStartStage);
}

void cEdEventPage::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // The base load does not fill this field for older versions; without the reset an object used
    // before could keep its former score condition.
    if (g_nLoadVersion < 209)
        m_nCondScore = 0;
}

cEdEvent::cEdEvent()
{
    Init();
}

void cEdEvent::Init()
{
    cSerializable::Init();
    m_Page.assign(1, cEdEventPage());
}

// The pages are not registered here: DescribeTail hands them over after these members.
void cEdEvent::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nX, 1);
    RegisterInt(&m_nY, 1);
    RegisterString(&m_strName);
}

// --- The map ------------------------------------------------------------------

cEdWorldMap::cEdWorldMap()
{
    Init();
}

// The pitch and shift are part of the record, but CheckSize replaces both with values derived from
// the width after the body is read.
void cEdWorldMap::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nWidth, 1);
    RegisterInt(&m_nHeight, 1);
    RegisterInt(&m_nPitch, 1);
    RegisterInt(&m_nPitchShift, 1);
    RegisterInt(&m_nStartX, 1);
    RegisterInt(&m_nStartY, 1);
    RegisterInt(&m_nBackColor, 1);
    RegisterInt(&m_bUseBackImage, 1);
    RegisterString(&m_strName);
    RegisterString(&m_strBackImage);
}

void cEdWorldMap::Init()
{
    cSerializable::Init();
    m_strName = SJ("ワールド");
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBackColor = 16;
    m_bUseBackImage = 0;
    m_MapChip.clear();
    // Chips 0 to 4 block the player and 5 to 9 let him through; each uses the graphic of its own
    // index. Chip 7, for example, is passable and drawn from x = 64, y = 32. As chip 0 blocks, an
    // empty cell of a new map does too.
    for (int i = 0; i < 10; ++i) {
        cEdMapChip chip;
        chip.m_bImpassable = i < 5 ? 1 : 0;
        chip.m_nGraphic = i;
        chip.m_strName = SJ(i < 5 ? "通行不可" : "通行可");
        m_MapChip.push_back(chip);
    }
    // SetSize carries over the cells of a grid that is not empty, so clearing first makes the new
    // map start with chip 0 everywhere and keeps the diagnostic box from appearing.
    m_ChipData.clear();
    SetSize(20, 15);
    m_Event.clear();
    cEdEvent tmpl;
    tmpl.m_strName = SJ("デフォルト");
    m_Template.assign(1, tmpl);
}

// The stored size must be one the editor can make; the pitch and shift are
// derived from the width rather than trusted (a shift of 32 or more would
// make every cell index meaningless).
bool cEdWorldMap::CheckSize(FILE* fp)
{
    if (m_nWidth < kMinWidth || m_nWidth > kMaxWidth || m_nHeight < kMinHeight || m_nHeight > kMaxHeight) {
        RecMarkDamaged(fp, FormatText("world map size %d x %d outside %d..%d x %d..%d", m_nWidth, m_nHeight,
                                      kMinWidth, kMaxWidth, kMinHeight, kMaxHeight)
                               .c_str());
        return false;
    }
    int32_t pitch = 0, shift = 0;
    CalcPitch(m_nWidth, pitch, shift);
    // A wrong stored pitch is only logged and replaced; it does not make the file count as
    // damaged, as a wrong size does.
    if (pitch != m_nPitch || shift != m_nPitchShift)
        ReportLog("WorldMap: 行ピッチ %d (%d) を %d (%d) に修正", m_nPitch, m_nPitchShift, pitch, shift);
    m_nPitch = pitch;
    m_nPitchShift = shift;
    return true;
}

// The cell values are taken as they come; GetChipType checks them against the chip table whenever
// a cell is looked up.
void cEdWorldMap::DescribeTail(cTailVisitor& t)
{
    t.StopAtDamage();
    t.Records("m_MapChip", m_MapChip);
    t.Values("m_ChipData", m_ChipData);
    t.Records("m_Event", m_Event);
    t.Records("m_Template", m_Template);
}

void cEdWorldMap::Load(FILE* fp)
{
    LoadBody(fp);
    if (RecIsDamaged(fp) || !CheckSize(fp)) {
        // Without a usable size nothing after it can be placed: the record
        // becomes a new map and the caller sees the file as damaged.
        Init();
        return;
    }
    LoadTail(fp);
    // The tail may bring any number of cells. Cutting the excess or filling up with chip 0 gives
    // every position inside the map a cell: 20 x 15 cells at a pitch of 32 need 480 entries.
    m_ChipData.resize(static_cast<size_t>(m_nPitch) * static_cast<size_t>(m_nHeight), 0);
    // Normalize only lowers a start cell that is too large, so negative values are raised to 0
    // here.
    m_nStartX = std::max(m_nStartX, 0);
    m_nStartY = std::max(m_nStartY, 0);
    Normalize();
}

// Normalize works on the map in memory, so events left outside by an earlier shrink are lost from
// the open map too, not just from the file.
void cEdWorldMap::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

// Only sizes of 0 or less are refused here; the limits kMinWidth to kMaxHeight are applied by
// CheckSize at load, so callers have to keep to them. The start cell and the events stay as they
// are until Normalize runs.
bool cEdWorldMap::SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) {
        DiagnosticBox("SetSize()で 0 を指定しました！");
        return false;
    }
    cVector<int32_t> old;
    // The old cells can only be found with the old shift, so it is saved before CalcPitch
    // overwrites it.
    const int32_t oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nPitchShift;
    if (!m_ChipData.empty()) {
        old.swap(m_ChipData);
        DiagnosticBox(FormatText("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", oldWidth, m_nPitch,
                                 oldShift));
    }
    m_nWidth = width;
    m_nHeight = height;
    CalcPitch(width, m_nPitch, m_nPitchShift);
    m_ChipData.assign(static_cast<size_t>(m_nPitch) * static_cast<size_t>(height), 0);
    if (old.empty())
        return true;
    const int32_t w = std::min(width, oldWidth), h = std::min(height, oldHeight);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The same cell has a different index in each grid. Going from shift 5 to shift 6,
            // cell (3, 2) moves from (2 << 5) + 3 = 67 to (2 << 6) + 3 = 131, so rows cannot be
            // copied as one block.
            const long long from = (static_cast<long long>(y) << oldShift) + x;
            if (old.InRange(from))
                m_ChipData[(static_cast<long long>(y) << m_nPitchShift) + x] = old[from];
        }
    return true;
}

void cEdWorldMap::ClearChips()
{
    m_ChipData.Fill(0);
}

void cEdWorldMap::Normalize()
{
    // A start column of 25 on a map 20 wide becomes 19; the lower bound of 0 covers a map with no
    // width.
    if (m_nStartX >= m_nWidth)
        m_nStartX = std::max(m_nWidth - 1, 0);
    if (m_nStartY >= m_nHeight)
        m_nStartY = std::max(m_nHeight - 1, 0);
    std::erase_if(m_Event, [&](const cEdEvent& e) { return e.m_nX >= m_nWidth || e.m_nY >= m_nHeight; });
    for (cEdEvent& e : m_Event)
        for (cEdEventPage& p : e.m_Page)
            p.Normalize();
}

int32_t cEdWorldMap::GetChipType(int32_t x, int32_t y) const
{
    // The test uses the width, not the pitch: with 20 columns at a pitch of 32, entries 20 to 31
    // of each row are padding and must not be read as cells.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    const long long i = (static_cast<long long>(y) << m_nPitchShift) + x;
    if (!m_ChipData.InRange(i))
        return 0;
    const int32_t type = m_ChipData[i];
    return m_MapChip.InRange(type) ? type : 0;
}

const cEdMapChip& cEdWorldMap::GetChip(long long type) const
{
    // Static, so that the returned reference stays valid after the call.
    static const cEdMapChip kNone;
    if (m_MapChip.empty())
        return kNone;
    return m_MapChip.InRange(type) ? m_MapChip[type] : m_MapChip[0];
}

// --- Events -------------------------------------------------------------------

const cEdEvent* cEdWorldMap::GetEventAt(int32_t x, int32_t y) const
{
    for (const cEdEvent& e : m_Event)
        if (e.m_nX == x && e.m_nY == y)
            return &e;
    return nullptr;
}

cEdEvent* cEdWorldMap::GetEventAt(int32_t x, int32_t y)
{
    return const_cast<cEdEvent*>(static_cast<const cEdWorldMap*>(this)->GetEventAt(x, y));
}

// Pointers obtained earlier from GetEventAt may no longer fit after this call, since removing and
// appending can move the events.
void cEdWorldMap::PutEvent(const cEdEvent& ev, int32_t x, int32_t y)
{
    cEdEvent placed = ev; // ev may be one of the events removed below
    DeleteEventsAt(x, y);
    placed.m_nX = x;
    placed.m_nY = y;
    m_Event.push_back(std::move(placed));
}

bool cEdWorldMap::DeleteEventsAt(int32_t x, int32_t y)
{
    return std::erase_if(m_Event, [&](const cEdEvent& e) { return e.m_nX == x && e.m_nY == y; }) > 0;
}

bool cEdWorldMap::DeleteEvent(const cEdEvent* ev)
{
    // Comparing addresses tells apart two events with equal contents; a pointer to a copy matches
    // nothing and gives false.
    for (size_t i = 0; i < m_Event.size(); ++i)
        if (&m_Event[static_cast<long long>(i)] == ev) {
            m_Event.Erase(static_cast<unsigned>(i));
            return true;
        }
    return false;
}

int32_t cEdWorldMap::GetFreeWorldNo(const cEdEvent* excluded) const
{
    constexpr int32_t kMaxWorld = 999;
    std::array<bool, kMaxWorld + 1> used{};
    for (const cEdEvent& e : m_Event) {
        if (&e == excluded)
            continue;
        // Numbers outside 1..999 are skipped because they would index past the array or mean no
        // number. With 1, 2 and 4 in use the search below returns 3.
        for (const cEdEventPage& p : e.m_Page)
            if (p.m_nType == cEdEventPage::kWorld && p.m_nWorldNo >= 1 && p.m_nWorldNo <= kMaxWorld)
                used[static_cast<size_t>(p.m_nWorldNo)] = true;
    }
    for (int32_t n = 1; n <= kMaxWorld; ++n)
        if (!used[static_cast<size_t>(n)])
            return n;
    return 0;
}

// If ev is itself a placed event, pass it as excluded too, or its present number counts as taken.
// When no number is free, its world pages get 0, which means no number.
void cEdWorldMap::NumberWorldPages(cEdEvent& ev, const cEdEvent* excluded) const
{
    const int32_t n = GetFreeWorldNo(excluded);
    for (cEdEventPage& p : ev.m_Page)
        if (p.m_nType == cEdEventPage::kWorld)
            p.m_nWorldNo = n;
}

