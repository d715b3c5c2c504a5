// Fuzzes the two bitmap readers. Whatever the strict reader accepts must
// encode and read back to the same image, and the general decoder must read
// it alike; whatever the decoder accepts must be consistent, bounded by the
// input's size, and survive an encode and decode unchanged.
#include "tests/support/FuzzSupport.h"

#include "common/BmpDecode.h"
#include "common/BmpFile.h"
#include "tests/support/BmpWriter.h"

#include <algorithm>
#include <cstdlib>

namespace {

RecBytes Seed(int width, int height, int bits, int colours)
{
    cBmpImage img;
    img.Create(width, height, bits);
    for (size_t i = 0; i < img.m_vPixels.size(); ++i)
        img.m_vPixels[i] = uint8_t(i * 13);
    RecBytes bytes = EncodeBmp(img);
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

void CheckStrict(const uint8_t* data, size_t size)
{
    cBmpImage img;
    if (ReadBmpMemory(data, size, img) != eBmpResult::Ok)
        return;
    RecBytes again = EncodeBmp(img);
    cBmpImage back;
    if (ReadBmpMemory(again.data(), again.size(), back) != eBmpResult::Ok
        || back.m_vPixels != img.m_vPixels || back.Palette256() != img.Palette256())
        std::abort();
    cBmpImage general;
    if (DecodeBmpMemory(data, size, general) != eBmpResult::Ok || general.m_vPixels != img.m_vPixels
        || general.m_vPalette != img.m_vPalette)
        std::abort();
}

void CheckGeneral(const uint8_t* data, size_t size)
{
    cBmpImage img;
    if (DecodeBmpMemory(data, size, img) != eBmpResult::Ok) {
        if (!img.m_vPixels.empty())
            std::abort();
        return;
    }
    if ((img.m_nBits != 8 && img.m_nBits != 24) || img.m_vPixels.size() != img.Stride() * size_t(img.m_nHeight)
        || img.m_vPalette.size() > 256 || (img.m_nBits == 24 && !img.m_vPalette.empty()))
        std::abort();
    if (img.m_vPixels.size() > std::max(kBmpRleFreePixels, kBmpRleMaxRatio * size))
        std::abort();
    RecBytes again = EncodeBmp(img);
    cBmpImage back;
    if (DecodeBmpMemory(again.data(), again.size(), back) != eBmpResult::Ok
        || back.m_vPixels != img.m_vPixels || back.Palette256() != img.Palette256())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    std::vector<RecBytes> seeds = {Seed(5, 3, 8, 256), Seed(3, 2, 24, 0), Seed(4, 4, 8, 7)};
    for (const bmptest::sKind& k : bmptest::AllKinds())
        seeds.push_back(bmptest::Write(k));
    FuzzInit(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckStrict(data, size);
    CheckGeneral(data, size);
    return 0;
}
