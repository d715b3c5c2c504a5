/*
 * Decoding runs in one direction: DecodeBmpFile loads a whole file and hands its bytes to
 * DecodeBmpMemory, which parses the header, then the colour table for depths up to 8 bits, then
 * the pixels through DecodeRows or DecodeRle. ParseHeader fills an sHeader that the later steps
 * rely on without checking again, so it has to come first and succeed. Whatever the row order in
 * the file, the image is filled with its top row first and its 24-bit pixels in red, green, blue
 * order. Failures travel back as eBmpResult codes, and a failed decode leaves neither palette nor
 * pixels behind.
 */
#include "common/BmpDecode.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// The pixel limit plus 1 MiB of room for headers, masks and colour table; DecodeBmpFile compares
// the file size with it before reading.
constexpr uintmax_t kMaxFileBytes = uintmax_t(kBmpMaxPixelBytes) + (uintmax_t(1) << 20);

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift, because p[3] << 24 on a promoted int could
// run into the sign bit.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One colour channel of a bit-field pixel: its mask, where it starts and how
// many bits it has.
struct sChannel {
    uint32_t nMask = 0;
    int nShift = 0;
    int nBits = 0;

    // Returns false unless the set bits form one run. 0x03E0 has shift 5 and 5 bits, and 0x03E0 >>
    // 5 is 31, so it passes; 0x0005 has 2 bits, but 5 is not 3. A zero mask is accepted and makes
    // the channel read as 0.
    bool Set(uint32_t mask)
    {
        nMask = mask;
        if (mask == 0)
            return true;
        nShift = std::countr_zero(mask);
        nBits = std::popcount(mask);
        // The full mask is tested first because shifting a 32-bit value by 32 is undefined.
        return nBits == 32 || (mask >> nShift) == (uint32_t(1) << nBits) - 1; // one run of bits
    }
    // The channel's value scaled to 0..255 (wider channels keep their top bits).
    uint8_t Value(uint32_t pixel) const
    {
        // An empty mask would otherwise lead to a division by max = 0.
        if (nBits == 0)
            return 0;
        uint32_t v = (pixel & nMask) >> nShift;
        int bits = nBits;
        if (bits > 8) {
            v >>= bits - 8;
            bits = 8;
        }
        uint32_t max = (uint32_t(1) << bits) - 1;
        // Adding max / 2 rounds to the nearest value: in a 5-bit channel 16 becomes (4080 + 15) /
        // 31 = 132, and 31 becomes 255.
        return uint8_t((v * 255 + max / 2) / max);
    }
};

// Header fields as stored in the file. A 12-byte header has no compression or colour count, so
// those two keep 0, which means uncompressed with a full colour table.
struct sHeader {
    uint32_t nPixelOffset = 0;
    uint32_t nHeaderSize = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0; // negative: top-down
    uint16_t nPlanes = 0;
    uint16_t nBits = 0;
    uint32_t nCompression = 0;
    uint32_t nColorsUsed = 0;
    size_t nTableStart = 0; // where the colour table begins
    sChannel aRgb[3];
    int32_t Rows() const { return nHeight < 0 ? -nHeight : nHeight; }
    bool Rle() const { return nCompression == kRle8 || nCompression == kRle4; }
};

// Passing this check keeps nBits to the values DecodeRow handles and keeps the shift that sizes
// the colour table small.
bool DepthAllowed(const sHeader& h)
{
    if (h.nHeaderSize == kCoreHeaderSize)
        return h.nBits == 1 || h.nBits == 4 || h.nBits == 8 || h.nBits == 24;
    return h.nBits == 1 || h.nBits == 4 || h.nBits == 8 || h.nBits == 16 || h.nBits == 24 || h.nBits == 32;
}

// Masks of a bit-field file, or the fixed layouts of 16 and 32 bits.
eBmpResult ReadMasks(const uint8_t* p, size_t size, sHeader& h)
{
    uint32_t m[3] = {0x7C00, 0x03E0, 0x001F};
    if (h.nBits == 32)
        m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF;
    if (h.nCompression == kBitFields || h.nCompression == kAlphaBitFields) {
        // A 40-byte header has its masks behind it; later versions hold them.
        size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (h.nHeaderSize == kInfoHeaderSize)
            h.nTableStart += h.nCompression == kAlphaBitFields ? 16 : 12;
        // Offset 54 suits both layouts: right behind a 40-byte header, or the first field a longer
        // header adds. Just three masks are read; a fourth for alpha is ignored.
        if (at + 12 > size)
            return eBmpResult::BadHeader;
        for (int i = 0; i < 3; ++i)
            m[i] = Get32(p + at + 4 * size_t(i));
    }
    uint32_t inPixel = h.nBits == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    // A pixel bit may belong to one channel at most, and a 16-bit pixel has no bits above 0xFFFF
    // for a mask to select.
    if ((m[0] & m[1]) | (m[0] & m[2]) | (m[1] & m[2]) || ((m[0] | m[1] | m[2]) & ~inPixel))
        return eBmpResult::BadHeader;
    for (int i = 0; i < 3; ++i)
        if (!h.aRgb[i].Set(m[i]))
            return eBmpResult::BadHeader;
    return eBmpResult::Ok;
}

eBmpResult CheckCompression(const sHeader& h)
{
    switch (h.nCompression) {
    case kRgb: return eBmpResult::Ok;
    case kRle8:
    case kRle4:
        // Each RLE code fits a single depth, and a negative height is refused because cRleReader
        // places its rows from the bottom up.
        if (h.nBits != (h.nCompression == kRle8 ? 8 : 4) || h.nHeight < 0)
            return eBmpResult::BadHeader;
        return eBmpResult::Ok;
    case kBitFields:
    case kAlphaBitFields:
        return h.nBits == 16 || h.nBits == 32 ? eBmpResult::Ok : eBmpResult::BadHeader;
    default: return eBmpResult::Compressed;
    }
}

eBmpResult ParseHeader(const uint8_t* p, size_t size, sHeader& h)
{
    // 18 bytes are the 14-byte file header plus the size field of the next one, just enough to
    // learn which layout follows.
    if (!p || size < kFileHeaderSize + 4 || p[0] != 'B' || p[1] != 'M')
        return eBmpResult::NotBmp;
    h.nPixelOffset = Get32(p + 10);
    const uint8_t* info = p + kFileHeaderSize;
    h.nHeaderSize = Get32(info);
    bool known = h.nHeaderSize == kCoreHeaderSize || h.nHeaderSize == 40 || h.nHeaderSize == 52
        || h.nHeaderSize == 56 || h.nHeaderSize == 108 || h.nHeaderSize == 124;
    if (!known)
        return eBmpResult::BadHeader;
    // The fields below are read without further bounds checks, so the whole header must lie in the
    // input first.
    if (kFileHeaderSize + h.nHeaderSize > size)
        return eBmpResult::NotBmp;
    if (h.nHeaderSize == kCoreHeaderSize) {
        h.nWidth = Get16(info + 4);
        h.nHeight = Get16(info + 6);
        h.nPlanes = Get16(info + 8);
        h.nBits = Get16(info + 10);
    } else {
        h.nWidth = int32_t(Get32(info + 4));
        h.nHeight = int32_t(Get32(info + 8));
        h.nPlanes = Get16(info + 12);
        h.nBits = Get16(info + 14);
        h.nCompression = Get32(info + 16);
        h.nColorsUsed = Get32(info + 32);
    }
    h.nTableStart = kFileHeaderSize + h.nHeaderSize;
    if (h.nPlanes != 1)
        return eBmpResult::BadPlanes;
    if (!DepthAllowed(h))
        return eBmpResult::BadDepth;
    if (eBmpResult r = CheckCompression(h); r != eBmpResult::Ok)
        return r;
    // INT32_MIN has no positive counterpart; the side limit rules it out.
    if (h.nWidth <= 0 || h.nWidth > kBmpMaxSide || h.nHeight == 0 || h.nHeight < -kBmpMaxSide
        || h.nHeight > kBmpMaxSide)
        return eBmpResult::BadSize;
    // Counts bytes of the decoded image, not of the file: a 1-bit source grows to one byte per
    // pixel, and every source above 8 bits takes three.
    if (size_t(h.nWidth) * size_t(h.Rows()) * (h.nBits <= 8 ? 1 : 3) > kBmpMaxPixelBytes)
        return eBmpResult::BadSize;
    if (h.nPixelOffset < kFileHeaderSize + h.nHeaderSize)
        return eBmpResult::BadHeader;
    if (h.nBits == 16 || h.nBits == 32)
        return ReadMasks(p, size, h);
    return eBmpResult::Ok;
}

eBmpResult ReadColorTable(const uint8_t* p, size_t size, const sHeader& h, cBmpImage& out)
{
    // A count of 0 means the full table for the depth, for example 16 entries at 4 bits. The cap
    // comes before the size check, so a file claiming 1000 colours needs only 256 entries present.
    uint32_t count = h.nColorsUsed == 0 ? uint32_t(1) << h.nBits : h.nColorsUsed;
    count = std::min<uint32_t>(count, 256);
    size_t entry = h.nHeaderSize == kCoreHeaderSize ? 3 : 4;
    if (h.nTableStart + size_t(count) * entry > size)
        return eBmpResult::BadPalette;
    out.m_vPalette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + h.nTableStart + size_t(i) * entry;
        // Entries are stored blue first; the fourth byte, where there is one, is skipped.
        out.m_vPalette[i] = BMPRGB{e[2], e[1], e[0]};
    }
    return eBmpResult::Ok;
}

size_t FileStride(const sHeader& h) { return ((size_t(h.nWidth) * h.nBits + 31) / 32) * 4; }

void DecodeRow(const uint8_t* src, const sHeader& h, uint8_t* dst)
{
    const int32_t w = h.nWidth;
    switch (h.nBits) {
    case 1:
    case 4:
    case 8: {
        const unsigned bits = h.nBits, mask = (1u << bits) - 1;
        for (int32_t x = 0; x < w; ++x) {
            size_t bit = size_t(x) * bits;
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 0 shifts by 4
            // and x = 1 by 0; at 1 bit, x = 10 reads byte 1 shifted by 5.
            dst[x] = uint8_t((src[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
        break;
    }
    case 24:
        for (int32_t x = 0; x < w; ++x, src += 3, dst += 3)
            dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
        break;
    default:
        for (int32_t x = 0; x < w; ++x, dst += 3) {
            uint32_t px = h.nBits == 16 ? Get16(src + size_t(x) * 2) : Get32(src + size_t(x) * 4);
            dst[0] = h.aRgb[0].Value(px);
            dst[1] = h.aRgb[1].Value(px);
            dst[2] = h.aRgb[2].Value(px);
        }
        break;
    }
}

eBmpResult DecodeRows(const uint8_t* p, size_t size, const sHeader& h, cBmpImage& out)
{
    // Rows are padded to four bytes: 5 pixels at 24 bits use 15 bytes and occupy 16, so lastPad is
    // 1 and two such rows need 31 bytes.
    size_t stride = FileStride(h);
    // The last row's padding may be missing in files written without it.
    size_t lastPad = stride - (size_t(h.nWidth) * h.nBits + 7) / 8;
    // The offset is compared first so that the subtraction cannot wrap around. Nothing is
    // allocated until the rows are known to be present.
    if (h.nPixelOffset > size || size - h.nPixelOffset < stride * size_t(h.Rows()) - lastPad)
        return eBmpResult::Truncated;
    out.m_vPixels.resize(out.Stride() * size_t(out.m_nHeight));
    for (int32_t y = 0; y < out.m_nHeight; ++y) {
        // In a bottom-up file of 3 rows, image row 0 comes from file row 2.
        int32_t fileRow = h.nHeight < 0 ? y : out.m_nHeight - 1 - y;
        DecodeRow(p + h.nPixelOffset + size_t(fileRow) * stride, h, out.Row(y));
    }
    return eBmpResult::Ok;
}

// Run-length coded indices, bottom row first. Runs and absolute pieces that
// pass the right edge are clipped; the stream ends with its end-of-bitmap
// code, or once the rows are done.
class cRleReader {
public:
    cRleReader(const uint8_t* data, size_t size, bool four, cBmpImage& out)
        : m_pData(data), m_nSize(size), m_bFour(four), m_Out(out)
    {
    }

    // Reads byte pairs: a nonzero count repeats a value, while a zero count makes the second byte
    // a code: 0 ends the row, 1 ends the image, 2 moves the position, and 3 or more announces that
    // many literal pixels. Data that runs out while rows remain gives Truncated.
    eBmpResult Run()
    {
        while (m_nY < m_Out.m_nHeight) {
            if (m_nPos + 2 > m_nSize)
                return eBmpResult::Truncated;
            uint8_t count = m_pData[m_nPos], value = m_pData[m_nPos + 1];
            m_nPos += 2;
            if (count > 0) {
                for (unsigned i = 0; i < count; ++i)
                    Put(m_bFour ? (i & 1 ? value & 15 : value >> 4) : value);
                continue;
            }
            if (value == 1)
                return eBmpResult::Ok;
            if (value == 0) {
                m_nX = 0, ++m_nY;
            } else if (value == 2) {
                if (m_nPos + 2 > m_nSize)
                    return eBmpResult::Truncated;
                // Both distances are unsigned, so the position moves only right and up; the loop
                // condition ends decoding if it leaves the last row.
                m_nX += m_pData[m_nPos], m_nY += m_pData[m_nPos + 1];
                m_nPos += 2;
            } else if (!Absolute(value)) {
                return eBmpResult::Truncated;
            }
        }
        return eBmpResult::Ok;
    }

private:
    // n pixels stored as they are, padded to an even number of bytes (the
    // padding of the stream's last piece may be missing).
    bool Absolute(unsigned n)
    {
        size_t bytes = m_bFour ? (n + 1) / 2 : n;
        // m_nPos never exceeds m_nSize, so this difference cannot wrap.
        if (bytes > m_nSize - m_nPos)
            return false;
        const uint8_t* src = m_pData + m_nPos;
        for (unsigned i = 0; i < n; ++i)
            Put(m_bFour ? (i & 1 ? src[i / 2] & 15 : src[i / 2] >> 4) : src[i]);
        // Five RLE4 pixels take 3 bytes plus 1 of padding. The minimum keeps m_nPos within the
        // data when that padding is absent.
        m_nPos = std::min(m_nSize, m_nPos + bytes + (bytes & 1));
        return true;
    }
    void Put(unsigned index)
    {
        if (m_nX < m_Out.m_nWidth && m_nY < m_Out.m_nHeight)
            m_Out.Row(int32_t(m_Out.m_nHeight - 1 - m_nY))[m_nX] = uint8_t(index);
        // The position advances for clipped pixels too, so an overlong run stays on its row
        // instead of wrapping onto the next.
        ++m_nX;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bFour;
    cBmpImage& m_Out;
    int64_t m_nX = 0; // pixels from the left
    int64_t m_nY = 0; // rows from the bottom
};

eBmpResult DecodeRle(const uint8_t* p, size_t size, const sHeader& h, cBmpImage& out)
{
    if (h.nPixelOffset >= size)
        return eBmpResult::Truncated;
    size_t data = size - h.nPixelOffset;
    size_t pixels = size_t(h.nWidth) * size_t(h.Rows());
    // RLE data can describe a big image in few bytes, so size is weighed against data before
    // allocating: 8,388,608 pixels need at least 8,192 bytes.
    if (pixels > kBmpRleFreePixels && pixels / kBmpRleMaxRatio > data)
        return eBmpResult::BadSize;
    out.m_vPixels.assign(out.Stride() * size_t(out.m_nHeight), 0);
    eBmpResult r = cRleReader(p + h.nPixelOffset, data, h.nCompression == kRle4, out).Run();
    if (r != eBmpResult::Ok)
        out.m_vPixels.clear();
    return r;
}

} // namespace

eBmpResult DecodeBmpMemory(const void* data, size_t size, cBmpImage& out, sBmpSource* source)
{
    out = cBmpImage();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    sHeader h;
    eBmpResult r = ParseHeader(p, size, h);
    // Depth and source details are passed on before the result is tested, so a caller can see what
    // a refused file held, as far as parsing got.
    out.m_nBits = h.nBits;
    if (source)
        *source = sBmpSource{h.nBits, h.nCompression, h.nHeaderSize};
    if (r != eBmpResult::Ok)
        return r;
    out.m_nWidth = h.nWidth;
    out.m_nHeight = h.Rows();
    // From here m_nBits describes the decoded image instead of the file. Later failures keep the
    // dimensions but drop the palette.
    out.m_nBits = h.nBits <= 8 ? 8 : 24;
    if (h.nBits <= 8 && (r = ReadColorTable(p, size, h, out)) != eBmpResult::Ok) {
        out.m_vPalette.clear();
        return r;
    }
    r = h.Rle() ? DecodeRle(p, size, h, out) : DecodeRows(p, size, h, out);
    if (r != eBmpResult::Ok)
        out.m_vPalette.clear();
    return r;
}

eBmpResult DecodeBmpFile(const std::string& hostPath, cBmpImage& out, sBmpSource* source)
{
    out = cBmpImage();
    if (source)
        *source = sBmpSource();
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    uintmax_t fileSize = std::filesystem::file_size(hostPath, ec);
    if (ec || fileSize > kMaxFileBytes)
        return eBmpResult::OpenFailed;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return eBmpResult::OpenFailed;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return eBmpResult::OpenFailed;
    return DecodeBmpMemory(bytes.data(), bytes.size(), out, source);
}
