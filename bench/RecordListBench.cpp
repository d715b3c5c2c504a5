// The record list over 10,000 records in a real list box (offscreen Qt):
// binding and loading the whole list, and the redraw after one record was
// edited through the work copy. Long lists must stay responsive: both
// should take well under 50 ms.
#include "bench/ListPageBench.h"
#include "editor/ui/CtrlList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPage = 7400;
constexpr int kListID = 1200;
constexpr int kRecords = 10000;

// The text callback both benchmarks pass to the list. The record already is its own text, so the
// number argument goes unused.
void TextOf(std::string& out, int, std::string* record)
{
    out = *record;
}

// What both benchmarks share. The manager is a member, so it is already constructed when the
// constructor body hands it to Qt's start-up; the dialog template has to be registered before the
// page with the same ID is created.
struct BENCHENV {
    QApplication* lpApp;
    cWndManager manager;
    cBenchPage* lpPage;
    BENCHENV()
    {
        // Static, so the name outlives this constructor, as Qt demands of the argument strings of
        // a QApplication.
        static char name[] = "bench_record_list";
        lpApp = StartOffscreenQt(name, manager);
        RegisterDialogTemplate(kPage, [] {
            DLGTEMPLATE t;
            t.strCaption = "リスト";
            t.cx = 200;
            t.cy = 160;
            t.vItems.push_back({kListID, eCtrlKind::ListBox, "", 8, 8, 180, 140, LBS_EXTENDEDSEL});
            return t;
        });
        lpPage = new cBenchPage(kPage, &manager);
        lpPage->Create(0, true);
    }
};

BENCHENV& Env()
{
    // Built on first use and never deleted, so no window or Qt teardown runs at exit.
    static BENCHENV* env = new BENCHENV;
    return *env;
}

cVector<std::string> MakeRecords()
{
    cVector<std::string> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back("record " + std::to_string(i));
    return records;
}

void BM_LoadList(benchmark::State& state)
{
    BENCHENV& env = Env();
    cVector<std::string> source = MakeRecords();
    HWND box = GetDlgItem(env.lpPage->m_hWnd, kListID);
    for (auto _ : state) {
        // Every round fills an empty list box.
        state.PauseTiming();
        // The box belongs to the shared page and outlives each round's list, so rows left by an
        // earlier round are cleared here, outside the timing.
        box->ResetContent();
        state.ResumeTiming();
        // The records, work copy and control are local to the round, so building and destroying
        // them counts in the measured time.
        cVector<std::string> records;
        std::string work;
        cCtrlGroup<cCtrlList<std::string>, CTRL_LIST_INFO<std::string>> list;
        list.m_Info.Set(kListID, &source, &records, &work, 1, TextOf, 1, 1, 99999, 0, 1, 0);
        list.m_Ctrl.Attach(env.lpPage, list.m_Info);
        list.m_Ctrl.Load();
        benchmark::DoNotOptimize(list.m_Ctrl.GetCount());
    }
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterOneEdit(benchmark::State& state)
{
    BENCHENV& env = Env();
    cVector<std::string> records = MakeRecords();
    std::string work;
    cCtrlGroup<cCtrlList<std::string>, CTRL_LIST_INFO<std::string>> list;
    // No source list this time: the control gets the filled records directly, and Load is not
    // called.
    list.m_Info.Set(kListID, nullptr, &records, &work, 1, TextOf, 1, 1, 99999, 0, 1, 0);
    list.m_Ctrl.Attach(env.lpPage, list.m_Info);
    // Selects record 5000, in the middle of the list, before the timing starts, so that the work
    // copy has a record to be stored to.
    list.m_Ctrl.SelectOnly(kRecords / 2, true);
    int n = 0;
    for (auto _ : state) {
        // The counter makes each round's text new ("edited 1", "edited 2"), so a store never
        // repeats the text before it.
        work = "edited " + std::to_string(++n);
        list.m_Ctrl.StoreWork();
        benchmark::DoNotOptimize(list.m_Ctrl.GetCount());
    }
}
BENCHMARK(BM_RedrawAfterOneEdit)->Unit(benchmark::kMillisecond);

} // namespace
