/*
 * Recolours 8-bit bitmap files through a 256-entry lookup table, and runs the modal dialog that
 * collects the files and settings. A conversion reads the whole input, checks its header, builds
 * the table from the input's own palette, rewrites the pixel bytes in memory and then replaces the
 * output file. The dialog's controls are bound to EditConfig fields, and Convert copies those
 * settings once before it works through the list. Chosen and dropped files end in the same list
 * after MakeRelativePath has accepted them. Methods that open a modal box take a life token first,
 * because the dialog may be destroyed while the box is up.
 */
#include "editor/app/BmpConvertDlg.h"

#include "common/DibSurface.h"
#include "common/DropFiles.h"
#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/WndManager.h"
#include "data/DataGlobals.h"
#include "data/EditConfig.h"
#include "editor/app/EditorState.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/StageEditWnd.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr int kPathBytes = 260;
constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kPaletteBytes = 1024;

// Positions are written out by hand, so a moved control needs its neighbours moved too. Each spin
// button starts where its edit ends: the transparent colour's edit covers x 78 to 112 and its spin
// begins at 112.
DLGTEMPLATE BmpConvertTemplate()
{
    using K = eCtrlKind;
    DLGTEMPLATE t;
    t.strCaption = "ビットマップ変換ツール";
    t.cx = 380;
    t.cy = 271;
    t.vItems = {
        {1880, K::Static,
         "任意のビットマップをゼンブリントカル4で利用可能なビットマップに変換します。\n"
         "（「bmp\\palette2.bmp」の色番号0と16～207の中の近似色に置き換えます）\n"
         "対応ファイルは入出力ともに256色(8bit)のビットマップのみです。（256色→256色の変換のみ）",
         7, 6, 372, 30, 0},
        {IDC_BMPCONV_LIST, K::ListBox, "", 7, 40, 280, 100, 0},
        {IDC_BMPCONV_ADD, K::Button, "リストへ追加", 292, 40, 62, 14, 0},
        {IDC_BMPCONV_CLEAR, K::Button, "リストのクリア", 292, 58, 62, 14, 0},
        {IDC_BMPCONV_PICTURE, K::Custom, "", 302, 110, 20, 20, 0},
        {1881, K::GroupBox, "入力側の（変換前の）透過色", 7, 144, 140, 46, 0},
        {IDC_BMPCONV_USE_TRANS, K::CheckBox, "透過色を使用している", 14, 156, 120, 10, 0},
        {1882, K::Static, "透過色の色番号", 14, 172, 60, 10, 0},
        {IDC_BMPCONV_TRANS, K::Edit, "", 78, 170, 34, 12, 0},
        {IDC_BMPCONV_TRANS_SPIN, K::Spin, "", 112, 170, 10, 12, 0},
        {1883, K::GroupBox, "線色の置換", 152, 144, 202, 46, 0},
        {IDC_BMPCONV_REPLACE_LINE, K::CheckBox, "線色を置換する", 159, 156, 100, 10, 0},
        {1884, K::Static, "線色の色番号", 159, 172, 49, 10, 0},
        {1885, K::Static, "入力", 209, 172, 16, 10, 0},
        {IDC_BMPCONV_LINE_IN, K::Edit, "", 226, 170, 26, 12, 0},
        {IDC_BMPCONV_LINE_IN_SPIN, K::Spin, "", 252, 170, 10, 12, 0},
        {1886, K::Static, "→", 264, 172, 8, 10, 0},
        {1887, K::Static, "出力 (10～15を推奨)", 264, 158, 86, 10, 0},
        {IDC_BMPCONV_LINE_OUT, K::Edit, "", 274, 170, 26, 12, 0},
        {IDC_BMPCONV_LINE_OUT_SPIN, K::Spin, "", 300, 170, 10, 12, 0},
        {1888, K::GroupBox, "出力先のパス", 7, 194, 347, 40, 0},
        {IDC_BMPCONV_SAME, K::CheckBox, "入力と同じ（※上書きする）", 14, 205, 140, 10, 0},
        {IDC_BMPCONV_FOLDER, K::Edit, "", 14, 217, 284, 12, 0},
        {IDC_BMPCONV_BROWSE, K::Button, "参照", 302, 216, 46, 14, 0},
        {1889, K::Static,
         "※色番号10～15がゼンブリントカル4における線色です。\n\r線色は、オプションモードでカラーが変更されても変化"
         "しません。",
         7, 240, 280, 24, 0},
        {IDC_BMPCONV_CONVERT, K::Button, "変換！！", 294, 244, 60, 20, 0},
    };
    return t;
}

uint16_t Get16(const uint8_t* b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Get32(const uint8_t* b, size_t at)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 128 or more
    // shifted by 24 would not fit the sign bit.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void Put32(uint8_t* p, uint32_t v)
{
    // Low byte first, whatever the byte order of the machine: 1078 (0x436) is stored as 36 04 00
    // 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The two failures are kept apart because ConvertLoaded shows a different message for each.
enum class eRead { Ok, LoadFailed, Not256 };

// The parts of an uncompressed 8-bit bitmap the conversion needs. The file's
// bytes are held uninitialised before they are read (a large bitmap would
// otherwise be cleared only to be overwritten), and its pixels are converted
// where they lie.
struct BMPIMAGE {
    std::unique_ptr<uint8_t[]> file;
    size_t fileBytes = 0;
    // Starts as zeros, so when the file brings fewer than 256 colours, the remaining numbers count
    // as black in the colour matching.
    uint8_t palette[kPaletteBytes] = {};
    // Offset of the first stored row from the start of file.
    size_t pixelsAt = 0;
    // Bytes from one stored row to the next, padding included, so it can exceed width.
    size_t rowBytes = 0;
    // A positive count for top-down bitmaps too, whose header gives a negative height.
    size_t rows = 0;
    int width = 0;
};

struct cFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, cFileCloser>;

// Fills img.file and img.fileBytes, and returns false if the path can't be resolved, isn't a
// regular file or can't be read in full. The file is closed again on return, which lets
// ConvertLoaded write to the same path afterwards. The allocation may throw bad_alloc, which
// ConvertBitmap catches.
bool ReadWholeFile(const std::string& path, BMPIMAGE& img)
{
    auto host = ToHostPath(path);
    if (!host)
        return false;
    // With an error code passed, a failing query comes back as false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*host, ec))
        return false;
    FilePtr in(std::fopen(host->c_str(), "rb"));
    if (!in || std::fseek(in.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(in.get());
    if (size < 0 || std::fseek(in.get(), 0, SEEK_SET) != 0)
        return false;
    img.fileBytes = static_cast<size_t>(size);
    img.file.reset(new uint8_t[img.fileBytes + 1]);
    return std::fread(img.file.get(), 1, img.fileBytes, in.get()) == img.fileBytes;
}

// Every size the header claims is checked against the file before a pixel is
// touched, so a short or lying file is refused rather than read past its end.
eRead ParseBitmap(BMPIMAGE& img)
{
    const uint8_t* b = img.file.get();
    // From here on the fixed offsets below 54 can be read without further tests; the highest one
    // used is the four bytes at 46.
    if (img.fileBytes < kFileHeader + kInfoHeader)
        return eRead::LoadFailed;
    const uint32_t infoSize = Get32(b, 14);
    // Depth and compression are tested before the remaining fields, so a 24-bit file with other
    // defects is still reported as not being 256 colours.
    if (Get16(b, 28) != 8)
        return eRead::Not256;
    if (Get32(b, 30) != 0) // compressed
        return eRead::Not256;
    if (infoSize < kInfoHeader)
        return eRead::LoadFailed;
    const int32_t w = static_cast<int32_t>(Get32(b, 18));
    const int32_t h = static_cast<int32_t>(Get32(b, 22));
    // A height of 0 would make the overflow check below divide by zero, and INT32_MIN has no
    // positive 32-bit counterpart.
    if (w <= 0 || h == 0 || h == INT32_MIN)
        return eRead::LoadFailed;
    img.width = w;
    img.rows = static_cast<size_t>(h < 0 ? -static_cast<int64_t>(h) : h);
    // Rows are padded to a multiple of four bytes. A width of 5 gives (40 + 31) / 32 * 4 = 8
    // bytes, three of them padding.
    img.rowBytes = (static_cast<size_t>(w) * 8 + 31) / 32 * 4;
    // The palette follows the info header, whose length varies, so the offset comes from the
    // header's own size field. 64-bit arithmetic keeps a huge size from wrapping round to a small
    // offset.
    const uint64_t paletteAt = kFileHeader + uint64_t(infoSize);
    uint32_t colours = Get32(b, 46);
    // A count of 0 means the full 256 colours. Larger counts are cut to 256 because img.palette
    // has room for no more.
    if (colours == 0 || colours > 256)
        colours = 256;
    if (paletteAt + uint64_t(colours) * 4 > img.fileBytes)
        return eRead::LoadFailed;
    std::memcpy(img.palette, b + paletteAt, size_t(colours) * 4);
    img.pixelsAt = Get32(b, 10);
    const uint64_t pixelBytes = uint64_t(img.rowBytes) * img.rows;
    // The division undoes the multiplication and so exposes a product that overflowed; only then
    // can the sum be compared with the file size.
    if (pixelBytes / img.rows != img.rowBytes || uint64_t(img.pixelsAt) + pixelBytes > img.fileBytes)
        return eRead::LoadFailed;
    return eRead::Ok;
}

// Writes the pieces, one after the other, to a temporary beside the target
// and renames it into place; the target stays as it was unless every byte
// was written.
bool WriteReplacing(const std::string& path, std::initializer_list<std::pair<const uint8_t*, size_t>> parts)
{
    auto host = ToHostPath(path);
    if (!host)
        return false;
    // The data goes to a temporary file, so opening that one says nothing about the target; a
    // read-only target or a folder has to be refused here.
    const eHostTarget target = HostWriteTarget(*host);
    if (target == eHostTarget::ReadOnly || target == eHostTarget::Folder)
        return false;
    // Being in the target's own folder, the temporary can be moved by a plain rename, without
    // copying between volumes.
    const std::string temp = TempNameBeside(*host);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    // Unbuffered: the pieces are large and go to the file as they are.
    std::setvbuf(f, nullptr, _IONBF, 0);
    bool ok = true;
    // Once a piece fails, ok stays false and the later pieces are no longer written.
    for (const auto& [data, size] : parts)
        ok = ok && std::fwrite(data, 1, size, f) == size;
    // The call stands left of && so that it runs after a failed write too. The same order below
    // makes sure the file is closed in every case, and an error that shows up only on closing
    // still counts.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temp, *host, ec);
    if (!ok || ec) {
        // Either the writing or the rename failed, so the temporary is removed. This reuses ec,
        // whose earlier value is no longer needed.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Returns 1 when the output has been replaced, otherwise 0 after an error box. The input is
// completely in memory before the output is touched, which is what makes output and input the same
// path workable.
int ConvertLoaded(const std::string& output, const std::string& input, const BMPCONVERTOPTIONS& options)
{
    BMPIMAGE img;
    if (!ReadWholeFile(input, img)) {
        ErrorBoxF("%s のロードに失敗！", U8(input).c_str());
        return 0;
    }
    switch (ParseBitmap(img)) {
    case eRead::LoadFailed: ErrorBoxF("%s のロードに失敗！", U8(input).c_str()); return 0;
    case eRead::Not256: ErrorBoxF("%s は256色ではありません！", U8(input).c_str()); return 0;
    case eRead::Ok: break;
    }

    uint8_t table[256];
    // Worked out once per file, since it depends on the input's palette; after that each pixel
    // costs a single lookup.
    BuildConvertTable(table, img.palette, options);

    for (int i = 208; i <= 239; ++i) {
        const RGBQUAD& c = options.lpGdi[i];
        ECLogF("m_Pal[%d] = (%d,%d,%d)", i, c.rgbRed, c.rgbGreen, c.rgbBlue);
    }

    // The written file: the input's headers (the sizes set to what is
    // written), the reference palette, then the pixel rows.
    const size_t pixelBytes = img.rowBytes * img.rows;
    // Only the first 40 bytes of the info header are carried over. A longer one is cut, so its
    // size field is set to 40 below and the palette begins at offset 54.
    const size_t headerBytes = kFileHeader + kInfoHeader;
    uint8_t head[kFileHeader + kInfoHeader + kPaletteBytes];
    std::memcpy(head, img.file.get(), headerBytes);
    // The head is 14 + 40 + 1024 = 1078 bytes, which is also where the pixels start. A bitmap of 5
    // x 3 has 3 rows of 8 bytes, making a file of 1078 + 24 = 1102.
    Put32(&head[2], static_cast<uint32_t>(sizeof head + pixelBytes));
    Put32(&head[10], static_cast<uint32_t>(sizeof head));
    Put32(&head[14], static_cast<uint32_t>(kInfoHeader));
    // Both 0 and 256 already describe the full palette written here. A smaller count, such as 16,
    // would hide the entries that the converted pixels refer to.
    const uint32_t used = Get32(img.file.get(), 46);
    if (used != 0 && used != 256)
        Put32(&head[46], 256);

    uint8_t* palette = &head[headerBytes];
    // The reference goes in first, because the two loops below then overwrite entries 10 to 15 and
    // 208 to 239.
    std::memcpy(palette, options.lpReference, kPaletteBytes);
    auto fromGdi = [&](int i) {
        const RGBQUAD& c = options.lpGdi[i];
        palette[4 * i] = c.rgbBlue;
        palette[4 * i + 1] = c.rgbGreen;
        palette[4 * i + 2] = c.rgbRed;
        palette[4 * i + 3] = c.rgbReserved;
    };
    for (int i = 10; i <= 15; ++i)
        fromGdi(i);
    for (int i = 208; i <= 239; ++i)
        fromGdi(i);

    // Rows as stored (bottom-up or top-down alike), converted in place; the
    // padding is kept.
    uint8_t* pixels = img.file.get() + img.pixelsAt;
    const size_t w = static_cast<size_t>(img.width);
    for (size_t y = 0; y < img.rows; ++y) {
        uint8_t* row = pixels + y * img.rowBytes;
        for (size_t x = 0; x < w; ++x)
            row[x] = table[row[x]];
    }

    if (!WriteReplacing(output, {{head, sizeof head}, {pixels, pixelBytes}})) {
        ErrorBoxF("%s のオープンに失敗！", U8(output).c_str());
        return 0;
    }
    return 1;
}

// Supplies the list box with a row's text, which is the stored path unchanged.
void PathListText(std::string& text, int, std::string* path)
{
    text = *path;
}

} // namespace

// Fills the table for each input number in a fixed order: transparent colour, line colour, then
// nearest reference colour. Both palettes must hold 256 entries of four bytes. The nearest match
// compares squared distances in red, green and blue, at most 3 * 255 * 255 = 195075, so an int is
// wide enough.
void BuildConvertTable(uint8_t table[256], const uint8_t* in, const BMPCONVERTOPTIONS& o)
{
    for (int v = 0; v < 256; ++v) {
        // Tested first, so a number given both as transparent and as line colour becomes 0.
        if (o.bUseTransColor && v == o.nTransColor) {
            table[v] = 0;
            continue;
        }
        // The chosen output number skips the folding at the end of the loop, so a line colour can
        // land on 10 to 15, which the nearest match can't produce.
        if (o.bReplaceLineColor && v == o.nLineColorIn) {
            table[v] = static_cast<uint8_t>(o.nLineColorOut);
            continue;
        }
        const int b = in[4 * v], g = in[4 * v + 1], r = in[4 * v + 2];
        int best = 0;
        int bestDist = INT32_MAX;
        for (int n = 0; n < 256; ++n) {
            const int db = o.lpReference[4 * n] - b;
            const int dg = o.lpReference[4 * n + 1] - g;
            const int dr = o.lpReference[4 * n + 2] - r;
            const int d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest number when several reference colours are
            // equally near.
            if (d < bestDist) {
                bestDist = d;
                best = n;
            }
        }
        // Numbers outside 16 to 207 are not allowed as a match and are folded onto fixed ones
        // inside that range. A nearest colour of 12 or 210 gives 16, 0 gives 52 and 255 gives 31,
        // while 100 stays 100. A matched colour therefore can't turn into 0, the number used for
        // transparency.
        if ((best >= 1 && best <= 15) || (best >= 208 && best <= 254))
            best = 16;
        else if (best == 0)
            best = 52;
        else if (best == 255)
            best = 31;
        table[v] = static_cast<uint8_t>(best);
    }
}

// Running out of memory for a large bitmap is reported and counts as a failure of this one file,
// so a caller working through a list can go on with the next.
int ConvertBitmap(const std::string& output, const std::string& input, const BMPCONVERTOPTIONS& options)
{
    try {
        return ConvertLoaded(output, input, options);
    } catch (const std::bad_alloc&) {
        WndManager.ReportOutOfMemory();
        return 0;
    }
}

// The numbers and switches are copied, while the two palettes are only pointed to and must outlive
// the returned options.
BMPCONVERTOPTIONS CurrentConvertOptions()
{
    BMPCONVERTOPTIONS o;
    o.bUseTransColor = EditConfig.m_bUseTransColor;
    o.nTransColor = EditConfig.m_nTransColor;
    o.bReplaceLineColor = EditConfig.m_bReplaceLineColor;
    o.nLineColorIn = EditConfig.m_nLineColorIn;
    o.nLineColorOut = EditConfig.m_nLineColorOut;
    o.lpReference = ReferencePalette;
    o.lpGdi = GetGdiPalette();
    return o;
}

void RegisterBmpConvertTemplate()
{
    RegisterDialogTemplate(IDD_BMP_CONVERT, BmpConvertTemplate);
}

// Binds each control to its storage by address: the list to m_vPaths, the others to EditConfig
// fields. What StoreControls writes therefore lands directly in the settings that
// CurrentConvertOptions and OutputPaths read. OnInitDialog attaches the controls to the window
// later.
cBmpConvertDlg::cBmpConvertDlg(int resID, cDlg* owner, int kind, cWndManager* manager)
{
    SetLayout({.nMinW = 100, .nMinH = 60, .nMaxW = 800, .nMaxH = 600, .dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    Init(resID, owner, kind, manager);
    m_lpOwnerWnd = owner;
    m_bCentre = 1;
    m_strName = "bmp-convert";
    m_cgList.m_Info.Set(IDC_BMPCONV_LIST, nullptr, &m_vPaths, nullptr, 0, PathListText, 0, 0, INT32_MAX, 0, 0, 1);
    m_cgTrans.m_Info.Set(IDC_BMPCONV_TRANS, &EditConfig.m_nTransColor, 0, 255, IDC_BMPCONV_TRANS_SPIN, 1);
    m_cgLineIn.m_Info.Set(IDC_BMPCONV_LINE_IN, &EditConfig.m_nLineColorIn, 0, 255, IDC_BMPCONV_LINE_IN_SPIN, 1);
    m_cgLineOut.m_Info.Set(IDC_BMPCONV_LINE_OUT, &EditConfig.m_nLineColorOut, 0, 255, IDC_BMPCONV_LINE_OUT_SPIN, 1);
    m_cgFolder.m_Info.Set(IDC_BMPCONV_FOLDER, &EditConfig.m_strOutputFolder, kPathBytes, 0);
    m_cgUseTrans.m_Info.Set(IDC_BMPCONV_USE_TRANS, &EditConfig.m_bUseTransColor);
    m_cgReplaceLine.m_Info.Set(IDC_BMPCONV_REPLACE_LINE, &EditConfig.m_bReplaceLineColor);
    m_cgSame.m_Info.Set(IDC_BMPCONV_SAME, &EditConfig.m_bSameAsInput);
}

intptr_t cBmpConvertDlg::WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = BaseProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    if (msg == WM_DROPFILES) {
        auto drop = reinterpret_cast<HDROP>(wParam);
        // The names have to be fetched before DragFinish, which frees the drop handle.
        AddDropped(DragQueryFiles(drop));
        DragFinish(drop);
    }
    return result;
}

// The order matters: the controls are attached, then loaded with their values, and UpdateEnabling
// then reads the loaded check boxes. m_bInitialized is set last, so notifications raised during
// loading don't make OnCommand store half-loaded controls.
void cBmpConvertDlg::OnInitDialog(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, IDC_BMPCONV_PICTURE))
        picture->Show(false);
    AddCtrl(this, m_cgList);
    AddCtrl(this, m_cgTrans);
    AddCtrl(this, m_cgLineIn);
    AddCtrl(this, m_cgLineOut);
    AddCtrl(this, m_cgFolder);
    AddCtrl(this, m_cgUseTrans);
    AddCtrl(this, m_cgReplaceLine);
    AddCtrl(this, m_cgSame);
    DragAcceptFiles(m_hWnd, true);
    LoadControls();
    UpdateEnabling();
    m_bInitialized = 1;
}

// Goes by the check boxes on screen rather than by EditConfig, so it must run after the controls
// have been loaded.
void cBmpConvertDlg::UpdateEnabling()
{
    EnableCtrl(this, IDC_BMPCONV_TRANS, m_cgUseTrans.m_Ctrl.GetCheck() != 0);
    const bool line = m_cgReplaceLine.m_Ctrl.GetCheck() != 0;
    EnableCtrl(this, IDC_BMPCONV_LINE_IN, line);
    EnableCtrl(this, IDC_BMPCONV_LINE_OUT, line);
    EnableCtrl(this, IDC_BMPCONV_FOLDER, m_cgSame.m_Ctrl.GetCheck() == 0);
}

bool cBmpConvertDlg::ContainsPath(const std::string& path) const
{
    for (const std::string& p : m_vPaths)
        if (p == path)
            return true;
    return false;
}

// Has to follow each change to m_vPaths, since the list box shows that vector. Without a live
// window there is nothing to refresh, and the paths can still be changed.
void cBmpConvertDlg::AfterListChange()
{
    cCtrlList<std::string>& list = m_cgList.m_Ctrl;
    if (!cNativeWnd::IsLiveWnd(list.m_hWnd))
        return;
    list.OnSelChange();
    list.UpdateItems();
    list.Redraw();
}

void cBmpConvertDlg::AddPath(const std::string& path, bool unique)
{
    if (!unique || !ContainsPath(path))
        m_vPaths.push_back(path);
    AfterListChange();
}

// Refreshes the list once for the whole batch. Each path is checked against those just added as
// well, so duplicates within paths are dropped too when unique is set.
void cBmpConvertDlg::AddPaths(const std::vector<std::string>& paths, bool unique)
{
    for (const std::string& p : paths)
        if (!unique || !ContainsPath(p))
            m_vPaths.push_back(p);
    AfterListChange();
}

void cBmpConvertDlg::ClearPaths()
{
    m_vPaths.clear();
    AfterListChange();
}

void cBmpConvertDlg::AddDropped(const std::vector<std::string>& dropped)
{
    // Taken by value because MakeRelativePath rewrites the path; one that it refuses is skipped.
    for (std::string path : dropped) {
        if (!MakeRelativePath(path))
            continue;
        auto host = ToHostPath(path);
        std::error_code ec;
        // The folder test comes before the extension test, so a folder whose name ends in ".bmp"
        // is searched rather than listed.
        if (host && std::filesystem::is_directory(*host, ec)) {
            std::vector<std::string> files;
            EnumFiles(files, path, "bmp");
            AddPaths(files, true);
        } else if (HasExtension(path, "bmp")) {
            AddPath(path, true);
        }
    }
}

// Gives one output per listed file in the same order, because Convert pairs the two by index. With
// the folder "out", "bmp\a.bmp" becomes "out\a.bmp".
std::vector<std::string> cBmpConvertDlg::OutputPaths() const
{
    std::vector<std::string> out;
    for (const std::string& in : m_vPaths) {
        if (EditConfig.m_bSameAsInput) {
            out.push_back(in);
            continue;
        }
        std::string name = in;
        StripDirectory(name);
        out.push_back(EditConfig.m_strOutputFolder + "\\" + name);
    }
    return out;
}

void cBmpConvertDlg::Convert()
{
    // The closing box handles messages while it is open, so a second click could otherwise start
    // another run inside this one.
    if (m_bBusy)
        return;
    m_bBusy = true;
    if (!m_vPaths.empty()) {
        const std::vector<std::string> outputs = OutputPaths();
        const BMPCONVERTOPTIONS options = CurrentConvertOptions();
        SetWaitCursor();
        // The result is not looked at: a file that fails has shown its own box, and the loop goes
        // on to the next.
        for (size_t k = 0; k < outputs.size(); ++k)
            ConvertBitmap(outputs[k], m_vPaths[static_cast<long long>(k)], options);
        SetArrowCursor();
        const std::weak_ptr<const bool> life = LifeToken();
        SysMessageBox("変換完了", "変換完了！", MB_OK);
        // If the dialog was destroyed while the box was open, m_bBusy no longer exists and must
        // not be written.
        if (life.expired())
            return;
    }
    m_bBusy = false;
}

void cBmpConvertDlg::AddFiles()
{
    const std::string title = SJ("bmpの選択");
    // The filter is a pair of zero-terminated strings closed by one more zero. The embedded zeros
    // are appended as characters, and size() + 1 in the call counts the string's own terminator as
    // the closing one.
    const std::string filter = std::string("BitmapFile ( *.bmp )") + '\0' + "*.bmp" + '\0';
    std::string first;
    std::vector<std::string> chosen;
    const std::weak_ptr<const bool> life = LifeToken();
    if (!OpenFileDialog(m_hWnd, first, "bmp\\", title.c_str(), filter.c_str(), filter.size() + 1, "bmp", 1,
                        &chosen) ||
        life.expired())
        return;
    std::vector<std::string> paths;
    for (std::string p : chosen)
        if (MakeRelativePath(p))
            paths.push_back(p);
    AddPaths(paths, true);
}

void cBmpConvertDlg::BrowseFolder()
{
    const std::string title = SJ("出力先のパス指定");
    std::string folder;
    const std::weak_ptr<const bool> life = LifeToken();
    if (!SelectFolderDialog(m_hWnd, folder, "bmp\\convert\\", title.c_str()) || life.expired())
        return;
    if (!MakeRelativePath(folder))
        return;
    // SetString changes the edit control, and Store then carries its text into
    // EditConfig.m_strOutputFolder.
    m_cgFolder.m_Ctrl.SetString(folder);
    m_cgFolder.m_Ctrl.Store();
}

void cBmpConvertDlg::OnCommand(uintptr_t wParam, intptr_t lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_BMPCONV_ADD:
        if (code == BN_CLICKED)
            AddFiles();
        break;
    case IDC_BMPCONV_CLEAR: ClearPaths(); break;
    case IDC_BMPCONV_BROWSE:
        if (code == BN_CLICKED)
            BrowseFolder();
        break;
    case IDC_BMPCONV_OK: End(IDOK); return;
    case IDC_BMPCONV_CONVERT:
        if (code == BN_CLICKED)
            Convert();
        break;
    default: break;
    }
    // Any control bound to a setting ends up here after a change, so all settings are stored and
    // the dependent fields are enabled or disabled to match.
    if (m_bInitialized && GetChangedControl(wParam)) {
        StoreControls();
        UpdateEnabling();
    }
}

void RunBmpConvertDlg(cStageEditWnd& owner)
{
    owner.m_lpBmpConvertDlg = new (std::nothrow) cBmpConvertDlg(IDD_BMP_CONVERT, &owner, 0, owner.m_lpWndManager);
    if (!owner.m_lpBmpConvertDlg) {
        WndManager.ReportOutOfMemory();
        return;
    }
    // The token belongs to the owner: if the stage window goes away during the modal loop, its
    // m_lpBmpConvertDlg member must not be read any more.
    const std::weak_ptr<const bool> life = owner.LifeToken();
    owner.m_lpBmpConvertDlg->DoModal(DLG_DISABLE_OTHERS);
    if (!life.expired())
        SafeDelete(owner.m_lpBmpConvertDlg);
}
