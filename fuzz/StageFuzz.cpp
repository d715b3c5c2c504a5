// Fuzzes the stage file reader: truncated, bit-flipped and spliced stage
// files must load into a scratch stage without crashing, hanging or
// allocating grids beyond the largest stage.
#include "data/EdStage.h"
#include "tests/support/FuzzSupport.h"

#include <cstring>

namespace {

RecBytes SeedStage(bool filled)
{
    cEdStage s;
    s.Normalize();
    if (filled) {
        s.SetSize(40, 16, false, false);
        s.m_strName = "seed";
        for (int x = 0; x < 40; ++x)
            s.m_Block[s.CellIndex(x, 15)].m_nGraphic = 1;
        s.m_Chara[s.CellIndex(3, 14)].m_nGraphic = 2;
        s.m_Chara[s.CellIndex(3, 14)].m_nControl = 0;
        s.m_Item[s.CellIndex(5, 14)].m_nGraphic = 3;
        s.m_PltBlock[1].m_strName = "wall";
        s.m_Block[s.CellIndex(0, 15)].m_nInheritKind = 2;
        s.m_Block[s.CellIndex(0, 15)].m_nInheritIndex = 1;
        s.m_Block[s.CellIndex(0, 15)].m_bbInherit[0] = 1;
    }
    return SaveBytes(s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInit(argc, argv, {SeedStage(false), SeedStage(true)});
    return 0;
}

// Inputs that claim a stage larger than this (cells across or down) are
// skipped: building a full grid costs far more than reading the input, and
// larger sizes follow the same paths.
constexpr int32_t kFuzzMaxCells = 32;

int32_t StoredInt(const uint8_t* data, size_t size, size_t offset)
{
    int32_t v = 0;
    if (offset + 4 <= size)
        std::memcpy(&v, data + offset, 4);
    return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Version, member count, then width, pitch, pitch shift and height.
    if (StoredInt(data, size, 8) > kFuzzMaxCells || StoredInt(data, size, 20) > kFuzzMaxCells)
        return 0;
    cEdStage s;
    LoadBytes(s, data, size);
    // Whatever was read, the grids match the stored size and stay within it.
    if (s.m_Block.size() != static_cast<size_t>(s.m_nPitch) * static_cast<size_t>(s.m_nHeight) ||
        s.m_nWidth < 1 || s.m_nWidth > kStageMaxCells || s.m_nHeight < 1 || s.m_nHeight > kStageMaxCells)
        __builtin_trap();
    return 0;
}
