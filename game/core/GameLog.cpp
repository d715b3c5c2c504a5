#include "game/core/GameLog.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "game/core/DDraw.h"
#include "platform/system/ThreadQueue.h"

#include <cstdarg>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace {
unsigned g_nReportedRefresh = 60;

// The pairs logged so far; past this many the rest go unlogged (a stage
// naming that many bad values has said enough).
constexpr size_t kMaxBadIndexReports = 1024;
std::mutex g_BadIndexLock;
std::set<std::pair<std::string, long long>> g_BadIndexReports;
} // namespace

void ReportBadIndex(const char* what, long long value)
{
    {
        std::lock_guard<std::mutex> hold(g_BadIndexLock);
        if (g_BadIndexReports.size() >= kMaxBadIndexReports || !g_BadIndexReports.emplace(what, value).second)
            return;
    }
    ReportLog("%s の値 %lld は範囲外のため使いません", what, value);
}

void ResetBadIndexReports()
{
    std::lock_guard<std::mutex> hold(g_BadIndexLock);
    g_BadIndexReports.clear();
}

int ReportLogECBox(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args);
    va_end(args);
    if (!ReportLogText(text))
        return 0;
    if (IsECLogEnabled())
        ECLog(text.c_str());
    ErrorBox(text);
    return 1;
}

void ECLogFClose(const char* fmt, ...)
{
    if (IsECLogEnabled()) {
        va_list args;
        va_start(args, fmt);
        std::string text = FormatTextV(fmt, args);
        va_end(args);
        ECLog(text.c_str());
    }
    SysRequestClose();
}

void SetReportedRefreshRate(unsigned hz)
{
    g_nReportedRefresh = hz ? hz : 60;
}

int ReportDisplay()
{
    std::string text = g_bWindowMode ? "Mode : Window\n" : "Mode : Fullscreen\n";
    text += FormatText("Bpp : %d\n", int(g_nColorDepth));
    if (g_lpDD) {
        // Every surface lives in system memory: there is no video memory to
        // report, so both figures are 0.
        text += FormatText("VRAM Total : %.3fMB\nVRAM Free : %.3fMB\n", 0.0, 0.0);
        text += FormatText("RR : %u\n", g_nReportedRefresh);
    }
    // The Direct3D diagnostic block has no source here: it is left out, as
    // where the diagnostic object is unavailable.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return ReportLogText(text);
}
