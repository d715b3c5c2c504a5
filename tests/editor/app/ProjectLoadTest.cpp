// Project loading on scratch copies of the sample project.
#include "common/BmpFile.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdWorldMap.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "data/StageServices.h"
#include "editor/app/StageDoc.h"
#include "editor/app/ProjectLoad.h"
#include "platform/system/HostPath.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Loads the project, its character bitmaps and its last stage from a scratch copy of the sample,
// which each test may damage as it likes. A test queues answers for the message boxes it expects,
// calls LoadProject, CreateBmpCharaExc or OpenLastStage, and then checks the globals, the files
// and the log, where the text of each box ends up. Files are named in two ways: with slashes for
// direct file access and with backslashes for paths stored in the data and shown in messages.
class ProjectLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", m_Prj.Root(), fs::copy_options::recursive);
        // No answers are queued at the start; a test that expects boxes sets its own before the
        // call that shows them.
        SysSetMessageBoxAnswers("");
        // The version gives the digits of the stage file extension, so the template stage is
        // looked for as Default.stg4_441.
        SetDataVersion(441, 0);
        RecordContext() = {&Database, CommonPalette.Entries(), Stage.PaletteEntries()};
    }
    void TearDown() override
    {
        // The record context is shared by the whole process and must not carry over into the next
        // test.
        RecordContext() = {};
        SysSetMessageBoxAnswers("");
    }
    std::string Log() const { return m_Prj.ReadLog(); }
    cTempProject m_Prj;
};

// An 8-bit sheet whose pixel (x, y) has the index x % 251.
void WriteSheet(const std::string& path, int w, int h)
{
    cBmpImage img;
    img.Create(w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = uint8_t(x % 251);
    // The folder has to exist before the file can be written.
    fs::create_directories(fs::path(path).parent_path());
    // A failed ASSERT in a helper leaves the helper only; the calling test goes on and fails later
    // on the absent file.
    ASSERT_EQ(WriteBmpFile(path, img), eBmpResult::Ok);
}

uint8_t Index(const cDibSurface& s, int x, int y)
{
    // Rows are Stride() bytes apart, which can be more than the width, so the width must not be
    // used to step from row to row. Works for 8-bit surfaces, one byte a pixel.
    return s.Bits8()[size_t(y) * size_t(s.Stride()) + size_t(x)];
}

TEST_F(ProjectLoadTest, TheSampleLoadsItsSheetsWithTheMirroredCopies)
{
    ASSERT_TRUE(LoadProject()) << Log();
    EXPECT_EQ(Log().find("MessageBox"), std::string::npos) << Log();
    EXPECT_EQ(GValInfo.size(), 256u);
    for (int slot : {1, 2, 3, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31})
        EXPECT_FALSE(GraphicSheets[size_t(slot)].IsEmpty()) << slot;
    EXPECT_TRUE(GraphicSheets[0].IsEmpty()) << "the default stage has no background image";
    // Slot 3 is slot 2 with each 32-pixel column strip mirrored.
    const cDibSurface& sheet = GraphicSheets[2];
    const cDibSurface& mirror = GraphicSheets[3];
    ASSERT_EQ(sheet.Width(), mirror.Width());
    // The columns include both edges of a strip, as a mirror across the whole sheet would go wrong
    // there. x = 40 lies in the strip from 32 to 63 and must match 32 + 31 - 8 = 55.
    for (int y : {0, 17, sheet.Height() - 1})
        for (int x : {0, 5, 31, 32, 40, sheet.Width() - 1})
            EXPECT_EQ(Index(mirror, x, y), Index(sheet, (x / 32) * 32 + 31 - x % 32, y)) << x << "," << y;
    // The block chooser is the block sheet.
    EXPECT_EQ(Index(GraphicSheets[27], 40, 40), Index(GraphicSheets[1], 40, 40));
    // Two images for each table entry, the bitmap and its mirrored copy.
    EXPECT_EQ(BmpCharaExcSheets.size(), 2 * Database.m_BmpCharaExc.size());
    // Loading the project opens no stage; that is left to OpenLastStage.
    EXPECT_EQ(StageDoc.m_bStageOpen, 0);
    EXPECT_EQ(StageDoc.m_strPath, "");
}

TEST_F(ProjectLoadTest, CharacterBitmapsGetAMirroredCopyByTheirCellWidth)
{
    // 192 pixels hold two cells of 96, so the test can tell mirroring within each cell from
    // mirroring the whole sheet.
    WriteSheet("bmp/chara_sp/Giant.bmp", 192, 32);
    WriteSheet("bmp/chara_sp/Small.bmp", 64, 32);
    cVector<cEdBmpCharaExc> table(3);
    table[0].m_strPath = "bmp\\chara_sp\\Small.bmp"; // entry 0 is never loaded
    table[1].m_strPath = "bmp\\chara_sp\\Giant.bmp";
    table[1].m_bGiant = 1;
    table[1].m_nGiantSize = 3;
    table[2].m_strPath = "bmp\\chara_sp\\Small.bmp";
    std::vector<std::unique_ptr<cDibSurface>> images;
    ASSERT_TRUE(CreateBmpCharaExc(images, table));
    ASSERT_EQ(images.size(), 6u);
    // Entry i owns images 2i and 2i + 1. The pair of entry 0 stays null, although its path names a
    // file that exists.
    EXPECT_FALSE(images[0] || images[1]);
    ASSERT_TRUE(images[2] && images[3] && images[4] && images[5]);
    EXPECT_EQ(Index(*images[2], 10, 5), 10);
    EXPECT_EQ(Index(*images[3], 10, 5), 95 - 10) << "96-pixel cells for a giant of size 3";
    // Pixel 96 is the first of the second cell and comes from that cell's last pixel, 191.
    // Mirrored over the whole sheet it would be 95.
    EXPECT_EQ(Index(*images[3], 96, 5), 191);
    // Without the giant flag the cell is 32 pixels wide, so pixel 10 comes from 21.
    EXPECT_EQ(Index(*images[5], 10, 5), 31 - 10);

    table[2].m_strPath = "bmp\\chara_sp\\Missing.bmp";
    // Two answers, because a bitmap that fails to load brings up two boxes, one from the image
    // loader and one from the table.
    SysSetMessageBoxAnswers("ok,ok");
    EXPECT_FALSE(CreateBmpCharaExc(images, table));
    EXPECT_NE(Log().find("bmp\\chara_sp\\Missing.bmp の読み込みに失敗！"), std::string::npos) << Log();
}

TEST_F(ProjectLoadTest, AnEmptyDataFolderIsFilledFromTheDefaults)
{
    fs::remove_all("data");
    // The empty folders are put back, so just the files in them are missing.
    fs::create_directories("data/database");
    fs::create_directories("data/stg4");
    ASSERT_TRUE(LoadProject()) << Log();
    for (int i : {kPathGValInfo, kPathSystem, kPathCommonPalette, kPathPrjOption, kPathWorldMap, kPathAnime})
        EXPECT_TRUE(fs::exists(ResolveStoredPath(ProjectPath(i)).value_or(""))) << ProjectPath(i);
    EXPECT_TRUE(fs::exists("data/stg4/Default.stg4_441")) << "the template stage, same version digits";
}

TEST_F(ProjectLoadTest, AnExistingTemplateStageOfAnyVersionIsKept)
{
    // A template of version 300 takes the place of the one of version 441. Its text is no stage at
    // all, so finding it unchanged afterwards shows that it was not written anew.
    fs::remove("data/stg4/Default.stg4_441");
    cTempProject::WriteText("data/stg4/Default.stg4_300", "old");
    ASSERT_TRUE(LoadProject()) << Log();
    EXPECT_FALSE(fs::exists("data/stg4/Default.stg4_441"));
    EXPECT_EQ(cTempProject::ReadText("data/stg4/Default.stg4_300"), "old");
}

TEST_F(ProjectLoadTest, ADamagedOrUnreadableDataFileIsNeverReplacedByTheDefault)
{
    // Cut System.dat short: it is read as far as it goes, kept as it is, and
    // a copy kept beside it.
    std::vector<unsigned char> bytes = cTempProject::ReadBytes("data/System.dat");
    // Half of the file is still there, so some of it can be read before the data ends.
    bytes.resize(bytes.size() / 2);
    cTempProject::WriteBytes("data/System.dat", bytes);
    // A folder where WorldMap.dat should be cannot be opened, and stays.
    fs::remove("data/WorldMap.dat");
    fs::create_directories("data/WorldMap.dat");
    ASSERT_TRUE(LoadProject()) << Log();
    // Compared with the shortened bytes: neither the default nor a completed record has been
    // written over them.
    EXPECT_EQ(cTempProject::ReadBytes("data/System.dat"), bytes);
    EXPECT_TRUE(fs::exists("data/System.dat.damaged"));
    // A default written here would need the folder gone first. The load reports the file in a
    // message and still succeeds.
    EXPECT_TRUE(fs::is_directory("data/WorldMap.dat"));
    EXPECT_NE(Log().find("data\\WorldMap.dat を読み込めません"), std::string::npos) << Log();
}

// szRemove is the path on the host, szBox the text of the message with the path in its stored
// form.
struct sFailCase {
    const char* szName;
    const char* szRemove;
    const char* szBox;
};

TEST_F(ProjectLoadTest, AMissingPaletteOrSheetFailsWithItsMessage)
{
    const sFailCase cases[] = {
        {"palette", "bmp/plt/Palette.bmp", "パレットの生成に失敗！\nbmp\\plt\\Palette.bmp が見つかりません！"},
        {"reference palette", "bmp/plt/Palette2.bmp",
         "パレットの生成に失敗！\nbmp\\plt\\Palette2.bmp が見つかりません！"},
        {"block sheet", "bmp/Block.bmp", "bmp\\Block.bmp が読み込めません！"},
        {"mark sheet", "bmp/Mark.bmp", "bmp\\Mark.bmp が読み込めません！"},
        {"character sheet of two slots", "bmp/Character1.bmp", "bmp\\Character1.bmp が読み込めません！"},
    };
    for (const sFailCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // Renamed and put back at the end of the pass, so that exactly one file is missing in each
        // case.
        fs::path saved = std::string(c.szRemove) + ".saved";
        fs::rename(c.szRemove, saved);
        // The log is emptied so that the search below finds boxes of this case only.
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        // More answers than the one box expected, so that a repeated box shows up in the log as a
        // second match.
        SysSetMessageBoxAnswers("ok,ok,ok");
        EXPECT_FALSE(LoadProject());
        const std::string box = std::string("MessageBox [エラー] ") + c.szBox;
        const std::string log = Log();
        size_t at = log.find(box);
        EXPECT_NE(at, std::string::npos) << log;
        // Searches again from just behind the first match. Character1.bmp serves two slots and
        // must still be reported once.
        EXPECT_EQ(log.find(box, at + 1), std::string::npos) << "the box is shown once: " << log;
        fs::rename(saved, c.szRemove);
    }
    // A background image that cannot be read is no failure.
    WorldMap.m_strBackImage = "bmp\\NoSuchBack.bmp";
    // The unreadable background may bring up a box, but LoadProject still returns true.
    SysSetMessageBoxAnswers("ok");
    Stage.m_BackLayer[0].m_strFile = "bmp\\NoSuchBack.bmp";
    EXPECT_TRUE(LoadProject()) << Log();
    WorldMap.m_strBackImage.clear();
    Stage.m_BackLayer[0].m_strFile.clear();
}

// nWidth is the width Stage must have afterwards; -1 stands for the width read from the sample
// stage itself.
struct sOpenCase {
    const char* szName;
    const char* szPath;
    bool bOpens;
    int nWidth;
};

// An empty path leaves a stage of width 20, and a file that is gone leaves an empty stage of width
// 32. In both cases StageDoc keeps no path, so a later save has no file to aim at.
TEST_F(ProjectLoadTest, TheLastStageOpensOrLeavesAnEmptyStage)
{
    const sOpenCase cases[] = {
        {"no stage named", "", false, 20},
        {"a stage that is gone", "data\\stg4\\Gone.stg4_441", false, 32},
        {"the sample stage", "data\\stg4\\c01-1.stg4_441", true, -1},
    };
    cEdStage sample;
    ASSERT_TRUE(sample.LoadFile("data\\stg4\\c01-1.stg4_441"));
    for (const sOpenCase& c : cases) {
        SCOPED_TRACE(c.szName);
        Stage.Init();
        // The old history is freed first, so HasUndo below can be true only if OpenLastStage
        // allocated a new one.
        StageDoc.FreeUndo();
        EXPECT_EQ(OpenLastStage(c.szPath), c.bOpens);
        EXPECT_EQ(StageDoc.m_bStageOpen, c.bOpens ? 1 : 0);
        EXPECT_EQ(StageDoc.m_strPath, c.bOpens ? c.szPath : "");
        EXPECT_EQ(Stage.m_nWidth, c.nWidth >= 0 ? c.nWidth : sample.m_nWidth);
        EXPECT_TRUE(StageDoc.HasUndo()) << "the undo history is allocated in every case";
        // The history must be laid out for the stage now loaded, or its rows would not match the
        // stage's.
        EXPECT_EQ(StageDoc.m_nUndoPitch, Stage.m_nPitch);
    }
}

// The last stage follows the open command's rules: a file that reads only in
// part (its trailer whole, one string length flipped) is refused and left as
// it is; one that only lost cells outside its grid opens, its copy kept.
TEST_F(ProjectLoadTest, ADamagedLastStageIsRefusedOrOpensWithItsCopy)
{
    const char* const kStage = "data\\stg4\\c01-1.stg4_441";
    const fs::path host = "data/stg4/c01-1.stg4_441";
    cEdStage sample;
    ASSERT_TRUE(sample.LoadFile(kStage));
    // A name that is easy to find in the saved bytes, which spares the test from knowing where the
    // name is stored.
    sample.m_strName = "stage-name-marker";
    ASSERT_TRUE(sample.SaveFile(kStage));
    auto bytes = cTempProject::ReadBytes(host);
    const std::string marker = "stage-name-marker";
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    // The length of a stored string is a 32-bit number directly in front of its text.
    const size_t lengthAt = size_t(at - bytes.begin()) - 4;
    // The top byte of a little-endian number, so flipping this bit adds 0x40000000 to the short
    // length.
    bytes[lengthAt + 3] ^= 0x40; // the name's length, far past the end
    cTempProject::WriteBytes(host, bytes);

    SysSetMessageBoxAnswers("ok");
    Stage.Init();
    EXPECT_FALSE(OpenLastStage(kStage));
    EXPECT_EQ(StageDoc.m_bStageOpen, 0);
    EXPECT_EQ(StageDoc.m_strPath, "");
    EXPECT_EQ(Stage.m_nWidth, 32) << "the empty stage, nothing of the damaged one";
    EXPECT_EQ(cTempProject::ReadBytes(host), bytes) << "the file is left as it was";
    EXPECT_NE(Log().find("MessageBox [エラー] ステージファイル data\\stg4\\c01-1.stg4_441 の読み込みに失敗しました！"),
              std::string::npos)
        << Log();

    // Only cells outside the grid lost: the stored width made one lower.
    sample.m_strName = "lost a column";
    // Saving the sample again replaces the damaged file with a whole one before the next kind of
    // damage.
    ASSERT_TRUE(sample.SaveFile(kStage));
    bytes = cTempProject::ReadBytes(host);
    int32_t width = 0;
    std::memcpy(&width, bytes.data() + 8, 4);
    // Confirms that the width really is at offset 8 before it is overwritten there.
    ASSERT_EQ(width, sample.m_nWidth);
    width = 0; // the rightmost column with a block is cut off
    for (int y = 0; y < sample.m_nHeight; ++y)
        for (int x = 0; x < sample.m_nWidth; ++x)
            if (sample.m_Block[size_t(sample.CellIndex(x, y))].m_nGraphic != 0)
                width = std::max(width, x);
    // `width` is now the index of the last column with a block but is stored as a count: a last
    // block in column 99 gives width 99, which keeps columns 0 to 98. A stage without blocks would
    // give 0 and prove nothing.
    ASSERT_GT(width, 0);
    std::memcpy(bytes.data() + 8, &width, 4);
    cTempProject::WriteBytes(host, bytes);
    SysSetMessageBoxAnswers("ok");
    EXPECT_TRUE(OpenLastStage(kStage)) << Log();
    EXPECT_EQ(Stage.m_strName, "lost a column");
    EXPECT_EQ(Stage.m_nWidth, width);
    // The copy holds the file as it was found, including the lowered width.
    EXPECT_EQ(cTempProject::ReadBytes("data/work/c01-1.stg4_441.damaged"), bytes) << "copied before it opened";
    Stage.Init();
}

// A last stage that lies outside the project, named absolutely or through a
// link, is not there: the missing file's box, an empty stage, no path a
// save would write to, and the file outside left alone.
TEST_F(ProjectLoadTest, ALastStageOutsideTheProjectIsNotThere)
{
    cOutsideFolder outside;
    const fs::path far = outside.Root() / "far.stg4_441";
    // A readable stage, so that it can be refused only for where it lies and not for what it
    // holds.
    fs::copy_file("data/stg4/c01-1.stg4_441", far);
    const std::vector<unsigned char> farBytes = cTempProject::ReadBytes(far);
    // One link to the file itself and one to its folder, as a link may stand anywhere in the path.
    fs::create_symlink(far, "data/stg4/link.stg4_441");
    fs::create_directory_symlink(outside.Root(), "data/stg4/away");
    const std::string absolute = far.string();
    struct sCase {
        const char* szName;
        std::string strPath;
    } cases[] = {
        {"an absolute path", absolute},
        {"a link to a file outside", "data\\stg4\\link.stg4_441"},
        {"through a link to a folder outside", "data\\stg4\\away\\far.stg4_441"},
        {"a stage that is gone, for the message", "data\\stg4\\Gone.stg4_441"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szName);
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        SysSetMessageBoxAnswers("ok");
        Stage.Init();
        // The file that is simply gone runs through the same checks as the last case, which pins
        // the outside files to the same message.
        EXPECT_FALSE(OpenLastStage(c.strPath));
        EXPECT_EQ(StageDoc.m_bStageOpen, 0);
        EXPECT_EQ(StageDoc.m_strPath, "") << "nothing for a save to write over";
        EXPECT_EQ(Stage.m_nWidth, 32);
        EXPECT_NE(Log().find("MessageBox [エラー] ステージファイル " + c.strPath + " の読み込みに失敗しました！"),
                  std::string::npos)
            << Log();
    }
    EXPECT_EQ(cTempProject::ReadBytes(far), farBytes);
    // Not even a copy of the kind kept for damaged stages may be made outside the project.
    EXPECT_FALSE(fs::exists(outside.Root() / "far.stg4_441.damaged"));
}

// A character bitmap the database names outside the project, absolutely or
// through a link, is not there: the loader's box and the table's, as for a
// missing file.
TEST_F(ProjectLoadTest, ACharacterBitmapOutsideTheProjectIsNotThere)
{
    cOutsideFolder outside;
    // A good bitmap of the same size as Near.bmp below, so the two differ only in their place.
    WriteSheet((outside.Root() / "Far.bmp").string(), 64, 32);
    fs::create_symlink(outside.Root() / "Far.bmp", "bmp/chara_sp/Link.bmp");
    fs::create_directory_symlink(outside.Root(), "bmp/chara_sp/away");
    WriteSheet("bmp/chara_sp/Near.bmp", 64, 32);
    const std::string absolute = (outside.Root() / "Far.bmp").string();
    for (const std::string& path : {absolute, std::string("bmp\\chara_sp\\Link.bmp"),
                                    std::string("bmp\\chara_sp\\away\\Far.bmp")}) {
        SCOPED_TRACE(path);
        cTempProject::WriteText(m_Prj.Root() / "Report_Test.txt", "");
        // Entry 0 is never loaded, so the path under test goes into entry 1.
        cVector<cEdBmpCharaExc> table(2);
        table[1].m_strPath = path;
        std::vector<std::unique_ptr<cDibSurface>> images;
        // Both boxes are expected: the loader's with the path as it was given, then the table's.
        SysSetMessageBoxAnswers("ok,ok");
        EXPECT_FALSE(CreateBmpCharaExc(images, table));
        EXPECT_NE(Log().find("MessageBox [エラー] " + path + " が読み込めません！"), std::string::npos) << Log();
        EXPECT_NE(Log().find(path + " の読み込みに失敗！"), std::string::npos) << Log();
    }
    cVector<cEdBmpCharaExc> table(2);
    table[1].m_strPath = "bmp\\chara_sp\\Near.bmp";
    std::vector<std::unique_ptr<cDibSurface>> images;
    // The counterpart to the refusals above: the same kind of bitmap inside the project loads.
    EXPECT_TRUE(CreateBmpCharaExc(images, table));
}

} // namespace
