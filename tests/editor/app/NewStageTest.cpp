// Making a new stage from the remembered values, and the new-stage dialog
// run from the stage editor window on the headless platform: templates,
// the four palette choices, the refusals that leave the open stage and its
// history, and the questions before an open stage is replaced.
#include "common/Serializable.h"
#include "data/EdPrjOption.h"
#include "data/PathTable.h"
#include "editor/app/NewStageDlg.h"
#include "editor/ui/CommonDlg.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests set the remembered values, then either call MakeNewStage directly or send the window's
// command and drive the dialog. An open 40 x 20 stage is there from the start, so a refusal can be
// told from a replacement by looking at the global Stage and StageDoc. The remembered values are
// globals that outlive a test, which is why both SetUp and TearDown reset them.
class NewStageTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        RegisterCommonDialogTemplates();
        fs::create_directories("data/stg4");
        fs::create_directories("data/plt4");
        PrjOption.Init();
        NewStageTemplatePath.clear();
        NewStagePaletteMode = 0;
        NewStagePalettePath.clear();
        // The text is recorded first and the box is then passed on to the headless handler, so
        // that answers scripted with SysSetMessageBoxAnswers still decide the result.
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned type) {
            m_vBoxes.push_back(text);
            return SysHeadlessMessageBox(text, caption, type);
        });
        // The stage open before: 40 x 20 with a block, and its history.
        OpenStage(40, 20, 2);
        // (39, 19) is the last cell of a 40 x 20 stage; the 9 is the mark that ExpectOldStageKept
        // looks for.
        Stage.m_Block[Stage.CellIndex(39, 19)].m_nGraphic = 9;
    }
    void TearDown() override
    {
        // A test's modal runner may hold references to its locals and the box handler holds this
        // fixture, so neither may stay installed after the test.
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        NewStageTemplatePath.clear();
        NewStagePaletteMode = 0;
        NewStagePalettePath.clear();
        PrjOption.Init();
        cStageWindowTest::TearDown();
    }
    // A template of 30 x 16 with block graphic 7 at (3, 2) and five entries
    // in each palette list.
    static void WriteTemplate(const std::string& path)
    {
        cEdStage s;
        // 30 x 16 differs from the open 40 x 20 stage and from the default 20 x 15, so the width
        // alone tells which stage a test got. A failed ASSERT returns from this helper only; the
        // calling test runs on.
        ASSERT_TRUE(s.SetSize(30, 16, false, false));
        s.m_Block[s.CellIndex(3, 2)].m_nGraphic = 7;
        s.m_PltBlock.resize(5);
        s.m_PltChara.resize(5);
        s.m_PltItem.resize(5);
        s.m_PltBlock[4].m_strName = "fifth";
        ASSERT_TRUE(s.SaveFile(path));
    }
    // Compares the globals with what SetUp left there. The checks are EXPECTs, so a loop over
    // several cases goes on after a failure, and the trace names the case that failed.
    void ExpectOldStageKept(const char* why)
    {
        SCOPED_TRACE(why);
        EXPECT_EQ(Stage.m_nWidth, 40);
        EXPECT_EQ(Stage.m_Block[Stage.CellIndex(39, 19)].m_nGraphic, 9);
        EXPECT_EQ(StageDoc.m_strPath, "data\\stg4\\t.stg4_441");
        EXPECT_GT(StageDoc.UndoSlots(), 0) << "the old stage keeps a history";
    }
    // Searches for a part of the text, so a case may name just the end of a message.
    bool Boxed(const std::string& utf8) const
    {
        for (const std::string& b : m_vBoxes)
            if (b.find(utf8) != std::string::npos)
                return true;
        return false;
    }

    MessageBoxHandler m_PrevBox;
    std::vector<std::string> m_vBoxes;
};

TEST_F(NewStageTest, WithoutTemplateTheStageDefaultsAndNoPath)
{
    // These settings contradict the remembered values, which are empty, 0 and empty here. Reading
    // them back unchanged shows that MakeNewStage does not copy the remembered values into the
    // configuration it saves.
    EditConfig.m_strTemplateStage = "data\\stg4\\kept.stg4_441";
    EditConfig.m_nNewStagePalette = 2;
    EditConfig.m_strStagePaletteFile = "data\\plt4\\kept.plt4";
    EditConfig.m_nExtendHorz = 1;
    EditConfig.m_nExtendVert = 1;
    ASSERT_EQ(MakeNewStage(nullptr), 1);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(Stage.m_nHeight, 15);
    EXPECT_EQ(Stage.m_Block[Stage.CellIndex(19, 14)].m_nGraphic, 0);
    EXPECT_EQ(Stage.m_PltBlock.size(), 2u);
    EXPECT_TRUE(StageDoc.m_strPath.empty());
    EXPECT_EQ(StageDoc.m_bStageOpen, 1);
    // The configuration is written with the dialog's own fields as they were.
    cEditConfig read;
    ASSERT_TRUE(read.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_EQ(read.m_strTemplateStage, "data\\stg4\\kept.stg4_441");
    EXPECT_EQ(read.m_nNewStagePalette, 2);
    EXPECT_EQ(read.m_strStagePaletteFile, "data\\plt4\\kept.plt4");
    EXPECT_EQ(read.m_nExtendHorz, 1);
    EXPECT_EQ(read.m_nExtendVert, 1);
}

TEST_F(NewStageTest, TheTemplateIsItsNewestVersionAndTheModeSetsThePalette)
{
    WriteTemplate("data/stg4/t.stg4_441");
    // No version 300 is on the disk, just the 441 file written above. The width of 30 shows that
    // the name was resolved to that file.
    NewStageTemplatePath = "data\\stg4\\t.stg4_300";
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        NewStagePaletteMode = mode;
        ASSERT_EQ(MakeNewStage(nullptr), 1);
        EXPECT_EQ(Stage.m_nWidth, 30);
        EXPECT_EQ(Stage.m_Block[Stage.CellIndex(3, 2)].m_nGraphic, 7) << "the template's cells";
        // Mode 0 keeps the template's five entries. Mode 1 puts the two default entries in their
        // place but leaves the template's cells alone.
        EXPECT_EQ(Stage.m_PltBlock.size(), mode == 0 ? 5u : 2u);
        EXPECT_EQ(Stage.m_PltItem.size(), mode == 0 ? 5u : 2u);
    }
}

TEST_F(NewStageTest, TheCommonPaletteIsCopiedWithTheNewEntryInheritance)
{
    CommonPalette.m_Block.resize(3);
    // Named on purpose: if entry 0 were copied like the others, this name would turn up in the
    // stage.
    CommonPalette.m_Block[0].m_strName = "not empty";
    CommonPalette.m_Block[2].m_strName = "two";
    PrjOption.m_nInheritSrcNew[0] = 1;
    // With all flags cleared but number 3, the comparison at the end fails unless the stage entry
    // took its flags from this option.
    PrjOption.m_bbInheritNew[0].Fill(0);
    PrjOption.m_bbInheritNew[0][3] = 1;
    NewStagePaletteMode = 2;
    ASSERT_EQ(MakeNewStage(nullptr), 1);
    ASSERT_EQ(Stage.m_PltBlock.size(), 3u);
    EXPECT_EQ(Stage.m_PltBlock[0].m_strName, "") << "entry 0 is the empty entry";
    EXPECT_EQ(Stage.m_PltBlock[2].m_strName, "two");
    EXPECT_EQ(Stage.m_PltBlock[2].m_nInheritKind, 1);
    // The index is the entry's own position in the common palette, so entry 2 inherits from common
    // entry 2.
    EXPECT_EQ(Stage.m_PltBlock[2].m_nInheritIndex, 2);
    EXPECT_EQ(Stage.m_PltBlock[2].m_bbInherit, PrjOption.m_bbInheritNew[0]);
}

TEST_F(NewStageTest, WhatCannotBeReadLeavesTheOpenStage)
{
    std::ofstream("data/stg4/junk.stg4_441") << "no stage at all";
    std::ofstream("data/plt4/bad.plt4") << "\x01\x02";
    WriteTemplate("data/stg4/good.stg4_441");
    struct Case {
        const char* szName;
        const char* szTemplate;
        int nMode;
        const char* szPalette;
        const char* szBox;
    } cases[] = {
        {"no such template", "data\\stg4\\none.stg4_441", 0, "", "ステージファイル data\\stg4\\none.stg4_441 が見つかりません！"},
        {"a template that is no stage", "data\\stg4\\junk.stg4_441", 0, "", "の読み込みに失敗しました！"},
        {"no palette file", "", 3, "data\\plt4\\none.plt4", "ステージパレットファイル data\\plt4\\none.plt4 が見つかりません！"},
        {"a damaged palette file", "data\\stg4\\good.stg4_441", 3, "data\\plt4\\bad.plt4",
         "ステージパレットファイル data\\plt4\\bad.plt4 の読み込みに失敗しました！"},
    };
    // The cases share one open stage, which works because none of them may change it. The last one
    // reads a good template before its palette fails, so a stage that is already loaded must not
    // reach the globals either.
    for (const Case& c : cases) {
        // Otherwise a message from an earlier case could satisfy the check of this one.
        m_vBoxes.clear();
        NewStageTemplatePath = c.szTemplate;
        NewStagePaletteMode = c.nMode;
        NewStagePalettePath = c.szPalette;
        EXPECT_EQ(MakeNewStage(nullptr), 0) << c.szName;
        EXPECT_TRUE(Boxed(c.szBox)) << c.szName;
        ExpectOldStageKept(c.szName);
    }
}

TEST_F(NewStageTest, TheDialogAsksBeforeAnOpenStageGoesAndRemembersItsValues)
{
    OpenWindow();
    // A modified stage brings the second question, whether to save, after the one about replacing
    // it.
    StageDoc.m_bModified = 1;
    std::vector<std::string> shown;
    auto okWith = [&](const std::string& palette, int mode) {
        // This installs the runner, which runs later inside Command. The path and the mode are
        // therefore copied, while shown is a reference that gathers two strings per run: the path
        // found on opening and the state of its edit.
        m_Platform.SetModalRunner([&shown, palette, mode](HWND dlg) {
            auto* d = static_cast<cNewStageDlg*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
            shown.push_back(d->m_cgPaletteFile.m_Ctrl.m_hWnd->GetText());
            HWND combo = d->m_cgPaletteMode.m_Ctrl.m_hWnd;
            combo->SetCurSel(mode);
            // SetCurSel does not notify the dialog, so the message a user's choice would cause is
            // sent by hand; the edit is enabled or disabled in answer to it.
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_NEWSTAGE_PALETTE), CBN_SELCHANGE),
                        reinterpret_cast<intptr_t>(combo));
            shown.push_back(d->m_cgPaletteFile.m_Ctrl.m_hWnd->IsEnabled() ? "file on" : "file off");
            d->m_cgPaletteFile.m_Ctrl.m_hWnd->SetText(palette);
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_NEWSTAGE_OK), BN_CLICKED), 0);
            return 0;
        });
    };
    // "No" to the question, then Cancel at the save question: nothing made.
    for (const char* answers : {"no", "yes,cancel"}) {
        SCOPED_TRACE(answers);
        SysSetMessageBoxAnswers(answers);
        okWith("data\\plt4\\x.plt4", 3);
        Command(ID_NEW_STAGE);
        ExpectOldStageKept(answers);
        EXPECT_EQ(StageDoc.m_bModified, 1);
    }
    // Both refused runs had typed x.plt4 and pressed OK, yet the remembered path is still empty.
    EXPECT_EQ(NewStagePalettePath, "") << "a refusal stores nothing";
    // "Yes", then "No" to saving: the new stage replaces the modified one.
    SysSetMessageBoxAnswers("yes,no");
    okWith("data\\plt4\\y.plt4", 1);
    Command(ID_ACC_NEW);
    EXPECT_EQ(Stage.m_nWidth, 20);
    EXPECT_EQ(StageDoc.m_bModified, 0);
    EXPECT_TRUE(StageDoc.m_strPath.empty());
    EXPECT_GT(StageDoc.UndoSlots(), 0) << "the window allocated the new stage's history";
    EXPECT_EQ(NewStagePaletteMode, 1);
    EXPECT_EQ(NewStagePalettePath, "data\\plt4\\y.plt4") << "kept although mode 3 is not chosen";

    // The next opening shows the remembered path; mode 3 enables its edit.
    shown.clear();
    okWith("data\\plt4\\none.plt4", 3);
    SysSetMessageBoxAnswers("no");
    Command(ID_NEW_STAGE);
    EXPECT_EQ(shown, (std::vector<std::string>{"data\\plt4\\y.plt4", "file on"}));
}

} // namespace
