/*
 * Lists the stored members of a vanish rule by data version and sets all eight values in one call.
 */
#include "data/EdVanishRule.h"

void cEdVanishRule::RegisterMembers(int version)
{
    ClearMembers();
    RegisterInt(&m_bLeft, 1);
    // Newer files hold eight integers, older ones five; the left switch stays first in both.
    if (version >= 125) {
        RegisterInt(&m_bRight, 1);
        RegisterInt(&m_bTop, 1);
        RegisterInt(&m_bBottom, 1);
    }
    RegisterInt(&m_nLeft, 1);
    RegisterInt(&m_nRight, 1);
    RegisterInt(&m_nTop, 1);
    RegisterInt(&m_nBottom, 1);
}

// Takes the values unchecked; the caller keeps the distances within 0..99.
void cEdVanishRule::Set(int left, int right, int top, int bottom, int distLeft, int distRight, int distTop,
                        int distBottom)
{
    m_bLeft = left;
    m_bRight = right;
    m_bTop = top;
    m_bBottom = bottom;
    m_nLeft = distLeft;
    m_nRight = distRight;
    m_nTop = distTop;
    m_nBottom = distBottom;
}
