/*
 * Keeps the text of a dialog edit within its limits and in step with a bound string. Load shows
 * the string and Store reads the edit back, while OnChange reads the edit after a change, repairs
 * or undoes the text and writes it back. The undo rests on m_strLast, the text left by the
 * previous pass, and m_bChanging keeps that rewriting from being handled as a new change. Lengths
 * and cuts go through CharLen, so a double-byte character is never split.
 */
#include "common/CtrlEdit.h"

#include "common/Dlg.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

bool IsCp932Trail(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Length of the CP932 character at s[i] for cutting: a lead byte with a
// valid trail is one unit of two bytes.
size_t CharLen(const std::string& s, size_t i)
{
    if (i + 1 < s.size() && IsCp932Lead(static_cast<unsigned char>(s[i])) &&
        IsCp932Trail(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

// Start of the character that ends at byte `end` (the last whole character
// of s[0, end)).
size_t LastCharStart(const std::string& s, size_t end)
{
    // Walks from the start because a CP932 trail byte can have the value of a lead byte, so
    // looking backwards from the end could not tell where a character begins.
    size_t i = 0;
    size_t last = 0;
    while (i < end) {
        last = i;
        i += CharLen(s, i);
    }
    return last;
}

int LineCount(const std::string& text)
{
    // An empty text has no lines, while "a" has one and "a\r\nb" two.
    if (text.empty())
        return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

int CountChars(const std::string& text)
{
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = CharLen(text, i);
        if (!(len == 1 && text[i] == '\n'))
            ++n;
        i += len;
    }
    return n;
}

void GetDlgItemString(HWND dlg, int id, std::string& out, int limit)
{
    out.clear();
    HWND item = GetDlgItem(dlg, id);
    if (!item || limit <= 0)
        return;
    out = item->GetText();
    // One is taken off the limit, as for a terminating zero: the default 0x1000 lets 4,095 bytes
    // through.
    size_t maxBytes = static_cast<size_t>(std::min(limit - 1, 5119));
    if (out.size() > maxBytes)
        out.resize(Cp932CutLength(out, maxBytes));
}

void SetDlgItemString(HWND dlg, int id, const std::string& text)
{
    if (HWND item = GetDlgItem(dlg, id))
        item->SetText(text);
}

void cCtrlEdit::Attach(cDlg* dlg, const CTRLEDITDESC& desc)
{
    m_nEditKind = 2;
    cCtrl::Attach(dlg, desc.nID & 0xFFFF);
    m_lpStr = desc.lpStr;
    // A plain string wins when the descriptor names both, so at most one of the two pointers is
    // set.
    m_lpShared = desc.lpStr ? nullptr : desc.lpShared;
    m_nLimit = desc.nLimit ? desc.nLimit : 0x1000;
    m_nCols = desc.nCols ? desc.nCols : 1024;
    m_nLines = desc.nLines ? desc.nLines : 32;
    m_bCountChars = desc.bCountChars;
    m_bChanging = 1; // showing the string is not a user change
    Load();
    m_bChanging = 0;
    m_strLast = Bound() ? BoundText() : std::string();
    // The loaded text goes through the same checks as typed text; m_bAttaching picks the cut for a
    // text with too many lines and leaves the selection alone.
    m_bAttaching = 1;
    OnChange();
    m_bAttaching = 0;
}

void cCtrlEdit::Load()
{
    if (Bound())
        SetDlgItemString(m_hDlg, m_nID, BoundText());
}

void cCtrlEdit::Store()
{
    if (Bound()) {
        std::string text;
        GetDlgItemString(m_hDlg, m_nID, text, ReadLimit());
        SetBoundText(std::move(text));
    }
}

void cCtrlEdit::SetBoundText(std::string text)
{
    // The shared string is assigned only when the text differs; a plain one is always overwritten.
    if (m_lpStr)
        *m_lpStr = std::move(text);
    else if (m_lpShared && text != m_lpShared->str())
        *m_lpShared = std::move(text);
}

void cCtrlEdit::GetString(std::string& out) const
{
    GetDlgItemString(m_hDlg, m_nID, out, ReadLimit());
}

void cCtrlEdit::SetString(const std::string& text)
{
    SetDlgItemString(m_hDlg, m_nID, text);
    if (Bound()) {
        std::string read;
        GetString(read);
        SetBoundText(std::move(read));
    }
    m_strLast = text;
}

int cCtrlEdit::Measure(const std::string& text) const
{
    return m_bCountChars ? CountChars(text) : static_cast<int>(text.size());
}

size_t cCtrlEdit::FitColumns(const std::string& text) const
{
    size_t maxBytes = static_cast<size_t>(m_bCountChars ? 2 * m_nCols : m_nCols);
    size_t len = text.size();
    // Drops one whole character at a time from the end. With 3 columns counted in bytes, "ab" plus
    // a double-byte character measures 4, so the cut falls at 2.
    while (len > 0 && (Measure(text.substr(0, len)) > m_nCols || len > maxBytes))
        len = LastCharStart(text, len);
    return len;
}

// A Backspace that joins the caret's line onto the line above is refused
// when the line above (with the CR LF before it) already fills the columns.
bool cCtrlEdit::RefuseBackspaceJoin(const std::string& text) const
{
    // The selection was read after the key took effect. A join shows as an empty selection and a
    // text exactly two bytes shorter, the CR LF, with fewer lines than before.
    if (!SysWnd().IsKeyDown(VK_BACK) || m_nSelStart != m_nSelEnd || m_strLast.size() != text.size() + 2)
        return false;
    if (LineCount(text) >= LineCount(m_strLast))
        return false;
    std::string head = m_strLast.substr(0, std::min<size_t>(m_nSelStart, m_strLast.size()));
    size_t cr = head.rfind('\r');
    std::string segment = cr == std::string::npos ? head : head.substr(cr);
    return Measure(segment) >= m_nCols;
}

void cCtrlEdit::Wrap(std::string& text)
{
    size_t pos = 0;
    // Stops after m_nLines lines; OnChange counts the lines afterwards and deals with any excess.
    for (int line = 0; line < m_nLines && pos <= text.size(); ++line) {
        size_t cr = text.find('\r', pos);
        size_t end = cr == std::string::npos ? text.size() : cr;
        std::string segment = text.substr(pos, end - pos);
        if (Measure(segment) > m_nCols) {
            size_t cut = pos + FitColumns(segment);
            // With 4 columns, "abcdef\r\ngh" first becomes "abcd\r\nef\r\ngh"; the old line end,
            // now at 8, is then erased, which leaves "abcd\r\nefgh". The next turn checks "efgh".
            text.insert(cut, "\r\n");
            if (m_nSelStart >= static_cast<int>(cut))
                m_nSelStart += 2;
            if (m_nSelEnd >= static_cast<int>(cut))
                m_nSelEnd += 2;
            // The tail joins the next line: drop the line end it had.
            size_t oldEnd = end + 2;
            if (oldEnd < text.size() && text.compare(oldEnd, 2, "\r\n") == 0)
                text.erase(oldEnd, 2);
        }
        cr = text.find('\r', pos);
        if (cr == std::string::npos)
            break;
        pos = cr + 2;
    }
}

void cCtrlEdit::OnChange()
{
    if (m_bChanging)
        return;
    m_bChanging = 1;
    std::string text;
    GetDlgItemString(m_hDlg, m_nID, text, ReadLimit());
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->GetSel(m_nSelStart, m_nSelEnd);
    // Wrap shifts the selection members, so the values as read are kept for the case where the
    // change is undone.
    int readStart = m_nSelStart;
    int readEnd = m_nSelEnd;
    bool checks = m_nLines > 0 || m_nCols > 0;
    if (checks && RefuseBackspaceJoin(text)) {
        // Back to the text before the key, the caret after the line break
        // the key would have removed.
        text = m_strLast;
        m_nSelStart += 2;
        m_nSelEnd += 2;
    } else if (checks) {
        Wrap(text);
        bool tooMany = LineCount(text) > m_nLines;
        if (tooMany && m_bAttaching) {
            // While attaching there is no earlier accepted text to return to, so the string is cut
            // to the head that fits one line's columns. Only the edit shows the cut; the bound
            // string stays whole until a Store.
            text = m_strLast.substr(0, FitColumns(m_strLast));
        } else {
            if (tooMany) {
                text = m_strLast;
                m_nSelStart = readStart;
                m_nSelEnd = readEnd;
            }
            // Moves a caret standing between CR and LF past the LF, then keeps it inside the text.
            auto step = [&](int& p) {
                if (p >= 0 && p < static_cast<int>(text.size()) && text[p] == '\n')
                    ++p;
                p = std::clamp(p, 0, static_cast<int>(text.size()));
            };
            step(m_nSelStart);
            step(m_nSelEnd);
        }
    }
    SetDlgItemString(m_hDlg, m_nID, text);
    if (!m_bAttaching && cNativeWnd::IsLiveWnd(m_hWnd))
        m_hWnd->SetSel(m_nSelStart, m_nSelEnd);
    m_strLast = text;
    m_bChanging = 0;
}
