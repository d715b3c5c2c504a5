// cItemBasicPage: page "1" (dialog 202) of the item data window: the
// inheritance source, name, appearance conditions, start offsets, graphic
// with its frame, Z, transparency and mark, each group with its "継承→"
// box (flags 0 .. 7; flags 8 .. 12 are the effect page's). It holds the
// palette copy both pages step through and is the one page that writes the
// item back when the window is applied (as the block page does, with the
// item cell's undo step and the item palettes). "継承しない" clears all
// thirteen flags. Check box 1032 of the template is hidden and bound to
// nothing.
#pragma once

#include "editor/database/EntryBasicPage.h"

enum : int {
    IDC_ITEM_OFFSET_X = 1040,
    IDC_ITEM_OFFSET_X_SPIN = 1045,
    IDC_ITEM_OFFSET_Y = 1048,
    IDC_ITEM_OFFSET_Y_SPIN = 1049,
    IDC_ITEM_Z = 1256,
    IDC_ITEM_Z_SPIN = 1257,
    IDC_ITEM_UNUSED_BOX = 1032,
};

constexpr int IDD_ITEM_BASIC = 202;
constexpr int IDD_ITEM_EFFECT = 203;

class cItemBasicPage : public cEntryBasicPage<cEdItem> {
public:
    cItemBasicPage(int resID, cDlg* owner, cWndManager* manager);

protected:
    void DescribeControls() override;
    void AttachControls() override;
    void BindControls() override;
    void ClearInheritFlags() override;
    void DrawPreview(cDibSurface& view) override;
    void OnKillActive() override;
    void OnApply() override;
    void OnReset() override;
    void OnPageDestroy() override;

private:
    cVector<cEntryEditGroup<int16_t>> m_cgOffset = cVector<cEntryEditGroup<int16_t>>(2);
    cVector<cEntryEditGroup<int8_t>> m_cgZ = cVector<cEntryEditGroup<int8_t>>(1);
};
