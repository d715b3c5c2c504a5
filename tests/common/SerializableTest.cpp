#include "common/Serializable.h"

#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace {

// The worked example: an int, three shorts, a char and a string.
struct cSample : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nA = 0;
    int16_t m_sB[3] = {};
    int8_t m_cC = 0;
    std::string m_strD;
    // Added in version 200, so older files do not hold it.
    int32_t m_nLate = 0;
    // Dropped in version 300: older files hold a 4-byte member here.
    cSample() { Defaults(); }
    void Defaults()
    {
        Init();
        m_nLate = 77;
    }
    void RegisterMembers(int v) override
    {
        ClearMembers();
        RegisterInt(&m_nA, 1);
        RegisterShort(m_sB, 3);
        RegisterChar(&m_cC, 1);
        if (v < 300)
            RegisterInt(&g_nDummy, 1);
        if (v >= 200)
            RegisterInt(&m_nLate, 1);
        RegisterString(&m_strD);
    }
};

// A record with a nested vector, as derived records write them.
struct cOwner : cSerializable {
    int32_t m_nId = 0;
    std::vector<cSample> m_vItems;
    cOwner() { Init(); }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
    }
    void Load(FILE* fp) override
    {
        cSerializable::Load(fp);
        LoadVector(m_vItems, fp);
    }
    void Save(FILE* fp) override
    {
        cSerializable::Save(fp);
        SaveVector(m_vItems, fp);
    }
};

using Bytes = std::vector<unsigned char>;

Bytes Le32(int32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A record with exactly the worked example's members.
struct cExample : cSerializable {
    int32_t a = 1;
    int16_t b[3] = {2, 3, 4};
    int8_t c = 5;
    std::string s = "ab";
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&a, 1);
        RegisterShort(b, 3);
        RegisterChar(&c, 1);
        RegisterString(&s);
    }
};

class SerializableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDataVersion(kDataVersion, 0);
        SysResetCloseRequests();
    }
    void TearDown() override { SetDataVersion(kDataVersion, 0); }
    cTempProject m_Project;
};

TEST_F(SerializableTest, WorkedExampleBytesAndRoundTrip)
{
    cExample rec;
    ASSERT_EQ(rec.SaveFile("ex.dat"), 1);
    Bytes expect = {0xB9, 0x01, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 5,
                    1, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x62, 0};
    EXPECT_EQ(cTempProject::ReadBytes(m_Project.Root() / "ex.dat"), expect);

    cExample back;
    back.a = 0;
    back.s.clear();
    ASSERT_EQ(back.LoadFile("ex.dat"), 1);
    EXPECT_TRUE(back.EqualMembers(rec));
    EXPECT_FALSE(LastLoadDamaged());
}

TEST_F(SerializableTest, EmptyStringIsLengthOneAndEmbeddedZeroCuts)
{
    cExample rec;
    rec.s = std::string("x\0y", 3);
    ASSERT_EQ(rec.SaveFile("z.dat"), 1);
    Bytes bytes = cTempProject::ReadBytes(m_Project.Root() / "z.dat");
    Bytes tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (Bytes{2, 0, 0, 0, 'x', 0}));
    EXPECT_EQ(rec.s, "x"); // the record's own string is cut as well

    rec.s.clear();
    ASSERT_EQ(rec.SaveFile("e.dat"), 1);
    bytes = cTempProject::ReadBytes(m_Project.Root() / "e.dat");
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Le32(1));
}

TEST_F(SerializableTest, OlderVersionReadsOldMembersAndWritesCurrent)
{
    // A version-160 file: A, B[3], C, the dropped dummy (99), no m_nLate.
    Bytes old = Cat({Le32(160), Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(99), Le32(1),
                     Le32(3), {'h', 'i', 0}});
    cTempProject::WriteBytes(m_Project.Root() / "old.dat", old);
    cSample rec;
    ASSERT_EQ(rec.LoadFile("old.dat"), 1);
    EXPECT_EQ(g_nLoadVersion, 160);
    EXPECT_EQ(rec.m_nA, 7);
    EXPECT_EQ(rec.m_sB[2], 3);
    EXPECT_EQ(rec.m_cC, 9);
    EXPECT_EQ(rec.m_strD, "hi");
    EXPECT_EQ(rec.m_nLate, 77) << "a member added later keeps its default";
    EXPECT_FALSE(LastLoadDamaged());

    ASSERT_EQ(rec.SaveFile("new.dat"), 1);
    Bytes expect = Cat({Le32(441), Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(77), Le32(1),
                        Le32(3), {'h', 'i', 0}});
    EXPECT_EQ(cTempProject::ReadBytes(m_Project.Root() / "new.dat"), expect);
}

TEST_F(SerializableTest, EqualityComparesEveryElement)
{
    cSample a, b;
    EXPECT_TRUE(a.EqualMembers(b));
    b.m_sB[2] = 1;
    EXPECT_FALSE(a.EqualMembers(b));
    b.m_sB[2] = 0;
    b.m_strD = "x";
    EXPECT_FALSE(a.EqualMembers(b));
    cSample c;
    c.CopyMembers(b);
    EXPECT_TRUE(c.EqualMembers(b));
}

TEST_F(SerializableTest, RemoveCRFollowsTheFlag)
{
    cExample rec;
    rec.s = "a\r\nb";
    ASSERT_EQ(rec.SaveFile("cr.dat"), 1);
    cExample kept;
    ASSERT_EQ(kept.LoadFile("cr.dat"), 1);
    EXPECT_EQ(kept.s, "a\r\nb");
    SetDataVersion(kDataVersion, 1);
    cExample game;
    ASSERT_EQ(game.LoadFile("cr.dat"), 1);
    EXPECT_EQ(game.s, "a\nb");
}

TEST_F(SerializableTest, MissingFilesAndEmptyPath)
{
    cExample rec;
    rec.a = 42;
    EXPECT_EQ(rec.LoadFile(""), 0) << "an empty path opens \"err\", which does not exist";
    EXPECT_EQ(rec.LoadFile("nope.dat"), 0);
    EXPECT_EQ(rec.a, 42);
    EXPECT_EQ(rec.SaveFile("no/such/folder/x.dat"), 0);
    cTempProject::WriteBytes(m_Project.Root() / "err", Cat({Le32(441), Le32(0), Le32(0)}));
    EXPECT_EQ(rec.LoadFile(""), 1);
}

// A record with strings only: a stored block has no size it could be read by.
struct cStringsOnly : cSerializable {
    std::string m_strA;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterString(&m_strA);
    }
};

TEST_F(SerializableTest, MembersPastTheDeclaredAreSkippedNeverAClose)
{
    // cSample declares four blocks (4, 6, 1 and 4 bytes) and one string.
    const Bytes sample = Cat({Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(8)});
    struct Case {
        const char* name;
        int32_t version;
        Bytes body;
        bool damaged;
    } cases[] = {
        {"a newer file's extra block and string", 442,
         Cat({Le32(5), sample, Le32(-5), Le32(2), Le32(2), {'q', 0}, Le32(3), {'z', 'z', 0}}), false},
        {"extra blocks in a file of this version", 441,
         Cat({Le32(6), sample, Le32(-5), Le32(-6), Le32(1), Le32(2), {'q', 0}}), false},
        {"extra blocks past the end", 442, Cat({Le32(9), sample, Le32(-5), Le32(1), Le32(2), {'q', 0}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTempProject::WriteBytes(m_Project.Root() / "x.dat", Cat({Le32(c.version), c.body}));
        cSample rec;
        ASSERT_EQ(rec.LoadFile("x.dat"), 1);
        EXPECT_EQ(LastLoadDamaged(), c.damaged);
        EXPECT_EQ(rec.m_nA, 7) << "an extra block never lands on the first member";
        EXPECT_EQ(rec.m_sB[2], 3);
        EXPECT_EQ(rec.m_nLate, 8);
        EXPECT_EQ(rec.m_strD, c.damaged ? "" : "q");
    }

    // Skipped members keep the rest of the file in step: the second element
    // of a vector after an element with extra members reads whole.
    const Bytes element = Cat({Le32(5), sample, Le32(-5), Le32(2), Le32(2), {'a', 0}, Le32(2), {'x', 0}});
    const Bytes second = Cat({Le32(4), Le32(70), {1, 0, 2, 0, 3, 0}, {9}, Le32(80), Le32(1), Le32(2), {'b', 0}});
    cTempProject::WriteBytes(m_Project.Root() / "o.dat",
                             Cat({Le32(442), Le32(1), Le32(3), Le32(0), Le32(2), element, second}));
    cOwner owner;
    ASSERT_EQ(owner.LoadFile("o.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    ASSERT_EQ(owner.m_vItems.size(), 2u);
    EXPECT_EQ(owner.m_vItems[0].m_strD, "a");
    EXPECT_EQ(owner.m_vItems[1].m_nA, 70);
    EXPECT_EQ(owner.m_vItems[1].m_strD, "b");

    // A block stored for a record that declares none cannot be sized: damage.
    cTempProject::WriteBytes(m_Project.Root() / "s.dat", Cat({Le32(442), Le32(1), Le32(5), Le32(1), Le32(2), {'q', 0}}));
    cStringsOnly strings;
    ASSERT_EQ(strings.LoadFile("s.dat"), 1);
    EXPECT_TRUE(LastLoadDamaged());

    EXPECT_EQ(SysCloseRequestCount(), 0) << "no file ends the program";
    const std::string log = m_Project.ReadLog();
    EXPECT_NE(log.find("x.dat : member blocks 5"), std::string::npos) << log;
    const size_t skipped = log.find("o.dat : member blocks 5");
    EXPECT_NE(skipped, std::string::npos) << log;
    EXPECT_EQ(log.find("o.dat :", skipped + 1), std::string::npos) << "one line a file: " << log;
    EXPECT_EQ(log.find("err V"), std::string::npos) << log;
}

struct cDamageCase {
    const char* name;
    Bytes body; // after the version
};

TEST_F(SerializableTest, DamagedInputStopsCleanlyAndKeepsWhatWasRead)
{
    const cDamageCase cases[] = {
        {"negative member count", Le32(-1)},
        {"member count past the end", Le32(1000000)},
        {"truncated block", Cat({Le32(4), Le32(7), {1, 0}})},
        {"string length zero", Cat({Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(8), Le32(1), Le32(0)})},
        {"string length negative", Cat({Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(8), Le32(1), Le32(-3)})},
        {"string past the end", Cat({Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(8), Le32(1), Le32(99), {'a'}})},
        {"huge string count", Cat({Le32(4), Le32(7), {1, 0, 2, 0, 3, 0}, {9}, Le32(8), Le32(0x7fffffff)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cTempProject::WriteBytes(m_Project.Root() / "d.dat", Cat({Le32(441), c.body}));
        cSample rec;
        rec.m_strD = "keep";
        EXPECT_EQ(rec.LoadFile("d.dat"), 1) << "a file that opened still answers 1";
        EXPECT_TRUE(LastLoadDamaged());
        EXPECT_EQ(rec.m_strD, "keep");
        if (c.body.size() > 8) {
            EXPECT_EQ(rec.m_nA, 7) << "what was read stays";
        }
    }
    EXPECT_NE(m_Project.ReadLog().find("d.dat"), std::string::npos);
}

TEST_F(SerializableTest, NestedVectorRoundTripAndHugeCount)
{
    cOwner owner;
    owner.m_nId = 3;
    owner.m_vItems.resize(2);
    owner.m_vItems[1].m_strD = "second";
    ASSERT_EQ(owner.SaveFile("o.dat"), 1);
    cOwner back;
    ASSERT_EQ(back.LoadFile("o.dat"), 1);
    ASSERT_EQ(back.m_vItems.size(), 2u);
    EXPECT_EQ(back.m_vItems[1].m_strD, "second");

    // A count that the file cannot hold is damage, not a giant allocation.
    Bytes bad = Cat({Le32(441), Le32(1), Le32(3), Le32(0), Le32(0x10000000)});
    cTempProject::WriteBytes(m_Project.Root() / "bad.dat", bad);
    cOwner hurt;
    ASSERT_EQ(hurt.LoadFile("bad.dat"), 1);
    EXPECT_TRUE(LastLoadDamaged());
    EXPECT_EQ(hurt.m_nId, 3);
    EXPECT_TRUE(hurt.m_vItems.empty());
}

TEST_F(SerializableTest, TableFilesAndFailedWritesKeepTheOldFile)
{
    cVector<cSample> table;
    table.resize(3);
    table[2].m_nA = 9;
    ASSERT_EQ(SaveTableFile(table, "t.dat"), 1);
    cVector<cSample> back;
    ASSERT_EQ(LoadTableFile(back, "t.dat"), 1);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].m_nA, 9);

    // A save whose rename cannot happen (the target is a folder) fails and
    // leaves no temporary file behind.
    std::filesystem::create_directory(m_Project.Root() / "dir.dat");
    EXPECT_EQ(SaveTableFile(table, "dir.dat"), 0);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(m_Project.Root()))
        files += e.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0);
}

// A record whose Save throws half-way (an empty checked vector).
struct cThrowing : cExample {
    cVector<int> m_vEmpty;
    void Save(FILE* fp) override
    {
        cExample::Save(fp);
        RecWriteInt(fp, m_vEmpty[0]);
    }
};

TEST_F(SerializableTest, AThrowingSaveKeepsTheOldFileAndReleasesTheLock)
{
    cExample good;
    ASSERT_EQ(good.SaveFile("keep.dat"), 1);
    auto before = cTempProject::ReadBytes(m_Project.Root() / "keep.dat");
    cThrowing bad;
    EXPECT_THROW(bad.SaveFile("keep.dat"), std::out_of_range);
    EXPECT_EQ(cTempProject::ReadBytes(m_Project.Root() / "keep.dat"), before);
    // Another thread can still open record files.
    int result = 0;
    std::thread other([&] { result = good.LoadFile("keep.dat"); });
    other.join();
    EXPECT_EQ(result, 1);
}

TEST_F(SerializableTest, LoadNewestPicksTheHighestThreeDigitVersion)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_Project.Root() / "data/stg4");
    cExample v440;
    v440.a = 440;
    cExample v441;
    v441.a = 441;
    ASSERT_EQ(v440.SaveFile("data\\stg4\\a.stg4_440"), 1);
    ASSERT_EQ(v441.SaveFile("data\\stg4\\a.stg4_441"), 1);
    cExample decoy;
    decoy.a = 1000;
    ASSERT_EQ(decoy.SaveFile("data\\stg4\\a.stg4_1000"), 1);
    ASSERT_EQ(decoy.SaveFile("data\\stg4\\a.stg4_95"), 1);
    cExample got;
    ASSERT_EQ(got.LoadNewest("data\\stg4\\a.stg4", "stg4"), 1);
    EXPECT_EQ(got.a, 441);

    std::string found;
    fs::rename(m_Project.Root() / "data/stg4/a.stg4_441", m_Project.Root() / "data/stg4/A.STG4_441");
    ASSERT_EQ(GetNewestFileName(found, "data\\stg4\\a.stg4", "stg4"), 1);
    EXPECT_EQ(found, "data\\stg4\\A.STG4_441");
    found = "unchanged";
    EXPECT_EQ(GetNewestFileName(found, "data\\stg4\\b.stg4", "stg4"), 0);
    EXPECT_EQ(found, "unchanged");
}

} // namespace

namespace more {

using namespace std::chrono_literals;

// A counted vector damaged inside its fifth element keeps its ten positions:
// the elements after the damage are defaults, whichever reader read them.
TEST_F(SerializableTest, DamageInsideACountedVectorKeepsTheStoredCount)
{
    namespace fs = std::filesystem;
    cOwner owner;
    owner.m_vItems.resize(10);
    for (int i = 0; i < 10; ++i)
        owner.m_vItems[static_cast<size_t>(i)].m_nA = 100 + i;
    cVector<cSample> table;
    table.assign(owner.m_vItems.begin(), owner.m_vItems.end());
    ASSERT_EQ(owner.SaveFile("o.dat"), 1);
    ASSERT_EQ(SaveTableFile(table, "t.dat"), 1);
    // Each cSample body: 4 + (4 + 6 + 1 + 4) + 4 + 4 bytes (empty string).
    const size_t sample = 4 + 15 + 4 + 4;
    struct cCase {
        const char* file;
        size_t head; // bytes before the first element
        std::function<std::vector<cSample>()> load;
    };
    const cCase cases[] = {
        {"o.dat", 4 + 12 + 4,
         [] {
             cOwner o;
             o.LoadFile("o.dat");
             return o.m_vItems;
         }},
        {"t.dat", 4 + 4,
         [] {
             cVector<cSample> t;
             LoadTableFile(t, "t.dat");
             return std::vector<cSample>(t.begin(), t.end());
         }},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.file);
        fs::resize_file(m_Project.Root() / c.file, c.head + 4 * sample + 6);
        std::vector<cSample> got = c.load();
        EXPECT_TRUE(LastLoadDamaged());
        ASSERT_EQ(got.size(), 10u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[static_cast<size_t>(i)].m_nA, 100 + i);
        for (int i = 5; i < 10; ++i) {
            EXPECT_EQ(got[static_cast<size_t>(i)].m_nA, 0) << i;
            EXPECT_EQ(got[static_cast<size_t>(i)].m_nLate, 77) << i;
        }
    }
}

// A save takes the replaced file's permissions, leaves a read-only file as
// it is (with a log line), and writes nothing into a missing folder.
TEST_F(SerializableTest, SavesKeepPermissionsAndRefuseReadOnlyFiles)
{
    namespace fs = std::filesystem;
    cExample rec;
    ASSERT_EQ(rec.SaveFile("m.dat"), 1);
    fs::permissions(m_Project.Root() / "m.dat", fs::perms(0640));
    rec.a = 2;
    ASSERT_EQ(rec.SaveFile("m.dat"), 1);
    EXPECT_EQ(fs::status(m_Project.Root() / "m.dat").permissions() & fs::perms::all, fs::perms(0640));

    fs::permissions(m_Project.Root() / "m.dat", fs::perms(0444));
    auto before = cTempProject::ReadBytes(m_Project.Root() / "m.dat");
    rec.a = 3;
    EXPECT_EQ(rec.SaveFile("m.dat"), 0);
    EXPECT_EQ(cTempProject::ReadBytes(m_Project.Root() / "m.dat"), before);
    fs::permissions(m_Project.Root() / "m.dat", fs::perms(0644));
    for (const auto& e : fs::directory_iterator(m_Project.Root()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Every open that fails for another reason than a missing file to read
// writes one line naming the file.
TEST_F(SerializableTest, FailedOpensAreLogged)
{
    std::filesystem::create_directory(m_Project.Root() / "folder.dat");
    cTempProject::WriteBytes(m_Project.Root() / "ro.dat", Le32(441));
    std::filesystem::permissions(m_Project.Root() / "ro.dat", std::filesystem::perms(0444));
    struct cCase {
        const char* path;
        bool save;
        const char* logged; // null: nothing logged
    } const cases[] = {
        {"..\\outside.dat", false, "outside.dat"},
        {"..\\outside.dat", true, "outside.dat"},
        {"nofolder\\x.dat", true, "nofolder"},
        {"ro.dat", true, "ro.dat"},
        {"folder.dat", true, "folder.dat"},
        {"missing.dat", false, nullptr},
    };
    cExample rec;
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.save ? " save" : " load"));
        size_t before = m_Project.ReadLog().size();
        EXPECT_EQ(c.save ? rec.SaveFile(c.path) : rec.LoadFile(c.path), 0);
        std::string added = m_Project.ReadLog().substr(before);
        if (c.logged) {
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
            EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
        } else {
            EXPECT_EQ(added, "");
        }
    }
}

// Two threads saving one file at once: every save succeeds and the file is
// always one whole record (each save writes a temporary file of its own).
TEST_F(SerializableTest, ConcurrentSavesOfOneFileEachWriteTheirOwnTemporary)
{
    std::atomic<int> failures{0};
    auto saver = [&](int value) {
        cOwner rec;
        rec.m_nId = value;
        rec.m_vItems.resize(2000);
        for (int i = 0; i < 30; ++i)
            if (!rec.SaveFile("same.dat"))
                ++failures;
    };
    std::thread a(saver, 1), b(saver, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    cOwner back;
    ASSERT_EQ(back.LoadFile("same.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_EQ(back.m_vItems.size(), 2000u);
}

// While one thread has a record file open, another thread's open waits
// until it is closed.
TEST_F(SerializableTest, TheFileLockSerialisesTwoThreads)
{
    cExample rec;
    ASSERT_EQ(rec.SaveFile("a.dat"), 1);
    ASSERT_EQ(rec.SaveFile("b.dat"), 1);
    std::atomic<bool> opened{false};
    cRecordFile first("a.dat", cRecordFile::eMode::Load);
    ASSERT_TRUE(first);
    std::thread other([&] {
        cRecordFile second("b.dat", cRecordFile::eMode::Load);
        opened = static_cast<bool>(second);
    });
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(opened.load()) << "the second open did not wait for the first file";
    first.Close();
    other.join();
    EXPECT_TRUE(opened.load());
}

// The guard object ends its file on every way out of its scope: a save left
// without Close keeps the old file, and the lock is free afterwards.
TEST_F(SerializableTest, TheRecordFileGuardEndsItsFileOnEveryExit)
{
    cExample rec;
    ASSERT_EQ(rec.SaveFile("g.dat"), 1);
    auto before = cTempProject::ReadBytes(m_Project.Root() / "g.dat");
    try {
        cRecordFile file("g.dat", cRecordFile::eMode::Save);
        ASSERT_TRUE(file);
        RecWriteInt(file.get(), 12345);
        throw std::runtime_error("left in the middle");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(cTempProject::ReadBytes(m_Project.Root() / "g.dat"), before);
    auto other = std::async(std::launch::async, [] {
        cExample r;
        return r.LoadFile("g.dat");
    });
    ASSERT_EQ(other.wait_for(5s), std::future_status::ready) << "the file lock is still held";
    EXPECT_EQ(other.get(), 1);
}

} // namespace more

namespace {

// --- Member plans ------------------------------------------------------------

// Members registered out of their order in memory, with a gap between them.
struct cScattered : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int8_t m_cFirst = 1;
    double m_dGap = 2.5;
    int16_t m_sPair[2] = {3, 4};
    int32_t m_nLast = 5;
    std::string m_strA = "a";
    cSharedString m_strB = "b"; // a string member of the shared kind
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nLast, 1);
        RegisterShort(m_sPair, 2);
        RegisterChar(&m_cFirst, 1);
        RegisterDouble(&m_dGap, 1);
        RegisterString(&m_strB);
        RegisterString(&m_strA);
    }
};

// A member kept outside the record, at an address of its own per record: the
// class can have no plan, and every operation builds its declaration.
struct cOutside : cSerializable {
    std::unique_ptr<int32_t> m_pValue = std::make_unique<int32_t>(6);
    int16_t m_sNear = 7;
    cOutside() = default;
    cOutside(const cOutside& o)
        : cSerializable(o), m_pValue(std::make_unique<int32_t>(*o.m_pValue)), m_sNear(o.m_sNear)
    {
    }
    cOutside& operator=(const cOutside& o)
    {
        *m_pValue = *o.m_pValue;
        m_sNear = o.m_sNear;
        return *this;
    }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterShort(&m_sNear, 1);
        RegisterInt(m_pValue.get(), 1);
    }
};

// A member held just past the record, in the struct that holds it: in an
// array of such pairs every record finds its value at one distance, so two
// records alone cannot tell the value is not the record's own.
struct cPointed : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t* m_pValue = nullptr;
    int16_t m_sNear = 0;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterShort(&m_sNear, 1);
        RegisterInt(m_pValue, 1);
    }
};
struct cPointedPair {
    cPointed rec;
    int32_t value = 0;
};
// The same record with something else at that distance.
struct cPointedLone {
    cPointed rec;
    int32_t decoy = 99;
    int32_t value = 5;
};

// Records that differ in every member, so a member read into the wrong
// place shows.
template <class T, class F>
cVector<T> Varied(int n, F vary)
{
    cVector<T> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        vary(v[static_cast<size_t>(i)], i);
    return v;
}

template <class T>
bool SameMembers(const cVector<T>& a, const cVector<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].EqualMembers(b[i]))
            return false;
    return true;
}

// Saves and loads a table at one data version with the plans on and off: the
// same bytes both ways, and the same records read back both ways.
template <class T>
void ExpectPlansMatchDeclarations(const cVector<T>& table, int version, const std::filesystem::path& root)
{
    SCOPED_TRACE(version);
    SetDataVersion(version, 0);
    Bytes bytes[2];
    for (bool plans : {false, true}) {
        UseMemberPlans(plans);
        cVector<T> copy = table;
        ASSERT_EQ(SaveTableFile(copy, "p.dat"), 1);
        bytes[plans] = cTempProject::ReadBytes(root / "p.dat");
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    cVector<T> back[2];
    for (bool plans : {false, true}) {
        UseMemberPlans(plans);
        ASSERT_EQ(LoadTableFile(back[plans], "p.dat"), 1);
        EXPECT_FALSE(LastLoadDamaged());
    }
    UseMemberPlans(true);
    SetDataVersion(kDataVersion, 0);
    EXPECT_TRUE(SameMembers(back[0], back[1]));
    if (version == kDataVersion) {
        EXPECT_TRUE(SameMembers(back[1], table));
    }
}

TEST_F(SerializableTest, PlansWriteAndReadTheBytesTheDeclarationDoes)
{
    auto sample = Varied<cSample>(5, [](cSample& r, int i) {
        r.m_nA = 10 + i;
        r.m_sB[0] = static_cast<int16_t>(-i);
        r.m_sB[2] = static_cast<int16_t>(300 * i);
        r.m_cC = static_cast<int8_t>(i);
        r.m_nLate = 1000 + i;
        r.m_strD = std::string(static_cast<size_t>(i), 'x');
    });
    // 199: no late member; 200..299: the placeholder g_nDummy (one address
    // for every record) and the late member; 300 on: no placeholder.
    for (int version : {199, 200, 299, 300, kDataVersion})
        ExpectPlansMatchDeclarations(sample, version, m_Project.Root());
    auto scattered = Varied<cScattered>(4, [](cScattered& r, int i) {
        r.m_nLast = -i;
        r.m_sPair[1] = static_cast<int16_t>(i * 7);
        r.m_dGap = i / 4.0;
        r.m_strA = "a" + std::to_string(i);
        if (i % 2)
            r.m_strB = std::string(static_cast<size_t>(i) * 9, 'b');
        else
            r.m_strB.clear();
    });
    ExpectPlansMatchDeclarations(scattered, kDataVersion, m_Project.Root());
    auto outside = Varied<cOutside>(4, [](cOutside& r, int i) {
        *r.m_pValue = 40 + i;
        r.m_sNear = static_cast<int16_t>(i);
    });
    ExpectPlansMatchDeclarations(outside, kDataVersion, m_Project.Root());
    // A table of several save buffers: its records meet the buffers' ends
    // at many offsets, so the bodies written whole and those written in
    // pieces across an end are both compared.
    auto many = Varied<cScattered>(60000, [](cScattered& r, int i) {
        r.m_nLast = i;
        r.m_strA = std::string(static_cast<size_t>(i % 13), 'a');
    });
    ExpectPlansMatchDeclarations(many, kDataVersion, m_Project.Root());

    // Init, copies and comparisons follow the plan too.
    cScattered a = scattered[3], b;
    b.Init();
    EXPECT_EQ(b.m_nLast, 0);
    EXPECT_EQ(b.m_dGap, 0.0);
    EXPECT_EQ(b.m_strA, "");
    EXPECT_TRUE(b.m_strB.empty());
    EXPECT_FALSE(a.EqualMembers(b));
    b.CopyMembers(a);
    EXPECT_TRUE(a.EqualMembers(b));
    EXPECT_EQ(b.m_strA, "a3");
    EXPECT_TRUE(b.m_strB.SharesWith(a.m_strB)) << "a shared string is copied by sharing";
    b.m_strB.Edit() += "!";
    EXPECT_FALSE(a.EqualMembers(b));
    EXPECT_EQ(a.m_strB, std::string(27, 'b')) << "changing a copy leaves the original";
    cOutside c = outside[2], d;
    d.CopyMembers(c);
    EXPECT_EQ(*d.m_pValue, 42) << "each record's own outside member";
    EXPECT_EQ(*outside[3].m_pValue, 43);
}

// Records whose declared members lie between members the declaration
// leaves out (kept at 0x5a), with padding, in another order than in memory,
// in a run longer than 16 bytes and in the record's last 16 bytes. cFragmented
// puts five members, each at another distance from its place in the file,
// within 16 bytes of the record.
struct cInterleaved : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int8_t m_cA = 0;
    int8_t m_cKeep1 = 0x5a;
    int16_t m_sB = 0;
    int8_t m_cLong[19] = {};
    int32_t m_nKeep2 = 0x5a5a5a5a;
    int16_t m_sD = 0;
    int8_t m_cE = 0;
    std::string m_strName;
    int8_t m_cKeep3 = 0x5a;
    int8_t m_cLast[3] = {};
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterChar(&m_cA, 1);
        RegisterShort(&m_sB, 1);
        RegisterChar(m_cLong, 19);
        RegisterChar(&m_cE, 1);
        RegisterShort(&m_sD, 1);
        RegisterChar(m_cLast, 3);
        RegisterString(&m_strName);
    }
    bool KeepsWhatIsNotDeclared() const { return m_cKeep1 == 0x5a && m_nKeep2 == 0x5a5a5a5a && m_cKeep3 == 0x5a; }
};

struct cFragmented : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int8_t m_c[9] = {0, 0x5a, 0, 0x5a, 0, 0x5a, 0, 0x5a, 0};
    void RegisterMembers(int) override
    {
        ClearMembers();
        for (int i = 8; i >= 0; i -= 2)
            RegisterChar(&m_c[i], 1);
    }
    bool KeepsWhatIsNotDeclared() const { return m_c[1] == 0x5a && m_c[3] == 0x5a && m_c[5] == 0x5a && m_c[7] == 0x5a; }
};

// A table written through its class's plan holds the bytes its declaration
// writes, and read through the plan it puts every declared member where the
// declaration does and leaves the rest of each record as it was.
TEST_F(SerializableTest, PlannedReadsAndWritesTouchOnlyTheDeclaredMembers)
{
    auto interleaved = Varied<cInterleaved>(5, [](cInterleaved& r, int i) {
        r.m_cA = static_cast<int8_t>(i + 1);
        r.m_sB = static_cast<int16_t>(-300 * i - 1);
        for (int k = 0; k < 19; ++k)
            r.m_cLong[k] = static_cast<int8_t>(k * 3 + i);
        r.m_sD = static_cast<int16_t>(1000 + i);
        r.m_cE = static_cast<int8_t>(-i - 1);
        r.m_cLast[0] = static_cast<int8_t>(100 + i);
        r.m_cLast[2] = static_cast<int8_t>(-100 - i);
        r.m_strName = i % 2 ? "" : "name " + std::to_string(i);
        // What is not declared differs in the records written, so a read
        // that copied it would be seen.
        r.m_cKeep1 = r.m_cKeep3 = static_cast<int8_t>(i);
        r.m_nKeep2 = i;
    });
    ExpectPlansMatchDeclarations(interleaved, kDataVersion, m_Project.Root());
    auto fragmented = Varied<cFragmented>(5, [](cFragmented& r, int i) {
        for (int k = 0; k < 9; ++k)
            r.m_c[k] = static_cast<int8_t>(k % 2 ? i : 10 * k + i);
    });
    ExpectPlansMatchDeclarations(fragmented, kDataVersion, m_Project.Root());

    // p.dat holds the fragmented table now.
    cVector<cFragmented> backFragmented;
    ASSERT_EQ(LoadTableFile(backFragmented, "p.dat"), 1);
    ASSERT_EQ(backFragmented.size(), 5u);
    for (size_t i = 0; i < backFragmented.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(backFragmented[i].KeepsWhatIsNotDeclared());
        EXPECT_EQ(backFragmented[i].m_c[8], static_cast<int8_t>(80 + i));
        EXPECT_EQ(backFragmented[i].m_c[0], static_cast<int8_t>(i));
    }
    cVector<cInterleaved> copy = interleaved;
    ASSERT_EQ(SaveTableFile(copy, "p.dat"), 1);
    cVector<cInterleaved> back;
    ASSERT_EQ(LoadTableFile(back, "p.dat"), 1);
    ASSERT_EQ(back.size(), 5u);
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(back[i].KeepsWhatIsNotDeclared());
        EXPECT_TRUE(back[i].EqualMembers(interleaved[i]));
        EXPECT_EQ(back[i].m_cLast[0], static_cast<int8_t>(100 + i));
        EXPECT_EQ(back[i].m_cLast[2], static_cast<int8_t>(-100 - i));
        EXPECT_EQ(back[i].m_cLong[18], static_cast<int8_t>(54 + i));
    }
}

// A member outside the record is never located by its distance, however
// the records met so far happened to lie.
TEST_F(SerializableTest, AMemberOutsideTheRecordIsFoundWhereTheRecordSays)
{
    std::vector<cPointedPair> pairs(4);
    cPointedLone lone;
    auto at = [](const void* p, const void* base) { return static_cast<const char*>(p) - static_cast<const char*>(base); };
    ASSERT_EQ(at(&lone.decoy, &lone.rec), at(&pairs[0].value, &pairs[0].rec));
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i].rec.m_pValue = &pairs[i].value;
        pairs[i].value = static_cast<int32_t>(10 + i);
    }
    for (size_t i = 1; i < pairs.size(); ++i)
        EXPECT_FALSE(pairs[i].rec.EqualMembers(pairs[i - 1].rec));
    lone.rec.m_pValue = &lone.value;
    lone.value = 12;
    EXPECT_TRUE(lone.rec.EqualMembers(pairs[2].rec));
    lone.rec.CopyMembers(pairs[3].rec);
    EXPECT_EQ(lone.value, 13);
    EXPECT_EQ(lone.decoy, 99);
    lone.rec.Init();
    EXPECT_EQ(lone.value, 0);
    EXPECT_EQ(lone.decoy, 99);
}

// A file cut anywhere reads the same with the plans as block by block: the
// same members kept, the same damage at the same offset in the log.
TEST_F(SerializableTest, ACutFileReadsAlikeWithAndWithoutPlans)
{
    auto table = Varied<cScattered>(3, [](cScattered& r, int i) {
        r.m_nLast = 100 + i;
        r.m_sPair[0] = static_cast<int16_t>(i);
        r.m_cFirst = static_cast<int8_t>(9 - i);
        r.m_dGap = i + 0.25;
        r.m_strB = "bb" + std::to_string(i);
    });
    ASSERT_EQ(SaveTableFile(table, "whole.dat"), 1);
    const Bytes whole = cTempProject::ReadBytes(m_Project.Root() / "whole.dat");
    size_t logMark = m_Project.ReadLog().size();
    auto logSince = [&] {
        std::string log = m_Project.ReadLog();
        std::string added = log.substr(logMark);
        logMark = log.size();
        return added;
    };
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        cTempProject::WriteBytes(m_Project.Root() / "cut.dat",
                                 Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
        cVector<cScattered> got[2];
        std::string log[2];
        bool damaged[2] = {};
        for (bool plans : {false, true}) {
            UseMemberPlans(plans);
            got[plans].resize(3);
            for (auto& r : got[plans])
                r.Init();
            LoadTableFile(got[plans], "cut.dat");
            damaged[plans] = LastLoadDamaged();
            log[plans] = logSince();
        }
        UseMemberPlans(true);
        EXPECT_TRUE(damaged[0]);
        EXPECT_EQ(damaged[0], damaged[1]);
        EXPECT_NE(log[0].find("オフセット"), std::string::npos);
        EXPECT_EQ(log[0], log[1]);
        EXPECT_TRUE(SameMembers(got[0], got[1]));
    }
}

// --- Runs of records read through a plan ----------------------------------------

// A nested record of a run's records.
struct cRunItem : cScattered {
    bool operator==(const cRunItem& o) const { return EqualMembers(o); }
};

// A record of every kind of member, two strings and a tail of nested
// records, with a gap between its members (two runs).
struct cRunRecord : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nId = 0;
    int16_t m_sPair[2] = {};
    double m_dValue = 0;
    int8_t m_cFlags[3] = {};
    std::string m_strA = "default a";
    std::string m_strB;
    cVector<cRunItem> m_Items;
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
        RegisterShort(m_sPair, 2);
        RegisterDouble(&m_dValue, 1);
        RegisterChar(m_cFlags, 3);
        RegisterString(&m_strA);
        RegisterString(&m_strB);
    }
    void DescribeTail(cTailVisitor& t) override { t.Records("m_Items", m_Items); }
};

// The same record read by a Load of its own, as the stage's cells are: each
// body goes through the record's Load, not through the table's reader.
struct cSelfLoaded : cRunRecord {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    void Load(FILE* fp) override { cSerializable::Load(fp); }
};

template <class T>
bool SameRecords(const cVector<T>& a, const cVector<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].EqualRecord(b[i]))
            return false;
    return true;
}

// Every record differs from its neighbours in every member; the strings
// take every length up to 40 (the short ones read a word at a time, the
// others by their bytes), some empty, some with CRs.
template <class T = cRunRecord>
cVector<T> RunTable(int n)
{
    cVector<T> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        T& r = v[static_cast<size_t>(i)];
        r.m_nId = 1000 + i;
        r.m_sPair[0] = static_cast<int16_t>(i * 3);
        r.m_sPair[1] = static_cast<int16_t>(-i);
        r.m_dValue = i / 8.0;
        r.m_cFlags[0] = static_cast<int8_t>(i);
        r.m_cFlags[2] = static_cast<int8_t>(i * 7);
        r.m_strA.clear();
        for (int k = 0; k < i % 41; ++k)
            r.m_strA += static_cast<char>('a' + (i + k) % 26);
        r.m_strB = i % 5 == 0 ? std::string() : "b" + std::to_string(i) + (i % 3 == 0 ? "\r\nx" : "");
        r.m_Items.resize(static_cast<size_t>(i % 3));
        for (size_t k = 0; k < r.m_Items.size(); ++k)
            r.m_Items[k].m_nLast = i * 10 + static_cast<int>(k);
    }
    return v;
}

// The body and tail of one record as a table holds it.
Bytes RecordBytes(cRunRecord& r, const std::filesystem::path& root)
{
    EXPECT_EQ(r.SaveFile("one.dat"), 1);
    Bytes b = cTempProject::ReadBytes(root / "one.dat");
    return Bytes(b.begin() + 4, b.end());
}

// A table read through its class's plan reads each record's own bytes into
// that record, across the batches it is made in, as reading record by
// record without the plan does; strings lose their CRs where the flag says.
TEST_F(SerializableTest, ARunOfRecordsReadsEachRecordsOwnBytes)
{
    const cVector<cRunRecord> table = RunTable(700);
    cVector<cRunRecord> copy = table;
    ASSERT_EQ(SaveTableFile(copy, "run.dat"), 1);
    for (int removeCR : {0, 1}) {
        SCOPED_TRACE(removeCR);
        cVector<cRunRecord> back[2];
        for (bool plans : {false, true}) {
            UseMemberPlans(plans);
            SetDataVersion(kDataVersion, removeCR);
            ASSERT_EQ(LoadTableFile(back[plans], "run.dat"), 1);
            EXPECT_FALSE(LastLoadDamaged());
        }
        UseMemberPlans(true);
        SetDataVersion(kDataVersion, 0);
        EXPECT_TRUE(SameRecords(back[0], back[1]));
        if (!removeCR) {
            EXPECT_TRUE(SameRecords(back[1], table));
        }
        ASSERT_EQ(back[1].size(), table.size());
        EXPECT_EQ(back[1][123].m_strB, removeCR ? "b123\nx" : "b123\r\nx");
        EXPECT_EQ(back[1][699].m_strA.size(), 699u % 41);
        EXPECT_EQ(back[1][698].m_Items[1].m_nLast, 6981);
    }

    // Read again into the table read before: its records are read in place.
    cVector<cRunRecord> again = table;
    for (auto& r : again)
        r.m_strA = "an old value much longer than sixteen bytes";
    ASSERT_EQ(LoadTableFile(again, "run.dat"), 1);
    EXPECT_TRUE(SameRecords(again, table));
}

// Records whose bytes the plan does not expect, among records it reads: each
// is read as its Load reads it (extra blocks and strings skipped, one log
// line for the file; a text cut at its first zero byte), and the records
// after it through the plan again.
TEST_F(SerializableTest, RecordsThePlanDoesNotExpectAreReadByTheirLoad)
{
    cVector<cRunRecord> table = RunTable(9);
    std::vector<Bytes> records;
    for (auto& r : table)
        records.push_back(RecordBytes(r, m_Project.Root()));
    // Record 3: a fifth block (sized like the first) before its strings.
    Bytes& third = records[3];
    third[0] = 5;
    third.insert(third.begin() + 4 + 4 + 4 + 8 + 3, {0x55, 0x55, 0x55, 0x55});
    // Record 6: a third string after its two (its tail is an empty vector).
    table[6].m_strB = "b6";
    records[6] = RecordBytes(table[6], m_Project.Root());
    Bytes& sixth = records[6];
    const size_t stringCount = 4 + 4 + 4 + 8 + 3;
    sixth[stringCount] = 3;
    const size_t afterStrings = sixth.size() - 4; // the tail's count
    sixth.insert(sixth.begin() + static_cast<ptrdiff_t>(afterStrings), {4, 0, 0, 0, 'z', 'z', 'z', 0});
    // Record 7: its first text holds a zero byte in the middle.
    table[7].m_strA = "abcdefgh";
    records[7] = RecordBytes(table[7], m_Project.Root());
    records[7][stringCount + 4 + 4 + 3] = 0;
    Bytes file = Cat({Le32(kDataVersion), Le32(static_cast<int32_t>(records.size()))});
    for (const Bytes& r : records)
        file.insert(file.end(), r.begin(), r.end());
    cTempProject::WriteBytes(m_Project.Root() / "mixed.dat", file);

    size_t logMark = m_Project.ReadLog().size();
    cVector<cRunRecord> back[2];
    std::string log[2];
    for (bool plans : {false, true}) {
        UseMemberPlans(plans);
        ASSERT_EQ(LoadTableFile(back[plans], "mixed.dat"), 1);
        EXPECT_FALSE(LastLoadDamaged());
        std::string all = m_Project.ReadLog();
        log[plans] = all.substr(logMark);
        logMark = all.size();
    }
    UseMemberPlans(true);
    EXPECT_TRUE(SameRecords(back[0], back[1]));
    EXPECT_EQ(log[0], log[1]);
    EXPECT_NE(log[1].find("mixed.dat : member blocks 5"), std::string::npos) << log[1];
    ASSERT_EQ(back[1].size(), 9u);
    EXPECT_EQ(back[1][3].m_nId, 1003) << "an extra block never lands on the members";
    EXPECT_EQ(back[1][3].m_strB, table[3].m_strB);
    EXPECT_EQ(back[1][6].m_strB, "b6");
    EXPECT_TRUE(back[1][6].m_Items.empty()) << "the tail after the skipped string";
    EXPECT_EQ(back[1][5].m_Items.size(), 2u);
    EXPECT_EQ(back[1][7].m_strA, "abc");
    EXPECT_EQ(back[1][8].m_nId, 1008);
    EXPECT_EQ(back[1][8].m_Items.size(), 2u);
    EXPECT_EQ(back[1][8].m_strA, table[8].m_strA);
}

// A table of records with tails cut anywhere: the same records kept and the
// same damage at the same offset in the log with the plan as without it,
// whether the table's reader or each record's own Load reads the bodies.
template <class T>
void ExpectCutRunsReadAlike(cTempProject& project)
{
    cVector<T> table = RunTable<T>(6);
    ASSERT_EQ(SaveTableFile(table, "whole.dat"), 1);
    const Bytes whole = cTempProject::ReadBytes(project.Root() / "whole.dat");
    size_t logMark = project.ReadLog().size();
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        cTempProject::WriteBytes(project.Root() / "cut.dat",
                                 Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
        cVector<T> got[2];
        std::string log[2];
        for (bool plans : {false, true}) {
            UseMemberPlans(plans);
            got[plans] = RunTable<T>(2);
            LoadTableFile(got[plans], "cut.dat");
            EXPECT_TRUE(LastLoadDamaged());
            std::string all = project.ReadLog();
            log[plans] = all.substr(logMark);
            logMark = all.size();
        }
        UseMemberPlans(true);
        EXPECT_EQ(log[0], log[1]);
        EXPECT_TRUE(SameRecords(got[0], got[1]));
    }
}

TEST_F(SerializableTest, ACutRunOfRecordsWithTailsReadsAlikeWithAndWithoutPlans)
{
    {
        SCOPED_TRACE("the table's reader");
        ExpectCutRunsReadAlike<cRunRecord>(m_Project);
    }
    {
        SCOPED_TRACE("each record's Load");
        ExpectCutRunsReadAlike<cSelfLoaded>(m_Project);
    }
}

// A tail of every part the reader's own type reads inline: values of three
// sizes, a flag vector, a list that is empty in some records and not in
// others. cInlineTail reads it through cTailVisitor& (Visit for each part),
// cInlineRead through the reader's type.
struct cInlineTail : cSerializable {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nId = -1;
    int16_t m_nX = -2;
    int32_t m_nValue = -3;
    double m_dValue = -4.5;
    cFlagVector<4> m_Flags;
    cLazyVector<cRunItem> m_Items;
    // A new record holds an item, so that reading an empty list must empty it.
    cInlineTail() { m_Items.Edit().resize(1); }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_nId, 1);
    }
    template <class Visitor>
    void DescribeTailTo(Visitor& t)
    {
        t.Value("m_nX", m_nX);
        t.Value("m_nValue", m_nValue);
        t.Value("m_dValue", m_dValue);
        t.Flags("m_Flags", m_Flags, 4);
        t.Records("m_Items", m_Items);
    }
    void DescribeTail(cTailVisitor& t) override { DescribeTailTo(t); }
};

struct cInlineRead : cInlineTail {
    size_t SizeOfRecord() const override { return sizeof(*this); }
    void Load(FILE* fp) override
    {
        LoadBody(fp);
        cTailReader tail(fp);
        DescribeTailTo(tail);
    }
};

template <class T>
cVector<T> InlineTable()
{
    // Flag vectors shorter than the groups, as long, longer; lists of 0-2.
    cVector<T> v(5);
    for (size_t i = 0; i < v.size(); ++i) {
        T& r = v[i];
        r.m_nId = static_cast<int32_t>(100 + i);
        r.m_nX = static_cast<int16_t>(-static_cast<int>(i));
        r.m_nValue = static_cast<int32_t>(i * 1000);
        r.m_dValue = static_cast<double>(i) / 4;
        r.m_Flags.assign((i * 3) % 7, static_cast<int8_t>(i + 1));
        r.m_Items.Edit().resize(i % 3);
    }
    return v;
}

TEST_F(SerializableTest, ATailReadInlineReadsAsTheVisitorWalkWhereverTheFileIsCut)
{
    cVector<cInlineTail> table = InlineTable<cInlineTail>();
    ASSERT_EQ(SaveTableFile(table, "whole.dat"), 1);
    const Bytes whole = cTempProject::ReadBytes(m_Project.Root() / "whole.dat");
    auto same = [](const cInlineTail& a, const cInlineTail& b) {
        return a.m_nId == b.m_nId && a.m_nX == b.m_nX && a.m_nValue == b.m_nValue && a.m_dValue == b.m_dValue &&
               a.m_Flags == b.m_Flags && a.m_Items == b.m_Items;
    };
    {
        cVector<cInlineRead> back;
        ASSERT_EQ(LoadTableFile(back, "whole.dat"), 1);
        EXPECT_FALSE(LastLoadDamaged());
        ASSERT_EQ(back.size(), table.size());
        for (size_t i = 0; i < back.size(); ++i) {
            // A flag vector shorter than the groups is filled up with cleared flags.
            cInlineTail want = table[i];
            if (want.m_Flags.size() < 4)
                want.m_Flags.resize(4, 0);
            EXPECT_TRUE(same(back[i], want)) << i;
        }
    }
    size_t logMark = m_Project.ReadLog().size();
    auto readLog = [&] {
        std::string all = m_Project.ReadLog();
        std::string mine = all.substr(logMark);
        logMark = all.size();
        return mine;
    };
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        cTempProject::WriteBytes(m_Project.Root() / "cut.dat",
                                 Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)));
        // Records the file does not reach keep what they held.
        cVector<cInlineTail> walked(2);
        LoadTableFile(walked, "cut.dat");
        EXPECT_TRUE(LastLoadDamaged());
        const std::string walkedLog = readLog();
        cVector<cInlineRead> inlined(2);
        LoadTableFile(inlined, "cut.dat");
        EXPECT_TRUE(LastLoadDamaged());
        EXPECT_EQ(readLog(), walkedLog);
        ASSERT_EQ(inlined.size(), walked.size());
        for (size_t i = 0; i < walked.size(); ++i)
            EXPECT_TRUE(same(inlined[i], walked[i])) << i;
    }
}

// A file read after a larger one, into the memory the larger one was read
// into, reads only its own bytes; so does a file read while another is open.
TEST_F(SerializableTest, AFileReadsOnlyItsOwnBytesWhateverWasReadBefore)
{
    cVector<cRunRecord> table = RunTable(400);
    ASSERT_EQ(SaveTableFile(table, "large.dat"), 1);
    cVector<cRunRecord> large;
    ASSERT_EQ(LoadTableFile(large, "large.dat"), 1);
    ASSERT_TRUE(SameRecords(large, table));

    const Bytes whole = cTempProject::ReadBytes(m_Project.Root() / "large.dat");
    const Bytes half(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(whole.size() / 2));
    cTempProject::WriteBytes(m_Project.Root() / "half.dat", half);
    cVector<cRunRecord> fromFile, fromMemory;
    ASSERT_EQ(LoadTableFile(fromFile, "half.dat"), 1);
    EXPECT_TRUE(LastLoadDamaged()) << "the bytes past the half are not the file's";
    {
        cRecordFile memory(half.data(), half.size(), "half in memory");
        ASSERT_TRUE(memory);
        fromMemory.LoadRecords(memory.get());
        EXPECT_TRUE(RecIsDamaged(memory.get()));
    }
    EXPECT_TRUE(SameRecords(fromFile, fromMemory));
    ASSERT_EQ(fromFile.size(), table.size());
    EXPECT_EQ(fromFile[399].m_nId, 0) << "a record past the cut is a default one";

    // A file opened and read while another is open.
    cVector<cRunRecord> small = RunTable(3);
    ASSERT_EQ(SaveTableFile(small, "small.dat"), 1);
    cVector<cRunRecord> outer, inner;
    {
        cRecordFile file("large.dat", cRecordFile::eMode::Load);
        ASSERT_TRUE(file);
        ASSERT_EQ(LoadTableFile(inner, "small.dat"), 1);
        outer.LoadRecords(file.get());
        EXPECT_FALSE(RecIsDamaged(file.get()));
    }
    EXPECT_TRUE(SameRecords(inner, small));
    EXPECT_TRUE(SameRecords(outer, table));
    cVector<cRunRecord> smallAgain;
    ASSERT_EQ(LoadTableFile(smallAgain, "small.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_TRUE(SameRecords(smallAgain, small));
}

// A file of many megabytes is mapped instead of read: it reads the same
// records as a small one would, a cut one is damaged where the cut lies,
// and a save that replaces the file while it is open for reading leaves the
// reading with the bytes it opened.
TEST_F(SerializableTest, ALargeFileIsReadFromItsMappingAsAReadFileIs)
{
    cVector<cRunRecord> table = RunTable(250000);
    ASSERT_EQ(SaveTableFile(table, "large.dat"), 1);
    const Bytes whole = cTempProject::ReadBytes(m_Project.Root() / "large.dat");
    ASSERT_GT(whole.size(), size_t(16) << 20) << "large enough to be mapped, and its half too";
    cVector<cRunRecord> back;
    ASSERT_EQ(LoadTableFile(back, "large.dat"), 1);
    EXPECT_FALSE(LastLoadDamaged());
    EXPECT_TRUE(SameRecords(back, table));

    const Bytes half(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(whole.size() / 2));
    cTempProject::WriteBytes(m_Project.Root() / "half.dat", half);
    cVector<cRunRecord> fromFile, fromMemory;
    ASSERT_EQ(LoadTableFile(fromFile, "half.dat"), 1);
    EXPECT_TRUE(LastLoadDamaged());
    {
        cRecordFile memory(half.data(), half.size(), "half in memory");
        fromMemory.LoadRecords(memory.get());
    }
    EXPECT_TRUE(SameRecords(fromFile, fromMemory));
    EXPECT_EQ(fromFile.back().m_nId, 0) << "a record past the cut is a default one";

    cVector<cRunRecord> other = RunTable(3);
    cVector<cRunRecord> opened;
    {
        cRecordFile file("large.dat", cRecordFile::eMode::Load);
        ASSERT_TRUE(file);
        ASSERT_EQ(SaveTableFile(other, "large.dat"), 1);
        opened.LoadRecords(file.get());
        EXPECT_FALSE(RecIsDamaged(file.get()));
    }
    EXPECT_TRUE(SameRecords(opened, table));
    cVector<cRunRecord> replaced;
    ASSERT_EQ(LoadTableFile(replaced, "large.dat"), 1);
    EXPECT_TRUE(SameRecords(replaced, other));
}

// A record used after its thread's own storage is gone (from a destructor
// at the end of the thread or of the program) still works.
TEST_F(SerializableTest, RecordsWorkFromDestructorsAtThreadExit)
{
    struct cAtExit {
        bool bArmed = false;
        ~cAtExit()
        {
            if (!bArmed)
                return;
            for (bool plans : {false, true}) {
                UseMemberPlans(plans);
                cExample r;
                r.a = plans ? 2 : 1;
                r.SaveFile(plans ? "exit2.dat" : "exit1.dat");
            }
            UseMemberPlans(true);
        }
    };
    std::thread t([] {
        // Made before any record is used on this thread, so destroyed after
        // the records' per-thread storage.
        static thread_local cAtExit atExit;
        atExit.bArmed = true;
        cExample warm;
        warm.Init();
    });
    t.join();
    cExample back;
    ASSERT_EQ(back.LoadFile("exit1.dat"), 1);
    EXPECT_EQ(back.a, 1);
    ASSERT_EQ(back.LoadFile("exit2.dat"), 1);
    EXPECT_EQ(back.a, 2);
}

} // namespace
