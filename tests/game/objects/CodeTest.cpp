// The expression language of the code command: values, priorities,
// assignments with their ranges and after-effects, the error reports and
// the faults the evaluator is guarded against.
#include "FlowFixture.h"

#include "common/MessageBox.h"
#include "data/CodeSyntax.h"
#include "game/core/DDraw.h"
#include "game/core/GameRand.h"
#include "editor/flow/CodeCheck.h"
#include "game/objects/Code.h"
#include "game/objects/CommandBodies.h"
#include "game/scenes/Progress.h"
#include "tests/game/core/GraphicsFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// A character running code, its target and player 1, with the game's
// numbers saved and the error boxes recorded.
class cCodeField : public cFlowField {
public:
    cCodeField() : cFlowField(1)
    {
        Progress.m_vCommonVal.assign(cProgress::kCommonValCount, 0);
        m_Scene.m_vStageVar.assign(cScenePlay::kStageVars, 0);
        Progress.m_nLife = 3;
        Progress.m_nScore = 0;
        Give(c, {});
        c.m_Data.m_nHP = 100;
        c.m_nHp = 50;
        c.m_Data.m_nSP = 40;
        c.m_nSp = 20;
        c.m_lpTarget = nullptr;
        Player[0].m_vTargetedBy.Remove(&c);
        other.m_nSide = 1;
        other.m_Data.m_nHP = 100;
        other.m_nHp = 50;
        other.m_vVar.Reset(cChara::kVars);
        Player[0].m_vVar.Reset(cChara::kVars);
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& t, const std::string&, unsigned) {
            m_vBoxes.push_back(t);
            return IDOK;
        });
    }
    ~cCodeField()
    {
        SysSetMessageBoxHandler(m_PrevBox);
        c.m_lpTarget = nullptr;
        Progress = m_SavedProgress;
        g_PlayStage = m_SavedStage;
    }

    // The value of a line and whether it failed.
    struct sResult {
        int value;
        int error;
    };
    sResult Eval(const std::string& text)
    {
        g_bCodeError = 0;
        const int v = ParseCode(text, &c);
        return {v, g_bCodeError};
    }
    int Run(const std::string& text) { return RunCode(text, &c); }

    cFlowChara c, other;
    std::vector<std::string> m_vBoxes;

private:
    MessageBoxHandler m_PrevBox;
    cProgress m_SavedProgress = Progress;
    cEdStage m_SavedStage = g_PlayStage;
};

// depth groups, one inside the other, around inner.
std::string Nested(int depth, const std::string& inner = "1 + 1")
{
    return std::string(static_cast<size_t>(depth), '(') + inner + std::string(static_cast<size_t>(depth), ')');
}

const std::string kNoClose = "\")\"が見つかりません！", kRandNoClose = "関数 rand で\")\"が見つかりません！",
                  kRandArgs = "関数 rand の引数が不正です！";
std::string Word(const std::string& w) { return "定数 \"" + w + "\" が認識できません！"; }
std::string Object(const std::string& w) { return "オブジェクト \"" + w + ".\" が認識できません！"; }
std::string NoSide(const std::string& op) { return "演算子 \"" + op + "\" の左右に値がありません！"; }
std::string SysMember(const std::string& m) { return "オブジェクト \"sys.\" にメンバー \"" + m + "\" はありません！"; }
std::string ByZero(const std::string& t) { return "0除算が行われました！(" + t + ")"; }
std::string TooDeep() { return "括弧の入れ子が深すぎます！(" + std::to_string(kCodeMaxDepth) + " 段まで)"; }

} // namespace

TEST(CodeTest, ValuesByPriorityAndOrder)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"7 / 2", 3},
        {"-7 / 2", -3}, // "-7" is one constant
        {"-7 % 2", -1},
        {"2 * 3 + 1", 7},
        {"10 - 2 - 3", 5},
        {"2 * 3 * 4", 24},
        {"2 * (3 + (4 - 1)) * 2", 24},
        {"", 0},            // an empty line is 0 and succeeds
        {"5 7", 7},         // no operation: the last operand read
        {"  4   +  5 ", 9}, // several spaces change nothing
        {"2147483647 + 1", INT_MIN},
        {"-2147483648 - 1", INT_MAX},
        {"65536 * 65536", 0},
        {"(2147483647 + 1) / -1", INT_MIN},
        {"-2147483648 % -1", 0},
        {"99999999999", INT_MAX}, // constants saturate at the int32 range
        {"-99999999999", INT_MIN},
        // A word that is none of the language's is the constant of its
        // leading decimal integer; a prefix that names no object after an
        // operand is passed over.
        {"foo + 2", 2},
        {"my.v1=5", 0}, // one word: nothing is assigned
        {"rand (1,2)", 1},
        {"(1)(2)", 1},
        {"C1 = 1.5", 5},
        {"hp = x.hp - 1", 49},
    };
    cCodeField f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const cCodeField::sResult r = f.Eval(k.text);
        EXPECT_EQ(r.value, k.value);
        EXPECT_EQ(r.error, 0);
    }
    EXPECT_TRUE(f.m_vBoxes.empty());
    EXPECT_EQ(f.c.m_vVar[1], 0);
}

// A failing line shows its box, is worth 0 where nothing was applied yet and
// changes nothing, whether run as the command runs it or evaluated alone.
TEST(CodeTest, FailuresReportTheirBoxAndGiveZero)
{
    struct Case {
        const char* text;
        std::string box; // "" none
        int value;       // of ParseCode
    } cases[] = {
        {"C1 = (2 + 3", kNoClose, 0},
        {"C1 = rand(1", kRandNoClose, 0},
        {"rand(1)", kRandArgs, 0},
        {"rand()", kRandArgs, 0},
        {"rand(1,2,3)", kRandArgs, 0},
        {"x.hp = 5", Object("x"), 0},
        {"5 / 0", ByZero("5 / 0"), 0},
        {"C1 = 10 / (5 - 5)", ByZero("C1 = 10 / 0"), 0},
        {"C1 = 10 % 0", ByZero("C1 = 10 % 0"), 0},
        // Variable numbers past their store.
        {"C99999 = 1", "変数 C99999 は範囲外です！", 0},
        {"C2147483647 = 1", "変数 C2147483647 は範囲外です！", 0},
        {"C-1 = 1", "変数 C-1 は範囲外です！", 0},
        {"C1 = S256", "変数 S256 は範囲外です！", 0},
        // An operator without a value on one side.
        {"- 5", NoSide("-"), 0},
        {"C1 = 5 +", NoSide("+"), 0},
        {"=", NoSide("="), 0},
        {"3 + * 4", NoSide("+"), 0},
        // A prefix that names no object where no operand came since the
        // prefix before it, passed over or not.
        {"hp = x.y.hp", Object("y"), 0},
        {"hp = my.x.hp", Object("x"), 0},
        {"sys.hp = 5", SysMember("hp"), 0},
        {"sys.hp", SysMember("hp"), 0},
        // Without a report: an assignment to what has no storage, a
        // missing target.
        {"5 = 3", "", 3},
        {"C1 = C2 = 3", "", 3},
        {"tg.hp = 5", "", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const std::vector<std::string> boxes = k.box.empty() ? std::vector<std::string>() : std::vector<std::string>{k.box};
        cCodeField f;
        f.c.m_nHp = 50;
        Progress.m_vCommonVal[2] = 7;
        EXPECT_EQ(f.Run(k.text), 0);
        EXPECT_EQ(f.m_vBoxes, boxes);
        EXPECT_EQ(f.c.m_nHp, 50);
        f.m_vBoxes.clear();
        EXPECT_EQ(f.Eval(k.text).value, k.value);
        EXPECT_EQ(f.m_vBoxes, boxes);
    }
}

// The command's line that fails on every run opens its box once in an
// attempt (its later errors go to the report log); another line has its own
// box, and the next attempt shows the first again.
TEST(CodeTest, ACommandsFailingLineShowsItsBoxOncePerAttempt)
{
    cCodeField f;
    cEdCommand cmd;
    cmd.m_nKind = 36;
    cmd.m_strText = "C1 = 5 / 0";
    ResetCodeErrorBoxes();
    for (int i = 0; i < 3; ++i)
        DoCode(&f.c, cmd);
    EXPECT_EQ(f.m_vBoxes, std::vector<std::string>{"0除算が行われました！(C1 = 5 / 0)"});
    cEdCommand other = cmd;
    other.m_strText = "C2 = 1 / 0";
    DoCode(&f.c, other);
    DoCode(&f.c, other);
    EXPECT_EQ(f.m_vBoxes.size(), 2u);
    ResetCodeErrorBoxes();
    DoCode(&f.c, cmd);
    EXPECT_EQ(f.m_vBoxes.size(), 3u);
    // A line run outside the command shows every error.
    EXPECT_EQ(f.Run("C1 = 5 / 0"), 0);
    EXPECT_EQ(f.Run("C1 = 5 / 0"), 0);
    EXPECT_EQ(f.m_vBoxes.size(), 5u);
    ResetCodeErrorBoxes();
}

TEST(CodeTest, AFailingGroupLeavesTheRestOfTheLineRunning)
{
    cCodeField f;
    // The division fails inside its group; the sum and the assignment
    // still happen, but the line fails and shows no gauge.
    EXPECT_EQ(f.Run("hp = hp + 10 + (1 / 0)"), 0);
    EXPECT_EQ(f.c.m_nHp, 60);
    EXPECT_EQ(f.c.m_HpGauge.m_nFrames, 0);
    EXPECT_EQ(f.m_vBoxes, std::vector<std::string>{"0除算が行われました！(1 / 0)"});
    // The second "=" of a chain has no storage: the first one stores.
    Progress.m_vCommonVal[2] = 7;
    EXPECT_EQ(f.Run("C1 = C2 = 3"), 0);
    EXPECT_EQ(Progress.m_vCommonVal[1], 7);
    EXPECT_EQ(Progress.m_vCommonVal[2], 7);
}

TEST(CodeTest, AssignmentsStoreWithinTheirRange)
{
    struct Case {
        const char* text;
        const char* read; // evaluated afterwards
        int value;
    } cases[] = {
        {"hp = hp + 10", "hp", 60},
        {"hp = hp + 99", "hp", 100}, // at most "mhp"
        {"hp = 99999", "hp", 100},
        {"hp = hp - 10 - 5", "hp", 35},
        {"hp = -5", "hp", 0},
        {"sp = sp + 100", "sp", 40},
        {"mhp = 50", "hp", 50},
        {"v1 = (1 + 2)3", "v1", 33},
        {"v8 = 1234567", "v8", 999999},
        {"C255 = -2000000", "C255", -999999},
        {"S255 = 7", "S255", 7},
        {"z = 9", "z", 7},
        {"imp = -30", "imp", -20},
        {"mark = 500", "mark", 119},
        {"cid = 99", "cid", 99},
        {"stop = 250", "stop", 200},
        {"getsc = 12", "getsc", 12},
        {"my.v2 = 4", "v2", 4},
        {"time = 1000", "time", 999},
        {"score = -1", "score", 0},
        {"life = 120", "life", 99},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        cCodeField f;
        EXPECT_EQ(f.Run(k.text), 1);
        EXPECT_EQ(f.Eval(k.read).value, k.value);
        EXPECT_TRUE(f.m_vBoxes.empty());
    }
}

TEST(CodeTest, TheHpGaugeShowsTheChange)
{
    cCodeField f;
    EXPECT_EQ(f.Run("hp = hp + 10"), 1);
    EXPECT_EQ(f.c.m_HpGauge.m_nFrames, 120);
    EXPECT_DOUBLE_EQ(f.c.m_HpGauge.m_dChange, 10 * 50.0 / 100);
    EXPECT_EQ(f.c.m_SpGauge.m_nFrames, 0);
    EXPECT_EQ(f.Run("sp = sp - 4"), 1);
    EXPECT_DOUBLE_EQ(f.c.m_SpGauge.m_dChange, -4 * 50.0 / 40);
}

// "mhp = 0" stores 1 and brings the hit points into [1, 1], also up from 0.
TEST(CodeTest, AZeroMaximumStoresOneAndRaisesTheHitPoints)
{
    for (int hp : {0, 50}) {
        SCOPED_TRACE(hp);
        cCodeField f;
        f.c.m_nHp = hp;
        EXPECT_EQ(f.Run("mhp = 0"), 1);
        EXPECT_EQ(f.c.m_Data.m_nHP, 1);
        EXPECT_EQ(f.c.m_nHp, 1);
    }
    cCodeField f;
    f.c.m_nSp = 0;
    EXPECT_EQ(f.Run("msp = 10"), 1);
    EXPECT_EQ(f.c.m_nSp, 1);
}

TEST(CodeTest, SystemValues)
{
    cCodeField f;
    f.m_Scene.m_nTimeLeft = 120;
    f.m_Scene.m_bTimeStop = 1;
    EXPECT_EQ(f.Eval("sys.time").value, 120) << "the stored time, also while stopped";
    Progress.m_nLife = kUnlimitedLives;
    EXPECT_EQ(f.Run("life = 5"), 1);
    EXPECT_EQ(Progress.m_nLife, kUnlimitedLives);
    EXPECT_EQ(f.Eval("life").value, 0);
    g_PlayStage.m_nScrollTypeX = 1;
    EXPECT_EQ(f.Run("sys.scrlx = 600"), 1);
    EXPECT_EQ(g_PlayStage.m_nAutoScrollX, 480);
    EXPECT_EQ(f.m_Scene.m_AxisX.m_bAutoScroll, 1);
    EXPECT_DOUBLE_EQ(f.m_Scene.m_AxisX.m_dAutoSpeed, 480 * 0.1 / g_PlayStage.m_dSubSteps);
    EXPECT_EQ(f.Run("scrly = -3"), 1);
    EXPECT_EQ(g_PlayStage.m_nAutoScrollY, -3);
    EXPECT_EQ(f.m_Scene.m_AxisY.m_bAutoScroll, 0) << "the stage's vertical switch is off";
}

TEST(CodeTest, OtherCharacters)
{
    cCodeField f;
    EXPECT_EQ(f.Run("tg.v3 = 1"), 0) << "no target";
    f.c.m_lpTarget = &f.other;
    EXPECT_EQ(f.Run("tg.v3 = 4"), 1);
    EXPECT_EQ(f.other.m_vVar[3], 4);
    EXPECT_EQ(f.Run("sys.time = tg.v3"), 1);
    EXPECT_EQ(f.m_Scene.m_nTimeLeft, 4);
    EXPECT_EQ(f.m_Scene.m_bCheckDeath, 0);
    EXPECT_EQ(f.Run("tg.hp = 0"), 1);
    EXPECT_EQ(f.other.m_nHp, 0);
    EXPECT_EQ(f.m_Scene.m_bCheckDeath, 1) << "another character lost its hit points";
    f.m_Scene.m_bCheckDeath = 0;
    EXPECT_EQ(f.Run("hp = 0"), 1);
    EXPECT_EQ(f.m_Scene.m_bCheckDeath, 0) << "the running character's own death is its step's";
    EXPECT_EQ(f.Run("pl.v1 = 3"), 1);
    EXPECT_EQ(Player[0].m_vVar[1], 3);
    EXPECT_EQ(f.Run("v1 = pl.v1 * 2"), 1);
    EXPECT_EQ(f.c.m_vVar[1], 6);
}

TEST(CodeTest, ThePlayersSightRebuildsItsMask)
{
    cGfxFixture gfx(false);
    ASSERT_TRUE(gfx.Init(kGfxModes[4]));
    cCodeField f;
    cPlayer& p = Player[0];
    p.m_Data.m_nSightKind = 3;
    EXPECT_EQ(RunCode("sight = 4", &p), 1);
    EXPECT_EQ(p.m_Data.m_nSightRange, 4);
    EXPECT_EQ(p.m_nSightPx, 64);
    EXPECT_EQ(g_sdTable[65].nWidth, 1280 + 128);
    DDReleaseSurface(&g_sdTable[65]);
    DDReleaseSurface(&g_sdTable[66]);
    EXPECT_EQ(f.Run("sight = 4"), 1);
    EXPECT_EQ(f.c.m_Data.m_nSightRange, 4);
    EXPECT_EQ(f.c.m_nSightPx, 0) << "only the player's sight has a mask";
    EXPECT_EQ(g_sdTable[65].lpDD, nullptr) << "no mask is made";
}

// Both ends come up and nothing outside them; reversed bounds give the
// same range; the widest bounds do not divide by 0.
TEST(CodeTest, RandIncludesBothEnds)
{
    cCodeField f;
    GameSrand(7);
    for (const char* text : {"C5 = rand(0,5)", "C5 = rand(5,0)"}) {
        SCOPED_TRACE(text);
        bool seen[6] = {};
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(f.Run(text), 1);
            const int v = Progress.m_vCommonVal[5];
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 5);
            seen[v] = true;
        }
        for (bool s : seen)
            EXPECT_TRUE(s);
    }
    const cCodeField::sResult wide = f.Eval("rand(-2147483648, 2147483647)");
    EXPECT_EQ(wide.error, 0);
    EXPECT_LE(wide.value, -2147483648LL + 32767);
    EXPECT_EQ(f.Eval("rand(3,3) * 2").value, 6);
    EXPECT_EQ(f.Eval("rand((1 + 1),2)").value, 2);
}

// Groups nest as deep as the limit; one deeper fails with its box and, as
// any failing group, is 0 while the line goes on.
TEST(CodeTest, GroupsNestUpToTheLimit)
{
    cCodeField f;
    EXPECT_EQ(f.Eval(Nested(kCodeMaxDepth)).value, 2);
    EXPECT_EQ(f.Eval(Nested(kCodeMaxDepth)).error, 0);
    EXPECT_EQ(f.Eval("rand(" + Nested(kCodeMaxDepth - 1, "3") + ",3)").value, 3);
    EXPECT_TRUE(f.m_vBoxes.empty());
    const cCodeField::sResult deep = f.Eval("C1 = 5 + " + Nested(kCodeMaxDepth + 1));
    EXPECT_EQ(deep.error, 1);
    EXPECT_EQ(deep.value, 5) << "the deepest group is 0, the line goes on";
    EXPECT_EQ(f.m_vBoxes, std::vector<std::string>{TooDeep()});
    f.m_vBoxes.clear();
    EXPECT_EQ(f.Eval("rand(" + Nested(kCodeMaxDepth, "3") + ",3)").error, 1) << "an argument is one deeper";
    EXPECT_EQ(f.m_vBoxes, std::vector<std::string>{TooDeep()});
}

// A variable number past its store is the line's own error: its box, the
// line fails, nothing is written and the game goes on.
TEST(CodeTest, VariableNumbersOutsideTheStores)
{
    for (const char* text : {"C99999999999 = 8", "S256 = 8", "C-1 = 8"}) {
        SCOPED_TRACE(text);
        cCodeField f;
        SysResetCloseRequests();
        EXPECT_EQ(f.Run(text), 0);
        EXPECT_EQ(SysCloseRequestCount(), 0);
        const std::string word = std::string(text).substr(0, std::string(text).find(' '));
        EXPECT_EQ(f.m_vBoxes, std::vector<std::string>{"変数 " + word + " は範囲外です！"});
        const int32_t first = text[0] == 'C' ? Progress.m_vCommonVal[0] : f.m_Scene.m_vStageVar[0];
        EXPECT_EQ(first, 0);
        SysResetCloseRequests();
    }
}

TEST(CodeTest, TextsOfAnyLength)
{
    cCodeField f;
    std::string sum = "C1 = 0";
    for (int i = 0; i < 3000; ++i)
        sum += " + (1)";
    ASSERT_GT(sum.size(), 5120u);
    EXPECT_EQ(f.Run(sum), 1);
    EXPECT_EQ(Progress.m_vCommonVal[1], 3000);
    std::string cut = "C2 = 4";
    cut += '\0';
    cut += " + 1";
    EXPECT_EQ(f.Run(cut), 1);
    EXPECT_EQ(Progress.m_vCommonVal[2], 4) << "the line ends at its first zero byte";
}

TEST(CodeTest, StringHelpers)
{
    struct Case {
        int start, count;
        const char* expected;
    } cases[] = {{0, 3, "abc"}, {2, -1, "cdef"}, {4, 10, "ef"}, {6, 1, ""}, {9, -1, ""}, {-2, 3, "a"}, {-5, 3, ""},
                 {-1, -1, "abcdef"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << "," << k.count);
        EXPECT_EQ(SubStr("abcdef", k.start, k.count), k.expected);
    }
    int v = 5;
    EXPECT_EQ(ClampInt(&v, 6, 9), 6);
    v = 10;
    EXPECT_EQ(ClampInt(&v, 6, 9), 9);
    v = 3;
    EXPECT_EQ(ClampInt(&v, 6, 2), 6) << "low is tested first";
    std::string s("ab\0cd", 5);
    EXPECT_EQ(SyncStrLen(s), 2);
    EXPECT_EQ(s, "ab");
}

// One table of lines through the editor's checker and the game's evaluator
// side by side: a line the checker accepts never fails in the game for its
// text; only values known at play time (a divisor that is 0, a missing
// target) fail in the game alone. What both refuse for its text they refuse
// with the same boxes, but where each reads the line its own way: the game
// runs without a box what the checker refuses as a word of no meaning, and
// names the prefix it meets where no operand came since the one before.
TEST(CodeTest, TheCheckerAndTheGameDecideEveryLineAlike)
{
    enum eKind { kGood, kTextFault, kPlayTime, kNoStorage, kGameReads, kOwnBoxes };
    struct Line {
        std::string text;
        eKind kind;
        std::string gameBox = ""; // kOwnBoxes: the game's box
    };
    std::vector<Line> lines = {
        {"hp = hp + 10", kGood},
        {"sys.time = tg.v3", kPlayTime}, // no target here
        {"C5 = rand(0,5)", kGood},
        {"", kGood},
        {"C1 = 2 * (3 + 4)", kGood},
        {"v1 = (1 + 2)3", kGood},
        {"5 7", kGood},
        {"-5", kGood},
        {"my.hp = pl.mhp * 2", kGood},
        {"S255 = C1 % 3", kGood},
        {"C1 = 10 / C2", kPlayTime}, // C2 is 0
        {"5 = 3", kNoStorage},
        {"C1 + 1 = 3", kNoStorage},
        // Groups: empty, nested, unclosed, stray.
        {"C1 = ()", kGood},
        {"C1 = ((2))", kGood},
        {"C1 = (1 + (2 * (3 - (4))))", kGood},
        {Nested(64), kGood},
        {Nested(65), kGood},
        {Nested(kCodeMaxDepth), kGood},
        {Nested(kCodeMaxDepth + 1), kTextFault},
        {"C1 = (2 + 3", kTextFault},
        {"C1 = ((2)", kTextFault},
        {"C1 = 2)", kGameReads},
        {"C1 = (1)(2)", kGameReads},
        {"C1 = 10 / (3 + * 4)", kTextFault},
        // rand with each count of arguments.
        {"C1 = rand()", kTextFault},
        {"C1 = rand(1)", kTextFault},
        {"C1 = rand(1,2)", kGood},
        {"C1 = rand(1,,2)", kGood},
        {"C1 = rand(1,2,3)", kTextFault},
        {"C1 = rand(1,(2)", kOwnBoxes, kRandNoClose},
        {"C1 = rand(rand(1,2),3)", kGood},
        {"C1 = rand(rand(1),3)", kTextFault},
        // Each form of an unknown word or prefix.
        {"C1 = foo", kGameReads},
        {"C1 = Hp", kGameReads},
        {"hp=5", kGameReads},
        {"C1 = 12abc", kGameReads},
        {"5 - --3", kGameReads},
        {"C1 = foo(1)", kGameReads},
        {"C1 = rand (1,5)", kGameReads},
        {"C1 = 1.5", kGameReads},
        {"x.hp = 5", kTextFault},
        {"hp = x.hp", kGameReads},
        {"hp = x.y.hp", kOwnBoxes, Object("y")},
        {"hp = my.x.hp", kTextFault},
        {"sys.hp = 1", kTextFault},
        {"C1 = 3 + (x.hp)", kTextFault},
        // An operator without a value on one side.
        {"C1 = 5 +", kTextFault},
        {"- 5", kTextFault},
        {"=", kTextFault},
        {"hp = my.", kTextFault},
        // Variable numbers at and past the ends of the stores, wherever the
        // word stands.
        {"C0 = S255", kGood},
        {"C255 = 1", kGood},
        {"C+7 = 1", kGood},
        {"C1 = my.S0", kGood},
        {"C256 = 1", kTextFault},
        {"C99999 = 1", kTextFault},
        {"C2147483647 = 1", kTextFault},
        {"C99999999999 = 1", kTextFault},
        {"C-1 = 1", kTextFault},
        {"C1 = S256", kTextFault},
        {"C1 = S-2147483648", kTextFault},
        {"C1 = pl.S300", kTextFault},
        {"C1 = rand(0,C300)", kTextFault},
        {"C1 = (2 + S1000)", kTextFault},
    };
    // Every pair of operators side by side.
    for (const char* a : {"=", "+", "-", "*", "/", "%"})
        for (const char* b : {"=", "+", "-", "*", "/", "%"})
            lines.push_back({std::string("C1 = 3 ") + a + " " + b + " 4", kTextFault});
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        cCodeField f;
        const bool accepted = CheckCode(l.text, nullptr);
        const std::vector<std::string> checkerBoxes = f.m_vBoxes;
        f.m_vBoxes.clear();
        const int ran = f.Run(l.text);
        const std::vector<std::string> gameBoxes = f.m_vBoxes;
        switch (l.kind) {
        case kGood:
            EXPECT_TRUE(accepted) << testing::PrintToString(checkerBoxes);
            EXPECT_EQ(ran, 1) << testing::PrintToString(gameBoxes);
            break;
        case kPlayTime:
            EXPECT_TRUE(accepted) << testing::PrintToString(checkerBoxes);
            EXPECT_EQ(ran, 0);
            break;
        case kNoStorage:
            EXPECT_FALSE(accepted);
            EXPECT_EQ(ran, 0);
            break;
        case kTextFault:
            EXPECT_FALSE(accepted);
            EXPECT_EQ(ran, 0);
            EXPECT_FALSE(checkerBoxes.empty());
            EXPECT_EQ(gameBoxes, checkerBoxes);
            break;
        case kGameReads:
            EXPECT_FALSE(accepted);
            EXPECT_EQ(ran, 1) << testing::PrintToString(gameBoxes);
            EXPECT_TRUE(gameBoxes.empty());
            break;
        case kOwnBoxes:
            EXPECT_FALSE(accepted);
            EXPECT_EQ(ran, 0);
            EXPECT_EQ(gameBoxes, std::vector<std::string>{l.gameBox});
            EXPECT_NE(checkerBoxes, gameBoxes);
            break;
        }
    }
}

// Lines through the editor's checker and the game's evaluator, each with
// the boxes of both, the game's verdict and value, and what it leaves in
// C1, C2, hp and v1 (from 99, 7, 50 and 0). The game reads a word of no
// meaning as a constant and passes over a prefix that names no object after
// an operand; a failing group or argument is 0 while the rest of the line
// still runs; the checker refuses each such word and checks each group and
// argument with its own boxes, quoting the words as the line holds them
// once its groups and calls are written in.
TEST(CodeTest, EachLineGivesItsBoxesValueAndChangesOnBothSides)
{
    using Boxes = std::vector<std::string>;
    struct Row {
        std::string text;
        Boxes checker;
        int ran;
        Boxes game;
        int value; // of ParseCode on the line as RunCode reads it
        int c1, c2, hp, v1;
    };
    const std::string deepest = "C1 = " + Nested(65, "7");
    const std::string tooDeep = "C1 = " + Nested(kCodeMaxDepth + 1, "7");
    const std::string withZero = std::string("C1 = 5") + '\0' + "C2 = 6";
    const Row rows[] = {
        // Words of no meaning, prefixes after an operand.
        {"my.v1=5", {Word("v1=5")}, 1, {}, 0, 99, 7, 50, 0},
        {"C1 = -C2", {Word("-C2")}, 1, {}, 0, 0, 7, 50, 0},
        {"C1 = 5 \x81\x7B 3", {Word("＋")}, 1, {}, 5, 5, 7, 50, 0}, // a full-width plus
        {"C1 = 3 \x95\x5C", {Word("表")}, 1, {}, 3, 3, 7, 50, 0},
        {"C1 = foo + bar", {Word("foo")}, 1, {}, 0, 0, 7, 50, 0}, // the first fault of a list
        {"hp = x.hp", {Object("x")}, 1, {}, 50, 99, 7, 50, 0},
        {"hp = x.hp - 1", {Object("x")}, 1, {}, 49, 99, 7, 49, 0},
        {"C1 = 1.5", {Object("1")}, 1, {}, 5, 5, 7, 50, 0},
        {"hp = x.y.hp", {Object("x")}, 0, {Object("y")}, 0, 99, 7, 50, 0},
        // Failing groups and arguments.
        {"C1 = 3 + (x.hp)", {Object("x")}, 0, {Object("x")}, 3, 3, 7, 50, 0},
        {"C1 = 3 + (rand(1))", {kRandArgs}, 0, {kRandArgs}, 3, 3, 7, 50, 0},
        {"C1 = 4 + (1 / 0)", {ByZero("1 / 0")}, 0, {ByZero("1 / 0")}, 4, 4, 7, 50, 0},
        {"C1 = 5 + (4 *)", {NoSide("*")}, 0, {NoSide("*")}, 5, 5, 7, 50, 0},
        {"C1 = (foo) + (2 + 1.5) + (x.hp)", {Word("foo"), Object("1"), Object("x")}, 0, {Object("x")}, 7, 7, 7, 50,
         0},
        {"C1 = (1.5)", {Object("1")}, 0, {Object("1")}, 0, 0, 7, 50, 0}, // no operand before "1."
        {"C1 = rand(foo,x.0)", {Word("foo"), Object("x")}, 0, {Object("x")}, 0, 0, 7, 50, 0},
        {"C1 = rand (1,5)", {Word("1,5"), Word("rand")}, 1, {}, 0, 0, 7, 50, 0},
        // The words the checker quotes, with the values written in.
        {"C1 = (5)-(3)", {Word("5-(3)")}, 1, {}, 5, 5, 7, 50, 0},
        {"C1 = (1))", {Word("1)")}, 1, {}, 1, 1, 7, 50, 0},
        {"C1 = rand(3,3)(4)", {Word("3(4)")}, 1, {}, 3, 3, 7, 50, 0},
        // Nesting, unclosed calls, "sys.", a zero byte.
        {deepest, {}, 1, {}, 7, 7, 7, 50, 0},
        {tooDeep, {TooDeep()}, 0, {TooDeep()}, 0, 0, 7, 50, 0},
        {"C1 = rand(1", {kNoClose}, 0, {kRandNoClose}, 0, 99, 7, 50, 0},
        {"sys.hp", {SysMember("hp")}, 0, {SysMember("hp")}, 0, 99, 7, 50, 0},
        {"sys.hp = 5", {SysMember("hp")}, 0, {SysMember("hp")}, 0, 99, 7, 50, 0},
        {withZero, {}, 1, {}, 5, 5, 7, 50, 0},
        // Refused alike, before anything of the list is computed.
        {"C256 = 1", {"変数 C256 は範囲外です！"}, 0, {"変数 C256 は範囲外です！"}, 0, 99, 7, 50, 0},
        {"C1 = 5 +", {NoSide("+")}, 0, {NoSide("+")}, 0, 99, 7, 50, 0},
        {"C1 = 3 + * 4", {NoSide("+")}, 0, {NoSide("+")}, 0, 99, 7, 50, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.text));
        cCodeField f;
        Progress.m_vCommonVal[1] = 99;
        Progress.m_vCommonVal[2] = 7;
        EXPECT_EQ(CheckCode(r.text, nullptr), r.checker.empty());
        EXPECT_EQ(f.m_vBoxes, r.checker);
        f.m_vBoxes.clear();
        EXPECT_EQ(f.Run(r.text), r.ran);
        EXPECT_EQ(f.m_vBoxes, r.game);
        EXPECT_EQ(Progress.m_vCommonVal[1], r.c1);
        EXPECT_EQ(Progress.m_vCommonVal[2], r.c2);
        EXPECT_EQ(f.c.m_nHp, r.hp);
        EXPECT_EQ(f.c.m_vVar[1], r.v1);
        EXPECT_EQ(f.c.m_HpGauge.m_nFrames > 0, r.ran == 1 && r.hp != 50) << "a gauge only after success";

        cCodeField g;
        g.c.m_nHp = 50;
        Progress.m_vCommonVal[1] = 99;
        Progress.m_vCommonVal[2] = 7;
        const cCodeField::sResult e = g.Eval(r.text.substr(0, r.text.find('\0')));
        EXPECT_EQ(e.value, r.value);
        EXPECT_EQ(e.error, 1 - r.ran);
        EXPECT_EQ(g.m_vBoxes, r.game);
    }
}
