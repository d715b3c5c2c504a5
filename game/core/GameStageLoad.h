// Reading stage files for play.
//
// The game reads every stage into g_PlayStage on the stage-loading thread
// thLoad while the calling thread serves its own events through the
// installed stage-load pump (the UI thread through the pump the game's
// event loop installs, the game thread its queue). Unlike the editor's
// loader it never repairs a damaged stage from data\work\, and it refuses a
// stage without a player (after a message, closing the game).
#pragma once

#include <string>

class cEdStage;

// The stage being played, and the settings of the stage last loaded for a
// caller that asked for them (without layers and palette). Both keep the
// list form: one record per placed object, the player found by its list
// position (FindPlayer()).
extern cEdStage g_PlayStage;
extern cEdStage g_StageSettings;

// 1 when the file may be read (missing files too: the read reports them;
// files older than 174 have no trailer); 0 after "ステージファイル %s が
// 破損しています！" and a close request when the trailer is missing.
int CheckStageFile(const std::string& path);
// While one lives, a stage that cannot be played is reported by its box
// only and the game does not close: the caller goes on (the stage
// chooser's menu stays). Per thread.
class cKeepGameOnStageFailure {
public:
    cKeepGameOnStageFailure();
    ~cKeepGameOnStageFailure();
    cKeepGameOnStageFailure(const cKeepGameOnStageFailure&) = delete;
    cKeepGameOnStageFailure& operator=(const cKeepGameOnStageFailure&) = delete;

private:
    bool m_bWas;
};

// Loads a stage for play (the game's counterpart of the editor's
// LoadStageFile). newest: path names the stage regardless of its version
// and the newest "stg4_NNN" is read (0, no message, when none exists).
// target, when given, gets a copy of the settings. 1 on success; 0 when
// the stage is missing, damaged, unreadable or has no player, or when a
// quit request arrived meanwhile (the quit stays pending for the caller).
int LoadStageFileForPlay(const std::string& path, int newest, cEdStage* target);
// As LoadStageFileForPlay with newest set, for a stage that a project file
// names (a world's start stage): a file that does not lie inside the project
// folder (ResolveProjectPath) is not there, 0 with no message.
int LoadProjectStageForPlay(const std::string& path, cEdStage* target);
