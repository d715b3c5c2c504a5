// The play scene's drawing, on the sample's first stage with its images
// loaded as the play scene loads them, under DirectDraw at 8 and 32 bits
// (argument: the colour depth).
//
// BM_DrawFrame: one cScenePlay::Draw of a frame in play: two background
// layers, every cell of the 21 x 16 block view with a block, 100 computer
// characters on screen (25 of them with a looping character effect, of
// every type in turn), 10 open message windows and 5 effects, the status
// line and the time. The target is under 5 ms.
//
// BM_DrawShots: the Z passes of the objects (DrawObjects) with 500 shots
// on screen over the eight Z layers, of every shot graphic in turn, half of
// them twice the size; no characters or items besides player 1. The
// target is under 1 ms.
//
// BM_PlayFrameShotsWhole: whole frames of play as the game runs them, the
// update (ten sub-steps), the drawing and the present on an (offscreen)
// game window, with 3,000 shots of 8 factions and every shot graphic in
// flight over the view, one in ten vanishing when it meets a shot of
// another faction; the shots that left are put back between frames (not
// timed). Each frame is timed on its own, and a bare SDL present runs right
// after it. The counters are the median, 99th percentile and shortest
// frame in ms, and the bare present's median (the target: p99 under 12 at
// 3,000). Beside them, the update, the drawing and the present timed apart
// (median and p99 of each, and their means over the slowest 1 % of frames)
// and the minor page faults per frame. Argument: Direct3D (1) or
// DirectDraw (0), at 32 bits.
//
// BM_ScreenEffect: one DrawScreenEffect of each screen effect type
// (second argument) over the drawn frame, looping so it never ends. The
// target is under 2 ms.
#include "bench/BarePresent.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "game/core/DDraw.h"
#include "game/core/EffectState.h"
#include "game/core/Font.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/ComChara.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/Player.h"
#include "game/objects/Shot.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/ScenePlay.h"
#include "platform/sdl/GameWindow.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

namespace {

// The process's minor page faults so far.
long long MinorFaults()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
}

// The sample's first stage in play on a display of the given depth (on a
// game window, with Direct3D or not, when one is given); torn down with
// everything it made.
class cPlayScreen {
public:
    explicit cPlayScreen(int depth, cGameWindow* wnd = nullptr, int d3d = 0)
    {
        std::filesystem::copy(ZMB_SOURCE_DIR "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        if (!Database.LoadForGame() || !SystemData.LoadFile(ProjectPath(kPathSystem)) ||
            !CommonPalette.LoadFile(ProjectPath(kPathCommonPalette)) ||
            !LoadStageFileForPlay("data\\stg4\\c01-1.stg4_441", 0, &g_StageSettings))
            return;
        if (!DDInit(d3d, wnd, 640, 480, depth, 0, 1, 1, 60, 0, g_sdTable, g_siTable, kSurfaceTableSize))
            return;
        DDLoadPaletteFromFile(g_PalLoaded, "bmp\\plt\\Palette.bmp");
        std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), std::begin(g_PalCurrent));
        DDSetTransmit("bmp\\plt\\Palette.bmp");
        for (DDFONTINFO& info : g_FontInfo) {
            const std::string& face = SystemFontNames[cEdSystem::kDefaultFont];
            face.copy(info.szFace, std::min(face.size(), sizeof info.szFace - 1));
        }
        if (!DDCreateFonts(g_Font, g_FontInfo, kGameFontNum))
            return;
        BuildAnimeSequences();
        BuildEffectSequences();
        CopyEffectTables();
        BuildCharaEffectStates();
        BuildScrEffectStates();
        g_vInput.assign(1, cInput());
        m_pScene = std::make_unique<cScenePlay>();
        g_lpScenePlay = m_pScene.get();
        m_pScene->Enter();
        m_pScene->m_nState = cScenePlay::kStatePlay;
        m_bReady = true;
    }
    ~cPlayScreen()
    {
        if (m_pScene) {
            m_pScene->m_MessageList.clear();
            m_pScene->ReleaseMessageSurfaces();
            ClearStageObjects();
            BlockMap.clear();
            m_pScene.reset();
        }
        g_lpScenePlay = nullptr;
        for (cDDFont& f : g_Font)
            f.Release();
        DDRelease();
        for (DDSURFACEDATA& sd : g_sdTable)
            DDReleaseSurface(&sd), sd = DDSURFACEDATA();
    }
    cPlayScreen(const cPlayScreen&) = delete;
    cPlayScreen& operator=(const cPlayScreen&) = delete;

    // Two shown background layers, a block in every cell of the view, 100
    // characters on screen (25 with an effect), 10 messages, 5 effects.
    void Populate()
    {
        cScenePlay& s = *m_pScene;
        cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
        for (size_t i = 0; i < layers.size(); ++i)
            layers[i].m_bShowFirst = i < 2;
        for (cBlockCell& c : BlockMap)
            if (c.m_nGraphic == 0)
                c.m_nGraphic = 1;
        CharaList.clear();
        int effect = 0;
        for (int i = 0; i < 100; ++i) {
            CharaList.emplace_back();
            cComChara& c = CharaList.back();
            static_cast<cChara&>(c) = Player[0];
            c.m_nSide = 1;
            c.m_bDead = 0;
            c.m_dX = s.m_AxisX.m_dPos + 16 + (i % 10) * 62;
            c.m_dY = s.m_AxisY.m_dPos + 40 + (i / 10) * 42;
            if (i % 4 == 0 && Database.m_CharaEffect.size() > 1) {
                effect = effect % (static_cast<int>(Database.m_CharaEffect.size()) - 1) + 1;
                c.m_Effect.StartChara(effect, 0, 1);
            }
        }
        TopUp();
    }
    // Messages and effects that ended are made again.
    void TopUp()
    {
        cScenePlay& s = *m_pScene;
        while (s.m_MessageList.size() < 10) {
            s.m_MessageList.emplace_back();
            const int n = static_cast<int>(s.m_MessageList.size());
            s.m_MessageList.back().Init(cMessage::kText, SJ("メッセージの窓").c_str(), 0, 0, 0, 0, 0, 0, -200 + 40 * n,
                                        -180 + 30 * n, 0, cMessage::kUntilStageEnd, 0, 0, 0, 0, 0);
        }
        while (s.m_EffectList.size() < 5 && Database.m_Effect.size() > 1) {
            s.m_EffectList.emplace_back();
            const int n = static_cast<int>(s.m_EffectList.size());
            s.m_EffectList.back().Init(1, s.m_AxisX.m_dPos + 100 * n, s.m_AxisY.m_dPos + 300, 32, 32, 0);
        }
    }

    cTempProject m_Prj;
    std::unique_ptr<cScenePlay> m_pScene;
    bool m_bReady = false;
};

void BM_DrawFrame(benchmark::State& state)
{
    cPlayScreen screen(static_cast<int>(state.range(0)));
    if (!screen.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    screen.Populate();
    cScenePlay& s = *screen.m_pScene;
    for (auto _ : state) {
        s.Draw(1, 0, 1, 0);
        if (s.m_MessageList.size() < 10 || s.m_EffectList.size() < 5 || CharaList.size() < 100) {
            state.PauseTiming();
            screen.Populate();
            state.ResumeTiming();
        }
    }
    state.counters["characters"] = static_cast<double>(CharaList.size());
}
BENCHMARK(BM_DrawFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_DrawShots(benchmark::State& state)
{
    cPlayScreen screen(static_cast<int>(state.range(0)));
    if (!screen.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    cScenePlay& s = *screen.m_pScene;
    CharaList.clear();
    ItemList.clear();
    for (cList<cChara*>& l : s.m_vFactionChara)
        l.clear();
    g_PlayStage.m_bUseZ = 1;
    for (int i = 0; i < 500; ++i) {
        cEdShot rec;
        rec.m_nGraphic = static_cast<int16_t>(1 + i % 120);
        rec.m_nZ = static_cast<int8_t>(i % 8);
        rec.m_nGiant = static_cast<int8_t>(1 + i % 2);
        SHOTLAUNCH l;
        l.dVX = i % 3 == 0 ? -1 : 1;
        l.nX = static_cast<int>(s.m_AxisX.m_dPos) + 8 + (i % 25) * 24;
        l.nY = static_cast<int>(s.m_AxisY.m_dPos) + 8 + (i / 25) * 22;
        cShot shot;
        shot.Init(i, Player[0], cShot::kKindShot, rec, l);
        shot.m_lpTarget = nullptr;
        AddShot(s.m_ShotList, shot);
    }
    for (auto _ : state)
        s.DrawObjects(0);
    s.m_ShotList.clear();
}
BENCHMARK(BM_DrawShots)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameShotsWhole(benchmark::State& state)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cGameWindow wnd;
    if (!wnd.Open("bench", 640, 480, false, false)) {
        state.SkipWithError("no window");
        return;
    }
    cBarePresent bare;
    if (!bare.Ok()) {
        state.SkipWithError("no bare renderer");
        return;
    }
    cPlayScreen screen(32, &wnd, static_cast<int>(state.range(0)));
    if (!screen.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    cScenePlay& s = *screen.m_pScene;
    g_PlayStage.m_nHitLevel = g_StageSettings.m_nHitLevel = 10;
    g_PlayStage.m_bUseZ = 1;
    constexpr size_t kShots = 3000;
    long long added = 0;
    // Tops the shots up over the view's upper rows.
    auto fill = [&]() {
        for (size_t i = s.m_ShotList.size(); i < kShots; ++i, ++added) {
            const long long k = added % 3000;
            cEdShot rec;
            rec.m_nGraphic = static_cast<int16_t>(1 + added % 120);
            rec.m_nZ = static_cast<int8_t>(added % 8);
            rec.m_nFaction = static_cast<int8_t>(added % 8);
            rec.m_bSameFaction = 0;
            rec.m_bVanishByShot = static_cast<int8_t>(added % 10 == 0);
            rec.m_nPower = 0;
            rec.m_nImpact = 0;
            rec.m_nDropKind = 0;
            SHOTLAUNCH l;
            l.dVX = added % 2 ? 2.5 : -2.5;
            l.nX = static_cast<int>(s.m_AxisX.m_dPos) + 8 + static_cast<int>(k % 100) * 6;
            l.nY = static_cast<int>(s.m_AxisY.m_dPos) + 8 + static_cast<int>(k / 100) * 5;
            cShot shot;
            shot.Init(s.m_nNextShotId++, Player[0], cShot::kKindShot, rec, l);
            shot.m_lpTarget = nullptr;
            AddShot(s.m_ShotList, shot).m_bOnScreen = 1;
        }
    };
    auto clearShots = [&]() {
        for (cList<cShot*>& l : s.m_vFactionShot)
            l.clear();
        s.m_ShotList.clear();
    };
    fill();
    using clock = std::chrono::steady_clock;
    std::vector<double> frames, bares, updates, draws, presents;
    long long frameNo = 0, inFlight = 0, faults = 0;
    for (auto _ : state) {
        const long long shots = static_cast<long long>(s.m_ShotList.size());
        const long long faults0 = MinorFaults();
        const auto t0 = clock::now();
        const bool on = s.PlayFrame() && s.m_nState == cScenePlay::kStatePlay;
        const auto tu = clock::now();
        if (on)
            s.Draw(1, 0, 1, 1);
        const auto td = clock::now();
        if (g_lpD3DData)
            DDPresent_D3D();
        else
            DDFlip();
        const auto t1 = clock::now();
        bare.Present();
        const auto t2 = clock::now();
        const double t = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(t);
        if (on) {
            frames.push_back(t);
            bares.push_back(std::chrono::duration<double>(t2 - t1).count());
            updates.push_back(std::chrono::duration<double>(tu - t0).count());
            draws.push_back(std::chrono::duration<double>(td - tu).count());
            presents.push_back(std::chrono::duration<double>(t1 - td).count());
            inFlight += shots;
            faults += MinorFaults() - faults0;
        } else {
            // A death or the stage's end: the next attempt, with new shots.
            clearShots();
            s.SetStage(1, 0);
            s.m_nState = cScenePlay::kStatePlay;
        }
        if (++frameNo % 64 == 0)
            for (cShot& shot : s.m_ShotList)
                shot.m_dVX = -shot.m_dVX;
        fill();
    }
    clearShots();
    if (frames.empty())
        return;
    // The phases of the slowest 1 % of frames, on average: where a spike's
    // time goes.
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a] > frames[b]; });
    const size_t slow = std::max<size_t>(1, frames.size() / 100);
    double slowUpdate = 0, slowDraw = 0, slowPresent = 0;
    for (size_t i = 0; i < slow; ++i) {
        slowUpdate += updates[order[i]];
        slowDraw += draws[order[i]];
        slowPresent += presents[order[i]];
    }
    const double frameCount = static_cast<double>(frames.size());
    for (std::vector<double>* v : {&frames, &bares, &updates, &draws, &presents})
        std::sort(v->begin(), v->end());
    auto at = [](const std::vector<double>& v, double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))]; };
    state.counters["median_ms"] = at(frames, 0.5) * 1e3;
    state.counters["p99_ms"] = at(frames, 0.99) * 1e3;
    state.counters["min_ms"] = frames.front() * 1e3;
    state.counters["bare_ms"] = at(bares, 0.5) * 1e3;
    // Each phase on its own: median and 99th percentile.
    state.counters["upd_med"] = at(updates, 0.5) * 1e3;
    state.counters["upd_p99"] = at(updates, 0.99) * 1e3;
    state.counters["draw_med"] = at(draws, 0.5) * 1e3;
    state.counters["draw_p99"] = at(draws, 0.99) * 1e3;
    state.counters["pres_med"] = at(presents, 0.5) * 1e3;
    state.counters["pres_p99"] = at(presents, 0.99) * 1e3;
    state.counters["slow_upd"] = slowUpdate / static_cast<double>(slow) * 1e3;
    state.counters["slow_draw"] = slowDraw / static_cast<double>(slow) * 1e3;
    state.counters["slow_pres"] = slowPresent / static_cast<double>(slow) * 1e3;
    // Minor page faults per frame in play.
    state.counters["faults"] = static_cast<double>(faults) / frameCount;
    // The shots in flight at the start of a frame in play, on average.
    state.counters["shots"] = static_cast<double>(inFlight) / static_cast<double>(frames.size());
}
BENCHMARK(BM_PlayFrameShotsWhole)
    ->ArgName("d3d")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScreenEffect(benchmark::State& state)
{
    cPlayScreen screen(static_cast<int>(state.range(0)));
    if (!screen.m_bReady) {
        state.SkipWithError("the sample does not load");
        return;
    }
    const int type = static_cast<int>(state.range(1));
    cEdScrEffect e;
    e.m_nType = type;
    const int params[14][5] = {{},           {10, 0, 0, 100, 50}, {10, 16, 4},  {10, 16, 4},  {10, 0, 64, 16},
                               {10, 0, 64, 16}, {10, 0, 32, 4},   {10, 0, 32, 4}, {10, 5},      {10, 0, 360},
                               {10, 400, 0},  {10, 640, 1280},    {10, 100, 5}, {10, 1, 16}};
    for (int i = 0; i < 5; ++i)
        e.m_nParam[i] = params[type][i];
    Database.m_ScrEffect.push_back(e);
    CopyEffectTables();
    BuildScrEffectStates();
    cScenePlay& s = *screen.m_pScene;
    s.Draw(1, 0, 0, 0);
    s.m_ScrEffect.Start(static_cast<int>(Database.m_ScrEffect.size()) - 1, 0, 1);
    for (auto _ : state)
        s.DrawScreenEffect(0);
}
BENCHMARK(BM_ScreenEffect)
    ->ArgsProduct({{8, 32}, benchmark::CreateDenseRange(1, 13, 1)})
    ->Unit(benchmark::kMicrosecond);

} // namespace
