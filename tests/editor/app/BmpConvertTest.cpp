// The bitmap conversion tool: the colour mapping and the file it writes, the
// inputs it refuses with nothing written, and the dialog opened from the
// stage editor window with its settings, file list and conversion run.
#include "common/DibSurface.h"
#include "common/DropFiles.h"
#include "common/Log.h"
#include "editor/app/BmpConvertDlg.h"
#include "editor/app/ProjectLoad.h"
#include "platform/system/Text.h"
#include "tests/editor/app/StageWindowFixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which the size checks of the callers catch.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes missing parent folders first. The stream is a temporary, closed by the end of the
// statement, so the file is complete for whoever reads it next.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Writes the lowest bytes of v, low byte first, as bitmap headers store their numbers: 1078 in 4
// bytes is 36 04 00 00 in hexadecimal. b must already reach at + bytes.
void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An 8-bit bitmap of w x h (negative: top-down) whose pixels are `pixels`
// row by row as stored, with the given palette (4 bytes an entry).
std::vector<uint8_t> MakeBitmap(int w, int h, const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& palette,
                                int bits = 8, int compression = 0)
{
    // Rows are padded to a multiple of 4 bytes: a width of 4 gives 4, a width of 5 gives 8. The
    // stride counts 8 bits a pixel whatever bits says, so a header claiming 24 bits still comes
    // with 8-bit data.
    const size_t stride = (size_t(w) * 8 + 31) / 32 * 4;
    const size_t rows = size_t(h < 0 ? -h : h);
    // 14 bytes of file header, 40 of information header and 256 entries of 4 bytes put the first
    // pixel at 1078. Bytes not filled in below stay 0.
    std::vector<uint8_t> b(54 + 1024 + stride * rows);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, uint32_t(b.size()), 4);
    Put(b, 10, 54 + 1024, 4);
    Put(b, 14, 40, 4);
    Put(b, 18, uint32_t(w), 4);
    // A negative height goes in as two's complement, the format's mark for rows stored from the
    // top down.
    Put(b, 22, uint32_t(h), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, uint32_t(bits), 2);
    Put(b, 30, uint32_t(compression), 4);
    Put(b, 34, uint32_t(stride * rows), 4);
    // std::copy_n rather than memcpy: an empty palette or pixel vector has a
    // null data(), which memcpy may not be given even for zero bytes.
    std::copy_n(palette.begin(), std::min<size_t>(palette.size(), 1024), b.begin() + 54);
    // Surplus pixels are cut off at the size of the image; too few leave the rest at 0.
    std::copy_n(pixels.begin(), std::min(pixels.size(), stride * rows), b.begin() + 1078);
    return b;
}

class BmpConvertTest : public cStageWindowTest {
protected:
    void SetUp() override
    {
        cStageWindowTest::SetUp();
        // A reference palette of distinct colours: entry n is (n, 255 - n, n / 2).
        for (int n = 0; n < 256; ++n) {
            // Stored as blue, green, red, with the fourth byte left at 0: entry 100 is 50, 155,
            // 100.
            m_Ref[4 * n] = uint8_t(n / 2);
            m_Ref[4 * n + 1] = uint8_t(255 - n);
            m_Ref[4 * n + 2] = uint8_t(n);
        }
        // These differ from the reference in green and red at each index, so an output entry shows
        // which of the two tables it came from.
        for (int i = 0; i < 256; ++i)
            m_Gdi[i] = RGBQUAD{uint8_t(i ^ 0x55), uint8_t(i ^ 0xAA), uint8_t(i ^ 0x0F), 0};
        m_Options.lpReference = m_Ref;
        m_Options.lpGdi = m_Gdi;
        m_PrevBox = SysSetMessageBoxHandler([this](const std::string& text, const std::string& caption, unsigned type) {
            m_vBoxes.push_back(text);
            return SysHeadlessMessageBox(text, caption, type);
        });
        m_strDir = fs::current_path().string() + "/bmp/chara";
        fs::create_directories(m_strDir);
    }
    void TearDown() override
    {
        // The runner set by a dialog test refers to locals that are gone by now, so it is removed
        // before the base class takes the windows down.
        m_Platform.SetModalRunner(nullptr);
        SysSetMessageBoxHandler(m_PrevBox);
        cStageWindowTest::TearDown();
    }
    // The 4 x 3 fixture: entries 1..4 hold the reference colours of 5, 255,
    // 0 and 100, entry 0 that of 7; the first row is 0 1 2 3 and the second starts with 4.
    std::vector<uint8_t> Fixture(int h = 3) const
    {
        // Entries the pixels do not use are filled with 0x77. The conversion turns reference
        // colours 5 and 7 into 16, 255 into 31 and 0 into 52, and leaves 100 as it is; the
        // expected values in the tests rest on this.
        std::vector<uint8_t> palette(1024, 0x77);
        std::memcpy(&palette[0], &m_Ref[4 * 7], 4);
        const int from[] = {5, 255, 0, 100};
        for (int i = 0; i < 4; ++i)
            std::memcpy(&palette[size_t(4 * (i + 1))], &m_Ref[4 * from[i]], 4);
        return MakeBitmap(4, h, {0, 1, 2, 3, 4, 4, 4, 4, 0, 0, 0, 0}, palette);
    }
    std::string Path(const char* name) const { return m_strDir + "/" + name; }

    uint8_t m_Ref[1024] = {};
    RGBQUAD m_Gdi[256];
    BMPCONVERTOPTIONS m_Options;
    MessageBoxHandler m_PrevBox;
    std::vector<std::string> m_vBoxes;
    std::string m_strDir;
};

TEST_F(BmpConvertTest, PixelsFollowTheSwitchesInOrder)
{
    struct Case {
        // trans and line switch the two special cases on. transIndex is the input entry that
        // becomes 0, lineIn the one that becomes lineOut.
        int trans, transIndex, line, lineIn, lineOut;
        std::vector<uint8_t> expected; // pixels 0..4
    } cases[] = {
        {1, 0, 0, 1, 15, {0, 16, 31, 52, 100}},  // the defaults
        {1, 0, 1, 3, 12, {0, 16, 31, 12, 100}},  // 3 moved to 12 without matching
        {1, 3, 1, 3, 12, {16, 16, 31, 0, 100}},  // transparent wins over the line colour
        {0, 0, 0, 1, 15, {16, 16, 31, 52, 100}}, // entry 0 matched like any colour
    };
    const std::string in = Path("a.bmp");
    for (const Case& c : cases) {
        WriteBytes(in, Fixture());
        m_Options.bUseTransColor = c.trans;
        m_Options.nTransColor = c.transIndex;
        m_Options.bReplaceLineColor = c.line;
        m_Options.nLineColorIn = c.lineIn;
        m_Options.nLineColorOut = c.lineOut;
        const std::string out = Path("out.bmp");
        ASSERT_EQ(ConvertBitmap(out, in, m_Options), 1);
        const auto b = ReadBytes(out);
        ASSERT_EQ(b.size(), 1078u + 12u);
        // The first five pixels are the entries 0 to 4 in order, so they show the mapping
        // directly.
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1078, b.begin() + 1083), c.expected)
            << c.trans << c.transIndex << c.line << c.lineIn << c.lineOut;
    }
    EXPECT_TRUE(m_vBoxes.empty());
}

TEST_F(BmpConvertTest, OutputKeepsHeaderAndTakesTheReferencePalette)
{
    const std::string in = Path("a.bmp");
    const auto input = Fixture();
    WriteBytes(in, input);
    const std::string out = Path("b.bmp");
    ASSERT_EQ(ConvertBitmap(out, in, m_Options), 1);
    const auto b = ReadBytes(out);
    ASSERT_EQ(b.size(), input.size());
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 54, input.begin()));
    for (int i = 0; i < 256; ++i) {
        // Entries 10 to 15 and 208 to 239 come from the GDI table, the others from the reference.
        // Blue, green and red lead an RGBQUAD, so three bytes compare the colour and leave the
        // fourth out.
        const bool gdi = (i >= 10 && i <= 15) || (i >= 208 && i <= 239);
        const uint8_t* want = gdi ? &m_Gdi[i].rgbBlue : &m_Ref[4 * i];
        EXPECT_EQ(0, std::memcmp(&b[size_t(54 + 4 * i)], want, 3)) << i;
    }
    // Rows 2 and 3: 4 -> 100, 0 -> 0.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1082, b.end()),
              (std::vector<uint8_t>{100, 100, 100, 100, 0, 0, 0, 0}));
}

TEST_F(BmpConvertTest, RowPaddingAndTopDownRowsAreKept)
{
    // 5 x -2 (top-down): stride 8, the padding bytes 9 stay as they are.
    std::vector<uint8_t> palette(1024, 0);
    std::memcpy(&palette[4], &m_Ref[4 * 100], 4);
    const std::string in = Path("t.bmp");
    // A row is 5 pixels and 3 padding bytes. Converting by stride instead of width would send the
    // 9s through the table as well.
    const auto input = MakeBitmap(5, -2, {1, 1, 1, 1, 0, 9, 9, 9, 0, 1, 0, 1, 0, 9, 9, 9}, palette);
    WriteBytes(in, input);
    ASSERT_EQ(ConvertBitmap(Path("t2.bmp"), in, m_Options), 1);
    const auto b = ReadBytes(Path("t2.bmp"));
    ASSERT_EQ(b.size(), input.size());
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 54, input.begin()));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1078, b.end()),
              (std::vector<uint8_t>{100, 100, 100, 100, 0, 9, 9, 9, 0, 100, 0, 100, 0, 9, 9, 9}));
}

TEST_F(BmpConvertTest, ShortPaletteAndOffsetPixelsAreRead)
{
    // A 44-byte information header, 2 palette entries, pixels 6 bytes later.
    std::vector<uint8_t> b(14 + 44 + 8 + 6 + 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixels start at 72. A reader that worked out their place from header and palette alone
    // would come to 66 and find zeros.
    Put(b, 10, 14 + 44 + 8 + 6, 4);
    Put(b, 14, 44, 4);
    Put(b, 18, 2, 4);
    Put(b, 22, 1, 4);
    Put(b, 28, 8, 2);
    // The number of palette entries used, at 14 + 32. The entries themselves begin at 58, after
    // the longer header.
    Put(b, 46, 2, 4);
    std::memcpy(&b[58 + 4], &m_Ref[4 * 100], 4);
    b[72] = 1;
    b[73] = 5; // past the palette: black, nearest reference entry 0 -> 52
    const std::string in = Path("s.bmp");
    WriteBytes(in, b);
    ASSERT_EQ(ConvertBitmap(Path("s2.bmp"), in, m_Options), 1);
    const auto out = ReadBytes(Path("s2.bmp"));
    // The output is brought to the common form: a 40-byte header, 256 entries and pixels at 1078,
    // here one row of 2 pixels and 2 padding bytes.
    ASSERT_EQ(out.size(), 1078u + 4u);
    EXPECT_EQ(out[1078], 100);
    uint8_t table[256];
    uint8_t palette[1024] = {};
    // The expected value for pixel 5 comes from a table built for a zeroed palette, since entries
    // past the two stored ones are read as zero.
    BuildConvertTable(table, palette, m_Options);
    EXPECT_EQ(out[1079], table[5]);
    EXPECT_EQ(out[10] | out[11] << 8, 1078);
    EXPECT_EQ(out[14], 40);
    EXPECT_EQ(out[46] | out[47] << 8, 256);
}

TEST_F(BmpConvertTest, RefusedInputsWriteNothing)
{
    const auto whole = Fixture();
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    auto zeroWidth = Fixture();
    Put(zeroWidth, 18, 0, 4);
    auto tall = Fixture();
    // More rows than the file holds, and 4 bytes times 0x7FFFFFFF no longer fits in 32 bits
    // either.
    Put(tall, 22, 0x7FFFFFFF, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* box;
    } cases[] = {
        {"rgb.bmp", MakeBitmap(4, 3, {}, {}, 24), "%s は256色ではありません！"},
        {"rle.bmp", MakeBitmap(4, 3, {}, {}, 8, 1), "%s は256色ではありません！"},
        {"cut.bmp", cut, "%s のロードに失敗！"},
        {"zero.bmp", zeroWidth, "%s のロードに失敗！"},
        {"tall.bmp", tall, "%s のロードに失敗！"},
        {"tiny.bmp", {'B', 'M', 0, 0}, "%s のロードに失敗！"},
    };
    for (const Case& c : cases) {
        m_vBoxes.clear();
        const std::string in = Path(c.name);
        WriteBytes(in, c.bytes);
        // Written over itself, as the same-as-input switch does.
        EXPECT_EQ(ConvertBitmap(in, in, m_Options), 0) << c.name;
        EXPECT_EQ(ReadBytes(in), c.bytes) << c.name;
        char want[512];
        std::snprintf(want, sizeof want, c.box, in.c_str());
        EXPECT_EQ(m_vBoxes, std::vector<std::string>{want}) << c.name;
    }
    m_vBoxes.clear();
    EXPECT_EQ(ConvertBitmap(Path("x.bmp"), Path("missing.bmp"), m_Options), 0);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{Path("missing.bmp") + " のロードに失敗！"});
    EXPECT_FALSE(fs::exists(Path("x.bmp")));
    // Only the inputs are left in the folder: no temporary stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_strDir), fs::directory_iterator()), 6);
}

TEST_F(BmpConvertTest, UnwritableOutputKeepsTheOldFile)
{
    const std::string in = Path("a.bmp");
    WriteBytes(in, Fixture());
    EXPECT_EQ(ConvertBitmap(m_strDir + "/nowhere/a.bmp", in, m_Options), 0);
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{m_strDir + "/nowhere/a.bmp のオープンに失敗！"});
    // A read-only target is refused and stays whole.
    const std::string ro = Path("ro.bmp");
    WriteBytes(ro, {1, 2, 3});
    // Renaming over a file needs write permission on the folder alone, so the refusal has to come
    // from the target's own permissions.
    fs::permissions(ro, fs::perms::owner_read);
    m_vBoxes.clear();
    EXPECT_EQ(ConvertBitmap(ro, in, m_Options), 0);
    EXPECT_EQ(ReadBytes(ro), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(m_vBoxes.size(), 1u);
    fs::permissions(ro, fs::perms::owner_all);
}

// The dialog from the stage editor window, run by `body` while it is open.
class BmpConvertDlgTest : public BmpConvertTest {
protected:
    void SetUp() override
    {
        BmpConvertTest::SetUp();
        RegisterBmpConvertTemplate();
    }
    // Opens the stage editor window and sends the menu command. The modal runner then hands the
    // dialog to body and closes it, and the command returns. ran catches a dialog that did not
    // open, whose checks would otherwise be skipped unnoticed.
    void Run(std::function<void(cBmpConvertDlg&, HWND)> body)
    {
        OpenWindow();
        bool ran = false;
        m_Platform.SetModalRunner([&](HWND dlg) {
            // The property is read as a cDlg pointer and then cast down, so that the step from
            // base to derived class is made by the compiler.
            auto* d = static_cast<cBmpConvertDlg*>(static_cast<cDlg*>(dlg->GetProp("DLG_CLASS")));
            body(*d, dlg);
            ran = true;
            SendMessage(dlg, WM_CLOSE, 0, 0);
            return 0;
        });
        Command(ID_BMP_CONVERT);
        EXPECT_TRUE(ran);
        EXPECT_EQ(m_lpWnd->m_lpBmpConvertDlg, nullptr);
    }
    static void Click(HWND dlg, int id)
    {
        HWND item = GetDlgItem(dlg, id);
        item->Click();
    }
    static bool Enabled(HWND dlg, int id) { return GetDlgItem(dlg, id)->IsEnabled(); }
};

TEST_F(BmpConvertDlgTest, ControlsShowAndStoreTheSettings)
{
    // Under the defaults an edit is enabled when its switch makes use of it. The three clicks flip
    // the switches, so these states have to turn round.
    Run([](cBmpConvertDlg&, HWND dlg) {
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_USE_TRANS)->GetCurSel(), 1);
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_TRANS)->GetText(), "0");
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_REPLACE_LINE)->GetCurSel(), 0);
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_LINE_IN)->GetText(), "1");
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_LINE_OUT)->GetText(), "15");
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_SAME)->GetCurSel(), 0);
        EXPECT_EQ(GetDlgItem(dlg, IDC_BMPCONV_FOLDER)->GetText(), "bmp\\convert");
        EXPECT_FALSE(GetDlgItem(dlg, IDC_BMPCONV_PICTURE)->IsVisible());
        EXPECT_TRUE(Enabled(dlg, IDC_BMPCONV_TRANS));
        EXPECT_FALSE(Enabled(dlg, IDC_BMPCONV_LINE_IN));
        EXPECT_FALSE(Enabled(dlg, IDC_BMPCONV_LINE_OUT));
        EXPECT_TRUE(Enabled(dlg, IDC_BMPCONV_FOLDER));
        Click(dlg, IDC_BMPCONV_SAME);
        Click(dlg, IDC_BMPCONV_USE_TRANS);
        Click(dlg, IDC_BMPCONV_REPLACE_LINE);
        EXPECT_FALSE(Enabled(dlg, IDC_BMPCONV_FOLDER));
        EXPECT_FALSE(Enabled(dlg, IDC_BMPCONV_TRANS));
        EXPECT_TRUE(Enabled(dlg, IDC_BMPCONV_LINE_IN));
        EXPECT_TRUE(Enabled(dlg, IDC_BMPCONV_LINE_OUT));
        GetDlgItem(dlg, IDC_BMPCONV_LINE_OUT)->SetText("12");
        // The change notification is sent by hand after SetText, so that the dialog takes the new
        // number over.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(unsigned(IDC_BMPCONV_LINE_OUT), EN_UPDATE), 0);
    });
    EXPECT_EQ(EditConfig.m_bSameAsInput, 1);
    EXPECT_EQ(EditConfig.m_bUseTransColor, 0);
    EXPECT_EQ(EditConfig.m_bReplaceLineColor, 1);
    EXPECT_EQ(EditConfig.m_nLineColorOut, 12);
}

TEST_F(BmpConvertDlgTest, FileListAddsUniquePathsAndDroppedBitmaps)
{
    WriteBytes("bmp/drop/x.bmp", {0});
    WriteBytes("bmp/other/y.BMP", {0});
    WriteBytes("bmp/drop/sub/z.bmp", {0});
    const std::string root = fs::current_path().string();
    Run([&](cBmpConvertDlg& d, HWND dlg) {
        // Paths are compared with their case: a.bmp and A.bmp are two entries, while repeats of
        // either add nothing.
        d.AddPaths({"bmp\\a.bmp", "bmp\\A.bmp", "bmp\\a.bmp"}, true);
        d.AddPath("bmp\\A.bmp", true);
        // The folder gives x.bmp but not what lies in sub, and y.BMP, with its extension in
        // capitals, is not taken. Absolute paths are listed relative to the project with
        // backslashes, so x.bmp dropped twice makes one entry and a.bmp is known already.
        EXPECT_TRUE(DeliverDroppedFiles(
            dlg, {root + "/bmp/drop", root + "/bmp/other/y.BMP", root + "/bmp/drop/x.bmp", root + "/bmp/a.bmp"}));
        EXPECT_EQ(std::vector<std::string>(d.m_vPaths.begin(), d.m_vPaths.end()),
                  (std::vector<std::string>{"bmp\\a.bmp", "bmp\\A.bmp", "bmp\\drop\\x.bmp"}));
        HWND list = GetDlgItem(dlg, IDC_BMPCONV_LIST);
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetItemText(2), "bmp\\drop\\x.bmp");
        Click(dlg, IDC_BMPCONV_CLEAR);
        EXPECT_EQ(list->GetItemCount(), 0);
        // An empty list converts nothing and shows nothing.
        Click(dlg, IDC_BMPCONV_CONVERT);
        EXPECT_TRUE(m_vBoxes.empty());
    });
    // The stage editor window takes no dropped files.
    EXPECT_FALSE(DeliverDroppedFiles(Wnd(), {root + "/bmp/drop"}));
}

TEST_F(BmpConvertDlgTest, ConvertWritesEachFileIntoTheOutputFolder)
{
    WriteBytes("bmp/chara/a.bmp", Fixture());
    WriteBytes("bmp/chara/rgb.bmp", MakeBitmap(4, 3, {}, {}, 24));
    fs::create_directories("bmp/convert");
    // The dialog takes its reference from this global palette, not from m_Options, so the test's
    // colours are put here to get the fixture's known result.
    std::memcpy(ReferencePalette, m_Ref, sizeof m_Ref);
    Run([&](cBmpConvertDlg& d, HWND dlg) {
        // The file that fails comes first: its box does not stop the run, a.bmp is still
        // converted, and the closing message appears once at the end.
        d.AddPaths({"bmp\\chara\\rgb.bmp", "bmp\\chara\\a.bmp"}, true);
        Click(dlg, IDC_BMPCONV_CONVERT);
    });
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"bmp\\chara\\rgb.bmp は256色ではありません！", "変換完了"}));
    const auto b = ReadBytes("bmp/convert/a.bmp");
    ASSERT_EQ(b.size(), 1090u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1078, b.begin() + 1083), (std::vector<uint8_t>{0, 16, 31, 52, 100}));
    EXPECT_FALSE(fs::exists("bmp/convert/rgb.bmp"));
}

} // namespace
