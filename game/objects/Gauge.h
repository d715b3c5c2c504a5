// The small HP or SP bar shown above a character for a while after a
// change; lengths in pixels of the 50-pixel bar.
#pragma once

#include <cstdint>

struct GAUGE {
    double m_dChange = 0.0;  // changed part: negative a loss, positive a gain
    double m_dShrink = 0.0;  // per frame
    int32_t m_nFrames = 0;   // frames left visible; 0 hidden
    int32_t m_nFill = 0;     // 0..50
};
