/*
 * Keeps a window's rectangle in a versioned record and pulls it back into the current screen after
 * a load. Load reads the registered members and then clamps them against the size reported by one
 * provider shared by all placements, which a mutex guards. Without a provider only the fixed
 * limits apply.
 */
#include "data/WndPlacement.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

std::mutex g_ScreenLock;
std::function<cScreenSize()> g_ScreenProvider; // guarded by g_ScreenLock

} // namespace

std::function<cScreenSize()> SetWndScreenSizeProvider(std::function<cScreenSize()> provider)
{
    std::lock_guard<std::mutex> lock(g_ScreenLock);
    return std::exchange(g_ScreenProvider, std::move(provider));
}

void cWndPlacement::RegisterMembers(int version)
{
    ClearMembers();
    // A version 100 record has five integers: the valid flag and the rectangle, but no visibility.
    if (version >= 72)
        RegisterInt(&m_bValid, 1);
    RegisterInt(&m_nX, 1);
    RegisterInt(&m_nY, 1);
    RegisterInt(&m_nWidth, 1);
    RegisterInt(&m_nHeight, 1);
    if (version >= 122)
        RegisterInt(&m_bVisible, 1);
}

void cWndPlacement::Init()
{
    cSerializable::Init();
    m_bVisible = 1;
}

void cWndPlacement::Load(FILE* fp)
{
    cSerializable::Load(fp);
    ClampToScreen();
}

void cWndPlacement::Set(int x, int y, int width, int height)
{
    m_bValid = 1;
    m_nX = x;
    m_nY = y;
    m_nWidth = width;
    m_nHeight = height;
}

void cWndPlacement::ClampSize(int32_t maxWidth, int32_t maxHeight)
{
    // std::clamp needs an upper bound of at least 0, and both callers pass a positive one. With a
    // maximum of 1920, a stored 2500 becomes 1920 and -5 becomes 0.
    m_nWidth = std::clamp(m_nWidth, 0, std::min(maxWidth, kMaxPlacedExtent));
    m_nHeight = std::clamp(m_nHeight, 0, std::min(maxHeight, kMaxPlacedExtent));
}

void cWndPlacement::ClampToScreen(const cScreenSize& screen)
{
    m_nX = std::clamp(m_nX, 0, std::max(0, screen.nWidth));
    m_nY = std::clamp(m_nY, 0, std::max(0, screen.nHeight));
    // A screen that reports no size bounds nothing but the hard limit.
    ClampSize(screen.nWidth > 0 ? screen.nWidth : kMaxPlacedExtent,
              screen.nHeight > 0 ? screen.nHeight : kMaxPlacedExtent);
}

void cWndPlacement::ClampToScreen()
{
    std::function<cScreenSize()> provider;
    {
        // The provider is copied under the lock but called after its release, so one that calls
        // SetWndScreenSizeProvider itself cannot deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_ScreenLock);
        provider = g_ScreenProvider;
    }
    if (provider) {
        ClampToScreen(provider());
        return;
    }
    m_nX = std::max(m_nX, 0);
    m_nY = std::max(m_nY, 0);
    ClampSize(kMaxPlacedExtent, kMaxPlacedExtent);
}
