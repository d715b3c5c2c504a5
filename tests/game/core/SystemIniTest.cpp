/*
 * Checks how the game's settings are built up: defaults are taken from the project's key table,
 * the ini text is parsed over them, and the result is resolved against the desktop into a display
 * mode. The key table drives both of the first two steps, so the defaults must be set before
 * parsing and with the same keys. Resolving also writes the chosen depth back into the settings.
 * The mapping from sound level to volume is checked on its own at the end.
 */
#include "game/core/SystemIni.h"

#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Returned by value, so a test can rename keys or change defaults without affecting another.
std::vector<cEdSysTextPair> NewProjectKeys()
{
    cEdSystem system;
    system.Init();
    return system.m_IniItem;
}

// Lines that are missing or ignored leave the defaults in place, so a test sees either the parsed
// value or the default. The parser's return value is handed out only when asked for.
SYSTEMINI Parse(const std::string& text, int* result = nullptr)
{
    std::vector<cEdSysTextPair> keys = NewProjectKeys();
    SYSTEMINI s;
    SetSystemIniDefaults(s, keys);
    int r = ParseSystemIni(text, s, keys);
    if (result)
        *result = r;
    return s;
}

TEST(SystemIniTest, DefaultsComeFromTheProjectKeys)
{
    std::vector<cEdSysTextPair> keys = NewProjectKeys();
    // The table is addressed by position: entry 2 holds the colour depth and entry 5 the free
    // stage, as the checks below show.
    keys[2].m_nDefault = 16;
    keys[5].m_strDefault = "data\\stg4\\a.stg4_441";
    SYSTEMINI s;
    // A value that is neither 0 nor 1, to prove that setting the defaults overwrites what was
    // there.
    s.bDirect3D = 7;
    SetSystemIniDefaults(s, keys);
    EXPECT_EQ(s.bDirect3D, 1);
    EXPECT_EQ(s.bWindowMode, 0);
    EXPECT_EQ(s.nBpp, 16);
    EXPECT_EQ(s.nVSync, 2);
    EXPECT_EQ(s.bShowFps, 1);
    EXPECT_EQ(s.szFreeStage, "data\\stg4\\a.stg4_441");
}

TEST(SystemIniTest, TheSampleProjectsFileReadsToItsEnd)
{
    // The bundled project plays windowed with the frame counter shown; a
    // file the game cannot read would greet every start with a box.
    namespace fs = std::filesystem;
    cTempProject project;
    fs::create_directories(project.Root() / "data");
    fs::copy_file(fs::path(TestSourceDir()) / "sample/data/System.dat", project.Root() / "data/System.dat");
    fs::copy_file(fs::path(TestSourceDir()) / "sample/System.ini", project.Root() / "System.ini");
    cEdSystem system;
    ASSERT_TRUE(system.LoadFile(ProjectPath(kPathSystem)));
    SYSTEMINI s;
    SetSystemIniDefaults(s, system.m_IniItem);
    // Cleared after the defaults are set, so the 1 expected below has to come from the file.
    s.bShowFps = 0;
    ASSERT_EQ(LoadSystemIni("System.ini", s, system.m_IniItem), 1);
    EXPECT_EQ(s.bDirect3D, 1);
    EXPECT_EQ(s.bWindowMode, 1);
    EXPECT_EQ(s.bShowFps, 1);
    EXPECT_EQ(s.szFreeStage, "");
}

TEST(SystemIniTest, TheFileNeedsItsEndMarker)
{
    using namespace std::string_literals;
    // The text is a std::string, and the NUL case uses the s suffix, because a plain C string
    // would stop at the NUL and lose what follows it. A result of 0 does not undo earlier lines:
    // "Bpp=16" without an end marker still leaves 16 in the settings, and discarding them is up to
    // the caller.
    struct Case {
        std::string text;
        int result;
        int32_t bpp;
    } cases[] = {
        {"Bpp=16\nExit\n", 1, 16},
        {"Bpp=16\n", 0, 16},            // no end marker: the caller falls back to defaults
        {"Bpp=16\n\0Bpp=8\n"s, 1, 16}, // a NUL byte ends the file
        {"Bpp=1", 0, 0},                // the file ends inside a value: never applied
        {"Exit\nBpp=16\n", 1, 0},       // nothing after the end marker is read
        {"Exit", 0, 0},                 // "Exit" must end its line
    };
    for (const Case& c : cases) {
        int result = -1;
        SYSTEMINI s = Parse(c.text, &result);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(s.nBpp, c.bpp) << c.text;
    }
}

TEST(SystemIniTest, ValuesEndAtSpacesTabsAndComments)
{
    struct Case {
        const char* text;
        int32_t bpp;
    } cases[] = {
        {"Bpp=32\nExit\n", 32},
        {"Bpp= 32\nExit\n", 0},                // the value ends at the space
        {"Bpp =32\nExit\n", 32},               // spaces in the key are skipped
        {"Bpp=32 / true colour\nExit\n", 32},  // the rest of the line is ignored
        {"Bpp=32/comment\nExit\n", 32},
        {"Bpp=32\r\nExit\r\n", 32},            // CRLF lines
        {"bpp=32\nExit\n", 0},                 // keys are case-sensitive
        {"Bpp=16\nBpp=32\nExit\n", 32},        // a later line wins
        {"; a comment line\nBpp=8\n\nExit\n", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text).nBpp, c.bpp) << c.text;
}

// A path outside the range is dropped whole and the default stays: 260 characters are not
// shortened to 259. The last case shows that the carriage return of a CRLF line is not part of the
// path.
TEST(SystemIniTest, TheStageKeyTakesPathsOfTwoTo259Characters)
{
    EXPECT_EQ(Parse("FreeStage=a\nExit\n").szFreeStage, "");
    EXPECT_EQ(Parse("FreeStage=ab\nExit\n").szFreeStage, "ab");
    EXPECT_EQ(Parse("FreeStage=" + std::string(259, 'x') + "\nExit\n").szFreeStage, std::string(259, 'x'));
    EXPECT_EQ(Parse("FreeStage=" + std::string(260, 'x') + "\nExit\n").szFreeStage, "");
    EXPECT_EQ(Parse("FreeStage=data\\stg4\\s.stg4_441\r\nExit\r\n").szFreeStage, "data\\stg4\\s.stg4_441");
}

TEST(SystemIniTest, RenamedKeysAreTheOnlyOnesRead)
{
    std::vector<cEdSysTextPair> keys = NewProjectKeys();
    // Entry 1 is the window mode. Once it is renamed, the old name must be ignored like any
    // unknown key, and only the new one sets the value.
    keys[1].m_strKey = "Fenster";
    SYSTEMINI s;
    SetSystemIniDefaults(s, keys);
    ParseSystemIni("WindowMode=1\nExit\n", s, keys);
    EXPECT_EQ(s.bWindowMode, 0);
    ParseSystemIni("Fenster=1\nExit\n", s, keys);
    EXPECT_EQ(s.bWindowMode, 1);
}

// The first six fields are the input: four settings, whether the bitmaps are 8-bit, and the
// desktop depth. The rest is the expected outcome.
struct ModeCase {
    int d3d, window, bpp, vsync;
    bool b8Bit;
    int desk;
    bool accepted;
    int depth, windowed, outVsync, show;
    const char* error;
};

TEST(SystemIniTest, DisplayModeResolution)
{
    // In the refused rows, a windowed mode with an explicit depth gets the message of its own
    // drawing system. A depth of 0, or full screen, gets the general one.
    const char* kD3DWindow = "画面モードが不正です！\nウインドウモードでは画面の色を32ビットにして下さい！";
    const char* kDDWindow = "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
    const char* kOther = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
    // A depth of 0 lets the resolver choose: in a window it takes the desktop depth, so Direct3D
    // on a 16-bit desktop resolves to 16 and is then refused. A vsync of 2 is resolved too, to 1
    // for Direct3D and 0 for DirectDraw in these rows, while 0 and 1 are kept.
    const ModeCase cases[] = {
        // Direct3D: full screen at 32, windowed needs a 32-bit desktop.
        {1, 0, 0, 2, false, 16, true, 32, 0, 1, SW_SHOWNORMAL, ""},
        {1, 1, 0, 2, false, 32, true, 32, 1, 1, SW_SHOWNORMAL, ""},
        {1, 1, 0, 0, false, 16, false, 16, 1, 0, 0, kOther},
        {1, 1, 32, 1, false, 16, false, 32, 1, 1, 0, kD3DWindow},
        // DirectDraw, 24-bit bitmaps.
        {0, 0, 0, 2, false, 16, true, 32, 0, 0, SW_SHOWMAXIMIZED, ""},
        {0, 1, 0, 2, false, 32, true, 32, 1, 0, SW_SHOWNORMAL, ""},
        // DirectDraw, 8-bit bitmaps: full screen at 8, windowed at the desktop depth.
        {0, 0, 0, 2, true, 32, true, 8, 0, 0, SW_SHOWMAXIMIZED, ""},
        {0, 1, 0, 2, true, 8, false, 8, 1, 0, 0, kOther},
        {0, 1, 0, 2, true, 16, true, 16, 1, 0, SW_SHOWNORMAL, ""},
        {0, 1, 32, 2, true, 16, false, 32, 1, 0, 0, kDDWindow},
        {0, 0, 24, 2, true, 32, false, 24, 0, 0, 0, kOther},
    };
    for (const ModeCase& c : cases) {
        SYSTEMINI s;
        s.bDirect3D = c.d3d;
        s.bWindowMode = c.window;
        s.nBpp = c.bpp;
        s.nVSync = c.vsync;
        sDisplayChoice r = ResolveDisplayMode(s, c.b8Bit, c.desk, true, SW_SHOWNORMAL);
        SCOPED_TRACE(testing::Message() << c.d3d << c.window << c.bpp << c.b8Bit << c.desk);
        EXPECT_EQ(r.bAccepted, c.accepted);
        EXPECT_EQ(r.nDepth, c.depth);
        // The depth is written back into the settings even when the mode is refused.
        EXPECT_EQ(s.nBpp, c.depth);
        EXPECT_EQ(r.bWindowed, c.windowed);
        EXPECT_EQ(r.nVSync, c.outVsync);
        // Refused rows carry 0 as their show command, which is not compared.
        if (c.accepted) {
            EXPECT_EQ(r.nShowCmd, c.show);
        }
        EXPECT_EQ(r.strError, c.error);
    }
}

TEST(SystemIniTest, DirectDrawFullScreenVSyncFollowsTheSystemVersion)
{
    SYSTEMINI s;
    s.bDirect3D = 0;
    s.nVSync = 2;
    // The fourth argument is what differs between the two calls: false turns an automatic vsync of
    // 2 into 1, true turns it into 0.
    EXPECT_EQ(ResolveDisplayMode(s, false, 32, false, SW_SHOWNORMAL).nVSync, 1);
    EXPECT_EQ(ResolveDisplayMode(s, false, 32, true, SW_SHOWNORMAL).nVSync, 0);
}

// Levels outside 0 to 10 act like the nearest end. Level 0 is not on the line through the others:
// 0 at level 10 and -150 at level 7 would lead to -500, but it must give -10000, the lowest
// volume.
TEST(SystemIniTest, SoundVolumeByLevel)
{
    EXPECT_EQ(SeVolumeOfLevel(7), -150);
    EXPECT_EQ(SeVolumeOfLevel(0), -10000);
    EXPECT_EQ(SeVolumeOfLevel(10), 0);
    EXPECT_EQ(SeVolumeOfLevel(99), 0);
    EXPECT_EQ(SeVolumeOfLevel(-3), -10000);
}

} // namespace
