// cNewStageDlg: dialog 247, which replaces the open stage by a new one made
// from an optional template stage file, with its stage palette taken as the
// template left it, emptied, copied from the common palette or read from a
// stage palette file. The new stage has no file until it is saved.
//
// The template path, the palette choice and the palette file are the
// editor's remembered values below: empty and 0 at each start, kept between
// openings while the editor runs, never written to a file.
//
// The new stage is built in a scratch record: the open stage and its undo
// history stay as they were unless the template and the palette file were
// read whole. UI thread only.
#pragma once

#include "data/EditConfig.h" // NewStagePaletteNames
#include "editor/ui/Controls.h"

#include <string>

constexpr int IDD_NEW_STAGE = 247;

enum : int {
    IDC_NEWSTAGE_TEMPLATE = 1247,
    IDC_NEWSTAGE_BROWSE = 1248,
    IDC_NEWSTAGE_PALETTE = 1310,
    IDC_NEWSTAGE_PALETTE_FILE = 1311,
    IDC_NEWSTAGE_PALETTE_BROWSE = 1312,
    IDC_NEWSTAGE_OK = 1000,
    IDC_NEWSTAGE_CANCEL = 1001,
};

extern std::string NewStageTemplatePath; // CP932, relative to the project
extern int NewStagePaletteMode;
extern std::string NewStagePalettePath;

void RegisterNewStageTemplate();

// Makes the new stage from the remembered values, with the wait window over
// owner: 1 when Stage was replaced (open, no path, EditConfig written); 0
// after the error box when the template or the palette file is missing or
// cannot be read, with Stage and its undo history as they were.
int MakeNewStage(cDlg* owner);

class cNewStageDlg : public cDlg {
public:
    // Result 1 when a new stage was made, 0 otherwise.
    cNewStageDlg(int resID, cDlg* owner, int kind, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void UpdateEnable();

    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgTemplate;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgPaletteFile;
    cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>> m_cgPaletteMode;
    cCtrlGroup<cCtrlButton, CTRL_ID_INFO> m_cgBrowse;
    cCtrlGroup<cCtrlButton, CTRL_ID_INFO> m_cgPaletteBrowse;

private:
    void Browse(cCtrlEdit& edit, const char* titleUtf8, const char* folder, const char* filterText,
                const char* pattern);
    void OnOK();
};
