#include "game/core/StartUp.h"

#include "common/BgmPlayer.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "common/SoundPreview.h"
#include "common/TimeBase.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "game/core/DDraw.h"
#include "game/core/EffectState.h"
#include "game/core/Font.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/core/GameRequests.h"
#include "game/core/GameDatabase.h"
#include "game/core/Input.h"
#include "game/core/PaletteTheme.h"
#include "game/core/Scene.h"
#include "game/core/Sound.h"
#include "game/core/SystemIni.h"
#include "game/core/UserOption.h"
#include "platform/sdl/GameEvents.h"
#include "platform/sdl/GameWindow.h"
#include "platform/system/HostFile.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <random>

namespace {
StartStageFileFn g_StartStageFile = nullptr;
bool g_bDisplayUp = false;

bool FileExists(const std::string& stored)
{
    auto host = ResolveStoredPath(stored);
    std::error_code ec;
    return host && std::filesystem::is_regular_file(*host, ec);
}

// Steps 3 to 7: the data folder, the folders, the database and System.dat.
bool LoadProjectData()
{
    if (!CreateDefaultData()) {
        ReportLogECBox("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
        SysRequestClose();
        return false;
    }
    if (!Database.LoadForGame()) {
        ReportLogECBox("データベースの読み込みに失敗…");
        SysRequestClose();
        return false;
    }
    CopyEffectTables();
    BuildAnimeSequences();
    BuildEffectSequences();
    BuildCharaEffectStates();
    BuildScrEffectStates();
    const std::string system = ProjectPath(kPathSystem);
    if (!SystemData.LoadFile(system)) {
        ReportLogECBox("%s の読み込みに失敗…", U8(system).c_str());
        SysRequestClose();
        return false;
    }
    // The player's folders are made once the folder has shown itself a
    // project (its database and system settings read): a start that fails
    // leaves the folder as it was found.
    CreateGameFolders();
    // Every character and command read from here on (the common palette,
    // the stages) keeps its test-play-only flows only in a test play or when
    // the project lets them run always.
    RecordContext().bDropTestPlayFlows = !g_bTestPlay && !SystemData.m_bTestFlowAlways;
    return true;
}

// Step 8 and 9: System.ini, then the command line over its stage.
void ReadSettings(const std::string& stageArg)
{
    std::vector<cEdSysTextPair>& keys = SystemData.m_IniItem;
    SetSystemIniDefaults(g_SystemIni, keys);
    if (!LoadSystemIni("System.ini", g_SystemIni, keys)) {
        ReportLogECBox("System.ini の読み込みに失敗しました！");
        SetSystemIniDefaults(g_SystemIni, keys);
    }
    if (!stageArg.empty())
        g_SystemIni.szFreeStage = stageArg;
}

// Steps 11 to 14: the display.
bool StartDisplay(cGameWindow& window, int nCmdShow)
{
    const bool b8Bit = SystemData.m_nColorMode == 0; // 0: 256-colour images
    sDisplayChoice mode = ResolveDisplayMode(g_SystemIni, b8Bit, DesktopColorDepth(), CheckWindowsVersion(6, 0),
                                             nCmdShow);
    if (!mode.bAccepted) {
        ErrorBox(mode.strError);
        return false;
    }
    window.SetTitle(U8(SystemData.m_strTitle));
    // Vertical sync paces the presentation only where the display's refresh
    // rate is the frame rate; elsewhere the frame clock paces alone.
    const int refresh = DesktopRefreshRate();
    const int vsync = (mode.nVSync && refresh == g_SceneManager.m_nFrameRate) ? 1 : 0;
    SetReportedRefreshRate(unsigned(refresh));
    int d3d = g_SystemIni.bDirect3D;
    bool ok = DDInit(d3d, &window, 640, 480, mode.nDepth, vsync, mode.bWindowed, 1, 60, vsync, g_sdTable, g_siTable,
                     kSurfaceTableSize);
    if (!ok && d3d) {
        DDRelease();
        g_SystemIni.bDirect3D = 0;
        g_SystemIni.nBpp = mode.nDepth = 32;
        ok = DDInit(0, &window, 640, 480, 32, vsync, mode.bWindowed, 1, 60, vsync, g_sdTable, g_siTable,
                    kSurfaceTableSize);
    }
    if (!ok) {
        ECLog("DDInit失敗");
        ReportLog("DDInit失敗");
        return false;
    }
    g_bDisplayUp = true;
    if (g_lpD3DData)
        DDSetTableAliases();
    ReportDisplay();
    ECLog("DDInit成功");
    g_SceneManager.m_bFlip = AllowPageFlip(mode.bWindowed, mode.nVSync, refresh, g_SceneManager.m_nFrameRate);
    return true;
}

// Step 15: the palette and the transparent colour.
bool SetUpPalette()
{
    if (g_lpD3DData || g_lpDDPalette) {
        if (!DDLoadPaletteFromFile(g_PalLoaded, g_siTable[0].szFileName)) {
            ECLog("DDLoadPaletteFromFile失敗");
            ReportLog("DDLoadPaletteFromFile失敗");
            return false;
        }
        std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), g_PalCurrent);
    }
    if (SystemData.m_nColorMode == 0) {
        if (!DDSetTransmit(g_siTable[0].szFileName)) {
            ECLog("DDSetTransmit失敗");
            ReportLog("DDSetTransmit失敗");
            return false;
        }
    } else {
        DDSetColorKey(SystemData.m_TransColor[0], SystemData.m_TransColor[1], SystemData.m_TransColor[2]);
    }
    ECLog("1");
    return true;
}

// Steps 17 and 18: surface 1, the fonts and their digit strips.
bool LoadFonts()
{
    ECLog("2");
    const int first[] = {1};
    if (!DDLoadSurfaces(g_sdTable, first, 1))
        return false;
    int font = SystemData.m_nFont;
    if (font < 0 || font >= kSystemFontNum)
        font = cEdSystem::kDefaultFont;
    for (DDFONTINFO& info : g_FontInfo) {
        const std::string& face = SystemFontNames[font];
        size_t n = std::min(face.size(), sizeof info.szFace - 1);
        face.copy(info.szFace, n);
        info.szFace[n] = 0;
    }
    if (!DDCreateFonts(g_Font, g_FontInfo, kGameFontNum))
        return false;
    g_Font[1].bCentre = SystemData.m_bEvenPitch;
    g_Font[1].bImageLetters = SystemData.m_bSymbolImage;
    if (!DDCreateDigitSurfaces(g_sdDigit, g_siDigit, kGameFontNum, g_Font, g_FontInfo))
        return false;
    ECLog("3");
    return true;
}

// Steps 19 to 22: input, options, palette theme and music.
bool SetUpPlayer()
{
    for (cInput& in : g_vInput)
        in.SetDefaultJoyButtons();
    if (!ReadKeyConfig(ProjectPath(kPathKeyConfig), g_KeyConfig))
        SetDefaultKeyConfig(g_KeyConfig);
    g_UserOption.LoadFile(ProjectPath(kPathUserOption));
    if (g_nColorDepth == 8 && !LoadPaletteTheme(std::clamp(int(g_UserOption.m_nPaletteTheme), 0, 23)))
        return false;
    if (g_UserOption.m_bBgm) {
        BGMINITDATA init;
        init.nPlayers = 1;
        init.strOggPath = "bgm\\Title.ogg";
        init.strMidiPath = "bgm\\Title.mid";
        init.nEntries = 5;
        BgmPlayer.Init(init);
    }
    return true;
}

// Steps 23 and 24: the sound slots.
void SetUpSounds(cGameWindow& window)
{
    const size_t n = Database.m_Sound.size() + 16;
    g_vSound.resize(n);
    g_vSoundInfo.resize(n);
    for (size_t i = 0; i < n; ++i) {
        DSSOUNDINFO& info = g_vSoundInfo[i];
        info.nBuffers = 1;
        info.nVolume = 0;
        info.bEnabled = 1;
        std::string path;
        if (i < size_t(cEdSystem::kSoundNum))
            path = SystemData.m_SoundFile[i];
        else
            path = Database.m_Sound[i - 16].m_strPath;
        info.szFileName = path;
    }
    // Without a sound device the game plays silent (the device layer falls
    // back to a null output); the start goes on.
    if (!DS_Init(&window, 22050, 8, 1)) {
        ECLog("DS_Init失敗！");
        ReportLog("DS_Init失敗！");
        return;
    }
    DS_LoadSounds(g_vSound, g_vSoundInfo, SeVolumeOfLevel(g_UserOption.m_nSeVolume));
}

// Step 25.
bool LoadMapAndPalette()
{
    const std::string map = ProjectPath(kPathWorldMap), pal = ProjectPath(kPathCommonPalette);
    if (!WorldMap.LoadFile(map)) {
        ReportLogECBox("%s のロードに失敗！", U8(map).c_str());
        SysRequestClose();
        return false;
    }
    if (!CommonPalette.LoadFile(pal)) {
        ReportLogECBox("%s のロードに失敗！", U8(pal).c_str());
        SysRequestClose();
        return false;
    }
    return true;
}

// Step 26: the command-line (or System.ini) stage.
void StartFreeStage()
{
    ECLog("4");
    std::string& stage = g_SystemIni.szFreeStage;
    if (stage.empty())
        return;
    std::string newest;
    if (GetNewestFileName(newest, stage, "stg4"))
        stage = newest;
    if (!FileExists(stage)) {
        ReportLogEC("「%s」の読み込みに失敗しました！", U8(stage).c_str());
        stage.clear();
        return;
    }
    g_bStartedFromFile = 1;
    if (!g_StartStageFile || !g_StartStageFile(stage, 1)) {
        SysRequestClose();
        return;
    }
    g_nStageBgm = 0;
    g_SceneManager.m_nGameKind = 2;
    g_SceneManager.m_nStartValue = 1;
    g_SceneManager.m_nPlayMode = 3;
    g_SceneManager.m_nScene = kScenePlay;
    g_SceneManager.m_nPrevScene = 0;
}
} // namespace

void SetStartStageFile(StartStageFileFn fn)
{
    g_StartStageFile = fn;
}

StartStageFileFn StartStageFileHandler()
{
    return g_StartStageFile;
}

bool AllowPageFlip(bool bWindowed, int nVSync, int nRefresh, int nFrameRate)
{
    return !bWindowed && nVSync != 0 && nRefresh >= nFrameRate;
}

bool InitGame(cGameWindow& window, const std::string& stageArg, int nCmdShow)
{
    ResetTimeBase();
    GameSrand(ClockSeed());
    SetDataVersion(441, 1);
    // Before this process writes anything: what a killed save (of this
    // program or of the editor) left behind, the player's own files included.
    if (int stale = RemoveStaleTempFiles(ProjectFolder()))
        ReportLog("書き込みの途中で残った一時ファイルを %d 個削除しました", stale);
    UseGameRecordContext();
    if (!LoadProjectData())
        return false;
    ReadSettings(stageArg);
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.m_nFadeSpeed = 10;
    for (cInput& in : g_vInput)
        in.SetRepeat(18, 6);
    if (!StartDisplay(window, nCmdShow) || !SetUpPalette() || !LoadFonts() || !SetUpPlayer())
        return false;
    SetUpSounds(window);
    if (!LoadMapAndPalette())
        return false;
    StartFreeStage();
    return true;
}

void UnInitGame()
{
    BgmPlayer.Stop();
    DS_Release();
    BgmPlayer.Release();
    g_SceneManager.DeleteScenes();
    for (cDDFont& f : g_Font)
        f.Release();
    for (DDSURFACEDATA& sd : g_sdDigit)
        DDReleaseSurface(&sd);
    if (g_bDisplayUp) {
        if (g_bWindowMode)
            DDReleaseWindow();
        else
            DDRelease();
        g_bDisplayUp = false;
    }
}
