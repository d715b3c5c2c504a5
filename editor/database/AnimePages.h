// The database window's two animation pages and the pattern dialog they
// share.
//
// cAnimeSetPage (212 "基本アニメセット", tab 0): the animation sets, each a
// name, the invincible, block and flying cell offsets and four animations
// ("立ち", "立ち移動", "飛行", "飛行移動") whose patterns the pattern dialog
// edits. The sample controls edit the sample graphic of the set's first
// animation; the sample runs the animation the animation list has current,
// shifted by the flying offset for the two flying ones. This page saves the
// database on the sheet's apply notice and, when its window goes (the sheet
// closed), stops the music preview and calls the stage editor window back.
//
// cAnimePage (226 "アニメ", tab 1): the free-standing animations with their
// sample graphic; "パターンの編集" runs the pattern dialog on the work copy
// with every editor window disabled meanwhile.
//
// cAnimePatternDlg (221 "アニメパターン"): the patterns of one animation
// (the stage document's m_lpEditAnime, set by the caller) edited in a copy that reaches the
// animation only on OK; a still sample shows the cell of the current
// pattern. Its "コマンドを実行する" is for the animation page's animations
// only: opened from the animation-set page it is greyed. UI thread only.
#pragma once

#include "data/EdChara.h"
#include "data/EdDatabaseRecords.h"
#include "editor/database/DatabasePage.h"

enum : int {
    IDC_ANIMESET_LIST = 1159,
    IDC_ANIMESET_FLY = 1201,
    IDC_ANIMESET_INVINCIBLE = 1199,
    IDC_ANIMESET_BLOCK = 1263,
    IDC_ANIMESET_ANIMES = 1160,
    IDC_ANIMESET_EDIT = 1067,
    IDC_ANIME_LIST = 1160,
    IDC_ANIME_PATTERNS = 1226,
    IDC_PATTERN_LIST = 1206,
    IDC_PATTERN_INSERT = 1066,
    IDC_PATTERN_DELETE = 1067,
    IDC_PATTERN_COMMAND = 1201,
    IDC_PATTERN_CELL = 1202,
    IDC_PATTERN_TIME = 1204,
    IDC_PATTERN_OK = 1000,
    IDC_PATTERN_CANCEL = 1001,
};

class cAnimePatternDlg;

// Line texts: "立ち ×2" (name and pattern count); a pattern "0-1", or
// "実行 0-1" when it executes the commands.
void AnimeLineText(std::string& out, int index, cEdAnime* anime);
void PatternText(std::string& out, int index, cEdAnimePattern* pattern);

using cDbEditInt = cCtrlGroup<cCtrlEditVal<int32_t>, CTRL_EDITVAL_INFO<int32_t>>;
using cDbEditShort = cCtrlGroup<cCtrlEditVal<int16_t>, CTRL_EDITVAL_INFO<int16_t>>;
using cDbEditStr = cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO>;
using cDbCheck = cCtrlGroup<cCtrlCheck<int32_t>, CTRL_CHECK_INFO<int32_t>>;
using cDbComboInt = cCtrlGroup<cCtrlCombo<int32_t>, CTRL_COMBO_INFO<int32_t>>;
using cDbComboByte = cCtrlGroup<cCtrlCombo<int8_t>, CTRL_COMBO_INFO<int8_t>>;
using cDbButton = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;
using cDbStatic = cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>;
using cDbView = cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>;

// The sample controls of an animation: kind, number, start cell, the view.
struct cSampleCtrls {
    cDbComboByte m_Kind;
    cDbEditShort m_Number;
    cDbEditShort m_Cell;
    cDbView m_View;
    // Points the controls at the sample fields of anime.
    void Bind(cEdAnime& anime);
    void Attach(cDlg* dlg);
};

class cAnimeSetPage : public cDatabasePage<cEdAnimeSet> {
public:
    cAnimeSetPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cAnimeSetPage() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void LoadWork() override;
    void UpdateEnable() override { ApplySampleRules(this); }
    // The animated sample; advance 1 moves it one tick.
    void DrawSample(int advance);
    // The current item of the animation list (-1 none).
    int CurrentAnime() const { return m_cgAnimes.m_Ctrl.GetCurSel(); }

    cDbEditStr m_cgName;
    cVector<cDbEditInt> m_cgOffsets;
    cCtrlGroup<cCtrlList<cEdAnime>, CTRL_LIST_INFO<cEdAnime>> m_cgAnimes;
    cSampleCtrls m_Sample;
    cVector<cDbButton> m_cgButtons;
    cAnimePatternDlg* m_lpPatternDlg = nullptr;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
    void OnRecordSelChange(uintptr_t wParam) override;
    void OnRecordsReplaced(uintptr_t wParam) override;
    void AfterChangeStep() override;
    void AfterMessage() override { DrawSample(0); }
    void OnApply() override;
    void OnPageDestroy() override;

private:
    void BindSample();
    void EditPatterns();
    cEdAnime m_Spare; // bound while the work copy has no animation
    cEdChara m_Scratch;
};

class cAnimePage : public cDatabasePage<cEdAnime> {
public:
    cAnimePage(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cAnimePage() override;

    void UpdateEnable() override { ApplySampleRules(this); }
    void DrawSample(int advance);

    cDbEditStr m_cgName;
    cSampleCtrls m_Sample;
    cVector<cDbButton> m_cgButtons;
    cAnimePatternDlg* m_lpPatternDlg = nullptr;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
    void AfterChangeStep() override;

private:
    void EditPatterns();
    cEdChara m_Scratch;
};

class cAnimePatternDlg : public cDlg {
public:
    // owner: the page that opens it; params unused. The animation is
    // StageDoc.m_lpEditAnime; one without patterns gets a default pattern.
    cAnimePatternDlg(int resID, cDlg* owner, int kind, void* params, cWndManager* manager, cCtrl* placeBy,
                     int placed);
    ~cAnimePatternDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // The still sample: the animation's sample graphic at its start cell
    // plus the cell edit's value (and the flying offset for the set's two
    // flying animations).
    void Draw() override;

    cEdAnime* m_lpAnime = nullptr;
    int m_nSetAnimeSel = -1; // the animation-set page's animation, -1 from elsewhere
    cVector<cEdAnimePattern> m_vPatterns;
    cEdAnimePattern m_Work;
    cCtrlGroup<cCtrlList<cEdAnimePattern>, CTRL_LIST_INFO<cEdAnimePattern>> m_cgPatterns;
    cDbCheck m_cgCommand;
    cVector<cDbEditInt> m_cgEdits;
    cDbView m_cgView;

private:
    cAnimeSetPage* m_lpSetPage = nullptr;
    cEdAnime m_Spare;
    cEdChara m_Scratch;
};
