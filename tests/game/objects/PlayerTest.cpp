/*
 * Checks a player's boxes, jump and contact list through the state they leave behind. The first
 * two tests work on player 1 inside a flow field, which has to exist before the player is touched;
 * the jump test gives the player a flow and steps it frame by frame with the key held, then
 * released. The last test needs no field.
 */
#include "FlowFixture.h"

namespace {

using F = cFlowField;
constexpr int kJump = 10, kWait = 1;
constexpr uint16_t kZ = 1;

} // namespace

TEST(PlayerTest, BoxesFollowTheFlightModeAndTheGiantFactor)
{
    F f(1);
    cEdChara placement;
    // Init has to correct this 0 to 1 in the caller's own record, not just in the player.
    placement.m_nGiant = 0;
    placement.m_nFlying = 0;
    cPlayer& p = Player[0];
    p.Init(1, placement, 100, 100);
    EXPECT_EQ(placement.m_nGiant, 1);
    EXPECT_EQ(p.m_nWidth, 16);
    EXPECT_EQ(p.m_nHeight, 24);
    EXPECT_EQ(p.m_nDrawOffX, 8);
    EXPECT_EQ(p.m_nDrawOffY, 8); // on the cell's bottom
    ASSERT_EQ(p.m_vHitBoxView.size(), 4u);
    // Starts at 1 to compare each box with the one before: areas may stay equal but not grow along
    // the list.
    for (size_t i = 1; i < p.m_vHitBoxView.size(); ++i)
        EXPECT_GE(p.m_vHitBoxView[i - 1].nWidth * p.m_vHitBoxView[i - 1].nHeight,
                  p.m_vHitBoxView[i].nWidth * p.m_vHitBoxView[i].nHeight);

    p.m_dSpeedX = p.m_dInertiaX = 2.0;
    p.SetFlight(2, 0);
    EXPECT_EQ(p.m_nHeight, 16);
    EXPECT_EQ(p.m_nDrawOffY, 8); // centred
    EXPECT_EQ(p.m_nFlightChange, 2);
    EXPECT_EQ(p.m_dSpeedX, 2.0); // kept when it starts flying
    p.SetFlight(0, 0);
    EXPECT_EQ(p.m_dSpeedX, 0.0);
    EXPECT_EQ(p.m_dInertiaX, 0.0);

    placement.m_nGiant = 2;
    p.m_Data.m_nGiant = 2;
    // The mode is 0 already, yet the boxes must be rebuilt for the new factor: 2 * 16 = 32, with
    // the base width still 16.
    p.SetFlight(0, 1);
    EXPECT_EQ(p.m_nWidth, 32);
    EXPECT_EQ(p.m_nBaseWidth, 16);
    EXPECT_EQ(p.m_HitShot.nWidth, 2 * p.m_HitShot.nBaseWidth);
}

// A key-held jump released after its first frame keeps 30 % of its rising
// speed; a fixed-height jump keeps it all; a flying player never jumps.
TEST(PlayerTest, ReleasingTheKeyCutsAnAdjustableJump)
{
    struct Case {
        int type, flying;
        bool jumps;
        double after; // speed after the release, in start speeds
    } cases[] = {{0, 0, true, 1.0}, {1, 0, true, 0.3}, {1, 1, false, 0.0}};
    for (int level : {1, 10}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "level " << level << " type " << k.type << " flying " << k.flying);
            F f(level);
            cPlayer& p = Player[0];
            cEdCommand jump = F::Command(kJump, 1);
            jump.m_Param = {k.type, 0, 4, 0, 1};
            cEdFlow flow = F::Flow(0, {jump, F::Command(kWait, 100)});
            flow.m_KeyCond.push_back(F::Keys({11})); // Z
            f.Give(p, {flow});
            p.m_bAirborne = 0;
            p.m_bCanRise = 1; // as Init leaves it
            p.SetFlight(k.flying ? 2 : 0, 0);
            // Rising is negative. The start speed is read from the run, so the expectations hold
            // at both levels.
            double start = p.FlowRuns()[0].m_vCommand[0].m_dSpeed;
            ASSERT_LT(start, 0.0);
            f.RunFrame(p, 0, kZ);
            EXPECT_EQ(p.m_dSpeedY, k.jumps ? start : 0.0);
            EXPECT_EQ(p.m_bJumping, k.jumps ? 1 : 0);
            f.RunFrame(p, 0, 0);
            // For type 1, a start of -5 would leave -1.5.
            EXPECT_NEAR(p.m_dSpeedY, k.after * start, 1e-12);
        }
    }
}

TEST(PlayerTest, ContactsAreNewUntilRemoved)
{
    cPlayer p;
    EXPECT_TRUE(p.IsNewContact(5));
    p.m_lContact.push_back(5);
    // A second copy of 5, so RemoveContact must drop every copy for the last check to pass.
    p.m_lContact.push_back(5);
    EXPECT_FALSE(p.IsNewContact(5));
    EXPECT_TRUE(p.IsNewContact(6));
    p.RemoveContact(5);
    EXPECT_TRUE(p.IsNewContact(5));
}
