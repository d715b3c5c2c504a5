// One frame of play: the keys, player 1's input, the clock, then the stage
// advanced in N sub-steps in a fixed order (who moves first, who is pushed,
// which death is found), then the drawing. Every path that ends the frame
// early (a state change, a death) leaves without drawing.
#include "game/scenes/ScenePlay.h"

#include "common/Log.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdVanishRule.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameLog.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Replay.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/FlowRun.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Prefetch.h"
#include "game/scenes/Progress.h"

#include <algorithm>
#include <climits>

namespace {

constexpr uint16_t kAllButtons = 0xFF;

cPlayer& P1() { return Player[0]; }

// Pushed from two opposite sides at once: LRUD holds left, right, top and bottom in that order, so
// the pairs are 0 with 1 and 2 with 3.
bool Squeezed(const cChara& c) { return (c.LRUD[0] && c.LRUD[1]) || (c.LRUD[2] && c.LRUD[3]); }

} // namespace

// The one way player 1 dies in this file. A text names the check that found the death in the log;
// deaths without one pass null. When Die returns nonzero the stage ends as well.
void cScenePlay::KillPlayer(const char* text, bool squeezed)
{
    cPlayer& p = P1();
    if (text) {
        if (squeezed) {
            ECLogF("Player[P1].LRUD = %d,%d,%d,%d", p.LRUD[0], p.LRUD[1], p.LRUD[2], p.LRUD[3]);
            // Back to the position SavePos stored at the start of the sub-step, before the moves
            // that squeezed the player. The flags are logged first.
            p.RestorePos();
        }
        ECLog(text);
    }
    PlaySystemSound(8);
    if (p.Die()) {
        EndStage();
        m_nState = kStateClear;
    }
}

void cScenePlay::StatePlay()
{
    if (PlayFrame())
        Draw(1, 0, 1, 1);
}

// Returns false when the frame must end without drawing. Input is settled before anything moves,
// so all sub-steps of the frame see the same keys.
bool cScenePlay::PlayFrame()
{
    if (m_bCloseRequest) {
        SysRequestClose();
        return false;
    }
    if (CheckPauseKey()) {
        m_nSubState = 0;
        m_nState = kStatePause;
        return false;
    }
    if (CheckReplaySaveKey())
        return false;
    cInput& in = g_vInput[0];
    if (g_SceneManager.m_nPlayMode != 4) {
        // While m_bHoldButtons is set, held buttons are swallowed until all of them have been up
        // once. This comes before the history and the recording, so both get the input the game
        // really used.
        if ((in.m_wButton & kAllButtons) == 0)
            m_bHoldButtons = 0;
        else if (m_bHoldButtons)
            in.m_wButton = 0;
        in.UpdateHistory();
        in.UpdateLogs();
        if (SystemData.m_bReplaySaveKey)
            g_Replay.Record(in.m_wDir, in.m_wButton);
    } else {
        in.ClearDir();
        in.ClearButtons();
        // A nonzero result ends the playback: the stage is set up again from its stored start, and
        // play begins anew from kStateStart.
        if (g_Replay.Play(in.m_wDir, in.m_wButton)) {
            Progress.RestoreStageStart(1, g_SceneManager.m_nGameKind);
            SetStage(1, 1);
            m_nState = kStateStart;
            return false;
        }
        in.m_nDirNum = in.GetDirNum();
        in.UpdateHistory();
        in.UpdateLogs();
    }
    UpdatePlayClock();
    // The countdown is called first in the test, so the time goes on running for a dead player 1;
    // it just cannot kill again.
    if (CountDownTime(-1) && !P1().m_bDead) {
        KillPlayer(nullptr);
        return false;
    }
    // Raised before the resets below. WakeChara compares it with the frame a character went to
    // rest in, to tell whether that character missed this frame's reset.
    ++m_nFrameSerial;
    P1().ResetInstantFlows();
    // A count that differs from the list means characters came or went without being tracked, so
    // resting is given up and the whole list is walked.
    if (m_bResting && m_nTracked != CharaList.size())
        StopResting();
    if (m_bResting) {
        // A resting character's reset waits until it wakes.
        for (const cVector<sActiveChara>* list : {&m_vAwake, &m_vWoken})
            for (const sActiveChara& a : *list)
                if (a.lpChara && !a.lpChara->m_bDead)
                    a.lpChara->ResetInstantFlows();
    } else {
        for (cComChara& c : CharaList)
            if (!c.m_bDead)
                c.ResetInstantFlows();
    }
    for (int i = 1; i <= g_PlayStage.m_nSubSteps; ++i) {
        m_nStepNo = i;
        ++m_nStepTotal;
        if (!SubStep())
            return false;
    }
    return true;
}

// Returns false as soon as something has ended the frame. The order is fixed: activity, timers and
// saved positions, scrolling, block characters, player 1, the others, shots, then contacts.
bool cScenePlay::SubStep()
{
    cPlayer& p = P1();
    p.CountDownGuards();
    UpdateActivity();
    // The computer characters' guards counted down, their lifetimes (while
    // player 1 lives), then their push flags cleared and boxes saved, in
    // one walk: each touches only its own character, and a removed one
    // needs none of it. The guards are read only by the contacts at the
    // end of the sub-step, so they may count down after the activity.
    // With resting on, the awake characters alone, in the same order: the
    // walk leaves a resting one as it is.
    const bool alive = !p.m_bDead;
    auto walk = [alive, this](cList<cComChara>::iterator it) {
        it->CountDownGuards();
        // INT_MAX means no limit and is never counted down. A count of 2 goes to 1, 0 and then -1,
        // so the character is removed in the third sub-step.
        if (alive && !it->m_bDead && it->m_nExistSteps != INT_MAX && --it->m_nExistSteps < 0) {
            RemoveChara(it);
            return;
        }
        it->ClearLRUD();
        it->SavePos();
    };
    if (m_bResting) {
        for (size_t k = 0; k < m_vAwake.size(); ++k) {
            const sActiveChara* awake = m_vAwake.data();
            if (k + kPrefetchAhead < m_vAwake.size())
                PrefetchObject(awake[k + kPrefetchAhead].lpChara);
            // RemoveChara empties an entry but does not shorten m_vAwake, so the index stays right
            // while characters are removed during the walk.
            if (awake[k].lpChara)
                walk(awake[k].it);
        }
    } else {
        // The iterator moves on before the walk gets the old one, since the walk may erase that
        // element from the list.
        for (auto it = CharaList.begin(); it != CharaList.end();)
            walk(it++);
    }
    if (alive) {
        for (auto it = ItemList.begin(); it != ItemList.end();) {
            if (it->m_nExistSteps != INT_MAX && --it->m_nExistSteps < 0)
                it = ItemList.erase(it);
            else
                ++it;
        }
    }
    p.ClearLRUD();
    // This is the position KillPlayer restores for a squeezed player, so it must be saved before
    // the view and the characters move.
    p.SavePos();
    p.RememberDirection();
    p.RememberGroundCell();
    m_AxisX.Step();
    m_AxisY.Step();
    // m_bDead is read anew before each step, because the step before may have changed it. Block
    // characters go first, so player 1 meets them where they stand in this sub-step.
    if (!p.m_bDead && !StepBlockCharas())
        return false;
    if (!p.m_bDead && !StepPlayer1())
        return false;
    if (!p.m_bDead && !StepOtherCharas())
        return false;
    StepShots();
    // Once a frame is enough for the vanish rules, so they run in the first sub-step alone.
    if (m_nStepNo == 1 && !p.m_bDead)
        ApplyVanishRules();
    // 1: the stage ended; 2: player 1 dies. Either ends the frame.
    auto ended = [this](int r) {
        if (r == 1) {
            EndStage();
            m_nState = kStateClear;
        } else if (r == 2) {
            KillPlayer(nullptr);
        }
        return r == 1 || r == 2;
    };
    // The first result that ends the frame stops the rest: after a 1 or 2 from the block item, the
    // contacts with characters are not looked at.
    if (!p.m_bDead && (ended(TakeBlockItem(p)) || ended(StepCharas(CharaList))))
        return false;
    if (!p.m_bDead && ended(TouchItems(p)))
        return false;
    return true;
}

// Handles a character whose Frame reported its end, and moves the iterator past it, except where
// the stage ended. Returns false when the death ends the frame. A reference to the character may
// be dangling afterwards.
bool cScenePlay::LifeEnded(cList<cComChara>::iterator& it)
{
    const int r = HandleDeath(*it, CharaList);
    if (SystemData.m_bDeathEffectByCommand) {
        // The character stays in the list and shows its death.
        if (r == 1) {
            RemoveChara(it);
            return false;
        }
        PlaySystemSound(9);
        ++it;
    } else {
        it = RemoveChara(it);
    }
    return r == 0;
}

// Being crushed goes before being removed: a crushed character is treated as a death and stays in
// the list unless the stage ends. Plain removal plays no sound and does not pass through
// HandleDeath.
bool cScenePlay::EndMove(cList<cComChara>::iterator& it, bool crushed, bool remove)
{
    cComChara& c = *it;
    if (crushed) {
        PlaySystemSound(9);
        const int r = HandleDeath(c, CharaList);
        if (r == 1) {
            RemoveChara(it);
            return false;
        }
        ++it;
        return r == 0;
    }
    if (remove) {
        it = RemoveChara(it);
    } else {
        c.DecayImpactX();
        c.DecayImpactY();
        ++it;
    }
    return true;
}

// The X axis is moved and checked against the blocks before gravity and the Y axis. The flags are
// only ever raised here, so the caller must start them at false.
void cScenePlay::MoveAgainstBlocks(cComChara& c, bool& crushed, bool& remove)
{
    if (c.MoveX() == 4)
        remove = true;
    if (CheckBlockX(c) == 2)
        crushed = true;
    c.ApplyGravity();
    const int my = c.MoveY();
    if (my == 7)
        crushed = true;
    else if (my == 8)
        remove = true;
    if (CheckBlockY(c) == 2)
        crushed = true;
}

// The character steps walk only the characters found active this
// sub-step, in list order: no other one is stepped (a character becomes
// active only in UpdateActivity), and one removed meanwhile is skipped.
bool cScenePlay::StepBlockCharas()
{
    // The activity listed every block character it walked; with none,
    // no active one is a block character.
    if (m_vBlockCharas.empty())
        return true;
    for (size_t k = 0; k < m_vActiveCharas.size(); ++k) {
        // RemoveChara empties the entries of removed characters instead of erasing them, which
        // keeps k valid during the walk.
        if (!m_vActiveCharas[k].lpChara)
            continue;
        auto it = m_vActiveCharas[k].it;
        cComChara& c = *it;
        // The activity was found at the start of the sub-step; events and frames run since then
        // may have changed these flags, so they are tested again.
        if (!c.m_Data.m_bBlock || c.m_bDead || !c.m_bPresent || !c.m_bActive)
            continue;
        c.FireEvent(kEventAlways);
        if (c.Frame(0)) {
            if (!LifeEnded(it))
                return false;
            continue;
        }
        if (m_bCheckDeath && CheckPlayerDeath())
            return false;
        bool remove = false, crushed = false;
        MoveAgainstBlocks(c, crushed, remove);
        if (!EndMove(it, crushed, remove))
            return false;
    }
    return true;
}

// Moves player 1 one axis at a time and checks for death after each stage of it. The numbers in
// the log texts tell which check was the fatal one. False means the frame is over.
bool cScenePlay::StepPlayer1()
{
    cPlayer& p = P1();
    p.FireEvent(kEventAlways);
    if (p.Frame(0)) {
        KillPlayer(nullptr);
        return false;
    }
    // Read after the events and the frame, so that a stage end they set takes effect before the
    // player moves.
    if (m_nStageEnd == 1) {
        EndStage();
        m_nState = kStateClear;
        return false;
    }
    if (m_nStageEnd == 2) {
        KillPlayer(nullptr);
        return false;
    }
    if (m_bCheckDeath && CheckPlayerDeath())
        return false;
    // Comes before MoveX and ApplyGravity because the block's action changes the speeds they work
    // with.
    StepBlockAction(p);
    if (p.m_bOnBlockChara)
        RideStep(p, CharaList);
    p.MoveX();
    CheckScrollEdgeX(p);
    if (CheckBlockX(p) == 2) {
        KillPlayer("Dead 1");
        return false;
    }
    // Repeated after the block check, since that may have moved the player over the edge of the
    // view again. The Y axis does the same below.
    CheckScrollEdgeX(p);
    p.ApplyGravity();
    if (p.MoveY() == 7) {
        KillPlayer("Dead 2");
        return false;
    }
    if (CheckScrollEdgeY(p) == 2) {
        KillPlayer("Dead 3");
        return false;
    }
    if (CheckBlockY(p) == 2) {
        KillPlayer("Dead 4");
        return false;
    }
    if (CheckScrollEdgeY(p) == 2) {
        KillPlayer("Dead 5");
        return false;
    }
    // Tested here for pushes from blocks and view edges, and again after StepPlayer, when those
    // from characters have been added. A nonzero m_nFlightChange spares the player.
    if (Squeezed(p) && p.m_nFlightChange == 0) {
        KillPlayer("Dead SP", true);
        return false;
    }
    if (StepPlayer(p, CharaList) == 2 && !p.m_bDead && p.m_nFlightChange == 0) {
        KillPlayer("Dead 6");
        return false;
    }
    // An axis is checked again only if something pushed along it. The check runs before the other
    // conditions are read, so it is made even for a player it cannot kill.
    if ((p.LRUD[0] || p.LRUD[1]) && CheckBlockXBoth(p) == 2 && !p.m_bDead && p.m_nFlightChange == 0) {
        KillPlayer("Dead 7");
        return false;
    }
    if ((p.LRUD[2] || p.LRUD[3]) && CheckBlockYBoth(p) == 2 && !p.m_bDead && p.m_nFlightChange == 0) {
        KillPlayer("Dead 8");
        return false;
    }
    if (Squeezed(p) && p.m_nFlightChange == 0) {
        KillPlayer("Dead 9", true);
        return false;
    }
    p.DecayImpactX();
    p.DecayImpactY();
    return true;
}

// Only hints to the processor: the cells around the character are fetched before its turn, and no
// result depends on it.
void cScenePlay::PrefetchBlockHits(const cChara& c) const
{
    const std::vector<sBlockHit>& hits = BlockHits;
    if (hits.empty())
        return;
    const int shift = m_AxisX.m_nShift;
    // Cells are 32 units wide, and one more is taken on each side: a character from 100 to 131
    // covers columns 3 and 4, so 2 to 5 are fetched. At most nine rows are taken, however tall it
    // is.
    const int left = (static_cast<int>(c.m_dX) >> 5) - 1, right = (static_cast<int>(c.m_dRight) >> 5) + 1;
    const int top = (static_cast<int>(c.m_dY) >> 5) - 1;
    const int bottom = std::min((static_cast<int>(c.m_dBottom) >> 5) + 1, top + 8);
    const long long last = static_cast<long long>(hits.size()) - 1;
    for (int row = top; row <= bottom; ++row) {
        // Clamped to the array, so a character beyond the field's edge yields no address outside
        // it.
        const long long from = std::clamp((static_cast<long long>(row) << shift) + left, 0LL, last);
        const long long to = std::clamp((static_cast<long long>(row) << shift) + right, 0LL, last);
        const char* p = reinterpret_cast<const char*>(hits.data() + from);
        const char* end = reinterpret_cast<const char*>(hits.data() + to);
        for (; p <= end; p += 64)
            __builtin_prefetch(p);
        // The loop moves on by 64 bytes from a start that need not lie on a cache line, so it can
        // pass over the line holding the last cell.
        __builtin_prefetch(end);
    }
}

bool cScenePlay::StepOtherCharas()
{
    for (size_t k = 0; k < m_vActiveCharas.size(); ++k) {
        const sActiveChara* active = m_vActiveCharas.data();
        const size_t count = m_vActiveCharas.size();
        // The next character was fetched during this one's predecessor:
        // its cells are fetched now, and the one after it.
        if (k + 2 < count)
            PrefetchObject(active[k + 2].lpChara);
        if (k + 1 < count && active[k + 1].lpChara)
            PrefetchBlockHits(*active[k + 1].lpChara);
        if (!active[k].lpChara)
            continue;
        auto it = active[k].it;
        cComChara& c = *it;
        if (c.m_Data.m_bBlock || c.m_bDead || !c.m_bPresent || !c.m_bActive)
            continue;
        c.FireEvent(kEventAlways);
        if (c.Frame(0)) {
            // A requested end is a plain removal: it does not go through HandleDeath, and the
            // frame goes on.
            if (c.m_bEndRequest)
                it = RemoveChara(it);
            else if (!LifeEnded(it))
                return false;
            continue;
        }
        if (m_bCheckDeath && CheckPlayerDeath())
            return false;
        if (c.m_bOnBlockChara)
            RideStep(c, CharaList);
        bool remove = false, crushed = false;
        MoveAgainstBlocks(c, crushed, remove);
        if (StepPlayer(c, CharaList) == 2)
            crushed = true;
        // The results are not used here; Squeezed reads the push flags after both calls to decide
        // whether the character is crushed.
        CheckBlockXBoth(c);
        CheckBlockYBoth(c);
        if (!EndMove(it, Squeezed(c) || crushed, remove))
            return false;
    }
    return true;
}

// Rule 0 is for ordinary characters, 1 for block characters and 2 for items. Characters vanish
// without a death, so HandleDeath is not called for them; dead and absent ones are passed over.
void cScenePlay::ApplyVanishRules()
{
    const cVector<cEdVanishRule>& rules = g_PlayStage.m_VanishRule;
    if (m_bVanishChara || m_bVanishBlockChara) {
        for (auto it = CharaList.begin(); it != CharaList.end();) {
            const bool block = it->m_Data.m_bBlock != 0;
            if ((block ? m_bVanishBlockChara : m_bVanishChara) && !it->m_bDead && it->m_bPresent &&
                it->IsOutOfStage(rules[block ? 1 : 0]))
                it = RemoveChara(it);
            else
                ++it;
        }
    }
    if (m_bVanishItem) {
        for (auto it = ItemList.begin(); it != ItemList.end();) {
            if (it->IsOutOfStage(rules[2]))
                it = ItemList.erase(it);
            else
                ++it;
        }
    }
}

// Clears the pointers and links to the character before the list frees it, so the erase must stay
// last. Use the returned iterator to go on; the one passed in is no longer valid.
cList<cComChara>::iterator cScenePlay::RemoveChara(cList<cComChara>::iterator it)
{
    cComChara* c = &*it;
    for (cChara* other : c->m_vTargetedBy)
        if (other && other->m_lpTarget == c)
            other->m_lpTarget = nullptr;
    c->m_vTargetedBy.clear();
    for (cPlayer& p : Player) {
        if (p.m_lpTarget == c)
            p.m_lpTarget = nullptr;
        if (p.m_nRideId == c->m_nId && p.m_bOnBlockChara)
            p.m_bOnBlockChara = 0;
    }
    // Every character targeting it is on its m_vTargetedBy (a target is
    // only ever set by the set-up and the target command, which list it).
    const int32_t f = c->m_Links.nFaction;
    // The stored iterator lets the faction entry be erased without a search. A character with no
    // valid faction link is looked for in all the lists.
    if (f >= 0 && static_cast<size_t>(f) < m_vFactionChara.size()) {
        m_vFactionChara[static_cast<size_t>(f)].erase(c->m_Links.itFaction);
        c->m_Links.nFaction = -1;
    } else {
        for (cList<cChara*>& list : m_vFactionChara)
            list.remove(c);
    }
    // A character is in one of the tracking lists or in none: resting in a bucket, awake at slot 0
    // or above, woken at slot -2 or below (-5 is index 3), or untracked at -1.
    if (c->m_Links.nRestBucket >= 0) {
        m_Resting.Remove(*c);
        --m_nTracked;
    } else if (const int32_t slot = c->m_Links.nAwakeSlot; slot != -1) {
        if (slot >= 0 && static_cast<size_t>(slot) < m_vAwake.size() && m_vAwake[slot].lpChara == c)
            m_vAwake[slot].lpChara = nullptr;
        else if (slot <= -2 && static_cast<size_t>(-2 - slot) < m_vWoken.size() && m_vWoken[-2 - slot].lpChara == c)
            m_vWoken[-2 - slot].lpChara = nullptr;
        // Lowered along with CharaList, as a difference between the two makes PlayFrame and
        // UpdateActivity stop resting altogether.
        --m_nTracked;
    }
    if (c->m_Data.m_bBlock)
        m_vBlockCharas.Remove(c);
    // Only active characters are listed there, so an inactive one needs no search. Entries are
    // emptied, not erased, because a step may be walking the list right now.
    if (c->m_bActive)
        for (sActiveChara& a : m_vActiveCharas)
            if (a.lpChara == c)
                a.lpChara = nullptr;
    // No shot keeps it as its target or among the characters it hit.
    for (cShot* s : c->m_vAimedShots)
        if (s && s->m_lpTarget == c)
            s->m_lpTarget = nullptr;
    c->m_vAimedShots.clear();
    for (cShot& s : m_ShotList)
        s.m_List.Remove(c);
    return CharaList.erase(it);
}

// --- The block under player 1, and the edges of the view ---------------------------------

int cScenePlay::StepBlockAction(cPlayer& p)
{
    if (p.m_bFlying)
        return 0;
    // An effect started below lasts one frame, counted in sub-steps, with at least one.
    const int n = g_PlayStage.m_nSubSteps < 1 ? 1 : g_PlayStage.m_nSubSteps;
    // The ground cell is read again only when the last effect has run out, so an effect once begun
    // finishes even if the player has left the cell.
    if (p.m_lpGroundCell && p.m_nBlockFrames == 0) {
        cBlockCell& cell = *p.m_lpGroundCell;
        if (cell.GetHit(p.m_nFaction) != 0) {
            const double x = cell.m_nActionValue;
            switch (cell.m_nAction) {
            case 1:
                PlaySystemSound(10);
                // The value is taken as a signed 8-bit number, so one above 127 turns negative.
                p.m_dSpeedY = p.JumpSpeedHbl(static_cast<int8_t>(cell.m_nActionValue));
                p.m_bJumping = p.m_bRiseEnded = 1;
                p.m_bCanRise = 0;
                p.m_nJumpHold = p.FramesToApex(p.m_dSpeedY);
                break;
            case 2: p.m_bNoJump = 1; break;
            case 3:
                p.m_nBlockAction = 3;
                // A percentage: 50 gives 0.5, which halves the speed in each sub-step it is
                // applied.
                p.m_dBlockValue = x * 0.01;
                p.m_nBlockFrames = n;
                break;
            case 4:
            case 5:
                p.m_nBlockAction = cell.m_nAction;
                // Tenths per frame, shared among the sub-steps: a value of 20 with 4 sub-steps
                // gives 0.5 in each.
                p.m_dBlockValue = x * 0.1 / g_PlayStage.m_dSubSteps;
                p.m_nBlockFrames = n;
                break;
            default: break;
            }
        }
        // The ban on jumping is lifted by standing on a cell with another action. Without a ground
        // cell it stays as it was.
        if (cell.m_nAction != 2)
            p.m_bNoJump = 0;
    }
    // Not an else of the part above, so an effect acts in the same sub-step it begins in.
    if (p.m_nBlockFrames != 0) {
        switch (p.m_nBlockAction) {
        case 3: p.m_dSpeedX *= p.m_dBlockValue; break;
        case 4:
            p.m_dSpeedX -= p.m_dBlockValue;
            // A push to the left cancels inertia to the right, and the other way round in case 5,
            // so the two do not work against each other.
            if (p.m_dInertiaX > 0)
                p.m_dInertiaX = 0.0;
            break;
        case 5:
            p.m_dSpeedX += p.m_dBlockValue;
            if (p.m_dInertiaX < 0)
                p.m_dInertiaX = 0.0;
            break;
        default: break;
        }
        if (--p.m_nBlockFrames == 0 && p.m_dSpeedY >= 0)
            p.m_dSpeedY += 1.0;
    }
    return 0;
}

// Works only while the view scrolls by itself or the player flies. The edge sets LRUD like a wall,
// so being caught between it and a block counts as squeezed.
void cScenePlay::CheckScrollEdgeX(cPlayer& p)
{
    if (!m_AxisX.m_bAutoScroll && !p.m_bFlying)
        return;
    p.UpdateScreenRect();
    if (p.m_rcScreen.nLeft + p.m_nDrawOffX < 0) {
        p.LRUD[0] = 1;
        p.m_dX = m_AxisX.m_dPos;
        p.OnMoveX();
    } else if (p.m_rcScreen.nRight - p.m_nDrawOffX + 1 >= 640) {
        p.LRUD[1] = 1;
        // Puts the player just inside the right edge: with the view at 0 and a width of 32, m_dX
        // becomes 607. OnMoveX must follow each change of m_dX.
        p.m_dX = m_AxisX.m_dPos + 640 - p.m_nWidth - 1;
        p.OnMoveX();
    }
}

int cScenePlay::CheckScrollEdgeY(cPlayer& p)
{
    if (!m_AxisY.m_bAutoScroll && !p.m_bFlying)
        return 0;
    p.UpdateScreenRect();
    if (p.m_rcScreen.nTop + p.m_nDrawOffY < 0) {
        p.LRUD[2] = 1;
        p.m_dY = m_AxisY.m_dPos;
        p.OnMoveY();
    } else if (p.m_rcScreen.nBottom - p.m_nDrawOffY + 1 >= 480) {
        p.LRUD[3] = 1;
        p.m_dY = m_AxisY.m_dPos + 480 - p.m_nHeight - 1;
        p.OnMoveY();
        // The bottom edge is fatal to a player who is not flying, and the caller acts on the 2.
        // The top edge only holds the player back.
        return p.m_bFlying ? 0 : 2;
    }
    return 0;
}

// Returns GiveBlockItem's result when it is not 0, for SubStep to end the frame by; in that case
// no wait is started.
int cScenePlay::TakeBlockItem(cPlayer& p)
{
    if (p.m_bFlying)
        return 0;
    bool taken = false;
    if (p.m_lpGroundCell && p.m_nBlockItemWait == 0 && p.m_lpGroundCell->GetHit(p.m_nFaction) != 0 &&
        p.m_lpGroundCell->m_nDropKind != 0) {
        int r = GiveBlockItem(*p.m_lpGroundCell, p);
        if (r != 0)
            return r;
        taken = true;
        // Sixty frames in sub-steps: with 4 of them the wait is 240, and it already drops to 239
        // in this same call if the player is on the ground.
        p.m_nBlockItemWait = g_PlayStage.m_nSubSteps * 60;
    }
    if (p.m_nBlockItemWait != 0) {
        // Leaving the ground ends the wait, so landing on the block again can give an item without
        // delay.
        if (p.m_bAirborne) {
            p.m_nBlockItemWait = 0;
        } else {
            if (p.m_nBlockItemWait > 0)
                --p.m_nBlockItemWait;
            // Stepping onto another cell ends the wait too, but not in the sub-step that has just
            // given an item, or the new wait would be lost at once.
            if (p.m_lpGroundCell && p.m_lpLandCell != p.m_lpPrevLandCell && !taken) {
                p.m_nBlockItemWait = 0;
                if (p.m_dSpeedY >= 0)
                    p.m_dSpeedY += 1.0;
            }
        }
    }
    return 0;
}
