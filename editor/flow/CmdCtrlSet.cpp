/*
 * Collects a dialog's control descriptions and later answers questions about the live controls.
 * Each describing call appends a group to the vector for its control type and fills in the group's
 * m_Info. AddTo then hands the eight vectors to AddCtrls, so descriptions have to come first. The
 * Shown functions and SetCheck look a control up by id among the same groups. The free functions
 * at the end fill in what several command dialogs share.
 */
#include "editor/flow/CmdCtrlSet.h"

#include "data/EdDatabase.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

#include <algorithm>

void cCmdCtrlSet::Edit(int id, int16_t* value, int min, int max, int spin)
{
    vEdit16.emplace_back();
    // The bounds arrive as int and are narrowed to 16 bits, so they must lie in -32768 .. 32767;
    // 70000 would become 4464.
    vEdit16.back().m_Info.Set(id, value, static_cast<int16_t>(min), static_cast<int16_t>(max), spin, int16_t{1});
}

void cCmdCtrlSet::Edit(int id, int32_t* value, int min, int max, int spin)
{
    vEdit32.emplace_back();
    vEdit32.back().m_Info.Set(id, value, min, max, spin, 1);
}

void cCmdCtrlSet::Edit(int id, double* value, double min, double max, int spin, double step)
{
    vDouble.emplace_back();
    vDouble.back().m_Info.Set(id, value, min, max, spin, step);
}

void cCmdCtrlSet::Check(int id, int8_t* value)
{
    vCheck.emplace_back();
    vCheck.back().m_Info.Set(id, value);
}

void cCmdCtrlSet::Combo(int id, int8_t* value, const std::string* table)
{
    vCombo8.emplace_back();
    vCombo8.back().m_Info.Set(id, value, table, 0);
}

void cCmdCtrlSet::Combo(int id, int32_t* value, const std::string* table)
{
    vCombo32.emplace_back();
    vCombo32.back().m_Info.Set(id, value, table, 0);
}

void cCmdCtrlSet::List(int id, int16_t* value, cVector<std::string>* names)
{
    vList.emplace_back();
    vList.back().m_Info.Set(id, value, nullptr, 0);
    // Only the pointer is stored, so the names must outlive the set's use of them.
    vList.back().m_Info.lpList = names;
}

void cCmdCtrlSet::Static(int id)
{
    vStatic.emplace_back();
    vStatic.back().m_Info.Set(id);
}

void cCmdCtrlSet::AddTo(cDlg* dlg)
{
    // Registration follows the vectors, not the order of the describing calls: a check box
    // described first still comes after the edits.
    AddCtrls(dlg, vEdit16);
    AddCtrls(dlg, vEdit32);
    AddCtrls(dlg, vDouble);
    AddCtrls(dlg, vCheck);
    AddCtrls(dlg, vCombo8);
    AddCtrls(dlg, vCombo32);
    AddCtrls(dlg, vList);
    AddCtrls(dlg, vStatic);
}

namespace {

template <class G>
auto* Find(cVector<G>& groups, int id)
{
    // Only the low 16 bits of id take part in the comparison, and the first match wins.
    for (auto& g : groups)
        if (g.m_Ctrl.m_nID == (id & 0xFFFF))
            return &g.m_Ctrl;
    // groups[0] is an unevaluated decltype operand, so an empty vector is no problem; the cast
    // gives both returns the one pointer type that auto* needs.
    return static_cast<decltype(&groups[0].m_Ctrl)>(nullptr);
}

template <class C>
int Clamped(C& edit)
{
    // In an edit limited to 1 .. 9999, a value of 12000 is reported as 9999.
    return static_cast<int>(std::clamp(edit.GetValue(), edit.m_Min, edit.m_Max));
}

} // namespace

int cCmdCtrlSet::ShownEdit(int id, int fallback)
{
    // Double edits are not searched, so the id of one yields the fallback.
    if (auto* e = Find(vEdit16, id))
        return Clamped(*e);
    if (auto* e = Find(vEdit32, id))
        return Clamped(*e);
    return fallback;
}

int cCmdCtrlSet::ShownCheck(int id, int fallback)
{
    auto* c = Find(vCheck, id);
    return c ? c->GetCheck() : fallback;
}

int cCmdCtrlSet::ShownCombo(int id, int fallback)
{
    if (auto* c = Find(vCombo8, id))
        return c->GetData();
    if (auto* c = Find(vCombo32, id))
        return c->GetData();
    if (auto* c = Find(vList, id))
        return c->GetData();
    return fallback;
}

void cCmdCtrlSet::SetCheck(int id, int state)
{
    if (auto* c = Find(vCheck, id))
        c->SetCheck(static_cast<int8_t>(state));
}

void AddTimeControls(cCmdCtrlSet& set, cEdCommand& cmd)
{
    set.Check(IDC_MV_PARALLEL, &cmd.m_bParallel);
    set.Edit(IDC_MV_TIME, &cmd.m_nTime, 1, 9999, IDC_MV_TIME_SPIN);
    set.Edit(IDC_MV_TIME_CLONE, &cmd.m_nTimeClone, -500, 500, IDC_MV_TIME_CLONE_SPIN);
}

void MakeAnimeNameList(cVector<std::string>& out)
{
    MakeDataNameList(out, Database.m_Anime, SJ("なし").c_str(), 0, 2, 0);
}

void MakeSoundNameList(cVector<std::string>& out)
{
    MakeDataNameList(out, Database.m_Sound, SJ("なし").c_str(), 0, 2, 0);
}
