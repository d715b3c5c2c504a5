// Fuzzes the bitmap reader; whatever it accepts must encode and read back
// to the same image.
#include "fuzz/FuzzSupport.h"

#include "common/BmpFile.h"

#include <cstdlib>

namespace {

FuzzBytes Seed(int width, int height, int bits, int colours)
{
    cBmpImage img;
    img.Create(width, height, bits);
    for (size_t i = 0; i < img.m_vPixels.size(); ++i)
        img.m_vPixels[i] = uint8_t(i * 13);
    FuzzBytes bytes = EncodeBmp(img);
    if (bits == 8 && colours < 256) {
        // Shrink the colour table to `colours` entries and move the pixels up.
        bytes.erase(bytes.begin() + 54 + colours * 4, bytes.begin() + 54 + 1024);
        uint32_t offset = uint32_t(54 + colours * 4);
        for (int i = 0; i < 4; ++i) {
            bytes[10 + i] = uint8_t(offset >> (8 * i));
            bytes[46 + i] = uint8_t(uint32_t(colours) >> (8 * i));
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv, {Seed(5, 3, 8, 256), Seed(3, 2, 24, 0), Seed(4, 4, 8, 7)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cBmpImage img;
    if (ReadBmpMemory(data, size, img) != eBmpResult::Ok)
        return 0;
    FuzzBytes again = EncodeBmp(img);
    cBmpImage back;
    if (ReadBmpMemory(again.data(), again.size(), back) != eBmpResult::Ok
        || back.m_vPixels != img.m_vPixels || back.Palette256() != img.Palette256())
        std::abort();
    return 0;
}
