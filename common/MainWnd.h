// cMainWnd: the top-level window class (the editor's hidden frame window and
// the game's window derive from it). Create makes the window and delivers
// WM_CREATE to OnCreate through BaseProc.
#pragma once

#include "common/Wnd.h"

class cMainWnd : public cWnd {
public:
    cMainWnd() { m_nKind = 0; }

    intptr_t BaseProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    virtual void OnCreate(uintptr_t, intptr_t) {}

    // Creates the window with the layout's style and size, titled in UTF-8,
    // gives it the menu m_hMenu when the layout has one, and sends WM_CREATE.
    bool Create(const std::string& titleUtf8);

    int m_bFirstMessage = 0;
};
