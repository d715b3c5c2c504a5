// The report log and the error-check log.
//
// The report log is recreated at every start and receives the version line,
// the environment report and one line per load failure, checked-access
// failure and other reportable event. The error-check log is a debugging
// trace that both programs start switched off; while off, every call into it
// returns at once and its file is never created.
//
// Texts are UTF-8 (CP932 texts from records are converted by the caller with
// U8()). Every line is written whole under one process-wide lock, so lines
// from several threads never interleave; each call opens, writes and closes
// the file, so a crash loses no line already written.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

int CreateReportLog(const char* path);
int ReportLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int ReportLogEC(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes a text as it stands (no formatting).
int ReportLogText(const std::string& text);

void InitECLog(int enable, const char* path);
int ECLog(const char* text);
int ECLogF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
bool IsECLogEnabled();

// The report log's path (empty before CreateReportLog succeeded).
std::string ReportLogPath();

// printf into a std::string, no length limit.
std::string FormatText(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* fmt, va_list args);

// The start-up sequence of both programs: the error-check log switched off,
// the report log created in the working folder (its host name as the system
// gives it), then "App : ver 441" and the environment report. 0 when the
// report log cannot be created, after ReportStartFailure has said so; the
// program must not start then.
int StartProgramLogs(const char* reportName, const char* ecName);
// A start that cannot go on: "起動できません: <problem> (フォルダ <working
// folder>)" to the error stream and, when it exists, the report log. The
// caller ends the program with a non-zero status.
void ReportStartFailure(const std::string& problem);

// --- Environment ----------------------------------------------------------

struct CPUINFO {
    char szBrand[256];
    char szVendor[256];
    int bMMX;
    int bSSE;
    int bSSE2;
    int b3DNow;
    int b3DNowExt;
    double dClock; // Hz
};

// 32-bit memory figures; each saturates at 0xFFFFFFFF.
struct MEMORYSTATUS {
    uint32_t dwLength;
    uint32_t dwMemoryLoad;
    uint32_t dwTotalPhys;
    uint32_t dwAvailPhys;
    uint32_t dwTotalPageFile;
    uint32_t dwAvailPageFile;
    uint32_t dwTotalVirtual;
    uint32_t dwAvailVirtual;
};

int ReportEnvironment();
// Text "<system> <release> PID 2 Build <n>"; the numbers are those of a
// current Windows-compatible system (6.1), so version checks pass.
void GetWindowsVersion(char* text, int* major, int* minor);
std::string GetWindowsVersionText();
bool CheckWindowsVersion(int major, int minor);
void GetMemoryStatus(MEMORYSTATUS* status);
// The figures of GetMemoryStatus from the host's byte counts (total and
// available physical memory, address space the process uses).
void MemoryStatusFrom(MEMORYSTATUS* status, uint64_t memTotal, uint64_t memAvail, uint64_t processVirtual);
unsigned GetFreePhysMemory();
void GetCpuName(CPUINFO* info);
double MeasureCpuClock();
int GetDiskFreeBytes(const char* root);
