/*
 * Opens fonts by their Windows face names and checks the rasterized glyphs: which installed family
 * stands in for a face, how height and width requests turn into metrics, and how Mono and Grey
 * coverage differ. Characters are asked for either as Unicode through Glyph or as CP932 codes
 * through Cp932Glyph, and both lead to the same cached glyph. Several tests therefore compare
 * glyph pointers instead of pixels. The results depend on the IPA fonts being installed.
 */
#include "platform/font/GlyphFont.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kGothic = "ＭＳ ゴシック";
const char* const kPGothic = "ＭＳ Ｐゴシック";

struct sFaceCase {
    const char* face;
    const char* family;
};

TEST(FontLookupTest, SystemFacesMapToTheirIpaFaces)
{
    const sFaceCase cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
    };
    for (const sFaceCase& c : cases) {
        SCOPED_TRACE(c.face);
        std::string file = FindFamilyFile(c.family);
        // Checked first, because two failed lookups would both be empty and compare equal.
        ASSERT_FALSE(file.empty()) << c.family << " is not installed";
        EXPECT_EQ(FindFontFile(c.face), file);
    }
}

TEST(FontLookupTest, OtherNamesGetAFaceThatCoversJapanese)
{
    for (const char* face : {"Arial", "HG行書体", "Sydnie", "", "no such face at all"}) {
        SCOPED_TRACE(face);
        cGlyphFont font;
        ASSERT_TRUE(font.Open(face, 0, 15)) << font.LastError();
        for (char32_t ch : {U'あ', U'ア', U'漢', U'A'})
            EXPECT_NE(font.Glyph(ch, eGlyphMode::Grey)->nWidth, 0) << uint32_t(ch);
    }
}

TEST(GlyphFontTest, PositiveHeightIsTheCellNegativeTheEm)
{
    cGlyphFont cell, em;
    ASSERT_TRUE(cell.Open(kGothic, 0, 15));
    // The sign follows the Windows convention: 15 asks for a cell of 15 pixels from ascent to
    // descent, -15 for an em of 15, whose cell may be taller.
    ASSERT_TRUE(em.Open(kGothic, 0, -15));
    EXPECT_EQ(cell.Height(), 15);
    EXPECT_GT(cell.Ascent(), 10);
    EXPECT_LT(cell.Ascent(), 15);
    // A kanji fills most of the cell and stays inside it.
    const sGlyph* g = cell.Glyph(U'漢', eGlyphMode::Grey);
    EXPECT_GE(g->nTop, 0);
    EXPECT_LE(g->nTop + g->nHeight, cell.Height());
    EXPECT_GE(g->nHeight, 11);
    // The em of the cell-sized font is no larger than the em-sized one.
    EXPECT_LE(g->nAdvance, em.Glyph(U'漢', eGlyphMode::Grey)->nAdvance);
    cGlyphFont none;
    // A height of 0 is refused, and a font that did not open answers null instead of a glyph.
    EXPECT_FALSE(none.Open(kGothic, 0, 0));
    EXPECT_EQ(none.Glyph(U'A', eGlyphMode::Grey), nullptr);
}

TEST(GlyphFontTest, FixedAndProportionalPitch)
{
    cGlyphFont fixed, prop;
    ASSERT_TRUE(fixed.Open(kGothic, 0, 16));
    ASSERT_TRUE(prop.Open(kPGothic, 0, 16));
    int i = fixed.Glyph(U'i', eGlyphMode::Grey)->nAdvance, w = fixed.Glyph(U'W', eGlyphMode::Grey)->nAdvance;
    EXPECT_EQ(i, w);
    // Half-width letters take one column and kanji two, so text in this face lines up on a grid.
    EXPECT_EQ(fixed.Glyph(U'漢', eGlyphMode::Grey)->nAdvance, 2 * i);
    EXPECT_LT(prop.Glyph(U'i', eGlyphMode::Grey)->nAdvance, prop.Glyph(U'W', eGlyphMode::Grey)->nAdvance);
}

TEST(GlyphFontTest, CharacterWidthScalesHorizontallyOnly)
{
    cGlyphFont plain, narrow;
    ASSERT_TRUE(plain.Open(kGothic, 0, 16));
    // The width asked for is that of a half-width column: 4 in place of the natural 8 at height 16
    // halves the advance.
    ASSERT_TRUE(narrow.Open(kGothic, 4, 16));
    EXPECT_EQ(narrow.Glyph(U'A', eGlyphMode::Grey)->nAdvance, 4);
    EXPECT_EQ(plain.Glyph(U'A', eGlyphMode::Grey)->nAdvance, 8);
    EXPECT_EQ(narrow.Height(), plain.Height());
}

TEST(GlyphFontTest, MonoIsHardEdgedGreyIsAntialiased)
{
    cGlyphFont font;
    ASSERT_TRUE(font.Open(kGothic, 0, 15));
    // Counts the partly covered pixels (1 to 254) and the fully covered ones (255). Mono must have
    // none of the first kind.
    auto levels = [](const sGlyph* g) {
        int mid = 0, full = 0;
        for (uint8_t c : g->vCover)
            mid += c != 0 && c != 255, full += c == 255;
        return std::make_pair(mid, full);
    };
    auto mono = levels(font.Glyph(U'の', eGlyphMode::Mono));
    auto grey = levels(font.Glyph(U'の', eGlyphMode::Grey));
    EXPECT_EQ(mono.first, 0);
    EXPECT_GT(mono.second, 10);
    EXPECT_GT(grey.first, 10);
}

struct sCp932Case {
    const char* name;
    // A single byte, or the lead byte shifted left by 8 plus the trail byte: 0x82 and 0xA0 give
    // 0x82A0.
    uint32_t code;
    char32_t ch; // 0: no glyph
};

TEST(GlyphFontTest, Cp932CodesFindTheirCharacters)
{
    // The awkward codes are here on purpose. 0x835C has the ASCII backslash as its trail byte, and
    // 0x8160 must become the full-width tilde, as Windows maps it. Half a pair, an impossible
    // trail byte and control characters have no glyph.
    const sCp932Case cases[] = {
        {"ascii", 'A', U'A'},
        {"hiragana", 0x82A0, U'あ'},
        {"kanji", 0x8ABF, U'漢'},
        {"half-width katakana", 0xB1, U'ｱ'},
        {"second byte 0x5C", 0x835C, U'ソ'},
        {"wave dash", 0x8160, U'～'},
        {"lone lead byte", 0x82, 0},
        {"undefined single byte", 0x80, 0},
        {"invalid trail byte", 0x8220, 0},
        {"line feed", '\n', 0},
        {"nul", 0, 0},
    };
    cGlyphFont font;
    ASSERT_TRUE(font.Open(kGothic, 0, 15));
    for (const sCp932Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointers are compared, so a CP932 code must reach the very cache entry of its
        // Unicode character.
        const sGlyph* g = font.Cp932Glyph(c.code, eGlyphMode::Grey);
        if (c.ch == 0)
            EXPECT_EQ(g, nullptr);
        else
            EXPECT_EQ(g, font.Glyph(c.ch, eGlyphMode::Grey));
    }
}

TEST(GlyphFontTest, GlyphsAreCachedPerCharacterAndMode)
{
    cGlyphFont font;
    ASSERT_TRUE(font.Open(kGothic, 0, 15));
    const sGlyph* a = font.Glyph(U'字', eGlyphMode::Grey);
    EXPECT_EQ(font.Glyph(U'字', eGlyphMode::Grey), a);
    EXPECT_EQ(font.Cp932Glyph(0x8E9A, eGlyphMode::Grey), a);
    EXPECT_NE(font.Glyph(U'字', eGlyphMode::Mono), a);
    // Four requests leave two entries: the code 0x8E9A shares the one for the character, while
    // Mono gets its own.
    EXPECT_EQ(font.CachedGlyphs(), 2u);
    // Copied, because the glyph belongs to the cache that is about to be emptied.
    std::vector<uint8_t> cover = a->vCover;
    font.DropCache();
    EXPECT_EQ(font.CachedGlyphs(), 0u);
    // Made again alike.
    EXPECT_EQ(font.Cp932Glyph(0x8E9A, eGlyphMode::Grey)->vCover, cover);
}

// A line of kana and kanji as the game's menus and messages show them: none
// may come out as the missing-glyph box.
TEST(GlyphFontTest, JapaneseTextHasEveryGlyph)
{
    const char32_t* line = U"ゲームを始めますか？セーブする・やっぱりやめる漢字仮名カタカナ～ー。";
    for (const char* face : {kGothic, kPGothic, "ＭＳ 明朝", "ＭＳ Ｐ明朝"}) {
        SCOPED_TRACE(face);
        cGlyphFont font;
        ASSERT_TRUE(font.Open(face, 0, 15));
        // U+FFFF is a noncharacter that fonts do not map, so this yields the box drawn for missing
        // glyphs.
        const sGlyph* box = font.Glyph(U'\uFFFF', eGlyphMode::Mono);
        for (const char32_t* p = line; *p; ++p) {
            SCOPED_TRACE(uint32_t(*p));
            const sGlyph* g = font.Glyph(*p, eGlyphMode::Mono);
            ASSERT_NE(g, nullptr);
            EXPECT_GT(g->nWidth, 0);
            // The sizes are compared as well as the pixels, since bitmaps of different shapes can
            // hold equal bytes.
            bool same = g->nWidth == box->nWidth && g->nHeight == box->nHeight && g->vCover == box->vCover;
            EXPECT_FALSE(same);
        }
    }
}

} // namespace
