/*
 * Exercises loading a stage file into the global Stage and saving one in place, using files on
 * disk in a temporary project. The tests write stages through cEdStage, damage or patch the stored
 * bytes where needed, call LoadStageFile, CheckDamagedStage or SaveStageInPlace, and check the
 * return value, Stage, the files left behind and the message boxes written to the log. Stage, the
 * message box answers, the thread's message queue and the load pump outlive a single test, so the
 * fixture or the test itself resets them. The second half adds patched headers, quits in the
 * middle of a load, throwing loaders and failing writes, and checks that the file lock and record
 * context are free afterwards.
 */
#include "data/StageLoad.h"

#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/StageServices.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A project with data\stg4\ and data\work\; Stage reset before and after.
class StageLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_Project.Root() / "data" / "stg4");
        fs::create_directories(m_Project.Root() / "data" / "work");
        Stage.Init();
        // A marker: a refused load must leave this name in place, which the failure tests check.
        Stage.m_strName = "previous";
        SysSetMessageBoxAnswers("");
    }
    void TearDown() override
    {
        Stage.Init();
        SysSetMessageBoxAnswers("");
        SYSMSG msg;
        // Removes whatever a test left in this thread's queue; a leftover WM_QUIT would end the
        // first load of the next test.
        while (SysPeekMessage(&msg, true)) {
        }
    }

    fs::path Host(const std::string& rel) const { return m_Project.Root() / rel; }

    // Takes a forward-slash path, so the same constant serves here and in Host(). The ASSERTs
    // return only from this helper: after a failure the test itself goes on, with the failure
    // recorded.
    void WriteStage(const std::string& name, const std::string& path, int width = 20)
    {
        cEdStage s;
        s.m_strName = name;
        ASSERT_TRUE(s.SetSize(width, 15, false, false));
        std::string stored = path;
        for (char& c : stored)
            if (c == '/')
                c = '\\';
        ASSERT_EQ(s.SaveFile(stored), 1);
    }

    // The stage file cut short: a write that never finished.
    void CutShort(const std::string& path)
    {
        auto b = cTempProject::ReadBytes(Host(path));
        // Takes off the 4-byte trailer at the end and 96 bytes before it. The file must hold at
        // least 100 bytes, since the size is unsigned and would wrap.
        b.resize(b.size() - 100);
        cTempProject::WriteBytes(Host(path), b);
    }

    std::string Log() const { return m_Project.ReadLog(); }

    cTempProject m_Project;
};

// The stage functions get the backslash path, the filesystem checks the forward-slash one; both
// name the same file. The backup is where StageBackupPath puts the copy of this stage.
const char* const kStage = "data\\stg4\\x.stg4_441";
const char* const kStageHost = "data/stg4/x.stg4_441";
const char* const kBackupHost = "data/work/x.stg4_441";

TEST_F(StageLoadTest, LoadsIntoStageAndFillsTheSettingsTarget)
{
    // 40 differs from the helper's default of 20, so the width checks below cannot pass by
    // accident.
    WriteStage("castle", kStageHost, 40);
    cEdStage target;
    ASSERT_EQ(LoadStageFile(kStage, 0, &target), 1);
    EXPECT_EQ(Stage.m_strName, "castle");
    EXPECT_EQ(Stage.m_nWidth, 40);
    EXPECT_EQ(Stage.m_strLoadPath, kStage);
    EXPECT_EQ(Stage.m_bLoadOk, 1);
    EXPECT_EQ(target.m_nWidth, 40);
    EXPECT_EQ(target.m_strName, "castle");
    // A fresh cEdStage already has a block grid (WriteStageWithADroppedCell writes into one), so
    // an empty one here means the load cleared it: the target receives settings, not cells.
    EXPECT_TRUE(target.m_Block.empty());
    EXPECT_TRUE(target.m_PltBlock.empty());
}

TEST_F(StageLoadTest, CutShortFileIsRestoredFromItsCopy)
{
    // The two names tell which bytes were loaded: "old content" can only have come from the copy.
    WriteStage("old content", kBackupHost);
    WriteStage("new content", kStageHost);
    CutShort(kStageHost);
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "old content");
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
    EXPECT_NE(Log().find("MessageBox [ファイルの復旧] 破損ファイル data\\stg4\\x.stg4_441 を復旧しました！"),
              std::string::npos);
}

TEST_F(StageLoadTest, CompleteFileIsLeftAlone)
{
    WriteStage("whole", kStageHost);
    WriteStage("stale copy", kBackupHost);
    auto before = cTempProject::ReadBytes(Host(kStageHost));
    // A whole stage wins over an existing copy: 1 is returned, neither file changes and no message
    // box appears.
    EXPECT_EQ(CheckDamagedStage(kStage), 1);
    EXPECT_EQ(cTempProject::ReadBytes(Host(kStageHost)), before);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
    EXPECT_EQ(Log().find("MessageBox"), std::string::npos);
}

TEST_F(StageLoadTest, DamagedFileWithoutCopyIsRefusedAndKept)
{
    WriteStage("new content", kStageHost);
    CutShort(kStageHost);
    auto before = cTempProject::ReadBytes(Host(kStageHost));
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    // Refusing must not alter the damaged file, which is the sole remaining version of the stage
    // here.
    EXPECT_EQ(cTempProject::ReadBytes(Host(kStageHost)), before);
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\x.stg4_441 が破損しています！"), std::string::npos);
}

TEST_F(StageLoadTest, FilesBeforeVersion174AreNotChecked)
{
    WriteStage("older", kStageHost);
    auto b = cTempProject::ReadBytes(Host(kStageHost));
    // One below the first version that is checked. The version is the first int32 of the file.
    int32_t v = 173;
    std::memcpy(b.data(), &v, 4);
    // Drops the trailer, so a check that ignored the version would find damage and use the copy.
    b.resize(b.size() - 4);
    cTempProject::WriteBytes(Host(kStageHost), b);
    WriteStage("copy", kBackupHost);
    EXPECT_EQ(CheckDamagedStage(kStage), 1);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
}

TEST_F(StageLoadTest, MissingFileWithACopyIsOfferedForRestore)
{
    WriteStage("saved before the crash", kBackupHost);
    // Declining the restore makes the load fail and keeps the copy, so the second attempt below
    // can still use it.
    SysSetMessageBoxAnswers("no");
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_TRUE(fs::exists(Host(kBackupHost)));
    EXPECT_EQ(Stage.m_strName, "previous");

    SysSetMessageBoxAnswers("yes");
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "saved before the crash");
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
}

TEST_F(StageLoadTest, UnreadableStageKeepsThePreviousStage)
{
    WriteStage("fine", kStageHost);
    auto b = cTempProject::ReadBytes(Host(kStageHost));
    // Beyond the largest width, 512, while the trailer stays intact. The load therefore fails with
    // the reading error rather than the message for a damaged file.
    int32_t width = 4096;
    std::memcpy(b.data() + 8, &width, 4);
    cTempProject::WriteBytes(Host(kStageHost), b);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    EXPECT_NE(Log().find("ステージファイル data\\stg4\\x.stg4_441 の読み込みに失敗しました！"), std::string::npos);
    EXPECT_EQ(LoadStageFile("data\\stg4\\none.stg4_441", 0, nullptr), 0);
}

TEST_F(StageLoadTest, NewestVersionIsChosen)
{
    WriteStage("v439", "data/stg4/y.stg4_439");
    WriteStage("v441", "data/stg4/y.stg4_441");
    // A higher number under another base name; it must not be chosen for y.
    WriteStage("other", "data/stg4/z.stg4_999");
    // With 1 as the second argument the path gives the name, not the version: 439 is asked for and
    // 441 is loaded.
    ASSERT_EQ(LoadStageFile("data\\stg4\\y.stg4_439", 1, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "v441");
    EXPECT_EQ(Stage.m_bLoadNewest, 1);

    // When no version of the name exists, the result is 0 without a message box.
    EXPECT_EQ(LoadStageFile("data\\stg4\\w.stg4_441", 1, nullptr), 0);
    EXPECT_EQ(Log().find("MessageBox"), std::string::npos);
}

TEST_F(StageLoadTest, QuitDuringTheLoadEndsItAndStaysPending)
{
    // Large enough that the loading thread is still reading when the
    // caller first serves its queue.
    cEdStage big;
    ASSERT_TRUE(big.SetSize(256, 256, false, false));
    for (cEdBlock& b : big.m_Block)
        b.m_nGraphic = 1;
    ASSERT_EQ(big.SaveFile(kStage), 1);
    // Posted ahead of the quit, so the load takes it from the queue first and drops it.
    SysPostThreadMessage(SysCurrentThreadId(), WM_USER, 0, 0);
    SysPostThreadMessage(SysCurrentThreadId(), WM_QUIT, 7, 0);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
    EXPECT_FALSE(thLoad.IsRunning());
    SYSMSG msg;
    // The quit must be in the queue again, with its exit code 7, so that the caller's own message
    // loop still sees it.
    ASSERT_TRUE(SysPeekMessage(&msg, true));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(SysPeekMessage(&msg, true)); // the other message was dropped
}

TEST_F(StageLoadTest, InstalledPumpServesTheCallerWhileLoading)
{
    WriteStage("pumped", kStageHost);
    // The pump runs on the calling thread while the loader works: true lets the load go on, false
    // ends it as a quit does.
    auto prev = SetStageLoadPump([] { return true; });
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "pumped");
    SetStageLoadPump([] { return false; });
    // The large stage keeps the loader busy long enough for the pump to be asked before the load
    // is done.
    cEdStage big;
    ASSERT_TRUE(big.SetSize(256, 256, false, false));
    for (cEdBlock& b : big.m_Block)
        b.m_nGraphic = 1;
    ASSERT_EQ(big.SaveFile(kStage), 1);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "pumped");
    SetStageLoadPump(prev);
}

TEST_F(StageLoadTest, SaveInPlaceMovesWritesAndDeletes)
{
    WriteStage("first", kStageHost);
    cEdStage s;
    s.m_strName = "second";
    ASSERT_EQ(SaveStageInPlace(s, kStage), 1);
    // The old file's copy is gone once the save has succeeded.
    EXPECT_FALSE(fs::exists(Host(kBackupHost)));
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "second");
    EXPECT_EQ(StageBackupPath(kStage), "data\\work\\x.stg4_441");
}

} // namespace

namespace damage {

using namespace std::chrono_literals;

// Patches one int32 of a stored file.
void PatchInt(const fs::path& p, size_t offset, int32_t v)
{
    // Overwrites 4 bytes and keeps the file's size; offset + 4 must not pass its end.
    auto b = cTempProject::ReadBytes(p);
    std::memcpy(b.data() + offset, &v, 4);
    cTempProject::WriteBytes(p, b);
}

// Offsets of the stored width and height (after the version and the count).
constexpr size_t kWidthAt = 8;
// The width takes bytes 8 to 11, and another 8 bytes lie between it and the height.
constexpr size_t kHeightAt = 20;

// True when another thread can open the (existing) record file within a few
// seconds (the record-file lock is free). The thread is detached so that a lock left held
// fails the test instead of hanging it.
bool LockIsFree(const std::string& path)
{
    // Shared with the detached thread, which may outlive this call when the lock is held; a
    // promise on the stack would be gone by then.
    auto done = std::make_shared<std::promise<int>>();
    auto result = done->get_future();
    std::thread([done, path] {
        cRecordFile probe(path, cRecordFile::eMode::Load);
        done->set_value(probe ? 1 : 0);
    }).detach();
    // get() is reached only once the result is ready, so it cannot block.
    return result.wait_for(5s) == std::future_status::ready && result.get() == 1;
}

// A stage with blocks at (1, 0) and (3, 2) whose stored width is then
// lowered to 2: the second block lies outside the 2-cell-wide grid.
void WriteStageWithADroppedCell(const fs::path& host, const std::string& stored)
{
    cEdStage s;
    s.m_strName = "lost a cell";
    // With the width patched to 2, columns 0 and 1 remain: x = 3 is dropped and x = 1 is kept,
    // which gives one dropped cell.
    s.m_Block[s.CellIndex(3, 2)].m_nGraphic = 4;
    s.m_Block[s.CellIndex(1, 0)].m_nGraphic = 5;
    ASSERT_EQ(s.SaveFile(stored), 1);
    PatchInt(host, kWidthAt, 2);
}

TEST_F(StageLoadTest, DroppedCellsOpenWithAWarningAndAKeptCopy)
{
    WriteStageWithADroppedCell(Host(kStageHost), kStage);
    auto original = cTempProject::ReadBytes(Host(kStageHost));
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "lost a cell");
    EXPECT_EQ(Stage.m_nWidth, 2);
    EXPECT_EQ(Stage.m_nDroppedCells, 1);
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(1, 0)].m_nGraphic, 5);
    EXPECT_EQ(cTempProject::ReadBytes(Host("data/work/x.stg4_441.damaged")), original);
    EXPECT_FALSE(fs::exists(Host("data/stg4/x.stg4_441.damaged")));
    std::string log = Log();
    EXPECT_NE(log.find("MessageBox [ステージの読み込み] ステージファイル data\\stg4\\x.stg4_441 の 1 個のセル"),
              std::string::npos)
        << log;
}

TEST_F(StageLoadTest, DroppedCellsWithOtherDamageAreStillRefused)
{
    WriteStageWithADroppedCell(Host(kStageHost), kStage);
    // The background-layer count (the first thing after the layers) made
    // impossible: the reading ends there, short of the trailer.
    cEdStage fresh;
    {
        // Saves the same two vectors from a fresh stage, just to measure how many bytes they take
        // at the end of a stage file. This holds because the stage under test left both at their
        // defaults.
        cRecordFile tail("tail.bin", cRecordFile::eMode::Save);
        ASSERT_TRUE(tail);
        cSerializable::SaveVector(fresh.m_BackLayer, tail.get());
        cSerializable::SaveVector(fresh.m_ValInfo, tail.get());
        ASSERT_TRUE(tail.Close());
    }
    size_t tailBytes = fs::file_size(Host("tail.bin")) - 4;
    // Counts back from the end: 4 bytes of trailer, then both vectors. If they took 16 bytes, the
    // layer count would start 20 bytes before the end.
    size_t at = fs::file_size(Host(kStageHost)) - 4 - tailBytes;
    PatchInt(Host(kStageHost), at, 0x7fffffff);
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    EXPECT_EQ(Stage.m_strName, "previous");
}

TEST_F(StageLoadTest, ANewerVersionIsReadLoggedAndReported)
{
    WriteStage("from the future", kStageHost);
    PatchInt(Host(kStageHost), 0, 450);
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    EXPECT_EQ(Stage.m_strName, "from the future");
    EXPECT_EQ(Stage.m_nLoadVersion, 450);
    EXPECT_TRUE(LastLoadNewer());
    EXPECT_NE(Log().find("data\\stg4\\x.stg4_441 は新しいバージョン 450"), std::string::npos) << Log();
    WriteStage("current", kStageHost);
    ASSERT_EQ(LoadStageFile(kStage, 0, nullptr), 1);
    // The flag describes the latest load only, so loading a current file clears it.
    EXPECT_FALSE(LastLoadNewer());
    EXPECT_EQ(Stage.m_nLoadVersion, kDataVersion);
}

// A stage that claims the largest size with hardly any bytes: the quit
// arrives while the loading thread builds its grids, and the load stops
// there, with the lock and the record context free when the call returns.
TEST_F(StageLoadTest, QuitInTheMiddleOfALargeLoadWaitsForTheLoader)
{
    WriteStage("claims 512 x 512", kStageHost);
    PatchInt(Host(kStageHost), kWidthAt, 512);
    PatchInt(Host(kStageHost), kHeightAt, 512);
    cVector<cEdBlock> mine;
    cPaletteEntries callers{&mine, nullptr, nullptr};
    // Installs the test's own record context, so that a pointer other than &mine shows the loader
    // has put its own in place.
    cStagePaletteScope set(callers);
    bool sawLoader = false;
    auto prev = SetStageLoadPump([&] {
        // Stops the load at the first sight of the loader's context, which places the quit inside
        // the load instead of before it.
        if (RecordContext().Stage.lpBlock != &mine) {
            sawLoader = true;
            return false;
        }
        std::this_thread::sleep_for(1ms);
        return true;
    });
    EXPECT_EQ(LoadStageFile(kStage, 0, nullptr), 0);
    SetStageLoadPump(prev);
    EXPECT_TRUE(sawLoader) << "the quit did not arrive during the load";
    EXPECT_FALSE(thLoad.IsRunning());
    EXPECT_EQ(RecordContext().Stage.lpBlock, &mine);
    EXPECT_TRUE(LockIsFree(kStage));
    // Gives a loader still running after the call time to overwrite the context, which the next
    // check would show.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(RecordContext().Stage.lpBlock, &mine) << "a loader restored the context later";
    EXPECT_EQ(Stage.m_strName, "previous");
}

// A stage whose Load throws (out of memory on a large stage, say).
struct cThrowingStage : cEdStage {
    void Load(FILE*) override { throw std::runtime_error("no memory for the grids"); }
};

TEST_F(StageLoadTest, ALoaderThatThrowsReleasesTheFile)
{
    WriteStage("fine", kStageHost);
    auto job = std::make_shared<cStageLoadJob>();
    job->lpStage = std::make_shared<cThrowingStage>();
    // The thread receives no separate path; the job's stage carries it.
    job->lpStage->m_strLoadPath = kStage;
    cThread loader;
    // The thread gets its own heap-held shared_ptr, while the test keeps job to read nResult after
    // Wait().
    ASSERT_TRUE(loader.Start(StageLoadThread, new std::shared_ptr<cStageLoadJob>(job)));
    loader.Wait();
    EXPECT_EQ(job->nResult.load(), 0);
    EXPECT_TRUE(LockIsFree(kStage));
}

// Writes fail past 64 KB, as on a full disk.
class cFileSizeLimit {
public:
    explicit cFileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process; when it is ignored, a write past the limit fails
        // with an error instead.
        m_PrevHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Prev);
        rlimit lim = m_Prev;
        // Lowers the soft limit alone. The hard limit stays, so the destructor may raise the soft
        // one again without privileges.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~cFileSizeLimit()
    {
        // The limit goes back before the handler, so no write in between can raise a fatal signal.
        setrlimit(RLIMIT_FSIZE, &m_Prev);
        std::signal(SIGXFSZ, m_PrevHandler);
    }

private:
    rlimit m_Prev{};
    void (*m_PrevHandler)(int) = nullptr;
};

// A write that fails within the first buffer of the save, in a buffer
// handed to the writer while the next one fills, and far into a save of
// several buffers.
TEST_F(StageLoadTest, AFailedSaveInPlaceMovesTheStageBack)
{
    const struct {
        int side;
        rlim_t limit;
    } cases[] = {{100, 64 << 10}, {200, 64 << 10}, {400, 3 << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " x " << c.side << ", " << c.limit << " bytes");
        WriteStage("saved before", kStageHost);
        auto before = cTempProject::ReadBytes(Host(kStageHost));
        cEdStage big;
        ASSERT_TRUE(big.SetSize(c.side, c.side, false, false));
        for (cEdBlock& b : big.m_Block)
            b.m_nGraphic = 1;
        int result = 0;
        {
            // The limit covers the whole process, so it is confined to the save; the checks and
            // logging after it run without it.
            cFileSizeLimit full(c.limit);
            result = SaveStageInPlace(big, kStage);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(cTempProject::ReadBytes(Host(kStageHost)), before);
        EXPECT_FALSE(fs::exists(Host(kBackupHost)));
        std::string found;
        // The newest version found must still be the stage itself, so the failed save left no
        // higher-numbered file beside it.
        ASSERT_EQ(GetNewestFileName(found, "data\\stg4\\x.stg4", "stg4"), 1);
        EXPECT_EQ(found, kStage);
    }
}

TEST_F(StageLoadTest, SaveInPlaceRefusesAFolder)
{
    // A folder that is not empty lies at the stage's path; the save must return 0 without moving
    // it to data\work\.
    fs::create_directories(Host(kStageHost) / "inside");
    cEdStage s;
    EXPECT_EQ(SaveStageInPlace(s, kStage), 0);
    EXPECT_TRUE(fs::is_directory(Host(kStageHost) / "inside"));
    EXPECT_TRUE(fs::is_empty(Host("data/work")));
}

// Stages of different folders never share a copy in data\work\.
TEST_F(StageLoadTest, CopiesAreKeyedByTheStagesFolder)
{
    struct cCase {
        const char* stage;
        const char* copy;
    } const cases[] = {
        {"data\\stg4\\x.stg4_441", "data\\work\\x.stg4_441"},
        {"DATA\\Stg4\\x.stg4_441", "data\\work\\x.stg4_441"},
        {"data\\stg4b\\x.stg4_441", "data\\work\\_folders\\data\\stg4b\\x.stg4_441"},
        {"stages\\x.stg4_441", "data\\work\\_folders\\stages\\x.stg4_441"},
    };
    // Letter case does not matter for data\stg4, whose copies lie directly in data\work\. Other
    // folders keep their path under _folders, so stg4b, which merely begins alike, gets a place of
    // its own.
    for (const cCase& c : cases)
        EXPECT_EQ(StageBackupPath(c.stage), c.copy) << c.stage;

    // Another folder's copy never restores this stage.
    WriteStage("damaged", kStageHost);
    CutShort(kStageHost);
    std::string other = StageBackupPath("data\\stg4b\\x.stg4_441");
    ASSERT_NE(other, StageBackupPath(kStage));
    cEdStage s;
    s.m_strName = "the other folder's stage";
    fs::create_directories(Host("data/work/_folders/data/stg4b"));
    ASSERT_EQ(s.SaveFile(other), 1);
    // The file names match but the folders differ, so the damaged stage counts as having no copy
    // and the result is 0.
    EXPECT_EQ(CheckDamagedStage(kStage), 0);
    EXPECT_TRUE(fs::exists(Host("data/work/_folders/data/stg4b/x.stg4_441")));
}

} // namespace damage
