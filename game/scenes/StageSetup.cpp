// Setting the stage up for an attempt, and the play surfaces that the scene
// loads once per visit: the dedicated bitmaps, the sword and effect images
// and the shot sheets rearranged into 32 x 32 cells.
#include "game/scenes/ScenePlay.h"

#include "common/CursorStack.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/TimeBase.h"
#include "common/WinMessages.h"
#include "data/EdDatabase.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/core/Menu.h"
#include "game/core/Replay.h"
#include "game/objects/Code.h"
#include "game/objects/ObjGlobals.h"
#include "game/objects/SpriteCell.h"
#include "game/objects/FlowRun.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <new>

namespace {

// Cells added on each side of the stage, 320 pixels. SetStage also writes this margin out as w +
// 20, w + 19, h + 20, 320 and 640, so those numbers must change together with it.
constexpr int kMargin = 10;

// Binary digits of n (n > 0).
int BitCount(int n)
{
    // 1 << BitCount(n) is the smallest power of two above n, which SetStage uses for the row
    // pitch: 39 has 6 digits and gives 64.
    int bits = 0;
    while (n > 0) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

// An entry the table does not hold counts as a rule with no side set, so a short table switches
// the check off.
bool AnySide(const cVector<cEdVanishRule>& rules, int i)
{
    if (!rules.InRange(i))
        return false;
    const cEdVanishRule& r = rules[static_cast<size_t>(i)];
    return r.m_bLeft || r.m_bRight || r.m_bTop || r.m_bBottom;
}

// The faction list index of a character: a faction outside the eight lists
// is held at the nearest and logged.
int FactionIndex(const cChara& c)
{
    int f = c.m_nFaction;
    if (f >= 0 && f < cScenePlay::kFactions)
        return f;
    ReportLog("キャラの勢力 %d は 0～7 の範囲外です。%d として扱います", f, std::clamp(f, 0, 7));
    // The result indexes the faction vectors directly, so it has to stay inside 0 .. kFactions -
    // 1: -3 becomes 0 and 12 becomes 7.
    return std::clamp(f, 0, cScenePlay::kFactions - 1);
}

// Creates the surfaces of a set from its descriptors, the last first; an
// empty path loads nothing. Each failure is one log line.
void CreateSet(cVector<DDSURFACEDATA>& surfaces, const cVector<DDSURFACEINFO>& info, const char* kind)
{
    // Surface k belongs to descriptor k, also when its path is empty or its file fails, so the
    // callers can find a group by arithmetic on the index.
    surfaces.resize(info.size());
    for (size_t k = info.size(); k-- > 0;) {
        const DDSURFACEINFO& si = info[k];
        if (si.szFileName.empty())
            continue;
        int r = DDCreateOffScreenFromFile(&surfaces[k], si.szFileName, si.bColorKey, g_nColorDepth, si.nMemory,
                                          si.bSystemMemory, si.bDDrawOnly, si.bIndexImage, si.nMirrorCellW,
                                          si.nMirrorCellH, 0);
        // A failed image does not stop the set; the remaining ones are still created.
        if (r != 0)
            ECLogF("%s %s 読み込み失敗！", kind, U8(si.szFileName).c_str());
    }
}

DDSURFACEINFO Descriptor(const std::string& path, int memory, int mirrorW, int optional)
{
    DDSURFACEINFO si;
    si.Set(path, 1, memory, 0, memory == 1 ? 1 : 0, 0, optional, mirrorW, 0, 0, 0);
    return si;
}

// Under Direct3D the system-memory copy of a group draws from its partner.
void LinkPartners(cVector<DDSURFACEDATA>& surfaces, size_t first, size_t copy, size_t partner)
{
    // The alias is an address inside the vector, so the vector must not be resized once its groups
    // are linked.
    if (g_lpD3DData && first + copy < surfaces.size())
        surfaces[first + copy].lpAlias = &surfaces[first + partner];
}

} // namespace

// Fills one flag per sub-step, 1 where the sub-step is tested, and spreads m tests evenly over n.
// For n = 8 and m = 3 the step is 2.67, which marks sub-steps 0, 2 and 5; the next index, 8, ends
// the loop. Sub-step 0 is marked whenever n is above 0.
void cScenePlay::BuildStepSchedule(cVector<int32_t>& schedule, int n, int m)
{
    // More tested sub-steps than there are is every one of them; a count
    // below 0 (never kept by a stage) is taken as 0, every one too.
    m = std::clamp(m, 0, std::max(n, 0));
    schedule.assign(static_cast<size_t>(std::max(n, 0)), m == 0 || m == n ? 1 : 0);
    if (m == 0 || m == n || n <= 0)
        return;
    // m is below n here, so the step is above 1 and no two values of k fall on the same index.
    const double step = static_cast<double>(n) / m;
    int set = 0;
    for (int k = 0;; ++k) {
        int index = static_cast<int>(k * step);
        if (index >= n)
            break;
        schedule[static_cast<size_t>(index)] = 1;
        ++set;
    }
    if (set < m)
        schedule[static_cast<size_t>(n - 1)] = 1;
}

// Requests the track and records it in Progress as well; SetStage compares that record with the
// stage's track to tell whether the music has to change.
void cScenePlay::PlayStageBgm(int n, int loop)
{
    g_bStageBgmLoop = loop;
    Progress.m_bBgmLoop = loop;
    SendGameRequest(WM_GAME_BGM, BGM_STAGE, n);
    Progress.m_nBgm = n;
    m_nStageBgm = n;
}

// Rebuilds the whole state of an attempt. The order matters: the seed comes before anything is
// spawned, stock before the music, player and time limit that it may alter, axes before the block
// map and the view, and the stage-start events last, when everything they may touch exists. A
// failure asks the game to close and returns with the set-up unfinished, so nothing after the call
// may count on a complete stage.
void cScenePlay::SetStage(int restart, int fresh)
{
    try {
        ECLog("In SetStage");
        ResetCodeErrorBoxes();
        m_nLimitsReported = 0;
        // The faction lists hold bare pointers, so they are emptied before the shots and
        // characters they point at go away.
        m_vFactionShot.assign(kFactions, cList<cShot*>());
        m_ShotList.clear();
        m_vFactionChara.assign(kFactions, cList<cChara*>());
        // The last attempt's characters are kept for their storage: the
        // set-up builds the new ones in it and frees what it did not use
        // (the shots that aimed at them went first). Whatever way the
        // set-up ends, none of them stays.
        m_SpareCharas.splice(m_SpareCharas.end(), CharaList);
        struct sFreeSpares {
            cList<cComChara>& spares;
            ~sFreeSpares() { spares.clear(); }
        } freeSpares{m_SpareCharas};
        m_vBlockCharas.clear();
        m_vActiveCharas.clear();
        // Resting stays off while characters are being placed and is switched on again below, once
        // all of them are listed.
        m_bResting = false;
        m_vAwake.clear();
        m_vWoken.clear();
        m_nTracked = 0;
        m_nNextSerial = 1;
        m_nFrameSerial = 0;
        ItemList.clear();

        cEdStage& stage = g_PlayStage;
        if (restart) {
            if (g_SceneManager.m_nPlayMode == 4) {
                // A copy, because the load is handed the stage that owns this string and may
                // overwrite it.
                const std::string path = stage.m_strLoadPath;
                static cProgress spare;
                if (!g_Replay.LoadFile(path, stage, g_StageSettings, Progress, spare)) {
                    SysRequestClose();
                    return;
                }
            }
            stage.CopySettings(g_StageSettings, false);
        }

        // A replay runs on its recorded seed. Otherwise, with replay saving on, the current
        // recording and its progress move to the previous pair before they are overwritten, and
        // Progress is copied before the set-up changes it, so that the copy matches the start of
        // the recording.
        if (g_SceneManager.m_nPlayMode == 4) {
            g_Replay.Rewind();
            m_nRandSeed = g_Replay.m_nSeed;
        } else if (SystemData.m_bReplaySaveKey) {
            g_ReplayProgressPrev = g_ReplayProgress;
            g_ReplayProgress = Progress;
            g_ReplayPrev = g_Replay;
            g_Replay.Init();
            m_nRandSeed = static_cast<int32_t>(ClockSeed());
            g_Replay.m_nSeed = m_nRandSeed;
        }
        // Seeding comes before the spawns, so random numbers drawn during the set-up also repeat
        // in a replay.
        GameSrand(static_cast<uint32_t>(m_nRandSeed));

        const int player = stage.FindPlayer();
        if (player < 0 || !stage.m_Chara.InRange(player)) {
            ECLog("ステージに主人公がいません");
            SysRequestClose();
            return;
        }
        cEdChara& def = stage.m_Chara[static_cast<size_t>(player)];
        // def refers to the stage's own character entry, so what the stock changes there reaches
        // the player through Init below. The time limit and the music are passed by address for
        // the same reason and are read only after this call.
        if (stage.m_bStockLoad)
            Progress.ApplyStock(0, def, &stage.m_nTimeLimit, &stage.m_nBgm);

        const bool same = stage.m_nBgm == Progress.m_nBgm;
        // On a fresh start the music goes on only if the stage keeps it and the track is the same,
        // though track 0 is requested even then. On a later attempt the same track is never
        // requested again.
        if (fresh) {
            if (!stage.m_bBgmKeep || !same)
                PlayStageBgm(stage.m_nBgm, stage.m_bBgmLoop);
            else if (stage.m_nBgm == 0)
                PlayStageBgm(0, stage.m_bBgmLoop);
        } else if (!same) {
            PlayStageBgm(stage.m_nBgm, stage.m_bBgmLoop);
        }

        // The player takes character id 0 from this counter, ahead of the placed characters.
        m_nNextCharaId = m_nNextItemId = m_nNextShotId = 0;
        stage.SetHitLevel(stage.m_nHitLevel);

        const int w = stage.m_nWidth, h = stage.m_nHeight;
        cScrollAxis& ax = m_AxisX;
        ax.m_nAxis = 0;
        ax.m_nScreenSize = 640;
        ax.m_nMargin = kMargin;
        ax.m_nCellCount = w + 20;
        // The pitch is rounded up to a power of two so that a row offset is a shift. A stage 20
        // cells wide has 40 cells with margins: BitCount(39) is 6, the pitch 64, and the stage
        // itself spans pixels 320 to 960.
        ax.m_nShift = BitCount(w + 19);
        ax.m_nPitch = 1 << ax.m_nShift;
        ax.m_nFieldSize = w * 32 + 640;
        ax.m_nStageMin = 320;
        ax.m_nStageMax = std::max(0, (w + 10) * 32);
        ax.SetAutoScroll(stage.m_nScrollTypeX == 1, stage.m_nAutoScrollX);
        // SetRange works from the stage minimum and maximum, so both are set above.
        ax.SetRange(stage.m_nScrollLimitL, stage.m_nScrollLimitR, stage.m_bScrollLimitL, stage.m_bScrollLimitR);
        cScrollAxis& ay = m_AxisY;
        ay.m_nAxis = 1;
        ay.m_nScreenSize = 480;
        ay.m_nMargin = kMargin;
        ay.m_nCellCount = ay.m_nPitch = h + 20;
        ay.m_nShift = 0;
        ay.m_nFieldSize = h * 32 + 640;
        ay.m_nStageMin = 320;
        ay.m_nStageMax = std::max(0, (h + 10) * 32);
        ay.SetAutoScroll(stage.m_nScrollTypeY == 1, stage.m_nAutoScrollY);
        ay.SetRange(stage.m_nScrollLimitT, stage.m_nScrollLimitB, stage.m_bScrollLimitT, stage.m_bScrollLimitB);

        ResetBlockMap(static_cast<long long>(ax.m_nPitch) * (h + 20));
        for (const cEdBlock& b : stage.m_Block) {
            // With a shift of 6, the block at (0, 0) lands at (10 << 6) + 10 = 650. The column and
            // row are tested as well as the index, because a column past the width would still
            // give a valid index, in the margin or in another row.
            long long index = (static_cast<long long>(b.m_nY + kMargin) << ax.m_nShift) + b.m_nX + kMargin;
            if (b.m_nX < 0 || b.m_nX >= w || b.m_nY < 0 || b.m_nY >= h || !BlockMap.InRange(index))
                continue;
            // Only the cEdBlock part of the cell is assigned; its other fields stay as they were.
            static_cast<cEdBlock&>(BlockMap[static_cast<size_t>(index)]) = b;
            NoteBlockCell(index, b);
        }

        m_nPlayerCount = 1;
        Player.assign(1, cPlayer());
        ECLog("A");
        cPlayer& p = Player[0];
        const int col = def.m_nX, row = def.m_nY;
        // The position is the middle of the start cell with the margin added: column 3 gives (3 +
        // 10) * 32 + 16 = 432.
        p.Init(m_nNextCharaId++, def, (col + kMargin) * 32 + 16, (row + kMargin) * 32 + 16);
        p.SetCellPos(col, row);
        const int facing = def.m_bFaceRight ? 1 : 0;
        const double sx = def.CalcStartX(0, facing), sy = def.CalcStartY(0, facing);
        // The start offset moves the right and bottom edges along with the position, so the
        // player's size does not change.
        p.m_dX += sx;
        p.m_dRight += sx;
        p.m_dY += sy;
        p.m_dBottom += sy;
        // Hit points and SP are taken over after Init, which would otherwise have the last word on
        // them.
        if (stage.m_bStockLoad)
            Progress.GetStockHpSp(0, p.m_nHp, p.m_nSp);
        p.m_Anime.SetSequence(p.m_bFlying ? 2 : 0, true);

        ECLog("B");
        // Centres the view on the player, then holds it in range. At 432 with a width of 32 the
        // view would start at 128 and is held at 320 when no scroll limit is set. The screen
        // rectangle is updated only after both axes have settled.
        ax.m_dPos = p.m_dX - 320 + p.m_nWidth / 2;
        ax.Clamp();
        ay.m_dPos = p.m_dY - 240 + p.m_nHeight / 2;
        ay.Clamp();
        p.UpdateScreenRect();
        if (p.m_Data.m_nSightKind != 0)
            BuildSightMask(&g_sdTable[65], &g_sdTable[66]);

        m_vStageVar.assign(kStageVars, 0);
        ECLog("10");
        const bool placedStart = SpawnPlacements();
        ECLog("11");
        ECLog("12");
        ECLog("C");
        ECLog("D");

        // What no new character took is freed, in the list's order.
        m_SpareCharas.clear();
        // The faction lists store the addresses of the player and the characters, so Player must
        // not be reallocated while they are in use.
        m_vFactionChara[static_cast<size_t>(FactionIndex(p))].push_back(&p);
        NoteFactionEntry(p, static_cast<size_t>(FactionIndex(p)));
        for (cComChara& c : CharaList) {
            const size_t f = static_cast<size_t>(FactionIndex(c));
            m_vFactionChara[f].push_back(&c);
            NoteFactionEntry(c, f);
        }
        // Every character starts awake (the spawn listed them); the first
        // activity rests those far from the view.
        if (m_bRestingAllowed) {
            m_Resting.Reset(m_AxisX.m_nFieldSize, m_AxisY.m_nFieldSize);
            m_nTracked = CharaList.size();
            m_bResting = true;
        }

        // The rules are reduced to one flag each here: entry 0 for characters, 1 for block
        // characters and 2 for items.
        m_bVanishChara = AnySide(stage.m_VanishRule, 0);
        m_bVanishBlockChara = AnySide(stage.m_VanishRule, 1);
        m_bVanishItem = AnySide(stage.m_VanishRule, 2);

        m_MessageList.clear();
        m_EffectList.clear();
        m_ScrEffect = cEffectState();
        m_ScreenColor.Reset();
        m_PauseJob.m_nSpare = 0;
        ReleasePictures();
        ReleaseMessageSurfaces();

        BuildStepSchedule(m_vStepSchedule, stage.m_nSubSteps, stage.m_nShotPrecision);

        m_nStageEnd = m_nFrameCount = m_nReadyCount = 0;
        if (stage.m_bTimeLimit) {
            m_bTimeStop = 0;
            m_nTimeLeft = stage.m_nTimeLimit;
        } else {
            // Without a time limit the counter still holds a value, 999, and the stop flag keeps
            // it there.
            m_nTimeLeft = 999;
            m_bTimeStop = 1;
        }
        m_nPlayFrames = m_nPlayClock = 0;
        m_vGroup.assign(60, 0);
        m_nNextStage = 0;
        m_nStepNo = m_nStepTotal = 0;
        Progress.m_nScore = 0;

        if (g_SceneManager.m_nPlayMode == 4 || (g_bTestPlay && g_bStartedFromFile))
            Progress.ClearRunCounters();
        // The stage-start record is taken after the score and, where it applies, the run counters
        // are cleared, so it holds them cleared.
        Progress.SaveStageStart();

        for (cInput& in : g_vInput) {
            in.ClearHistory();
            in.TrimLogs();
        }
        g_MenuCursor.Reset();
        // A stored rate below 1 counts as 1; a negative one would turn into a huge unsigned
        // number.
        FrameTick(0, static_cast<unsigned>(std::max(1, stage.m_nFrameRate)));

        for (cEdBackLayer& layer : stage.m_BackLayer)
            layer.m_dOffsetX = layer.m_dOffsetY = 0.0;

        // A colour change blends the display's palette, so the loaded colours are put back to
        // remove a tint left by the last attempt.
        if (g_nColorDepth == 8 && !g_lpD3DData) {
            std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), g_PalCurrent);
            DDSetPaletteEntries(g_PalCurrent, 0, 256);
        }

        g_SceneManager.m_nFrameRate = stage.m_nFrameRate;
        g_SceneManager.m_nStageFrameRate = stage.m_nFrameRate;

        // The player's flows for the stage's start run before those of the placed characters.
        p.FireEvent(kEventStageStart);
        // The placed characters' pass does nothing unless one of them has a
        // flow for the stage's start or no hit points, or player 1's flows
        // started one that could have reached them.
        const bool startPass = placedStart || StartsWithTheStage(p.OwnFlows());
        // The iterator moves on only when the character stays; RemoveChara returns the next one. A
        // character that asked to end is removed without HandleDeath, while one without hit points
        // goes through it first.
        for (auto it = CharaList.begin(); startPass && it != CharaList.end();) {
            it->FireEvent(kEventStageStart);
            if (it->m_bEndRequest) {
                it = RemoveChara(it);
            } else if (it->m_nHp <= 0) {
                HandleDeath(*it, CharaList);
                it = RemoveChara(it);
            } else {
                ++it;
            }
        }

        UpdateActivity();
        // The summons' limits count from what the stage placed.
        m_nPlacedCharas = CharaList.size();
        m_nPlacedItems = ItemList.size();
        // The last attempt's screen effect was dropped above without reaching the end of
        // DrawScreenEffect, where this call is otherwise made.
        DDUseVirBackBuffer(0);
        ECLog("Out SetStage");
    } catch (const std::bad_alloc&) {
        // Only a lack of memory is handled here; other exceptions pass on to the caller.
        ErrorBox("メモリ不足により、ステージの初期設定に失敗しました！");
        SysRequestClose();
    }
}

// Spreads the 16 x 16 shots of sheets 20 and 21 over 32 x 32 cells, each shot in the middle with 8
// empty pixels around it. For e = 1 and r = 2, the shots at (32, 32) and (48, 32) go to (72, 72)
// and (104, 72). The fill comes first because the copies do not cover the borders.
void cScenePlay::ClearWorkSurfaces()
{
    DDSURFACEDATA* right = &g_sdTable[kShotSheet];
    DDSURFACEDATA* left = &g_sdTable[kShotSheet + 1];
    DDFillSurface(right, 0);
    DDFillSurface(left, 0);
    for (int r = 0; r < 30; ++r) {
        for (int e = 0; e < 4; ++e) {
            DDBlt(right, 64 * e + 8, 32 * r + 8, 16, 16, &g_sdTable[20], 32 * e, 16 * r, 0);
            DDBlt(right, 64 * e + 40, 32 * r + 8, 16, 16, &g_sdTable[20], 32 * e + 16, 16 * r, 0);
            DDBlt(left, 64 * e + 8, 32 * r + 8, 16, 16, &g_sdTable[21], 32 * e, 16 * r, 0);
            DDBlt(left, 64 * e + 40, 32 * r + 8, 16, 16, &g_sdTable[21], 32 * e + 16, 16 * r, 0);
        }
    }
}

void cScenePlay::LoadSpecialBitmaps()
{
    // The surfaces are released while the vector still holds them; clear alone would only drop the
    // entries.
    DDReleaseSurfaceVector(m_vSpecialBmp);
    m_vSpecialBmp.clear();
    m_vSpecialBmpInfo.clear();
    const cVector<cEdBmpCharaExc>& table = Database.m_BmpCharaExc;
    if (table.size() > 1)
        m_vSpecialBmpInfo.reserve(4 * (table.size() - 1));
    // Entry 0 is left out, so the four surfaces of entry i start at 4 * (i - 1).
    for (size_t i = 1; i < table.size(); ++i) {
        const cEdBmpCharaExc& e = table[i];
        // The mirror width is one cell, or the giant's full width: size 3 gives 96 pixels.
        const int mirror = e.m_bGiant ? e.m_nGiantSize * 32 : 32;
        m_vSpecialBmpInfo.push_back(Descriptor(e.m_strPath, 0, mirror, 0));
        m_vSpecialBmpInfo.push_back(Descriptor(e.m_strPath, 0, 0, 0));
        m_vSpecialBmpInfo.push_back(Descriptor(e.m_strPath, 1, 0, 0));
        m_vSpecialBmpInfo.push_back(Descriptor(e.m_strPath, 1, mirror, 0));
    }
    CreateSet(m_vSpecialBmp, m_vSpecialBmpInfo, "専用bmp");
    // Testing k + 3 against the size avoids a subtraction that would wrap around for an empty
    // vector.
    for (size_t k = 0; k + 3 < m_vSpecialBmp.size(); k += 4) {
        LinkPartners(m_vSpecialBmp, k, 2, 0);
        LinkPartners(m_vSpecialBmp, k, 3, 1);
    }
}

void cScenePlay::LoadSwordImages()
{
    DDReleaseSurfaceVector(m_vSwordBmp);
    m_vSwordBmp.clear();
    m_vSwordBmpInfo.clear();
    // Entry 0 is included here, unlike in the other two loaders, so the surfaces of entry i start
    // at 4 * i: left, right, then the same two again as copies.
    for (const cEdSwordType& e : Database.m_SwordType) {
        m_vSwordBmpInfo.push_back(Descriptor(e.m_strLeftPath, 0, 0, 0));
        m_vSwordBmpInfo.push_back(Descriptor(e.m_strRightPath, 0, 0, 0));
        m_vSwordBmpInfo.push_back(Descriptor(e.m_strLeftPath, 1, 0, 0));
        m_vSwordBmpInfo.push_back(Descriptor(e.m_strRightPath, 1, 0, 0));
    }
    CreateSet(m_vSwordBmp, m_vSwordBmpInfo, "ソード");
    for (size_t k = 0; k + 3 < m_vSwordBmp.size(); k += 4) {
        LinkPartners(m_vSwordBmp, k, 2, 0);
        LinkPartners(m_vSwordBmp, k, 3, 1);
    }
}

void cScenePlay::LoadEffectImages()
{
    DDReleaseSurfaceVector(m_vEffectBmp);
    m_vEffectBmp.clear();
    m_vEffectBmpInfo.clear();
    const cVector<cEdEffect>& table = Database.m_Effect;
    // Each entry has two surfaces and entry 0 has none, so entry 3 uses surfaces 4 and 5.
    for (size_t i = 1; i < table.size(); ++i) {
        m_vEffectBmpInfo.push_back(Descriptor(table[i].m_strPath, 0, 0, 1));
        m_vEffectBmpInfo.push_back(Descriptor(table[i].m_strPath, 1, 0, 1));
    }
    CreateSet(m_vEffectBmp, m_vEffectBmpInfo, "エフェクト");
    for (size_t k = 0; k + 1 < m_vEffectBmp.size(); k += 2)
        LinkPartners(m_vEffectBmp, k, 1, 0);
}

// Drops the pictures together with their surfaces and descriptors, so no picture is left that
// refers to a released surface.
void cScenePlay::ReleasePictures()
{
    DDReleaseSurfaceList(m_PictureSurface);
    m_PictureSurface.clear();
    m_PictureInfo.clear();
    m_PictureList.clear();
}

void cScenePlay::ReleaseMessageSurfaces()
{
    // As with the pictures, the surfaces are released before their list is emptied.
    DDReleaseSurfaceList(m_MessageSurface);
    m_MessageSurface.clear();
    m_MessageInfo.clear();
}
