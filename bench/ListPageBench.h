// What the list benchmarks share: the offscreen Qt application with the Qt
// window platform, started once for the process (Qt's application outlives
// the benchmarks and is never torn down), and the plain page that holds
// their list box.
#pragma once

#include "common/Dlg.h"
#include "common/WndManager.h"
#include "platform/qt/QtPlatform.h"

#include <QApplication>

#include <cstdlib>

// The page `pageID` of a registered template, its controls bound by the
// benchmark.
class cBenchPage : public cDlg {
public:
    cBenchPage(int pageID, cWndManager* manager) { Init(pageID, nullptr, 1, manager); }
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wp, intptr_t lp) override { return BaseProc(hwnd, msg, wp, lp); }
    void OnInitDialog(uintptr_t wp, intptr_t lp) override
    {
        cDlg::OnInitDialog(wp, lp);
        m_bInitialized = 1;
    }
};

// The application, on the offscreen platform unless the environment names
// another, with the window platform of `manager` installed. `program` must
// live as long as the process.
inline QApplication* StartOffscreenQt(char* program, cWndManager& manager)
{
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication* app = new QApplication(argc, argv);
    InstallQtPlatform(&manager);
    return app;
}
