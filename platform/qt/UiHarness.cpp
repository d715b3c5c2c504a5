#include "platform/qt/UiHarness.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/Wnd.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWnd.h"
#include "platform/system/Clock.h"
#include "platform/system/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

#include <deque>
#include <fstream>
#include <sstream>

namespace {

constexpr uint32_t kWindowTimeoutMs = 10000;
constexpr int kTickMs = 10;

struct HARNESS {
    cQtPlatform* lpPlatform = nullptr;
    std::vector<std::string> vSteps;
    size_t nNext = 0;
    HWND hCurrent = nullptr;
    uint32_t nWaitStart = 0;
    uint32_t nSleepUntil = 0;
    bool bWaiting = false;
    bool bDone = false;
    bool bOk = true;
    std::deque<std::string> vFileAnswers;
};

HARNESS g_Harness;

void Tick();

void Schedule()
{
    QTimer::singleShot(kTickMs, qApp, [] { Tick(); });
}

void Fail(const std::string& why)
{
    ReportLog("UiHarness: failed: %s", why.c_str());
    g_Harness.bOk = false;
    g_Harness.bDone = true;
}

bool Matches(HWND wnd, int resID, const std::string& key)
{
    if (!wnd->IsVisible())
        return false;
    if (!key.empty() && key.size() <= 9 && key.find_first_not_of("0123456789") == std::string::npos &&
        std::stoi(key) == resID)
        return true;
    if (auto* obj = static_cast<cWnd*>(wnd->GetProp("WND_CLASS")); obj && obj->m_strName == key)
        return true;
    return U8(wnd->GetText()) == key;
}

HWND FindControl(HWND root, int id)
{
    if (!cNativeWnd::IsLiveWnd(root))
        return nullptr;
    for (HWND child : root->GetChildren()) {
        if (child->GetId() == id && !child->IsDestroyed())
            return child;
        if (HWND deeper = FindControl(child, id))
            return deeper;
    }
    return nullptr;
}

int ParseKey(const std::string& s)
{
    if (s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0])))
        return std::toupper(static_cast<unsigned char>(s[0]));
    return std::atoi(s.c_str());
}

int VkToQtKey(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + (vk - '0');
    // The named keys QtKeyToVk knows lie from Key_Escape to Key_F24; space
    // is the one below them.
    if (vk == VK_SPACE)
        return Qt::Key_Space;
    for (int k = Qt::Key_Escape; k <= Qt::Key_F24; ++k)
        if (QtKeyToVk(k) == vk && k != Qt::Key_Backtab)
            return k;
    return 0;
}

void SendKey(QWidget* target, int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

QWidget* FocusTarget()
{
    if (QWidget* f = QApplication::focusWidget())
        return f;
    auto* cur = dynamic_cast<cQtWnd*>(g_Harness.hCurrent);
    return cNativeWnd::IsLiveWnd(g_Harness.hCurrent) && cur ? cur->Widget() : nullptr;
}

// Runs one step; false while it waits (the same step is tried again).
bool RunStep(const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::string rest;
    std::getline(in >> std::ws, rest);
    HWND cur = cNativeWnd::IsLiveWnd(g_Harness.hCurrent) ? g_Harness.hCurrent : nullptr;
    auto control = [&](std::string& tail) -> HWND {
        std::istringstream a(rest);
        int id = 0;
        a >> id;
        std::getline(a >> std::ws, tail);
        HWND c = FindControl(cur, id);
        if (!c)
            Fail("no control " + std::to_string(id) + " in the current window");
        return c;
    };
    std::string tail;
    if (verb == "window") {
        if (!g_Harness.bWaiting) {
            g_Harness.bWaiting = true;
            g_Harness.nWaitStart = SysTimeMs();
        }
        for (const auto& t : g_Harness.lpPlatform->TopWindows()) {
            if (Matches(t.hWnd, t.nResID, rest)) {
                g_Harness.hCurrent = t.hWnd;
                g_Harness.bWaiting = false;
                return true;
            }
        }
        if (TimeDiffMs(SysTimeMs(), g_Harness.nWaitStart) > int32_t(kWindowTimeoutMs)) {
            g_Harness.bWaiting = false;
            Fail("window " + rest + " did not appear");
            return true;
        }
        return false;
    }
    if (verb == "wait") {
        if (!g_Harness.bWaiting) {
            g_Harness.bWaiting = true;
            g_Harness.nSleepUntil = SysTimeMs() + uint32_t(std::atoi(rest.c_str()));
        }
        if (TimeDiffMs(SysTimeMs(), g_Harness.nSleepUntil) < 0)
            return false;
        g_Harness.bWaiting = false;
        return true;
    }
    if (verb == "answers") {
        SysSetMessageBoxAnswers(rest);
    } else if (verb == "file") {
        g_Harness.vFileAnswers.push_back(rest);
    } else if (verb == "popup") {
        g_Harness.lpPlatform->m_vPopupAnswers.push_back(std::atoi(rest.c_str()));
    } else if (verb == "quit") {
        qApp->exit(0);
    } else if (!cur) {
        Fail("no current window for: " + line);
    } else if (verb == "settext") {
        if (HWND c = control(tail))
            c->SetText(SJ(tail));
    } else if (verb == "type") {
        if (HWND c = control(tail)) {
            auto* q = dynamic_cast<cQtWnd*>(c);
            if (!q)
                return true;
            q->Widget()->setFocus();
            for (QChar ch : QString::fromStdString(tail))
                SendKey(q->Widget(), 0, Qt::NoModifier, QString(ch));
        }
    } else if (verb == "click") {
        if (HWND c = control(tail))
            c->Click();
    } else if (verb == "command") {
        std::istringstream a(rest);
        int id = 0, code = 0;
        a >> id >> code;
        cur->Send(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), static_cast<unsigned>(code)), 0);
    } else if (verb == "tab") {
        NMHDR hdr;
        hdr.hwndFrom = cur;
        hdr.idFrom = static_cast<uintptr_t>(std::atoi(rest.c_str()));
        hdr.code = TCN_SELCHANGE;
        cur->Send(WM_NOTIFY, 0, reinterpret_cast<intptr_t>(&hdr));
    } else if (verb == "key") {
        std::istringstream a(rest);
        std::string k, mod;
        a >> k >> mod;
        Qt::KeyboardModifiers mods = mod == "ctrl" ? Qt::ControlModifier : Qt::NoModifier;
        if (QWidget* target = FocusTarget()) {
            if (mods & Qt::ControlModifier)
                g_Harness.lpPlatform->OnKey(VK_CONTROL, true);
            SendKey(target, VkToQtKey(ParseKey(k)), mods, QString());
            g_Harness.lpPlatform->OnKey(VK_CONTROL, false);
        }
    } else if (verb == "shot") {
        auto* q = dynamic_cast<cQtWnd*>(cur);
        if (!q || !q->Widget()->grab().save(QString::fromStdString(rest), "PNG"))
            Fail("cannot save " + rest);
    } else {
        Fail("unknown step: " + line);
    }
    return true;
}

void Tick()
{
    HARNESS& h = g_Harness;
    if (h.bDone)
        return;
    if (h.nNext >= h.vSteps.size()) {
        ReportLog("UiHarness: done");
        h.bDone = true;
        return;
    }
    size_t index = h.nNext;
    const std::string line = h.vSteps[index];
    if (!h.bWaiting)
        ReportLog("UiHarness: %s", line.c_str());
    // The next tick is scheduled before the step runs, so a step that opens
    // a modal dialog lets the script go on inside the dialog's loop.
    bool wasWaitStep = line.rfind("window", 0) == 0 || line.rfind("wait", 0) == 0;
    if (!wasWaitStep)
        h.nNext = index + 1;
    Schedule();
    if (RunStep(line) && wasWaitStep)
        h.nNext = index + 1;
}

} // namespace

bool StartUiHarness(cQtPlatform* platform)
{
    const char* path = std::getenv("ZMB_UI_SCRIPT");
    if (!path || !*path)
        return false;
    std::ifstream in(path);
    if (!in) {
        ReportLog("UiHarness: cannot read %s", path);
        return false;
    }
    g_Harness = HARNESS{};
    g_Harness.lpPlatform = platform;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#')
            continue;
        g_Harness.vSteps.push_back(line.substr(first));
    }
    platform->m_bScripted = true;
    SysSetMessageBoxHandler(SysHeadlessMessageBox);
    SetFileDialogHandler(HarnessFileDialog);
    ReportLog("UiHarness: %s, %zu steps", path, g_Harness.vSteps.size());
    Schedule();
    return true;
}

bool HarnessFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out)
{
    std::string answer;
    if (!g_Harness.vFileAnswers.empty()) {
        answer = g_Harness.vFileAnswers.front();
        g_Harness.vFileAnswers.pop_front();
    }
    std::string title = U8(req.strTitle);
    if (answer.empty() || answer == "cancel") {
        ReportLog("FileDialog [%s] -> cancel", title.c_str());
        return false;
    }
    std::string path = SJ(answer);
    MakeFullPath(path);
    ReportLog("FileDialog [%s] -> %s", title.c_str(), U8(path).c_str());
    out.push_back(path);
    return true;
}

bool UiHarnessDone()
{
    return g_Harness.bDone;
}

bool UiHarnessOk()
{
    return g_Harness.bOk;
}
