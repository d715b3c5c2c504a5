// The editor's idle pass: what runs between messages while the editor is
// the active application. The main loop runs one pass after the messages
// that arrived are handled and then sleeps until the next one; only while an
// animated sample shows does it run passes at 60 per second.
#pragma once

#include <functional>

class cAppIdle {
public:
    // One pass; always 1.
    int Idle();
    // True while a window shows a sample that moves by itself, so passes
    // must come at 60 per second rather than only after messages.
    bool NeedsPacing() const;

    // True while the desktop is in the game player's full-screen mode
    // (640 x 480); the editor then stops idling until it is activated
    // again. Unset: never.
    std::function<bool()> m_IsGameFullScreen;
};

extern cAppIdle AppIdle;
