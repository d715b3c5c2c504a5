// The database window's effect pages.
//
// cEffectPage (211 "エフェクト", tab 4): the effects, each a bitmap of equal
// cells (below bmp\effect\), the cell size, whether it may be enlarged and
// the frames shown in turn; cEffectFrameDlg (236 "アニメ") edits one frame
// of the page's work copy in place, written only on OK.
//
// cCharaEffectPage (210 "キャラエフェクト", tab 5) and cScrEffectPage (235
// "画面エフェクト", tab 6): a type of the effect catalog and five
// parameters whose labels, ranges and defaults the type gives. Choosing a
// type in the combo box gives the parameters the type's defaults (not at the
// first type applied after the page opened, nor when the box returns to the
// type last applied); selecting another record shows its stored values
// under its own type's ranges. The character effect page shows the colour
// of parameter 4 for its colour-change type. UI thread only.
#pragma once

#include "data/EdDatabaseRecords.h"
#include "data/EffectCatalog.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabasePage.h"

enum : int {
    IDC_EFFECT_LIST = 1158,
    IDC_EFFECT_W = 11210,
    IDC_EFFECT_H = 11211,
    IDC_EFFECT_GIANT = 1225,
    IDC_EFFECT_FRAMES = 1206,
    IDC_EFFECT_INSERT = 1227,
    IDC_EFFECT_EDIT = 1228,
    IDC_EFFECT_DELETE = 1229,
    IDC_FRAME_CELL = 1202,
    IDC_FRAME_TIME = 1204,
    IDC_FRAME_OK = 1000,
    IDC_FRAME_CANCEL = 1001,
    IDC_CEFFECT_LIST = 1157,
    IDC_SEFFECT_LIST = 1224,
    IDC_TEFFECT_TYPE = 1040,
    IDC_TEFFECT_NOTE = 1455,
    IDC_TEFFECT_COLOUR = 1185,
};

// Parameters 1 .. 5: their label statics, edits and spins.
constexpr int kTypedEffectLabelIDs[cEdTypedEffect::kParamCount] = {1165, 1166, 1167, 1168, 1170};
constexpr int kTypedEffectEditIDs[cEdTypedEffect::kParamCount] = {1160, 1161, 1162, 1169, 1171};
constexpr int kTypedEffectSpinIDs[cEdTypedEffect::kParamCount] = {1163, 1164, 1057, 1058, 1059};
// The character effect type that shows its colour sample.
constexpr int kColourChangeType = 13;

class cEffectFrameDlg;

// "0-1": the frame's cell and display time.
void EffectFrameText(std::string& out, int index, cEdEffectFrame* frame);

class cEffectPage : public cDatabasePage<cEdEffect> {
public:
    cEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    ~cEffectPage() override;

    void UpdateEnable() override { ApplyNameFollowsFile(IDC_DB_PATH); }
    // The frame the frame list has current, or null.
    cEdEffectFrame* CurrentFrame();

    cDbEditStr m_cgName;
    cDbEditStr m_cgPath;
    cVector<cDbCheck> m_cgChecks;
    cVector<cDbEditInt> m_cgSize;
    cCtrlGroup<cCtrlList<cEdEffectFrame>, CTRL_LIST_INFO<cEdEffectFrame>> m_cgFrames;
    cVector<cDbButton> m_cgButtons;
    cEffectFrameDlg* m_lpFrameDlg = nullptr;

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
    void OnRecordsReplaced(uintptr_t wParam) override;
    cCtrlListBase* SubList() override { return &m_cgFrames.m_Ctrl; }

private:
    // A record without frames (a new one) gets one default frame: the frame
    // list never shows fewer than one.
    void GiveFrames();
};

class cEffectFrameDlg : public cDlg {
public:
    // owner: the effect page, whose current frame is edited.
    cEffectFrameDlg(int resID, cDlg* owner, int kind, void* params, cWndManager* manager, cCtrl* placeBy,
                    int placed);
    ~cEffectFrameDlg() override;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}

    cEdEffectFrame* m_lpFrame = nullptr;
    cVector<cDbEditInt> m_cgEdits;

private:
    cEdEffectFrame m_Spare;
};

// The catalog a typed effect page shows.
struct EFFECTCATALOG {
    const std::string* lpNames; // by type - 1, ended by ""
    const std::string& (*lpfnNote)(long long type);
    const EFFECTPARAM& (*lpfnParam)(long long type, long long param);
};

// The common page of character and screen effects.
template <class T>
class cTypedEffectPage : public cDatabasePage<T> {
public:
    cTypedEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<T>& table, int listID,
                     const EFFECTCATALOG& catalog);

    void UpdateEnable() override { UpdateEnable(true, true); }
    // Labels, note and enabling of the current type; with applyRanges its
    // ranges (the shown values clamped), with applyDefaults its defaults
    // when the type differs from the one last applied.
    void UpdateEnable(bool applyRanges, bool applyDefaults);
    // Every parameter edit takes -9999..9999, so a record's stored values
    // show before its type's ranges apply.
    void RelaxParamRanges();
    // The record list's current record into the work copy and the controls.
    void ReloadRecord(uintptr_t wParam);

    cDbEditStr m_cgName;
    cDbComboInt m_cgType;
    cVector<cDbEditInt> m_cgParams;
    cVector<cDbStatic> m_cgStatics;
    cVector<cDbButton> m_cgButtons;
    int8_t m_nParamType = -1; // the type whose defaults were applied last; -1 none

protected:
    void AttachControls() override;
    bool OnPageCommand(uintptr_t wParam) override;
    void OnRecordSelChange(uintptr_t wParam) override { ReloadRecord(wParam); }
    void OnRecordsReplaced(uintptr_t wParam) override;
    void OnRecordListCommand(uintptr_t wParam) override;
    bool EnablesOnCommand() const override { return false; }
    // After the type's rules: the colour sample of the character page.
    virtual void OnTypeApplied(int) {}

    EFFECTCATALOG m_Catalog;
};

class cCharaEffectPage : public cTypedEffectPage<cEdCharaEffect> {
public:
    cCharaEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager);
    // The colour sample: view 1185 filled with the editor's palette colour
    // parameter 4 names.
    void DrawColourSample();
    void Draw() override { DrawColourSample(); }

    cDbView m_cgColour;

protected:
    void AttachControls() override;
    void AfterMessage() override { DrawColourSample(); }
    void OnTypeApplied(int type) override;
};

class cScrEffectPage : public cTypedEffectPage<cEdScrEffect> {
public:
    cScrEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager);
};
