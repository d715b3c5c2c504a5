#include "common/CursorStack.h"

void cCursorStack::Point()
{
    long long n = static_cast<long long>(m_vPos.size());
    m_lpCur = &m_vPos[n - 1];
    m_lpPrev = n >= 2 ? &m_vPos[n - 2] : nullptr;
}

void cCursorStack::Reset()
{
    m_vPos.clear();
    m_vPos.push_back(CURSORPOS{});
    Point();
}

void cCursorStack::Push(int mode)
{
    CURSORPOS entry{};
    if (mode == 1 && !m_vPos.empty())
        entry = m_vPos.back();
    m_vPos.push_back(entry);
    Point();
}

void cCursorStack::Pop(int mode)
{
    if (m_vPos.size() < 2)
        return;
    CURSORPOS removed = m_vPos.back();
    m_vPos.pop_back();
    if (mode == 0)
        m_vPos.back() = CURSORPOS{};
    else if (mode == 2)
        m_vPos.back() = removed;
    Point();
}
