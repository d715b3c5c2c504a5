// Key conditions: matching a flow's key conditions against player 1's run
// logs (entry 0 of each log is the newest run).
#include "game/objects/Chara.h"

#include "data/EdKeyCond.h"
#include "game/core/Input.h"
#include "game/scenes/ScenePlay.h"

namespace {

constexpr int kKeys = cChara::kKeyCount;

// Direction logs come first in the numbering, so index kDirLogs is button log 0. The caller must
// keep the index below kKeyCount, as no range check is made here.
const cInput::RunLog& LogOf(const cInput& in, int log)
{
    return log < cInput::kDirLogs ? in.m_DirLog[static_cast<size_t>(log)]
                                  : in.m_ButtonLog[static_cast<size_t>(log - cInput::kDirLogs)];
}

// With "→ means forward" and a character facing left, ← and → exchange
// their logs.
int MirroredLog(int key)
{
    switch (key) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    default: return key;
    }
}

// A key beyond the stored list reads as 0, which the matching loops skip as not part of the
// condition.
int8_t KeyState(const cEdKeyCond& kc, int key)
{
    return static_cast<size_t>(key) < kc.m_Key.size() ? kc.m_Key[key] : 0;
}

} // namespace

// Facing is only looked up when a condition is matched, so a facing condition claims both possible
// logs: key 1 gives bits 1 and 2, mask 6.
uint32_t cChara::KeyLogMask(const cEdKeyCond& kc)
{
    uint32_t mask = 0;
    for (int key = 0; key < kKeys; ++key)
        if (KeyState(kc, key) != 0)
            mask |= (1u << key) | (kc.m_bFacingKeys ? 1u << MirroredLog(key) : 0u);
    return mask;
}

// Puts each masked cursor on the latest frame: run 0, with r at its full length. Cursors outside
// the mask are left untouched and must not be read. An empty log counts as past its history, so
// key tests on it fail.
void cChara::ResetKeyCursor(sKeyCursor* pos, const cInput& in, uint32_t mask)
{
    for (int k = 0; k < kKeys; ++k) {
        if (!(mask & (1u << k)))
            continue;
        const cInput::RunLog& log = LogOf(in, k);
        pos[k] = {0, log.empty() ? 0 : log[0].nFrames, log.empty()};
    }
}

// Moves the cursors n frames, back in time when n is negative. r counts frames from the start of
// run p. With runs of 5 (newest) and 3 frames, -6 from the newest frame gives r = -1, then run 1
// with r = 2; +2 from there gives 4, more than 3, so run 0 with r = 1.
void cChara::ShiftKeyCursor(sKeyCursor* pos, const cInput& in, int n, uint32_t mask)
{
    for (int k = 0; k < kKeys; ++k) {
        if (!(mask & (1u << k)))
            continue;
        sKeyCursor& c = pos[k];
        const cInput::RunLog& log = LogOf(in, k);
        int size = static_cast<int>(log.size());
        if (size == 0)
            continue;
        if (c.bPast && n <= 0)
            continue;
        if (n <= 0) {
            c.r += n;
            while (c.r < 0) {
                if (++c.p >= size) {
                    // Older than the history: entry 31, where no key test passes.
                    c.p = size - 1;
                    c.bPast = true;
                    break;
                }
                c.r += log[c.p].nFrames;
            }
            // Zero lies before a run's first frame, so the cursor goes to the last frame of the
            // next older run. The oldest run has none to go to and stays at 0.
            if (!c.bPast && c.r == 0 && c.p + 1 < size) {
                ++c.p;
                c.r = log[c.p].nFrames;
            }
        } else {
            c.bPast = false;
            c.r += n;
            while (c.p > 0 && c.r > log[c.p].nFrames) {
                c.r -= log[c.p].nFrames;
                --c.p;
            }
        }
    }
}

// r is the run's length up to the cursor, not its final length, and both press limits are
// inclusive: limits 2 and 5 accept r = 5 and refuse 6.
int cChara::TestKeyState(const cInput::sRun& entry, int r, const cEdKeyCond& kc, int state)
{
    if (state == 1)
        return entry.nState && (kc.m_bPressUnbounded ? r >= 1 : kc.m_nPressMin <= r && r <= kc.m_nPressMax);
    if (state == 2)
        return !entry.nState && r >= 1;
    return 0;
}

int cChara::MatchKeyCond(const cEdKeyCond& kc, const sKeyCursor* pos, const cInput& in, int& s)
{
    cChara* cur = PlayScene().m_lpCurChara;
    // The facing comes from the play scene's current character, not from this object; without one,
    // no keys are exchanged.
    bool swap = kc.m_bFacingKeys && cur && cur->m_nDir == 0;
    int passed = 0, failed = 0;
    for (int key = 0; key < kKeys; ++key) {
        int state = KeyState(kc, key);
        if (state == 0)
            continue;
        int log = swap ? MirroredLog(key) : key;
        const sKeyCursor& c = pos[log];
        const cInput::RunLog& runs = LogOf(in, log);
        bool ok = !c.bPast && static_cast<size_t>(c.p) < runs.size() &&
                  TestKeyState(runs[static_cast<size_t>(c.p)], c.r, kc, state);
        if (!ok) {
            ++failed;
            continue;
        }
        ++passed;
        // Keeps the smallest r of the keys that passed, carried over from earlier calls through
        // the reference; 0 means not set yet.
        if (s == 0 || s > c.r)
            s = c.r;
        if (kc.m_nJudge == 1)
            break;
    }
    // A condition that names no key passes under judge 0 and fails under 1 and 2.
    switch (kc.m_nJudge) {
    case 0: return failed == 0;
    case 1: return passed >= 1;
    case 2: return passed == 1;
    default: return 0;
    }
}

// Matches the conditions from last to first while walking back through the logs. The last must
// hold on the newest frame; each earlier one is tried at the reached position, then up to
// `tolerance` frames older, then one frame newer. With tolerance 2 the offsets tried are 0, -1, -2
// and +1.
int cChara::MatchKeySequence(const cVector<const cEdKeyCond*>& conds, int tolerance)
{
    if (conds.empty())
        return 1;
    const cInput& in = g_vInput[0];
    // Every reading position moves alike; only the logs the conditions read
    // are kept, and the last condition, which must hold now, is tested
    // before the others' logs are read at all.
    const int last = static_cast<int>(conds.size()) - 1;
    uint32_t mask = KeyLogMask(*conds[last]);
    sKeyCursor pos[kKeys];
    ResetKeyCursor(pos, in, mask);
    int s = 0;
    if (!MatchKeyCond(*conds[last], pos, in, s))
        return 0;
    uint32_t others = 0;
    for (int k = 0; k < last; ++k)
        others |= KeyLogMask(*conds[k]);
    ResetKeyCursor(pos, in, others & ~mask);
    mask |= others;
    for (int k = last; k >= 0; --k) {
        const cEdKeyCond& kc = *conds[k];
        if (k != last && !MatchKeyCond(kc, pos, in, s)) {
            if (tolerance == 0)
                return 0;
            bool found = false;
            for (int i = 0; i < tolerance && !found; ++i) {
                ShiftKeyCursor(pos, in, -1, mask);
                found = MatchKeyCond(kc, pos, in, s);
            }
            if (!found) {
                // Takes back the steps of the failed search first, so that the next shift lands
                // one frame after the expected position.
                ShiftKeyCursor(pos, in, tolerance, mask);
                ShiftKeyCursor(pos, in, 1, mask);
                if (!MatchKeyCond(kc, pos, in, s))
                    return 0;
            }
        }
        if (k == 0)
            return 1;
        // Going back s frames brings the run with the smallest r to its start, so the earlier
        // condition is tested on what came before it.
        ShiftKeyCursor(pos, in, -s, mask);
    }
    return 1;
}

// Without key repeat a flow fires once per match: m_bKeyHeld stays set until a check fails, and
// further matches return 0 meanwhile.
int cChara::CheckKeyCond(cFlowRun& run)
{
    if (run.m_vlpKeyCond.empty())
        return 1;
    int tolerance = run.m_lpFlow ? run.m_lpFlow->m_nKeyEase : 0;
    int match = MatchKeySequence(run.m_vlpKeyCond, tolerance);
    if (run.m_lpFlow && run.m_lpFlow->m_bKeyRepeat)
        return match;
    if (!match) {
        run.m_bKeyHeld = 0;
        return 0;
    }
    if (!run.m_bKeyHeld) {
        run.m_bKeyHeld = 1;
        return 1;
    }
    int g = run.Group();
    // The keys still match but the flow does not fire again, so its non-zero group is marked both
    // busy and released.
    if (run.Trigger() == kEventAlways && g != 0) {
        m_vGroupBusy.Set(g);
        m_vGroupReleased.Set(g);
        m_bGroupRelease = 1;
    }
    return 0;
}

// The lowest pressed index wins. The result 0 also stands for no direction pressed.
int cChara::GetKeyDir(const cInput& in)
{
    for (int i = 0; i < cInput::kDirLogs; ++i) {
        const cInput::RunLog& log = in.m_DirLog[static_cast<size_t>(i)];
        if (!log.empty() && log[0].nState)
            return i;
    }
    return 0;
}

// Looks only at the newest run of each log: press lengths, history and facing play no part. Unlike
// MatchKeyCond, an unknown judge value passes.
int cChara::IsKeyCondHeld(const cInput& in, const cEdKeyCond& kc)
{
    int matches = 0, misses = 0;
    for (int key = 0; key < kKeys; ++key) {
        int state = KeyState(kc, key);
        if (state == 0)
            continue;
        const cInput::RunLog& log = LogOf(in, key);
        bool pressed = !log.empty() && log[0].nState;
        if ((state == 1 && pressed) || (state == 2 && !pressed)) {
            ++matches;
            if (kc.m_nJudge == 1)
                break;
        } else {
            ++misses;
        }
    }
    switch (kc.m_nJudge) {
    case 0: return misses == 0;
    case 1: return matches >= 1;
    case 2: return matches == 1;
    default: return 1;
    }
}
