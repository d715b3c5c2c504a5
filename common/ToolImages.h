// The standard toolbar images: small icons (16 x 15 pixels each, side by
// side in one 24-bit strip) drawn here, for the buttons every editor window
// shares. The background colour (192, 192, 192) shows as the button face.
// Also the programs' window icons, drawn the same way.
#pragma once

#include "common/BmpFile.h"

#include <cstdint>
#include <vector>

// Image indices in the standard strip.
constexpr int STD_CUT = 0;
constexpr int STD_COPY = 1;
constexpr int STD_PASTE = 2;
constexpr int STD_UNDO = 3;
constexpr int STD_REDOW = 4;
constexpr int STD_DELETE = 5;
constexpr int STD_FILENEW = 6;
constexpr int STD_FILEOPEN = 7;
constexpr int STD_FILESAVE = 8;
constexpr int STD_PRINTPRE = 9;
constexpr int STD_PROPERTIES = 10;
constexpr int STD_HELP = 11;
constexpr int STD_FIND = 12;
constexpr int STD_REPLACE = 13;
constexpr int STD_PRINT = 14;
constexpr int STD_IMAGE_COUNT = 15;

constexpr int kToolImageW = 16; // pixels
constexpr int kToolImageH = 15;

// The strip, made once.
const cBmpImage& StandardToolImages();

// The programs' window icons: the game's window and the stage editor
// window.
constexpr int IDI_GAME = 101;
constexpr int IDI_EDITOR = 103;
constexpr int kProgramIconSize = 32; // pixels, square

// The icon's kProgramIconSize x kProgramIconSize pixels as 0xAARRGGBB, rows
// top-down (alpha 0 where the window's background shows). False for an id
// that names no icon.
bool ProgramIconPixels(int iconID, std::vector<uint32_t>& argb);
