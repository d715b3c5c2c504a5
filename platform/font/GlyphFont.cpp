// Glyph rendering through FreeType, cached per character.
#include "platform/font/GlyphFont.h"

#include "platform/system/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {

// One FreeType library for the process; FreeType objects are not safe for
// concurrent use, so every call into it holds this lock.
std::mutex& FtLock()
{
    // Built on the first call, so a font opened while other globals are still being constructed
    // finds a working mutex.
    static std::mutex s_Lock;
    return s_Lock;
}

FT_Library Library()
{
    // The initialiser runs once, on the first call. A failure is kept as null and not retried, and
    // OpenFace turns that null into a failed open.
    static FT_Library s_Lib = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return s_Lib;
}

// Sizes a face so that ascent plus descent (nCharHeight > 0) or the em
// (nCharHeight < 0) is that many pixels, and the average character is
// nCharWidth pixels wide when that is given.
bool SizeFace(FT_Face face, int32_t nCharWidth, int32_t nCharHeight)
{
    // A bitmap face cannot be scaled, so the wanted width is dropped and FreeType must find a
    // strike of that height; without one the open fails.
    if (!FT_IS_SCALABLE(face))
        return FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::abs(nCharHeight))) == 0;
    double em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    double cell = double(face->ascender) - double(face->descender);
    if (cell <= 0)
        cell = em;
    // With an em of 1000, an ascender of 900 and a descender of -300 the cell is 1200 units. A
    // height of 24 then asks for 24 * 1000 / 1200 = 20 pixels per em, while -24 asks for 24.
    double ppemY = nCharHeight > 0 ? nCharHeight * em / cell : -nCharHeight;
    double ppemX = ppemY;
    if (nCharWidth > 0) {
        // The face's own average character width; half an em without one.
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        double average = os2 && os2->xAvgCharWidth > 0 ? double(os2->xAvgCharWidth) : em / 2;
        // A width of 10 with an average of 500 units in an em of 1000 gives 20 pixels per em
        // across, whatever the vertical size is.
        ppemX = nCharWidth * em / average;
    }
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    // Sizes are in 1/64 pixel, so 20 becomes 1280. The resolutions stay 0 from the initialiser,
    // which keeps FreeType from scaling by dots per inch.
    req.width = FT_Long(std::lround(ppemX * 64));
    req.height = FT_Long(std::lround(ppemY * 64));
    return FT_Request_Size(face, &req) == 0;
}

// Returns the first character and puts its byte count in len. A len of 0 means empty or cut-off
// input, so callers compare len with the string's size to learn whether it held exactly one
// character.
uint32_t DecodeUtf8(const std::string& s, size_t& len)
{
    auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[i])); };
    len = 0;
    if (s.empty())
        return 0;
    uint32_t c = b(0);
    if (c < 0x80)
        return len = 1, c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    if (s.size() < size_t(extra) + 1)
        return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. E3
    // 81 82 starts as 3, becomes 0xC1 and ends as U+3042.
    uint32_t cp = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i)
        cp = cp << 6 | (b(size_t(i)) & 0x3F);
    len = size_t(extra) + 1;
    return cp;
}

// Second bytes of a double-byte CP932 character: 0x7F is a hole in the range, and 0xFD and up are
// outside it.
bool IsTrail(uint32_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

} // namespace

struct cGlyphFont::sImpl {
    FT_Face face = nullptr;
    // Stays null until Make first meets a character the main face lacks.
    FT_Face fallback = nullptr; // the standard gothic face at the same size
    int32_t nAscent = 0, nHeight = 0;
    // The requested size is kept because the fallback face may be opened long after Open has
    // returned.
    int32_t nCharWidth = 0, nCharHeight = 0;
    std::string strFile, strError;
    // Map nodes do not move when the table grows, so pointers handed out by Glyph survive later
    // insertions.
    std::unordered_map<uint32_t, sGlyph> glyphs;      // key: char << 1 | mode
    // Values point into glyphs; null records a code that has no glyph.
    std::unordered_map<uint32_t, const sGlyph*> cp932; // key: code << 1 | mode

    // Takes the lock itself, and the mutex is not recursive, so it must not be called with the
    // lock held. OpenFace, Render and Make's other helpers work the other way round: their caller
    // holds it.
    void CloseFaces()
    {
        std::lock_guard<std::mutex> guard(FtLock());
        if (face)
            FT_Done_Face(face);
        if (fallback)
            FT_Done_Face(fallback);
        face = fallback = nullptr;
    }

    FT_Face OpenFace(const std::string& file)
    {
        FT_Face f = nullptr;
        if (file.empty() || !Library() || FT_New_Face(Library(), file.c_str(), 0, &f) != 0)
            return nullptr;
        FT_Select_Charmap(f, FT_ENCODING_UNICODE);
        if (!SizeFace(f, nCharWidth, nCharHeight)) {
            FT_Done_Face(f);
            return nullptr;
        }
        return f;
    }

    // Renders glyph `index` of `f`, the current pen on the baseline of a
    // cell whose top is nAscent above it.
    bool Render(FT_Face f, FT_UInt index, eGlyphMode mode, sGlyph& g)
    {
        // Hinting has to suit the render mode: outlines hinted for grey give uneven stems when
        // rendered in one bit.
        FT_Int32 load = mode == eGlyphMode::Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
        if (FT_Load_Glyph(f, index, load) != 0)
            return false;
        if (FT_Render_Glyph(f->glyph, mode == eGlyphMode::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_GlyphSlot slot = f->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.nLeft = slot->bitmap_left;
        // FreeType measures the top upwards from the baseline. With an ascent of 20 and a bitmap
        // top of 15 the image starts 5 rows down. The fallback face uses the same nAscent, so its
        // glyphs share the baseline.
        g.nTop = nAscent - slot->bitmap_top;
        g.nWidth = int32_t(bm.width);
        g.nHeight = int32_t(bm.rows);
        // Rounds 1/64 pixels to nearest: 650 gives 10, 672 gives 11.
        g.nAdvance = int32_t((slot->advance.x + 32) >> 6);
        g.vCover.assign(size_t(g.nWidth) * size_t(g.nHeight), 0);
        for (int32_t y = 0; y < g.nHeight; ++y) {
            // Rows are stepped by pitch, which can exceed the width because of padding; vCover
            // itself is packed tight.
            const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
            uint8_t* out = g.vCover.data() + size_t(y) * size_t(g.nWidth);
            for (int32_t x = 0; x < g.nWidth; ++x) {
                // One bit per pixel, leftmost in the high bit: x = 10 reads byte 1 with mask 0x20.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else
                    out[x] = row[x];
            }
        }
        return true;
    }

    // Holds the lock throughout, including while the fallback is opened. If nothing can be
    // rendered, the glyph keeps its zero size and advance, and Glyph caches it like any other.
    sGlyph Make(char32_t ch, eGlyphMode mode)
    {
        std::lock_guard<std::mutex> guard(FtLock());
        sGlyph g;
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ch));
        if (index == 0) {
            if (!fallback) {
                std::string file = FindFamilyFile("IPAGothic");
                // When the main face is already the gothic file, a second copy would lack the same
                // characters.
                if (file != strFile)
                    fallback = OpenFace(file);
            }
            if (fallback) {
                FT_UInt alt = FT_Get_Char_Index(fallback, FT_ULong(ch));
                if (alt != 0 && Render(fallback, alt, mode, g))
                    return g;
            }
        }
        Render(face, index, mode, g);
        return g;
    }
};

cGlyphFont::cGlyphFont() : m_pImpl(std::make_unique<sImpl>()) {}

cGlyphFont::~cGlyphFont() { Close(); }

bool cGlyphFont::Open(const std::string& faceUtf8, int32_t nCharWidth, int32_t nCharHeight)
{
    Close();
    sImpl& m = *m_pImpl;
    if (nCharHeight == 0) {
        m.strError = "character height 0";
        return false;
    }
    m.nCharWidth = nCharWidth;
    m.nCharHeight = nCharHeight;
    m.strFile = FindFontFile(faceUtf8);
    {
        std::lock_guard<std::mutex> guard(FtLock());
        m.face = m.OpenFace(m.strFile);
    }
    if (!m.face) {
        m.strError = m.strFile.empty() ? "no font file for \"" + faceUtf8 + "\"" : "cannot open " + m.strFile;
        return false;
    }
    // FreeType rounds the ascent up and the descent down, which would make
    // the cell a pixel taller than asked: both are rounded to nearest here.
    const FT_Size_Metrics& sm = m.face->size->metrics;
    // MulFix turns font units into 1/64 pixels. An ascent of 19.4 and a descent of 4.6 round to 19
    // + 5 = 24, where rounding both up would give 25.
    FT_Long ascent = FT_IS_SCALABLE(m.face) ? FT_MulFix(m.face->ascender, sm.y_scale) : sm.ascender;
    FT_Long descent = FT_IS_SCALABLE(m.face) ? FT_MulFix(-m.face->descender, sm.y_scale) : -sm.descender;
    m.nAscent = int32_t((ascent + 32) >> 6);
    m.nHeight = m.nAscent + int32_t((descent + 32) >> 6);
    // The two roundings can still miss the request by one, as 19.5 + 4.5 gives 20 + 5, so the
    // asked height wins.
    if (nCharHeight > 0)
        m.nHeight = nCharHeight;
    m.strError.clear();
    return true;
}

void cGlyphFont::Close()
{
    m_pImpl->CloseFaces();
    DropCache();
    m_pImpl->nAscent = m_pImpl->nHeight = 0;
}

bool cGlyphFont::IsOpen() const { return m_pImpl->face != nullptr; }
int32_t cGlyphFont::Ascent() const { return m_pImpl->nAscent; }
int32_t cGlyphFont::Height() const { return m_pImpl->nHeight; }
std::string cGlyphFont::FilePath() const { return m_pImpl->strFile; }
std::string cGlyphFont::LastError() const { return m_pImpl->strError; }

const sGlyph* cGlyphFont::Glyph(char32_t ch, eGlyphMode mode)
{
    sImpl& m = *m_pImpl;
    if (!m.face || ch < 0x20 || ch == 0x7F)
        return nullptr;
    uint32_t key = uint32_t(ch) << 1 | (mode == eGlyphMode::Grey ? 1u : 0u);
    auto it = m.glyphs.find(key);
    // The map is searched without the lock, which covers FreeType alone; the rule of one thread
    // per font protects the caches.
    if (it == m.glyphs.end())
        it = m.glyphs.emplace(key, m.Make(ch, mode)).first;
    return &it->second;
}

const sGlyph* cGlyphFont::Cp932Glyph(uint32_t code, eGlyphMode mode)
{
    sImpl& m = *m_pImpl;
    if (!m.face)
        return nullptr;
    uint32_t key = code << 1 | (mode == eGlyphMode::Grey ? 1u : 0u);
    auto it = m.cp932.find(key);
    if (it != m.cp932.end())
        return it->second;
    const sGlyph* g = nullptr;
    std::string bytes;
    if (code > 0xFF) {
        if (IsCp932Lead((code >> 8) & 0xFF) && IsTrail(code & 0xFF))
            bytes = {char(code >> 8), char(code & 0xFF)};
    } else {
        bytes = {char(code)};
    }
    if (!bytes.empty()) {
        size_t len = 0;
        std::string utf8 = Cp932ToUtf8(bytes);
        // An empty conversion passes the length test below with character 0, which Glyph then
        // refuses as a control character.
        uint32_t ch = DecodeUtf8(utf8, len);
        // A byte sequence CP932 does not define comes back as U+FFFD.
        if (len == utf8.size() && ch != 0xFFFD)
            g = Glyph(ch, mode);
    }
    // A null result is stored too, so an undefined code is converted once and not on each draw.
    m.cp932.emplace(key, g);
    return g;
}

void cGlyphFont::DropCache()
{
    // Both maps go together: cp932 left behind would point at destroyed glyphs.
    m_pImpl->cp932.clear();
    m_pImpl->glyphs.clear();
}

size_t cGlyphFont::CachedGlyphs() const { return m_pImpl->glyphs.size(); }
