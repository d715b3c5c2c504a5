/*
 * Checks the file operations that work through a temporary beside the target: naming and
 * recognising temporaries, clearing out abandoned ones, moving, copying and reading whole files. A
 * temporary's name carries the process id of its writer, which is how the cleanup tells an
 * abandoned file from one still in use. Failures that are hard to get from a real disk come from a
 * rename hook, which stays set until it is reset, so a test that installs it must also remove it.
 */
#include "platform/system/HostFile.h"

#include "platform/system/HostPath.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A process id that no process has any more: a child that has ended.
int GonePid()
{
    pid_t pid = ::fork();
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test process.
    if (pid == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays a zombie and its id still exists, so the wait
    // is what makes the id gone.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return int(pid);
}

// Builds the name a process with the given id would have used. It takes a real temporary name,
// keeps it up to and including the last ".tmp" (hence at + 4) and appends the id and a counter, so
// for id 1234 the name ends in ".tmp1234_1".
std::string TempWithPid(const fs::path& folder, const std::string& name, int pid)
{
    std::string temp = fs::path(TempNameBeside((folder / name).string())).filename().string();
    size_t at = temp.rfind(".tmp");
    return (folder / (temp.substr(0, at + 4) + std::to_string(pid) + "_1")).string();
}

TEST(HostFileTest, TemporariesAreListedByNoPatternOfTheirTarget)
{
    struct sCase {
        const char* szTarget;
        const char* szPattern; // the pattern that lists the target's kind
    } const cases[] = {
        {"x.stg4_441", "*.stg4_*"},         {"Default.stg4_440", "*.stg4_*"}, {"p.plt4", "*.plt4"},
        {"CommonPalette.cplt4", "*.cplt4"}, {"EditConfig.dat", "*.dat"},      {"a.rpl4", "*.rpl4"},
        {"shot.bmp", "*.bmp"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szTarget);
        const std::string temp = TempNameBeside(std::string("/p/data/") + c.szTarget);
        // rfind from position 0 can match only at the start, so this tests a prefix: the same
        // folder, and a name that begins with a dot.
        ASSERT_EQ(temp.rfind("/p/data/.", 0), 0u) << temp << ": in the target's folder";
        const std::string name = fs::path(temp).filename().string();
        // fnmatch gives 0 for a match. The target must match first, or the mismatch below would
        // prove nothing. With no flags set a star also matches a leading dot, so the dot alone
        // does not hide the temporary.
        ASSERT_EQ(fnmatch(c.szPattern, c.szTarget, 0), 0);
        EXPECT_NE(fnmatch(c.szPattern, name.c_str(), 0), 0) << name;
        int pid = 0;
        EXPECT_TRUE(IsTempName(name, &pid));
        EXPECT_EQ(pid, ::getpid());
        EXPECT_FALSE(IsTempName(c.szTarget));
    }
    EXPECT_NE(TempNameBeside("/p/x.stg4_441"), TempNameBeside("/p/x.stg4_441")) << "never shared";
    // Each name misses one part or more: the ".tmp" marker, the number after the underscore, a
    // process id made of digits, or the leading dot.
    for (const char* other : {".hidden", ".x.tmp", ".x.tmp12_", ".x.tmp_3", ".x.tmpa_3", "x_stg4.tmp12_3"})
        EXPECT_FALSE(IsTempName(other)) << other;
}

TEST(HostFileTest, OnlyTheTemporariesOfProcessesThatAreGoneAreRemoved)
{
    cTempProject prj;
    fs::create_directories("data/stg4/old_ver");
    const int gone = GonePid();
    const std::string stale = TempWithPid(prj.Root() / "data/stg4", "x.stg4_441", gone);
    const std::string deep = TempWithPid(prj.Root() / "data/stg4/old_ver", "y.stg4_440", gone);
    const std::string own = TempWithPid(prj.Root() / "data", "System.dat", ::getpid());
    // The parent process serves as another writer that is still running.
    const std::string live = TempWithPid(prj.Root() / "data", "WorldMap.dat", ::getppid());
    const std::string stage = (prj.Root() / "data/stg4/x.stg4_441").string();
    for (const std::string& f : {stale, deep, own, live, stage})
        cTempProject::WriteText(f, "bytes");
    // The link is a second way to the temporaries under data/stg4, which must not be counted
    // twice.
    fs::create_directory_symlink(prj.Root() / "data/stg4", prj.Root() / "link");

    // The three are stale, deep and own.
    EXPECT_EQ(RemoveStaleTempFiles(prj.Root().string()), 3);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(deep)) << "the folders below are searched";
    EXPECT_FALSE(fs::exists(own)) << "an earlier process of this id left it";
    EXPECT_TRUE(fs::exists(live)) << "a running writer keeps its temporary";
    EXPECT_TRUE(fs::exists(stage));
}

// The two ways a move can meet another file system: a real one where the
// machine has it (/dev/shm), and a rename that fails as across volumes.
TEST(HostFileTest, AMoveAcrossFileSystemsCopiesThenRemoves)
{
    cTempProject prj;
    struct stat here {}, shm {};
    // /dev/shm counts only if its device number differs from the project's and it can be written
    // to; otherwise a rename would not cross file systems.
    const bool realSecond = ::stat(prj.Root().c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
                            here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0;
    for (int real = 0; real < 2; ++real) {
        if (real && !realSecond) {
            std::printf("no second file system at /dev/shm: only the EXDEV case ran\n");
            continue;
        }
        SCOPED_TRACE(real ? "a real second file system" : "a rename failing with EXDEV");
        // The simulated pass uses a plain folder in the project. The process id in the real
        // folder's name keeps test processes running side by side apart.
        fs::path far = real ? fs::path("/dev/shm") / ("zmbtest-" + std::to_string(::getpid())) : prj.Root() / "far";
        fs::create_directories(far);
        if (!real)
            SetHostRenameHookForTest([far](const std::string& from, const std::string& to) {
                // A non-zero result makes the rename fail with that error, and 0 lets it go ahead.
                // Only renames that cross the border of far fail, so a temporary already on the
                // target's side can still be renamed into place. The added slash keeps a sibling
                // such as "far2" from counting as inside.
                auto inFar = [&](const std::string& p) { return p.rfind(far.string() + "/", 0) == 0; };
                return inFar(from) != inFar(to) ? EXDEV : 0;
            });
        const std::string src = (prj.Root() / "stage.bin").string(), dst = (far / "stage.bin").string();
        cTempProject::WriteText(src, "the stage bytes");
        ::chmod(src.c_str(), 0640);
        if (!real) {
            // HostRename only reports the error and leaves the source where it is; falling back to
            // a copy is the work of MoveHostFile.
            EXPECT_EQ(HostRename(src, dst), EXDEV);
        }
        std::string why;
        EXPECT_TRUE(MoveHostFile(src, dst, &why)) << why;
        EXPECT_FALSE(fs::exists(src));
        EXPECT_EQ(cTempProject::ReadText(dst), "the stage bytes");
        // A copy is a new file, so the mode set on the source has to be carried over explicitly.
        EXPECT_EQ(fs::status(dst).permissions() & fs::perms::all, fs::perms(0640));
        EXPECT_TRUE(MoveHostFile(dst, src, &why)) << "and back: " << why;
        EXPECT_EQ(cTempProject::ReadText(src), "the stage bytes");
        EXPECT_TRUE(fs::is_empty(far)) << "no temporary left on either side";
        // The next pass needs real renames. The checks since the hook was set are all EXPECT,
        // because a failing ASSERT would return early and leave it installed.
        SetHostRenameHookForTest(nullptr);
        fs::remove_all(far);
    }
}

TEST(HostFileTest, AFailedCopyLeavesTheTargetAsItWas)
{
    cTempProject prj;
    cTempProject::WriteText("target", "old");
    std::string why;
    EXPECT_FALSE(CopyHostFile((prj.Root() / "missing").string(), (prj.Root() / "target").string(), &why));
    EXPECT_FALSE(why.empty());
    fs::create_directory("folder");
    EXPECT_FALSE(CopyHostFile((prj.Root() / "folder").string(), (prj.Root() / "target").string(), &why));
    // Here the source is readable and only the rename fails, so the copy has to give up at its
    // last step and remove its temporary.
    SetHostRenameHookForTest([](const std::string&, const std::string&) { return EIO; });
    cTempProject::WriteText("new", "new");
    EXPECT_FALSE(CopyHostFile((prj.Root() / "new").string(), (prj.Root() / "target").string(), &why));
    SetHostRenameHookForTest(nullptr);
    EXPECT_EQ(cTempProject::ReadText("target"), "old");
    size_t files = 0;
    for (auto& e : fs::directory_iterator(prj.Root()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u) << "target, new and the log: no temporary";
}

// A file read whole, small and large (the large one into memory mapped in
// at once): every byte, and a file that ends sooner than it was said to.
TEST(HostFileTest, WholeFilesAreReadByteForByte)
{
    cTempProject project;
    // Empty, a few bytes, and 3 MiB for the large case.
    for (size_t size : {size_t(0), size_t(5), size_t(3) << 20}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size);
        // i * 7 alone repeats every 256 bytes, so swapped pages would look the same. The page
        // number added to it tells them apart: byte 0 is 0 and byte 4096 is 1.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + i / 4096);
        fs::path path = project.Root() / "whole.bin";
        cTempProject::WriteBytes(path, bytes);
        FILE* fp = std::fopen(path.c_str(), "rb");
        ASSERT_NE(fp, nullptr);
        cHostFileBytes whole(fp, size ? size + 10 : 0); // more than the file holds
        // The file is closed before the bytes are looked at, so they must not depend on it staying
        // open.
        std::fclose(fp);
        ASSERT_EQ(whole.Size(), size);
        if (size == 0) {
            EXPECT_EQ(whole.Bytes(), nullptr);
            continue;
        }
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(whole.Bytes())));
        cHostFileBytes moved = std::move(whole);
        // The move hands the memory over and leaves the source empty, so only one object goes on
        // holding it.
        EXPECT_EQ(whole.Bytes(), nullptr);
        EXPECT_EQ(moved.Size(), size);
        EXPECT_EQ(static_cast<uint8_t>(moved.Bytes()[size - 1]), bytes[size - 1]);
    }
}

} // namespace
