// What the sources of the Qt back end share among themselves (not part of
// its interface).
#pragma once

#include "common/FileDialogs.h"
#include "platform/qt/QtWnd.h"

#include <string>

class cQtPlatform;
class QObject;

// Pixels below a property sheet's tabs for OK / キャンセル / 適用.
constexpr int kSheetButtonRow = 34;

// The Qt window behind a handle, null for a dead or foreign one.
cQtWnd* AsQt(HWND wnd);

// The key filter of the whole application (installed on qApp).
QObject* MakeQtKeyFilter(cQtPlatform* platform);

int QtMessageBox(const std::string& text, const std::string& caption, unsigned type);
bool QtFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out);

// The top-level shell: an outer widget (QWidget or QDialog) holding the
// client canvas (and, later, a menu bar above it).
cQtWnd* MakeQtShell(QWidget* outer, const std::string& titleUtf8, uint32_t style);
