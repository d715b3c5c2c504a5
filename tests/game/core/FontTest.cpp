#include "tests/game/core/GraphicsFixture.h"

#include "game/core/Font.h"
#include "platform/font/GlyphFont.h"
#include "platform/system/Text.h"

#include <cstring>
#include <set>

namespace {

constexpr int kBack = 3;    // background palette colour
constexpr int kWindow = 7;  // colour of the frame image
constexpr int kLetterW = 16; // letter sheet cells

// The display, palette, frame image (surface 45, 640 x 480 of colour 7),
// letter sheet (surface 50: cell k filled with colour 100 + k, a keyed
// pixel in its corner) and the four game fonts.
class cFontFixture : public cGfxFixture {
public:
    explicit cFontFixture(const sGfxMode& m, bool bWindow = false) : cGfxFixture(bWindow)
    {
        cBmpImage win;
        win.Create(640, 480, 8);
        for (int i = 0; i < 256; ++i)
            win.m_vPalette[size_t(i)] = FixtureColor(i);
        std::fill(win.m_vPixels.begin(), win.m_vPixels.end(), uint8_t(kWindow));
        Write("bmp/Window.bmp", win);
        cBmpImage sym;
        sym.Create(26 * kLetterW, 16, 8);
        sym.m_vPalette = win.m_vPalette;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 26 * kLetterW; ++x)
                sym.Row(y)[x] = uint8_t(x % kLetterW == 0 && y == 0 ? 0 : 100 + x / kLetterW);
        Write("bmp/Symbol.bmp", sym);
        m_bReady = Init(m);
        if (!m_bReady)
            return;
        LoadPalette();
        const int entries[] = {45, 50};
        m_bReady = DDLoadSurfaces(g_sdTable, entries, 2) && DDCreateFonts(g_Font, g_FontInfo, kGameFontNum) == 1;
        for (cDDFont& f : g_Font)
            f.bCentre = 0;
        DDFillSurface(&g_sdBackBuffer, kBack);
    }
    ~cFontFixture()
    {
        for (cDDFont& f : g_Font)
            f.Release();
        for (DDSURFACEDATA& sd : g_sdDigit)
            DDReleaseSurface(&sd), sd = DDSURFACEDATA();
    }
    bool m_bReady = false;
};

// Test hook ZMB_KEEP_FRAMES=folder: the screen tests keep their dumped frames
// there as <name>-<mode>.bmp.
void KeepFrame(cGfxFixture& fx, const std::string& name, const std::string& mode)
{
    const char* dir = std::getenv("ZMB_KEEP_FRAMES");
    if (!dir || !*dir)
        return;
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(fx.m_Prj.Root() / "frame.bmp", std::filesystem::path(dir) / (name + "-" + mode + ".bmp"),
                               std::filesystem::copy_options::overwrite_existing);
}

uint32_t BackPixel() { return ReadPixel(&g_sdBackBuffer, 0, 0); }

// The pixels a font's glyphs must ink, and may ink, for characters placed
// with their pen and cell top: faint coverage may leave a 16-bit pixel as
// it was, so only clear coverage must show.
struct sInkMap {
    std::set<std::pair<int, int>> must, may;
    void Add(const sGlyph* g, int pen, int top)
    {
        ASSERT_NE(g, nullptr);
        for (int r = 0; r < g->nHeight; ++r)
            for (int c = 0; c < g->nWidth; ++c) {
                uint8_t a = g->vCover[size_t(r) * size_t(g->nWidth) + size_t(c)];
                std::pair<int, int> p{pen + g->nLeft + c, top + g->nTop + r};
                if (a)
                    may.insert(p);
                if (a >= 64)
                    must.insert(p);
            }
    }
};

eGlyphMode ModeNow() { return !g_lpD3DData && g_nColorDepth == 8 ? eGlyphMode::Mono : eGlyphMode::Grey; }

// Every pixel of the rectangle is the background unless the map allows ink;
// every pixel the map needs is inked.
void ExpectInk(const sInkMap& ink, int x0, int y0, int x1, int y1)
{
    uint32_t back = BackPixel();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool inked = ReadPixel(&g_sdBackBuffer, x, y) != back;
            if (ink.must.count({x, y})) {
                ASSERT_TRUE(inked) << x << "," << y;
            } else if (!ink.may.count({x, y})) {
                ASSERT_FALSE(inked) << x << "," << y;
            }
        }
}

class FontModeTest : public testing::TestWithParam<sGfxMode> {};

INSTANTIATE_TEST_SUITE_P(Modes, FontModeTest, testing::ValuesIn(kGfxModes),
                         [](const testing::TestParamInfo<sGfxMode>& info) { return std::string(info.param.name); });

// Font 0 places A at (x + 1, y - 1), B one cell on, and C a line down.
TEST_P(FontModeTest, FixedCellsPlaceCharactersWithTheirOffsets)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont& f = g_Font[0];
    f.Draw(&g_sdBackBuffer, 100, 100, "AB\nC");
    cGlyphFont* gf = f.Glyphs();
    sInkMap ink;
    ink.Add(gf->Cp932Glyph('A', ModeNow()), 101, 99);
    ink.Add(gf->Cp932Glyph('B', ModeNow()), 111, 99);
    ink.Add(gf->Cp932Glyph('C', ModeNow()), 101, 109);
    ExpectInk(ink, 90, 90, 140, 130);
}

// Double-byte characters sit at the cell's corner; centred ones in the
// middle of the cell.
TEST_P(FontModeTest, DoubleByteAndCentredPlacement)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont& f = g_Font[1];
    cGlyphFont* gf = f.Glyphs();
    f.Draw(&g_sdBackBuffer, 40, 40, "\x8a\xbf" "A"); // 漢A
    sInkMap ink;
    ink.Add(gf->Cp932Glyph(0x8ABF, ModeNow()), 40, 40);
    ink.Add(gf->Cp932Glyph('A', ModeNow()), 16 + 40 + 2, 40 + 1 - 1);
    ExpectInk(ink, 30, 30, 90, 70);

    DDFillSurface(&g_sdBackBuffer, kBack);
    f.bCentre = 1;
    f.Draw(&g_sdBackBuffer, 40, 40, "I\x82\xa0"); // Iあ
    const sGlyph* i = gf->Cp932Glyph('I', ModeNow());
    const sGlyph* a = gf->Cp932Glyph(0x82A0, ModeNow());
    sInkMap centred;
    centred.Add(i, 40 + 8 - (i->nAdvance >> 1), 40 + 8 - (gf->Height() >> 1));
    centred.Add(a, 56 + 8 - (a->nAdvance >> 1), 40 + 8 - (gf->Height() >> 1));
    ExpectInk(centred, 30, 30, 90, 70);
    f.bCentre = 0;
}

TEST_P(FontModeTest, ProportionalLinesFollowTheGlyphAdvances)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont f;
    f.Create(SJ("ＭＳ Ｐゴシック").c_str(), 0, 15, 0, 18, 241, &g_sdTable[45], 1, 240, nullptr);
    cGlyphFont* gf = f.Glyphs();
    f.Draw(&g_sdBackBuffer, 20, 20, "Wi\nj");
    const sGlyph* w = gf->Cp932Glyph('W', ModeNow());
    sInkMap ink;
    ink.Add(w, 20, 20);
    ink.Add(gf->Cp932Glyph('i', ModeNow()), 20 + w->nAdvance, 20);
    ink.Add(gf->Cp932Glyph('j', ModeNow()), 20, 38);
    ExpectInk(ink, 10, 10, 60, 60);
}

// A lead byte with nothing after it is no character: it shows nothing, and
// the text before it is drawn as without it.
TEST_P(FontModeTest, LoneLeadByteAtTheEndDrawsWhatItCan)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont prop;
    prop.Create(SJ("ＭＳ Ｐゴシック").c_str(), 0, 15, 0, 16, 241, nullptr, 1, 240, nullptr);
    for (cDDFont* f : {&g_Font[1], &prop}) {
        DDFillSurface(&g_sdBackBuffer, kBack);
        f->Draw(&g_sdBackBuffer, 10, 10, "AB");
        std::vector<uint32_t> want;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                want.push_back(ReadPixel(&g_sdBackBuffer, x, y));
        DDFillSurface(&g_sdBackBuffer, kBack);
        // The lead byte is the very last byte of its allocation.
        std::unique_ptr<char[]> text(new char[4]{'A', 'B', '\x82', '\0'});
        f->Draw(&g_sdBackBuffer, 10, 10, text.get());
        size_t k = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(ReadPixel(&g_sdBackBuffer, x, y), want[k++]) << x << "," << y;
    }
}

// The frame counter's box: 144 x 16 at (495, 463), its one-pixel frame in
// colour 240 just outside, the text inside, on the presented frame.
TEST_P(FontModeTest, FrameCounterBoxOnTheScreen)
{
    cFontFixture fx(GetParam(), true);
    ASSERT_TRUE(fx.m_bReady);
    cDDFont::DrawBoxF(&g_Font[1], &g_sdBackBuffer, 495, 463, 0, 0, "FPS%2d(%2d)", 62, 16);
    fx.Present();
    cBmpImage frame = fx.DumpedFrame();
    ASSERT_EQ(frame.m_nWidth, 640);
    int inked = 0;
    for (int y = 440; y < 480; ++y)
        for (int x = 460; x < 640; ++x) {
            uint32_t p = FramePixel(frame, x, y);
            bool inBox = x >= 495 && x <= 638 && y >= 463 && y <= 478;
            bool onFrame = !inBox && x >= 494 && x <= 639 && y >= 462 && y <= 479;
            if (onFrame) {
                ASSERT_EQ(p, ScreenColorOf(240)) << x << "," << y;
            } else if (!inBox) {
                ASSERT_EQ(p, ScreenColorOf(kBack)) << x << "," << y;
            } else {
                inked += p != ScreenColorOf(kWindow);
            }
        }
    EXPECT_GT(inked, 9 * 12);
    KeepFrame(fx, "fps-box", GetParam().name);
}

// A menu line of kana and kanji, every character inked in its own cell.
TEST_P(FontModeTest, JapaneseLineHasNoMissingGlyphs)
{
    cFontFixture fx(GetParam(), true);
    ASSERT_TRUE(fx.m_bReady);
    const std::string line = SJ("ゲームを始めますか？セーブする・やっぱりやめる漢字");
    g_Font[1].Draw(&g_sdBackBuffer, 16, 200, line.c_str());
    g_Font[3].Draw(&g_sdBackBuffer, 16, 240, SJ("仮名と漢字のテスト").c_str());
    g_Font[0].Draw(&g_sdBackBuffer, 16, 300, SJ("小さい文字もアイウエオ 0123").c_str());
    fx.Present();
    cBmpImage frame = fx.DumpedFrame();
    int n = int(Cp932CountChars(line));
    for (int k = 0; k < n; ++k) {
        int inked = 0;
        for (int y = 200; y < 216; ++y)
            for (int x = 16 + 16 * k; x < 32 + 16 * k; ++x)
                inked += FramePixel(frame, x, y) != ScreenColorOf(kBack);
        EXPECT_GT(inked, 2) << "character " << k;
    }
    cGlyphFont* gf = g_Font[1].Glyphs();
    const sGlyph* box = gf->Glyph(U'\uFFFF', ModeNow());
    for (size_t i = 0; i < line.size(); i += 2) {
        uint32_t code = uint32_t(uint8_t(line[i])) << 8 | uint8_t(line[i + 1]);
        const sGlyph* g = gf->Cp932Glyph(code, ModeNow());
        ASSERT_NE(g, nullptr) << i;
        EXPECT_FALSE(g->vCover == box->vCover && g->nWidth == box->nWidth) << i;
    }
    KeepFrame(fx, "japanese-text", GetParam().name);
}

TEST_P(FontModeTest, TextColourComesFromTheLoadedPalette)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    BMPRGB c = FixtureColor(241);
    uint32_t want = g_lpD3DData ? 0xFF000000u + uint32_t(c.r) * 65536 + uint32_t(c.g) * 256 + c.b
                                : uint32_t(c.r) + uint32_t(c.g) * 256 + uint32_t(c.b) * 65536;
    if (!g_lpD3DData && g_nColorDepth == 16) {
        auto q = [](int v, int max) { return uint32_t((v * max / 255) * 255 / max); };
        want = q(c.r, 31) + q(c.g, 63) * 256 + q(c.b, 31) * 65536;
    }
    EXPECT_EQ(g_Font[1].dwColor, want);
    EXPECT_EQ(g_Font[2].dwPalNum, 242);
    EXPECT_EQ(U8(g_Font[0].lpszFace), "ＭＳ ゴシック");
    // A full-coverage pixel of the text shows that colour on the screen.
    g_Font[1].Draw(&g_sdBackBuffer, 0, 0, "\x81\xa1"); // ■
    std::vector<uint32_t> argb(640 * 480);
    const cPixelBuffer& bb = g_lpD3DData ? *g_sdBackBuffer.lpDT->lpSurface : *g_sdBackBuffer.lpDD->lpDDSurface;
    DDConvertToArgb(bb, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, argb.data(), 640);
    EXPECT_EQ(argb[size_t(8) * 640 + 8] & 0xFFFFFF, ScreenColorOf(241));
}

// With image letters, a-z come from the letter sheet and the other
// characters keep their cells.
TEST_P(FontModeTest, ImageLettersReplaceLowerCaseLetters)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont& f = g_Font[1];
    ASSERT_TRUE(f.bImageLetters);
    f.Draw(&g_sdBackBuffer, 50, 60, "a1c");
    DDSURFACEDATA* sheet = &g_sdTable[50];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t back = BackPixel();
            uint32_t a = ReadPixel(sheet, x, y), c = ReadPixel(sheet, 2 * kLetterW + x, y);
            bool keyed = x == 0 && y == 0;
            ASSERT_EQ(ReadPixel(&g_sdBackBuffer, 50 + x, 60 + y), keyed ? back : a) << x << "," << y;
            ASSERT_EQ(ReadPixel(&g_sdBackBuffer, 82 + x, 60 + y), keyed ? back : c) << x << "," << y;
        }
    sInkMap ink;
    ink.Add(f.Glyphs()->Cp932Glyph('1', ModeNow()), 66 + 2, 60);
    ExpectInk(ink, 66, 50, 82, 80);
    // Without the sheet the letters are ordinary text.
    DDFillSurface(&g_sdBackBuffer, kBack);
    f.bImageLetters = 0;
    f.Draw(&g_sdBackBuffer, 50, 60, "a");
    sInkMap plain;
    plain.Add(f.Glyphs()->Cp932Glyph('a', ModeNow()), 52, 60);
    ExpectInk(plain, 40, 50, 80, 80);
}

// Box sizes measured from the text, and the frame laid around them.
struct sBoxCase {
    const char* name;
    int font, x, y, w, h, margin;
    const char* text;
    int wantX, wantY, wantW, wantH;
};

TEST_P(FontModeTest, BoxesAreMeasuredAndPlaced)
{
    const sBoxCase cases[] = {
        {"two lines with a margin", 1, 100, 100, 0, 0, 8, "ABC\nDE", 100, 100, 56, 32},
        {"double-byte counts one cell", 0, 50, 50, 0, 0, 0, "\x8a\xbf" "A\n", 50, 50, 20, 10},
        {"given size is kept", 1, 10, 10, 30, 40, 0, "A", 10, 10, 30, 40},
        {"only the height measured", 1, 10, 10, 30, 0, 4, "A\nB\nC", 10, 10, 30, 48},
        {"centred across", 1, 10000, 300, 0, 0, 0, "ABCDEFGHIJKLM", 320 - 104, 300, 208, 16},
        {"centred both ways", 3, 10000, 10000, 0, 0, 0, "AB", 320 - 32, 240 - 16, 64, 32},
    };
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    for (const sBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDFillSurface(&g_sdBackBuffer, kBack);
        g_Font[c.font].DrawBoxEx(&g_sdBackBuffer, c.x, c.y, c.w, c.h, c.text, c.margin);
        uint32_t frame = ReadPixel(&g_sdBackBuffer, c.wantX - 1, c.wantY - 1);
        EXPECT_NE(frame, BackPixel());
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, c.wantX + c.wantW, c.wantY + c.wantH), frame);
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, c.wantX + c.wantW + 1, c.wantY), BackPixel());
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, c.wantX, c.wantY + c.wantH + 1), BackPixel());
        EXPECT_EQ(ReadPixel(&g_sdBackBuffer, c.wantX + c.wantW - 1, c.wantY + c.wantH - 1),
                  ReadPixel(&g_sdTable[45], 0, 0));
    }
    // A frame alone, centred on the 640-wide frame image.
    DDFillSurface(&g_sdBackBuffer, kBack);
    g_Font[1].DrawFrame(&g_sdBackBuffer, 10000, 50, 200, 20);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 219, 49), ReadPixel(&g_sdBackBuffer, 420, 70));
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 220, 50), ReadPixel(&g_sdTable[45], 0, 0));
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 218, 50), BackPixel());
}

// Proportional boxes are measured on DirectDraw (an empty line counts 20
// pixels) and not at all on Direct3D.
TEST_P(FontModeTest, ProportionalBoxMeasure)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont f;
    f.Create(SJ("ＭＳ ゴシック").c_str(), 0, 15, 0, 16, 241, &g_sdTable[45], 1, 240, nullptr);
    f.DrawBoxEx(&g_sdBackBuffer, 100, 100, 0, 0, "AB\n\nC", 2);
    int w = 2 + 2 * f.Glyphs()->Cp932Glyph('A', ModeNow())->nAdvance, h = 16 + 20 + 16;
    if (g_lpD3DData)
        w = 2, h = 0;
    uint32_t frame = ReadPixel(&g_sdBackBuffer, 99, 99);
    EXPECT_NE(frame, BackPixel());
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 100 + w, 100 + h), frame);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 101 + w, 100 + h), BackPixel());
}

// Text sizes: by glyph advances on DirectDraw (an empty line 20 pixels, a
// trailing line break one more line; nothing on Direct3D), and by cells in
// a fixed font whatever the personality, lines of any length included.
TEST_P(FontModeTest, TextSizes)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    cDDFont f;
    f.Create(SJ("ＭＳ ゴシック").c_str(), 0, 15, 0, 16, 241, &g_sdTable[45], 1, 240, nullptr);
    const int a = f.Glyphs()->Cp932Glyph('A', ModeNow())->nAdvance;
    int w = -1, h = -1;
    f.GetTextSize("AB\n\nC\n", w, h);
    if (g_lpD3DData) {
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    } else {
        EXPECT_EQ(w, 2 * a);
        EXPECT_EQ(h, 16 + 20 + 16 + 20);
    }

    cDDFont& cells = g_Font[1]; // cells of 16
    struct Case {
        std::string text;
        int w, h;
    };
    const Case cases[] = {
        {"", 0, 16},
        {"ABC", 48, 16},
        {"AB\nC", 32, 32},
        {"A\n", 16, 32},
        {SJ("漢字A\nかな"), 48, 32},
        {std::string(600, 'x') + "\nA", 9600, 32}, // longer than any line buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        cells.GetCellTextSize(c.text.c_str(), w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// The old fixed buffers cut long texts; now every line is drawn.
TEST_P(FontModeTest, LongFormattedTextsAreDrawnWhole)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "ABCDEFGHIJKLMNOPQRST\n";
    ASSERT_GT(text.size(), 600u);
    cDDFont::DrawBoxF(&g_Font[0], &g_sdBackBuffer, 10, 10, 0, 0, "%s", text.c_str());
    // The box reaches down to the last line, and the last line has text.
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 10 + 200, 10 + 300), ReadPixel(&g_sdBackBuffer, 9, 9));
    int inked = 0;
    for (int y = 300; y < 310; ++y)
        for (int x = 10; x < 210; ++x)
            inked += ReadPixel(&g_sdBackBuffer, x, y) != ReadPixel(&g_sdTable[45], 0, 0);
    EXPECT_GT(inked, 40);
    DDFillSurface(&g_sdBackBuffer, kBack);
    cDDFont::DrawF(&g_Font[0], &g_sdBackBuffer, 0, 0, "%s|%s", text.c_str(), "Z");
    int z = 0;
    for (int y = 300; y < 310; ++y)
        for (int x = 10; x < 20; ++x)
            z += ReadPixel(&g_sdBackBuffer, x, y) != BackPixel();
    EXPECT_GT(z, 5);
}

// Each strip is ten cells of one line, digit d drawn in cell d over the
// transparent colour.
TEST_P(FontModeTest, DigitStripsHoldTheDigitsInTheirCells)
{
    cFontFixture fx(GetParam());
    ASSERT_TRUE(fx.m_bReady);
    ASSERT_EQ(DDCreateDigitSurfaces(g_sdDigit, g_siDigit, kGameFontNum, g_Font, g_FontInfo), 1);
    const int sizes[4][2] = {{100, 10}, {160, 16}, {160, 16}, {320, 32}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_sdDigit[i].nWidth, sizes[i][0]);
        EXPECT_EQ(g_sdDigit[i].nHeight, sizes[i][1]);
    }
    // Digit 7 of font 3 from x = 224, drawn like a text at that cell.
    DDSURFACEDATA* strip = &g_sdDigit[3];
    uint32_t clear = ReadPixel(strip, 0, 0);
    const sGlyph* seven = g_Font[3].Glyphs()->Cp932Glyph('7', ModeNow());
    int inkedIn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int sx = 224 + x;
            bool inked = ReadPixel(strip, sx, y) != clear;
            inkedIn += inked;
            int gx = sx - (224 + 4 + seven->nLeft), gy = y - (32 / 16 - 1 + seven->nTop);
            bool covered = gx >= 0 && gy >= 0 && gx < seven->nWidth && gy < seven->nHeight
                           && seven->vCover[size_t(gy) * size_t(seven->nWidth) + size_t(gx)] != 0;
            if (!covered) {
                ASSERT_FALSE(inked) << sx << "," << y;
            }
        }
    EXPECT_GT(inkedIn, 30);
    // Blitted with the colour key, only the digit reaches the screen.
    DDBlt(&g_sdBackBuffer, 0, 0, 320, 32, strip, 0, 0, 1);
    EXPECT_EQ(ReadPixel(&g_sdBackBuffer, 0, 0), BackPixel());
    // Made again, the strips replace the old ones.
    size_t textures = g_lstTextureSurfaces.size();
    ASSERT_EQ(DDCreateDigitSurfaces(g_sdDigit, g_siDigit, kGameFontNum, g_Font, g_FontInfo), 1);
    EXPECT_EQ(g_lstTextureSurfaces.size(), textures);
}

// A Direct3D font follows a device loss: its glyphs are made again and the
// text comes out the same.
TEST(FontTest, Direct3DFontsSurviveADeviceReset)
{
    cFontFixture fx(kGfxModes[1]);
    ASSERT_TRUE(fx.m_bReady);
    EXPECT_EQ(g_lstD3DFonts.size(), 4u);
    EXPECT_EQ(g_Font[3].nIndex, 3);
    g_Font[1].Draw(&g_sdBackBuffer, 10, 10, SJ("復帰テスト").c_str());
    std::vector<uint32_t> before;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            before.push_back(ReadPixel(&g_sdBackBuffer, x, y));
    EXPECT_GT(g_Font[1].Glyphs()->CachedGlyphs(), 0u);
    DDTestLoseDevice(0);
    ASSERT_TRUE(DDRestoreSurface());
    EXPECT_EQ(g_Font[1].Glyphs()->CachedGlyphs(), 0u);
    DDFillSurface(&g_sdBackBuffer, kBack);
    g_Font[1].Draw(&g_sdBackBuffer, 10, 10, SJ("復帰テスト").c_str());
    size_t k = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(ReadPixel(&g_sdBackBuffer, x, y), before[k++]);
    // A released font leaves the list; made again, it joins it once.
    g_Font[2].Release();
    EXPECT_EQ(g_lstD3DFonts.size(), 3u);
    g_Font[1].Create(g_FontInfo[1].szFace, 0, 15, 16, 16, 241, nullptr, 1, 240, nullptr);
    EXPECT_EQ(g_lstD3DFonts.size(), 3u);
}

// Text on a system-memory texture goes through a render target and a keyed
// copy: the texture gets the glyph, the rest stays as it was.
TEST(FontTest, Direct3DTextOnASystemMemoryTexture)
{
    cFontFixture fx(kGfxModes[0]);
    ASSERT_TRUE(fx.m_bReady);
    DDSURFACEDATA sd;
    ASSERT_TRUE(DDCreateOffScreen(&sd, 64, 32, 1, 1, 1, 0, 0));
    ASSERT_TRUE(sd.lpDT->bSystemMemory);
    DDFillRect_D3D(&sd, 0, 0, 64, 32, 0xFF102030);
    g_Font[1].Draw(&sd, 0, 0, "\x81\xa1"); // ■
    EXPECT_EQ(ReadPixel(&sd, 8, 8) & 0xFFFFFF, ScreenColorOf(241));
    EXPECT_EQ(ReadPixel(&sd, 40, 8), 0xFF102030u);
    DDReleaseSurface(&sd);
}

} // namespace
