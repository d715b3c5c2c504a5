#include "editor/ui/SoundCombo.h"

#include "common/MessageBox.h"
#include "data/EdDatabase.h"

int PlaySoundRecord(HWND owner, int index, MCISOUND& player, const cVector<cEdSound>& sounds)
{
    if (index <= 0 || index >= static_cast<int>(sounds.size()))
        return 0;
    // The path goes to the player as a file name, never into a command.
    if (!PlayMCISoundFile(owner, player, 0, sounds[index].m_strPath, 0)) {
        ErrorBoxF("読み込み失敗！");
        return 0;
    }
    return 1;
}

int PlayProjectSound(HWND owner, int index)
{
    return PlaySoundRecord(owner, index, SoundPreview, Database.m_Sound);
}
