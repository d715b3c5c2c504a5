// A dialog for the window framework's tests, headless and under Qt alike:
// its procedure is the base one, and it records what reaches it (commands,
// notifications, initialisations, draws), with hooks a test sets.
#pragma once

#include "common/Dlg.h"

#include <cstdint>
#include <functional>
#include <vector>

class cTestDlg : public cDlg {
public:
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override
    {
        intptr_t r = BaseProc(hwnd, msg, wp, lp);
        if (msg == WM_NOTIFY && lp)
            m_vNotify.push_back(reinterpret_cast<const NMHDR*>(lp)->code);
        return r;
    }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        ++m_nInits;
        if (m_InitHook)
            m_InitHook(*this);
        m_bInitialized = 1;
    }
    void OnCommand(uintptr_t wp, intptr_t lp) override
    {
        m_vCommands.push_back(static_cast<uint32_t>(wp));
        if (m_CommandHook)
            m_CommandHook(wp);
        cDlg::OnCommand(wp, lp);
    }
    void Draw() override { ++m_nDraws; }

    int m_nInits = 0;
    int m_nDraws = 0;
    std::vector<uint32_t> m_vCommands;
    std::vector<int> m_vNotify;
    std::function<void(cTestDlg&)> m_InitHook;
    std::function<void(uintptr_t)> m_CommandHook;
};
