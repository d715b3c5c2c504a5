/*
 * Frames the play of a stage: Enter prepares surfaces and progress, and the states lead from the
 * fade-in over the start images to play, then through pause, clear, continue or game over to the
 * fade-out, which switches scenes. m_nSubState tells a menu state whether it has set itself up,
 * m_nFrameCount times the images, and m_nReturnState with m_nReturnSubState remembers where a
 * pause came from. The menu states filter player 1's input themselves and lay their boxes over
 * what Draw has put on the back buffer.
 */
#include "game/scenes/ScenePlay.h"

#include "common/Log.h"
#include "common/WinMessages.h"
#include "data/EdFlow.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/Fade.h"
#include "game/core/Font.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Primitives.h"
#include "game/core/Replay.h"
#include "game/core/Sound.h"
#include "game/core/StartUp.h"
#include "game/core/UserOption.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/Text.h"

namespace {

constexpr int kWordSurface = 51;
constexpr int kAccessorySurface = 49;
constexpr int kBackSurface = 55;
constexpr int kBackLayers = 8;
constexpr uint16_t kButton1 = 1, kButton2 = 2;
constexpr int kPauseMenuY = 272;
constexpr int kStartFrames = 80; // each start image shows 79 frames

// The play surfaces of the fixed table: the sheets, the windows, the
// accessory, symbol and word images, the backgrounds and the work surfaces.
std::vector<int> PlaySurfaceIndices()
{
    // Loading and releasing both go by this list, so an index added here is covered by both.
    // Entries 48 and 52 to 54 are left out and stay untouched.
    std::vector<int> v;
    for (int i = 2; i <= 47; ++i)
        v.push_back(i);
    v.push_back(49);
    v.push_back(50);
    v.push_back(51);
    for (int i = 55; i <= 68; ++i)
        v.push_back(i);
    return v;
}

DDSURFACEDATA* Word() { return &g_sdTable[kWordSurface]; }

// Needs at least one input record; unlike cSceneMenu::In it has no substitute for an empty list.
cInput& Input1() { return g_vInput[0]; }

void ReleaseVector(cVector<DDSURFACEDATA>& v, cVector<DDSURFACEINFO>& info)
{
    // The surfaces are released before clear drops their records. Both lists are emptied together
    // so that they keep matching.
    DDReleaseSurfaceVector(v);
    v.clear();
    info.clear();
}

bool PlayingStartFile() { return g_bStartedFromFile != 0; }

} // namespace

cScenePlay::cScenePlay()
{
    // The order has to match the kState constants, since m_nState is used as the index.
    m_States = {static_cast<State>(&cScenePlay::FadeIn),        static_cast<State>(&cScenePlay::StateStart),
                static_cast<State>(&cScenePlay::StatePlay),     static_cast<State>(&cScenePlay::StatePause),
                static_cast<State>(&cScenePlay::StateClear),    static_cast<State>(&cScenePlay::StateContinue),
                static_cast<State>(&cScenePlay::StateGameOver), static_cast<State>(&cScenePlay::FadeOut)};
    m_AxisX.m_nAxis = 0;
    m_AxisX.m_nScreenSize = 640;
    m_AxisY.m_nAxis = 1;
    m_AxisY.m_nScreenSize = 480;
    m_ScreenColor.Reset();
    // Without replay saving an attempt keeps the seed it has: the first one
    // takes the clock's.
    m_nRandSeed = static_cast<int32_t>(ClockSeed());
    m_vStageVar.assign(kStageVars, 0);
    m_nState = -1;
    DDSetTestSurfaceSets([this](const std::function<void(DDSURFACEDATA&)>& visit) {
        // The three sets grow and shrink with the loaded images, so the hook looks them up on each
        // visit and keeps no list of its own.
        for (cVector<DDSURFACEDATA>* set : {&m_vSpecialBmp, &m_vEffectBmp, &m_vSwordBmp})
            for (DDSURFACEDATA& sd : *set)
                visit(sd);
        for (DDSURFACEDATA& sd : m_PictureSurface)
            visit(sd);
        for (DDSURFACEDATA& sd : m_MessageSurface)
            visit(sd);
    });
}

cScenePlay::~cScenePlay()
{
    // The hook refers to this scene, so it is removed before the surfaces it visits are released.
    DDSetTestSurfaceSets(nullptr);
    // Without this flag, a scene that never began loading would release table entries it does not
    // own.
    if (m_bSurfacesLoaded)
        for (int i : PlaySurfaceIndices())
            DDReleaseSurface(&g_sdTable[i]);
    ReleaseVector(m_vSpecialBmp, m_vSpecialBmpInfo);
    ReleaseVector(m_vSwordBmp, m_vSwordBmpInfo);
    ReleaseVector(m_vEffectBmp, m_vEffectBmpInfo);
    ReleasePictures();
    ReleaseMessageSurfaces();
    // The stage's objects refer to this scene; they go with it.
    ClearStageObjects();
}

void cPauseJob::Set(int kind, int waitKey, int frames, int noDelay)
{
    m_nKind = kind;
    m_bWaitKey = waitKey;
    m_nFrames = frames;
    // Only a message that waits for a key gets the delay of 10, and only while noDelay is 0. Any
    // other job starts with 0.
    m_nDelay = waitKey && kind == kMessage && !noDelay ? 10 : 0;
}

// --- Entering and leaving ----------------------------------------------------------

void cScenePlay::Enter()
{
    m_vRankPos.resize(kRankKinds, 0);
    m_vRankValue.resize(kRankKinds, 0);
    for (int i = 0; i < kBackLayers; ++i) {
        // Layers 0 to 7 take table entries 55 to 62. A layer that is absent or uses a colour gets
        // an empty file name, and that name decides further down between loading and releasing.
        DDSURFACEINFO& info = g_siTable[kBackSurface + i];
        const cVector<cEdBackLayer>& layers = g_PlayStage.m_BackLayer;
        if (layers.InRange(i) && !layers[static_cast<size_t>(i)].m_bUseColor) {
            info.szFileName = layers[static_cast<size_t>(i)].m_strFile;
            int larger = 0;
            DDCheckBmpSize(&larger, info.szFileName, 640, 480);
        } else {
            info.szFileName.clear();
        }
    }
    // A background without an image stays empty without a load (and the
    // load's failure line) for it.
    std::vector<int> indices;
    for (int i : PlaySurfaceIndices()) {
        // Releasing also drops the image that an earlier stage may have left in this entry.
        if (i >= kBackSurface && i < kBackSurface + kBackLayers && g_siTable[i].szFileName.empty())
            DDReleaseSurface(&g_sdTable[i]);
        else
            indices.push_back(i);
    }
    // Coming from another scene, everything is loaded and the progress starts afresh. Coming from
    // play itself, as between two stages, only the backgrounds are loaded; lives, score and the
    // other images carry on.
    if (g_SceneManager.m_nPrevScene != kScenePlay) {
        const std::vector<int>& all = indices;
        // Set before the load, so the destructor also releases what a failed load has left behind.
        m_bSurfacesLoaded = true;
        if (!DDLoadSurfaces(g_sdTable, all.data(), static_cast<int>(all.size()))) {
            SysRequestClose();
            return;
        }
        ClearWorkSurfaces();
        LoadSpecialBitmaps();
        LoadSwordImages();
        LoadEffectImages();
        ResetPlayState();
        // Must follow ResetPlayState, which fills the lives from m_nStartLife: starting with 3,
        // the first attempt leaves 2.
        UseLife(Progress);
    } else {
        std::vector<int> back;
        for (int i : indices)
            if (i >= kBackSurface && i < kBackSurface + kBackLayers)
                back.push_back(i);
        if (!DDLoadSurfaces(g_sdTable, back.data(), static_cast<int>(back.size()))) {
            SysRequestClose();
            return;
        }
    }
    // Both paths meet here, once the surfaces and the progress are ready; a failed load has
    // returned before this.
    SetStage(0, 1);
    g_MenuCursor.Reset();
    m_nSubState = 0;
}

void cScenePlay::ResetPlayState()
{
    Progress.m_nLife = Progress.m_nStartLife;
    Progress.m_nScore = Progress.m_nWorldScore = 0;
    Progress.m_nSumRestTime = Progress.m_nSumClearTime = Progress.m_nSumRestHp = Progress.m_nSumRestSp = 0;
    m_AxisX.m_dPos = m_AxisY.m_dPos = 0.0;
    m_nSubState = m_nFrameCount = m_nReadyCount = 0;
    m_bHoldButtons = m_nTimeLeft = m_bRankDone = 0;
    m_MessageList.clear();
    // In play mode 4 both replay records are kept as they are.
    if (g_SceneManager.m_nPlayMode != 4) {
        g_Replay.Init();
        g_ReplayPrev.Init();
    }
    if (PlayingStartFile())
        Progress.m_nStage = 1;
    // The same value decides in StateClear whether the ranking panel is drawn, so the table is
    // loaded only when it can be shown.
    if (g_SceneManager.m_nStartValue)
        LoadRanking(g_RankingFile, g_SceneManager.m_nGameKind, Progress.m_strStageName);
}

// Returns 1 when an attempt may start. With 1 life left it takes it and returns 1; with 0 it
// returns 0 and changes nothing. A game started from a file and unlimited lives take none.
int cScenePlay::UseLife(cProgress& progress)
{
    if (PlayingStartFile() || progress.m_nLife == kUnlimitedLives)
        return 1;
    if (progress.m_nLife >= 1) {
        --progress.m_nLife;
        return 1;
    }
    return 0;
}

int cScenePlay::CheckPauseKey()
{
    if (!VirtualKeyHeld(VK_SPACE))
        return 0;
    PlaySystemSound(4);
    // Only stores the place to return to. The caller changes the state afterwards, and must not
    // clear m_nSubState before this call or the old value is lost.
    m_nReturnState = m_nState;
    m_nReturnSubState = m_nSubState;
    return 1;
}

bool cScenePlay::RestoreSurfaces()
{
    auto restore = [](DDSURFACEDATA& sd) { return RestoreLostSurface(sd); };
    // Stops at the first surface that cannot be restored and reports false, leaving the later ones
    // for another try.
    for (cVector<DDSURFACEDATA>* set : {&m_vSpecialBmp, &m_vEffectBmp, &m_vSwordBmp})
        for (DDSURFACEDATA& sd : *set)
            if (!restore(sd))
                return false;
    for (DDSURFACEDATA& sd : m_PictureSurface)
        if (!restore(sd))
            return false;
    // Message windows are drawn, not loaded: each message draws its lost
    // window again.
    for (cMessage& m : m_MessageList)
        m.RestoreText();
    // Cleared only after the messages have drawn their windows again, since the flag is what marks
    // a window as lost.
    for (DDSURFACEDATA& sd : m_MessageSurface)
        if (sd.lpDD && sd.lpDD->lpDDSurface)
            sd.lpDD->lpDDSurface->bLost = false;
    return true;
}

// --- States --------------------------------------------------------------------------

void cScenePlay::FadeIn()
{
    Draw(0, 1, 0, 1);
    if (DDFadeIn(g_PalCurrent, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_PalLoaded, false))
        m_nState = kStateStart;
}

void cScenePlay::StateStart()
{
    Draw(0, 1, 0, 1);
    // A test play started from a file skips all the start images and begins at once.
    bool done = g_bTestPlay && PlayingStartFile();
    // Play mode 4 shows one image of its own in place of the stage number and the ready image,
    // whatever the stage's switches say.
    if (!done && g_SceneManager.m_nPlayMode == 4) {
        if (++m_nFrameCount < kStartFrames) {
            DDBlt(&g_sdBackBuffer, 256, 224, 128, 32, Word(), 0, 32, 1);
            return;
        }
        done = true;
    }
    // The two images run one after the other on separate counters. When this one reaches 80, the
    // code falls through and the ready image starts in the same frame, without a gap.
    if (!done && g_PlayStage.m_bShowStageImage && m_nFrameCount < kStartFrames) {
        if (++m_nFrameCount < kStartFrames) {
            DDBlt(&g_sdBackBuffer, 256, 224, 128, 32, Word(), 0, 0, 1);
            DDDrawNumber(&g_sdBackBuffer, 384, 224, 32, 32, Word(), 0, 128, 1, Progress.m_nStage, 1, false);
            return;
        }
    }
    if (!done && g_PlayStage.m_bShowReady && m_nReadyCount < kStartFrames) {
        if (++m_nReadyCount < kStartFrames) {
            DDBlt(&g_sdBackBuffer, 280, 224, 80, 32, Word(), 160, 0, 1);
            return;
        }
    }
    // The player may be absent, so the list is tested first. The starting sequence is 2 when
    // flying and 0 otherwise.
    if (!Player.empty())
        Player[0].m_Anime.SetSequence(Player[0].m_bFlying ? 2 : 0, true);
    m_nFrameCount = 0;
    m_nState = kStatePlay;
}

// A retry needs both the System switch and an earlier clear of this world, except in the free
// game, where it is always allowed.
bool cScenePlay::RetryAllowed() const
{
    switch (g_SceneManager.m_nGameKind) {
    case kGameStory:
        return SystemData.m_bStoryRetry && Progress.m_vWorldClear.InRange(Progress.m_nWorld) &&
               Progress.m_vWorldClear[static_cast<size_t>(Progress.m_nWorld)] != 0;
    case kGameChallenge:
        // Challenge worlds count from 1 and the list from 0, so world 1 reads entry 0. The story
        // list is indexed by the world number itself.
        return SystemData.m_bChallengeRetry && Progress.m_vChallenge.InRange(Progress.m_nWorld - 1) &&
               Progress.m_vChallenge[static_cast<size_t>(Progress.m_nWorld - 1)].m_bClear != 0;
    case kGameFree: return true;
    default: return false;
    }
}

void cScenePlay::StatePause()
{
    if (CheckReplaySaveKey())
        return;
    const bool retry = RetryAllowed();
    // The retry entry is the last of the three, so leaving it out does not move the other two.
    const int count = retry ? 3 : 2;
    if (m_nSubState == 0) {
        g_MenuCursor.m_lpCur->nX = 0;
        // Opens on entry 1, which resumes, so a quick press of the button does not end the game.
        g_MenuCursor.m_lpCur->nY = 1;
        m_nSubState = 1;
    }
    cInput& in = Input1();
    in.TriggerButtons(0);
    in.RepeatDir();
    // The box is placed as the three-entry one in both cases.
    const int x = GetMenuBoxLeft(320, 19, 3, 1);
    g_MenuCursor.MoveGrid(&in, x, kPauseMenuY, 16, 16, 1, count);
    DS_PlayCursorSE(in.m_wDir, 2, 0);
    const int entry = g_MenuCursor.m_lpCur->nY;
    if (in.m_wButton & kButton1) {
        PlaySystemSound(1);
        // Entry 0 gives up the game. One started from a file has no title to return to, so the
        // program is asked to close.
        if (entry == 0) {
            m_nState = kStateFadeOut;
            if (PlayingStartFile()) {
                SysRequestClose();
            } else {
                g_SceneManager.m_nNextScene = kSceneTitle;
                g_MenuCursor.m_lpCur->nY = g_SceneManager.m_nPlayMode;
                m_nSubState = 0;
            }
        } else if (entry == 1) {
            m_bHoldButtons = 1;
            m_nState = m_nReturnState;
            m_nSubState = m_nReturnSubState;
        } else {
            m_bHoldButtons = 1;
            // Comes before SetStage, so the stage is set up from the values the progress had at
            // its start.
            Progress.RestoreStageStart(1, g_SceneManager.m_nGameKind);
            SetStage(1, 0);
            m_nSubState = 0;
            m_nState = kStateStart;
        }
        return;
    }
    if (in.m_wButton & kButton2) {
        PlaySystemSound(2);
        m_bHoldButtons = 1;
        m_nState = m_nReturnState;
        m_nSubState = retry ? m_nReturnSubState : 0;
        return;
    }
    // Reached only while the menu stays open, because each choice above returns first.
    Draw(0, 1, 0, 1);
    DrawMenuBox(x, kPauseMenuY, 19, count, 1);
    DDBlt(&g_sdBackBuffer, x, kPauseMenuY + 16 * entry, 16, 16, &g_sdTable[kAccessorySurface], 64, 0, 1);
}

void cScenePlay::StateClear()
{
    const bool noWait = g_PlayStage.m_bSkipClearWait != 0;
    // In ranking modes 0 and 1 the player registers with F3; in the higher ones a new rank is
    // registered when the player moves on.
    const bool manual = g_UserOption.m_nRankingMode <= 1;
    // A stage that skips the wait takes no pause, replay or F3 key here and goes on by itself.
    if (!noWait) {
        if (CheckPauseKey()) {
            // CheckPauseKey has already stored the old sub-state; the 0 makes StatePause place its
            // cursor.
            m_nSubState = 0;
            m_nState = kStatePause;
            return;
        }
        CheckReplaySaveKey();
        if (manual && VirtualKeyHeld(VK_F3))
            RegisterRanking();
    }
    if (m_nSubState == 0) {
        m_nFrameCount = 0;
        m_nSubState = 1;
    }
    cInput& in = Input1();
    in.TriggerButtons(0);
    in.RepeatDir();
    // The counter rises by 4 per frame while the clear image is shown, so the wait lasts 50
    // frames. Without the image it is set to 200 at once and the next frame passes.
    const bool waited = m_nFrameCount >= 200;
    if (waited && (noWait || (in.m_wButton & kButton1))) {
        if (!noWait) {
            if (m_bNewRank && !manual)
                RegisterRanking();
            else
                PlaySystemSound(1);
        }
        // Asked before the fade-out, which carries the answer over as the next scene. This may be
        // play again.
        g_SceneManager.m_nNextScene = ChangeStage();
        m_nFrameCount = 0;
        m_nSubState = 0;
        m_nState = kStateFadeOut;
        return;
    }
    // A position of -1 means no place in that ranking; one other value is enough for the F3 line.
    bool anyRank = false;
    for (int32_t p : m_vRankPos)
        anyRank = anyRank || p != -1;
    if (!noWait && !m_bRankDone && anyRank && manual) {
        Draw(0, 1, 0, 0);
        const std::string& text = SystemData.m_Term[27];
        int chars = 0;
        // Steps by the byte length of the character, since CP932 mixes one and two bytes. With 10
        // characters the line starts at x 320 - 80 = 240.
        for (size_t i = 0; i < text.size(); i += Cp932CharLen(text, i))
            ++chars;
        g_Font[1].Draw(&g_sdBackBuffer, 320 - chars * 16 / 2, 456, text.c_str());
    } else {
        Draw(0, 1, 0, 1);
    }
    if (g_PlayStage.m_bShowClear) {
        m_nFrameCount += 4;
        // The distance shrinks from 96 on the first frame to 4 on the 24th. From the 25th, at a
        // count of 100, the image is drawn whole.
        if (m_nFrameCount < 100)
            DDSplitBlt(&g_sdBackBuffer, 256, 192, 128, 32, 4, 100 - m_nFrameCount, Word(), 0, 64, 1, false);
        else
            DDBlt(&g_sdBackBuffer, 256, 192, 128, 32, Word(), 0, 64, 1);
    } else {
        m_nFrameCount = 200;
    }
    // The panel waits for the same count of 200 that lets the button through.
    if (m_nFrameCount >= 200 && g_SceneManager.m_nStartValue && !noWait)
        DrawRankingPanel(&g_sdBackBuffer, 336, 224, m_vRankPos);
}

void cScenePlay::StateContinue()
{
    if (CheckReplaySaveKey())
        return;
    if (m_nSubState == 0) {
        g_MenuCursor.m_lpCur->nX = 0;
        // Opens on entry 0, which tries the stage again, in contrast to the pause menu.
        g_MenuCursor.m_lpCur->nY = 0;
        m_nSubState = 1;
    }
    cInput& in = Input1();
    in.TriggerButtons(0);
    in.RepeatDir();
    const int x = GetMenuBoxLeft(320, 22, 2, 1);
    g_MenuCursor.MoveGrid(&in, x, kPauseMenuY, 16, 16, 1, 2);
    DS_PlayCursorSE(in.m_wDir, 2, 0);
    const int entry = g_MenuCursor.m_lpCur->nY;
    if (in.m_wButton & kButton1) {
        PlaySystemSound(1);
        if (entry == 0) {
            SetStage(1, 0);
            m_nState = kStateStart;
        } else {
            // Entry 1 gives up the stage but not the game: it leads to the world map, with
            // m_bBackFromDeath set.
            Progress.m_bBackFromDeath = 1;
            g_SceneManager.m_nNextScene = kSceneWorldMap;
            g_MenuCursor.m_lpCur->nY = g_SceneManager.m_nPlayMode;
            m_nSubState = 0;
            m_nState = kStateFadeOut;
        }
        return;
    }
    Draw(0, 1, 0, 1);
    DrawMenuBox(x, kPauseMenuY, 22, 2, 1);
    DDBlt(&g_sdBackBuffer, x, kPauseMenuY + 16 * entry, 16, 16, &g_sdTable[kAccessorySurface], 64, 0, 1);
}

void cScenePlay::StateGameOver()
{
    if (CheckPauseKey()) {
        // Clears the sub-state for the pause menu only after CheckPauseKey has stored the old one.
        m_nSubState = 0;
        m_nState = kStatePause;
        return;
    }
    if (CheckReplaySaveKey())
        return;
    if (Input1().m_wButton & kButton1) {
        PlaySystemSound(1);
        m_nState = kStateFadeOut;
        g_SceneManager.m_nNextScene = kSceneTitle;
        return;
    }
    Draw(0, 1, 0, 1);
    if (g_PlayStage.m_bShowGameOver)
        DDBlt(&g_sdBackBuffer, 248, 224, 144, 32, Word(), 0, 96, 1);
}

void cScenePlay::FadeOut()
{
    Draw(0, 1, 0, 1);
    // Everything below runs once, on the step that completes the fade.
    if (!DDFadeOut(g_PalCurrent, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_PalLoaded, false))
        return;
    DDFillSurface(&g_sdBackBuffer, 16);
    // In play mode 3 outside a series, the stage's own file is handed to the start handler again.
    // Without a handler, or when it fails, the program is asked to close.
    if (g_SceneManager.m_nPlayMode == 3 && !Progress.m_bSeries) {
        StartStageFileFn start = StartStageFileHandler();
        if (!start || !start(g_PlayStage.m_strLoadPath, 0))
            SysRequestClose();
    }
    g_SceneManager.m_nScene = g_SceneManager.m_nNextScene;
    // Puts both rates back to 60, so a rate used during the stage does not carry over into the
    // next scene.
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.m_nStageFrameRate = 60;
    // Enter tests this value: when the next scene is play again, it loads only the backgrounds and
    // keeps the lives and the score.
    g_SceneManager.m_nPrevScene = kScenePlay;
    m_nState = -1;
}
