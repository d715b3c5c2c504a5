// Characters meeting each other: body attacks between factions, block
// characters pushing, carrying and crushing walkers and fliers, the death
// check after a command changed hit points.
#include "StageFieldFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

cComChara& Chara(size_t i)
{
    auto it = CharaList.begin();
    std::advance(it, static_cast<long>(i));
    return *it;
}

// Puts a character's box at (x, y) with its start-of-step box there too.
void Put(cChara& c, double x, double y)
{
    c.m_dX = x;
    c.m_dY = y;
    c.ClampX(2);
    c.ClampY(2);
    c.SavePos();
    c.m_bPresent = 1;
}

// A stage with one block character (32 x 32) and one computer walker or
// flier of a 32 x 24 box, both set up by the stage set-up.
struct sBlockField {
    explicit sBlockField(int flying)
    {
        cEdChara& b = f.AddChara(3, 3);
        b.m_bBlock = 1;
        b.m_nFlying = 2;
        cEdChara& w = f.AddChara(6, 3);
        w.m_nFlying = static_cast<int8_t>(flying);
        g_PlayStage.m_nEnemyBlockW = g_PlayStage.m_nEnemyBlockFlyW = 32;
        g_PlayStage.m_nEnemyBlockH = g_PlayStage.m_nEnemyBlockFlyH = 24;
        f.m_Scene.SetStage(0, 1);
    }
    cComChara& Block() { return Chara(0); }
    cComChara& Mover() { return Chara(1); }
    cStageField f{20, 15};
};

} // namespace

// Moving into a block character's side stops a walker half a pixel short
// (1.5 past its right edge going left); a flier that hits blocks stops at
// the edge itself.
TEST(PlayContactsTest, ABlockCharactersSideStopsWalkersAndFliers)
{
    struct Case {
        int flying;
        double x, vx, want;
        int flag;
    } cases[] = {
        {0, 170, 2, 167.5, 1},  // right into the left edge at 200
        {0, 230, -2, 232.5, 0}, // left into the right edge at 231
        {2, 170, 2, 168, 1},
        {2, 230, -2, 232, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "flying " << k.flying << " from " << k.x);
        sBlockField s(k.flying);
        cComChara& b = s.Block();
        cComChara& w = s.Mover();
        Put(b, 200, 400);
        Put(w, k.x - k.vx, 408);
        w.m_dX = k.x;
        w.ClampX(2);
        w.m_dSpeedX = k.vx;
        w.ClearLRUD();
        EXPECT_EQ(s.f.m_Scene.StepPlayer(w, CharaList), 0);
        EXPECT_DOUBLE_EQ(w.m_dX, k.want);
        EXPECT_EQ(w.LRUD[k.flag], 1);
        EXPECT_EQ(w.m_bSideContact, 1);
    }
}

// A walker falling onto a block character lands and rides it (events 16
// and 17 go to the ridden one); squeezed between it and a block character
// coming down it is crushed.
TEST(PlayContactsTest, LandingRidingAndCrushing)
{
    sBlockField s(0);
    cComChara& b = s.Block();
    cComChara& w = s.Mover();
    Put(b, 400, 500);
    Put(w, 400, 470);
    w.m_dY = 480; // fell 10 pixels into the top of the block character
    w.ClampY(2);
    w.m_dSpeedY = 3.0;
    w.ClearLRUD();
    EXPECT_EQ(s.f.m_Scene.StepPlayer(w, CharaList), 0);
    EXPECT_DOUBLE_EQ(w.m_dY, 500 - 24);
    EXPECT_EQ(w.m_bOnBlockChara, 1);
    EXPECT_EQ(w.m_nRideId, b.m_nId);
    EXPECT_EQ(w.m_dSpeedY, 0.0);
    EXPECT_EQ(w.m_bAirborne, 0);

    // Standing on it while it rises sets the down push; a second block
    // character coming down on the head crushes.
    cEdChara def;
    def.m_nControl = 1;
    def.m_nGraphic = 1;
    def.m_bBlock = 1;
    s.f.m_Scene.SpawnChara(CharaList, 2, 2, &s.f.m_Scene.m_nNextCharaId, def, nullptr);
    cComChara& top = CharaList.back();
    Put(top, 400, 500 - 24 - 32 + 2);
    top.m_dSpeedY = 1.0;
    Put(b, 400, 499); // rose a pixel into the feet
    b.m_dSpeedY = -1.0;
    w.SavePos();
    w.ClearLRUD();
    EXPECT_EQ(s.f.m_Scene.StepPlayer(w, CharaList), 2);
    EXPECT_EQ(w.LRUD[2], 1);
    EXPECT_EQ(w.LRUD[3], 1);

    // Without the one above it stands on the rising one and keeps riding.
    top.m_bPresent = 0;
    w.SavePos();
    w.ClearLRUD();
    EXPECT_EQ(s.f.m_Scene.StepPlayer(w, CharaList), 0);
    EXPECT_EQ(w.m_bOnBlockChara, 1);
    EXPECT_EQ(w.m_nRideId, b.m_nId);
}

// Body attacks: characters of one faction never hurt each other; player 1
// and an enemy exchange them, with a guard after a hit, and player 1's hit
// points running out make the step report its death.
TEST(PlayContactsTest, BodyAttacksBetweenFactions)
{
    for (int faction : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "enemy faction " << faction);
        cStageField f(20, 15);
        f.AddBlock(2, 14, 1);
        f.PlayerDef().m_nHP = 2;
        cEdChara& e = f.AddChara(2, 13);
        e.m_nFaction = static_cast<int8_t>(faction);
        e.m_nBodyPower = 1;
        e.m_nHP = 5;
        f.m_Scene.SetStage(0, 1);
        f.m_vSounds.clear();
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0);
        if (faction == 0) {
            EXPECT_EQ(Player[0].m_nHp, 2);
            EXPECT_TRUE(f.m_vSounds.empty());
            continue;
        }
        EXPECT_EQ(Player[0].m_nHp, 1);
        EXPECT_EQ(f.m_vSounds, std::vector<int>{7});
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 0) << "guarded";
        EXPECT_EQ(Player[0].m_nHp, 1);
        Player[0].m_lGuard.clear();
        Player[0].m_nInvincible = 0;
        EXPECT_EQ(f.m_Scene.StepCharas(CharaList), 2);
        EXPECT_EQ(Player[0].m_nHp, 0);
    }
}

// After a command emptied hit points: a character asked to vanish leaves
// silently, one without hit points dies (and is removed unless deaths by
// command show their effect); player 1 without hit points dies first.
TEST(PlayContactsTest, TheDeathCheckAfterACommand)
{
    for (int effect : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "death effect " << effect);
        cStageField f(20, 15);
        f.AddBlock(2, 14, 1);
        f.AddChara(5, 5);
        f.AddChara(6, 5);
        f.AddChara(7, 5);
        SystemData.m_bDeathEffectByCommand = effect;
        f.m_Scene.SetStage(0, 1);
        Chara(0).m_bEndRequest = 1;
        Chara(1).m_nHp = 0;
        f.m_vSounds.clear();
        EXPECT_EQ(f.m_Scene.CheckPlayerDeath(), 0);
        ASSERT_EQ(CharaList.size(), effect ? 2u : 1u);
        if (effect) {
            EXPECT_EQ(Chara(0).m_bDead, 1);
            EXPECT_EQ(f.m_vSounds, std::vector<int>{9});
            f.m_vSounds.clear();
            EXPECT_EQ(f.m_Scene.CheckPlayerDeath(), 0);
            EXPECT_TRUE(f.m_vSounds.empty()) << "a dying character is not killed again";
        }
        Player[0].m_nHp = 0;
        f.m_vSounds.clear();
        EXPECT_EQ(f.m_Scene.CheckPlayerDeath(), 1);
        EXPECT_EQ(Player[0].m_bDead, 1);
        EXPECT_EQ(f.m_vSounds, std::vector<int>{8});
    }
}

namespace {

// One character of a crowd: its label, faction and box position, hit
// points and body-attack power; `block` makes it a block character,
// `guard` gives it an invincible count already running, `hidden` makes it
// not yet appeared, `off` puts it outside the view.
struct sCrowdChara {
    char label;
    int faction;
    double x, y;
    int hp = 9;
    int power = 1;
    bool block = false;
    int guard = 0;
    bool hidden = false;
    bool off = false;
};

// What one StepCharas did: its result, the sounds in order, then for each
// character its label, hit points, a '+' when dead, and the labels of the
// attackers it is guarded against, in the order they hit it.
std::string CrowdOutcome(cStageField& f, const std::vector<const cChara*>& order, const std::string& labels,
                         int result)
{
    auto label = [&](int id) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->m_nId == id)
                return labels[i];
        return '?';
    };
    std::string s = "r" + std::to_string(result) + " s";
    for (int snd : f.m_vSounds)
        s += std::to_string(snd);
    for (size_t i = 0; i < order.size(); ++i) {
        const cChara& c = *order[i];
        s += std::string(" ") + labels[i] + std::to_string(c.m_nHp) + (c.m_bDead ? "+" : "");
        for (const cChara::sGuard& g : c.m_lGuard)
            s += label(g.nId);
    }
    return s;
}

} // namespace

// Body attacks in a crowd of several factions, where characters meet
// several others: who is hit, by whom and in which order follows the
// faction pairs (lower faction first) and, within a pair, each faction's
// list order, whatever the characters' places on the field. The order
// shows in the guards (attackers in the order they hit), in who is already
// invincible or dead when the next attacker comes, and in where a death of
// player 1 stops the pass. Block characters, characters not yet appeared
// and, with the switch on, those off screen take no part.
TEST(PlayContactsTest, BodyAttacksInACrowdFollowTheFactionsAndTheirListOrder)
{
    struct Case {
        const char* what;
        int invincible; // sub-steps of invincibility after a hit
        int playerHp;   // 0: player 1 stays out of the crowd
        std::vector<sCrowdChara> crowd;
        const char* want;
    };
    // The boxes are 32 pixels wide: characters 20 pixels apart meet their
    // neighbours, 40 apart do not. Lists run against the field's order.
    // Whether a character is on screen is set by the case.
    const std::vector<Case> cases = {
        {"four factions all meeting, guards only", 0, 0,
         {{'A', 1, 300, 200}, {'B', 2, 310, 200}, {'C', 3, 305, 200}, {'D', 1, 315, 200}, {'E', 4, 302, 200}},
         "r0 s777777777 A6BCE B5ADCE C5ADBE D6BCE E5ADBC"},
        {"a row against the list order", 0, 0,
         {{'A', 2, 400, 200}, {'B', 1, 380, 200}, {'C', 2, 360, 200}, {'D', 1, 340, 200}, {'E', 2, 320, 200},
          {'F', 3, 330, 200}, {'G', 3, 390, 200}},
         "r0 s7777777777 A7BG B6ACG C5BDFG D6CEF E7DF F6DCE G6BAC"},
        {"invincible after the first hit", 5, 0,
         {{'A', 1, 300, 200}, {'B', 2, 310, 200}, {'C', 3, 305, 200}, {'D', 2, 295, 200}, {'E', 3, 320, 200}},
         "r0 s7777 A8B B8A C8A D8A E8A"},
        {"deaths part way", 0, 0,
         {{'A', 1, 300, 200, 1, 1}, {'B', 2, 310, 200, 1, 2}, {'C', 3, 305, 200, 2, 1}, {'D', 2, 290, 200, 3, 0},
          {'E', 1, 318, 200, 1, 1}},
         "r0 s7997797 A0+ B0+ C1E D1EC E0+"},
        {"blocks, hidden, off screen and guarded take no part or no hit", 0, 0,
         {{'A', 1, 300, 200}, {'B', 2, 310, 200, 3, 1, true}, {'C', 3, 305, 200, 3, 1, false, 0, true},
          {'D', 2, 295, 200, 3, 1, false, 4}, {'E', 3, 320, 200}, {'F', 2, 700, 200, 3, 1, false, 0, false, true}},
         "r0 s777 A7DE B3 C3 D3 E7AD F3"},
        {"player 1 dying stops the pass", 0, 2,
         {{'A', 1, 70, 400}, {'B', 2, 60, 400}, {'C', 1, 75, 400}, {'D', 3, 65, 400}, {'E', 2, 80, 400}},
         "r2 s77 A8P B9 C8 D9 E9 P0A"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cStageField f(30, 15);
        f.AddBlock(2, 14, 1);
        f.PlayerDef().m_nHP = k.playerHp > 0 ? k.playerHp : 9;
        f.PlayerDef().m_nBodyPower = 1;
        for (const sCrowdChara& c : k.crowd) {
            cEdChara& d = f.AddChara(5, 5);
            d.m_nFaction = static_cast<int8_t>(c.faction);
            d.m_nHP = c.hp;
            d.m_nBodyPower = c.power;
            d.m_bBlock = c.block ? 1 : 0;
            d.m_nFlying = 1;
        }
        g_PlayStage.m_nEnemyInvincible = g_PlayStage.m_nHeroInvincible = k.invincible;
        g_PlayStage.m_nEnemyCharaFlyW = g_PlayStage.m_nEnemyCharaFlyH = 32;
        f.m_Scene.SetStage(0, 1);
        ASSERT_EQ(CharaList.size(), k.crowd.size());
        std::vector<const cChara*> order;
        std::string labels;
        for (size_t i = 0; i < k.crowd.size(); ++i) {
            const sCrowdChara& c = k.crowd[i];
            cComChara& ch = Chara(i);
            Put(ch, c.x, c.y);
            order.push_back(&ch);
            labels += c.label;
        }
        if (k.playerHp > 0) {
            Put(Player[0], 72, 400);
            order.push_back(&Player[0]);
            labels += 'P';
        }
        Player[0].m_bOnScreen = 1;
        for (size_t i = 0; i < k.crowd.size(); ++i) {
            cComChara& ch = Chara(i);
            ch.m_bPresent = k.crowd[i].hidden ? 0 : 1;
            ch.m_bOnScreen = k.crowd[i].off ? 0 : 1;
            ch.m_nInvincible = k.crowd[i].guard;
        }
        f.m_vSounds.clear();
        const int r = f.m_Scene.StepCharas(CharaList);
        EXPECT_EQ(CrowdOutcome(f, order, labels, r), k.want);
    }
}
