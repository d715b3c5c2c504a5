// The key table of the Qt back end and the application-wide key filter that
// feeds the keyboard hook and the window manager's message filter.
#include "common/Hook.h"
#include "platform/qt/QtInternal.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// Once per key event: the key table, the keyboard hook, then the window
// manager's message filter.
class cKeyFilter : public QObject {
public:
    explicit cKeyFilter(cQtPlatform* p) : m_lpPlatform(p) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::InputMethod) {
            auto* ie = static_cast<QInputMethodEvent*>(ev);
            m_lpPlatform->SetComposing(!ie->preeditString().isEmpty());
            return false;
        }
        if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease)
            return false;
        auto* ke = static_cast<QKeyEvent*>(ev);
        bool up = ev->type() == QEvent::KeyRelease;
        int vk = QtKeyToVk(ke->key());
        // The key states follow the keyboard whatever window the event is
        // for: a Ctrl released in Qt's own file dialog, or before a window
        // took the focus, is up for the next accelerator check as well.
        if (vk && !(up && ke->isAutoRepeat()))
            RecordKey(vk, !up, ke->modifiers());
        auto* w = qobject_cast<QWidget*>(obj);
        QWidget* focus = QApplication::focusWidget();
        if (!w || (focus ? w != focus : !w->isWindow()))
            return false;
        if (up && ke->isAutoRepeat())
            return false;
        if (!vk)
            return false;
        // Qt's own dialogs (files, message boxes) take their keys
        // themselves: no accelerator of ours applies while one is in front.
        if (qobject_cast<QDialog*>(w->window()) && !cQtWnd::IsOwnWidget(w->window()))
            return false;
        intptr_t lParam = up ? KEY_UP_FLAG : (ke->isAutoRepeat() ? (intptr_t(1) << 30) : 0);
        if (m_lpPlatform->IsHookOn())
            cHook::KeyboardHookProc(HC_ACTION, vk, lParam);
        cQtWnd* target = cQtWnd::FromWidget(w);
        MSG msg{target, up ? WM_KEYUP : WM_KEYDOWN, static_cast<uintptr_t>(vk), lParam};
        if (m_lpPlatform->FilterMessage(msg))
            return true;
        // A window that is no dialog gets its keys as messages (a dialog's
        // come through the keyboard hook).
        if (target && IsPlainWindow(target)) {
            target->Send(msg.message, msg.wParam, msg.lParam);
            if (!up)
                for (char c : QtToCp932(ke->text()))
                    target->Send(WM_CHAR, static_cast<uint8_t>(c), lParam);
        }
        return false;
    }

private:
    // A modifier's own key sets its state; any other key brings the
    // modifiers to what the event says was held with it, so an accelerator
    // fires only for a key pressed while its modifier really is down.
    void RecordKey(int vk, bool down, Qt::KeyboardModifiers mods)
    {
        m_lpPlatform->OnKey(vk, down);
        if (vk == VK_CONTROL || vk == VK_SHIFT || vk == VK_MENU)
            return;
        m_lpPlatform->OnKey(VK_CONTROL, (mods & Qt::ControlModifier) != 0);
        m_lpPlatform->OnKey(VK_SHIFT, (mods & Qt::ShiftModifier) != 0);
        m_lpPlatform->OnKey(VK_MENU, (mods & Qt::AltModifier) != 0);
    }

    static bool IsPlainWindow(cQtWnd* wnd)
    {
        bool canvas = wnd->GetKind() == eCtrlKind::Window || wnd->GetKind() == eCtrlKind::Custom;
        return canvas && !wnd->GetProp("DLG_CLASS") && !wnd->GetProp("cHook");
    }

public:
    cQtPlatform* m_lpPlatform;
};

} // namespace

QObject* MakeQtKeyFilter(cQtPlatform* platform)
{
    return new cKeyFilter(platform);
}

bool cQtPlatform::IsKeyDown(int vk)
{
    Qt::MouseButtons b = QGuiApplication::mouseButtons();
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    switch (vk) {
    // A script's buttons are the ones its mouse steps hold.
    case VK_LBUTTON: return m_bScripted ? m_Keys[VK_LBUTTON] : bool(b & Qt::LeftButton);
    case VK_RBUTTON: return m_bScripted ? m_Keys[VK_RBUTTON] : bool(b & Qt::RightButton);
    case VK_CONTROL:
    case VK_SHIFT:
    case VK_MENU: {
        Qt::KeyboardModifier mod = vk == VK_CONTROL ? Qt::ControlModifier
                                   : vk == VK_SHIFT ? Qt::ShiftModifier
                                                    : Qt::AltModifier;
        if (m & mod)
            return true;
        break;
    }
    default: break;
    }
    auto it = m_Keys.find(vk);
    return it != m_Keys.end() && it->second;
}

bool cQtPlatform::ImeHasComposition(HWND)
{
    return m_bComposing;
}

bool cQtPlatform::InstallKeyboardHook()
{
    m_bHookOn = true;
    return true;
}

void cQtPlatform::RemoveKeyboardHook()
{
    m_bHookOn = false;
}

int QtKeyToVk(int k)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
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
