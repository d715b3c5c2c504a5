/*
 * Formats printf-style text and appends it to two log files, and gathers the system figures that
 * open the report. StartProgramLogs sets the order: the error-check log is reset, the report file
 * is created, and only then do the version line and environment block go out, because WriteReport
 * drops text while no path is set. Paths and flags are shared by all threads under one lock, which
 * the public functions take only after their text has been formatted.
 */
#include "common/Log.h"

#include "common/Path.h"
#include "platform/system/HostPath.h"
#include "platform/system/SysInfo.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Guards the four variables below and the file writes. It is not recursive, so code holding it
// must not call a function here that logs or reads the log state.
std::mutex g_LogLock;
std::string g_strReportPath;
std::string g_strECPath;
int g_bECEnabled = 0;
// False until the first line after InitECLog, which opens the file with "w" and so replaces an old
// trace; later lines append.
bool g_bECWritten = false;

// Appends one line to a file; false when it cannot be opened.
bool AppendLine(const std::string& path, const std::string& text, const char* mode)
{
    FILE* fp = std::fopen(path.c_str(), mode);
    if (!fp)
        return false;
    std::fwrite(text.data(), 1, text.size(), fp);
    std::fputc('\n', fp);
    std::fclose(fp);
    return true;
}

int WriteReport(const std::string& text)
{
    std::lock_guard<std::mutex> guard(g_LogLock);
    if (g_strReportPath.empty())
        return 0;
    return AppendLine(g_strReportPath, text, "a") ? 1 : 0;
}

int WriteEC(const std::string& text)
{
    std::lock_guard<std::mutex> guard(g_LogLock);
    if (!g_bECEnabled)
        return 0;
    const char* mode = g_bECWritten ? "a" : "w";
    g_bECWritten = true;
    return AppendLine(g_strECPath, text, mode) ? 1 : 0;
}

uint32_t Saturate32(uint64_t v)
{
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

} // namespace

std::string FormatTextV(const char* fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up the list it is given, so it runs on a copy and
    // leaves args for the second pass.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error, which is negative.
    if (n <= 0)
        return "";
    // One extra byte takes the terminator that vsnprintf writes; the resize below drops it again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatText(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    return s;
}

int CreateReportLog(const char* path)
{
    if (!path || !*path)
        return 0;
    // Opening with "w" empties an existing file. If it fails, the path set by an earlier call
    // stays in force.
    FILE* fp = std::fopen(path, "w");
    if (!fp)
        return 0;
    std::fclose(fp);
    std::lock_guard<std::mutex> guard(g_LogLock);
    g_strReportPath = path;
    return 1;
}

std::string ReportLogPath()
{
    std::lock_guard<std::mutex> guard(g_LogLock);
    return g_strReportPath;
}

int ReportLogText(const std::string& text)
{
    return WriteReport(text);
}

int ReportLog(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    return WriteReport(s);
}

int ReportLogEC(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    // The error-check log gets the line only after the report log took it, and its own outcome
    // does not change the result.
    if (!WriteReport(s))
        return 0;
    WriteEC(s);
    return 1;
}

void InitECLog(int enable, const char* path)
{
    std::lock_guard<std::mutex> guard(g_LogLock);
    g_bECEnabled = enable;
    g_strECPath = path ? path : "";
    g_bECWritten = false;
}

bool IsECLogEnabled()
{
    std::lock_guard<std::mutex> guard(g_LogLock);
    return g_bECEnabled != 0;
}

int ECLog(const char* text)
{
    return WriteEC(text ? text : "");
}

int ECLogF(const char* fmt, ...)
{
    // Tested first to spare the formatting while the log is off; WriteEC tests again under the
    // lock.
    if (!IsECLogEnabled())
        return 0;
    va_list args;
    va_start(args, fmt);
    std::string s = FormatTextV(fmt, args);
    va_end(args);
    return WriteEC(s);
}

// --- Environment ----------------------------------------------------------

std::string GetWindowsVersionText()
{
    cSysInfo info = SysQueryInfo();
    return FormatText("%s %s PID %d Build %s", info.strOsName.c_str(), info.strOsRelease.c_str(), 2,
                      info.strOsVersion.c_str());
}

void GetWindowsVersion(char* text, int* major, int* minor)
{
    if (major)
        *major = 6;
    if (minor)
        *minor = 1;
    if (text) {
        // Callers of the buffer form pass 260 bytes.
        std::string s = GetWindowsVersionText();
        size_t n = std::min<size_t>(s.size(), 259);
        std::memcpy(text, s.data(), n);
        text[n] = '\0';
    }
}

bool CheckWindowsVersion(int major, int minor)
{
    int ma = 0, mi = 0;
    GetWindowsVersion(nullptr, &ma, &mi);
    // Compares with the fixed 6.1: 5.9 passes on the major number alone, 6.1 passes on the minor,
    // 6.2 fails.
    return ma > major || (ma == major && mi >= minor);
}

void GetMemoryStatus(MEMORYSTATUS* status)
{
    if (!status)
        return;
    cSysInfo info = SysQueryInfo();
    MemoryStatusFrom(status, info.nMemTotal, info.nMemAvail, info.nProcessVirtual);
}

void MemoryStatusFrom(MEMORYSTATUS* status, uint64_t memTotal, uint64_t memAvail, uint64_t processVirtual)
{
    if (!status)
        return;
    std::memset(status, 0, sizeof(*status));
    // The size of the structure in bytes: eight 32-bit fields.
    status->dwLength = 32;
    status->dwTotalPhys = Saturate32(memTotal);
    status->dwAvailPhys = Saturate32(memAvail);
    // Percentage in use: 8 GB in total with 2 GB available gives 100 - 25 = 75. The min keeps the
    // result from dropping below 0 when more is available than the total, and a total of 0 leaves
    // the load at 0.
    if (memTotal > 0)
        status->dwMemoryLoad = static_cast<uint32_t>(100 - (std::min(memAvail, memTotal) * 100 / memTotal));
    // The 32-bit figures describe a 4 GB address space, as the report expects.
    status->dwTotalVirtual = 0xFFFFFFFFu;
    // The test prevents the unsigned subtraction from wrapping. A process using 0x40000000 bytes
    // leaves 0xBFFFFFFF; one using 4 GB or more leaves 0.
    status->dwAvailVirtual = Saturate32(processVirtual >= 0xFFFFFFFFull ? 0 : 0xFFFFFFFFull - processVirtual);
    status->dwTotalPageFile = status->dwTotalPhys;
    status->dwAvailPageFile = status->dwAvailPhys;
}

unsigned GetFreePhysMemory()
{
    return Saturate32(SysFreePhysMemory());
}

double MeasureCpuClock()
{
    // The kernel knows the clock; no busy wait is needed.
    return SysQueryInfo().dCpuMHz * 1e6;
}

void GetCpuName(CPUINFO* info)
{
    if (!info)
        return;
    std::memset(info, 0, sizeof(*info));
    cSysInfo s = SysQueryInfo();
    // Names longer than 255 bytes are cut, and the terminator is always written.
    std::snprintf(info->szBrand, sizeof(info->szBrand), "%s", s.strCpuBrand.c_str());
    std::snprintf(info->szVendor, sizeof(info->szVendor), "%s", s.strCpuVendor.c_str());
    info->bMMX = s.bMmx;
    info->bSSE = s.bSse;
    info->bSSE2 = s.bSse2;
    info->b3DNow = s.b3dNow;
    info->b3DNowExt = s.b3dNowExt;
    info->dClock = s.dCpuMHz * 1e6;
}

int GetDiskFreeBytes(const char* root)
{
    uint64_t v = SysDiskFreeBytes(root);
    // Clamped to the largest int, so the report shows at most 2048MB of free disk space.
    return v > 2147483647ull ? 2147483647 : static_cast<int>(v);
}

int ReportEnvironment()
{
    CPUINFO cpu;
    GetCpuName(&cpu);
    MEMORYSTATUS mem;
    GetMemoryStatus(&mem);
    const double mb = 1.0 / (1024.0 * 1024.0);
    std::string text;
    text += FormatText("OS : %s\n", GetWindowsVersionText().c_str());
    text += FormatText("CPU : %s %s %d\n", cpu.szVendor, cpu.szBrand,
                       static_cast<int>(cpu.dClock * 1e-6));
    // The figure is already saturated to 32 bits, so a machine with 16 GB is reported as
    // 4096.000MB.
    text += FormatText("Mem Total : %.3fMB\n", mem.dwTotalPhys * mb);
    text += FormatText("Mem Free : %3.fMB\n", mem.dwAvailPhys * mb);
    text += FormatText("Vir Total : %.3fMB\n", mem.dwTotalVirtual * mb);
    text += FormatText("Vir Free : %3.fMB\n", mem.dwAvailVirtual * mb);
    // No newline here, as AppendLine adds the last one. The block goes out in a single write, so
    // lines of other threads cannot land inside it.
    text += FormatText("HD Free : %3.fMB", GetDiskFreeBytes(nullptr) * mb);
    return WriteReport(text);
}

int StartProgramLogs(const char* reportName, const char* ecName)
{
    InitECLog(0, ecName);
    // The project folder's host name is taken as the system gives it: it
    // may hold characters CP932 has no code for (ü, Hangul, an emoji).
    const std::string name = reportName ? reportName : "";
    const std::string host = ProjectFolder() + "/" + name;
    // An empty name is refused first, since the path would then be just the folder.
    if (name.empty() || !CreateReportLog(host.c_str())) {
        // Saved at once, before the formatting and file calls that follow can overwrite errno.
        const int err = errno;
        ReportStartFailure(FormatText("%s を作成できません (%s)", name.c_str(), std::strerror(err)));
        return 0;
    }
    ReportLog("App : ver %s", "441");
    ReportEnvironment();
    return 1;
}

void ReportStartFailure(const std::string& problem)
{
    const std::string line = FormatText("起動できません: %s (フォルダ %s)", problem.c_str(), ProjectFolder().c_str());
    // The error stream comes first because the report log may not exist yet, in which case
    // WriteReport does nothing.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    WriteReport(line);
}
