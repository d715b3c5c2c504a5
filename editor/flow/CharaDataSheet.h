// cCharaDataSheet: the character data window, the modeless sheet
// "キャラデータ" in which one character record is edited on its pages:
// 0 basic (dialog 140), 1 graphic (200), 2 status (143), 3 flows (201).
//
// It is opened from a stage cell, a character palette window or the
// project options' general page (OpenCharaDataSheet); while it exists
// every other window of the window manager is disabled and the stage
// document names it (m_lpCharaSheet, cleared when the sheet goes). Closing
// it (OK, キャンセル, the close box) lets the window manager destroy and
// delete it and clear the opener's slot; the basic page then hands back to
// the stage editor window (EndCharaEdit). UI thread only.
#pragma once

#include "common/PropSheet.h"
#include "data/EdChara.h"

class cCharaPage;
class cCharaBasicPage;
class cCharaGraphicPage;
class cCharaStatusPage;
class cCharaFlowPage;

constexpr int IDD_CHARA_BASIC = 140;
constexpr int IDD_CHARA_GRAPHIC = 200;
constexpr int IDD_CHARA_STATUS = 143;
constexpr int IDD_CHARA_FLOW = 201;

// Registers the templates of the pages.
void RegisterCharaTemplates();

class cCharaDataSheet : public cPropSheet {
public:
    // slot: the opener's pointer to the window, which the window manager
    // clears when it deletes the sheet.
    cCharaDataSheet(cDlg* owner, cWndManager* manager, cPropSheet** slot);
    ~cCharaDataSheet() override;

    // Makes the pages and the window, shown on the page last applied or
    // cancelled. False (after the error box) when a page or the window
    // could not be made.
    bool CreatePages();
    // Copies rec into the work copies of the pages other than `from`.
    void CopyToPages(const cEdChara& rec, int from);
    // The page of an index, null for none.
    cCharaPage* Page(int index) const;

    cCharaBasicPage* m_lpBasic = nullptr;
    cCharaGraphicPage* m_lpGraphic = nullptr;
    cCharaStatusPage* m_lpStatus = nullptr;
    cCharaFlowPage* m_lpFlow = nullptr;
    // Cleared when the window goes with the window that would take over.
    bool m_bHandBack = true;
};

// Opens the window on a record: the edit context (0 stage cell, 1 stage
// palette entry, 2 common palette entry, 3 project default) and the record
// set in the stage document (with the entry index in contexts 1 and 2),
// the window held in slot replaced, every window disabled, the new window
// made with owner as its owner. Null when it could not be made: the
// windows are enabled again then.
cCharaDataSheet* OpenCharaDataSheet(int context, cEdChara* record, int index, cDlg* owner, cPropSheet** slot);
// Destroys the open character data window without handing back: the
// windows that would take over are going.
void CloseCharaDataSheet();
