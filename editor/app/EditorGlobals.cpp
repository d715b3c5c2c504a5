// The editor's long-lived objects, all in this one unit, so that they are
// constructed in this order before main() and destroyed in its reverse after
// main() returns, whatever the link order of the files that use them: the
// frame window object (whose destructor deletes the stage editor window)
// goes before the window manager and the stage document it uses. No
// constructor opens a file or a window. The editor links this unit instead
// of data/DataGlobals.cpp.
#include "common/AnimePlayer.h"
#include "common/BgmPlayer.h"
#include "common/CursorStack.h"
#include "common/DibSurface.h"
#include "common/SoundPreview.h"
#include "common/Thread.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "data/StageLoad.h"
#include "editor/app/AppFrame.h"
#include "editor/app/EditorState.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "editor/app/WorldMapDoc.h"
#include "editor/ui/SoundCombo.h"

std::string CurrentDir;
cCursorStack MouseTrack;
cStageDoc StageDoc;
cEditConfig EditConfig;
cEdPrjOption PrjOption;
cVector<cEdValInfo> GValInfo;
// What the settings files hold, compared with the three records above.
sStoredSettings StoredSettings;
// Starts with no selection: WorldMap, made later, has no templates yet.
cWorldMapDoc WorldMapDoc;
cWndManager WndManager;
cAppFrame AppFrame;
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
// The sound previews' player, which the shut-down releases before the
// music player.
MCISOUND SoundPreview;
