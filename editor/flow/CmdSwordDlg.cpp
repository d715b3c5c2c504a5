/*
 * Edits a sword command by binding controls to the command and its shot record, and keeps the
 * execution time tied to the chosen sword type. The constructor sets new values, builds the name
 * lists and binds every group; OnInitDialog attaches and loads them. After that, UpdateEnable
 * handles the faction and item controls, and UpdateSwordTime replaces the shown time whenever the
 * type combo reports.
 */
#include "editor/flow/CmdSwordDlg.h"

#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"

// Points to the sword dialog constructed last, or is null once that one is destroyed.
cCmdSwordDlg* cCmdSwordDlg::s_lpInstance = nullptr;

cCmdSwordDlg::cCmdSwordDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                           int centre)
    : cCmdHandlerDlg(resID, parent, kind, params, manager, owner, centre)
{
    m_strName = "cmd-sword";
    s_lpInstance = this;
    cEdCommand& cmd = Command();
    cEdShot& s = ShotRecordOf(cmd, IsNew());
    if (IsNew()) {
        // The time is the sword type's, set when the dialog opens.
        s.m_nZ = 3;
        // This dialog binds no control to the two pass-through flags or to m_bVanishByShot, so a
        // new sword keeps the values given here.
        s.m_bThroughBlocks = 1;
        s.m_bThroughCharas = 1;
        s.m_bVanishByShot = 0;
        s.m_nPower = 10;
        s.m_nEffect = 1;
        cmd.m_nAnime = 1;
        cmd.m_nSound = 1;
    }
    m_cgCheck[0].m_Info.Set(IDC_SHOT_PARALLEL, &cmd.m_bParallel);
    m_cgCheck[1].m_Info.Set(IDC_SHOT_SAME_FACTION, &s.m_bSameFaction);
    m_cgCheck[2].m_Info.Set(IDC_SHOT_TRANSPARENT, &s.m_bTransparent);
    m_cgCheck[3].m_Info.Set(IDC_SHOT_SOUND_ON_SCREEN, &cmd.m_bSoundOnScreenOnly);
    m_cgEdit16[0].m_Info.Set(IDC_SHOT_TIME, &cmd.m_nTime, 1, 9999, 1114, 1);
    m_cgEdit8[0].m_Info.Set(IDC_SHOT_FACTION, &s.m_nFaction, 0, 7, 1262, 1);
    m_cgEdit8[1].m_Info.Set(IDC_SHOT_IMPACT, &s.m_nImpact, -20, 20, 1068, 1);
    m_cgEdit8[2].m_Info.Set(IDC_SHOT_Z, &s.m_nZ, 0, 7, 1257, 1);
    m_cgEdit32[0].m_Info.Set(IDC_SHOT_POWER, &s.m_nPower, -999999, 999999, 1066, 1);

    MakeDataNameList(m_vSwordTypes, Database.m_SwordType, nullptr, 0, 2, 0);
    m_cgCombo8[0].m_Info.Set(IDC_SWORD_TYPE, &s.m_nMoveType, nullptr, 0);
    m_cgCombo8[0].m_Info.lpList = &m_vSwordTypes;
    m_cgCombo8[1].m_Info.Set(IDC_SHOT_GIANT, &s.m_nGiant, g_strGiant, 1);
    const bool common = StageDoc.m_nEditContext == 2;
    m_cgCombo8[2].m_Info.Set(IDC_SHOT_ITEM_PALETTE, &s.m_nDropKind, common ? g_strDropKindCommon : g_strDropKind, 0);

    MakeEffectList(m_vEffects);
    MakeAnimeList(m_vAnimes);
    MakeSoundList(m_vSounds);
    // Remembers which palette m_vItems was built from, for the comparison when UpdateEnable
    // refills the list.
    m_nItemList = s.m_nDropKind;
    MakeItemPaletteList(m_vItems, m_nItemList);
    // Runs in parallel with names below: row i of both describes one combo, so a new row needs a
    // partner there and a further element in m_cgList16, which has four. The item is the only one
    // given 1 as its last argument.
    const std::pair<int, int16_t*> lists[] = {{IDC_SHOT_EFFECT, &s.m_nEffect},
                                              {IDC_SHOT_ITEM, &s.m_nDropItem},
                                              {IDC_SHOT_ANIME, &cmd.m_nAnime},
                                              {IDC_SHOT_SOUND, &cmd.m_nSound}};
    cVector<std::string>* names[] = {&m_vEffects, &m_vItems, &m_vAnimes, &m_vSounds};
    for (size_t i = 0; i < std::size(lists); ++i) {
        m_cgList16[i].m_Info.Set(lists[i].first, lists[i].second, nullptr, lists[i].first == IDC_SHOT_ITEM ? 1 : 0);
        m_cgList16[i].m_Info.lpList = names[i];
    }
}

cCmdSwordDlg::~cCmdSwordDlg()
{
    // A newer dialog may have taken over the pointer; destroying the older one must not clear it.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cCmdSwordDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit32);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgList16);
    LoadControls();
    // The time only shows the sword type's.
    EnableCtrl(this, IDC_SHOT_TIME, false);
    UpdateEnable();
    // Must follow LoadControls, as it overwrites the stored time just loaded with the current time
    // of the sword type.
    UpdateSwordTime();
    m_bInitialized = 1;
}

void cCmdSwordDlg::UpdateEnable()
{
    EnableCtrl(this, IDC_SHOT_FACTION, ShownCheck8(this, IDC_SHOT_SAME_FACTION) == 0);
    const int palette = ShownComboOf<int8_t>(this, IDC_SHOT_ITEM_PALETTE, -1);
    // Palette 0 disables the item but leaves m_vItems and m_nItemList untouched. Going from 1 to 0
    // and back to 1 therefore meets m_nItemList still at 1.
    if (palette == 0) {
        EnableCtrl(this, IDC_SHOT_ITEM, false);
    } else if (palette == 1 || palette == 2) {
        EnableCtrl(this, IDC_SHOT_ITEM, true);
        RefillWhenChanged<int16_t>(this, IDC_SHOT_ITEM, m_vItems, m_nItemList, palette, MakeItemPaletteList);
    }
}

void cCmdSwordDlg::UpdateSwordTime()
{
    auto* time = EditOf<int16_t>(this, IDC_SHOT_TIME);
    // Without a readable type the database is asked with -1.
    if (time)
        time->SetValue(Database.GetSwordTime(ShownComboOf<int8_t>(this, IDC_SWORD_TYPE, -1)));
}

bool cCmdSwordDlg::OnOwnCommand(int id, int code)
{
    switch (id) {
    case IDC_SHOT_SOUND:
        if (code != CBN_SELCHANGE)
            return false;
        PlayComboSound(m_hWnd, m_cgList16, IDC_SHOT_SOUND);
        return true;
    case IDC_SWORD_TYPE:
        // Until loading is done the type's notifications are taken without effect; OnInitDialog
        // sets the time itself.
        if (m_bInitialized)
            UpdateSwordTime();
        return true;
    default: return false;
    }
}
