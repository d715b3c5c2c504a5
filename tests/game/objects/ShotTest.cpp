// Shots and swords on their own: the set-up from the command's record, the
// distance and lifetime, the movement types, the block test and the sword's
// positions beside its owner.
#include "PlayFieldFixture.h"

#include "data/EdDatabase.h"
#include "game/objects/Shot.h"

#include <cmath>

namespace {

// A play field with player 1 at (400, 400), the owner of the shots unless a
// test says otherwise; the stage's shot boxes and the sword types are put
// back afterwards.
class cShotField : public cPlayField {
public:
    explicit cShotField(int level = 1) : cPlayField(20, 15, level, 0.4)
    {
        m_Scene.m_vFactionShot.assign(8, cList<cShot*>());
        m_Scene.m_vFactionChara.assign(8, cList<cChara*>());
        Place(Player[0], 400, 400, 16, 24, 8, 8, 0, 1);
        Player[0].m_nId = 1;
        Player[0].UpdateScreenRect();
    }
    ~cShotField()
    {
        g_PlayStage.m_nHeroShotShotW = m_Boxes[0], g_PlayStage.m_nHeroShotShotH = m_Boxes[1];
        g_PlayStage.m_nHeroShotCharaW = m_Boxes[2], g_PlayStage.m_nHeroShotCharaH = m_Boxes[3];
        g_PlayStage.m_nEnemyShotShotW = m_Boxes[4], g_PlayStage.m_nEnemyShotShotH = m_Boxes[5];
        g_PlayStage.m_nEnemyShotCharaW = m_Boxes[6], g_PlayStage.m_nEnemyShotCharaH = m_Boxes[7];
        Database.m_SwordType = m_SavedSwords;
    }

    // A shot of the record from (x, y) at (vx, vy) pixels per frame.
    static cShot Fire(cEdShot& s, double vx, double vy, double x = 400, double y = 300, cChara* owner = nullptr)
    {
        SHOTLAUNCH l;
        l.dSpeed = s.m_nSpeed * 0.1;
        l.dVX = vx;
        l.dVY = vy;
        l.nX = static_cast<int>(x);
        l.nY = static_cast<int>(y);
        l.nDist = s.m_nRange;
        l.nLife = s.m_nLifetime;
        cShot shot;
        shot.Init(7, owner ? *owner : Player[0], cShot::kKindShot, s, l);
        return shot;
    }
    // One step as the play scene runs it: 1 when the shot is removed.
    static int Step(cShot& s)
    {
        if (s.Frame())
            return 1;
        s.AddGravity();
        s.MoveY();
        s.MoveX();
        return 0;
    }
    // Steps until the shot is removed (at most limit): the steps it lived.
    static int Lifetime(cShot& s, int limit = 1000)
    {
        for (int i = 0; i < limit; ++i)
            if (Step(s))
                return i;
        return limit;
    }

private:
    int m_Boxes[8] = {g_PlayStage.m_nHeroShotShotW,  g_PlayStage.m_nHeroShotShotH,  g_PlayStage.m_nHeroShotCharaW,
                      g_PlayStage.m_nHeroShotCharaH, g_PlayStage.m_nEnemyShotShotW, g_PlayStage.m_nEnemyShotShotH,
                      g_PlayStage.m_nEnemyShotCharaW, g_PlayStage.m_nEnemyShotCharaH};
    cVector<cEdSwordType> m_SavedSwords = Database.m_SwordType;
};

cEdShot Record(int speed)
{
    cEdShot s;
    s.m_nCount = 1;
    s.m_nSpeed = static_cast<int16_t>(speed);
    return s;
}

} // namespace

// The player's and the enemies' shots take their own boxes; the 16 x 16
// cell and the hit box stay centred on the box.
TEST(ShotTest, InitTakesTheSidesBoxesCentredOnTheCell)
{
    struct sCase {
        int side;
        int w, h, hw, hh;
    };
    const sCase cases[] = {{0, 20, 10, 12, 6}, {1, 24, 14, 8, 4}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "side " << k.side);
        cShotField f;
        g_PlayStage.m_nHeroShotShotW = 20, g_PlayStage.m_nHeroShotShotH = 10;
        g_PlayStage.m_nHeroShotCharaW = 12, g_PlayStage.m_nHeroShotCharaH = 6;
        g_PlayStage.m_nEnemyShotShotW = 24, g_PlayStage.m_nEnemyShotShotH = 14;
        g_PlayStage.m_nEnemyShotCharaW = 8, g_PlayStage.m_nEnemyShotCharaH = 4;
        cChara owner;
        cPlayField::Place(owner, 500, 400, 16, 24, 8, 8, k.side, 1);
        cEdShot rec = Record(40);
        cShot s = cShotField::Fire(rec, 4, 0, 400, 300, &owner);
        EXPECT_EQ(s.m_nWidth, k.w);
        EXPECT_EQ(s.m_nHeight, k.h);
        EXPECT_EQ(s.m_nDrawOffX, 8 - k.w / 2);
        EXPECT_EQ(s.m_nDrawOffY, 8 - k.h / 2);
        EXPECT_EQ(s.m_nDrawW, 16);
        EXPECT_DOUBLE_EQ(s.m_Hit.rc.dLeft, 400 + 8 - k.hw / 2);
        EXPECT_DOUBLE_EQ(s.m_Hit.rc.dRight, 400 + 8 - k.hw / 2 + k.hw - 1);
        EXPECT_DOUBLE_EQ(s.m_Hit.rc.dTop, 300 + 8 - k.hh / 2);
        EXPECT_DOUBLE_EQ(s.m_dRight, 400 + k.w - 1);
        EXPECT_EQ(s.m_nSide, k.side);
        EXPECT_EQ(s.m_bShot, 1);
        EXPECT_TRUE(s.m_bFlying);
    }
}

TEST(ShotTest, InitTakesFactionSizeAndFacing)
{
    cShotField f;
    cChara owner;
    cPlayField::Place(owner, 500, 400, 16, 24, 8, 8, 1, 1);
    owner.m_Data.m_nFaction = 5;
    owner.m_nDir = 1;

    // "使用者と同じ": the owner's faction, in the copy too.
    cEdShot same = Record(40);
    same.m_bSameFaction = 1;
    same.m_nFaction = 2;
    EXPECT_EQ(cShotField::Fire(same, 4, 0, 400, 300, &owner).m_nFaction, 5);
    same.m_bSameFaction = 0;
    EXPECT_EQ(cShotField::Fire(same, 4, 0, 400, 300, &owner).m_nFaction, 2);

    // A size factor of 0 counts as 1, and the command's record says so.
    cEdShot zero = Record(40);
    zero.m_nGiant = 0;
    cShot s = cShotField::Fire(zero, 4, 0, 400, 300, &owner);
    EXPECT_EQ(zero.m_nGiant, 1);
    EXPECT_EQ(s.m_nWidth, g_PlayStage.m_nEnemyShotShotW);

    // Twice the size: box, drawing and hit box, the centre kept.
    cEdShot two = Record(40);
    two.m_nGiant = 2;
    cShot big = cShotField::Fire(two, 4, 0, 400, 300, &owner);
    EXPECT_EQ(big.m_nWidth, 2 * g_PlayStage.m_nEnemyShotShotW);
    EXPECT_EQ(big.m_nDrawW, 32);
    EXPECT_EQ(big.m_Hit.nWidth, 2 * g_PlayStage.m_nEnemyShotCharaW);

    // The facing follows the launch; a launch without x speed keeps the
    // owner's, and a step without x speed keeps the shot's.
    EXPECT_EQ(cShotField::Fire(same, -4, 0, 400, 300, &owner).m_nDir, 0);
    EXPECT_EQ(cShotField::Fire(same, 4, 0, 400, 300, &owner).m_nDir, 1);
    cShot up = cShotField::Fire(same, 0, -4, 400, 300, &owner);
    EXPECT_EQ(up.m_nDir, 1);
    cShotField::Step(up);
    EXPECT_EQ(up.m_nDir, 1);
}

// The distance is flown in whole steps of the shot's speed; a distance
// shorter than one frame's travel takes exactly one frame.
TEST(ShotTest, DistanceEndsTheFlight)
{
    struct sCase {
        const char* name;
        int level, speed, dist, noVanish;
        double vx, vy;
        int steps;      // before the removal (limit 300: it stays)
        double travel;  // x moved in those steps
    };
    const sCase cases[] = {
        {"4 hbl at 4 px a frame: 48 px in 12 steps", 1, 40, 4, 0, 4, 0, 12, 48},
        {"speed 0 ends after one frame", 3, 0, 4, 0, 0, 0, 3, 0},
        {"speed 0 that does not vanish stays", 3, 0, 4, 1, 0, 0, 300, 0},
        {"16 px at 40 px a frame: one frame", 12, 400, 2, 0, 40, 0, 2, 16},
        {"a launch without velocity stays put", 12, 400, 2, 0, 0, 0, 2, 0},
        {"the end reached, it stops and stays", 1, 40, 4, 1, 4, 0, 300, 48},
        {"10 hbl at 6 px a frame: 24 frames at N = 10", 10, 60, 10, 0, 6, 0, 240, 144},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cShotField f(k.level);
        cEdShot rec = Record(k.speed);
        rec.m_bRange = 1;
        rec.m_nRange = static_cast<int16_t>(k.dist);
        rec.m_bNoVanishAtEnd = static_cast<int8_t>(k.noVanish);
        cShot s = cShotField::Fire(rec, k.vx, k.vy);
        const double x0 = s.m_dX;
        EXPECT_EQ(cShotField::Lifetime(s, 300), k.steps);
        EXPECT_TRUE(std::isfinite(s.m_dX));
        EXPECT_NEAR(s.m_dX - x0, k.travel, 1e-9);
    }
}

TEST(ShotTest, LifetimeInTenths)
{
    struct sCase {
        int level, life;
        int steps;
    };
    const sCase cases[] = {{2, 5, 60}, {1, 0, 0}, {1, -3, 0}, {3, 1, 18}};
    for (const sCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "N " << k.level << ", life " << k.life);
        cShotField f(k.level);
        cEdShot rec = Record(10);
        rec.m_bLifetime = 1;
        rec.m_nLifetime = static_cast<int16_t>(k.life);
        cShot s = cShotField::Fire(rec, 1, 0);
        EXPECT_EQ(cShotField::Lifetime(s), k.steps);
    }
}

// "主人公を狙う" turns once toward player 1 after its distance; a homing
// shot steers only between its start and end.
TEST(ShotTest, AimingAndHomingTurnTowardPlayerOne)
{
    cShotField f;
    cChara owner;
    cPlayField::Place(owner, 200, 200, 16, 24, 8, 8, 1, 1);
    Player[0].m_dX = 400;
    Player[0].m_dY = 500;
    Player[0].ClampX(7);
    Player[0].ClampY(7);
    Player[0].UpdateScreenRect();

    // Speed 4 per step, course change after 2 hbl: 8 steps straight on.
    cEdShot aim = Record(40);
    aim.m_nMoveType = 1;
    aim.m_nMoveParam[0] = 2;
    cShot s = cShotField::Fire(aim, 4, 0, 392, 300, &owner);
    for (int i = 0; i < 8; ++i)
        cShotField::Step(s);
    EXPECT_DOUBLE_EQ(s.m_dVX, 4);
    EXPECT_DOUBLE_EQ(s.m_dVY, 0);
    cShotField::Step(s);
    EXPECT_GT(s.m_dVY, 3.9);
    EXPECT_NEAR(std::hypot(s.m_dVX, s.m_dVY), 4.0, 1e-9);
    EXPECT_EQ(s.m_bMoveDone, 1);

    struct sCase {
        const char* name;
        int start, end;
        bool turns; // after the first step
    };
    const sCase cases[] = {
        {"no end: never homes", 0, 0, false},
        {"start 0: homes from the first step", 0, 10, true},
        {"end before the start: never homes", 5, 2, false},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cEdShot home = Record(40);
        home.m_nMoveType = 4;
        home.m_nMoveParam[0] = static_cast<int16_t>(k.start);
        home.m_nMoveParam[1] = static_cast<int16_t>(k.end);
        cShot h = cShotField::Fire(home, 4, 0, 392, 300, &owner);
        for (int i = 0; i < 3; ++i)
            cShotField::Step(h);
        EXPECT_EQ(h.m_dVY > 1, k.turns);
    }
}

TEST(ShotTest, WaveFallAndAutoScroll)
{
    cShotField f(2);
    // A wave without speed has no lateral motion.
    cEdShot still = Record(40);
    still.m_nMoveType = 8;
    still.m_nMoveParam[0] = 2;
    cShot w0 = cShotField::Fire(still, 4, 0);
    for (int i = 0; i < 10; ++i)
        cShotField::Step(w0);
    EXPECT_DOUBLE_EQ(w0.m_dVY, 0.0);
    EXPECT_DOUBLE_EQ(w0.m_dVX, 2.0);
    // With a speed it swings across its course, its amplitude kept in pixels.
    cEdShot wave = still;
    wave.m_nMoveParam[1] = 30;
    cShot w = cShotField::Fire(wave, 4, 0);
    cShotField::Step(w);
    EXPECT_EQ(w.m_Shot.m_nMoveParam[0], 32);
    EXPECT_NE(w.m_dVY, 0.0);
    EXPECT_TRUE(std::isfinite(w.m_dVY));

    // A fall starts at once without a distance: gravity takes over.
    cEdShot fall = Record(40);
    fall.m_nMoveType = 9;
    cShot d = cShotField::Fire(fall, 4, -2);
    cShotField::Step(d);
    EXPECT_EQ(d.m_bFlying, 0);
    const double y1 = d.m_dSpeedY;
    cShotField::Step(d);
    EXPECT_NEAR(d.m_dSpeedY - y1, g_PlayStage.m_dGravityStep, 1e-12);

    // A synchronised shot drifts with the auto-scroll, unless the old
    // setting is on.
    f.m_Scene.m_AxisX.m_bAutoScroll = 1;
    f.m_Scene.m_AxisX.m_dAutoSpeed = 0.5;
    cEdShot sync = Record(40);
    sync.m_bScrollSync = 1;
    for (int old = 0; old < 2; ++old) {
        SCOPED_TRACE(testing::Message() << "old setting " << old);
        SystemData.m_bOldAutoScrollHoming = old;
        cShot s = cShotField::Fire(sync, 4, 0);
        s.Frame();
        EXPECT_DOUBLE_EQ(s.m_dSpeedX, old ? 2.0 : 2.5);
    }
}

// A shot up to 32 pixels wide tests its four corner cells; a wider one
// every cell under a 32-pixel grid.
TEST(ShotTest, BlocksUnderTheShot)
{
    struct sCase {
        const char* name;
        int w, h;
        int column, row; // the block, in cells from the shot's cell
        int through;
        int hits;
    };
    const sCase cases[] = {
        {"narrow, block at a corner", 16, 16, 0, 0, 0, 1},
        {"narrow and tall: the middle is not tested", 16, 96, 0, 1, 0, 0},
        {"narrow and tall: its bottom corner", 16, 96, 0, 2, 0, 1},
        {"wide: a block under its middle", 96, 16, 1, 0, 0, 1},
        {"wide and tall: a block inside", 96, 96, 1, 1, 0, 1},
        {"passes through blocks", 96, 96, 1, 1, 1, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cShotField f;
        g_PlayStage.m_nHeroShotShotW = k.w;
        g_PlayStage.m_nHeroShotShotH = k.h;
        cEdShot rec = Record(0);
        rec.m_bThroughBlocks = static_cast<int8_t>(k.through);
        cShot s = cShotField::Fire(rec, 0, 0, 13 * 32, 12 * 32);
        f.Block(13 + k.column, 12 + k.row, 1);
        EXPECT_EQ(s.HitsBlock(), k.hits);
    }
}

// A sword shows each position for 6 N T + 1 steps beside its owner and
// ends after the last, or at once when its owner is gone.
TEST(ShotTest, SwordFollowsItsPositions)
{
    cShotField f(2);
    cEdSwordType type;
    type.m_SwordPos.clear();
    cEdSwordPos ahead;
    ahead.m_nDirection = 0;
    ahead.m_nWidth = 20;
    ahead.m_nHeight = 10;
    ahead.m_nTime = 1;
    ahead.m_nX = 3;
    cEdSwordPos above = ahead;
    above.m_nDirection = 2;
    above.m_nTime = 0;
    type.m_SwordPos.push_back(ahead);
    type.m_SwordPos.push_back(above);
    Database.m_SwordType.assign(2, type);
    cEdShot rec;
    rec.m_nMoveType = 1;
    SHOTLAUNCH l;
    l.nW = 20;
    l.nH = 10;
    for (int right = 0; right < 2; ++right) {
        SCOPED_TRACE(testing::Message() << "facing right " << right);
        cPlayer& p = Player[0];
        p.m_nDir = right;
        cShot sword;
        ASSERT_TRUE(sword.Init(9, p, cShot::kKindSword, rec, l));
        EXPECT_EQ(sword.m_bShot, 0);
        EXPECT_EQ(sword.Frame(), 0);
        const IRECT& o = p.m_rcScreen;
        const int sx = static_cast<int>(f.m_Scene.m_AxisX.m_dPos), sy = static_cast<int>(f.m_Scene.m_AxisY.m_dPos);
        // Ahead of the owner, the offset mirrored when facing right.
        EXPECT_DOUBLE_EQ(sword.m_dX, sx + (right ? o.nRight + 1 - 3 : o.nLeft - 20 + 3));
        EXPECT_DOUBLE_EQ(sword.m_dY, sy + o.nTop + 16 - 5);
        EXPECT_DOUBLE_EQ(sword.m_Hit.rc.dRight - sword.m_Hit.rc.dLeft, 19);
        int steps = 1;
        while (!sword.Frame())
            ++steps;
        // The last position, of time 0, ends the sword at once.
        EXPECT_EQ(steps, 6 * 2 * 1 + 1);
    }
    // Its owner gone, it ends on its next step.
    cShot orphan;
    ASSERT_TRUE(orphan.Init(9, Player[0], cShot::kKindSword, rec, l));
    EXPECT_EQ(orphan.Frame(), 0);
    Player[0].m_nId = 44;
    EXPECT_EQ(orphan.Frame(), 1);

    // A type without positions makes no sword.
    Database.m_SwordType[1].m_SwordPos.clear();
    cShot none;
    EXPECT_FALSE(none.Init(9, Player[0], cShot::kKindSword, rec, l));
}

// An aimed shot and its target let go of each other whichever goes first.
TEST(ShotTest, AimedShotAndTargetForgetEachOther)
{
    cShotField f;
    auto target = std::make_unique<cChara>();
    {
        cShot s;
        s.m_lpTarget = target.get();
        target->m_vAimedShots.push_back(&s);
    }
    EXPECT_TRUE(target->m_vAimedShots.empty());
    cShot s;
    s.m_lpTarget = target.get();
    target->m_vAimedShots.push_back(&s);
    target.reset();
    EXPECT_EQ(s.m_lpTarget, nullptr);
}
