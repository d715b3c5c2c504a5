// The editor's bound dialog controls. Each control moves one data member
// between the program and a dialog item: Load shows the member, Store
// writes what the item shows back. A page keeps each control with its
// descriptor in a cCtrlGroup, fills the descriptors with Set in its
// constructor, attaches the groups in its dialog initialisation (AddCtrls),
// then loads them; OK stores them.
#pragma once

#include "common/Ctrl.h"
#include "common/CtrlEdit.h"
#include "common/DibSurface.h"
#include "common/Dlg.h"
#include "common/Vector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

constexpr int CTRL_STATIC = 0;
constexpr int CTRL_SPIN = 9;
constexpr int CTRL_SLIDER = 10;


template <class C, class I>
struct cCtrlGroup {
    C m_Ctrl;
    I m_Info{};
};

// Registers every group's control with the dialog, in order.
template <class G>
void AddCtrls(cDlg* dlg, cVector<G>& groups)
{
    for (auto& g : groups) {
        g.m_Ctrl.Attach(dlg, g.m_Info);
        dlg->m_Ctrls.push_back(&g.m_Ctrl);
    }
}
template <class G>
void AddCtrl(cDlg* dlg, G& group)
{
    group.m_Ctrl.Attach(dlg, group.m_Info);
    dlg->m_Ctrls.push_back(&group.m_Ctrl);
}
// Attaches every group again to its descriptor, which the page pointed at
// another record, without registering it a second time; returns the number
// of groups.
template <class G>
int BindCtrls(cDlg* dlg, cVector<G>& groups)
{
    for (auto& g : groups)
        g.m_Ctrl.Attach(dlg, g.m_Info);
    return static_cast<int>(groups.size());
}
template <class G>
void BindCtrl(cDlg* dlg, G& group)
{
    group.m_Ctrl.Attach(dlg, group.m_Info);
}
// A page that asks for a control id it never registered has a programming
// fault: "コントロールID 【id】 が見つかりません！" goes to the report log and
// the editor is asked to close (SysRequestClose), as after a bad index.
void ReportUnknownCtrl(int id);
// The registered control with that id; null after ReportUnknownCtrl.
cCtrl* FindCtrl(cDlg* dlg, int id);
// Enables or disables control id (FindCtrl).
void EnableCtrl(cDlg* dlg, int id, bool enable);
// Shows or hides control id (FindCtrl); 0 when there is none.
int ShowCtrl(cDlg* dlg, int id, bool show);

// Deletes the object a pointer holds and clears the pointer.
template <class T>
void SafeDelete(T*& p)
{
    delete p;
    p = nullptr;
}

// Where a dialog made on demand is kept while it runs.
struct cDlgHolder {
    cDlg* m_lpDlg = nullptr;
};
inline void SafeDelete(cDlgHolder& holder)
{
    SafeDelete(holder.m_lpDlg);
}

// One entry of a page's button-to-dialog table.
struct BUTTON_DLG {
    uint16_t wButtonID = 0; // 0 in an empty entry
    uint16_t wDialogID = 0;
    cDlgHolder* lpHolder = nullptr;
    int nOption = 0;
    // A holder that still points to a dialog is cleared, the dialog is not
    // deleted (its owner does that).
    void Set(uint16_t button, uint16_t dialog, cDlgHolder* holder, int option)
    {
        wButtonID = button;
        wDialogID = dialog;
        lpHolder = holder;
        nOption = option;
        if (holder)
            holder->m_lpDlg = nullptr;
    }
};

// One entry of a page's command-handler table: the page runs the handler
// of the first entry whose IsCommand is 1.
struct CTRLHANDLER {
    int nType = 0;
    uint16_t wID = 0;
    std::function<void()> lpfnHandler;
    void Set(int type, uint16_t id, std::function<void()> handler)
    {
        nType = type;
        wID = id;
        lpfnHandler = std::move(handler);
    }
    // 1 when wParam is a change of the entry's control: a click of a
    // button or check box, EN_CHANGE of an edit, a selection change of a
    // combo box or record list.
    int IsCommand(uintptr_t wParam) const;
};

// --- Static texts and buttons -------------------------------------------------

struct CTRL_ID_INFO {
    int nID = 0;
    void Set(int id) { nID = id & 0xFFFF; }
};

class cCtrlStatic : public cCtrl {
public:
    cCtrlStatic() : cCtrl(CTRL_STATIC) {}
    void Attach(cDlg* dlg, const CTRL_ID_INFO& info) { cCtrl::Attach(dlg, info.nID); }
};

class cCtrlButton : public cCtrl {
public:
    cCtrlButton() : cCtrl(CTRL_BUTTON) {}
    void Attach(cDlg* dlg, const CTRL_ID_INFO& info) { cCtrl::Attach(dlg, info.nID); }
};

// --- Text edits ---------------------------------------------------------------

// A one-line text edit of at most maxChars characters: counted as
// characters (a double-byte one counting one) when doubleByte is set, as
// bytes otherwise.
struct CTRL_EDITSTR_INFO : CTRLEDITDESC {
    void Set(int id, std::string* str, int maxChars, int doubleByte)
    {
        SetLine(id, maxChars, doubleByte);
        lpStr = str;
        lpShared = nullptr;
    }
    void Set(int id, cSharedString* str, int maxChars, int doubleByte)
    {
        SetLine(id, maxChars, doubleByte);
        lpStr = nullptr;
        lpShared = str;
    }
    void SetLine(int id, int maxChars, int doubleByte)
    {
        nID = id & 0xFFFF;
        nLimit = maxChars + 1;
        nCols = doubleByte ? maxChars : 0;
        nLines = 1;
        bCountChars = doubleByte;
    }
    // A multi-line text of `lines` lines of charsPerLine characters, 4096
    // characters at most.
    void SetMulti(int id, std::string* str, int doubleByte, int charsPerLine, int lines)
    {
        nID = id & 0xFFFF;
        lpStr = str;
        lpShared = nullptr;
        nLimit = 0;
        nCols = charsPerLine;
        nLines = lines;
        bCountChars = doubleByte;
    }
};

// --- Bitmap views ----------------------------------------------------------------

// A view the page draws into: m_Back is an off-screen surface of the view's
// size (24 bits unless the descriptor asks for 32, which the window takes
// without converting its pixels); the page puts it on the view's window
// when it has drawn.
struct CTRL_BITMAP_INFO {
    int nID = 0;
    int nWidth = 0; // 0 x 0: the dialog item's own size
    int nHeight = 0;
    int nBits = 24; // 24 or 32
    void Set(int id, int width, int height)
    {
        nID = id & 0xFFFF;
        nWidth = width;
        nHeight = height;
    }
};

class cCtrlBitmap : public cCtrl {
public:
    cCtrlBitmap() : cCtrl(CTRL_BITMAP) {}
    // The surface is the view's own: a copy or an assigned view has none
    // (or keeps its own) until it is attached.
    cCtrlBitmap(const cCtrlBitmap& other) : cCtrl(other) {}
    cCtrlBitmap& operator=(const cCtrlBitmap& other)
    {
        cCtrl::operator=(other);
        return *this;
    }
    // Binds the view, sizes its window to the descriptor's size when one is
    // given, and makes a surface of the view's size (a second attach
    // replaces it).
    void Attach(cDlg* dlg, const CTRL_BITMAP_INFO& info);
    // False for a view without a window: its users skip it.
    bool HasWindow() const { return cNativeWnd::IsLiveWnd(m_hWnd); }
    // Shows the surface on the view's window.
    void Present();
    // Moves and sizes the view's window, keeping its surface the view's size.
    void Place(int x, int y, int width, int height);

    cDibSurface m_Back;

private:
    int m_nBits = 24;
};

// --- Check boxes: 0 unchecked, 1 checked, 2 partly checked ---------------------

template <class T>
struct CTRL_CHECK_INFO {
    int nID = 0;
    T* lpValue = nullptr;
    void Set(int id, T* value)
    {
        nID = id & 0xFFFF;
        lpValue = value;
    }
};

template <class T>
class cCtrlCheck : public cCtrl {
public:
    cCtrlCheck() : cCtrl(CTRL_CHECK) {}
    void Attach(cDlg* dlg, const CTRL_CHECK_INFO<T>& info)
    {
        cCtrl::Attach(dlg, info.nID);
        m_lpValue = info.lpValue;
    }
    void Load() override
    {
        if (m_lpValue && cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->SetCurSel(static_cast<int>(*m_lpValue));
    }
    void Store() override
    {
        if (m_lpValue && cNativeWnd::IsLiveWnd(m_hWnd))
            *m_lpValue = static_cast<T>(GetCheck());
    }
    int GetCheck() const { return cNativeWnd::IsLiveWnd(m_hWnd) ? m_hWnd->GetCurSel() : 0; }
    void SetCheck(T state)
    {
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->SetCurSel(static_cast<int>(state));
    }

    T* m_lpValue = nullptr;
};

// --- Combo boxes ----------------------------------------------------------------

template <class T>
struct CTRL_COMBO_INFO {
    int nID = 0;
    T* lpValue = nullptr;
    const std::string* lpTable = nullptr;    // ended by an empty string
    cVector<std::string>* lpList = nullptr;
    int nMin = 0;
    cVector<T>* lpConv = nullptr;
    void Set(int id, T* value, const std::string* table, int min, cVector<T>* conv = nullptr)
    {
        nID = id & 0xFFFF;
        lpValue = value;
        lpTable = table;
        lpList = nullptr;
        nMin = min;
        lpConv = conv;
    }
};

// Shown only when the editor's debug flag is set.
void ComboDebugBox(const char* text);

// Item position <-> stored value: position + minimum, or the conversion
// table's entry. No selection maps to minimum - 1.
template <class T>
class cCtrlCombo : public cCtrl {
public:
    cCtrlCombo() : cCtrl(CTRL_COMBO) {}

    void Attach(cDlg* dlg, const CTRL_COMBO_INFO<T>& info)
    {
        cCtrl::Attach(dlg, info.nID);
        m_lpValue = info.lpValue;
        if (info.lpTable)
            SetTable(info.lpTable);
        else if (info.lpList)
            SetList(info.lpList);
        m_nMin = info.nMin;
        m_lpConv = info.lpConv;
    }
    void Load() override
    {
        m_bPicked = false;
        if (m_lpValue)
            SetData(*m_lpValue);
    }
    // A box that shows nothing and that the user has not touched since Load
    // keeps its value: the list may simply not show what is stored.
    void Store() override
    {
        if (!m_lpValue)
            return;
        if (CurSel() < 0 && !m_bPicked)
            return;
        *m_lpValue = GetData();
    }
    void OnChange() override { m_bPicked = true; }

    T GetData() const { return PosToData(CurSel()); }
    void SetData(T value)
    {
        if (!cNativeWnd::IsLiveWnd(m_hWnd))
            return;
        int pos = DataToPos(value);
        m_hWnd->SetCurSel(pos < 0 || pos >= m_hWnd->GetItemCount() ? -1 : pos);
    }
    int DataToPos(T value) const
    {
        if (m_lpConv) {
            for (size_t i = 0; i < m_lpConv->size(); ++i)
                if ((*m_lpConv)[i] == value)
                    return static_cast<int>(i);
            return -1;
        }
        return static_cast<int>(value) - m_nMin;
    }
    T PosToData(int pos) const
    {
        if (pos < 0)
            return static_cast<T>(m_nMin - 1);
        if (m_lpConv) {
            if (static_cast<size_t>(pos) >= m_lpConv->size()) {
                ComboDebugBox("コンボボックスのPosToDataに失敗！");
                return static_cast<T>(-1);
            }
            return (*m_lpConv)[pos];
        }
        return static_cast<T>(pos + m_nMin);
    }
    void SetTable(const std::string* table)
    {
        m_lpTable = table;
        m_lpList = nullptr;
        Refill();
    }
    void SetList(cVector<std::string>* list)
    {
        m_lpList = list;
        m_lpTable = nullptr;
        Refill();
    }
    // Moves the lower bound: a bound value below it is raised to it, and
    // the items are filled again with the selected position kept unless it
    // falls outside them.
    void SetMin(int min)
    {
        if (m_lpConv) {
            ComboDebugBox("SetMin Err 変換テーブルポインタには未対応です");
            return;
        }
        m_nMin = min;
        if (m_lpValue && static_cast<int>(*m_lpValue) < min)
            *m_lpValue = static_cast<T>(min);
        Refill();
    }
    void Adjust()
    {
        if (m_lpConv) {
            ComboDebugBox("Adjust Err 変換テーブルポインタには未対応です");
            return;
        }
        T last = static_cast<T>(m_nMin + ItemCount() - 1);
        T v = GetData();
        if (v < static_cast<T>(m_nMin))
            SetData(static_cast<T>(m_nMin));
        else if (v > last)
            SetData(last);
    }

    T* m_lpValue = nullptr;
    const std::string* m_lpTable = nullptr;
    cVector<std::string>* m_lpList = nullptr;
    int m_nMin = 0;
    cVector<T>* m_lpConv = nullptr;

private:
    int CurSel() const { return cNativeWnd::IsLiveWnd(m_hWnd) ? m_hWnd->GetCurSel() : -1; }
    int ItemCount() const
    {
        int n = 0;
        if (m_lpTable)
            while (!m_lpTable[n].empty())
                ++n;
        if (m_lpList)
            n = static_cast<int>(m_lpList->size());
        return n;
    }
    void Refill()
    {
        if (!cNativeWnd::IsLiveWnd(m_hWnd))
            return;
        T keep = GetData();
        m_hWnd->ResetContent();
        if (m_lpTable)
            for (int i = 0; !m_lpTable[i].empty(); ++i)
                m_hWnd->AddItem(m_lpTable[i]);
        if (m_lpList)
            for (const std::string& s : *m_lpList)
                m_hWnd->AddItem(s);
        SetData(keep);
        Adjust();
    }
    bool m_bPicked = false;
};

// --- Numeric edits and their spin buttons -----------------------------------------

// Value type codes and their limits.
template <class T> constexpr int GetTypeCode() { return -1; }
template <> constexpr int GetTypeCode<char>() { return 0; }
template <> constexpr int GetTypeCode<unsigned char>() { return 1; }
template <> constexpr int GetTypeCode<short>() { return 2; }
template <> constexpr int GetTypeCode<unsigned short>() { return 3; }
template <> constexpr int GetTypeCode<int>() { return 4; }
template <> constexpr int GetTypeCode<unsigned int>() { return 5; }
template <> constexpr int GetTypeCode<float>() { return 6; }
template <> constexpr int GetTypeCode<double>() { return 7; }

template <class T>
T GetTypeMax()
{
    if constexpr (std::is_integral_v<T> && sizeof(T) <= 4 && !(std::is_same_v<T, unsigned int>))
        return std::numeric_limits<T>::max();
    return static_cast<T>(-1);
}
template <class T>
T GetTypeMin()
{
    if constexpr (std::is_same_v<T, unsigned int>)
        return 0;
    if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return std::numeric_limits<T>::lowest();
    return static_cast<T>(-1);
}

template <class T>
struct CTRL_EDITVAL_INFO {
    uint16_t nID = 0;
    T* lpValue = nullptr;
    T nMin{};
    T nMax{};
    uint16_t nSpinID = 0;
    T nStep{};
    void Set(int id, T* value, T min, T max, int spinID, T step)
    {
        nID = static_cast<uint16_t>(id);
        lpValue = value;
        nMin = min;
        nMax = max;
        nSpinID = static_cast<uint16_t>(spinID);
        nStep = step;
    }
};

// The up-down button beside a numeric edit; the edit handles its notices.
template <class T>
struct CTRL_SPIN_INFO {
    int nID = 0;
    HWND hBuddy = nullptr;
    T* lpValue = nullptr;
    T nStep{};
    T nMin{};
    T nMax{};
    int bNegative = 0;
    void Set(int id, HWND buddy, T* value, T step, T min, T max, int negative)
    {
        nID = id & 0xFFFF;
        hBuddy = buddy;
        lpValue = value;
        nStep = step;
        nMin = min;
        nMax = max;
        bNegative = negative;
    }
};

// The spin's window range counts steps from the edit's minimum (the edit
// sets it, and the position whenever it shows a value), so the arrows stop
// at the ends of the edit's range whatever the step.
class cCtrlSpin : public cCtrl {
public:
    cCtrlSpin() : cCtrl(CTRL_SPIN) {}
    template <class T>
    void Attach(cDlg* dlg, const CTRL_SPIN_INFO<T>& info)
    {
        cCtrl::Attach(dlg, info.nID);
        m_hBuddy = info.hBuddy;
        m_bNegative = info.bNegative;
    }
    void SetRange(int lo, int hi)
    {
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->SetScrollRange(SB_CTL, lo, hi, true);
    }
    void SetPos(int pos)
    {
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            m_hWnd->SetScrollPos(SB_CTL, pos, true);
    }
    HWND m_hBuddy = nullptr;
    int m_bNegative = 0;
};

// Characters a numeric edit lets through: digits, '-', '.' and the control
// characters 1 .. 39.
bool EditValPassesChar(unsigned ch);
// The ASCII form of a committed composition: full-width digits, minus and
// point become "0".."9", "-", "."; every other character is dropped.
std::string EditValImeChars(const std::string& cp932);
// The edit text cleaned: double-byte characters and everything but digits,
// a leading minus and points removed.
std::string EditValClean(const std::string& cp932);
// Integer reading of a cleaned text, saturated at the 64-bit limits.
long long EditValParseInt(const std::string& cleaned);
// Locale-independent reading and printing of floating-point texts.
double EditValParseDouble(const std::string& cleaned);
std::string EditValFormat(double value, int decimals);

class cCtrlEditValBase : public cCtrl {
public:
    cCtrlEditValBase() : cCtrl(CTRL_EDITVAL) {}
    ~cCtrlEditValBase() override;
    int m_nEditKind = 0;

protected:
    // Installs the character filter on the edit once.
    void Subclass();
    intptr_t EditProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    intptr_t CallOld(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam);
    void WriteText(const std::string& text);

    CTRLSUBCLASS m_Subclass;
};

template <class T>
class cCtrlEditVal : public cCtrlEditValBase {
public:
    static constexpr bool kFloat = std::is_floating_point_v<T>;

    void Attach(cDlg* dlg, const CTRL_EDITVAL_INFO<T>& info)
    {
        m_nEditKind = 1;
        cCtrl::Attach(dlg, info.nID);
        m_lpValue = info.lpValue;
        m_Min = info.nMin;
        m_Max = info.nMax;
        m_Step = info.nStep;
        m_nDecimals = kFloat ? GetDecimalNumOf(static_cast<double>(m_Step)) : 0;
        if (info.nSpinID) {
            CTRL_SPIN_INFO<T> s;
            s.Set(info.nSpinID, m_hWnd, m_lpValue, m_Step, m_Min, m_Max, m_Min < 0);
            m_Spin.Attach(dlg, s);
        }
        m_nTypeCode = GetTypeCode<T>();
        m_bFloat = m_nTypeCode == 6 || m_nTypeCode == 7;
        Subclass();
        ShowStored();
    }
    void Enable(bool enable) override
    {
        cCtrl::Enable(enable);
        if (cNativeWnd::IsLiveWnd(m_Spin.m_hWnd))
            m_Spin.Enable(enable);
    }
    void Load() override { ShowStored(); }
    // With m_bKeepUntouched, a stored value outside the range shows clamped
    // yet goes back as it was while its text stands untouched: the range
    // binds what the author enters, and opening and closing a record changes
    // nothing. Without it the clamped value is stored.
    void Store() override
    {
        if (!m_lpValue)
            return;
        if (m_bHeld && cNativeWnd::IsLiveWnd(m_hWnd) && m_hWnd->GetText() == m_strHeldText)
            *m_lpValue = m_Held;
        else
            *m_lpValue = GetValue();
    }
    void OnChange() override
    {
        if (m_bChanging || !cNativeWnd::IsLiveWnd(m_hWnd))
            return;
        m_bChanging = 1;
        // Typing over a held out-of-range value makes it the author's.
        if (m_bHeld && m_hWnd->GetText() != m_strHeldText)
            m_bHeld = false;
        int s = 0, e = 0;
        m_hWnd->GetSel(s, e);
        T v = GetValue();
        if (!m_bKeepEmpty)
            ShowValue(v, false);
        m_hWnd->SetSel(s, e);
        m_bChanging = 0;
    }
    int OnNotify(uintptr_t wParam, intptr_t lParam) override
    {
        const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
        if (!nm || !m_Spin.m_nID || LOWORD(wParam) != m_Spin.m_nID || nm->hdr.code != UDN_DELTAPOS)
            return 0;
        long double v = static_cast<long double>(GetValue()) +
                        static_cast<long double>(m_Step) * static_cast<long double>(nm->iDelta);
        if (v < static_cast<long double>(m_Min))
            v = static_cast<long double>(m_Min);
        if (v > static_cast<long double>(m_Max))
            v = static_cast<long double>(m_Max);
        SetValue(static_cast<T>(v));
        return 1;
    }
    void OnKillFocus() override
    {
        if (m_bChanging)
            return;
        m_bChanging = 1;
        T v = GetValue();
        if (m_bKeepEmpty)
            v = Floor();
        SetValue(v);
        m_bChanging = 0;
    }
    // Shows value with the full decimals; a half-typed entry is dropped.
    void SetValue(T value)
    {
        m_bHeld = false;
        m_bKeepEmpty = 0;
        m_strPending.clear();
        ShowValue(value, true);
    }
    // The shown text is not rewritten; the spin's arrows follow the range.
    void SetRange(T min, T max)
    {
        m_Min = min;
        m_Max = max;
        m_Spin.m_bNegative = min < 0;
        UpdateSpin(m_Shown);
    }
    T GetValue()
    {
        std::string text = cNativeWnd::IsLiveWnd(m_hWnd) ? m_hWnd->GetText() : std::string();
        if (text.size() > 1024)
            text.resize(1024);
        if (text.empty()) {
            m_strPending.clear();
            m_bKeepEmpty = 1;
            return Floor();
        }
        std::string clean = EditValClean(text);
        T value{};
        if constexpr (kFloat) {
            double d = EditValParseDouble(clean);
            value = static_cast<T>(EditValParseDouble(EditValFormat(d, m_nDecimals)));
            m_strPending = clean;
        } else {
            long long n = EditValParseInt(clean);
            m_strPending.clear();
            if (clean == "-")
                m_strPending = "-";
            else if (!clean.empty() && clean[0] == '-' && n == 0)
                m_strPending = "-0";
            if (n > static_cast<long long>(GetTypeMax<T>())) {
                n = static_cast<long long>(GetTypeMax<T>());
                m_strPending.clear();
            } else if (n < static_cast<long long>(GetTypeMin<T>())) {
                n = static_cast<long long>(GetTypeMin<T>());
                m_strPending.clear();
            }
            value = static_cast<T>(n);
        }
        if (clean.empty()) {
            m_bKeepEmpty = 1;
            return Floor();
        }
        m_bKeepEmpty = 0;
        return value;
    }
    void ShowValue(T value, bool forced)
    {
        bool clamped = false;
        if (value < m_Min) {
            value = m_Min;
            clamped = true;
        } else if (value > m_Max) {
            value = m_Max;
            clamped = true;
        }
        m_Shown = value;
        UpdateSpin(value);
        if (m_bKeepEmpty)
            return;
        if constexpr (kFloat) {
            if (forced || clamped) {
                m_strPending.clear();
                WriteText(EditValFormat(static_cast<double>(value), m_nDecimals));
            } else if (!m_strPending.empty()) {
                WriteText(m_strPending);
            }
        } else {
            if (clamped)
                m_strPending.clear();
            WriteText(!m_strPending.empty() ? m_strPending : std::to_string(static_cast<long long>(value)));
        }
    }

    T* m_lpValue = nullptr;
    cCtrlSpin m_Spin;
    T m_Min{};
    T m_Max{};
    T m_Step{};
    int m_nTypeCode = -1;
    int m_bFloat = 0;
    int m_nDecimals = 0;
    int m_bKeepEmpty = 0;
    std::string m_strPending;
    bool m_bKeepUntouched = false;

private:
    void ShowStored()
    {
        m_bHeld = false;
        if (!m_lpValue)
            return;
        const T value = *m_lpValue;
        SetValue(value);
        if (m_bKeepUntouched && (value < m_Min || value > m_Max) && cNativeWnd::IsLiveWnd(m_hWnd)) {
            m_bHeld = true;
            m_Held = value;
            m_strHeldText = m_hWnd->GetText();
        }
    }
    T Floor() const { return m_Min > T{} ? m_Min : T{}; }
    bool m_bHeld = false; // the stored value is out of range and untouched
    T m_Held{};
    std::string m_strHeldText;
    // The spin's range is the number of steps from the minimum to the
    // maximum (at least 2, so a value strictly inside has a position of its
    // own); its position is 0 at the minimum, the last at the maximum.
    void UpdateSpin(T value)
    {
        if (!cNativeWnd::IsLiveWnd(m_Spin.m_hWnd))
            return;
        long double step = static_cast<long double>(m_Step);
        long double lo = static_cast<long double>(m_Min);
        long double span = static_cast<long double>(m_Max) - lo;
        long double v = static_cast<long double>(value);
        int last = 0, pos = 0;
        if (step > 0 && span > 0) {
            long double steps = std::ceil(span / step);
            last = steps >= static_cast<long double>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : std::max(2, static_cast<int>(steps));
            if (v >= static_cast<long double>(m_Max))
                pos = last;
            else if (v > lo)
                pos = static_cast<int>(std::clamp<long double>(std::floor((v - lo) / step + 0.5L), 1.0L,
                                                               static_cast<long double>(last - 1)));
        }
        m_Spin.SetRange(0, last);
        m_Spin.SetPos(pos);
    }
    T m_Shown{};
    static int GetDecimalNumOf(double step);
};

int EditValDecimals(double step);
template <class T>
int cCtrlEditVal<T>::GetDecimalNumOf(double step)
{
    return EditValDecimals(step);
}

// --- Sliders ------------------------------------------------------------------

struct CTRL_SLIDER_INFO {
    uint16_t nID = 0;
    int* lpValue = nullptr;
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;    // the step of a click beside the thumb
    int nTicFreq = 0; // distance between tick marks
    uint16_t nEditID = 0; // the edit that shows the position; 0: none
    void Set(int id, int* value, int min, int max, int page, int ticFreq, int editID)
    {
        nID = static_cast<uint16_t>(id);
        lpValue = value;
        nMin = min;
        nMax = max;
        nPage = page;
        nTicFreq = ticFreq;
        nEditID = static_cast<uint16_t>(editID);
    }
};

// A slider bound to an int, with an optional edit that shows its position.
// The edit is the slider's own, not registered with the dialog: every move
// of the slider shows in it at once; a value typed into it (when the
// template lets the user type there) is kept in the range and moves the
// slider. OK stores the slider's position.
class cCtrlSlider : public cCtrl {
public:
    cCtrlSlider() : cCtrl(CTRL_SLIDER) {}
    void Attach(cDlg* dlg, const CTRL_SLIDER_INFO& info);
    void SetPos(int pos);
    int GetPos() const;
    void Enable(bool enable) override;
    void Load() override;
    void Store() override;
    // A move of this slider shows in the edit; returns 0 so the other
    // controls hear of the scroll too.
    int OnScroll(uintptr_t wParam, intptr_t lParam) override;
    // The edit's text changed / the edit lost the focus.
    void OnChange() override;
    void OnKillFocus() override;

    int* m_lpData = nullptr;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPage = 0;
    int m_nTicFreq = 0;
    cCtrlEditVal<int> m_Edit;
};
