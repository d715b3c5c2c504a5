// Our own writer of every bitmap kind the decoder takes, for tests: one
// 13 x 5 reference image coded as 1, 4, 8, 16, 24 or 32 bits, with bit-field
// masks, RLE8 or RLE4, the 12-byte header or a long colour table, and the
// pixels each kind must decode to.
#pragma once

#include "common/BmpFile.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace bmptest {

constexpr int kW = 13; // odd: every depth has row padding
constexpr int kH = 5;

struct sKind {
    const char* name;
    uint16_t nBits = 8;
    uint32_t nCompression = 0;     // 0 none, 1 RLE8, 2 RLE4, 3 bit fields, 6 bit fields with alpha
    uint32_t nHeaderSize = 40;     // 12, 40, 108 or 124
    uint32_t aMasks[4] = {};       // red, green, blue, alpha; all 0: the depth's fixed layout
    uint32_t nColors = 0;          // colour entries written (0: 1 << bits); more than 256 allowed
    bool bTopDown = false;
    bool bDelta = false;           // RLE: runs of index 0 skipped with delta codes
};

// The kinds of bitmap the game takes, one of each.
inline std::vector<sKind> AllKinds()
{
    return {
        {.name = "1-bit", .nBits = 1},
        {.name = "4-bit", .nBits = 4},
        {.name = "4-bit top-down", .nBits = 4, .bTopDown = true},
        {.name = "8-bit", .nBits = 8},
        {.name = "8-bit with 300 colours", .nBits = 8, .nColors = 300},
        {.name = "8-bit, 12-byte header", .nBits = 8, .nHeaderSize = 12},
        {.name = "4-bit, 12-byte header", .nBits = 4, .nHeaderSize = 12},
        {.name = "24-bit, 12-byte header", .nBits = 24, .nHeaderSize = 12},
        {.name = "RLE8", .nBits = 8, .nCompression = 1},
        {.name = "RLE8 with deltas", .nBits = 8, .nCompression = 1, .bDelta = true},
        {.name = "RLE4", .nBits = 4, .nCompression = 2},
        {.name = "RLE4 with deltas", .nBits = 4, .nCompression = 2, .bDelta = true},
        {.name = "16-bit 5-5-5", .nBits = 16},
        {.name = "16-bit 5-6-5 bit fields", .nBits = 16, .nCompression = 3, .aMasks = {0xF800, 0x07E0, 0x001F}},
        {.name = "16-bit 4-4-4-4 with alpha, 108-byte header", .nBits = 16, .nCompression = 3, .nHeaderSize = 108,
         .aMasks = {0x0F00, 0x00F0, 0x000F, 0xF000}},
        {.name = "24-bit", .nBits = 24},
        {.name = "24-bit top-down", .nBits = 24, .bTopDown = true},
        {.name = "32-bit", .nBits = 32},
        {.name = "32-bit with alpha mask, 124-byte header", .nBits = 32, .nCompression = 3, .nHeaderSize = 124,
         .aMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
        {.name = "32-bit blue-green-red order", .nBits = 32, .nCompression = 3,
         .aMasks = {0x000000FF, 0x0000FF00, 0x00FF0000}},
        {.name = "32-bit 10-10-10 with alpha after the header", .nBits = 32, .nCompression = 6,
         .aMasks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
    };
}

// Colour-table entry i (entries past 256 are a colour no pixel may show).
inline BMPRGB TableColor(uint32_t i)
{
    if (i >= 256)
        return BMPRGB{1, 2, 3};
    return BMPRGB{uint8_t(i * 5 + 3), uint8_t(250 - i), uint8_t(i * 11)};
}

// Index of pixel (x, y), y from the top, for a table of `range` entries:
// four distinct values, a run of five, a run of index 0, then two singles.
inline uint8_t IndexAt(int x, int y, unsigned range)
{
    unsigned top = range - 1, v;
    if (x < 4)
        v = 1 + (x + y) % top;
    else if (x < 9)
        v = 1 + (y + 5) % top;
    else if (x < 11)
        v = 0;
    else
        v = 1 + (x + 2 * y) % top;
    return uint8_t(range == 2 ? (x + y) & 1 : v);
}

// Colour of pixel (x, y) of the direct-colour kinds, before coding.
inline BMPRGB ColorAt(int x, int y)
{
    return BMPRGB{uint8_t(x * 20 + y), uint8_t(255 - y * 50), uint8_t((x * y * 37 + 9) & 0xFF)};
}

inline int Width(uint32_t mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}
inline int Shift(uint32_t mask)
{
    int n = 0;
    while (mask && !(mask & 1))
        mask >>= 1, ++n;
    return n;
}
// Channel value c coded in `bits` bits, and what that level reads back as.
inline uint32_t Level(uint8_t c, int bits) { return (uint32_t(c) * ((1u << bits) - 1) + 127) / 255; }
inline uint8_t Expand(uint32_t level, int bits)
{
    if (bits > 8)
        level >>= bits - 8, bits = 8;
    uint32_t max = (1u << bits) - 1;
    return uint8_t((level * 255 + max / 2) / max);
}

inline void Masks(const sKind& k, uint32_t out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = k.aMasks[i];
    if (out[0] | out[1] | out[2])
        return;
    if (k.nBits == 16)
        out[0] = 0x7C00, out[1] = 0x03E0, out[2] = 0x001F;
    else
        out[0] = 0xFF0000, out[1] = 0xFF00, out[2] = 0xFF;
}

inline unsigned Range(const sKind& k) { return 1u << k.nBits; }

// What pixel (x, y) of a kind decodes to.
inline BMPRGB Expected(const sKind& k, int x, int y)
{
    if (k.nBits <= 8)
        return TableColor(IndexAt(x, y, Range(k)));
    BMPRGB c = ColorAt(x, y);
    if (k.nBits == 24)
        return c;
    uint32_t m[4];
    Masks(k, m);
    return BMPRGB{Expand(Level(c.r, Width(m[0])), Width(m[0])), Expand(Level(c.g, Width(m[1])), Width(m[1])),
                  Expand(Level(c.b, Width(m[2])), Width(m[2]))};
}

inline void Put(std::vector<uint8_t>& v, uint32_t x, int n)
{
    for (int i = 0; i < n; ++i)
        v.push_back(i < 4 ? uint8_t(x >> (8 * i)) : uint8_t(0));
}

// Row y (from the top) of an uncompressed kind, padded to four bytes.
inline std::vector<uint8_t> PlainRow(const sKind& k, int y)
{
    std::vector<uint8_t> row(((size_t(kW) * k.nBits + 31) / 32) * 4, 0);
    uint32_t m[4];
    Masks(k, m);
    for (int x = 0; x < kW; ++x) {
        if (k.nBits <= 8) {
            size_t bit = size_t(x) * k.nBits;
            row[bit / 8] |= uint8_t(IndexAt(x, y, Range(k)) << (8 - k.nBits - bit % 8));
            continue;
        }
        BMPRGB c = ColorAt(x, y);
        if (k.nBits == 24) {
            row[size_t(x) * 3] = c.b, row[size_t(x) * 3 + 1] = c.g, row[size_t(x) * 3 + 2] = c.r;
            continue;
        }
        uint32_t px = Level(c.r, Width(m[0])) << Shift(m[0]) | Level(c.g, Width(m[1])) << Shift(m[1])
                      | Level(c.b, Width(m[2])) << Shift(m[2]);
        px |= ((x + y) % 3 * 0x55555555u) & m[3]; // alpha that must not show
        for (int i = 0; i < k.nBits / 8; ++i)
            row[size_t(x) * (k.nBits / 8) + size_t(i)] = uint8_t(px >> (8 * i));
    }
    return row;
}

// One row of RLE codes: runs of equal indices, absolute pieces of three or
// more single pixels, and (bDelta) runs of index 0 left out with delta codes.
inline void RleRow(const sKind& k, int y, std::vector<uint8_t>& v)
{
    const bool four = k.nCompression == 2;
    auto at = [&](int x) { return IndexAt(x, y, Range(k)); };
    auto runAt = [&](int x) {
        int n = 1;
        while (x + n < kW && at(x + n) == at(x))
            ++n;
        return n;
    };
    for (int x = 0; x < kW;) {
        uint8_t c = at(x);
        int run = runAt(x);
        int singles = 0;
        while (x + singles < kW && runAt(x + singles) == 1 && !(k.bDelta && at(x + singles) == 0))
            ++singles;
        if (c == 0 && k.bDelta) {
            v.insert(v.end(), {0, 2, uint8_t(run), 0});
        } else if (singles >= 3) {
            run = singles;
            v.insert(v.end(), {0, uint8_t(run)});
            size_t start = v.size();
            for (int i = 0; i < run; ++i) {
                if (!four)
                    v.push_back(at(x + i));
                else if (i % 2 == 0)
                    v.push_back(uint8_t(at(x + i) << 4));
                else
                    v.back() |= at(x + i);
            }
            if ((v.size() - start) & 1)
                v.push_back(0);
        } else {
            v.insert(v.end(), {uint8_t(run), uint8_t(four ? c << 4 | c : c)});
        }
        x += run;
    }
}

// The file bytes of the reference image in a kind.
inline std::vector<uint8_t> Write(const sKind& k)
{
    const bool core = k.nHeaderSize == 12;
    const uint32_t entries = k.nBits <= 8 ? (k.nColors ? k.nColors : Range(k)) : 0;
    const size_t entrySize = core ? 3 : 4;
    uint32_t m[4];
    Masks(k, m);
    const bool fields = k.nCompression == 3 || k.nCompression == 6;
    const size_t maskBytes = fields && k.nHeaderSize == 40 ? (k.nCompression == 6 ? 16 : 12) : 0;
    std::vector<uint8_t> pixels;
    if (k.nCompression == 1 || k.nCompression == 2) {
        for (int y = kH - 1; y >= 0; --y) {
            RleRow(k, y, pixels);
            pixels.insert(pixels.end(), {0, uint8_t(y == 0 ? 1 : 0)}); // end of line, of bitmap
        }
    } else {
        for (int r = 0; r < kH; ++r) {
            std::vector<uint8_t> row = PlainRow(k, k.bTopDown ? r : kH - 1 - r);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    const uint32_t offset = uint32_t(14 + k.nHeaderSize + maskBytes + entries * entrySize);
    std::vector<uint8_t> v = {'B', 'M'};
    Put(v, uint32_t(offset + pixels.size()), 4);
    Put(v, 0, 4);
    Put(v, offset, 4);
    Put(v, k.nHeaderSize, 4);
    if (core) {
        Put(v, kW, 2);
        Put(v, kH, 2);
        Put(v, 1, 2);
        Put(v, k.nBits, 2);
    } else {
        Put(v, kW, 4);
        Put(v, uint32_t(k.bTopDown ? -kH : kH), 4);
        Put(v, 1, 2);
        Put(v, k.nBits, 2);
        Put(v, k.nCompression, 4);
        Put(v, uint32_t(pixels.size()), 4);
        Put(v, 2835, 4);
        Put(v, 2835, 4);
        Put(v, k.nColors, 4);
        Put(v, 0, 4);
        if (k.nHeaderSize > 40 || maskBytes)
            for (int i = 0; i < (k.nCompression == 3 && k.nHeaderSize == 40 ? 3 : 4); ++i)
                Put(v, fields ? m[i] : 0, 4);
        v.resize(14 + k.nHeaderSize + maskBytes, 0);
    }
    for (uint32_t i = 0; i < entries; ++i) {
        BMPRGB c = TableColor(i);
        v.insert(v.end(), {c.b, c.g, c.r});
        if (!core)
            v.push_back(0);
    }
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

inline size_t PixelOffset(const std::vector<uint8_t>& file)
{
    return size_t(file[10]) | size_t(file[11]) << 8 | size_t(file[12]) << 16 | size_t(file[13]) << 24;
}

} // namespace bmptest
