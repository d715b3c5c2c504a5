// A bare SDL present beside the game's own, for the benchmarks that
// measure a frame against it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A bare SDL present of one 640 x 480 frame on this machine and driver: the
// frame copied into a streaming texture, copied to the target and presented.
// Its window is shown, as the game's is (a display presents a hidden window
// for less), at the display's left edge: on a display at least 1920 pixels
// wide it stays clear of the game's centred window.
class cBarePresent {
public:
    cBarePresent()
    {
        m_pWindow = SDL_CreateWindow("bare", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
        m_pRenderer = m_pWindow ? SDL_CreateRenderer(m_pWindow, -1, 0) : nullptr;
        m_pTexture = m_pRenderer ? SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                     SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                 : nullptr;
        // An opaque frame: nothing to blend with what was there.
        if (m_pTexture)
            SDL_SetTextureBlendMode(m_pTexture, SDL_BLENDMODE_NONE);
    }
    ~cBarePresent()
    {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        if (m_pRenderer)
            SDL_DestroyRenderer(m_pRenderer);
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
    }
    bool Ok() const { return m_pTexture != nullptr; }
    void Present()
    {
        void* dst = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_pTexture, nullptr, &dst, &pitch) == 0) {
            for (int y = 0; y < 480; ++y)
                std::memcpy(static_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch), &m_vFrame[size_t(y) * 640],
                            640 * 4);
            SDL_UnlockTexture(m_pTexture);
        }
        SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr);
        SDL_RenderPresent(m_pRenderer);
    }

private:
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
    std::vector<uint32_t> m_vFrame = std::vector<uint32_t>(640 * 480, 0xFF336699u);
};
