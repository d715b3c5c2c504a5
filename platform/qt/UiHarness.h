// The test harness of the editor's windows: off unless ZMB_UI_SCRIPT names
// a script file. Then message boxes are not shown but logged and answered
// (ZMB_MSGBOX_ANSWERS or the script's "answers"), file dialogs are answered
// by the script's "file" lines, and the script's steps run one after the
// other from the event loop (also inside modal dialogs). Every step and
// every answer is written to the report log ("UiHarness: ...").
//
// Steps, one per line ('#' starts a comment):
//   window <key>         wait (up to 10 s) for a shown top-level window whose
//                        template id, object name (m_strName) or title is key;
//                        it becomes the current window
//   settext <id> <text>  set the text of control id (UTF-8 text)
//   type <id> <text>     type the text into control id key by key
//   click <id>           click button or check box id (a spin: its up arrow)
//   command <id> [code]  send WM_COMMAND (id, code) to the current window
//   tab <index>          choose a tab of the current property sheet
//   key <vk> [ctrl]      press and release a key (virtual-key code, decimal
//                        or one letter) in the focused control
//   answers <a,b,..>     answers for the next message boxes (ok, cancel, yes, no)
//   file <path>|cancel   answer of the next file dialog (a relative path is
//                        taken from the project folder)
//   popup <cmd>          command chosen in the next popup menu (0 = none)
//   select <id> <item> [shift|ctrl]
//                        left click on an item of list box id, through
//                        the pointer at the row's centre (it must be in
//                        sight)
//   rclick <id> <x> <y>  right click at x, y pixels from the list box's
//                        top-left corner (WM_CONTEXTMENU to its parent)
//   scroll <id> <n>      scroll list box id by n lines through its bar
//   slide <id> <pos>     drag the thumb of slider id to pos
//   menu                 write the current window's menu bar to the report
//                        log, one line per item: "UiHarness: menu <id> <text>
//                        on|grey [checked]", "-" for a separator, "> <title>"
//                        and "<" around a submenu
//   toolbar              the same for its toolbar buttons ("UiHarness: toolbar")
//   mouse <m> <x> <y> [l|r|lr] [shift] [ctrl]
//   mouse <m> @<id> [<x> <y>] ...
//                        pointer input as the display delivers it, at x, y
//                        pixels of the current window's client area (or of
//                        control id; its centre without x, y, the control
//                        scrolled into view first in a window that scrolls): the window
//                        system hands it to the widget under the point (a
//                        popup or the widget that holds the mouse first; a
//                        window a modal one blocks gets nothing), and a press
//                        activates its window. m is ldown, lup, rdown, rup,
//                        move (with the buttons l, r or lr held), ldbl or
//                        rdbl (press, release and the second press, whose
//                        button stays held), lclick or rclick (press, one
//                        idle pass of the editor's loop, release where the
//                        pointer is)
//   mousemsg <m> <x> <y> [l|r|lr]  a mouse message straight to the current
//                        window's procedure at x, y pixels of its client
//                        area, whatever widget lies there: m is ldown, lup,
//                        rdown, rup, rdbl or move
//   layout               the current window's layout faults: "UiHarness:
//                        layout fault <fault>" each (a control outside the
//                        client area, a text wider than its control shows
//                        it, a window larger than the work area that does
//                        not scroll), then "UiHarness: layout <n> faults"
//   drop <path> ...      files dropped on the current window (relative
//                        paths from the project folder)
//   shot <file.png>      save a picture of the current window
//   wait <ms>
//   quit                 leave the application's event loop
#pragma once

#include "common/FileDialogs.h"

class cQtPlatform;

// True when a script was found and started; it then answers the message
// boxes and file dialogs from here on.
bool StartUiHarness(cQtPlatform* platform);
bool HarnessFileDialog(const FILEDIALOGREQUEST& req, std::vector<std::string>& out);
// True once the script has run to its end (or stopped on a failed step).
bool UiHarnessDone();
// False when a step failed (a window never came, a control was missing).
bool UiHarnessOk();
