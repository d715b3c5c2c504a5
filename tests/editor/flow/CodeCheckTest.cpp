// The expression checker of the code command on lines of the language: what
// it accepts, the error boxes it shows for what it rejects (in order, each
// line checked twice with the same verdict), and the values it computes.
#include "editor/flow/CodeCheck.h"

#include "common/MessageBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

class CodeCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Old = SysSetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned) {
            EXPECT_EQ(caption, "エラー");
            m_vBoxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { SysSetMessageBoxHandler(m_Old); }
    // The verdict on line and the boxes it showed.
    bool Check(const std::string& line, std::vector<std::string>& boxes)
    {
        m_vBoxes.clear();
        const bool ok = CheckCode(line, nullptr);
        boxes = m_vBoxes;
        return ok;
    }
    int32_t Value(const std::string& text)
    {
        m_vBoxes.clear();
        return CheckCodeExpr(text, nullptr);
    }

    MessageBoxHandler m_Old;
    std::vector<std::string> m_vBoxes;
};

const std::string kNoClose = "\")\"が見つかりません！";
const std::string kRandArgs = "関数 rand の引数が不正です！";
std::string Word(const char* w)
{
    return std::string("定数 \"") + w + "\" が認識できません！";
}
std::string Object(const char* w)
{
    return std::string("オブジェクト \"") + w + ".\" が認識できません！";
}
std::string ByZero(const char* t)
{
    return std::string("0除算が行われました！(") + t + ")";
}
std::string NoSide(const char* op)
{
    return std::string("演算子 \"") + op + "\" の左右に値がありません！";
}
const std::string kNoTarget = "\"=\" の左辺に代入できません！";

struct sLine {
    const char* lpLine;
    std::vector<std::string> boxes; // none: accepted
};

TEST_F(CodeCheckTest, LinesAreAcceptedOrRejectedWithTheirBoxesAlwaysAlike)
{
    const sLine lines[] = {
        // The help text's examples and what the language allows.
        {"hp = hp + 10", {}},
        {"sys.time = tg.v3", {}},
        {"C5 = rand(0,5)", {}},
        {"", {}},
        {"C1 = 2 * (3 + 4)", {}},
        {"C1 = (rand(1,5))", {}},
        {"C1=5", {}}, // one variable term
        {"-5", {}},
        {"+5", {}},
        {"5 - -3", {}},
        {"hp + rand(1,2)", {}},
        {"5 7", {}},
        {"my.hp = pl.mhp * 2", {}},
        {"S255 = C1 % 3", {}},
        {"C1 = rand(-5,-1)", {}},
        // Variables, members and system values are never 0 in the check.
        {"C1 = 10 / hp", {}},
        {"C1 = 10 % sys.score", {}},
        // The random draw repeats: the same verdict every time.
        {"C1 = 5 / rand(0,1)", {}},
        // Past the 32-bit range nothing fails.
        {"C1 = rand(-2147483648,2147483647)", {}},
        {"C1 = -2147483648 / -1", {}},
        {"C1 = -2147483648 % -1", {}},
        {"C1 = 99999999999999999999 * 2", {}},
        // Parentheses and calls.
        {"C1 = (2 + 3", {kNoClose}},
        {"C1 = rand(1,(2)", {kNoClose}}, // the checker's own text, without the name
        {"C1 = rand(1)", {kRandArgs}},
        {"C1 = rand()", {kRandArgs}},
        {"C1 = rand(1,2,3)", {kRandArgs}},
        // The space makes a group: its content fails, then the line with 0
        // in its place.
        {"C1 = rand (1,5)", {Word("1,5"), Word("rand")}},
        // Division by zero shows the terms with their groups computed.
        {"C1 = 10 / (5 - 5)", {ByZero("C1 = 10 / 0")}},
        {"C1 = 10 % 0", {ByZero("C1 = 10 % 0")}},
        {"C1 = 10 / (3 - 2 - 1)", {ByZero("C1 = 10 / 0")}},
        {"5 / (1 / 0)", {ByZero("1 / 0"), ByZero("5 / 0")}},
        // Words.
        {"C1 = 1.5", {Object("1")}},
        {"foo.hp = 1", {Object("foo")}},
        {"hp=5", {Word("hp=5")}},
        {"C1 = Hp", {Word("Hp")}},
        {"5 - --3", {Word("--3")}},
        {"hp+rand(1,2)", {Word("hp+rand(1,2)")}},
        {"C1 = foo(1)", {Word("foo(1)")}},
        // An operator without a value on one side.
        {"C1 = 5 +", {NoSide("+")}},
        {"C1 = 3 + * 4", {NoSide("+")}}, // two operators side by side
        {"C1 = 3 / * 4", {NoSide("/")}},
        {"C1 = 3 % / 4", {NoSide("%")}},
        {"C1 = 10 / (3 + * 4)", {NoSide("+"), ByZero("C1 = 10 / 0")}},
        {"hp = x.y.hp", {Object("x")}},
        {"sys.hp = 1", {"オブジェクト \"sys.\" にメンバー \"hp\" はありません！"}},
        {"- 5", {NoSide("-")}},
        {"=", {NoSide("=")}},
        // An assignment to a number.
        {"5 = 3", {kNoTarget}},
        {"(C1) = 3", {kNoTarget}},
        {"C1 + 1 = 3", {kNoTarget}},
        {"C1 = C2 = 3", {kNoTarget}},
        {"C1 = (1 / 0) + (2 = 1)", {ByZero("1 / 0"), kNoTarget}},
    };
    for (const sLine& l : lines) {
        SCOPED_TRACE(l.lpLine);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> boxes;
            EXPECT_EQ(Check(l.lpLine, boxes), l.boxes.empty()) << "pass " << pass;
            EXPECT_EQ(boxes, l.boxes) << "pass " << pass;
        }
    }
}

TEST_F(CodeCheckTest, TermsAreComputedByLevelFromLeftToRight)
{
    const struct {
        const char* lpText;
        int32_t nValue;
    } cases[] = {
        {"2 * (3 + 4)", 14},
        {"2 + 3 * 4", 14},
        {"10 - 2 - 3", 5},
        {"100 / 10 / 5", 2},
        {"-7 / 2", -3},
        {"-7 % 3", -1},
        {"7 % -3", 1},
        {"5 7", 7},
        {"C1", 1},
        {"C1 = 7 + 1", 8},
        {"C1 = 5000000", 999999},  // variables keep -999999 .. 999999
        {"hp = -5", 0},            // members 0 .. 2147483647
        {"2147483647 + 1", INT_MIN}, // 32-bit arithmetic wraps
        {"65536 * 65536", 0},
        {"-2147483648 / -1", INT_MIN},
        {"-2147483648 % -1", 0},
        {"99999999999", INT_MAX}, // numbers past the range saturate
        {"-99999999999", INT_MIN},
        {"(2) * ((3))", 6},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpText);
        EXPECT_EQ(Value(c.lpText), c.nValue);
        EXPECT_TRUE(m_vBoxes.empty());
    }
}

TEST_F(CodeCheckTest, RandLiesBetweenItsArgumentsInEitherOrder)
{
    std::vector<std::string> boxes;
    ASSERT_TRUE(Check("C1 = 0", boxes)); // the generator starts afresh
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 300; ++i) {
        for (const char* call : {"rand(5,1)", "rand(1,5)"}) {
            const int32_t v = Value(call);
            ASSERT_GE(v, 1) << call;
            ASSERT_LE(v, 5) << call;
            ++seen[static_cast<size_t>(v)];
        }
    }
    for (int v = 1; v <= 5; ++v)
        EXPECT_GT(seen[static_cast<size_t>(v)], 0) << v;
    EXPECT_EQ(Value("rand(7,7)"), 7);
    const int32_t wide = Value("rand(-2147483648,2147483647)");
    EXPECT_TRUE(m_vBoxes.empty());
    EXPECT_GE(wide, INT_MIN);
}

} // namespace
