// Bringing the project into the editor at start-up: the common variable
// names, the database, the system settings, the common palette, the project
// options and the world map (each from data\, else default\, else built-in
// defaults), the template stage, the editor's palettes and image sheets and
// the character bitmaps; then the stage that was open at the last
// shut-down.
//
// A file of data\ that opens but is damaged is read as far as it goes (and
// a copy kept beside it as NAME.damaged); default\ is used only for a file
// of data\ that cannot be opened, and the file of data\ is written from
// what was loaded only when it is absent, so an unreadable file is never
// written over. UI thread, before any window exists.
#pragma once

#include "common/DibSurface.h"
#include "data/EdDatabaseRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One image sheet of GraphicSheets: a file, or with the name "E" a blank
// surface of nWidth x nHeight at nBits.
struct GRAPHICSHEETFILE {
    std::string strFile;
    int nBits = 0;
    int bMask = 0;
    int nCellW = 0; // each cell of this width (and nCellH) is mirrored; 0 none
    int nCellH = 0;
    int nWidth = 0;
    int nHeight = 0;
};
// The 32 descriptors; slot 0 and 22 take the stage's and the world map's
// background image when the project loads.
extern GRAPHICSHEETFILE GraphicSheetFiles[32];

// The colour table of "bmp\plt\Palette2.bmp" (blue, green, red, reserved),
// which the bitmap conversion tool converts to.
extern uint8_t ReferencePalette[1024];

// Whether the working folder is a project LoadProject can load, decided
// before the start-up writes anything in it: it has data\ or default\, and
// the palettes and the image sheets (but the two backgrounds) are there.
// Empty when it is; else the problem (UTF-8), after the box LoadProject
// would show for a missing file. Reads nothing but folder entries.
std::string CheckProjectFolder();
// False after its own error box when the palettes, an image sheet (other than
// the two background slots) or a character bitmap cannot be loaded.
bool LoadProject();
// Opens a stage as the current stage by the rules of the open command
// (true), or leaves an empty 32 x 32 stage with no stage open (false): a
// file that cannot be read whole is refused with the reader's box and never
// becomes the stage. The undo history is allocated either way.
bool OpenLastStage(const std::string& path);
// Rebuilds the two images of every entry of the character-bitmap table
// (entry 0 has none); false after "%s の読み込みに失敗！".
bool CreateBmpCharaExc(std::vector<std::unique_ptr<cDibSurface>>& images, const cVector<cEdBmpCharaExc>& table);
