// The file chooser and the message box of the game, drawn as dialogs of the
// game's dialog platform.
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/WinMessages.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBsDefPushButton = 0x1;
// Proc and GetDlgItem find controls by these numbers, so they have to differ from IDOK and
// IDCANCEL. The plain labels share -1 because nothing looks them up.
constexpr int kIdFolder = 10;
constexpr int kIdList = 11;
constexpr int kIdName = 12;
constexpr int kIdFilter = 13;

// Takes the whole window size, frame included: 440 x 300 on the 640 x 480 screen gives the corner
// (100, 90).
RECT Centered(cDialogPlatform& p, int w, int h)
{
    int x = (p.ScreenWidth() - w) / 2, y = (p.ScreenHeight() - h) / 2;
    return RECT{x, y, x + w, y + h};
}

// A top-level dialog window of the platform with the given client size.
HWND MakeDialog(cDialogPlatform& p, const std::string& titleUtf8, int clientW, int clientH)
{
    const uint32_t style = WS_POPUP | WS_CAPTION;
    HWND dlg = p.CreateTopWindow(nullptr, titleUtf8, style);
    // The caller's size is the client area, so the frame is added before centring. Child
    // rectangles can then be laid out from 0, 0 against that size.
    RECT e = ComputeFrameExtras(style, false);
    RECT rc = Centered(p, clientW + e.left + e.right, clientH + e.top + e.bottom);
    dlg->SetWindowPos(rc.left, rc.top, rc.Width(), rc.Height());
    return dlg;
}

// An empty line in the middle is kept, but a final newline adds none: "a\n\nb" gives three lines,
// "a\n" gives one. Empty text still gives one empty line, so the box has a row.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    if (lines.empty())
        lines.push_back("");
    return lines;
}

// --- The file chooser ------------------------------------------------------

class cChooser {
public:
    cChooser(const FILEDIALOGREQUEST& req) : m_Req(req) {}
    bool Run(std::vector<std::string>& out);

private:
    intptr_t Proc(uint32_t msg, uintptr_t wParam);
    void Build();
    void Enter(const fs::path& folder);
    void Fill();
    void OnSelect();
    void Accept();
    void Finish(const fs::path& file);
    std::string Patterns() const;

    struct sEntry {
        std::string strName; // UTF-8
        bool bFolder;
    };
    // A copy, so the chooser does not depend on the caller's request.
    FILEDIALOGREQUEST m_Req;
    cDialogPlatform& m_P = GameDialogs();
    HWND m_hDlg = nullptr;
    fs::path m_Folder;
    // Entry i belongs to list row i. Fill rebuilds both together, and OnSelect and Accept index
    // this vector with the list's selection.
    std::vector<sEntry> m_vEntries;
    // Set by Finish alone; Run takes an empty string as no choice.
    std::string m_strChosen;
};

// Only the first filter counts, the one whose description Build shows. Without filters every name
// is asked against "*".
std::string cChooser::Patterns() const
{
    return m_Req.vFilters.empty() ? std::string("*") : m_Req.vFilters.front().second;
}

void cChooser::Build()
{
    m_hDlg = MakeDialog(m_P, U8(m_Req.strTitle), 440, 300);
    auto child = [&](int id, eCtrlKind kind, const std::string& text, RECT rc, uint32_t style) {
        return m_P.CreateChild(m_hDlg, id, kind, text, rc, style | WS_VISIBLE);
    };
    child(-1, eCtrlKind::Static, "場所:", RECT{10, 10, 70, 24}, 0);
    child(kIdFolder, eCtrlKind::Static, "", RECT{70, 10, 430, 24}, 0);
    child(kIdList, eCtrlKind::ListBox, "", RECT{10, 30, 430, 200}, WS_TABSTOP);
    child(-1, eCtrlKind::Static, "ファイル名:", RECT{10, 212, 90, 226}, 0);
    child(kIdName, eCtrlKind::Edit, "", RECT{90, 208, 430, 230}, WS_TABSTOP);
    child(-1, eCtrlKind::Static, "種類:", RECT{10, 240, 90, 254}, 0);
    std::string desc = m_Req.vFilters.empty() ? std::string() : m_Req.vFilters.front().first;
    child(kIdFilter, eCtrlKind::Static, U8(desc), RECT{90, 240, 430, 254}, 0);
    const char* okText = m_Req.eKind == eFileDialog::Save ? "保存" : "開く";
    child(IDOK, eCtrlKind::Button, okText, RECT{250, 266, 335, 290}, kBsDefPushButton | WS_TABSTOP);
    child(IDCANCEL, eCtrlKind::Button, "キャンセル", RECT{345, 266, 430, 290}, WS_TABSTOP);
    // The procedure holds this, so the chooser has to outlive the messages sent to its dialog.
    m_hDlg->SetProc([this](HWND, uint32_t msg, uintptr_t wp, intptr_t) { return Proc(msg, wp); });
}

void cChooser::Enter(const fs::path& folder)
{
    std::error_code ec;
    // Resolving ".." and links first lets parent_path step up from the real folder. If that fails,
    // the path is used as given.
    fs::path canon = fs::weakly_canonical(folder, ec);
    m_Folder = ec ? folder : canon;
    // m_Folder must be set before Fill, which lists whatever it names.
    GetDlgItem(m_hDlg, kIdFolder)->SetText(Utf8ToCp932(m_Folder.string()));
    Fill();
}

void cChooser::Fill()
{
    m_vEntries.clear();
    std::vector<std::string> names;
    ListHostFolder(m_Folder.string(), names);
    std::vector<sEntry> folders, files;
    for (const std::string& n : names) {
        std::error_code ec;
        // With an error code nothing is thrown: an entry that cannot be examined counts as no
        // folder and goes on to the pattern test.
        bool dir = fs::is_directory(m_Folder / n, ec);
        if (dir)
            folders.push_back({n, true});
        else if (MatchesFilePattern(n, Patterns()))
            files.push_back({n, false});
    }
    // A root folder has nowhere to go up to, so it gets no ".." row.
    if (m_Folder.has_parent_path() && m_Folder != m_Folder.root_path())
        m_vEntries.push_back({"..", true});
    m_vEntries.insert(m_vEntries.end(), folders.begin(), folders.end());
    m_vEntries.insert(m_vEntries.end(), files.begin(), files.end());
    HWND list = GetDlgItem(m_hDlg, kIdList);
    list->ResetContent();
    // The brackets exist only in the list's text. The entry keeps the bare UTF-8 name, which
    // Accept can join to the folder.
    for (const sEntry& e : m_vEntries)
        list->AddItem(Utf8ToCp932(e.bFolder ? "[" + e.strName + "]" : e.strName));
    list->SetTopIndex(0);
    // The first file is offered (after the folders) when nothing is proposed.
    int first = -1;
    for (size_t i = 0; i < m_vEntries.size(); ++i)
        if (!m_vEntries[i].bFolder) {
            first = int(i);
            break;
        }
    // With "..", one folder and then a file, row 2 is selected. Without files it is row 0, and an
    // empty list gets -1 for no selection.
    list->SetCurSel(first >= 0 ? first : (m_vEntries.empty() ? -1 : 0));
}

void cChooser::OnSelect()
{
    int i = GetDlgItem(m_hDlg, kIdList)->GetCurSel();
    // The negative test comes first because -1 would turn into a huge index in the cast. Selecting
    // a folder leaves the typed name alone.
    if (i < 0 || size_t(i) >= m_vEntries.size() || m_vEntries[size_t(i)].bFolder)
        return;
    HWND edit = GetDlgItem(m_hDlg, kIdName);
    std::string name = Utf8ToCp932(m_vEntries[size_t(i)].strName);
    // The qualified call runs cNativeWnd's own SetText, whatever the control's class puts in its
    // place.
    edit->cNativeWnd::SetText(name);
    // Puts the caret behind the text. The position counts CP932 bytes, so two double-byte
    // characters give 4.
    edit->SetSel(int(name.size()), int(name.size()));
}

void cChooser::Finish(const fs::path& file)
{
    // The choice is stored before the loop is told to end, since Run needs both the result 1 and a
    // path.
    m_strChosen = FromHostPath(file.string());
    m_P.EndModal(m_hDlg, 1);
}

void cChooser::Accept()
{
    HWND list = GetDlgItem(m_hDlg, kIdList);
    HWND edit = GetDlgItem(m_hDlg, kIdName);
    int i = list->GetCurSel();
    bool listFocus = m_P.GetFocus() == list;
    std::string name = U8(edit->GetText());
    // A selected folder is opened only if the list has the focus or no name is typed. With the
    // focus in the edit, a typed name wins over the folder still selected in the list.
    if (i >= 0 && size_t(i) < m_vEntries.size() && m_vEntries[size_t(i)].bFolder && (listFocus || name.empty())) {
        // Copied because Enter refills m_vEntries.
        const sEntry e = m_vEntries[size_t(i)];
        Enter(e.strName == ".." ? m_Folder.parent_path() : m_Folder / e.strName);
        return;
    }
    if (name.empty())
        return;
    // A relative name is taken from the folder shown, not from the process's working directory.
    fs::path target = fs::path(name).is_absolute() ? fs::path(name) : m_Folder / name;
    std::error_code ec;
    // A typed folder is entered rather than chosen. The edit is emptied so that the next OK does
    // not act on the same name again.
    if (fs::is_directory(target, ec)) {
        edit->cNativeWnd::SetText("");
        Enter(target);
        return;
    }
    if (m_Req.eKind == eFileDialog::Save) {
        // The extension comes without its dot: "abc" with "txt" becomes "abc.txt", while "abc.x"
        // stays. This precedes the existence test so that the question is about the final name.
        if (!target.has_extension() && !m_Req.strDefExt.empty())
            target += "." + U8(m_Req.strDefExt);
        if (m_Req.bOverwritePrompt && fs::exists(target, ec)) {
            std::string q = target.filename().string() + " は既に存在します。\n上書きしますか？";
            // The question runs its own modal loop over the chooser. Any answer but yes returns to
            // the chooser, which is still open.
            if (RunDrawnMessageBox(q, U8(m_Req.strTitle), MB_YESNO | MB_ICONWARNING) != IDYES)
                return;
        }
        Finish(target);
        return;
    }
    // Opening needs an existing regular file; a failed query counts as not found. The chooser
    // stays open after the message.
    if (!fs::is_regular_file(target, ec)) {
        RunDrawnMessageBox(target.filename().string() + "\nファイルが見つかりません。", U8(m_Req.strTitle),
                           MB_OK | MB_ICONWARNING);
        return;
    }
    Finish(target);
}

intptr_t cChooser::Proc(uint32_t msg, uintptr_t wParam)
{
    if (msg == WM_CLOSE) {
        m_P.EndModal(m_hDlg, 0);
        return 0;
    }
    if (msg != WM_COMMAND)
        return 0;
    // The low word of a WM_COMMAND names the control, the high word says what happened to it.
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDCANCEL && code == BN_CLICKED)
        m_P.EndModal(m_hDlg, 0);
    else if (id == IDOK && code == BN_CLICKED)
        Accept();
    else if (id == kIdList && code == LBN_SELCHANGE)
        OnSelect();
    else if (id == kIdList && code == LBN_DBLCLK) {
        // Accept opens a selected folder only when the list has the focus or the name is empty, so
        // the focus moves there before the double click is carried out.
        m_P.SetFocus(GetDlgItem(m_hDlg, kIdList));
        Accept();
    } else if (id == kIdList && code == LBN_PLAYERBACK)
        Enter(m_Folder.parent_path());
    return 0;
}

bool cChooser::Run(std::vector<std::string>& out)
{
    // The controls must exist before Enter, which writes the folder's name and fills the list.
    Build();
    fs::path start;
    // A starting folder that cannot be converted or is no folder leaves start empty, and the
    // project folder is used instead.
    if (auto host = ToHostPath(m_Req.strInitialDir.empty() ? std::string(".") : m_Req.strInitialDir)) {
        std::error_code ec;
        if (fs::is_directory(*host, ec))
            start = *host;
    }
    if (start.empty())
        start = ProjectFolder();
    Enter(start);
    HWND edit = GetDlgItem(m_hDlg, kIdName);
    if (!m_Req.strProposed.empty()) {
        edit->cNativeWnd::SetText(m_Req.strProposed);
        edit->SetFocus();
        // The whole proposed name is selected; its length is in bytes.
        edit->SetSel(0, int(m_Req.strProposed.size()));
    } else {
        // Enter has already selected a row; this copies its name into the edit if it is a file.
        OnSelect();
        GetDlgItem(m_hDlg, kIdList)->SetFocus();
    }
    m_hDlg->Show(true);
    int result = m_P.RunModal(m_hDlg);
    if (result != 1 || m_strChosen.empty())
        return false;
    // The path is appended; what out already held stays.
    out.push_back(m_strChosen);
    return true;
}

// --- The message box -------------------------------------------------------

struct BOXBUTTON {
    int nID;
    const char* lpText;
};

// The mask keeps the button choice and drops icon bits such as MB_ICONWARNING. The order matters:
// the first button becomes the default and gets the focus.
std::vector<BOXBUTTON> ButtonsOf(unsigned type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい"}, {IDNO, "いいえ"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい"}, {IDNO, "いいえ"}, {IDCANCEL, "キャンセル"}};
    default: return {{IDOK, "OK"}};
    }
}

// The answer of a box that is closed or escaped.
int CloseAnswer(unsigned type)
{
    // Keep this in step with ButtonsOf: each answer is a button that type really has, so a yes/no
    // box answers no.
    switch (type & 0xF) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// A CP932 line that a cut text ends with: as many of its characters as
// leave room for "…" within maxW pixels, then "…".
void EndCut(const cDialogPlatform& p, std::string& line, int maxW)
{
    const std::string more = "\x81\x63"; // "…"
    // At 6 pixels a byte and 60 pixels of room, a 12-byte line needs 84 with the mark, so it
    // shrinks to 8 bytes. If the mark alone is too wide, the loop stops at an empty line and it is
    // added anyway.
    while (!line.empty() && p.TextWidth(line + more) > maxW) {
        size_t last = 0;
        // The last character is found by walking from the front, because a trail byte can have the
        // value of a single-byte character.
        for (size_t i = 0; i < line.size(); i += Cp932CharLen(line, i))
            last = i;
        line.erase(last);
    }
    line += more;
}

// The box's lines (UTF-8) broken so that each fits maxW pixels: after the
// line's last space that leaves a fitting piece, else before the first
// character that does not fit. When more than maxLines result, the last one
// kept ends with "…" (the whole text is in the report log).
std::vector<std::string> FitLines(const cDialogPlatform& p, const std::vector<std::string>& lines, int maxW,
                                  size_t maxLines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const std::string t = Utf8ToCp932(line);
        size_t start = 0;
        // The test comes last so that an empty line still yields one empty piece.
        do {
            size_t end = start, space = std::string::npos;
            int width = 0;
            while (end < t.size()) {
                const size_t n = Cp932CharLen(t, end);
                width += p.TextWidth(t.substr(end, n));
                // A piece holds at least one character, however wide.
                if (end > start && width > maxW)
                    break;
                if (t[end] == ' ')
                    space = end;
                end += n;
            }
            // At 6 pixels a character and 24 in all, "ab cd" stops before "d" and goes back to "ab
            // ", leaving "cd". A space that opens the piece is no break point.
            if (end < t.size() && space != std::string::npos && space > start)
                end = space + 1;
            out.push_back(t.substr(start, end - start));
            // One piece more than maxLines is let through, which is how the code below knows that
            // text was cut.
            start = end;
        } while (start < t.size() && out.size() <= maxLines);
        if (out.size() > maxLines)
            break;
    }
    if (out.size() > maxLines) {
        // EndCut works on the last line kept, so maxLines must be at least 1, as the caller
        // ensures.
        out.resize(maxLines);
        EndCut(p, out.back(), maxW);
    }
    for (std::string& l : out)
        l = Cp932ToUtf8(l);
    return out;
}

} // namespace

bool RunDrawnFileChooser(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    cChooser chooser(req);
    return chooser.Run(out);
}

int RunDrawnMessageBox(const std::string& textUtf8, const std::string& captionUtf8, unsigned type)
{
    cDialogPlatform& p = GameDialogs();
    std::vector<std::string> lines = Lines(textUtf8);
    size_t longest = 0;
    for (const std::string& l : lines)
        longest = std::max(longest, Utf8ToCp932(l).size());
    const std::vector<BOXBUTTON> buttons = ButtonsOf(type);
    // Each button is 75 wide with a gap of 10, and the last has no gap: two buttons take 160.
    const int buttonsW = int(buttons.size()) * 85 - 10;
    // About six pixels a byte of text: a double-byte character is twelve.
    const int w = std::clamp(int(longest) * 6 + 40, buttonsW + 40, p.ScreenWidth() - 40);
    // A line wider than the box is broken, and the box stays on the screen
    // with its buttons.
    const RECT frame = ComputeFrameExtras(WS_POPUP | WS_CAPTION, false);
    // The 64 is the height h adds to the text rows, so change both together. On a 480-pixel screen
    // this gives at most 23 lines, fewer by what the frame takes.
    const int maxLines = (p.ScreenHeight() - 40 - frame.top - frame.bottom - 64) / 16;
    lines = FitLines(p, lines, w - 30, size_t(std::max(1, maxLines)));
    const int h = int(lines.size()) * 16 + 64;
    HWND dlg = MakeDialog(p, captionUtf8, w, h);
    for (size_t i = 0; i < lines.size(); ++i)
        p.CreateChild(dlg, -1, eCtrlKind::Static, lines[i], RECT{20, 14 + int(i) * 16, w - 10, 30 + int(i) * 16},
                      WS_VISIBLE);
    int x = (w - buttonsW) / 2;
    // The first button is the default one (the box's default answer).
    for (size_t i = 0; i < buttons.size(); ++i, x += 85)
        p.CreateChild(dlg, buttons[i].nID, eCtrlKind::Button, buttons[i].lpText, RECT{x, h - 34, x + 75, h - 11},
                      WS_VISIBLE | WS_TABSTOP | (i == 0 ? kBsDefPushButton : 0));
    const int closeAnswer = CloseAnswer(type);
    // The buttons are captured by value, so the procedure does not rely on this function's locals.
    dlg->SetProc([&p, closeAnswer, buttons](HWND self, uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
        if (msg == WM_CLOSE) {
            p.EndModal(self, closeAnswer);
        } else if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
            int id = LOWORD(wp);
            // Escape sends IDCANCEL even if the box has no such button; it then counts as closing,
            // so a yes/no box answers no.
            bool known = std::any_of(buttons.begin(), buttons.end(), [id](const BOXBUTTON& b) { return b.nID == id; });
            if (known)
                p.EndModal(self, id);
            else if (id == IDCANCEL)
                p.EndModal(self, closeAnswer);
        }
        return 0;
    });
    dlg->Show(true);
    HWND focusBefore = p.GetFocus();
    p.SetFocus(GetDlgItem(dlg, buttons.front().nID));
    int answer = p.RunModal(dlg);
    // The window that had the focus may have been destroyed while the loop ran.
    if (cNativeWnd::IsLiveWnd(focusBefore))
        p.SetFocus(focusBefore);
    // No button has the id 0, so a loop that ended with it counts as closed.
    return answer == 0 ? closeAnswer : answer;
}
