// Characters far from the view rest until the view, a moving character or
// a shot reaches them: a stage played with resting gives, frame by frame,
// the same characters (places, hit points, deaths, activity, push flags)
// and the same sounds as the same stage played with every character
// walked in every sub-step.
#include "data/EdFlow.h"
#include "data/EdMove.h"
#include "game/scenes/Progress.h"
#include "tests/game/scenes/StageFieldFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two straight moves of 20 frames, one way and back.
cEdFlow Patrol(int speed)
{
    auto move = [speed](int dir) {
        cEdCommand c;
        c.m_nKind = 2;
        c.m_nTime = 20;
        c.m_spMove = std::make_shared<cEdMove>();
        c.m_spMove->m_nDir = static_cast<int8_t>(dir);
        c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
        return c;
    };
    cEdFlow f;
    f.m_Command.push_back(move(3));
    f.m_Command.push_back(move(2));
    return f;
}

// Everything of the characters a frame can change that the rules read.
std::string Digest(const cScenePlay& scene, const std::vector<int>& sounds)
{
    std::string out;
    char line[256];
    auto add = [&](const cChara& c, int active) {
        std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %.3f %d %d %d %d %d %d%d%d%d %.1f %.1f %zu %d\n", c.m_nId,
                      c.m_dX, c.m_dY, c.m_dSpeedX, c.m_dSpeedY, c.m_nHp, c.m_bDead, c.m_bPresent, c.m_bOnScreen,
                      active, c.LRUD[0], c.LRUD[1], c.LRUD[2], c.LRUD[3], c.m_rcSaved.dLeft, c.m_rcSaved.dTop,
                      c.m_lGuard.size(), c.m_nInvincible);
        out += line;
    };
    if (!Player.empty())
        add(Player[0], 1);
    for (const cComChara& c : CharaList)
        add(c, c.m_bActive);
    for (int s : sounds)
        out += std::to_string(s) + ",";
    out += " state " + std::to_string(scene.m_nState) + " score " + std::to_string(Progress.m_nScore) + "\n";
    return out;
}

// A 160 x 30 stage with floors on rows 14 and 28 and the view scrolling
// right by itself, player 1 held in it: crowds of three factions along both floors, some fighting
// (a body attack and few hit points), some flying, some carrying an item
// worth points, pairs of foes placed
// on top of each other far from the view; played `frames` frames: the
// digest of each frame, the most characters resting at once and how many
// woke.
struct sRun {
    std::vector<std::string> vFrames;
    size_t nMostResting = 0;
    size_t nWakes = 0;
};

sRun Play(bool resting, bool noDamageOffScreen, int frames)
{
    cStageField f(160, 30, 2, 13);
    g_PlayStage.m_nHitLevel = 4;
    g_PlayStage.m_bNoDamageOffScreen = noDamageOffScreen ? 1 : 0;
    g_PlayStage.m_nScrollTypeX = 1; // the view scrolls right by itself
    g_PlayStage.m_nAutoScrollX = 100;
    f.PlayerDef().m_nHP = 50;
    f.PlayerDef().m_nBodyPower = 1;
    for (int x = 0; x < 160; ++x) {
        f.AddBlock(x, 14, 1);
        f.AddBlock(x, 28, 1);
    }
    for (int i = 0; i < 150; ++i) {
        cEdChara& d = f.AddChara(4 + (i * 37) % 150, i % 2 ? 13 : 27);
        d.m_nFaction = static_cast<int8_t>(1 + i % 3);
        d.m_nHP = 2 + i % 3;
        d.m_nBodyPower = i % 4 == 0 ? 1 : 0;
        d.m_nFlying = i % 7 == 0 ? 1 : 0;
        if (i % 7 == 0)
            d.m_nY = static_cast<int16_t>(d.m_nY - 3);
        d.m_Flow.push_back(Patrol(5 + i % 4 * 5));
        if (i % 5 == 0) {
            // It carries an item worth points to player 1 when it dies.
            cEdItem& item = f.AddItem(d.m_nX, d.m_nY);
            item.m_Effect.push_back(AddScore(1 + i));
            d.m_bCarryItem = 1;
            d.m_nPlaceValue = static_cast<int32_t>(g_PlayStage.m_Item.size() - 1);
        }
    }
    // Foes on top of each other, far from the view: they fight from the
    // start, whether or not they are active.
    for (int k = 0; k < 6; ++k)
        for (int side = 0; side < 2; ++side) {
            cEdChara& d = f.AddChara(60 + 15 * k, 27);
            d.m_nFaction = static_cast<int8_t>(1 + side);
            d.m_nHP = 3 + side;
            d.m_nBodyPower = 1;
        }
    g_StageSettings = g_PlayStage;
    f.m_Scene.m_bRestingAllowed = resting;
    f.m_Scene.SetStage(0, 1);
    f.m_Scene.m_nState = cScenePlay::kStatePlay;
    Progress.m_nScore = 0;
    sRun run;
    size_t last = 0;
    for (int i = 0; i < frames; ++i) {
        f.m_vSounds.clear();
        g_vInput[0].m_wDir = kDirRight;
        f.m_Scene.PlayFrame();
        run.vFrames.push_back(Digest(f.m_Scene, f.m_vSounds));
        const size_t now = f.m_Scene.m_Resting.Size();
        run.nMostResting = std::max(run.nMostResting, now);
        run.nWakes += now < last ? last - now : 0;
        last = now;
        if (f.m_Scene.m_nState != cScenePlay::kStatePlay)
            break;
    }
    return run;
}

TEST(PlayRestingTest, AStagePlaysTheSameWithTheFarCharactersResting)
{
    for (const bool offScreen : {false, true}) {
        SCOPED_TRACE(offScreen ? "no damage off screen" : "damage everywhere");
        const sRun walked = Play(false, offScreen, 400);
        const sRun rested = Play(true, offScreen, 400);
        EXPECT_EQ(walked.nMostResting, 0u);
        EXPECT_GT(rested.nMostResting, 50u) << "most characters rest";
        EXPECT_GT(rested.nWakes, 20u) << "the view wakes them as it moves";
        if (!offScreen) {
            EXPECT_EQ(rested.vFrames.back().find(" score 0\n"), std::string::npos) << "carried items were taken";
        }
        ASSERT_EQ(walked.vFrames.size(), rested.vFrames.size());
        for (size_t i = 0; i < walked.vFrames.size(); ++i)
            ASSERT_EQ(walked.vFrames[i], rested.vFrames[i]) << "frame " << i + 1;
    }
}

} // namespace
