/*
 * Checks which members of the database records each data version stores, what fills the gaps when
 * an old file is loaded, and how defaults, Init and copies behave. WrittenAt does the version
 * work: it saves a record under an older g_nDataVersion and loads it back under the current one.
 * Members that the old version lacked must then hold their defaults, so the tests give them other
 * values before saving. Limits are checked by loading at the version just below and at the one
 * that brought the change. A short test of the string helpers closes the file.
 */
#include "data/EdDatabaseRecords.h"

#include "data/RecordText.h"
#include "platform/system/Text.h"
#include "tests/support/RecordAssert.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// Writes records with the declaration of an older data version, as the
// programs of that version wrote them; restores the current version after.
class RecordsAtVersion : public ::testing::Test {
protected:
    // The version is global, so it is put back here even if a test ends between the two
    // assignments in WrittenAt.
    ~RecordsAtVersion() override { g_nDataVersion = kDataVersion; }

    // Saves rec as the given version and returns what the current version reads from the file. The
    // global is restored before the load, so the loader has to take the version from the file,
    // which the check of g_nLoadVersion confirms. The result starts as a new T, and members
    // missing from the file keep the values of its constructor.
    template <class T>
    T WrittenAt(int version, T& rec)
    {
        g_nDataVersion = version;
        EXPECT_EQ(rec.SaveFile("rec.dat"), 1);
        g_nDataVersion = kDataVersion;
        T back;
        EXPECT_EQ(back.LoadFile("rec.dat"), 1);
        EXPECT_FALSE(LastLoadDamaged());
        EXPECT_EQ(g_nLoadVersion, version);
        return back;
    }

    cTempProject m_Project;
};

TEST_F(RecordsAtVersion, AnimationOf54HasNoSampleMembers)
{
    cEdAnime anime;
    anime.m_strName = SJ("歩く");
    anime.m_nSample = 9;
    anime.m_nSampleSource = 3;
    anime.m_nSampleStart = 4;
    anime.m_Pattern[0].m_nFrame = 12;
    cEdAnime back = WrittenAt(54, anime);
    EXPECT_EQ(back.m_nSample, 0);
    // The default is 1 and not 0, so a missing member must not simply be zeroed.
    EXPECT_EQ(back.m_nSampleSource, 1);
    EXPECT_EQ(back.m_nSampleStart, 0);
    EXPECT_EQ(back.m_strName, anime.m_strName);
    ASSERT_EQ(back.m_Pattern.size(), 1u);
    EXPECT_EQ(back.m_Pattern[0].m_nFrame, 12);

    // From 55 on the three sample members are in the file and the whole record comes back.
    cEdAnime current = WrittenAt(55, anime);
    EXPECT_TRUE(RecordsEqual(anime, current));
}

TEST_F(RecordsAtVersion, AnimationSetsGetExactlyFourAnimations)
{
    struct Case {
        int version;
        size_t stored;
        size_t loaded;
        bool renamed;
    };
    // Up to 127 a set is brought to four animations: two stored ones are filled up and six are
    // cut. From 128 the stored number is kept, even if it is not four.
    const Case cases[] = {
        {118, 2, 4, true}, {118, 6, 4, true}, {127, 6, 4, true}, {127, 2, 4, true},
        {128, 2, 2, false}, {128, 6, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", " << c.stored << " stored");
        cEdAnimeSet set;
        set.m_Anime.resize(c.stored);
        for (size_t i = 0; i < c.stored; ++i)
            set.m_Anime[i].m_strName = "a" + std::to_string(i);
        // Entry 1 exists in each case, so this value shows that stored animations are kept and not
        // rebuilt when the set is resized.
        set.m_Anime[1].m_Pattern[0].m_nTime = 77;
        cEdAnimeSet back = WrittenAt(c.version, set);
        ASSERT_EQ(back.m_Anime.size(), c.loaded);
        EXPECT_EQ(back.m_Anime[0].m_strName, "a0");
        EXPECT_EQ(back.m_Anime[1].m_Pattern[0].m_nTime, 77);
        // In old files entries 2 and 3 get fixed names even if they were stored: with six stored,
        // a2 and a3 are replaced, while a0 stays.
        if (c.renamed) {
            EXPECT_EQ(U8(back.m_Anime[2].m_strName), "飛行");
            EXPECT_EQ(U8(back.m_Anime[3].m_strName), "飛行移動");
        } else {
            EXPECT_EQ(back.m_Anime[1].m_strName, "a1");
        }
    }
}

TEST_F(RecordsAtVersion, FlyingOffsetIsStoredFrom119)
{
    cEdAnimeSet set;
    set.m_nFlyOffset = 5;
    set.m_nBlockOffset = 3;
    // Only the flying offset is missing at 118; the block offset next to it is read correctly.
    EXPECT_EQ(WrittenAt(118, set).m_nFlyOffset, 0);
    EXPECT_EQ(WrittenAt(118, set).m_nBlockOffset, 3);
    EXPECT_EQ(WrittenAt(119, set).m_nFlyOffset, 5);
}

TEST_F(RecordsAtVersion, NameFromFileFlagCountsFrom153)
{
    struct Case {
        int version;
        int32_t loaded;
    };
    // The flag is set in each record but loads as 0 up to 152. The paths checked beside it load at
    // each of these versions, so dropping the flag must not disturb the members around it.
    for (Case c : {Case{150, 0}, Case{151, 0}, Case{152, 0}, Case{153, 1}, Case{441, 1}}) {
        SCOPED_TRACE(c.version);
        cEdSwordType sword;
        sword.m_bNameFromFile = 1;
        sword.m_strLeftPath = "bmp\\l.bmp";
        EXPECT_EQ(WrittenAt(c.version, sword).m_bNameFromFile, c.loaded);
        EXPECT_EQ(WrittenAt(c.version, sword).m_strLeftPath, "bmp\\l.bmp");
        cEdEffect effect;
        effect.m_bNameFromFile = 1;
        EXPECT_EQ(WrittenAt(c.version, effect).m_bNameFromFile, c.loaded);
        cEdSound sound;
        sound.m_bNameFromFile = 1;
        sound.m_strPath = "wave\\a.wav";
        EXPECT_EQ(WrittenAt(c.version, sound).m_bNameFromFile, c.loaded);
        EXPECT_EQ(WrittenAt(c.version, sound).m_strPath, "wave\\a.wav");
        cEdBmpCharaExc bmp;
        bmp.m_bNameFromFile = 1;
        EXPECT_EQ(WrittenAt(c.version, bmp).m_bNameFromFile, c.loaded);
    }
}

TEST_F(RecordsAtVersion, GiantMembersAreStoredFrom172)
{
    cEdBmpCharaExc bmp;
    bmp.m_bGiant = 1;
    bmp.m_nGiantSize = 7;
    bmp.m_strPath = "bmp\\x.bmp";
    cEdBmpCharaExc old = WrittenAt(171, bmp);
    EXPECT_EQ(old.m_bGiant, 0);
    // The default size is 2; the 7 set above is lost because 171 does not store it.
    EXPECT_EQ(old.m_nGiantSize, 2);
    EXPECT_EQ(old.m_strPath, "bmp\\x.bmp");
    EXPECT_TRUE(RecordsEqual(bmp, WrittenAt(172, bmp)));
}

TEST_F(RecordsAtVersion, SwordMirrorFlagsAreStoredFrom138)
{
    cEdSwordType sword;
    // Both flags are the opposite of their defaults, 1 and 0, so the load at 137 shows whether the
    // defaults really come back.
    sword.m_SwordPos[0].m_bMirrorX = 0;
    sword.m_SwordPos[0].m_bMirrorY = 1;
    sword.m_SwordPos[0].m_nDirection = 2;
    sword.m_SwordPos[0].m_nTime = 30;
    cEdSwordType old = WrittenAt(137, sword);
    EXPECT_EQ(old.m_SwordPos[0].m_bMirrorX, 1);
    EXPECT_EQ(old.m_SwordPos[0].m_bMirrorY, 0);
    EXPECT_EQ(old.m_SwordPos[0].m_nDirection, 2);
    EXPECT_EQ(old.m_SwordPos[0].m_nTime, 30);
    EXPECT_TRUE(RecordsEqual(sword, WrittenAt(138, sword)));
}

TEST(DatabaseRecords, TypedEffectStoresTwoRawMembersAndOneString)
{
    cTempProject project;
    cEdCharaEffect effect;
    effect.m_strName = "ab";
    effect.m_nType = 6;
    for (int i = 0; i < 5; ++i)
        effect.m_nParam[i] = i + 1;
    ASSERT_EQ(effect.SaveFile("e.dat"), 1);
    // The version is 0x1B9 = 441, followed by a count of 2 raw members: the type, and the five
    // parameters as one member of 20 bytes. Then comes a count of 1 string, whose length 3
    // includes the closing zero of "ab".
    const std::vector<unsigned char> expected = {
        0xB9, 1, 0, 0,  2, 0, 0, 0,  6, 0, 0, 0,
        1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0,
        1, 0, 0, 0,  3, 0, 0, 0, 'a', 'b', 0,
    };
    EXPECT_EQ(cTempProject::ReadBytes(project.Root() / "e.dat"), expected);
}

TEST(DatabaseRecords, Defaults)
{
    cEdAnimeSet set;
    EXPECT_EQ(set.m_nInvincibleOffset, 4);
    EXPECT_EQ(set.m_nBlockOffset, 8);
    ASSERT_EQ(set.m_Anime.size(), 4u);
    EXPECT_EQ(U8(set.m_Anime[1].m_strName), "立ち移動");
    ASSERT_EQ(set.m_Anime[3].m_Pattern.size(), 1u);
    EXPECT_EQ(set.m_Anime[3].m_Pattern[0].m_nTime, 1);
    cEdSwordType sword;
    ASSERT_EQ(sword.m_SwordPos.size(), 1u);
    EXPECT_EQ(sword.m_SwordPos[0].m_nTime, 1);
    EXPECT_EQ(sword.m_SwordPos[0].m_bMirrorX, 1);
    cEdEffect effect;
    EXPECT_EQ(effect.m_nWidth, 32);
    // An effect starts without frames, whereas a new animation or sword type already has one entry
    // that can be indexed.
    EXPECT_TRUE(effect.m_Frame.empty());
    EXPECT_EQ(cEdScrEffect().m_nType, 1);
    EXPECT_EQ(cEdBmpCharaExc().m_nGiantSize, 2);
    EXPECT_EQ(cEdAnime().m_nSampleSource, 1);
}

TEST(DatabaseRecords, InitRenamesButKeepsPresentAnimations)
{
    cEdAnimeSet set;
    // Init has to cut the six animations back to four. It resets names and offsets but keeps the
    // patterns and the sample of an animation that is already there.
    set.m_Anime.resize(6);
    set.m_Anime[0].m_strName = "x";
    set.m_Anime[0].m_Pattern.resize(3);
    set.m_Anime[0].m_nSample = 8;
    set.m_nBlockOffset = 1;
    set.Init();
    ASSERT_EQ(set.m_Anime.size(), 4u);
    EXPECT_EQ(U8(set.m_Anime[0].m_strName), "立ち");
    EXPECT_EQ(set.m_Anime[0].m_Pattern.size(), 3u);
    EXPECT_EQ(set.m_Anime[0].m_nSample, 8);
    EXPECT_EQ(set.m_nBlockOffset, 8);

    cEdEffect effect;
    effect.m_Frame.resize(2);
    effect.Init();
    EXPECT_EQ(effect.m_Frame.size(), 2u);
}

TEST(DatabaseRecords, CopiesAreDeep)
{
    cEdAnimeSet a;
    // The change is made two vectors deep, where a shared inner vector would show up in the other
    // copy.
    a.m_Anime[2].m_Pattern[0].m_nFrame = 5;
    cEdAnimeSet b = a;
    EXPECT_TRUE(RecordsEqual(a, b));
    b.m_Anime[2].m_Pattern[0].m_nFrame = 6;
    EXPECT_EQ(a.m_Anime[2].m_Pattern[0].m_nFrame, 5);
    EXPECT_FALSE(a == b);
    b = a;
    EXPECT_TRUE(RecordsEqual(a, b));
    // The records now differ only in the number of patterns, which the comparison has to notice as
    // well.
    b.m_Anime[2].m_Pattern.push_back(cEdAnimePattern());
    EXPECT_TRUE(a != b);
}

TEST(RecordText, Operations)
{
    std::string s = "old";
    // A null source empties the string and comes back as null, not as a pointer to the empty text.
    EXPECT_EQ(AssignString(s, nullptr), nullptr);
    EXPECT_EQ(s, "");
    EXPECT_STREQ(AssignString(s, "abc"), "abc");
    CopyString(s, std::string());
    EXPECT_EQ(s, "");
    CopyString(s, "xyz");
    EXPECT_EQ(s, "xyz");
    FormatString(s, "%s-%03d", "n", 7);
    EXPECT_EQ(s, "n-007");
    // No cut at any buffer size.
    std::string longText(20000, 'q');
    // The result is the 20000 characters plus the two brackets.
    FormatString(s, "<%s>", longText.c_str());
    EXPECT_EQ(s.size(), 20002u);
}

} // namespace
