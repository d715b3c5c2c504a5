// A fresh headless window platform for one test, with the window manager and
// the process-wide framework state reset, restored afterwards.
#pragma once

#include "common/Dlg.h"
#include "common/Hook.h"
#include "common/MessageBox.h"
#include "common/MouseState.h"
#include "common/WndManager.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TestDlg.h"

#include <gtest/gtest.h>

class cHeadlessUi {
public:
    cHeadlessUi()
    {
        SysSetWndPlatform(&m_Platform);
        cMouseState::ResetLatches();
        cDlg::ResetAutoScrollCounters();
        cHook::s_bCtrlDown = 0;
        SysSetMessageBoxAnswers("");
        SysResetCloseRequests();
        m_Platform.m_MessageFilter = [this](const MSG& m) { return m_Manager.TranslateMessage(m); };
    }
    ~cHeadlessUi()
    {
        m_Platform.DispatchPosted();
        SysSetWndPlatform(nullptr);
        cHook::UnhookKeyboard();
    }
    cHeadlessUi(const cHeadlessUi&) = delete;
    cHeadlessUi& operator=(const cHeadlessUi&) = delete;

    cWndPlatform m_Platform;
    cWndManager m_Manager;
};
