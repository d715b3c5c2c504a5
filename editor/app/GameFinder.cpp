/*
 * Locates the executable for a test play and recognises it by reading string 1 of its string
 * table. FindGameProgram takes one of two routes: with the automatic option it searches the
 * project folder, otherwise it checks the configured path, and neither route falls back on the
 * other. Both end in IsGameProgram, which loads the file as data and compares the string.
 */
#include "editor/app/GameFinder.h"

#include "data/DataGlobals.h"
#include "data/EdPrjOption.h"
#include "platform/system/ChildProcess.h"
#include "platform/system/ExeStrings.h"
#include "platform/system/HostPath.h"

int FindGameProgram(std::string& path, std::string* notGame)
{
    if (notGame)
        notGame->clear();
    if (PrjOption.m_bAutoGamePath) {
        if (SearchGameProgram(path))
            return 1;
        path.clear();
        return 0;
    }
    path = PrjOption.m_strGamePath;
    auto host = ToHostPath(path);
    if (host && SysPathExists(*host)) {
        // From here the configured file is known to exist, so a mismatch is reported through
        // notGame; a path that cannot be converted or is absent leaves notGame empty.
        if (IsGameProgram(*host))
            return 1;
        if (notGame)
            *notGame = path;
    }
    path.clear();
    return 0;
}

bool IsGameProgram(const std::string& hostPath)
{
    sExeModule module;
    if (!LoadExeModule(hostPath, module))
        return false;
    std::optional<std::u16string> text = LoadStringResource(module, 1);
    return text && *text == u"GAME";
}

int SearchGameProgram(std::string& path)
{
    std::vector<std::string> names;
    if (!ListExeFiles(names))
        return 0;
    for (const std::string& name : names) {
        auto host = ToHostPath(name);
        if (host && IsGameProgram(*host)) {
            path = name;
            return 1;
        }
    }
    return 0;
}

int ListExeFiles(std::vector<std::string>& names)
{
    const std::string folder = ProjectFolder();
    std::vector<std::string> entries;
    if (!ListHostFolder(folder, entries))
        return 0;
    const size_t before = names.size();
    for (const std::string& entry : entries) {
        if (SysIsExecutableFile(folder + "/" + entry))
            names.push_back(FromHostPath(entry));
    }
    return names.size() > before ? 1 : 0;
}

std::optional<std::u16string> LoadStringResource(const sExeModule& module, int id)
{
    if (id < 0)
        return std::nullopt;
    // Strings are stored in blocks of 16, numbered from 1: id 1 is entry 1 of block 1, id 17 is
    // entry 1 of block 2.
    const std::vector<uint8_t>* block = module.FindNote(uint32_t(id >> 4) + 1);
    if (!block)
        return std::nullopt;
    size_t at = 0;
    for (int entry = 0; entry < 16; ++entry) {
        if (block->size() - at < 2)
            return std::nullopt;
        const size_t length = size_t((*block)[at] | (*block)[at + 1] << 8);
        at += 2;
        // The length counts 16-bit units, so the remaining bytes are halved before comparing. This
        // keeps at within the block, and the subtractions from size() cannot wrap.
        if ((block->size() - at) / 2 < length)
            return std::nullopt;
        if (entry == (id & 15)) {
            if (length == 0)
                return std::nullopt;
            std::u16string text(length, u'\0');
            for (size_t i = 0; i < length; ++i)
                text[i] = char16_t((*block)[at + 2 * i] | (*block)[at + 2 * i + 1] << 8);
            return text;
        }
        at += 2 * length;
    }
    return std::nullopt;
}
