/*
 * Edits effects, their frames, and the typed character and screen effects. Controls are bound to
 * the page's work copy of the current record, and changes to an effect's frame list are passed on
 * with StoreWork. The typed pages share one template that takes names, notes, labels, ranges and
 * defaults from a catalog, so the two kinds differ mainly in the catalog they are given. When
 * another record is loaded, the parameter ranges have to be widened first, then the controls
 * filled, then the type's own ranges applied.
 */
#include "editor/database/EffectPages.h"

#include "common/DibSurface.h"
#include "common/MessageBox.h"
#include "data/EdDatabase.h"
#include "editor/database/DatabaseSheet.h"

#include <algorithm>

namespace {

const DBFILECHOICE kEffectBitmap = {"bmp\\effect\\", "ビットマップの選択", "BitmapFile ( *.bmp )", "*.bmp", "bmp"};

const EFFECTCATALOG kCharaCatalog = {CharaEffectTypeName, CharaEffectNote, CharaEffectParamAt};
const EFFECTCATALOG kScrCatalog = {ScrEffectTypeName, ScrEffectNote, ScrEffectParamAt};

} // namespace

void EffectFrameText(std::string& out, int, cEdEffectFrame* frame)
{
    out = std::to_string(frame->m_nFrame) + "-" + std::to_string(frame->m_nTime);
}

// --- The effect page ----------------------------------------------------------------

cEffectPage::cEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cDatabasePage(resID, owner, kind, manager, Database.m_Effect, IDC_EFFECT_LIST, 1, 999), m_cgChecks(2),
      m_cgSize(2), m_cgButtons(2)
{
    m_strName = "db-effect";
    // The bindings keep addresses inside m_Work, so m_Work must stay in place as long as the
    // controls use them; loading another record changes its contents, not its address.
    m_cgName.m_Info.Set(IDC_DB_NAME, &m_Work.m_strName, kDbNameChars, 1);
    m_cgPath.m_Info.Set(IDC_DB_PATH, &m_Work.m_strPath, kDbPathChars, 0);
    m_cgChecks[0].m_Info.Set(IDC_DB_NAME_FROM_FILE, &m_Work.m_bNameFromFile);
    m_cgChecks[1].m_Info.Set(IDC_EFFECT_GIANT, &m_Work.m_bGiant);
    m_cgSize[0].m_Info.Set(IDC_EFFECT_W, &m_Work.m_nWidth, 1, 640, 11212, 1);
    m_cgSize[1].m_Info.Set(IDC_EFFECT_H, &m_Work.m_nHeight, 1, 480, 11166, 1);
    m_cgFrames.m_Info.Set(IDC_EFFECT_FRAMES, nullptr, &m_Work.m_Frame, nullptr, 1, EffectFrameText, 0, 1, 99, 0, 1,
                          0);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
    m_cgButtons[1].m_Info.Set(IDC_DB_BROWSE);
}

cEffectPage::~cEffectPage()
{
    // The frame list commands take this pointer, and the page deletes whatever dialog it still
    // holds.
    SafeDelete(m_lpFrameDlg);
}

void cEffectPage::AttachControls()
{
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgPath);
    AddCtrls(this, m_cgChecks);
    AddCtrls(this, m_cgSize);
    AddCtrl(this, m_cgFrames);
    AddCtrls(this, m_cgButtons);
}

void cEffectPage::GiveFrames()
{
    // Records before m_nFirst are left as they are. The work copy is separate from the table and
    // so needs its own check below.
    for (int i = m_nFirst; i < static_cast<int>(m_vTable.size()); ++i)
        if (m_vTable[i].m_Frame.empty())
            m_vTable[i].m_Frame.push_back(cEdEffectFrame());
    if (m_Work.m_Frame.empty())
        m_Work.m_Frame.push_back(cEdEffectFrame());
}

void cEffectPage::OnRecordsReplaced(uintptr_t wParam)
{
    // Done before the base handling, so that it already finds a frame in the records from m_nFirst
    // on and in the work copy.
    GiveFrames();
    cDatabasePage::OnRecordsReplaced(wParam);
}

cEdEffectFrame* cEffectPage::CurrentFrame()
{
    // An index outside the list, as when nothing is selected, gives null. The pointer leads into
    // the work copy's frame list, so do not keep it across an insert or delete.
    const int i = m_cgFrames.m_Ctrl.GetCurDataIndex();
    return m_Work.m_Frame.InRange(i) ? &m_Work.m_Frame[i] : nullptr;
}

bool cEffectPage::OnPageCommand(uintptr_t wParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    cCtrlList<cEdEffectFrame>& frames = m_cgFrames.m_Ctrl;
    switch (id) {
    case IDC_DB_BROWSE:
        if (code == BN_CLICKED)
            return ChooseFile(IDC_DB_PATH, kEffectBitmap);
        break;
    case IDC_EFFECT_FRAMES:
        if (code == LBN_SELCHANGE) {
            frames.OnSelChange();
            break;
        }
        // A double click goes on into the edit command; any other notice from the list ends here.
        if (code != LBN_DBLCLK)
            break;
        [[fallthrough]];
    case IDC_EFFECT_EDIT:
        // IDOK is 1, the value the frame dialog ends with after storing its edits; cancelling ends
        // it with 0, so the record is then not stored.
        if (frames.EditItem(m_lpFrameDlg, IDD_EFFECT_FRAME, m_lpWndManager, 0, true) == 1)
            m_cgList.m_Ctrl.StoreWork();
        break;
    case IDC_EFFECT_INSERT:
        if (frames.InsertItem(0, m_lpFrameDlg, IDD_EFFECT_FRAME, m_lpWndManager, 0, true))
            m_cgList.m_Ctrl.StoreWork();
        break;
    case IDC_EFFECT_DELETE:
        if (frames.Delete())
            m_cgList.m_Ctrl.StoreWork();
        break;
    default: break;
    }
    return true;
}

// --- The effect frame dialog ----------------------------------------------------------

cEffectFrameDlg::cEffectFrameDlg(int resID, cDlg* owner, int kind, void*, cWndManager* manager, cCtrl* placeBy,
                                 int placed)
    : cDlg(resID, owner, kind, manager, placeBy, placed), m_cgEdits(2)
{
    m_strName = "effect-frame";
    // The cast gives null for an owner that is no effect page. In that case, or without a current
    // frame, the edits are bound to m_Spare, so they always have valid storage. The frame is
    // looked up once, here, and not again while the dialog exists.
    auto* page = dynamic_cast<cEffectPage*>(owner);
    m_lpFrame = page ? page->CurrentFrame() : nullptr;
    if (!m_lpFrame)
        m_lpFrame = &m_Spare;
    m_cgEdits[0].m_Info.Set(IDC_FRAME_CELL, &m_lpFrame->m_nFrame, 0, 640, 1203, 1);
    m_cgEdits[1].m_Info.Set(IDC_FRAME_TIME, &m_lpFrame->m_nTime, 0, 999, 1205, 1);
}

cEffectFrameDlg::~cEffectFrameDlg() = default;

void cEffectFrameDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (cNativeWnd::IsLiveWnd(m_Bitmap.ctrl.m_hWnd))
        m_Bitmap.ctrl.Show(false);
    // The edits are attached before LoadControls so that it can fill them from the frame, and the
    // dialog counts as initialized only after that.
    AddCtrls(this, m_cgEdits);
    LoadControls();
    m_bInitialized = 1;
}

intptr_t cEffectFrameDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    // Closing the window ends the dialog like cancel, without StoreControls, so the frame keeps
    // its values.
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

void cEffectFrameDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_FRAME_OK:
        // Has to come before End: this is the step that writes the edits into the frame.
        StoreControls();
        End(IDOK);
        break;
    case IDC_FRAME_CANCEL: End(0); break;
    default: break;
    }
}

// --- Character and screen effects --------------------------------------------------------

template <class T>
cTypedEffectPage<T>::cTypedEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager, cVector<T>& table,
                                      int listID, const EFFECTCATALOG& catalog)
    : cDatabasePage<T>(resID, owner, kind, manager, table, listID, 1, 999),
      m_cgParams(cEdTypedEffect::kParamCount), m_cgStatics(cEdTypedEffect::kParamCount + 1), m_cgButtons(1),
      m_Catalog(catalog)
{
    // The base class depends on T, so its members are found only through this-> or a reference
    // such as this one.
    T& work = this->m_Work;
    m_cgName.m_Info.Set(IDC_DB_NAME, &work.m_strName, kDbNameChars, 1);
    m_cgType.m_Info.Set(IDC_TEFFECT_TYPE, &work.m_nType, catalog.lpNames, 1);
    for (int p = 0; p < cEdTypedEffect::kParamCount; ++p) {
        m_cgParams[p].m_Info.Set(kTypedEffectEditIDs[p], &work.m_nParam[p], 0, 9999, kTypedEffectSpinIDs[p], 1);
        m_cgStatics[p].m_Info.Set(kTypedEffectLabelIDs[p]);
    }
    // The statics hold one more entry than there are parameters: 0 to 4 are the labels and 5 is
    // the note.
    m_cgStatics[cEdTypedEffect::kParamCount].m_Info.Set(IDC_TEFFECT_NOTE);
    m_cgButtons[0].m_Info.Set(IDC_DB_COUNT);
}

template <class T>
void cTypedEffectPage<T>::AttachControls()
{
    AddCtrl(this, this->m_cgList);
    AddCtrl(this, m_cgName);
    AddCtrl(this, m_cgType);
    AddCtrls(this, m_cgParams);
    AddCtrls(this, m_cgStatics);
    AddCtrls(this, m_cgButtons);
}

template <class T>
void cTypedEffectPage<T>::UpdateEnable(bool applyRanges, bool applyDefaults)
{
    const int type = m_cgType.m_Ctrl.GetData();
    m_cgStatics[cEdTypedEffect::kParamCount].m_Ctrl.SetText(m_Catalog.lpfnNote(type));
    for (int p = 0; p < cEdTypedEffect::kParamCount; ++p) {
        const EFFECTPARAM& desc = m_Catalog.lpfnParam(type, p);
        m_cgStatics[p].m_Ctrl.SetText(desc.strLabel);
        cCtrlEditVal<int32_t>& edit = m_cgParams[p].m_Ctrl;
        // An empty label marks a parameter the type does not use, and its edit is disabled.
        edit.Enable(!desc.strLabel.empty());
        if (applyRanges) {
            edit.SetRange(desc.sMin, desc.sMax);
            // Runs after SetRange so that the shown value is brought into the new range: with a
            // range of 0 to 255, a stored 300 becomes 255.
            edit.OnChange();
        }
    }
    // Called when labels and ranges are in place but before any defaults are set.
    OnTypeApplied(type);
    if (!applyDefaults)
        return;
    // With -1 the type is only noted. Going from type 13 to 2 sets the defaults of 2; choosing 2
    // again leaves the values alone. Loading a record returns above and does not touch
    // m_nParamType, so it can differ from the type of the record shown.
    if (m_nParamType != -1 && m_nParamType != type)
        for (int p = 0; p < cEdTypedEffect::kParamCount; ++p)
            m_cgParams[p].m_Ctrl.SetValue(m_Catalog.lpfnParam(type, p).sDefault);
    // Kept in 8 bits, so type numbers must not exceed 127.
    m_nParamType = static_cast<int8_t>(type);
}

template <class T>
void cTypedEffectPage<T>::RelaxParamRanges()
{
    for (auto& g : m_cgParams)
        g.m_Ctrl.SetRange(-9999, 9999);
}

template <class T>
void cTypedEffectPage<T>::ReloadRecord(uintptr_t wParam)
{
    // Must come first: if the previous type allowed at most 255, a stored 1200 in the next record
    // would be cut before its own type's range applied. OnSelChange then fills the work copy, the
    // controls follow from it, and UpdateEnable sets the ranges last, without defaults, so stored
    // values are not replaced by them.
    RelaxParamRanges();
    this->m_lpRecordList->OnSelChange();
    this->UpdateControlsExcept(static_cast<int>(wParam), this->m_lpRecordList);
    if (this->m_bInitialized)
        UpdateEnable(true, false);
}

template <class T>
void cTypedEffectPage<T>::OnRecordsReplaced(uintptr_t wParam)
{
    // The list command has put the current record into the work copy; the
    // list box's own selection may still show the record before it.
    RelaxParamRanges();
    this->UpdateControlsExcept(static_cast<int>(wParam), this->m_lpRecordList);
    if (this->m_bInitialized)
        UpdateEnable(true, false);
}

template <class T>
void cTypedEffectPage<T>::OnRecordListCommand(uintptr_t wParam)
{
    // After a copy the controls are refreshed under the ranges already set; other list commands
    // take the full path, which widens and reapplies them.
    if (this->m_lpRecordList->m_nLastCmd == LASTCMD_COPY)
        this->UpdateControlsExcept(static_cast<int>(wParam), this->m_lpRecordList);
    else
        OnRecordsReplaced(wParam);
}

template <class T>
bool cTypedEffectPage<T>::OnPageCommand(uintptr_t wParam)
{
    // The one place where a choice by the user brings in defaults. Before the page is initialized
    // the notice is ignored.
    if (LOWORD(wParam) == IDC_TEFFECT_TYPE && HIWORD(wParam) == CBN_SELCHANGE && this->m_bInitialized)
        UpdateEnable(true, true);
    return true;
}

// The template's members are defined in this source file, so a page for another record type needs
// its own line here or it will not link.
template class cTypedEffectPage<cEdCharaEffect>;
template class cTypedEffectPage<cEdScrEffect>;

cCharaEffectPage::cCharaEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cTypedEffectPage(resID, owner, kind, manager, Database.m_CharaEffect, IDC_CEFFECT_LIST, kCharaCatalog)
{
    m_strName = "db-chara-effect";
    m_cgColour.m_Info.Set(IDC_TEFFECT_COLOUR, 32, 32);
}

void cCharaEffectPage::AttachControls()
{
    cTypedEffectPage::AttachControls();
    AddCtrl(this, m_cgColour);
}

void cCharaEffectPage::OnTypeApplied(int type)
{
    const bool colour = type == kColourChangeType;
    // Other types hide the view, so a colour from an earlier record does not stay visible.
    m_cgColour.m_Ctrl.Show(colour);
    if (colour)
        DrawColourSample();
}

void cCharaEffectPage::DrawColourSample()
{
    cCtrlBitmap& view = m_cgColour.m_Ctrl;
    // Draw and AfterMessage can call this at times when the view has no window or bitmap yet; it
    // then does nothing.
    if (!m_bInitialized || !view.HasWindow() || view.m_Back.IsEmpty())
        return;
    // Entry 3 is parameter 4. While the ranges are widened the edit can hold -9999 to 9999, so the
    // value is limited before it indexes the palette: 300 gives 255 and -5 gives 0.
    const int index = std::clamp(m_cgParams[3].m_Ctrl.GetValue(), 0, 255);
    view.m_Back.ClearRGBQuad(GetGdiPalette()[index]);
    view.Present();
}

cScrEffectPage::cScrEffectPage(int resID, cDlg* owner, int kind, cWndManager* manager)
    : cTypedEffectPage(resID, owner, kind, manager, Database.m_ScrEffect, IDC_SEFFECT_LIST, kScrCatalog)
{
    m_strName = "db-scr-effect";
}
