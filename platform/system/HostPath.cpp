#include "platform/system/HostPath.h"

#include "platform/system/Text.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

bool Exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Finds an entry of `folder` whose name equals `name` ignoring ASCII case.
std::string MatchComponent(const std::string& folder, const std::string& name)
{
    std::string candidate = folder + "/" + name;
    if (Exists(candidate))
        return name;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return name;
    std::string want = LowerAscii(name);
    std::string found = name;
    while (dirent* e = ::readdir(dir)) {
        if (LowerAscii(e->d_name) == want) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Splits CP932 text at '\' and '/', never inside a double-byte character.
std::vector<std::string> SplitCp932(std::string_view s)
{
    std::vector<std::string> parts;
    std::string cur;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = Cp932CharLen(s, i);
        if (n == 1 && (s[i] == '\\' || s[i] == '/')) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.append(s.substr(i, n));
        }
        i += n;
    }
    parts.push_back(cur);
    return parts;
}

std::optional<std::string> Resolve(const std::string& root, std::string_view stored)
{
    std::vector<std::string> out;
    for (const std::string& part : SplitCp932(stored)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (out.empty())
                return std::nullopt;
            out.pop_back();
            continue;
        }
        out.push_back(Cp932ToUtf8(part));
    }
    if (out.empty())
        return std::nullopt;
    std::string path = root;
    for (const std::string& name : out) {
        std::string real = MatchComponent(path, name);
        path += "/" + real;
    }
    return path;
}

} // namespace

std::string ProjectFolder()
{
    std::vector<char> buf(4096);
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

std::optional<std::string> ToHostPath(std::string_view path)
{
    if (!path.empty() && path[0] == '/') {
        std::string out;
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
