// What the Qt test programs share: one offscreen application for the whole
// program, the Qt platform installed over a window manager, event pumping,
// and the scripted harness (ZMB_UI_SCRIPT) started and waited for.
//
// A fixture derives from cQtTest and calls cQtTest::SetUp() first and
// cQtTest::TearDown() last; Script() starts a script that runs from the
// event loop (inside a modal loop too), RunScript() waits for its end and
// checks that every step passed.
#pragma once

#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/UiHarness.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/TempProject.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace qttest {

inline QApplication* App()
{
    static int argc = 1;
    static char name[] = "zmb_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return qApp ? qApp : new QApplication(argc, argv);
    }();
    return app;
}

// Runs the event loop for ms milliseconds.
inline void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace qttest

class cQtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qttest::App();
        m_lpPlatform = InstallQtPlatform(&m_Manager);
        m_nCloseRequestsBefore = SysCloseRequestCount();
    }
    void TearDown() override
    {
        Pump(30);
        m_lpPlatform->SetMessageFilter(nullptr);
        // A bad index or a control id no page registered asks the editor to
        // close: a page with such a fault fails its test.
        EXPECT_EQ(SysCloseRequestCount() - m_nCloseRequestsBefore, m_nCloseRequestsExpected)
            << "close requests (see the report log): " << m_Project.ReadLog();
    }
    static void Pump(int ms) { qttest::Pump(ms); }
    // Starts a script; the harness runs it from the event loop.
    void Script(const std::string& text)
    {
        std::string path = (m_Project.Root() / "script.txt").string();
        std::ofstream(path) << text;
        setenv("ZMB_UI_SCRIPT", path.c_str(), 1);
        ASSERT_TRUE(StartUiHarness(m_lpPlatform));
    }
    // Waits (up to 20 s) for the script to end; every step must have passed.
    void RunScript()
    {
        QElapsedTimer t;
        t.start();
        while (!UiHarnessDone() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Pump(20);
        EXPECT_TRUE(UiHarnessDone());
        EXPECT_TRUE(UiHarnessOk()) << m_Project.ReadLog();
    }
    // Close requests the test itself causes on purpose.
    int m_nCloseRequestsExpected = 0;
    int m_nCloseRequestsBefore = 0;
    cTempProject m_Project;
    cWndManager m_Manager;
    cQtPlatform* m_lpPlatform = nullptr;
};
