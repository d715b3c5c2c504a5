// The blend table of the palette theme: loading, and the pairs a short file
// lacks.
#include "game/core/Effects.h"

#include "common/Log.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <memory>

uint8_t g_BlendTable[kBlendTableSize];

namespace {

struct sFileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The index 1..255 of lpPal nearest (squared distance) to the channel
// average of entries a and b; the lowest such index on a tie.
uint8_t NearestMix(const PALETTEENTRY* lpPal, int a, int b)
{
    int r = (lpPal[a].peRed + lpPal[b].peRed) / 2;
    int g = (lpPal[a].peGreen + lpPal[b].peGreen) / 2;
    int bl = (lpPal[a].peBlue + lpPal[b].peBlue) / 2;
    int best = 1, bestDist = INT32_MAX;
    for (int i = 1; i < 256; ++i) {
        int dr = lpPal[i].peRed - r, dg = lpPal[i].peGreen - g, db = lpPal[i].peBlue - bl;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDist)
            best = i, bestDist = d;
    }
    return uint8_t(best);
}

// Fills the entries from `first` on. A pair and its mirror mix alike, so
// each unordered pair is searched once.
void CompleteBlendTable(uint8_t* lpTable, size_t first, const PALETTEENTRY* lpPal)
{
    for (size_t n = first; n < size_t(kBlendTableSize); ++n) {
        int a = int(n >> 8), b = int(n & 255);
        size_t mirror = size_t(b) * 256 + size_t(a);
        lpTable[n] = mirror < n && mirror >= first ? lpTable[mirror] : NearestMix(lpPal, a, b);
    }
}

} // namespace

bool DDLoadBlendTable(uint8_t* lpTable, const std::string& strPath, const PALETTEENTRY* lpPal)
{
    if (g_lpD3DData)
        return true;
    std::optional<std::string> host = ResolveStoredPath(strPath);
    if (!host)
        return false;
    std::unique_ptr<FILE, sFileCloser> f(std::fopen(host->c_str(), "rb"));
    if (!f)
        return false;
    size_t got = std::fread(lpTable, 1, size_t(kBlendTableSize), f.get());
    if (got < size_t(kBlendTableSize)) {
        // Leftovers of the previous theme would mix wrong colours, and zeros
        // would turn mixes transparent: the missing pairs are computed.
        ReportLog("%s : ブレンドテーブルが %d バイトしかありません。残りはパレットから計算します", U8(strPath).c_str(),
                  int(got));
        CompleteBlendTable(lpTable, got, lpPal);
    }
    return true;
}
