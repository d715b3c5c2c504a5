/*
 * Checks the defaults of cEdSystem, its round trip through a file, and the way data saved by an
 * older version is brought up to today's layout. Some tests build a record, trim it with OldShape,
 * write it through SavedAt and read the bytes back with LoadBytes. Others spell the bytes out by
 * hand, so a mistake shared by writer and reader cannot cancel itself out. Results are compared
 * with literal values or with a freshly built cEdSystem. The data version and the record context
 * reach the code under test from outside the record, so helpers and scopes set them only for as
 * long as a step needs them.
 */
#include "data/EdSystem.h"

#include "data/EdDatabase.h"
#include "data/RecordContext.h"

#include "platform/system/Text.h"
#include "tests/support/RecordAssert.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes `sys` as a file of an older data version would hold it: the
// record's own declaration and vector list for that version.
Bytes SavedAt(cEdSystem& sys, int version)
{
    // SaveFile takes no version argument, so the global is switched for this one call and put back
    // before returning. Left changed, it would make later saves in the same process use the old
    // layout. Each call reuses the name System.dat, so its bytes are read back at once, before
    // another call replaces them.
    const int32_t saved = g_nDataVersion;
    g_nDataVersion = version;
    sys.SaveFile("System.dat");
    g_nDataVersion = saved;
    return cTempProject::ReadBytes("System.dat");
}

// Reads a record from memory and checks the damage flag against what the caller expects. The flag
// belongs to the open stream, so it has to be queried before CloseFile. The record starts with
// new-project defaults, which means a default value in the result does not by itself show that it
// was read.
cEdSystem LoadBytes(const Bytes& bytes, bool expectDamaged = false)
{
    cEdSystem sys;
    FILE* fp = OpenLoadMemory(bytes.data(), bytes.size(), "System.dat");
    EXPECT_NE(fp, nullptr);
    sys.Load(fp);
    EXPECT_EQ(RecIsDamaged(fp), expectDamaged);
    CloseFile(fp);
    return sys;
}

// Reduces a menu to its labels, passed through U8 so they can be compared with the literals in
// this source. The other members of an entry, such as m_bShow, are not covered by such a
// comparison.
std::vector<std::string> Texts(const cVector<cEdSysText>& menu)
{
    std::vector<std::string> out;
    for (const auto& e : menu)
        out.push_back(U8(e.m_strText));
    return out;
}

std::vector<std::string> Utf8(const cVector<std::string>& v)
{
    std::vector<std::string> out;
    for (const auto& s : v)
        out.push_back(U8(s));
    return out;
}

// The entries of `v` without the given positions (ascending).
template <class T>
cVector<T> Without(const cVector<T>& v, std::vector<size_t> drop)
{
    // Positions refer to the untouched `v`, not to the shrinking result: dropping 8 and 9 removes
    // the entries that are at 8 and 9 now. A position past the end matches nothing and is ignored.
    cVector<T> out;
    for (size_t i = 0; i < v.size(); ++i)
        if (std::find(drop.begin(), drop.end(), i) == drop.end())
            out.push_back(v[static_cast<long long>(i)]);
    return out;
}

// A new project's settings shaped as a file of `version` holds them: the
// entries that later versions inserted are left out.
cEdSystem OldShape(int version)
{
    // Only list lengths are shaped here; SavedAt decides which members and vectors are written.
    // The positions are those of today's 28 terms, so a file before 169 has 28 - 7 = 21 terms, one
    // before 181 has 24 and one before 193 has 26. The branches run from oldest to newest because
    // each later version lacks fewer entries. Use the same version number for both helpers, or the
    // list lengths will not match the layout.
    cEdSystem sys;
    std::vector<size_t> terms;
    if (version < 169)
        terms = {8, 9, 14, 15, 16, 22, 23};
    else if (version < 181)
        terms = {8, 9, 22, 23};
    else if (version < 193)
        terms = {22, 23};
    sys.m_Term = Without(sys.m_Term, terms);
    if (version < 169)
        sys.m_MapMenu = Without(sys.m_MapMenu, {1});
    if (version < 286)
        sys.m_IniItem = Without(sys.m_IniItem, {0});
    return sys;
}

// GoogleTest builds a new fixture for each test, so every test gets its own cTempProject. The
// tests save under plain relative names and fetch the result through cTempProject::ReadBytes.
class SystemTest : public ::testing::Test {
protected:
    cTempProject m_Project;
};

TEST_F(SystemTest, NewProjectDefaults)
{
    cEdSystem sys;
    EXPECT_EQ(Texts(sys.m_TitleMenu), (std::vector<std::string>{"はじめから", "つづきから", "チャレンジ", "フリー",
                                                                "リプレイ", "オプション", "しゅうりょう"}));
    EXPECT_EQ(Texts(sys.m_MapMenu), (std::vector<std::string>{"セーブ", "オートセーブ", "もどる", "タイトルへ"}));
    EXPECT_EQ(Texts(sys.m_OptionMenu), (std::vector<std::string>{"カラー", "BGM", "SE", "ランキング登録",
                                                                 "ランキング登録名", "もどる"}));
    for (const auto& e : sys.m_TitleMenu)
        EXPECT_EQ(e.m_bShow, 1);

    ASSERT_EQ(sys.m_StatusItem.size(), 5u);
    EXPECT_EQ(U8(sys.m_StatusItem[4].m_strText), "人");
    EXPECT_EQ(sys.m_StatusItem[4].m_nDigits, 2);
    EXPECT_EQ(sys.m_StatusItem[0].m_nDigits, 4);
    EXPECT_EQ(sys.m_StatusItem[2].m_bShowNumber, 1);

    EXPECT_EQ(sys.m_InfiniteLives, (cVector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(sys.m_InitLives, (cVector<int32_t>{5, 5, 5, 99}));
    EXPECT_EQ(sys.m_MenuBgmLoop, (cVector<char>{1, 1, 1, 1}));
    EXPECT_EQ(sys.m_SoundFile.size(), 17u);

    // Positions in this list have fixed meanings, and later insertions moved them: the entries at
    // 9 and 15 did not exist in a file of version 168.
    cVector<char> stock(25, 0);
    for (int i : {0, 1, 13, 14, 16, 17, 19, 20, 21})
        stock[i] = 1;
    EXPECT_EQ(sys.m_StockTarget, stock);

    ASSERT_EQ(sys.m_ModeRanking.size(), 4u);
    EXPECT_EQ(sys.m_ModeRanking[2].m_bOn, 1);
    EXPECT_EQ(sys.m_ModeRanking[2].m_bbItems, (cVector<char>{1, 1, 1, 1, 1}));
    EXPECT_EQ(sys.m_ModeRanking[3].m_bOn, 0);
    EXPECT_EQ(sys.m_ModeRanking[3].m_bbItems, (cVector<char>{0, 0, 0, 0, 0}));

    ASSERT_EQ(sys.m_Term.size(), 28u);
    EXPECT_EQ(U8(sys.m_Term[16]), "保存先が不明です！一度は「セーブ」して下さい！");
    EXPECT_EQ(U8(sys.m_Term[27]), "F3キーでランキングへ登録");

    const struct {
        const char* key;
        int kind, value;
    } ini[] = {{"Direct3D", 0, 1}, {"WindowMode", 0, 0}, {"Bpp", 0, 0},
               {"VSync", 0, 2},    {"ShowFps", 0, 1},    {"FreeStage", 1, 0}};
    ASSERT_EQ(sys.m_IniItem.size(), 6u);
    // The order matters as much as the content, since the upgrade of older files inserts Direct3D
    // at position 0 and expects the other five to follow in this order.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(ini[i].key);
        EXPECT_EQ(sys.m_IniItem[i].m_strKey, ini[i].key);
        EXPECT_EQ(sys.m_IniItem[i].m_nKind, ini[i].kind);
        EXPECT_EQ(sys.m_IniItem[i].m_nDefault, ini[i].value);
        EXPECT_EQ(sys.m_IniItem[i].m_strDefault, "");
    }

    EXPECT_EQ(sys.m_nFont, 60);
    EXPECT_EQ(U8(SystemFontNames[sys.m_nFont]), "ＭＳ Ｐゴシック");
    EXPECT_EQ(sys.m_n1UpScore, 100);
    EXPECT_EQ(sys.m_nWorldNum, 40);
    EXPECT_EQ(sys.m_bTestRestoreVars, 0);
    EXPECT_EQ(sys.m_bInvincibleEffect, 0);
}

TEST_F(SystemTest, LabelTablesEndWithEmptyText)
{
    // There are 122 names at 0 to 121, and the empty text at 122 closes the table. kSystemFontNum
    // must therefore not exceed 122, or the loop below would meet the empty entry.
    EXPECT_EQ(SystemFontNames[0], "System");
    EXPECT_EQ(SystemFontNames[121], "Sydnie");
    EXPECT_EQ(U8(SystemFontNames[86]), "HGｺﾞｼｯｸE");
    EXPECT_EQ(SystemFontNames[122], "");
    for (int i = 0; i < kSystemFontNum; ++i)
        EXPECT_FALSE(SystemFontNames[i].empty()) << i;
    EXPECT_EQ(U8(ColorModeNames[1]), "1677万色(24bit) カラーパレットなし");
    EXPECT_EQ(ColorModeNames[2], "");
}

TEST_F(SystemTest, NewProjectFileReadsBackEqualWithCurrentLayout)
{
    cEdSystem written;
    written.m_strTitle = SJ("テスト");
    ASSERT_EQ(written.SaveFile("data_System.dat"), 1);
    Bytes b = cTempProject::ReadBytes("data_System.dat");

    auto i32 = [&](size_t off) {
        int32_t v;
        std::memcpy(&v, &b[off], 4);
        return v;
    };
    // The file opens with the data version and the number of raw members.
    EXPECT_EQ(i32(0), 441);
    EXPECT_EQ(i32(4), 33);
    EXPECT_EQ(i32(8 + 16), 60); // font index, the fifth raw member
    // The 33 raw members are 30 integers and 3 colour bytes, so they take 30 * 4 + 3 = 123 bytes
    // and end at 8 + 123 = 131. There the number of strings follows, then at 135 the title's
    // length including its closing zero, and at 139 the title itself. Adding a raw member moves
    // these offsets.
    EXPECT_EQ(i32(131), 1);
    EXPECT_EQ(i32(135), static_cast<int32_t>(written.m_strTitle.size() + 1));
    EXPECT_EQ(i32(139 + static_cast<size_t>(i32(135))), 25); // stock target count

    cEdSystem read;
    // Spoils two members first, so that equality below can only come from values the load really
    // put in place and not from constructor defaults.
    read.m_Term.clear();
    read.m_nFont = 3;
    ASSERT_EQ(read.LoadFile("data_System.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_TRUE(RecordsEqual(written, read));

    // Writing again gives the same bytes.
    ASSERT_EQ(read.SaveFile("again.dat"), 1);
    EXPECT_EQ(cTempProject::ReadBytes("again.dat"), b);
}

TEST_F(SystemTest, Version168GetsAutoSaveEntriesAndAllLaterInsertions)
{
    cEdSystem old = OldShape(168);
    old.m_StockTarget.clear();
    // Distinct values 10 to 32 make every entry traceable, so a shift by one or a lost entry shows
    // up in the comparison.
    for (int i = 0; i < 23; ++i)
        old.m_StockTarget.push_back(static_cast<char>(10 + i));
    for (auto& item : old.m_StatusItem)
        item.m_bShowNumber = 0; // not stored before 204
    cEdSystem sys = LoadBytes(SavedAt(old, 168));

    const cEdSystem def;
    EXPECT_EQ(Texts(sys.m_MapMenu), Texts(def.m_MapMenu));
    EXPECT_EQ(sys.m_MapMenu[1].m_bShow, 1);
    ASSERT_EQ(sys.m_Term.size(), 28u);
    EXPECT_EQ(Utf8(sys.m_Term), Utf8(def.m_Term));
    EXPECT_EQ(U8(sys.m_Term[14]), "オートセーブＯＮ");
    EXPECT_EQ(U8(sys.m_Term[22]), "リトライ");
    EXPECT_EQ(U8(sys.m_Term[23]), "マップへ戻る");

    // 0 inserted at 14 (before 201), then at 9 (before 210); nothing lost.
    cVector<char> stock;
    for (int i = 0; i < 23; ++i)
        stock.push_back(static_cast<char>(10 + i));
    // The order of the two insertions matters. The second one pushes the first zero from 14 to 15,
    // giving 10 to 18, a zero at 9, 19 to 23, a zero at 15, then 24 to 32: 25 entries. Swapped,
    // the second zero would land at 14, in front of 23 instead of behind it.
    stock.Insert(14, 0);
    stock.Insert(9, 0);
    EXPECT_EQ(sys.m_StockTarget, stock);

    // An older file does not simply take the new-project values: a new project has {1, 1, 1, 1}
    // here, and its rankings, m_bTestRestoreVars and m_bInvincibleEffect differ as well. These
    // checks tell the upgrade values apart from untouched defaults.
    EXPECT_EQ(sys.m_InfiniteLives, (cVector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(sys.m_MenuBgmLoop, (cVector<char>{1, 1, 1, 1}));
    EXPECT_EQ(sys.m_ModeRanking[0].m_bbItems, (cVector<char>{1, 1, 1, 0, 0}));
    for (const auto& item : sys.m_StatusItem)
        EXPECT_EQ(item.m_bShowNumber, 1);
    ASSERT_EQ(sys.m_IniItem.size(), 6u);
    EXPECT_EQ(sys.m_IniItem[0].m_strKey, "Direct3D");
    EXPECT_EQ(sys.m_nFont, 60);
    EXPECT_EQ(sys.m_TransColor[1], 177);
    EXPECT_EQ(sys.m_b1UpOnClear, 1);
    EXPECT_EQ(sys.m_bDeathToWorldMap, 0);
    EXPECT_EQ(sys.m_bTestRestoreVars, 1);
    EXPECT_EQ(sys.m_bOldAutoScrollHoming, 1);
    EXPECT_EQ(sys.m_bStoryRetry, 0);
    EXPECT_EQ(sys.m_bInvincibleEffect, 1);
    EXPECT_EQ(sys.m_bColorAnime8, 1);
}

TEST_F(SystemTest, Version285IniItemsGetDirect3DInFront)
{
    cEdSystem old = OldShape(285);
    // The 3 must come back as 2, and at position 3 because Direct3D is put in front. The FreeStage
    // text set next moves from 4 to 5 in the same way.
    old.m_IniItem[2].m_nDefault = 3; // VSync, entry 3 after the insertion
    old.m_IniItem[4].m_strDefault = SJ("stg4\\面.stg4_285");
    old.m_nColorMode = 1;
    cEdSystem sys = LoadBytes(SavedAt(old, 285));

    ASSERT_EQ(sys.m_IniItem.size(), 6u);
    const char* keys[] = {"Direct3D", "WindowMode", "Bpp", "VSync", "ShowFps", "FreeStage"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sys.m_IniItem[i].m_strKey, keys[i]) << i;
    EXPECT_EQ(sys.m_IniItem[0].m_nKind, cEdSysTextPair::kInteger);
    EXPECT_EQ(sys.m_IniItem[0].m_nDefault, 1);
    EXPECT_EQ(sys.m_IniItem[3].m_nDefault, 2);
    EXPECT_EQ(U8(sys.m_IniItem[5].m_strDefault), "stg4\\面.stg4_285");
    EXPECT_EQ(sys.m_bColorAnime8, 0); // 24-bit colour format
    EXPECT_EQ(sys.m_bInvincibleEffect, 1);
}

TEST_F(SystemTest, Version186HasNoUnlimitedLivesVector)
{
    cEdSystem old = OldShape(186);
    // The pattern differs both from the {1, 1, 1, 0, 0} that version 168 gets and from the
    // new-project values, so it can only have come from the file.
    old.m_ModeRanking[1].m_bbItems = {1, 0, 1, 0, 1};
    old.m_InitLives = {3, 4, 5, 6};
    cEdSystem sys = LoadBytes(SavedAt(old, 186));
    EXPECT_EQ(sys.m_InfiniteLives, (cVector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(sys.m_InitLives, (cVector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(sys.m_ModeRanking[1].m_bbItems, (cVector<char>{1, 0, 1, 0, 1}));
    EXPECT_EQ(Utf8(sys.m_Term), Utf8(cEdSystem().m_Term));
}

// Versions 221 to 259 hold an integer after the auto-scroll switch that is
// read and dropped. Hand-made bytes, so a reader that forgot it fails.
TEST_F(SystemTest, Version230DropsTheExtraInteger)
{
    Bytes b;
    auto i32 = [&](int32_t v) {
        // Writes the lowest byte first, so 230 becomes E6 00 00 00. The cast to unsigned keeps the
        // shift well defined for negative values.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    i32(230);
    // The number of raw members includes the dropped one: 25 integers, 3 colour bytes, the
    // auto-scroll switch and the extra integer make 30.
    i32(30);
    // 1UpOnClear .. TestRestoreVars (24 ints), colour format
    const int32_t ints[] = {0, 777, 1, 1, 7, 1, 1, 0, 1, 0, 1, 1, 33, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1};
    for (int32_t v : ints)
        i32(v);
    b.insert(b.end(), {10, 20, 30});
    i32(1);          // auto-scroll behaviour of 2.12
    i32(0x5A5A5A5A); // the dropped integer
    i32(1);          // one string: the title
    // The length counts the closing zero, hence 3 for "AB".
    i32(3);
    b.insert(b.end(), {'A', 'B', 0});
    for (int i = 0; i < 13; ++i)
        i32(0); // every vector empty

    cEdSystem sys = LoadBytes(b);
    // LoadBytes has already checked the damage flag; the log is searched as well and printed if
    // the text turns up.
    EXPECT_EQ(m_Project.ReadLog().find("err V"), std::string::npos) << m_Project.ReadLog();
    EXPECT_EQ(sys.m_n1UpScore, 777);
    EXPECT_EQ(sys.m_nFont, 7);
    EXPECT_EQ(sys.m_nWorldNum, 33);
    EXPECT_EQ(sys.m_nColorMode, 1);
    EXPECT_EQ(sys.m_TransColor[0], 10);
    EXPECT_EQ(sys.m_TransColor[2], 30);
    EXPECT_EQ(sys.m_bOldAutoScrollHoming, 1);
    // The title comes right after the dropped integer, so a reader that kept its place wrongly
    // would take 0x5A5A5A5A for the number of strings.
    EXPECT_EQ(sys.m_strTitle, "AB");
    EXPECT_EQ(sys.m_bOldGiantFlyPos, 1);
    EXPECT_EQ(sys.m_bColorAnime8, 0);
    // Empty vectors are filled up to their fixed positions.
    EXPECT_EQ(sys.m_Term.size(), 28u);
    EXPECT_EQ(Texts(sys.m_TitleMenu), Texts(cEdSystem().m_TitleMenu));
    EXPECT_EQ(sys.m_InitLives, (cVector<int32_t>{5, 5, 5, 99}));
    ASSERT_EQ(sys.m_IniItem.size(), 6u);
    EXPECT_EQ(sys.m_IniItem[0].m_strKey, "Direct3D");
}

TEST_F(SystemTest, ShortVectorsAreFilledAndFontIsKeptInTable)
{
    // Written with the current version, so no upgrade step explains the result: what is tested is
    // the filling that every load needs. Entries present in the file stay, and each missing
    // position gets the default for that position, so {7} becomes {7, 5, 5, 99}.
    cEdSystem odd;
    odd.m_Term.resize(3);
    odd.m_Term[0] = SJ("せかい");
    odd.m_InitLives = {7};
    odd.m_ModeRanking.resize(2);
    odd.m_ModeRanking[1].m_bbItems = {0, 1};
    odd.m_StockTarget.resize(2);
    odd.m_StatusItem.resize(1);
    odd.m_SoundFile.clear();
    odd.m_MenuBgm.clear();
    odd.m_MenuBgmLoop = {0};
    odd.m_TitleMenu.resize(2);
    odd.m_MapMenu.clear();
    odd.m_OptionMenu.resize(5);
    odd.m_IniItem.resize(1);
    // 122 is the first index past the named fonts, where the table holds its closing empty text.
    odd.m_nFont = 122;
    cEdSystem sys = LoadBytes(SavedAt(odd, 441));

    const cEdSystem def;
    EXPECT_EQ(U8(sys.m_Term[0]), "せかい");
    EXPECT_EQ(Utf8(Without(sys.m_Term, {0})), Utf8(Without(def.m_Term, {0})));
    EXPECT_EQ(sys.m_InitLives, (cVector<int32_t>{7, 5, 5, 99}));
    ASSERT_EQ(sys.m_ModeRanking.size(), 4u);
    // Filling also reaches into the nested lists: the two stored values stay and three are added.
    EXPECT_EQ(sys.m_ModeRanking[1].m_bbItems, (cVector<char>{0, 1, 1, 1, 1}));
    EXPECT_EQ(sys.m_ModeRanking[3].m_bbItems.size(), 5u);
    EXPECT_EQ(sys.m_StockTarget.size(), 25u);
    EXPECT_EQ(sys.m_StatusItem.size(), 5u);
    EXPECT_EQ(sys.m_SoundFile.size(), 17u);
    EXPECT_EQ(sys.m_MenuBgm.size(), 4u);
    EXPECT_EQ(sys.m_MenuBgmLoop, (cVector<char>{0, 1, 1, 1}));
    EXPECT_EQ(Texts(sys.m_TitleMenu).size(), 7u);
    EXPECT_EQ(Texts(sys.m_MapMenu), Texts(def.m_MapMenu));
    EXPECT_EQ(sys.m_OptionMenu.size(), 6u);
    EXPECT_EQ(sys.m_IniItem.size(), 6u);
    EXPECT_EQ(sys.m_IniItem[5].m_strKey, "FreeStage");
    EXPECT_EQ(sys.m_nFont, 60);

    odd.m_nFont = -1;
    EXPECT_EQ(LoadBytes(SavedAt(odd, 441)).m_nFont, 60);
    // 121 is the last named font, so it is kept, while 122 and -1 fall back to 60.
    odd.m_nFont = 121;
    EXPECT_EQ(LoadBytes(SavedAt(odd, 441)).m_nFont, 121);
}

TEST_F(SystemTest, TruncatedFileKeepsFixedPositions)
{
    cEdSystem sys;
    Bytes full = SavedAt(sys, 441);
    // The cuts fall in different parts of the file: 2 splits the version number, 60 lies within
    // the raw members, and the last one lacks a single byte. Each must be reported as damaged and
    // still leave lists long enough for code that indexes fixed positions.
    for (size_t cut : {size_t(2), size_t(60), size_t(140), size_t(300), full.size() / 2, full.size() - 1}) {
        SCOPED_TRACE(cut);
        Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        cEdSystem r = LoadBytes(part, true);
        EXPECT_GE(r.m_Term.size(), 28u);
        EXPECT_GE(r.m_IniItem.size(), 6u);
        EXPECT_GE(r.m_ModeRanking.size(), 4u);
        for (const auto& m : r.m_ModeRanking)
            EXPECT_GE(m.m_bbItems.size(), 5u);
        EXPECT_GE(r.m_StockTarget.size(), 25u);
    }
}

TEST_F(SystemTest, MenuMusicPastTheDatabaseIsSavedAsNone)
{
    cEdDatabase db;
    // With three entries the usable indexes are 0 to 2, so 5 and 3 turn into 0 while 2 and 1 stay.
    // SaveFile corrects the record itself and not just the bytes, which is why `sys` is checked
    // after saving.
    db.m_Bgm.resize(3);
    cRecordContext ctx;
    ctx.lpDatabase = &db;
    cRecordContextScope scope(ctx);

    cEdSystem sys;
    sys.m_MenuBgm = {5, 2, 3, 1};
    ASSERT_EQ(sys.SaveFile("System.dat"), 1);
    EXPECT_EQ(sys.m_MenuBgm, (cVector<int32_t>{0, 2, 0, 1}));

    // A file written elsewhere is brought into the table when read.
    cRecordContext none;
    cEdSystem other;
    other.m_MenuBgm = {7, 7, 7, 7};
    {
        // The inner scope replaces the database context with an empty one, so no table limits the
        // 7s while saving. It ends before LoadFile, which therefore runs with the three-entry
        // table again.
        cRecordContextScope unknown(none);
        ASSERT_EQ(other.SaveFile("Other.dat"), 1);
    }
    cEdSystem read;
    ASSERT_EQ(read.LoadFile("Other.dat"), 1);
    EXPECT_EQ(read.m_MenuBgm, (cVector<int32_t>{0, 0, 0, 0}));
}

TEST_F(SystemTest, MenuMusicPastTheTableBecomesNone)
{
    cEdSystem sys;
    sys.m_MenuBgm = {5, 2, -1, 3};
    // The argument is the number of entries: index 2 is the last valid one, and both 3 and the
    // negative value become 0.
    sys.Normalize(3);
    EXPECT_EQ(sys.m_MenuBgm, (cVector<int32_t>{0, 2, 0, 0}));
}

TEST_F(SystemTest, ShiftUpKeepsSizeAndEntry)
{
    cVector<std::string> v = {"a", "b", "c", "d"};
    // Entries from the given position on move up by one, the last one drops out, and the position
    // itself keeps its old value for the caller to overwrite. At the last position nothing is left
    // to move, and a position past the end must not change the size.
    cEdSystem::ShiftUp(v, 1);
    EXPECT_EQ(v, (cVector<std::string>{"a", "b", "b", "c"}));
    cEdSystem::ShiftUp(v, 3);
    EXPECT_EQ(v, (cVector<std::string>{"a", "b", "b", "c"}));
    cEdSystem::ShiftUp(v, 9);
    EXPECT_EQ(v.size(), 4u);
}

} // namespace

namespace handwritten {

// A System.dat of version 185 written byte by byte from the file layout:
// the raw members a 185 file stores (in table order), the title, then the
// vectors of that version (no ranking, unlimited-lives or loop vectors).
struct cSystem185 {
    cFileBytes file{185};
    size_t nAfterInitLives = 0; // bytes up to the end of m_InitLives

    void Str(const std::string& s)
    {
        RecWriteString(file.File(), s);
    }
    cSystem185()
    {
        // 1UP at a clear, score per 1UP, pause hides, symbols, even pitch,
        // test flows, replay keys, title image, shared lives, worlds, all
        // worlds open, story high / total, challenge high / total.
        const int32_t raw[15] = {1, 1234, 0, 1, 1, 1, 0, 1, 0, 42, 0, 0, 1, 1, 7};
        file.Int(15);
        for (int32_t v : raw)
            file.Int(v);
        // A record is laid out as a count of raw members, the members, a count of strings, then
        // the strings. The entries of the vectors below repeat this pattern.
        file.Int(1);
        Str("Title185");
        file.Int(23); // stock switches before the insertions at 201 and 210
        for (int i = 0; i < 23; ++i)
            file.Char(static_cast<int8_t>(100 + i));
        file.Int(5); // status items: shown, symbol, digits; the label
        for (int i = 0; i < 5; ++i) {
            // Three integers (shown, symbol, digits), then one string. The number switch is
            // missing because it is not stored before 204; loading sets it to 1.
            file.Int(3).Int(1).Int(0).Int(i + 1).Int(1);
            Str("L" + std::to_string(i));
        }
        file.Int(4).Int(3).Int(4).Int(5).Int(6); // initial lives
        // Taken exactly between two vectors, so a test can cut the file with everything up to the
        // initial lives intact.
        nAfterInitLives = file.Bytes().size();
        file.Int(26); // terms before the insertions at 193
        for (int i = 0; i < 26; ++i)
            Str("t" + std::to_string(i));
        file.Int(17);
        for (int i = 0; i < 17; ++i)
            Str("s" + std::to_string(i));
        file.Int(4).Int(0).Int(1).Int(0).Int(1); // menu music
        auto texts = [&](int n, const char* prefix) {
            file.Int(n);
            for (int i = 0; i < n; ++i) {
                file.Int(1).Int(i % 2).Int(1);
                Str(prefix + std::to_string(i));
            }
        };
        texts(7, "title");
        texts(4, "map");
        texts(6, "opt");
        file.Int(5); // System.ini settings before Direct3D: kind, default; key, text
        for (int i = 0; i < 5; ++i) {
            // The third setting gets 3 instead of its index 2, because a plain 2 would read back
            // as 2 even if the conversion from 3 were gone.
            file.Int(2).Int(0).Int(i == 2 ? 3 : i).Int(2);
            Str("key" + std::to_string(i));
            Str("");
        }
    }
};

TEST_F(SystemTest, HandWrittenVersion185FileIsReadAndBroughtUpToDate)
{
    cSystem185 fixture;
    cEdSystem sys;
    // This LoadBytes fills a record passed in and returns whether the file was undamaged, unlike
    // the helper above that returns a new record.
    ASSERT_TRUE(LoadBytes(sys, fixture.file.Bytes()));
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(sys.m_strTitle, "Title185");
    EXPECT_EQ(sys.m_b1UpOnClear, 1);
    EXPECT_EQ(sys.m_n1UpScore, 1234);
    EXPECT_EQ(sys.m_bSymbolImage, 1);
    EXPECT_EQ(sys.m_bEvenPitch, 1);
    EXPECT_EQ(sys.m_bTitleImage, 1);
    EXPECT_EQ(sys.m_nWorldNum, 42);
    EXPECT_EQ(sys.m_bStoryTotalScore, 1);
    EXPECT_EQ(sys.m_bChallengeTotalScore, 7);
    // Members added later take the values an older file gets.
    EXPECT_EQ(sys.m_nFont, 60);
    EXPECT_EQ(sys.m_nColorMode, 0);
    EXPECT_EQ(sys.m_TransColor[1], 177);
    EXPECT_EQ(sys.m_bDeathToWorldMap, 0);
    EXPECT_EQ(sys.m_bStoryRestoreVars, 1);
    EXPECT_EQ(sys.m_bOldAutoScrollHoming, 1);

    std::vector<int> stock;
    for (char c : sys.m_StockTarget)
        stock.push_back(static_cast<unsigned char>(c));
    std::vector<int> expect;
    for (int i = 0; i < 9; ++i)
        expect.push_back(100 + i);
    expect.push_back(0); // inserted at 9 (210)
    for (int i = 9; i < 14; ++i)
        expect.push_back(100 + i);
    expect.push_back(0); // inserted at 14 (201)
    for (int i = 14; i < 23; ++i)
        expect.push_back(100 + i);
    EXPECT_EQ(stock, expect);

    ASSERT_EQ(sys.m_StatusItem.size(), 5u);
    EXPECT_EQ(sys.m_StatusItem[2].m_nDigits, 3);
    EXPECT_EQ(sys.m_StatusItem[2].m_strText, "L2");
    EXPECT_EQ(sys.m_StatusItem[2].m_bShowNumber, 1);
    EXPECT_EQ(sys.m_InitLives, (cVector<int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(sys.m_InfiniteLives, (cVector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(sys.m_MenuBgmLoop.size(), 4u);
    ASSERT_EQ(sys.m_Term.size(), 28u);
    // The insertions at 22 and 23 leave t21 in place and push t22 to 24, which puts the last
    // stored term, t25, at 27.
    EXPECT_EQ(sys.m_Term[21], "t21");
    EXPECT_EQ(sys.m_Term[22], SJ("リトライ"));
    EXPECT_EQ(sys.m_Term[23], SJ("マップへ戻る"));
    EXPECT_EQ(sys.m_Term[27], "t25");
    EXPECT_EQ(sys.m_SoundFile[16], "s16");
    EXPECT_EQ(sys.m_TitleMenu[6].m_strText, "title6");
    EXPECT_EQ(sys.m_MapMenu[3].m_strText, "map3");
    ASSERT_EQ(sys.m_IniItem.size(), 6u);
    EXPECT_EQ(sys.m_IniItem[0].m_strKey, "Direct3D");
    EXPECT_EQ(sys.m_IniItem[1].m_strKey, "key0");
    EXPECT_EQ(sys.m_IniItem[3].m_nDefault, 2) << "a vertical-sync default of 3 becomes 2";
    EXPECT_EQ(sys.m_IniItem[5].m_strKey, "key4");
}

// The same file damaged right after the initial lives: the vectors after
// the damage were never read, so no fix-up may shift them; they keep the
// values they had, in today's positions.
TEST_F(SystemTest, FixUpsLeaveVectorsThatDamageKeptFromBeingRead)
{
    cSystem185 fixture;
    RecBytes bytes = fixture.file.Bytes();
    // Two more bytes leave the count of the terms half present, so reading fails at the first
    // vector after the initial lives.
    bytes.resize(fixture.nAfterInitLives + 2);
    cEdSystem sys;
    EXPECT_FALSE(LoadBytes(sys, bytes)) << "the file counts as damaged";
    const cEdSystem fresh;
    // The record already held today's 28 terms and 6 settings before the load. Inserting into them
    // again would push correct entries out of their positions.
    EXPECT_EQ(sys.m_Term, fresh.m_Term);
    EXPECT_EQ(sys.m_IniItem, fresh.m_IniItem);
    EXPECT_EQ(sys.m_MapMenu, fresh.m_MapMenu);
    EXPECT_EQ(sys.m_StockTarget[9], 0) << "what was read is still brought up to date";
    // 109 was stored at position 9 and moved up when the zero was inserted there.
    EXPECT_EQ(sys.m_StockTarget[10], 109);
}

} // namespace handwritten
