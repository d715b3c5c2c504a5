/*
 * The accept mark is a property on the window itself, so no separate table has to follow windows
 * being made and destroyed; delivery checks the mark, then sends a path list that lives on the
 * sender's stack until Send returns.
 */
#include "common/DropFiles.h"

#include "common/NativeWnd.h"

namespace {

const char kAcceptProp[] = "ZMB_ACCEPT_FILES";

} // namespace

void DragAcceptFiles(HWND wnd, bool accept)
{
    if (!cNativeWnd::IsLiveWnd(wnd))
        return;
    // The window is stored merely as a non-null value, since AcceptsDroppedFiles tests presence.
    if (accept)
        wnd->SetProp(kAcceptProp, wnd);
    else
        wnd->RemoveProp(kAcceptProp);
}

bool AcceptsDroppedFiles(HWND wnd)
{
    return cNativeWnd::IsLiveWnd(wnd) && wnd->GetProp(kAcceptProp) != nullptr;
}

bool DeliverDroppedFiles(HWND wnd, const std::vector<std::string>& paths)
{
    if (!AcceptsDroppedFiles(wnd))
        return false;
    DROPFILESINFO info{paths};
    wnd->Send(WM_DROPFILES, reinterpret_cast<uintptr_t>(&info), 0);
    return true;
}

const std::vector<std::string>& DragQueryFiles(HDROP drop)
{
    static const std::vector<std::string> kNone;
    return drop ? drop->vPaths : kNone;
}

void DragFinish(HDROP drop)
{
    if (drop)
        drop->vPaths.clear();
}
