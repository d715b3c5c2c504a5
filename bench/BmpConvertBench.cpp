// The bitmap conversion tool's work on one file, read to written:
// ConvertBitmap on a 1024 x 1024 8-bit bitmap whose 256 colours all differ,
// with the transparent colour and the line colour replaced, as the tool's
// "変換！！" runs it for each listed file. Target: under 15 ms.
#include "editor/app/BmpConvertDlg.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSide = 1024;

// Stores v low byte first, as BMP headers need: 1078 (0x436) becomes 36 04 00 00 in hex.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> MakeBitmap()
{
    const size_t pixels = size_t(kSide) * kSide;
    // The pixels start at 1078: 14 bytes of file header, 40 of info header and 256 colours of 4
    // bytes. Rows of 1024 bytes are already a multiple of 4, so they need no padding. Fields left
    // at zero include the compression, meaning uncompressed.
    std::vector<uint8_t> b(1078 + pixels, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 1078);
    Put32(b, 14, 40);
    Put32(b, 18, kSide);
    Put32(b, 22, kSide);
    b[26] = 1;
    b[28] = 8;
    for (int n = 0; n < 256; ++n) {
        b[54 + 4 * size_t(n)] = uint8_t(n * 7);
        b[55 + 4 * size_t(n)] = uint8_t(n * 13);
        // Entries are stored blue, green, red. The red value 255 - n differs for every n, which
        // alone keeps all 256 colours distinct.
        b[56 + 4 * size_t(n)] = uint8_t(255 - n);
    }
    uint32_t seed = 12345;
    for (size_t i = 0; i < pixels; ++i) {
        // The fixed seed gives the same picture on every run. The top byte is used because the low
        // bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        b[1078 + i] = uint8_t(seed >> 24);
    }
    return b;
}

void BM_ConvertBitmap1024(benchmark::State& state)
{
    std::string tmpl = (fs::temp_directory_path() / "zmbbench-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp writes the final name over the X characters, hence the writable, null-terminated
    // copy.
    const fs::path root = ::mkdtemp(buf.data());
    const std::string in = (root / "in.bmp").string();
    const std::string out = (root / "out.bmp").string();
    {
        // The inner scope closes the stream, so the whole file is written out before the first
        // conversion reads it.
        const std::vector<uint8_t> bytes = MakeBitmap();
        std::ofstream f(in, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    uint8_t reference[1024];
    RGBQUAD gdi[256];
    for (int n = 0; n < 256; ++n) {
        reference[4 * n] = uint8_t(n / 2);
        reference[4 * n + 1] = uint8_t(255 - n);
        reference[4 * n + 2] = uint8_t(n);
        reference[4 * n + 3] = 0;
        gdi[n] = RGBQUAD{uint8_t(n), uint8_t(n), uint8_t(n), 0};
    }
    BMPCONVERTOPTIONS options;
    options.bUseTransColor = 1;
    options.nTransColor = 0;
    options.bReplaceLineColor = 1;
    options.lpReference = reference;
    options.lpGdi = gdi;

    for (auto _ : state) {
        // Each pass reads the same input and writes to the same output path. Any result but 1 ends
        // the run as an error.
        if (ConvertBitmap(out, in, options) != 1) {
            state.SkipWithError("conversion failed");
            break;
        }
    }
    fs::remove_all(root);
}
BENCHMARK(BM_ConvertBitmap1024)->Unit(benchmark::kMillisecond);

} // namespace
