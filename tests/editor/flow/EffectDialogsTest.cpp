// The graphic, anime, effect, picture, screen-colour, background, sound,
// music and code command dialogs, opened through the command picker on the
// headless window platform as the flow page opens them (and directly for
// item commands): new commands with their defaults, the database lists,
// the enabling rules, the samples, the previews and what OK stores.
#include "editor/flow/CmdBackgroundDlg.h"
#include "editor/flow/CmdCodeDlg.h"
#include "editor/flow/CmdEffectDlg.h"
#include "editor/flow/CmdGraphicDlg.h"
#include "editor/flow/CmdPicker.h"
#include "editor/flow/CmdPictureDlg.h"
#include "editor/flow/CmdScreenColorDlg.h"
#include "editor/flow/CmdSoundDlg.h"
#include "editor/flow/CmdSummary.h"

#include "common/BgmPlayer.h"
#include "common/HeadlessPlatform.h"
#include "common/MessageBox.h"
#include "common/SoundPreview.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "editor/app/CellDraw.h"
#include "editor/app/StageDoc.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/CommonDlg.h"
#include "editor/ui/SoundCombo.h"
#include "platform/audio/AudioDevice.h"
#include "platform/system/Text.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Answer = std::function<void(HWND)>;

// The button of each command kind in the picker.
int ButtonOf(int kind)
{
    // The ids skip 1299: kind 32 is button 1298 and kind 33 is button 1300.
    return kind <= 32 ? 1266 + kind : 1267 + kind;
}

// Runs the command dialogs on a headless platform. The modal runner gives each dialog that opens
// the next entry of m_Answers, and message boxes are collected in m_vBoxes instead of being shown.
// Edit goes through the picker, whereas RunDlg builds one dialog directly and hands its object to
// the answer.
class EffectDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysSetWndPlatform(&m_Platform);
        RegisterCommandTemplates();
        RegisterCommonDialogTemplates();
        RegisterGraphicCellTemplate();
        std::filesystem::create_directories("data");
        // The former handler is kept for TearDown. Answering IDOK at once means that no box waits
        // for a user, and a test can count the boxes afterwards.
        m_OldBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        Database.Init();
        // This table has a real record at index 0, while the tables below leave that record's name
        // empty. Their lists either skip it or show an entry such as なし in its place.
        Name(Database.m_AnimeSet, 2, {"歩くキャラ", "飛ぶキャラ"});
        Name(Database.m_Anime, 3, {"", "ジャンプ", "しゃがみ"});
        Name(Database.m_Effect, 3, {"", "爆発", "煙"});
        Name(Database.m_CharaEffect, 2, {"", "点滅"});
        Name(Database.m_ScrEffect, 2, {"", "揺れ"});
        Name(Database.m_Picture, 2, {"", "操作説明"});
        Name(Database.m_Sound, 3, {"", "ジャンプ", "着地"});
        Name(Database.m_Bgm, 3, {"", "タイトル", "ボス"});
        GValInfo.clear();
        GValInfo.resize(256);
        Stage.Init();
        Stage.m_ValInfo.resize(256);
        StageDoc.m_bModified = 0;
        m_Platform.SetModalRunner([this](HWND dlg) {
            m_vShown.push_back(U8(dlg->GetText()));
            if (m_Answers.empty())
                return 0;
            // Moved out and removed before it is called. An answer may open another dialog, which
            // enters this runner again and must find its own answer at the front.
            Answer a = std::move(m_Answers.front());
            m_Answers.pop_front();
            a(dlg);
            return 0;
        });
    }
    void TearDown() override
    {
        // No dialog asked for a control it does not have (after it ended).
        EXPECT_EQ(cTempProject::ReadText("Report_Test.txt").find("コントロールID"), std::string::npos)
            << cTempProject::ReadText("Report_Test.txt");
        // Runner and message box handler both hold a pointer to this fixture, and the platform is
        // one of its members. All three are taken out before the fixture goes.
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_OldBox);
        Database.Init();
        GValInfo.clear();
        Stage.Init();
        StageDoc.m_bModified = 0;
        SysSetWndPlatform(nullptr);
    }
    // Sizes the table to n and names its first records in order. The list must not be longer than
    // n; records without a name keep their default.
    template <class T>
    static void Name(cVector<T>& table, size_t n, std::initializer_list<const char*> names)
    {
        table.resize(n);
        size_t i = 0;
        for (const char* name : names)
            table[i++].m_strName = SJ(name);
    }
    // The picker on cmd, answered in turn; a new command first presses the
    // kind's button.
    int Edit(cEdCommand& cmd, int isNew, std::initializer_list<Answer> answers)
    {
        m_Answers.assign(answers.begin(), answers.end());
        m_vShown.clear();
        EDITINFO info;
        // The dialog works on the caller's command, so the test reads the result from cmd after
        // the call.
        info.lpData = &cmd;
        info.bNew = isNew;
        cCommandPickerDlg picker(IDD_CMD_PICKER, nullptr, 1, &info, nullptr, nullptr, 0);
        const int result = picker.DoModal(0);
        // An answer left over means that a dialog the test counted on did not open.
        EXPECT_TRUE(m_Answers.empty()) << "every answer was used";
        return result;
    }
    // A new command of kind, its dialog answered by `dialog`.
    int EditNew(cEdCommand& cmd, int kind, Answer dialog)
    {
        return Edit(cmd, 1, {[kind](HWND d) { GetDlgItem(d, ButtonOf(kind))->Click(); }, std::move(dialog)});
    }
    // T run directly on cmd, as the item command picker runs it; answer
    // gets the dialog object too.
    template <class T>
    int RunDlg(int dialogID, cEdCommand& cmd, int isNew, std::function<void(T&, HWND)> answer)
    {
        EDITINFO info;
        info.lpData = &cmd;
        info.bNew = isNew;
        T dlg(dialogID, nullptr, 1, &info, nullptr, nullptr, 0);
        // Put in front, because a test may have queued answers for dialogs that this one opens in
        // turn. The references it holds stay valid, since DoModal returns before dlg and answer go
        // out of scope.
        m_Answers.push_front([&](HWND d) { answer(dlg, d); });
        return dlg.DoModal(0);
    }
    static Answer Click(int id)
    {
        return [id](HWND dlg) { GetDlgItem(dlg, id)->Click(); };
    }
    static void Choose(HWND dlg, int combo, int pos)
    {
        GetDlgItem(dlg, combo)->SetCurSel(pos);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(combo), CBN_SELCHANGE),
                    reinterpret_cast<intptr_t>(GetDlgItem(dlg, combo)));
    }
    // On this platform a check box keeps its state as its selection. Setting it does not tell the
    // dialog, so BN_CLICKED is sent as a user's click would.
    static void Check(HWND dlg, int box, int state)
    {
        GetDlgItem(dlg, box)->SetCurSel(state);
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(box), BN_CLICKED), 0);
    }
    // Sends EN_UPDATE after the text is set, so that the dialog applies its limits as it does
    // while a user types. Text() then reads the corrected value.
    static void Type(HWND dlg, int id, const std::string& utf8)
    {
        GetDlgItem(dlg, id)->SetText(SJ(utf8));
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), EN_UPDATE), 0);
    }
    static bool Enabled(HWND dlg, int id) { return GetDlgItem(dlg, id)->IsEnabled(); }
    static int Checked(HWND dlg, int id) { return GetDlgItem(dlg, id)->GetCurSel(); }
    static std::string Text(HWND dlg, int id) { return U8(GetDlgItem(dlg, id)->GetText()); }
    static std::string ComboText(HWND dlg, int id)
    {
        HWND c = GetDlgItem(dlg, id);
        return c->GetCurSel() < 0 ? "" : U8(c->GetItemText(c->GetCurSel()));
    }
    static std::string Item(HWND dlg, int id, int pos) { return U8(GetDlgItem(dlg, id)->GetItemText(pos)); }
    static std::string Summary(const cEdCommand& cmd)
    {
        std::string line;
        CommandSummary(line, cmd, g_apfnCharaCmdText, kCharaCmdTextCount);
        return U8(line);
    }

    cTempProject m_Prj;
    cHeadlessPlatform m_Platform;
    MessageBoxHandler m_OldBox;
    std::deque<Answer> m_Answers;
    std::vector<std::string> m_vShown;
    std::vector<std::string> m_vBoxes;
};

// --- New commands ---------------------------------------------------------------

TEST_F(EffectDialogsTest, NewCommandsTakeTheirDefaultsAndShowTheirSummaries)
{
    // Six frames of time 1 make the effect 6 long, and that is the number its summary has to show
    // as P-6.
    Database.m_Effect[1].m_Frame.resize(6);
    for (cEdEffectFrame& f : Database.m_Effect[1].m_Frame)
        f.m_nTime = 1;
    struct sCase {
        int nKind;
        const char* lpCaption;
        cVector<int32_t> params;
        int nParallel;
        const char* lpSummary;
    };
    // The picture is the one command here that does not run in parallel. By default it stays until
    // a key is pressed and pauses the flow meanwhile, so its length is unknown and the summary
    // begins with a question mark.
    const sCase cases[] = {
        {25, "グラフィックの変更", {1, 1, 0}, 1, "P-0 ◆ グラフィックの変更 ◆"},
        {26, "基本アニメセットの変更", {0}, 1, "P-0 ◆ 基本アニメセットの変更 ◆ 歩くキャラ"},
        {27, "アニメの実行", {1}, 1, "P-1 ◆ アニメの実行 ◆ ジャンプ"},
        {28, "エフェクトの実行", {1, 0, 0, 0, 0, 0, 100, 0}, 1, "P-6 ◆ エフェクトの実行 ◆ 爆発"},
        {29, "キャラエフェクトの実行", {1, 0, 0}, 1, nullptr},
        {30, "画面エフェクトの実行", {1, 0, 0}, 1, nullptr},
        {31, "ピクチャーの表示", {1, 0, 0, 0, 0, 0, 1, 100, 0, 10, 1}, 0, "? ◆ ピクチャーの表示 ◆ 操作説明"},
        {32, "画面の色を変更", {0, 0, 0, 0, 0, 0, 0, 1}, 1, "P-0 ◆ 画面の色を変更 ◆ R0 G0 B0 0%"},
        {33, "背景の変更", {1, 0}, 1, "P-0 ◆ 背景の変更 ◆ 1番 を 表示"},
        {34, "効果音の再生", {1}, 1, "P-0 ◆ 効果音の再生 ◆ ジャンプ"},
        {35, "BGMの再生", {1, 0}, 1, "P-0 ◆ BGMの再生 ◆ タイトル"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.lpCaption);
        cEdCommand cmd;
        // A leftover time, which choosing a kind for a new command has to set back to 0.
        cmd.m_nTime = 7;
        EXPECT_EQ(EditNew(cmd, c.nKind, Click(IDC_CMD_OK)), 1);
        EXPECT_EQ(m_vShown, (std::vector<std::string>{"コマンド", c.lpCaption}));
        EXPECT_EQ(cmd.m_nKind, c.nKind);
        EXPECT_EQ(cmd.m_Param, c.params);
        EXPECT_EQ(cmd.m_nTime, 0);
        EXPECT_EQ(cmd.m_bParallel, c.nParallel);
        // A null summary marks a case whose text is not compared.
        if (c.lpSummary) {
            EXPECT_EQ(Summary(cmd), c.lpSummary);
        }
    }
    EXPECT_TRUE(m_vBoxes.empty());
}

TEST_F(EffectDialogsTest, TheDatabaseListsNumberTheirRecordsAndNameTheFirst)
{
    struct sCase {
        int nKind, nCombo;
        std::vector<std::string> items;
    };
    const sCase cases[] = {
        {26, IDC_CMDANIMESET_SET, {"001 歩くキャラ", "002 飛ぶキャラ"}},
        {27, IDC_CMDANIME_ANIME, {"001 ジャンプ", "002 しゃがみ"}},
        {28, IDC_CMDFX_EFFECT, {"エフェクトの消去", "001 爆発", "002 煙"}},
        {29, IDC_CMDFX_CHARA_EFFECT, {"なし", "001 点滅"}},
        {30, IDC_CMDFX_SCR_EFFECT, {"なし", "001 揺れ"}},
        {31, IDC_CMDPIC_PICTURE, {"ピクチャーの消去", "001 操作説明"}},
        {34, IDC_CMDSND_SOUND, {"001 ジャンプ", "002 着地"}},
        {35, IDC_CMDBGM_BGM, {"BGMの停止", "001 タイトル", "002 ボス"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nKind);
        std::vector<std::string> items;
        cEdCommand cmd;
        EditNew(cmd, c.nKind, [&](HWND d) {
            for (int i = 0; i < GetDlgItem(d, c.nCombo)->GetItemCount(); ++i)
                items.push_back(Item(d, c.nCombo, i));
            // The last entry chosen is stored as its record's index.
            Choose(d, c.nCombo, static_cast<int>(c.items.size()) - 1);
            GetDlgItem(d, IDC_CMD_OK)->Click();
        });
        EXPECT_EQ(items, c.items);
        // The lists of kinds 27 and 34 start at record 1, so a position is one less than its
        // record: with two items the last is 1 + 2 - 1 = 2. In the others position and record
        // agree, either because record 0 is listed or because an entry such as なし stands in its
        // place: three items give 0 + 3 - 1 = 2.
        const int first = c.nKind == 27 || c.nKind == 34 ? 1 : 0;
        EXPECT_EQ(cmd.m_Param[0], first + static_cast<int>(c.items.size()) - 1);
    }
}

TEST_F(EffectDialogsTest, AnIndexOutsideItsTableShowsNoSelectionAndIsKept)
{
    for (int kind : {26, 27, 28, 31, 34, 35}) {
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        cmd.m_nKind = static_cast<int8_t>(kind);
        // Gives the parameter list its length for the kind; without it there would be no element 0
        // to write to.
        SizeCommandParams(cmd);
        // Past the end of each of these tables, which have two or three records.
        cmd.m_Param[0] = 40;
        const int combo = kind == 26   ? int(IDC_CMDANIMESET_SET)
                          : kind == 27 ? int(IDC_CMDANIME_ANIME)
                          : kind == 28 ? int(IDC_CMDFX_EFFECT)
                          : kind == 31 ? int(IDC_CMDPIC_PICTURE)
                          : kind == 34 ? int(IDC_CMDSND_SOUND)
                                       : int(IDC_CMDBGM_BGM);
        // Starts at a valid position, so that the -1 expected below can come only from the dialog.
        int sel = 0;
        EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                      sel = GetDlgItem(d, combo)->GetCurSel();
                      GetDlgItem(d, IDC_CMD_OK)->Click();
                  }}),
                  1);
        EXPECT_EQ(sel, -1);
        EXPECT_EQ(cmd.m_Param[0], 40);
    }
}

// --- The graphic dialog ---------------------------------------------------------

TEST_F(EffectDialogsTest, TheGraphicKindDecidesTheRangesAndTheList)
{
    Database.m_BmpCharaExc.resize(6); // dedicated bitmaps 1 .. 5
    struct sState {
        bool bOffset, bList;
        std::string number, offset;
    };
    std::vector<sState> states;
    // Takes down the enabled states and texts at one moment. The dialog is gone after OK, so they
    // are compared later from the copies.
    auto state = [&](HWND d) {
        states.push_back({Enabled(d, IDC_CMDGRAPH_OFFSET), Enabled(d, IDC_CMDGRAPH_LIST),
                          Text(d, IDC_CMDGRAPH_NUMBER), Text(d, IDC_CMDGRAPH_OFFSET)});
    };
    cEdCommand cmd;
    EditNew(cmd, 25, [&](HWND d) {
        EXPECT_EQ(ComboText(d, IDC_CMDGRAPH_KIND), "キャラ");
        Type(d, IDC_CMDGRAPH_OFFSET, "50");
        // 100 is within this kind's range and stays. It is the number that the next kind then has
        // to bring down to its own last bitmap.
        Type(d, IDC_CMDGRAPH_NUMBER, "100");
        state(d); // キャラ: -19 .. 19
        // Five dedicated bitmaps exist, so the number 100 becomes 5 by the change of kind alone.
        Choose(d, IDC_CMDGRAPH_KIND, 4);
        Type(d, IDC_CMDGRAPH_OFFSET, "300");
        state(d); // 専用bmp: 1 .. 5, -239 .. 239
        Choose(d, IDC_CMDGRAPH_KIND, 0);
        Type(d, IDC_CMDGRAPH_NUMBER, "200");
        state(d); // ブロック: 1 .. 119, no offset
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0].bOffset && states[0].bList);
    EXPECT_EQ(states[0].offset, "19");
    EXPECT_EQ(states[0].number, "100");
    EXPECT_TRUE(states[1].bOffset);
    EXPECT_FALSE(states[1].bList);
    EXPECT_EQ(states[1].number, "5") << "the last dedicated bitmap";
    EXPECT_EQ(states[1].offset, "239");
    EXPECT_FALSE(states[2].bOffset);
    EXPECT_TRUE(states[2].bList);
    EXPECT_EQ(states[2].number, "119");
    // The block kind has no use for an offset, but the disabled field keeps its 239 and OK stores
    // it.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{0, 119, 239}));
}

TEST_F(EffectDialogsTest, ADedicatedBitmapWithoutBitmapsKeepsTheNumber)
{
    // With record 0 alone the range from 1 to the last bitmap is empty. There is no number to move
    // 37 to, so it has to survive the change of kind and OK.
    Database.m_BmpCharaExc.resize(1); // only the empty record 0
    cEdCommand cmd;
    cmd.m_nKind = 25;
    cmd.m_Param = {1, 37, 0};
    Edit(cmd, 0, {[&](HWND d) {
        Choose(d, IDC_CMDGRAPH_KIND, 4);
        EXPECT_EQ(Text(d, IDC_CMDGRAPH_NUMBER), "37");
        GetDlgItem(d, IDC_CMD_OK)->Click();
    }});
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{4, 37, 0}));
}

TEST_F(EffectDialogsTest, TheCellChooserFillsTheNumberAndTheSampleFollowsTheControls)
{
    // Blocks blue, both character slots red.
    ASSERT_TRUE(GraphicSheets[kSheetBlock].Create(640, 480, 24, 0));
    // One colour for each sheet, so that a single pixel of the sample tells which sheet it was
    // drawn from.
    GraphicSheets[kSheetBlock].Clear(RGB(0, 0, 255));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(GraphicSheets[kSheetChara + i].Create(640, 480, 24, 0));
        GraphicSheets[kSheetChara + i].Clear(RGB(255, 0, 0));
    }
    ForgetReadySheets();
    std::vector<uint32_t> pixels;
    int sheet = -1;
    cEdCommand cmd;
    cmd.m_nKind = 25;
    // The chooser answers next: column 1, row 0 is cell 15.
    m_Answers.push_back([&](HWND chooser) {
        sheet = StageDoc.m_nCellSheetKind;
        // The point is x = 33, y = 1, packed into the low and high word. Cells are 32 pixels wide
        // and counted down the columns, 15 to each column of a sheet 480 high: 33 / 32 = 1 and 1 /
        // 32 = 0, so the cell is 1 * 15 + 0 = 15.
        SendMessage(chooser, WM_LBUTTONDOWN, MK_LBUTTON, intptr_t(33 | (1 << 16)));
    });
    // The chooser's answer is queued already. RunDlg places this one before it, which is the order
    // in which the two dialogs open.
    RunDlg<cCmdGraphicDlg>(IDD_CMD_GRAPHIC, cmd, 1, [&](cCmdGraphicDlg& dlg, HWND d) {
        pixels.push_back(dlg.Sample().m_Back.GetPixel(16, 16));
        Choose(d, IDC_CMDGRAPH_KIND, 0);
        pixels.push_back(dlg.Sample().m_Back.GetPixel(16, 16));
        GetDlgItem(d, IDC_CMDGRAPH_LIST)->Click();
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    EXPECT_TRUE(m_Answers.empty());
    // RGB() keeps red in the lowest byte, but GetPixel of the sample gives red in the highest, so
    // the red character sheet reads 0xFF0000 and the blue block sheet 0x0000FF.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF0000u, 0x0000FFu})) << "the kind shown, before OK";
    EXPECT_EQ(sheet, 0);
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{0, 15, 0}));
    // The sheets are shared by the whole program and have to be given back before the next test
    // draws with them.
    GraphicSheets[kSheetBlock].Release();
    for (int i = 0; i < 2; ++i)
        GraphicSheets[kSheetChara + i].Release();
    ForgetReadySheets();
}

// --- Effects and pictures -------------------------------------------------------

TEST_F(EffectDialogsTest, TheEffectFollowsItsEntryAndPositionAndPausesInSequence)
{
    struct sState {
        bool bPos, bX, bDx, bScale, bPause;
    };
    std::vector<sState> states;
    auto state = [&](HWND d) {
        states.push_back({Enabled(d, IDC_CMDFX_POS), Enabled(d, IDC_CMDFX_X), Enabled(d, IDC_CMDFX_DX),
                          Enabled(d, IDC_CMDFX_SCALE), Enabled(d, IDC_CMDFX_PAUSE)});
    };
    cEdCommand cmd;
    EditNew(cmd, 28, [&](HWND d) {
        EXPECT_EQ(Text(d, IDC_CMDFX_SCALE), "100");
        state(d);
        // This position is one that is given by coordinates, so X has to come on.
        Choose(d, IDC_CMDFX_POS, 4);
        state(d);
        Choose(d, IDC_CMDFX_EFFECT, 0);
        state(d);
        // Going back from erasing to a real effect makes the pause available again before it is
        // ticked.
        Choose(d, IDC_CMDFX_EFFECT, 2);
        Check(d, IDC_CMDFX_PAUSE, 1);
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0].bPos && states[0].bDx && states[0].bScale && states[0].bPause);
    EXPECT_FALSE(states[0].bX) << "coordinates only by the screen or the stage";
    EXPECT_TRUE(states[1].bX);
    EXPECT_FALSE(states[2].bPos || states[2].bX || states[2].bDx || states[2].bScale || states[2].bPause)
        << "erasing has nothing else to set";
    // Position 4 was chosen before the effect was erased and is still stored: disabling a control
    // does not reset it.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{2, 4, 0, 0, 0, 0, 100, 1}));
    EXPECT_EQ(cmd.m_bParallel, 0) << "a pause holds the flow";
}

TEST_F(EffectDialogsTest, ThePictureFollowsItsTimeMode)
{
    struct sState {
        bool bTime, bPause;
        int nPause;
    };
    std::vector<sState> states;
    // The pause box is recorded with its state as well as whether it is enabled, because the first
    // two time modes set it themselves and give the user no say.
    auto state = [&](HWND d) {
        states.push_back({Enabled(d, IDC_CMDPIC_TIME), Enabled(d, IDC_CMDPIC_PAUSE), Checked(d, IDC_CMDPIC_PAUSE)});
    };
    cEdCommand cmd;
    EditNew(cmd, 31, [&](HWND d) {
        EXPECT_EQ(Checked(d, IDC_CMDPIC_FRONT), 1);
        EXPECT_EQ(Text(d, IDC_CMDPIC_TIME), "10");
        EXPECT_FALSE(Enabled(d, IDC_CMDPIC_X));
        state(d);
        Choose(d, IDC_CMDPIC_TIME_MODE, 1);
        state(d);
        // Mode 2 runs for a given time, so the time and the pause are both the user's choice now.
        // The box keeps the 0 that mode 1 put there.
        Choose(d, IDC_CMDPIC_TIME_MODE, 2);
        state(d);
        Choose(d, IDC_CMDPIC_POS, 3);
        EXPECT_TRUE(Enabled(d, IDC_CMDPIC_X) && Enabled(d, IDC_CMDPIC_Y));
        // Entry 0 erases a picture and needs no other setting, so each of the remaining controls
        // has to go off.
        Choose(d, IDC_CMDPIC_PICTURE, 0);
        for (int id : {IDC_CMDPIC_POS, IDC_CMDPIC_X, IDC_CMDPIC_Y, IDC_CMDPIC_DX, IDC_CMDPIC_DY, IDC_CMDPIC_FRONT,
                       IDC_CMDPIC_SCALE, IDC_CMDPIC_TIME_MODE, IDC_CMDPIC_TIME, IDC_CMDPIC_PAUSE})
            EXPECT_FALSE(Enabled(d, id)) << id;
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].bTime || states[0].bPause);
    EXPECT_EQ(states[0].nPause, 1) << "until a key, the game waits";
    EXPECT_FALSE(states[1].bTime || states[1].bPause);
    EXPECT_EQ(states[1].nPause, 0) << "until the stage ends, it goes on";
    EXPECT_TRUE(states[2].bTime && states[2].bPause);
    EXPECT_EQ(cmd.m_Param[0], 0);
    // The time mode was disabled by the erasing entry but keeps its last choice in the stored
    // command.
    EXPECT_EQ(cmd.m_Param[8], 2);
    EXPECT_EQ(cmd.m_bParallel, 1) << "no pause: the flow runs on";
}

TEST_F(EffectDialogsTest, TheTypedEffectsStoreTheirEntryRunAndLoop)
{
    // Both dialogs are run with the same choices and must store the same three values, the entry,
    // the run mode and the loop, although each has a combo of its own for the entry.
    for (const std::pair<int, int>& c : {std::pair{29, int(IDC_CMDFX_CHARA_EFFECT)}, std::pair{30, int(IDC_CMDFX_SCR_EFFECT)}}) {
        const int kind = c.first, combo = c.second;
        SCOPED_TRACE(kind);
        cEdCommand cmd;
        EditNew(cmd, kind, [&](HWND d) {
            EXPECT_EQ(ComboText(d, IDC_CMDFX_RUN), "通常実行");
            Choose(d, combo, 0);
            Choose(d, IDC_CMDFX_RUN, 2);
            Check(d, IDC_CMDFX_LOOP, 1);
            GetDlgItem(d, IDC_CMD_OK)->Click();
        });
        EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{0, 2, 1}));
    }
}

// --- Screen colour and background -----------------------------------------------

TEST_F(EffectDialogsTest, TheScreenColourMixesItsSampleAndRestoresWithoutFlash)
{
    uint32_t mixed = 0;
    struct sState {
        bool bRed, bRedValue, bStrength, bFlash, bFlashes, bTime;
        int nFlash;
    };
    std::vector<sState> states;
    auto state = [&](HWND d) {
        states.push_back({Enabled(d, IDC_CMDCOL_RED), Enabled(d, IDC_CMDCOL_RED_VALUE), Enabled(d, IDC_CMDCOL_STRENGTH),
                          Enabled(d, IDC_CMDCOL_FLASH), Enabled(d, IDC_CMDCOL_FLASHES), Enabled(d, IDC_CMDCOL_TIME),
                          Checked(d, IDC_CMDCOL_FLASH)});
    };
    cEdCommand cmd;
    cmd.m_nKind = 32;
    RunDlg<cCmdScreenColorDlg>(IDD_CMD_SCREEN_COLOR, cmd, 1, [&](cCmdScreenColorDlg& dlg, HWND d) {
        EXPECT_EQ(Text(d, IDC_CMDCOL_FLASHES), "1") << "a new command's count of 0 shows as 1";
        EXPECT_EQ(Text(d, IDC_CMDCOL_RED_VALUE), "0");
        // The sliders moved as the user drags them.
        for (const auto& [slider, pos] : {std::pair{IDC_CMDCOL_RED, 200}, std::pair{IDC_CMDCOL_GREEN, 100},
                                          std::pair{IDC_CMDCOL_BLUE, 50}, std::pair{IDC_CMDCOL_STRENGTH, 70}}) {
            // The position is set first and the message sent after it, with the position in the
            // high word and the slider's handle in lParam, so the dialog can tell which of the
            // four has moved.
            GetDlgItem(d, slider)->SetScrollPos(SB_CTL, pos, true);
            SendMessage(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, unsigned(pos)),
                        reinterpret_cast<intptr_t>(GetDlgItem(d, slider)));
        }
        EXPECT_EQ(Text(d, IDC_CMDCOL_RED_VALUE), "200");
        mixed = dlg.Sample().m_Back.GetPixel(16, 16);
        state(d);
        Check(d, IDC_CMDCOL_FLASH, 1);
        state(d);
        // Restoring takes no colour and no flash, so the flash ticked above must be cleared and
        // the colour controls must go off.
        Check(d, IDC_CMDCOL_RESTORE, 1);
        state(d);
        // The colour comes back, but the flash cleared by restoring does not, and so the count
        // stays disabled.
        Check(d, IDC_CMDCOL_RESTORE, 0);
        state(d);
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    // 200, 100 and 50 are C8, 64 and 32 in hexadecimal. The strength of 70 would have darkened or
    // lightened them if it were mixed in.
    EXPECT_EQ(mixed, 0xC86432u) << "red, green and blue; the strength takes no part";
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[0].bRed && states[0].bFlash && states[0].bTime);
    EXPECT_FALSE(states[0].bFlashes) << "the count only while flashing";
    EXPECT_TRUE(states[1].bFlashes);
    EXPECT_FALSE(states[2].bRed || states[2].bRedValue || states[2].bStrength || states[2].bFlash ||
                 states[2].bFlashes);
    EXPECT_EQ(states[2].nFlash, 0) << "restoring clears the flash";
    EXPECT_TRUE(states[2].bTime);
    EXPECT_TRUE(states[3].bRed && states[3].bFlash);
    EXPECT_FALSE(states[3].bFlashes);
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{200, 100, 50, 70, 0, 0, 0, 1}));
}

TEST_F(EffectDialogsTest, TheBackgroundNumberStaysWithinTheEightLayers)
{
    // One below the range, one above it and one inside: 0 becomes 1, 9 becomes 8 and 5 stays.
    for (const std::pair<const char*, const char*>& c : {std::pair{"0", "1"}, std::pair{"9", "8"}, std::pair{"5", "5"}}) {
        const char* typed = c.first;
        const char* shown = c.second;
        SCOPED_TRACE(typed);
        cEdCommand cmd;
        std::string text;
        EditNew(cmd, 33, [&](HWND d) {
            Type(d, IDC_CMDBACK_LAYER, typed);
            text = Text(d, IDC_CMDBACK_LAYER);
            Choose(d, IDC_CMDBACK_MODE, 2);
            GetDlgItem(d, IDC_CMD_OK)->Click();
        });
        EXPECT_EQ(text, shown);
        // The number is stored as it is shown, counted from 1, and not as an index from 0.
        EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{std::stoi(shown), 2}));
    }
}

// --- Sound and music ------------------------------------------------------------

TEST_F(EffectDialogsTest, TheSoundPlaysAtEachChoiceAndAFileThatCannotPlayIsReported)
{
    cTempProject::WriteBytes(m_Prj.Root() / "wave/Jump.wav", audiotest::Wav(audiotest::cWavSpec{}, 2000));
    cTempProject::WriteBytes(m_Prj.Root() / "wave/Land.wav", audiotest::Wav(audiotest::cWavSpec{}, 2000));
    Database.m_Sound[1].m_strPath = "wave\\Jump.wav";
    // Only Land.wav was written, so this path leads to no file and choosing the second sound has
    // to fail.
    Database.m_Sound[2].m_strPath = "wave\\Land.mp3";
    AudioUseNullDevice(true);
    InitMCISound(SoundPreview);
    // The slot is opened before the dialog, so the first check below asks a real device that is
    // not playing and not an empty slot.
    ASSERT_TRUE(OpenMCISound(SoundPreview, "waveaudio", {"wave\\Jump.wav"}));
    std::vector<bool> playing;
    cEdCommand cmd;
    EditNew(cmd, 34, [&](HWND d) {
        EXPECT_EQ(Checked(d, IDC_CMDSND_ON_SCREEN), 1) << "a new record is silent off the screen";
        playing.push_back(MCIDeviceIsPlaying(SoundPreview.vSlots[0].wDeviceID));
        // The choice is the same one that was shown already; choosing it is what starts the sound,
        // and opening the dialog did not.
        Choose(d, IDC_CMDSND_SOUND, 0);
        playing.push_back(MCIDeviceIsPlaying(SoundPreview.vSlots[0].wDeviceID));
        EXPECT_TRUE(m_vBoxes.empty());
        Choose(d, IDC_CMDSND_SOUND, 1);
        EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
        Check(d, IDC_CMDSND_ON_SCREEN, 0);
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    EXPECT_EQ(playing, (std::vector<bool>{false, true}));
    // Position 1 is record 2, stored although its file could not be played.
    EXPECT_EQ(cmd.m_Param, cVector<int32_t>{2}) << "the dialog stayed with the choice";
    EXPECT_EQ(cmd.m_bSoundOnScreenOnly, 0);
    ReleaseMCISound(SoundPreview);
}

// Adds a running music player to the fixture, with one piece that can be played and one record
// whose file does not exist.
class BgmDialogTest : public EffectDialogsTest {
protected:
    void SetUp() override
    {
        EffectDialogsTest::SetUp();
        AudioUseNullDevice(true);
        audiotest::cTrackBytes t;
        // The tempo is 500000 microseconds for a quarter note of 480 ticks. The note ends after
        // 240 ticks, 240 / 480 * 0.5 = 0.25 s, and the track ends another 240 ticks later, at 0.5
        // s.
        t.Tempo(0, 500000).Ev(0, {0xC0, 0}).Ev(0, {0x90, 64, 110}).Ev(240, {0x80, 64, 0}).End(240);
        cTempProject::WriteBytes(m_Prj.Root() / "bgm/Title.mid", audiotest::Smf(0, 480, {t}));
        Database.m_Bgm[1].m_strPath = "bgm\\Title.mid";
        // No such file is written, so playing record 2 has to report a failure.
        Database.m_Bgm[2].m_strPath = "bgm\\Missing.mid";
        BGMINITDATA init;
        ASSERT_TRUE(BgmPlayer.Init(init));
    }
    void TearDown() override
    {
        // The player goes first, while the database and the platform that the base class resets
        // are still in place.
        BgmPlayer.Release();
        EffectDialogsTest::TearDown();
    }
    static bool Playing()
    {
        // The player for the slot may be null, so it is tested before its state is asked for.
        return BgmPlayer.MidiPlayer(0) && BgmPlayer.MidiPlayer(0)->GetState() == cMidiStream::STATE_PLAYING;
    }
};

TEST_F(BgmDialogTest, PlayLoopsTheChosenPieceAndStopDoesNothing)
{
    std::vector<bool> playing;
    bool looping = false;
    cEdCommand cmd;
    EditNew(cmd, 35, [&](HWND d) {
        EXPECT_EQ(Checked(d, IDC_CMDBGM_LOOP), 0);
        Choose(d, IDC_CMDBGM_BGM, 0); // "BGMの停止"
        GetDlgItem(d, IDC_CMDBGM_PLAY)->Click();
        playing.push_back(Playing());
        Choose(d, IDC_CMDBGM_BGM, 1);
        GetDlgItem(d, IDC_CMDBGM_PLAY)->Click();
        playing.push_back(Playing());
        // A note of 0.25 s in a song of 0.5 s: the second pass sounds.
        const std::vector<float> out = audiotest::Render(0.8);
        // The second pass sounds from 0.5 to 0.75 s, and the window from 0.52 to 0.7 s lies within
        // it. Played only once, the piece would be silent there, as its note ends at 0.25 s.
        looping = audiotest::Rms(out, 0.52, 0.7) > 0.01;
        EXPECT_TRUE(m_vBoxes.empty());
        Choose(d, IDC_CMDBGM_BGM, 2);
        GetDlgItem(d, IDC_CMDBGM_PLAY)->Click();
        EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
        Choose(d, IDC_CMDBGM_BGM, 1);
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    EXPECT_EQ(playing, (std::vector<bool>{false, true}));
    EXPECT_TRUE(looping) << "the preview loops whatever \"ループ再生\" says";
    // The preview's looping does not reach the command: the loop box was never ticked, so the
    // second value stays 0.
    EXPECT_EQ(cmd.m_Param, (cVector<int32_t>{1, 0}));
}

TEST_F(BgmDialogTest, EveryWayOutLeavesThePlayerStopped)
{
    // The three ways to end the dialog with the result each must give: 1 for OK, 0 for the two
    // that discard.
    const struct {
        const char* lpName;
        Answer end;
        int nResult;
    } cases[] = {
        {"OK", Click(IDC_CMD_OK), 1},
        {"Cancel", Click(IDC_CMD_CANCEL), 0},
        {"the close box", [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpName);
        bool before = false;
        cEdCommand cmd;
        EXPECT_EQ(EditNew(cmd, 35,
                          [&](HWND d) {
                              GetDlgItem(d, IDC_CMDBGM_PLAY)->Click();
                              // Read before the dialog ends. Without it, a player that had never
                              // started would pass the check below as well.
                              before = Playing();
                              c.end(d);
                          }),
                  c.nResult);
        EXPECT_TRUE(before);
        EXPECT_FALSE(Playing());
    }
}

// --- Code -----------------------------------------------------------------------

TEST_F(EffectDialogsTest, TheCodeIsStoredOnlyWhenTheCheckerAcceptsIt)
{
    cEdCommand cmd;
    EXPECT_EQ(EditNew(cmd, 36,
                      [](HWND d) {
                          Type(d, IDC_CMDCODE_TEXT, "hp = hp + 10");
                          GetDlgItem(d, IDC_CMD_OK)->Click();
                      }),
              1);
    EXPECT_EQ(cmd.m_strText, "hp = hp + 10");
    EXPECT_EQ(Summary(cmd), "P-0 ◆ コードの実行 ◆ hp = hp + 10");
    EXPECT_TRUE(m_vBoxes.empty());

    // A rejected line keeps the dialog open with the text as typed; Cancel
    // then checks nothing and leaves the command as it was.
    bool open = false;
    std::string shown;
    EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                  // The closing parenthesis is missing, which the checker must report while the
                  // dialog stays open.
                  Type(d, IDC_CMDCODE_TEXT, "C1 = (2 + 3");
                  GetDlgItem(d, IDC_CMD_OK)->Click();
                  // Asked from inside the step, right after OK: a dialog that had accepted the
                  // line would have ended by now.
                  open = cNativeWnd::IsLiveWnd(d) && d->IsVisible();
                  shown = Text(d, IDC_CMDCODE_TEXT);
                  // A second doubtful line, typed just before Cancel. If Cancel ran the checker
                  // too, another box could appear, and the test expects exactly one.
                  Type(d, IDC_CMDCODE_TEXT, "C1 = 1 / 0");
                  GetDlgItem(d, IDC_CMD_CANCEL)->Click();
              }}),
              0);
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, "C1 = (2 + 3");
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"\")\"が見つかりません！"}) << "one box; Cancel checks nothing";
    EXPECT_EQ(cmd.m_strText, "hp = hp + 10");
}

TEST_F(EffectDialogsTest, TheCodeLineHoldsAtMostOneHundredBytes)
{
    // 5 bytes and 120 digits make 125, of which the first 100 may stay.
    const std::string longLine = "C1 = " + std::string(120, '1');
    cEdCommand cmd;
    EditNew(cmd, 36, [&](HWND d) {
        // Set directly and not through Type, which would convert the text from UTF-8. These
        // strings are already in the bytes that the control holds.
        GetDlgItem(d, IDC_CMDCODE_TEXT)->SetText(longLine);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(unsigned(IDC_CMDCODE_TEXT), EN_UPDATE), 0);
        GetDlgItem(d, IDC_CMD_OK)->Click();
    });
    EXPECT_EQ(cmd.m_strText, longLine.substr(0, 100));
    // A double-byte character is never split at the limit.
    const std::string wide = std::string(99, '1') + SJ("あ");
    cmd.m_strText.clear();
    Edit(cmd, 0, {[&](HWND d) {
        GetDlgItem(d, IDC_CMDCODE_TEXT)->SetText(wide);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(unsigned(IDC_CMDCODE_TEXT), EN_UPDATE), 0);
        GetDlgItem(d, IDC_CMD_CANCEL)->Click();
    }});
    m_vBoxes.clear();
    std::string read;
    Edit(cmd, 0, {[&](HWND d) {
        GetDlgItem(d, IDC_CMDCODE_TEXT)->SetText(wide);
        SendMessage(d, WM_COMMAND, MAKEWPARAM(unsigned(IDC_CMDCODE_TEXT), EN_UPDATE), 0);
        read = GetDlgItem(d, IDC_CMDCODE_TEXT)->GetText();
        GetDlgItem(d, IDC_CMD_CANCEL)->Click();
    }});
    // 99 digits and a character of two bytes make 101, so the limit falls inside the character. It
    // is dropped as a whole, leaving 99 bytes and not 100.
    EXPECT_EQ(read, std::string(99, '1'));
}

TEST_F(EffectDialogsTest, RenamingAVariableInTheCodeDialogWritesOnlyTheCommonNames)
{
    GValInfo[5].m_strName = SJ("旧名");
    cEdCommand cmd;
    std::string listed, stageListed;
    // Makes an answer for the name input. The text pointer is kept as it is, which is fine for the
    // string literals passed here.
    auto rename = [](const char* utf8) {
        return [utf8](HWND d) {
            GetDlgItem(d, IDC_INPUT_EDIT)->SetText(SJ(utf8));
            GetDlgItem(d, IDC_INPUT_OK)->Click();
        };
    };
    // The two name inputs open while the code dialog's answer is still running, so their answers
    // stand behind it, in the order in which the rename buttons are pressed.
    Edit(cmd, 1, {Click(ButtonOf(36)),
                  [&](HWND d) {
                      Choose(d, IDC_CMDCODE_COMMON_VAR, 4); // variable 5
                      GetDlgItem(d, IDC_CMDCODE_COMMON_RENAME)->Click();
                      listed = ComboText(d, IDC_CMDCODE_COMMON_VAR);
                      Choose(d, IDC_CMDCODE_STAGE_VAR, 1); // variable 2
                      GetDlgItem(d, IDC_CMDCODE_STAGE_RENAME)->Click();
                      stageListed = ComboText(d, IDC_CMDCODE_STAGE_VAR);
                      // The dialog is cancelled, yet both names have to stay, since a rename does
                      // not belong to the command being edited.
                      GetDlgItem(d, IDC_CMD_CANCEL)->Click();
                  },
                  rename("残機"), rename("鍵")});
    EXPECT_EQ(listed, "005 残機");
    EXPECT_EQ(stageListed, "002 鍵");
    cVector<cEdValInfo> saved;
    ASSERT_TRUE(LoadTableFile(saved, ProjectPath(kPathGValInfo)));
    ASSERT_GT(saved.size(), 5u);
    EXPECT_EQ(U8(saved[5].m_strName), "残機");
    // Variable 2 was renamed in the stage only, so the common record with the same number must
    // still be without a name.
    EXPECT_EQ(saved[2].m_strName, "");
    EXPECT_EQ(U8(Stage.m_ValInfo[2].m_strName), "鍵");
    EXPECT_EQ(StageDoc.m_bModified, 1);
}

TEST_F(EffectDialogsTest, AFailedWriteOfTheCommonNamesIsReportedAndTheDialogStays)
{
    // With a plain file named data in the folder's place, the table cannot be written below it and
    // the save has to fail.
    std::filesystem::remove_all("data");
    std::ofstream("data") << "a file where the folder should be";
    cEdCommand cmd;
    cmd.m_nKind = 36;
    cmd.m_strText = "C1 = 1";
    std::string listed;
    EXPECT_EQ(Edit(cmd, 0, {[&](HWND d) {
                                Choose(d, IDC_CMDCODE_COMMON_VAR, 0);
                                GetDlgItem(d, IDC_CMDCODE_COMMON_RENAME)->Click();
                                listed = ComboText(d, IDC_CMDCODE_COMMON_VAR);
                                // The failed save must not have ended the dialog: OK still works
                                // and gives the result 1.
                                GetDlgItem(d, IDC_CMD_OK)->Click();
                            },
                            [](HWND d) {
                                GetDlgItem(d, IDC_INPUT_EDIT)->SetText("x");
                                GetDlgItem(d, IDC_INPUT_OK)->Click();
                            }}),
              1);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"data\\GValInfo.dat の保存に失敗しました！"});
    EXPECT_EQ(listed, "001 x") << "the name is kept for the next save";
}

// --- Item commands --------------------------------------------------------------

// Runs T directly on cmd as the item command picker does.
template <class T>
int RunDirect(int dialogID, cEdCommand& cmd, int isNew)
{
    // Queues no answer of its own, unlike RunDlg, so the caller has to fill m_Answers before the
    // call.
    EDITINFO info;
    info.lpData = &cmd;
    info.bNew = isNew;
    T dlg(dialogID, nullptr, 1, &info, nullptr, nullptr, 0);
    return dlg.DoModal(0);
}

TEST_F(EffectDialogsTest, ItemCommandsStoreTheSameFieldsAsCharacterCommands)
{
    using Runner = std::function<int(cEdCommand&)>;
    const struct {
        int nKind;
        Runner run;
    } cases[] = {
        {25, [](cEdCommand& c) { return RunDirect<cCmdGraphicDlg>(IDD_CMD_GRAPHIC, c, 1); }},
        {26, [](cEdCommand& c) { return RunDirect<cCmdAnimeSetDlg>(IDD_CMD_ANIME_SET, c, 1); }},
        {27, [](cEdCommand& c) { return RunDirect<cCmdAnimeDlg>(IDD_CMD_ANIME, c, 1); }},
        {28, [](cEdCommand& c) { return RunDirect<cCmdEffectDlg>(IDD_CMD_EFFECT, c, 1); }},
        {29, [](cEdCommand& c) { return RunDirect<cCmdCharaEffectDlg>(IDD_CMD_CHARA_EFFECT, c, 1); }},
        {30, [](cEdCommand& c) { return RunDirect<cCmdScrEffectDlg>(IDD_CMD_SCR_EFFECT, c, 1); }},
        {31, [](cEdCommand& c) { return RunDirect<cCmdPictureDlg>(IDD_CMD_PICTURE, c, 1); }},
        {32, [](cEdCommand& c) { return RunDirect<cCmdScreenColorDlg>(IDD_CMD_SCREEN_COLOR, c, 1); }},
        {33, [](cEdCommand& c) { return RunDirect<cCmdBackgroundDlg>(IDD_CMD_BACKGROUND, c, 1); }},
        {34, [](cEdCommand& c) { return RunDirect<cCmdSoundDlg>(IDD_CMD_SOUND, c, 1); }},
        {35, [](cEdCommand& c) { return RunDirect<cCmdBgmDlg>(IDD_CMD_BGM, c, 1); }},
        {36, [](cEdCommand& c) { return RunDirect<cCmdCodeDlg>(IDD_CMD_CODE, c, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        cEdCommand chara, item;
        chara.m_nKind = static_cast<int8_t>(c.nKind);
        item.m_nCategory = 1;
        // The same commands are numbered 15 lower for items, and the category of 1 tells the two
        // apart: character kind 25 is item kind 10, and 36 is 21.
        item.m_nKind = static_cast<int8_t>(c.nKind - 15);
        for (cEdCommand* cmd : {&chara, &item}) {
            m_Answers.assign({[](HWND d) {
                // Only the code dialog has this control. GetDlgItem gives null in the others, and
                // they are confirmed with their defaults.
                if (GetDlgItem(d, IDC_CMDCODE_TEXT))
                    Type(d, IDC_CMDCODE_TEXT, "C1 = 2");
                GetDlgItem(d, IDC_CMD_OK)->Click();
            }});
            EXPECT_EQ(c.run(*cmd), 1);
        }
        // Both commands started out new and got the same answer, so a difference could come only
        // from how a dialog treats the category or the kind.
        EXPECT_EQ(item.m_Param, chara.m_Param);
        EXPECT_EQ(item.m_bParallel, chara.m_bParallel);
        EXPECT_EQ(item.m_strText, chara.m_strText);
        EXPECT_EQ(item.m_nCategory, 1);
    }
}

} // namespace
