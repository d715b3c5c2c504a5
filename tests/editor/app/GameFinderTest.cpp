// Finding the game program: the search of the working folder over program
// files the test writes, the configured path, and the string table walk.
#include "data/DataGlobals.h"
#include "data/EdPrjOption.h"
#include "editor/app/GameFinder.h"
#include "platform/system/ExeStrings.h"
#include "tests/support/ElfBuilder.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Mode 0744: only the owner gets the execute bit, and that is enough for a file to be listed as a
// program.
constexpr fs::perms kExec = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;

// The mode is set explicitly after writing, so the execute bit does not depend on the umask. With
// executable false the file ends up as 0600.
void WriteProgram(const std::string& name, const std::vector<uint8_t>& bytes, bool executable = true)
{
    cTempProject::WriteBytes(name, bytes);
    fs::permissions(name, executable ? kExec : fs::perms::owner_read | fs::perms::owner_write);
}

class GameFinderTest : public testing::Test {
protected:
    // PrjOption is a global, so it is reset on both sides of each test. Otherwise a path
    // configured here would leak into the next test.
    void SetUp() override { PrjOption.Init(); }
    void TearDown() override { PrjOption.Init(); }
    cTempProject m_Prj;
};

TEST_F(GameFinderTest, TheFirstExecutableWhoseString1IsGameIsTaken)
{
    WriteProgram("a-tool", BuildElf({}));
    WriteProgram("b-game", BuildElfWithString1("game"));
    WriteProgram("c-game", BuildElfWithString1("GAME"));
    WriteProgram("d-game", BuildElfWithString1("GAME"));
    // This name sorts ahead of c-game and its string matches, so the search would return it if the
    // execute bit were ignored.
    WriteProgram("0-unlisted", BuildElfWithString1("GAME"), false);
    // Executable but not an ELF file: it is listed, and the search has to step over it.
    cTempProject::WriteText("0-script", "#!/bin/sh\nexit 0\n");
    fs::permissions("0-script", kExec);
    fs::create_directory("0-folder");

    std::vector<std::string> names;
    // The result is a found flag, not a count: five names are listed and it is still 1.
    ASSERT_EQ(ListExeFiles(names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"0-script", "a-tool", "b-game", "c-game", "d-game"}));
    std::string path = "stale";
    ASSERT_EQ(SearchGameProgram(path), 1);
    EXPECT_EQ(path, "c-game") << "b-game's string differs in case";
    path = "stale";
    ASSERT_EQ(FindGameProgram(path), 1);
    EXPECT_EQ(path, "c-game");
}

TEST_F(GameFinderTest, DamagedAndUnreadableCandidatesArePassedOver)
{
    std::vector<uint8_t> cutHeader = BuildElfWithString1("GAME");
    // An ELF64 header takes 64 bytes and a program header 56, so 100 bytes end inside the first
    // program header.
    cutHeader.resize(100);
    std::vector<uint8_t> pastSegment = BuildElfWithString1("GAME");
    // Index 124 is the low byte of the note's descriptor size: 64 for the ELF header, 56 for one
    // program header, 4 for the note's name size.
    pastSegment[64 + 56 + 4] = 0xFF; // the descriptor runs past its segment
    WriteProgram("a-cut", cutHeader);
    WriteProgram("b-past", pastSegment);
    // Neither link resolves to a file, so both must be left out of the list without ending the
    // scan.
    fs::create_symlink("nowhere", "c-dangling");
    fs::create_symlink("d-loop", "d-loop");
    std::string path;
    EXPECT_EQ(SearchGameProgram(path), 0);
    // The damaged files sort first, so finding e-game shows that they do not stop the search.
    WriteProgram("e-game", BuildElfWithString1("GAME"));
    fs::create_symlink("e-game", "f-link");
    std::vector<std::string> names;
    ListExeFiles(names);
    EXPECT_EQ(names, (std::vector<std::string>{"a-cut", "b-past", "e-game", "f-link"})) << "links followed";
    EXPECT_EQ(SearchGameProgram(path), 1);
    EXPECT_EQ(path, "e-game");
}

TEST_F(GameFinderTest, AnEmptyFolderFindsNothing)
{
    std::string path = "stale";
    std::vector<std::string> names;
    EXPECT_EQ(ListExeFiles(names), 0);
    EXPECT_EQ(FindGameProgram(path), 0);
    EXPECT_EQ(path, "");
}

TEST_F(GameFinderTest, AConfiguredPathIsTakenOnlyWhenItIsTheGame)
{
    fs::create_directories("tools");
    WriteProgram("tools/Play", BuildElfWithString1("GAME"));
    WriteProgram("tools/Other", BuildElf({}));
    WriteProgram("tools/Lower", BuildElfWithString1("game"));
    cTempProject::WriteText("tools/script", "#!/bin/sh\nexit 0\n");
    fs::permissions("tools/script", kExec);
    struct sCase {
        const char* szPath;
        int nFound;
        bool bNotGame; // there, but not the game
    };
    // Kept in a named string because the table below stores only its c_str() pointer.
    const std::string absolute = (m_Prj.Root() / "tools/Play").string();
    const sCase cases[] = {
        {"tools\\Play", 1, false},
        {"TOOLS\\play", 1, false}, // the stored-path resolver ignores case
        {absolute.c_str(), 1, false},
        {"tools\\Other", 0, true},
        {"tools\\Lower", 0, true},
        {"tools\\script", 0, true},
        {"tools", 0, true},
        {"tools\\missing", 0, false},
        {"", 0, false},
        {"..\\outside", 0, false},
    };
    // Turns off the automatic choice, so the configured path decides.
    PrjOption.m_bAutoGamePath = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szPath);
        PrjOption.m_strGamePath = c.szPath;
        std::string path = "stale", notGame = "stale";
        EXPECT_EQ(FindGameProgram(path, &notGame), c.nFound);
        // A hit returns the path as configured, not as resolved: "TOOLS\\play" keeps its spelling.
        // A miss clears the stale value.
        EXPECT_EQ(path, c.nFound ? std::string(c.szPath) : "");
        // Filled only when something exists at the path, a folder included; missing, empty and
        // outside paths leave it empty.
        EXPECT_EQ(notGame, c.bNotGame ? std::string(c.szPath) : "");
    }
}

TEST_F(GameFinderTest, StringsComeFromTheirBlockAndEntry)
{
    // A block holds 16 strings: id n lies in block n / 16 + 1 at entry n % 16. So 34 is entry 2 of
    // block 3, and 17 needs block 2, which is absent.
    const std::vector<uint8_t> block1 = ElfStringBlock({{1, "GAME"}, {15, "fifteen"}});
    const std::vector<uint8_t> block3 = ElfStringBlock({{2, "thirty-four"}});
    std::vector<uint8_t> cut = block1;
    cut.resize(6); // the length of string 1, then half its text
    const std::vector<uint8_t> f = BuildElf({.vNotes = {{.nType = 1, .vDesc = block1}, {.nType = 3, .vDesc = block3}}});
    sExeModule module;
    ASSERT_TRUE(ParseExeModule(f.data(), f.size(), module));
    struct sCase {
        int nId;
        std::optional<std::u16string> text;
    };
    const sCase cases[] = {
        {0, std::nullopt}, {1, u"GAME"}, {15, u"fifteen"}, {17, std::nullopt}, {34, u"thirty-four"},
        {-1, std::nullopt},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.nId);
        EXPECT_EQ(LoadStringResource(module, c.nId), c.text);
    }
    const std::vector<uint8_t> damaged = BuildElf({.vNotes = {{.nType = 1, .vDesc = cut}}});
    // The note itself is well formed, so parsing succeeds and the short block shows only at
    // lookup. Module is reused, so a leftover from the first parse would still yield "GAME".
    ASSERT_TRUE(ParseExeModule(damaged.data(), damaged.size(), module));
    EXPECT_EQ(LoadStringResource(module, 1), std::nullopt) << "a block cut inside a string";
    EXPECT_EQ(LoadStringResource(module, 0), std::nullopt);
}

} // namespace
