// A character whose flows run as the play step runs them, with commands of
// chosen kinds replaced by test executors, and player 1's input fed frame
// by frame. Everything replaced is put back afterwards.
#pragma once

#include "PlayFieldFixture.h"

#include "data/EdFlow.h"
#include "data/EdKeyCond.h"
#include "game/core/Input.h"
#include "game/objects/CommandTable.h"

#include <functional>
#include <string>
#include <vector>

// The test character: a computer character whose step is the flow step.
class cFlowChara : public cChara {
public:
    cFlowChara() { m_nSide = 1; }
    int Frame(int deadPass) override { return StepFlows(deadPass); }
};

// One execution of a test command.
struct sExec {
    int nFrame;     // 1-based
    int nStep;      // 1..N
    int nKind;
    int nCommand;   // index in its flow
    bool bFirst;    // the command's first step of this run
    const cFlowRun* lpFlow; // the play scene's current flow during it
};

class cFlowField : public cPlayField {
public:
    static constexpr int kRecord = 36;  // records its executions
    static constexpr int kRecord2 = 35;
    static constexpr int kAction = 16;  // runs s_Action

    explicit cFlowField(int level = 1) : cPlayField(20, 15, level, 0.4)
    {
        for (int k = 0; k < kCommandKinds; ++k) {
            m_SavedExec[k] = g_CmdExecutor[k];
            m_SavedSetup[k] = g_CmdSetup[k];
        }
        g_CmdExecutor[kRecord] = g_CmdExecutor[kRecord2] = &Record;
        g_CmdExecutor[kAction] = &Act;
        s_lpField = this;
        m_SavedInput = g_vInput;
        g_vInput.assign(1, cInput());
        g_vInput[0].TrimLogs();
        Player[0].m_lpInput = &g_vInput[0];
    }
    ~cFlowField()
    {
        for (int k = 0; k < kCommandKinds; ++k) {
            g_CmdExecutor[k] = m_SavedExec[k];
            g_CmdSetup[k] = m_SavedSetup[k];
        }
        g_vInput = m_SavedInput;
        s_lpField = nullptr;
        InitECLog(0, "");
    }

    static cEdCommand Command(int kind, int time, int parallel = 0)
    {
        cEdCommand c;
        c.m_nKind = static_cast<int8_t>(kind);
        c.m_nTime = static_cast<int16_t>(time);
        c.m_bParallel = static_cast<int8_t>(parallel);
        return c;
    }
    static cEdFlow Flow(int trigger, std::vector<cEdCommand> commands, int group = 0)
    {
        cEdFlow f;
        f.m_nTiming = static_cast<int8_t>(trigger);
        f.m_nGroup = static_cast<int8_t>(group);
        for (cEdCommand& c : commands)
            f.m_Command.push_back(c);
        return f;
    }
    // A key condition with the given keys (index 0..18) in state 1 "押",
    // pressed for 1 frame or more, judge 0.
    static cEdKeyCond Keys(std::vector<int> keys, int judge = 0)
    {
        cEdKeyCond k;
        for (int key : keys)
            k.m_Key[key] = 1;
        k.m_bPressUnbounded = 1;
        k.m_nPressMin = 1;
        k.m_nPressMax = 999;
        k.m_nJudge = static_cast<int8_t>(judge);
        return k;
    }

    // Gives the character its flows and builds their records.
    void Give(cChara& c, std::vector<cEdFlow> flows)
    {
        c.m_Data.m_Flow.clear();
        for (cEdFlow& f : flows)
            c.m_Data.m_Flow.push_back(f);
        c.m_Data.m_nAnimeSet = 0;
        c.InitFromData(nullptr, 500, 500, 0);
        c.BuildFlows(c.m_Data.m_Flow, 0, 0, 0);
    }

    // One frame as the play step runs it: player 1's input, the instant
    // flows reset, then per sub-step event 0 and the character's step.
    void RunFrame(cChara& c, uint16_t dir = 0, uint16_t buttons = 0)
    {
        ++m_nFrame;
        g_vInput[0].m_wDir = dir;
        g_vInput[0].m_wButton = buttons;
        g_vInput[0].UpdateLogs();
        c.ResetInstantFlows();
        for (int step = 1; step <= g_PlayStage.m_nSubSteps; ++step) {
            m_Scene.m_nStepNo = step;
            c.FireEvent(0);
            c.Frame(0);
        }
    }
    void RunFrames(cChara& c, int n, uint16_t dir = 0, uint16_t buttons = 0)
    {
        for (int i = 0; i < n; ++i)
            RunFrame(c, dir, buttons);
    }

    // The frames on which command `index` of a recording kind began.
    std::vector<int> Begins(int index, int kind = kRecord) const
    {
        std::vector<int> frames;
        for (const sExec& e : m_vExec)
            if (e.nCommand == index && e.nKind == kind && e.bFirst)
                frames.push_back(e.nFrame);
        return frames;
    }
    int Count(int kind) const
    {
        int n = 0;
        for (const sExec& e : m_vExec)
            n += e.nKind == kind;
        return n;
    }

    std::vector<sExec> m_vExec;
    int m_nFrame = 0;
    // What the kAction executor does.
    std::function<void(cChara*, cCommandRun*)> m_Action;

private:
    static int Record(cChara*, cCommandRun* cmd)
    {
        cScenePlay& scene = PlayScene();
        const cFlowRun* flow = scene.m_lpCurFlow;
        int index = flow ? static_cast<int>(cmd - flow->m_vCommand.data()) : -1;
        s_lpField->m_vExec.push_back({s_lpField->m_nFrame, scene.m_nStepNo, cmd->m_lpCommand->m_nKind, index,
                                      cmd->m_nLeft == cmd->m_nTotal, flow});
        return 0;
    }
    static int Act(cChara* c, cCommandRun* cmd)
    {
        Record(c, cmd);
        if (s_lpField->m_Action)
            s_lpField->m_Action(c, cmd);
        return 0;
    }

    static inline cFlowField* s_lpField = nullptr;
    CmdExecutor m_SavedExec[kCommandKinds];
    CmdSetup m_SavedSetup[kCommandKinds];
    std::vector<cInput> m_SavedInput;
};
