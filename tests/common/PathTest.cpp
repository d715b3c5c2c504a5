/*
 * Checks the path helpers on backslash paths in CP932, where the second byte of a character can
 * equal a backslash or letter. Extensions, directories and suffixes are tried on plain strings.
 * The remaining tests need a cTempProject, because full and relative paths depend on the current
 * folder and the file search needs real files.
 */
#include "common/Path.h"

#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

namespace {

// "data\表\x.bmp" in CP932: 表 is 95 5C, whose second byte is a backslash.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C"; // ソ

TEST(PathTest, ExtensionHelpersOnlyLookAtTheLastComponent)
{
    // Where the last component has no dot, as in "data.old\\readme", the result is 0 and the path
    // is still copied out unchanged. A null extension removes the last one, so "a.b.c" becomes
    // "a.b".
    struct Case {
        std::string src;
        const char* ext;
        std::string out;
        int result;
    } cases[] = {
        {"data\\stg4\\a.stg4", "stg4_441", "data\\stg4\\a.stg4_441", 1},
        {"data.old\\readme", "txt", "data.old\\readme", 0},
        {"a.b.c", nullptr, "a.b", 1},
        {"data\\" + kHyo + "\\x.bmp", "png", "data\\" + kHyo + "\\x.png", 1},
        {kSo + ".bmp", "dat", kSo + ".dat", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        std::string dst;
        EXPECT_EQ(ChangeExtension(dst, c.src, c.ext), c.result);
        EXPECT_EQ(dst, c.out);
    }
    std::string p = "a.b.c";
    EXPECT_EQ(RemoveExtension(p), 1);
    EXPECT_EQ(p, "a.b");
    p = "dir.x\\name";
    EXPECT_EQ(RemoveExtension(p), 0);
    EXPECT_EQ(p, "dir.x\\name");
    // The old content must be replaced: a trailing dot counts as an extension that is empty, so
    // the answer is 1 with an empty string.
    std::string e = "?";
    EXPECT_EQ(GetExtension(e, "abc."), 1);
    EXPECT_EQ(e, "");
    // HasExtension compares case exactly, unlike EnumFiles below, which accepts "a.MID" for "mid".
    EXPECT_FALSE(HasExtension("a.MID", "mid"));
    EXPECT_TRUE(HasExtension("a.mid", "mid"));
    EXPECT_FALSE(HasExtension("a.mid\\b", "mid"));
    std::string d;
    EXPECT_EQ(InsertPathSuffix(d, "dir\\x.dat", 0, 3), 1);
    EXPECT_EQ(d, "dir\\x_03.dat");
    EXPECT_EQ(InsertPathSuffix(d, "d.d\\x", 0, 3), 0);
}

TEST(PathTest, StripDirectoryStepsOverDoubleByteCharacters)
{
    std::string p = "data\\" + kHyo + "\\x.bmp";
    StripDirectory(p);
    EXPECT_EQ(p, "x.bmp");
    // A bytewise search would take the second byte of ソ for the last separator and leave nothing
    // of the name.
    p = "data\\" + kSo;
    StripDirectory(p);
    EXPECT_EQ(p, kSo);
    EXPECT_EQ(GetDirectoryPart("data\\" + kHyo), "data");
}

TEST(PathTest, RelativeAndFullPaths)
{
    cTempProject project;
    std::string full = "data\\x.dat";
    MakeFullPath(full);
    EXPECT_EQ(full[0], '/');
    std::string rel = full;
    MakeRelativePath(rel);
    EXPECT_EQ(rel, "data\\x.dat");
    // A path outside the current folder has no relative form here and stays as it is.
    std::string outside = "/usr/bin/env";
    MakeRelativePath(outside);
    EXPECT_EQ(outside, "/usr/bin/env");
    std::string already = "a\\b";
    MakeRelativePath(already);
    EXPECT_EQ(already, "a\\b");
}

// A project folder whose name CP932 cannot hold: a full path made inside it
// leads back to its files, and becomes relative again.
TEST(PathTest, AFullPathInAFolderOutsideShiftJisLeadsBackToIt)
{
    cTempProject project;
    for (const char* name : {"u-ü", "한글", "emoji-🎮"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = project.Root() / name;
        std::filesystem::create_directories(folder / "bmp");
        cTempProject::WriteText(folder / "bmp" / "x.bmp", "x");
        std::filesystem::current_path(folder);
        std::string full = "bmp\\x.bmp";
        MakeFullPath(full);
        EXPECT_EQ(ToHostPath(full), (folder / "bmp" / "x.bmp").string());
        // Cutting the full path at its last slash must still give a path that leads to the folder.
        EXPECT_EQ(ToHostPath(full.substr(0, full.rfind('/'))), (folder / "bmp").string());
        std::string rel = full;
        MakeRelativePath(rel);
        EXPECT_EQ(rel, "bmp\\x.bmp");
        // Goes back to the root, so that each round starts from the same folder and none is left
        // as the current one.
        std::filesystem::current_path(project.Root());
    }
}

TEST(PathTest, EnumFilesMatchesTheExtensionInNameOrder)
{
    cTempProject project;
    std::filesystem::create_directories(project.Root() / "bgm");
    // Created out of order to show the sorting; "d.mid.bak" must not match, since only its last
    // extension counts.
    for (const char* n : {"b.mid", "a.MID", "c.ogg", "d.mid.bak"})
        cTempProject::WriteText(project.Root() / "bgm" / n, "x");
    std::vector<std::string> out;
    ASSERT_EQ(EnumFiles(out, "bgm", "mid"), 1);
    EXPECT_EQ(out, (std::vector<std::string>{"bgm\\a.MID", "bgm\\b.mid"}));
    std::vector<std::string> none;
    EXPECT_EQ(EnumFiles(none, "bgm", "wav"), 0);
}

} // namespace
