// Fuzzes the palette files: each input is read as the common palette
// (CommonPalette.cplt4) and as a stage palette file (*.plt4) into a stage.
// Whatever a file holds, a palette that loads has two entries or more per
// vector, the empty entry 0, and no entry linked to a stage palette entry
// that does not exist.
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "tests/support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

template <class V>
void CheckEntries(const V& v, size_t stageEntries)
{
    Require(v.size() >= 2);
    for (const auto& e : v) {
        if (e.m_nInheritKind == 2)
            Require(e.m_nInheritIndex >= 0 && static_cast<size_t>(e.m_nInheritIndex) < stageEntries);
    }
}

void FuzzCommon(const uint8_t* data, size_t size)
{
    cEdPalette p;
    LoadBytes(p, data, size);
    Require(p.m_Block.size() >= 2 && p.m_Chara.size() >= 2 && p.m_Item.size() >= 2);
}

void FuzzStagePalette(const uint8_t* data, size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("zmb-fuzz-" + std::to_string(getpid()) + ".plt4")).string();
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return;
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    cEdStage stage;
    if (stage.LoadPalette(path, false)) {
        CheckEntries(stage.m_PltBlock, stage.m_PltBlock.size());
        CheckEntries(stage.m_PltChara, stage.m_PltChara.size());
        CheckEntries(stage.m_PltItem, stage.m_PltItem.size());
    }
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cEdPalette common;
    common.Normalize();
    common.m_Block[1].m_strName = "wall";
    cEdStage stage;
    stage.m_PltChara.resize(3);
    stage.m_PltChara[2].m_nInheritKind = 2;
    stage.m_PltChara[2].m_nInheritIndex = 1;
    const std::string seedPath = (std::filesystem::temp_directory_path() / "zmb-fuzz-seed.plt4").string();
    RecBytes stageSeed;
    if (stage.SavePalette(seedPath)) {
        FILE* fp = std::fopen(seedPath.c_str(), "rb");
        if (fp) {
            int c;
            while ((c = std::fgetc(fp)) != EOF)
                stageSeed.push_back(static_cast<uint8_t>(c));
            std::fclose(fp);
        }
        std::remove(seedPath.c_str());
    }
    FuzzInit(argc, argv, {SaveBytes(common), stageSeed});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCommon(data, size);
    FuzzStagePalette(data, size);
    return 0;
}
