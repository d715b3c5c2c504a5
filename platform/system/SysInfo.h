// What the machine tells about itself, for the environment report and for
// sizing (free memory, free disk). Values that do not fit 32 bits saturate.
#pragma once

#include <cstdint>
#include <string>

struct cSysInfo {
    std::string strOsName;      // "Linux"
    std::string strOsRelease;   // kernel release
    std::string strOsVersion;   // kernel build text
    std::string strMachine;     // "x86_64"
    std::string strCpuVendor;   // "GenuineIntel"
    std::string strCpuBrand;    // model name
    double dCpuMHz = 0;
    bool bMmx = false, bSse = false, bSse2 = false, b3dNow = false, b3dNowExt = false;
    uint64_t nMemTotal = 0;     // bytes
    uint64_t nMemAvail = 0;     // bytes
    uint64_t nProcessVirtual = 0; // bytes of address space the process uses
};

// Reads uname, /proc/cpuinfo, /proc/meminfo and /proc/self/status.
cSysInfo SysQueryInfo();

// Free bytes of the file system holding `folder` (the working folder when null).
uint64_t SysDiskFreeBytes(const char* folder);

// Bytes of physical memory available now (MemAvailable).
uint64_t SysFreePhysMemory();
