// The executors of the command kinds and their set-ups, indexed by kind
// (0..36). A flow's command runs its kind's executor once per sub-step;
// the set-up runs once when the flow's records are built. Kinds 0 and 1
// ("ウエイト") have neither: they only last their time.
#pragma once

class cChara;
class cCommandRun;

constexpr int kCommandKinds = 37;

using CmdExecutor = int (*)(cChara* chara, cCommandRun* command);
// mirrored: the character was placed facing right.
using CmdSetup = void (*)(cCommandRun* command, cChara* chara, int mirrored);

extern CmdExecutor g_CmdExecutor[kCommandKinds];
extern CmdSetup g_CmdSetup[kCommandKinds];

// The entries of a kind; null for a kind without one and for a kind
// outside 0..36 (a damaged file), which then executes nothing.
CmdExecutor CommandExecutor(int kind);
CmdSetup CommandSetup(int kind);

int CmdLineMove(cChara*, cCommandRun*);
int CmdTurnMove(cChara*, cCommandRun*);
int CmdCircleMove(cChara*, cCommandRun*);
int CmdChargeMove(cChara*, cCommandRun*);
int CmdHomingMove(cChara*, cCommandRun*);
int CmdAvoidMove(cChara*, cCommandRun*);
int CmdMoveDisable(cChara*, cCommandRun*);
int CmdDirection(cChara*, cCommandRun*);
int CmdJump(cChara*, cCommandRun*);
int CmdShot(cChara*, cCommandRun*);
int CmdSword(cChara*, cCommandRun*);
int CmdBlockSummon(cChara*, cCommandRun*);
int CmdCharaSummon(cChara*, cCommandRun*);
int CmdItemSummon(cChara*, cCommandRun*);
int CmdFlow(cChara*, cCommandRun*);
int CmdStageClear(cChara*, cCommandRun*);
int CmdGameWait(cChara*, cCommandRun*);
int CmdMessage(cChara*, cCommandRun*);
int CmdWarp(cChara*, cCommandRun*);
int CmdTarget(cChara*, cCommandRun*);
int CmdStatus(cChara*, cCommandRun*);
int CmdStatus2(cChara*, cCommandRun*);
int CmdGetItem(cChara*, cCommandRun*);
int CmdGraphic(cChara*, cCommandRun*);
int CmdAnimeSet(cChara*, cCommandRun*);
int CmdAnime(cChara*, cCommandRun*);
int CmdEffect(cChara*, cCommandRun*);
int CmdCharaEffect(cChara*, cCommandRun*);
int CmdScrEffect(cChara*, cCommandRun*);
int CmdPicture(cChara*, cCommandRun*);
int CmdScreenColor(cChara*, cCommandRun*);
int CmdBackground(cChara*, cCommandRun*);
int CmdSound(cChara*, cCommandRun*);
int CmdBgm(cChara*, cCommandRun*);
int CmdCode(cChara*, cCommandRun*);

void CmdSetupLineMove(cCommandRun*, cChara*, int);
void CmdSetupTiming(cCommandRun*, cChara*, int);
void CmdSetupCircleMove(cCommandRun*, cChara*, int);
void CmdSetupChargeMove(cCommandRun*, cChara*, int);
void CmdSetupHomingMove(cCommandRun*, cChara*, int);
void CmdSetupJump(cCommandRun*, cChara*, int);
