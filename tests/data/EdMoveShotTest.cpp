/*
 * Checks the move and shot records that commands own: their starting values, their exact bytes,
 * their migration from old versions and the correction of bad values. Round trips save a record,
 * load it into a fresh one and save that again. The migration tests write only the base part for
 * an old version and load it into an object that already holds other values, so a member the file
 * lacks must be set actively and not just left alone.
 */
#include "data/EdMove.h"
#include "data/EdShot.h"

#include "tests/support/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(EdMove, NewObjectHasTheEditorDefaults)
{
    std::shared_ptr<cEdMove> sp;
    ASSERT_EQ(NewShared(sp), 1);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->m_nSpeed, 10);
    EXPECT_EQ(sp->m_bTargetX, 1);
    EXPECT_EQ(sp->m_bTargetY, 1);
    EXPECT_EQ(sp->m_bStopAtTarget, 1);
    EXPECT_EQ(sp->m_bMirrorX, 1);
    EXPECT_EQ(sp->m_bReverseOnTurn, 1);
    EXPECT_EQ(sp->m_bMirrorRotation, 1);
    EXPECT_EQ(sp->m_dTurnCorrection, 1.0);
    EXPECT_EQ(sp->m_bMirrorY, 0);
    EXPECT_EQ(sp->m_nDistance, 0);
}

TEST(EdMove, RoundTripsByteForByte)
{
    cEdMove m;
    m.m_nDir = 12;
    m.m_nAngle = -7200;
    m.m_nTargetDotY = 640;
    // 0.3 has no exact binary form, so storing it with less than double precision would change the
    // bytes.
    m.m_dTurnCorrection = 0.3;
    m.m_bNoMoveAnime = 1;
    m.m_nDistUnit = 1;
    RecBytes first = SaveBytes(m);
    cEdMove back = LoadFresh<cEdMove>(first);
    EXPECT_EQ(back, m);
    EXPECT_EQ(SaveBytes(back), first);
    // Version, member count, 18 bytes, 13 shorts, the double, string count:
    // nothing follows the base part.
    EXPECT_EQ(first.size(), 4u + 4 + 18 + 13 * 2 + 8 + 4);
}

TEST(EdMove, Version157FileLacksTheLaterMembers)
{
    cEdMove src;
    src.m_nSpeed = 33;
    src.m_dTurnCorrection = 2.5;
    src.m_nExtra = 7;
    cFileBytes f(157);
    f.Base(src, 157);
    cEdMove m;
    m.m_bKeepFacing = 1; // a reused object: the migration must clear it
    m.m_bNoMoveAnime = 1;
    m.m_nDistUnit = 1;
    ASSERT_TRUE(LoadBytes(m, f.Bytes()));
    EXPECT_EQ(m.m_nSpeed, 33);
    EXPECT_EQ(m.m_nExtra, 7);
    EXPECT_EQ(m.m_dTurnCorrection, 2.5);
    // A new move starts with 1 here, but a version 157 file must give 0, so the migration cannot
    // rely on the constructor's defaults.
    EXPECT_EQ(m.m_bMirrorRotation, 0);
    EXPECT_EQ(m.m_nDistUnit, 0);
    EXPECT_EQ(m.m_bKeepFacing, 0);
    EXPECT_EQ(m.m_bNoMoveAnime, 0);
}

TEST(EdMove, AssignSharedGivesTheTargetItsOwnCopy)
{
    std::shared_ptr<cEdMove> src, dst;
    NewShared(src);
    src->m_nSpeed = 42;
    AssignShared(dst, src);
    ASSERT_TRUE(dst);
    EXPECT_NE(dst.get(), src.get());
    EXPECT_EQ(*dst, *src);
    dst->m_nSpeed = 1;
    EXPECT_EQ(src->m_nSpeed, 42);
    // Assigning an empty pointer must release the target's object and not leave the former copy in
    // place.
    AssignShared(dst, std::shared_ptr<cEdMove>());
    EXPECT_FALSE(dst);
}

TEST(EdShot, NewObjectHasTheEditorDefaults)
{
    cEdShot s;
    EXPECT_EQ(s.m_nGiant, 1);
    EXPECT_EQ(s.m_bSameFaction, 1);
    EXPECT_EQ(s.m_bMirrorX, 1);
    EXPECT_EQ(s.m_bMirrorRotation, 1);
    EXPECT_EQ(s.m_nCount, 0);
}

TEST(EdShot, RoundTripsByteForByteWithTheReservedMembers)
{
    cEdShot s;
    s.m_nFormationParam[2] = 999;
    s.m_nMoveParam[1] = -5;
    s.m_nReserved1 = 3;
    s.m_nReserved2 = 4;
    s.m_sReserved3 = 555;
    // This value needs more than 16 bits and a sign, so it shows whether the power keeps its full
    // width.
    s.m_nPower = -999999;
    s.m_bReverseFacing = 1;
    RecBytes first = SaveBytes(s);
    cEdShot back = LoadFresh<cEdShot>(first);
    EXPECT_EQ(back, s);
    // Reserved members are carried through as stored, not cleared.
    EXPECT_EQ(back.m_sReserved3, 555);
    EXPECT_EQ(SaveBytes(back), first);
}

TEST(EdShot, FileOrderFollowsTheDeclaration)
{
    // The base part ends with the summon members in this order, then the
    // string count.
    cEdShot s;
    // Each member gets its own value, so two swapped neighbours are noticed. The index has two
    // equal bytes, which keeps the test independent of byte order.
    s.m_bFailIfHero = 11;
    s.m_bFailIfEnemy = 12;
    s.m_nSummonPalette = 13;
    s.m_nSummonIndex = 0x0E0E;
    s.m_nSummonFaction = 15;
    s.m_bZeroScore = 16;
    s.m_bReverseFacing = 17;
    RecBytes b = SaveBytes(s);
    // ... base part ends with the string count 0.
    ASSERT_GE(b.size(), 13u);
    // The last 13 bytes less the 4 of the string count leave 9: one 0 from the member before, then
    // the seven summon members, of which the index takes two bytes.
    RecBytes tail(b.end() - 13, b.end() - 4);
    EXPECT_EQ(tail, (RecBytes{0, 11, 12, 13, 0x0E, 0x0E, 15, 16, 17}));
}

// The middle members go into the file, the two last ones are expected after loading.
struct cShotMigrationCase {
    const char* name;
    int version;
    int8_t moveType;
    int8_t failIfHero;
    int8_t storedScrollSync; // ignored below 211
    int8_t wantFailIfEnemy;
    int8_t wantScrollSync;
};

class EdShotMigration : public ::testing::TestWithParam<cShotMigrationCase> {};

TEST_P(EdShotMigration, OldFilesGetTheBehaviourOfTheirVersion)
{
    const cShotMigrationCase& c = GetParam();
    cEdShot src;
    src.m_nMoveType = c.moveType;
    src.m_bFailIfHero = c.failIfHero;
    src.m_bFailIfEnemy = 0;
    src.m_bScrollSync = c.storedScrollSync;
    src.m_bAccel = 1;
    src.m_nAccel = 50;
    src.m_nAccelClone = 2;
    src.m_bMirrorRotation = 1;
    src.m_nEffect = 1;
    cFileBytes f(c.version);
    f.Base(src, c.version);
    cEdShot s;
    // Stale values in the target: below version 213 the reader has to clear them, since they must
    // not pass for stored ones.
    s.m_bAccel = 1;
    s.m_nAccel = 9;
    ASSERT_TRUE(LoadBytes(s, f.Bytes()));
    EXPECT_EQ(s.m_bFailIfEnemy, c.wantFailIfEnemy);
    EXPECT_EQ(s.m_bScrollSync, c.wantScrollSync);
    if (c.version < 213) {
        EXPECT_EQ(s.m_bAccel, 0);
        EXPECT_EQ(s.m_nAccel, 0);
        EXPECT_EQ(s.m_nAccelClone, 0);
    } else {
        EXPECT_EQ(s.m_nAccel, 50);
    }
    // Files below 158 get 0 even though both the source and a new shot have 1.
    EXPECT_EQ(s.m_bMirrorRotation, c.version < 158 ? 0 : 1);
    EXPECT_EQ(s.m_nMoveType, c.moveType);
}

// Below version 197 the enemy flag is taken from the hero flag, so 196 gives 1 and 197 keeps the
// stored 0. Below 212 the scroll sync follows from the move type: at 211 types 4 and 6 give 1,
// while type 8 gives 0 although 1 was stored. From 212 on the stored value counts.
INSTANTIATE_TEST_SUITE_P(
    Versions, EdShotMigration,
    ::testing::Values(cShotMigrationCase{"v150_block_summon", 150, 0, 1, 0, 1, 0},
                      cShotMigrationCase{"v196_fail_if_hero", 196, 0, 1, 0, 1, 0},
                      cShotMigrationCase{"v197_keeps_stored_enemy_flag", 197, 0, 1, 0, 0, 0},
                      cShotMigrationCase{"v211_homing_type6", 211, 6, 0, 0, 0, 1},
                      cShotMigrationCase{"v211_type8_not_homing", 211, 8, 0, 1, 0, 0},
                      cShotMigrationCase{"v211_type4", 211, 4, 0, 0, 0, 1},
                      cShotMigrationCase{"v212_keeps_stored_sync", 212, 6, 0, 0, 0, 0},
                      cShotMigrationCase{"v213_current_layout", 213, 8, 0, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdShot, NormalizeFixesEnlargementAndEffect)
{
    cTestWorld world;
    world.db.m_Effect.resize(3);
    struct {
        int8_t giant;
        int16_t effect;
        int8_t wantGiant;
        int16_t wantEffect;
    } cases[] = {{0, 2, 1, 2}, {-3, 3, 1, 0}, {5, -1, 5, 0}, {10, 0, 10, 0}};
    for (const auto& c : cases) {
        // The cast is needed because an int8_t would be streamed as a character.
        SCOPED_TRACE(::testing::Message() << "giant " << int(c.giant) << " effect " << c.effect);
        cEdShot s;
        s.m_nGiant = c.giant;
        s.m_nEffect = c.effect;
        cEdShot back = LoadFresh<cEdShot>(SaveBytes(s));
        EXPECT_EQ(back.m_nGiant, c.wantGiant);
        EXPECT_EQ(back.m_nEffect, c.wantEffect);
        EXPECT_EQ(s.m_nGiant, c.wantGiant) << "Save normalises the record itself";
    }
}

TEST(EdShot, EffectIndexKeptWithoutADatabase)
{
    // With an empty context there is no table size to compare with, so even a high index has to be
    // kept.
    cRecordContextScope none{cRecordContext{}};
    cEdShot s;
    s.m_nEffect = 77;
    EXPECT_EQ(LoadFresh<cEdShot>(SaveBytes(s)).m_nEffect, 77);
}

} // namespace
