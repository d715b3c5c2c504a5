/*
 * Edits a shot command and its shot record by binding the addresses of their fields to controls.
 * The constructor fetches or makes the record, fills in a new command's values and sets the
 * bindings; OnInitDialog attaches the controls, loads them and fits the dependent ones. After
 * that, OnCommand offers a notification to OnOwnCommand first and falls back to UpdateEnable, both
 * of which work on what the controls show rather than on the record. The record must stay in place
 * while the dialog is open. The free functions at the top fill lists and reach controls by id.
 */
#include "editor/flow/CmdShotDlg.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "editor/app/CellDraw.h"
#include "editor/app/StageDoc.h"
#include "editor/database/GraphicCellDlg.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"
#include "platform/system/Text.h"

cCmdShotDlg* cCmdShotDlg::s_lpInstance = nullptr;

// --- Helpers shared by the shot, sword and summon dialogs ----------------------------

int ShownCheck8(cDlg* dlg, int id)
{
    auto* c = dynamic_cast<cCtrlCheck<int8_t>*>(FindCtrl(dlg, id));
    return c ? c->GetCheck() : 0;
}

void SetCheck8(cDlg* dlg, int id, int state)
{
    if (auto* c = dynamic_cast<cCtrlCheck<int8_t>*>(FindCtrl(dlg, id)))
        c->SetCheck(static_cast<int8_t>(state));
}

void UpdateParamSlots(cDlg* dlg, int value, int8_t& remembered, const PARAMNAME& (*slotAt)(long long, long long),
                      int firstLabel, const int (&edits)[3])
{
    // -1 marks the first call after opening, which must not overwrite the stored parameters. With
    // 2 remembered, a value of 3 resets and a repeated 2 does not.
    const bool reset = remembered != -1 && remembered != value;
    for (int p = 0; p < 3; ++p) {
        const PARAMNAME& slot = slotAt(value, p);
        if (cCtrl* label = FindCtrl(dlg, firstLabel + p))
            label->SetText(slot.strName);
        auto* edit = EditOf<int16_t>(dlg, edits[p]);
        if (!edit)
            continue;
        if (!slot.strName.empty()) {
            edit->Enable(true);
            edit->SetRange(slot.sMin, slot.sMax);
            // Read again: the shown value fits the new range (an empty
            // edit stays empty).
            edit->OnChange();
        } else {
            // An unused slot keeps what it holds; its default (0) shows
            // within the edit's own range.
            edit->Enable(false);
            edit->SetRange(0, 999);
        }
        // Runs for slots without a label too, so a number from the former entry does not linger in
        // a disabled edit.
        if (reset)
            edit->SetValue(slot.sDefault);
    }
    remembered = static_cast<int8_t>(value);
}

void MakeItemPaletteList(cVector<std::string>& out, int palette)
{
    // Cleared first, so palette 0 or an unknown number gives an empty list rather than the former
    // palette's names.
    out.clear();
    if (palette == 1)
        MakeNoNameList(out, CommonPalette.m_Item);
    else if (palette == 2)
        MakeNoNameList(out, Stage.m_PltItem);
}

void MakeEffectList(cVector<std::string>& out)
{
    MakeDataNameList(out, Database.m_Effect, SJ("なし").c_str(), 0, 2, 0);
}

void MakeAnimeList(cVector<std::string>& out)
{
    MakeDataNameList(out, Database.m_Anime, SJ("なし").c_str(), 0, 2, 0);
}

void MakeSoundList(cVector<std::string>& out)
{
    MakeDataNameList(out, Database.m_Sound, SJ("なし").c_str(), 0, 2, 0);
}

cEdShot& ShotRecordOf(cEdCommand& cmd, bool isNew)
{
    if (isNew || !cmd.m_spShot)
        NewShared(cmd.m_spShot);
    if (!cmd.m_spShot) {
        // Out of memory: the dialog edits a record of its own that no
        // command keeps.
        static cEdShot spare;
        // The spare is one object for all callers and is set up again at each use, so nothing from
        // a former dialog carries over.
        spare.Init();
        return spare;
    }
    return *cmd.m_spShot;
}

// Skips cCommandDlg::OnCommand and calls cDlg directly, so that this order holds: OK and cancel
// leave at once, then comes the dialog's own handler, and UpdateEnable runs only for a changed
// control that the handler did not take. A handler that returns true must therefore do its own
// enabling.
void cCmdHandlerDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    if (!PreCommand(wParam))
        return;
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_CMD_OK: OnOK(); return;
    case IDC_CMD_CANCEL: End(0); return;
    default: break;
    }
    if (OnOwnCommand(LOWORD(wParam), HIWORD(wParam)))
        return;
    if (m_bInitialized && GetChangedControl(wParam))
        UpdateEnable();
}

// --- 209 ----------------------------------------------------------------------------

cCmdShotDlg::cCmdShotDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                         int centre)
    : cCmdHandlerDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-shot";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    cEdShot& s = ShotRecordOf(cmd, IsNew());
    // Written into the command and the record, not into the controls, so that LoadControls later
    // shows them like stored values. Fields left out keep what the fresh record holds.
    if (IsNew()) {
        s.m_nGraphic = 1;
        s.m_nZ = 3;
        s.m_nSpeed = 20;
        s.m_bThroughBlocks = 1;
        s.m_nPower = 1;
        s.m_nEffect = 1;
        cmd.m_nTime = 1;
        cmd.m_nAnime = 1;
        cmd.m_nSound = 1;
    }
    BindCommand(cmd);
    BindShot(s);
}

cCmdShotDlg::~cCmdShotDlg()
{
    // A dialog opened later has put its own pointer here; the earlier one must not clear it when
    // it goes.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

// The command's own fields take slots 0 and 1 of the check, 16-bit edit and list groups. The shot
// record's start at slot 2, so the two parts must be kept in step.
void cCmdShotDlg::BindCommand(cEdCommand& cmd)
{
    m_cgCheck[0].m_Info.Set(IDC_SHOT_PARALLEL, &cmd.m_bParallel);
    m_cgCheck[1].m_Info.Set(IDC_SHOT_SOUND_ON_SCREEN, &cmd.m_bSoundOnScreenOnly);
    m_cgEdit16[0].m_Info.Set(IDC_SHOT_TIME, &cmd.m_nTime, 1, 9999, 1114, 1);
    m_cgEdit16[1].m_Info.Set(IDC_SHOT_TIME_CLONE, &cmd.m_nTimeClone, -500, 500, 1116, 1);
    // The bindings take the address of each list, so the lists are members that last as long as
    // the dialog. m_vEffects is filled here but bound in BindShotLists.
    MakeAnimeList(m_vAnimes);
    MakeSoundList(m_vSounds);
    MakeEffectList(m_vEffects);
    m_cgList16[0].m_Info.Set(IDC_SHOT_ANIME, &cmd.m_nAnime, nullptr, 0);
    m_cgList16[0].m_Info.lpList = &m_vAnimes;
    m_cgList16[1].m_Info.Set(IDC_SHOT_SOUND, &cmd.m_nSound, nullptr, 0);
    m_cgList16[1].m_Info.lpList = &m_vSounds;
}

void cCmdShotDlg::BindShot(cEdShot& s)
{
    struct EDIT16 {
        int nID;
        int16_t* lpValue;
        int16_t nMin, nMax;
        int nSpin;
    };
    // Each row gives the id, the field, the smallest and largest value and the spin's id, which
    // has to match the template's. The ranges of the six parameters are only a start:
    // UpdateParamSlots replaces them with the chosen entry's.
    const EDIT16 edits[] = {
        {IDC_SHOT_GRAPHIC, &s.m_nGraphic, 1, 120, 1037},
        {IDC_SHOT_FORMATION_PARAM1, &s.m_nFormationParam[0], 0, 999, 1051},
        {IDC_SHOT_FORMATION_PARAM1 + 1, &s.m_nFormationParam[1], 0, 999, 1052},
        {IDC_SHOT_FORMATION_PARAM1 + 2, &s.m_nFormationParam[2], 0, 999, 1056},
        {IDC_SHOT_ANGLE, &s.m_nAngle, -7200, 7200, 1132},
        {IDC_SHOT_ANGLE_CLONE, &s.m_nAngleClone, -7200, 7200, 1134},
        {IDC_SHOT_SPREAD, &s.m_nAngle2, 0, 180, 11136},
        {IDC_SHOT_OFFSET_X, &s.m_nOffsetX, -640, 640, 1045},
        {IDC_SHOT_OFFSET_X_CLONE, &s.m_nOffsetXClone, -640, 640, 1047},
        {IDC_SHOT_OFFSET_Y, &s.m_nOffsetY, -640, 640, 1049},
        {IDC_SHOT_OFFSET_Y_CLONE, &s.m_nOffsetYClone, -640, 640, 1054},
        {IDC_SHOT_MOVE_PARAM1, &s.m_nMoveParam[0], 0, 999, 1057},
        {IDC_SHOT_MOVE_PARAM2, &s.m_nMoveParam[1], 0, 999, 1059},
        {IDC_SHOT_MOVE_PARAM3, &s.m_nMoveParam[2], 0, 999, 1061},
        {IDC_SHOT_SPEED, &s.m_nSpeed, -200, 200, 1119},
        {IDC_SHOT_SPEED_CLONE, &s.m_nSpeedClone, -200, 200, 1121},
        {IDC_SHOT_ACCEL, &s.m_nAccel, -200, 200, 1127},
        {IDC_SHOT_ACCEL_CLONE, &s.m_nAccelClone, -200, 200, 1135},
        {IDC_SHOT_RANGE, &s.m_nRange, 0, 64, 1123},
        {IDC_SHOT_RANGE_CLONE, &s.m_nRangeClone, -40, 40, 11270},
        {IDC_SHOT_LIFETIME, &s.m_nLifetime, 1, 999, 1395},
        {IDC_SHOT_LIFETIME_CLONE, &s.m_nLifetimeClone, -99, 99, 11271},
    };
    // The 22 rows go to slots 2 to 23, which fills the 24 the group was made with; another row
    // needs a larger group. The graphic must stay the first row, because DrawGraphic reads slot 2
    // as the picture's number.
    for (size_t i = 0; i < std::size(edits); ++i)
        m_cgEdit16[i + 2].m_Info.Set(edits[i].nID, edits[i].lpValue, edits[i].nMin, edits[i].nMax, edits[i].nSpin, 1);
    BindShotSmall(s);
    BindShotLists(s);
}

void cCmdShotDlg::BindShotSmall(cEdShot& s)
{
    struct EDIT8 {
        int nID;
        int8_t* lpValue;
        int8_t nMin, nMax;
        int nSpin;
    };
    const EDIT8 edits8[] = {
        {IDC_SHOT_Z, &s.m_nZ, 0, 7, 1257},
        {IDC_SHOT_COUNT, &s.m_nCount, 1, 127, 1071},
        {IDC_SHOT_CLONES, &s.m_nClones, 0, 20, 1260},
        {IDC_SHOT_FACTION, &s.m_nFaction, 0, 7, 1262},
        {IDC_SHOT_VANISH_VALUE, &s.m_nVanishValue, 1, 9, 1125},
        {IDC_SHOT_IMPACT, &s.m_nImpact, -20, 20, 1068},
    };
    for (size_t i = 0; i < std::size(edits8); ++i)
        m_cgEdit8[i].m_Info.Set(edits8[i].nID, edits8[i].lpValue, edits8[i].nMin, edits8[i].nMax, edits8[i].nSpin, 1);
    m_cgEdit32[0].m_Info.Set(IDC_SHOT_POWER, &s.m_nPower, -999999, 999999, 1066, 1);

    const std::pair<int, int8_t*> checks[] = {
        {IDC_SHOT_TRANSPARENT, &s.m_bTransparent},   {IDC_SHOT_AIM, &s.m_bAimTarget},
        {IDC_SHOT_MIRROR_ROTATION, &s.m_bMirrorRotation}, {IDC_SHOT_SHIFT_BY_ANGLE, &s.m_bShiftByAngle},
        {IDC_SHOT_MIRROR_X, &s.m_bMirrorX},          {IDC_SHOT_MIRROR_Y, &s.m_bMirrorY},
        {IDC_SHOT_SAME_FACTION, &s.m_bSameFaction},  {IDC_SHOT_SCROLL_SYNC, &s.m_bScrollSync},
        {IDC_SHOT_ACCEL_ON, &s.m_bAccel},            {IDC_SHOT_RANGE_ON, &s.m_bRange},
        {IDC_SHOT_NO_VANISH, &s.m_bNoVanishAtEnd},   {IDC_SHOT_LIFETIME_ON, &s.m_bLifetime},
        {IDC_SHOT_VANISH_BY_SHOT, &s.m_bVanishByShot}, {IDC_SHOT_THROUGH_BLOCKS, &s.m_bThroughBlocks},
        {IDC_SHOT_THROUGH_CHARAS, &s.m_bThroughCharas},
    };
    for (size_t i = 0; i < std::size(checks); ++i)
        m_cgCheck[i + 2].m_Info.Set(checks[i].first, checks[i].second);
}

void cCmdShotDlg::BindShotLists(cEdShot& s)
{
    const bool common = StageDoc.m_nEditContext == 2;
    m_cgCombo8[0].m_Info.Set(IDC_SHOT_FORMATION, &s.m_nFormation, g_strFormation, 0);
    m_cgCombo8[1].m_Info.Set(IDC_SHOT_DIRECTION, &s.m_nDir, g_strDirection, 0);
    m_cgCombo8[2].m_Info.Set(IDC_SHOT_GIANT, &s.m_nGiant, g_strGiant, 1);
    m_cgCombo8[3].m_Info.Set(IDC_SHOT_MOVE_TYPE, &s.m_nMoveType, g_strShotMove, 0);
    m_cgCombo8[4].m_Info.Set(IDC_SHOT_ITEM_PALETTE, &s.m_nDropKind, common ? g_strDropKindCommon : g_strDropKind, 0);

    // Notes which palette the list is made from before the controls load, so that UpdateEnable on
    // opening does not fill it again for the same palette.
    m_nItemList = s.m_nDropKind;
    MakeItemPaletteList(m_vItems, m_nItemList);
    m_cgList16[2].m_Info.Set(IDC_SHOT_EFFECT, &s.m_nEffect, nullptr, 0);
    m_cgList16[2].m_Info.lpList = &m_vEffects;
    m_cgList16[3].m_Info.Set(IDC_SHOT_ITEM, &s.m_nDropItem, nullptr, 1);
    m_cgList16[3].m_Info.lpList = &m_vItems;

    for (int i = 0; i < 3; ++i) {
        m_cgStatic[i].m_Info.Set(IDC_SHOT_FORMATION_LABEL1 + i);
        m_cgStatic[i + 3].m_Info.Set(IDC_SHOT_MOVE_LABEL1 + i);
    }
    m_cgButton.m_Info.Set(IDC_SHOT_GRAPHIC_LIST);
    m_cgPreview.m_Info.Set(IDC_SHOT_PREVIEW, 16, 16);
}

void cCmdShotDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit32);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgList16);
    AddCtrl(this, m_cgPreview);
    AddCtrls(this, m_cgStatic);
    AddCtrl(this, m_cgButton);
    // The updates look controls up by id and read what they show, so they follow both the adding
    // and the loading. Both remembered entries are still -1 here, which keeps the stored
    // parameters. The flag comes last so that notifications during loading do not start these
    // updates early.
    LoadControls();
    UpdateEnable();
    UpdateFormation();
    UpdateMoveType();
    m_bInitialized = 1;
}

void cCmdShotDlg::UpdateEnable()
{
    EnableCtrl(this, IDC_SHOT_FACTION, ShownCheck8(this, IDC_SHOT_SAME_FACTION) == 0);
    const bool accel = ShownCheck8(this, IDC_SHOT_ACCEL_ON) != 0;
    EnableCtrl(this, IDC_SHOT_ACCEL, accel);
    EnableCtrl(this, IDC_SHOT_ACCEL_CLONE, accel);
    const bool range = ShownCheck8(this, IDC_SHOT_RANGE_ON) != 0;
    for (int id : {IDC_SHOT_RANGE, IDC_SHOT_RANGE_CLONE, IDC_SHOT_NO_VANISH})
        EnableCtrl(this, id, range);
    const bool lifetime = ShownCheck8(this, IDC_SHOT_LIFETIME_ON) != 0;
    EnableCtrl(this, IDC_SHOT_LIFETIME, lifetime);
    EnableCtrl(this, IDC_SHOT_LIFETIME_CLONE, lifetime);
    EnableCtrl(this, IDC_SHOT_VANISH_VALUE, ShownCheck8(this, IDC_SHOT_VANISH_BY_SHOT) != 0);
    const int palette = ShownComboOf<int8_t>(this, IDC_SHOT_ITEM_PALETTE, -1);
    // Going from palette 1 to 0 disables the item and leaves its list and m_nItemList alone, so
    // returning to 1 refills nothing and the chosen item is still there. With no palette shown
    // (-1) the item box stays as it is.
    if (palette == 0) {
        EnableCtrl(this, IDC_SHOT_ITEM, false);
    } else if (palette == 1 || palette == 2) {
        EnableCtrl(this, IDC_SHOT_ITEM, true);
        RefillWhenChanged<int16_t>(this, IDC_SHOT_ITEM, m_vItems, m_nItemList, palette, MakeItemPaletteList);
    }
}

void cCmdShotDlg::UpdateFormation()
{
    const int f = ShownComboOf<int8_t>(this, IDC_SHOT_FORMATION, -1);
    // Rain and encirclement always aim; an explosion never does.
    switch (f) {
    // The tick is left as it stands: coming from 3 it is set, coming from 4 it is cleared.
    case 0:
    case 1:
    case 2: EnableCtrl(this, IDC_SHOT_AIM, true); break;
    case 3:
    case 5:
        // The disabled box still gets its value, which reaches the record on OK. This also runs on
        // opening, so a stored 0 shows as 1 here.
        EnableCtrl(this, IDC_SHOT_AIM, false);
        SetCheck8(this, IDC_SHOT_AIM, 1);
        break;
    case 4:
        EnableCtrl(this, IDC_SHOT_AIM, false);
        SetCheck8(this, IDC_SHOT_AIM, 0);
        break;
    default: break;
    }
    if (f >= 0 && f <= 5)
        EnableCtrl(this, IDC_SHOT_SHIFT_BY_ANGLE, f == 0 || f == 2);
    static constexpr int kEdits[3] = {IDC_SHOT_FORMATION_PARAM1, IDC_SHOT_FORMATION_PARAM1 + 1,
                                      IDC_SHOT_FORMATION_PARAM1 + 2};
    UpdateParamSlots(this, f, m_nFormation, FormationParamAt, IDC_SHOT_FORMATION_LABEL1, kEdits);
}

void cCmdShotDlg::UpdateMoveType()
{
    const int type = ShownComboOf<int8_t>(this, IDC_SHOT_MOVE_TYPE, -1);
    static constexpr int kEdits[3] = {IDC_SHOT_MOVE_PARAM1, IDC_SHOT_MOVE_PARAM2, IDC_SHOT_MOVE_PARAM3};
    UpdateParamSlots(this, type, m_nMoveType, ShotMoveParamAt, IDC_SHOT_MOVE_LABEL1, kEdits);
}

void cCmdShotDlg::DrawGraphic(int viewID)
{
    cCtrlBitmap& view = m_cgPreview.m_Ctrl;
    if (!m_bInitialized || view.m_nID != (viewID & 0xFFFF) || !view.HasWindow() || view.m_Back.IsEmpty())
        return;
    // An ended dialog (its controls let go) draws nothing more.
    cCtrlEditVal<int16_t>& edit = m_cgEdit16[2].m_Ctrl;
    if (m_Ctrls.empty() || !cNativeWnd::IsLiveWnd(edit.m_hWnd))
        return;
    cDibSurface& s = view.m_Back;
    s.Clear(0);
    const cDibSurface& sheet = GraphicSheets[size_t(kSheetShot)];
    // Number 45 lies at x 32, y 240 of the sheet: 45 / 30 = 1 column across and 45 % 30 = 15
    // pictures down.
    const int g = edit.GetValue();
    // Thirty 16-pixel pictures a column, columns 32 pixels apart; the copy
    // clips to the sheet.
    if (g >= 0 && !sheet.IsEmpty())
        s.Blt(0, 0, 16, 16, &sheet, (g / 30) * 32, (g % 30) * 16, 0);
    view.Present();
}

void cCmdShotDlg::ChooseGraphic()
{
    auto* edit = EditOf<int16_t>(this, IDC_SHOT_GRAPHIC);
    if (!edit)
        return;
    // The picker works on a copy, so leaving it without a choice keeps the edit's number, and the
    // record is not touched here.
    int16_t chosen = edit->GetValue();
    if (RunGraphicCellDlg(&chosen, 3, this, FindCtrl(this, IDC_SHOT_GRAPHIC_LIST)))
        edit->SetValue(chosen);
}

// Returning true keeps OnCommand from calling UpdateEnable. The palette box is not handled here,
// so its changes get there and refill the items.
bool cCmdShotDlg::OnOwnCommand(int id, int code)
{
    switch (id) {
    case IDC_SHOT_SOUND:
        if (code != CBN_SELCHANGE)
            return false;
        PlayComboSound(m_hWnd, m_cgList16, IDC_SHOT_SOUND);
        return true;
    case IDC_SHOT_GRAPHIC_LIST:
        if (code == BN_CLICKED)
            ChooseGraphic();
        return true;
    case IDC_SHOT_FORMATION:
        // Any notification of the box gets here, not just a new selection. Running again for the
        // same entry resets no parameters, since the remembered one is equal.
        if (m_bInitialized)
            UpdateFormation();
        return true;
    case IDC_SHOT_MOVE_TYPE:
        if (m_bInitialized)
            UpdateMoveType();
        return true;
    default: return false;
    }
}
