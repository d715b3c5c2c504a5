// The play rules whose work is not built yet: each does nothing and gives
// the result of "nothing happened". Until the spawning rules place them,
// the stage has no computer characters and no items.
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

int cScenePlay::TakeItem(cItem& /*item*/, cPlayer& /*player*/) { return 0; }
int cScenePlay::TouchItems(cPlayer& /*player*/) { return 0; }
int cScenePlay::GiveBlockItem(cBlockCell& /*cell*/, cPlayer& /*player*/) { return 0; }

// A computer character's death: its own rules (death effect and display,
// the stage end it may bring) join with the characters' rules.
int cScenePlay::HandleDeath(cChara& chara, cList<cComChara>& /*list*/) { return chara.Die(); }

void cScenePlay::EndStage() {}
int cScenePlay::ChangeStage() { return kSceneTitle; }
void cScenePlay::RegisterRanking() {}
int cScenePlay::CheckPlayerDeath() { return 0; }
int cScenePlay::StepPlayer(cChara& /*chara*/, cList<cComChara>& /*list*/) { return 0; }
int cScenePlay::StepCharas(cList<cComChara>& /*list*/) { return 0; }
