// Mouse position and button edges of a window's usable area.
//
// The press-edge latches and the previous-down values behind the release
// edges are shared by every window of the process (one UI thread): a press
// seen by one window is not a new press for another.
#pragma once

class cMouseState {
public:
    int m_nX = 0; // usable-area pixels
    int m_nY = 0;
    int m_nMask = 7;
    int m_bLDown = 0;
    int m_bRDown = 0;
    int m_bLPress = 0;
    int m_bRPress = 0;
    int m_bLRelease = 0;
    int m_bRRelease = 0;

    // Mask bit 1: read the buttons; bit 2: press edges; bit 4: release edges.
    int Update(int mask);

    // Tests only: forgets the process-wide latches.
    static void ResetLatches();
};
