// The fixed surface table of the project's standard bitmaps and its
// descriptors.
#include "game/core/DDraw.h"

#include "platform/system/Text.h"

// Objects in one source file are initialised in the order of their definitions, so g_siTable has
// to stay above s_bTableReady, whose initialiser fills it. With the order reversed, a constructor
// of the table could run after the filling and wipe it.
DDSURFACEDATA g_sdTable[kSurfaceTableSize];
DDSURFACEINFO g_siTable[kSurfaceTableSize];

namespace {

// One table entry in short form. The position of a row is its surface index, so inserting or
// removing one shifts the index of every row behind it. mirrorW is 0 for a plain sheet, otherwise
// 32 for character sheets and 16 for shots. Width and height stay 0 except in the last six rows,
// which carry a fixed size.
struct sRow {
    const char* file; // UTF-8 here, CP932 in the descriptor
    int32_t colorKey, memory, ddrawOnly, optional, mirrorW, width, height;
};

// Rows 0..68; the character sheets 2..8 come in plain and mirrored pairs.
std::vector<sRow> TableRows()
{
    std::vector<sRow> rows = {
        {"bmp\\plt\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0}, {"bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0},
        {"bmp\\Block.bmp", 1, 0, 0, 0, 0, 0, 0},        {"bmp\\Block.bmp", 1, 1, 1, 0, 0, 0, 0},
        {"bmp\\Character1.bmp", 1, 0, 0, 0, 0, 0, 0},   {"bmp\\Character1.bmp", 1, 0, 0, 0, 32, 0, 0},
    };
    static const char* const kChara[] = {"bmp\\Character2.bmp", "bmp\\Character3.bmp", "bmp\\Character4.bmp",
                                         "bmp\\Character5.bmp", "bmp\\Character6.bmp", "bmp\\Character7.bmp",
                                         "bmp\\Character8.bmp"};
    // Appends 14 rows, a plain and a mirrored one for each sheet in turn. Character4 is the third
    // name, so the first call puts it at 6 + 2*2 = 10 and 11, the second at 28 and 29.
    auto characters = [&](int memory, int ddrawOnly) {
        for (const char* f : kChara) {
            rows.push_back({f, 1, memory, ddrawOnly, 1, 0, 0, 0});
            rows.push_back({f, 1, memory, ddrawOnly, 1, 32, 0, 0});
        }
    };
    characters(0, 0); // 6..19
    rows.push_back({"bmp\\Shot.bmp", 1, 0, 0, 0, 0, 0, 0});            // 20
    rows.push_back({"bmp\\Shot.bmp", 1, 0, 0, 0, 16, 0, 0});           // 21
    rows.push_back({"bmp\\Character1.bmp", 1, 1, 1, 0, 0, 0, 0});      // 22
    rows.push_back({"bmp\\Character1.bmp", 1, 1, 1, 0, 32, 0, 0});     // 23
    characters(1, 1); // 24..37
    // These 31 rows take the indices 38..68; the sized "E" rows are 63..68.
    const sRow rest[] = {
        {"bmp\\Shot.bmp", 1, 1, 1, 0, 0, 0, 0},        {"bmp\\Shot.bmp", 1, 1, 1, 0, 16, 0, 0},
        {"bmp\\Item.bmp", 1, 0, 0, 0, 0, 0, 0},        {"bmp\\Item.bmp", 1, 1, 1, 0, 0, 0, 0},
        {"bmp\\Item_Mini.bmp", 1, 0, 0, 0, 0, 0, 0},   {"bmp\\Mark.bmp", 1, 0, 0, 0, 0, 0, 0},
        {"bmp\\Mark.bmp", 1, 1, 1, 0, 0, 0, 0},        {"bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0},
        {"bmp\\StatusWindow.bmp", 0, 0, 0, 0, 0, 0, 0}, {"bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0},
        {"bmp\\GameMode.bmp", 1, 0, 0, 1, 0, 0, 0},    {"bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0},
        {"bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0},      {"bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0},
        {"bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0}, {"bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0},
        {"bmp\\WorldBack.bmp", 0, 1, 0, 1, 0, 0, 0},   {"背景その1.bmp", 0, 0, 0, 1, 0, 0, 0},
        {"背景その2.bmp", 1, 0, 0, 1, 0, 0, 0},        {"背景その3.bmp", 1, 0, 0, 1, 0, 0, 0},
        {"背景その4.bmp", 1, 0, 0, 1, 0, 0, 0},        {"背景その5.bmp", 1, 0, 0, 1, 0, 0, 0},
        {"背景その6.bmp", 1, 0, 0, 1, 0, 0, 0},        {"背景その7.bmp", 1, 0, 0, 1, 0, 0, 0},
        {"背景その8.bmp", 1, 0, 0, 1, 0, 0, 0},        {"E", 1, 1, 0, 0, 0, 256, 960},
        {"E", 1, 1, 0, 0, 0, 256, 960},                {"E", 1, 1, 0, 0, 0, 640, 480},
        {"E", 0, 1, 0, 0, 0, 640, 480},                {"E", 1, 0, 0, 0, 0, 640, 480},
        {"E", 1, 1, 1, 0, 0, 640, 480},
    };
    rows.insert(rows.end(), std::begin(rest), std::end(rest));
    return rows;
}

// Fills the descriptors before main runs, as the game expects them ready.
const bool s_bTableReady = (DDInitSurfaceInfoTable(g_siTable), true);

} // namespace

void DDInitSurfaceInfoTable(DDSURFACEINFO* lpInfo)
{
    std::vector<sRow> rows = TableRows();
    // The second bound keeps the writes inside the table should the list outgrow it. Slots behind
    // the last row are left as they were constructed.
    for (size_t i = 0; i < rows.size() && i < size_t(kSurfaceTableSize); ++i) {
        const sRow& r = rows[i];
        lpInfo[i].Set(SJ(r.file), r.colorKey, r.memory, 0, r.ddrawOnly, 0, r.optional, r.mirrorW, 0, r.width,
                      r.height);
    }
}
