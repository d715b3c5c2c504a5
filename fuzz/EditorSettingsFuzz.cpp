// Fuzzes the editor's settings readers: each input is read as
// e_data\EditConfig.dat and as PrjOption.dat. After any input every value is
// in the range the editor uses: bar heights a layout can take, choices and
// colour indices inside their lists, eleven placements no larger than the
// hard limit, inheritance sources 0..2.
#include "common/WinMessages.h"
#include "data/EdPrjOption.h"
#include "data/EditConfig.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

bool In(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

void FuzzEditConfig(const uint8_t* data, size_t size)
{
    cEditConfig c;
    LoadBytes(c, data, size);
    Require(In(c.m_nStatusBarHeight, 1, kMaxBarHeight) && In(c.m_nToolBarHeight, 1, kMaxBarHeight));
    Require(In(c.m_nNewStagePalette, 0, 3));
    for (int32_t page : {c.m_nBlockPage, c.m_nCharaPage, c.m_nItemPage})
        Require(In(page, 0, kMaxDataPage));
    Require(In(c.m_nExtendHorz, 0, 1) && In(c.m_nExtendVert, 0, 1));
    for (int32_t colour : {c.m_nTransColor, c.m_nLineColorIn, c.m_nLineColorOut})
        Require(In(colour, 0, 255));
    Require(c.m_Placement.size() == kPlacementCount);
    for (const cWndPlacement& p : c.m_Placement) {
        Require(In(p.m_nWidth, 0, kMaxPlacedExtent) && In(p.m_nHeight, 0, kMaxPlacedExtent));
        Require(p.m_nX >= 0 && p.m_nY >= 0);
    }
}

void FuzzPrjOption(const uint8_t* data, size_t size)
{
    cEdPrjOption o;
    LoadBytes(o, data, size);
    for (int k = 0; k < kEntryKinds; ++k) {
        Require(In(o.m_nInheritSrcNew[k], 0, 2) && In(o.m_nInheritSrcCommonPlace[k], 0, 2) &&
                In(o.m_nInheritSrcStagePlace[k], 0, 2));
        const size_t groups = static_cast<size_t>(InheritGroupCount(k));
        Require(o.m_bbInheritNew[k].size() >= groups && o.m_bbInheritCommonPlace[k].size() >= groups &&
                o.m_bbInheritStagePlace[k].size() >= groups);
    }
    Require(In(o.m_bAutoGamePath, 0, 1) && In(o.m_nOldStageFile, 0, 2));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cEditConfig config;
    config.m_strLastStage = "data\\stg4\\a.stg4_441";
    config.m_Placement[kPlaceStageEdit].Set(10, 20, 640, 480);
    cEdPrjOption option;
    option.m_strGamePath = "game";
    FuzzInit(argc, argv, {SaveBytes(config), SaveBytes(option)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEditConfig(data, size);
    FuzzPrjOption(data, size);
    return 0;
}
