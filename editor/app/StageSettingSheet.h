// cStageSettingSheet: the modeless property sheet "ステージの設定" over the
// stage being edited, with the basic page (144), the advanced page (241) and
// the second advanced page (242). The pages bind their controls to the
// fields of Stage; nothing reaches Stage before the sheet applies, and a
// page the user never opened stores nothing. The basic page keeps the size
// and the background layers in copies of its own.
//
// The sheet registers itself with the window manager under the stage
// editor window's pointer to it: when the user closes it, the manager
// destroys its window (the basic page's WM_DESTROY calls the stage editor
// window back), deletes the object and clears the pointer. UI thread only.
#pragma once

#include "common/PropSheet.h"

class cDlg;
class cWndManager;
class cStageBasicPage;
class cStageAdvancedPage;
class cStageAdvanced2Page;

constexpr int IDD_STAGE_BASIC = 144;
constexpr int IDD_STAGE_ADVANCED = 241;
constexpr int IDD_STAGE_ADVANCED2 = 242;
constexpr int IDD_BACKGROUND = 136;

// Where the size change adds or drops cells (the basic page's combo boxes):
// 0 on the right (bottom), 1 on the left (top). 0 at each start, kept while
// the editor runs, never stored.
extern int SizeChangeDirX;
extern int SizeChangeDirY;

// Templates 144, 241, 242 and 136; registering again is harmless.
void RegisterStageSettingTemplates();

class cStageSettingSheet : public cPropSheet {
public:
    // Registers with the manager under *slot (the owner's pointer to it).
    cStageSettingSheet(cDlg* owner, cWndManager* manager, cStageSettingSheet** slot);
    ~cStageSettingSheet() override;

    // Makes the three pages and the sheet's window; false (after the box)
    // when a page or the window cannot be made.
    bool CreatePages();
    // The three pages' apply steps in order, then all three once more.
    void ApplyAll();

    cStageBasicPage* m_lpBasicPage = nullptr;
    cStageAdvancedPage* m_lpAdvancedPage = nullptr;
    cStageAdvanced2Page* m_lpAdvanced2Page = nullptr;
};
