#include "platform/sdl/GameWindow.h"

#include "common/BmpFile.h"
#include "common/ToolImages.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

struct cGameWindow::sImpl {
    SDL_Window* pWindow = nullptr;
    SDL_Renderer* pRenderer = nullptr;
    uint32_t nShown = 0; // frames uploaded to the renderer
    SDL_Texture* pTexture = nullptr;
    int32_t nWidth = 0, nHeight = 0;
    bool bFullScreen = false;
    bool bVSync = false;
    bool bVideoInit = false;
    // The textures hold 0x??BBGGRR, GL's own byte order (a GL renderer):
    // frames of 0x??RRGGBB are traded into it on their way in and out.
    bool bRedLow = false;
    std::thread::id uiThread;
    std::string strError;

    // The frame handed over by the game thread. The UI thread lends it a
    // second texture, locked, whose pixels the game thread writes its frame
    // into (pLentPixels, guarded by mtx); the UI thread then only unlocks
    // and shows it, and lends the texture shown before. The UI thread's own
    // frames go the same way, so that no frame is written into the texture
    // the renderer may still be drawing from. Where no texture is lent, the
    // frame goes to vPending, whose buffer trades places with vShown at each
    // hand-over, so no frame allocates.
    mutable std::mutex mtx;
    SDL_Texture* pSpare = nullptr;     // the texture not shown (UI thread)
    uint32_t* pLentPixels = nullptr;   // pSpare's pixels while it is lent
    int32_t nLentPitch = 0;            // in pixels
    bool bLentFilled = false;          // a frame waits in the lent texture
    std::vector<uint32_t> vPending;
    std::vector<uint32_t> vShown; // UI thread only
    // The last game frame was written straight into the texture: vShown is
    // stale until ReadBackShown takes the frame from there.
    bool bShownInTexture = false;
    bool bPending = false;
    uint32_t nSubmitted = 0;

    // ZMB_DUMP_FRAME=N:path
    uint32_t nDumpFrame = 0;
    std::string strDumpPath;

    bool InitVideo();
    // Window pixels of a game-frame point (the frame is scaled and centred).
    void FrameToWindow(int32_t& x, int32_t& y) const;
    bool CreateRenderer();
    // Lends pSpare to the game thread (UI thread; nothing when lent already).
    void Lend();
    // Takes the lent texture back, unlocked: a frame waiting in it moves to
    // vPending (UI thread, before the textures change or go).
    void Unlend();
    void Upload(const uint32_t* pixels);
    // Writes a frame of the window's size into the locked texture and shows
    // it; false when the texture cannot be locked.
    bool WriteToTexture(const FrameWriter& write);
    void Render();
    // Keeps a frame written into the texture in vShown before anything else
    // is shown there or the texture goes.
    void ReadBackShown();
    void Dump(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, bool bPixelsRedLow);
};

namespace {

// n pixels copied, red and blue traded or not.
void CopyPixels(uint32_t* d, const uint32_t* s, int32_t n, bool bSwap)
{
    if (!bSwap) {
        std::memcpy(d, s, size_t(n) * 4);
        return;
    }
    for (int32_t x = 0; x < n; ++x)
        d[x] = (s[x] & 0xFF00FF00u) | (s[x] >> 16 & 0xFFu) | (s[x] & 0xFFu) << 16;
}

} // namespace

bool cGameWindow::sImpl::InitVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        bVideoInit = true;
        return true;
    }
    // No display: fall back to the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        bVideoInit = true;
        return true;
    }
    strError = SDL_GetError();
    return false;
}

bool cGameWindow::sImpl::CreateRenderer()
{
    ReadBackShown();
    Unlend();
    if (pSpare)
        SDL_DestroyTexture(pSpare), pSpare = nullptr;
    if (pTexture)
        SDL_DestroyTexture(pTexture), pTexture = nullptr;
    if (pRenderer)
        SDL_DestroyRenderer(pRenderer), pRenderer = nullptr;
    uint32_t flags = bVSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    pRenderer = SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!pRenderer)
        pRenderer = SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!pRenderer) {
        strError = SDL_GetError();
        return false;
    }
    // A GL renderer uploads a texture of another byte order through a
    // conversion of every pixel, which costs about as much as the rest of
    // the present.
    SDL_RendererInfo info{};
    bRedLow = SDL_GetRendererInfo(pRenderer, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0;
    const uint32_t format = bRedLow ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    // Point sampling keeps the pixels sharp when the frame is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(pRenderer, nWidth, nHeight);
    pTexture = SDL_CreateTexture(pRenderer, format, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
    if (!pTexture) {
        strError = SDL_GetError();
        return false;
    }
    // The frame replaces what was shown: the alpha byte is ignored, and no
    // clear is needed where the frame covers the whole output.
    SDL_SetTextureBlendMode(pTexture, SDL_BLENDMODE_NONE);
    // Without a second texture the game thread's frames go through vPending.
    pSpare = SDL_CreateTexture(pRenderer, format, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
    if (pSpare)
        SDL_SetTextureBlendMode(pSpare, SDL_BLENDMODE_NONE);
    Lend();
    return true;
}

void cGameWindow::sImpl::Lend()
{
    std::lock_guard<std::mutex> lock(mtx);
    if (pLentPixels || !pSpare)
        return;
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pSpare, nullptr, &dst, &pitch) != 0)
        return;
    pLentPixels = static_cast<uint32_t*>(dst);
    nLentPitch = pitch / 4;
    bLentFilled = false;
}

void cGameWindow::sImpl::Unlend()
{
    std::lock_guard<std::mutex> lock(mtx);
    if (!pLentPixels)
        return;
    if (bLentFilled) {
        vPending.resize(size_t(nWidth) * size_t(nHeight));
        for (int32_t y = 0; y < nHeight; ++y)
            CopyPixels(vPending.data() + size_t(y) * size_t(nWidth), pLentPixels + size_t(y) * size_t(nLentPitch),
                       nWidth, bRedLow);
        bPending = true;
    }
    pLentPixels = nullptr;
    bLentFilled = false;
    SDL_UnlockTexture(pSpare);
}

void cGameWindow::sImpl::Upload(const uint32_t* pixels)
{
    if (!pTexture)
        return;
    void* dst = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pTexture, nullptr, &dst, &pitch) == 0) {
        for (int32_t y = 0; y < nHeight; ++y)
            CopyPixels(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch)),
                       pixels + size_t(y) * size_t(nWidth), nWidth, bRedLow);
        SDL_UnlockTexture(pTexture);
    }
    Render();
}

bool cGameWindow::sImpl::WriteToTexture(const FrameWriter& write)
{
    void* dst = nullptr;
    int pitch = 0;
    if (!pTexture || SDL_LockTexture(pTexture, nullptr, &dst, &pitch) != 0)
        return false;
    write(static_cast<uint32_t*>(dst), pitch / 4, bRedLow);
    SDL_UnlockTexture(pTexture);
    Render();
    bShownInTexture = true;
    return true;
}

void cGameWindow::sImpl::Render()
{
    // Only a scaled frame leaves bars of the output to clear (full screen).
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(pRenderer, &ow, &oh) != 0 || ow != nWidth || oh != nHeight) {
        SDL_SetRenderDrawColor(pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pRenderer);
    }
    SDL_RenderCopy(pRenderer, pTexture, nullptr, nullptr);
    SDL_RenderPresent(pRenderer);
    ++nShown;
}

void cGameWindow::sImpl::ReadBackShown()
{
    if (!bShownInTexture)
        return;
    bShownInTexture = false;
    // The texture itself is written only; its picture is drawn into a
    // target of the frame's size and read from there.
    SDL_Texture* target =
        pRenderer ? SDL_CreateTexture(pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nWidth, nHeight)
                  : nullptr;
    bool ok = target && SDL_SetRenderTarget(pRenderer, target) == 0;
    if (ok) {
        vShown.resize(size_t(nWidth) * size_t(nHeight));
        ok = SDL_RenderCopy(pRenderer, pTexture, nullptr, nullptr) == 0
            && SDL_RenderReadPixels(pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, vShown.data(), nWidth * 4) == 0;
        SDL_SetRenderTarget(pRenderer, nullptr);
    }
    if (target)
        SDL_DestroyTexture(target);
    if (!ok)
        vShown.clear();
}

void cGameWindow::sImpl::Dump(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                              bool bPixelsRedLow)
{
    // A 24-bit file, the format every bitmap reader of ours takes, written by
    // our own writer: SDL's surface conversion and saving keep memory of
    // theirs that the process never gets back.
    cBmpImage img;
    img.Create(width, height, 24);
    if (img.m_vPixels.empty())
        return;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* src = pixels + size_t(y) * size_t(pitch);
        uint8_t* row = img.Row(y);
        for (int32_t x = 0; x < width; ++x, row += 3) {
            row[0] = uint8_t(src[x] >> (bPixelsRedLow ? 0 : 16));
            row[1] = uint8_t(src[x] >> 8);
            row[2] = uint8_t(src[x] >> (bPixelsRedLow ? 16 : 0));
        }
    }
    WriteBmpFile(strDumpPath, img);
}

cGameWindow::cGameWindow() : m_pImpl(std::make_unique<sImpl>())
{
    if (const char* hook = std::getenv("ZMB_DUMP_FRAME")) {
        const char* colon = std::strchr(hook, ':');
        if (colon && colon[1]) {
            m_pImpl->nDumpFrame = uint32_t(std::strtoul(hook, nullptr, 10));
            m_pImpl->strDumpPath = colon + 1;
        }
    }
}

cGameWindow::~cGameWindow() { Close(); }

bool cGameWindow::Open(const std::string& titleUtf8, int32_t width, int32_t height, bool bFullScreen, bool bVSync)
{
    Close();
    sImpl& m = *m_pImpl;
    if (!m.InitVideo())
        return false;
    m.uiThread = std::this_thread::get_id();
    m.nWidth = width;
    m.nHeight = height;
    m.bFullScreen = bFullScreen;
    m.bVSync = bVSync;
    uint32_t flags = bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    m.pWindow = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 flags);
    if (!m.pWindow) {
        m.strError = SDL_GetError();
        Close();
        return false;
    }
    if (!m.CreateRenderer()) {
        Close();
        return false;
    }
    return true;
}

void cGameWindow::Close()
{
    sImpl& m = *m_pImpl;
    m.ReadBackShown();
    m.Unlend();
    if (m.pSpare)
        SDL_DestroyTexture(m.pSpare), m.pSpare = nullptr;
    if (m.pTexture)
        SDL_DestroyTexture(m.pTexture), m.pTexture = nullptr;
    if (m.pRenderer)
        SDL_DestroyRenderer(m.pRenderer), m.pRenderer = nullptr;
    if (m.pWindow)
        SDL_DestroyWindow(m.pWindow), m.pWindow = nullptr;
    if (m.bVideoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m.bVideoInit = false;
        // Nothing else of SDL in use (the audio layer keeps its own):
        // release what SDL_Init left behind.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
}

bool cGameWindow::IsOpen() const { return m_pImpl->pWindow != nullptr; }

bool cGameWindow::SetMode(bool bFullScreen, bool bVSync)
{
    sImpl& m = *m_pImpl;
    if (!m.pWindow)
        return false;
    if (bFullScreen != m.bFullScreen) {
        if (SDL_SetWindowFullscreen(m.pWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            m.strError = SDL_GetError();
            return false;
        }
        if (!bFullScreen)
            SDL_SetWindowSize(m.pWindow, m.nWidth, m.nHeight);
        m.bFullScreen = bFullScreen;
    }
    if (bVSync != m.bVSync) {
        m.bVSync = bVSync;
        if (SDL_RenderSetVSync(m.pRenderer, bVSync ? 1 : 0) != 0)
            return m.CreateRenderer();
    }
    return true;
}

void cGameWindow::SetTitle(const std::string& titleUtf8)
{
    if (m_pImpl->pWindow)
        SDL_SetWindowTitle(m_pImpl->pWindow, titleUtf8.c_str());
}

bool cGameWindow::SetIcon(int iconID)
{
    std::vector<uint32_t> pixels;
    if (!m_pImpl->pWindow || !ProgramIconPixels(iconID, pixels))
        return false;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kProgramIconSize, kProgramIconSize, 32,
                                                           kProgramIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) {
        m_pImpl->strError = SDL_GetError();
        return false;
    }
    // The window keeps its own copy of the picture.
    SDL_SetWindowIcon(m_pImpl->pWindow, icon);
    SDL_FreeSurface(icon);
    return true;
}

void cGameWindow::ShowCursor(bool bShow)
{
    if (m_pImpl->bVideoInit)
        SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

void cGameWindow::SubmitFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch)
{
    // The window's size is fixed; a frame of another size is cut or padded
    // with black.
    const int32_t w = std::clamp(width, 0, m_pImpl->nWidth), h = std::clamp(height, 0, m_pImpl->nHeight);
    const int32_t fw = m_pImpl->nWidth, fh = m_pImpl->nHeight;
    SubmitFrame(fw, fh, [pixels, pitch, w, h, fw, fh](uint32_t* dst, int32_t dstPitch, bool bRedLow) {
        for (int32_t y = 0; y < fh; ++y) {
            uint32_t* row = dst + size_t(y) * size_t(dstPitch);
            int32_t n = y < h ? w : 0;
            if (n > 0)
                CopyPixels(row, pixels + size_t(y) * size_t(pitch), n, bRedLow);
            std::fill(row + n, row + fw, 0xFF000000u);
        }
    });
}

void cGameWindow::SubmitFrame(int32_t width, int32_t height, const FrameWriter& write)
{
    sImpl& m = *m_pImpl;
    if (width != m.nWidth || height != m.nHeight) {
        std::vector<uint32_t> frame(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
        if (!frame.empty())
            write(frame.data(), width, false);
        SubmitFrame(frame.data(), width, height, width);
        return;
    }
    const bool onUi = std::this_thread::get_id() == m.uiThread;
    std::unique_lock<std::mutex> lock(m.mtx);
    const uint32_t frame = ++m.nSubmitted;
    const bool dump = m.nDumpFrame != 0 && frame == m.nDumpFrame;
    if (m.pLentPixels) {
        // Straight into the texture not shown, from which the UI thread
        // shows it; a frame waiting in vPending or in that texture is older.
        // The UI thread's own frame is shown at once, and the two textures
        // trade places at each frame: the renderer may still be drawing
        // from the one it showed last, which a write would wait for.
        write(m.pLentPixels, m.nLentPitch, m.bRedLow);
        m.bLentFilled = true;
        m.bPending = false;
        if (dump)
            m.Dump(m.pLentPixels, m.nWidth, m.nHeight, m.nLentPitch, m.bRedLow);
        lock.unlock();
        if (onUi)
            ShowPendingFrame();
        return;
    }
    if (onUi && !dump && m.pWindow) {
        // Shown at once: a frame still waiting from another thread is older.
        m.bPending = false;
        m.bLentFilled = false;
        lock.unlock();
        if (m.WriteToTexture(write))
            return;
        lock.lock();
    }
    m.vPending.resize(size_t(m.nWidth) * size_t(m.nHeight));
    write(m.vPending.data(), m.nWidth, false);
    m.bPending = true;
    m.bLentFilled = false;
    if (dump)
        m.Dump(m.vPending.data(), m.nWidth, m.nHeight, m.nWidth, false);
    lock.unlock();
    if (onUi)
        ShowPendingFrame();
}

bool cGameWindow::ShowPendingFrame()
{
    sImpl& m = *m_pImpl;
    {
        std::unique_lock<std::mutex> lock(m.mtx);
        if (m.bLentFilled) {
            // The frame is in the lent texture: it is taken back and shown,
            // and the texture shown until now is lent in its place.
            m.pLentPixels = nullptr;
            m.bLentFilled = false;
            lock.unlock();
            SDL_UnlockTexture(m.pSpare);
            std::swap(m.pTexture, m.pSpare);
            m.Render();
            m.bShownInTexture = true;
            m.Lend();
            return true;
        }
        if (!m.bPending)
            return false;
        m.vShown.swap(m.vPending);
        m.bPending = false;
    }
    m.bShownInTexture = false;
    if (m.pWindow)
        m.Upload(m.vShown.data());
    return true;
}

bool cGameWindow::CopyShownFrame(std::vector<uint32_t>& out) const
{
    m_pImpl->ReadBackShown();
    if (m_pImpl->vShown.empty())
        return false;
    out = m_pImpl->vShown;
    return true;
}

void cGameWindow::ShowOverlay(const uint32_t* pixels)
{
    if (m_pImpl->pWindow) {
        m_pImpl->ReadBackShown();
        m_pImpl->Upload(pixels);
    }
}

void cGameWindow::sImpl::FrameToWindow(int32_t& x, int32_t& y) const
{
    int ww = nWidth, wh = nHeight;
    if (pWindow)
        SDL_GetWindowSize(pWindow, &ww, &wh);
    if (nWidth <= 0 || nHeight <= 0 || ww <= 0 || wh <= 0)
        return;
    // The logical size keeps the aspect: the scale of the tighter side.
    double scale = std::min(double(ww) / nWidth, double(wh) / nHeight);
    double ox = (ww - nWidth * scale) / 2, oy = (wh - nHeight * scale) / 2;
    x = int32_t(ox + x * scale);
    y = int32_t(oy + y * scale);
}

void cGameWindow::WarpMouse(int32_t x, int32_t y)
{
    if (!m_pImpl->pWindow)
        return;
    m_pImpl->FrameToWindow(x, y);
    SDL_WarpMouseInWindow(m_pImpl->pWindow, x, y);
}

void cGameWindow::SetTextInputRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t x2 = x + w, y2 = y + h;
    m_pImpl->FrameToWindow(x, y);
    m_pImpl->FrameToWindow(x2, y2);
    SDL_Rect rc{x, y, x2 - x, y2 - y};
    SDL_SetTextInputRect(&rc);
}

bool cGameWindow::ReadShownFrame(std::vector<uint32_t>& pixels, int32_t& w, int32_t& h)
{
    sImpl& m = *m_pImpl;
    if (!m.pRenderer || !m.pTexture || m.nShown == 0)
        return false;
    SDL_SetRenderDrawColor(m.pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(m.pRenderer);
    SDL_RenderCopy(m.pRenderer, m.pTexture, nullptr, nullptr);
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(m.pRenderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return false;
    // The logical size would scale the read rectangle; read the whole output.
    SDL_RenderSetLogicalSize(m.pRenderer, 0, 0);
    SDL_RenderSetViewport(m.pRenderer, nullptr);
    pixels.assign(size_t(ow) * size_t(oh), 0);
    int r = SDL_RenderReadPixels(m.pRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), ow * 4);
    SDL_RenderSetLogicalSize(m.pRenderer, m.nWidth, m.nHeight);
    SDL_RenderPresent(m.pRenderer);
    if (r != 0)
        return false;
    w = ow;
    h = oh;
    return true;
}

int32_t cGameWindow::Width() const { return m_pImpl->nWidth; }
int32_t cGameWindow::Height() const { return m_pImpl->nHeight; }
bool cGameWindow::IsFullScreen() const { return m_pImpl->bFullScreen; }
bool cGameWindow::IsVSync() const { return m_pImpl->bVSync; }

uint32_t cGameWindow::FramesSubmitted() const
{
    std::lock_guard<std::mutex> lock(m_pImpl->mtx);
    return m_pImpl->nSubmitted;
}

std::string cGameWindow::VideoDriver() const
{
    const char* name = m_pImpl->bVideoInit ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

std::string cGameWindow::LastError() const { return m_pImpl->strError; }
