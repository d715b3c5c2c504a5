#include "data/PathTable.h"

#include "common/MessageBox.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(PathTable, FixedEntriesByPosition)
{
    struct Case {
        int index;
        const char* path;
    };
    const Case cases[] = {
        {kPathData, "data\\"},
        {kPathDefault, "default\\"},
        {kPathOldStage, "data\\stg4\\old_ver\\"},
        {kPathEditConfig, "e_data\\EditConfig.dat"},
        {kPathDefaultStage, "data\\stg4\\Default.stg4_***"},
        {kPathAnimeSet, "data\\database\\AnimeSet.dat"},
        {kPathBmpCharaExcDefault, "default\\database\\Bmp_CharaExc.dat"},
        {kPathBgm, "data\\database\\Bgm.dat"},
        {kPathSystemDefault, "default\\System.dat"},
        {kPathStagePrefix, "data\\stg4\\c"},
        {kPathStorySlot, "user_data\\story\\Story"},
        {kPathKeyConfig, "user_data\\KeyConfig.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ProjectPath(c.index), c.path);
    }
    // Index 45 is the last entry, which makes 46 the first index that must give an empty path.
    EXPECT_EQ(kPathKeyConfig, 45);
    EXPECT_EQ(ProjectPath(46), "");
    EXPECT_EQ(ProjectPath(-1), "");
    // Every data\ file of a pair has its default\ twin right after it.
    for (int i = kPathPrjOption; i <= kPathSystem; i += 2) {
        SCOPED_TRACE(i);
        std::string data = g_szProjectPath[i];
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        ASSERT_EQ(data.rfind("data\\", 0), 0u);
        EXPECT_EQ(std::string(g_szProjectPath[i + 1]), "default\\" + data.substr(5));
    }
}

TEST(PathTable, ExtensionAndColourTables)
{
    EXPECT_STREQ(FileExt[kExtStage], "stg4");
    EXPECT_STREQ(FileExt[kExtRanking], "rkg");
    EXPECT_STREQ(FileExt[4], "");
    EXPECT_EQ(U8(ColorName[9]), "4色");
    EXPECT_EQ(ColorName[10], "");
}

// A project folder for the default-data copy; every box is answered by the
// scripted answers and logged.
class DefaultData : public ::testing::Test {
protected:
    // Scripted answers outlive the fixture unless they are cleared, and would then answer boxes in
    // a later test.
    ~DefaultData() override { SysSetMessageBoxAnswers(""); }

    // The tree covers text, binary content, nested folders and an empty folder, since a copy could
    // lose any of these separately.
    void MakeDefault()
    {
        cTempProject::WriteText(Root() / "default/System.dat", "system");
        // The length is given because a string built from the literal alone would end at its
        // leading zero byte.
        cTempProject::WriteText(Root() / "default/database/Anime.dat", std::string("\0\1\2", 3));
        cTempProject::WriteText(Root() / "default/stg4/Default.stg4_441", "stage");
        fs::create_directories(Root() / "default/empty");
    }
    const fs::path& Root() const { return m_Project.Root(); }
    // The box title appears in the log once the question has been shown, so finding it stands for
    // having been asked.
    bool Asked() const { return m_Project.ReadLog().find("デフォルトデータ作成の確認") != std::string::npos; }
    // Matches any name that starts with data, so a partly built folder under a longer name such as
    // data_tmp counts as well as data itself.
    bool LeftoverBesideData() const
    {
        for (auto& e : fs::directory_iterator(Root()))
            if (e.path().filename().string().rfind("data", 0) == 0)
                return true;
        return false;
    }

    cTempProject m_Project;
};

// Lists a folder as sorted pairs of relative path and content. Sorting is needed because directory
// iteration has no fixed order, and the folder marker makes empty folders count in the comparison.
std::vector<std::pair<std::string, std::string>> Tree(const fs::path& root)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        out.emplace_back(fs::relative(e.path(), root).string(),
                         e.is_directory() ? std::string("<dir>") : cTempProject::ReadText(e.path()));
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(DefaultData, ExistingDataIsKeptWithoutAQuestion)
{
    // No answer is scripted, because an existing data folder must settle the matter before a box
    // comes up.
    fs::create_directories(Root() / "data");
    EXPECT_TRUE(CreateDefaultData());
    EXPECT_FALSE(Asked());
}

TEST_F(DefaultData, NeitherFolderMeansFalseWithoutAQuestion)
{
    EXPECT_FALSE(CreateDefaultData());
    EXPECT_FALSE(Asked());
    EXPECT_FALSE(fs::exists(Root() / "data"));
}

TEST_F(DefaultData, RefusalCreatesNothing)
{
    MakeDefault();
    SysSetMessageBoxAnswers("no");
    EXPECT_FALSE(CreateDefaultData());
    EXPECT_TRUE(Asked());
    EXPECT_FALSE(LeftoverBesideData());
}

TEST_F(DefaultData, CopyMakesDataAnExactCopyOfDefault)
{
    MakeDefault();
    SysSetMessageBoxAnswers("yes");
    ASSERT_TRUE(CreateDefaultData());
    EXPECT_TRUE(Asked());
    EXPECT_EQ(Tree(Root() / "data"), Tree(Root() / "default"));
    EXPECT_TRUE(fs::is_directory(Root() / "data/empty"));
    // Nothing but data\ and default\ (and the log) is left in the project.
    int entries = 0;
    // Only folders are counted, so the log file does not disturb the expected two.
    for (auto& e : fs::directory_iterator(Root()))
        entries += e.is_directory() ? 1 : 0;
    EXPECT_EQ(entries, 2);
}

TEST_F(DefaultData, FailureInTheMiddleLeavesNoData)
{
    MakeDefault();
    // A file that cannot be copied, between files that can.
    cTempProject::WriteText(Root() / "default/database/Zz.dat", "late");
    // A FIFO is neither a regular file nor a folder, which makes the copy fail on it while its
    // neighbours are ordinary files.
    ASSERT_EQ(::mkfifo((Root() / "default/database/Mid.pipe").c_str(), 0600), 0);
    SysSetMessageBoxAnswers("yes");
    EXPECT_FALSE(CreateDefaultData());
    // The failed run must take back what it had already copied, under whatever name starting with
    // data it was building.
    EXPECT_FALSE(LeftoverBesideData());
    EXPECT_NE(m_Project.ReadLog().find("デフォルトデータの作成に失敗しました"), std::string::npos);
}

} // namespace
