// cBmpConvertDlg: dialog 188, which brings any number of 8-bit bitmaps onto
// the project's colour layout. Every colour becomes the nearest colour of
// the reference palette ("bmp\plt\Palette2.bmp") forced into the numbers
// the game's pictures may use, an optional transparent colour becomes 0, an
// optional line colour moves to a chosen number, and the file receives the
// reference palette with the editor's line colours and system colours.
//
// The settings are EditConfig's and persist; the file list starts empty at
// each opening. Files come from the open dialog or are dropped on the
// dialog (a folder adds the bitmaps directly inside it). UI thread only;
// the conversion runs synchronously under the wait cursor.
#pragma once

#include "editor/ui/CtrlList.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int IDD_BMP_CONVERT = 188;

enum : int {
    IDC_BMPCONV_OK = 1000,
    IDC_BMPCONV_CONVERT = 1007,
    IDC_BMPCONV_ADD = 1008,
    IDC_BMPCONV_CLEAR = 1009,
    IDC_BMPCONV_PICTURE = 1075,
    IDC_BMPCONV_LIST = 1328,
    IDC_BMPCONV_TRANS = 1329,
    IDC_BMPCONV_TRANS_SPIN = 1330,
    IDC_BMPCONV_SAME = 1331,
    IDC_BMPCONV_FOLDER = 1332,
    IDC_BMPCONV_BROWSE = 1333,
    IDC_BMPCONV_USE_TRANS = 1334,
    IDC_BMPCONV_REPLACE_LINE = 1338,
    IDC_BMPCONV_LINE_IN = 1339,
    IDC_BMPCONV_LINE_IN_SPIN = 1340,
    IDC_BMPCONV_LINE_OUT = 1341,
    IDC_BMPCONV_LINE_OUT_SPIN = 1342,
};

// What a conversion maps and writes. reference: 256 entries of blue, green,
// red, reserved; gdi: the editor's 256-entry palette, whose entries 10..15
// and 208..239 replace the reference's in the output.
struct BMPCONVERTOPTIONS {
    int bUseTransColor = 1;
    int nTransColor = 0;
    int bReplaceLineColor = 0;
    int nLineColorIn = 1;
    int nLineColorOut = 15;
    const uint8_t* lpReference = nullptr;
    const RGBQUAD* lpGdi = nullptr;
};

// The value each of the 256 input colours becomes, given the input palette
// (blue, green, red, reserved; 256 entries).
void BuildConvertTable(uint8_t table[256], const uint8_t* inputPalette, const BMPCONVERTOPTIONS& options);

// Converts input into output (stored or host paths, CP932): 1 on success;
// 0 after its error box ("のロードに失敗", "は256色ではありません",
// "のオープンに失敗") with nothing written. The output is written beside its
// target first and renamed into place, so a failed write leaves the old
// file whole.
int ConvertBitmap(const std::string& output, const std::string& input, const BMPCONVERTOPTIONS& options);

// The options from EditConfig, the reference palette and the editor's palette.
BMPCONVERTOPTIONS CurrentConvertOptions();

void RegisterBmpConvertTemplate();

class cStageEditWnd;
// Runs the dialog modally with the other windows disabled, then deletes it.
void RunBmpConvertDlg(cStageEditWnd& owner);

class cBmpConvertDlg : public cDlg {
public:
    cBmpConvertDlg(int resID, cDlg* owner, int kind, cWndManager* manager);
    intptr_t WndProc(HWND hwnd, uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnInitDialog(uintptr_t wParam, intptr_t lParam) override;
    void OnCommand(uintptr_t wParam, intptr_t lParam) override;
    void Draw() override {}
    void UpdateEnabling();

    // The file list (CP932 paths). With unique a path already listed
    // (compared case-sensitively) is skipped.
    void AddPath(const std::string& path, bool unique);
    void AddPaths(const std::vector<std::string>& paths, bool unique);
    void ClearPaths();
    bool ContainsPath(const std::string& path) const;
    // Dropped paths (host paths, CP932; WM_DROPFILES): a folder adds its "*.bmp" files
    // (not its subfolders'), a file only when its extension is "bmp".
    void AddDropped(const std::vector<std::string>& paths);
    // The "変換！！" button: every listed file converted, then the closing box.
    void Convert();
    // The output path of each listed file.
    std::vector<std::string> OutputPaths() const;

    cVector<std::string> m_vPaths;
    bool m_bBusy = false;

    cCtrlGroup<cCtrlList<std::string>, CTRL_LIST_INFO<std::string>> m_cgList;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> m_cgTrans;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> m_cgLineIn;
    cCtrlGroup<cCtrlEditVal<int>, CTRL_EDITVAL_INFO<int>> m_cgLineOut;
    cCtrlGroup<cCtrlEdit, CTRL_EDITSTR_INFO> m_cgFolder;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> m_cgUseTrans;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> m_cgReplaceLine;
    cCtrlGroup<cCtrlCheck<int>, CTRL_CHECK_INFO<int>> m_cgSame;

private:
    void AfterListChange();
    void AddFiles();
    void BrowseFolder();
};
