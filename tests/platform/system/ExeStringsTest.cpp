// Reading the string notes of program files: sound files in both header
// forms, and damaged ones that must open with what is whole or not at all,
// never reading past the file.
#include "platform/system/ExeStrings.h"
#include "tests/support/ElfBuilder.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The first note sits right after the header and the one program header.
constexpr size_t kNote = 64 + 56;

struct sCase {
    const char* szName;
    std::vector<uint8_t> vFile;
    bool bOpens;
    std::vector<uint32_t> vTypes; // the notes of our owner that were read
};

std::vector<sCase> Cases()
{
    const std::vector<uint8_t> block = ElfStringBlock({{1, "GAME"}});
    const std::vector<uint8_t> two = BuildElf({.vNotes = {{.nType = 1, .vDesc = block}, {.nType = 2, .vDesc = block}}});
    std::vector<sCase> cases = {
        {"one note", BuildElfWithString1("GAME"), true, {1}},
        {"two notes", two, true, {1, 2}},
        {"only a note section", BuildElf({.vNotes = {{.vDesc = block}}, .bSectionOnly = true}), true, {1}},
        {"another owner's note is passed over",
         BuildElf({.vNotes = {{.strOwner = "GNU", .nType = 1, .vDesc = {1, 2, 3, 4}}, {.nType = 1, .vDesc = block}}}),
         true, {1}},
        {"an owner that only starts like ours", BuildElf({.vNotes = {{.strOwner = "Zembrintokal2", .vDesc = block}}}),
         true, {}},
        {"no notes", BuildElf({}), true, {}},
        {"empty file", {}, false, {}},
        {"not an ELF file", std::vector<uint8_t>(200, 'x'), false, {}},
        {"a shell script", std::vector<uint8_t>{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'}, false, {}},
    };
    std::vector<uint8_t> f = BuildElfWithString1("GAME");
    cases.push_back({"header cut short", std::vector<uint8_t>(f.begin(), f.begin() + 40), false, {}});
    cases.push_back({"program headers cut short", std::vector<uint8_t>(f.begin(), f.begin() + 100), false, {}});
    cases.push_back({"note header cut short", std::vector<uint8_t>(f.begin(), f.begin() + long(kNote) + 8), true, {}});
    f = BuildElfWithString1("GAME");
    Put32(f, 64 + 32, 1u << 30); // the segment's file size past the file
    cases.push_back({"segment past the end of the file", f, true, {}});
    f = BuildElfWithString1("GAME");
    f.resize(kNote + 2 * 1024 * 1024);
    Put32(f, 64 + 32, 2 * 1024 * 1024); // a note segment larger than any string table
    cases.push_back({"huge note segment", f, true, {}});
    f = two;
    Put32(f, kNote + 4, 4000); // the first note's descriptor runs past its segment
    cases.push_back({"descriptor size past its segment", f, true, {}});
    f = two;
    Put32(f, kNote, 0xFFFFFFF0u); // a name size that wraps nothing
    cases.push_back({"huge name size", f, true, {}});
    f = BuildElfWithString1("GAME");
    f[56] = 0xFF; // 65535 program headers
    f[57] = 0xFF;
    cases.push_back({"program header count past the file", f, false, {}});
    f = BuildElfWithString1("GAME");
    f[54] = 8; // program header entries smaller than one header
    cases.push_back({"program header entries too small", f, false, {}});
    return cases;
}

TEST(ExeStringsTest, ReadsTheNotesOfOurOwnerAndOnlyWhatTheFileHolds)
{
    for (const sCase& c : Cases()) {
        SCOPED_TRACE(c.szName);
        sExeModule module;
        EXPECT_EQ(ParseExeModule(c.vFile.data(), c.vFile.size(), module), c.bOpens);
        std::vector<uint32_t> types;
        for (const sExeNote& n : module.vNotes)
            types.push_back(n.nType);
        EXPECT_EQ(types, c.vTypes);
        // The file on disk reads the same as the bytes in memory.
        cTempProject prj;
        cTempProject::WriteBytes("candidate", c.vFile);
        sExeModule fromFile;
        EXPECT_EQ(LoadExeModule((prj.Root() / "candidate").string(), fromFile), c.bOpens);
        EXPECT_EQ(fromFile.vNotes.size(), module.vNotes.size());
    }
}

TEST(ExeStringsTest, ADescriptorComesBackWhole)
{
    const std::vector<uint8_t> block = ElfStringBlock({{1, "GAME"}, {15, "last"}});
    const std::vector<uint8_t> f = BuildElf({.vNotes = {{.nType = 1, .vDesc = block}}});
    sExeModule module;
    ASSERT_TRUE(ParseExeModule(f.data(), f.size(), module));
    ASSERT_NE(module.FindNote(1), nullptr);
    EXPECT_EQ(*module.FindNote(1), block);
    EXPECT_EQ(module.FindNote(2), nullptr);
}

TEST(ExeStringsTest, FilesThatAreNotProgramFilesDoNotOpen)
{
    cTempProject prj;
    std::filesystem::create_directory("folder");
    sExeModule module;
    EXPECT_FALSE(LoadExeModule((prj.Root() / "folder").string(), module));
    EXPECT_FALSE(LoadExeModule((prj.Root() / "missing").string(), module));
}

} // namespace
