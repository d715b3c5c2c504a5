// cCharaGraphicPage: page "2" (dialog 200) of the character data window:
// how the character is shown (graphic sheet and cell with its offset,
// anime set, depth, transparency, character effects at the start and at
// death, mark) and its state flags (fixed facing, flight, invincibility,
// acting as a block, giant scale, auto-scroll synchronisation, sight).
//
// The sheet decides the cell's range (1..119; the dedicated bitmaps
// 1..n-1) and the offset's (-19..19 on the character sheets, -239..239 on
// the dedicated bitmaps, none elsewhere: the offset is then disabled and
// keeps its value). Both previews show what the controls show, before it
// is stored.
#pragma once

#include "editor/flow/CharaPage.h"

enum : int {
    IDC_CHARA_SHEET = 1254,
    IDC_CHARA_CELL = 1036,
    IDC_CHARA_CELL_LIST = 1446,
    IDC_CHARA_CELL_OFFSET = 1038,
    IDC_CHARA_ANIME_SET = 1263,
    IDC_CHARA_Z = 1256,
    IDC_CHARA_TRANSPARENT = 1258,
    IDC_CHARA_START_EFFECT = 1270,
    IDC_CHARA_START_EFFECT_MODE = 1452,
    IDC_CHARA_START_EFFECT_LOOP = 1186,
    IDC_CHARA_DEATH_EFFECT = 1264,
    IDC_CHARA_DEATH_EFFECT_MODE = 1179,
    IDC_CHARA_MARK_KIND = 1260,
    IDC_CHARA_MARK = 11040,
    IDC_CHARA_MARK_LIST = 1445,
    IDC_CHARA_FIXED_FACING = 1059,
    IDC_CHARA_FLYING = 1265,
    IDC_CHARA_INVINCIBLE = 1261,
    IDC_CHARA_INVINCIBLE_EFFECT = 1271,
    IDC_CHARA_BLOCK = 1262,
    IDC_CHARA_GIANT = 1266,
    IDC_CHARA_SCROLL_SYNC = 1061,
    IDC_CHARA_SIGHT = 1267,
    IDC_CHARA_SIGHT_RANGE = 1268,
    IDC_CHARA_PREVIEW2 = 1070,
};

class cCharaGraphicPage : public cCharaPage {
public:
    cCharaGraphicPage(int resID, cDlg* owner, cWndManager* manager);

    cVector<std::string> m_vAnimeSetNames;    // the items of 1263
    cVector<std::string> m_vCharaEffectNames; // the items of 1270 and 1264

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void BuildNameLists() override;
    void PreviewRecord(cEdChara& rec) override;

private:
    void OnSheetChanged();
    void OnMarkKindChanged();
    void OnSightChanged();
    void ChooseCell();
    void ChooseMark();

    cVector<cCharaEditGroup<int8_t>> m_cgEdit8;
    cVector<cCharaEditGroup<int16_t>> m_cgEdit16;
    cVector<cCharaComboGroup<int8_t>> m_cgCombo8;
    cVector<cCharaComboGroup<int16_t>> m_cgCombo16 = cVector<cCharaComboGroup<int16_t>>(3);
    cVector<cCharaCheckGroup> m_cgCheck = cVector<cCharaCheckGroup>(3);
    cVector<cCharaButtonGroup> m_cgButton = cVector<cCharaButtonGroup>(2);
};
