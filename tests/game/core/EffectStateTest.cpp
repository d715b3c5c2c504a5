#include "data/EdDatabase.h"
#include "game/core/EffectState.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

template <class T>
T Entry(int type, std::initializer_list<int32_t> params)
{
    T e;
    e.m_nType = type;
    int k = 0;
    for (int32_t p : params)
        e.m_nParam[k++] = p;
    return e;
}

// The database's effect tables set to a few entries and their prepared
// states built as the start-up builds them; all put back afterwards.
struct cEffectStateTest : ::testing::Test {
    cTempProject project;
    cEdDatabase saved = Database;

    cEffectStateTest()
    {
        SysResetCloseRequests();
        Database = cEdDatabase();
        auto& c = Database.m_CharaEffect;
        c.clear();
        c.push_back(Entry<cEdCharaEffect>(0, {}));
        c.push_back(Entry<cEdCharaEffect>(1, {10, 0, 1440})); // rotation 0 -> 1440 over 60 frames
        c.push_back(Entry<cEdCharaEffect>(6, {10, 2}));       // blinking for 10 tenths
        c.push_back(Entry<cEdCharaEffect>(13, {10, 1, 1}));   // colour change 1 -> 1 for 10 tenths
        auto& s = Database.m_ScrEffect;
        s.clear();
        s.push_back(Entry<cEdScrEffect>(0, {}));
        s.push_back(Entry<cEdScrEffect>(9, {1, 0, 10})); // 0 -> 10 over 6 frames
        s.push_back(Entry<cEdScrEffect>(9, {5, 7, 7}));  // 7 -> 7 for 5 tenths
        Build();
    }
    ~cEffectStateTest() override
    {
        Database = saved;
        Build();
        SysResetCloseRequests();
    }
    static void Build()
    {
        CopyEffectTables();
        BuildCharaEffectStates();
        BuildScrEffectStates();
    }
};

// The values a character effect is drawn with, frame by frame (a renderer
// draws with the value, then steps), until a step reports the end or
// `limit` frames have been drawn.
std::vector<double> RunChara(cEffectState& s, int limit)
{
    std::vector<double> drawn;
    while (static_cast<int>(drawn.size()) < limit) {
        drawn.push_back(s.m_dValue);
        if (s.StepChara())
            break;
    }
    return drawn;
}

} // namespace

// Rotation 0 -> 1440 with 10 tenths: 24 degrees a frame, drawn at 0, 24,
// ..., 1440, and the 61st step ends it; the run types reverse it, run it
// there and back, or start it again.
TEST_F(cEffectStateTest, RunTypesOfACharacterEffect)
{
    struct Case {
        const char* name;
        int runType, loop;
        size_t frames; // drawn until the end; 400 = still running
        double first, atFrame61, atFrame62;
    };
    const Case cases[] = {
        {"normal", 0, 0, 61, 0, 1440, 0},
        {"reversed", 1, 0, 61, 1440, 0, 0},
        {"there and back", 2, 0, 122, 0, 1440, 1440},
        {"normal, looping", 0, 1, 400, 0, 1440, 0},
        {"there and back, looping", 2, 1, 400, 0, 1440, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectState s;
        s.StartChara(1, c.runType, c.loop);
        EXPECT_EQ(s.m_nEntry, 1);
        EXPECT_EQ(s.m_nRunType, c.runType);
        EXPECT_EQ(s.m_bReversed, c.runType == 1 ? 1 : 0);
        std::vector<double> drawn = RunChara(s, 400);
        ASSERT_EQ(drawn.size(), c.frames);
        EXPECT_DOUBLE_EQ(drawn[0], c.first);
        EXPECT_DOUBLE_EQ(drawn[60], c.atFrame61);
        if (drawn.size() > 61) {
            EXPECT_DOUBLE_EQ(drawn[61], c.atFrame62);
        }
        for (size_t i = 1; i < 61; ++i)
            ASSERT_DOUBLE_EQ(std::fabs(drawn[i] - drawn[i - 1]), 24.0) << "frame " << i + 1;
    }
}

// Blinking counts frames: 0 -> 10 tenths by 1/6, so its 61st step passes
// 10 and ends it; the start and end are never exchanged, so its reversed
// and returning passes count the same way.
TEST_F(cEffectStateTest, BlinkingEndsOnTheStepThatPassesItsTime)
{
    for (int runType : {0, 1}) {
        SCOPED_TRACE(runType);
        cEffectState s;
        s.StartChara(2, runType, 0);
        EXPECT_EQ(RunChara(s, 400).size(), 61u);
    }
    cEffectState back;
    back.StartChara(2, 2, 0);
    EXPECT_EQ(RunChara(back, 400).size(), 122u);
}

// A start takes the prepared value block and pointer but keeps its own run
// settings; a restart of a there-and-back run turns it round.
TEST_F(cEffectStateTest, StartAndRestartTakeThePreparedValues)
{
    cEffectState s;
    s.StartChara(1, 2, 0);
    EXPECT_EQ(s.m_lpEntry, &Database.m_CharaEffect[1]);
    s.m_dValue = 700;
    s.RestartChara();
    EXPECT_EQ(s.m_bReversed, 1);
    EXPECT_EQ(s.m_lpEntry, &g_CharaEffectSpare[1]);
    EXPECT_EQ(s.m_nStart, 1440);
    EXPECT_EQ(s.m_nEnd, 0);
    EXPECT_DOUBLE_EQ(s.m_dValue, 1440);
    EXPECT_EQ(s.m_nEntry, 1);
    EXPECT_EQ(s.m_nRunType, 2);
}

// The screen effect's Step compares whole numbers: with bounds 0 and 10 and
// a step of 0.5 the value 10.5 still runs and 11 ends (the 22nd step).
TEST_F(cEffectStateTest, ScreenStepComparesWholeNumbers)
{
    cEffectState s;
    s.Start(1, 0, 0);
    ASSERT_EQ(s.m_nEntry, 1);
    EXPECT_DOUBLE_EQ(s.m_dValue, 0);
    int steps = 0;
    while (!s.Step(0, 10, 0.5) && steps < 100)
        ++steps;
    EXPECT_EQ(steps + 1, 22);
    // Downward bounds with a loop: past the end it starts again from the
    // prepared value.
    cEffectState down;
    down.Start(1, 1, 1);
    EXPECT_DOUBLE_EQ(down.m_dValue, 10);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(down.Step(10, 0, 1.0), 0);
    EXPECT_LE(down.m_dValue, 10);
    EXPECT_GE(down.m_dValue, 0);
}

// A value whose start and end are equal cannot move: it still lasts its
// time, ending on the step a moving value of that time would end on, in
// every run type; a loop keeps it going.
TEST_F(cEffectStateTest, AnEffectWithEqualBoundsLastsItsTime)
{
    struct Case {
        const char* name;
        int runType, loop;
        size_t frames; // drawn until the end; 400 = still running
    };
    const Case cases[] = {
        {"normal", 0, 0, 61},
        {"reversed", 1, 0, 61},
        {"there and back", 2, 0, 122},
        {"normal, looping", 0, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectState s;
        s.StartChara(3, c.runType, c.loop);
        std::vector<double> drawn = RunChara(s, 400);
        EXPECT_EQ(drawn.size(), c.frames);
        for (double v : drawn)
            ASSERT_DOUBLE_EQ(v, 1.0);
    }
    // The screen effect: 5 tenths, so the 31st step ends it; started again,
    // it counts its time afresh.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        cEffectState screen;
        screen.Start(2, 0, 0);
        int steps = 1;
        while (!screen.Step(7, 7, screen.m_dStep) && steps < 400)
            ++steps;
        EXPECT_EQ(steps, 31);
        EXPECT_DOUBLE_EQ(screen.m_dValue, 7.0);
    }
}

// An entry outside the prepared tables is a fault: logged with the table
// size, the game asked to close, and the state left without an effect.
TEST_F(cEffectStateTest, EntryOutsideTheTableAsksToClose)
{
    cEffectState s;
    s.StartChara(7, 0, 0);
    EXPECT_EQ(s.m_nEntry, 0);
    EXPECT_EQ(SysCloseRequestCount(), 1);
    EXPECT_NE(project.ReadLog().find("err V[7] ( 4 ,"), std::string::npos) << project.ReadLog();
    SysResetCloseRequests();
    cEffectState none;
    none.StartChara(0, 1, 1);
    EXPECT_EQ(none.m_nEntry, 0);
    EXPECT_EQ(SysCloseRequestCount(), 0) << "entry 0 is no effect, not a fault";
}
