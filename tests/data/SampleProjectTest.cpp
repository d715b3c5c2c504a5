// The bundled sample project (sample/): every file its records, the system
// settings and the editor's graphic sheets name exists in the case the
// resolver finds, and loads with the project's own readers.
#include "common/BmpFile.h"
#include "common/Midi.h"
#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdValInfo.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "platform/audio/OggPlayer.h"
#include "platform/audio/WavReader.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "tests/support/TempProject.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// A copy of the sample project as the working folder, with its records read.
struct cSampleProjectTest : ::testing::Test {
    cTempProject project;
    cEdDatabase db;
    cEdPalette common;

    // The sample is copied first because the later loads use paths relative to the project folder.
    // The context is set before LoadAll so that it is in place while the tables are read, and the
    // common palette is added to it last.
    void SetUp() override
    {
        fs::copy(fs::path(TestSourceDir()) / "sample", project.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SetDataVersion(kDataVersion, 1);
        ctx.lpDatabase = &db;
        scope = std::make_unique<cRecordContextScope>(ctx);
        db.LoadAll();
        ASSERT_TRUE(common.LoadFile("data\\CommonPalette.cplt4"));
        RecordContext().Common = common.Entries();
    }

    // The host path of a stored path; the test fails when no file matches.
    static std::string Host(const std::string& stored)
    {
        // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
        // Without a match the result is an empty path, so the caller goes on and may report a
        // second failure.
        auto host = ResolveStoredPath(stored);
        EXPECT_TRUE(host && fs::is_regular_file(*host)) << U8(stored) << " does not exist";
        return host.value_or("");
    }
    // A failed read is recorded but does not end the test, so callers that need the pixels or the
    // bit depth check the image themselves.
    static cBmpImage Bmp(const std::string& stored)
    {
        cBmpImage img;
        std::string host = Host(stored);
        EXPECT_EQ(ReadBmpFile(host, img), eBmpResult::Ok) << U8(stored);
        return img;
    }
    // An ASSERT here leaves only this helper: the calling test carries on with its next sound, and
    // one run can report several bad files.
    static void ExpectWave(const std::string& stored)
    {
        WAVEDATA wave;
        std::string why;
        ASSERT_TRUE(ReadWaveFile(Host(stored), wave, &why)) << U8(stored) << ": " << why;
        EXPECT_NE(WaveToPcm(wave), nullptr) << U8(stored);
        // Counts the elements of the sample data, so a file that is little more than a header
        // fails.
        EXPECT_GT(wave.vData.size(), 1000u) << U8(stored) << " is nearly empty";
    }

    // Members are destroyed in reverse order: the scope ends first, then ctx, then db, to which
    // ctx points.
    cRecordContext ctx;
    std::unique_ptr<cRecordContextScope> scope;
};

// Returns the number of entries, entry 0 included, or -1 when the load fails or reports damage. As
// -1 is below every minimum the callers use, one comparison covers both a bad file and a short
// table.
template <class V>
int LoadTable(const std::string& path)
{
    V v;
    int ok = LoadTableFile(v, path);
    return ok && !LastLoadDamaged() ? static_cast<int>(v.size()) : -1;
}

// The damage flag is asked separately because LoadFile returning true does not by itself mean an
// undamaged record.
template <class R>
bool LoadRecord(const std::string& path)
{
    R r;
    return r.LoadFile(path) && !LastLoadDamaged();
}

TEST_F(cSampleProjectTest, EveryRecordFileLoadsUndamagedAndDataMatchesDefault)
{
    struct sCase {
        int dataPath;
        std::function<bool(const std::string&)> load;
    };
    // The numbers are minimum entry counts that include entry 0, except for the value info table,
    // which must hold exactly 256.
    const sCase cases[] = {
        {kPathAnimeSet, [](auto& p) { return LoadTable<cVector<cEdAnimeSet>>(p) >= 3; }},
        {kPathAnime, [](auto& p) { return LoadTable<cVector<cEdAnime>>(p) >= 4; }},
        {kPathBmpCharaExc, [](auto& p) { return LoadTable<cVector<cEdBmpCharaExc>>(p) >= 1; }},
        {kPathSwordType, [](auto& p) { return LoadTable<cVector<cEdSwordType>>(p) >= 1; }},
        {kPathEffect, [](auto& p) { return LoadTable<cVector<cEdEffect>>(p) >= 3; }},
        {kPathCharaEffect, [](auto& p) { return LoadTable<cVector<cEdCharaEffect>>(p) >= 1; }},
        {kPathScrEffect, [](auto& p) { return LoadTable<cVector<cEdScrEffect>>(p) >= 1; }},
        {kPathPicture, [](auto& p) { return LoadTable<cVector<cEdPicture>>(p) >= 2; }},
        {kPathSound, [](auto& p) { return LoadTable<cVector<cEdSound>>(p) >= 10; }},
        {kPathBgm, [](auto& p) { return LoadTable<cVector<cEdBgm>>(p) >= 5; }},
        {kPathSystem, [](auto& p) { return LoadRecord<cEdSystem>(p); }},
        {kPathCommonPalette, [](auto& p) { return LoadRecord<cEdPalette>(p); }},
        {kPathPrjOption, [](auto& p) { return LoadRecord<cEdPrjOption>(p); }},
        {kPathWorldMap, [](auto& p) { return LoadRecord<cEdWorldMap>(p); }},
        {kPathGValInfo, [](auto& p) { return LoadTable<cVector<cEdValInfo>>(p) == 256; }},
    };
    for (const sCase& c : cases) {
        for (int path : {c.dataPath, c.dataPath + 1}) {
            SCOPED_TRACE(ProjectPath(path));
            EXPECT_TRUE(c.load(ProjectPath(path)));
        }
        // Loading both files proves only that each is readable; this comparison of bytes keeps the
        // two copies from drifting apart.
        EXPECT_EQ(cTempProject::ReadBytes(Host(ProjectPath(c.dataPath))),
                  cTempProject::ReadBytes(Host(ProjectPath(c.dataPath + 1))))
            << "data\\ is the working copy of default\\: " << ProjectPath(c.dataPath);
    }
}

TEST_F(cSampleProjectTest, SystemSettingsCarryTheTitleAndSoundsThatPlay)
{
    cEdSystem sys;
    ASSERT_TRUE(sys.LoadFile("data\\System.dat"));
    EXPECT_EQ(U8(sys.m_strTitle), "Zembrintokal Sample");
    // The number of system sounds is fixed, so a missing one shows here and not as a shorter loop
    // below.
    ASSERT_EQ(sys.m_SoundFile.size(), 17u);
    for (const std::string& f : sys.m_SoundFile) {
        ASSERT_FALSE(f.empty()) << "every system sound is given";
        ExpectWave(f);
    }
    for (int32_t bgm : sys.m_MenuBgm) {
        // Menu music is an index into db.m_Bgm. Entry 0 does not count as music, so valid values
        // run from 1 to the table size less one.
        EXPECT_GT(bgm, 0) << "every menu has music";
        EXPECT_LT(bgm, static_cast<int32_t>(db.m_Bgm.size()));
    }
    EXPECT_EQ(sys.m_nWorldNum, 3) << "challenge mode finds c01 .. c03";
    for (int w = 1; w <= sys.m_nWorldNum; ++w) {
        std::string found;
        char base[64];
        // World 1 gives data\stg4\c01-1.stg4, a name without a version; GetNewestFileName looks
        // for the versioned file, such as c01-1.stg4_441.
        std::snprintf(base, sizeof base, "%s%02d-1.stg4", ProjectPath(kPathStagePrefix).c_str(), w);
        EXPECT_TRUE(GetNewestFileName(found, base, "stg4")) << base;
    }
}

TEST_F(cSampleProjectTest, DatabaseFilesExistAndLoad)
{
    // Entry 0 is passed over in this and the other table loops of the test, so they start at 1.
    for (size_t i = 1; i < db.m_Sound.size(); ++i)
        ExpectWave(db.m_Sound[i].m_strPath);
    // The music entries and the start-up's title song come as Ogg with a
    // MIDI file beside each.
    std::vector<std::string> songs;
    for (size_t i = 1; i < db.m_Bgm.size(); ++i)
        songs.push_back(db.m_Bgm[i].m_strPath);
    songs.push_back("bgm\\Title.ogg");
    for (const std::string& ogg : songs) {
        SCOPED_TRACE(U8(ogg));
        // Checked before the ending is replaced: the last four characters are cut off, which turns
        // bgm\Title.ogg into bgm\Title.mid.
        ASSERT_EQ(ogg.substr(ogg.size() - 4), ".ogg");
        cOggPlayer player;
        EXPECT_TRUE(player.Load(Host(ogg)));
        std::string mid = ogg.substr(0, ogg.size() - 4) + ".mid";
        // Called for its existence check alone. The MIDI reader below takes the stored path, while
        // the Ogg player was given the host path.
        Host(mid);
        cMidi midi(mid);
        EXPECT_TRUE(midi.HasImage());
        auto bytes = cTempProject::ReadBytes(Host(mid));
        // A standard MIDI file starts with a 14-byte header, so this also covers the two byte
        // reads that follow.
        ASSERT_GT(bytes.size(), 14u);
        // Format and track count are big-endian 16-bit numbers at offsets 8 and 10, so bytes 9 and
        // 11 hold their low halves.
        EXPECT_EQ(bytes[9], 1) << "format 1";
        EXPECT_GE(bytes[11], 3) << "a few tracks";
    }
    for (size_t i = 1; i < db.m_Picture.size(); ++i)
        EXPECT_EQ(Bmp(db.m_Picture[i].m_strPath).m_nBits, 8);
    for (size_t i = 1; i < db.m_Effect.size(); ++i) {
        const cEdEffect& e = db.m_Effect[i];
        cBmpImage img = Bmp(e.m_strPath);
        EXPECT_EQ(img.m_nBits, 8);
        // Frames lie side by side, so the right edge of frame n is at (n + 1) times the width:
        // frame 3 at width 32 needs a sheet of at least 128 pixels.
        for (const cEdEffectFrame& f : e.m_Frame)
            EXPECT_LE((f.m_nFrame + 1) * e.m_nWidth, img.m_nWidth) << U8(e.m_strPath) << " frame " << f.m_nFrame;
    }
}

// The editor's graphic sheets (slots 1..26, the blank chooser sheets aside)
// and the two palette bitmaps: 8-bit, a width the editor takes, and the
// project palette in their colour table.
TEST_F(cSampleProjectTest, GraphicSheetsAreEightBitInTheProjectPalette)
{
    // Serves as the reference for all the sheets, so its own depth is asserted before they are
    // compared with it.
    const cBmpImage pal = Bmp("bmp\\plt\\Palette.bmp");
    ASSERT_EQ(pal.m_nBits, 8);
    const char* const sheets[] = {
        "bmp\\Block.bmp", "bmp\\Character1.bmp", "bmp\\Character2.bmp", "bmp\\Character3.bmp",
        "bmp\\Character4.bmp", "bmp\\Character5.bmp", "bmp\\Character6.bmp", "bmp\\Character7.bmp",
        "bmp\\Character8.bmp", "bmp\\Item.bmp", "bmp\\Item_Mini.bmp", "bmp\\Shot.bmp", "bmp\\Mark.bmp",
        "bmp\\WorldBack.bmp", "bmp\\WorldMapChip.bmp", "bmp\\WorldEvent.bmp", "bmp\\Symbol.bmp",
        "bmp\\Accessory.bmp", "bmp\\plt\\Palette2.bmp",
    };
    for (const char* s : sheets) {
        SCOPED_TRACE(s);
        cBmpImage img = Bmp(s);
        EXPECT_EQ(img.m_nBits, 8);
        // Rows of an 8-bit bitmap are padded to four bytes, so a width divisible by four leaves no
        // padding in the file.
        EXPECT_EQ(img.m_nWidth % 4, 0);
        // Compares all 256 entries, including colours that a sheet does not use.
        EXPECT_EQ(img.Palette256(), pal.Palette256());
    }
    // Cell layouts the scenes draw from.
    struct sSize {
        // Both numbers are minimums, so a larger sheet passes.
        const char* file;
        int minW, minH;
    };
    // Products spell out the grid: 26 cells of 16 pixels make 416 across, and 7 rows of 32 make
    // 224 down. Window, Title, StatusWindow, Word, GameMode and Debug are missing from the list
    // above, so only their size is checked here.
    const sSize sizes[] = {
        {"bmp\\Window.bmp", 640, 480},       {"bmp\\Title.bmp", 640, 480},
        {"bmp\\StatusWindow.bmp", 640, 20},  {"bmp\\Word.bmp", 320, 192},
        {"bmp\\Accessory.bmp", 128, 218},    {"bmp\\Symbol.bmp", 26 * 16, 16},
        {"bmp\\WorldMapChip.bmp", 160, 64},  {"bmp\\WorldEvent.bmp", 64, 160},
        {"bmp\\Block.bmp", 256, 480},        {"bmp\\Character1.bmp", 640, 480},
        {"bmp\\GameMode.bmp", 32, 7 * 32},   {"bmp\\Debug.bmp", 1, 1},
    };
    for (const sSize& s : sizes) {
        cBmpImage img = Bmp(s.file);
        EXPECT_GE(img.m_nWidth, s.minW) << s.file;
        EXPECT_GE(img.m_nHeight, s.minH) << s.file;
    }
}

TEST_F(cSampleProjectTest, PaletteBitmapHoldsTheGridAndAUniqueTransparentColour)
{
    const cBmpImage pal = Bmp("bmp\\plt\\Palette.bmp");
    ASSERT_EQ(pal.m_nBits, 8);
    // Reads a palette index, not a colour: the corner pixel must be index 0.
    EXPECT_EQ(pal.Row(0)[0], 0) << "the top-left pixel gives the 8-bit transparent colour";
    // The grid starts in row 8 with 16 colours to a row. Colour 200 is expected in row 8 + 12 =
    // 20, column 8.
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ(pal.Row(8 + n / 16)[n % 16], n) << "grid pixel of colour " << n;
    // Index 0 can be told apart by number at 8 bits, but after conversion to RGB only the colour
    // value is left, so no other entry may share it.
    std::vector<BMPRGB> colours = pal.Palette256();
    for (int i = 1; i < 256; ++i)
        EXPECT_FALSE(colours[size_t(i)] == colours[0]) << "colour " << i << " would turn transparent at 32 bits";
    // The art keeps its ramps inside the twelve 16-colour blocks: each block
    // runs from dark to light.
    auto luma = [](BMPRGB c) { return 299 * c.r + 587 * c.g + 114 * c.b; };
    // Block starts run from 16 to 192. Only the first and last colour of a block are compared, so
    // the steps between them are free. The weights add up to 1000, which keeps the sum in whole
    // numbers.
    for (int b = 16; b < 208; b += 16)
        EXPECT_LT(luma(colours[size_t(b)]), luma(colours[size_t(b + 15)])) << "block at " << b;
}

// Every palette theme has its table; each entry is the colour nearest to the
// channel average of its pair in that theme's palette.
TEST_F(cSampleProjectTest, BlendTablesHoldTheNearestAverageOfEachTheme)
{
    // The themes are derived from this one palette, so the blend tables have to be rebuilt
    // whenever its colours change.
    const std::vector<BMPRGB> base = Bmp("bmp\\plt\\Palette.bmp").Palette256();
    for (int theme = 0; theme < 24; ++theme) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp\\hbt\\hbt%02d.dat", theme);
        SCOPED_TRACE(name);
        auto table = cTempProject::ReadBytes(Host(name));
        // One byte for each ordered pair of 256 colours makes 65536; the size is asserted before
        // the table is indexed.
        ASSERT_EQ(table.size(), 65536u);
        // The theme's palette as the 8-bit loader makes it.
        std::vector<BMPRGB> p = base;
        // Only colours 16 to 207 change. Themes 0 to 11 rotate them by 16 per theme: theme 1 with
        // i = 180 reads 16 + 196 % 192 = 20. Themes 12 to 23 repeat a single block twelve times:
        // theme 14 with i = 180 reads 3 * 16 + 4 = 52.
        for (int i = 0; i < 192; ++i)
            p[size_t(16 + i)] = theme < 12 ? base[size_t(16 + (i + theme * 16) % 192)]
                                           : base[size_t((theme - 11) * 16 + i % 16)];
        // The squared distance is enough, because distances are only compared with one another.
        auto dist = [](BMPRGB c, int r, int g, int b) {
            return (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        };
        // A step of 7 visits 37 values per axis, so a sampled theme checks 1369 pairs instead of
        // 65536.
        const int step = theme == 0 ? 1 : 7; // theme 0 in full, the others sampled
        for (int a = 0; a < 256; a += step)
            for (int b = 0; b < 256; b += step) {
                uint8_t m = table[size_t(a * 256 + b)];
                // A colour mixed with itself stays itself. This comes before the check against 0,
                // because the pair 0, 0 rightly gives 0.
                if (a == b) {
                    ASSERT_EQ(m, a);
                    continue;
                }
                ASSERT_NE(m, 0) << "a mix never becomes the transparent colour";
                // Whole-number division drops the half, so channels 10 and 13 average to 11. A
                // table built with rounding up could differ.
                int r = (p[a].r + p[b].r) / 2, g = (p[a].g + p[b].g) / 2, bl = (p[a].b + p[b].b) / 2;
                // Starts above any possible distance, the largest being 3 * 255 * 255 = 195075.
                int best = 1 << 30;
                // Colour 0 is left out as transparent, and the condition below also leaves out 208
                // to 239 as candidates for the nearest colour.
                for (int c = 1; c < 256; ++c)
                    if (c < 208 || c > 239)
                        best = std::min(best, dist(p[size_t(c)], r, g, bl));
                // Distances are compared instead of indices, so any of several equally near
                // colours is accepted.
                ASSERT_EQ(dist(p[m], r, g, bl), best) << "pair " << a << ", " << b;
            }
    }
}

TEST_F(cSampleProjectTest, ToolbarStripsHoldSixteenByFifteenImages)
{
    // The image count sets the exact width of the strip.
    struct sStrip {
        const char* file;
        int images;
    };
    const sStrip strips[] = {{"e_bmp\\ToolBar_Palette.bmp", 3},   {"e_bmp\\ToolBar_TestPlay.bmp", 2},
                             {"e_bmp\\ToolBar_WorldPalette.bmp", 2}, {"e_bmp\\ToolBar_Pen.bmp", 5},
                             {"e_bmp\\ToolBar_PltEdit.bmp", 2}};
    for (const sStrip& s : strips) {
        cBmpImage img = Bmp(s.file);
        EXPECT_TRUE(img.m_nBits == 8 || img.m_nBits == 24) << s.file;
        // Must match exactly, unlike the sheet sizes: five images make 80 pixels, neither more nor
        // less.
        EXPECT_EQ(img.m_nWidth, 16 * s.images) << s.file;
        EXPECT_EQ(img.m_nHeight, 15) << s.file;
    }
}

// True when the 32 x 32 cell at (x, y) of a sheet holds any drawn pixel.
bool CellDrawn(const cBmpImage& img, int x, int y, int w = 32, int h = 32)
{
    // The loops stop at the right and bottom edges of the image, so a cell wholly outside the
    // sheet reads no pixels and counts as not drawn. The caller must pass coordinates that are not
    // negative.
    for (int j = y; j < y + h && j < img.m_nHeight; ++j)
        for (int i = x; i < x + w && i < img.m_nWidth; ++i)
            if (img.Row(j)[i] != 0)
                return true;
    return false;
}

// Every world leads to a stage that loads, starts with a player, ends in a
// goal and draws from cells the sheets really hold.
TEST_F(cSampleProjectTest, WorldMapLeadsToThreeStagesThatLoadAndCanBeCleared)
{
    cEdWorldMap wm;
    ASSERT_TRUE(wm.LoadFile("data\\WorldMap.dat"));
    // An exact count, so adding a map chip to the sample means changing this number.
    EXPECT_EQ(wm.m_MapChip.size(), 10u);
    if (wm.m_bUseBackImage) {
        EXPECT_EQ(Bmp(wm.m_strBackImage).m_nBits, 8);
    }
    const cBmpImage events = Bmp("bmp\\WorldEvent.bmp");
    const cBmpImage blocks = Bmp("bmp\\Block.bmp");
    const cBmpImage items = Bmp("bmp\\Item.bmp");
    const cBmpImage shots = Bmp("bmp\\Shot.bmp");
    // A set, so several pages may lead to the same world without upsetting the final comparison.
    std::set<int> worlds;
    for (const cEdEvent& ev : wm.m_Event) {
        ASSERT_FALSE(ev.m_Page.empty()) << U8(ev.m_strName);
        for (const cEdEventPage& page : ev.m_Page) {
            // Event graphics are rows 32 pixels high, so graphic 2 starts at y = 64. Only the
            // first cell of the row is examined.
            EXPECT_TRUE(CellDrawn(events, 0, 32 * page.m_nGraphic)) << "event row " << page.m_nGraphic;
            // Only pages of type 0 go on to the stage checks; for the others the graphic is all
            // that is checked.
            if (page.m_nType != 0)
                continue;
            worlds.insert(page.m_nWorldNo);
            SCOPED_TRACE(U8(page.m_strStartStage));
            cEdStage st;
            // The rest of the loop reads the stage, so a failed load ends the test here.
            ASSERT_TRUE(st.LoadFile(page.m_strStartStage));
            EXPECT_FALSE(LastLoadDamaged());
            EXPECT_TRUE(st.HasPlayer());
            EXPECT_GT(st.m_nBgm, 0);
            EXPECT_LT(st.m_nBgm, static_cast<int32_t>(db.m_Bgm.size()));
            for (const cEdBackLayer& layer : st.m_BackLayer) {
                if (!layer.m_strFile.empty()) {
                    EXPECT_EQ(Bmp(layer.m_strFile).m_nBits, 8);
                }
            }
            // Both flags start afresh for each stage, so every stage needs its own goal and its
            // own enemy.
            bool goal = false, enemy = false;
            for (const cEdItem& it : st.m_Item) {
                if (it.IsEmpty())
                    continue;
                // Items fill 15 rows before moving 64 pixels to the right: graphic 17 lies at x =
                // 64, y = 64.
                EXPECT_TRUE(CellDrawn(items, it.m_nGraphic / 15 * 64, it.m_nGraphic % 15 * 32)) << it.m_nGraphic;
                // The goal is a command of category 1 and kind 2 on any item; one such command in
                // the stage is enough.
                for (const cEdCommand& c : it.m_Effect)
                    goal |= c.m_nCategory == 1 && c.m_nKind == 2;
            }
            for (const cEdBlock& b : st.m_Block) {
                if (!b.IsEmpty()) {
                    // Blocks also have 15 rows, but their columns are 32 pixels apart, so graphic
                    // 17 lies at x = 32, y = 64.
                    ASSERT_TRUE(CellDrawn(blocks, b.m_nGraphic / 15 * 32, b.m_nGraphic % 15 * 32)) << b.m_nGraphic;
                }
            }
            for (const cEdChara& c : st.m_Chara) {
                if (c.IsEmpty())
                    continue;
                // Counts a character as an enemy only when both its control and its faction are 1.
                enemy |= c.m_nControl == 1 && c.m_nFaction == 1;
                char sheet[32];
                // A character sheet holds 15 graphics and sheets are numbered from 1: graphic 17
                // is row 2 of Character2.bmp.
                std::snprintf(sheet, sizeof sheet, "bmp\\Character%d.bmp", c.m_nGraphic / 15 + 1);
                EXPECT_TRUE(CellDrawn(Bmp(sheet), 0, c.m_nGraphic % 15 * 32)) << c.m_nGraphic;
                EXPECT_FALSE(c.m_Flow.empty()) << "every character acts: " << U8(c.m_strName);
                // Only commands of kind 11 that own a shot are examined, and the pointer test
                // keeps an absent shot from being dereferenced.
                for (const cEdFlow& f : c.m_Flow)
                    for (const cEdCommand& cmd : f.m_Command)
                        if (cmd.m_nKind == 11 && cmd.m_spShot) {
                            // Shots have 30 rows of 16 pixels with columns 32 apart, so graphic 31
                            // lies at x = 32, y = 16. The cell is 16 by 16, so the default size is
                            // overridden.
                            EXPECT_TRUE(CellDrawn(shots, cmd.m_spShot->m_nGraphic / 30 * 32,
                                                  cmd.m_spShot->m_nGraphic % 30 * 16, 16, 16));
                        }
            }
            // Nothing is placed inside a wall, and what walks starts on the ground.
            auto solid = [&](int x, int y) {
                // Outside the map nothing is solid. A character in the bottom row that does not
                // fly is therefore reported as starting in the air.
                if (x < 0 || y < 0 || x >= st.m_nWidth || y >= st.m_nHeight)
                    return false;
                const cEdBlock& b = st.m_Block[st.CellIndex(x, y)];
                // A block of another type does not count as a wall, nor as ground to stand on.
                return !b.IsEmpty() && b.m_nBlockType == 1;
            };
            for (int y = 0; y < st.m_nHeight; ++y)
                for (int x = 0; x < st.m_nWidth; ++x) {
                    // Blocks, items and characters are parallel arrays that share one cell index.
                    const cEdChara& c = st.m_Chara[st.CellIndex(x, y)];
                    bool item = !st.m_Item[st.CellIndex(x, y)].IsEmpty();
                    if ((!c.IsEmpty() || item) && solid(x, y))
                        ADD_FAILURE() << "placed inside a block at " << x << ", " << y;
                    // y grows downwards, so y + 1 is the cell under the character; flying
                    // characters are exempt.
                    if (!c.IsEmpty() && !c.m_nFlying && !solid(x, y + 1))
                        ADD_FAILURE() << U8(c.m_strName) << " starts in the air at " << x << ", " << y;
                }
            // Judged only after all cells are read, since the goal and the enemy may be anywhere
            // in the stage.
            EXPECT_TRUE(goal) << "an item clears the stage";
            EXPECT_TRUE(enemy);
        }
    }
    // Equality demands exactly these worlds, so an extra one fails just as a missing one does.
    EXPECT_EQ(worlds, (std::set<int>{1, 2, 3}));
}

TEST_F(cSampleProjectTest, TemplateStageIsFoundAndLoads)
{
    for (int path : {kPathDefaultStage, kPathDefaultStageDefault}) {
        std::string found;
        // The default stage entry of the table ends in _*** where a version would stand, so the
        // real file name has to be looked up before LoadFile can use it.
        ASSERT_TRUE(GetNewestFileName(found, ProjectPath(path), "stg4")) << ProjectPath(path);
        cEdStage st;
        EXPECT_TRUE(st.LoadFile(found));
        EXPECT_FALSE(LastLoadDamaged());
    }
}

// Every file name the sample's records hold, and the ones the programs
// open by name, names a file that opens. The names are gathered from the
// records themselves: every entry of every table, every event of the world
// map and its palette, every stage of both stage folders, the project
// options and the editor's configuration.
TEST_F(cSampleProjectTest, EveryFileTheRecordsAndTheProgramsNameOpens)
{
    // The first string records where a name came from and is used only in failure messages.
    std::vector<std::pair<std::string, std::string>> names; // where, file
    // Empty fields are dropped here, as an unset path names no file. The last loop depends on this
    // when it reads the final character of a name.
    auto add = [&](const std::string& where, const std::string& file) {
        if (!file.empty())
            names.emplace_back(where, file);
    };
    // Gathers the paths of one table. The callback returns pointers to the strings inside a
    // record, so a record can supply several; the sword table gives two. The index goes into the
    // label, as in "sound 3".
    auto table = [&](const char* what, const auto& v, auto&& files) {
        for (size_t i = 0; i < v.size(); ++i)
            for (const std::string* f : files(v[i]))
                add(std::string(what) + " " + std::to_string(i), *f);
    };
    using Files = std::vector<const std::string*>;
    table("bitmap", db.m_BmpCharaExc, [](auto& r) { return Files{&r.m_strPath}; });
    table("sword", db.m_SwordType, [](auto& r) { return Files{&r.m_strLeftPath, &r.m_strRightPath}; });
    table("effect", db.m_Effect, [](auto& r) { return Files{&r.m_strPath}; });
    table("picture", db.m_Picture, [](auto& r) { return Files{&r.m_strPath}; });
    table("sound", db.m_Sound, [](auto& r) { return Files{&r.m_strPath}; });
    table("music", db.m_Bgm, [](auto& r) { return Files{&r.m_strPath}; });
    // Asserted because the next check reads entry 0.
    ASSERT_FALSE(db.m_SwordType.empty());
    EXPECT_TRUE(db.m_SwordType[0].m_strLeftPath.empty() && db.m_SwordType[0].m_strRightPath.empty())
        << "sword entry 0 is \"none\"";

    cEdSystem sys;
    ASSERT_TRUE(sys.LoadFile("data\\System.dat"));
    for (const std::string& f : sys.m_SoundFile)
        add("system sound", f);
    cEdWorldMap wm;
    ASSERT_TRUE(wm.LoadFile("data\\WorldMap.dat"));
    add("world map back", wm.m_strBackImage);
    // Templates are gathered along with the events on the map, which is how stage folders come
    // into the list.
    for (const cVector<cEdEvent>* events : {&wm.m_Event, &wm.m_Template})
        for (const cEdEvent& ev : *events)
            for (const cEdEventPage& page : ev.m_Page)
                add("event " + U8(ev.m_strName), page.m_strStartStage);
    cEdPrjOption option;
    ASSERT_TRUE(option.LoadFile("data\\PrjOption.dat"));
    add("project options", option.m_strGamePath);
    cEditConfig config;
    ASSERT_TRUE(config.LoadFile(ProjectPath(kPathEditConfig)));
    EXPECT_FALSE(config.m_strLastStage.empty()) << "the editor's first start opens a stage";
    // Pointers keep the strings from being copied into the list.
    for (const std::string* f : {&config.m_strLastStage, &config.m_strTemplateStage, &config.m_strStagePaletteFile})
        add("editor configuration", *f);
    int stages = 0;
    // Host-style relative paths, which work because the project folder is the working folder.
    for (const char* folder : {"data/stg4", "default/stg4"})
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            // Rebuilds the stored form from the host folder: data/stg4 and c01-1.stg4_441 become
            // data\stg4\c01-1.stg4_441.
            const std::string stored = std::string(folder).replace(std::string(folder).find('/'), 1, "\\") + "\\" +
                                       entry.path().filename().string();
            cEdStage st;
            ASSERT_TRUE(st.LoadFile(stored)) << stored;
            ++stages;
            for (const cEdBackLayer& layer : st.m_BackLayer)
                add(stored, layer.m_strFile);
        }
    // The total over both folders, so a stage added to or removed from either one changes it.
    EXPECT_EQ(stages, 8);
    // What the programs open by name: the editor's sound preview player.
    add("editor start-up", "wave\\free.wav");

    // Guards the loop below, which would pass without checking anything if the gathering came back
    // empty.
    EXPECT_GT(names.size(), 40u);
    // Copies each pair, because the stored name may be replaced inside the loop.
    for (auto [where, stored] : names) {
        SCOPED_TRACE(where + ": " + U8(stored));
        // A folder (an event template's stage folder) and a stage of any
        // version ("NAME.stg4_***", the newest one) are names too.
        if (stored.back() == '\\') {
            // Folders need their own check, since Host accepts regular files only.
            auto host = ResolveStoredPath(stored);
            EXPECT_TRUE(host && fs::is_directory(*host));
            continue;
        }
        // The length test comes first so that the subtraction cannot wrap around on a short name.
        if (stored.size() > 4 && stored.compare(stored.size() - 4, 4, "_***") == 0) {
            std::string found;
            // Cuts _*** off before the search: NAME.stg4_*** is looked up as NAME.stg4.
            ASSERT_TRUE(GetNewestFileName(found, stored.substr(0, stored.size() - 4), "stg4"));
            stored = found;
        }
        std::ifstream in(Host(stored), std::ios::binary);
        EXPECT_TRUE(in.good());
        // Opening an empty file succeeds, so the first byte is peeked at as well.
        EXPECT_NE(in.peek(), std::ifstream::traits_type::eof()) << "an empty file";
    }
}

// Every record file of the project read and written again, once with the
// member plans and once with a declaration built per record: the same bytes
// both ways, and the bytes the sample holds.
TEST_F(cSampleProjectTest, EveryRecordFileWritesTheSameBytesWithAndWithoutPlans)
{
    using cCopy = std::function<bool(const std::string& in, const std::string& out)>;
    // The argument only carries the type. The returned function declares its own table of that
    // type, so each call starts empty.
    auto table = [](auto proto) -> cCopy {
        return [](const std::string& in, const std::string& out) {
            decltype(proto) v;
            // Evaluated from left to right, so nothing is written when reading fails or reports
            // damage.
            return LoadTableFile(v, in) && !LastLoadDamaged() && SaveTableFile(v, out);
        };
    };
    // Takes a factory instead of a type, because a stage can need a constructor argument. It is
    // captured by value, as the returned function outlives this call.
    auto record = [](auto make) -> cCopy {
        return [make](const std::string& in, const std::string& out) {
            auto r = make();
            return r->LoadFile(in) && !LastLoadDamaged() && r->SaveFile(out);
        };
    };
    // The same stage files are run through both forms of the record, and either one must write
    // back what it read.
    auto editorStage = [] { return std::make_unique<cEdStage>(); };
    auto gameStage = [] { return std::make_unique<cEdStage>(eStageForm::Game); };
    struct sCase {
        std::string path;
        cCopy copy;
    };
    std::vector<sCase> cases = {
        {ProjectPath(kPathAnimeSet), table(cVector<cEdAnimeSet>())},
        {ProjectPath(kPathAnime), table(cVector<cEdAnime>())},
        {ProjectPath(kPathBmpCharaExc), table(cVector<cEdBmpCharaExc>())},
        {ProjectPath(kPathSwordType), table(cVector<cEdSwordType>())},
        {ProjectPath(kPathEffect), table(cVector<cEdEffect>())},
        {ProjectPath(kPathCharaEffect), table(cVector<cEdCharaEffect>())},
        {ProjectPath(kPathScrEffect), table(cVector<cEdScrEffect>())},
        {ProjectPath(kPathPicture), table(cVector<cEdPicture>())},
        {ProjectPath(kPathSound), table(cVector<cEdSound>())},
        {ProjectPath(kPathBgm), table(cVector<cEdBgm>())},
        {ProjectPath(kPathGValInfo), table(cVector<cEdValInfo>())},
        {ProjectPath(kPathSystem), record([] { return std::make_unique<cEdSystem>(); })},
        {ProjectPath(kPathCommonPalette), record([] { return std::make_unique<cEdPalette>(); })},
        {ProjectPath(kPathPrjOption), record([] { return std::make_unique<cEdPrjOption>(); })},
        {ProjectPath(kPathWorldMap), record([] { return std::make_unique<cEdWorldMap>(); })},
        {ProjectPath(kPathEditConfig), record([] { return std::make_unique<cEditConfig>(); })},
    };
    for (const char* stage : {"Default", "c01-1", "c02-1", "c03-1"}) {
        std::string path = std::string("data\\stg4\\") + stage + ".stg4_441";
        // Two cases with the same path, so a failure trace alone does not tell which form failed:
        // the editor form comes first.
        cases.push_back({path, record(editorStage)});
        cases.push_back({path, record(gameStage)});
    }
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> written[2];
        // The flag doubles as the index: written[0] is the run without plans, written[1] the run
        // with them.
        for (bool plans : {false, true}) {
            // A process-wide switch, so it has to be set before the copy creates and reads its
            // record.
            UseMemberPlans(plans);
            // Both runs write to the same file in the project folder, so its bytes are collected
            // before the next run replaces them.
            ASSERT_TRUE(c.copy(c.path, "copy.bin"));
            written[plans] = cTempProject::ReadBytes(project.Root() / "copy.bin");
        }
        // Puts plans back on before the comparisons, whichever order the loop above uses.
        UseMemberPlans(true);
        EXPECT_EQ(written[0], written[1]);
        // Agreement between the two runs could still hide an error they share; the original file
        // settles that.
        EXPECT_EQ(written[1], cTempProject::ReadBytes(Host(c.path)));
    }
}

} // namespace
