/*
 * Reads and writes the plain kinds of bitmap: uncompressed, 8-bit with a colour table or 24-bit.
 * ReadBmpFile loads the bytes and passes them to ReadBmpMemory, which validates the header, copies
 * the table and then the rows; EncodeBmp does the reverse, and WriteBmpFile puts its bytes on disk
 * through a temporary file. In memory the top row comes first and colours run red, green, blue,
 * while files hold blue first and are written bottom row first, so both directions swap and flip.
 * ReadRows does no checking and depends on the tests made before it.
 */
#include "common/BmpFile.h"

#include "platform/system/HostPath.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
// Largest file read into memory; anything larger fails as OpenFailed.
constexpr uintmax_t kMaxFileBytes = uintmax_t(kBmpMaxPixelBytes) + (uintmax_t(1) << 20);

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Keeps the low 16 bits and stores the low byte first. Put32 builds on it, so 0x12345678 is
// written as 78 56 34 12.
void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Bytes of one padded file row.
size_t FileStride(int32_t width, int32_t bits) { return ((size_t(width) * size_t(bits) + 31) / 32) * 4; }

// The header sizes of the information-header versions that share the
// 40-byte layout at their start (the later versions only add fields).
bool KnownInfoHeaderSize(uint32_t n) { return n == 40 || n == 52 || n == 56 || n == 108 || n == 124; }

struct sBmpHeader {
    uint32_t nPixelOffset = 0;
    uint32_t nHeaderSize = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0; // negative: top-down
    uint16_t nPlanes = 0;
    uint16_t nBits = 0;
    uint32_t nCompression = 0;
    uint32_t nColorsUsed = 0;
};

// Needs a non-null p, which ReadBmpMemory ensures. The fields are stored in h before most checks,
// so the depth is available to the caller even when the file is refused.
eBmpResult ParseHeader(const uint8_t* p, size_t size, sBmpHeader& h)
{
    // 54 bytes cover every field read below, so they can be fetched before the header size itself
    // is judged.
    if (size < kFileHeaderSize + kInfoHeaderSize || p[0] != 'B' || p[1] != 'M')
        return eBmpResult::NotBmp;
    h.nPixelOffset = Get32(p + 10);
    const uint8_t* info = p + kFileHeaderSize;
    h.nHeaderSize = Get32(info);
    h.nWidth = int32_t(Get32(info + 4));
    h.nHeight = int32_t(Get32(info + 8));
    h.nPlanes = Get16(info + 12);
    h.nBits = Get16(info + 14);
    h.nCompression = Get32(info + 16);
    h.nColorsUsed = Get32(info + 32);
    if (!KnownInfoHeaderSize(h.nHeaderSize) || kFileHeaderSize + h.nHeaderSize > size)
        return eBmpResult::BadHeader;
    if (h.nPlanes != 1)
        return eBmpResult::BadPlanes;
    // The depth first: a file of another depth is refused for its depth,
    // whatever its coding (bit fields, RLE4).
    if (h.nBits != 8 && h.nBits != 24)
        return eBmpResult::BadDepth;
    if (h.nCompression != 0)
        return eBmpResult::Compressed;
    // INT32_MIN has no positive counterpart; the side limit rules it out.
    if (h.nWidth <= 0 || h.nWidth > kBmpMaxSide || h.nHeight == 0 || h.nHeight < -kBmpMaxSide
        || h.nHeight > kBmpMaxSide)
        return eBmpResult::BadSize;
    // The negation is done in 64 bits and the product below in size_t; a 100 by 50 image at 24
    // bits counts as 15,000 bytes.
    size_t rows = size_t(h.nHeight < 0 ? -int64_t(h.nHeight) : h.nHeight);
    if (size_t(h.nWidth) * rows * (h.nBits / 8) > kBmpMaxPixelBytes)
        return eBmpResult::BadSize;
    // The offset may not point into the headers, but it may still fall inside the colour table.
    if (h.nPixelOffset < kFileHeaderSize + h.nHeaderSize)
        return eBmpResult::BadHeader;
    return eBmpResult::Ok;
}

eBmpResult ReadColorTable(const uint8_t* p, size_t size, const sBmpHeader& h, cBmpImage& out)
{
    // A count of 0 stands for the full 256. Larger counts are refused here, whereas the decoder in
    // BmpDecode.cpp cuts them to 256.
    uint32_t count = h.nColorsUsed == 0 ? 256 : h.nColorsUsed;
    if (count > 256)
        return eBmpResult::BadPalette;
    size_t start = kFileHeaderSize + h.nHeaderSize;
    // The table must lie inside the file; it may overlap a pixel offset that
    // points into it (such files exist), the pixels are read from the offset.
    if (start + size_t(count) * 4 > size)
        return eBmpResult::BadPalette;
    out.m_vPalette.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + start + size_t(i) * 4;
        out.m_vPalette[i] = BMPRGB{e[2], e[1], e[0]};
    }
    return eBmpResult::Ok;
}

// Expects out to have its size, depth and pixel buffer set, and the file rows to be known to lie
// in the input.
void ReadRows(const uint8_t* p, const sBmpHeader& h, cBmpImage& out)
{
    size_t fileStride = FileStride(h.nWidth, h.nBits);
    size_t stride = out.Stride();
    for (int32_t y = 0; y < out.m_nHeight; ++y) {
        // Bottom-up files store the lowest row first.
        int32_t fileRow = h.nHeight < 0 ? y : out.m_nHeight - 1 - y;
        const uint8_t* src = p + h.nPixelOffset + size_t(fileRow) * fileStride;
        uint8_t* dst = out.Row(y);
        if (h.nBits == 8) {
            // Indices need no conversion, so the row is copied whole; the source moves by the
            // padded file stride, the target by the image's own.
            std::memcpy(dst, src, stride);
            continue;
        }
        for (int32_t x = 0; x < h.nWidth; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
}

// EncodeBmp reads whole rows without further checks, so the buffer must match the dimensions
// exactly. An image left by a truncated read has dimensions but no pixels and is refused. A short
// palette is fine, since Palette256 fills it up.
bool ImageIsWritable(const cBmpImage& img)
{
    if (img.m_nBits != 8 && img.m_nBits != 24)
        return false;
    if (img.m_nWidth <= 0 || img.m_nHeight <= 0 || img.m_nWidth > kBmpMaxSide || img.m_nHeight > kBmpMaxSide)
        return false;
    return img.m_vPixels.size() == img.Stride() * size_t(img.m_nHeight)
        && img.m_vPalette.size() <= 256;
}

} // namespace

void cBmpImage::Create(int32_t width, int32_t height, int32_t bits)
{
    // The members are set before the buffers because Stride() takes no arguments and works from
    // the object. A height of zero or less gives an empty pixel buffer.
    m_nWidth = width;
    m_nHeight = height;
    m_nBits = bits;
    m_vPalette.assign(bits == 8 ? 256 : 0, BMPRGB{});
    m_vPixels.assign(Stride() * size_t(height > 0 ? height : 0), 0);
}

BMPRGB cBmpImage::Color(int32_t x, int32_t y) const
{
    const uint8_t* row = Row(y);
    if (m_nBits == 24)
        return BMPRGB{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
    uint8_t index = row[x];
    // A file may store fewer colours than its pixels refer to: with 16 entries, index 200 yields
    // the default colour instead of a read past the table.
    return index < m_vPalette.size() ? m_vPalette[index] : BMPRGB{};
}

// Returns exactly 256 entries: extra ones are cut off and absent ones get the default colour. The
// image's own palette is unchanged.
std::vector<BMPRGB> cBmpImage::Palette256() const
{
    std::vector<BMPRGB> pal(m_vPalette.begin(), m_vPalette.begin() + std::min<size_t>(m_vPalette.size(), 256));
    pal.resize(256);
    return pal;
}

eBmpResult ReadBmpMemory(const void* data, size_t size, cBmpImage& out)
{
    out = cBmpImage();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    sBmpHeader h;
    eBmpResult r = p ? ParseHeader(p, size, h) : eBmpResult::NotBmp;
    // Set even on failure, so a refused 4-bit file returns BadDepth with m_nBits at 4.
    out.m_nBits = h.nBits;
    if (r != eBmpResult::Ok)
        return r;
    out.m_nWidth = h.nWidth;
    out.m_nHeight = h.nHeight < 0 ? -h.nHeight : h.nHeight;
    if (h.nBits == 8 && (r = ReadColorTable(p, size, h, out)) != eBmpResult::Ok) {
        out.m_vPalette.clear();
        return r;
    }
    size_t need = FileStride(h.nWidth, h.nBits) * size_t(out.m_nHeight);
    // The last row's padding may be missing in files written without it.
    size_t lastPad = FileStride(h.nWidth, h.nBits) - size_t(h.nWidth) * (h.nBits / 8);
    // Five pixels by two rows at 8 bits have a stride of 8, so need is 16, lastPad 3, and 13 bytes
    // suffice. Testing the offset first keeps the subtraction from wrapping.
    if (h.nPixelOffset > size || size - h.nPixelOffset < need - lastPad) {
        out.m_vPalette.clear();
        return eBmpResult::Truncated;
    }
    out.m_vPixels.resize(out.Stride() * size_t(out.m_nHeight));
    ReadRows(p, h, out);
    return eBmpResult::Ok;
}

eBmpResult ReadBmpFile(const std::string& hostPath, cBmpImage& out)
{
    out = cBmpImage();
    std::error_code ec;
    uintmax_t fileSize = std::filesystem::file_size(hostPath, ec);
    // The size is tested before the read so that an oversized file is never loaded into memory.
    if (ec || fileSize > kMaxFileBytes)
        return eBmpResult::OpenFailed;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return eBmpResult::OpenFailed;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return eBmpResult::OpenFailed;
    return ReadBmpMemory(bytes.data(), bytes.size(), out);
}

// Returns an empty vector for an image that cannot be written, which WriteBmpFile takes as
// failure. The header is always the 40-byte kind, whatever the image was read from.
std::vector<uint8_t> EncodeBmp(const cBmpImage& img)
{
    std::vector<uint8_t> v;
    if (!ImageIsWritable(img))
        return v;
    size_t fileStride = FileStride(img.m_nWidth, img.m_nBits);
    uint32_t tableBytes = img.m_nBits == 8 ? 256 * 4 : 0;
    // 54 for 24-bit images and 54 + 1024 = 1078 for 8-bit ones, since the full table is written
    // even when the palette is shorter.
    uint32_t offset = uint32_t(kFileHeaderSize + kInfoHeaderSize + tableBytes);
    size_t pixelBytes = fileStride * size_t(img.m_nHeight);
    v.reserve(offset + pixelBytes);
    v.push_back('B');
    v.push_back('M');
    Put32(v, uint32_t(offset + pixelBytes));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, kInfoHeaderSize);
    Put32(v, uint32_t(img.m_nWidth));
    Put32(v, uint32_t(img.m_nHeight)); // bottom-up
    Put16(v, 1);
    Put16(v, uint32_t(img.m_nBits));
    Put32(v, 0);
    Put32(v, uint32_t(pixelBytes));
    Put32(v, 2835); // 72 dpi
    Put32(v, 2835);
    Put32(v, img.m_nBits == 8 ? 256 : 0);
    Put32(v, 0);
    if (img.m_nBits == 8) {
        std::vector<BMPRGB> pal = img.Palette256();
        for (const BMPRGB& c : pal) {
            v.push_back(c.b);
            v.push_back(c.g);
            v.push_back(c.r);
            v.push_back(0);
        }
    }
    // Going from the last row to the first matches the positive height in the header.
    for (int32_t y = img.m_nHeight - 1; y >= 0; --y) {
        const uint8_t* row = img.Row(y);
        size_t start = v.size();
        if (img.m_nBits == 8) {
            v.insert(v.end(), row, row + img.Stride());
        } else {
            for (int32_t x = 0; x < img.m_nWidth; ++x, row += 3) {
                v.push_back(row[2]);
                v.push_back(row[1]);
                v.push_back(row[0]);
            }
        }
        // Fills the row up with zeros to the file stride: 5 pixels at 24 bits are 15 bytes and
        // become 16.
        v.resize(start + fileStride, 0);
    }
    return v;
}

// The data goes to a temporary file that replaces the target only once complete, so a failed write
// leaves an existing file at hostPath as it was.
eBmpResult WriteBmpFile(const std::string& hostPath, const cBmpImage& img)
{
    namespace fs = std::filesystem;
    std::vector<uint8_t> bytes = EncodeBmp(img);
    if (bytes.empty())
        return eBmpResult::WriteFailed;
    std::string temp = TempNameBeside(hostPath);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // Checked after close, because buffered bytes may reach the disk only then; a failed open
        // or write shows up here as well.
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return eBmpResult::WriteFailed;
        }
    }
    std::error_code ec;
    // The stream's block has ended, so the file is closed before it is renamed over any existing
    // one.
    fs::rename(temp, hostPath, ec);
    if (ec) {
        fs::remove(temp, ec);
        return eBmpResult::WriteFailed;
    }
    return eBmpResult::Ok;
}

// The texts are string literals, so callers must not free them. A value outside the enumerators
// gives "unknown".
const char* BmpResultText(eBmpResult result)
{
    switch (result) {
    case eBmpResult::Ok: return "ok";
    case eBmpResult::OpenFailed: return "cannot open or read the file";
    case eBmpResult::NotBmp: return "not a bitmap file";
    case eBmpResult::BadHeader: return "unsupported or inconsistent header";
    case eBmpResult::BadPlanes: return "plane count is not 1";
    case eBmpResult::Compressed: return "this compression is not supported";
    case eBmpResult::BadDepth: return "this bit depth is not supported";
    case eBmpResult::BadSize: return "width or height out of range";
    case eBmpResult::BadPalette: return "colour table out of range";
    case eBmpResult::Truncated: return "truncated pixel data";
    case eBmpResult::WriteFailed: return "cannot write the file";
    }
    return "unknown";
}
