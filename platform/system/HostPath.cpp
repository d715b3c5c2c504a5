/*
 * Turns CP932 paths into UTF-8 host paths and gives the file helpers needed to write a target
 * through a temporary. ResolveStoredPath works on the text of the path and on folder listings;
 * ResolveProjectPath runs it first and then checks with realpath that links do not lead out of the
 * project folder. ToHostPath takes absolute paths as well and leaves relative ones to
 * ResolveStoredPath. The working folder is asked for anew on each call, so a change of it changes
 * what a stored path means.
 */
#include "platform/system/HostPath.h"

#include "platform/system/Text.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Uses lstat, so a link counts as present even when its target is missing.
bool Exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::string LowerAscii(std::string_view s)
{
    // Bytes outside A to Z stay as they are, so multi-byte UTF-8 names are not damaged.
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Finds an entry of `folder` whose name equals `name` ignoring ASCII case.
std::string MatchComponent(const std::string& folder, const std::string& name)
{
    // The exact spelling wins, which also saves reading the folder in the common case.
    if (Exists(folder + "/" + name))
        return name;
    std::vector<std::string> entries;
    if (!ListHostFolder(folder, entries))
        return name;
    std::string want = LowerAscii(name);
    // The entries come sorted by byte, so if "DATA" and "Data" both exist, "data" resolves to
    // "DATA" every time.
    for (const std::string& e : entries)
        if (LowerAscii(e) == want)
            return e;
    return name;
}

// Splits CP932 text at '\' and '/', never inside a double-byte character.
std::vector<std::string> SplitCp932(std::string_view s)
{
    std::vector<std::string> parts;
    std::string cur;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Cp932CharLen(s, i);
        // The second byte of a double-byte character may equal '\': 0x95 0x5C is one character,
        // and its 0x5C must not split the name.
        if (n == 1 && (s[i] == '\\' || s[i] == '/')) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.append(s.substr(i, n));
        }
        i += n;
    }
    // The last part is added even when empty, so "a\" gives "a" and ""; the callers skip empty
    // parts.
    parts.push_back(cur);
    return parts;
}

std::optional<std::string> Resolve(const std::string& root, std::string_view stored)
{
    std::vector<std::string> out;
    for (const std::string& part : SplitCp932(stored)) {
        if (part.empty() || part == ".")
            continue;
        // ".." is worked out on the names before the disk is looked at: "a\..\b" becomes "b"
        // whether or not "a" exists, and "..\b" is refused.
        if (part == "..") {
            if (out.empty())
                return std::nullopt;
            out.pop_back();
            continue;
        }
        out.push_back(Cp932ToUtf8(part));
    }
    // Paths such as "." or "a\.." name the project folder itself and are refused.
    if (out.empty())
        return std::nullopt;
    std::string path = root;
    for (const std::string& name : out) {
        // Each name is matched in the folder found so far, so a corrected parent spelling is used
        // for the parts below it.
        std::string real = MatchComponent(path, name);
        path += "/" + real;
    }
    return path;
}

} // namespace

std::string ProjectFolder()
{
    std::vector<char> buf(4096);
    // The buffer doubles from 4096 bytes up to 2 MiB; getcwd failing for another reason, such as a
    // deleted folder, ends in "." too.
    while (!::getcwd(buf.data(), buf.size())) {
        if (buf.size() > (1u << 20))
            return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::optional<std::string> ResolveStoredPath(std::string_view stored)
{
    if (stored.empty())
        return std::nullopt;
    if (stored[0] == '\\' || stored[0] == '/')
        return std::nullopt;
    if (stored.size() >= 2 && stored[1] == ':')
        return std::nullopt;
    return Resolve(ProjectFolder(), stored);
}

namespace {

std::optional<std::string> RealPath(const std::string& host)
{
    // With a null buffer realpath allocates the result, which must be freed here. It fails for a
    // path that does not exist, which is why ResolveProjectPath looks for an existing part first.
    char* real = ::realpath(host.c_str(), nullptr);
    if (!real)
        return std::nullopt;
    std::string out = real;
    std::free(real);
    return out;
}

// Whether a real path is the project folder or lies below it.
bool IsInside(const std::string& real, const std::string& root)
{
    if (real == root || root == "/")
        return true;
    // The '/' check keeps "/a/proj2" from passing as a path below "/a/proj".
    return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

} // namespace

std::optional<std::string> ResolveProjectPath(std::string_view stored)
{
    std::optional<std::string> host = ResolveStoredPath(stored);
    if (!host)
        return std::nullopt;
    std::optional<std::string> root = RealPath(ProjectFolder());
    if (!root)
        return std::nullopt;
    // The resolver leaves no "." or ".." in the path: the part not there
    // yet is plain names below the nearest part that is.
    std::string probe = *host;
    struct stat st;
    // With only "/p" present, "/p/new/x" is cut to "/p/new" and then to "/p". lstat stops at a
    // dangling link instead of climbing past it, and RealPath then fails on that link.
    while (::lstat(probe.c_str(), &st) != 0) {
        const std::size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return std::nullopt;
        probe.resize(slash);
    }
    std::optional<std::string> real = RealPath(probe);
    if (!real || !IsInside(*real, *root))
        return std::nullopt;
    // The path is returned as resolved by name, not with its links replaced.
    return host;
}

std::optional<std::string> ToHostPath(std::string_view path)
{
    if (!path.empty() && path[0] == '/') {
        // A path made by MakeFullPath carries the project folder in CP932,
        // which loses what CP932 has no code for (a folder named "u-ü"):
        // that part is the project folder's host name as the system gives it.
        const std::string folder = ProjectFolder();
        const std::string folderCp932 = FromHostPath(folder);
        std::string out;
        // The prefix must end at a separator or at the end of the path, or a sibling folder whose
        // name merely begins with the project folder's would be taken for it.
        if (path.compare(0, folderCp932.size(), folderCp932) == 0 &&
            (path.size() == folderCp932.size() || path[folderCp932.size()] == '/' ||
             path[folderCp932.size()] == '\\')) {
            // For the root folder the prefix is empty, because each part below adds its own '/'.
            out = folder == "/" ? std::string() : folder;
            path.remove_prefix(folderCp932.size());
            if (path.empty())
                return folder;
        }
        // Repeated separators collapse here, but "." and ".." are kept, unlike in Resolve.
        for (const std::string& part : SplitCp932(path)) {
            if (part.empty())
                continue;
            out += "/" + Cp932ToUtf8(part);
        }
        return out.empty() ? std::string("/") : out;
    }
    return ResolveStoredPath(path);
}

std::string FromHostPath(std::string_view hostUtf8)
{
    return Utf8ToCp932(hostUtf8);
}

bool ListHostFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names.push_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return true;
}

std::string TempNameBeside(const std::string& hostPath)
{
    // The process id separates programs and the atomic serial separates threads and repeated
    // writes. "/p/a.stg" in process 123 first gives "/p/.a_stg.tmp123_1".
    static std::atomic<unsigned> s_nSerial{0};
    size_t slash = hostPath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    std::replace(name.begin(), name.end(), '.', '_');
    return folder + "." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++s_nSerial);
}

eHostTarget HostWriteTarget(const std::string& hostPath)
{
    struct stat target {};
    // stat follows links, so a dangling link is Absent, as is a path that cannot be examined.
    if (::stat(hostPath.c_str(), &target) != 0)
        return eHostTarget::Absent;
    if (S_ISDIR(target.st_mode))
        return eHostTarget::Folder;
    // The mode bits are tested as well because access lets root write to a file that has no write
    // bit set.
    if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(hostPath.c_str(), W_OK) != 0)
        return eHostTarget::ReadOnly;
    return eHostTarget::Writable;
}

bool HostFileIsFolder(FILE* fp)
{
    struct stat info {};
    return ::fstat(::fileno(fp), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SyncHostFile(FILE* fp)
{
    // fsync covers what the kernel has received; bytes still in the FILE buffer have to be flushed
    // by the caller first.
    return ::fsync(::fileno(fp)) == 0;
}

void CopyHostPermissions(const std::string& hostPath, FILE* fp)
{
    struct stat target {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits. Without a
    // file at hostPath, fp keeps its own mode.
    if (::stat(hostPath.c_str(), &target) == 0)
        ::fchmod(::fileno(fp), target.st_mode & 07777);
}
