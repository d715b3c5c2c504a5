// The summon command dialogs: "ブロック召喚" (258), "キャラ召喚" (256) and
// "アイテム召喚" (257) put blocks, characters or items of the common or the
// stage palette at positions that a formation lays out around the user.
// They keep their settings in the command's shot record, as the shot does:
// the palette and entry, the formation with its three parameters (reset
// to the formation's defaults when another one is chosen), the count,
// direction and offsets, and the anime and sound of the command.
//
// The block summon may erase blocks instead ("ブロックを消す", which needs
// neither palette, entry nor the fail rules); the character summon has a
// lifetime, a faction rule with a faction number (0 .. 7: a stored 8 shows
// and is stored as 7), a reversed facing and a zero score; the item summon
// has a lifetime. While a common palette entry is edited only the common
// palette is offered. A command without a shot record gets a default one
// before binding; a new command also gets its kind's new values.
#pragma once

#include "editor/flow/CmdShotDlg.h"

enum : int {
    IDD_CMD_BLOCK_SUMMON = 258,
    IDD_CMD_CHARA_SUMMON = 256,
    IDD_CMD_ITEM_SUMMON = 257,
};
enum : int {
    IDC_SUMMON_PALETTE = 1379,
    IDC_SUMMON_ENTRY = 1385,
    IDC_SUMMON_KIND = 1129,         // block: the summon type; character: the faction rule
    IDC_SUMMON_FAIL_HERO = 1054,
    IDC_SUMMON_FAIL_ENEMY = 1057,
    IDC_SUMMON_LIFETIME_ON = 1393,
    IDC_SUMMON_LIFETIME = 1394,
    IDC_SUMMON_FACTION = 1261,
    IDC_SUMMON_REVERSE = 1382,
    IDC_SUMMON_ZERO_SCORE = 1381,
};

class cCmdSummonDlg : public cCmdHandlerDlg {
public:
    // What is summoned; the entry list is made from that kind's palette
    // entries.
    enum eSummoned { kBlocks, kCharas, kItems };
    cCmdSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner, int centre,
                  eSummoned summoned);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void UpdateFormation();

    int8_t m_nFormation = -1;

protected:
    bool OnOwnCommand(int id, int code) override;
    cEdShot& Shot() { return *m_lpShot; }
    // The entry list follows the palette shown in 1379.
    void RefillEntries();

    cVector<cShotEditGroup<int16_t>> m_cgEdit16;
    cVector<cShotEditGroup<int8_t>> m_cgEdit8;
    cVector<cShotCheckGroup> m_cgCheck;
    cVector<cShotComboGroup<int8_t>> m_cgCombo8;
    cVector<cShotComboGroup<int16_t>> m_cgList16 = cVector<cShotComboGroup<int16_t>>(3);
    cVector<cShotStaticGroup> m_cgStatic = cVector<cShotStaticGroup>(3);

private:
    void BindShared(cEdCommand& cmd, cEdShot& s);

    eSummoned m_eSummoned;
    cEdShot* m_lpShot = nullptr;
    cVector<std::string> m_vEntries;
    cVector<std::string> m_vAnimes;
    cVector<std::string> m_vSounds;
    int m_nEntryList = 0; // the palette m_vEntries was made from (0 common, 1 stage)
};

class cCmdBlockSummonDlg : public cCmdSummonDlg {
public:
    cCmdBlockSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre);
    void UpdateEnable() override;
};

class cCmdCharaSummonDlg : public cCmdSummonDlg {
public:
    cCmdCharaSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                       int centre);
    void UpdateEnable() override;
};

class cCmdItemSummonDlg : public cCmdSummonDlg {
public:
    cCmdItemSummonDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner,
                      int centre);
    void UpdateEnable() override;
};
