// Opening a stage file into the global Stage, on the stage-loading thread
// thLoad, while the calling thread keeps serving its events; and the check
// that restores a stage whose last save never finished from its copy in
// data\work\.
//
// The stage is read into a scratch record and moved into Stage only when
// the whole file was read: a failed or abandoned load keeps the previous
// stage. Nothing else may touch Stage while LoadStageFile runs.
#pragma once

#include "common/Thread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class cEdStage;

// Serves the calling thread's events once (it may wait a little for them)
// while the loading thread runs. Returns false when the program was asked to
// quit; the quit must then stay pending for the caller's own loop. The
// default pump takes the messages of the calling thread's queue
// (SysWaitMessage / SysPeekMessage), drops them, and on WM_QUIT posts the
// quit to the queue again and returns false. The editor's UI installs a pump
// that runs its event loop instead. While the loading thread reads, it holds
// the record-file lock (see Serializable.h) and the record context's stage
// palette points at the stage being read: a pump must not read or write
// record files or records meanwhile, or it waits until the load is done.
using StageLoadPump = std::function<bool()>;
// Installs a pump (null restores the default); returns the previous one.
StageLoadPump SetStageLoadPump(StageLoadPump pump);
// Serves the calling thread's events once with the installed pump (the
// default pump when none is installed); false when a quit arrived.
bool RunStageLoadPump();

// The editor's stage-loading thread; idle between loads.
extern cThread thLoad;

// One load: the scratch stage read on thLoad (its m_strLoadPath names the
// file), the cancel flag its Load watches, and the result of the read.
struct cStageLoadJob {
    std::shared_ptr<cEdStage> lpStage;
    std::atomic<bool> bCancel{false};
    std::atomic<int> nResult{0};
    // Run on thLoad once the file is read (a test hook that slows the load;
    // may be empty).
    std::function<void()> fnAfterRead;
};

// Body of thLoad. `arg` is a heap-allocated std::shared_ptr<cStageLoadJob>,
// deleted here. Reads lpStage from its m_strLoadPath; sets m_bLoadOk and
// nResult to 1 when the file was opened and read without damage.
unsigned StageLoadThread(void* arg);

// Reads a stage file (a relative path, already checked) into job->lpStage on
// thLoad while the calling thread serves its events through the pump. A quit
// sets the cancel and waits for the thread to stop at its next cancel check
// (it holds the record-file lock), then answers 0 with the quit left pending.
// 0 after "ステージファイル %s の読み込みに失敗しました！" when the thread cannot
// start or the read failed.
int RunStageLoadJob(const std::shared_ptr<cStageLoadJob>& job, const std::string& file);
// The message of a stage file that could not be read:
// "ステージファイル %s の読み込みに失敗しました！".
void ReportStageReadFailure(const std::string& file);

// Reads a stage file into Stage. With newest set, path names the stage
// regardless of its version and the newest "stg4_NNN" file is read (0, no
// message, when there is none). The file first goes through
// CheckDamagedStage. target, when given, receives a copy of the loaded
// settings without grids and palette. A stage whose only damage is cells
// outside its grid opens: the file is first copied to its data\work\ copy
// name + ".damaged" and a warning names the file and the number of cells
// dropped. Stage.m_nLoadVersion above kDataVersion tells that the file came
// from a newer version (saving over it drops what that version added).
// 1 on success; 0 after the message
// "ステージファイル %s の読み込みに失敗しました！", after a refused damaged
// file, or when a quit request arrived during the load (the quit stays
// pending for the caller; the loading thread is stopped and waited for, so
// the record-file lock and the record context are free on return).
int LoadStageFile(const std::string& path, int newest, cEdStage* target);

// Checks that a stage file's last save finished (files of version 174 and
// later end with the trailer) and repairs it from data\work\ when it did
// not: the copy replaces the damaged file with one rename and
// "破損ファイル %s を復旧しました！…" is shown. A missing file whose copy
// is in data\work\ is offered for restore. 1 when the file may be read;
// 0 when it is damaged and could not be restored (an error box says so;
// the damaged file and any copy are left untouched).
int CheckDamagedStage(const std::string& path);
