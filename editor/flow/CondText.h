// The one-line texts of conditions and the name lists they are made of.
//
// CondText is the line-text callback of every condition list: the kind's
// name, then what the condition tests, in CP932 like the records. Stored
// values come from files: an index outside its table or name list gives an
// empty name in its place and the rest of the line is written as usual.
//
// The object names (self or hero, target, system) depend on the entry
// editor that is open: MakeObjectList decides them. UI thread only.
#pragma once

#include "common/Vector.h"
#include "data/EdCond.h"
#include "data/LabelTables.h"

#include <string>

// Replaces text with the line of cond (index is not read).
void CondText(std::string& text, int index, cEdCond* cond);

// The object names of the open entry editor: the block data window's "主人公"
// lists, the character data window's "自分" lists, the item data window's
// "主人公" lists ("自分" while one of its commands is edited, see
// g_bItemCommandEdited); with the system entry after them when asked; empty
// while no entry editor is open. The block window decides when several are
// open, then the character window.
void MakeObjectList(cVector<std::string>& out, bool withSystem);
// Set by the item data window while one of its item commands is edited (the
// item command picker is open): the conditions there are the item's
// character's own.
extern int g_bItemCommandEdited;

// The name of common variable n / stage variable n of the open stage; "" for
// a number outside the list.
const std::string& CommonVarName(long long n);
const std::string& StageVarName(long long n);
// "nnn name" of a variable (the number zero-filled to three digits): scope
// 0 a common variable, 1 a stage variable; the name is "" outside the list.
std::string VarNoName(int scope, long long n);
// The choice that a state's value selects (value - the state's minimum);
// "" outside its choices.
const std::string& StateChoiceName(const STATEINFO& state, long long value);
// The entry of a table at a stored index, or null outside it.
const STATUSINFO* CharaStatusAt(long long index);
const STATUSINFO* SystemValueAt(long long index);
const STATEINFO* CharaStateAt(long long index);
const STATEINFO* ScrollStateAt(long long index);
