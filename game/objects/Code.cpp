#include "game/objects/Code.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Vector.h"
#include "data/CodeSyntax.h"
#include "data/CodeTables.h"
#include "data/EdCommand.h"
#include "data/EdStage.h"
#include "game/core/DDraw.h"
#include "game/core/GameRand.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/Text.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

int g_bCodeError = 0;

namespace {

constexpr int32_t kLimit = 999999;
// The editor's checker refuses variable numbers past the stores by this
// count.
static_assert(cProgress::kCommonValCount == kCodeVarCount && cScenePlay::kStageVars == kCodeVarCount);

// The lines of the code command whose error opened a box during this
// attempt. The same line failing again (a line run every frame) writes its
// error to the report log instead of opening another box.
constexpr size_t kMaxShownLines = 4096;
std::set<std::string> g_ShownLines;
bool g_bQuietBoxes = false; // the running line has shown its box
bool g_bBoxShown = false;   // a box was shown since the line began

void CodeBoxF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void CodeBoxF(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string text = FormatTextV(fmt, args);
    va_end(args);
    if (g_bQuietBoxes) {
        ReportLog("コードの実行: %s", text.c_str());
        return;
    }
    g_bBoxShown = true;
    ErrorBox(text);
}

// The failures without a message of their own set the flag alone.
int Fail()
{
    g_bCodeError = 1;
    return 0;
}

// The reports for table positions that have no handler; the tables leave
// none, so these only show while the error-check log is on.
void InternalError(const char* text)
{
    g_bCodeError = 1;
    if (IsECLogEnabled())
        CodeBoxF("%s", text);
}

// --- Operands --------------------------------------------------------------------

OPERAND MakeOperand(int kind, int32_t value, void* storage, int width, int32_t lo, int32_t hi)
{
    OPERAND o;
    o.Init(value, storage, kind);
    o.m_nWidth = width;
    o.m_nMin = lo;
    o.m_nMax = hi;
    return o;
}

OPERAND Int32Operand(int kind, int32_t& v, int32_t lo, int32_t hi)
{
    return MakeOperand(kind, v, &v, OPERAND::kWidth32, lo, hi);
}
OPERAND Int16Operand(int kind, int16_t& v, int32_t lo, int32_t hi)
{
    return MakeOperand(kind, v, &v, OPERAND::kWidth16, lo, hi);
}
OPERAND Int8Operand(int kind, int8_t& v, int32_t lo, int32_t hi)
{
    return MakeOperand(kind, v, &v, OPERAND::kWidthByte, lo, hi);
}

// A member of a character; false for a position without a handler.
bool MemberOperand(cChara& c, int member, OPERAND* out)
{
    cEdChara& d = c.m_Data;
    const int K = OPERAND::kMember;
    if (member >= 0 && member < kCodeMemberHp) {
        *out = Int32Operand(K, c.m_vVar[member + 1], -kLimit, kLimit);
    } else {
        switch (member) {
        case kCodeMemberHp: *out = Int32Operand(K, c.m_nHp, 0, d.m_nHP); break;
        case kCodeMemberSp: *out = Int32Operand(K, c.m_nSp, 0, d.m_nSP); break;
        case kCodeMemberMaxHp: *out = Int32Operand(K, d.m_nHP, 1, kLimit); break;
        case kCodeMemberMaxSp: *out = Int32Operand(K, d.m_nSP, 1, kLimit); break;
        case kCodeMemberCid: *out = Int8Operand(K, d.m_nCharaID, 0, 99); break;
        case kCodeMemberZ: *out = Int8Operand(K, d.m_nZ, 0, 7); break;
        case kCodeMemberMark: *out = Int16Operand(K, d.m_nMark, 0, 119); break;
        case kCodeMemberSight: *out = Int8Operand(K, d.m_nSightRange, 0, 40); break;
        case kCodeMemberPower: *out = Int32Operand(K, d.m_nBodyPower, -kLimit, kLimit); break;
        case kCodeMemberImp: *out = Int8Operand(K, d.m_nBodyImpact, -20, 20); break;
        case kCodeMemberDef: *out = Int32Operand(K, d.m_nDefence, 0, kLimit); break;
        case kCodeMemberImpd: *out = Int8Operand(K, d.m_nImpactResist, 0, 20); break;
        case kCodeMemberStop: *out = Int16Operand(K, d.m_nStopEase, 0, 200); break;
        case kCodeMemberGetsc: *out = Int32Operand(K, d.m_nScore, -kLimit, kLimit); break;
        default: return false;
        }
    }
    out->m_nMember = member;
    out->m_lpObject = &c;
    return true;
}

bool SystemOperand(int system, OPERAND* out)
{
    cScenePlay& scene = PlayScene();
    const int K = OPERAND::kSystem;
    switch (system) {
    case kCodeSysTime: *out = Int32Operand(K, scene.m_nTimeLeft, 0, 999); break;
    case kCodeSysScrollX: *out = Int32Operand(K, g_PlayStage.m_nAutoScrollX, -480, 480); break;
    case kCodeSysScrollY: *out = Int32Operand(K, g_PlayStage.m_nAutoScrollY, -480, 480); break;
    case kCodeSysScore: *out = Int32Operand(K, Progress.m_nScore, 0, kLimit); break;
    case kCodeSysLife:
        if (Progress.m_nLife == kUnlimitedLives) {
            // Reads 0; an assignment stores the unlimited value again.
            *out = Int32Operand(K, Progress.m_nLife, kUnlimitedLives, kUnlimitedLives);
            out->m_nValue = 0;
        } else {
            *out = Int32Operand(K, Progress.m_nLife, 0, 99);
        }
        break;
    default: return false;
    }
    out->m_nSystem = system;
    return true;
}

// The character a prefix names; null for "sys" and for a missing target.
cChara* ResolveObject(int object, cChara* chara)
{
    switch (object) {
    case kCodeObjMy: return chara;
    case kCodeObjTarget: return chara ? chara->m_lpTarget : nullptr;
    case kCodeObjPlayer: return Player.empty() ? nullptr : &Player[0];
    case kCodeObjSystem: return nullptr;
    default:
        CodeBoxF("オブジェクトの設定エラー!");
        g_bCodeError = 1;
        return nullptr;
    }
}

// One word of the text as an operand; false when the evaluation fails
// (a missing target, a variable past its store, a member asked of "sys.").
// A word that is none of the language's reads as the constant of its
// leading decimal integer, 0 when it has none.
bool Classify(std::string_view word, int object, cChara* chara, OPERAND* out)
{
    const int op = CodeTableFind(CodeOpName, word.data(), word.size());
    if (op >= 0) {
        out->Init(0, nullptr, OPERAND::kOperator);
        out->m_nOperator = op;
        return true;
    }
    cChara* owner = ResolveObject(object, chara);
    if (!owner && object != kCodeObjSystem)
        return false;
    if (word[0] == CodeScopeName[0][0] || word[0] == CodeScopeName[1][0]) {
        const int32_t n = CodeLeadingInt(word.substr(1));
        cVector<int32_t>& vars = word[0] == CodeScopeName[0][0] ? Progress.m_vCommonVal : PlayScene().m_vStageVar;
        if (!vars.InRange(n)) {
            CodeBoxF(kCodeBoxVarRange, U8(word).c_str());
            return false;
        }
        *out = Int32Operand(OPERAND::kVariable, vars[n], -kLimit, kLimit);
        return true;
    }
    const int member = CodeTableFind(CodeMemberName, word.data(), word.size());
    if (member >= 0) {
        // "sys." names no character to read a member of.
        if (!owner) {
            CodeBoxF(kCodeBoxSysMember, U8(word).c_str());
            return false;
        }
        if (!MemberOperand(*owner, member, out)) {
            InternalError("ステータスの識別エラー（未定義？）");
            return false;
        }
        return true;
    }
    const int system = CodeTableFind(CodeSystemName, word.data(), word.size());
    if (system >= 0) {
        if (!SystemOperand(system, out)) {
            InternalError("ステータスの識別エラー（未定義？）");
            return false;
        }
        return true;
    }
    out->Init(CodeLeadingInt(word), nullptr, OPERAND::kConst);
    return true;
}

// Cuts the text into operands; false when the evaluation fails. A prefix
// that names no object fails when no operand came since the start or since
// the prefix before it (known or not); otherwise it is passed over and the
// object stays as it was.
bool ReadOperands(std::string_view text, cChara* chara, cVector<OPERAND>& ops)
{
    int object = kCodeObjMy;
    size_t sincePrefix = 0; // operands there were at the last prefix
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (c != '.' && c != ' ' && c != '\0')
            continue;
        const std::string_view word = text.substr(start, i - start);
        start = i + 1;
        if (c == '.') {
            const int found = CodeTableFind(CodeObjName, word.data(), word.size());
            if (found >= 0) {
                object = found;
            } else if (ops.size() == sincePrefix) {
                CodeBoxF("オブジェクト \"%s.\" が認識できません！", U8(word).c_str());
                return Fail();
            }
            sincePrefix = ops.size();
            continue;
        }
        if (word.empty())
            continue;
        OPERAND o;
        if (!Classify(word, object, chara, &o))
            return Fail();
        ops.push_back(o);
        object = kCodeObjMy;
    }
    // Every operator takes a value on each side.
    const int lonely = CodeOperatorWithoutValue(ops.data(), ops.size());
    if (lonely >= 0) {
        CodeBoxF(kCodeBoxNoValue, CodeOpName[ops[static_cast<size_t>(lonely)].m_nOperator]);
        return Fail();
    }
    return true;
}

// --- Reduction ---------------------------------------------------------------------

int32_t Wrap(long long v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

void Store(const OPERAND& target, int32_t v)
{
    switch (target.m_nWidth) {
    case OPERAND::kWidthByte: *static_cast<int8_t*>(target.m_lpStorage) = static_cast<int8_t>(v); break;
    case OPERAND::kWidth16: *static_cast<int16_t*>(target.m_lpStorage) = static_cast<int16_t>(v); break;
    case OPERAND::kWidth32: *static_cast<int32_t*>(target.m_lpStorage) = v; break;
    default: break;
    }
}

// What follows an assignment to a member or a system value.
void AfterAssign(const OPERAND& target, cChara* runner)
{
    cScenePlay& scene = PlayScene();
    if (target.m_nKind == OPERAND::kSystem) {
        if (target.m_nSystem == kCodeSysScrollX)
            scene.m_AxisX.SetAutoScroll(g_PlayStage.m_nScrollTypeX, g_PlayStage.m_nAutoScrollX);
        else if (target.m_nSystem == kCodeSysScrollY)
            scene.m_AxisY.SetAutoScroll(g_PlayStage.m_nScrollTypeY, g_PlayStage.m_nAutoScrollY);
        return;
    }
    cChara* c = target.m_lpObject;
    if (target.m_nKind != OPERAND::kMember || !c)
        return;
    // A resting character another one's code line changed wakes.
    scene.WakeChara(*c);
    switch (target.m_nMember) {
    case kCodeMemberHp:
        if (c != runner && c->m_nHp <= 0)
            scene.m_bCheckDeath = 1;
        break;
    case kCodeMemberMaxHp: ClampInt(&c->m_nHp, 1, c->m_Data.m_nHP); break;
    case kCodeMemberMaxSp: ClampInt(&c->m_nSp, 1, c->m_Data.m_nSP); break;
    case kCodeMemberSight:
        if (c->m_nSide == 0) {
            c->m_nSightPx = static_cast<int32_t>(HblToPixels(c->m_Data.m_nSightRange));
            scene.BuildSightMask(&g_sdTable[65], &g_sdTable[66]);
        }
        break;
    default: break;
    }
}

int32_t Assign(const OPERAND& target, int32_t v, cChara* runner)
{
    int32_t value = v;
    ClampInt(&value, target.m_nMin, target.m_nMax);
    if (!target.m_lpStorage) {
        // A constant, an unknown word or an earlier result: nothing to
        // write to.
        g_bCodeError = 1;
        return value;
    }
    Store(target, value);
    AfterAssign(target, runner);
    return value;
}

// a op b; false on a division by 0 (reported with the text).
bool Apply(const OPERAND& a, const OPERAND& op, const OPERAND& b, std::string_view text, cChara* runner,
           int32_t* result)
{
    const long long x = a.m_nValue, y = b.m_nValue;
    switch (op.m_nOperator) {
    case kCodeOpAssign: *result = Assign(a, b.m_nValue, runner); return true;
    case kCodeOpAdd: *result = Wrap(x + y); return true;
    case kCodeOpSub: *result = Wrap(x - y); return true;
    case kCodeOpMul: *result = Wrap(x * y); return true;
    case kCodeOpDiv:
    case kCodeOpMod:
        if (y == 0) {
            CodeBoxF("0除算が行われました！(%s)", U8(text).c_str());
            return Fail();
        }
        // In 64 bits -2147483648 / -1 is 2147483648, which wraps back.
        *result = Wrap(op.m_nOperator == kCodeOpDiv ? x / y : x % y);
        return true;
    default: InternalError("演算子のエラー（未定義？）"); return false;
    }
}

// One level, left to right: each operator takes the operand before it (the
// result of the operation before, if any) and the one after it.
bool ReduceLevel(cVector<OPERAND>& ops, int level, std::string_view text, cChara* runner, int32_t* last,
                 bool* applied)
{
    cVector<OPERAND> out;
    out.reserve(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        const OPERAND& o = ops[i];
        if (o.m_nKind != OPERAND::kOperator || CodeOpLevel[o.m_nOperator] != level) {
            out.push_back(o);
            continue;
        }
        if (out.empty() || i + 1 >= ops.size())
            return Fail(); // an operator with nothing on one side
        int32_t r = 0;
        if (!Apply(out.back(), o, ops[i + 1], text, runner, &r))
            return false;
        out.back().Init(r, nullptr, OPERAND::kConst);
        *last = r;
        *applied = true;
        ++i;
    }
    ops.swap(out);
    return true;
}

// The value of a text without groups or calls.
int Evaluate(std::string_view text, cChara* chara)
{
    cVector<OPERAND> ops;
    if (!ReadOperands(text, chara, ops))
        return 0;
    int32_t last = 0;
    bool applied = false;
    for (int level = 0; level < kCodeOpLevels; ++level)
        if (!ReduceLevel(ops, level, text, chara, &last, &applied))
            return 0;
    if (applied)
        return last;
    return ops.empty() ? 0 : ops.back().m_nValue;
}

// --- Groups and calls ------------------------------------------------------------------

// A text being evaluated with, for each of its "(", the position of the ")"
// that closes it (npos when none does), found once for the whole text: the
// text inside a group or between a call's commas holds the ")" of each of
// its own "(", so the same positions serve every text within.
struct sParenText {
    std::string_view text;
    std::vector<size_t> close;

    explicit sParenText(std::string_view t) : text(t)
    {
        if (t.find('(') == std::string_view::npos)
            return;
        close.assign(t.size(), std::string_view::npos);
        std::vector<size_t> open;
        for (size_t k = 0; k < t.size(); ++k) {
            if (t[k] == '(') {
                open.push_back(k);
            } else if (t[k] == ')' && !open.empty()) {
                close[open.back()] = k;
                open.pop_back();
            }
        }
    }
};

int ParseAt(const sParenText& all, size_t begin, size_t end, cChara* chara, int depth);

// The call of function `function` whose arguments lie in all.text[open + 1,
// close): each piece between commas at nesting level 0, when not empty, is
// evaluated; a failing piece is 0 and the others are still evaluated.
int CallFunction(int function, std::string_view name, const sParenText& all, size_t open, size_t close,
                 cChara* chara, int depth)
{
    const std::string_view s = all.text;
    int32_t args[2] = {0, 0};
    size_t count = 0;
    int level = 0;
    size_t piece = open + 1;
    for (size_t k = open + 1; k <= close; ++k) {
        const char c = s[k];
        if (c == '(') {
            ++level;
        } else if (c == ')' && level > 0) {
            --level;
        } else if ((c == ',' && level == 0) || k == close) {
            if (k > piece) {
                const int32_t v = ParseAt(all, piece, k, chara, depth + 1);
                if (count < 2)
                    args[count] = v;
                ++count;
            }
            piece = k + 1;
        }
    }
    if (function != 0 || count != 2) {
        CodeBoxF("関数 %s の引数が不正です！", U8(name).c_str());
        return Fail();
    }
    const long long a = args[0], b = args[1];
    const long long lo = a <= b ? a : b, hi = a <= b ? b : a;
    return static_cast<int>(GameRand() % (hi - lo + 1) + lo);
}

// The value of all.text[begin, end): its groups and calls, from left to
// right, are evaluated and their decimal values written in their places,
// and what is left is evaluated. A failing group or call is worth 0 and the
// text goes on; a "(" without its ")" ends the text with 0.
int ParseAt(const sParenText& all, size_t begin, size_t end, cChara* chara, int depth)
{
    if (depth > kCodeMaxDepth) {
        CodeBoxF(kCodeBoxTooDeep, kCodeMaxDepth);
        return Fail();
    }
    const std::string_view text = all.text.substr(begin, end - begin);
    const size_t first = text.find('(');
    if (first == std::string_view::npos)
        return Evaluate(text, chara);
    // out holds the text scanned so far with its groups and calls replaced;
    // a word starts after its last space.
    std::string out(text.substr(0, first));
    const size_t space = out.rfind(' ');
    size_t word = space == std::string::npos ? 0 : space + 1;
    for (size_t h = begin + first; h < end; ++h) {
        const char c = all.text[h];
        if (c == ' ') {
            out += c;
            word = out.size();
            continue;
        }
        if (c != '(') {
            out += c;
            continue;
        }
        const std::string_view name = std::string_view(out).substr(word);
        const int function = name.empty() ? -1 : CodeTableFind(CodeFuncName, name.data(), name.size());
        const size_t close = all.close[h];
        if (close == std::string_view::npos || close >= end) {
            if (function >= 0)
                CodeBoxF("関数 %s で\")\"が見つかりません！", U8(name).c_str());
            else
                CodeBoxF("\")\"が見つかりません！");
            return Fail();
        }
        if (!name.empty() && function < 0) {
            out += c; // not a function: the word keeps its parenthesis
            continue;
        }
        const int v = name.empty() ? ParseAt(all, h + 1, close, chara, depth + 1)
                                   : CallFunction(function, name, all, h, close, chara, depth);
        out.resize(word);
        out += std::to_string(v);
        h = close;
    }
    return Evaluate(out, chara);
}

} // namespace

// --- Interface ---------------------------------------------------------------------

int EvalCode(const std::string& text, cChara* chara) { return Evaluate(text, chara); }

int ParseCode(const std::string& text, cChara* chara)
{
    const sParenText all(text);
    return ParseAt(all, 0, text.size(), chara, 0);
}

int RunCode(const std::string& text, cChara* chara)
{
    g_bCodeError = 0;
    std::string line = text;
    SyncStrLen(line);
    const int hp = chara ? chara->m_nHp : 0, sp = chara ? chara->m_nSp : 0;
    ParseCode(line, chara);
    if (g_bCodeError)
        return 0;
    if (chara && chara->m_nHp != hp)
        chara->ShowHpGauge(chara->m_nHp - hp);
    if (chara && chara->m_nSp != sp)
        chara->ShowSpGauge(chara->m_nSp - sp);
    return 1;
}

int SyncStrLen(std::string& s)
{
    const size_t zero = s.find('\0');
    if (zero != std::string::npos)
        s.resize(zero);
    return static_cast<int>(s.size());
}

std::string SubStr(const std::string& s, int start, int count)
{
    if (start < 0) {
        if (count >= 0)
            count = count + start < 0 ? 0 : count + start;
        start = 0;
    }
    if (static_cast<size_t>(start) >= s.size())
        return std::string();
    if (count < 0)
        return s.substr(static_cast<size_t>(start));
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

int ClampInt(int* value, int low, int high)
{
    if (*value < low)
        *value = low;
    else if (*value > high)
        *value = high;
    return *value;
}

// --- The command -------------------------------------------------------------------

int DoCode(cChara* chara, const cEdCommand& command)
{
    g_bQuietBoxes = g_ShownLines.count(command.m_strText) != 0;
    g_bBoxShown = false;
    RunCode(command.m_strText, chara);
    if (g_bBoxShown && g_ShownLines.size() < kMaxShownLines)
        g_ShownLines.insert(command.m_strText);
    g_bQuietBoxes = g_bBoxShown = false;
    return 0;
}

void ResetCodeErrorBoxes() { g_ShownLines.clear(); }

int CmdCode(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoCode(chara, *command->m_lpCommand);
    return 0;
}
