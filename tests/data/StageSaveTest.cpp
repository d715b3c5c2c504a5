// Saving a stage over its file: what stays at the stage's path whatever
// happens during the save (a read-only file, a backup folder on another file
// system or one that cannot be written, a process killed at any moment).
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/StageLoad.h"
#include "data/StageServices.h"
#include "platform/system/HostFile.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kStage = "data\\stg4\\x.stg4_441";
const char* const kStageHost = "data/stg4/x.stg4_441";
const char* const kBackupHost = "data/work/x.stg4_441";

// A file's bytes in one read (a stage of megabytes, many times over).
std::vector<unsigned char> FileBytes(const char* path)
{
    std::vector<unsigned char> bytes;
    if (FILE* fp = std::fopen(path, "rb")) {
        std::fseek(fp, 0, SEEK_END);
        bytes.resize(size_t(std::max(0L, std::ftell(fp))));
        std::fseek(fp, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), fp));
        std::fclose(fp);
    }
    return bytes;
}

class StageSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories("data/stg4");
        fs::create_directories("data/work");
        SysSetMessageBoxAnswers("");
    }
    void TearDown() override
    {
        SetHostRenameHookForTest(nullptr);
        SysSetMessageBoxAnswers("");
        Stage.Init();
    }
    // A stage named `name` with block graphic g in every cell of its grid.
    static cEdStage Filled(const std::string& name, int g, int width = 20, int height = 15)
    {
        cEdStage s;
        s.m_strName = name;
        EXPECT_TRUE(s.SetSize(width, height, false, false));
        for (cEdBlock& b : s.m_Block)
            b.m_nGraphic = static_cast<int16_t>(g);
        return s;
    }
    // The name of the stage at its path, "" when it is not there whole.
    static std::string WholeStageName()
    {
        const auto bytes = cTempProject::ReadBytes(kStageHost);
        int32_t last = 0;
        if (bytes.size() < 8)
            return "";
        std::memcpy(&last, bytes.data() + bytes.size() - 4, 4);
        cEdStage s;
        if (last != kStageTrailer || !s.LoadFile(kStage) || LastLoadDamaged())
            return "";
        return s.m_strName;
    }
    size_t LogCount(const std::string& what) const
    {
        const std::string log = m_Prj.ReadLog();
        size_t n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    }
    cTempProject m_Prj;
};

TEST_F(StageSaveTest, AReadOnlyStageFileIsRefusedAndKeptWithItsMode)
{
    cEdStage old = Filled("old", 1);
    ASSERT_EQ(old.SaveFile(kStage), 1);
    ::chmod(kStageHost, 0444);
    const auto before = cTempProject::ReadBytes(kStageHost);
    cEdStage edited = Filled("edited", 2);
    EXPECT_EQ(SaveStageInPlace(edited, kStage), 0);
    EXPECT_EQ(cTempProject::ReadBytes(kStageHost), before);
    EXPECT_EQ(fs::status(kStageHost).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_TRUE(fs::is_empty("data/work"));
    EXPECT_TRUE(fs::is_empty("data/stg4/") || std::distance(fs::directory_iterator("data/stg4"), {}) == 1)
        << "no temporary left beside it";
    ::chmod(kStageHost, 0644);
}

// The copy in data\work\ is there at the instant the new file takes the
// stage's place, whether data\work\ lies on the stage's file system or not.
TEST_F(StageSaveTest, TheBackupIsMadeAcrossFileSystemsBeforeTheNewFileTakesThePlace)
{
    struct stat here {}, shm {};
    const bool realSecond = ::stat(".", &here) == 0 && ::stat("/dev/shm", &shm) == 0 && here.st_dev != shm.st_dev &&
                            ::access("/dev/shm", W_OK) == 0;
    const fs::path root = m_Prj.Root();
    for (int real = 0; real < 2; ++real) {
        if (real && !realSecond) {
            std::printf("no second file system at /dev/shm: only the EXDEV case ran\n");
            continue;
        }
        SCOPED_TRACE(real ? "data\\work\\ on a real second file system" : "renames into data\\work\\ fail with EXDEV");
        const fs::path far = real ? fs::path("/dev/shm") / ("zmbtest-work-" + std::to_string(::getpid())) : fs::path();
        if (real) {
            fs::remove_all("data/work");
            fs::create_directories(far);
            fs::create_directory_symlink(far, "data/work");
        }
        const std::string work = real ? far.string() : (root / "data/work").string();
        const std::string stage = (root / kStageHost).string();
        cEdStage old = Filled("old", 1);
        ASSERT_EQ(old.SaveFile(kStage), 1);
        const auto oldBytes = cTempProject::ReadBytes(kStageHost);
        bool sawBackup = false;
        SetHostRenameHookForTest([&](const std::string& from, const std::string& to) {
            auto inWork = [&](const std::string& p) { return p.rfind(work + "/", 0) == 0; };
            if (to == stage && !inWork(from))
                sawBackup = cTempProject::ReadBytes(work + "/x.stg4_441") == oldBytes;
            return !real && inWork(from) != inWork(to) ? EXDEV : 0;
        });
        cEdStage edited = Filled("edited", 2);
        EXPECT_EQ(SaveStageInPlace(edited, kStage), 1);
        EXPECT_TRUE(sawBackup) << "the old file was copied to data\\work\\ first";
        EXPECT_EQ(WholeStageName(), "edited");
        EXPECT_TRUE(fs::is_empty(work)) << "the copy goes once the save is done";
        EXPECT_EQ(LogCount("バックアップ"), 0u);

        // A stage cut short is restored from its copy on the other side.
        ASSERT_EQ(old.SaveFile("data\\work\\x.stg4_441"), 1);
        fs::resize_file(kStageHost, fs::file_size(kStageHost) - 100);
        EXPECT_EQ(CheckDamagedStage(kStage), 1);
        EXPECT_EQ(WholeStageName(), "old");
        EXPECT_FALSE(fs::exists(work + "/x.stg4_441"));
        SetHostRenameHookForTest(nullptr);
        if (real) {
            fs::remove("data/work");
            fs::remove_all(far);
            fs::create_directories("data/work");
        }
    }
}

TEST_F(StageSaveTest, WithoutAPlaceForTheBackupTheSaveGoesOnAndTheLogSaysSo)
{
    cEdStage old = Filled("old", 1);
    ASSERT_EQ(old.SaveFile(kStage), 1);
    fs::remove_all("data/work");
    cTempProject::WriteText("data/work", "a file where the folder belongs");
    cEdStage edited = Filled("edited", 2);
    EXPECT_EQ(SaveStageInPlace(edited, kStage), 1);
    EXPECT_EQ(WholeStageName(), "edited");
    EXPECT_EQ(LogCount("バックアップ data\\work\\x.stg4_441 を作れませんでした"), 1u) << m_Prj.ReadLog();
    const std::string log = m_Prj.ReadLog();
    size_t lines = 0;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        lines += log.substr(at, end - at).find("x.stg4_441") != std::string::npos;
    }
    EXPECT_EQ(lines, 1u) << "one line names the file: " << log;
}

// A save killed at any moment leaves the stage at its path, whole, old or
// new; what the killed process left beside it goes at the next start.
TEST_F(StageSaveTest, AKilledSaveAlwaysLeavesTheWholeStageAtItsPath)
{
    // About 5 MB on disk, as a large stage is; the bytes of each version as
    // a whole save writes them.
    cEdStage stages[2] = {Filled("first", 1, 500, 200), Filled("second", 2, 500, 200)};
    std::vector<unsigned char> whole[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(stages[i].SaveFile(kStage), 1);
        whole[i] = FileBytes(kStageHost);
    }
    ASSERT_GT(whole[0].size(), 4u << 20);
    // How long one save takes here, to kill inside it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(SaveStageInPlace(stages[0], kStage), 1);
    const auto saveUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", one save " << saveUs << " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, saveUs * 11 / 10);

    int kills = 0;
    for (int round = 0; round < 80 && kills < 24; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStageInPlace(stages[(round + 1) % 2], kStage);
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;
        const auto after = FileBytes(kStageHost);
        ASSERT_TRUE(after == whole[0] || after == whole[1])
            << "round " << round << ": " << after.size() << " bytes, neither the old stage nor the new";
        RemoveStaleTempFiles(m_Prj.Root().string());
        size_t others = 0;
        for (const auto& e : fs::recursive_directory_iterator("data"))
            others += e.is_regular_file() && e.path() != fs::path(kStageHost) && e.path() != fs::path(kBackupHost);
        EXPECT_EQ(others, 0u) << "round " << round << ": nothing else is left once the leftovers are removed";
    }
    EXPECT_GE(kills, 20) << "saves killed before they ended";
    EXPECT_EQ(WholeStageName().empty(), false) << "and it loads";
}

} // namespace
