// The one BMP reader and writer of both programs (toolkit-neutral: no SDL,
// no Qt, no logging; callers show their own messages).
//
// Reads uncompressed 8-bit (with a colour table of 1 to 256 entries) and
// 24-bit bitmaps, bottom-up or top-down, with padded rows, the pixels taken
// from the file header's pixel offset. Every header field and size is checked
// against the input before anything is allocated, so a damaged or hostile
// file gives a failure result and never reads or writes out of bounds.
// Writes 8-bit (256-entry table) and 24-bit bottom-up bitmaps through a
// temporary file renamed into place. The game's surfaces read every other
// kind as well, through common/BmpDecode.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BMPRGB {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const BMPRGB&) const = default;
};

enum class eBmpResult {
    Ok,
    OpenFailed,   // the file cannot be opened or read
    NotBmp,       // no "BM" signature, or shorter than the two headers
    BadHeader,    // unknown information-header size or inconsistent offsets
    BadPlanes,    // plane count other than 1
    Compressed,   // a compression the reader does not take
    BadDepth,     // a depth the reader does not take (m_nBits tells which)
    BadSize,      // width or height zero, negative width, or too large
    BadPalette,   // colour-table count above 256 or past the end of the file
    Truncated,    // the pixel rows run past the end of the file
    WriteFailed,  // the image is not writable or the file cannot be written
};

// Largest width or height accepted, in pixels, and largest pixel buffer.
constexpr int32_t kBmpMaxSide = 32768;
constexpr size_t kBmpMaxPixelBytes = size_t(256) << 20;

class cBmpImage {
public:
    int32_t m_nWidth = 0;   // pixels
    int32_t m_nHeight = 0;  // pixels, always positive here
    int32_t m_nBits = 0;    // 8 or 24
    // 8-bit: the file's colour table as stored (1..256 entries; an index past
    // its end shows as black, see Color). 24-bit: empty.
    std::vector<BMPRGB> m_vPalette;
    // Rows top-down without padding: Stride() bytes per row; 8-bit one index
    // per pixel, 24-bit three bytes per pixel in the order red, green, blue.
    std::vector<uint8_t> m_vPixels;

    // Makes a blank image (all bytes 0); 8-bit images get 256 black entries.
    void Create(int32_t width, int32_t height, int32_t bits);
    size_t Stride() const { return size_t(m_nWidth) * (m_nBits == 24 ? 3 : 1); }
    uint8_t* Row(int32_t y) { return m_vPixels.data() + size_t(y) * Stride(); }
    const uint8_t* Row(int32_t y) const { return m_vPixels.data() + size_t(y) * Stride(); }
    // The colour of pixel (x, y), through the colour table at 8 bits.
    BMPRGB Color(int32_t x, int32_t y) const;
    // The colour table padded with black to 256 entries (palette loading).
    std::vector<BMPRGB> Palette256() const;
};

// hostPath is a host file path (stored project paths are resolved by the
// caller). On failure `out` holds what the headers told (at least m_nBits
// for BadDepth) and no pixels.
eBmpResult ReadBmpFile(const std::string& hostPath, cBmpImage& out);
eBmpResult ReadBmpMemory(const void* data, size_t size, cBmpImage& out);

// The file bytes of an image; empty when the image is not 8 or 24 bits,
// has no size or its pixel buffer does not match its size.
std::vector<uint8_t> EncodeBmp(const cBmpImage& img);
eBmpResult WriteBmpFile(const std::string& hostPath, const cBmpImage& img);

// A short English text for logs ("truncated pixel data", ...).
const char* BmpResultText(eBmpResult result);
