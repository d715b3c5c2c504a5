/*
 * Plays frame sequences with a sequence, frame and tick counter that the methods share. Loading
 * data or a table zeroes all three; Next then advances them and follows control codes as it meets
 * them. An unforced switch first looks at the current frame's mark, but only if sequences are
 * loaded, since an empty player has no current frame.
 */
#include "common/AnimePlayer.h"

void cAnimePlayer::SetData(const cVector<cSequence>& sequences)
{
    m_vSequences = sequences;
    m_nSequence = 0;
    m_nFrame = 0;
    m_nTick = 0;
}

void cAnimePlayer::ShareData(const cLazyVector<cSequence>& sequences)
{
    m_vSequences.ShareFrom(sequences);
    m_nSequence = 0;
    m_nFrame = 0;
    m_nTick = 0;
}

void cAnimePlayer::Reset()
{
    m_vSequences.clear();
    m_nSequence = 0;
    m_nFrame = 0;
    m_nTick = 0;
}

// Restarts even the sequence already running, unlike ChangeSequence.
bool cAnimePlayer::SetSequence(int n, bool force)
{
    if (!force && !m_vSequences.empty() && Current().bNoBreak)
        return false;
    m_nFrame = 0;
    m_nSequence = n;
    m_nTick = 0;
    return true;
}

// With frames (5, 3 ticks), (6, 2 ticks) and a loop code, five calls return 5, 5, 6, 6, 5. One
// control code is followed per call, so a jump onto another code returns that code as the value.
int cAnimePlayer::Next()
{
    if (m_vSequences.empty())
        return 0;
    if (++m_nTick >= Current().nDuration) {
        m_nTick = 0;
        ++m_nFrame;
        const ANIMEFRAME& f = Current();
        if (f.nValue == ANIME_JUMP)
            SetSequence(f.nDuration, true);
        else if (f.nValue == ANIME_LOOP)
            m_nFrame = 0;
        else if (f.nValue == ANIME_HOLD)
            m_nFrame = m_nFrame - 1;
    }
    return Current().nValue;
}

int cAnimePlayer::GetValue()
{
    if (m_vSequences.empty())
        return 0;
    return Current().nValue;
}

void cAnimePlayer::SetTable(const ANIMETABLEFRAME* const* lpTable)
{
    if (!lpTable)
        return;
    Reset();
    size_t n = 0;
    while (lpTable[n])
        ++n;
    cVector<cSequence>& sequences = m_vSequences.Edit();
    sequences.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const ANIMETABLEFRAME* frames = lpTable[j];
        size_t count = 1;
        while (frames[count - 1].nValue >= 0)
            ++count;
        cSequence& seq = sequences[j];
        seq.resize(count);
        for (size_t k = 0; k < count; ++k)
            seq[k] = ANIMEFRAME{frames[k].nValue, frames[k].nDuration, frames[k].bNoBreak};
    }
}

int cAnimePlayer::ChangeSequence(int nSequence, bool bForce)
{
    if (nSequence == m_nSequence)
        return 1;
    if (!bForce && !m_vSequences.empty() && Current().bNoBreak)
        return 0;
    m_nSequence = nSequence;
    m_nFrame = 0;
    m_nTick = 0;
    return 1;
}
