// cCtrlEdit: a dialog edit bound to a CP932 string that keeps what the user
// types within a character limit, a line limit and a column limit per line,
// counted in bytes or (when asked) in characters, a double-byte character
// counting one and a line feed none. Lines are separated by CR LF.
//
// Every change of the text (EN_UPDATE through cDlg::OnCommand) is examined
// again: a line that grows too long is wrapped onto the next line, a change
// that makes too many lines is undone, and a Backspace that would join a
// line onto one already full is refused. Every cut removes whole characters.
#pragma once

#include "common/Ctrl.h"
#include "common/SharedString.h"

#include <string>

struct CTRLEDITDESC {
    int nID = 0;
    std::string* lpStr = nullptr;
    cSharedString* lpShared = nullptr; // bound instead of lpStr
    int nLimit = 0; // 0 = 0x1000
    int nCols = 0;  // 0 = 1024
    int nLines = 0; // 0 = 32
    int bCountChars = 0;
    int nReserved[4] = {};
};

// Characters of a CP932 text: a lead byte with a valid trail byte counts
// one, a line feed none, any other byte one.
int CountChars(const std::string& text);
// Reads at most limit - 1 bytes (never more than 5,119) of a dialog item's
// text, cut on a character boundary.
void GetDlgItemString(HWND dlg, int id, std::string& out, int limit);
void SetDlgItemString(HWND dlg, int id, const std::string& text);

class cCtrlEdit : public cCtrl {
public:
    cCtrlEdit() : cCtrl(CTRL_EDITSTR) {}

    void Attach(cDlg* dlg, const CTRLEDITDESC& desc);
    void Load() override;
    void Store() override;
    void OnChange() override;
    // Reads the edit as Store does, into out.
    void GetString(std::string& out) const;
    // Shows text and writes it into the bound string at once, so a value
    // the program picked (a browsed path) survives a later Cancel.
    void SetString(const std::string& text);

    int ReadLimit() const { return m_bCountChars ? 2 * m_nLimit - 1 : m_nLimit; }
    const std::string& LastGoodText() const { return m_strLast; }

    int m_nEditKind = 0;

private:
    int Measure(const std::string& text) const;
    // Longest head of text within the column limit, whole characters only.
    size_t FitColumns(const std::string& text) const;
    bool RefuseBackspaceJoin(const std::string& text) const;
    void Wrap(std::string& text);
    bool Bound() const { return m_lpStr || m_lpShared; }
    const std::string& BoundText() const { return m_lpStr ? *m_lpStr : m_lpShared->str(); }
    void SetBoundText(std::string text);

    std::string* m_lpStr = nullptr;
    cSharedString* m_lpShared = nullptr;
    int m_nLimit = 0x1000;
    int m_bCountChars = 0;
    int m_nCols = 1024;
    int m_nLines = 32;
    int m_bAttaching = 0;
    std::string m_strLast;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};
