/*
 * Drives the drawn dialogs, message boxes and file choosers with scripted input and checks their
 * text, focus, pixels and answers. The calls that show a dialog return only when it has ended, so
 * a test first fills a list of steps. A hook on each dialog frame then runs the next step, which
 * injects keys, clicks or pad events and looks at the result. A test that shows several dialogs
 * must keep the step list and its position in line between the calls. The chooser tests add a
 * temporary folder tree as the working directory.
 */
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "common/WinMessages.h"
#include "platform/sdl/DialogPlatform.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every glyph a solid block 5 wide, 8 high, advancing 6: text shows as
// black blocks where it is drawn.
class cBlockText : public cDlgTextSource {
public:
    // The 40 bytes are the 5 x 8 pixels of one glyph, all at 255, so a pixel inside a block has
    // the plain text colour with no blended edge.
    cBlockText() : m_vCover(40, 255) {}
    int LineHeight() override { return 12; }
    bool Glyph(uint32_t, DLGGLYPH& g) override
    {
        // Every character gets this same glyph, so a text is 6 pixels wide per character; the line
        // lengths expected further down rest on that. The glyph points into m_vCover, so this
        // object has to outlive its use.
        g = DLGGLYPH{0, 2, 5, 8, 6, m_vCover.data()};
        return true;
    }

private:
    std::vector<uint8_t> m_vCover;
};

// Runs the game's dialog platform without a window: steps are run one per
// dialog frame until the dialog ends.
struct cDialogFixture : ::testing::Test {
    cDialogPlatform& p = GameDialogs();
    cBlockText text;
    std::vector<std::function<void()>> steps;
    // Index of the step to run next; it equals steps.size() once the script is used up. A test
    // that replaces the steps sets it back to 0, or the new ones would be passed over.
    size_t next = 0;
    // Counts on through all dialogs of a test unless it is set back, so the limit of 200 can cover
    // several of them together.
    int frames = 0;

    cDialogFixture()
    {
        p.Attach(nullptr);
        p.SetTextSource(&text);
        p.SetBackdrop(std::vector<uint32_t>(640 * 480, 0xFF204060u), 640, 480);
        SysSetWndPlatform(&p);
        p.SetFrameHook([this] {
            ++frames;
            // The index moves on before the step is called. A step whose key opens a second dialog
            // can so have the following step run inside that dialog, not itself once more.
            if (next < steps.size())
                steps[next++]();
            else if (frames > 200)
                p.CancelModal(); // a test that fails must not hang
        });
    }
    ~cDialogFixture() override
    {
        // The hook captures this fixture and the text source is one of its members, so both are
        // taken off the platform here, before the members are destroyed.
        p.SetFrameHook(nullptr);
        p.SetTextSource(nullptr);
        SysSetWndPlatform(nullptr);
    }
    uint32_t Pixel(int x, int y)
    {
        std::vector<uint32_t> px;
        // The whole picture is composed anew for each call, so the value shows the dialogs as they
        // are at that moment.
        p.Compose(px);
        return px[size_t(y) * 640 + size_t(x)];
    }
};

TEST(DialogText, StrictConversionRefusesWhatCp932Lacks)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string cp932;
    } cases[] = {
        {"ASCII", "abc", "abc"},
        {"kana and kanji", "名前", SJ("名前")},
        {"full-width letters", "ＡＢ", SJ("ＡＢ")},
        {"an emoji is refused", "a\xF0\x9F\x98\x80z", "az"},
        {"a hangul syllable is refused", "x\xEA\xB0\x80y", "xy"},
        {"control characters are no text", "a\tb\n", "ab"},
        {"a question mark stays", "?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused character is dropped and the text around it kept. Nothing is put in its place,
        // so a question mark in the result was typed as one.
        EXPECT_EQ(Utf8ToCp932Strict(c.utf8), c.cp932);
    }
}

TEST(DialogText, FilePatterns)
{
    struct Case {
        const char* name;
        bool match;
    } cases[] = {
        {"Stage1.stg4_441", true}, {"Stage1_00.rpl4_441", true}, {"A.RPL4_441", true},
        {"stg4_441", false},       {"Stage1.stg4", false},       {"note.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One of the patterns between the semicolons has to match, and letter case does not count:
        // "A.RPL4_441" fits "*.rpl4_*". The dot and the underscore must be there, so "stg4_441"
        // and "Stage1.stg4" fit neither.
        EXPECT_EQ(MatchesFilePattern(c.name, "*.stg4_*;*.rpl4_*"), c.match);
    }
    EXPECT_TRUE(MatchesFilePattern("x", "*"));
    EXPECT_TRUE(MatchesFilePattern("a1.dat", "a?.dat"));
}

struct cEditDialog {
    HWND dlg;
    HWND edit;
    HWND ok;
    std::vector<int> commands;
};

cEditDialog MakeEditDialog(cDialogPlatform& p)
{
    cEditDialog d;
    d.dlg = p.CreateTopWindow(nullptr, "テスト", WS_POPUP | WS_CAPTION);
    d.dlg->SetWindowPos(100, 100, 200, 120);
    // Made before the button so that it comes first in the tab order; the tests expect it to have
    // the focus at the start.
    d.edit = p.CreateChild(d.dlg, 5, eCtrlKind::Edit, "", RECT{10, 10, 150, 32}, WS_VISIBLE | WS_TABSTOP);
    d.ok = p.CreateChild(d.dlg, IDOK, eCtrlKind::Button, "OK", RECT{10, 50, 80, 72}, WS_VISIBLE | WS_TABSTOP | 1);
    d.dlg->Show(true);
    return d;
}

TEST_F(cDialogFixture, TypingAndEditingKeys)
{
    cEditDialog d = MakeEditDialog(p);
    std::vector<std::string> updates;
    d.dlg->SetProc([&](HWND self, uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
        // The low word holds the control's id, the high word its notification. The text read here
        // already contains the change being reported.
        if (msg == WM_COMMAND && LOWORD(wp) == 5 && HIWORD(wp) == EN_UPDATE)
            updates.push_back(d.edit->GetText());
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK)
            p.EndModal(self, 7);
        return 0;
    });
    steps = {
        [&] { EXPECT_EQ(p.GetFocus(), d.edit) << "the first control takes the focus"; },
        [&] { p.InjectText("aあ😀b"); },
        [&] {
            EXPECT_EQ(d.edit->GetText(), SJ("aあb"));
            // The caret stands after b, so one step left puts it right behind あ. That character is
            // two bytes in CP932, and one Backspace must take both, which leaves the caret at 1,
            // after the a.
            p.InjectKey(VK_LEFT);
            p.InjectKey(VK_BACK); // removes あ whole
        },
        [&] {
            EXPECT_EQ(d.edit->GetText(), "ab");
            int s, e;
            d.edit->GetSel(s, e);
            EXPECT_EQ(s, 1);
            p.InjectKey(VK_HOME);
            p.InjectKey(VK_DELETE);
            EXPECT_EQ(d.edit->GetText(), "b");
            p.InjectComposition("にほん", 3);
        },
        [&] {
            EXPECT_TRUE(p.ImeHasComposition(d.edit));
            RECT rc = p.TextInputRect();
            EXPECT_EQ(rc.left, d.edit->GetWindowRect().left);
            // This Enter must not reach the dialog as IDOK, which would end it with 7 before "日本"
            // is put in.
            p.InjectKey(VK_RETURN); // the input method's own while it composes
            p.InjectText("日本");
            EXPECT_FALSE(p.ImeHasComposition(d.edit));
        },
        [&] { p.InjectKey(VK_RETURN); },
    };
    EXPECT_EQ(p.RunModal(d.dlg), 7);
    EXPECT_EQ(updates.back(), SJ("日本b"));
    // Three for a, あ and b (the emoji adds nothing), one for Backspace, one for Delete and two for
    // 日 and 本 make 7. The composition itself reports no change.
    EXPECT_EQ(updates.size(), 7u) << "one change per typed or removed character";
}

TEST_F(cDialogFixture, FocusMovesAndMouseClicks)
{
    cEditDialog d = MakeEditDialog(p);
    int clicks = 0;
    d.dlg->SetProc([&](HWND self, uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
        // The mouse click and the space bar each press OK once, so the answer 1 shows that both
        // arrived.
        if (msg == WM_COMMAND && LOWORD(wp) == IDOK && ++clicks == 2)
            p.EndModal(self, 1);
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            p.EndModal(self, 2);
        return 0;
    });
    steps = {
        [&] {
            p.InjectKey(VK_TAB);
            EXPECT_EQ(p.GetFocus(), d.ok);
            p.InjectKey(VK_TAB, true);
            EXPECT_EQ(p.GetFocus(), d.edit);
            RECT ok = d.ok->GetWindowRect();
            p.InjectClick(ok.left + 3, ok.top + 3);
            EXPECT_EQ(p.GetFocus(), d.ok);
        },
        [&] { p.InjectKey(VK_SPACE); },
    };
    EXPECT_EQ(p.RunModal(d.dlg), 1);
    cEditDialog d2 = MakeEditDialog(p);
    d2.dlg->SetProc([&](HWND self, uint32_t msg, uintptr_t wp, intptr_t) -> intptr_t {
        if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL)
            p.EndModal(self, 2);
        return 0;
    });
    // The two steps already run stay in the list and next stands at 2, so this one is the first
    // that the second dialog runs. Escape arrives as IDCANCEL although no control here has that
    // id.
    steps.push_back([&] { p.InjectKey(VK_ESCAPE); });
    EXPECT_EQ(p.RunModal(d2.dlg), 2);
}

TEST_F(cDialogFixture, DrawnOverTheBackdrop)
{
    cEditDialog d = MakeEditDialog(p);
    d.dlg->SetProc([](HWND, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
    steps = {[&] {
        EXPECT_EQ(Pixel(50, 50), 0xFF204060u) << "outside: the game frame";
        // The dialog covers 100 to 300 across and 100 to 220 down, so this point is near its lower
        // right corner, clear of both controls.
        EXPECT_EQ(Pixel(290, 210), 0xFFD4D0C8u) << "the dialog's face";
        RECT e = d.edit->GetWindowRect();
        EXPECT_EQ(Pixel(e.right - 6, e.top + 5), 0xFFFFFFFFu) << "an empty edit is white";
        RECT ok = d.ok->GetWindowRect();
        // "OK" drawn as two blocks at the button's middle.
        int cx = (ok.left + ok.right) / 2;
        int cy = (ok.top + ok.bottom) / 2;
        // Two glyphs advancing 6 make a text 12 wide that starts at cx - 6. The first block covers
        // cx - 6 to cx - 2, and cx - 4 is its middle column.
        EXPECT_EQ(Pixel(cx - 4, cy), 0xFF000000u);
        p.CancelModal();
    }};
    p.RunModal(d.dlg);
    EXPECT_EQ(Pixel(290, 210), 0xFF204060u) << "nothing left once closed";
}

TEST_F(cDialogFixture, MessageBoxButtons)
{
    struct Case {
        const char* name;
        unsigned type;
        std::vector<int> keys;
        int answer;
    } cases[] = {
        {"OK by Enter", MB_OK, {VK_RETURN}, IDOK},
        {"Yes is the default", MB_YESNO, {VK_RETURN}, IDYES},
        {"No after a move", MB_YESNO, {VK_RIGHT, VK_RETURN}, IDNO},
        {"Escape on a question is No", MB_YESNO, {VK_ESCAPE}, IDNO},
        {"Escape cancels", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
        {"OK of OK/Cancel", MB_OKCANCEL, {VK_TAB, VK_TAB, VK_RETURN}, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        next = 0;
        frames = 0;
        // Each key gets a frame of its own. k is captured by value because the steps run after
        // this loop has ended.
        for (int k : c.keys)
            steps.push_back([&p = p, k] { p.InjectKey(k); });
        // In the OK/Cancel case the first Tab goes from OK to Cancel and the second round to OK
        // again, where Enter presses the button that has the focus.
        EXPECT_EQ(RunDrawnMessageBox("質問です\n二行目", "確認", c.type), c.answer);
    }
    steps.clear();
    next = 0;
    steps.push_back([&] { p.TopDialog()->Send(WM_CLOSE, 0, 0); });
    EXPECT_EQ(RunDrawnMessageBox("x", "y", MB_OKCANCEL), IDCANCEL);
}

// A box's text lines as its static controls hold them (CP932), each
// checked to fit its control, and the box and its buttons on the screen.
std::vector<std::string> BoxLines(cDialogPlatform& p, HWND dlg)
{
    const RECT box = dlg->GetWindowRect();
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, p.ScreenWidth());
    EXPECT_LE(box.bottom, p.ScreenHeight());
    std::vector<std::string> lines;
    for (HWND c : dlg->GetChildren()) {
        const RECT r = c->GetWindowRect();
        EXPECT_TRUE(r.left >= box.left && r.top >= box.top && r.right <= box.right && r.bottom <= box.bottom)
            << U8(c->GetText()) << " lies outside its box";
        if (c->GetKind() != eCtrlKind::Static)
            continue;
        EXPECT_LE(p.TextWidth(c->GetText()), r.Width()) << U8(c->GetText()) << " is cut";
        lines.push_back(c->GetText());
    }
    return lines;
}

// However long its text, a box shows all of it inside its lines, breaking a
// line after a space where one leaves a piece, and stays on the screen; a
// text too long for the screen ends its last line with "…".
TEST_F(cDialogFixture, MessageBoxBreaksLongLinesToFitTheScreen)
{
    // Longer than a line, so it must be broken even after the space before it has been used. At 6
    // pixels a character, 95 characters take 570 pixels; the cases expect a 96th, making 576, to
    // go to the next line.
    const std::string word(120, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> first; // the first lines, UTF-8
        bool cut;
    } cases[] = {
        {"a short line stays whole", "定数 \"5-(3)\" が認識できません！", {"定数 \"5-(3)\" が認識できません！"}, false},
        {"broken after the space before a long word", "オブジェクト \"" + word + ".\" が認識できません！",
         {"オブジェクト ", "\"" + std::string(94, 'a')}, false},
        {"a long word alone is broken where it fits", std::string(200, 'b'),
         {std::string(95, 'b'), std::string(95, 'b'), std::string(10, 'b')}, false},
        {"lines of the text stay lines", "一行目\n" + std::string(100, 'c') + "\n三行目",
         {"一行目", std::string(95, 'c'), std::string(5, 'c'), "三行目"}, false},
        {"too long for the screen", std::string(20000, 'd'), {std::string(95, 'd')}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        steps = {[&] {
            // The lines are collected inside the step because the box exists only while the call
            // below is running.
            lines = BoxLines(p, p.TopDialog());
            p.InjectKey(VK_RETURN);
        }};
        next = 0;
        frames = 0;
        EXPECT_EQ(RunDrawnMessageBox(c.text, "エラー", MB_OK | MB_ICONERROR), IDOK);
        // Stops the test before the loop would index past the lines found.
        ASSERT_GE(lines.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(U8(lines[i]), c.first[i]) << "line " << i;
        std::string shown;
        for (const std::string& l : lines)
            shown += l;
        std::string whole = SJ(c.text);
        // A space at a break stays at the end of its line, so the joined lines equal the text
        // without its line feeds. No two-byte CP932 character contains the byte of '\n', so the
        // removal cannot split one.
        whole.erase(std::remove(whole.begin(), whole.end(), '\n'), whole.end());
        const std::string more = SJ("…");
        if (!c.cut) {
            EXPECT_EQ(U8(shown), U8(whole));
            continue;
        }
        ASSERT_GE(shown.size(), more.size());
        EXPECT_EQ(shown.substr(shown.size() - more.size()), more);
        shown.resize(shown.size() - more.size());
        // Without the "…" the lines must be the exact beginning of the text, so nothing is lost
        // ahead of the cut.
        EXPECT_EQ(whole.substr(0, shown.size()), shown);
        // 20000 characters at 95 a line need 211 lines, or 2532 pixels at a line height of 12,
        // against a backdrop 480 high.
        EXPECT_GT(lines.size(), 10u) << "the screen's height is used";
    }
}

struct cChooserTest : cDialogFixture {
    fs::path root;
    // Initialised before the constructor's body changes the directory, so the destructor can go
    // back to it.
    fs::path prev = fs::current_path();
    cChooserTest()
    {
        // mkdtemp writes the real name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/zmbchooser-XXXXXX";
        root = ::mkdtemp(tmpl);
        fs::create_directories(root / "data" / "stg4" / "old");
        for (const char* f : {"data/stg4/a.stg4_441", "data/stg4/b.rpl4_441", "data/stg4/c.txt"})
            std::ofstream(root / f) << "x";
        fs::current_path(root);
    }
    ~cChooserTest() override
    {
        // The folder is left before it is removed; otherwise later tests would run in a working
        // directory that no longer exists.
        fs::current_path(prev);
        fs::remove_all(root);
    }
    FILEDIALOGREQUEST Request(eFileDialog kind)
    {
        FILEDIALOGREQUEST r;
        r.eKind = kind;
        // A relative path, found through the working directory set by the constructor.
        r.strInitialDir = "data\\stg4\\";
        r.strTitle = SJ("選択");
        r.vFilters = {{"StageFile", "*.stg4_*;*.rpl4_*"}};
        r.strDefExt = "rpl4_441";
        r.bOverwritePrompt = kind == eFileDialog::Save;
        return r;
    }
    // Looks in the topmost dialog, so it finds the list only while the chooser itself is on top,
    // not while a question covers it.
    HWND List() { return GetDlgItem(p.TopDialog(), 11); }
};

TEST_F(cChooserTest, OpenListsFoldersThenMatchingFiles)
{
    std::vector<std::string> out;
    steps = {
        [&] {
            HWND list = List();
            // A failed ASSERT leaves this step only; the dialog runs on and the next step still
            // presses Enter. The four entries are the way up, the folder and two files, as c.txt
            // fits no pattern.
            ASSERT_EQ(list->GetItemCount(), 4);
            EXPECT_EQ(list->GetItemText(0), "[..]");
            EXPECT_EQ(list->GetItemText(1), "[old]");
            EXPECT_EQ(list->GetItemText(2), "a.stg4_441");
            EXPECT_EQ(list->GetItemText(3), "b.rpl4_441");
            EXPECT_EQ(list->GetCurSel(), 2) << "the first file is offered";
            p.InjectKey(VK_DOWN);
        },
        [&] { p.InjectKey(VK_RETURN); },
    };
    ASSERT_TRUE(RunDrawnFileChooser(Request(eFileDialog::Open), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(fs::path(out[0]), fs::weakly_canonical(root / "data/stg4/b.rpl4_441"));
}

TEST_F(cChooserTest, TheGamepadMovesAndChooses)
{
    auto hat = [&](uint8_t value) {
        SDL_Event ev{};
        ev.type = SDL_JOYHATMOTION;
        ev.jhat.value = value;
        p.HandleEvent(&ev);
    };
    auto button = [&](uint8_t b) {
        SDL_Event ev{};
        ev.type = SDL_JOYBUTTONDOWN;
        ev.jbutton.button = b;
        p.HandleEvent(&ev);
    };
    auto stick = [&](int16_t y) {
        SDL_Event ev{};
        ev.type = SDL_JOYAXISMOTION;
        ev.jaxis.axis = 1;
        ev.jaxis.value = y;
        p.HandleEvent(&ev);
    };
    std::vector<std::string> out;
    steps = {
        [&] {
            hat(SDL_HAT_UP); // from a.stg4_441 to [old]
            EXPECT_EQ(List()->GetCurSel(), 1);
            stick(30000); // down once, however long the stick stays
            stick(31000);
            EXPECT_EQ(List()->GetCurSel(), 2);
            // Coming back to the middle arms the stick again; without it the next push would count
            // as the same one.
            stick(0);
            stick(30000);
            EXPECT_EQ(List()->GetCurSel(), 3);
        },
        [&] { button(0); },
    };
    ASSERT_TRUE(RunDrawnFileChooser(Request(eFileDialog::Open), out));
    EXPECT_EQ(fs::path(out[0]).filename(), "b.rpl4_441");
    // The first chooser left next at 2, past the end of the new list of one step.
    next = 0;
    steps = {[&] { button(1); }};
    EXPECT_FALSE(RunDrawnFileChooser(Request(eFileDialog::Open), out)) << "button 1 is Escape";
}

TEST_F(cChooserTest, FoldersAreEnteredAndLeft)
{
    std::vector<std::string> out;
    steps = {
        [&] {
            // The selection starts on the first file, so Home goes to "[..]" first and one Down
            // then lands on the folder.
            p.InjectKey(VK_HOME);
            p.InjectKey(VK_DOWN); // [old]
            p.InjectKey(VK_RETURN);
        },
        [&] {
            EXPECT_EQ(List()->GetItemCount(), 1) << "only the way up";
            p.InjectKey(VK_BACK);
        },
        [&] {
            EXPECT_EQ(List()->GetItemCount(), 4);
            HWND list = List();
            RECT rc = list->GetWindowRect();
            // A double click on the third row (a.stg4_441) opens it.
            p.InjectClick(rc.left + 20, rc.top + 2 + 2 * 16 + 4, true);
        },
    };
    ASSERT_TRUE(RunDrawnFileChooser(Request(eFileDialog::Open), out));
    EXPECT_EQ(fs::path(out[0]).filename(), "a.stg4_441");
}

TEST_F(cChooserTest, SaveAddsTheExtensionAndAsksBeforeReplacing)
{
    std::vector<std::string> out;
    FILEDIALOGREQUEST req = Request(eFileDialog::Save);
    req.strProposed = "new_00";
    steps = {[&] { p.InjectKey(VK_RETURN); }};
    // The name has no extension and no such file exists, so one Enter is enough and no question
    // comes up.
    ASSERT_TRUE(RunDrawnFileChooser(req, out));
    EXPECT_EQ(fs::path(out[0]).filename(), "new_00.rpl4_441");

    // An existing file: No keeps the chooser open, Yes replaces.
    out.clear();
    req.strProposed = "b.rpl4_441";
    next = 0;
    std::string question;
    steps = {
        [&] { p.InjectKey(VK_RETURN); },
        [&] {
            // The question opens with Yes chosen, so Right moves to No. The next step's Enter then
            // goes to the chooser and raises the question again.
            p.InjectKey(VK_RIGHT);
            p.InjectKey(VK_RETURN); // No
        },
        [&] { p.InjectKey(VK_RETURN); },
        [&] { p.InjectKey(VK_RETURN); }, // Yes
    };
    ASSERT_TRUE(RunDrawnFileChooser(req, out));
    EXPECT_EQ(fs::path(out[0]).filename(), "b.rpl4_441");
    // All four steps were used, so the question came twice; had No ended the chooser, only two
    // would have run.
    EXPECT_EQ(next, 4u);

    // Cancel.
    out.clear();
    next = 0;
    steps = {[&] { p.InjectKey(VK_ESCAPE); }};
    EXPECT_FALSE(RunDrawnFileChooser(req, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
