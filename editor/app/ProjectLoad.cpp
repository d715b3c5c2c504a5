#include "editor/app/ProjectLoad.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/DataGlobals.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "data/PathTable.h"
#include "data/StageLoad.h"
#include "data/StageServices.h"
#include "editor/app/CellDraw.h"
#include "editor/app/SettingsFiles.h"
#include "editor/app/StageDoc.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kPalettePath = "bmp\\plt\\Palette.bmp";
constexpr const char* kReferencePalettePath = "bmp\\plt\\Palette2.bmp";
constexpr int kSlotStageBack = 0;
constexpr int kSlotBlock = 1;
constexpr int kSlotItem = 18;
constexpr int kSlotShot = 20;
constexpr int kSlotMark = 21;
constexpr int kSlotWorldBack = 22;
constexpr int kSlotChooserBlock = kSheetChooser;

// Does not follow a symbolic link, so a link whose target is gone still counts as an entry, and so
// does a folder. LoadProjectFile relies on this: a name that is taken in any form is not absent,
// and nothing is saved to it.
bool EntryExists(const std::string& stored)
{
    auto host = ResolveStoredPath(stored);
    std::error_code ec;
    return host && std::filesystem::exists(std::filesystem::symlink_status(*host, ec));
}

// Follows links and wants a regular file, so a folder bearing the name does not pass. The error
// code form gives false instead of throwing.
bool IsStoredFile(const std::string& stored)
{
    auto host = ResolveStoredPath(stored);
    std::error_code ec;
    return host && std::filesystem::is_regular_file(*host, ec);
}

// One project file: data\ first, default\ only when data\ cannot be opened,
// else the built-in defaults; the data\ file is written when it is absent.
template <class Load, class Defaults, class Save>
void LoadProjectFile(int dataIndex, Load load, Defaults defaults, Save save)
{
    const std::string dataPath = ProjectPath(dataIndex);
    const std::string defaultPath = ProjectPath(dataIndex + 1);
    bool fromData = load(dataPath);
    // A damaged or newer file keeps its bytes before any save writes over it.
    if (fromData)
        KeepCopyOfLastLoad(dataPath);
    const bool absent = !fromData && !EntryExists(dataPath);
    if (!fromData && !absent)
        ReportLog("%s を読み込めません (ファイルは書き換えません)", U8(dataPath).c_str());
    if (!fromData && !load(defaultPath))
        defaults();
    if (absent && !save(dataPath))
        ReportLog("%s の保存に失敗しました", U8(dataPath).c_str());
}

// Fits a record with LoadFile, SaveFile and Init to LoadProjectFile. Without initOnFailure the
// record stays as the failed loads left it; PrjOption and WorldMap are read that way.
template <class T>
void LoadRecordFile(T& record, int dataIndex, bool initOnFailure)
{
    LoadProjectFile(
        dataIndex, [&](const std::string& p) { return record.LoadFile(p) != 0; },
        [&] {
            if (initOnFailure)
                record.Init();
        },
        [&](const std::string& p) { return record.SaveFile(p) != 0; });
}

// The template stage of default\stg4 goes to data\stg4 when data\stg4 holds
// no version of it; an existing file is never replaced.
void CopyTemplateStage()
{
    std::string found;
    if (GetNewestFileName(found, ProjectPath(kPathDefaultStage), FileExt[kExtStage]))
        return;
    if (!GetNewestFileName(found, ProjectPath(kPathDefaultStageDefault), FileExt[kExtStage]))
        return;
    // The size is unsigned: with fewer than three characters, found.size() - 3 below would wrap
    // round and substr would throw.
    if (found.size() < 3)
        return;
    std::string target = ProjectPath(kPathDefaultStage);
    // Cuts the target at its last dot, then adds the stage extension, an underscore and the last
    // three characters of the found name, so the copy keeps its version: a source ending in 012
    // gives a target ending in _012.
    target = target.substr(0, target.rfind('.')) + "." + FileExt[kExtStage] + "_" + found.substr(found.size() - 3);
    auto from = ResolveStoredPath(found);
    auto to = ToHostPath(target);
    if (!from || !to)
        return;
    std::error_code ec;
    // With skip_existing a target that is already there is left alone and sets no error, so the
    // log below speaks only of real failures.
    std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::skip_existing, ec);
    if (ec)
        ReportLog("%s のコピーに失敗しました (%s)", U8(target).c_str(), ec.message().c_str());
}

// Packs blue into the low byte, green into the next and red into the third: red 1, green 2, blue 3
// give 0x010203. A COLORREF has red lowest, so the two must not be mixed.
uint32_t QuadColour(const RGBQUAD& q)
{
    return uint32_t(q.rgbBlue) | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbRed) << 16);
}

bool LoadPalettes()
{
    if (!LoadGdiPalette(kPalettePath)) {
        ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", kPalettePath);
        return false;
    }
    const RGBQUAD* pal = GetGdiPalette();
    SetTransColor(QuadColour(pal[0]));
    SetMaskColor(pal[15].rgbBlue, pal[15].rgbGreen, pal[15].rgbRed);
    if (!ReadBmpColorTable(ReferencePalette, kReferencePalettePath)) {
        // The frame window does not exist yet: the start-up ends the editor.
        ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", kReferencePalettePath);
        return false;
    }
    // Bytes 0, 1 and 2 land where QuadColour puts red, green and blue. SystemData must be loaded
    // by now, or this would use its earlier contents.
    const uint8_t* rgb = SystemData.m_TransColor;
    SetTransColorRGB(uint32_t(rgb[2]) | (uint32_t(rgb[1]) << 8) | (uint32_t(rgb[0]) << 16));
    return true;
}

bool LoadSheets()
{
    for (int slot = 0; slot < kGraphicSheetCount; ++slot) {
        GRAPHICSHEETFILE& d = GraphicSheetFiles[slot];
        cDibSurface& sheet = GraphicSheets[size_t(slot)];
        const bool background = slot == kSlotStageBack || slot == kSlotWorldBack;
        if (background) {
            std::string path;
            // The table's own names for the two backgrounds are not loaded by this loop: the first
            // back layer of Stage or the world map's image replaces them, and when that name is
            // empty the sheet is released.
            if (slot == kSlotStageBack && !Stage.m_BackLayer.empty())
                path = Stage.m_BackLayer[0].m_strFile;
            else if (slot == kSlotWorldBack)
                path = WorldMap.m_strBackImage;
            if (path.empty()) {
                sheet.Release();
                continue;
            }
            d.strFile = path;
        }
        LOADBMPPARAM p;
        p.strPath = d.strFile;
        p.nBits = d.nBits;
        p.bMask = d.bMask;
        p.nCellW = d.nCellW;
        p.nCellH = d.nCellH;
        p.nWidth = d.nWidth;
        p.nHeight = d.nHeight;
        // The sheet's own load has told the user which file it could not read.
        if (!sheet.LoadBmpEx(p) && !background)
            return false;
    }
    return true;
}

// The graphic cell chooser's sheets, 32-pixel cells fifteen to a column.
void BuildChooserSheets()
{
    std::array<cDibSurface, kGraphicSheetCount>& s = GraphicSheets;
    // Cleared first because the copies below need not cover a whole sheet, and one with an empty
    // source is skipped.
    for (int slot = kSlotChooserBlock; slot < kGraphicSheetCount; ++slot)
        s[size_t(slot)].Clear(0);
    auto copy = [&](int to, int x, int y, int w, int h, int from, int sx, int sy) {
        const cDibSurface& src = s[size_t(from)];
        if (!src.IsEmpty())
            s[size_t(to)].Blt(x, y, w, h, &src, sx, sy, 0);
    };
    const cDibSurface& block = s[kSlotBlock];
    copy(kSlotChooserBlock, 0, 0, block.Width(), block.Height(), kSlotBlock, 0, 0);
    for (int j = 0; j < 8; ++j) {
        // Characters use slots 2 to 17 in pairs, the plain sheet before the one with mirrored
        // cells, so this picks the plain ones: j = 3 copies the left 32 pixels of slot 8
        // (Character4) to x = 96.
        const int chara = 2 + 2 * j;
        copy(kSlotChooserBlock + 1, 32 * j, 0, 32, s[size_t(chara)].Height(), chara, 0, 0);
        // Items are taken from every second 32-pixel column: j = 3 reads at x = 192 and writes at
        // x = 96.
        copy(kSlotChooserBlock + 2, 32 * j, 0, 32, s[kSlotItem].Height(), kSlotItem, 64 * j, 0);
    }
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k)
            copy(kSlotChooserBlock + 3, 32 * (k / 15) + 64 * j + 8, 32 * (k % 15) + 8, 16, 16, kSlotShot, 32 * j,
                 16 * k);
    const cDibSurface& mark = s[kSlotMark];
    copy(kSlotChooserBlock + 4, 0, 0, mark.Width(), mark.Height(), kSlotMark, 0, 0);
}

} // namespace

// The order is bound to the kSlot constants and to the slot arithmetic in BuildChooserSheets, so
// an entry cannot move alone. Each character file appears twice, the second time with 32-pixel
// cells to mirror. The blank sheets are 480 high, which is fifteen 32-pixel cells.
GRAPHICSHEETFILE GraphicSheetFiles[32] = {
    {"bmp\\Back.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\Block.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\Character1.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character1.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character2.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character2.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character3.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character3.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character4.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character4.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character5.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character5.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character6.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character6.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character7.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character7.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Character8.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Character8.bmp", 0, 1, 32, 0, 0, 0},
    {"bmp\\Item.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Item_Mini.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Shot.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Mark.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\WorldBack.bmp", 0, 0, 0, 0, 0, 0},
    {"bmp\\WorldMapChip.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\WorldEvent.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Symbol.bmp", 0, 1, 0, 0, 0, 0},
    {"bmp\\Accessory.bmp", 0, 1, 0, 0, 0, 0},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
    {"E", 8, 1, 0, 0, 256, 480},
};

uint8_t ReferencePalette[1024];

std::string CheckProjectFolder()
{
    const std::string data = ProjectPath(kPathData), defaults = ProjectPath(kPathDefault);
    auto isFolder = [](const std::string& stored) {
        auto host = ResolveStoredPath(stored);
        std::error_code ec;
        return host && std::filesystem::is_directory(*host, ec);
    };
    if (!isFolder(data) && !isFolder(defaults))
        return "プロジェクトのフォルダではありません (「data」フォルダも「default」フォルダもありません)";
    for (const char* palette : {kPalettePath, kReferencePalettePath})
        if (!IsStoredFile(palette)) {
            ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", palette);
            return FormatText("%s が見つかりません", palette);
        }
    // Character bitmaps named by the database are not looked at here, so LoadProject can still
    // fail on one after this check passes.
    for (int slot = 0; slot < kGraphicSheetCount; ++slot) {
        const std::string& file = GraphicSheetFiles[slot].strFile;
        // The two backgrounds are optional, and "E" is a blank sheet.
        if (slot == kSlotStageBack || slot == kSlotWorldBack || file == "E" || IsStoredFile(file))
            continue;
        ErrorBoxF("%s が読み込めません！", U8(file).c_str());
        return FormatText("%s が見つかりません", U8(file).c_str());
    }
    return {};
}

bool LoadProject()
{
    LoadProjectFile(
        kPathGValInfo, [](const std::string& p) { return LoadTableFile(GValInfo, p) != 0; },
        [] {
            // Grows the list to 256 entries but does not cut a longer one.
            if (GValInfo.size() < 256)
                GValInfo.resize(256);
        },
        [](const std::string& p) { return SaveTableFile(GValInfo, p) != 0; });
    // Taken straight after the load, whichever source supplied the names, so a later save compares
    // against this state.
    RememberSettings(eSettingsFile::GValInfo);
    Database.LoadAll();
    LoadRecordFile(SystemData, kPathSystem, true);
    LoadRecordFile(CommonPalette, kPathCommonPalette, true);
    LoadRecordFile(PrjOption, kPathPrjOption, false);
    RememberSettings(eSettingsFile::PrjOption);
    LoadRecordFile(WorldMap, kPathWorldMap, false);
    CopyTemplateStage();
    if (!LoadPalettes() || !LoadSheets())
        return false;
    BuildChooserSheets();
    if (!CreateBmpCharaExc(BmpCharaExcSheets, Database.m_BmpCharaExc))
        return false;
    StageDoc.m_bStageOpen = 0;
    StageDoc.m_strPath.clear();
    return true;
}

bool CreateBmpCharaExc(std::vector<std::unique_ptr<cDibSurface>>& images, const cVector<cEdBmpCharaExc>& table)
{
    images.clear();
    images.resize(table.size() * 2);
    // Entry i owns images 2 * i (plain) and 2 * i + 1 (mirrored): entry 3 has 6 and 7. The slots
    // of entry 0 and of entries without a path stay null, so a user of the vector must test the
    // pointer.
    for (size_t i = 1; i < table.size(); ++i) {
        const cEdBmpCharaExc& e = table[i];
        if (e.m_strPath.empty())
            continue;
        // A giant entry is mirrored in cells of its own width: size 2 gives 64 pixels.
        const int cellW = e.m_bGiant ? 32 * e.m_nGiantSize : 32;
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            auto image = std::make_unique<cDibSurface>();
            LOADBMPPARAM p;
            p.strPath = e.m_strPath;
            p.bMask = 1;
            p.nCellW = mirrored ? cellW : 0;
            if (!image->LoadBmpEx(p)) {
                ErrorBoxF("%s の読み込みに失敗！", U8(e.m_strPath).c_str());
                // Images made before the failure stay in the vector; the remaining slots are null.
                return false;
            }
            images[2 * i + size_t(mirrored)] = std::move(image);
        }
    }
    return true;
}

bool OpenLastStage(const std::string& path)
{
    // The same rules as the open command: the damaged-file check, a file
    // read only in part refused with the reader's box (Stage keeps nothing
    // of it), a stage that only lost cells outside its grid opened with its
    // .damaged copy kept first. The configuration names the stage: one
    // outside the project is not there, so no save writes over it.
    bool opened = false;
    if (!path.empty()) {
        if (ResolveProjectPath(path))
            opened = LoadStageFile(path, 0, nullptr) == 1;
        else
            ReportStageReadFailure(path);
    }
    if (opened) {
        StageDoc.m_bStageOpen = 1;
        StageDoc.m_strPath = path;
    } else {
        // No stage named: the stage defaults stay; one that cannot be
        // opened leaves an empty 32 x 32 stage.
        if (!path.empty()) {
            Stage.Init();
            Stage.SetSize(32, 32, false, false);
        }
        StageDoc.m_bStageOpen = 0;
        StageDoc.m_strPath.clear();
    }
    // Must follow the choice above, because the undo history is sized from the pitch and height of
    // the stage that is now current.
    StageDoc.AllocUndo(Stage.m_nUndoNum, Stage.m_nPitch, Stage.m_nHeight);
    return opened;
}
