/*
 * Checks conversion between UTF-8 and CP932 and the helpers that search and cut CP932 text,
 * including characters whose second byte equals an ASCII backslash (5C).
 */
#include "platform/system/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, Cp932RoundTripsJapaneseAndTheWaveDash)
{
    std::string utf8 = "ゲーム〜表ソ";
    std::string sj = Utf8ToCp932(utf8);
    EXPECT_EQ(sj.substr(0, 2), "\x83\x51");          // ゲ
    EXPECT_EQ(Cp932ToUtf8(sj), "ゲーム～表ソ"); // CP932 maps 81 60 to the full-width tilde
    EXPECT_EQ(Cp932ToUtf8("\x95\x5C"), "表");
}

TEST(TextTest, BadBytesAreReplacedNotDropped)
{
    std::string out = Cp932ToUtf8(std::string("a\x85\x20" "b", 4));
    EXPECT_TRUE(IsValidUtf8(out));
    EXPECT_EQ(out.front(), 'a');
    EXPECT_EQ(out.back(), 'b');
    EXPECT_EQ(Cp932ToUtf8(std::string("x\x83", 2)).substr(0, 1), "x");
}

TEST(TextTest, CharacterAwareSearchesAndCuts)
{
    // Byte offsets are a = 0, ソ = 1 and 2, b = 3, backslash = 4, c = 5. A cut at 2 would fall
    // inside ソ, so it moves back to 1.
    std::string s = "a\x83\x5C" "b\\c"; // a ソ b \ c
    EXPECT_EQ(Cp932FindLast(s, '\\'), 4u);
    EXPECT_EQ(Cp932CountChars(s), 5u);
    EXPECT_EQ(Cp932CutLength(s, 2), 1u) << "never splits ソ";
    EXPECT_EQ(Cp932CutLength(s, 3), 3u);
    EXPECT_EQ(Cp932ToLowerAscii("AB\x83\x41"), "ab\x83\x41");
}

} // namespace
