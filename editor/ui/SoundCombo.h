// The sound previews of the editor's pages: a page plays the sound its
// combo box chooses.
#pragma once

#include "common/NativeWnd.h"
#include "common/SoundPreview.h"
#include "common/Vector.h"
#include "editor/ui/Controls.h"
#include "data/EdDatabaseRecords.h"

// The editor's preview player (opened at start-up with one wave slot).
extern MCISOUND SoundPreview;

// Plays the file of sound record index through slot 0 of player, owner
// told when a MIDI file ends. Returns 1 when it plays (or the player is
// switched off); 0 without a sound for index 0 ("none") or an index past
// the table, and 0 after the error box "読み込み失敗！" when the file cannot
// be played.
int PlaySoundRecord(HWND owner, int index, MCISOUND& player, const cVector<cEdSound>& sounds);
// The same through SoundPreview and the project's sound table.
int PlayProjectSound(HWND owner, int index);

// Previews the sound whose index combo box id of the page's combo groups
// holds; 0 after ReportUnknownCtrl when the page has no such combo box.
template <class G>
int PlayComboSound(HWND owner, cVector<G>& combos, int id)
{
    for (auto& g : combos)
        if (g.m_Ctrl.m_nID == (id & 0xFFFF))
            return PlayProjectSound(owner, static_cast<int>(g.m_Ctrl.GetData()));
    ReportUnknownCtrl(id);
    return 0;
}
