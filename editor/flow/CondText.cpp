/*
 * Turns a stored condition into one display line. CondText writes the type's name and branches on
 * the type: simple types are written in place, while types 4 and 5 go to StatusCondText and
 * StateCondText, which build the subject and operand from smaller parts. Stored indices pass
 * through lookups that check the range, so a bad record shortens the line instead of reading past
 * a table. Object names depend on the windows registered in StageDoc at the time of the call, so
 * the same record can read differently from one window to another.
 */
#include "editor/flow/CondText.h"

#include "data/DataGlobals.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <iterator>

// Read by MakeObjectList only, where it has the effect of an open character window while no block
// window is open.
int g_bItemCommandEdited = 0;

namespace {

// The fixed pieces of a line are written in UTF-8 here; lines are CP932.
std::string J(const char* utf8)
{
    return SJ(utf8);
}

// N is deduced from the array, so a table can grow without a change here. Callers must handle
// null, which stands for a negative index as well as one past the end.
template <class T, std::size_t N>
const T* EntryAt(const T (&table)[N], long long index)
{
    return index >= 0 && index < static_cast<long long>(N) ? &table[index] : nullptr;
}

// Returns a reference into the list or to the shared empty label, so the list must outlive the use
// of the result.
const std::string& NameOf(const cVector<std::string>& list, long long index)
{
    return index >= 0 && index < static_cast<long long>(list.size()) ? list[static_cast<size_t>(index)]
                                                                     : g_strEmptyLabel;
}

const std::string& StatusName(const STATUSINFO* info)
{
    return info ? info->strName : g_strEmptyLabel;
}

// The subject or the operand when it is a status: "<object> の 「<chara var>」",
// "<object> の <status>" or "<system value>".
void StatusPart(std::string& s, const cVector<std::string>& objects, int object, int status, long long charaVar)
{
    // Objects 0 and 1 share the character status table and object 2 uses the system table without
    // an object name. For any other object nothing is added.
    if (object == 0 || object == 1) {
        s += " " + NameOf(objects, object) + " " + J("の") + " ";
        // Status 0 stands for a character variable. Those are numbered from 1 and the names from
        // 0, so charaVar 1 reads name 0.
        if (status == 0)
            s += J("「") + LabelAt(CharaVarName, charaVar - 1) + J("」");
        else
            s += StatusName(CharaStatusAt(status));
    } else if (object == 2) {
        s += " " + StatusName(SystemValueAt(status));
    }
}

void VarPart(std::string& s, int scope, long long n)
{
    // The scope is checked here because VarNoName takes every scope but 0 as a stage variable.
    if (scope == 0 || scope == 1)
        s += " " + J("「") + VarNoName(scope, n) + J("」");
}

// Writes subject, operand, percent sign and comparison in that order. Common variable 5 against
// the constant 10 gives " ： 「005 name」が 10 " and then the comparison's name.
void StatusCondText(std::string& s, const cEdCond& c, const cVector<std::string>& objects)
{
    s += " " + J("：");
    if (c.m_nLeftKind == 0) {
        // The particle after the subject is written only for objects that StatusPart knows, so an
        // unknown object leaves no stray particle behind.
        StatusPart(s, objects, c.m_nSubject, c.m_nItem, c.m_nVar);
        // A character variable is followed by a blank, as in " 「…」 が".
        if (c.m_nSubject == 0 || c.m_nSubject == 1 || c.m_nSubject == 2)
            s += " " + J("が");
    } else if (c.m_nLeftKind == 1 && (c.m_nLeftScope == 0 || c.m_nLeftScope == 1)) {
        VarPart(s, c.m_nLeftScope, c.m_nVar);
        s += J("が");
    }
    // The operand kinds are 0 constant, 1 random range, 2 status and 3 variable. Another kind
    // writes nothing, and the comparison still follows.
    switch (c.m_nRightKind) {
    case 0: AppendFormat(s, " %d", static_cast<int>(c.m_nValue)); break;
    case 1: s += " " + std::to_string(c.m_nRandMin) + J("～") + std::to_string(c.m_nRandMax); break;
    case 2: StatusPart(s, objects, c.m_nRightSubject, c.m_nRightItem, c.m_nRightVar); break;
    case 3: VarPart(s, c.m_nRightScope, c.m_nRightVar); break;
    default: break;
    }
    // Added straight after the operand whatever its kind, so a constant of 50 reads " 50%".
    if (c.m_bPercent)
        s += "%";
    s += " " + LabelAt(CompareName, c.m_nOp);
}

// m_nItem selects the state and m_nVar holds the chosen setting. The item must be looked up in the
// table of its subject: the same number means another state for the scroll (2) than for a
// character (0 or 1). An unknown state leaves both names empty.
void StateCondText(std::string& s, const cEdCond& c, const cVector<std::string>& objects)
{
    s += " " + J("：");
    if (c.m_nSubject == 0 || c.m_nSubject == 1) {
        const STATEINFO* state = CharaStateAt(c.m_nItem);
        s += " " + NameOf(objects, c.m_nSubject) + " " + J("の") + " " + (state ? state->strName : g_strEmptyLabel) +
             " " + J("が") + " " + (state ? StateChoiceName(*state, c.m_nVar) : g_strEmptyLabel);
    } else if (c.m_nSubject == 2) {
        const STATEINFO* state = ScrollStateAt(c.m_nItem);
        s += " " + (state ? state->strName : g_strEmptyLabel) + " " + J("が") + " " +
             (state ? StateChoiceName(*state, c.m_nVar) : g_strEmptyLabel);
    }
    s += " " + LabelAt(CompareName, c.m_nOp);
}

} // namespace

const std::string& CommonVarName(long long n)
{
    return n >= 0 && n < static_cast<long long>(GValInfo.size()) ? GValInfo[static_cast<size_t>(n)].m_strName
                                                                  : g_strEmptyLabel;
}

// The reference points into the open stage's list, so do not keep it across a change of that list.
const std::string& StageVarName(long long n)
{
    const cVector<cEdValInfo>& names = Stage.m_ValInfo;
    return n >= 0 && n < static_cast<long long>(names.size()) ? names[static_cast<size_t>(n)].m_strName
                                                               : g_strEmptyLabel;
}

std::string VarNoName(int scope, long long n)
{
    // The number is written even when the variable has no entry, so such a line still shows which
    // variable is meant.
    std::string no;
    IntToStr(no, static_cast<int>(n), 3);
    return no + " " + (scope == 0 ? CommonVarName(n) : StageVarName(n));
}

const std::string& StateChoiceName(const STATEINFO& state, long long value)
{
    // Choices are stored from position 0 while values start at nMin. With nMin 1, value 1 gives
    // choice 0, and value 0 gives position -1 and so an empty name.
    const long long pos = value - state.nMin;
    return pos >= 0 && pos < static_cast<long long>(state.vChoices.size()) ? state.vChoices[static_cast<size_t>(pos)]
                                                                           : g_strEmptyLabel;
}

const STATUSINFO* CharaStatusAt(long long index) { return EntryAt(g_CharaStatus, index); }
const STATUSINFO* SystemValueAt(long long index) { return EntryAt(g_SystemStatus, index); }
const STATEINFO* CharaStateAt(long long index) { return EntryAt(g_CharaState, index); }
const STATEINFO* ScrollStateAt(long long index) { return EntryAt(g_ScrollState, index); }

void MakeObjectList(cVector<std::string>& out, bool withSystem)
{
    out.clear();
    const std::string* table = nullptr;
    // An open block window rules out the self lists even when a character window is open or an
    // item command is being edited.
    const bool self = !StageDoc.m_lpBlockSheet && (StageDoc.m_lpCharaSheet || g_bItemCommandEdited);
    if (StageDoc.m_lpBlockSheet || StageDoc.m_lpCharaSheet || StageDoc.m_lpItemSheet)
        table = self ? (withSystem ? g_strSubjectSelfSys : g_strSubjectSelf)
                     : (withSystem ? g_strSubjectHeroSys : g_strSubjectHero);
    // The tables carry no length: the copy stops at the first empty string, so each table must end
    // with one. A null table, when no entry editor is open, leaves the list empty.
    for (const std::string* p = table; p && !p->empty(); ++p)
        out.push_back(*p);
}

void CondText(std::string& text, int, cEdCond* cond)
{
    text.clear();
    if (!cond)
        return;
    const cEdCond& c = *cond;
    // Written before the switch, so a type without a case still shows what CondTypeName gives for
    // it.
    text = CondTypeName(c.m_nType);
    switch (c.m_nType) {
    case 1:
    case 2:
        // Types 1 and 2 become scopes 0 and 1 by subtracting 1, which selects the common or the
        // stage variable names.
        text += " " + J("：") + " " + J("「") + VarNoName(c.m_nType - 1, c.m_nVar) + J("」") + " " + J("が") + " " +
                std::to_string(c.m_nValue) + " " + LabelAt(CompareName, c.m_nOp);
        break;
    case 3:
        text += " " + J("：") + " " + J("キャラ変数") + " " + J("「") + LabelAt(CharaVarName, c.m_nVar - 1) + J("」") +
                J("が") + " " + std::to_string(c.m_nValue) + " " + LabelAt(CompareName, c.m_nOp);
        break;
    case 4:
    case 5:
    case 6: {
        cVector<std::string> objects;
        // Built anew for each line because the open windows may have changed since the last one.
        // The system entry is asked for so that subject 2 of a type 6 condition finds a name.
        MakeObjectList(objects, true);
        if (c.m_nType == 4) {
            StatusCondText(text, c, objects);
        } else if (c.m_nType == 5) {
            StateCondText(text, c, objects);
        } else {
            text += " " + J("：") + " " + NameOf(objects, c.m_nSubject) + " " + J("が") + " " +
                    LabelAt(g_strSituation, c.m_nItem) + " " + LabelAt(IfNotName, c.m_nOp);
        }
        break;
    }
    case 7:
        text += " " + J("：") + " " + LabelAt(g_strDistanceAxis, c.m_nAxis) + " " + std::to_string(c.m_nValue) + " " +
                LabelAt(g_strDistanceOp, c.m_nOp);
        break;
    default: break;
    }
}
