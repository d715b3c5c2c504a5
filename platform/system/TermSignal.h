// SIGTERM as an event a program's loop can wait for: the signal handler
// only writes a byte to a pipe, whose read end the loop watches, so the
// program ends through its own close sequence (questions, saves) instead of
// dying with unsaved work.
#pragma once

// Installs the handler (once) and returns the pipe's read end, readable
// after each SIGTERM; -1 when the pipe or the handler cannot be set up.
int SysTermSignalFd();
// Empties the pipe; true when a SIGTERM had arrived since the last call.
bool SysTakeTermSignal();
// Restores the default SIGTERM action and closes the pipe.
void SysReleaseTermSignal();
