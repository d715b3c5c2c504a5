// The second status command, the item acquisition, the graphic change, the
// basic animation set and the command animation.
#include "game/objects/CommandBodies.h"

#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameLog.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/CommandRun.h"
#include "game/objects/CommandTable.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

namespace {

enum : int { kSubjectSelf = 0, kSubjectTarget = 1, kSubjectSystem = 2 };
enum : int { kVanish = 0, kTransparent, kFixedFacing, kFlight, kInvincible, kGiant, kScrollSync };

// The tag of an animation that no flow started (an item's command).
constexpr int kNoFlowSerial = -1;

// Writes the scroll type to the stage record and hands it to the axis together with the stage's
// own auto-scroll value, so record and axis agree. Item 0 is horizontal, item 1 vertical, and any
// other item changes nothing.
void SetSystemStatus2(int item, int value)
{
    cScenePlay& scene = PlayScene();
    if (item == 0) {
        g_PlayStage.m_nScrollTypeX = value;
        scene.m_AxisX.SetAutoScroll(value, g_PlayStage.m_nAutoScrollX);
    } else if (item == 1) {
        g_PlayStage.m_nScrollTypeY = value;
        scene.m_AxisY.SetAutoScroll(value, g_PlayStage.m_nAutoScrollY);
    }
}

// The changed character is s; actor, the one that executes the command, serves only to tell
// whether the two are the same. An item without a case leaves everything as it was.
void SetCharaStatus2(cChara& actor, cChara& s, int item, int value)
{
    cEdChara& d = s.m_Data;
    switch (item) {
    case kVanish:
        // A computer character gets an end request, while the player is ended by having no HP
        // left.
        if (s.IsComputer())
            s.m_bEndRequest = 1;
        else
            s.m_nHp = 0;
        // A character that ends itself asks for no death check here; only a change to another
        // character does.
        if (&s != &actor)
            PlayScene().m_bCheckDeath = 1;
        break;
    case kTransparent: d.m_nTransparent = static_cast<int8_t>(value); break;
    case kFixedFacing: d.m_bFixedFacing = static_cast<int8_t>(value); break;
    case kFlight:
        // Flight is the player's alone.
        if (!s.IsComputer() && !Player.empty())
            Player[0].SetFlight(value, 1);
        break;
    case kInvincible: d.m_nInvincible = static_cast<int8_t>(value); break;
    case kGiant:
        // SetScale takes the new scale and the old one, so it must run before m_nGiant is
        // overwritten. From 1 to 3 it gets (3, 1), and only then does the record hold 3. The hit
        // box view is rebuilt last, when the new scale is in place.
        s.SetScale(value, d.m_nGiant);
        d.m_nGiant = static_cast<int8_t>(value);
        if (!s.IsComputer() && !Player.empty())
            Player[0].BuildHitBoxView();
        break;
    case kScrollSync:
        // The setting has two holders, the character's data record and the character itself, and
        // both must change together.
        d.m_bScrollSync = static_cast<int8_t>(value);
        s.m_bScrollSync = value;
        break;
    default: break;
    }
}

} // namespace

// --- Status 2 ------------------------------------------------------------------------

int DoStatus2(cChara* chara, const cEdCommand& command)
{
    const int subject = CmdParam(command, 0), item = CmdParam(command, 1), value = CmdParam(command, 2);
    // Handled before the null test below, so a change to the game works without an executing
    // character.
    if (subject == kSubjectSystem) {
        SetSystemStatus2(item, value);
        return 0;
    }
    if (!chara)
        return 0;
    // Any subject other than the target falls back to the executing character. A null target skips
    // the change.
    cChara* s = subject == kSubjectTarget ? chara->m_lpTarget : chara;
    if (s)
        SetCharaStatus2(*chara, *s, item, value);
    return 0;
}

// The table form of the command: a run without a command does nothing, and the return value is 0
// in either case.
int CmdStatus2(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoStatus2(chara, *command->m_lpCommand);
    return 0;
}

// --- Item acquisition ------------------------------------------------------------------

int DoGetItem(cChara* /*chara*/, const cEdCommand& command)
{
    // The item goes to Player[0] whichever character executes the command, so without a player
    // there is nothing to do.
    if (Player.empty())
        return 0;
    // Parameter 0 picks the palette: 0 the common one, any other value the stage's. Parameter 1 is
    // the index into it and is checked before use.
    const cVector<cEdItem>& items = CmdParam(command, 0) == 0 ? CommonPalette.m_Item : g_PlayStage.m_PltItem;
    const int number = CmdParam(command, 1);
    if (!items.InRange(number)) {
        ReportBadIndex("アイテムの取得のアイテム番号", number);
        return 0;
    }
    // Copied: the item's commands may change the palette it came from.
    const cVector<cEdCommand> commands = items[number].m_Effect;
    const int result = Player[0].RunItemCommands(commands);
    // This is how the outcome reaches the play scene: CmdGetItem drops the returned value.
    PlayScene().m_nStageEnd = result;
    return result;
}

int CmdGetItem(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoGetItem(chara, *command->m_lpCommand);
    return 0;
}

// --- Graphic and animations --------------------------------------------------------------

int DoGraphic(cChara* chara, const cEdCommand& command)
{
    if (!chara)
        return 0;
    chara->m_Data.m_nGraphicSource = static_cast<int8_t>(CmdParam(command, 0));
    chara->m_Data.m_nGraphic = static_cast<int16_t>(CmdParam(command, 1));
    // The graphic number is kept twice, cut to 16 bits in the data record and in full in the
    // character's own field.
    chara->m_nGraphic = CmdParam(command, 1);
    chara->m_Data.m_nGraphicOffset = static_cast<int16_t>(CmdParam(command, 2));
    return 0;
}

int CmdGraphic(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoGraphic(chara, *command->m_lpCommand);
    return 0;
}

int DoAnimeSet(cChara* chara, const cEdCommand& command)
{
    if (chara)
        chara->SetAnimeSet(CmdParam(command, 0), 0);
    return 0;
}

int CmdAnimeSet(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoAnimeSet(chara, *command->m_lpCommand);
    return 0;
}

int DoAnime(cChara* chara, const cEdCommand& command)
{
    // The empty test must come first: the fallback to sequence 0 below relies on there being at
    // least one.
    if (!chara || g_AnimeSeq.empty())
        return 0;
    long long index = CmdParam(command, 0);
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // 12 sequences, 11 is the last good index; 12 is reported and sequence 0 plays instead.
    if (index < 0 || static_cast<size_t>(index) >= g_AnimeSeq.size()) {
        ReportAccessFailure('V', index, static_cast<long long>(g_AnimeSeq.size()), sizeof(cVector<ANIMEFRAME>));
        index = 0;
    }
    const cFlowRun* flow = PlayScene().m_lpCurFlow;
    RUNANIME r;
    // The player gets a list of just the chosen sequence, which is why SetSequence below asks for
    // 0 and not for index.
    r.anime.SetData(cVector<cAnimePlayer::cSequence>(1, g_AnimeSeq[static_cast<size_t>(index)]));
    // Tags the animation with the flow running now, or with -1 when there is none.
    r.nSerial = flow ? flow->m_nSerial : kNoFlowSerial;
    chara->m_lRunAnime.push_front(r);
    // Started on the list's element, as push_front stored a copy of r.
    chara->m_lRunAnime.front().anime.SetSequence(0, true);
    return 0;
}

int CmdAnime(cChara* chara, cCommandRun* command)
{
    if (command && command->m_lpCommand)
        DoAnime(chara, *command->m_lpCommand);
    return 0;
}
