// The flow page's command list in a real list box (offscreen Qt): after one
// command of a flow of 999 commands was edited, the list builds the
// summary of every command again and puts back the lines that changed, as
// the page does after every change. Target: under 20 ms.
#include "bench/ListPageBench.h"
#include "data/EdDatabase.h"
#include "data/LabelTables.h"
#include "editor/flow/FlowPage.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPage = 7410;
constexpr int kListID = 1095;
constexpr int kCommands = 999;

struct BENCHENV {
    QApplication* lpApp;
    cWndManager manager;
    cBenchPage* lpPage;
    BENCHENV()
    {
        static char name[] = "bench_flow_page";
        lpApp = StartOffscreenQt(name, manager);
        InitScrollStates();
        RegisterDialogTemplate(kPage, [] {
            DLGTEMPLATE t;
            t.strCaption = "コマンド";
            t.cx = 200;
            t.cy = 260;
            t.vItems.push_back({kListID, eCtrlKind::ListBox, "", 8, 8, 190, 240, LBS_EXTENDEDSEL});
            return t;
        });
        // Effects and animations of 20 frames each, so their sums are taken.
        Database.m_Effect.resize(4);
        Database.m_Anime.resize(4);
        for (int i = 1; i < 4; ++i) {
            Database.m_Effect[i].m_Frame.resize(20);
            Database.m_Anime[i].m_Pattern.resize(20);
        }
        lpPage = new cBenchPage(kPage, &manager);
        lpPage->Create(0, true);
    }
};

BENCHENV& Env()
{
    static BENCHENV* env = new BENCHENV;
    return *env;
}

// Commands of every kind in turn, with the records and parameters their
// dialogs give them.
cVector<cEdCommand> MakeCommands()
{
    cVector<cEdCommand> commands;
    for (int i = 0; i < kCommands; ++i) {
        cEdCommand c;
        c.m_nKind = static_cast<int8_t>(1 + i % 36);
        c.m_nTime = static_cast<int16_t>(i % 100);
        c.m_bParallel = static_cast<int8_t>(i % 2);
        c.m_Param.resize(static_cast<size_t>(g_CommandType[c.m_nKind].nParamNum), 1);
        if ((c.m_nKind >= 2 && c.m_nKind <= 8) || c.m_nKind == 20) {
            NewShared(c.m_spMove);
            c.m_spMove->m_nSetting = static_cast<int8_t>(i % 3);
        }
        if (c.m_nKind >= 11 && c.m_nKind <= 15)
            NewShared(c.m_spShot);
        if (c.m_nKind == 19 || c.m_nKind == 36)
            c.m_strText = "message";
        commands.push_back(c);
    }
    return commands;
}

void BM_CommandListAfterOneEdit(benchmark::State& state)
{
    BENCHENV& env = Env();
    cVector<cEdCommand> commands = MakeCommands();
    cCtrlGroup<cCtrlList<cEdCommand>, CTRL_LIST_INFO<cEdCommand>> list;
    list.m_Info.Set(kListID, nullptr, &commands, nullptr, 1, CommandText, 0, 0, 999, 0, 1, 0);
    list.m_Ctrl.Attach(env.lpPage, list.m_Info);
    list.m_Ctrl.UpdateItems();
    int n = 0;
    for (auto _ : state) {
        commands[kCommands / 2].m_nTime = static_cast<int16_t>(++n % 1000);
        list.m_Ctrl.UpdateItems();
        list.m_Ctrl.Redraw();
        benchmark::DoNotOptimize(list.m_Ctrl.GetCount());
    }
}
BENCHMARK(BM_CommandListAfterOneEdit)->Unit(benchmark::kMillisecond);

} // namespace
