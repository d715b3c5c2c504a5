/*
 * Looks up and switches a dialog's controls by id, and holds the parts of the bitmap, numeric edit
 * and slider controls that need no template. What is typed into a numeric edit first passes a
 * window-procedure filter; the whole text is then cleaned, parsed and formatted by the EditVal
 * functions, which the edit template calls. A slider owns such an edit and keeps the two in step,
 * setting m_bChanging while it writes so that the notices it causes are not taken for user input.
 * Attach comes before other use of a control, since it binds the window and the data pointer.
 */
#include "editor/ui/Controls.h"

#include "common/Log.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/ThreadQueue.h"

#include <cstdio>

void ReportUnknownCtrl(int id)
{
    ReportLog("コントロールID 【%u】 が見つかりません！", static_cast<unsigned>(id & 0xFFFF));
    SysRequestClose();
}

cCtrl* FindCtrl(cDlg* dlg, int id)
{
    // A null dialog is reported like an unknown id. If an id was registered twice, the control
    // registered first is found.
    if (dlg)
        for (cCtrl* c : dlg->m_Ctrls)
            if (c->m_nID == (id & 0xFFFF))
                return c;
    ReportUnknownCtrl(id);
    return nullptr;
}

void EnableCtrl(cDlg* dlg, int id, bool enable)
{
    if (cCtrl* c = FindCtrl(dlg, id))
        c->Enable(enable);
}

int ShowCtrl(cDlg* dlg, int id, bool show)
{
    cCtrl* c = FindCtrl(dlg, id);
    if (!c)
        return 0;
    c->Show(show);
    return 1;
}

int CTRLHANDLER::IsCommand(uintptr_t wParam) const
{
    // The low word holds the control id and the high word the notice code: 0x030003EB is id 1003
    // with EN_CHANGE (0x0300), so an edit entry for 1003 answers 1.
    if (LOWORD(wParam) != wID)
        return 0;
    int code = HIWORD(wParam);
    switch (nType) {
    case CTRL_BUTTON:
    case CTRL_CHECK: return code == BN_CLICKED ? 1 : 0;
    case CTRL_EDITVAL:
    case CTRL_EDITSTR: return code == EN_CHANGE ? 1 : 0;
    case CTRL_COMBO:
    case CTRL_LIST: return code == CBN_SELCHANGE ? 1 : 0;
    default: return 0;
    }
}

void cCtrlBitmap::Attach(cDlg* dlg, const CTRL_BITMAP_INFO& info)
{
    cCtrl::Attach(dlg, info.nID);
    int w = info.nWidth;
    int h = info.nHeight;
    if (HasWindow()) {
        // Both sizes must be nonzero to count; otherwise the window's client size replaces both. A
        // view without a window still gets a surface if the descriptor gives a size.
        if (w && h) {
            m_hWnd->SetWindowPos(m_ptRelative.x, m_ptRelative.y, w, h);
            UpdatePos();
        } else {
            RECT rc = m_hWnd->GetClientRect();
            w = rc.Width();
            h = rc.Height();
        }
    }
    m_nBits = info.nBits == 32 ? 32 : 24;
    m_Back.Release();
    if (w > 0 && h > 0)
        m_Back.Create(w, h, m_nBits, 0);
}

void cCtrlBitmap::Place(int x, int y, int width, int height)
{
    if (!HasWindow() || width <= 0 || height <= 0)
        return;
    m_hWnd->SetWindowPos(x, y, width, height);
    UpdatePos();
    // A mere move keeps the drawn pixels. A new size drops them with the old surface, so the page
    // has to draw again before Present.
    if (m_Back.Width() != width || m_Back.Height() != height) {
        m_Back.Release();
        m_Back.Create(width, height, m_nBits, 0);
    }
}

void cCtrlBitmap::Present()
{
    if (HasWindow() && !m_Back.IsEmpty())
        m_hWnd->PutSurface(0, 0, m_Back.View());
}

void ComboDebugBox(const char* text)
{
    // Programming errors of a page's combo set-up: logged for the developer.
    ReportLog("%s", text);
}

bool EditValPassesChar(unsigned ch)
{
    // The range 1 to 39 lets editing keys such as backspace (8) through, but also space to
    // apostrophe (32 to 39); EditValClean removes those from the text later.
    return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9') || (ch >= 1 && ch <= 39);
}

// The gap from 0xA0 to 0xDF matters: CP932 keeps single-byte half-width katakana there, which must
// not swallow the byte after them.
static bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

std::string EditValImeChars(const std::string& cp932)
{
    std::string out;
    for (size_t i = 0; i < cp932.size(); ++i) {
        auto lead = static_cast<unsigned char>(cp932[i]);
        // A lead byte cut off from its trail at the end of the text is dropped here as well.
        if (!IsLead(lead) || i + 1 >= cp932.size())
            continue;
        auto trail = static_cast<unsigned char>(cp932[++i]);
        // Full-width digits are consecutive from 0x82 0x4F, so 0x82 0x53 gives 0x53 - 0x4F = 4,
        // the character "4".
        if (lead == 0x82 && trail >= 0x4F && trail <= 0x58)
            out += static_cast<char>('0' + (trail - 0x4F));
        else if (lead == 0x81 && trail == 0x7C)
            out += '-';
        else if (lead == 0x81 && trail == 0x44)
            out += '.';
    }
    return out;
}

// A minus counts only while nothing has been kept yet: "12-3" becomes "123", but "a-5" becomes
// "-5". Every point is kept, and the parsers stop where the number ends.
std::string EditValClean(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (IsLead(c) && i + 1 < text.size()) {
            ++i;
            continue;
        }
        if (c == '-') {
            if (out.empty())
                out += '-';
        } else if (c == '.' || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reads up to the first character that is not a digit, so "1.9" gives 1, while an empty text or a
// lone "-" gives 0.
long long EditValParseInt(const std::string& cleaned)
{
    size_t i = 0;
    bool negative = !cleaned.empty() && cleaned[0] == '-';
    if (negative)
        i = 1;
    // Saturates instead of wrapping: the type's limit then applies.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    long long v = 0;
    for (; i < cleaned.size() && cleaned[i] >= '0' && cleaned[i] <= '9'; ++i) {
        int d = cleaned[i] - '0';
        // The test runs before the multiplication because signed overflow is undefined. Saturating
        // at kMax also keeps the negation below in range.
        if (v > (kMax - d) / 10) {
            v = kMax;
            break;
        }
        v = v * 10 + d;
    }
    return negative ? -v : v;
}

double EditValParseDouble(const std::string& cleaned)
{
    double v = 0;
    const char* b = cleaned.data();
    const char* e = b + cleaned.size();
    // Text without a number, such as "-", leaves v at 0, and "1.2.3" reads as 1.2.
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range)
        v = (!cleaned.empty() && cleaned[0] == '-') ? -std::numeric_limits<double>::max()
                                                     : std::numeric_limits<double>::max();
    return v;
}

std::string EditValFormat(double value, int decimals)
{
    // Fixed notation of the largest double takes 309 digits, so the buffer also has room for a
    // sign, a point and many decimals. to_chars writes no terminating zero, hence the string built
    // up to r.ptr.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

int EditValDecimals(double step) { return GetDecimalNum(step); }

cCtrlEditValBase::~cCtrlEditValBase()
{
    // The installed procedure captures this, so it must come off a window that outlives the
    // control.
    if (cNativeWnd::IsLiveWnd(m_Subclass.hWnd)) {
        m_Subclass.hWnd->SetProc(m_Subclass.lpfnOldProc);
        m_Subclass.hWnd->RemoveProp("CTRL_EDITVAL_CLASS");
    }
}

void cCtrlEditValBase::Subclass()
{
    if (!cNativeWnd::IsLiveWnd(m_hWnd))
        return;
    // A page that rebinds the control to another record keeps the first
    // subclassing.
    if (m_Subclass.hWnd == m_hWnd)
        return;
    m_hWnd->SetProp("CTRL_EDITVAL_CLASS", this);
    m_Subclass.lpfnOldProc = m_hWnd->SetProc(
        [this](HWND h, uint32_t msg, uintptr_t wp, intptr_t lp) { return EditProc(h, msg, wp, lp); });
    m_Subclass.hWnd = m_hWnd;
}

intptr_t cCtrlEditValBase::CallOld(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    return m_Subclass.lpfnOldProc ? m_Subclass.lpfnOldProc(hwnd, msg, wParam, lParam) : hwnd->DefProc(msg, wParam, lParam);
}

intptr_t cCtrlEditValBase::EditProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    switch (msg) {
    case WM_CHAR:
        if (!EditValPassesChar(static_cast<unsigned>(wParam)))
            return 0;
        break;
    case WM_IME_COMPOSITION:
        // Here lParam points to a CP932 std::string with the committed text. Its usable characters
        // are sent on as single WM_CHAR messages, and returning 0 keeps the full-width text from
        // reaching the edit as well.
        if ((wParam & GCS_RESULTSTR) && lParam) {
            std::string text = *reinterpret_cast<const std::string*>(lParam);
            if (text.size() > 1024)
                text.resize(1024);
            for (char c : EditValImeChars(text))
                hwnd->Send(WM_CHAR, static_cast<unsigned char>(c), 0);
            return 0;
        }
        break;
    case WM_DESTROY: {
        // The old procedure is copied first and called directly, since the filter is already off
        // by then. Clearing hWnd tells the destructor that nothing is left to undo and lets
        // Subclass hook a later window.
        auto old = m_Subclass.lpfnOldProc;
        hwnd->SetProc(old);
        hwnd->RemoveProp("CTRL_EDITVAL_CLASS");
        m_Subclass.hWnd = nullptr;
        return old ? old(hwnd, msg, wParam, lParam) : hwnd->DefProc(msg, wParam, lParam);
    }
    default: break;
    }
    return CallOld(hwnd, msg, wParam, lParam);
}

void cCtrlEditValBase::WriteText(const std::string& text)
{
    // Equal text is not set again, so an entry that already has its final form is left
    // undisturbed.
    if (cNativeWnd::IsLiveWnd(m_hWnd) && m_hWnd->GetText() != text)
        m_hWnd->SetText(text);
}

void cCtrlSlider::Attach(cDlg* dlg, const CTRL_SLIDER_INFO& info)
{
    cCtrl::Attach(dlg, info.nID);
    m_lpData = info.lpValue;
    m_nMin = info.nMin;
    m_nMax = info.nMax;
    m_nPage = info.nPage;
    m_nTicFreq = info.nTicFreq;
    if (cNativeWnd::IsLiveWnd(m_hWnd)) {
        m_hWnd->SetScrollRange(SB_CTL, m_nMin, m_nMax, true);
        m_hWnd->SetScrollPage(SB_CTL, m_nPage, true);
        m_hWnd->SetTicFreq(m_nTicFreq);
        if (m_lpData)
            m_hWnd->SetScrollPos(SB_CTL, *m_lpData, true);
    }
    m_nBuddyID = info.nEditID;
    if (info.nEditID) {
        CTRL_EDITVAL_INFO<int> edit;
        edit.Set(info.nEditID, m_lpData, m_nMin, m_nMax, 0, 1);
        // Attaching the edit writes the bound value into it, and OnChange must not treat that as
        // typing.
        m_bChanging = 1;
        m_Edit.Attach(dlg, edit);
        m_bChanging = 0;
    }
    if (m_lpData)
        SetPos(*m_lpData);
}

void cCtrlSlider::SetPos(int pos)
{
    m_bChanging = 1;
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetScrollPos(SB_CTL, pos, true);
    // This also works for a slider without an edit, because m_Edit then has no window and writes
    // nothing. The edit clamps what it shows to its own range.
    m_Edit.SetValue(pos);
    m_bChanging = 0;
}

// The 0 given without a window is no real position, which is why Store checks the window before it
// uses this.
int cCtrlSlider::GetPos() const
{
    return cNativeWnd::IsLiveWnd(m_hWnd) ? m_hWnd->GetScrollInfo(SB_CTL).nPos : 0;
}

void cCtrlSlider::Enable(bool enable)
{
    cCtrl::Enable(enable);
    m_Edit.Enable(enable);
}

void cCtrlSlider::Load()
{
    if (m_lpData)
        SetPos(*m_lpData);
}

void cCtrlSlider::Store()
{
    // A slider without a window leaves the value as it was.
    if (m_lpData && cNativeWnd::IsLiveWnd(m_hWnd))
        *m_lpData = GetPos();
}

int cCtrlSlider::OnScroll(uintptr_t, intptr_t lParam)
{
    // A scroll of another control carries a different window in lParam and is ignored.
    if (lParam != reinterpret_cast<intptr_t>(m_hWnd) || !cNativeWnd::IsLiveWnd(m_hWnd))
        return 0;
    m_bChanging = 1;
    m_Edit.SetValue(GetPos());
    m_bChanging = 0;
    return 0;
}

void cCtrlSlider::OnChange()
{
    if (m_bChanging || !cNativeWnd::IsLiveWnd(m_Edit.m_hWnd))
        return;
    m_bChanging = 1;
    // The edit has its own m_bChanging, so the slider's flag does not block this call. It must
    // precede GetValue: with a range of 0 to 100, typing 250 is rewritten as "100" here, and
    // GetValue then reads 100.
    m_Edit.OnChange();
    int v = m_Edit.GetValue();
    // GetValue has just refreshed m_bKeepEmpty. While the field is empty the thumb stays put, so
    // clearing it to type a new number does not make the slider jump.
    if (!m_Edit.m_bKeepEmpty && cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetScrollPos(SB_CTL, v, true);
    m_bChanging = 0;
}

void cCtrlSlider::OnKillFocus()
{
    if (m_bChanging || !cNativeWnd::IsLiveWnd(m_Edit.m_hWnd))
        return;
    m_bChanging = 1;
    // An empty field is filled here with 0, or with the nearest bound if 0 is out of range: a
    // range of 10 to 50 gives 10. The slider can therefore follow without the empty test that
    // OnChange needs.
    m_Edit.OnKillFocus();
    int v = m_Edit.GetValue();
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetScrollPos(SB_CTL, v, true);
    m_bChanging = 0;
}
