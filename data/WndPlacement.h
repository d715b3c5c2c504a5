// Position, size and visibility of one editor window, kept in EditConfig.
//
// A window stores its rectangle with Set when it is destroyed and takes it
// back from a placement whose valid flag is set when it is created again.
// Load clamps the stored left and top into the screen, so a window saved on
// a larger or second screen reappears on this one, and the width and height
// into 0..the screen's size (0..kMaxPlacedExtent at most), so no stored size
// makes a window larger than can be shown.
//
// The screen size comes from the UI layer through SetWndScreenSizeProvider
// (the editor installs one once Qt runs); without a provider only the lower
// bound 0 is applied.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <functional>

struct cScreenSize {
    int32_t nWidth = 0;  // pixels of the full-screen client area
    int32_t nHeight = 0;
};

// Installs the function that reports the screen size (null removes it).
// Returns the previous provider.
std::function<cScreenSize()> SetWndScreenSizeProvider(std::function<cScreenSize()> provider);

// The widest and tallest window a placement gives (pixels).
constexpr int32_t kMaxPlacedExtent = 16384;

struct cPlacedRect {
    int32_t nX = 0, nY = 0, nWidth = 0, nHeight = 0;
};

class cWndPlacement : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cWndPlacement() { Init(); }

    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;

    void Init();
    // Stores the rectangle (pixels) and marks the placement valid; the
    // visibility flag is left as it is.
    void Set(int x, int y, int width, int height);
    // The stored rectangle once Set has stored one; until then the window's
    // own default.
    cPlacedRect PlacedRect(const cPlacedRect& windowDefault) const
    {
        return m_bValid ? cPlacedRect{m_nX, m_nY, m_nWidth, m_nHeight} : windowDefault;
    }
    // x into 0..width and y into 0..height of the screen; the size into
    // 0..the screen's size.
    void ClampToScreen(const cScreenSize& screen);
    // With the installed provider's size; without one the corner gets only
    // its lower bound and the size 0..kMaxPlacedExtent.
    void ClampToScreen();

    bool operator==(const cWndPlacement& other) const { return EqualRecord(other); }

    int32_t m_bValid = 0;   // 1 once Set stored a rectangle
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_bVisible = 1; // the window is shown

private:
    void ClampSize(int32_t maxWidth, int32_t maxHeight);
};
