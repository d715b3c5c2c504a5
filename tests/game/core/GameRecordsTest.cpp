/*
 * Round-trips saved records through files in a temporary project, checking both the exact bytes
 * and the values that come back. The shared layout is little-endian: a version, a count of
 * integers, the integers, a count of strings, then each string as a length that includes its
 * terminating zero, followed by its bytes. Option files are also built by hand, to give the loader
 * values and a version that saving the defaults would not produce. The project has to be alive
 * before a load or save, because the relative file names resolve inside it.
 */
#include "game/core/NameScore.h"
#include "game/core/ProgressChara.h"
#include "game/core/UserOption.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

TEST(cUserOptionTest, OptionFileBytes)
{
    cTempProject project;
    struct Case {
        const char* name;
        std::string text;
        // 0xB9, 1 is 185 + 256 = 441, the version. Four integers follow, then one string whose
        // length is 4 for "aaa" with its zero. An empty name still takes a length of 1 and a lone
        // zero byte.
        std::vector<unsigned char> want;
    } cases[] = {
        {"defaults", "aaa", {0xB9, 1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,
                             1, 0, 0, 0, 4, 0, 0, 0, 'a', 'a', 'a', 0}},
        {"empty name", "", {0xB9, 1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,
                            1, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        cUserOption o;
        o.m_strName = c.text;
        // SaveFile does not create the folder, so it returns 0 here. The remove_all at the end of
        // the loop restores this state for the next case.
        ASSERT_EQ(o.SaveFile("user_data\\Option.dat"), 0) << "no folder yet";
        std::filesystem::create_directories(project.Root() / "user_data");
        ASSERT_EQ(o.SaveFile("user_data\\Option.dat"), 1);
        EXPECT_EQ(cTempProject::ReadBytes(project.Root() / "user_data/Option.dat"), c.want);
        cUserOption r;
        r.m_strName = "zzz";
        ASSERT_EQ(r.LoadFile("user_data\\Option.dat"), 1);
        EXPECT_EQ(r.m_strName, c.text);
        EXPECT_EQ(r.m_nSeVolume, 7);
        std::filesystem::remove_all(project.Root() / "user_data");
    }
}

TEST(cUserOptionTest, MissingFileKeepsTheDefaults)
{
    cTempProject project;
    cUserOption o;
    EXPECT_EQ(o.LoadFile("user_data\\Option.dat"), 0);
    EXPECT_EQ(o.m_nPaletteTheme, 0);
    EXPECT_EQ(o.m_bBgm, 1);
    EXPECT_EQ(o.m_nSeVolume, 7);
    EXPECT_EQ(o.m_nRankingMode, 0);
    EXPECT_EQ(o.m_strName, "aaa");
}

TEST(cUserOptionTest, StoredValuesAreBoundedAndANewerFileReads)
{
    cTempProject project;
    std::filesystem::create_directories(project.Root() / "user_data");
    auto le = [](std::vector<unsigned char>& b, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    struct Case {
        const char* name;
        int32_t version;
        std::vector<int32_t> ints;
        std::string text;
        // A value out of range falls back to its default instead of the nearest limit: volume 10
        // is kept, but 11 becomes 7. Names are cut to three characters, not bytes, so the
        // eight-byte name keeps six bytes and no character is split.
        int32_t theme, bgm, volume, mode;
        std::string wantName;
    } cases[] = {
        {"in range", 441, {23, 0, 10, 3}, "abc", 23, 0, 10, 3, "abc"},
        {"past every range", 441, {24, 9, 11, 4}, "abcdef", 0, 1, 7, 0, "abc"},
        {"negative", 441, {-1, -1, -1, -1}, "ab", 0, 1, 7, 0, "ab"},
        {"double-byte name", 441, {0, 1, 7, 0}, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6", 0, 1, 7, 0,
         "\x82\xa0\x82\xa2\x82\xa4"},
        {"a newer version's extra member", 442, {5, 1, 3, 2, 99}, "xyz", 5, 1, 3, 2, "xyz"},
    };
    SysResetCloseRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> b;
        le(b, c.version);
        // The newer file stores 5 here. The loader has to step over the fifth integer, 99, or it
        // would take that for the string count.
        le(b, static_cast<int32_t>(c.ints.size()));
        for (int32_t v : c.ints)
            le(b, v);
        le(b, 1);
        le(b, static_cast<int32_t>(c.text.size() + 1));
        b.insert(b.end(), c.text.begin(), c.text.end());
        b.push_back(0);
        cTempProject::WriteBytes(project.Root() / "user_data/Option.dat", b);
        cUserOption o;
        ASSERT_EQ(o.LoadFile("user_data\\Option.dat"), 1);
        EXPECT_FALSE(LastLoadDamaged());
        EXPECT_EQ(o.m_nPaletteTheme, c.theme);
        EXPECT_EQ(o.m_bBgm, c.bgm);
        EXPECT_EQ(o.m_nSeVolume, c.volume);
        EXPECT_EQ(o.m_nRankingMode, c.mode);
        EXPECT_EQ(o.m_strName, c.wantName);
    }
    EXPECT_EQ(SysCloseRequestCount(), 0) << "a newer Option.dat never ends the game";
}

TEST(cProgressCharaTest, BodyThenTheWholeCharacter)
{
    cTempProject project;
    cProgressChara p;
    p.m_nHP = 11;
    p.m_nBgm = 3;
    p.m_Chara.m_nGraphic = 4;
    p.m_Chara.m_strName = "hero";
    ASSERT_EQ(p.SaveFile("c.dat"), 1);
    std::vector<unsigned char> b = cTempProject::ReadBytes(project.Root() / "c.dat");
    // Guards the fixed offsets below: five integers start at byte 8, so the fifth is at 8 + 4 * 4
    // = 24 and the string count at 28.
    ASSERT_GE(b.size(), 32u);
    EXPECT_EQ(b[4], 5) << "five integers";
    EXPECT_EQ(b[8], 11);
    EXPECT_EQ(b[24], 3);
    EXPECT_EQ(b[28], 0) << "no strings";
    cProgressChara q;
    ASSERT_EQ(q.LoadFile("c.dat"), 1);
    EXPECT_TRUE(q == p);
    EXPECT_EQ(q.m_Chara.m_strName, "hero");
    EXPECT_EQ(q.m_Chara.m_nGraphic, 4);
}

TEST(cProgressCharaTest, VectorAssignmentTakesTheSourceShape)
{
    cVector<cProgressChara> a(3), b(1);
    b[0].m_nLives = 9;
    b[0].m_Chara.m_nGraphic = 2;
    a = b;
    ASSERT_EQ(a.size(), 1u);
    EXPECT_TRUE(a[0] == b[0]);
    cVector<cProgressChara> c(4);
    c[3].m_nSP = 8;
    a = c;
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[3].m_nSP, 8);
}

TEST(cNameScoreTest, NameThenValue)
{
    cTempProject project;
    cNameScore s("w1", 500);
    ASSERT_EQ(s.SaveFile("s.dat"), 1);
    // The value comes before the name in the file: 0xF4, 1 is 244 + 256 = 500, and the length 3
    // covers "w1" and its zero.
    const std::vector<unsigned char> want = {0xB9, 1, 0, 0, 1, 0, 0, 0, 0xF4, 1, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 'w', '1', 0};
    EXPECT_EQ(cTempProject::ReadBytes(project.Root() / "s.dat"), want);
    cNameScore r;
    ASSERT_EQ(r.LoadFile("s.dat"), 1);
    EXPECT_TRUE(r == s);
}

} // namespace
