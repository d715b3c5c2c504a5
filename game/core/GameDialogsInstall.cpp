// The game's dialogs on the game window: the dialog platform installed as
// the window framework's back end, its text from the game's font layer, the
// file dialogs and message boxes drawn in the game, and the test hooks that
// answer them.
#include "game/core/GameDialogs.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "game/core/GameRequests.h"
#include "game/core/TestHooks.h"
#include "platform/font/GlyphFont.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/sdl/GameEvents.h"
#include "platform/sdl/GameWindow.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The dialogs' text: the template font of the game's dialogs, 9 points
// (12 pixels), with grey antialiasing.
class cGameDlgText : public cDlgTextSource {
public:
    int LineHeight() override
    {
        Open();
        return m_Font.IsOpen() ? m_Font.Height() : 12;
    }
    bool Glyph(uint32_t code, DLGGLYPH& out) override
    {
        Open();
        const sGlyph* g = m_Font.IsOpen() ? m_Font.Cp932Glyph(code, eGlyphMode::Grey) : nullptr;
        if (!g)
            return false;
        out.nLeft = g->nLeft;
        out.nTop = g->nTop;
        out.nWidth = g->nWidth;
        out.nHeight = g->nHeight;
        out.nAdvance = g->nAdvance;
        out.lpCover = g->vCover.data();
        return true;
    }

private:
    void Open()
    {
        if (!m_bTried) {
            m_bTried = true;
            m_Font.Open("ＭＳ Ｐゴシック", 0, 12);
        }
    }
    cGlyphFont m_Font;
    bool m_bTried = false;
};

cGameDlgText& DlgText()
{
    static cGameDlgText text;
    return text;
}

// A scripted answer of a file dialog, checked as the chooser checks a
// typed name. A bare name lies in the dialog's start folder, a path is
// relative to the project folder.
bool AnswerFileDialog(const FILEDIALOGREQUEST& req, const std::string& answerUtf8, std::vector<std::string>& out)
{
    namespace fs = std::filesystem;
    if (answerUtf8 == "cancel")
        return false;
    std::string answer = answerUtf8 == "proposed" ? U8(req.strProposed) : answerUtf8;
    if (answer.empty())
        return false;
    std::string stored = Utf8ToCp932(answer);
    if (answer.find('/') == std::string::npos && answer.find('\\') == std::string::npos)
        stored = req.strInitialDir + (req.strInitialDir.empty() || req.strInitialDir.back() == '\\' ? "" : "\\") + stored;
    auto host = ToHostPath(stored);
    if (!host)
        return false;
    fs::path p = *host;
    std::error_code ec;
    if (req.eKind == eFileDialog::Save && !p.has_extension() && !req.strDefExt.empty())
        p += "." + U8(req.strDefExt);
    if (req.eKind == eFileDialog::Open && !fs::is_regular_file(p, ec))
        return false;
    if (req.eKind == eFileDialog::Save && req.bOverwritePrompt && fs::exists(p, ec) &&
        SysMessageBox(p.filename().string() + " は既に存在します。\n上書きしますか？", U8(req.strTitle),
                      MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    out.push_back(FromHostPath(p.string()));
    return true;
}

bool GameFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    std::string answer;
    if (NextFileAnswer(answer)) {
        bool chosen = AnswerFileDialog(req, answer, out);
        ReportLog("FileDialog [%s] -> %s", U8(req.strTitle).c_str(), chosen ? U8(out.back()).c_str() : "cancel");
        return chosen;
    }
    return RunDrawnFileChooser(req, out);
}

void WarpCursor(int x, int y)
{
    GameDialogs().WarpCursor(POINT{x, y});
}

} // namespace

cDlgTextSource& GameDialogText()
{
    return DlgText();
}

void InstallGameDialogs(cGameWindow& window, std::function<void()> idle)
{
    cDialogPlatform& p = GameDialogs();
    p.Attach(&window);
    p.SetTextSource(&DlgText());
    p.SetIdleHook(std::move(idle));
    p.SetFrameHook(DialogHookFrame);
    SysSetWndPlatform(&p);
    SetFileDialogHandler(GameFileDialog);
    SetNameEntryCursorHook(WarpCursor);
}

void UninstallGameDialogs()
{
    cDialogPlatform& p = GameDialogs();
    p.CancelModal();
    p.SetIdleHook(nullptr);
    p.SetFrameHook(nullptr);
    p.Attach(nullptr);
    SetFileDialogHandler(nullptr);
    SetNameEntryCursorHook(nullptr);
    SysSetWndPlatform(nullptr);
}

int ShowGameMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    // A box from a worker thread waits for the UI thread to show it; when
    // the game is closing it gets the default answer.
    intptr_t answer = SendGameCall([&] { return intptr_t(RunDrawnMessageBox(text, caption, type)); }, 0);
    if (answer == 0)
        answer = SysHeadlessMessageBox(text, caption, type);
    ReportLog("MessageBox [%s] %s -> %d", caption.c_str(), text.c_str(), int(answer));
    return int(answer);
}
