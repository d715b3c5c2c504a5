// The project folder's fixed paths, and the start-up copy of default\ into
// data\.
//
// Both programs run with the project folder as their working folder; every
// project file is reached through this table of stored paths ('\'
// separators, relative to the project folder; resolve them with
// ResolveStoredPath or open them with the record file functions). Each
// project file in data\ (the working copy) is paired with its fallback in
// default\ (the delivered initial project). The table is constant-initialised,
// so it can be read from any static initialiser.
#pragma once

#include <string>

enum : int {
    kPathData = 0,        // "data\"; its existence decides whether defaults are created
    kPathDefault = 1,     // "default\"
    kPathOldStage = 2,    // stage files of older versions are moved here
    kPathWork = 3,        // backups of stage files
    kPathEditConfig = 4,
    kPathPrjOption = 5, kPathPrjOptionDefault = 6,
    kPathCommonPalette = 7, kPathCommonPaletteDefault = 8,
    kPathGValInfo = 9, kPathGValInfoDefault = 10,
    // Template stage; "***" is the three-digit version found by the newest-file search.
    kPathDefaultStage = 11, kPathDefaultStageDefault = 12,
    kPathWorldMap = 13, kPathWorldMapDefault = 14,
    // The ten database tables: data path kPathAnimeSet + 2 * table, default path + 1.
    kPathAnimeSet = 15, kPathAnimeSetDefault = 16,
    kPathAnime = 17, kPathAnimeDefault = 18,
    kPathBmpCharaExc = 19, kPathBmpCharaExcDefault = 20,
    kPathSwordType = 21, kPathSwordTypeDefault = 22,
    kPathEffect = 23, kPathEffectDefault = 24,
    kPathCharaEffect = 25, kPathCharaEffectDefault = 26,
    kPathScrEffect = 27, kPathScrEffectDefault = 28,
    kPathPicture = 29, kPathPictureDefault = 30,
    kPathSound = 31, kPathSoundDefault = 32,
    kPathBgm = 33, kPathBgmDefault = 34,
    kPathSystem = 35, kPathSystemDefault = 36,
    // Game player only: numbered stage files "%s%02d-1.%s" (prefix, number, "stg4").
    kPathStagePrefix = 37,
    kPathUserStory = 38,
    kPathUserChallenge = 39,
    kPathUserFree = 40,
    kPathStorySlot = 41, // name prefix of the story save slots
    kPathChallengeTimes = 42,
    kPathUserOption = 43,
    kPathUserData = 44,
    kPathKeyConfig = 45,
    kProjectPathCount = 46,
};

// The 46 stored paths by position.
extern const char* const g_szProjectPath[kProjectPathCount];
// The path at a position, "" outside the table.
std::string ProjectPath(int index);
// The table needs no run-time set-up (it is constant-initialised); start-up
// code that names the step may call this.
inline void InitProjectPaths() {}

// File extensions by use: 0 "cplt4" common palette, 1 "stg4" stage files,
// 2 "plt4" stage palettes, 3 "rkg" rankings; ended by "".
enum : int { kExtCommonPalette = 0, kExtStage = 1, kExtStagePalette = 2, kExtRanking = 3 };
extern const char* const FileExt[5];

// Colour names of the invincibility effect (CP932), stored choice = index;
// ended by "".
extern const std::string ColorName[11];

// Start-up step of both programs, before any project file is read. When
// data\ is missing and default\ exists, asks whether to create the default
// data and copies the whole of default\ to data\: into a temporary sibling
// folder first, renamed into place when complete, so that a failed copy
// leaves no data\ behind. True when data\ exists afterwards; false when
// default\ is missing, the user refused, or the copy failed (logged).
bool CreateDefaultData();
