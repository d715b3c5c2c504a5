// Volleys: the formations, their placements beside and across from the
// firing character, aiming, clones and the direction codes.
#include "PlayFieldFixture.h"

#include "data/EdCommand.h"
#include "game/objects/CommandRun.h"
#include "game/objects/Shot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A computer character at (400, 300) (drawn 32 x 32 from (392, 292)) that
// fires at level 1, player 1 at (600, 380) as its target.
class cFireField : public cPlayField {
public:
    cFireField() : cPlayField(30, 20, 1, 0.4)
    {
        m_Scene.m_vFactionShot.assign(8, cList<cShot*>());
        m_Scene.m_vFactionChara.assign(8, cList<cChara*>());
        Place(Player[0], 600, 380, 16, 24, 8, 8, 0, 1);
        Player[0].UpdateScreenRect();
        Place(m_Chara, 400, 300, 16, 24, 8, 8, 1, 1);
        m_Chara.m_nDir = 0;
        m_Command.m_nKind = cShot::kKindShot;
        NewShared(m_Command.m_spShot);
        m_Run.m_lpCommand = &m_Command;
        cEdShot& s = Shot();
        s.m_nCount = 1;
        s.m_nSpeed = 40;
        s.m_bMirrorRotation = 0;
    }
    ~cFireField() { m_Scene.m_ShotList.clear(); }

    cEdShot& Shot() { return *m_Command.m_spShot; }
    void Fire() { FireShots(m_Scene.m_ShotList, m_Chara, m_Run, Shot()); }
    std::vector<cShot*> Shots()
    {
        std::vector<cShot*> v;
        for (cShot& s : m_Scene.m_ShotList)
            v.push_back(&s);
        return v;
    }
    // The direction of a shot's own velocity (0 left, 90 up).
    static double Angle(const cShot& s)
    {
        double a = std::atan2(-s.m_dVY, -s.m_dVX) * 180 / kPi;
        return a < 0 ? a + 360 : a;
    }
    int Sx() const { return static_cast<int>(m_Scene.m_AxisX.m_dPos); }
    int Sy() const { return static_cast<int>(m_Scene.m_AxisY.m_dPos); }

    cChara m_Chara;
    cEdCommand m_Command;
    cCommandRun m_Run;
};

} // namespace

// Around the centre angle D neighbours lie the parameter's degrees apart.
TEST(ShotFireTest, SpreadFansAroundTheDirection)
{
    struct sCase {
        int count, degrees, dir, offset;
        std::vector<double> angles;
    };
    const sCase cases[] = {
        {4, 30, 3, 0, {135, 165, 195, 225}},
        {3, 30, 3, 0, {150, 180, 210}},
        {1, 30, 2, 0, {0}},
        {3, 10, 6, 20, {100, 110, 120}},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.count << " at " << k.degrees << ", code " << k.dir);
        cFireField f;
        cEdShot& s = f.Shot();
        s.m_nFormation = 2;
        s.m_nCount = static_cast<int8_t>(k.count);
        s.m_nFormationParam[0] = static_cast<int16_t>(k.degrees);
        s.m_nDir = static_cast<int8_t>(k.dir);
        s.m_nAngle = static_cast<int16_t>(k.offset);
        f.Fire();
        std::vector<cShot*> shots = f.Shots();
        ASSERT_EQ(shots.size(), k.angles.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(cFireField::Angle(*shots[i]), k.angles[i], 1e-9) << i;
            EXPECT_NEAR(std::hypot(shots[i]->m_dVX, shots[i]->m_dVY), 4.0, 1e-9);
        }
    }
    // The four of the first case start right of the character, centred on
    // it; the 165-degree one moves (+3.8637, -1.0353) a frame.
    cFireField f;
    cEdShot& s = f.Shot();
    s.m_nFormation = 2;
    s.m_nCount = 4;
    s.m_nFormationParam[0] = 30;
    s.m_nDir = 3;
    f.Fire();
    const cShot& second = *f.Shots()[1];
    EXPECT_NEAR(second.m_dVX, 3.8637, 1e-4);
    EXPECT_NEAR(second.m_dVY, -1.0353, 1e-4);
    EXPECT_DOUBLE_EQ(second.m_dX, 392 + 32);
    EXPECT_DOUBLE_EQ(second.m_dY, 292 + 16 - 8);
}

TEST(ShotFireTest, ExplosionSurroundAndRows)
{
    // An explosion of 8 every 45 degrees from the code's angle; of one, at
    // the code's angle plus the offset.
    {
        cFireField f;
        f.Shot().m_nFormation = 4;
        f.Shot().m_nCount = 8;
        f.Shot().m_nDir = 6;
        f.Fire();
        std::vector<cShot*> shots = f.Shots();
        ASSERT_EQ(shots.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(std::fmod(cFireField::Angle(*shots[i]) - 90 + 360, 360), 45.0 * i, 1e-9) << i;
            // From the character's centre.
            EXPECT_DOUBLE_EQ(shots[i]->m_dX, 392 + 16 - 8);
        }
        cFireField g;
        g.Shot().m_nFormation = 4;
        g.Shot().m_nDir = 2;
        g.Shot().m_nAngle = 30;
        g.Fire();
        EXPECT_NEAR(cFireField::Angle(*g.Shots()[0]), 30, 1e-9);
    }
    // A surround of 4 at 2 hbl closes in on the target from a ring.
    {
        cFireField f;
        f.m_Chara.m_lpTarget = &Player[0];
        f.Shot().m_nFormation = 5;
        f.Shot().m_nCount = 4;
        f.Shot().m_nFormationParam[0] = 2;
        f.Shot().m_nDir = 2;
        f.Fire();
        std::vector<cShot*> shots = f.Shots();
        ASSERT_EQ(shots.size(), 4u);
        const double tx = 600 - 8 + 16 - 8, ty = 380 - 8 + 16 - 8; // the target's centre less half a shot
        // Rounded as trunc(r cos a + 0.5): -31.5 becomes -31.
        const double start[4][2] = {{tx + 32, ty}, {tx, ty + 32}, {tx - 31, ty}, {tx, ty - 31}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(shots[i]->m_dX, start[i][0], 1e-9) << i;
            EXPECT_NEAR(shots[i]->m_dY, start[i][1], 1e-9) << i;
            // Moving toward the centre.
            const double dx = tx - shots[i]->m_dX, dy = ty - shots[i]->m_dY;
            EXPECT_GT(dx * shots[i]->m_dVX + dy * shots[i]->m_dVY, 0) << i;
        }
        cFireField alone;
        alone.Shot().m_nFormation = 5;
        alone.Fire();
        EXPECT_TRUE(alone.m_Scene.m_ShotList.empty());
    }
    // A row of 3 at 1 hbl beside the character, perpendicular to its course.
    {
        cFireField f;
        f.Shot().m_nFormation = 0;
        f.Shot().m_nCount = 3;
        f.Shot().m_nFormationParam[0] = 1;
        f.Shot().m_nDir = 3;
        f.Fire();
        std::vector<cShot*> shots = f.Shots();
        ASSERT_EQ(shots.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(shots[i]->m_dX, 392 + 32);
            EXPECT_DOUBLE_EQ(shots[i]->m_dY, 292 + 16 - 16 - 3 * 8 + i * 32) << i;
            EXPECT_DOUBLE_EQ(shots[i]->m_dVX, 4.0);
        }
        // Stacked upward from the feet ahead of the character.
        cFireField b;
        b.Shot().m_nFormation = 1;
        b.Shot().m_nCount = 2;
        b.Shot().m_nDir = 0;
        b.Fire();
        shots = b.Shots();
        ASSERT_EQ(shots.size(), 2u);
        EXPECT_DOUBLE_EQ(shots[0]->m_dX, 392 + 1 - 16);
        EXPECT_DOUBLE_EQ(shots[0]->m_dY, 292 + 31 - 16 + 1);
        EXPECT_DOUBLE_EQ(shots[1]->m_dY, 292 + 31 - 16 + 1 - 16);
        EXPECT_DOUBLE_EQ(shots[0]->m_dVX, -4.0);
    }
}

// Lightning starts at the screen edge behind its course, on the line
// through the target, its columns centred on that line.
TEST(ShotFireTest, LightningColumnsAroundTheTarget)
{
    struct sCase {
        int columns;
        std::vector<double> offsets; // of the shots' centres from the target's
    };
    const sCase cases[] = {{1, {0}}, {2, {-16, 16}}, {3, {-32, 0, 32}}, {0, {}}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.columns << " columns");
        cFireField f;
        f.m_Chara.m_lpTarget = &Player[0];
        cEdShot& s = f.Shot();
        s.m_nFormation = 3;
        s.m_nDir = 3;
        s.m_nFormationParam[1] = static_cast<int16_t>(k.columns);
        s.m_nFormationParam[2] = 2;
        f.Fire();
        std::vector<cShot*> shots = f.Shots();
        ASSERT_EQ(shots.size(), k.offsets.size());
        const double ty = Player[0].m_rcScreen.nTop + f.Sy() + 16;
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_DOUBLE_EQ(shots[i]->m_dX, f.Sx());
            EXPECT_DOUBLE_EQ(shots[i]->m_dY + 8 - ty, k.offsets[i]) << i;
        }
    }
    cFireField alone;
    alone.Shot().m_nFormation = 3;
    alone.Shot().m_nFormationParam[1] = 2;
    alone.Fire();
    EXPECT_TRUE(alone.m_Scene.m_ShotList.empty());
}

// Clone count 20 fires 21 volleys, each with its clone's speed, distance
// and offsets.
TEST(ShotFireTest, ClonesFireTheirOwnVolleys)
{
    cFireField f;
    cEdShot& s = f.Shot();
    s.m_nClones = 20;
    s.m_nSpeedClone = 5;
    s.m_nOffsetYClone = 2;
    s.m_nDir = 2;
    s.m_bRange = 1;
    s.m_nRange = 4;
    s.m_nRangeClone = 1;
    f.Fire();
    std::vector<cShot*> shots = f.Shots();
    ASSERT_EQ(shots.size(), 21u);
    EXPECT_EQ(f.m_Scene.m_nNextShotId, 21);
    EXPECT_EQ(f.m_Scene.m_vFactionShot[shots[0]->m_nFaction].size(), 21u);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shots[i]->m_nClone, i);
        EXPECT_EQ(shots[i]->m_nId, i);
        EXPECT_NEAR(shots[i]->m_dVX, -(4.0 + 0.5 * i), 1e-9);
        EXPECT_DOUBLE_EQ(shots[i]->m_dY, shots[0]->m_dY + 2 * i);
        EXPECT_EQ(shots[i]->m_nDistSteps, static_cast<int>(((4 + i) * 16 - 16) / (4.0 + 0.5 * i)));
    }
}

TEST(ShotFireTest, DirectionCodes)
{
    cFireField f;
    struct sCase {
        int dir;
        int left, right; // codes for a character facing left, right
    };
    const sCase cases[] = {{0, 2, 3}, {1, 3, 2}, {2, 2, 2}, {3, 3, 3}, {4, 6, 7}, {5, 7, 6},
                           {6, 6, 6}, {7, 7, 7}, {8, 8, 8}, {11, 11, 11}, {13, 0, 0}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.dir);
        f.m_Chara.m_nDir = 0;
        EXPECT_EQ(ResolveDirCode(k.dir, f.m_Chara), k.left);
        f.m_Chara.m_nDir = 1;
        EXPECT_EQ(ResolveDirCode(k.dir, f.m_Chara), k.right);
    }
    // "入力方向" without a flow takes the facing.
    EXPECT_EQ(ResolveDirCode(12, f.m_Chara), 3);
    const int angles[] = {0, 180, 90, 270, 45, 315, 135, 225};
    const int codes[] = {2, 3, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(DirCodeAngle(codes[i]), angles[i]);
    EXPECT_EQ(DirCodeAngle(5), 0);
}

// Aimed at the target: the spread's centre is the angle to its centre, and
// shots of types 3 and 6 stay listed with it, each once.
TEST(ShotFireTest, AimedShotsAndTheirTarget)
{
    cFireField f;
    f.m_Chara.m_lpTarget = &Player[0];
    cEdShot& s = f.Shot();
    s.m_nFormation = 2;
    s.m_nCount = 2;
    s.m_nFormationParam[0] = 10;
    s.m_nMoveType = 3;
    s.m_bAimTarget = 1;
    f.Fire();
    std::vector<cShot*> shots = f.Shots();
    ASSERT_EQ(shots.size(), 2u);
    const cVector<cShot*>& aimed = Player[0].m_vAimedShots;
    ASSERT_EQ(aimed.size(), 2u);
    EXPECT_EQ(aimed[0], shots[0]);
    EXPECT_EQ(aimed[1], shots[1]);
    // From the centre of the launch box (377, 300) to the target's (608, 388).
    const double dx = 608 - 385, dy = 388 - 308;
    const double d = std::trunc(std::atan2(dy, dx) * 180 / kPi + 180 + 0.5);
    EXPECT_NEAR(cFireField::Angle(*shots[0]), d - 5, 1e-9);
    EXPECT_NEAR(cFireField::Angle(*shots[1]), d + 5, 1e-9);
    // Removing the shots takes them off the target's list.
    f.m_Scene.RemoveShot(f.m_Scene.m_ShotList.begin());
    EXPECT_EQ(aimed.size(), 1u);
    // Other movement types keep no target.
    s.m_nMoveType = 1;
    f.Fire();
    EXPECT_EQ(f.m_Scene.m_ShotList.back().m_lpTarget, nullptr);
    EXPECT_EQ(aimed.size(), 1u);
    // Without a target aiming shoots straight ahead.
    f.m_Chara.m_lpTarget = nullptr;
    f.m_Chara.m_nDir = 1;
    SHOTLAUNCH l;
    EXPECT_EQ(AimAngle(0, 0, f.m_Chara, s, l), 180);
}
