// The long-lived objects of the programs without the editor (the game, the
// sample's generators, the tests below the editor), in one unit, so that
// their order of construction (and of destruction, the reverse) is the
// order written here and not the link order of the files that use them.
// The editor has its own unit for them and for its own objects
// (editor/app/EditorGlobals.cpp); a program links one of the two.
#include "data/DataGlobals.h"

#include "common/BgmPlayer.h"

#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/StageLoad.h"
#include "data/StageServices.h"

std::string CurrentDir;
cCursorStack MouseTrack;
cEditConfig EditConfig;
cEdPrjOption PrjOption;
cVector<cEdValInfo> GValInfo;
cThread thLoad;
cEdStage Stage;
cEdWorldMap WorldMap;
cEdPalette CommonPalette;
cEdSystem SystemData;
cEdDatabase Database;
std::vector<std::unique_ptr<cDibSurface>> BmpCharaExcSheets;
std::array<cDibSurface, kGraphicSheetCount> GraphicSheets;
cAnimePlayer AnimeSample;
cBgmPlayer BgmPlayer;
