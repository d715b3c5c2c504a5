/*
 * Declares a layer's stored members in file order for a given version and sets the defaults of a
 * new layer.
 */
#include "data/EdBackLayer.h"

void cEdBackLayer::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 62)
        RegisterInt(&m_bShowFirst, 1);
    RegisterInt(&m_bUseColor, 1);
    RegisterInt(&m_nColor, 1);
    RegisterInt(&m_bFront, 1);
    if (version >= 61) {
        RegisterDouble(&m_dScrollX, 1);
        RegisterDouble(&m_dScrollY, 1);
        RegisterInt(&m_bAutoScrollX, 1);
        RegisterInt(&m_bAutoScrollY, 1);
    }
    if (version >= 62) {
        RegisterDouble(&m_dOffsetX, 1);
        RegisterDouble(&m_dOffsetY, 1);
    } else {
        // Files below version 62 hold two ints here; reading them into a dummy keeps the file name
        // behind them in step.
        RegisterInt(&g_nDummy, 1);
        RegisterInt(&g_nDummy, 1);
    }
    RegisterString(&m_strFile);
}

void cEdBackLayer::Init()
{
    cSerializable::Init();
    m_bShowFirst = 1;
    m_nColor = 16;
    m_dScrollX = 0.1;
    m_dScrollY = 0.1;
}
