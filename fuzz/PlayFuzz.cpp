// Fuzzes the stage content as the play runs it: each input is read as a
// stage file in the game's form, over a copy of the sample project (its
// tables, palette and an 8-bit display in memory), and a stage read whole
// is played for kFrames frames with player 1 walking, every kDrawEvery-th
// frame drawn. Nothing may crash, hang, overflow or reach a checked
// container outside its bounds (its "err V[" / "err L[" report-log line); a
// close the stage asks for (a picture file it names is missing) ends the
// input's play as it would end the game.
//
// The frames are capped so that a run of 20,000 inputs takes about a minute
// under the sanitizers: most mutated inputs are refused as damaged, those
// read whole cost kFrames play steps each.
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "data/StageLoad.h"
#include "game/core/DDraw.h"
#include "game/core/EffectState.h"
#include "game/core/Font.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/CommandStage.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TempProject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 300;
constexpr int kDrawEvery = 20;
constexpr const char* kStagePath = "data\\stg4\\fuzz.stg4_441";
constexpr const char* kStageHostPath = "data/stg4/fuzz.stg4_441";

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// As the editor writes a stage: nothing in it brought into the game's range.
RecBytes StageBytes(cEdStage stage)
{
    cRecordContextScope raw(cRecordContext{});
    return SaveBytes(stage);
}

// The sample project with the game's tables built from it and one play
// scene entered.
struct sGame {
    cTempProject prj;
    std::unique_ptr<cScenePlay> scene;
    std::string log = (prj.Root() / "Report_Test.txt").string();

    sGame()
    {
        namespace fs = std::filesystem;
        fs::copy(TestSourceDir() + "/sample", prj.Root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SysSetMessageBoxHandler([](const std::string&, const std::string&, unsigned) { return IDOK; });
        Require(Database.LoadForGame());
        Require(SystemData.LoadFile(ProjectPath(kPathSystem)));
        Require(CommonPalette.LoadFile(ProjectPath(kPathCommonPalette)));
        Require(DDInit(0, nullptr, 640, 480, 8, 0, 1, 1, 60, 0, g_sdTable, g_siTable, kSurfaceTableSize));
        DDLoadPaletteFromFile(g_PalLoaded, "bmp\\plt\\Palette.bmp");
        std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), std::begin(g_PalCurrent));
        DDSetTransmit("bmp\\plt\\Palette.bmp");
        for (DDFONTINFO& info : g_FontInfo) {
            const std::string& face = SystemFontNames[cEdSystem::kDefaultFont];
            face.copy(info.szFace, std::min(face.size(), sizeof info.szFace - 1));
        }
        Require(DDCreateFonts(g_Font, g_FontInfo, kGameFontNum));
        CopyEffectTables();
        BuildAnimeSequences();
        BuildEffectSequences();
        BuildCharaEffectStates();
        BuildScrEffectStates();
        // The stage is read on the loading thread as in the game; the game
        // thread's wait for it polls instead of sleeping a millisecond a turn.
        SetStageLoadPump([] {
            std::this_thread::yield();
            return true;
        });
        Progress.Reset();
        g_vInput.assign(1, cInput());
        UseGameRecordContext();
        const RecBytes first = StageBytes(CommandStage());
        cTempProject::WriteBytes(kStageHostPath, first);
        Require(LoadStageFileForPlay(kStagePath, 0, &g_StageSettings));
        scene = std::make_unique<cScenePlay>();
        g_lpScenePlay = scene.get();
        scene->Enter();
        Require(SysCloseRequestCount() == 0);
    }

    // What the report log gained since it held `from` bytes.
    std::string LogSince(std::streamoff from) const
    {
        std::ifstream in(log, std::ios::binary);
        in.seekg(from);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::streamoff LogSize() const
    {
        std::error_code ec;
        const auto n = std::filesystem::file_size(log, ec);
        return ec ? 0 : static_cast<std::streamoff>(n);
    }
};

// Reads the stage as the game's loading thread reads its file, from the
// input's bytes, in the game's form; a damaged stage or one without a player
// is refused as the game refuses it, and one read whole becomes the stage
// played with its settings taken as the game takes them.
bool LoadForPlay(const uint8_t* data, size_t size)
{
    cEdStage stage(eStageForm::Game);
    stage.m_strLoadPath = kStagePath;
    {
        cRecordFile file(data, size, kStagePath);
        if (!file)
            return false;
        stage.Load(file.get());
        if (RecIsDamaged(file.get()))
            return false;
    }
    if (!stage.HasPlayer())
        return false;
    g_PlayStage = std::move(stage);
    g_PlayStage.m_strLoadPath = kStagePath;
    g_StageSettings.CopySettings(g_PlayStage, true);
    return true;
}

sGame* g_lpGame = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The display is in memory and no sound is heard.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The stage running every command and condition kind, in four parts of
    // its computer character's flows so that each seed stays within the
    // inputs' length in the test runs (8 KB), and the same stage with no
    // flows.
    const auto part = [](int from, int to) {
        cEdStage s = CommandStage();
        auto& flows = CommandStageEnemy(s).m_Flow.Edit();
        flows.erase(flows.begin() + std::min<size_t>(to, flows.size()), flows.end());
        flows.erase(flows.begin(), flows.begin() + std::min<size_t>(from, flows.size()));
        return StageBytes(s);
    };
    std::vector<RecBytes> seeds = {part(0, 0)};
    for (int k = 0; k < 4; ++k)
        seeds.push_back(part(k * kFlowCount / 4, (k + 1) * kFlowCount / 4));
    for (const RecBytes& seed : seeds)
        Require(seed.size() <= 8192);
    FuzzInit(argc, argv, seeds);
    // The game reads the project from the working folder, which the set-up
    // changes: the corpus folders named on the command line are made
    // absolute first.
    for (int i = 1; i < *argc; ++i)
        if ((*argv)[i][0] != '-')
            (*argv)[i] = strdup(std::filesystem::absolute((*argv)[i]).c_str());
    g_lpGame = new sGame();
    // The project copy goes when the run ends.
    std::atexit([] { delete g_lpGame; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sGame& g = *g_lpGame;
    SysResetCloseRequests();
    const std::streamoff logged = g.LogSize();
    cScenePlay& scene = *g.scene;
    if (LoadForPlay(data, size)) {
        scene.SetStage(0, 1);
        scene.m_nState = cScenePlay::kStatePlay;
        int restarts = 0;
        for (int i = 0; i < kFrames && SysCloseRequestCount() == 0; ++i) {
            g_vInput[0].m_wDir = i % 90 < 60 ? kDirRight : kDirLeft;
            if (!scene.PlayFrame() || scene.m_nState != cScenePlay::kStatePlay) {
                // The stage ended (cleared, lost, timed out): once more from its start.
                if (++restarts > 2)
                    break;
                scene.SetStage(1, 0);
                scene.m_nState = cScenePlay::kStatePlay;
            }
            if (i % kDrawEvery == 0)
                scene.Draw(1, 0, 1, 0);
        }
    }
    const std::string log = g.LogSince(logged);
    for (const char* bad : {"err V[", "err L[", "invalid vector"})
        Require(log.find(bad) == std::string::npos);
    SysResetCloseRequests();
    return 0;
}
