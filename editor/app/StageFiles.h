// The stage editor's files: opening a stage, saving it in place or under a
// name (with what happens to the file of an older version), the questions
// before a stage is closed, and stage palette files. The stage editor
// window's operations of the same names call these with itself as the
// owner of the dialogs. UI thread.
//
// Nothing is reported as done that was not: a save that fails shows an
// error box naming the file, keeps the stage modified and answers 0; a
// stage or palette that cannot be read leaves the previous one in place.
#pragma once

#include <string>

class cDlg;

// "stg4_441": the extension of the stage files this editor writes.
std::string CurrentStageExt();
// The data version a stage extension "stg4_NNN" names; -1 for any other.
int StageExtVersion(const std::string& ext);

// 1 when a stage was read into Stage (the open flag and the path are set;
// the caller allocates the history and rebuilds the window); 0 when the user
// cancelled (at the close question or the dialog) or the file could not be
// read, the previous stage and its history kept.
int OpenStageFile(cDlg* owner);
// 1 when the stage was written (or in place had nothing to write); 0 when
// the user cancelled or the write failed (the stage stays modified).
int SaveStageFile(cDlg* owner, int bOverwrite);
// The save questions before the open stage goes: 0 when the user cancelled
// or a save he asked for did not happen (the window must stay open).
int ConfirmStageClose(cDlg* owner);
// 1 when a stage palette file was read into the stage palette; 0 when
// cancelled or unreadable (the palette unchanged, the reader's box shown).
int LoadStagePaletteFile(cDlg* owner);
int SaveStagePaletteFile(cDlg* owner);
