// The one-line summaries of commands that every command list shows: when
// the command runs, which command it is, and its main parameters, as in
// "10 ◆ 直線移動 ◆ 前 時10 速20" or "P-? ◆ ジャンプ ◆ 高さ4～7".
//
// A line is a time part, " ◆" and the command's name, " ◆", then the
// parameter part. The time part is the execution time or a number the
// command implies (a game wait's length, the sum of an effect's frames),
// an estimate of a move's run time ("6.7?"), or a fixed mark
// ("?", "P-∞"); "P-" in front marks a command that runs in parallel.
// Times are in 1/10 s.
//
// The functions only read: the command, the database, the palettes, the
// open stage's and the project's variable names. Every value comes from a
// file and may be anything: an index outside a name list, a table or a
// palette prints an empty name, a missing parameter reads 0, a missing
// move or shot record leaves its pieces out, and times are computed in 64
// bits so no sum or product of valid values wraps. Texts are CP932, like
// the names they quote. UI thread only (they read the editor's globals).
#pragma once

#include "data/EdCommand.h"

#include <cstdint>
#include <string>

// Appends the summary of cmd to line (the caller empties it).
using CMDTEXTPROC = void (*)(std::string& line, const cEdCommand& cmd);

void CmdTextWait(std::string& line, const cEdCommand& cmd);
void CmdTextLineMove(std::string& line, const cEdCommand& cmd);
void CmdTextTurnMove(std::string& line, const cEdCommand& cmd);
void CmdTextCircleMove(std::string& line, const cEdCommand& cmd);
void CmdTextChargeMove(std::string& line, const cEdCommand& cmd);
void CmdTextHomingMove(std::string& line, const cEdCommand& cmd);
void CmdTextAvoidMove(std::string& line, const cEdCommand& cmd);
void CmdTextMoveDisable(std::string& line, const cEdCommand& cmd);
void CmdTextDirection(std::string& line, const cEdCommand& cmd);
void CmdTextJump(std::string& line, const cEdCommand& cmd);
void CmdTextShot(std::string& line, const cEdCommand& cmd);
void CmdTextSword(std::string& line, const cEdCommand& cmd);
void CmdTextBlockSummon(std::string& line, const cEdCommand& cmd);
void CmdTextCharaSummon(std::string& line, const cEdCommand& cmd);
void CmdTextItemSummon(std::string& line, const cEdCommand& cmd);
void CmdTextFlow(std::string& line, const cEdCommand& cmd);
void CmdTextStageClear(std::string& line, const cEdCommand& cmd);
void CmdTextGameWait(std::string& line, const cEdCommand& cmd);
void CmdTextMessage(std::string& line, const cEdCommand& cmd);
void CmdTextWarp(std::string& line, const cEdCommand& cmd);
void CmdTextTarget(std::string& line, const cEdCommand& cmd);
void CmdTextStatus(std::string& line, const cEdCommand& cmd);
void CmdTextStatus2(std::string& line, const cEdCommand& cmd);
void CmdTextGetItem(std::string& line, const cEdCommand& cmd);
void CmdTextGraphic(std::string& line, const cEdCommand& cmd);
void CmdTextAnimeSet(std::string& line, const cEdCommand& cmd);
void CmdTextAnime(std::string& line, const cEdCommand& cmd);
void CmdTextEffect(std::string& line, const cEdCommand& cmd);
void CmdTextCharaEffect(std::string& line, const cEdCommand& cmd);
void CmdTextScrEffect(std::string& line, const cEdCommand& cmd);
void CmdTextPicture(std::string& line, const cEdCommand& cmd);
void CmdTextScreenColor(std::string& line, const cEdCommand& cmd);
void CmdTextBackground(std::string& line, const cEdCommand& cmd);
void CmdTextSound(std::string& line, const cEdCommand& cmd);
void CmdTextBgm(std::string& line, const cEdCommand& cmd);
void CmdTextCode(std::string& line, const cEdCommand& cmd);
// The item command "フローの変更".
void CmdTextItemFlow(std::string& line, const cEdCommand& cmd);

// The summaries of character command kinds 0 .. 36 (entry 0 null).
constexpr int kCharaCmdTextCount = 37;
extern const CMDTEXTPROC g_apfnCharaCmdText[kCharaCmdTextCount];

// The summary through a table of `count` entries indexed by the command's
// kind; nothing for a kind outside it or a null entry.
void CommandSummary(std::string& line, const cEdCommand& cmd, const CMDTEXTPROC* table, int count);

// The pieces the summaries are made of, each appended to line.
// A time: "P-%lld" for a parallel command, else "%lld".
void CmdTextTime(std::string& line, const cEdCommand& cmd, long long value);
// An estimated time, "%0.1lf?" (with "P-" in front when parallel).
void CmdTextEstimate(std::string& line, const cEdCommand& cmd, double tenths);
// A time that cannot be known before the game runs: "?" or "P-?".
void CmdTextUnknown(std::string& line, const cEdCommand& cmd);
// " ◆ " and the command's name from its category's table.
void CmdTextName(std::string& line, const cEdCommand& cmd);
// " ◆".
void CmdTextSep(std::string& line);
// The estimated run time (1/10 s) of a move at a speed (tenths of a dot
// per frame) over a distance in half blocks (unit 0) or dots (unit 1); 0
// at speed 0.
double CmdTextMoveTime(int speed, int distance, int unit);
// The estimated run time (1/10 s) of a circle from the start to the end
// angle at an angle step of speed per frame; 0 at speed 0.
double CmdTextCircleTime(int endAngle, int startAngle, int speed);
