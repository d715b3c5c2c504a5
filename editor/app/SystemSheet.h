// cSystemSheet: the modeless sheet "システムの設定" over the six pages of
// the game's system settings (editor/app/SystemPages.h).
//
// The stage editor window makes it (kind 1, itself as owner, the window
// manager) and keeps it in m_lpSystemSheet; the sheet registers itself with
// the manager under that member, so once the user closes it the manager
// destroys it, deletes it and clears the member. OK and Apply make every
// page that was shown store its controls and write data\System.dat; page 1
// (and page 2 when it was shown) calls the stage editor window back when
// the sheet goes. UI thread only.
#pragma once

#include "common/PropSheet.h"

class cSystemPage1;
class cSystemPage2;
class cSystemPage3;
class cSystemPage4;
class cSystemPage5;
class cSystemPage6;

class cSystemSheet : public cPropSheet {
public:
    // ownerSlot: where the owner keeps this sheet (cleared when the window
    // manager deletes it); null: not registered.
    cSystemSheet(int kind, cDlg* owner, cWndManager* manager, cSystemSheet** ownerSlot);
    ~cSystemSheet() override;

    // Makes the six pages and shows the sheet (page 1 first).
    void CreatePages();
    // Stores pages 1 to 6, then 1 to 6 once more, and writes the record;
    // a failed write shows an error box and keeps the values in memory.
    // False when the file could not be written.
    bool SaveSystem();

    cSystemPage1* m_lpPage1 = nullptr;
    cSystemPage2* m_lpPage2 = nullptr;
    cSystemPage3* m_lpPage3 = nullptr;
    cSystemPage4* m_lpPage4 = nullptr;
    cSystemPage5* m_lpPage5 = nullptr;
    cSystemPage6* m_lpPage6 = nullptr;
};
