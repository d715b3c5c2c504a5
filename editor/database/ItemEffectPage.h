// cItemEffectPage: page "2" (dialog 203) of the item data window: the
// size, the pickup type, the display above the taker's head, the sound
// (played when chosen) and the effect commands, one summary line each,
// edited through the item command picker. Its "継承→" / "継承↓" boxes are
// flags 8 .. 12 and enabled only while the item has a source (chosen on
// the basic page, which reaches this page's work copy when it is left).
// The page steps through the basic page's palette copy and never writes
// the item back itself: leaving it copies its work copy into the basic
// page's. The command clipboard lives in the stage document.
#pragma once

#include "editor/database/RecordPage.h"
#include "editor/flow/CmdSummary.h"
#include "editor/ui/CtrlList.h"

#include <string>

enum : int {
    IDC_ITEM_GIANT = 1266,
    IDC_ITEM_PICKUP = 1265,
    IDC_ITEM_SHOW_ON_PICKUP = 1177,
    IDC_ITEM_SOUND = 1131,
    IDC_ITEM_COMMANDS = 1095,
    IDC_ITEM_CMD_INSERT = 1068,
    IDC_ITEM_CMD_EDIT = 1070,
    IDC_ITEM_CMD_DELETE = 1069,
};

class cItemCommandPickerDlg;

constexpr int kItemCmdTextCount = 22;
// The summary function of each item command type (entry 0 none).
extern const CMDTEXTPROC g_apfnItemCmdText[kItemCmdTextCount];
// The line of an item command: its type's summary, empty for a type
// without one.
void ItemCommandText(std::string& out, int index, cEdCommand* cmd);

class cItemEffectPage : public cRecordPage<cEdItem> {
public:
    cItemEffectPage(int resID, cDlg* owner, cWndManager* manager);

    cCtrlList<cEdCommand>& CommandList() { return m_cgCommands.m_Ctrl; }

    cVector<std::string> m_vSoundNames; // the items of 1131
    cItemCommandPickerDlg* m_lpPicker = nullptr; // the picker while it runs

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void BuildNameLists() override;
    void DrawPreview(cDibSurface& view) override;
    bool OnPageCommand(uintptr_t wParam, intptr_t lParam) override;
    void OnContextMenu(intptr_t lParam) override;
    void AfterStep() override;
    void OnKillActive() override;
    void OnPageDestroy() override;

private:
    void InsertCommand();
    void EditCommand();
    int RunPicker(int record, int isNew);

    cCtrlGroup<cCtrlList<cEdCommand>, CTRL_LIST_INFO<cEdCommand>> m_cgCommands;
    cVector<cEntryComboGroup<int8_t>> m_cgCombo8 = cVector<cEntryComboGroup<int8_t>>(2);
    cVector<cEntryComboGroup<int16_t>> m_cgSound = cVector<cEntryComboGroup<int16_t>>(1);
    cEntryCheckGroup m_cgShow;
    cVector<cEntryButtonGroup> m_cgButton = cVector<cEntryButtonGroup>(3);
};
