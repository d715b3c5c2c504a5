// The standard toolbar images: small icons (16 x 15 pixels each, side by
// side in one 24-bit strip) drawn here, for the buttons every editor window
// shares. The background colour (192, 192, 192) shows as the button face.
#pragma once

#include "common/BmpFile.h"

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
