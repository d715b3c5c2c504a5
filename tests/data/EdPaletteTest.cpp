#include "data/EdPalette.h"

#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class PaletteTest : public testing::Test {
protected:
    void TearDown() override { PrjOption = m_SavedOption; }

    cTempProject m_Project;
    cEdPrjOption m_SavedOption = PrjOption;
};

TEST_F(PaletteTest, SavingOneEntryPerKindWritesTheDefaultEntryOne)
{
    PrjOption.m_DefChara.m_strName = "hero";
    cEdPalette p;
    ASSERT_EQ(p.SaveFile("c.cplt4"), 1);
    cEdPalette back;
    ASSERT_EQ(back.LoadFile("c.cplt4"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    ASSERT_EQ(back.m_Block.size(), 2u);
    ASSERT_EQ(back.m_Chara.size(), 2u);
    ASSERT_EQ(back.m_Item.size(), 2u);
    EXPECT_EQ(back.m_Block[0].m_nGraphic, 0);
    EXPECT_EQ(back.m_Item[1].m_nGraphic, 1);
    EXPECT_EQ(back.m_Chara[1].m_strName, "hero");
}

TEST_F(PaletteTest, CommonPaletteLoadClearsFlagsAndEntryZero)
{
    cEdPalette p;
    p.Normalize();
    p.m_Block[0].m_strName = "junk";
    p.m_Block[0].m_nGraphic = 3;
    p.m_Chara[1].m_bbInherit.Fill(1);
    p.m_Chara[1].m_nInheritKind = 1;
    p.m_Chara[1].m_nInheritIndex = 1;
    ASSERT_EQ(p.SaveFile("c.cplt4"), 1);
    cEdPalette back;
    ASSERT_EQ(back.LoadFile("c.cplt4"), 1);
    EXPECT_EQ(back.m_Block[0].m_strName, "");
    EXPECT_EQ(back.m_Block[0].m_nGraphic, 0);
    EXPECT_EQ(back.m_Chara[1].m_bbInherit, cVector<int8_t>(37, 0));
    EXPECT_EQ(back.m_Chara[1].m_nInheritKind, 1);
}

TEST_F(PaletteTest, StagePaletteFileLacksTheTwoZeroCounts)
{
    cEdStage s;
    s.Normalize();
    s.m_PltBlock.resize(5);
    s.m_PltItem[1].m_strName = "key";
    ASSERT_EQ(s.SavePalette("p.plt4"), 1);
    cEdPalette common;
    common.m_Block = s.m_PltBlock;
    common.m_Chara = s.m_PltChara;
    common.m_Item = s.m_PltItem;
    ASSERT_EQ(common.SaveFile("c.cplt4"), 1);
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::file_size(m_Project.Root() / "p.plt4") + 8, fs::file_size(m_Project.Root() / "c.cplt4"));
}

TEST_F(PaletteTest, LoadPaletteReplacesThePaletteAndReinheritsCells)
{
    cEdStage src;
    src.m_PltBlock[0].m_strName = "not empty";
    src.m_PltBlock.resize(3);
    src.m_PltBlock[2].m_strName = "ice";
    src.m_PltBlock[2].m_nGraphic = 8;
    src.m_PltChara.clear();
    ASSERT_EQ(src.SavePalette("p.plt4"), 1);

    cEdStage s;
    cEdBlock& cell = s.m_Block[s.CellIndex(1, 1)];
    cell.m_nGraphic = 1;
    cell.m_nInheritKind = 2;
    cell.m_nInheritIndex = 2;
    cell.m_bbInherit[0] = 1;
    ASSERT_EQ(s.LoadPalette("p.plt4", false), 1);
    ASSERT_EQ(s.m_PltBlock.size(), 3u);
    EXPECT_EQ(s.m_PltBlock[0].m_strName, "");
    EXPECT_EQ(s.m_PltChara.size(), 2u);
    EXPECT_EQ(s.m_Block[s.CellIndex(1, 1)].m_strName, "ice");
}

TEST_F(PaletteTest, UnreadablePaletteFileKeepsTheCurrentPalette)
{
    cEdStage src;
    src.m_PltItem.resize(40);
    ASSERT_EQ(src.SavePalette("p.plt4"), 1);
    auto bytes = cTempProject::ReadBytes(m_Project.Root() / "p.plt4");
    bytes.resize(bytes.size() - 30);
    cTempProject::WriteBytes(m_Project.Root() / "cut.plt4", bytes);

    for (const char* name : {"missing.plt4", "cut.plt4"}) {
        SCOPED_TRACE(name);
        cEdStage s;
        s.Normalize();
        s.m_PltItem[1].m_strName = "mine";
        EXPECT_EQ(s.LoadPalette(name, false), 0);
        EXPECT_EQ(s.m_PltItem.size(), 2u);
        EXPECT_EQ(s.m_PltItem[1].m_strName, "mine");
    }
    EXPECT_NE(m_Project.ReadLog().find("MessageBox [エラー] ステージパレットファイル cut.plt4"), std::string::npos);
}

} // namespace

namespace later {

// Palette entries whose source is a later entry of the same palette keep
// it through every load: the sources are checked once the palette is whole.
TEST_F(PaletteTest, SourcesNamingALaterEntrySurviveEveryLoad)
{
    cEdStage src;
    src.m_PltBlock.resize(4);
    src.m_PltBlock[3].m_strName = "later";
    src.m_PltBlock[3].m_nGraphic = 9;
    src.m_PltBlock[1].m_nGraphic = 2;
    src.m_PltBlock[1].m_nInheritKind = 2;
    src.m_PltBlock[1].m_nInheritIndex = 3;
    src.m_PltBlock[1].m_bbInherit[0] = 1;
    ASSERT_EQ(src.SaveFile("s.stg4_441"), 1);
    ASSERT_EQ(src.SavePalette("s.plt4"), 1);

    cEdPalette common;
    common.m_Block.resize(4);
    common.m_Block[1].m_nInheritKind = 1;
    common.m_Block[1].m_nInheritIndex = 3;
    ASSERT_EQ(common.SaveFile("c.cplt4"), 1);

    struct cCase {
        const char* what;
        std::function<const cEdBlock&()> load;
        int kind;
        const char* name;
    };
    cEdStage fromStage, fromPalette;
    cEdPalette fromCommon;
    // The program points the common palette at the one it reads.
    cRecordContext ctx = RecordContext();
    ctx.Common = fromCommon.Entries();
    cRecordContextScope scope(ctx);
    const cCase cases[] = {
        {"stage file",
         [&]() -> const cEdBlock& {
             fromStage.LoadFile("s.stg4_441");
             return fromStage.m_PltBlock[1];
         },
         2, "later"},
        {"stage palette file",
         [&]() -> const cEdBlock& {
             fromPalette.LoadPalette("s.plt4", false);
             return fromPalette.m_PltBlock[1];
         },
         2, "later"},
        {"common palette",
         [&]() -> const cEdBlock& {
             fromCommon.LoadFile("c.cplt4");
             return fromCommon.m_Block[1];
         },
         1, ""},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.what);
        const cEdBlock& e = c.load();
        EXPECT_EQ(e.m_nInheritKind, c.kind);
        EXPECT_EQ(e.m_nInheritIndex, 3);
        EXPECT_EQ(e.m_strName, c.name);
    }
}

// A palette file that cannot be read leaves the palette as it was and says
// so once; it is no reason to end the program.
TEST_F(PaletteTest, AFailedPaletteLoadKeepsThePaletteAndAsksNothingToClose)
{
    cEdStage src;
    src.m_PltBlock.resize(5);
    ASSERT_EQ(src.SavePalette("p.plt4"), 1);
    auto bytes = cTempProject::ReadBytes(m_Project.Root() / "p.plt4");
    bytes.resize(bytes.size() / 2);
    cTempProject::WriteBytes(m_Project.Root() / "p.plt4", bytes);
    SysResetCloseRequests();
    cEdStage s;
    s.Normalize();
    s.m_PltBlock[1].m_strName = "mine";
    EXPECT_EQ(s.LoadPalette("p.plt4", false), 0);
    EXPECT_EQ(s.m_PltBlock.size(), 2u);
    EXPECT_EQ(s.m_PltBlock[1].m_strName, "mine");
    EXPECT_EQ(SysCloseRequestCount(), 0);
    std::string log = m_Project.ReadLog();
    EXPECT_EQ(log.find("MessageBox"), log.rfind("MessageBox")) << "one message";
}

TEST_F(PaletteTest, LinksToMissingStagePaletteEntriesAreDroppedWithALogLine)
{
    std::vector<cEdBlock> blocks(2);
    std::vector<cEdChara> charas(2);
    std::vector<cEdItem> items(2);
    cStagePaletteScope scope(cPaletteEntries{&blocks, &charas, &items});
    cEdBlock cells[2];
    for (cEdBlock& b : cells) {
        b.m_nInheritKind = 2;
        b.m_nInheritIndex = 7;
        b.Normalize();
        EXPECT_EQ(b.m_nInheritKind, 0);
    }
    cEdItem item;
    item.m_nInheritKind = 2;
    item.m_nInheritIndex = 9;
    item.ApplyInherit();
    EXPECT_EQ(item.m_nInheritKind, 0);
    cEdChara kept;
    kept.m_nInheritKind = 2;
    kept.m_nInheritIndex = 1;
    kept.Normalize();
    EXPECT_EQ(kept.m_nInheritKind, 2) << "an entry that exists stays linked";

    const std::string log = m_Project.ReadLog();
    const std::string seven = "ステージパレットのエントリ 7 はありません (エントリ数 2)";
    size_t at = log.find(seven);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(seven, at + 1), std::string::npos) << "two cells naming one entry log it once";
    EXPECT_NE(log.find("ステージパレットのエントリ 9 はありません"), std::string::npos) << log;
    EXPECT_EQ(log.find("エントリ 1 は"), std::string::npos) << log;
}

} // namespace later
