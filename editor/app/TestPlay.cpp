// Test play from the stage editor window: the game program found, the
// stage and the common palette saved, the undo history given up and the
// game started; and the watch of the game process.
#include "editor/app/TestPlay.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/PathTable.h"
#include "editor/app/AppFrame.h"
#include "editor/app/EditorState.h"
#include "editor/app/GameFinder.h"
#include "editor/app/StageDoc.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

const char* const kTestPlayEnvironment = "ZMB_TESTPLAY=1";

cGameLaunch GameLaunch;

namespace {

// A refusal: logged on one line, then shown.
void LogRefusal(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    ReportLog("テストプレイ: 中止 (%s)", line.c_str());
}

void Refuse(const char* text)
{
    LogRefusal(text);
    WndManager.ErrorBox(text);
}

std::string DescribeExit(const sChildExit& how)
{
    if (how.bSignaled)
        return "シグナル " + std::to_string(how.nValue) + " " + SysSignalName(how.nValue);
    if (how.nValue < 0)
        return "終了状態不明";
    return "終了コード " + std::to_string(how.nValue);
}

} // namespace

bool cGameLaunch::Start(const std::string& program, const std::vector<std::string>& args)
{
    std::string shown;
    std::vector<std::string> argv;
    for (const std::string& a : args) {
        argv.push_back(U8(a));
        shown += " " + argv.back();
    }
    auto host = ToHostPath(program);
    auto child = std::make_unique<cChildProcess>();
    std::string error = "invalid path";
    if (!host || !child->Start(*host, argv, {kTestPlayEnvironment}, &error)) {
        ReportLog("テストプレイ: %s を起動できません (%s)", U8(program).c_str(), error.c_str());
        return false;
    }
    ReportLog("テストプレイ: %s を起動しました (pid %d, 引数%s)", host->c_str(), int(child->Pid()),
              shown.empty() ? "なし" : shown.c_str());
    m_vChildren.push_back(std::move(child));
    if (m_OnStarted)
        m_OnStarted();
    return true;
}

void cGameLaunch::Check()
{
    for (size_t i = 0; i < m_vChildren.size();) {
        const pid_t pid = m_vChildren[i]->Pid();
        sChildExit how;
        if (!m_vChildren[i]->TryWait(how)) {
            ++i;
            continue;
        }
        const bool current = i + 1 == m_vChildren.size();
        m_vChildren.erase(m_vChildren.begin() + long(i));
        if (m_OnEnded)
            m_OnEnded();
        ReportLog("テストプレイ: ゲームが終了しました (pid %d, %s)", int(pid), DescribeExit(how).c_str());
        if (current && g_bGameRunning) {
            ReportLog("テストプレイ: 終了通知なしで終わったのでテストプレイを終えます");
            AppFrame.EndTestPlay();
        }
    }
}

void cStageEditWnd::TestPlay(int bWholeGame)
{
    std::string program, notGame;
    if (!FindGameProgram(program, &notGame)) {
        if (notGame.empty()) {
            Refuse("ゲームプログラムが見つかりません！");
        } else {
            // Only the game is started for a test play, however the
            // project options name the program.
            const std::string text = FormatText("%s はゲームプログラムではありません！", U8(notGame).c_str());
            LogRefusal(text);
            WndManager.ErrorBox(text);
        }
        return;
    }
    if (g_bGameRunning) {
        Refuse("二重起動はできません！");
        return;
    }
    g_bGameRunning = 1;
    const bool stageOpen = StageDoc.m_bStageOpen != 0;
    if (stageOpen) {
        if (StageDoc.m_strPath.empty()) {
            g_bGameRunning = 0;
            Refuse("ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！");
            return;
        }
        if (!Stage.HasPlayer()) {
            g_bGameRunning = 0;
            LogRefusal("プレイヤーが配置されていません！");
            WndManager.ShowMessageBox(m_hWnd, "プレイヤーが配置されていません！", "エラー", MB_OK | MB_ICONERROR);
            return;
        }
        if (!SaveStage(1)) {
            g_bGameRunning = 0;
            Refuse("ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！");
            return;
        }
        // The game reads the common palette from its file: a palette that
        // could not be written would play stale, so nothing starts.
        if (!CommonPalette.SaveFile(ProjectPath(kPathCommonPalette))) {
            g_bGameRunning = 0;
            LogRefusal(std::string(g_szProjectPath[kPathCommonPalette]) + " の保存に失敗しました！");
            WndManager.ErrorBoxF("%s の保存に失敗しました！", g_szProjectPath[kPathCommonPalette]);
            return;
        }
        StageDoc.m_bCommonModified = 0;
        StageDoc.m_bModified = 0;
        SetTitle();
        FreeUndo();
    }
    std::vector<std::string> args;
    if (!bWholeGame)
        args.push_back(StageDoc.m_strPath);
    if (!GameLaunch.Start(program, args)) {
        g_bGameRunning = 0;
        // The editor never lost the activation; the history comes back now
        // rather than at some later command.
        if (stageOpen) {
            StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
            UpdateUndoButtons();
            UpdateUndoMenu();
        }
        LogRefusal("ゲームプログラムが呼び出せません！");
        WndManager.ErrorBoxOwnerF(g_hMainWnd, "ゲームプログラムが呼び出せません！");
        return;
    }
    // The editor idles no more until it is activated again or the test play
    // ends.
    g_bAppActive = 0;
}
