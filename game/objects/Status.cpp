/*
 * Changes and tests numbers of the running game: variables, character statuses and system values
 * such as time, scroll speed, score and lives. The command (DoStatus) and the condition
 * (CheckStatusCond) both pack their right-hand side into an sOperand, which EvalOperand reduces to
 * one integer or cancels. The command then applies an arithmetic operation to the chosen value and
 * clamps it to that status's range, while the condition compares. They work directly on the shared
 * progress, stage and scene objects and on the character's own data, so a change is visible to the
 * next read.
 */
#include "game/objects/Status.h"

#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/EdStage.h"
#include "game/core/DDraw.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandTable.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Character statuses by index.
enum : int {
    // Commands and conditions carry these numbers as plain integers, so a new status belongs at
    // the end; one inserted earlier would shift the meaning of the rest.
    kVar = 0, kHp, kSp, kMaxHp, kMaxSp, kCharaId, kZ, kMark, kSight, kPower, kImpact, kDefence, kResist,
    kInertiaStop, kScore,
};
// System statuses by index.
enum : int { kTime = 0, kScrollX, kScrollY, kGameScore, kLives };

// The records named in the log lines of bad variable numbers.
constexpr const char* kCommandName = "ステータスの操作";
constexpr const char* kCondName = "ステータス条件";

// Any other subject number means the character that runs the command or condition.
constexpr int kSubjectTarget = 1;
constexpr int kSubjectSystem = 2;

// Where an operand takes its value from.
struct sOperand {
    // DoStatus and CheckStatusCond fill this struct by position, so the order of the fields must
    // match their initialisers.
    int nKind;     // 0 constant, 1 random, 2 status, 3 variable
    int nConstant;
    int nRandA, nRandB;
    int nScope;    // variable: 0 common, 1 stage
    int nIndex;    // variable index, also the character-variable index
    int nSubject;
    // Read as a system status when nSubject is kSubjectSystem, otherwise as a character status.
    int nStatus;
};

// Takes the wide value, so a result is brought into range before it is narrowed to the field's
// type.
long long Clamp64(long long v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Works in 64 bits so that sums and products of two ints cannot overflow before the clamp.
// Dividing by 0, or taking the remainder by 0, keeps the value, as does an unknown operation.
// Operation 6 takes n percent: 80 with n = 25 gives 20.
long long ApplyOp64(long long v, int n, int op)
{
    switch (op) {
    case 0: return n;
    case 1: return v + n;
    case 2: return v - n;
    case 3: return v * n;
    case 4: return n != 0 ? v / n : v;
    case 5: return n != 0 ? v % n : v;
    case 6: return Percent(static_cast<int>(v), n);
    default: return v;
    }
}

// The variable of a store at an index; null, after one log line naming the
// record (owner) and the store, for an index the store does not have.
template <class Store>
auto StoreVar(Store& store, long long index, const char* owner, const char* var) -> decltype(&store[0])
{
    if (store.InRange(index))
        return &store[static_cast<size_t>(index)];
    ReportBadIndex((std::string(owner) + "の" + var + "番号").c_str(), index);
    return nullptr;
}

// The common (scope 0) or stage (scope 1) variable; null for other scopes
// and for an index past the store.
int32_t* ScopedVar(int scope, int index, const char* owner)
{
    if (scope == 0)
        return StoreVar(Progress.m_vCommonVal, index, owner, "コモン変数");
    if (scope == 1)
        return StoreVar(PlayScene().m_vStageVar, index, owner, "ステージ変数");
    return nullptr;
}

// A template so that a const character yields a const pointer: conditions read through it and
// commands write through it.
template <class C>
auto CharaVar(C& s, int index, const char* owner)
{
    return StoreVar(s.m_vVar, index, owner, "キャラ変数");
}

// Unlimited lives are a marker value in m_nLife, not a count, so the marker has to be tested
// before any arithmetic or comparison.
bool LivesUnlimited() { return Progress.m_nLife == kUnlimitedLives; }

int ReadSystemStatus(int status)
{
    const cScenePlay& scene = PlayScene();
    switch (status) {
    // As an operand the time reads 0 while the clock is stopped; CompareSystem uses the stored
    // time instead.
    case kTime: return scene.m_bTimeStop ? 0 : scene.m_nTimeLeft;
    case kScrollX: return g_PlayStage.m_nAutoScrollX;
    case kScrollY: return g_PlayStage.m_nAutoScrollY;
    case kGameScore: return Progress.m_nScore;
    case kLives: return LivesUnlimited() ? 0 : Progress.m_nLife;
    default: return 0;
    }
}

// The subject character: the target for subject 1 (may be null), else c.
cChara* SubjectChara(cChara& c, int subject) { return subject == kSubjectTarget ? c.m_lpTarget : &c; }

// A character status as the operand reads it; false cancels (a computer
// character's sight range).
bool ReadCharaStatus(cChara& s, int status, int index, int* v, const char* owner)
{
    const cEdChara& d = s.m_Data;
    switch (status) {
    case kVar: {
        const int32_t* x = CharaVar(s, index, owner);
        *v = x ? *x : 0;
        return true;
    }
    case kHp: *v = s.m_nHp; return true;
    case kSp: *v = s.m_nSp; return true;
    case kMaxHp: *v = d.m_nHP; return true;
    case kMaxSp: *v = d.m_nSP; return true;
    case kCharaId: *v = d.m_nCharaID; return true;
    case kZ: *v = d.m_nZ; return true;
    case kMark: *v = d.m_nMark; return true;
    case kSight:
        if (s.IsComputer())
            return false;
        *v = d.m_nSightRange;
        return true;
    case kPower: *v = d.m_nBodyPower; return true;
    case kImpact: *v = d.m_nBodyImpact; return true;
    case kDefence: *v = d.m_nDefence; return true;
    case kResist: *v = d.m_nImpactResist; return true;
    case kInertiaStop:
        // Reading this status also refreshes the deceleration derived from it, which is why the
        // character is not const here.
        s.m_dInertiaDecel = SpeedPerFrame(d.m_nStopEase);
        *v = d.m_nStopEase;
        return true;
    case kScore: *v = d.m_nScore; return true;
    default: *v = 0; return true;
    }
}

// The operand's value; false when it cancels the operation (a null target
// as subject, a computer character's sight range).
bool EvalOperand(const sOperand& o, cChara& c, int* v, const char* owner)
{
    switch (o.nKind) {
    case 0: *v = o.nConstant; return true;
    case 1: {
        // The bounds may come in either order and both can be drawn: 5 and 2 give 2 + GameRand() %
        // 4, so a draw of 10 yields 4. The span is 64-bit because upper - lower + 1 can exceed an
        // int.
        long long lower = std::min(o.nRandA, o.nRandB), upper = std::max(o.nRandA, o.nRandB);
        *v = static_cast<int>(lower + GameRand() % (upper - lower + 1));
        return true;
    }
    case 2: {
        if (o.nSubject == kSubjectSystem) {
            *v = ReadSystemStatus(o.nStatus);
            return true;
        }
        cChara* s = SubjectChara(c, o.nSubject);
        // A character variable uses nIndex as well; nScope plays no part here.
        return s && ReadCharaStatus(*s, o.nStatus, o.nIndex, v, owner);
    }
    case 3: {
        // A bad variable number is logged and read as 0; it does not cancel the operation.
        const int32_t* x = ScopedVar(o.nScope, o.nIndex, owner);
        *v = x ? *x : 0;
        return true;
    }
    default: *v = 0; return true;
    }
}

// The command's parameters by position.
enum : int {
    // DoStatus reads the parameters by these positions without testing the length, so a status
    // command needs all 18 entries, in this order.
    kPWhat = 0, kPScope, kPIndex, kPSubject, kPStatus, kPOp, kPKind, kPConstant, kPRandA, kPRandB, kPOperandScope,
    kPOperandIndex, kPOperandSubject, kPOperandStatus, kPPercent, kPMode, kPGauge, kPSkipInvincible,
};

// ---- The status command -------------------------------------------------------------

struct sChange {
    int v;  // the operand's value
    int op;
    // With the percent switch the amount depends on the value being changed: 80 with v = 25 gives
    // 20, so an addition ends at 100.
    bool bPercent;
    // The value an operation applies: v, or v % of the current value.
    int Amount(int current) const { return bPercent ? Percent(current, v) : v; }
};

// These three differ in the width of the field. The bounds passed must fit that width, since the
// clamp is what makes the narrowing lossless.
void ChangeInt(int32_t* p, const sChange& ch, int lo, int hi) { ApplyOpInt(p, ch.Amount(*p), ch.op, lo, hi); }
void ChangeChar(int8_t* p, const sChange& ch, int lo, int hi) { ApplyOpChar(p, ch.Amount(*p), ch.op, lo, hi); }
void ChangeShort(int16_t* p, const sChange& ch, int lo, int hi) { ApplyOpShort(p, ch.Amount(*p), ch.op, lo, hi); }

void ChangeScroll(int32_t* speed, cScrollAxis& axis, int scrollType, const sChange& ch)
{
    ChangeInt(speed, ch, -480, 480);
    // The axis is given the stored speed after clamping, not the one asked for, so the two agree.
    axis.SetAutoScroll(scrollType, *speed);
}

void ChangeSystem(int status, const sChange& ch)
{
    cScenePlay& scene = PlayScene();
    switch (status) {
    case kTime: ChangeInt(&scene.m_nTimeLeft, ch, 0, 999); break;
    case kScrollX: ChangeScroll(&g_PlayStage.m_nAutoScrollX, scene.m_AxisX, g_PlayStage.m_nScrollTypeX, ch); break;
    case kScrollY: ChangeScroll(&g_PlayStage.m_nAutoScrollY, scene.m_AxisY, g_PlayStage.m_nScrollTypeY, ch); break;
    case kGameScore: ChangeInt(&Progress.m_nScore, ch, 0, kStatusMax); break;
    case kLives:
        // Arithmetic on the unlimited marker would turn it into an ordinary number of lives.
        if (!LivesUnlimited())
            ChangeInt(&Progress.m_nLife, ch, 0, 99);
        break;
    default: break;
    }
}

// The new HP or SP by the calculation mode: 0 the value itself, 1 percent
// of the maximum, 2 percent of the current value; other modes keep it.
int32_t NewPoints(int32_t current, int32_t maximum, int mode, const sChange& ch)
{
    // The maximum serves as the base of the percentage, not as a limit; the limit is kStatusMax.
    // With current 30, maximum 200, v = 25, mode 1 and addition, the amount is 50 and the result
    // 80. The percent switch in sChange is not consulted here.
    int32_t h = current;
    int amount;
    switch (mode) {
    case 0: amount = ch.v; break;
    case 1: amount = Percent(maximum, ch.v); break;
    case 2: amount = Percent(current, ch.v); break;
    default: return h;
    }
    ApplyOpInt(&h, amount, ch.op, 0, kStatusMax);
    return h;
}

void ChangeChara(cChara& c, cChara& s, const cEdCommand& cmd, const sChange& ch)
{
    cEdChara& d = s.m_Data;
    bool other = &s != &c;
    int show = cmd.m_Param[kPGauge];
    switch (cmd.m_Param[kPStatus]) {
    case kVar:
        if (int32_t* x = CharaVar(s, cmd.m_Param[kPIndex], kCommandName))
            ChangeInt(x, ch, -kStatusMax, kStatusMax);
        break;
    case kHp:
        // AddHp and AddSp take a difference, so the new value is worked out first and the current
        // one subtracted: from 30 to 80 passes 50.
        s.AddHp(NewPoints(s.m_nHp, d.m_nHP, cmd.m_Param[kPMode], ch) - s.m_nHp, 1, show);
        // The scene is asked for a death check when the subject is another character, not when a
        // character changes itself.
        if (other && s.m_nHp <= 0)
            PlayScene().m_bCheckDeath = 1;
        break;
    case kSp: s.AddSp(NewPoints(s.m_nSp, d.m_nSP, cmd.m_Param[kPMode], ch) - s.m_nSp, show); break;
    case kMaxHp:
        ChangeInt(&d.m_nHP, ch, 0, kStatusMax);
        // Lowering the maximum pulls the current points down with it, so 80 points under a new
        // maximum of 60 become 60. Raising it leaves them alone.
        s.m_nHp = std::min(s.m_nHp, d.m_nHP);
        if (other && s.m_nHp <= 0)
            PlayScene().m_bCheckDeath = 1;
        break;
    case kMaxSp:
        ChangeInt(&d.m_nSP, ch, 0, kStatusMax);
        s.m_nSp = std::min(s.m_nSp, d.m_nSP);
        break;
    case kCharaId: ChangeChar(&d.m_nCharaID, ch, 0, 99); break;
    case kZ: ChangeChar(&d.m_nZ, ch, 0, 7); break;
    case kMark: ChangeShort(&d.m_nMark, ch, 0, 119); break;
    case kSight:
        // The sight mask is the player's alone; a computer character keeps
        // its range.
        if (s.IsComputer())
            break;
        ChangeChar(&d.m_nSightRange, ch, 0, 40);
        // The pixel range is derived from the status and has to follow it: a range of 10 is 160
        // pixels. Both are set before the mask is built.
        s.m_nSightPx = d.m_nSightRange * 16;
        // The mask is made for the range, as the code line's "sight" does.
        PlayScene().BuildSightMask(&g_sdTable[65], &g_sdTable[66]);
        break;
    case kPower: ChangeInt(&d.m_nBodyPower, ch, -kStatusMax, kStatusMax); break;
    case kImpact: ChangeChar(&d.m_nBodyImpact, ch, -20, 20); break;
    case kDefence: ChangeInt(&d.m_nDefence, ch, 0, kStatusMax); break;
    case kResist: ChangeChar(&d.m_nImpactResist, ch, 0, 20); break;
    case kInertiaStop:
        ChangeShort(&d.m_nStopEase, ch, 0, 200);
        // The per-frame deceleration is a stored derivative of m_nStopEase and would go stale
        // without this.
        s.m_dInertiaDecel = SpeedPerFrame(d.m_nStopEase);
        break;
    case kScore: ChangeInt(&d.m_nScore, ch, -kStatusMax, kStatusMax); break;
    default: break;
    }
}

// ---- The status condition -----------------------------------------------------------

int CompareSystem(const cEdCond& k, int v)
{
    const cScenePlay& scene = PlayScene();
    int value;
    switch (k.m_nItem) {
    // The stored time, also while the clock is stopped.
    case kTime: value = scene.m_nTimeLeft; break;
    case kScrollX: value = g_PlayStage.m_nAutoScrollX; break;
    case kScrollY: value = g_PlayStage.m_nAutoScrollY; break;
    case kGameScore: value = Progress.m_nScore; break;
    case kLives:
        // With unlimited lives the condition is false whichever comparison is asked for.
        if (LivesUnlimited())
            return 0;
        value = Progress.m_nLife;
        break;
    // An unknown system status fails the condition, whereas an unknown character status in
    // CompareChara passes it.
    default: return 0;
    }
    // The game's numbers have no maximum to take a percentage of.
    return CompareInt(value, k.m_bPercent ? 0 : v, k.m_nOp);
}

// The statuses from the character ID on have no base to take a percentage
// of: against v cut to their width, or with the percent switch against 0
// brought into their range.
int CompareByte(int8_t value, int v, const cEdCond& k, int lo, int hi)
{
    if (k.m_bPercent)
        return CompareIntPct(value, 0, v, k, lo, hi);
    // The cast drops the high bits, so a v of 300 is compared as 44.
    return CompareChar(value, static_cast<int8_t>(v), k.m_nOp);
}

int CompareChara(const cEdCond& k, const cChara& s, int v)
{
    const cEdChara& d = s.m_Data;
    const int op = k.m_nOp;
    switch (k.m_nItem) {
    case kVar: {
        const int32_t* x = CharaVar(s, k.m_nVar, kCondName);
        // A variable number outside the store makes the condition false, whatever the comparison.
        return x && CompareInt(*x, k.m_bPercent ? 0 : v, op);
    }
    // For HP and SP the percentage is of the maximum: with a maximum of 200 and v = 25 the points
    // are compared with 50.
    case kHp: return CompareIntPct(s.m_nHp, d.m_nHP, v, k, 0, kStatusMax);
    case kSp: return CompareIntPct(s.m_nSp, d.m_nSP, v, k, 0, kStatusMax);
    case kMaxHp: return CompareInt(d.m_nHP, k.m_bPercent ? 0 : v, op);
    case kMaxSp: return CompareInt(d.m_nSP, k.m_bPercent ? 0 : v, op);
    case kCharaId: return CompareByte(d.m_nCharaID, v, k, 0, 99);
    case kZ: return CompareByte(d.m_nZ, v, k, 0, 7);
    case kMark: return CompareShortPct(d.m_nMark, 0, v, k, 0, 119);
    case kSight: return CompareByte(d.m_nSightRange, v, k, 0, 40);
    case kPower: return CompareIntPct(d.m_nBodyPower, 0, v, k, -kStatusMax, kStatusMax);
    case kImpact: return CompareByte(d.m_nBodyImpact, v, k, -20, 20);
    case kDefence: return CompareIntPct(d.m_nDefence, 0, v, k, 0, kStatusMax);
    case kResist: return CompareByte(d.m_nImpactResist, v, k, 0, 20);
    case kInertiaStop: return CompareShortPct(d.m_nStopEase, 0, v, k, 0, 200);
    case kScore: return CompareIntPct(d.m_nScore, 0, v, k, -kStatusMax, kStatusMax);
    default: return 1;
    }
}

} // namespace

// ---- Arithmetic ---------------------------------------------------------------------

int Percent(int base, int n)
{
    // Computed in double, since base * n can exceed an int. Halves round away from zero: 50
    // percent of 5 is 3, and of -5 is -3.
    double x = static_cast<double>(base) * n * 0.01;
    double r = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined.
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int>(r);
}

// The clamp applies to every operation, plain assignment included: 90 + 20 with a high bound of 99
// stores 99. An unknown operation still clamps the old value.
void ApplyOpInt(int32_t* p, int n, int op, int lo, int hi)
{
    *p = static_cast<int32_t>(Clamp64(ApplyOp64(*p, n, op), lo, hi));
}

// The sum is formed in 64 bits, so 90 + 90 is clamped from 180 and does not wrap in the 8-bit
// field.
void ApplyOpChar(int8_t* p, int n, int op, int lo, int hi)
{
    *p = static_cast<int8_t>(Clamp64(ApplyOp64(*p, n, op), lo, hi));
}

void ApplyOpShort(int16_t* p, int n, int op, int lo, int hi)
{
    *p = static_cast<int16_t>(Clamp64(ApplyOp64(*p, n, op), lo, hi));
}

int CompareInt(int a, int b, int op)
{
    // An unknown comparison is false.
    switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a < b;
    default: return 0;
    }
}

int CompareChar(int8_t a, int8_t b, int op) { return CompareInt(a, b, op); }
int CompareShort(int16_t a, int16_t b, int op) { return CompareInt(a, b, op); }

int CompareIntPct(int value, int base, int v, const cEdCond& k, int lo, int hi)
{
    // Without the percent switch v is compared as given; lo and hi bound just the percentage
    // result.
    if (!k.m_bPercent)
        return CompareInt(value, v, k.m_nOp);
    return CompareInt(value, static_cast<int>(Clamp64(Percent(base, v), lo, hi)), k.m_nOp);
}

int CompareShortPct(int16_t value, int base, int v, const cEdCond& k, int lo, int hi)
{
    // Here the plain v is cut to 16 bits first, so 40000 is compared as -25536. The percentage
    // path stays in int, its result being held within lo and hi.
    if (!k.m_bPercent)
        return CompareShort(value, static_cast<int16_t>(v), k.m_nOp);
    return CompareInt(value, static_cast<int>(Clamp64(Percent(base, v), lo, hi)), k.m_nOp);
}

// ---- The command and the condition --------------------------------------------------

void DoStatus(cChara* c, const cEdCommand& cmd)
{
    if (!c)
        return;
    const cVector<int32_t>& p = cmd.m_Param;
    sOperand o{p[kPKind],         p[kPConstant],       p[kPRandA],         p[kPRandB],
               p[kPOperandScope], p[kPOperandIndex],   p[kPOperandSubject], p[kPOperandStatus]};
    sChange ch{0, p[kPOp], p[kPPercent] != 0};
    // The operand is evaluated before the destination is looked at, so a random number is drawn
    // even when the subject turns out to be missing or is skipped as invincible.
    if (!EvalOperand(o, *c, &ch.v, kCommandName))
        return;
    // 1 changes a common or stage variable and 0 a status; other values do nothing.
    if (p[kPWhat] == 1) {
        if (int32_t* x = ScopedVar(p[kPScope], p[kPIndex], kCommandName))
            ChangeInt(x, ch, -kStatusMax, kStatusMax);
        return;
    }
    if (p[kPWhat] != 0)
        return;
    int subject = p[kPSubject];
    if (subject == kSubjectSystem) {
        ChangeSystem(p[kPStatus], ch);
        return;
    }
    cChara* s = SubjectChara(*c, subject);
    // The invincibility test reads the subject's own data, so with the switch on it also applies
    // to a character acting on itself.
    if (!s || (p[kPSkipInvincible] && s->m_Data.m_nInvincible))
        return;
    ChangeChara(*c, *s, cmd, ch);
}

int CheckStatusCond(const cEdCond& k, cChara& c)
{
    sOperand o{k.m_nRightKind, k.m_nValue,     k.m_nRandMin,      k.m_nRandMax,
               k.m_nRightScope, k.m_nRightVar, k.m_nRightSubject, k.m_nRightItem};
    int v = 0;
    // A cancelled operand makes the condition false, even for "not equal".
    if (!EvalOperand(o, c, &v, kCondName))
        return 0;
    if (k.m_nLeftKind == 1) {
        const int32_t* x = ScopedVar(k.m_nLeftScope, k.m_nVar, kCondName);
        // A variable has no maximum: Percent(0, v) is 0.
        return x && CompareInt(*x, k.m_bPercent ? 0 : v, k.m_nOp);
    }
    if (k.m_nLeftKind != 0)
        return 0;
    if (k.m_nSubject == kSubjectSystem)
        return CompareSystem(k, v);
    const cChara* s = SubjectChara(c, k.m_nSubject);
    // A subject of target with no target set is false as well.
    return s && CompareChara(k, *s, v);
}

int CmdStatus(cChara* chara, cCommandRun* command)
{
    // A missing command is skipped, and DoStatus itself checks for a null character. The result is
    // 0 whether or not anything was changed.
    if (command && command->m_lpCommand)
        DoStatus(chara, *command->m_lpCommand);
    return 0;
}
