// cCmdShotDlg: "ショット" (dialog 209), the command that fires shots. Its
// controls are bound to the command and to its shot record (cEdShot): the
// look of the shot with a 16 x 16 preview of its cell of the shot sheet,
// the formation of the shots and their move type (each with three
// parameters whose labels, ranges and defaults follow the chosen entry),
// speeds, range and lifetime limits, hit rules, power, and the item the
// shot yields from the common or the stage palette.
//
// A command without a shot record (a new one, or one read without it)
// gets a default record before binding; a new shot also gets the new
// command's values. Choosing another formation or move type resets its
// three parameters to the entry's defaults; opening the dialog only fits
// the stored values into their ranges. An entry outside its table leaves
// every parameter edit disabled with its value kept.
//
// The helpers below serve the sword and the summon dialogs too.
#pragma once

#include "data/LabelTables.h"
#include "editor/flow/CommandDlg.h"

#include <cstdint>
#include <string>

template <class T>
using cShotEditGroup = cCtrlGroup<cCtrlEditVal<T>, CTRL_EDITVAL_INFO<T>>;
template <class T>
using cShotComboGroup = cCtrlGroup<cCtrlCombo<T>, CTRL_COMBO_INFO<T>>;
using cShotCheckGroup = cCtrlGroup<cCtrlCheck<int8_t>, CTRL_CHECK_INFO<int8_t>>;
using cShotStaticGroup = cCtrlGroup<cCtrlStatic, CTRL_ID_INFO>;
using cShotButtonGroup = cCtrlGroup<cCtrlButton, CTRL_ID_INFO>;
using cShotBitmapGroup = cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO>;

constexpr int IDD_CMD_SHOT = 209;
enum : int {
    IDC_SHOT_PARALLEL = 1117,
    IDC_SHOT_TIME = 1113,
    IDC_SHOT_TIME_CLONE = 1115,
    IDC_SHOT_GRAPHIC = 1036,
    IDC_SHOT_GRAPHIC_LIST = 1446,
    IDC_SHOT_PREVIEW = 1070,
    IDC_SHOT_TRANSPARENT = 1147,
    IDC_SHOT_Z = 1256,
    IDC_SHOT_FORMATION = 12641,
    IDC_SHOT_FORMATION_LABEL1 = 1151, // 1151 .. 1153
    IDC_SHOT_FORMATION_PARAM1 = 1041, // 1041 .. 1043
    IDC_SHOT_COUNT = 1069,
    IDC_SHOT_CLONES = 1259,
    IDC_SHOT_DIRECTION = 1128,
    IDC_SHOT_AIM = 1063,
    IDC_SHOT_ANGLE = 1130,
    IDC_SHOT_ANGLE_CLONE = 1133,
    IDC_SHOT_MIRROR_ROTATION = 1158,
    IDC_SHOT_SPREAD = 11135,
    IDC_SHOT_SHIFT_BY_ANGLE = 1062,
    IDC_SHOT_OFFSET_X = 1040,
    IDC_SHOT_OFFSET_X_CLONE = 1046,
    IDC_SHOT_MIRROR_X = 1053,
    IDC_SHOT_OFFSET_Y = 1048,
    IDC_SHOT_OFFSET_Y_CLONE = 1050,
    IDC_SHOT_MIRROR_Y = 1055,
    IDC_SHOT_ANIME = 1263,
    IDC_SHOT_SOUND = 1131,
    IDC_SHOT_SOUND_ON_SCREEN = 1435,
    IDC_SHOT_FACTION = 1261,
    IDC_SHOT_SAME_FACTION = 1148,
    IDC_SHOT_GIANT = 1266,
    IDC_SHOT_MOVE_TYPE = 1265,
    IDC_SHOT_MOVE_LABEL1 = 1154, // 1154 .. 1156
    IDC_SHOT_MOVE_PARAM1 = 1044,
    IDC_SHOT_MOVE_PARAM2 = 1058,
    IDC_SHOT_MOVE_PARAM3 = 1060,
    IDC_SHOT_SCROLL_SYNC = 1064,
    IDC_SHOT_SPEED = 1118,
    IDC_SHOT_SPEED_CLONE = 1120,
    IDC_SHOT_ACCEL_ON = 1177,
    IDC_SHOT_ACCEL = 1126,
    IDC_SHOT_ACCEL_CLONE = 1129,
    IDC_SHOT_RANGE_ON = 1176,
    IDC_SHOT_RANGE = 1122,
    IDC_SHOT_RANGE_CLONE = 11240,
    IDC_SHOT_NO_VANISH = 1157,
    IDC_SHOT_LIFETIME_ON = 1393,
    IDC_SHOT_LIFETIME = 1394,
    IDC_SHOT_LIFETIME_CLONE = 11241,
    IDC_SHOT_VANISH_BY_SHOT = 1146,
    IDC_SHOT_VANISH_VALUE = 1124,
    IDC_SHOT_THROUGH_BLOCKS = 1149,
    IDC_SHOT_THROUGH_CHARAS = 1150,
    IDC_SHOT_POWER = 1065,
    IDC_SHOT_IMPACT = 1067,
    IDC_SHOT_EFFECT = 1230,
    IDC_SHOT_ITEM_PALETTE = 1270,
    IDC_SHOT_ITEM = 12640,
};

// What a combo box of the dialog shows as its stored value; fallback when
// it has no such box or shows nothing.
template <class T>
int ShownComboOf(cDlg* dlg, int id, int fallback)
{
    auto* c = dynamic_cast<cCtrlCombo<T>*>(FindCtrl(dlg, id));
    if (!c || !cNativeWnd::IsLiveWnd(c->m_hWnd) || c->m_hWnd->GetCurSel() < 0)
        return fallback;
    return static_cast<int>(c->GetData());
}
// What a check box of 8-bit value shows (0 without the box).
int ShownCheck8(cDlg* dlg, int id);
// Checks or clears a check box of 8-bit value (the record changes on OK).
void SetCheck8(cDlg* dlg, int id, int state);
template <class T>
cCtrlEditVal<T>* EditOf(cDlg* dlg, int id)
{
    return dynamic_cast<cCtrlEditVal<T>*>(FindCtrl(dlg, id));
}

// Labels, ranges and enabling of three parameter edits after their
// formation or move type `value` was chosen (a table's entry by
// slotAt(value, 0..2)). A slot with a label has its edit enabled, limited
// to the slot's range and its text fitted into it; a slot without one has
// its edit disabled and its value kept. When `remembered` is not -1 and
// differs from value, the edits take the slots' defaults. value becomes
// the remembered one.
void UpdateParamSlots(cDlg* dlg, int value, int8_t& remembered, const PARAMNAME& (*slotAt)(long long, long long),
                      int firstLabel, const int (&edits)[3]);
// The numbered names of the item entries 1 .. n-1 of a palette (1 common,
// 2 stage; any other gives none).
void MakeItemPaletteList(cVector<std::string>& out, int palette);
// The list combo of id fills anew from list when `shown` (what the list
// holds now) differs from `wanted`; the number it shows stays when the new
// list has it. A list that does not change is left alone, so that a number
// past its end keeps showing nothing.
template <class T>
bool RefillWhenChanged(cDlg* dlg, int id, cVector<std::string>& list, int& shown, int wanted,
                       void (*make)(cVector<std::string>&, int))
{
    auto* combo = dynamic_cast<cCtrlCombo<T>*>(FindCtrl(dlg, id));
    if (!combo || shown == wanted)
        return false;
    make(list, wanted);
    shown = wanted;
    combo->SetList(&list);
    return true;
}

// A command dialog whose own commands run only their handler: a command
// that OnOwnCommand takes is not followed by UpdateEnable.
class cCmdHandlerDlg : public cCommandDlg {
public:
    using cCommandDlg::cCommandDlg;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;

protected:
    // True when the command (control id, notification) was the dialog's own.
    virtual bool OnOwnCommand(int id, int code) = 0;
};

class cCmdShotDlg : public cCmdHandlerDlg {
public:
    cCmdShotDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre);
    ~cCmdShotDlg() override;
    static cCmdShotDlg* s_lpInstance;

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateEnable() override;
    void Draw() override { DrawGraphic(IDC_SHOT_PREVIEW); }
    // The preview: the 16 x 16 cell of the graphic shown in 1036.
    void DrawGraphic(int viewID);
    void UpdateFormation();
    void UpdateMoveType();

    cShotBitmapGroup m_cgPreview;
    // -1 until the first update after opening.
    int8_t m_nFormation = -1;
    int8_t m_nMoveType = -1;

protected:
    bool OnOwnCommand(int id, int code) override;

private:
    void BindCommand(cEdCommand& cmd);
    // The shot record's 16-bit edits, then its 8-bit and 32-bit edits and
    // check boxes, then its combo boxes, labels, button and preview.
    void BindShot(cEdShot& s);
    void BindShotSmall(cEdShot& s);
    void BindShotLists(cEdShot& s);
    void ChooseGraphic();

    cVector<cShotEditGroup<int32_t>> m_cgEdit32 = cVector<cShotEditGroup<int32_t>>(1);
    cVector<cShotEditGroup<int16_t>> m_cgEdit16 = cVector<cShotEditGroup<int16_t>>(24);
    cVector<cShotEditGroup<int8_t>> m_cgEdit8 = cVector<cShotEditGroup<int8_t>>(6);
    cVector<cShotCheckGroup> m_cgCheck = cVector<cShotCheckGroup>(17);
    cVector<cShotComboGroup<int8_t>> m_cgCombo8 = cVector<cShotComboGroup<int8_t>>(5);
    cVector<cShotComboGroup<int16_t>> m_cgList16 = cVector<cShotComboGroup<int16_t>>(4);
    cVector<cShotStaticGroup> m_cgStatic = cVector<cShotStaticGroup>(6);
    cShotButtonGroup m_cgButton;
    cVector<std::string> m_vEffects;
    cVector<std::string> m_vItems;
    cVector<std::string> m_vAnimes;
    cVector<std::string> m_vSounds;
    int m_nItemList = 0; // the palette m_vItems was made from
};

// The lists of the effect, anime and sound tables: "なし" then "nn name".
void MakeEffectList(cVector<std::string>& out);
void MakeAnimeList(cVector<std::string>& out);
void MakeSoundList(cVector<std::string>& out);
// The command's shot record, made anew (with NewShared) when the command is
// new or has none.
cEdShot& ShotRecordOf(cEdCommand& cmd, bool isNew);

// Registers the templates of the shot, sword, summon, warp, target, status,
// status 2 and item acquisition dialogs (RegisterCommandTemplates does).
void RegisterShotCommandTemplates();
