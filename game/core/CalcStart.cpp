// Start offsets of placed characters, their clones and shots (dots).
#include "data/EdChara.h"
#include "data/EdShot.h"

namespace {

// clone x clone offset + offset, mirrored for a right-facing user when the
// record mirrors that axis.
double StartOffset(int clone, int faceRight, int16_t offset, int16_t cloneOffset, int8_t mirror)
{
    double v = static_cast<double>(clone) * cloneOffset + offset;
    return faceRight == 1 && mirror ? -v : v;
}

} // namespace

double cEdChara::CalcStartX(int clone, int faceRight) const
{
    return StartOffset(clone, faceRight, m_nOffsetX, m_nOffsetXClone, m_bMirrorX);
}

double cEdChara::CalcStartY(int clone, int faceRight) const
{
    return StartOffset(clone, faceRight, m_nOffsetY, m_nOffsetYClone, m_bMirrorY);
}

double cEdShot::CalcStartX(int clone, int faceRight) const
{
    return StartOffset(clone, faceRight, m_nOffsetX, m_nOffsetXClone, m_bMirrorX);
}

double cEdShot::CalcStartY(int clone, int faceRight) const
{
    return StartOffset(clone, faceRight, m_nOffsetY, m_nOffsetYClone, m_bMirrorY);
}
