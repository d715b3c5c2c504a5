/*
 * Turns one stored command into the line of text shown for it in command lists. CommandSummary
 * picks a function from a table by the command's kind. That function appends the time part, then
 * the name between its marks, then the parameters. Everything is appended to the same string, so
 * the order of the calls is the order of the text. The helpers in the unnamed namespace test each
 * parameter and index before use, because the values may lie outside the database and palette
 * tables they point into. Program texts pass through a cache that converts them to CP932 and lives
 * as long as the program.
 */
#include "editor/flow/CmdSummary.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/LabelTables.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <unordered_map>

namespace {

// The CP932 form of a UTF-8 program text, converted once per text.
const std::string& J(const char* utf8)
{
    // The key is the address of the text, not its characters, so callers must pass string
    // literals. A reused buffer would get back the conversion of its earlier content.
    static std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(utf8);
    if (it == cache.end())
        it = cache.emplace(utf8, SJ(utf8)).first;
    // References to the elements of an unordered_map survive a rehash, so this one stays valid
    // when later texts are added.
    return it->second;
}
const char* F(const char* utf8)
{
    // The pointer stays valid because cached strings are not changed or removed. Several F results
    // can therefore be used in one call.
    return J(utf8).c_str();
}

// Parameter i, 0 when the command has fewer.
long long P(const cEdCommand& cmd, size_t i)
{
    // The value is widened to 64 bits here, so callers can multiply times, as CmdTextScreenColor
    // does, without wrapping in int.
    return i < cmd.m_Param.size() ? cmd.m_Param[i] : 0;
}
int PI(const cEdCommand& cmd, size_t i)
{
    // Same as P but stays an int, because the value goes straight to a %d in AppendFormat. Passing
    // the long long of P there would not match the format.
    return i < cmd.m_Param.size() ? cmd.m_Param[i] : 0;
}

// The name of record `index` of a table of named records, "" outside it.
template <class T>
const char* NameAt(const cVector<T>& table, long long index)
{
    // The test runs on the signed value before the cast to size_t. An index of -1 would otherwise
    // become a huge position.
    if (index < 0 || index >= static_cast<long long>(table.size()))
        return "";
    // The pointer leads into the record's own string, so use it at once and do not keep it across
    // a change of the table.
    return table[static_cast<size_t>(index)].m_strName.c_str();
}
template <size_t N>
const char* Label(const std::string (&table)[N], long long index)
{
    // No range test is made here. LabelAt receives the index as it is, including the -1 that a
    // character variable number of 0 produces.
    return LabelAt(table, index).c_str();
}
template <class T, size_t N>
const char* InfoName(const T (&table)[N], long long index)
{
    // The counterpart of NameAt for fixed arrays, whose records hold their name in strName.
    if (index < 0 || index >= static_cast<long long>(N))
        return "";
    return table[index].strName.c_str();
}
const char* Choice(const STATEINFO& state, long long index)
{
    // A state with no choices gives "" for every index, which CmdTextStatus2 relies on for its
    // empty record.
    if (index < 0 || index >= static_cast<long long>(state.vChoices.size()))
        return "";
    return state.vChoices[static_cast<size_t>(index)].c_str();
}

// Character variables 1 .. 8, looked up by number - 1.
const char* CharaVarText(long long index)
{
    return Label(CharaVarName, index);
}
const char* CalcOpText(long long index)
{
    return Label(CalcOpName, index);
}

// A palette entry's name: palette 0 the common palette, 1 the open stage's.
template <class T>
const char* PaletteName(long long palette, const cVector<T>& common, const cVector<T>& stage, long long index)
{
    // There is no fallback between the palettes: a number other than 0 or 1 gives "", even if the
    // index would fit one of them.
    if (palette == 0)
        return NameAt(common, index);
    if (palette == 1)
        return NameAt(stage, index);
    return "";
}
const char* VarName(long long scope, long long index)
{
    // Scope 0 reads the project's common variables and scope 1 those of the open stage, so a stage
    // variable's name depends on which stage is open.
    if (scope == 0)
        return NameAt(GValInfo, index);
    if (scope == 1)
        return NameAt(Stage.m_ValInfo, index);
    return "";
}
// " 「005 name」"
void Quoted(std::string& line, long long number, const char* name)
{
    // The number is printed even when the name is empty, so an entry outside its table can still
    // be identified by its index.
    std::string no;
    IntToStr(no, static_cast<int>(number), 3);
    AppendFormat(line, F(" 「%s %s」"), no.c_str(), name);
}

void Head(std::string& line, const cEdCommand& cmd)
{
    // Comes after the time part in every summary. CmdTextName writes the leading mark and the
    // name, CmdTextSep the closing mark.
    CmdTextName(line, cmd);
    CmdTextSep(line);
}
// A line whose time part is a number.
void NumberHead(std::string& line, const cEdCommand& cmd, long long time)
{
    CmdTextTime(line, cmd, time);
    Head(line, cmd);
}

// --- Moves ------------------------------------------------------------------

void MoveTimePart(std::string& line, const cEdCommand& cmd)
{
    // Setting 2 stores speed and distance but no time, so the time is estimated from them. The
    // other settings, and a command without a move record, show the stored time.
    const cEdMove* m = cmd.m_spMove.get();
    if (m && m->m_nSetting == 2)
        CmdTextEstimate(line, cmd, CmdTextMoveTime(m->m_nSpeed, m->m_nDistance, m->m_nDistUnit));
    else
        CmdTextTime(line, cmd, cmd.m_nTime);
}

void DirectionPart(std::string& line, const cEdMove& m, bool avoid)
{
    // Mode 0 is a named direction with an optional angle, mode 1 a target point. The angle follows
    // the label without a space, and an angle of 0 is left out. Other modes add nothing.
    if (m.m_nDirMode == 0) {
        AppendFormat(line, " %s", Label(g_strDirection, m.m_nDir));
        if (m.m_nAngle != 0)
            AppendFormat(line, "%d", m.m_nAngle);
    } else if (m.m_nDirMode == 1) {
        // An avoid move prints both coordinates whatever the axis flags say. For other moves an
        // axis that is not flagged shows as "-", so only Y flagged with 40 gives "目標(-,40)".
        if (avoid || (m.m_bTargetX && m.m_bTargetY))
            AppendFormat(line, F(" 目標(%d,%d)"), m.m_nTargetX, m.m_nTargetY);
        else if (m.m_bTargetX)
            AppendFormat(line, F(" 目標(%d,-)"), m.m_nTargetX);
        else if (m.m_bTargetY)
            AppendFormat(line, F(" 目標(-,%d)"), m.m_nTargetY);
        else
            line += J(" 目標(-,-)");
    }
}

void TimingPart(std::string& line, const cEdCommand& cmd, const cEdMove& m)
{
    // A move is set by two of time, speed and distance, and the setting says which two. An unknown
    // setting returns at once, so no unit is left standing without a number.
    switch (m.m_nSetting) {
    case 0: AppendFormat(line, F(" 時%d 速%d"), cmd.m_nTime, m.m_nSpeed); break;
    case 1: AppendFormat(line, F(" 時%d 距%d"), cmd.m_nTime, m.m_nDistance); break;
    case 2: AppendFormat(line, F(" 速%d 距%d"), m.m_nSpeed, m.m_nDistance); break;
    default: return;
    }
    // Settings 1 and 2 end with the distance, so the unit attaches to that number, as in "距80dot".
    // Setting 0 prints no distance and gets no unit.
    if (m.m_nSetting != 0 && m.m_nDistUnit == 1)
        line += "dot";
}

// Types 2, 3, 5, 6, 7: the move time, then the direction part (when the
// type has one) and the timing part.
void MoveLine(std::string& line, const cEdCommand& cmd, bool direction, bool avoid)
{
    // The time part copes with a missing move record itself, so such a command still gets its time
    // and name and loses only the pieces after them.
    MoveTimePart(line, cmd);
    Head(line, cmd);
    if (const cEdMove* m = cmd.m_spMove.get()) {
        if (direction)
            DirectionPart(line, *m, avoid);
        TimingPart(line, cmd, *m);
    }
}

// --- Effects and pictures ---------------------------------------------------

// The time part and name of an erase ("P-0 ◆ ◆ name ◆").
void EraseHead(std::string& line, const cEdCommand& cmd)
{
    // The mark is fixed and ignores the command's parallel flag. The separator here and the one
    // that opens the name together give the two marks in a row.
    line += "P-0";
    CmdTextSep(line);
    Head(line, cmd);
}

template <class T>
void TypedEffectLine(std::string& line, const cEdCommand& cmd, const cVector<T>& table)
{
    // Parameter 0 is the effect, 1 the run mode and 2 the loop flag. The time is the first
    // parameter of the effect's record, or 0 when the index is outside the table.
    const long long index = P(cmd, 0);
    long long time = 0;
    if (index >= 0 && index < static_cast<long long>(table.size()))
        time = table[static_cast<size_t>(index)].m_nParam[0];
    // An effect of 30 shows 60 in mode 2. The product is computed in 64 bits.
    if (P(cmd, 1) == 2)
        time *= 2; // run there and back
    NumberHead(line, cmd, time);
    // Effect 0 still takes its time from record 0 above, but its mode and loop flag are not shown.
    if (index == 0) {
        line += J(" なし");
        return;
    }
    AppendFormat(line, " %s", NameAt(table, index));
    if (P(cmd, 1) != 0)
        AppendFormat(line, " %s", Label(g_strEffectMode, P(cmd, 1)));
    if (P(cmd, 2) != 0)
        line += J(" ループ実行");
}

// A display time chosen by mode: 0 until a key, 1 until the stage ends,
// 2 the given time.
void ShownTimePart(std::string& line, const cEdCommand& cmd, long long mode, long long time)
{
    // Only mode 2 looks at the parallel flag. An unknown mode writes nothing, so the line then
    // starts with the mark before the name.
    switch (mode) {
    case 0: line += "?"; break;
    case 1: line += J("P-∞"); break;
    case 2: CmdTextTime(line, cmd, time); break;
    default: break;
    }
}

// --- Statuses ---------------------------------------------------------------

void StatusSubject(std::string& line, const cEdCommand& cmd)
{
    // Parameter 0 chooses between a status (0) and a variable (1). Parameters 1 and 2 are the
    // variable's scope and number, 3 and 4 the status's owner and number.
    const long long kind = P(cmd, 0);
    if (kind == 1) {
        const long long scope = P(cmd, 1);
        // Another scope drops the whole piece, number included, whereas the operand side goes
        // through Quoted and keeps the number.
        if (scope == 0 || scope == 1) {
            std::string no;
            IntToStr(no, PI(cmd, 2), 3);
            AppendFormat(line, F(" 「%s %s」を"), no.c_str(), VarName(scope, P(cmd, 2)));
        }
        return;
    }
    if (kind != 0)
        return;
    const long long owner = P(cmd, 3);
    if (owner == 0 || owner == 1) {
        // Status 0 stands for a character variable, whose number is again in parameter 2. These
        // count from 1, while common and stage variables count from 0: a 3 here reads entry 2 of
        // CharaVarName, but in the branch above it reads entry 3.
        if (P(cmd, 4) == 0)
            AppendFormat(line, F(" %s の 「%s」を"), Label(g_strSubjectSelf, owner), CharaVarText(P(cmd, 2) - 1));
        else
            AppendFormat(line, F(" %s の %s を"), Label(g_strSubjectSelf, owner), InfoName(g_CharaStatus, P(cmd, 4)));
    } else if (owner == 2) {
        AppendFormat(line, F(" %s を"), InfoName(g_SystemStatus, P(cmd, 4)));
    }
}

void StatusOperand(std::string& line, const cEdCommand& cmd)
{
    // Parameter 6 chooses the operand: 0 the constant in 7, 1 the random range from 8 to 9, 2 the
    // status 13 of owner 12, 3 the variable 11 of scope 10. Another value prints nothing.
    switch (P(cmd, 6)) {
    case 0: AppendFormat(line, " %d", PI(cmd, 7)); break;
    case 1: AppendFormat(line, F(" %d～%d"), PI(cmd, 8), PI(cmd, 9)); break;
    case 2: {
        const long long owner = P(cmd, 12);
        if (owner == 0 || owner == 1) {
            // As in StatusSubject, status 0 is a character variable counted from 1, here taken
            // from parameter 11.
            if (P(cmd, 13) == 0)
                AppendFormat(line, F(" %s の 「%s」"), Label(g_strSubjectSelf, owner), CharaVarText(P(cmd, 11) - 1));
            else
                AppendFormat(line, F(" %s の %s"), Label(g_strSubjectSelfSys, owner),
                             InfoName(g_CharaStatus, P(cmd, 13)));
        } else if (owner == 2) {
            AppendFormat(line, " %s", InfoName(g_SystemStatus, P(cmd, 13)));
        }
        break;
    }
    case 3: Quoted(line, P(cmd, 11), VarName(P(cmd, 10), P(cmd, 11))); break;
    default: break;
    }
}

} // namespace

// --- Shared pieces ----------------------------------------------------------

void CmdTextTime(std::string& line, const cEdCommand& cmd, long long value)
{
    // Only the value 1 counts as parallel. The %lld needs the 64-bit argument, so keep the
    // parameter a long long.
    AppendFormat(line, cmd.m_bParallel == 1 ? "P-%lld" : "%lld", value);
}

void CmdTextEstimate(std::string& line, const cEdCommand& cmd, double tenths)
{
    char buf[256];
    // Rounds to one decimal, so 6.67 becomes "6.7?". The finished text is then passed on as a
    // string.
    std::snprintf(buf, sizeof buf, "%0.1lf?", tenths);
    AppendFormat(line, cmd.m_bParallel == 1 ? "P-%s" : "%s", buf);
}

void CmdTextUnknown(std::string& line, const cEdCommand& cmd)
{
    line += cmd.m_bParallel == 1 ? "P-?" : "?";
}

void CmdTextName(std::string& line, const cEdCommand& cmd)
{
    line += J(" ◆");
    // The name goes in through %s, so a percent sign in it is not taken for a format.
    AppendFormat(line, " %s", GetCommandType(cmd.m_nCategory, cmd.m_nKind).strName.c_str());
}

void CmdTextSep(std::string& line)
{
    line += J(" ◆");
}

double CmdTextMoveTime(int speed, int distance, int unit)
{
    // Dividing by a zero speed in floating point would give infinity or NaN, which would then be
    // printed as the time.
    if (speed == 0)
        return 0;
    // Any unit other than 1 counts as half blocks of 16 dots. A distance of 5 is 80 dots; at speed
    // 20, which is 2 dots per frame, that takes 40 frames, and at 6 frames per tenth of a second
    // the result is about 6.7.
    const double dots = unit == 1 ? distance : distance * 16.0;
    return dots / (speed / 10.0) / 6;
}

double CmdTextCircleTime(int endAngle, int startAngle, int speed)
{
    if (speed == 0)
        return 0;
    // The cast comes before the division so that fractions are kept. The factor 10 means speed is
    // in tenths per frame: from 0 to 360 at speed 30 is 120 frames, and dividing by 6 gives 20
    // tenths of a second.
    return static_cast<double>(endAngle - startAngle) / speed * 10 / 6;
}

// --- Per type ---------------------------------------------------------------

void CmdTextWait(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
}

void CmdTextLineMove(std::string& line, const cEdCommand& cmd)
{
    // The first flag asks for the direction part and the second for the avoid form of the target.
    // Turn, charge and homing moves pass false for both and show only their timing.
    MoveLine(line, cmd, true, false);
}

void CmdTextTurnMove(std::string& line, const cEdCommand& cmd)
{
    MoveLine(line, cmd, false, false);
}

void CmdTextCircleMove(std::string& line, const cEdCommand& cmd)
{
    // A circle reuses the move record differently: m_nAngle is the start angle and m_nDistance the
    // end angle. Setting 1 is the one with a speed and an estimated time, where MoveTimePart
    // expects 2.
    const cEdMove* m = cmd.m_spMove.get();
    if (m && m->m_nSetting == 1)
        CmdTextEstimate(line, cmd, CmdTextCircleTime(m->m_nDistance, m->m_nAngle, m->m_nSpeed));
    else
        CmdTextTime(line, cmd, cmd.m_nTime);
    Head(line, cmd);
    if (!m)
        return;
    if (m->m_nSetting == 0)
        AppendFormat(line, F(" 時%d"), cmd.m_nTime);
    else if (m->m_nSetting == 1)
        AppendFormat(line, F(" 速%d"), m->m_nSpeed);
    // The angles are printed for every setting, even one that shows neither time nor speed.
    AppendFormat(line, F(" 角%d～%d"), m->m_nAngle, m->m_nDistance);
}

void CmdTextChargeMove(std::string& line, const cEdCommand& cmd)
{
    MoveLine(line, cmd, false, false);
}

void CmdTextHomingMove(std::string& line, const cEdCommand& cmd)
{
    MoveLine(line, cmd, false, false);
}

void CmdTextAvoidMove(std::string& line, const cEdCommand& cmd)
{
    MoveLine(line, cmd, true, true);
}

void CmdTextMoveDisable(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
}

void CmdTextDirection(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    AppendFormat(line, " %s", Label(g_strFacing, P(cmd, 0)));
}

void CmdTextJump(std::string& line, const cEdCommand& cmd)
{
    // The time is never a number here, and only the mark for a parallel command can change it.
    CmdTextUnknown(line, cmd);
    Head(line, cmd);
    const long long type = P(cmd, 0);
    // Types 0 and 1 have one height, in parameter 2. Type 2 is a range that starts at parameter 4
    // and ends at parameter 2, so 4 and 7 in them give "高さ4～7".
    if (type == 0 || type == 1)
        AppendFormat(line, F(" 高さ%d"), PI(cmd, 2));
    else if (type == 2)
        AppendFormat(line, F(" 高さ%d～%d"), PI(cmd, 4), PI(cmd, 2));
}

void CmdTextShot(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    const cEdShot* s = cmd.m_spShot.get();
    if (!s)
        return;
    // The number in brackets is the clone count, printed even when it is 0.
    AppendFormat(line, F(" %s 数%d(%d)"), Label(g_strFormation, s->m_nFormation), s->m_nCount, s->m_nClones);
    AppendFormat(line, " %s", Label(g_strDirection, s->m_nDir));
    if (s->m_nAngle != 0)
        AppendFormat(line, "%d", s->m_nAngle);
    AppendFormat(line, F(" 速%d 威%d %s"), s->m_nSpeed, s->m_nPower, Label(g_strShotMove, s->m_nMoveType));
}

void CmdTextSword(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    // For a sword, m_nMoveType is an index into the database's sword types, not the movement label
    // that CmdTextShot looks up with it.
    if (const cEdShot* s = cmd.m_spShot.get())
        AppendFormat(line, F(" %s 威%d"), NameAt(Database.m_SwordType, s->m_nMoveType), s->m_nPower);
}

void CmdTextBlockSummon(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    const cEdShot* s = cmd.m_spShot.get();
    if (!s)
        return;
    // Modes 0 and 2 name a block from the chosen palette. Mode 1 erases, so its summon index is
    // not shown.
    if (s->m_nBlockMode == 0 || s->m_nBlockMode == 2)
        Quoted(line, s->m_nSummonIndex,
               PaletteName(s->m_nSummonPalette, CommonPalette.m_Block, Stage.m_PltBlock, s->m_nSummonIndex));
    else if (s->m_nBlockMode == 1)
        line += J(" ブロックを消す");
}

void CmdTextCharaSummon(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    if (const cEdShot* s = cmd.m_spShot.get())
        Quoted(line, s->m_nSummonIndex,
               PaletteName(s->m_nSummonPalette, CommonPalette.m_Chara, Stage.m_PltChara, s->m_nSummonIndex));
}

void CmdTextItemSummon(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    if (const cEdShot* s = cmd.m_spShot.get())
        Quoted(line, s->m_nSummonIndex,
               PaletteName(s->m_nSummonPalette, CommonPalette.m_Item, Stage.m_PltItem, s->m_nSummonIndex));
}

void CmdTextFlow(std::string& line, const cEdCommand& cmd)
{
    // The time is a fixed 0, not the stored one, as in the other summaries that pass 0.
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s %s", Label(g_strFlowOperation, P(cmd, 0)), Label(g_strFlowTarget, P(cmd, 1)));
    // Only target 2 refers to a flow by its ID, so parameter 2 is ignored for the others.
    if (P(cmd, 1) == 2)
        AppendFormat(line, "(%s)", Label(g_strFlowID, P(cmd, 2)));
}

void CmdTextStageClear(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
}

void CmdTextGameWait(std::string& line, const cEdCommand& cmd)
{
    // The length of the wait is parameter 0, not the command's stored time.
    NumberHead(line, cmd, P(cmd, 0));
}

void CmdTextMessage(std::string& line, const cEdCommand& cmd)
{
    // Parameter 6 is the display mode, and parameter 7 is the time used in mode 2.
    ShownTimePart(line, cmd, P(cmd, 6), P(cmd, 7));
    Head(line, cmd);
    AppendFormat(line, " %s", cmd.m_strText.c_str());
}

void CmdTextWarp(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    const cEdMove* m = cmd.m_spMove.get();
    if (!m)
        return;
    // The direction mode has its own meaning here: 0 and 1 use direction and distance, 2 a target
    // point. In DirectionPart the target point is mode 1.
    AppendFormat(line, " %s", Label(g_strWarpDirMode, m->m_nDirMode));
    if (m->m_nDirMode == 0 || m->m_nDirMode == 1)
        AppendFormat(line, F(" %s 距%d"), Label(g_strDirection, m->m_nDir), m->m_nDistance);
    else if (m->m_nDirMode == 2)
        AppendFormat(line, " %s (%d,%d)", Label(g_strWarpTargetType, m->m_nTargetType), m->m_nTargetX,
                     m->m_nTargetY);
}

void CmdTextTarget(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s", Label(g_strTargetKind, P(cmd, 0)));
}

void CmdTextStatus(std::string& line, const cEdCommand& cmd)
{
    // The pieces form one sentence: subject, operator, operand. The percent sign must come last to
    // touch the operand, as in " 50%".
    NumberHead(line, cmd, 0);
    StatusSubject(line, cmd);
    AppendFormat(line, " %s", CalcOpText(P(cmd, 5)));
    StatusOperand(line, cmd);
    if (P(cmd, 14) != 0)
        line += "%";
}

void CmdTextStatus2(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    const long long owner = P(cmd, 0);
    const long long state = P(cmd, 1);
    if (owner == 0 || owner == 1) {
        const bool inTable = state >= 0 && state < static_cast<long long>(std::size(g_CharaState));
        // An empty record replaces a state outside the table, so the name and the choice both
        // print as "" and the rest of the sentence stays. The static keeps the reference below
        // valid.
        static const STATEINFO kNone;
        const STATEINFO& info = inTable ? g_CharaState[state] : kNone;
        // The size's choices start at its value 1 ("しない").
        const long long choice = state == 5 ? P(cmd, 2) - 1 : P(cmd, 2);
        AppendFormat(line, F(" %s の %s を"), Label(g_strSubjectSelfSys, owner), info.strName.c_str());
        AppendFormat(line, F(" %s にする"), Choice(info, choice));
    } else if (owner == 2) {
        const bool inTable = state >= 0 && state < static_cast<long long>(std::size(g_ScrollState));
        static const STATEINFO kNone;
        const STATEINFO& info = inTable ? g_ScrollState[state] : kNone;
        AppendFormat(line, F(" %s を %s にする"), info.strName.c_str(), Choice(info, P(cmd, 2)));
    }
}

void CmdTextGetItem(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, cmd.m_nTime);
    // Parameter 0 is the palette and parameter 1 the item in it. The index is passed twice, once
    // as the printed number and once for the name lookup.
    Quoted(line, P(cmd, 1), PaletteName(P(cmd, 0), CommonPalette.m_Item, Stage.m_PltItem, P(cmd, 1)));
}

void CmdTextGraphic(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
}

void CmdTextAnimeSet(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s", NameAt(Database.m_AnimeSet, P(cmd, 0)));
}

void CmdTextAnime(std::string& line, const cEdCommand& cmd)
{
    // The time is the sum of the animation's pattern times, capped at 9999 after each addition:
    // 9990 plus 20 gives 9999. An index outside the table leaves 0 and an empty name.
    const long long index = P(cmd, 0);
    long long time = 0;
    if (index >= 0 && index < static_cast<long long>(Database.m_Anime.size()))
        for (const cEdAnimePattern& pattern : Database.m_Anime[static_cast<size_t>(index)].m_Pattern)
            time = std::min<long long>(time + pattern.m_nTime, 9999);
    NumberHead(line, cmd, time);
    AppendFormat(line, " %s", NameAt(Database.m_Anime, index));
}

void CmdTextEffect(std::string& line, const cEdCommand& cmd)
{
    const long long index = P(cmd, 0);
    // Effect 0 means erase, so it is handled before the table is read and record 0 is never shown.
    if (index == 0) {
        EraseHead(line, cmd);
        line += J(" エフェクトの消去");
        return;
    }
    long long time = 0;
    // The frame times are summed without the cap that CmdTextAnime applies.
    if (index > 0 && index < static_cast<long long>(Database.m_Effect.size()))
        for (const cEdEffectFrame& frame : Database.m_Effect[static_cast<size_t>(index)].m_Frame)
            time += frame.m_nTime;
    NumberHead(line, cmd, time);
    AppendFormat(line, " %s", NameAt(Database.m_Effect, index));
}

void CmdTextCharaEffect(std::string& line, const cEdCommand& cmd)
{
    TypedEffectLine(line, cmd, Database.m_CharaEffect);
}

void CmdTextScrEffect(std::string& line, const cEdCommand& cmd)
{
    TypedEffectLine(line, cmd, Database.m_ScrEffect);
}

void CmdTextPicture(std::string& line, const cEdCommand& cmd)
{
    const long long index = P(cmd, 0);
    if (index == 0) {
        EraseHead(line, cmd);
        line += J(" ピクチャーの消去");
        return;
    }
    // Parameter 8 is the display mode and 9 the time, the same pair a message keeps in 6 and 7.
    ShownTimePart(line, cmd, P(cmd, 8), P(cmd, 9));
    Head(line, cmd);
    AppendFormat(line, " %s", NameAt(Database.m_Picture, index));
}

void CmdTextScreenColor(std::string& line, const cEdCommand& cmd)
{
    const bool flashes = P(cmd, 6) != 0;
    // A flashing colour lasts its time once for each flash: a time of 10 with 3 flashes shows 30.
    // P makes this a 64-bit product.
    NumberHead(line, cmd, flashes ? P(cmd, 5) * P(cmd, 7) : P(cmd, 5));
    // When parameter 4 asks for the colour to be restored, the colour values have no meaning in
    // the line and are left out. The flash count below is shown in both cases.
    if (P(cmd, 4) != 0)
        line += J(" 元に戻す");
    else
        AppendFormat(line, " R%d G%d B%d %d%%", PI(cmd, 0), PI(cmd, 1), PI(cmd, 2), PI(cmd, 3));
    if (flashes)
        AppendFormat(line, F(" 瞬間表示 × %d"), PI(cmd, 7));
}

void CmdTextBackground(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    // The background number is printed as stored, with no name lookup or range test.
    AppendFormat(line, F(" %d番 を %s"), PI(cmd, 0), Label(g_strShowHide, P(cmd, 1)));
}

void CmdTextSound(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s", NameAt(Database.m_Sound, P(cmd, 0)));
}

void CmdTextBgm(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s", NameAt(Database.m_Bgm, P(cmd, 0)));
}

void CmdTextCode(std::string& line, const cEdCommand& cmd)
{
    NumberHead(line, cmd, 0);
    AppendFormat(line, " %s", cmd.m_strText.c_str());
}

void CmdTextItemFlow(std::string& line, const cEdCommand& cmd)
{
    // This function has no entry in g_apfnCharaCmdText, which holds character commands only.
    NumberHead(line, cmd, 0);
}

// The position is the command kind: entry 1 is the wait, entry 11 the shot. Inserting a function
// shifts every kind after it, so the order must follow the kind numbers. With too few entries the
// rest become null and print nothing, while too many do not compile.
const CMDTEXTPROC g_apfnCharaCmdText[kCharaCmdTextCount] = {
    nullptr,
    CmdTextWait,
    CmdTextLineMove,
    CmdTextTurnMove,
    CmdTextCircleMove,
    CmdTextChargeMove,
    CmdTextHomingMove,
    CmdTextAvoidMove,
    CmdTextMoveDisable,
    CmdTextDirection,
    CmdTextJump,
    CmdTextShot,
    CmdTextSword,
    CmdTextBlockSummon,
    CmdTextCharaSummon,
    CmdTextItemSummon,
    CmdTextFlow,
    CmdTextStageClear,
    CmdTextGameWait,
    CmdTextMessage,
    CmdTextWarp,
    CmdTextTarget,
    CmdTextStatus,
    CmdTextStatus2,
    CmdTextGetItem,
    CmdTextGraphic,
    CmdTextAnimeSet,
    CmdTextAnime,
    CmdTextEffect,
    CmdTextCharaEffect,
    CmdTextScrEffect,
    CmdTextPicture,
    CmdTextScreenColor,
    CmdTextBackground,
    CmdTextSound,
    CmdTextBgm,
    CmdTextCode,
};

void CommandSummary(std::string& line, const cEdCommand& cmd, const CMDTEXTPROC* table, int count)
{
    // The kind is tested against the count before the entry is read, so count must be the real
    // size of the table. When a test fails, line is left as the caller passed it.
    if (!table || cmd.m_nKind < 0 || cmd.m_nKind >= count || !table[cmd.m_nKind])
        return;
    table[cmd.m_nKind](line, cmd);
}
