// Files dropped on a window.
//
// A window that takes dropped files (DragAcceptFiles) receives WM_DROPFILES
// with an HDROP in wParam; it reads the paths (DragQueryFiles: absolute host
// paths in CP932, in the order they were dropped) and ends with DragFinish.
// The sender owns the HDROP, which lives for the length of the message. A
// window that does not take dropped files never receives the message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cNativeWnd;
using HWND = cNativeWnd*;

constexpr uint32_t WM_DROPFILES = 0x0233;

struct DROPFILESINFO {
    std::vector<std::string> vPaths;
};
using HDROP = DROPFILESINFO*;

void DragAcceptFiles(HWND wnd, bool accept);
bool AcceptsDroppedFiles(HWND wnd);
// Sends WM_DROPFILES with the paths; false (nothing sent) when the window
// does not take dropped files.
bool DeliverDroppedFiles(HWND wnd, const std::vector<std::string>& paths);
const std::vector<std::string>& DragQueryFiles(HDROP drop);
void DragFinish(HDROP drop);
