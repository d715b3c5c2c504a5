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
        // Unknown while the vectors fill; the sources are settled below.
        cStagePaletteScope scope(cPaletteEntries{});
        LoadVector(block, file.get());
        LoadVector(chara, file.get());
        LoadVector(item, file.get());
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
    if (!m_PltBlock.empty())
        m_PltBlock[0].Init();
    if (!m_PltChara.empty())
        m_PltChara[0].Init();
    if (!m_PltItem.empty())
        m_PltItem[0].Init();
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
    SaveVector(m_PltBlock, file.get());
    SaveVector(m_PltChara, file.get());
    SaveVector(m_PltItem, file.get());
    return file.Close() ? 1 : 0;
}
