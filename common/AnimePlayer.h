// Steps through numbered frame sequences, one tick per call, and yields the
// value of the current frame (a cell or picture number).
//
// The frame after the current one may hold a control code in its value:
// -1 stays on the frame before it (shown again for its duration, for ever),
// -2 loops to frame 0, -3 switches to the sequence named by its duration
// field. A frame marked uninterruptible refuses an unforced SetSequence.
// Element access is checked (cVector): a bad sequence or frame index logs,
// asks the program to close and yields element 0.
#pragma once

#include "common/LazyVector.h"
#include "common/Vector.h"

#include <cstdint>

struct ANIMEFRAME {
    int nValue = 0;    // displayable value, or a control code below
    int nDuration = 0; // ticks; for ANIME_JUMP the target sequence
    int bNoBreak = 0;  // uninterruptible
    friend bool operator==(const ANIMEFRAME&, const ANIMEFRAME&) = default;
};

// One entry of a built-in animation table (the form game objects keep
// their animations in).
struct ANIMETABLEFRAME {
    int32_t nValue;
    int32_t nDuration;
    uint8_t bNoBreak;
};

constexpr int ANIME_HOLD = -1;
constexpr int ANIME_LOOP = -2;
constexpr int ANIME_JUMP = -3;

class cAnimePlayer {
public:
    using cSequence = cVector<ANIMEFRAME>;

    void SetData(const cVector<cSequence>& sequences);
    // The same with sequences read in place with their other holders (the
    // players of many objects of one animation set keep one copy).
    void ShareData(const cLazyVector<cSequence>& sequences);
    bool SetSequence(int n, bool force);
    // Sequences from a built-in table: pointers to frame arrays, ended by a
    // null pointer; each array ends with (and keeps) its first entry whose
    // value is negative. A null table changes nothing; any other starts
    // again at sequence 0, frame 0.
    void SetTable(const ANIMETABLEFRAME* const* lpTable);
    // Switches to another sequence from its frame 0 (1), or refuses while
    // the current frame is uninterruptible and bForce is not set (0). The
    // current sequence itself is kept running as it is (1).
    int ChangeSequence(int nSequence, bool bForce);
    int Next();
    int GetValue();
    // Empties the sequences and zeroes sequence, frame and tick.
    void Reset();
    // Counts n ticks of the current frame at once (a cut start).
    void SkipTicks(int n) { m_nTick += n; }

    int GetSequence() const { return m_nSequence; }
    int GetFrame() const { return m_nFrame; }
    int GetTick() const { return m_nTick; }
    bool IsEmpty() const { return m_vSequences.empty(); }

protected:
    const ANIMEFRAME& Current() const { return m_vSequences.Get()[m_nSequence][m_nFrame]; }

    cLazyVector<cSequence> m_vSequences;
    int m_nSequence = 0;
    int m_nFrame = 0;
    int m_nTick = 0;
};
