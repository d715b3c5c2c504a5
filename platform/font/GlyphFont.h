// Glyph images of one font face at one size, for the game's text drawing.
//
// A font is opened from a face name as the game stores it (converted to
// UTF-8) and a size in pixels. A positive character height is the height of
// the text cell, ascent plus descent; a negative one is the em height. A
// character width of 0 keeps the face's own proportions; a positive one is
// the average character width. Face names map to installed files as
// FindFontFile says.
//
// Glyphs are rendered on first use and cached per character and mode for the
// life of the font (or until DropCache): either as hard-edged coverage (0 or
// 255, for palette screens) or with grey antialiasing. A character the face
// lacks is taken from the standard gothic face; only when that lacks it too
// does the face's missing-glyph box stand for it.
//
// Threads: one thread at a time may use one font; fonts on different threads
// are safe (the FreeType calls are serialised inside).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sGlyph {
    int32_t nLeft = 0;    // pixels from the pen position to the image's left column
    int32_t nTop = 0;     // pixels from the top of the text cell to the image's top row
    int32_t nWidth = 0;   // image size in pixels
    int32_t nHeight = 0;
    int32_t nAdvance = 0; // pen advance in pixels
    std::vector<uint8_t> vCover; // nWidth x nHeight coverage, rows top-down, 0..255
};

enum class eGlyphMode { Mono, Grey };

class cGlyphFont {
public:
    cGlyphFont();
    ~cGlyphFont();
    cGlyphFont(const cGlyphFont&) = delete;
    cGlyphFont& operator=(const cGlyphFont&) = delete;

    // False (and a reason in LastError) when no face file can be opened or
    // the height is 0.
    bool Open(const std::string& faceUtf8, int32_t nCharWidth, int32_t nCharHeight);
    void Close();
    bool IsOpen() const;

    // Cell metrics in pixels: ascent above the baseline, and ascent plus
    // descent.
    int32_t Ascent() const;
    int32_t Height() const;
    // The file the face was opened from.
    std::string FilePath() const;
    std::string LastError() const;

    // The glyph of one Unicode character; null for a control character.
    // Valid until the font is closed or its cache dropped.
    const sGlyph* Glyph(char32_t ch, eGlyphMode mode);
    // The glyph of one CP932 character: a single byte, or lead << 8 | trail.
    // Null for a code that is no CP932 character and for control bytes.
    const sGlyph* Cp932Glyph(uint32_t code, eGlyphMode mode);
    // Forgets every rendered glyph (they are made again on demand).
    void DropCache();
    size_t CachedGlyphs() const;

private:
    struct sImpl;
    std::unique_ptr<sImpl> m_pImpl;
};

// The font file for a face name: the four standard Japanese face names go to
// the IPA faces (ＭＳ ゴシック → IPAGothic, ＭＳ Ｐゴシック → IPAPGothic, ＭＳ 明朝 →
// IPAMincho, ＭＳ Ｐ明朝 → IPAPMincho); any other name to fontconfig's best match
// for it with Japanese coverage; failing that, IPAGothic. Empty when not even
// that is installed.
std::string FindFontFile(const std::string& faceUtf8);
// The installed file of a family, exactly (case-insensitive), or empty.
std::string FindFamilyFile(const std::string& familyUtf8);
