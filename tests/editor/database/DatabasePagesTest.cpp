// The database window's pages past the animations, on the headless window
// platform: sword types with the position dialog, effects with the frame
// dialog, character and screen effects with their type rules, the dedicated
// bitmaps rebuilt at a save, and the previews of sound effects and music.
#include "common/BgmPlayer.h"
#include "common/BmpFile.h"
#include "common/SoundPreview.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EffectCatalog.h"
#include "editor/database/EffectPages.h"
#include "editor/database/FilePages.h"
#include "editor/database/SwordTypePage.h"
#include "editor/ui/SoundCombo.h"
#include "platform/system/Text.h"
#include "tests/editor/database/DatabaseWindowFixture.h"
#include "tests/support/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace audiotest;

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // An output stream does not create missing folders, so they are made first.
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the bytes are written
    // out before the caller goes on.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

class DatabasePagesTest : public cDatabaseWindowTest {
protected:
    // Opens the window on one tab and returns its page. Tabs count from 0: 2 is the dedicated
    // bitmaps, 3 sword types, 4 effects, 5 character effects, 6 screen effects, 8 sound effects
    // and 9 music.
    cDlg* OpenTab(int tab)
    {
        Open();
        ShowTab(tab);
        return Page(tab);
    }
    template <class D>
    static D* DialogOf(HWND dlg)
    {
        // The window property gives back the cDlg pointer of the dialog; the dynamic_cast then
        // yields null if the dialog is of another class than D.
        return dynamic_cast<D*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
    }
    // Sends the click's command straight to the dialog without going through the button, so
    // whether the button is enabled plays no part.
    static void Press(HWND dlg, int id) { SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(id), BN_CLICKED), 0); }
};

// --- Sword types ----------------------------------------------------------------------

TEST_F(DatabasePagesTest, ANewSwordTypeListsItsOnePosition)
{
    cDlg* page = OpenTab(3);
    Click(page, IDC_DB_NEW);
    // The row of 64 hyphens is the append row that ends each list, so one position makes two rows.
    EXPECT_EQ(Items(page, IDC_SWORD_POSITIONS), (std::vector<std::string>{SJ("前(0,0) 横0 縦0 時間1"), std::string(64, '-')}));
}

// Looking at a position changes nothing: a stored flip of 0 survives the
// dialog's Cancel and its OK alike.
TEST_F(DatabasePagesTest, ThePositionDialogKeepsTheStoredFlip)
{
    Database.m_SwordType[0].m_SwordPos[0].m_bMirrorX = 0;
    cDlg* page = OpenTab(3);
    // The cancelled pass comes first, so the second opening also shows that the dropped edit left
    // the flip at 0.
    for (int result : {0, IDOK}) {
        SCOPED_TRACE(result);
        bool seen = false;
        // The answer must be set before the click, because the dialog opens and ends inside Click.
        // `seen` catches a dialog that never opened, in which case the checks in the lambda would
        // not run at all.
        AnswerModal([&](HWND dlg) {
            seen = true;
            EXPECT_EQ(GetDlgItem(dlg, IDC_SWORDPOS_FLIP_X)->GetCurSel(), 0);
            GetDlgItem(dlg, IDC_SWORDPOS_X)->SetText("-400");
            Press(dlg, result == IDOK ? IDC_SWORDPOS_OK : IDC_SWORDPOS_CANCEL);
        });
        Click(page, IDC_SWORD_EDIT);
        EXPECT_TRUE(seen);
    }
    // The dialog's OK reaches only the page's working copy. The sheet's OK carries it into
    // Database, so the position is read after that.
    SheetButton(IDOK);
    const cEdSwordPos& pos = Database.m_SwordType[0].m_SwordPos[0];
    EXPECT_EQ(pos.m_bMirrorX, 0);
    EXPECT_EQ(pos.m_nX, -320) << "OK stores the edit, clamped to its range";
}

TEST_F(DatabasePagesTest, InsertingAPositionKeepsItOnlyAfterOk)
{
    cDlg* page = OpenTab(3);
    AnswerModal([&](HWND dlg) { Press(dlg, IDC_SWORDPOS_CANCEL); });
    Click(page, IDC_SWORD_INSERT);
    // Still one position and the append row: the cancelled insertion left nothing behind.
    EXPECT_EQ(Items(page, IDC_SWORD_POSITIONS).size(), 2u);
    AnswerModal([&](HWND dlg) {
        GetDlgItem(dlg, IDC_SWORDPOS_TIME)->SetText("7");
        Choose(DialogOf<cDlg>(dlg), IDC_SWORDPOS_DIRECTION, 2);
        Press(dlg, IDC_SWORDPOS_OK);
    });
    // The new position goes in at row 0, ahead of the existing one, which keeps its time of 1 and
    // becomes index 1.
    Click(page, IDC_SWORD_INSERT);
    EXPECT_EQ(Items(page, IDC_SWORD_POSITIONS)[0], SJ("上(0,0) 横0 縦0 時間7"));
    SheetButton(IDOK);
    ASSERT_EQ(Database.m_SwordType[0].m_SwordPos.size(), 2u);
    EXPECT_EQ(Database.m_SwordType[0].m_SwordPos[1].m_nTime, 1) << "the first position moved down";
}

TEST_F(DatabasePagesTest, TheSwordTypesNameFollowsTheLeftBitmapOnly)
{
    cDlg* page = OpenTab(3);
    // Checks the box that ties the name to the file; without it neither choice would touch the
    // name.
    Click(page, IDC_DB_NAME_FROM_FILE);
    AnswerFile((fs::current_path() / "bmp" / "sword" / "Blade.bmp").string());
    Click(page, IDC_SWORD_LEFT_BROWSE);
    ASSERT_EQ(m_vFileRequests.size(), 1u);
    EXPECT_EQ(m_vFileRequests[0].strInitialDir, "bmp\\sword\\");
    // The right bitmap gets a different file name, so a name that followed it would read "Other"
    // instead of "Blade".
    AnswerFile((fs::current_path() / "bmp" / "sword" / "Other.bmp").string());
    Click(page, IDC_SWORD_RIGHT_BROWSE);
    EXPECT_EQ(Text(page, IDC_SWORD_RIGHT), "bmp\\sword\\Other.bmp");
    EXPECT_EQ(Text(page, IDC_DB_NAME), "Blade");
}

// --- Effects ---------------------------------------------------------------------------------

TEST_F(DatabasePagesTest, ANewEffectHasOneFrameAndItsFrameTimeMayBeZero)
{
    cDlg* page = OpenTab(4);
    Click(page, IDC_DB_NEW);
    EXPECT_EQ(Text(page, IDC_EFFECT_W), "32");
    EXPECT_EQ(Text(page, IDC_EFFECT_H), "32");
    // A frame row reads cell-time: "0-1" is cell 0 for time 1, and the edit below turns it into
    // "9-0".
    EXPECT_EQ(Items(page, IDC_EFFECT_FRAMES), (std::vector<std::string>{"0-1", std::string(64, '-')}));
    AnswerModal([&](HWND dlg) {
        GetDlgItem(dlg, IDC_FRAME_TIME)->SetText("0");
        GetDlgItem(dlg, IDC_FRAME_CELL)->SetText("9");
        Press(dlg, IDC_FRAME_OK);
    });
    Click(page, IDC_EFFECT_EDIT);
    EXPECT_EQ(Items(page, IDC_EFFECT_FRAMES)[0], "9-0");
    SheetButton(IDOK);
    // Record 0, the effect already there and the new one, which is therefore index 2.
    ASSERT_EQ(Database.m_Effect.size(), 3u);
    ASSERT_EQ(Database.m_Effect[2].m_Frame.size(), 1u);
    EXPECT_EQ(Database.m_Effect[2].m_Frame[0].m_nTime, 0);
}

// --- Character and screen effects ------------------------------------------------------------

std::vector<std::string> Params(cDlg* page)
{
    std::vector<std::string> v;
    // Reads the edits in parameter order, greyed ones included, so index p of the result is
    // parameter p.
    for (int id : kTypedEffectEditIDs)
        v.push_back(GetDlgItem(page->m_hWnd, id)->GetText());
    return v;
}

// A type chosen in the box brings its labels, ranges and defaults; the
// colour-change type shows palette colour parameter 4 and repaints with it.
TEST_F(DatabasePagesTest, ChoosingAnEffectTypeAppliesItsDefaultsAndTheColourSample)
{
    // RGBQUAD stores blue, green, red, the same order as the bytes of a 24-bit pixel, so the
    // sample's bytes can be compared with these numbers directly. Entry 16 is the colour the type
    // brings as its default.
    GetGdiPalette()[16] = RGBQUAD{1, 2, 3, 0};
    GetGdiPalette()[200] = RGBQUAD{7, 8, 9, 0};
    cDlg* page = OpenTab(5);
    EXPECT_EQ(Text(page, kTypedEffectLabelIDs[1]), SJ("開始位置(dot)"));
    EXPECT_FALSE(Item(page, kTypedEffectEditIDs[3])->IsEnabled());
    EXPECT_FALSE(Item(page, IDC_TEFFECT_COLOUR)->IsVisible());
    // Types count from 1 and the rows of the box from 0, hence the minus one.
    Choose(page, IDC_TEFFECT_TYPE, kColourChangeType - 1);
    EXPECT_EQ(Params(page), (std::vector<std::string>{"10", "1", "1", "16", "0"}));
    EXPECT_EQ(Text(page, kTypedEffectLabelIDs[3]), SJ("色"));
    EXPECT_TRUE(Item(page, IDC_TEFFECT_COLOUR)->IsVisible());
    auto* chara = dynamic_cast<cCharaEffectPage*>(page);
    ASSERT_NE(chara, nullptr);
    auto pixel = [&] {
        const cDibSurface& s = chara->m_cgColour.m_Ctrl.m_Back;
        // The pixel at column 5 of stored row 5, three bytes to a pixel. The surface is read anew
        // at each call, so the lambda sees a repaint.
        const uint8_t* p = s.Bits8() + 5 * size_t(s.Stride()) + 5 * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(), (std::vector<int>{1, 2, 3}));
    // Typing a number is enough to repaint the sample; no button is pressed in between.
    SetText(page, kTypedEffectEditIDs[3], "200");
    EXPECT_EQ(pixel(), (std::vector<int>{7, 8, 9}));
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_CharaEffect[1].m_nType, kColourChangeType);
    EXPECT_EQ(Database.m_CharaEffect[1].m_nParam[3], 200);
}

TEST_F(DatabasePagesTest, AScreenEffectSwitchedToMoveGetsItsFiveDefaults)
{
    // Starts on another type, so that choosing row 0, which is type 1, is a real change.
    Database.m_ScrEffect[1].m_nType = 2;
    cDlg* page = OpenTab(6);
    Choose(page, IDC_TEFFECT_TYPE, 0);
    EXPECT_EQ(ComboText(page, IDC_TEFFECT_TYPE), ScrEffectTypeName[0]);
    EXPECT_EQ(Params(page), (std::vector<std::string>{"10", "0", "0", "640", "0"}));
    for (int id : kTypedEffectEditIDs)
        EXPECT_TRUE(Item(page, id)->IsEnabled());
}

// Selecting a record shows its stored values under its own type; only the
// type box gives defaults, and record 0 (no effect) is never listed.
TEST_F(DatabasePagesTest, SelectingARecordOfAnotherTypeKeepsItsValues)
{
    Database.m_CharaEffect.resize(3);
    Database.m_CharaEffect[1].m_nType = 12;
    Database.m_CharaEffect[2].m_nType = 6;
    // Parameters 3, 4, 5, 6 and 7, so each edit can be told from its neighbours.
    for (int p = 0; p < 5; ++p)
        Database.m_CharaEffect[2].m_nParam[p] = 3 + p;
    cDlg* page = OpenTab(5);
    EXPECT_EQ(Items(page, IDC_CEFFECT_LIST).size(), 3u);
    // Row 1 is record 2, because the list starts at record 1. The third row counted above is the
    // append row.
    Select(page, IDC_CEFFECT_LIST, 1);
    EXPECT_EQ(ComboText(page, IDC_TEFFECT_TYPE), CharaEffectTypeName[5]);
    const std::vector<std::string> shown = Params(page);
    for (int p = 0; p < 5; ++p) {
        // The expected text is worked out from the catalogue: the stored value held within the
        // parameter's range. A parameter with an empty label has its edit greyed but still shows
        // its value.
        const EFFECTPARAM& d = CharaEffectParamAt(6, p);
        SCOPED_TRACE(p);
        EXPECT_EQ(Item(page, kTypedEffectEditIDs[p])->IsEnabled(), !d.strLabel.empty());
        EXPECT_EQ(shown[size_t(p)], std::to_string(std::clamp(3 + p, int(d.sMin), int(d.sMax))));
    }
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_CharaEffect[2].m_nParam[0], 3);
}

// --- Dedicated bitmaps ----------------------------------------------------------------------

void WriteSheet(const std::string& path, int w, int h)
{
    cBmpImage img;
    img.Create(w, h, 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Row(y)[x] = uint8_t(x % 251);
    fs::create_directories(fs::path(path).parent_path());
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(WriteBmpFile(path, img), eBmpResult::Ok);
}

TEST_F(DatabasePagesTest, TheGiantSwitchEnablesTheSizeAndKeepsItWhenOff)
{
    Database.m_BmpCharaExc[1].m_nGiantSize = 5;
    cDlg* page = OpenTab(2);
    EXPECT_FALSE(Item(page, IDC_BMPEXC_SIZE)->IsEnabled());
    Click(page, IDC_BMPEXC_GIANT);
    EXPECT_TRUE(Item(page, IDC_BMPEXC_SIZE)->IsEnabled());
    // The sizes are listed by area: size 5 shows as 5 times 5. The stored size appears although
    // the record was not a giant before the click.
    EXPECT_EQ(ComboText(page, IDC_BMPEXC_SIZE), SJ("×25"));
    Click(page, IDC_BMPEXC_GIANT);
    EXPECT_FALSE(Item(page, IDC_BMPEXC_SIZE)->IsEnabled());
    SheetButton(IDOK);
    EXPECT_EQ(Database.m_BmpCharaExc[1].m_nGiantSize, 5);
}

// Every save rebuilds the images, the page shown or not: a giant of size 3
// is mirrored in 96-pixel columns; an unreadable bitmap stops the rebuild
// with the loader's box and two more, and later records get no image.
TEST_F(DatabasePagesTest, ASaveRebuildsTheDedicatedBitmapsAndStopsAtOneUnreadable)
{
    // Two cells of 96 pixels side by side, so that mirroring cell by cell differs from flipping
    // the whole sheet.
    WriteSheet("bmp/chara_sp/Giant.bmp", 192, 96);
    WriteSheet("bmp/chara_sp/Small.bmp", 64, 32);
    Database.m_BmpCharaExc.resize(4);
    Database.m_BmpCharaExc[1].m_strPath = "bmp\\chara_sp\\Giant.bmp";
    Database.m_BmpCharaExc[1].m_bGiant = 1;
    Database.m_BmpCharaExc[1].m_nGiantSize = 3;
    Database.m_BmpCharaExc[2].m_strPath = "bmp\\chara_sp\\Small.bmp";
    Database.m_BmpCharaExc[3].m_strPath = "bmp\\chara_sp\\Small.bmp";
    Open();
    SheetButton(IDOK);
    EXPECT_TRUE(m_vBoxes.empty());
    // Two images for each of the four records, with the mirrored one of record n at 2n + 1. Index
    // 3 is therefore the giant of record 1.
    ASSERT_EQ(BmpCharaExcSheets.size(), 8u);
    ASSERT_TRUE(BmpCharaExcSheets[3]);
    const cDibSurface& mirrored = *BmpCharaExcSheets[3];
    // Column 10 comes from 85 and column 106 from 181, each within its own cell. Flipping the
    // whole sheet would put 181 in column 10.
    EXPECT_EQ(mirrored.Bits8()[10], 95 - 10);
    EXPECT_EQ(mirrored.Bits8()[96 + 10], 191 - 10);

    // Only record 2 loses its file. Record 3 still names a readable one, so its empty images at 6
    // and 7 come from the stop and not from a failure of its own.
    Database.m_BmpCharaExc[2].m_strPath = "bmp\\chara_sp\\Missing.bmp";
    Open();
    SheetButton(IDOK);
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"bmp\\chara_sp\\Missing.bmp が読み込めません！",
                                                  "bmp\\chara_sp\\Missing.bmp の読み込みに失敗！",
                                                  "キャラの専用bmpの生成に失敗しました！"}));
    EXPECT_TRUE(BmpCharaExcSheets[2] && BmpCharaExcSheets[3]);
    EXPECT_FALSE(BmpCharaExcSheets[6] || BmpCharaExcSheets[7]);
    EXPECT_NE(fs::file_size("data/database/Bmp_CharaExc.dat"), 0u) << "the table is saved all the same";
    // The images are global and would otherwise carry over into later tests.
    BmpCharaExcSheets.clear();
}

// --- Previews ---------------------------------------------------------------------------------

TEST_F(DatabasePagesTest, TheSoundPreviewPlaysAWaveAndReportsAnotherKindOfFile)
{
    WriteFile("wave/Jump.WAV", Wav(cWavSpec{}, 2000));
    // The same wave bytes under another extension, so the refusal below can only come from the
    // file's name and not from its contents.
    WriteFile("wave/Jump.mp3", Wav(cWavSpec{}, 2000));
    Database.m_Sound[1].m_strPath = "wave\\Jump.WAV";
    Database.m_Sound.resize(3);
    Database.m_Sound[2].m_strPath = "wave\\Jump.mp3";
    InitMCISound(SoundPreview);
    // Opens the wave directly first, so that a failure of the page's own preview cannot be put
    // down to the file.
    ASSERT_TRUE(OpenMCISound(SoundPreview, "waveaudio", {"wave\\Jump.WAV"}));
    cDlg* page = OpenTab(8);
    Click(page, IDC_DB_PLAY);
    EXPECT_TRUE(m_vBoxes.empty());
    Select(page, IDC_SOUND_LIST, 1);
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
    ReleaseMCISound(SoundPreview);
}

// The music plays from the start at each press; a file that cannot
// play ends the command without enabling Apply; closing the window stops it.
TEST_F(DatabasePagesTest, TheMusicPreviewLoopsRestartsAndStopsWithTheWindow)
{
    WriteFile("bgm/Song.mid", TwoNoteSong());
    BGMINITDATA init;
    // The page plays through the global player, which must be initialised before the first press
    // and is released at the end of the test.
    ASSERT_TRUE(BgmPlayer.Init(init));
    Database.m_Bgm[1].m_strPath = "bgm\\Song.mid";
    Database.m_Bgm.resize(3);
    // No such file is written, so playing record 2, listed in row 1, has to fail.
    Database.m_Bgm[2].m_strPath = "bgm\\Missing.mid";
    cDlg* page = OpenTab(9);
    Click(page, IDC_DB_PLAY);
    EXPECT_TRUE(m_vBoxes.empty());
    EXPECT_EQ(BgmPlayer.SlotState(0), cBgmPlayer::SLOT_MIDI);
    ASSERT_NE(BgmPlayer.MidiPlayer(0), nullptr);
    EXPECT_EQ(BgmPlayer.MidiPlayer(0)->GetState(), cMidiStream::STATE_PLAYING);
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(BgmPlayer.SlotState(0), cBgmPlayer::SLOT_MIDI) << "a second press plays it again";

    Select(page, IDC_BGM_LIST, 1);
    // Apply is pressed first to turn its button off. Other commands turn it on again even when
    // they change nothing, so finding it off afterwards shows that the failed playing ended the
    // command early.
    SheetButton(ID_APPLY_NOW);
    Click(page, IDC_DB_PLAY);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"読み込み失敗！"});
    EXPECT_FALSE(Sheet()->IsApplyEnabled());

    Select(page, IDC_BGM_LIST, 0);
    // Starts the good song again, so that closing the window has something to stop.
    Click(page, IDC_DB_PLAY);
    SheetButton(IDCANCEL);
    // The slot still holds its player after the window is gone, so the stopped state can be read
    // until Release.
    ASSERT_NE(BgmPlayer.MidiPlayer(0), nullptr);
    EXPECT_EQ(BgmPlayer.MidiPlayer(0)->GetState(), cMidiStream::STATE_STOPPED) << "closing the window stops the music";
    BgmPlayer.Release();
}

} // namespace
