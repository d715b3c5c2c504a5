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
    EXPECT_EQ(ResolveStoredPath(Utf8ToCp932("bgm\\表\\A.WAV")), root + "/bgm/表/a.wav");
    EXPECT_EQ(ResolveStoredPath("bgm\\new.mid"), root + "/bgm/new.mid");
    EXPECT_EQ(ResolveStoredPath("bgm\\..\\bgm\\.\\title.mid"), root + "/bgm/title.mid");
    for (const char* bad : {"", "\\etc\\passwd", "/etc/passwd", "C:\\x", "..\\x", "bgm\\..\\..\\x"})
        EXPECT_FALSE(ResolveStoredPath(bad).has_value()) << bad;
    EXPECT_EQ(ToHostPath("/tmp\\x"), "/tmp/x");
    EXPECT_FALSE(ToHostPath("..\\x").has_value());
}

} // namespace
