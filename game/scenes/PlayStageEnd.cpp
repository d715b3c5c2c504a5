// The end of a stage: deaths that end it, the stage's results added to the
// run's sums with the extra lives they earn, the places the results take in
// the rankings, their registration, and where the game goes next (the next
// stage of a numbered series, the world map, the challenge list, the
// title).
#include "game/scenes/ScenePlay.h"

#include "common/Log.h"
#include "common/Serializable.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "game/core/GameDialogs.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Menu.h"
#include "game/core/Replay.h"
#include "game/core/UserOption.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/Ranking.h"

#include <algorithm>

// Passes on KillChara's result so that callers can end the frame on anything but 0: 1 ends the
// stage, 2 kills player 1 as well. The character itself is left in the list; LifeEnded and EndMove
// decide whether it goes.
int cScenePlay::HandleDeath(cChara& chara, cList<cComChara>& /*list*/)
{
    const int r = KillChara(chara);
    if (r == 1) {
        EndStage();
        m_nState = kStateClear;
    } else if (r == 2) {
        PlaySystemSound(8);
        // A player already dead does not die a second time, so the stage cannot be ended here
        // twice for one death.
        if (!Player[0].m_bDead && Player[0].Die()) {
            EndStage();
            m_nState = kStateClear;
        }
    }
    return r;
}

// Adds the stage's results to the run's sums, so each call counts them again, and then looks up
// the places. The places are only found here; RegisterRanking enters them in the tables later.
void cScenePlay::EndStage()
{
    ShowStageResult();
    // Reset before the early returns below: with m_bNewRank at 0 and each place at -1 (none),
    // RegisterRanking does nothing for a stage that takes no rankings.
    m_bRankDone = 0;
    m_bNewRank = 0;
    m_vRankPos.assign(kRankKinds, -1);
    // Rankings are taken at the end of a series, and only while they are
    // on; the stage file given at start-up always takes them.
    if (!g_bStartedFromFile && (!g_SceneManager.m_nStartValue || !IsSeriesEnd(m_nNextStage)))
        return;
    // The position in this list is the ranking kind: value i is compared with table i below and
    // inserted there by RegisterRanking, so the order must stay in step with the tables.
    m_vRankValue.assign({Progress.m_nWorldScore, Progress.m_nSumRestTime, Progress.m_nSumClearTime,
                         Progress.m_nSumRestHp, Progress.m_nSumRestSp});
    if (g_bTestPlay)
        return;
    const int kind = g_SceneManager.m_nGameKind;
    if (!SystemData.m_ModeRanking.InRange(kind))
        return;
    const cEdSysFlags& flags = SystemData.m_ModeRanking[static_cast<size_t>(kind)];
    for (int i = 0; i < kRankKinds; ++i) {
        // A kind counts when the system's flags, the stage's flags and the ranking file all hold
        // it. A list too short for i means off.
        const bool systemOn = flags.m_bbItems.InRange(i) && flags.m_bbItems[static_cast<size_t>(i)] != 0;
        const bool stageOn = g_PlayStage.m_Ranking.InRange(i) && g_PlayStage.m_Ranking[static_cast<size_t>(i)] != 0;
        if (!systemOn || !stageOn || !g_RankingFile.m_vTable.InRange(i))
            continue;
        m_vRankPos[static_cast<size_t>(i)] = g_RankingFile.m_vTable[static_cast<size_t>(i)].FindRank(m_vRankValue[static_cast<size_t>(i)]);
        if (m_vRankPos[static_cast<size_t>(i)] != -1)
            m_bNewRank = 1;
    }
}

void cScenePlay::ShowStageResult()
{
    // The score before this stage is kept, because the extra lives come from the multiples of the
    // step passed between it and the new sum.
    const int32_t before = Progress.m_nWorldScore;
    Progress.m_nWorldScore += Progress.m_nScore;
    if (!m_bTimeStop)
        Progress.m_nSumRestTime += m_nTimeLeft;
    Progress.m_nSumClearTime += m_nPlayClock;
    if (!Player.empty()) {
        Progress.m_nSumRestHp += Player[0].m_nHp;
        Progress.m_nSumRestSp += Player[0].m_nSp;
    }
    const int32_t step = SystemData.m_n1UpScore;
    if (Progress.m_nLife == kUnlimitedLives || !SystemData.m_b1UpOnClear || step == 0)
        return;
    // With a step of 10000, a sum going from 9500 to 21500 gives 2 - 0 = 2 lives. A step of 0 has
    // returned above, which keeps this from dividing by zero.
    const int lives = Progress.m_nWorldScore / step - before / step;
    for (int i = 0; i < lives; ++i) {
        // A life is added only below the cap; one at the cap is never taken.
        if (Progress.m_nLife < 99)
            ++Progress.m_nLife;
        PlaySystemSound(15);
        // The icon is in the message list just while the pause job runs, once for each life
        // earned. At the cap of 99 the sound and the icon still come.
        cMessage m;
        m.Init(cMessage::kLifeIcon, nullptr, 0, 0, 0, 4, 0, 0, 0, 0, 0, cMessage::kTimed, 30, 1,
               Player.empty() ? 0 : Player[0].m_nId, 0, 0);
        m_MessageList.push_back(m);
        m_PauseJob.m_nKind = cPauseJob::kStageResult;
        m_PauseJob.m_nDelay = 0;
        m_PauseJob.m_bWaitKey = 0;
        m_PauseJob.m_nFrames = 30;
        m_PauseJob.m_nSpare = 0;
        RunPauseJob(true);
        m_MessageList.pop_back();
    }
}

int cScenePlay::GetNextStageFile(std::string& out, int n)
{
    out.clear();
    if (!Progress.m_bSeries || m_nNextStage == 0 || Progress.m_strStageName.empty())
        return 0;
    // The name loses its last character before the number is added: "ab1" with n = 2 looks for
    // "ab-2" plus the stage extension. The test for an empty name above keeps size() - 1 from
    // wrapping round.
    const std::string base = Progress.m_strStageName.substr(0, Progress.m_strStageName.size() - 1);
    const char* ext = FileExt[kExtStage];
    const std::string candidate = base + "-" + std::to_string(n) + "." + ext;
    std::string found;
    if (!GetNewestFileNameStr(found, candidate, ext) || found.empty())
        return 0;
    out = found;
    return 1;
}

// Decided by looking for the file of stage n, so a run that is no series, or has no next stage
// set, is at its end too.
int cScenePlay::IsSeriesEnd(int n)
{
    std::string scratch;
    return GetNextStageFile(scratch, n) ? 0 : 1;
}

// The next stage of the series, loaded; false when there is none or it
// cannot be read (the series ends there).
bool cScenePlay::LoadNextStage()
{
    if (!Progress.m_bSeries || m_nNextStage == 0)
        return false;
    // Set before the file is looked for, so it stays changed when the load fails. ChangeStage
    // keeps the old number and puts it back.
    Progress.m_nStage = m_nNextStage;
    std::string path;
    if (!GetNextStageFile(path, m_nNextStage))
        return false;
    if (!LoadStageFileForPlay(path, 1, &g_StageSettings)) {
        ReportLog("次のステージ %s を読み込めません", path.c_str());
        return false;
    }
    // The recordings are cleared only once the new stage has been read; after a failed load they
    // still hold the stage just played.
    g_Replay.Init();
    g_ReplayPrev.Init();
    return true;
}

// Returns the scene to go to. The stock is stored first, while the player, the time left and the
// stage's own flag are still those of the stage just ended.
int cScenePlay::ChangeStage()
{
    if (g_PlayStage.m_bStockSave) {
        for (size_t i = 0; i < Player.size(); ++i) {
            const cPlayer& p = Player[i];
            Progress.StoreStock(static_cast<int>(i), p.m_Data, p.m_nHp, p.m_nSp, p.m_Effect.m_nEntry, m_nTimeLeft,
                                Progress.m_nLife, Progress.m_nBgm);
        }
    }
    const int32_t stage = Progress.m_nStage;
    switch (g_SceneManager.m_nPlayMode) {
    case 0:
    case 1: {
        if (LoadNextStage())
            return kScenePlay;
        Progress.m_vWorldClear[Progress.m_nWorld] = 1;
        Progress.AddWorldScore(Progress.m_strStageName, Progress.m_nWorldScore);
        // 2 goes to the title with the cursor on the row of this play mode; 1 starts a new round
        // and then shows the world map; 0, or no page, shows the map alone.
        const int ending = Progress.m_pWorldPage ? Progress.m_pWorldPage->m_nGameClear : 0;
        if (ending == 2) {
            g_MenuCursor.m_lpCur->nY = g_SceneManager.m_nPlayMode;
            return kSceneTitle;
        }
        if (ending == 1)
            Progress.NewRound();
        Progress.m_nStage = stage;
        return kSceneWorldMap;
    }
    case 2: {
        if (LoadNextStage())
            return kScenePlay;
        const int world = Progress.m_nWorld;
        // Worlds count from 1 and the list from 0, hence world - 1 here and below.
        if (!Progress.m_vChallenge.InRange(world - 1)) {
            // A world the challenge list does not hold is not recorded.
            ReportLog("チャレンジのワールド %d は記録の範囲外です", world);
        } else {
            cChallengeWorld& w = Progress.m_vChallenge[static_cast<size_t>(world - 1)];
            w.m_bClear = 1;
            if (Progress.m_nWorldScore > w.m_nBestScore) {
                // The total takes only the gain over the old best: a best of 3000 beaten by 4500
                // adds 1500, so playing a world again does not count its score twice.
                Progress.m_nTotalScore += Progress.m_nWorldScore - w.m_nBestScore;
                w.m_nBestScore = Progress.m_nWorldScore;
            }
            // Clearing the furthest open world opens the next, up to m_nWorldNum; clearing an
            // earlier one leaves the mark where it is.
            if (world >= Progress.m_nOpenWorld)
                Progress.m_nOpenWorld = std::min(world + 1, SystemData.m_nWorldNum);
            if (!Progress.SaveFile(ProjectPath(kPathChallengeTimes)))
                ReportLog("%s の保存に失敗！", ProjectPath(kPathChallengeTimes).c_str());
        }
        Progress.m_nStage = stage;
        return kSceneStageSelect;
    }
    case 3:
        // Without a series to follow, the play scene is entered again with no new stage loaded.
        if (!Progress.m_bSeries || g_bStartedFromFile)
            return kScenePlay;
        if (LoadNextStage())
            return kScenePlay;
        Progress.m_nStage = stage;
        return kSceneTitle;
    case 4:
        Progress.RestoreStageStart(1, g_SceneManager.m_nGameKind);
        return kScenePlay;
    default:
        return kSceneStageSelect;
    }
}

// Needs the places EndStage found, and runs once for them: m_bRankDone stops a second call from
// inserting the same values again.
void cScenePlay::RegisterRanking()
{
    if (!g_SceneManager.m_nStartValue || !m_bNewRank || m_bRankDone)
        return;
    const int mode = g_UserOption.m_nRankingMode;
    if (mode == 1 || mode == 3) {
        m_strRankName = g_UserOption.m_strName;
    } else {
        // The name last entered is put in before the request, and the result is kept for the next
        // time.
        m_strRankName = Progress.m_strRankName;
        RequestNameEntry();
        Progress.m_strRankName = m_strRankName;
    }
    PlaySystemSound(16);
    for (size_t i = 0; i < g_RankingFile.m_vTable.size() && i < m_vRankPos.size(); ++i)
        if (m_vRankPos[i] != -1)
            g_RankingFile.m_vTable[i].Insert(m_strRankName, m_vRankValue[i]);
    if (!SaveRanking(g_RankingFile, g_SceneManager.m_nGameKind, Progress.m_strStageName))
        ReportLog("ランキングの保存に失敗！");
    // Set even when saving failed, since the values are already in the tables in memory.
    m_bRankDone = 1;
    RunRankingDisplay();
}
