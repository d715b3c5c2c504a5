// cBlockPage: the one page (dialog 137) of the block data window: the
// inheritance source, name, appearance conditions, graphic with its frame,
// front drawing, transparency, mark, block type, unaffected faction, the
// action on touch with its value X, the item the block gives and the
// summon lock, each group with its "継承→" box (flags 0 .. 10).
//
// Choosing another action puts that action's default into X and narrows
// X's range to the action's; the stored X is kept when the window opens or
// steps. The page writes the block back when the window is applied:
//
// - context 0 (a stage cell): an undo step that keeps the one cell, then
//   the cell; the stage is marked modified;
// - context 1 (a stage palette entry): the whole palette copy becomes the
//   stage palette, the cells inheriting from it follow;
// - context 2 (a common palette entry): the same for the common palette,
//   then the stage palette and the cells inheriting from either; the
//   common palette is marked modified;
// - context 3 (the project's default block): the record only.
#pragma once

#include "editor/database/EntryBasicPage.h"

enum : int {
    IDC_BLOCK_FRONT = 1181,
    IDC_BLOCK_TYPE = 1259,
    IDC_BLOCK_FACTION = 1262,
    IDC_BLOCK_ACTION = 1263,
    IDC_BLOCK_X = 1130,
    IDC_BLOCK_X_SPIN = 1087,
    IDC_BLOCK_DROP_KIND = 1270,
    IDC_BLOCK_DROP_ITEM = 12640,
    IDC_BLOCK_NO_SUMMON = 1182,
};

constexpr int IDD_BLOCK_PAGE = 137;

// The range and default of X by action.
struct BLOCKACTION {
    int32_t nMin;
    int32_t nMax;
    int32_t nDefault;
};
extern const BLOCKACTION g_BlockAction[6];

class cBlockPage : public cEntryBasicPage<cEdBlock> {
public:
    cBlockPage(int resID, cDlg* owner, cWndManager* manager);

    cVector<std::string> m_vItemNames; // the items of 12640
    int8_t m_nPrevAction = -1;         // the action last seen; -1 none yet

protected:
    void BuildNameLists() override;
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void DrawPreview(cDibSurface& view) override;
    void AfterStep() override;
    void OnApply() override;
    void OnReset() override;
    void OnPageDestroy() override;

private:
    void OnActionChanged();
    void OnDropKindChanged();
    const cVector<cEdItem>* ItemPalette(int kind) const;

    cVector<cEntryComboGroup<int8_t>> m_cgBlock8 = cVector<cEntryComboGroup<int8_t>>(4);
    cEntryComboGroup<int16_t> m_cgDropItem;
    cVector<cEntryCheckGroup> m_cgBlockCheck = cVector<cEntryCheckGroup>(2);
    cVector<cEntryEditGroup<int32_t>> m_cgX = cVector<cEntryEditGroup<int32_t>>(1);
};
