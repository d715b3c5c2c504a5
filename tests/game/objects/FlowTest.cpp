/*
 * Checks how a character's flows start, step, restart, stop and schedule animations. A typical
 * case builds flows, hands them over with Give, runs frames and compares the frames on which
 * commands began with numbers worked out by hand; others call one method directly. Command times
 * are in tenths, each worth 6 frames, and a frame has one sub-step at level 1 and ten at level 10.
 * Executions are recorded through global executor tables, so a fixture has to exist while its
 * character runs. The animation cases also replace the global animation data, which they save and
 * put back themselves.
 */
#include "FlowFixture.h"

#include "data/EdDatabase.h"
#include "game/core/GameDatabase.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

using F = cFlowField;
constexpr int R = F::kRecord;
// Bits of the input words, not key indexes. For directions the key index is the bit number plus
// one: kDown is bit 3 and is key 4, kRight is key 2. kZ is bit 0 of the button word and is key 11.
constexpr uint16_t kLeft = 1, kRight = 2, kDown = 8, kZ = 1;

// The call's parentheses keep a list with commas together as one macro argument, which bare braces
// do not. It also serves for lists of triggers.
std::vector<int> Frames(std::initializer_list<int> l) { return std::vector<int>(l); }

} // namespace

// A command without the parallel flag holds back the next one until its time is over; one with the
// flag lets the next start in the same step.
TEST(FlowTest, CommandsRunInTurnAndTheFlowRestarts)
{
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        F f(level);
        cFlowChara c;
        f.Give(c, {F::Flow(0, {F::Command(R, 2), F::Command(R, 1, 1), F::Command(R, 1)})});
        f.RunFrames(c, 60);
        // The first command takes 2 x 6 = 12 frames, then the other two share frames 13 to 18. One
        // run is therefore 18 frames, and the next begins on the very next frame: 1, 19, 37, 55.
        EXPECT_EQ(f.Begins(0), Frames({1, 19, 37, 55}));
        EXPECT_EQ(f.Begins(1), Frames({13, 31, 49}));
        EXPECT_EQ(f.Begins(2), Frames({13, 31, 49}));
        EXPECT_EQ(f.Count(R), 78 * level); // three whole runs of 24 frames' steps, then 6 frames of the first
    }
}

// Each frame has ten sub-steps here, and event 0 is fired in each of them. The flow still runs
// once per frame, so 60 frames give 60 executions and not 600. RunFrame resets the instant flows
// once, ahead of the sub-steps.
TEST(FlowTest, AZeroTimeFlowRunsOncePerFrame)
{
    F f(10);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 0)})});
    f.RunFrames(c, 60);
    EXPECT_EQ(f.Count(R), 60);
}

TEST(FlowTest, TheFirstFlowOfAGroupWins)
{
    // Time 0 ends within its step and time 1 lasts 6 frames. In both cases the second flow must
    // not get in after the first one ends.
    for (int time : {0, 1}) {
        SCOPED_TRACE(time);
        F f(1);
        cFlowChara c;
        f.Give(c, {F::Flow(0, {F::Command(R, time)}, 1), F::Flow(0, {F::Command(F::kRecord2, 0)}, 1)});
        f.RunFrames(c, 30);
        EXPECT_GT(f.Count(R), 0);
        EXPECT_EQ(f.Count(F::kRecord2), 0);
    }
    F f(1);
    cFlowChara c;
    // The same with a flow of several commands: over 60 frames it restarts on frames 19, 37 and
    // 55, and none of those changes of run may let the second flow start.
    f.Give(c, {F::Flow(0, {F::Command(R, 2), F::Command(R, 1, 1), F::Command(R, 1)}, 1),
               F::Flow(0, {F::Command(F::kRecord2, 0)}, 1)});
    f.RunFrames(c, 60);
    EXPECT_EQ(f.Count(F::kRecord2), 0);
}

// With nothing sequential in the flow, the last command in the list decides its length, not the
// longest one. The first command would need 12 frames, but the last ends after 6, so the flow
// restarts on frames 7 and 13.
TEST(FlowTest, AllParallelCommandsStartTogetherAndEndWithTheLast)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 2, 1), F::Command(R, 1, 1)})});
    f.RunFrames(c, 13);
    EXPECT_EQ(f.Begins(0), Frames({1, 7, 13}));
    EXPECT_EQ(f.Begins(1), Frames({1, 7, 13}));
    int first = 0;
    for (const sExec& e : f.m_vExec)
        first += e.nCommand == 0 && e.nFrame < 7;
    EXPECT_EQ(first, 6); // cut off when the last one ended
}

// At level 1 a step is a frame, so the one-step wait after a sequential command of time 0 shows as
// frame 2 against frame 1.
TEST(FlowTest, ZeroTimeSequentialWaitsAStepParallelDoesNot)
{
    F f(1);
    cFlowChara seq;
    f.Give(seq, {F::Flow(0, {F::Command(R, 0), F::Command(R, 1)})});
    f.RunFrames(seq, 2);
    EXPECT_EQ(f.Begins(0), Frames({1}));
    EXPECT_EQ(f.Begins(1), Frames({2}));

    F g(1);
    cFlowChara par;
    g.Give(par, {F::Flow(0, {F::Command(R, 0, 1), F::Command(R, 1)})});
    g.RunFrames(par, 2);
    EXPECT_EQ(g.Begins(0), Frames({1}));
    EXPECT_EQ(g.Begins(1), Frames({1}));
}

TEST(FlowTest, StageStartFlowRunsItsInstantCommandsOnce)
{
    F f(1);
    cFlowChara c;
    g_CmdExecutor[19] = g_CmdExecutor[R]; // the message records too
    // Trigger 18 is fired once by hand and not by RunFrame. Kind 19 is sequential and does not
    // execute, but it does not hold back the command after it either. The time of 5 on the first
    // command has no effect: it executes once.
    f.Give(c, {F::Flow(18, {F::Command(F::kAction, 5, 1), F::Command(19, 3), F::Command(R, 1, 1)})});
    f.m_nFrame = 0;
    c.FireEvent(18);
    ASSERT_EQ(f.m_vExec.size(), 2u); // the kinds of 16 and above that run in parallel
    EXPECT_EQ(f.m_vExec[0].nKind, F::kAction);
    EXPECT_EQ(f.m_vExec[1].nKind, R);
    // The flow is already over when FireEvent returns, so the 20 frames that follow add no
    // execution.
    EXPECT_FALSE(c.FlowRuns()[0].m_bRunning);
    f.RunFrames(c, 20);
    EXPECT_EQ(f.m_vExec.size(), 2u);
}

TEST(FlowTest, KeySequenceWithinTheTolerance)
{
    struct sCase { int tolerance, gap; int startFrame; };
    // Down is held on frames 1 to 5, then come the neutral frames of the gap, then right. The flow
    // should start on the first frame of right, 5 + gap + 1: a gap of 3 gives frame 9. A gap above
    // the tolerance gives no start, written as 0.
    const sCase cases[] = {
        {3, 0, 6}, {3, 1, 7}, {3, 2, 8}, {3, 3, 9}, {3, 4, 0}, {3, 5, 0}, {0, 0, 6}, {0, 1, 0},
    };
    for (int level : {1, 10})
        for (const sCase& k : cases) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", tolerance " << k.tolerance << ", gap "
                                            << k.gap);
            F f(level);
            cFlowChara c;
            cEdFlow flow = F::Flow(0, {F::Command(R, 0)});
            // The conditions are in the order of pressing: key 4 (down) first, key 2 (right) last.
            flow.m_KeyCond.push_back(F::Keys({4}));
            flow.m_KeyCond.push_back(F::Keys({2}));
            flow.m_nKeyEase = static_cast<int8_t>(k.tolerance);
            f.Give(c, {flow});
            f.RunFrames(c, 5, kDown);
            f.RunFrames(c, k.gap, 0);
            f.RunFrames(c, 10, kRight);
            f.RunFrames(c, 5, 0);
            // Right stays held for 10 frames and the flow takes no time, yet one start is
            // expected, since a held key does not start it again.
            EXPECT_EQ(f.Begins(0), k.startFrame ? Frames({k.startFrame}) : Frames({}));
        }
}

TEST(FlowTest, MirroredKeysFollowTheFacing)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {});
    cEdKeyCond forward = F::Keys({2});
    // With this flag key 2 means forward: it is right when m_nDir is 1 and is mirrored to left
    // when m_nDir is 0.
    forward.m_bFacingKeys = 1;
    cVector<const cEdKeyCond*> conds(1, &forward);
    // The match is called outside a play step, so the scene's current character is set by hand.
    f.m_Scene.m_lpCurChara = &c;
    struct sCase { int dir; uint16_t held; int match; };
    const sCase cases[] = {{0, kLeft, 1}, {0, kRight, 0}, {1, kRight, 1}, {1, kLeft, 0}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "facing " << k.dir << ", held " << k.held);
        c.m_nDir = k.dir;
        g_vInput[0].m_wDir = k.held;
        // The match needs the new direction in the logs. They still hold the direction of the case
        // before, so in the second case left was held one frame earlier; the tolerance of 3 must
        // not make that count.
        g_vInput[0].UpdateLogs();
        EXPECT_EQ(c.MatchKeySequence(conds, 3), k.match);
    }
}

TEST(FlowTest, OneStartPerPressUnlessHoldRepeats)
{
    F f(1);
    cFlowChara c;
    cEdFlow flow = F::Flow(0, {F::Command(R, 1)});
    flow.m_KeyCond.push_back(F::Keys({11})); // Z
    f.Give(c, {flow});
    // The flow lasts 6 frames and Z is held for 20, but only the press on frame 1 starts it. After
    // three frames without Z, the new press on frame 24 starts it again.
    f.RunFrames(c, 20, 0, kZ);
    f.RunFrames(c, 3);
    f.RunFrames(c, 5, 0, kZ);
    EXPECT_EQ(f.Begins(0), Frames({1, 24}));

    F g(1);
    cFlowChara r;
    // With repeat on, the flow restarts each time it ends while Z is held, every 6 frames: 1, 7,
    // 13, 19.
    flow.m_bKeyRepeat = 1;
    g.Give(r, {flow});
    g.RunFrames(r, 20, 0, kZ);
    EXPECT_EQ(g.Begins(0), Frames({1, 7, 13, 19}));
}

TEST(FlowTest, KeysHeldNowByJudge)
{
    cInput in;
    in.TrimLogs();
    in.m_wDir = kRight;
    in.m_wButton = kZ;
    in.UpdateLogs();
    struct sCase { std::vector<int> keys; int judge; int want; };
    // Right (key 2) and Z (key 11) are held, key 12 and left (key 1) are not. Judge 0 wants all
    // the keys held, 1 wants at least one, and 2 is the opposite of 0, so an empty list passes 0
    // and fails 1 and 2. A judge outside these, here 7, passes.
    const sCase cases[] = {
        {{}, 0, 1},        {{}, 1, 0},        {{}, 2, 0},        {{2, 11}, 0, 1}, {{2, 12}, 0, 0},
        {{2, 12}, 1, 1},   {{2, 11}, 2, 0},   {{2, 12}, 2, 1},   {{1}, 7, 1},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.keys.size() << " keys, judge " << k.judge);
        cEdKeyCond kc = F::Keys(k.keys, k.judge);
        EXPECT_EQ(cChara::IsKeyCondHeld(in, kc), k.want);
    }
    cEdKeyCond released = F::Keys({1});
    released.m_Key[1] = 2; // ← released
    EXPECT_EQ(cChara::IsKeyCondHeld(in, released), 1);
    EXPECT_EQ(cChara::GetKeyDir(in), 2);
}

TEST(FlowTest, AFlowKilledByItsOwnCommandStopsAtOnce)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(F::kAction, 1), F::Command(R, 1)})});
    // Kill marks the flow for good, while the stop request ends its work in the current step. The
    // command would last 6 steps but executes once, and the next command is never reached.
    f.m_Action = [](cChara* chara, cCommandRun*) {
        cFlowRun* flow = PlayScene().m_lpCurFlow;
        flow->Kill(*chara);
        flow->m_bStopReq = 1;
    };
    f.RunFrames(c, 10);
    EXPECT_EQ(f.Count(F::kAction), 1);
    EXPECT_EQ(f.Count(R), 0);
    cFlowRun& run = c.FlowRuns()[0];
    EXPECT_TRUE(run.m_bKilled);
    // Stop and Start do not bring a killed flow back: after ten more frames the total is still the
    // one execution from before.
    run.Stop(c);
    run.Start();
    f.RunFrames(c, 10);
    EXPECT_EQ(f.Count(F::kAction) + f.Count(R), 1);
}

TEST(FlowTest, AFlowDeletedByItsOwnCommandGoesAtTheEndOfTheStep)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(F::kAction, 1)}), F::Flow(0, {F::Command(R, 0)})});
    // The delete request is set on the character and on the flow. The flow must not leave the list
    // while the step is still going through it, so it is taken out at the end of the step.
    f.m_Action = [](cChara* chara, cCommandRun*) {
        cFlowRun* flow = PlayScene().m_lpCurFlow;
        chara->m_bFlowDelete = 1;
        flow->m_bDeleteReq = 1;
        flow->m_bStopReq = 1;
    };
    f.RunFrame(c);
    EXPECT_EQ(f.Count(R), 1); // the later flow still ran in that step
    ASSERT_EQ(c.FlowRuns().size(), 1u);
    ASSERT_EQ(c.m_Data.m_Flow.size(), 1u);
    // Once the first flow is gone, the second moves to slot 0 in both lists. Its run holds raw
    // pointers to its definition and commands, so these and its index must be set to the new
    // place.
    EXPECT_EQ(c.FlowRuns()[0].m_lpFlow, &c.m_Data.m_Flow[0]);
    EXPECT_EQ(c.FlowRuns()[0].m_vCommand[0].m_lpCommand, &c.m_Data.m_Flow[0].m_Command[0]);
    EXPECT_EQ(c.FlowRuns()[0].m_nIndex, 0);
}

TEST(FlowTest, AddFlowZeroLeavesNothing)
{
    F f(1);
    cFlowChara c;
    cEdFlow a = F::Flow(0, {F::Command(R, 1)});
    a.m_nID = 2;
    // Two of the three flows have ID 2. The call returns 0 and leaves one run, pointing at the one
    // definition left; calling again with the same ID returns -1.
    f.Give(c, {a, F::Flow(0, {F::Command(R, 1)}), a});
    EXPECT_EQ(c.AddFlow(2), 0);
    ASSERT_EQ(c.FlowRuns().size(), 1u);
    EXPECT_EQ(c.FlowRuns()[0].m_lpFlow, &c.m_Data.m_Flow[0]);
    EXPECT_EQ(c.AddFlow(2), -1);
    f.RunFrame(c);
    // Puts a running animation in the list so that the check below can see AddFlow(0) empty it
    // along with the flows.
    c.m_lRunAnime.emplace_back();
    EXPECT_EQ(c.AddFlow(0), 0);
    EXPECT_TRUE(c.FlowRuns().empty());
    EXPECT_TRUE(c.m_Data.m_Flow.empty());
    EXPECT_TRUE(c.m_lRunAnime.empty());
}

TEST(FlowTest, InsertedFlowsAndCopiesPointAtTheirOwnDefinition)
{
    F f(1);
    cFlowChara c;
    f.Give(c, {F::Flow(0, {F::Command(R, 1)}), F::Flow(0, {F::Command(R, 2)})});
    cVector<cEdFlow> extra(1, F::Flow(9, {F::Command(R, 3)}));
    // The last argument is the slot: the new flow goes between the two existing ones. Adding to
    // the definitions can move them in memory, so the runs that were there before need their
    // pointers set again too.
    EXPECT_EQ(c.BuildFlows(extra, 0, 1, 1), 1);
    ASSERT_EQ(c.FlowRuns().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.FlowRuns()[i].m_lpFlow, &c.m_Data.m_Flow[i]);
        EXPECT_EQ(c.FlowRuns()[i].m_nIndex, static_cast<int>(i));
    }
    EXPECT_EQ(c.FlowRuns()[1].Trigger(), 9);
    // Time 3 x 6 frames x 1 sub-step = 18.
    EXPECT_EQ(c.FlowRuns()[1].m_vCommand[0].m_nTotal, 18);
    // The serial does not follow the position: the run in slot 1 has serial 2. Running animations
    // are tied to a flow by this number, so it must not change meaning when flows are inserted.
    EXPECT_EQ(c.FlowRuns()[1].m_nSerial, 2);
    c.BuildFlows(extra, 0, 1, -1);
    EXPECT_EQ(c.FlowRuns().back().m_lpFlow, &c.m_Data.m_Flow.back());

    // A plain member copy would leave the runs of the new character pointing into the definitions
    // of c. Both the copy constructor and the assignment have to point them at the character's own
    // data.
    cFlowChara copy(c);
    cFlowChara assigned;
    assigned = c;
    for (cChara* other : {static_cast<cChara*>(&copy), static_cast<cChara*>(&assigned)})
        for (size_t i = 0; i < other->FlowRuns().size(); ++i) {
            EXPECT_EQ(other->FlowRuns()[i].m_lpFlow, &other->m_Data.m_Flow[i]);
            EXPECT_EQ(other->FlowRuns()[i].m_vCommand[0].m_lpCommand, &other->m_Data.m_Flow[i].m_Command[0]);
        }
}

TEST(FlowTest, BlockContactsAndRidesFireTheirEvents)
{
    F f(1);
    cComChara c;
    std::vector<cEdFlow> flows;
    for (int trigger = 9; trigger <= 17; ++trigger)
        flows.push_back(F::Flow(trigger, {F::Command(R, 1)}));
    f.Give(c, flows);
    // Lists the triggers of the running flows in flow order, then stops them and clears
    // m_bStartedNow, so that the next event starts from a clean state and is not mixed with the
    // last one.
    auto running = [&c] {
        std::vector<int> triggers;
        for (cFlowRun& run : c.FlowRuns()) {
            if (run.m_bRunning)
                triggers.push_back(run.Trigger());
            run.Stop(c);
            run.m_bStartedNow = 0;
        }
        return triggers;
    };
    cPlayField::Place(c, 500, 332);
    c.Land();
    // Each contact fires a general event and narrower ones: 9 for any block, 13 for floor or
    // ceiling with 15 or 14, and 10 for a side with 12 (right) or 11 (left).
    EXPECT_EQ(running(), Frames({9, 13, 15}));
    c.HitCeiling();
    EXPECT_EQ(running(), Frames({9, 13, 14}));
    f.Block(2, 15, 1);
    f.Block(1, 16, 1);
    cPlayField::Place(c, 40.7, 480, 32, 24, 0, 8);
    f.m_Scene.CheckBlockRight(c);
    EXPECT_EQ(running(), Frames({9, 10, 12}));
    cPlayField::Place(c, 63.4, 512, 32, 24, 0, 8);
    f.m_Scene.CheckBlockLeft(c);
    EXPECT_EQ(running(), Frames({9, 10, 11}));

    // The ridden character is a copy of c in the global list, found by the ride step because its
    // m_nId equals the rider's m_nRideId. The lambda above looks at c, so its flows are checked
    // with separate loops.
    cComChara& ridden = CharaList.emplace_back(c);
    ridden.m_nId = 7;
    Player[0].m_nRideId = 7;
    f.m_Scene.RideStep(Player[0], CharaList);
    std::vector<int> byPlayer;
    for (cFlowRun& run : ridden.FlowRuns())
        if (run.m_bRunning) {
            byPlayer.push_back(run.Trigger());
            run.Stop(ridden);
            run.m_bStartedNow = 0;
        }
    // Being ridden by the player fires 16 and 17, being ridden by another character fires 17
    // alone.
    EXPECT_EQ(byPlayer, Frames({16, 17}));
    cComChara rider;
    rider.m_nRideId = 7;
    f.m_Scene.RideStep(rider, CharaList);
    std::vector<int> byChara;
    for (cFlowRun& run : ridden.FlowRuns())
        if (run.m_bRunning)
            byChara.push_back(run.Trigger());
    EXPECT_EQ(byChara, Frames({17}));
}

TEST(FlowTest, AnimationScheduleLeadsInToTheMarkedPattern)
{
    F f(10);
    // The fixture's destructor does not restore the animation data, so it is kept here and put
    // back at the end.
    cVector<cEdAnime> saved = Database.m_Anime;
    cEdAnime anime;
    anime.m_Pattern.resize(2);
    anime.m_Pattern[0] = {};
    anime.m_Pattern[0].m_nFrame = 3;
    anime.m_Pattern[0].m_nTime = 1;
    anime.m_Pattern[1].m_nFrame = 4;
    anime.m_Pattern[1].m_nTime = 2;
    // The marked pattern is to appear when the command begins; the patterns before it are the
    // lead-in, here 1 tenth or 6 frames.
    anime.m_Pattern[1].m_bCommand = 1;
    Database.m_Anime.assign(2, cEdAnime());
    Database.m_Anime[1] = anime;
    cFlowChara c;
    cEdCommand second = F::Command(1, 2);
    second.m_nAnime = 1;
    cEdCommand first = F::Command(1, 1);
    first.m_nAnime = 1;
    // In the first flow the animated command comes after a 6-frame command, in the second it is
    // the first one. Only the command that names animation 1 gets a schedule entry.
    f.Give(c, {F::Flow(0, {F::Command(1, 1), second}), F::Flow(0, {first, F::Command(1, 2)})});
    ASSERT_EQ(c.FlowRuns()[0].m_vAnime.size(), 1u);
    const FLOWANIME& a = c.FlowRuns()[0].m_vAnime[0];
    // The command begins 60 sub-steps into the flow and the lead-in needs 60, so it starts at 0
    // and plays all its 6 frames. nTime6 is the command's own 2 x 6 = 12 frames.
    EXPECT_EQ(a.nStart, 0);
    EXPECT_EQ(a.nSkip, 0);
    EXPECT_EQ(a.nPlay, 6);
    EXPECT_EQ(a.nTime6, 12);
    EXPECT_EQ(a.bHold, 1);
    ASSERT_EQ(c.FlowRuns()[1].m_vAnime.size(), 1u);
    const FLOWANIME& b = c.FlowRuns()[1].m_vAnime[0];
    EXPECT_EQ(b.nStart, 0);
    // There is no time ahead of the first command, so the 6 lead-in frames are skipped and the
    // animation begins at the marked pattern.
    EXPECT_EQ(b.nSkip, 6);
    EXPECT_EQ(b.nPlay, 0);

    std::vector<cVector<ANIMEFRAME>> savedSeq = g_AnimeSeq;
    BuildAnimeSequences();
    f.m_Scene.m_lpCurChara = &c;
    c.FlowRuns()[0].Start();
    c.StartFlowAnimes();
    ASSERT_EQ(c.m_lRunAnime.size(), 1u);
    RUNANIME& r = c.m_lRunAnime.front();
    EXPECT_EQ(r.nLeft, 6);
    EXPECT_EQ(r.nHold, 12);
    EXPECT_EQ(r.nSerial, c.FlowRuns()[0].m_nSerial);
    EXPECT_EQ(r.anime.GetValue(), 3);
    // Six ticks use up the lead-in, and the value changes from frame 3 to the marked pattern's
    // frame 4.
    for (int i = 0; i < 6; ++i)
        r.anime.Next();
    EXPECT_EQ(r.anime.GetValue(), 4);
    // These 22 ticks go past the marked pattern's own 2 x 6 = 12 frames, so the value would not be
    // held by the pattern's time alone.
    for (int i = 0; i < 12 + 11 - 1; ++i)
        r.anime.Next();
    EXPECT_EQ(r.anime.GetValue(), 4); // the marked pattern held for its command's time
    c.PauseFlowAnimes(r.nSerial);
    EXPECT_EQ(c.m_lRunAnime.front().bPaused, 1);
    c.ResumeFlowAnimes(r.nSerial);
    EXPECT_EQ(c.m_lRunAnime.front().bPaused, 0);
    // r refers into the list, so it must not be used after this call.
    c.DropFlowAnimes(r.nSerial);
    EXPECT_TRUE(c.m_lRunAnime.empty());
    g_AnimeSeq = savedSeq;
    Database.m_Anime = saved;
}

// A command's time up to the dialog's 9999 and beyond, and lead-in pattern
// times past theirs: the held time is the command's time x 6, the frames
// skipped are never negative, and starting and pausing the animation does not overflow.
TEST(FlowTest, AnimationScheduleTimesDoNotWrap)
{
    F f(10);
    cVector<cEdAnime> saved = Database.m_Anime;
    std::vector<cVector<ANIMEFRAME>> savedSeq = g_AnimeSeq;
    // The lead-in also has to fit int when counted in sub-steps, so the largest number of frames
    // skipped is INT_MAX divided by the sub-steps of a frame.
    const int n = g_PlayStage.m_nSubSteps;
    struct Case {
        int32_t pattern; // tenths of the lead-in pattern
        int command;     // tenths of the command
        int skip;        // lead-in frames skipped (the flow's first command)
    } cases[] = {{INT_MAX, INT16_MAX, INT_MAX / n},
                 {INT_MIN, INT16_MIN, 0},
                 {-1, -1, 0},
                 {9999, 9999, 59994}};
    // The animated command is the first of its flow, so the whole lead-in is skipped and none is
    // played: 9999 x 6 = 59994 frames. A negative lead-in counts as 0.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        cEdAnime anime;
        anime.m_Pattern.resize(2);
        anime.m_Pattern[0].m_nTime = k.pattern;
        anime.m_Pattern[1].m_nTime = 1;
        anime.m_Pattern[1].m_bCommand = 1;
        Database.m_Anime.assign(2, cEdAnime());
        Database.m_Anime[1] = anime;
        BuildAnimeSequences();
        cFlowChara c;
        cEdCommand cmd = F::Command(1, k.command);
        cmd.m_nAnime = 1;
        f.Give(c, {F::Flow(0, {cmd})});
        ASSERT_EQ(c.FlowRuns()[0].m_vAnime.size(), 1u);
        const FLOWANIME& a = c.FlowRuns()[0].m_vAnime[0];
        // The file's 16-bit time needs a wider type here: 32767 x 6 = 196602. Negative times stay
        // negative.
        EXPECT_EQ(a.nTime6, k.command * 6);
        EXPECT_EQ(a.nSkip, k.skip);
        EXPECT_EQ(a.nPlay, 0);
        f.m_Scene.m_lpCurChara = &c;
        c.FlowRuns()[0].Start();
        c.StartFlowAnimes();
        ASSERT_EQ(c.m_lRunAnime.size(), 1u);
        EXPECT_GE(c.m_lRunAnime.front().anime.GetTick(), 0);
        EXPECT_EQ(c.m_lRunAnime.front().nHold, k.command * 6);
        c.PauseFlowAnimes(c.FlowRuns()[0].m_nSerial);
        c.DropFlowAnimes(c.FlowRuns()[0].m_nSerial);
    }
    g_AnimeSeq = savedSeq;
    Database.m_Anime = saved;
}

// A command's time counts its clone share (time + multiplier x clone index)
// in sub-steps, and the commands before an animated one add up to when its
// animation starts. With file values the product and the sum pass int: the
// total is held to int (one above INT_MIN, as the step counts it down), the
// sum does not wrap, and a start past int is held there. Values the dialogs
// allow play as before.
TEST(FlowTest, CloneTimesAndTheirSumsAreHeldToInt)
{
    F f(10);
    cVector<cEdAnime> saved = Database.m_Anime;
    std::vector<cVector<ANIMEFRAME>> savedSeq = g_AnimeSeq;
    struct Case {
        const char* what;
        int32_t pattern; // tenths of the lead-in pattern
        int time, timeClone, clone;
        int before;      // commands of that time ahead of the animated one
        int32_t total;   // each of their sub-steps
        int32_t start, skip, play;
    } cases[] = {
        {"the dialogs' largest", 9999, 9999, 500, 32, 9, 1559940, 13439520, 0, 59994},
        {"-1 everywhere", -1, -1, -1, 127, 3, -7680, -23040, 0, 0},
        {"largest file values, a sum past INT_MAX", 9999, INT16_MAX, INT16_MAX, 127, 9, 251650560, INT_MAX, 0, 59994},
        {"smallest file values, a sum past INT_MIN", -1, INT16_MIN, INT16_MIN, 127, 9, -251658240, INT_MIN, 0, 0},
        {"an INT_MAX lead-in after a negative total", INT_MAX, INT16_MIN, INT16_MIN, 127, 1, -251658240, 0,
         INT_MAX / 10, 0},
        {"a clone index at its type's largest", 9999, INT16_MAX, INT16_MAX, INT16_MAX, 1, INT_MAX, 2146883707, 0,
         59994},
        {"and a negative product", 9999, INT16_MIN, INT16_MIN, INT16_MAX, 1, -INT_MAX, 0, 59994, 0},
    };
    // A worked row, the first: (9999 + 500 x 32) x 60 = 1559940 sub-steps for each command, nine
    // of them make 14039460, and the lead-in of 59994 frames takes off 599940, which leaves a
    // start at 13439520. When the command comes too early for its lead-in, the start is 0 and the
    // lead-in is skipped.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Database.m_Anime.assign(2, cEdAnime());
        Database.m_Anime[1].m_Pattern.resize(2);
        Database.m_Anime[1].m_Pattern[0].m_nTime = k.pattern;
        Database.m_Anime[1].m_Pattern[1].m_nTime = 1;
        Database.m_Anime[1].m_Pattern[1].m_bCommand = 1;
        BuildAnimeSequences();
        std::vector<cEdCommand> commands;
        for (int i = 0; i < k.before; ++i) {
            commands.push_back(F::Command(R, k.time));
            commands.back().m_nTimeClone = static_cast<int16_t>(k.timeClone);
        }
        commands.push_back(F::Command(R, 1));
        commands.back().m_nAnime = 1;
        cFlowChara c;
        f.Give(c, {F::Flow(0, commands)});
        // The totals are worked out when the records are built, so the clone index has to be set
        // before this second build; the one inside Give ran without it.
        c.m_nClone = static_cast<int16_t>(k.clone);
        c.BuildFlows(c.m_Data.m_Flow, 0, 0, 0);
        const cFlowRun& run = c.FlowRuns()[0];
        for (int i = 0; i < k.before; ++i)
            EXPECT_EQ(run.m_vCommand[static_cast<size_t>(i)].m_nTotal, k.total);
        ASSERT_EQ(run.m_vAnime.size(), 1u);
        EXPECT_EQ(run.m_vAnime[0].nStart, k.start);
        EXPECT_EQ(run.m_vAnime[0].nSkip, k.skip);
        EXPECT_EQ(run.m_vAnime[0].nPlay, k.play);
        // The commands step through their totals (the negative ones end on
        // their first step).
        f.RunFrames(c, 2);
    }
    g_AnimeSeq = savedSeq;
    Database.m_Anime = saved;
}

// The "開始" of the flow operation: stop, drop its animations, start, and
// end the flow's work for this step.
void StartFlowAgain(cChara* chara, cFlowRun* flow)
{
    flow->Stop(*chara);
    chara->DropFlowAnimes(flow->m_nSerial);
    flow->Start();
    flow->m_bStopReq = 1;
}

TEST(FlowTest, StageStartFlowsThatStartThemselvesEndWithOneLogLine)
{
    for (int flows : {1, 2}) {
        SCOPED_TRACE(flows);
        F f(1);
        std::string ec = (f.m_Project.Root() / "EC.txt").string();
        InitECLog(1, ec.c_str());
        cFlowChara c;
        if (flows == 1)
            f.Give(c, {F::Flow(18, {F::Command(F::kAction, 1, 1)})});
        else
            f.Give(c, {F::Flow(18, {F::Command(F::kAction, 1, 1)}), F::Flow(18, {F::Command(F::kAction, 1, 1)})});
        std::vector<const cFlowRun*> currentAfter;
        f.m_Action = [&](cChara* chara, cCommandRun*) {
            cFlowRun* self = PlayScene().m_lpCurFlow;
            // With one flow this picks the flow itself, with two each picks the other: 0 starts 1
            // and 1 starts 0. Left alone, either ring would go on without end.
            cFlowRun* other = &chara->FlowRuns()[(self->m_nIndex + 1) % flows];
            StartFlowAgain(chara, other);
            currentAfter.push_back(PlayScene().m_lpCurFlow);
            // Starting a flow from inside a command must leave the scene's current flow as it was,
            // because the running command still relies on it.
            EXPECT_EQ(PlayScene().m_lpCurFlow, self);
        };
        c.FireEvent(18);
        // Each flow's action executes once, however the flows start each other, and the log gets
        // one line in total and not one per flow.
        EXPECT_EQ(f.Count(F::kAction), flows);
        for (const cFlowRun& run : c.FlowRuns())
            EXPECT_FALSE(run.m_bRunning);
        std::ifstream in(ec);
        std::string log((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

TEST(FlowTest, AKindOutsideTheTableExecutesNothing)
{
    F f(1);
    cFlowChara c;
    cEdCommand odd = F::Command(99, 1);
    f.Give(c, {F::Flow(0, {odd, F::Command(R, 1)})});
    f.RunFrames(c, 8);
    // The unknown kind does nothing but still takes its time of 6 frames, so the next command
    // begins on frame 7.
    EXPECT_EQ(f.Begins(1), Frames({7}));
    EXPECT_EQ(c.ExecCommand(&c.FlowRuns()[0].m_vCommand[0]), 0);
}

TEST(FlowTest, AGroupOutsideTheFlagsCountsAsNone)
{
    F f(1);
    cFlowChara c;
    // In a valid group the first flow would shut out the second, as with group 1 in the test
    // above. Group 40 must neither do that nor lead to a request to close the program.
    f.Give(c, {F::Flow(0, {F::Command(R, 1)}, 40), F::Flow(0, {F::Command(F::kRecord2, 1)}, 40)});
    f.RunFrames(c, 2);
    EXPECT_EQ(f.Begins(0), Frames({1}));
    EXPECT_EQ(f.Begins(0, F::kRecord2), Frames({1})); // no shared group: both run
    EXPECT_EQ(SysCloseRequestCount(), 0);
}
