/*
 * Holds the project options and brings those of older files up to date. RegisterMembers and
 * DescribeTail choose the stored parts by version; Load then moves old flag lists to the present
 * group numbering, clears the flags of the default entries and bounds the remaining values. The
 * flag lists are addressed by group number, so a change to the groups of an entry kind also needs
 * a step in ApplyFixUps.
 */
#include "data/EdPrjOption.h"

#include "data/WndPlacement.h"
#include "platform/system/Text.h"

#include <algorithm>


// The position of a text is the stored value of m_nOldStageFile, so reordering the texts would
// change the meaning of saved options.
const std::string OldStageFileNames[4] = {
    SJ("旧バージョンのステージファイルを「old_ver」フォルダへ移動(推奨)"),
    SJ("旧バージョンのステージファイルをそのまま残す"),
    SJ("旧バージョンのステージファイルを削除"),
    "",
};
const std::string InheritSrcCommonNames[3] = {SJ("継承しない"), SJ("コモンパレット"), ""};
const std::string InheritSrcStageNames[3] = {SJ("継承しない"), SJ("ステージパレット"), ""};

namespace {

// A painted cell inherits every group except block group 1, character
// groups 4, 5, 33 and 35 and item group 1, which it keeps as its own.
void FillPlaceDefaults(cVector<int8_t> (&flags)[kEntryKinds])
{
    for (int k = 0; k < kEntryKinds; ++k)
        flags[k].assign(static_cast<size_t>(InheritGroupCount(k)), 1);
    flags[kEntryBlock][1] = 0;
    for (int g : {4, 5, 33, 35})
        flags[kEntryChara][g] = 0;
    flags[kEntryItem][1] = 0;
}

} // namespace

int InheritGroupCount(int kind)
{
    // A kind other than block or character counts as an item.
    switch (kind) {
    case kEntryBlock: return cEdBlock::kInheritGroups;
    case kEntryChara: return cEdChara::kInheritGroups;
    default: return cEdItem::kInheritGroups;
    }
}

void InsertInheritFlag(cVector<int8_t>& flags, int kind, int k, int8_t v)
{
    int n = InheritGroupCount(kind);
    flags.resize(static_cast<size_t>(n), 0);
    if (k < 0 || k >= n)
        return;
    // Copies from the back because the ranges overlap. For an item list of 13 and k = 7, flags
    // 7..11 move to 8..12 and the old flag 12 drops out. With k at the last position nothing moves
    // and the flag is simply replaced.
    std::copy_backward(flags.begin() + k, flags.end() - 1, flags.end());
    flags[k] = v;
}

void cEdPrjOption::RegisterMembers(int version)
{
    ClearMembers();
    // Older layouts hold values no longer used. They are read into dummies so that the members
    // after them still line up; the same goes for the three strings before the game path.
    if (version < 130)
        RegisterInt(&g_nDummy, 1);
    if (version >= 51)
        for (int32_t& src : m_nInheritSrcNew)
            RegisterInt(&src, 1);
    if (version >= 70)
        for (int32_t& src : m_nInheritSrcCommonPlace)
            RegisterInt(&src, 1);
    if (version >= 51)
        for (int32_t& src : m_nInheritSrcStagePlace)
            RegisterInt(&src, 1);
    RegisterInt(&m_bAutoGamePath, 1);
    if (version >= 142)
        RegisterInt(&m_nOldStageFile, 1);

    if (version < 130)
        for (int i = 0; i < 3; ++i)
            RegisterString(&g_strDummy);
    RegisterString(&m_strGamePath);
}

void cEdPrjOption::Init()
{
    cSerializable::Init();
    m_DefBlock.Init();
    m_DefChara.Init();
    m_DefItem.Init();
    // Set after Init of the entries. Graphic 0 would make the default item count as empty, and
    // these records become entry 1 of palettes that are too short.
    m_DefBlock.m_nGraphic = 1;
    m_DefChara.m_nGraphic = 1;
    m_DefItem.m_nGraphic = 1;
    for (int k = 0; k < kEntryKinds; ++k) {
        m_nInheritSrcNew[k] = 0;
        m_nInheritSrcCommonPlace[k] = 1;
        m_nInheritSrcStagePlace[k] = 2;
        m_bbInheritNew[k].assign(static_cast<size_t>(InheritGroupCount(k)), 0);
    }
    FillPlaceDefaults(m_bbInheritCommonPlace);
    FillPlaceDefaults(m_bbInheritStagePlace);
    m_bAutoGamePath = 1;
    m_strGamePath.clear();
    m_nOldStageFile = 0;
}

// Window placements that files of versions 71..129 keep here.
constexpr int kDroppedPlacements = 11;

void cEdPrjOption::DescribeTail(cTailVisitor& t)
{
    const int v = t.Version();
    if (v >= 120) {
        t.Record("m_DefBlock", m_DefBlock);
        t.Record("m_DefChara", m_DefChara);
        t.Record("m_DefItem", m_DefItem);
    }
    // These records lie before the flag lists and must be read past to reach them. A version 100
    // file has the placements and nine lists but no default entries; a version 60 file has six
    // lists only.
    if (v >= 71 && v <= 129)
        t.Dropped<cWndPlacement>("window placements", kDroppedPlacements);
    if (v >= 50) {
        for (auto& f : m_bbInheritNew)
            t.Flags("m_bbInheritNew", f, 0);
        if (v >= 70)
            for (auto& f : m_bbInheritCommonPlace)
                t.Flags("m_bbInheritCommonPlace", f, 0);
        for (auto& f : m_bbInheritStagePlace)
            t.Flags("m_bbInheritStagePlace", f, 0);
    }
}

void cEdPrjOption::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // The steps inside end below version 210, so files of 210 to 440 pass through unchanged.
    if (g_nLoadVersion <= 440)
        ApplyFixUps(g_nLoadVersion);
    m_DefBlock.m_bbInherit.Fill(0);
    m_DefChara.m_bbInherit.Fill(0);
    m_DefItem.m_bbInherit.Fill(0);
    BoundValues();
}

void cEdPrjOption::BoundValues()
{
    // Built by the constructor, which runs Init but not BoundValues, so this does not recurse. It
    // supplies the fallback for each column: a stage source of 7 becomes 2, a common source of -1
    // becomes 1.
    const cEdPrjOption defaults;
    auto bound = [](int32_t& v, int32_t lo, int32_t hi, int32_t fallback) {
        if (v < lo || v > hi)
            v = fallback;
    };
    for (int k = 0; k < kEntryKinds; ++k) {
        // Every group of the kind has its flag (a short list gets 0s).
        const size_t groups = static_cast<size_t>(InheritGroupCount(k));
        // Lists are only lengthened here; a longer one keeps its extra flags.
        for (cVector<int8_t>* f : {&m_bbInheritNew[k], &m_bbInheritCommonPlace[k], &m_bbInheritStagePlace[k]})
            if (f->size() < groups)
                f->resize(groups, 0);
        bound(m_nInheritSrcNew[k], 0, 2, defaults.m_nInheritSrcNew[k]);
        bound(m_nInheritSrcCommonPlace[k], 0, 2, defaults.m_nInheritSrcCommonPlace[k]);
        bound(m_nInheritSrcStagePlace[k], 0, 2, defaults.m_nInheritSrcStagePlace[k]);
    }
    m_bAutoGamePath = m_bAutoGamePath != 0;
    bound(m_nOldStageFile, 0, 2, 0);
}

void cEdPrjOption::ApplyFixUps(int v)
{
    // Every insertion goes into the three columns: 0 for stage palette
    // entries, 1 for both cell columns.
    auto insert = [this](int kind, int k) {
        InsertInheritFlag(m_bbInheritNew[kind], kind, k, 0);
        InsertInheritFlag(m_bbInheritCommonPlace[kind], kind, k, 1);
        InsertInheritFlag(m_bbInheritStagePlace[kind], kind, k, 1);
    };
    auto resize = [this](int kind) {
        size_t n = static_cast<size_t>(InheritGroupCount(kind));
        m_bbInheritNew[kind].resize(n, 0);
        m_bbInheritCommonPlace[kind].resize(n, 0);
        m_bbInheritStagePlace[kind].resize(n, 0);
    };
    // Steps run from the oldest version up, because each position counts in the list as the
    // earlier steps left it.
    if (v <= 80)
        resize(kEntryChara);
    if (v < 88) {
        insert(kEntryBlock, 5);
        insert(kEntryChara, 14);
        insert(kEntryItem, 7);
    }
    if (v < 92)
        resize(kEntryBlock);
    if (v < 105)
        insert(kEntryChara, 3);
    if (v < 142)
        m_nOldStageFile = 0;
    // For a version 150 file the flag inserted at 27 moves to 28 with the insertion at 24 and to
    // 29 with the one at 21. A stored list of 34 flags is first padded to 37, so these three
    // insertions push out only the padding.
    if (v < 168)
        insert(kEntryChara, 27);
    if (v <= 200)
        insert(kEntryChara, 24);
    if (v < 210)
        insert(kEntryChara, 21);
}
