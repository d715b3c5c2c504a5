/*
 * Cuts, joins and searches file paths as CP932 byte strings, and lists folders through the host
 * layer. The extension functions all build on FindExtensionDot, while EnumFiles and
 * GetNewestFileName filter the sorted names that ListFolder delivers. No state is kept between
 * calls; the project folder is asked for again whenever it is needed.
 */
#include "common/Path.h"

#include "common/Serializable.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstring>

namespace {

std::string ToBackslashes(const std::string& s)
{
    std::string out = s;
    // Stepping by whole characters keeps the second byte of a double-byte character from being
    // taken for a separator.
    for (std::size_t i = 0; i < out.size(); i += Cp932CharLen(out, i))
        if (out[i] == '/')
            out[i] = '\\';
    return out;
}

std::string ToSlashes(const std::string& s)
{
    std::string out = s;
    for (std::size_t i = 0; i < out.size(); i += Cp932CharLen(out, i))
        if (out[i] == '\\')
            out[i] = '/';
    return out;
}

// Lists a folder's entry names (CP932), sorted; false when it cannot be opened.
bool ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    // An empty folder stands for the project folder, which is already a host path and so skips
    // ToHostPath.
    auto host = folder.empty() ? std::optional<std::string>(ProjectFolder()) : ToHostPath(folder);
    std::vector<std::string> hostNames;
    if (!host || !ListHostFolder(*host, hostNames))
        return false;
    for (const std::string& n : hostNames)
        names.push_back(FromHostPath(n));
    // Sorting comes after the conversion, so the order is that of the CP932 bytes, not of the host
    // names.
    std::sort(names.begin(), names.end());
    return true;
}

} // namespace

int MakeRelativePath(std::string& path)
{
    if (path.empty() || path[0] != '/')
        return 1;
    std::string root = FromHostPath(ProjectFolder());
    std::string full = ToSlashes(path);
    // The '/' check after the root stops a sibling from matching: with root "/w/proj",
    // "/w/proj/a/b.txt" becomes "a\b.txt", but "/w/proj2/b.txt" stays. The root folder itself also
    // stays as it is.
    if (full.size() > root.size() && full.compare(0, root.size(), root) == 0 && full[root.size()] == '/')
        path = ToBackslashes(full.substr(root.size() + 1));
    return 1;
}

int MakeFullPath(std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return 1;
    std::string root = FromHostPath(ProjectFolder());
    // An empty path yields the root alone, without a trailing '/'.
    path = root + (path.empty() ? "" : "/" + ToSlashes(path));
    return 1;
}

void StripDirectory(std::string& path)
{
    std::size_t sep = Cp932FindLastSeparator(path);
    // A path that ends in a separator becomes empty.
    if (sep != std::string::npos)
        path.erase(0, sep + 1);
}

std::string GetDirectoryPart(const std::string& path)
{
    std::size_t sep = Cp932FindLastSeparator(path);
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::size_t FindExtensionDot(const std::string& path)
{
    std::size_t sep = Cp932FindLastSeparator(path);
    // Starting behind the last separator keeps dots in folder names out; "a.b\c" gives npos. A
    // leading dot does count, so ".cfg" gives 0.
    std::size_t start = sep == std::string::npos ? 0 : sep + 1;
    std::size_t dot = std::string::npos;
    for (std::size_t i = start; i < path.size(); i += Cp932CharLen(path, i))
        if (path[i] == '.')
            dot = i;
    return dot;
}

int ChangeExtension(std::string& dst, const std::string& src, const char* ext)
{
    std::size_t dot = FindExtensionDot(src);
    if (dot == std::string::npos) {
        dst = src;
        return 0;
    }
    // The result is built in a local string, so dst and src may be the same object. A non-null ext
    // comes without its dot, because the dot of src is kept.
    std::string out = src.substr(0, ext ? dot + 1 : dot);
    if (ext)
        out += ext;
    dst = std::move(out);
    return 1;
}

int RemoveExtension(std::string& path)
{
    std::size_t dot = FindExtensionDot(path);
    if (dot == std::string::npos)
        return 0;
    path.erase(dot);
    return 1;
}

int GetExtension(std::string& dst, const std::string& path)
{
    std::size_t dot = FindExtensionDot(path);
    // Without an extension dst is left untouched, while a name ending in a dot succeeds with an
    // empty one.
    if (dot == std::string::npos)
        return 0;
    dst = path.substr(dot + 1);
    return 1;
}

bool HasExtension(const std::string& path, const char* ext)
{
    std::string e;
    return ext && GetExtension(e, path) && e == ext;
}

int InsertPathSuffix(std::string& dst, const std::string& src, int a, int b)
{
    std::size_t dot = FindExtensionDot(src);
    if (dot == std::string::npos)
        return 0;
    std::string out = src.substr(0, dot);
    out += '_';
    // Clamping keeps each number to one digit: "a.bmp" with 1 and 12 becomes "a_19.bmp".
    out += static_cast<char>('0' + std::clamp(a, 0, 9));
    out += static_cast<char>('0' + std::clamp(b, 0, 9));
    out += src.substr(dot);
    dst = std::move(out);
    return 1;
}

int EnumFiles(std::vector<std::string>& out, const std::string& folder, const char* ext)
{
    std::vector<std::string> names;
    if (!ListFolder(folder, names))
        return 0;
    std::string want = Cp932ToLowerAscii(std::string(".") + (ext ? ext : ""));
    int found = 0;
    for (const std::string& name : names) {
        std::string lower = Cp932ToLowerAscii(name);
        bool any = ext && std::strcmp(ext, "*") == 0;
        // The name must be longer than the suffix, so a file called just ".txt" is not listed for
        // "txt". The suffix must also begin at the name's last dot, so an ext that itself contains
        // a dot matches nothing.
        if (any || (lower.size() > want.size() &&
                    lower.compare(lower.size() - want.size(), want.size(), want) == 0 &&
                    FindExtensionDot(name) == name.size() - want.size())) {
            out.push_back(folder.empty() ? name : folder + "\\" + name);
            ++found;
        }
    }
    return found ? 1 : 0;
}

int GetNewestFileName(std::string& out, const std::string& path, const char* ext)
{
    std::string base;
    ChangeExtension(base, path, ext);
    std::string folder = GetDirectoryPart(base);
    std::string name = base;
    StripDirectory(name);
    std::vector<std::string> names;
    if (!ListFolder(folder, names))
        return 0;
    // The name searched for is the whole base, extension included, then '_' and three digits. For
    // "log\a.txt" and ext "dat" the prefix is "a.dat_"; of "a.dat_007" and "a.dat_012" the second
    // wins and "log\a.dat_012" is returned. Newest means the highest number; file times play no
    // part.
    std::string prefix = Cp932ToLowerAscii(name) + "_";
    // -1 lies below every valid number, so "_000" can still win.
    int best = -1;
    std::string bestName;
    for (const std::string& entry : names) {
        if (entry.size() != prefix.size() + 3)
            continue;
        if (Cp932ToLowerAscii(entry).compare(0, prefix.size(), prefix) != 0)
            continue;
        const char* d = entry.c_str() + prefix.size();
        if (d[0] < '0' || d[0] > '9' || d[1] < '0' || d[1] > '9' || d[2] < '0' || d[2] > '9')
            continue;
        int n = (d[0] - '0') * 100 + (d[1] - '0') * 10 + (d[2] - '0');
        if (n > best) {
            best = n;
            bestName = entry;
        }
    }
    if (best < 0)
        return 0;
    std::size_t sep = Cp932FindLastSeparator(base);
    out = sep == std::string::npos ? bestName : base.substr(0, sep + 1) + bestName;
    return 1;
}
