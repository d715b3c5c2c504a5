// One scroll axis of the play scene: where the view is, the range it may
// show, the stage area without its margins and the cell geometry of the
// axis.
#pragma once

#include <cstdint>

class cScrollAxis {
public:
    // Keeps the view inside [scroll minimum, scroll maximum); m_bAtEdge
    // tells whether it had to be held.
    void Clamp();
    // One sub-step of auto-scroll, then Clamp.
    void Step();
    // n: tenths of a pixel per frame.
    void SetAutoScroll(int on, int n);
    // first, last: stage cells (columns or rows) the view may show, each
    // used only when its switch is on.
    void SetRange(int first, int last, int useFirst, int useLast);
    // The auto-scroll speed that objects drift by: 0 when the axis does
    // not scroll or is held at an edge.
    double Drift() const { return m_bAutoScroll && !m_bAtEdge ? m_dAutoSpeed : 0.0; }
    // The largest scroll position: the far end of the range less the screen.
    int32_t LargestPos() const { return m_nScrollMax - m_nScreenSize; }

    double m_dPos = 0.0;     // stage pixel at the screen's left or top edge
    int32_t m_bAtEdge = 0;
    int32_t m_nScreenSize = 0; // 640 or 480
    int32_t m_nScrollMin = 0, m_nScrollMax = 0;
    int32_t m_nStageMin = 0, m_nStageMax = 0; // the stage without margins
    int32_t m_nAxis = 0;       // 0 horizontal, 1 vertical
    int32_t m_nMargin = 0;     // cells
    int32_t m_nFieldSize = 0;  // stage pixels + 640
    int32_t m_nCellCount = 0;
    int32_t m_nPitch = 0;      // cells per block-map row (horizontal axis)
    int32_t m_nShift = 0;      // log2 of the pitch
    double m_dAutoSpeed = 0.0; // pixels per sub-step
    int32_t m_bAutoScroll = 0;
};
