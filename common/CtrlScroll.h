// cCtrlScroll: a scroll-bar control object (type 11), used for the
// automatic dialog scroll bars and by editor pages. With an owner window
// pointer in its descriptor it works on that window's own bar of the given
// kind; otherwise on the scroll-bar control itself. A right-button release
// on the control is swallowed (no context menu).
#pragma once

#include "common/Ctrl.h"

struct CTRLSCROLLDESC {
    int nID = 0;
    HWND* lphOwner = nullptr; // null: the control itself
    int nBar = SB_HORZ;       // SB_HORZ or SB_VERT of the owner window
    int nExtra = 0;
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int bRedraw = 0;
};

class cCtrlScroll : public cCtrl {
public:
    cCtrlScroll() : cCtrl(CTRL_SCROLL) {}
    ~cCtrlScroll() override;

    void Attach(cDlg* dlg, const CTRLSCROLLDESC& desc);
    // Moves by delta (clamped by the bar); returns the new position.
    int Scroll(int delta);
    int GetPos() const;
    void SetPos(int pos, bool redraw);
    void SetRange(int nMin, int nMax);
    void SetPage(int page);
    SCROLLINFO GetInfo() const;
    // The window whose bar this object drives (null without one).
    HWND BarWindow() const;
    int BarKind() const { return m_lphOwner ? m_nBar : SB_CTL; }

private:
    HWND* m_lphOwner = nullptr;
    int m_nBar = SB_HORZ;
    int m_nExtra = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPage = 0;
    int m_bRedraw = 0;
    CTRLSUBCLASS m_Subclass;
};
