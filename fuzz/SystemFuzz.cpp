// Fuzzes the System.dat and WorldMap.dat readers: each input is read as
// both files. After any input the records must still be safe to use: the
// fixed-position vectors of the system settings at their sizes, the font
// index inside its table, the world map grid exactly pitch x height cells
// with a pitch that matches the width.
#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckSystem(const cEdSystem& s)
{
    Require(s.m_StockTarget.size() >= cEdSystem::kStockNum);
    Require(s.m_StatusItem.size() >= cEdSystem::kStatusItemNum);
    Require(s.m_InitLives.size() >= cEdSystem::kModeNum);
    Require(s.m_InfiniteLives.size() >= cEdSystem::kModeNum);
    Require(s.m_ModeRanking.size() >= cEdSystem::kModeNum);
    for (const auto& r : s.m_ModeRanking)
        Require(r.m_bbItems.size() >= cEdSysFlags::kItemNum);
    Require(s.m_Term.size() >= cEdSystem::kTermNum);
    Require(s.m_SoundFile.size() >= cEdSystem::kSoundNum);
    Require(s.m_MenuBgm.size() >= cEdSystem::kMenuBgmNum);
    Require(s.m_MenuBgmLoop.size() >= cEdSystem::kMenuBgmNum);
    Require(s.m_TitleMenu.size() >= cEdSystem::kTitleMenuNum);
    Require(s.m_MapMenu.size() >= cEdSystem::kMapMenuNum);
    Require(s.m_OptionMenu.size() >= cEdSystem::kOptionMenuNum);
    Require(s.m_IniItem.size() >= cEdSystem::kIniItemNum);
    Require(s.m_nFont >= 0 && s.m_nFont < kSystemFontNum);
}

void CheckWorldMap(const cEdWorldMap& m)
{
    Require(m.m_nWidth >= 1 && m.m_nWidth <= m.m_nPitch && m.m_nPitch == (1 << m.m_nPitchShift));
    Require(m.m_nPitchShift >= 0 && m.m_nPitchShift < 31);
    Require(m.m_ChipData.size() == static_cast<size_t>(m.m_nPitch) * static_cast<size_t>(m.m_nHeight));
    Require(m.m_nStartX >= 0 && m.m_nStartX < m.m_nWidth && m.m_nStartY >= 0 && m.m_nStartY < m.m_nHeight);
    for (int32_t y = 0; y < m.m_nHeight; ++y)
        for (int32_t x = 0; x < m.m_nWidth; ++x) {
            const int32_t t = m.GetChipType(x, y);
            Require(t == 0 || m.m_MapChip.InRange(t));
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    cEdSystem sys;
    sys.m_strTitle = "title";
    cEdWorldMap map;
    map.SetSize(33, 16);
    cEdEvent e;
    e.m_Page.resize(2);
    map.PutEvent(e, 3, 4);
    map.PutEvent(e, 30, 15);
    // An old file too, so the fix-ups and the missing vectors get exercised.
    g_nDataVersion = 168;
    RecBytes old = SaveBytes(sys);
    g_nDataVersion = kDataVersion;
    FuzzInit(argc, argv, {SaveBytes(sys), SaveBytes(map), old});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cEdSystem sys;
    LoadBytes(sys, data, size);
    CheckSystem(sys);
    cEdWorldMap map;
    LoadBytes(map, data, size);
    CheckWorldMap(map);
    return 0;
}
