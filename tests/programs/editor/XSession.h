// A virtual X display of its own with a window manager, and a person's
// keyboard and mouse on it: every key and click goes through the X server
// (XTest, by xdotool), windows are found by their titles as the window
// manager shows them, and pictures are taken from the screen (ImageMagick's
// import). Xvfb picks a free display number itself (-displayfd), so runs go
// side by side; DISPLAY is set in this process, so the programs it starts
// afterwards open their windows there. The destructor ends the window
// manager and the display, by their process ids.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// A window's client area on the screen, in pixels.
struct sXRect {
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
};

class cXSession {
public:
    // Starts Xvfb at `screen` ("1280x1024x24") and openbox on it and waits
    // until the window manager has taken the screen; Ok() tells whether both
    // did, Error() why not.
    explicit cXSession(const std::string& screen);
    ~cXSession();
    cXSession(const cXSession&) = delete;
    cXSession& operator=(const cXSession&) = delete;

    bool Ok() const { return m_strError.empty(); }
    const std::string& Error() const { return m_strError; }

    // The first mapped window whose title matches the extended regular
    // expression `title`, waited for up to `timeout`; empty when none came.
    std::string WaitWindow(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(30));
    // Waits up to `timeout` until no mapped window's title matches.
    bool WaitNoWindow(const std::string& title, std::chrono::seconds timeout = std::chrono::seconds(30));
    // The editor's popup menus shown now (viewable override-redirect
    // windows), and a wait up to `timeout` until `count` of them show (a menu
    // with its open submenus).
    int Popups();
    bool WaitPopup(std::chrono::seconds timeout = std::chrono::seconds(30), int count = 1);
    // The window's client area on the screen (empty when it is gone).
    sXRect Rect(const std::string& window);

    // Pointer input at client pixels x, y of `window`: a click of `button`
    // (1 left, 3 right), a press, a move with whatever is held, a release.
    void Click(const std::string& window, int x, int y, int button = 1);
    void DoubleClick(const std::string& window, int x, int y, int button = 1);
    void Press(const std::string& window, int x, int y, int button = 1);
    void Move(const std::string& window, int x, int y);
    void Release(int button = 1);
    // A click at screen pixels x, y (a window manager's title bar).
    void ClickScreen(int x, int y);
    // Keys as xdotool names them ("ctrl+s", "Return", "F5"), pressed and
    // released one after the other into the window that has the focus.
    void Key(const std::string& keys);
    // A key held down until KeyUp.
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Text typed letter by letter into the window that has the focus.
    void Type(const std::string& text);
    // A picture of the window's client area, as the screen shows it.
    bool Shot(const std::string& window, const std::string& png);

    // Runs xdotool with `args`; its standard output, "" on a failure.
    std::string Xdotool(const std::vector<std::string>& args);

private:
    std::string m_strError;
    pid_t m_nXvfb = -1, m_nWm = -1;
};

// Polls `done` every 50 ms for up to `timeout`; whether it came true.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Runs a program with `argv` (argv[0] looked up in PATH) and returns its
// standard output; `status` gets its exit status (-1 when it did not start).
std::string CaptureProgram(const std::vector<std::string>& argv, int* status = nullptr);
