// A fresh project folder for one test: made under the system's temporary
// folder, made the working folder (stored paths are relative to it), and
// removed afterwards with the previous working folder restored. The report
// log is created inside it.
#pragma once

#include "common/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

class cTempProject {
public:
    cTempProject()
    {
        namespace fs = std::filesystem;
        m_Prev = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "zmbtest-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_Root = ::mkdtemp(buf.data());
        fs::current_path(m_Root);
        CreateReportLog((m_Root / "Report_Test.txt").c_str());
    }
    ~cTempProject()
    {
        std::error_code ec;
        std::filesystem::current_path(m_Prev, ec);
        std::filesystem::remove_all(m_Root, ec);
    }
    cTempProject(const cTempProject&) = delete;
    cTempProject& operator=(const cTempProject&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }

    std::string ReadLog() const { return ReadText(m_Root / "Report_Test.txt"); }

    static std::string ReadText(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<unsigned char> ReadBytes(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::filesystem::path& p, const std::vector<unsigned char>& bytes)
    {
        std::filesystem::create_directories(p.parent_path().empty() ? "." : p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const std::filesystem::path& p, const std::string& text)
    {
        WriteBytes(p, std::vector<unsigned char>(text.begin(), text.end()));
    }

private:
    std::filesystem::path m_Prev;
    std::filesystem::path m_Root;
};

// Every entry below a folder (relative paths with '/', sorted): what a run
// made or removed there shows as a difference of two listings.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        out.push_back(it->path().lexically_relative(root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// A folder outside the project for one test (the working folder stays):
// made under the system's temporary folder and removed afterwards.
class cOutsideFolder {
public:
    cOutsideFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zmbout-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_Root = ::mkdtemp(buf.data());
    }
    ~cOutsideFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    cOutsideFolder(const cOutsideFolder&) = delete;
    cOutsideFolder& operator=(const cOutsideFolder&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }

private:
    std::filesystem::path m_Root;
};
