// Stage palette files ("*.plt4"): the data version, then the block,
// character and item entry vectors (count and records each).
#include "data/EdStage.h"

#include "common/MessageBox.h"
#include "data/EdPalette.h"
#include "platform/system/Text.h"

int cEdStage::LoadPalette(const std::string& path, bool strip)
{
    // Read into scratch vectors, so a file that cannot be read leaves the
    // current palette as it was. While reading, entries inherit from the
    // palette being read.
    cVector<cEdBlock> block;
    cVector<cEdChara> chara;
    cVector<cEdItem> item;
    bool damaged = true;
    cRecordFile file(path, cRecordFile::eMode::Load);
    if (file) {
        cTailReader reader(file.get());
        DescribePaletteVectors(reader, ePalette::Stage, block, chara, item);
        damaged = RecIsDamaged(file.get());
        file.Close();
    }
    if (damaged) {
        ErrorBoxF("ステージパレットファイル %s の読み込みに失敗しました！", U8(path).c_str());
        return 0;
    }
    if (strip) {
        for (auto& e : block)
            e.RemoveCR();
        for (auto& e : chara)
            e.RemoveCR();
        for (auto& e : item)
            e.RemoveCR();
    }
    m_PltBlock.swap(block);
    m_PltChara.swap(chara);
    m_PltItem.swap(item);
    // Entry 0 is the empty entry and each vector keeps two entries, as the
    // stage's Normalize would give.
    {
        cStagePaletteScope scope(*this);
        SettlePaletteEntries();
        NormalizePalette();
    }
    InheritBlockCells();
    InheritCharaCells();
    InheritItemCells();
    return 1;
}

int cEdStage::SavePalette(const std::string& path)
{
    cRecordFile file(path, cRecordFile::eMode::Save);
    if (!file)
        return 0;
    cTailWriter writer(file.get());
    DescribePaletteVectors(writer, ePalette::Stage, m_PltBlock, m_PltChara, m_PltItem);
    return file.Close() ? 1 : 0;
}
