// The frame shared by the ten pages of the database window: each page edits
// a copy of one table of Database (m_vTable) through a record list and a
// work copy (m_Work) that every other control of the page is bound to.
//
// A page's table is copied when the page is constructed, after the table in
// Database was padded to the page's minimum size (two records where record
// 0 is not listed, one where every record is). Every change of a control
// reaches m_vTable at once (the changed-control step of OnCommand); only the
// sheet's SaveDatabase copies m_vTable back (StoreTable), and only for a
// page whose window was made.
//
// OnCommand runs, in order: the controls' dispatch, the record list's
// selection, "新規", "クリア" and "データ数", the page's own ids
// (OnPageCommand, which may end the command), the record list's and the
// sub-list's clipboard commands, UpdateEnable, the changed-control step,
// the lists' redraw and the sheet's Apply button, which every command
// enables. UI thread only.
#pragma once

#include "editor/ui/Controls.h"
#include "editor/ui/CtrlList.h"

#include <cstdint>
#include <string>

class cEdChara;

// Control ids the pages share.
enum : int {
    IDC_DB_NEW = 1066,
    IDC_DB_CLEAR = 1056,
    IDC_DB_COUNT = 11071,
    IDC_DB_NAME = 1002,
    IDC_DB_NAME_FROM_FILE = 14390,
    IDC_DB_PATH = 1003,
    IDC_DB_BROWSE = 1055,
    IDC_DB_PLAY = 1309,
    // The sample preview of the two animation pages and the pattern dialog.
    IDC_DB_SAMPLE_KIND = 1254,
    IDC_DB_SAMPLE_NUMBER = 1036,
    IDC_DB_SAMPLE_NUMBER_SPIN = 1037,
    IDC_DB_SAMPLE_CELL = 1038,
    IDC_DB_SAMPLE_CELL_SPIN = 1039,
    IDC_DB_SAMPLE_LIST = 1446,
    IDC_DB_SAMPLE_VIEW = 1070,
};

// The longest path a path edit holds, in bytes.
constexpr int kDbPathChars = 260;
// Characters of a record name.
constexpr int kDbNameChars = 12;

// What a file choice offers: start folder, dialog title (UTF-8), filter
// description and pattern, default extension.
struct DBFILECHOICE {
    const char* szFolder;
    const char* szTitle;
    const char* szFilterText;
    const char* szPattern;
    const char* szDefExt;
};

// The record list's line: the record's name.
template <class T>
void DbRecordText(std::string& out, int, T* record)
{
    out = record->m_strName;
}

class cDatabasePageBase : public cDlg {
public:
    // listID: the record list; first: the first listed record (0 or 1);
    // maxCount: the most records listed (999, 99 for sword types).
    cDatabasePageBase(int resID, cDlg* owner, int kind, cWndManager* manager, int listID, int first, int maxCount);

    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}

    // m_Work = the current record, or the first listed one when none is.
    virtual void LoadWork() = 0;
    // Records of m_vTable, record 0 included.
    virtual int TableSize() const = 0;
    virtual void UpdateEnable() {}
    // Copies m_vTable into Database while the page's window exists.
    virtual void StoreTable() = 0;

    // Every registered control but the lists writes its field, then the
    // record list writes m_Work into the current record.
    void StoreWork();
    cCtrlListBase& RecordList() { return *m_lpRecordList; }
    // The record of m_vTable the record list has current (its caret, which
    // a new record moves to before the selection follows), -1 for none or
    // the append row.
    int CurrentRecord() const;
    // The value a registered numeric edit or combo box shows (0 without one).
    int CtrlValue(int id);

    int m_nListID = 0;
    int m_nFirst = 1;
    int m_nMaxCount = 999;

protected:
    // Attaches and registers every control group, the record list first.
    virtual void AttachControls() = 0;
    // The page's own ids; false ends the command at once (no changed-control
    // step, no Apply button).
    virtual bool OnPageCommand(uintptr_t) { return true; }
    // The record list's selection change.
    virtual void OnRecordSelChange(uintptr_t wParam);
    // "新規", "クリア" or "データ数" changed the records shown.
    virtual void OnRecordsReplaced(uintptr_t wParam) { UpdateControlsExcept(static_cast<int>(wParam), m_lpRecordList); }
    // A clipboard command of the record list ran.
    virtual void OnRecordListCommand(uintptr_t wParam) { OnRecordsReplaced(wParam); }
    // False: the changed-control step does not run UpdateEnable first.
    virtual bool EnablesOnCommand() const { return true; }
    // After the changed-control step of an initialised page.
    virtual void AfterChangeStep() {}
    // A list of the records' own steps (positions, frames), or null.
    virtual cCtrlListBase* SubList() { return nullptr; }
    // After a message the page handled (the previews repaint there).
    virtual void AfterMessage() {}
    virtual void OnApply() {}
    virtual void OnPageDestroy() {}

    // The check box "ファイル名と同じ": checked, the name edit is disabled
    // and shows the file name of the path edit pathID without its extension
    // (a path without a dot leaves the name); unchecked, it is enabled.
    void ApplyNameFollowsFile(int pathID);
    // The open-file dialog; the chosen path, made relative to the project
    // folder, goes into the path edit pathID. False when nothing was chosen
    // or the path does not fit the edit (logged): the command then ends.
    bool ChooseFile(int pathID, const DBFILECHOICE& choice);

    cCtrlListBase* m_lpRecordList = nullptr;

private:
    void DataCount(uintptr_t wParam);
    void OnContextMenu(intptr_t lParam);
};

// The record list and the table copy of a page over records of type T.
template <class T>
class cDatabasePage : public cDatabasePageBase {
public:
    // source: the table of Database, padded here to minSize records.
    cDatabasePage(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<T>& source, int listID, int first,
                  int maxCount)
        : cDatabasePageBase(resID, owner, kind, manager, listID, first, maxCount), m_lpSource(&source)
    {
        const size_t minSize = first == 0 ? 1 : 2;
        if (source.size() < minSize)
            source.resize(minSize);
        m_vTable = source;
        m_Work = m_vTable[first];
        m_cgList.m_Info.Set(listID, &source, &m_vTable, &m_Work, 1, DbRecordText<T>, 1, 1, maxCount, first, 1, 0);
        m_lpRecordList = &m_cgList.m_Ctrl;
    }

    void LoadWork() override
    {
        int i = CurrentRecord();
        if (i == -1)
            i = m_nFirst;
        if (m_vTable.InRange(i))
            m_Work = m_vTable[i];
    }
    int TableSize() const override { return static_cast<int>(m_vTable.size()); }
    void StoreTable() override
    {
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            m_cgList.m_Ctrl.Store();
    }

    cVector<T>* m_lpSource = nullptr;
    cVector<T> m_vTable;
    T m_Work;
    cCtrlGroup<cCtrlList<T>, CTRL_LIST_INFO<T>> m_cgList;
};

// --- The sample preview -----------------------------------------------------------

// The enabling and ranges of the sample controls by the kind combo 1254:
// kind 1 the cell edit 0..19 and the number 1..119; kind 4 the cell 0..239,
// the number 1 .. last dedicated bitmap (kept as it is while there is none)
// and no "一覧"; other kinds the cell disabled and the number 1..119.
void ApplySampleRules(cDlg* dlg);
// "一覧": the graphic cell chooser of the kind 1254 shows; a chosen cell
// goes into the number edit 1036.
void ChooseSampleCell(cDlg* dlg);
// The preview in view (1070): cleared, then the character cell of the kind,
// number and cell drawn at full size; nothing while the view has no window.
void DrawSampleCell(cCtrlBitmap* view, cEdChara& scratch, int kind, int number, int cell);
