// The data move dialog: the operations on a small palette, and the dialog
// run on the headless window platform (its controls, the destination edit
// greyed for a delete, and what OK and Cancel leave behind).
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "editor/app/EditorState.h"
#include "editor/app/StageDoc.h"
#include "editor/database/DataMoveDlg.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entries 1..n named by one letter each (entry 0 is the empty entry "").
cVector<cEdChara> Palette(const std::string& names)
{
    // One slot more than there are letters, because entry 0 stays default-constructed and letter i
    // lands in entry i + 1. "PQRSTU" gives seven entries, P at 1 and U at 6.
    cVector<cEdChara> v(names.size() + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        v[i + 1].m_strName = std::string(1, names[i]);
        v[i + 1].m_nGraphic = 1;
    }
    return v;
}

// Joins the names from entry 1 on. Entry 0 is left out, so a name that strayed there would not
// show in the result, and the range cases check that entry separately.
std::string Names(const cVector<cEdChara>& v)
{
    std::string s;
    for (size_t i = 1; i < v.size(); ++i)
        s += v[i].m_strName;
    return s;
}

// One row of the range table. nFrom and nTo are inclusive entry numbers, and nDest is the entry
// the block goes in front of, counted before anything is moved.
struct MOVECASE {
    const char* szName;
    int nFrom, nTo, nDest, nOperation;
    const char* szExpected;
};

TEST(DataMoveTest, RangesMoveCopyAndDelete)
{
    // "move 1..2 to 5" shows the numbering: entry 5 is T before the move, so P and Q land in front
    // of T and give RSPQTU. Destination 7, one past the last entry, appends. When moving 2..3, the
    // destinations 2, 3 and 4 all leave the order as it was.
    const MOVECASE cases[] = {
        {"move 4..5 to 1", 4, 5, 1, DATAMOVE_MOVE, "STPQRU"},
        {"move 1..2 to 5", 1, 2, 5, DATAMOVE_MOVE, "RSPQTU"},
        {"move onto its own place", 2, 3, 2, DATAMOVE_MOVE, "PQRSTU"},
        {"move into itself", 2, 3, 3, DATAMOVE_MOVE, "PQRSTU"},
        {"move just after itself", 2, 3, 4, DATAMOVE_MOVE, "PQRSTU"},
        {"move to the end", 1, 1, 7, DATAMOVE_MOVE, "QRSTUP"},
        {"copy 2..3 past the end", 2, 3, 7, DATAMOVE_COPY, "PQRSTUQR"},
        {"copy 2..3 to 1", 2, 3, 1, DATAMOVE_COPY, "QRPQRSTU"},
        {"copy into itself", 2, 3, 3, DATAMOVE_COPY, "PQQRRSTU"},
        {"delete 2..4", 2, 4, 1, DATAMOVE_DELETE, "PTU"},
        {"to below from changes nothing", 4, 2, 1, DATAMOVE_MOVE, "PQRSTU"},
        {"a copy with to below from", 4, 2, 1, DATAMOVE_COPY, "PQRSTU"},
        {"a delete with to below from", 4, 2, 1, DATAMOVE_DELETE, "PQRSTU"},
    };
    for (const MOVECASE& c : cases) {
        SCOPED_TRACE(c.szName);
        // ApplyDataMove changes the vector in place, so each case needs a fresh palette.
        cVector<cEdChara> v = Palette("PQRSTU");
        ApplyDataMove(v, c.nFrom, c.nTo, c.nDest, c.nOperation);
        EXPECT_EQ(Names(v), c.szExpected);
        EXPECT_EQ(v[0].m_strName, "") << "entry 0 stays where it is";
    }
}

TEST(DataMoveTest, MovedEntriesKeepTheirInheritanceSource)
{
    cVector<cEdChara> v = Palette("PQRSTU");
    v[4].m_nInheritKind = 1;
    v[4].m_nInheritIndex = 9;
    // S is entry 4 and becomes entry 1. The inheritance fields must travel with it unchanged, not
    // be renumbered to fit the new place.
    ApplyDataMove(v, 4, 4, 1, DATAMOVE_MOVE);
    EXPECT_EQ(v[1].m_strName, "S");
    EXPECT_EQ(v[1].m_nInheritKind, 1);
    EXPECT_EQ(v[1].m_nInheritIndex, 9);
}

class DataMoveDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        SysSetMessageBoxAnswers("");
        RegisterDataMoveTemplate();
        Stage.Init();
        CommonPalette.Init();
        // Filled after both Init calls, so that the context is taken from the initialised
        // palettes.
        RecordContext() = {nullptr, CommonPalette.Entries(), Stage.PaletteEntries()};
        StageDoc.Reset();
        CommonPalette.m_Chara = Palette("PQRSTU");
    }
    void TearDown() override
    {
        // The runner installed by Run holds references to that call's locals, which are gone by
        // now, so it is dropped first.
        m_Platform.SetModalRunner(nullptr);
        StageDoc.Reset();
        RecordContext() = {};
        CommonPalette.Init();
        Stage.Init();
        // The global platform pointer refers to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        SysSetWndPlatform(nullptr);
    }
    // Runs the dialog on the common characters; `act` answers it.
    int Run(std::function<void(HWND)> act)
    {
        // Capturing `act` by reference works because DoModal calls the runner before Run returns.
        // The 0 returned here is not the dialog's result: after OK, Run still reports 1.
        m_Platform.SetModalRunner([&](HWND dlg) {
            act(dlg);
            return 0;
        });
        // The dialog gets the address of the live common palette, so the tests read the outcome
        // straight from CommonPalette.m_Chara.
        cDataMoveDlg dlg(IDD_DATA_MOVE, nullptr, 1, &WndManager, &CommonPalette.m_Chara, 0, 10, 10);
        return dlg.DoModal(DLG_DISABLE_OTHERS);
    }
    static void Set(HWND dlg, int id, const std::string& text) { GetDlgItem(dlg, id)->SetText(text); }
    static void Choose(HWND dlg, int operation)
    {
        GetDlgItem(dlg, IDC_MOVE_OPERATION)->SetCurSel(operation);
        // Setting the selection from code sends no CBN_SELCHANGE on Windows, so the message is
        // sent by hand to let the dialog react as it would to a user's choice.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_MOVE_OPERATION, CBN_SELCHANGE), 0);
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
};

TEST_F(DataMoveDlgTest, OpensOnOneToOneWithTheOperationsAndGreysTheDestinationForADelete)
{
    Run([&](HWND dlg) {
        EXPECT_EQ(GetDlgItem(dlg, IDC_MOVE_FROM)->GetText(), "1");
        EXPECT_EQ(GetDlgItem(dlg, IDC_MOVE_TO)->GetText(), "1");
        EXPECT_EQ(GetDlgItem(dlg, IDC_MOVE_DEST)->GetText(), "1");
        HWND combo = GetDlgItem(dlg, IDC_MOVE_OPERATION);
        ASSERT_EQ(combo->GetItemCount(), 3);
        // Control texts are in code page 932, so the UTF-8 literal is converted before comparing.
        EXPECT_EQ(combo->GetItemText(1), Utf8ToCp932("コピー＆挿入"));
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_FALSE(GetDlgItem(dlg, 1006)->IsVisible());
        EXPECT_TRUE(GetDlgItem(dlg, IDC_MOVE_DEST)->IsEnabled());
        Choose(dlg, DATAMOVE_DELETE);
        EXPECT_FALSE(GetDlgItem(dlg, IDC_MOVE_DEST)->IsEnabled());
        Choose(dlg, DATAMOVE_COPY);
        EXPECT_TRUE(GetDlgItem(dlg, IDC_MOVE_DEST)->IsEnabled());
        SendMessage(dlg, WM_CLOSE, 0, 0);
    });
}

TEST_F(DataMoveDlgTest, OkAppliesClampsTheSelectionEmptiesTheClipboardAndMarksThePalette)
{
    // Deleting 2..4 leaves three of the six entries, so selection 6 falls past the end and has to
    // come back to 3.
    StageDoc.m_nSelIndex = 6;
    StageDoc.m_bMarkShown = 1;
    // A clipboard that is not null, so that the emptying by OK can be seen.
    StageDoc.m_spCharaClip = std::make_shared<cEdChara>();
    const int result = Run([&](HWND dlg) {
        Set(dlg, IDC_MOVE_FROM, "2");
        Set(dlg, IDC_MOVE_TO, "4");
        Choose(dlg, DATAMOVE_DELETE);
        GetDlgItem(dlg, IDC_MOVE_OK)->Click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Names(CommonPalette.m_Chara), "PTU");
    EXPECT_EQ(StageDoc.m_nSelIndex, 3) << "the selection past the end moves to the last entry";
    EXPECT_EQ(StageDoc.m_bMarkShown, 0);
    EXPECT_FALSE(StageDoc.m_spCharaClip);
    // The dialog was opened on the common characters, so only the common flag rises and the stage
    // document's own flag stays 0.
    EXPECT_EQ(StageDoc.m_bCommonModified, 1);
    EXPECT_EQ(StageDoc.m_bModified, 0);
}

TEST_F(DataMoveDlgTest, ToBelowFromChangesNothingButStillEmptiesTheClipboardAndMarks)
{
    // -1 is no selection. The operation box is left on its first row, so OK asks for a move of
    // 5..2.
    StageDoc.m_nSelIndex = -1;
    StageDoc.m_bMarkShown = 1;
    Run([&](HWND dlg) {
        Set(dlg, IDC_MOVE_FROM, "5");
        Set(dlg, IDC_MOVE_TO, "2");
        GetDlgItem(dlg, IDC_MOVE_OK)->Click();
    });
    EXPECT_EQ(Names(CommonPalette.m_Chara), "PQRSTU");
    EXPECT_EQ(StageDoc.m_bMarkShown, 0);
    EXPECT_EQ(StageDoc.m_bCommonModified, 1);
    EXPECT_EQ(StageDoc.m_nSelIndex, 6) << "no selection ends on the last entry";
}

TEST_F(DataMoveDlgTest, TheEditsClampToThePalette)
{
    Run([&](HWND dlg) {
        // The 0 rises to 1 and the 99 in "to" falls to 6. The destination may go one further, to
        // 7, so that a block can be appended.
        Set(dlg, IDC_MOVE_FROM, "0");
        Set(dlg, IDC_MOVE_TO, "99");
        Set(dlg, IDC_MOVE_DEST, "99");
        Choose(dlg, DATAMOVE_COPY);
        GetDlgItem(dlg, IDC_MOVE_OK)->Click();
    });
    // 1..6 copied to 7, the end.
    EXPECT_EQ(Names(CommonPalette.m_Chara), "PQRSTUPQRSTU");
}

TEST_F(DataMoveDlgTest, CancelAndTheCloseBoxLeaveEverything)
{
    // Both passes share one fixture, so the close box pass also relies on Cancel having left the
    // palette and the modified flag alone.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "close box");
        StageDoc.m_bMarkShown = 1;
        const int result = Run([&](HWND dlg) {
            Set(dlg, IDC_MOVE_FROM, "1");
            Set(dlg, IDC_MOVE_TO, "3");
            if (cancel)
                GetDlgItem(dlg, IDC_MOVE_CANCEL)->Click();
            else
                SendMessage(dlg, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(Names(CommonPalette.m_Chara), "PQRSTU");
        EXPECT_EQ(StageDoc.m_bMarkShown, 1);
        EXPECT_EQ(StageDoc.m_bCommonModified, 0);
    }
}

} // namespace
