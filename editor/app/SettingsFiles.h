// The settings files the editor writes back without being asked: the
// project options (data\PrjOption.dat, when the stage editor window goes),
// the editor configuration (e_data\EditConfig.dat) and the common variable
// names (data\GValInfo.dat, both at the exit). Each is remembered as its
// file holds it once it was read or written, and is written at those times
// only when the record differs from that: a file of a newer version keeps
// what that version added for as long as the editor changes nothing in it.
// (Before any write, a file read as damaged or newer was kept as
// NAME.damaged when it was read: KeepCopyOfLastLoad.) UI thread.
#pragma once

#include "common/Vector.h"
#include "data/EdPrjOption.h"
#include "data/EdValInfo.h"
#include "data/EditConfig.h"

#include <optional>

enum class eSettingsFile { PrjOption, EditConfig, GValInfo };

// What each file holds, when known (the global StoredSettings, one of the
// editor's long-lived objects).
struct sStoredSettings {
    std::optional<cEdPrjOption> PrjOption;
    std::optional<cEditConfig> EditConfig;
    std::optional<cVector<cEdValInfo>> GValInfo;
};
extern sStoredSettings StoredSettings;

// Reads the editor configuration at the start-up; false when its file could
// not be opened (the record keeps its defaults and the exit writes it). A
// file read as damaged or newer is kept as NAME.damaged first.
bool LoadEditConfig();
// The record as it stands is what its file holds (after a read or a write).
void RememberSettings(eSettingsFile which);
// Nothing is known of the file: the next save writes.
void ForgetSettings(eSettingsFile which);
// Whether the record differs from what its file holds; true when unknown.
bool SettingsChanged(eSettingsFile which);
// Writes the record to its file when it changed or the file is gone; true
// when written or nothing to write, false when the write failed (the caller
// tells). While the editor configuration's saves are held (the exit), its
// save is only held.
bool SaveSettingsIfChanged(eSettingsFile which);
// The exit's write: a held save of the editor configuration is dropped and
// the record written when it changed; a failure is logged.
void SaveSettingsAtExit(eSettingsFile which);
