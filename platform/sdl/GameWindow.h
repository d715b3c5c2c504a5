// The game's window and the presenter of its frames, over SDL2.
//
// The window has a fixed client size (the game's 640 x 480) and shows each
// frame scaled to the window, or to the desktop in full screen, through a
// streaming texture. Where no display exists SDL's offscreen video driver is
// used, so everything works headless. Under a GL renderer the texture holds
// its pixels in GL's own byte order (red first), so that its upload is a
// copy and no conversion: a frame written straight into it comes with red
// and blue traded.
//
// Threads: Open, Close, SetMode and ShowPendingFrame belong to the UI thread
// (the thread that opened the window). SubmitFrame may be called from any
// thread: on the UI thread it shows the frame at once (a frame of the
// window's size is written straight into the streaming texture), elsewhere
// it keeps the latest frame for the UI thread's next ShowPendingFrame.
//
// Test hook: ZMB_DUMP_FRAME=N:path writes the N-th submitted frame (counted
// from 1) to path as a 24-bit BMP.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cGameWindow {
public:
    cGameWindow();
    ~cGameWindow();
    cGameWindow(const cGameWindow&) = delete;
    cGameWindow& operator=(const cGameWindow&) = delete;

    // titleUtf8: the window title. False (and a reason in LastError) when
    // neither the display nor the offscreen driver can make a window.
    bool Open(const std::string& titleUtf8, int32_t width, int32_t height, bool bFullScreen, bool bVSync);
    void Close();
    bool IsOpen() const;
    // Full screen shows the frame scaled to the desktop, keeping its aspect.
    bool SetMode(bool bFullScreen, bool bVSync);
    void SetTitle(const std::string& titleUtf8);
    // Gives the window a program icon (ProgramIconPixels); false when the
    // window is not open or the id names no icon.
    bool SetIcon(int iconID);
    void ShowCursor(bool bShow);

    // pixels: width x height of 0x??RRGGBB (alpha ignored), rows `pitch`
    // pixels apart. Copied before the call returns.
    void SubmitFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
    // Writes every pixel of a width x height frame as 0x??RRGGBB into dst,
    // rows `pitch` pixels apart; with bRedLow as 0x??BBGGRR, red and blue
    // traded (the order a GL renderer takes without converting).
    using FrameWriter = std::function<void(uint32_t* dst, int32_t pitch, bool bRedLow)>;
    // The frame `write` makes, written where it is shown without a copy of
    // its own: on the UI thread into the window's texture, elsewhere into
    // the buffer handed to the UI thread. Called before this returns.
    void SubmitFrame(int32_t width, int32_t height, const FrameWriter& write);
    // Shows the latest submitted frame; false when there was none new.
    bool ShowPendingFrame();
    // What the renderer shows (UI thread): the last shown frame drawn again
    // and read back from the renderer's output as 0xAARRGGBB, w x h. False
    // when no frame was shown or the renderer cannot be read.
    bool ReadShownFrame(std::vector<uint32_t>& pixels, int32_t& w, int32_t& h);

    // The frame shown last (the UI thread's copy), false before the first.
    bool CopyShownFrame(std::vector<uint32_t>& out) const;
    // Shows a picture of the window's size without it counting as a game
    // frame (the dialogs drawn over the game). UI thread.
    void ShowOverlay(const uint32_t* pixels);
    // Game-frame pixels to the window's own: the mouse is moved there, the
    // input method's text-input rectangle is set there.
    void WarpMouse(int32_t x, int32_t y);
    void SetTextInputRect(int32_t x, int32_t y, int32_t w, int32_t h);

    int32_t Width() const;
    int32_t Height() const;
    bool IsFullScreen() const;
    bool IsVSync() const;
    uint32_t FramesSubmitted() const;
    std::string VideoDriver() const;
    std::string LastError() const;

private:
    struct sImpl;
    std::unique_ptr<sImpl> m_pImpl;
};
