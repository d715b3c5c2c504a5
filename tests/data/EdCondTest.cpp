/*
 * Checks that conditions saved by old data versions load with today's numbering, and that the
 * current layout survives a save and a load. Old files are built byte by byte: Status or Typed
 * fills an OldCond, CondFile lays it out for one version, and LoadCond feeds the bytes to
 * cEdCond::Load from memory. The fixed numbers are the version limits at which the layout or the
 * meaning of a value changed. The last test covers the helper that names a differing member when
 * two records do not match.
 */
#include "data/EdCond.h"

#include "tests/support/RecordAssert.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Little-endian writer for hand-made record files.
struct cBytes {
    Bytes b;
    cBytes& I8(int v) { b.push_back(static_cast<unsigned char>(v)); return *this; }
    // The low byte goes first: 0x1234 is written as 34 12.
    cBytes& I16(int v) { I8(v & 0xFF); return I8((v >> 8) & 0xFF); }
    cBytes& I32(int32_t v)
    {
        // The cast to unsigned makes the shift of a negative value well defined.
        for (int i = 0; i < 4; ++i)
            I8((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
};

// Fields of a condition as an old file holds them.
struct OldCond {
    int type = 0, value = 0, randMin = 0, randMax = 0, subject = 0, item = 0, leftKind = 0, leftScope = 0;
    int var = 0, rightKind = 0, rightSubject = 0, rightItem = 0, rightScope = 0, rightVar = 0;
    int op = 0, percent = 0, axis = 0;
};

// The bytes of a one-condition file written at `version`, laid out as that
// version's reader expects.
Bytes CondFile(int version, const OldCond& c)
{
    cBytes w;
    w.I32(version);
    // Counts the members, not the bytes: 6 before version 110, with the two shorts included, and
    // 16 from 110 on. The percent byte adds one from version 43. The count must agree with the
    // fields written below.
    int n = version < 110 ? 6 : 16;
    if (version >= 43)
        ++n;
    w.I32(n).I8(c.type).I32(c.value);
    if (version < 110) {
        // Filler for two members that were later dropped. The values are not zero, so they would
        // show up if the loader put them into a field.
        w.I16(0x1234).I16(0x5678);
    } else {
        w.I32(c.randMin).I32(c.randMax).I8(c.subject).I8(c.item).I8(c.leftKind).I8(c.leftScope).I16(c.var);
        w.I8(c.rightKind).I8(c.rightSubject).I8(c.rightItem).I8(c.rightScope).I16(c.rightVar);
    }
    w.I8(c.op);
    if (version >= 43)
        w.I8(c.percent);
    w.I8(c.axis);
    w.I32(0); // no strings
    return w.b;
}

// Loads one condition and requires that the reader uses up the bytes exactly; a wrong member size
// would leave some over or mark the file as damaged. The checks are EXPECT because an ASSERT
// cannot be used in a function that returns a value.
cEdCond LoadCond(const Bytes& bytes)
{
    cEdCond cond;
    FILE* fp = OpenLoadMemory(bytes.data(), bytes.size(), "cond");
    EXPECT_NE(fp, nullptr);
    cond.Load(fp);
    EXPECT_FALSE(RecIsDamaged(fp));
    EXPECT_EQ(RecBytesLeft(fp), 0);
    CloseFile(fp);
    return cond;
}

struct MigrationCase {
    const char* name;
    int version;
    OldCond in;
    // The values expected after loading; the ones above are what the file holds.
    int type, item, rightItem, op;
};

class CondMigration : public ::testing::TestWithParam<MigrationCase> {};

TEST_P(CondMigration, OldNumberingBecomesCurrent)
{
    const MigrationCase& c = GetParam();
    cEdCond cond = LoadCond(CondFile(c.version, c.in));
    EXPECT_EQ(cond.m_nType, c.type);
    EXPECT_EQ(cond.m_nItem, c.item);
    EXPECT_EQ(cond.m_nRightItem, c.rightItem);
    EXPECT_EQ(cond.m_nOp, c.op);
}

// Builds a condition of type 4, the one whose item numbers were shifted on the left and on the
// right side.
OldCond Status(int subject, int item, int rightKind = 0, int rightSubject = 0, int rightItem = 0)
{
    OldCond c;
    c.type = 4;
    c.subject = subject;
    c.item = item;
    c.rightKind = rightKind;
    c.rightSubject = rightSubject;
    c.rightItem = rightItem;
    return c;
}

OldCond Typed(int type, int item = 0, int op = 0, int subject = 0)
{
    OldCond c;
    c.type = type;
    c.item = item;
    c.op = op;
    c.subject = subject;
    return c;
}

// Most rules are tested on both sides of their limit. Type 5 becomes 7 at 150 but stays at 209.
// Status item 12 becomes 14 at 160 and stays at 203, while subject 2 is exempt. A right item
// shifts from 10 to 12 with right kind 2, but with kind 0 it is kept. For type 6 with item 2 the
// operator flips from 0 to 1 at 160 and no longer at 161. State 6 becomes 7 at 209 and stays at
// 210.
INSTANTIATE_TEST_SUITE_P(
    Versions, CondMigration,
    ::testing::Values(
        MigrationCase{"DistanceOf150BecomesType7", 150, Typed(5), 7, 0, 0, 0},
        MigrationCase{"StatusOf150StaysType4", 150, Typed(4), 4, 0, 0, 0},
        MigrationCase{"DistanceOf160IsAlreadyType7", 160, Typed(7), 7, 0, 0, 0},
        MigrationCase{"LeftStatus12Of160Becomes14", 160, Status(0, 12), 4, 14, 0, 0},
        MigrationCase{"LeftStatus7Of180Becomes8", 180, Status(0, 7), 4, 8, 0, 0},
        MigrationCase{"LeftStatus4Of160Stays", 160, Status(0, 4), 4, 4, 0, 0},
        MigrationCase{"SystemStatusIsNotShifted", 160, Status(2, 12), 4, 12, 0, 0},
        MigrationCase{"RightStatusShiftsToo", 160, Status(0, 0, 2, 1, 10), 4, 0, 12, 0},
        MigrationCase{"RightConstantKeepsItsItem", 160, Status(0, 0, 0, 0, 10), 4, 0, 10, 0},
        MigrationCase{"StatusOf203IsCurrent", 203, Status(0, 12), 4, 12, 0, 0},
        MigrationCase{"OnBlockOf160IsFlipped", 160, Typed(6, 2, 0), 6, 2, 0, 1},
        MigrationCase{"OnBlockOf161IsKept", 161, Typed(6, 2, 0), 6, 2, 0, 0},
        MigrationCase{"FacingOf160IsKept", 160, Typed(6, 1, 1), 6, 1, 0, 1},
        MigrationCase{"State6Of209Becomes7", 209, Typed(5, 6), 5, 7, 0, 0},
        MigrationCase{"SystemStateOf209IsKept", 209, Typed(5, 6, 0, 2), 5, 6, 0, 0},
        MigrationCase{"State6Of210IsCurrent", 210, Typed(5, 6), 5, 6, 0, 0}),
    [](const ::testing::TestParamInfo<MigrationCase>& info) { return std::string(info.param.name); });

TEST(EdCond, Version100SkipsTheTwoOldShortsAndKeepsDefaults)
{
    OldCond c = Typed(3);
    c.value = 77;
    c.op = 2;
    c.percent = 1;
    c.axis = 5;
    cEdCond cond = LoadCond(CondFile(100, c));
    EXPECT_EQ(cond.m_nType, 3);
    EXPECT_EQ(cond.m_nValue, 77);
    // Still the default, so neither 0x1234 nor 0x5678 has landed in a field.
    EXPECT_EQ(cond.m_nRandMin, 0);
    EXPECT_EQ(cond.m_nVar, 0);
    EXPECT_EQ(cond.m_nRightVar, 0);
    EXPECT_EQ(cond.m_nOp, 2);
    EXPECT_EQ(cond.m_bPercent, 1);
    EXPECT_EQ(cond.m_nAxis, 5);
}

TEST(EdCond, Version40HasNoPercentByte)
{
    OldCond c = Typed(5); // the distance condition of those files
    c.op = 1;
    c.axis = 6;
    c.percent = 1; // not written at 40
    cEdCond cond = LoadCond(CondFile(40, c));
    EXPECT_EQ(cond.m_nType, 7);
    EXPECT_EQ(cond.m_nOp, 1);
    EXPECT_EQ(cond.m_bPercent, 0);
    // The axis follows the operator directly at version 40. A reader that expected a percent byte
    // would take the 6 for it and miss the axis.
    EXPECT_EQ(cond.m_nAxis, 6);
}

TEST(EdCond, SavesTheCurrentLayoutAndReadsItBack)
{
    // The relative file name used below ends up in this project's root, so the project has to
    // exist before the save.
    cTempProject project;
    cEdCond cond;
    cond.m_nType = 4;
    cond.m_nLeftKind = 1;
    cond.m_nLeftScope = 1;
    cond.m_nSubject = 1;
    cond.m_nItem = 13;
    // Needs two bytes and a sign: -300 only comes back if the short is read as signed.
    cond.m_nVar = -300;
    cond.m_nRightKind = 3;
    cond.m_nValue = 123456;
    cond.m_nRandMin = -5;
    cond.m_nRandMax = 5;
    cond.m_nRightSubject = 1;
    cond.m_nRightItem = 9;
    cond.m_nRightScope = 1;
    cond.m_nRightVar = 255;
    cond.m_nOp = 5;
    cond.m_bPercent = 1;
    cond.m_nAxis = 4;
    ASSERT_EQ(cond.SaveFile("cond.dat"), 1);

    // The 28 bytes are 11 members of one byte, 3 of four bytes and, for the two variables, 2 of
    // two bytes, which makes 11 + 12 + 4 = 27 plus the percent byte.
    Bytes bytes = cTempProject::ReadBytes(project.Root() / "cond.dat");
    // version, 17 members of 28 bytes, no strings
    ASSERT_EQ(bytes.size(), 4u + 4u + 28u + 4u);
    int32_t n = 0;
    // The member count follows the four bytes of the version.
    std::memcpy(&n, bytes.data() + 4, 4);
    EXPECT_EQ(n, 17);

    cEdCond back;
    ASSERT_EQ(back.LoadFile("cond.dat"), 1);
    EXPECT_TRUE(RecordsEqual(cond, back));
    // Changing one member proves that the comparison would have noticed a value lost on the way.
    back.m_nRightVar = 0;
    EXPECT_TRUE(back != cond);
}

TEST(EdCond, CopiesAreIndependentValues)
{
    cEdCond a;
    a.m_nType = 2;
    a.m_nVar = 17;
    cEdCond b(a);
    EXPECT_TRUE(RecordsEqual(a, b));
    b.m_nVar = 18;
    EXPECT_EQ(a.m_nVar, 17);
    a = b;
    EXPECT_EQ(a.m_nVar, 18);
}

} // namespace

// A failed record comparison names the member that differs.
TEST(RecordPrinter, NamesTheFirstDifferingMember)
{
    cEdCond a, b;
    // An empty text means that the records are equal.
    EXPECT_EQ(FirstMemberDifference(a, b), "");
    b.m_nVar = 18;
    std::string d = FirstMemberDifference(a, b);
    EXPECT_NE(d.find("expected 0, actual 18"), std::string::npos) << d;
    ::testing::AssertionResult r = RecordsEqual(a, b);
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("actual 18"), std::string::npos) << r.message();
}
