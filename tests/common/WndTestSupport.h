// A fresh headless window platform for one test, with the window manager and
// the process-wide framework state reset, restored afterwards.
#pragma once

#include "common/Dlg.h"
#include "common/HeadlessPlatform.h"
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
        cHook::ResetCtrlDown();
        SysSetMessageBoxAnswers("");
        SysResetCloseRequests();
        m_Platform.SetMessageFilter([this](const MSG& m) { return m_Manager.TranslateMessage(m); });
    }
    ~cHeadlessUi()
    {
        m_Platform.DispatchPosted();
        SysSetWndPlatform(nullptr);
        cHook::UnhookKeyboard();
    }
    cHeadlessUi(const cHeadlessUi&) = delete;
    cHeadlessUi& operator=(const cHeadlessUi&) = delete;

    cHeadlessPlatform m_Platform;
    cWndManager m_Manager;
};
