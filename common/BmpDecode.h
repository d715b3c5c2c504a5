// The general bitmap decoder of the game's surfaces: every kind of BMP file
// the common tools write, turned into a cBmpImage.
//
// Accepted: the 12-byte header (1, 4, 8 and 24 bits, three-byte colour
// entries) and the 40-byte header with its later versions (1, 4, 8, 16, 24
// and 32 bits); uncompressed rows bottom-up or top-down; RLE8 and RLE4
// (bottom-up only); bit-field masks after a 40-byte header (three, or four
// with the alpha mask) or inside a longer header. 16 and 32-bit files without
// masks use 5-5-5 and 8-8-8. The alpha channel is not used: every pixel is
// opaque, as the screen shows it. A colour table longer than 256 entries
// gives its first 256.
//
// Result: sources of 1, 4 or 8 bits become 8-bit images (one colour-table
// index per pixel, the table as stored, at most 256 entries); every other
// source becomes a 24-bit image. Pixels an RLE stream leaves out have index 0.
//
// Every size is checked before anything is allocated: uncompressed pixels must
// lie in the input, and an RLE image may not be much larger than its data
// could describe (see kBmpRleMaxRatio), so a damaged file fails with a result
// code and never costs more memory than a few times its own size.
#pragma once

#include "common/BmpFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the file itself holds, for callers that take only some kinds.
struct sBmpSource {
    int32_t nBits = 0;         // bits per pixel in the file
    uint32_t nCompression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    uint32_t nHeaderSize = 0;  // 12, 40, 52, 56, 108 or 124
};

// An RLE image may hold this many pixels without a check, and beyond that at
// most kBmpRleMaxRatio pixels per byte of its data.
constexpr size_t kBmpRleFreePixels = size_t(4) << 20;
constexpr size_t kBmpRleMaxRatio = 1024;

eBmpResult DecodeBmpMemory(const void* data, size_t size, cBmpImage& out, sBmpSource* source = nullptr);
eBmpResult DecodeBmpFile(const std::string& hostPath, cBmpImage& out, sBmpSource* source = nullptr);
