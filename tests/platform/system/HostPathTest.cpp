/*
 * Checks how paths as stored in project data, with backslashes, code page 932 text and free letter
 * case, turn into host paths, and which ones are refused. ResolveStoredPath must refuse whatever
 * climbs out of the project folder. ResolveProjectPath must also refuse paths whose symbolic links
 * lead outside, and give the same string as ResolveStoredPath for those it accepts.
 */
#include "platform/system/HostPath.h"

#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

TEST(HostPathTest, ResolvesCaseInsensitivelyAndRefusesEscapes)
{
    cTempProject project;
    std::filesystem::create_directories(project.Root() / "bgm" / "表");
    cTempProject::WriteText(project.Root() / "bgm" / "title.mid", "x");
    cTempProject::WriteText(project.Root() / "bgm" / "表" / "a.wav", "x");
    std::string root = project.Root().string();

    EXPECT_EQ(ResolveStoredPath("BGM\\Title.MID"), root + "/bgm/title.mid");
    // In code page 932 the second byte of this character is 0x5C, the same as a backslash, so
    // splitting the raw bytes at backslashes would cut the name in two.
    EXPECT_EQ(ResolveStoredPath(Utf8ToCp932("bgm\\表\\A.WAV")), root + "/bgm/表/a.wav");
    EXPECT_EQ(ResolveStoredPath("bgm\\new.mid"), root + "/bgm/new.mid");
    // Going up is allowed while the path stays inside. The last entry of the list below goes down
    // once and up twice, which ends above the root.
    EXPECT_EQ(ResolveStoredPath("bgm\\..\\bgm\\.\\title.mid"), root + "/bgm/title.mid");
    for (const char* bad : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x", "..\\x", "bgm\\..\\..\\x"})
        EXPECT_FALSE(ResolveStoredPath(bad).has_value()) << bad;
    // Unlike ResolveStoredPath, ToHostPath accepts an absolute path, but it refuses to climb as
    // well.
    EXPECT_EQ(ToHostPath("/tmp\\x"), "/tmp/x");
    EXPECT_FALSE(ToHostPath("..\\x").has_value());
}

TEST(HostPathTest, AProjectFilesPathStaysInsideTheProjectWithItsLinksFollowed)
{
    namespace fs = std::filesystem;
    cOutsideFolder outside;
    cTempProject::WriteText(outside.Root() / "far.bmp", "x");
    cTempProject project;
    const fs::path root = project.Root();
    fs::create_directories(root / "bmp" / "sub");
    cTempProject::WriteText(root / "bmp" / "a.bmp", "x");
    fs::create_symlink(root / "bmp" / "a.bmp", root / "bmp" / "near.bmp");
    fs::create_directory_symlink("..", root / "bmp" / "sub" / "up");
    fs::create_symlink(outside.Root() / "far.bmp", root / "bmp" / "far.bmp");
    fs::create_directory_symlink(outside.Root(), root / "bmp" / "away");
    // The target is never created. Writing through such a link would create a file outside, so a
    // missing target must not pass for a new file inside.
    fs::create_symlink(outside.Root() / "gone.bmp", root / "bmp" / "dangling.bmp");
    // Held in a named string because the table below keeps only a pointer to its characters.
    const std::string farAbsolute = (outside.Root() / "far.bmp").string();
    struct sCase {
        const char* szPath;
        bool bInside;
    };
    const sCase cases[] = {
        {"bmp\\a.bmp", true},
        {"BMP\\A.BMP", true},
        {"bmp\\new.bmp", true},          // a file about to be written
        {"bmp\\new\\deeper.bmp", true},
        {"bmp\\near.bmp", true},         // a link that stays inside
        {"bmp\\sub\\up\\a.bmp", true},
        {"bmp\\far.bmp", false},         // a link to a file outside
        {"bmp\\away\\far.bmp", false}, // through a link to a folder outside
        {"bmp\\away\\new.bmp", false},
        {"bmp\\dangling.bmp", false},
        {farAbsolute.c_str(), false},
        {"..\\x", false},
        {"", false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.szPath);
        const std::optional<std::string> host = ResolveProjectPath(c.szPath);
        EXPECT_EQ(host.has_value(), c.bInside);
        if (c.bInside) {
            EXPECT_EQ(host, ResolveStoredPath(c.szPath)) << "the path as the resolver spells it";
        }
    }
}

} // namespace
