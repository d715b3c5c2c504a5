// The project and editor objects that live for the whole run of a program,
// and the order in which they come and go.
//
// Every object of the list below is defined in one unit of each program, in
// this order, so they are constructed in it before main() and destroyed in
// its reverse after main() returns; no constructor opens a file or a window.
// The editor's unit (editor/app/EditorGlobals.cpp) puts its stage document,
// window manager and frame window object among them; the other programs
// link DataGlobals.cpp (zmb_data_globals). The records' own headers declare
// the record globals (Stage, WorldMap, CommonPalette, SystemData, Database,
// PrjOption, thLoad), common/BgmPlayer.h the music player; this header
// declares the rest.
//
//   CurrentDir, MouseTrack, EditConfig, PrjOption, GValInfo,
//   thLoad, Stage, WorldMap, CommonPalette, SystemData, Database,
//   BmpCharaExcSheets, GraphicSheets, AnimeSample, BgmPlayer
#pragma once

#include "common/AnimePlayer.h"
#include "common/CursorStack.h"
#include "common/DibSurface.h"
#include "common/Vector.h"
#include "data/EdValInfo.h"
#include "data/EditConfig.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The working folder the editor started in (CP932), stored at start-up.
extern std::string CurrentDir;
// The cell under the cursor in the stage view and the world map editor.
extern cCursorStack MouseTrack;
extern cEditConfig EditConfig;
// Names of the common variables; entry n names variable n.
extern cVector<cEdValInfo> GValInfo;

// Number of image sheets the editor draws its cells from.
constexpr int kGraphicSheetCount = 32;
extern std::array<cDibSurface, kGraphicSheetCount> GraphicSheets;
// Two images per entry of the character-bitmap table: 2i the bitmap,
// 2i + 1 the same with every cell mirrored (null while not loaded).
extern std::vector<std::unique_ptr<cDibSurface>> BmpCharaExcSheets;
// The database window's animated sample.
extern cAnimePlayer AnimeSample;
