// Number texts and name lists of the editor's pages.
#include "editor/ui/TextHelpers.h"

#include "platform/system/Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks number texts, digit counts, wrapping and numbered name lists at their edges, mostly by
// running tables of input and expected output through one loop. IntToStrEx and the list makers
// replace what their output argument held, so tests reuse or pre-fill it to expose leftovers.
// AppendFormat adds to its argument instead.
struct IntText {
    int value;
    int width;
    bool zeroFill;
    bool plus;
    const char* expected;
};

TEST(TextHelpersTest, IntToStrExPadsSignsAndKeepsWideNumbers)
{
    // The width counts digits without the sign, and padding goes between the two: -5 at width 2
    // gives "-05". INT_MIN is listed because its magnitude, 2147483648, does not fit an int.
    const IntText cases[] = {
        {5, 3, true, false, "005"},
        {5, 3, false, false, "  5"},
        {-5, 2, true, false, "-05"},
        {-5, 3, false, false, "-  5"},
        {-5, 3, true, false, "-005"},
        {7, 0, true, true, "+7"},
        {0, 0, false, true, "+0"},
        {0, 3, false, false, "  0"},
        {1234, 2, true, false, "1234"},
        {1234, 3, false, false, "1234"},
        {INT_MIN, 0, true, false, "-2147483648"},
        {INT_MAX, 12, false, false, "  2147483647"},
    };
    for (const IntText& c : cases) {
        std::string out = "junk";
        IntToStrEx(out, c.value, c.width, c.zeroFill, c.plus);
        EXPECT_EQ(out, c.expected) << c.value << " width " << c.width;
    }
    std::string s;
    IntToStrEx(s, static_cast<short>(SHRT_MIN), 0, true, false);
    EXPECT_EQ(s, "-32768");
    IntToStr(s, 1234, 3);
    EXPECT_EQ(s, "1234");
}

TEST(TextHelpersTest, DigitAndDecimalCounts)
{
    // Zero still takes one digit; in the signed calls below the minus sign is not counted.
    const std::pair<uint32_t, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {4294967295u, 10}};
    for (auto [v, n] : digits)
        EXPECT_EQ(GetDigitNum(v), n) << v;
    EXPECT_EQ(GetDigitNum(-12), 2);
    EXPECT_EQ(GetDigitNum(INT_MIN), 10);
    EXPECT_EQ(GetDigitNum(static_cast<short>(-32768)), 5);

    const std::pair<double, int> decimals[] = {{0.1, 1}, {0.25, 2}, {12.5, 1}, {1.0, 0}, {2, 0}, {0, 0}, {0.001, 3}};
    for (auto [v, n] : decimals)
        EXPECT_EQ(GetDecimalNum(v), n) << v;
}

TEST(TextHelpersTest, WrapFormatAndLength)
{
    struct Wrap {
        int start, delta, min, max, expected;
    };
    // Stepping past one end lands on the other: 1 - 1 = 0 is below 1 and gives 9. A range of one
    // value stays where it is.
    for (Wrap w : {Wrap{1, -1, 1, 9, 9}, Wrap{9, 1, 1, 9, 1}, Wrap{5, 1, 1, 9, 6}, Wrap{1, -1, 1, 1, 1}}) {
        int v = w.start;
        EXPECT_EQ(AddWrap(&v, w.delta, w.min, w.max), w.expected);
        EXPECT_EQ(v, w.expected);
    }
    std::string s = "No.";
    EXPECT_EQ(&AppendFormat(s, "%03d/%s", 7, "x"), &s);
    EXPECT_EQ(s, "No.007/x");
    std::string big(6000, 'a');
    std::string t;
    AppendFormat(t, "%s!", big.c_str());
    EXPECT_EQ(t.size(), 6001u) << "no fixed buffer cuts a long text";

    // The explicit length keeps the embedded null in the string. StrLen counts up to it and also
    // cuts the string there.
    std::string z("abc\0def", 7);
    EXPECT_EQ(StrLen(z), 3);
    EXPECT_EQ(z, "abc");
    std::string longText(8000, 'k');
    EXPECT_EQ(StrLen(longText), 8000);
}

struct NamedRecord {
    std::string m_strName;
};

TEST(TextHelpersTest, NameListsNumberTheirRecords)
{
    // Record 0 is left out, so 256 records give 255 entries, numbered from 001.
    cVector<NamedRecord> vars(256);
    for (size_t i = 0; i < vars.size(); ++i)
        vars[i].m_strName = "v" + std::to_string(i);
    cVector<std::string> list;
    MakeNoNameList(list, vars);
    ASSERT_EQ(list.size(), 255u);
    EXPECT_EQ(list[0], "001 v1");
    EXPECT_EQ(list[254], "255 v255");
    MakeNoNameList(list, cVector<NamedRecord>());
    EXPECT_TRUE(list.empty());

    cVector<NamedRecord> sounds(3);
    sounds[1].m_strName = SJ("ジャンプ");
    sounds[2].m_strName = SJ("着地");
    // The given text replaces entry 0 without a number. Below, a null text keeps that entry
    // numbered, and the last argument shifts the numbers: record 2 becomes "003".
    MakeDataNameList(list, sounds, SJ("なし").c_str(), 0, 2, 0);
    EXPECT_EQ(list, (cVector<std::string>{SJ("なし"), SJ("01 ジャンプ"), SJ("02 着地")}));
    MakeDataNameList(list, sounds, nullptr, 0, 3, 1);
    EXPECT_EQ(list[0], "001 ");
    EXPECT_EQ(list[2], SJ("003 着地"));
    // Starting at 5, past the three records, gives an empty list.
    MakeDataNameList(list, sounds, nullptr, 5, 2, 0);
    EXPECT_TRUE(list.empty());
}

} // namespace
