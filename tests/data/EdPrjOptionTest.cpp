#include "data/EdPrjOption.h"

#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

// Little-endian bytes of a hand-made record file.
struct cOptionBytes {
    std::vector<unsigned char> v;
    cOptionBytes& Int(int32_t x)
    {
        unsigned char b[4];
        std::memcpy(b, &x, 4);
        v.insert(v.end(), b, b + 4);
        return *this;
    }
    cOptionBytes& Str(const std::string& s)
    {
        Int(static_cast<int32_t>(s.size() + 1));
        if (!s.empty()) {
            v.insert(v.end(), s.begin(), s.end());
            v.push_back(0);
        }
        return *this;
    }
    cOptionBytes& Flags(const std::vector<int8_t>& f)
    {
        Int(static_cast<int32_t>(f.size()));
        v.insert(v.end(), f.begin(), f.end());
        return *this;
    }
};

std::vector<int8_t> Ones(size_t n) { return std::vector<int8_t>(n, 1); }
std::vector<int8_t> AsVector(const cVector<int8_t>& f) { return {f.begin(), f.end()}; }

TEST(EdPrjOptionTest, DefaultsOfANewProject)
{
    cEdPrjOption opt;
    EXPECT_EQ(opt.m_DefChara.m_nGraphic, 1);
    EXPECT_EQ(opt.m_nInheritSrcStagePlace[kEntryItem], 2);
    EXPECT_EQ(opt.m_bbInheritNew[kEntryChara], std::vector<int8_t>(37, 0));
    std::vector<int8_t> chara = Ones(37);
    for (int g : {4, 5, 33, 35})
        chara[g] = 0;
    EXPECT_EQ(AsVector(opt.m_bbInheritCommonPlace[kEntryChara]), chara);
    EXPECT_EQ(AsVector(opt.m_bbInheritStagePlace[kEntryChara]), chara);
    EXPECT_EQ(opt.m_bbInheritStagePlace[kEntryBlock][1], 0);
    EXPECT_EQ(opt.m_bbInheritStagePlace[kEntryItem][1], 0);
    EXPECT_EQ(opt.m_bbInheritStagePlace[kEntryItem].size(), 13u);
}

TEST(EdPrjOptionTest, RoundTripClearsTheDefaultRecordsFlags)
{
    cTempProject project;
    cEdPrjOption opt;
    opt.m_nOldStageFile = 2;
    opt.m_strGamePath = "game\\play";
    opt.m_bbInheritNew[kEntryItem][4] = 1;
    opt.m_DefBlock.m_bbInherit[3] = 1;
    opt.m_DefBlock.m_strName = "wall";
    ASSERT_EQ(opt.SaveFile("p.dat"), 1);
    auto bytes = cTempProject::ReadBytes(project.Root() / "p.dat");
    int32_t raw;
    std::memcpy(&raw, bytes.data() + 4, 4);
    EXPECT_EQ(raw, 11);

    cEdPrjOption back;
    ASSERT_EQ(back.LoadFile("p.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_nOldStageFile, 2);
    EXPECT_EQ(back.m_strGamePath, "game\\play");
    EXPECT_EQ(back.m_bbInheritNew[kEntryItem][4], 1);
    EXPECT_EQ(back.m_DefBlock.m_strName, "wall");
    EXPECT_EQ(back.m_DefBlock.m_bbInherit[3], 0);
}

TEST(EdPrjOptionTest, StoredChoicesOutsideTheirRangeTakeTheirDefaults)
{
    struct Case {
        const char* name;
        int32_t stored;
        int32_t want;
    } sources[] = {{"2", 2, 2}, {"3", 3, -1}, {"-1", -1, -1}, {"0", 0, 0}};
    cTempProject project;
    const cEdPrjOption defaults;
    for (const Case& c : sources) {
        SCOPED_TRACE(c.name);
        cEdPrjOption opt;
        for (int k = 0; k < kEntryKinds; ++k)
            opt.m_nInheritSrcNew[k] = opt.m_nInheritSrcCommonPlace[k] = opt.m_nInheritSrcStagePlace[k] = c.stored;
        opt.m_nOldStageFile = c.stored;
        opt.m_bAutoGamePath = c.stored;
        ASSERT_EQ(opt.SaveFile("p.dat"), 1);
        cEdPrjOption back;
        ASSERT_EQ(back.LoadFile("p.dat"), 1);
        for (int k = 0; k < kEntryKinds; ++k) {
            EXPECT_EQ(back.m_nInheritSrcNew[k], c.want < 0 ? defaults.m_nInheritSrcNew[k] : c.want);
            EXPECT_EQ(back.m_nInheritSrcCommonPlace[k], c.want < 0 ? defaults.m_nInheritSrcCommonPlace[k] : c.want);
            EXPECT_EQ(back.m_nInheritSrcStagePlace[k], c.want < 0 ? defaults.m_nInheritSrcStagePlace[k] : c.want);
        }
        EXPECT_EQ(back.m_nOldStageFile, c.want < 0 ? 0 : c.want);
        EXPECT_EQ(back.m_bAutoGamePath, c.stored != 0 ? 1 : 0);
    }
}

// Version 100: a dropped int first, the three source columns, no older
// stage files setting; three dropped texts; eleven window placements; nine
// flag lists. The character lists have 30 flags.
TEST(EdPrjOptionTest, Version100CharacterFlagsReceiveTheFourInsertions)
{
    cTempProject project;
    cOptionBytes b;
    b.Int(100).Int(11).Int(0);
    for (int i = 0; i < 9; ++i)
        b.Int(i < 3 ? 1 : 2);
    b.Int(0); // find the game program: off
    b.Int(4).Str("x").Str("y").Str("z").Str("g.exe");
    for (int i = 0; i < 11; ++i)
        b.Int(5).Int(1).Int(2).Int(3).Int(4).Int(5).Int(0);
    std::vector<int8_t> marked(30);
    std::iota(marked.begin(), marked.end(), 100); // trace where each flag goes
    for (int col = 0; col < 3; ++col)
        b.Flags(Ones(11)).Flags(marked).Flags(Ones(13));
    cTempProject::WriteBytes(project.Root() / "p.dat", b.v);

    cEdPrjOption opt;
    opt.m_nOldStageFile = 2;
    ASSERT_EQ(opt.LoadFile("p.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(opt.m_strGamePath, "g.exe");
    EXPECT_EQ(opt.m_bAutoGamePath, 0);
    EXPECT_EQ(opt.m_nOldStageFile, 0);
    EXPECT_EQ(opt.m_nInheritSrcNew[2], 1);
    EXPECT_EQ(opt.m_nInheritSrcStagePlace[0], 2);

    // Inserted at 3, then 27, 24 and 21; the stage-entry column inserts 0,
    // the cell columns 1.
    auto expected = [](int8_t v) {
        std::vector<int8_t> e = {100, 101, 102, v};
        for (int8_t f = 103; f <= 119; ++f)
            e.push_back(f);
        for (int8_t f : {v, int8_t(120), int8_t(121), int8_t(122), v, int8_t(123), int8_t(124), int8_t(125), v,
                         int8_t(126), int8_t(127), int8_t(128), int8_t(129), int8_t(0), int8_t(0), int8_t(0)})
            e.push_back(f);
        return e;
    };
    EXPECT_EQ(AsVector(opt.m_bbInheritNew[kEntryChara]), expected(0));
    EXPECT_EQ(AsVector(opt.m_bbInheritCommonPlace[kEntryChara]), expected(1));
    EXPECT_EQ(AsVector(opt.m_bbInheritStagePlace[kEntryChara]), expected(1));
    EXPECT_EQ(opt.m_bbInheritNew[kEntryBlock].size(), 11u);
}

// Version 60: no common-palette column, no default records, no placements.
TEST(EdPrjOptionTest, Version60KeepsTheNewRecordsCommonColumnThenFixesItUp)
{
    cTempProject project;
    cOptionBytes b;
    b.Int(60).Int(8).Int(0);
    for (int i = 0; i < 6; ++i)
        b.Int(0);
    b.Int(1);
    b.Int(4).Str("").Str("").Str("").Str("");
    for (int col = 0; col < 2; ++col)
        b.Flags(Ones(10)).Flags(Ones(30)).Flags(Ones(12));
    cTempProject::WriteBytes(project.Root() / "p.dat", b.v);

    cEdPrjOption opt;
    ASSERT_EQ(opt.LoadFile("p.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    // The default common column (characters 0 at 4, 5, 33, 35) after the
    // insertions of 1 at 14, 3, 27, 24 and 21: only 5 and 6 stay 0.
    std::vector<int8_t> chara = Ones(37);
    chara[5] = chara[6] = 0;
    EXPECT_EQ(AsVector(opt.m_bbInheritCommonPlace[kEntryChara]), chara);
    EXPECT_EQ(opt.m_bbInheritCommonPlace[kEntryBlock].size(), 11u);
    EXPECT_EQ(opt.m_bbInheritCommonPlace[kEntryBlock][1], 0);
    // The block list read with 10 flags got its insertion at 5 (0 for the
    // stage-entry column) and was brought to 11.
    EXPECT_EQ(opt.m_bbInheritNew[kEntryBlock][5], 0);
    EXPECT_EQ(opt.m_bbInheritNew[kEntryBlock].size(), 11u);
    EXPECT_EQ(opt.m_nInheritSrcCommonPlace[0], 1);
}

TEST(EdPrjOptionTest, TruncatedFileIsReportedDamaged)
{
    cTempProject project;
    cEdPrjOption opt;
    ASSERT_EQ(opt.SaveFile("p.dat"), 1);
    auto bytes = cTempProject::ReadBytes(project.Root() / "p.dat");
    bytes.resize(bytes.size() - 20);
    cTempProject::WriteBytes(project.Root() / "p.dat", bytes);
    cEdPrjOption back;
    ASSERT_EQ(back.LoadFile("p.dat"), 1);
    EXPECT_TRUE(LastLoadDamaged());
}

} // namespace
