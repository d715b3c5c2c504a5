/*
 * Exercises the report log, the error check log and the memory, disk and version figures. Except
 * in the first test and the last, a cTempProject comes first: it supplies the folder in which
 * relative log names land and the report log that ReadLog returns. The log functions keep their
 * state for the whole process, so the test of a process without a log runs in a child, and the
 * error check log is switched off again once used.
 */
#include "common/Log.h"

#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

TEST(LogTest, ReportLogBeforeCreateWritesNothing)
{
    // A fresh process (the test re-runs alone) in which no report log was
    // created: ReportLog answers 0 and no file appears; a log that cannot
    // be created changes nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child would not reach the parent, so the checks are folded
    // into one flag and handed over as the exit code. The child works in an empty folder of its
    // own, where a stray log file would make is_empty false.
    EXPECT_EXIT(
        {
            namespace fs = std::filesystem;
            fs::path dir = fs::temp_directory_path() / ("zmb-nolog-" + std::to_string(::getpid()));
            fs::create_directories(dir);
            fs::current_path(dir);
            bool ok = ReportLogPath().empty() && CreateReportLog("") == 0 &&
                      CreateReportLog("/nonexistent-folder/x.txt") == 0 && ReportLog("line %d", 1) == 0 &&
                      ReportLogText("text") == 0 && fs::is_empty(dir);
            fs::current_path("/");
            fs::remove_all(dir);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LogTest, PercentIsWrittenAsItStandsAndEnvironmentIsReported)
{
    cTempProject project;
    ReportLog("App : ver %s", "441");
    ReportLogText("100% done");
    ReportLogEC("%s", "50%");
    ASSERT_EQ(ReportEnvironment(), 1);
    std::string log = project.ReadLog();
    // rfind with position 0 can match only at the start, so this also proves that nothing was
    // written before the line.
    EXPECT_EQ(log.rfind("App : ver 441\n", 0), 0u);
    EXPECT_NE(log.find("100% done\n"), std::string::npos);
    EXPECT_NE(log.find("50%\n"), std::string::npos);
    for (const char* key : {"OS : Linux", "CPU : ", "Mem Total : ", "Mem Free : ", "Vir Total : ",
                            "Vir Free : ", "HD Free : "})
        EXPECT_NE(log.find(key), std::string::npos) << key;
}

TEST(LogTest, StartUpWritesTheVersionLineThenTheEnvironment)
{
    cTempProject project;
    ASSERT_EQ(StartProgramLogs("Report_Game.txt", "EC_Game.txt"), 1);
    std::string log = cTempProject::ReadText(project.Root() / "Report_Game.txt");
    EXPECT_EQ(log.rfind("App : ver 441\nOS : ", 0), 0u) << log;
    EXPECT_NE(log.find("\nHD Free : "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "EC_Game.txt"));
}

TEST(LogTest, ErrorCheckLogIsOffUnlessEnabled)
{
    cTempProject project;
    InitECLog(0, "EC_Test.txt");
    EXPECT_EQ(ECLog("x"), 0);
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "EC_Test.txt"));
    // The leftover text must be gone after enabling: switching the log on starts the file afresh
    // instead of appending.
    cTempProject::WriteText(project.Root() / "EC_Test.txt", "old run\n");
    InitECLog(1, "EC_Test.txt");
    ECLog("first %");
    ECLogF("second %d", 2);
    EXPECT_EQ(cTempProject::ReadText(project.Root() / "EC_Test.txt"), "first %\nsecond 2\n");
    InitECLog(0, "EC_Test.txt");
}

TEST(LogTest, LinesFromManyThreadsNeverInterleave)
{
    cTempProject project;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // One digit for the thread and three for the line number keep each line equally long,
            // so torn or mixed lines show up as a wrong length or a total other than 4 * 200 =
            // 800.
            for (int i = 0; i < 200; ++i)
                ReportLog("thread %d line %03d ....................................", t, i);
        });
    for (auto& th : threads)
        th.join();
    std::istringstream in(project.ReadLog());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        EXPECT_EQ(line.size(), std::string("thread 0 line 000 ....................................").size());
    }
    EXPECT_EQ(n, 800);
}

TEST(LogTest, FiguresSaturate)
{
    MEMORYSTATUS m;
    GetMemoryStatus(&m);
    EXPECT_EQ(m.dwLength, 32u);
    EXPECT_GT(m.dwTotalPhys, 0u);
    EXPECT_LE(GetDiskFreeBytes(nullptr), 2147483647);
    EXPECT_TRUE(CheckWindowsVersion(6, 0));

    // Figures past 32 bits stop at 0xFFFFFFFF instead of wrapping.
    const uint64_t k64G = 64ull << 30, k16G = 16ull << 30, k5G = 5ull << 30;
    // The load comes from the 64-bit figures: (64 - 16) / 64 gives 75, where the capped ones would
    // give 0. Available virtual memory is 0xFFFFFFFF less the amount in use, and 0 once 5 GB are
    // used.
    struct cCase {
        uint64_t total, avail, virt;
        uint32_t totalPhys, availPhys, availVirtual, load;
    } const cases[] = {
        {k64G, k16G, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 75},
        {k64G + 5, 1024, k5G, 0xFFFFFFFFu, 1024u, 0u, 100},
        {1u << 30, 1u << 29, 1u << 20, 1u << 30, 1u << 29, 0xFFFFFFFFu - (1u << 20), 50},
    };
    for (const cCase& c : cases) {
        MemoryStatusFrom(&m, c.total, c.avail, c.virt);
        EXPECT_EQ(m.dwTotalPhys, c.totalPhys);
        EXPECT_EQ(m.dwAvailPhys, c.availPhys);
        EXPECT_EQ(m.dwAvailVirtual, c.availVirtual);
        EXPECT_EQ(m.dwMemoryLoad, c.load);
        EXPECT_EQ(m.dwTotalVirtual, 0xFFFFFFFFu);
    }
}

} // namespace
