// cEventDlg: the event editor (dialog 161 "イベント"), run modally on one
// event (a placed event, a template, or the world map window's work copy).
// It edits a work copy of the event: its name and its pages, the selected
// page's fields bound to a work page that every change writes back into the
// page list at once. OK writes the work copy into the event (and takes an
// undo snapshot of the map); Cancel leaves the event. Renaming a common
// variable is the exception: it is written to data\GValInfo.dat at once,
// whatever button closes the dialog. UI thread only.
#pragma once

#include "data/EdWorldMap.h"
#include "editor/ui/Controls.h"
#include "editor/ui/CtrlList.h"

enum : int {
    IDC_EVENT_NAME = 1002,
    IDC_EVENT_TYPE = 1033,
    IDC_EVENT_GRAPHIC = 1032,
    IDC_EVENT_WORLD_NO = 1245,
    IDC_EVENT_PASSABLE = 1036,
    IDC_EVENT_REPLAYABLE = 1037,
    IDC_EVENT_GAME_CLEAR = 1244,
    IDC_EVENT_COND_WORLD = 1242,
    IDC_EVENT_COND_VAR = 1249,
    IDC_EVENT_COND_VALUE = 1251,
    IDC_EVENT_COND_COMPARE = 1253,
    IDC_EVENT_COND_SCORE = 1256,
    IDC_EVENT_WORLD_NAME = 1255,
    IDC_EVENT_START_STAGE = 1247,
    IDC_EVENT_BROWSE = 1248,
    IDC_EVENT_PAGES = 1254,
    IDC_EVENT_PAGE_INSERT = 1066,
    IDC_EVENT_PAGE_DELETE = 1067,
    IDC_EVENT_RENAME_VAR = 1250,
    IDC_EVENT_PREVIEW = 1070,
    IDC_EVENT_OK = 1000,
    IDC_EVENT_CANCEL = 1001,
};

void RegisterEventDlgTemplate();

class cEventDlg : public cDlg {
public:
    // params: the event to edit (cEdEvent*).
    cEventDlg(int resID, cDlg* parent, int kind, void* params, cWndManager* manager, cCtrl* owner = nullptr,
              int centre = 0);
    ~cEventDlg() override;

    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;

    void UpdateEnabling();
    // "変数条件なし", then "nnn name" for common variables 1 .. M - 1.
    void MakeVarNames();

    cEdEvent* m_lpEvent = nullptr;
    cEdEvent m_WorkEvent;
    cVector<cEdEventPage> m_vPages;
    cEdEventPage m_WorkPage;
    cCtrlGroup<cCtrlList<cEdEventPage>, CTRL_LIST_INFO<cEdEventPage>> m_PageList;
    cVector<cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>>> m_cgEditVal;
    cVector<cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO>> m_cgEditStr;
    cVector<cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>>> m_cgCheck;
    cVector<cCtrlGroup<cCtrlCombo<int>, CTRL_COMBO_INFO<int>>> m_cgCombo;
    cCtrlGroup<cCtrlBitmap, CTRL_BITMAP_INFO> m_cgPreview;
    cVector<cCtrlGroup<cCtrlButton, CTRL_ID_INFO>> m_cgButton;
    cVector<std::string> m_vGraphicNames;
    cVector<std::string> m_vVarNames;
    int m_nVarCombo = 2;

private:
    template <class T>
    T* Control(int id)
    {
        return dynamic_cast<T*>(FindCtrl(this, id));
    }
    // The graphic box's place in m_cgCombo.
    static constexpr size_t kGraphicCombo = 1;
    bool HasGraphicList() const { return !m_vGraphicNames.empty(); }
    void Browse();
    void RenameVariable();
    void Confirm();
};
