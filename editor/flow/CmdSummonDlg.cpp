/*
 * Binds the fields of a summon command and its shot record to edits, checks and combos, with one
 * base dialog for the shared controls and a derived one for each kind of summon. The base
 * constructor finds the shot record and binds the shared fields; the derived constructor then sets
 * its own new values and appends further groups to the same vectors. OnInitDialog attaches the
 * filled vectors, loads the controls and calls the derived UpdateEnable, which also matches the
 * entry list to the shown palette. The groups are given addresses inside the command and its shot
 * record, so neither may move while the dialog is in use.
 */
#include "editor/flow/CmdSummonDlg.h"

#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "editor/app/StageDoc.h"
#include "editor/ui/SoundCombo.h"
#include "editor/ui/TextHelpers.h"

namespace {

// The callers name all three types. Left to deduction, T would become int from literals such as 1
// and 9999 instead of the width of the bound member.
template <class G, class V, class T>
void AddGroup(cVector<G>& groups, int id, V* value, T min, T max, int spin)
{
    groups.emplace_back();
    groups.back().m_Info.Set(id, value, min, max, spin, 1);
}

void AddCheck(cVector<cShotCheckGroup>& groups, int id, int8_t* value)
{
    groups.emplace_back();
    groups.back().m_Info.Set(id, value);
}

void AddCombo(cVector<cShotComboGroup<int8_t>>& groups, int id, int8_t* value, const std::string* table)
{
    groups.emplace_back();
    groups.back().m_Info.Set(id, value, table, 0);
}

} // namespace

// --- The controls of every summon ------------------------------------------------------

cCmdSummonDlg::cCmdSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                             int centre, eSummoned summoned)
    : cCmdHandlerDlg(resID, parent, kind, params, manager, owner, centre), m_eSummoned(summoned)
{
    cEdCommand& cmd = Command();
    cEdShot& s = ShotRecordOf(cmd, IsNew());
    // Must be set before the constructor ends: the derived constructors call Shot(), which
    // dereferences this pointer without a test.
    m_lpShot = &s;
    if (IsNew()) {
        cmd.m_nTime = 1;
        cmd.m_nAnime = 1;
        cmd.m_nSound = 1;
        s.m_nSummonIndex = 1;
    }
    // Comes after the new values because the entry list is built at once from the stored palette.
    // Derived constructors may still change bound fields afterwards, as two of them do with
    // m_bMirrorX, since only addresses are passed here and loading waits for OnInitDialog. A later
    // change of the palette would leave the entry list behind.
    BindShared(cmd, s);
}

void cCmdSummonDlg::BindShared(cEdCommand& cmd, cEdShot& s)
{
    AddCheck(m_cgCheck, IDC_SHOT_PARALLEL, &cmd.m_bParallel);
    AddCheck(m_cgCheck, IDC_SHOT_MIRROR_X, &s.m_bMirrorX);
    AddCheck(m_cgCheck, IDC_SHOT_MIRROR_Y, &s.m_bMirrorY);
    AddCheck(m_cgCheck, IDC_SHOT_SOUND_ON_SCREEN, &cmd.m_bSoundOnScreenOnly);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SHOT_TIME, &cmd.m_nTime, 1, 9999, 1114);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SHOT_TIME_CLONE, &cmd.m_nTimeClone, -500,
                                                        500, 1116);
    // The three edits have consecutive ids but their spins do not, so the spins come from a table:
    // p = 2 pairs IDC_SHOT_FORMATION_PARAM1 + 2 with spin 1056.
    const int spins[3] = {1051, 1052, 1056};
    for (int p = 0; p < 3; ++p)
        AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SHOT_FORMATION_PARAM1 + p,
                                                            &s.m_nFormationParam[p], 0, 999, spins[p]);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SHOT_OFFSET_X, &s.m_nOffsetX, -640, 640,
                                                        1045);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SHOT_OFFSET_Y, &s.m_nOffsetY, -640, 640,
                                                        1049);
    AddGroup<cShotEditGroup<int8_t>, int8_t, int8_t>(m_cgEdit8, IDC_SHOT_COUNT, &s.m_nCount, 1, 127, 1071);

    // Only the table of names depends on the context. Both are bound to the same field, and 0
    // still selects the common entries and 1 the stage's.
    const bool common = StageDoc.m_nEditContext == 2;
    AddCombo(m_cgCombo8, IDC_SUMMON_PALETTE, &s.m_nSummonPalette,
             common ? g_strSummonPaletteCommon : g_strSummonPalette);
    AddCombo(m_cgCombo8, IDC_SHOT_FORMATION, &s.m_nFormation, g_strFormation);
    AddCombo(m_cgCombo8, IDC_SHOT_DIRECTION, &s.m_nDir, g_strDirection);

    MakeAnimeList(m_vAnimes);
    MakeSoundList(m_vSounds);
    // Records the stored palette so that the first RefillEntries, run while the dialog opens,
    // leaves the list alone if the combo shows that same palette. A stored value other than 0 or 1
    // gives an empty list here, and choosing 0 or 1 later differs from it and fills the list.
    m_nEntryList = s.m_nSummonPalette;
    // These three combos have no fixed name table; their names come through lpList from vectors
    // that are members and so live as long as the groups pointing at them.
    m_cgList16[0].m_Info.Set(IDC_SUMMON_ENTRY, &s.m_nSummonIndex, nullptr, 1);
    m_cgList16[0].m_Info.lpList = &m_vEntries;
    m_cgList16[1].m_Info.Set(IDC_SHOT_ANIME, &cmd.m_nAnime, nullptr, 0);
    m_cgList16[1].m_Info.lpList = &m_vAnimes;
    m_cgList16[2].m_Info.Set(IDC_SHOT_SOUND, &cmd.m_nSound, nullptr, 0);
    m_cgList16[2].m_Info.lpList = &m_vSounds;
    for (int i = 0; i < 3; ++i)
        m_cgStatic[i].m_Info.Set(IDC_SHOT_FORMATION_LABEL1 + i);

    // The entries of the stored palette; none for a palette of neither kind.
    m_vEntries.clear();
    const int palette = m_nEntryList;
    switch (m_eSummoned) {
    case kBlocks:
        if (palette == 0 || palette == 1)
            MakeNoNameList(m_vEntries, palette == 0 ? CommonPalette.m_Block : Stage.m_PltBlock);
        break;
    case kCharas:
        if (palette == 0 || palette == 1)
            MakeNoNameList(m_vEntries, palette == 0 ? CommonPalette.m_Chara : Stage.m_PltChara);
        break;
    case kItems:
        if (palette == 0 || palette == 1)
            MakeNoNameList(m_vEntries, palette == 0 ? CommonPalette.m_Item : Stage.m_PltItem);
        break;
    }
}

// Attaches the groups first, then loads their values, and only then lets the update methods read
// what the controls show. UpdateEnable is virtual and reaches the derived dialog from here, which
// a call in the base constructor could not do. m_bInitialized comes last, so formation
// notifications sent during loading do not run UpdateFormation early.
void cCmdSummonDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cCommandDlg::OnInitDialog(wParam, lParam);
    AddCtrls(this, m_cgEdit16);
    AddCtrls(this, m_cgEdit8);
    AddCtrls(this, m_cgCheck);
    AddCtrls(this, m_cgCombo8);
    AddCtrls(this, m_cgList16);
    AddCtrls(this, m_cgStatic);
    LoadControls();
    UpdateEnable();
    UpdateFormation();
    m_bInitialized = 1;
}

// Rebuilds the entry names only when the shown palette is 0 or 1 and differs from the one last
// used. With m_nEntryList at 0, showing palette 1 fills the list from the stage and records 1; a
// further call with 1 returns at once. This lets each UpdateEnable call it without checking first.
void cCmdSummonDlg::RefillEntries()
{
    const int palette = ShownComboOf<int8_t>(this, IDC_SUMMON_PALETTE, -1);
    if ((palette != 0 && palette != 1) || palette == m_nEntryList)
        return;
    auto& combos = m_cgList16;
    switch (m_eSummoned) {
    case kBlocks:
        SetComboNameList(combos, IDC_SUMMON_ENTRY, m_vEntries, palette == 0 ? CommonPalette.m_Block : Stage.m_PltBlock);
        break;
    case kCharas:
        SetComboNameList(combos, IDC_SUMMON_ENTRY, m_vEntries, palette == 0 ? CommonPalette.m_Chara : Stage.m_PltChara);
        break;
    case kItems:
        SetComboNameList(combos, IDC_SUMMON_ENTRY, m_vEntries, palette == 0 ? CommonPalette.m_Item : Stage.m_PltItem);
        break;
    }
    m_nEntryList = palette;
}

void cCmdSummonDlg::UpdateFormation()
{
    static constexpr int kEdits[3] = {IDC_SHOT_FORMATION_PARAM1, IDC_SHOT_FORMATION_PARAM1 + 1,
                                      IDC_SHOT_FORMATION_PARAM1 + 2};
    // The edit ids are passed one by one, the labels by their first id. m_nFormation starts at -1,
    // unlike any formation number counted from 0, and is handed over beside the formation now
    // shown.
    UpdateParamSlots(this, ShownComboOf<int8_t>(this, IDC_SHOT_FORMATION, -1), m_nFormation, FormationParamAt,
                     IDC_SHOT_FORMATION_LABEL1, kEdits);
}

bool cCmdSummonDlg::OnOwnCommand(int id, int code)
{
    switch (id) {
    case IDC_SHOT_SOUND:
        // Only a changed selection plays the sound; other notifications of this combo, such as its
        // list opening, are reported as not handled.
        if (code != CBN_SELCHANGE)
            return false;
        PlayComboSound(m_hWnd, m_cgList16, IDC_SHOT_SOUND);
        return true;
    // The code is not tested, so any notification of this combo runs UpdateFormation once the
    // dialog is initialized, even if the formation is unchanged. Earlier ones are taken without
    // effect.
    case IDC_SHOT_FORMATION:
        if (m_bInitialized)
            UpdateFormation();
        return true;
    default: return false;
    }
}

// --- 258 ----------------------------------------------------------------------------

cCmdBlockSummonDlg::cCmdBlockSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre)
    : cCmdSummonDlg(resID, parent, kind, params, manager, owner, centre, kBlocks)
{
    m_strName = "cmd-block-summon";
    cEdShot& s = Shot();
    if (IsNew()) {
        s.m_bMirrorX = 1;
        s.m_bFailIfHero = 0;
        s.m_bFailIfEnemy = 1;
    }
    // Appending is enough to get these controls attached and loaded, because OnInitDialog passes
    // the whole vectors on after this constructor has run.
    AddCombo(m_cgCombo8, IDC_SUMMON_KIND, &s.m_nBlockMode, g_strBlockSummon);
    AddCheck(m_cgCheck, IDC_SUMMON_FAIL_HERO, &s.m_bFailIfHero);
    AddCheck(m_cgCheck, IDC_SUMMON_FAIL_ENEMY, &s.m_bFailIfEnemy);
}

void cCmdBlockSummonDlg::UpdateEnable()
{
    // Modes 0 and 2 enable the four controls and mode 1 disables them. If the combo yields the
    // fallback -1, their state stays as it was.
    const int mode = ShownComboOf<int8_t>(this, IDC_SUMMON_KIND, -1);
    if (mode >= 0 && mode <= 2) {
        // Erasing needs no block to summon and cannot fail.
        for (int id : {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_HERO, IDC_SUMMON_FAIL_ENEMY})
            EnableCtrl(this, id, mode != 1);
    }
    // Runs in the erasing mode too, so the entries already fit the palette when another mode is
    // chosen.
    RefillEntries();
}

// --- 256 ----------------------------------------------------------------------------

cCmdCharaSummonDlg::cCmdCharaSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                       cCtrl* owner, int centre)
    : cCmdSummonDlg(resID, parent, kind, params, manager, owner, centre, kCharas)
{
    m_strName = "cmd-chara-summon";
    cEdShot& s = Shot();
    // The lifetime starts switched on at 100, inside the 1 to 9999 that its edit is given below.
    if (IsNew()) {
        s.m_bRange = 1;
        s.m_nRange = 100;
        s.m_bZeroScore = 1;
    }
    // For a summon the range members hold the lifetime.
    AddCheck(m_cgCheck, IDC_SUMMON_LIFETIME_ON, &s.m_bRange);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SUMMON_LIFETIME, &s.m_nRange, 1, 9999, 1395);
    AddCombo(m_cgCombo8, IDC_SUMMON_KIND, &s.m_nSummonFaction, g_strSummonFaction);
    // Eight factions, 0 .. 7, as everywhere else.
    AddGroup<cShotEditGroup<int8_t>, int8_t, int8_t>(m_cgEdit8, IDC_SUMMON_FACTION, &s.m_nFaction, 0, 7, 1262);
    AddCheck(m_cgCheck, IDC_SUMMON_REVERSE, &s.m_bReverseFacing);
    AddCheck(m_cgCheck, IDC_SUMMON_ZERO_SCORE, &s.m_bZeroScore);
}

// The lifetime edit follows its check box, and the faction number is open only for rule 2. Rules 0
// and 1 disable the number, while a fallback of -1 leaves it as it is. Disabling a control does
// not clear the field bound to it.
void cCmdCharaSummonDlg::UpdateEnable()
{
    RefillEntries();
    EnableCtrl(this, IDC_SUMMON_LIFETIME, ShownCheck8(this, IDC_SUMMON_LIFETIME_ON) != 0);
    const int mode = ShownComboOf<int8_t>(this, IDC_SUMMON_KIND, -1);
    if (mode >= 0 && mode <= 2)
        EnableCtrl(this, IDC_SUMMON_FACTION, mode == 2);
}

// --- 257 ----------------------------------------------------------------------------

cCmdItemSummonDlg::cCmdItemSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager,
                                     cCtrl* owner, int centre)
    : cCmdSummonDlg(resID, parent, kind, params, manager, owner, centre, kItems)
{
    m_strName = "cmd-item-summon";
    cEdShot& s = Shot();
    if (IsNew()) {
        s.m_bMirrorX = 1;
        s.m_bRange = 1;
        s.m_nRange = 100;
        // Kept for the game although the dialog shows no box for it.
        s.m_bZeroScore = 1;
    }
    // The lifetime uses the same two fields, the same limits and the same spin as in the character
    // summon, so a change to one dialog's range normally concerns the other.
    AddCheck(m_cgCheck, IDC_SUMMON_LIFETIME_ON, &s.m_bRange);
    AddGroup<cShotEditGroup<int16_t>, int16_t, int16_t>(m_cgEdit16, IDC_SUMMON_LIFETIME, &s.m_nRange, 1, 9999, 1395);
}

// There is no kind combo to consult here; only the palette and the lifetime check decide what
// changes.
void cCmdItemSummonDlg::UpdateEnable()
{
    RefillEntries();
    EnableCtrl(this, IDC_SUMMON_LIFETIME, ShownCheck8(this, IDC_SUMMON_LIFETIME_ON) != 0);
}
