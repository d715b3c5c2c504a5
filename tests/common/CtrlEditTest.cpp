#include "WndTestSupport.h"

#include "common/CtrlEdit.h"
#include "platform/system/Text.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEditDlg = 500;
constexpr int kEditID = 1001;

class CtrlEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDialogTemplate(kEditDlg, [] {
            DLGTEMPLATE t;
            t.cx = 100;
            t.cy = 50;
            t.vItems = {{kEditID, eCtrlKind::Edit, "", 2, 2, 90, 40, ES_MULTILINE}};
            return t;
        });
        m_Dlg.SetLayout({.nClientW = 100, .nClientH = 50, .dwStyle = WS_POPUP});
        m_Dlg.Init(kEditDlg, nullptr, 0, &m_Ui.m_Manager);
        m_Dlg.Create(0, true);
    }
    void Attach(int limit, int cols, int lines, int countChars)
    {
        CTRLEDITDESC d;
        d.nID = kEditID;
        d.lpStr = &m_strValue;
        d.nLimit = limit;
        d.nCols = cols;
        d.nLines = lines;
        d.bCountChars = countChars;
        m_Edit.Attach(&m_Dlg, d);
        m_Dlg.m_Ctrls.push_back(&m_Edit);
    }
    // Inserts text at pos as a user would: the edit changes its text and
    // moves the caret behind what was typed, then reports the change.
    void SetCaretAndType(int pos, const std::string& text)
    {
        HWND e = m_Edit.m_hWnd;
        std::string cur = e->GetText();
        cur.insert(size_t(pos), text);
        m_Edit.m_bChanging = 1;
        e->SetText(cur);
        m_Edit.m_bChanging = 0;
        e->SetSel(pos + static_cast<int>(text.size()), pos + static_cast<int>(text.size()));
        SendMessage(m_Dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(kEditID, EN_UPDATE), 0);
    }
    std::string Text() const { return m_Edit.m_hWnd->GetText(); }
    int Caret() const
    {
        int s, e;
        m_Edit.m_hWnd->GetSel(s, e);
        return s;
    }

    cHeadlessUi m_Ui;
    cTestDlg m_Dlg;
    std::string m_strValue;
    cCtrlEdit m_Edit;
};

TEST_F(CtrlEditTest, NameEntryKeepsThreeCharactersOnOneLine)
{
    Attach(4, 3, 1, 1);
    SetCaretAndType(0, "abc");
    EXPECT_EQ(Text(), "abc");
    SetCaretAndType(3, "d");
    EXPECT_EQ(Text(), "abc") << "the fourth character wraps, two lines are too many, undone";
    EXPECT_EQ(Caret(), 3) << "the caret the edit reported, limited to the text";
}

TEST_F(CtrlEditTest, ThreeKanaFillTheNameAndAFourthIsCutByTheReadLimit)
{
    Attach(4, 3, 1, 1);
    EXPECT_EQ(m_Edit.ReadLimit(), 7);
    SetCaretAndType(0, SJ("あいう"));
    EXPECT_EQ(Text(), SJ("あいう"));
    EXPECT_EQ(Text().size(), 6u);
    SetCaretAndType(6, SJ("え"));
    EXPECT_EQ(Text(), SJ("あいう"));
    m_Edit.Store();
    EXPECT_EQ(m_strValue, SJ("あいう"));
}

TEST_F(CtrlEditTest, TypingPastTheColumnsInTheMiddleCascadesDown)
{
    m_strValue = "abcd\r\nefgh\r\nij";
    Attach(0, 4, 3, 0);
    SetCaretAndType(2, "X");
    EXPECT_EQ(Text(), "abXc\r\ndefg\r\nhij");
    EXPECT_EQ(Caret(), 3);
}

TEST_F(CtrlEditTest, AByteLimitCutNeverSplitsADoubleByteCharacter)
{
    // Columns of 3 bytes: "aあ" is 3 bytes, "aあい" must wrap before い whole.
    Attach(0, 3, 4, 0);
    SetCaretAndType(0, "a" + SJ("あい"));
    EXPECT_EQ(Text(), "a" + SJ("あ") + "\r\n" + SJ("い"));
    // Two columns: the first line keeps "a" alone; あ never splits.
    cCtrlEdit narrow;
    std::string value;
    CTRLEDITDESC d;
    d.nID = kEditID;
    d.lpStr = &value;
    d.nCols = 2;
    d.nLines = 4;
    m_Edit.m_hWnd->SetText("");
    narrow.Attach(&m_Dlg, d);
    m_Dlg.m_Ctrls = {&narrow};
    SetCaretAndType(0, "a" + SJ("あ"));
    EXPECT_EQ(Text(), "a\r\n" + SJ("あ"));
}

TEST_F(CtrlEditTest, AttachingAnOverlongValueKeepsItsHeadWithinTheColumns)
{
    m_strValue = "ab\r\ncd\r\nef";
    Attach(0, 4, 2, 0);
    EXPECT_EQ(Text(), "ab\r\n") << "cut on whole characters to the column limit";
}

TEST_F(CtrlEditTest, AnEmptyValueShowsAnEmptyEdit)
{
    Attach(0, 0, 0, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(m_Edit.LastGoodText(), "");
}

TEST_F(CtrlEditTest, ACaretBetweenCrAndLfMovesPastTheLf)
{
    m_strValue = "ab\r\ncd";
    Attach(0, 10, 4, 0);
    m_Edit.m_hWnd->SetSel(3, 3);
    SendMessage(m_Dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(kEditID, EN_UPDATE), 0);
    EXPECT_EQ(Caret(), 4);
}

TEST_F(CtrlEditTest, BackspaceOntoAFullLineIsRefused)
{
    // Three lines, so that wrapping the joined text instead of refusing it
    // would give another text ("abcd\r\nefgh").
    m_strValue = "abcd\r\nef\r\ngh";
    Attach(0, 4, 4, 0);
    // The user deletes the line break before "ef" with Backspace.
    m_Ui.m_Platform.SetKeyDown(VK_BACK, true);
    m_Edit.m_bChanging = 1;
    m_Edit.m_hWnd->SetText("abcdef\r\ngh");
    m_Edit.m_bChanging = 0;
    m_Edit.m_hWnd->SetSel(4, 4);
    SendMessage(m_Dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(kEditID, EN_UPDATE), 0);
    EXPECT_EQ(Text(), "abcd\r\nef\r\ngh");
    EXPECT_EQ(Caret(), 6) << "the caret stays at the start of the line it could not join";
}

TEST_F(CtrlEditTest, CountCharsCountsPairsOnceAndLineFeedsNever)
{
    const std::pair<std::string, int> cases[] = {
        {"", 0}, {"abc", 3}, {SJ("あいう"), 3}, {"a\r\nb", 3}, {SJ("ソ") + "x", 2}, {"\x82", 1},
    };
    for (const auto& [text, n] : cases)
        EXPECT_EQ(CountChars(text), n) << U8(text);
}

} // namespace
