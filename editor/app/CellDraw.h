// How the editor shows a block, character or item: the record's graphic
// source picks the image sheet (GraphicSheets, BmpCharaExcSheets), the
// 32 x 32 cell is cut out of it and copied masked (the sheet's transparent
// pixels leave the surface as it was), or shrunk by nearest-neighbour
// sampling to a 16 x 16 picture in the cell's top-right quarter; the
// record's mark is laid over it.
//
// Graphic sources: 0 block sheet, 1 character sheets, 2 item sheets, 3 shot
// sheet, 4 the database's character bitmaps. Graphic index 0 draws nothing.
// Sheets hold 15 rows of 32-pixel cells per column: index n is column
// n / 15, row n % 15 (the shot sheet: 30 rows of 16 pixels).
//
// Onto 24- and 32-bit surfaces the sheets are copied from a ready-to-draw
// form made once per sheet (colours resolved, transparency as one flag per
// pixel, each row's opaque and transparent runs found): an unscaled part
// drawn onto a 32-bit surface copies its rows' opaque runs whole, testing no
// pixel. ForgetReadySheets drops those forms after the sheets were reloaded.
#pragma once

#include "common/DibSurface.h"

class cEdBlock;
class cEdChara;
class cEdItem;

// Record kinds.
constexpr int CELL_BLOCK = 0;
constexpr int CELL_CHARA = 1;
constexpr int CELL_ITEM = 2;

// Sheet slots of GraphicSheets the cells come from.
constexpr int kSheetBlock = 1;
constexpr int kSheetChara = 2; // 2 .. 17: two slots per character sheet
constexpr int kSheetItem = 18;
constexpr int kSheetItemMini = 19;
constexpr int kSheetShot = 20;
constexpr int kSheetMark = 21;
// 27 .. 31: the graphic cell chooser's sheets (blocks, characters, items,
// shots, marks), each 8 columns of 15 cells of 32 x 32 pixels.
constexpr int kSheetChooser = 27;

// chara: the character record for kind CELL_CHARA (may be null: then the
// character sources draw no picture); half non-zero: the small picture.
void DrawGraphicCell(cDibSurface* surface, int x, int y, int kind, int source, int index, int column,
                     const cEdChara* chara, int markSwitch, int markIndex, int half);
void DrawBlockGraphic(cDibSurface* surface, int x, int y, const cEdBlock& block, int half);
void DrawCharaGraphic(cDibSurface* surface, int x, int y, const cEdChara& chara, int half);
void DrawItemGraphic(cDibSurface* surface, int x, int y, const cEdItem& item, int half);
void DrawMark(cDibSurface* surface, int x, int y, int markIndex, int half);

// Masked copy of w x h pixels from (sx, sy) of src to (x, y), stretched
// from sw x sh by nearest-neighbour sampling.
void DrawSheetPart(cDibSurface* surface, int x, int y, int w, int h, const cDibSurface* src, int sx, int sy, int sw,
                   int sh);

void ForgetReadySheets();
