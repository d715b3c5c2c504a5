#include "game/objects/ComChara.h"

#include <cmath>

void cComChara::OnScale(int factor)
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        if (m_Data.m_bBlock) {
            r->nOffX = r->nOffY = 0;
            r->nWidth = m_nWidth;
            r->nHeight = m_nHeight;
        } else {
            r->nOffX = factor * r->nBaseOffX;
            r->nOffY = factor * r->nBaseOffY;
            r->nWidth = factor * r->nBaseWidth;
            r->nHeight = factor * r->nBaseHeight;
        }
    }
}

void cComChara::UpdateHitRectX()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        r->rc.dLeft = std::trunc(m_dX) + r->nOffX;
        r->rc.dRight = r->rc.dLeft + r->nWidth - 1;
    }
}

void cComChara::UpdateHitRectY()
{
    for (HITRECT* r : {&m_HitChara, &m_HitShot}) {
        r->rc.dTop = std::trunc(m_dY) + r->nOffY;
        r->rc.dBottom = r->rc.dTop + r->nHeight - 1;
    }
}
