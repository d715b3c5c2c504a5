// The shot, sword and summon dialogs opened through the command picker on
// the headless window platform: new commands with their values, the
// parameters that follow the formation and the move type, the enabling
// rules, the palettes by what is edited, the shot's preview and graphic
// chooser, and what OK stores in the shot record.
#include "editor/flow/CmdShotDlg.h"
#include "editor/flow/CmdSummonDlg.h"
#include "editor/flow/CmdSwordDlg.h"

#include "editor/app/CellDraw.h"
#include "tests/editor/flow/CmdDialogFixture.h"

#include <string>
#include <vector>

namespace {

// Button ids in the command picker, one for each kind of command these tests create. EditNew takes
// one of them, so a new command passes through the picker before its own dialog opens.
constexpr int kShotButton = 1277;
constexpr int kSwordButton = 1278;
constexpr int kBlockSummonButton = 1279;
constexpr int kCharaSummonButton = 1280;
constexpr int kItemSummonButton = 1281;

// Packs client coordinates the way a mouse message expects them in its LPARAM: x in the low word,
// y in the high word. The casts to 16 bits stop a negative x from spreading its sign bits into y.
// Point(40, 40) gives 0x00280028.
intptr_t Point(int x, int y)
{
    return intptr_t((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

// Helpers shared by the tests below. Most tests work in two stages: a callback drives the open
// dialog and copies what it shows into locals, then the locals and the stored record are checked
// once the dialog has closed. Control state has to be copied inside the callback, as the controls
// belong to the open dialog.
class ShotDialogsTest : public CmdDialogFixture {
protected:
    // An existing shot command with a record of its own.
    static cEdCommand OldShot(int kind = 11)
    {
        // Kind 11 opens the shot dialog; callers pass 14 for a character summon and 15 for an item
        // summon. The record is created here so that a test can write starting values through
        // m_spShot before the dialog reads them.
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        NewShared(cmd.m_spShot);
        return cmd;
    }
    // Reads the controls in the order of the ids, so the result can be compared with one literal
    // list and a failure shows the whole group at once.
    static std::vector<std::string> Texts(HWND d, std::initializer_list<int> ids)
    {
        std::vector<std::string> out;
        for (int id : ids)
            out.push_back(Text(d, id));
        return out;
    }
    // The same as Texts for the enabled state: element i belongs to the i-th id.
    static std::vector<bool> Enables(HWND d, std::initializer_list<int> ids)
    {
        std::vector<bool> out;
        for (int id : ids)
            out.push_back(Enabled(d, id));
        return out;
    }
};

TEST_F(ShotDialogsTest, ANewShotShowsItsValuesAndReadsAsAShotAfterOk)
{
    // The command starts empty, so what the dialog shows comes from the defaults for a new shot.
    // The callback only reads; the record checked further down is the one stored when the dialog
    // is accepted after it.
    cEdCommand cmd;
    EXPECT_EQ(EditNew(cmd, kShotButton,
                      [](HWND d) {
                          EXPECT_EQ(Text(d, IDC_SHOT_GRAPHIC), "1");
                          EXPECT_EQ(Text(d, IDC_SHOT_Z), "3");
                          EXPECT_EQ(Text(d, IDC_SHOT_SPEED), "20");
                          EXPECT_EQ(Text(d, IDC_SHOT_POWER), "1");
                          EXPECT_EQ(Text(d, IDC_SHOT_TIME), "1");
                          EXPECT_TRUE(Checked(d, IDC_SHOT_THROUGH_BLOCKS));
                          EXPECT_FALSE(Checked(d, IDC_SHOT_THROUGH_CHARAS));
                          EXPECT_EQ(ComboText(d, IDC_SHOT_EFFECT), "01 爆発");
                          EXPECT_EQ(ComboText(d, IDC_SHOT_ANIME), "01 攻撃");
                          EXPECT_EQ(ComboText(d, IDC_SHOT_SOUND), "01 ショット");
                          EXPECT_TRUE(Checked(d, IDC_SHOT_SAME_FACTION));
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_FACTION));
                          EXPECT_EQ(ComboText(d, IDC_SHOT_GIANT), "しない");
                          EXPECT_EQ(ComboText(d, IDC_SHOT_ITEM_PALETTE), "なし");
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_ITEM));
                          EXPECT_EQ(Text(d, IDC_SHOT_FORMATION_LABEL1), "間隔(hbl)");
                          // The formation's parameter edits have consecutive ids, so + 1 is the
                          // second one. The formation a new shot starts with uses only the first
                          // parameter, the interval, which leaves the second disabled.
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_FORMATION_PARAM1 + 1));
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_MOVE_PARAM1));
                      }),
              1);
    // The titles in the order the dialogs opened: the picker first, then the shot dialog.
    EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", "ショット"}));
    ASSERT_TRUE(cmd.m_spShot);
    EXPECT_EQ(cmd.m_spShot->m_nCount, 1) << "the count edit starts at its minimum";
    // The combo showed "しない" for this field, so that choice is stored as 1 and not as 0.
    EXPECT_EQ(cmd.m_spShot->m_nGiant, 1);
    EXPECT_EQ(cmd.m_spShot->m_nEffect, 1);
    // The line built from the stored values: time 1 in front, then count 1, speed 20 and power 1,
    // the same numbers the edits showed above.
    EXPECT_EQ(Summary(cmd), "1 ◆ ショット ◆ 直進A 数1(0) 前 速20 威1 直進");
}

TEST_F(ShotDialogsTest, EachSwitchEnablesTheEditsItGoverns)
{
    // One row for each check box and the edits that depend on it. The same-faction box works the
    // other way round from the rest: its faction edit is usable while the box is clear.
    struct sCase {
        int nBox;
        bool bOn; // the state that enables them
        std::vector<int> vEdits;
    } cases[] = {
        {IDC_SHOT_SAME_FACTION, false, {IDC_SHOT_FACTION}},
        {IDC_SHOT_ACCEL_ON, true, {IDC_SHOT_ACCEL, IDC_SHOT_ACCEL_CLONE}},
        {IDC_SHOT_RANGE_ON, true, {IDC_SHOT_RANGE, IDC_SHOT_RANGE_CLONE, IDC_SHOT_NO_VANISH}},
        {IDC_SHOT_LIFETIME_ON, true, {IDC_SHOT_LIFETIME, IDC_SHOT_LIFETIME_CLONE}},
        {IDC_SHOT_VANISH_BY_SHOT, true, {IDC_SHOT_VANISH_VALUE}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nBox);
        cEdCommand cmd = OldShot();
        EditOld(cmd, [&](HWND d) {
            // On, off and on again covers a change in both directions, whatever state the box had
            // when the dialog opened.
            for (int on : {1, 0, 1}) {
                Check(d, c.nBox, on);
                // The expected state is whether the box's state matches bOn. For the same-faction
                // box (bOn false), on = 1 gives true == false, so disabled; on = 0 gives false ==
                // false, so enabled.
                for (int edit : c.vEdits)
                    EXPECT_EQ(Enabled(d, edit), (on == 1) == c.bOn) << edit << " with the box " << on;
            }
        });
    }
}

TEST_F(ShotDialogsTest, AnotherFormationTakesItsLabelsRangesAndDefaults)
{
    cEdCommand cmd;
    std::vector<std::string> labels, values, afterSame;
    std::string clamped;
    // Both start as the opposite of what is expected, so the checks fail if the callback never
    // gets to set them.
    bool aimChecked = false, aimEnabled = true;
    EditNew(cmd, kShotButton, [&](HWND d) {
        Choose(d, IDC_SHOT_FORMATION, 3); // "落雷"
        // 1151 to 1153 are the labels of the three formation parameters and 1041 to 1043 the edits
        // beside them, in the same order.
        labels = Texts(d, {1151, 1152, 1153});
        values = Texts(d, {1041, 1042, 1043});
        aimChecked = Checked(d, IDC_SHOT_AIM);
        aimEnabled = Enabled(d, IDC_SHOT_AIM);
        // The limit applies while typing: the text is read straight back, before OK, and 99 has
        // already become 50.
        Type(d, 1042, "99");
        clamped = Text(d, 1042);
        // A 7 replaces the default 0 before the same formation is chosen again. If that choice
        // reset the parameters, the 7 and the 50 would fall back to 0 and 1.
        Type(d, 1041, "7");
        Choose(d, IDC_SHOT_FORMATION, 3);
        afterSame = Texts(d, {1041, 1042, 1043});
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"間隔(hbl)", "列の数", "列の間隔(hbl)"}));
    EXPECT_EQ(values, (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_TRUE(aimChecked);
    EXPECT_FALSE(aimEnabled);
    EXPECT_EQ(clamped, "50") << "列の数 stops at 50";
    EXPECT_EQ(afterSame, (std::vector<std::string>{"7", "50", "0"})) << "the same formation keeps the values";
    ASSERT_TRUE(cmd.m_spShot);
    EXPECT_EQ(cmd.m_spShot->m_nFormation, 3);
    // The aim box was ticked by the formation and disabled, yet its state is still stored. A
    // disabled control here does not mean that its value is dropped.
    EXPECT_EQ(cmd.m_spShot->m_bAimTarget, 1);
    EXPECT_EQ(cmd.m_spShot->m_nFormationParam[1], 50);
}

TEST_F(ShotDialogsTest, TheFormationSetsTheAimAndPositionBoxes)
{
    // What each formation does to the two boxes. Formations 0 to 2 leave the aim to the user,
    // while 3 to 5 fix it: ticked for 3 and 5, cleared for 4. The position box is enabled only for
    // 0 and 2.
    struct sCase {
        int nFormation;
        bool bAimEnabled;
        int nAimChecked; // -1: as it was
        bool bShiftEnabled;
    } cases[] = {
        {0, true, -1, true},  {1, true, -1, false}, {2, true, -1, true},
        {3, false, 1, false}, {4, false, 0, false}, {5, false, 1, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nFormation);
        // Both starting states are needed to tell a formation that keeps the aim from one that
        // forces it; with a single start the two could look alike.
        for (int aim : {0, 1}) {
            cEdCommand cmd = OldShot();
            // The starting formation has to differ from the one chosen later, because choosing the
            // same one again changes nothing. Case 0 therefore starts from 1 and the others start
            // from 0.
            cmd.m_spShot->m_nFormation = static_cast<int8_t>(c.nFormation == 0 ? 1 : 0);
            cmd.m_spShot->m_bAimTarget = static_cast<int8_t>(aim);
            EditOld(cmd, [&](HWND d) {
                Choose(d, IDC_SHOT_FORMATION, c.nFormation);
                EXPECT_EQ(Enabled(d, IDC_SHOT_AIM), c.bAimEnabled);
                // With -1 the box must still show the starting aim. Otherwise the table decides:
                // formation 4 expects a clear box even when the shot started with the aim set.
                EXPECT_EQ(Checked(d, IDC_SHOT_AIM), c.nAimChecked < 0 ? aim == 1 : c.nAimChecked == 1);
                EXPECT_EQ(Enabled(d, IDC_SHOT_SHIFT_BY_ANGLE), c.bShiftEnabled);
            });
        }
    }
}

TEST_F(ShotDialogsTest, AnotherMoveTypeTakesItsParametersAndDirectUsesNone)
{
    cEdCommand cmd;
    std::vector<std::string> wave, waveLabels, direct;
    std::vector<bool> directEnabled;
    EditNew(cmd, kShotButton, [&](HWND d) {
        // The wave is chosen first so that its labels and values are in place when the direct type
        // follows. That shows the switch clears the labels and disables the edits instead of
        // finding them already empty. The move parameter ids 1044, 1058 and 1060 are not
        // consecutive, so each is listed.
        Choose(d, IDC_SHOT_MOVE_TYPE, 8); // "ウェーブ"
        wave = Texts(d, {1044, 1058, 1060});
        waveLabels = Texts(d, {1154, 1155, 1156});
        Choose(d, IDC_SHOT_MOVE_TYPE, 0);
        direct = Texts(d, {1154, 1155, 1156});
        directEnabled = Enables(d, {1044, 1058, 1060});
    });
    EXPECT_EQ(wave, (std::vector<std::string>{"4", "4", "0"}));
    EXPECT_EQ(waveLabels, (std::vector<std::string>{"波の最大(hbl)", "波の速度", "開始角度"}));
    EXPECT_EQ(direct, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(directEnabled, (std::vector<bool>{false, false, false}));
    // The wave had put 4 into this parameter. Storing 0 shows that the change of type replaced the
    // value and did not merely disable its edit.
    EXPECT_EQ(cmd.m_spShot->m_nMoveParam[0], 0) << "the defaults of 直進";
}

TEST_F(ShotDialogsTest, OpeningAShotFitsItsStoredParametersIntoTheirRanges)
{
    // Each row gives a stored parameter, the text shown on opening and the value left after OK.
    // For formation 2 the limit is 180, so 150 passes unchanged and 200 is shown and stored as
    // 180. Formation 9 has no range to apply, so 555 is kept and its edit is disabled.
    struct sCase {
        int nFormation;
        int16_t nStored;
        const char* lpShown;
        int16_t nAfterOk;
        bool bEnabled;
    } cases[] = {
        {2, 150, "150", 150, true}, // "拡散": 0 .. 180
        {2, 200, "180", 180, true},
        {9, 555, "555", 555, false}, // outside the table: unused, kept
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nStored);
        cEdCommand cmd = OldShot();
        cmd.m_spShot->m_nFormation = static_cast<int8_t>(c.nFormation);
        cmd.m_spShot->m_nFormationParam[0] = c.nStored;
        // The callback types nothing, so a changed value in the record comes from opening the
        // dialog and pressing OK alone.
        EditOld(cmd, [&](HWND d) {
            EXPECT_EQ(Text(d, 1041), c.lpShown);
            EXPECT_EQ(Enabled(d, 1041), c.bEnabled);
        });
        EXPECT_EQ(cmd.m_spShot->m_nFormationParam[0], c.nAfterOk);
        EXPECT_EQ(cmd.m_spShot->m_nFormation, c.nFormation);
    }
}

TEST_F(ShotDialogsTest, AShotOrSummonWithoutItsRecordGetsADefaultOne)
{
    for (int kind : {11, 12, 13, 14, 15}) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        cmd.m_nTime = 5;
        // The empty callback accepts the dialog untouched. The missing record must still be
        // created, since OK has to have somewhere to store the values.
        EXPECT_EQ(EditOld(cmd, [](HWND) {}), 1);
        ASSERT_TRUE(cmd.m_spShot);
        EXPECT_EQ(cmd.m_spShot->m_nGiant, 1) << "a default record";
        // A record filled with zeros would fail here and on the line above, so the two checks
        // together show that real defaults were applied.
        EXPECT_EQ(cmd.m_spShot->m_bMirrorX, 1);
        cEdCommand cancelled;
        cancelled.m_nKind = static_cast<int8_t>(kind);
        // The same kind without a record, this time left through Cancel. A record made for the
        // dialog must not reach the command on this path.
        Edit(cancelled, 0, {Click(IDC_CMD_CANCEL)});
        EXPECT_FALSE(cancelled.m_spShot) << "a cancelled edit leaves the command as it was";
    }
}

TEST_F(ShotDialogsTest, ThePreviewShowsTheGraphicsCellOfTheShotSheet)
{
    // The sheet is a global that the preview draws from, so it must be filled before a dialog
    // opens. It is released at the end of the test to keep these pixels out of later ones.
    cDibSurface& sheet = GraphicSheets[size_t(kSheetShot)];
    ASSERT_TRUE(sheet.Create(160, 480, 24, 0));
    // Each pixel gets a value of its own: y stays below 480, so it never runs into the next
    // multiple of 4096, and the largest value fits in 24 bits. The + 1 keeps the first pixel from
    // being 0, which an empty preview would also give.
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            sheet.SetPixel(x, y, uint32_t(x * 4096 + y + 1));
    // Graphics run down the sheet in columns of 30, with 16 pixels between rows and 32 between
    // columns. Number 31 is column 31 / 30 = 1 and row 31 % 30 = 1, so its corner is (32, 16);
    // number 120 is column 4, row 0, at (128, 0).
    struct sCase {
        const char* lpGraphic;
        int nX, nY; // the cell's corner; -1: nothing shown
    } cases[] = {{"31", 32, 16}, {"120", 128, 0}, {"1", 0, 16}, {"30", 32, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpGraphic);
        cEdCommand cmd = OldShot();
        uint32_t corner = 0, far = 0;
        EditOld(cmd, [&](HWND d) {
            Type(d, IDC_SHOT_GRAPHIC, c.lpGraphic);
            ASSERT_NE(cCmdShotDlg::s_lpInstance, nullptr);
            // The view belongs to the open dialog, so the two pixels are copied out here and
            // compared after it has closed.
            const cDibSurface& view = cCmdShotDlg::s_lpInstance->m_cgPreview.m_Ctrl.m_Back;
            ASSERT_EQ(view.Width(), 16);
            corner = view.GetPixel(0, 0);
            far = view.GetPixel(15, 15);
        });
        EXPECT_EQ(corner, sheet.GetPixel(c.nX, c.nY));
        // Together with the first corner, the opposite one shows that the whole 16 by 16 cell was
        // copied at its own size and not shifted or scaled.
        EXPECT_EQ(far, sheet.GetPixel(c.nX + 15, c.nY + 15));
    }
    // A sheet narrower than the cell's column shows nothing.
    ASSERT_TRUE(sheet.Create(64, 480, 24, 0));
    // Graphic 90 is in column 3, which starts at x = 96, beyond this sheet's width of 64. The top
    // row is made white so that a preview taken from a wrong column of the same row would not read
    // as 0.
    for (int x = 0; x < 64; ++x)
        sheet.SetPixel(x, 0, 0xFFFFFF);
    cEdCommand cmd = OldShot();
    EditOld(cmd, [](HWND d) {
        Type(d, IDC_SHOT_GRAPHIC, "90");
        EXPECT_EQ(cCmdShotDlg::s_lpInstance->m_cgPreview.m_Ctrl.m_Back.GetPixel(0, 0), 0u);
    });
    sheet.Release();
}

TEST_F(ShotDialogsTest, TheGraphicListPutsTheChosenCellIntoTheGraphic)
{
    // Clicks in the chooser and the number each should give. Its cells count from 0 down columns
    // of 15, so the second cell of the second column is 15 + 1 = 16. The first cell is 0, which
    // the graphic edit raises to its minimum of 1.
    struct sCase {
        const char* lpName;
        Answer chooser;
        const char* lpShown;
    } cases[] = {
        {"the first cell, below the minimum",
         [](HWND c) { SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 1)); }, "1"},
        {"the second column's second cell",
         [](HWND c) { SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, Point(40, 40)); }, "16"},
        {"the chooser closed", [](HWND c) { SendMessage(c, WM_CLOSE, 0, 0); }, "5"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        cEdCommand cmd = OldShot();
        // Neither click gives 5, so seeing 5 after the chooser is closed means that the old
        // graphic was left alone.
        cmd.m_spShot->m_nGraphic = 5;
        std::string shown;
        // Two answers, used in the order the dialogs open. The first runs in the shot dialog and
        // its click opens the chooser, which the second then handles. The click returns only when
        // the chooser has closed, so the graphic can be read on the next line.
        Edit(cmd, 0,
             {[&](HWND d) {
                  GetDlgItem(d, IDC_SHOT_GRAPHIC_LIST)->Click();
                  shown = Text(d, IDC_SHOT_GRAPHIC);
                  GetDlgItem(d, IDC_CMD_OK)->Click();
              },
              c.chooser});
        EXPECT_EQ(m_vShown, (std::vector<std::string>{"ショット", "グラフィック"}));
        EXPECT_EQ(shown, c.lpShown);
        EXPECT_EQ(std::to_string(cmd.m_spShot->m_nGraphic), c.lpShown);
    }
}

TEST_F(ShotDialogsTest, ItemPalettesFollowTheEditedEntryAndKeepTheItemNumber)
{
    // The edit context decides which palettes are offered: contexts 0 and 1 include the stage
    // palette, context 2 leaves only the common one. "なし" comes first in each list, so the common
    // palette is position 1 and the stage palette position 2.
    struct sCase {
        int nContext;
        std::vector<std::string> vPalettes;
    } cases[] = {
        {0, {"なし", "コモンパレット", "ステージパレット"}},
        {1, {"なし", "コモンパレット", "ステージパレット"}},
        {2, {"なし", "コモンパレット"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nContext);
        StageDoc.m_nEditContext = c.nContext;
        cEdCommand cmd;
        EditNew(cmd, kShotButton, [&](HWND d) { EXPECT_EQ(Items(d, IDC_SHOT_ITEM_PALETTE), c.vPalettes); });
    }
    // The loop ends in context 2, where the stage palette is not offered. The rest of the test
    // chooses that palette, so the context has to go back first.
    StageDoc.m_nEditContext = 0;
    cEdCommand cmd = OldShot();
    // Kind 1 is the common palette, and item numbers start at 1, so item 2 shows as "002".
    cmd.m_spShot->m_nDropKind = 1;
    cmd.m_spShot->m_nDropItem = 2;
    std::vector<std::string> stageItems;
    std::string kept, clamped;
    EditOld(cmd, [&](HWND d) {
        EXPECT_TRUE(Enabled(d, IDC_SHOT_ITEM));
        EXPECT_EQ(ComboText(d, IDC_SHOT_ITEM), "002 鍵");
        Choose(d, IDC_SHOT_ITEM_PALETTE, 2);
        stageItems = Items(d, IDC_SHOT_ITEM);
        kept = ComboText(d, IDC_SHOT_ITEM);
        Choose(d, IDC_SHOT_ITEM_PALETTE, 1);
        // Choose takes a position counted from 0, so 5 selects item 6. The stage palette has two
        // items, so switching to it cannot keep 6 and falls back to item 1.
        Choose(d, IDC_SHOT_ITEM, 5); // "006 星"
        Choose(d, IDC_SHOT_ITEM_PALETTE, 2);
        clamped = ComboText(d, IDC_SHOT_ITEM);
        Choose(d, IDC_SHOT_ITEM_PALETTE, 0);
        EXPECT_FALSE(Enabled(d, IDC_SHOT_ITEM));
        Choose(d, IDC_SHOT_ITEM_PALETTE, 2);
    });
    EXPECT_EQ(stageItems, (std::vector<std::string>{"001 宝石", "002 花"}));
    EXPECT_EQ(kept, "002 花") << "entry 2 exists in both palettes";
    EXPECT_EQ(clamped, "001 宝石") << "entry 6 is past the stage palette: the list's first";
    EXPECT_EQ(cmd.m_spShot->m_nDropKind, 2);
    EXPECT_EQ(cmd.m_spShot->m_nDropItem, 1);

    // An item number past its palette shows nothing and is kept.
    cEdCommand past = OldShot();
    // Item 9 does not exist in the two-entry stage palette. Unlike a change of palette, opening
    // the dialog does not replace such a number: the combo stays blank.
    past.m_spShot->m_nDropKind = 2;
    past.m_spShot->m_nDropItem = 9;
    EditOld(past, [](HWND d) {
        EXPECT_TRUE(Enabled(d, IDC_SHOT_ITEM));
        EXPECT_EQ(ComboText(d, IDC_SHOT_ITEM), "");
        // Changes something unrelated, so that OK stores a real edit and the item number still has
        // to come through it unchanged.
        Check(d, IDC_SHOT_TRANSPARENT, 1);
    });
    EXPECT_EQ(past.m_spShot->m_nDropItem, 9);
}

TEST_F(ShotDialogsTest, ANewSwordShowsItsTypesTimeAndStoresIt)
{
    // Two sword types whose times are easy to tell apart. A sword's time is the sum over its
    // positions: 1 x 1 = 1 for the first type and 3 x 4 = 12 for the second.
    Database.m_SwordType[0].m_strName = SJ("なし");
    Database.m_SwordType[0].m_SwordPos.resize(1);
    Database.m_SwordType[0].m_SwordPos[0].m_nTime = 1;
    Database.m_SwordType[1].m_strName = SJ("大剣");
    Database.m_SwordType[1].m_SwordPos.resize(3);
    for (cEdSwordPos& p : Database.m_SwordType[1].m_SwordPos)
        p.m_nTime = 4;
    cEdCommand cmd;
    std::vector<std::string> types;
    std::string first, second;
    EXPECT_EQ(EditNew(cmd, kSwordButton,
                      [&](HWND d) {
                          types = Items(d, IDC_SWORD_TYPE);
                          first = Text(d, IDC_SHOT_TIME);
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_TIME));
                          EXPECT_EQ(Text(d, IDC_SHOT_POWER), "10");
                          EXPECT_EQ(Text(d, IDC_SHOT_Z), "3");
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_FACTION));
                          EXPECT_FALSE(Enabled(d, IDC_SHOT_ITEM));
                          EXPECT_EQ(ComboText(d, IDC_SHOT_EFFECT), "01 爆発");
                          // Choosing a type must update the time at once. The edit is disabled, so
                          // this sum is the only source of its value.
                          Choose(d, IDC_SWORD_TYPE, 1);
                          second = Text(d, IDC_SHOT_TIME);
                          Check(d, IDC_SHOT_SAME_FACTION, 0);
                          EXPECT_TRUE(Enabled(d, IDC_SHOT_FACTION));
                      }),
              1);
    EXPECT_EQ(types, (std::vector<std::string>{"00 なし", "01 大剣"}));
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "12");
    EXPECT_EQ(cmd.m_nTime, 12);
    ASSERT_TRUE(cmd.m_spShot);
    // A sword shares the shot's record and keeps its chosen type in m_nMoveType, here position 1
    // of the type list.
    EXPECT_EQ(cmd.m_spShot->m_nMoveType, 1);
    EXPECT_EQ(cmd.m_spShot->m_bThroughCharas, 1);
    EXPECT_EQ(cmd.m_spShot->m_bThroughBlocks, 1);
    EXPECT_EQ(cmd.m_spShot->m_bSameFaction, 0);
    EXPECT_EQ(Summary(cmd), "12 ◆ ソード ◆ 大剣 威10");

    // A sword type without positions still takes a tenth of a second.
    Database.m_SwordType[1].m_SwordPos.clear();
    // The command still holds 12 from the first edit. Opening it again works the time out afresh
    // from the database, where the sum is now 0, and OK stores the minimum of 1.
    EditOld(cmd, [](HWND d) { EXPECT_EQ(Text(d, IDC_SHOT_TIME), "1"); });
    EXPECT_EQ(cmd.m_nTime, 1);
}

TEST_F(ShotDialogsTest, NewSummonsHaveTheirKindsValues)
{
    // Declared together because the table at the end points at the three commands and checks them
    // after their dialogs have closed.
    cEdCommand block, chara, item;
    EditNew(block, kBlockSummonButton, [](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_SUMMON_KIND), "ブロックを召喚");
        EXPECT_EQ(ComboText(d, IDC_SUMMON_PALETTE), "コモンパレット");
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "001 草地");
        EXPECT_TRUE(Checked(d, IDC_SUMMON_FAIL_ENEMY));
        EXPECT_FALSE(Checked(d, IDC_SUMMON_FAIL_HERO));
        EXPECT_EQ(Text(d, IDC_SHOT_TIME), "1");
    });
    EXPECT_EQ(Summary(block), "1 ◆ ブロック召喚 ◆ 「001 草地」");
    EditNew(chara, kCharaSummonButton, [](HWND d) {
        EXPECT_TRUE(Checked(d, IDC_SUMMON_LIFETIME_ON));
        EXPECT_EQ(Text(d, IDC_SUMMON_LIFETIME), "100");
        EXPECT_TRUE(Checked(d, IDC_SUMMON_ZERO_SCORE));
        EXPECT_EQ(ComboText(d, IDC_SUMMON_KIND), "パレットの設定に準ずる");
        EXPECT_FALSE(Enabled(d, IDC_SUMMON_FACTION));
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "001 主人公");
    });
    EXPECT_EQ(Summary(chara), "1 ◆ キャラ召喚 ◆ 「001 主人公」");
    EditNew(item, kItemSummonButton, [](HWND d) {
        EXPECT_TRUE(Checked(d, IDC_SUMMON_LIFETIME_ON));
        EXPECT_EQ(Text(d, IDC_SUMMON_LIFETIME), "100");
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "001 コイン");
    });
    // What each kind stores after OK. The lifetime from the dialog goes into the range fields, so
    // the 100 shown for a character or an item is expected in m_nRange with m_bRange set. A new
    // block has no lifetime but is set to fail where there is an enemy.
    struct sStored {
        const char* lpName;
        const cEdCommand* lpCmd;
        int nMirrorX, nFailHero, nFailEnemy, nRange, nRangeOn, nZeroScore;
    } stored[] = {
        {"block", &block, 1, 0, 1, 0, 0, 0},
        {"character", &chara, 1, 0, 0, 100, 1, 1},
        {"item", &item, 1, 0, 0, 100, 1, 1},
    };
    for (const sStored& s : stored) {
        SCOPED_TRACE(s.lpName);
        // Stops the test before the record is dereferenced below if OK did not store one.
        ASSERT_TRUE(s.lpCmd->m_spShot);
        const cEdShot& shot = *s.lpCmd->m_spShot;
        EXPECT_EQ(s.lpCmd->m_nTime, 1);
        EXPECT_EQ(s.lpCmd->m_nAnime, 1);
        EXPECT_EQ(s.lpCmd->m_nSound, 1);
        EXPECT_EQ(shot.m_nSummonIndex, 1);
        EXPECT_EQ(shot.m_nCount, 1);
        EXPECT_EQ(shot.m_bMirrorX, s.nMirrorX);
        EXPECT_EQ(shot.m_bFailIfHero, s.nFailHero);
        EXPECT_EQ(shot.m_bFailIfEnemy, s.nFailEnemy);
        EXPECT_EQ(shot.m_nRange, s.nRange);
        EXPECT_EQ(shot.m_bRange, s.nRangeOn);
        EXPECT_EQ(shot.m_bZeroScore, s.nZeroScore);
    }
}

TEST_F(ShotDialogsTest, ErasingBlocksNeedsNoPaletteAndKeepsItsValues)
{
    cEdCommand cmd;
    std::vector<std::vector<bool>> states;
    const auto ids = {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_HERO, IDC_SUMMON_FAIL_ENEMY};
    EditNew(cmd, kBlockSummonButton, [&](HWND d) {
        // Picks an entry other than the default, so that finding "002 土" after the mode changes
        // proves the choice was kept and not set again.
        Choose(d, IDC_SUMMON_ENTRY, 1);
        // Mode 1 is the one that needs no palette. It is entered twice, once from the start and
        // once from mode 0, and left for both 0 and 2, so the four controls are seen going off and
        // coming back.
        for (int mode : {1, 0, 1, 2}) {
            Choose(d, IDC_SUMMON_KIND, mode);
            std::vector<bool> s;
            for (int id : ids)
                s.push_back(Enabled(d, id));
            states.push_back(s);
        }
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "002 土");
    });
    const std::vector<bool> off(4, false), on(4, true);
    EXPECT_EQ(states, (std::vector<std::vector<bool>>{off, on, off, on}));
    // Position 1 in the list is entry number 2. The index and the fail-on-enemy setting outlast
    // the time their controls spent disabled.
    EXPECT_EQ(cmd.m_spShot->m_nSummonIndex, 2);
    EXPECT_EQ(cmd.m_spShot->m_nBlockMode, 2);
    EXPECT_EQ(cmd.m_spShot->m_bFailIfEnemy, 1);
}

TEST_F(ShotDialogsTest, TheCharacterSummonsFactionFollowsItsRuleAndStopsAtSeven)
{
    cEdCommand cmd;
    std::vector<bool> enabled;
    std::string typed;
    EditNew(cmd, kCharaSummonButton, [&](HWND d) {
        // Only mode 2 lets the user give a faction. The sequence ends on it so that the edit is
        // enabled for the typing that follows.
        for (int mode : {1, 2, 0, 2}) {
            Choose(d, IDC_SUMMON_KIND, mode);
            enabled.push_back(Enabled(d, IDC_SUMMON_FACTION));
        }
        Type(d, IDC_SUMMON_FACTION, "8");
        typed = Text(d, IDC_SUMMON_FACTION);
        Check(d, IDC_SUMMON_LIFETIME_ON, 0);
        EXPECT_FALSE(Enabled(d, IDC_SUMMON_LIFETIME));
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(typed, "7");
    EXPECT_EQ(cmd.m_spShot->m_nFaction, 7);
    EXPECT_EQ(cmd.m_spShot->m_nSummonFaction, 2);
    // The lifetime's switch is stored in m_bRange, so clearing the box turns off the setting a new
    // character summon starts with.
    EXPECT_EQ(cmd.m_spShot->m_bRange, 0);

    // A faction 8 read from a file shows and is stored as 7.
    cEdCommand old = OldShot(14);
    old.m_spShot->m_nSummonFaction = 2;
    old.m_spShot->m_nFaction = 8;
    // Nothing is typed here: the stored 8 is fitted to the limit on opening, and OK writes the 7
    // back.
    EditOld(old, [](HWND d) { EXPECT_EQ(Text(d, IDC_SUMMON_FACTION), "7"); });
    EXPECT_EQ(old.m_spShot->m_nFaction, 7);
}

TEST_F(ShotDialogsTest, SummonPalettesFollowTheEditedEntryAndKeepTheEntryNumber)
{
    // Summons have no "none" choice, so the common palette is position 0 and the stage palette
    // position 1, one less than in the shot's item list. The last two rows use context 2, where
    // only the common palette is offered.
    struct sCase {
        int nButton;
        int nContext;
        std::vector<std::string> vPalettes;
    } cases[] = {
        {kBlockSummonButton, 0, {"コモンパレット", "ステージパレット"}},
        {kCharaSummonButton, 2, {"コモンパレット"}},
        {kItemSummonButton, 2, {"コモンパレット"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nButton);
        StageDoc.m_nEditContext = c.nContext;
        cEdCommand cmd;
        EditNew(cmd, c.nButton, [&](HWND d) { EXPECT_EQ(Items(d, IDC_SUMMON_PALETTE), c.vPalettes); });
    }
    StageDoc.m_nEditContext = 0;
    // Character 5 is on the stage palette too; the common one has two.
    cEdCommand cmd = OldShot(14);
    cmd.m_spShot->m_nSummonPalette = 1;
    cmd.m_spShot->m_nSummonIndex = 5;
    std::vector<std::string> common;
    std::string back;
    EditOld(cmd, [&](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "005 いか");
        // Entry 5 does not fit the common palette's two characters, so the choice drops to entry
        // 1. Going back to the stage palette does not restore 5, because the number was already
        // replaced.
        Choose(d, IDC_SUMMON_PALETTE, 0);
        common = Items(d, IDC_SUMMON_ENTRY);
        Choose(d, IDC_SUMMON_PALETTE, 1);
        back = ComboText(d, IDC_SUMMON_ENTRY);
    });
    EXPECT_EQ(common, (std::vector<std::string>{"001 主人公", "002 スライム"}));
    EXPECT_EQ(back, "001 こうもり") << "entry 5 was past the common palette: the list's first";
    EXPECT_EQ(cmd.m_spShot->m_nSummonIndex, 1);

    cEdCommand kept = OldShot(14);
    kept.m_spShot->m_nSummonPalette = 0;
    kept.m_spShot->m_nSummonIndex = 2;
    EditOld(kept, [](HWND d) {
        // Entry 2 exists in both palettes, so the number is kept while the name changes to the
        // stage palette's character.
        Choose(d, IDC_SUMMON_PALETTE, 1);
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "002 おばけ");
        Choose(d, IDC_SUMMON_ENTRY, 4);
        Choose(d, IDC_SUMMON_PALETTE, 1);
        EXPECT_EQ(ComboText(d, IDC_SUMMON_ENTRY), "005 いか") << "the same palette again keeps the choice";
    });
    EXPECT_EQ(kept.m_spShot->m_nSummonIndex, 5);
}

TEST_F(ShotDialogsTest, TheSummonsFormationResetsOnlyOnARealChange)
{
    cEdCommand cmd = OldShot(15);
    cmd.m_spShot->m_nFormation = 3;
    // 20 differs from the 1 that this formation gives as its default, so seeing 20 on opening
    // shows that loading a command does not reset its parameters.
    cmd.m_spShot->m_nFormationParam[1] = 20;
    std::vector<std::string> opened, encircle;
    std::vector<bool> enabled;
    EditOld(cmd, [&](HWND d) {
        opened = Texts(d, {1151, 1042});
        // A different formation brings its own defaults: a distance of 6 in the first parameter,
        // with the other two disabled. The 20 stored for the old formation no longer has an edit
        // to be changed in.
        Choose(d, IDC_SHOT_FORMATION, 5); // "包囲"
        encircle = Texts(d, {1151, 1041, 1152});
        enabled = Enables(d, {1041, 1042, 1043});
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"間隔(hbl)", "20"}));
    EXPECT_EQ(encircle, (std::vector<std::string>{"距離(hbl)", "6", ""}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(cmd.m_spShot->m_nFormationParam[0], 6);
}

} // namespace
