/*
 * Collects facts about the machine from uname, statvfs and the text files under /proc. FindField
 * fetches one value as text, and KiloField and HasFlag turn such values into byte counts and yes
 * or no answers. A missing field comes back as an empty string, which becomes 0 or false, so the
 * queries still return on a system that lacks it.
 */
#include "platform/system/SysInfo.h"

#include <fstream>
#include <sstream>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace {

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t\r\n");
    if (a == std::string::npos)
        return "";
    return s.substr(a, b - a + 1);
}

// Reads "key : value" or "Key: value" lines; first match wins.
std::string FindField(const std::string& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The split is at the first colon, so a value may hold colons itself. /proc/cpuinfo
        // repeats its fields per processor, and the first one's are taken.
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        if (Trim(line.substr(0, colon)) == key)
            return Trim(line.substr(colon + 1));
    }
    return "";
}

uint64_t KiloField(const std::string& file, const std::string& key)
{
    std::string v = FindField(file, key);
    if (v.empty())
        return 0;
    // stoull stops at the unit: "16384 kB" gives 16384 * 1024 = 16777216 bytes. Text that does not
    // start with a number throws, so the callers catch.
    return std::stoull(v) * 1024u;
}

bool HasFlag(const std::string& flags, const std::string& flag)
{
    std::istringstream in(flags);
    std::string f;
    // Whole words are compared, so "sse2" does not count as "sse".
    while (in >> f)
        if (f == flag)
            return true;
    return false;
}

} // namespace

cSysInfo SysQueryInfo()
{
    cSysInfo info;
    struct utsname u;
    if (::uname(&u) == 0) {
        info.strOsName = u.sysname;
        info.strOsRelease = u.release;
        info.strOsVersion = u.version;
        info.strMachine = u.machine;
    }
    info.strCpuVendor = FindField("/proc/cpuinfo", "vendor_id");
    info.strCpuBrand = FindField("/proc/cpuinfo", "model name");
    std::string mhz = FindField("/proc/cpuinfo", "cpu MHz");
    try {
        info.dCpuMHz = mhz.empty() ? 0 : std::stod(mhz);
    } catch (...) {
        info.dCpuMHz = 0;
    }
    std::string flags = FindField("/proc/cpuinfo", "flags");
    info.bMmx = HasFlag(flags, "mmx");
    info.bSse = HasFlag(flags, "sse");
    info.bSse2 = HasFlag(flags, "sse2");
    info.b3dNow = HasFlag(flags, "3dnow");
    info.b3dNowExt = HasFlag(flags, "3dnowext");
    // The three share one try: if one throws, it and those after it keep their defaults.
    try {
        info.nMemTotal = KiloField("/proc/meminfo", "MemTotal");
        info.nMemAvail = KiloField("/proc/meminfo", "MemAvailable");
        info.nProcessVirtual = KiloField("/proc/self/status", "VmSize");
    } catch (...) {
    }
    return info;
}

uint64_t SysDiskFreeBytes(const char* folder)
{
    struct statvfs st;
    // A null folder means the working folder.
    if (::statvfs(folder ? folder : ".", &st) != 0)
        return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize; the cast makes the
    // product 64-bit.
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

uint64_t SysFreePhysMemory()
{
    try {
        // 0 stands for both a missing field and an unreadable number.
        return KiloField("/proc/meminfo", "MemAvailable");
    } catch (...) {
        return 0;
    }
}
