// The stage editor window's palette windows and group window, and the
// callbacks through which the windows it opens hand control back.
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "common/Log.h"
#include "data/StageServices.h"
#include "editor/app/CellDraw.h"
#include "editor/app/EditorState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"

namespace {

// The flag is the user's stored wish for one window, indexed by a kPlace constant. It says nothing
// about the layer being edited, so callers combine it with the layer themselves.
bool Visible(int placement)
{
    return EditConfig.m_Placement[size_t(placement)].m_bVisible != 0;
}

// Null is accepted because the palette members are null after DeletePaletteWindows.
void ShowWnd(cDlg* wnd, bool show)
{
    if (wnd)
        wnd->Show(show);
}

// Shows a window when its flag is set; a clear flag leaves it as it is.
void ShowIfFlagged(cDlg* wnd, int placement)
{
    if (wnd && Visible(placement))
        wnd->Show(true);
}

// A failed write is only logged: the changed flags stay in EditConfig and the caller carries on
// with them.
void SaveEditConfig()
{
    if (!SaveSettingsIfChanged(eSettingsFile::EditConfig))
        ReportLog("%s の保存に失敗しました", g_szProjectPath[kPathEditConfig]);
}

void DrawWnd(cDlg* wnd)
{
    if (wnd)
        wnd->Draw();
}

// Takes ownership of wnd. The argument is evaluated before the call, so the new window object is
// constructed while the old one still exists; the old one is then deleted. The member is set
// before Create runs, so code reached from there through the member finds the new window and not
// the deleted one.
template <class T>
void Replace(T*& member, T* wnd, bool visible)
{
    delete member;
    member = wnd;
    member->Create(0, visible);
}

} // namespace

void cStageEditWnd::DeletePaletteWindows()
{
    // The loop goes over the addresses of the members so that each member itself becomes null. The
    // show and draw helpers then skip it, and a second call deletes nothing twice.
    for (cPltWnd** p : {&m_lpCommonBlockPlt, &m_lpStageBlockPlt, &m_lpCommonCharaPlt, &m_lpStageCharaPlt,
                        &m_lpCommonItemPlt, &m_lpStageItemPlt}) {
        delete *p;
        *p = nullptr;
    }
    delete m_lpGroupWnd;
    m_lpGroupWnd = nullptr;
}

void cStageEditWnd::CreatePaletteWindows()
{
    // The sheets may have been loaded again since the last window.
    ForgetReadySheets();
    const bool open = StageDoc.m_bStageOpen != 0;
    const int layer = StageDoc.m_nEditLayer;
    // A window starts visible when a stage is open, its layer is the current one and its flag is
    // set. With layer 1, for example, the flagged character palettes and the group window start
    // visible, while the block and item palettes are created hidden.
    auto starts = [&](int forLayer, int placement) { return open && layer == forLayer && Visible(placement); };
    // Each palette window gets the address of the entry list it works on; the last argument is 0
    // for a list of CommonPalette and 1 for a list of Stage.
    Replace(m_lpCommonBlockPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &CommonPalette.m_Block, 0),
            starts(0, kPlaceCommonBlock));
    Replace(m_lpStageBlockPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &Stage.m_PltBlock, 1),
            starts(0, kPlaceStageBlock));
    Replace(m_lpCommonCharaPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &CommonPalette.m_Chara, 0),
            starts(1, kPlaceCommonChara));
    Replace(m_lpStageCharaPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &Stage.m_PltChara, 1),
            starts(1, kPlaceStageChara));
    Replace(m_lpGroupWnd, new cCharaGroupWnd(IDD_CHARA_GROUP, this, 1, m_lpWndManager), starts(1, kPlaceCharaGroup));
    Replace(m_lpCommonItemPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &CommonPalette.m_Item, 0),
            starts(2, kPlaceCommonItem));
    Replace(m_lpStageItemPlt, new cPltWnd(IDD_PALETTE, this, 1, m_lpWndManager, &Stage.m_PltItem, 1),
            starts(2, kPlaceStageItem));
    RefreshPalettes();
}

// Works out the state of every satellite from the open flag, the edit layer and the stored flags,
// and hides those that do not qualify. The callbacks below can therefore call it without knowing
// what was visible before.
void cStageEditWnd::ShowAll()
{
    Show(true);
    // Without an open stage the editor window stands alone, whatever the stored flags say.
    if (!StageDoc.m_bStageOpen) {
        for (cDlg* w : std::initializer_list<cDlg*>{m_lpCommonBlockPlt, m_lpStageBlockPlt, m_lpCommonCharaPlt,
                                                     m_lpStageCharaPlt, m_lpCommonItemPlt, m_lpStageItemPlt,
                                                     m_lpGroupWnd})
            ShowWnd(w, false);
        return;
    }
    const int layer = StageDoc.m_nEditLayer;
    ShowWnd(m_lpCommonBlockPlt, layer == 0 && Visible(kPlaceCommonBlock));
    ShowWnd(m_lpStageBlockPlt, layer == 0 && Visible(kPlaceStageBlock));
    ShowWnd(m_lpCommonCharaPlt, layer == 1 && Visible(kPlaceCommonChara));
    ShowWnd(m_lpStageCharaPlt, layer == 1 && Visible(kPlaceStageChara));
    ShowWnd(m_lpGroupWnd, layer == 1 && Visible(kPlaceCharaGroup));
    ShowWnd(m_lpCommonItemPlt, layer == 2 && Visible(kPlaceCommonItem));
    ShowWnd(m_lpStageItemPlt, layer == 2 && Visible(kPlaceStageItem));
}

void cStageEditWnd::HideAll()
{
    // A minimised window stays minimised: it is what brings the editor back.
    if (!m_bMinimized)
        Show(false);
    // Needed in both cases: a minimised window skips its own hiding, but its satellites must still
    // go.
    HideSatellites();
}

void cStageEditWnd::HideSatellites()
{
    for (cDlg* w : std::initializer_list<cDlg*>{m_lpCommonBlockPlt, m_lpStageBlockPlt, m_lpCommonCharaPlt,
                                                 m_lpStageCharaPlt, m_lpCommonItemPlt, m_lpStageItemPlt,
                                                 m_lpGroupWnd})
        ShowWnd(w, false);
}

// The window itself is already minimised (it stands for the editor in the
// task bar): its satellites go with it until it is restored.
void cStageEditWnd::Minimize()
{
    m_bMinimized = 1;
    HideSatellites();
}

void cStageEditWnd::Restore()
{
    // Without this test a call on a window that was not minimised would bring back what HideAll
    // had hidden.
    if (!m_bMinimized)
        return;
    m_bMinimized = 0;
    ShowAll();
}

// Goes by the stored flags and does not look at the edit layer, so the caller must pick the
// function that matches the layer. The same holds for the character and item versions.
void cStageEditWnd::ShowBlockPalettes()
{
    if (!StageDoc.m_bStageOpen)
        return;
    for (cDlg* w : std::initializer_list<cDlg*>{m_lpCommonCharaPlt, m_lpStageCharaPlt, m_lpCommonItemPlt,
                                                 m_lpStageItemPlt, m_lpGroupWnd})
        ShowWnd(w, false);
    ShowIfFlagged(m_lpCommonBlockPlt, kPlaceCommonBlock);
    ShowIfFlagged(m_lpStageBlockPlt, kPlaceStageBlock);
}

void cStageEditWnd::ShowCharaPalettes()
{
    if (!StageDoc.m_bStageOpen)
        return;
    for (cDlg* w : std::initializer_list<cDlg*>{m_lpCommonBlockPlt, m_lpStageBlockPlt, m_lpCommonItemPlt,
                                                 m_lpStageItemPlt})
        ShowWnd(w, false);
    ShowIfFlagged(m_lpCommonCharaPlt, kPlaceCommonChara);
    ShowIfFlagged(m_lpStageCharaPlt, kPlaceStageChara);
    ShowIfFlagged(m_lpGroupWnd, kPlaceCharaGroup);
}

void cStageEditWnd::ShowItemPalettes()
{
    if (!StageDoc.m_bStageOpen)
        return;
    for (cDlg* w : std::initializer_list<cDlg*>{m_lpCommonBlockPlt, m_lpStageBlockPlt, m_lpCommonCharaPlt,
                                                 m_lpStageCharaPlt, m_lpGroupWnd})
        ShowWnd(w, false);
    ShowIfFlagged(m_lpCommonItemPlt, kPlaceCommonItem);
    ShowIfFlagged(m_lpStageItemPlt, kPlaceStageItem);
}

void cStageEditWnd::RefreshPalettes()
{
    // Draws the windows of the current layer whether or not they are visible; a layer outside 0 to
    // 2 draws nothing.
    switch (StageDoc.m_nEditLayer) {
    case 0:
        DrawWnd(m_lpCommonBlockPlt);
        DrawWnd(m_lpStageBlockPlt);
        break;
    case 1:
        DrawWnd(m_lpCommonCharaPlt);
        DrawWnd(m_lpStageCharaPlt);
        DrawWnd(m_lpGroupWnd);
        break;
    case 2:
        DrawWnd(m_lpCommonItemPlt);
        DrawWnd(m_lpStageItemPlt);
        break;
    default: break;
    }
}

// Toggles the visibility flags of a set of satellites, writes the
// configuration at once, checks the menu item and shows or hides the
// satellite of the current layer.
void cStageEditWnd::ToggleVisibility(int command)
{
    auto& places = EditConfig.m_Placement;
    const int layer = StageDoc.m_nEditLayer;
    if (command == ID_VIEW_GROUP) {
        cWndPlacement& p = places[kPlaceCharaGroup];
        p.m_bVisible = p.m_bVisible ? 0 : 1;
        SaveEditConfig();
        CheckMenu(ID_VIEW_GROUP, p.m_bVisible);
        // The flag changes in any layer, but the window follows at once only in layer 1. In other
        // layers the new flag takes effect when the character windows are next shown.
        if (layer == 1)
            ShowWnd(m_lpGroupWnd, p.m_bVisible != 0);
        return;
    }
    const bool common = command == ID_VIEW_COMMON_PALETTES;
    // Both arrays are indexed by edit layer: 0 block, 1 character, 2 item. Their order must stay
    // the same, since the last step pairs ids[layer] with wnds[layer].
    const int ids[3] = {common ? kPlaceCommonBlock : kPlaceStageBlock, common ? kPlaceCommonChara : kPlaceStageChara,
                        common ? kPlaceCommonItem : kPlaceStageItem};
    cPltWnd* wnds[3] = {common ? m_lpCommonBlockPlt : m_lpStageBlockPlt, common ? m_lpCommonCharaPlt : m_lpStageCharaPlt,
                        common ? m_lpCommonItemPlt : m_lpStageItemPlt};
    // Each flag is inverted on its own: 0, 0, 0 becomes 1, 1, 1. The menu check mark follows the
    // block flag, ids[0].
    for (int id : ids)
        places[size_t(id)].m_bVisible = places[size_t(id)].m_bVisible ? 0 : 1;
    SaveEditConfig();
    CheckMenu(command, places[size_t(ids[0])].m_bVisible);
    // The range test guards the array access; outside it the flags are still changed and saved.
    if (layer >= 0 && layer <= 2)
        ShowWnd(wnds[layer], places[size_t(ids[layer])].m_bVisible != 0);
}

// --- Callbacks of the entry data windows --------------------------------------------

namespace {

// Makes the edited palette entry the first element of the brush and records which entry it came
// from. An index outside the list, as with an empty palette, leaves the brush untouched.
template <class T>
void TakeEditedEntry(cVector<T>& brush, const cVector<T>& entries, int index, int kind, int source,
                     const cVector<int8_t>& flags)
{
    if (index < 0 || size_t(index) >= entries.size())
        return;
    // An empty brush grows to one element; a larger one keeps its size, and only element 0 is
    // replaced.
    brush.resize(std::max<size_t>(brush.size(), 1));
    brush[0] = entries[size_t(index)];
    SetInheritSource(&brush[0], kind, source, static_cast<int16_t>(index), flags);
}

} // namespace

// The layer argument is the kind of entry that was edited: 0 block, 1 character, 2 item. The edit
// context decides where control returns: 0 to this window, 1 to the stage palette, 2 to the common
// palette. Context 3 only restores the layer and enables the windows.
void cStageEditWnd::EndEntryEdit(int layer)
{
    // The saved layer comes back before ShowAll and RefreshPalettes, which choose their windows by
    // the current layer.
    if (StageDoc.m_nSavedLayer != StageDoc.m_nEditLayer)
        StageDoc.SetEditLayer(StageDoc.m_nSavedLayer);
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
    const int context = StageDoc.m_nEditContext;
    if (context != 3) {
        ShowAll();
        RefreshPalettes();
        Redraw(); // the edited cell or the cells inheriting from the entry
    }
    cPltWnd* stagePlt = layer == 0 ? m_lpStageBlockPlt : layer == 1 ? m_lpStageCharaPlt : m_lpStageItemPlt;
    cPltWnd* commonPlt = layer == 0 ? m_lpCommonBlockPlt : layer == 1 ? m_lpCommonCharaPlt : m_lpCommonItemPlt;
    const int index = StageDoc.m_nSelIndex;
    switch (context) {
    case 0:
        if (cNativeWnd::IsLiveWnd(m_hWnd))
            SysWnd().SetActiveWindow(m_hWnd);
        break;
    case 1:
    case 2: {
        const bool stage = context == 1;
        cPltWnd* plt = stage ? stagePlt : commonPlt;
        if (plt && cNativeWnd::IsLiveWnd(plt->m_hWnd))
            SysWnd().SetActiveWindow(plt->m_hWnd);
        // Placing from the stage palette and from the common palette have separate inheritance
        // options, each held per layer. With context 2 and layer 1, the common character settings
        // are used.
        const int source = stage ? PrjOption.m_nInheritSrcStagePlace[layer] : PrjOption.m_nInheritSrcCommonPlace[layer];
        const cVector<int8_t>& flags =
            stage ? PrjOption.m_bbInheritStagePlace[layer] : PrjOption.m_bbInheritCommonPlace[layer];
        if (layer == 0)
            TakeEditedEntry(StageDoc.m_vBlockBrush, stage ? Stage.m_PltBlock : CommonPalette.m_Block, index, 0, source,
                            flags);
        else if (layer == 1)
            TakeEditedEntry(StageDoc.m_vCharaBrush, stage ? Stage.m_PltChara : CommonPalette.m_Chara, index, 1, source,
                            flags);
        else
            TakeEditedEntry(StageDoc.m_vItemBrush, stage ? Stage.m_PltItem : CommonPalette.m_Item, index, 2, source,
                            flags);
        break;
    }
    default: break;
    }
    // Checked a second time because windows have been shown and activated since the first restore;
    // if the layer differs from the saved one again, it is put back.
    if (context != 3 && StageDoc.m_nSavedLayer != StageDoc.m_nEditLayer)
        StageDoc.SetEditLayer(StageDoc.m_nSavedLayer);
}

void cStageEditWnd::EndBlockEdit()
{
    EndEntryEdit(0);
}

void cStageEditWnd::EndCharaEdit()
{
    EndEntryEdit(1);
}

void cStageEditWnd::EndItemEdit()
{
    EndEntryEdit(2);
}

// --- Callbacks of the sheets and of the world map editor ------------------------------

void cStageEditWnd::OnStageSettingsClosed()
{
    // Must come first: the entry counts, the drawing and the history size below all rely on the
    // normalised stage.
    Stage.Normalize();
    if (cNativeWnd::IsLiveWnd(m_hWnd))
        SendMessage(m_hWnd, WM_SIZE, 0, 0);
    // The entry counts are brought up to date before RefreshPalettes draws the lists.
    for (cPltWnd* p : {m_lpCommonBlockPlt, m_lpStageBlockPlt, m_lpCommonCharaPlt, m_lpStageCharaPlt,
                       m_lpCommonItemPlt, m_lpStageItemPlt})
        if (p)
            p->UpdateEntryCount();
    RefreshPalettes();
    // The history is allocated for the pitch and height the stage has now, and the undo buttons
    // and menu are updated after it.
    StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    UpdateUndoButtons();
    UpdateUndoMenu();
    g_nEditMode = 0;
    ShowAll();
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
}

void cStageEditWnd::OnWorldMapClosed()
{
    g_nEditMode = 0;
    ShowAll();
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
}

// Entries of both palettes and the stage may depend on the changed data, so both are normalised
// before anything is shown. The palettes are drawn last, after the prepared sheets have been
// dropped.
void cStageEditWnd::OnDatabaseChanged()
{
    CommonPalette.Normalize();
    Stage.Normalize();
    // The character bitmaps may have been replaced.
    ForgetReadySheets();
    ShowAll();
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
    RefreshPalettes();
}

void cStageEditWnd::OnSystemClosed()
{
    OnDatabaseChanged();
}

// Unlike a database change, this leaves CommonPalette and the prepared sheets as they are; only
// the stage is normalised before the windows return.
void cStageEditWnd::OnPrjOptionClosed()
{
    Stage.Normalize();
    ShowAll();
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(true);
    RefreshPalettes();
}
