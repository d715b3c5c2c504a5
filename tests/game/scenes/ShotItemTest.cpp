// A shot that carries an item ("取得アイテム"): whoever it hits, player 1
// takes the item, once for each character hit; an item that ends the
// stage ends the shot pass.
#include "StageFieldFixture.h"

#include "data/EdItem.h"
#include "data/EdPalette.h"
#include "data/RecordContext.h"
#include "game/core/GameDatabase.h"
#include "game/objects/Shot.h"
#include "game/scenes/Progress.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

cEdItem ScoreItem(int n)
{
    cEdItem i;
    i.m_nGraphic = 1;
    i.m_bShowOnPickup = 0;
    i.m_Effect.push_back(AddScore(n));
    return i;
}

cComChara& Chara(size_t i)
{
    auto it = CharaList.begin();
    std::advance(it, static_cast<long>(i));
    return *it;
}

// A standing shot of a faction over the box of a character, listed in the
// scene.
cShot& ShotOver(cScenePlay& scene, cChara& owner, int faction, const cChara& at, const cEdShot& rec)
{
    return PutShot(scene, owner, faction, at.m_HitShot.rc.dLeft, at.m_HitShot.rc.dTop, rec);
}

// The palettes and the record context are put back after each test.
class cPaletteGuard {
public:
    ~cPaletteGuard()
    {
        CommonPalette = m_Saved;
        RecordContext() = m_Context;
    }

private:
    cEdPalette m_Saved = CommonPalette;
    cRecordContext m_Context = RecordContext();
};

} // namespace

// The common palette holds "+10" at 1, the stage palette "+200" at 1. A
// shot with no power carries an item; who fired it and who it hits do not
// matter, player 1 takes it.
TEST(ShotItemTest, PlayerOneTakesTheItemAShotCarries)
{
    cPaletteGuard guard;
    CommonPalette.m_Item.assign({cEdItem(), ScoreItem(10)});
    struct sCase {
        const char* name;
        int dropKind, dropItem;
        int shotFaction; // 0: player 1's shot at the enemy, 1: the enemy's at player 1
        int through;     // "キャラを貫通"
        int second;      // the second enemy's column: 8 stands on the first
        int score;       // taken afterwards
        size_t shotsLeft;
    };
    const sCase cases[] = {
        {"player 1's shot, common item", 1, 1, 0, 0, 20, 10, 0},
        {"player 1's shot, stage item", 2, 1, 0, 0, 20, 200, 0},
        {"the enemy's shot hits player 1", 1, 1, 1, 0, 20, 10, 0},
        {"two enemies hit in one pass: taken twice", 1, 1, 0, 0, 8, 20, 0},
        {"through two enemies: taken twice, the shot flies on", 1, 1, 0, 1, 8, 20, 1},
        {"past the palette: nothing", 1, 7, 0, 0, 20, 0, 0},
        {"no item, no power: it passes", 0, 1, 0, 0, 20, 0, 1},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        cStageField f(30, 20);
        f.AddChara(8, 8).m_nHP = 5;
        f.AddChara(k.second, 8).m_nHP = 5;
        f.m_Scene.SetStage(0, 1);
        g_PlayStage.m_PltItem.assign({cEdItem(), ScoreItem(200)});
        UseGameRecordContext();
        ASSERT_EQ(CharaList.size(), 2u);
        f.m_Scene.UpdateActivity();
        Progress.m_nScore = 0;
        cEdShot rec;
        rec.m_nPower = 0;
        rec.m_nDropKind = static_cast<int8_t>(k.dropKind);
        rec.m_nDropItem = static_cast<int16_t>(k.dropItem);
        rec.m_bThroughCharas = static_cast<int8_t>(k.through);
        const cChara& at = k.shotFaction == 0 ? static_cast<const cChara&>(Chara(0)) : Player[0];
        cChara& owner = k.shotFaction == 0 ? static_cast<cChara&>(Player[0]) : Chara(0);
        ShotOver(f.m_Scene, owner, k.shotFaction, at, rec);
        f.m_Scene.m_nStepNo = 1;
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        EXPECT_EQ(Progress.m_nScore, k.score);
        EXPECT_EQ(f.m_Scene.m_ShotList.size(), k.shotsLeft);
        EXPECT_EQ(Chara(0).m_nHp, 5) << "no power, no damage";
        // Hit once: the next pass takes nothing more.
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        EXPECT_EQ(Progress.m_nScore, k.score);
    }
}

// An item whose list clears the stage: the pass ends at once with the
// stage's end, and the shot goes no further.
TEST(ShotItemTest, AnItemThatClearsTheStageEndsThePass)
{
    cPaletteGuard guard;
    cEdItem clear = ScoreItem(10);
    clear.m_Effect.push_back(ItemCmd(2, {2, 0, 0, 0, 0}));
    CommonPalette.m_Item.assign({cEdItem(), clear});
    cStageField f(30, 20);
    f.AddChara(8, 8).m_nHP = 5;
    f.AddChara(8, 8).m_nHP = 5;
    f.m_Scene.SetStage(0, 1);
    UseGameRecordContext();
    f.m_Scene.UpdateActivity();
    Progress.m_nScore = 0;
    cEdShot rec;
    rec.m_nPower = 1;
    rec.m_nDropKind = 1;
    rec.m_nDropItem = 1;
    rec.m_bThroughCharas = 1;
    ShotOver(f.m_Scene, Player[0], 0, Chara(0), rec);
    f.m_Scene.m_nStepNo = 1;
    EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 1);
    EXPECT_EQ(Progress.m_nScore, 10) << "taken once: the second enemy is not reached";
    EXPECT_EQ(Chara(0).m_nHp, 4);
    EXPECT_EQ(Chara(1).m_nHp, 5);
}
