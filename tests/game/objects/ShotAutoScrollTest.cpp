// Shots aimed while the screen scrolls by itself, with and without the
// system setting that keeps the aiming of the earlier versions: with it
// every aim adds the scroll's drift and no shot drifts with the screen.
#include "PlayFieldFixture.h"

#include "data/EdCommand.h"
#include "game/objects/CommandRun.h"
#include "game/objects/Shot.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDrift = 1.0; // px a sub-step, to the right
constexpr double kSpeed = 4.0; // speed 40 at one sub-step a frame

// A computer character at (400, 300) (drawn 32 x 32 from (392, 292)) that
// fires at level 1 at player 1 on (600, 380), whose picture's middle is
// (608, 388); the view stands at 0 and scrolls right by kDrift.
class cScrollFireField : public cPlayField {
public:
    cScrollFireField() : cPlayField(30, 20, 1, 0.4)
    {
        m_Scene.m_vFactionShot.assign(8, cList<cShot*>());
        m_Scene.m_vFactionChara.assign(8, cList<cChara*>());
        Place(Player[0], 600, 380, 16, 24, 8, 8, 0, 1);
        Player[0].UpdateScreenRect();
        Place(m_Chara, 400, 300, 16, 24, 8, 8, 1, 1);
        m_Chara.m_nDir = 0;
        m_Chara.m_lpTarget = &Player[0];
        m_Command.m_nKind = cShot::kKindShot;
        NewShared(m_Command.m_spShot);
        m_Run.m_lpCommand = &m_Command;
        cEdShot& s = *m_Command.m_spShot;
        s.m_nCount = 1;
        s.m_nSpeed = 40;
        cScrollAxis& x = m_Scene.m_AxisX;
        x.m_dPos = 0;
        x.m_bAutoScroll = 1;
        x.m_dAutoSpeed = kDrift;
        x.m_bAtEdge = 0;
    }
    ~cScrollFireField() { m_Scene.m_ShotList.clear(); }

    cShot& Fire()
    {
        FireShots(m_Scene.m_ShotList, m_Chara, m_Run, *m_Command.m_spShot);
        EXPECT_EQ(m_Scene.m_ShotList.size(), 1u);
        return m_Scene.m_ShotList.back();
    }

    cChara m_Chara;
    cEdCommand m_Command;
    cCommandRun m_Run;
};

// The straight velocity at kSpeed from (x, y) to the middle of player 1.
void Direct(double x, double y, double& vx, double& vy)
{
    const double dx = Player[0].CenterX() - x, dy = Player[0].CenterY() - y;
    const double d = std::hypot(dx, dy);
    vx = kSpeed * dx / d;
    vy = kSpeed * dy / d;
}

} // namespace

// An aimed volley of a shot that does not scroll, fired at player 1, who
// does: the current aiming leads the target so that both meet; the
// earlier aiming adds the drift to the straight aim, and the shot flies
// that velocity through the field.
TEST(ShotAutoScrollTest, AnAimedVolleyAtAScrollingTarget)
{
    for (int old = 0; old < 2; ++old) {
        SCOPED_TRACE(testing::Message() << "earlier aiming " << old);
        cScrollFireField f;
        SystemData.m_bOldAutoScrollHoming = old;
        Player[0].m_bScrollSync = 1;
        cEdShot& s = *f.m_Command.m_spShot;
        s.m_bAimTarget = 1;
        cShot& shot = f.Fire();
        // Aimed from the middle of the launch box.
        const double x = shot.m_dX + 8, y = shot.m_dY + 8;
        double vx = 0, vy = 0;
        Direct(x, y, vx, vy);
        if (old) {
            EXPECT_NEAR(shot.m_dVX, vx + kDrift, 1e-9);
            EXPECT_NEAR(shot.m_dVY, vy, 1e-9);
        } else {
            EXPECT_NEAR(std::hypot(shot.m_dVX, shot.m_dVY), kSpeed, 1e-9);
            // After t sub-steps the shot is where the drifting target is.
            const double dx = Player[0].CenterX() - x, dy = Player[0].CenterY() - y;
            const double t = dx / (shot.m_dVX - kDrift);
            EXPECT_GT(t, 0);
            EXPECT_NEAR(shot.m_dVY * t, dy, 1e-6);
        }
        ASSERT_EQ(shot.Frame(), 0);
        EXPECT_NEAR(shot.m_dSpeedX, shot.m_dVX, 1e-12) << "a shot that does not scroll keeps its own speed";
        EXPECT_NEAR(shot.m_dSpeedY, shot.m_dVY, 1e-12);
    }
}

// Shots that aim once ("主人公を狙う") or home on player 1 ("主人公へ
// 誘導"): the velocity each takes is the straight aim plus a multiple of
// the drift, and the shot moves by that plus the drift when it scrolls
// with the screen, which the earlier aiming never lets it do.
TEST(ShotAutoScrollTest, AimingOnceAndHomingWithTheEarlierAiming)
{
    struct sCase {
        const char* name;
        int moveType, shotSync, targetSync, old;
        double aimDrift;   // times the drift added to the straight aim
        double fieldDrift; // times the drift the shot is carried by
    };
    const sCase cases[] = {
        {"aim once, both scroll", 1, 1, 1, 0, 0, 1},
        {"aim once, both scroll, earlier", 1, 1, 1, 1, 1, 0},
        {"aim once, neither scrolls", 1, 0, 0, 0, -1, 0},
        {"aim once, neither scrolls, earlier", 1, 0, 0, 1, 1, 0},
        {"aim once, only the shot scrolls", 1, 1, 0, 0, -1, 1},
        {"aim once, only the shot scrolls, earlier", 1, 1, 0, 1, 1, 0},
        {"homing, both scroll", 4, 1, 1, 0, 0, 1},
        {"homing, both scroll, earlier", 4, 1, 1, 1, 1, 0},
        {"homing, neither scrolls, earlier", 4, 0, 0, 1, 1, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cScrollFireField f;
        SystemData.m_bOldAutoScrollHoming = k.old;
        Player[0].m_bScrollSync = k.targetSync;
        cEdShot& s = *f.m_Command.m_spShot;
        s.m_nMoveType = static_cast<int8_t>(k.moveType);
        s.m_nMoveParam[1] = 20; // a homing shot homes for 20 hbl
        s.m_bScrollSync = static_cast<int8_t>(k.shotSync);
        cShot& shot = f.Fire();
        // Two steps: an aim-once shot keeps what it took on the first, a
        // homing one aims again from where it is.
        double firstVX = 0, firstVY = 0;
        for (int step = 1; step <= 2; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            ASSERT_EQ(shot.Frame(), 0);
            if (step == 2 && k.moveType == 1) {
                EXPECT_EQ(shot.m_dVX, firstVX);
                EXPECT_EQ(shot.m_dVY, firstVY);
            } else {
                double vx = 0, vy = 0;
                Direct(shot.CenterX(), shot.CenterY(), vx, vy);
                EXPECT_NEAR(shot.m_dVX, vx + k.aimDrift * kDrift, 1e-9);
                EXPECT_NEAR(shot.m_dVY, vy, 1e-9);
            }
            firstVX = shot.m_dVX;
            firstVY = shot.m_dVY;
            EXPECT_NEAR(shot.m_dSpeedX, shot.m_dVX + k.fieldDrift * kDrift, 1e-12);
            EXPECT_NEAR(shot.m_dSpeedY, shot.m_dVY, 1e-12);
            shot.MoveY();
            shot.MoveX();
        }
    }
}
