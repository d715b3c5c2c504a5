// Number and string texts shared by the editor's pages: digit counts,
// fixed-width numbers, the decimals a step needs, numbered name lists for
// combo boxes, index wrapping.
#pragma once

#include "common/Vector.h"
#include "editor/ui/Controls.h"

#include <cstdint>
#include <string>

class cCtrl;

int GetDigitNum(uint32_t value);
int GetDigitNum(int value);
int GetDigitNum(short value);

// The digits of |value|, zero-filled to width (a width below the digit
// count is ignored); without zeroFill the leading zeros but the last become
// spaces; a minus sign, or a plus sign when asked, goes in front.
void IntToStrEx(std::string& out, int value, int width, bool zeroFill, bool plusSign);
void IntToStrEx(std::string& out, short value, int width, bool zeroFill, bool plusSign);
inline void IntToStr(std::string& out, int value, int width) { IntToStrEx(out, value, width, true, false); }
inline void IntToStr(std::string& out, short value, int width) { IntToStrEx(out, value, width, true, false); }

// Decimals needed to show value (at most 10).
int GetDecimalNum(double value);
// Length up to the first zero byte; the string is cut there.
int StrLen(std::string& s);

// Appends the printf-style text to s; returns s.
std::string& AppendFormat(std::string& s, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// The control's text becomes "No.n".
void SetNoText(cCtrl* ctrl, int n);
// *value += delta, wrapped into min .. max; returns the new value.
int AddWrap(int* value, int delta, int min, int max);

// Numbered names of records 1 .. n-1 ("001 name"); record 0 is never listed.
template <class T>
void MakeNoNameList(cVector<std::string>& out, const cVector<T>& table)
{
    out.clear();
    for (size_t i = 1; i < table.size(); ++i) {
        std::string no;
        IntToStr(no, static_cast<int>(i), 3);
        out.push_back(no + " " + table[i].m_strName);
    }
}

// Numbered names of records start .. n-1; the first reads firstText alone
// when it is given.
template <class T>
void MakeDataNameList(cVector<std::string>& out, const cVector<T>& table, const char* firstText, int start,
                      int digits, int numberOffset)
{
    out.clear();
    for (size_t i = start < 0 ? 0 : start; i < table.size(); ++i) {
        if (static_cast<int>(i) == start && firstText) {
            out.push_back(firstText);
            continue;
        }
        std::string no;
        IntToStr(no, numberOffset + static_cast<int>(i), digits);
        out.push_back(no + " " + table[i].m_strName);
    }
}

// The combo box id of a page's combo groups takes the numbered names of
// table's records 1 .. n-1 (MakeNoNameList into out) as its items; an id
// that no group has is reported (ReportUnknownCtrl).
template <class G, class T>
void SetComboNameList(cVector<G>& combos, int id, cVector<std::string>& out, const cVector<T>& table)
{
    MakeNoNameList(out, table);
    for (auto& g : combos) {
        if (g.m_Ctrl.m_nID == (id & 0xFFFF)) {
            g.m_Ctrl.SetList(&out);
            return;
        }
    }
    ReportUnknownCtrl(id);
}

// Moves a data window by delta (-1 or +1) through the records 1 .. n-1 of
// its table, wrapping; record 0 is never shown. The page's edits are stored
// into the record shown first. The page gives its table (m_lpTable), its
// work copy (m_Work), SetData (rebinds its controls to a record),
// StoreControls, LoadControls and Draw; noCtrl, when given, shows "No.n".
template <class T, class Page>
void StepData(T** current, int* index, int delta, Page* page, cCtrl* noCtrl)
{
    cVector<T>& table = *page->m_lpTable;
    int n = static_cast<int>(table.size());
    if (n < 2)
        return;
    page->StoreControls();
    if (table.InRange(*index))
        table[*index] = page->m_Work;
    AddWrap(index, delta, 1, n - 1);
    *current = &table[*index];
    page->SetData(*current);
    page->LoadControls();
    if (noCtrl)
        SetNoText(noCtrl, *index);
    page->Draw();
}
