// The editor program: its entry, start-up, main loop and shut-down.
//
// EditorMain runs the whole program and returns its exit code (1 when the
// start-up fails: its box shown, a line naming the problem and the folder
// on the error stream). The start-up refuses a second running editor, then
// makes the logs, the project folders, the music and preview players, reads
// the editor configuration and the project, reopens the last stage and
// creates the frame and the stage editor window. The loop handles the
// window messages, runs the idle pass, and takes the game player's
// test-play notices and SIGTERM (which asks to end as a close would). The
// shut-down writes e_data\EditConfig.dat and data\GValInfo.dat.
#pragma once

#include <string>

int EditorMain(int argc, char** argv);

// The start-up after the toolkit runs and the logs exist; false ends the
// program (any message has been shown). A folder that is no project
// (CheckProjectFolder) ends it before anything is written there.
bool InitEditor();
// The shut-down, once the loop has ended after a successful start-up.
void UnInitEditor();

// The working folder (CP932); returns its length.
int StoreCurrentDir(std::string& out);

// Reads the value after the first "=" of a key=value file into *out: spaces
// and tabs are skipped, the value ends at a space, tab, "/", line feed or
// NUL and is read as a decimal integer (atoi). Key and value are read into
// buffers of 2048 characters; a longer one is cut there. 0 when the file
// cannot be opened, else 1.
int ReadKeyValueInt(const std::string& path, int* out);

// The folders the start-up makes, in order (stored paths).
extern const char* const EditorFolders[];
extern const char* const ProjectFolders[];
