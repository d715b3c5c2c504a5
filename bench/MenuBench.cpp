// The menu scenes' own work.
//
// BM_LoadAllSlots: the save-slot list refreshed from 99 story slot files,
// each a whole saved game, as the title's slot choice and the game menu's
// save list do on opening. The target is under 30 ms.
//
// BM_WorldMapFrame: one frame of the world map scene walking on the
// sample's map (argument: the colour depth of a DirectDraw display): the
// menu input, the page look-up, the background picture, the 20 x 15 chips,
// the events, the walker, the lives and the world's name with its ranking
// panel. The target is under 1 ms.
#include "data/EdDatabase.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Scene.h"
#include "game/scenes/Progress.h"
#include "game/scenes/SceneWorldMap.h"
#include "game/scenes/SlotInfo.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

void CopySample(const cTempProject& prj)
{
    std::filesystem::copy(ZMB_SOURCE_DIR "/sample", prj.Root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void BM_LoadAllSlots(benchmark::State& state)
{
    cTempProject prj;
    CopySample(prj);
    if (!SystemData.LoadFile(ProjectPath(kPathSystem)) || !WorldMap.LoadFile(ProjectPath(kPathWorldMap))) {
        state.SkipWithError("the sample does not load");
        return;
    }
    cProgress p;
    p.Reset();
    for (int n = 0; n < kSlotCount; ++n) {
        p.m_nTotalScore = n;
        if (!p.SaveSlot(n)) {
            state.SkipWithError("a slot cannot be written");
            return;
        }
    }
    std::vector<cSlotInfo> list(kSlotCount);
    for (auto _ : state) {
        LoadAllSlots(list);
        benchmark::DoNotOptimize(list.data());
    }
    if (std::count_if(list.begin(), list.end(), [](const cSlotInfo& s) { return s.m_bUsed != 0; }) != kSlotCount)
        state.SkipWithError("not every slot was read");
}
BENCHMARK(BM_LoadAllSlots)->Unit(benchmark::kMillisecond);

void BM_WorldMapFrame(benchmark::State& state)
{
    cTempProject prj;
    CopySample(prj);
    const int depth = static_cast<int>(state.range(0));
    if (!Database.LoadForGame() || !SystemData.LoadFile(ProjectPath(kPathSystem)) ||
        !WorldMap.LoadFile(ProjectPath(kPathWorldMap)) ||
        !DDInit(0, nullptr, 640, 480, depth, 0, 1, 1, 60, 0, g_sdTable, g_siTable, kSurfaceTableSize)) {
        state.SkipWithError("the sample or the display does not start");
        return;
    }
    DDLoadPaletteFromFile(g_PalLoaded, "bmp\\plt\\Palette.bmp");
    std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), std::begin(g_PalCurrent));
    DDSetTransmit("bmp\\plt\\Palette.bmp");
    for (DDFONTINFO& info : g_FontInfo) {
        const std::string& face = SystemFontNames[cEdSystem::kDefaultFont];
        face.copy(info.szFace, std::min(face.size(), sizeof info.szFace - 1));
    }
    DDCreateFonts(g_Font, g_FontInfo, kGameFontNum);
    g_vInput.assign(1, cInput());
    Progress.Reset();
    Progress.m_nMapX = WorldMap.m_nStartX;
    Progress.m_nMapY = WorldMap.m_nStartY;
    Progress.m_nLife = 4;
    Progress.m_vWorldClear[1] = 1; // the walker stays on the cleared first world
    Progress.m_bShowRanking = 1;
    g_SceneManager.m_nStartValue = 1;
    {
        auto map = std::make_unique<cSceneWorldMap>();
        for (int i = 0; i < 40 && map->m_nState != 1; ++i)
            map->Run();
        if (map->m_nState != 1) {
            state.SkipWithError("the map does not open");
        } else {
            for (auto _ : state)
                map->Run();
        }
    }
    for (cDDFont& f : g_Font)
        f.Release();
    DDRelease();
    for (DDSURFACEDATA& sd : g_sdTable)
        DDReleaseSurface(&sd), sd = DDSURFACEDATA();
}
BENCHMARK(BM_WorldMapFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
