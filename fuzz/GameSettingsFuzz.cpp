// Fuzzes the game player's settings readers: each input is read as System.ini
// text (with the display-mode choice made from what it gives, for every
// desktop the game may meet) and as user_data\Option.dat. A refused display
// mode always has its text; an accepted one a depth the graphics layer
// takes; every option value is in its range after a load.
#include "data/EdSystem.h"
#include "game/core/SystemIni.h"
#include "game/core/UserOption.h"
#include "platform/system/Text.h"
#include "tests/support/FuzzSupport.h"

#include <cstdlib>
#include <string>

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

const cEdSystem& System()
{
    static const cEdSystem s_System;
    return s_System;
}

void FuzzSystemIni(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SYSTEMINI settings;
    SetSystemIniDefaults(settings, System().m_IniItem);
    int whole = ParseSystemIni(text, settings, System().m_IniItem);
    Require(whole == 0 || whole == 1);
    for (int desktop : {8, 16, 32})
        for (bool eightBit : {false, true}) {
            SYSTEMINI s = settings;
            sDisplayChoice c = ResolveDisplayMode(s, eightBit, desktop, true, SW_SHOW);
            if (c.bAccepted)
                Require(c.nDepth == 8 || c.nDepth == 16 || c.nDepth == 32);
            else
                Require(!c.strError.empty());
        }
}

void FuzzOption(const uint8_t* data, size_t size)
{
    cUserOption o;
    LoadBytes(o, data, size);
    Require(o.m_nPaletteTheme >= 0 && o.m_nPaletteTheme < cUserOption::kPaletteThemeCount);
    Require(o.m_bBgm == 0 || o.m_bBgm == 1);
    Require(o.m_nSeVolume >= 0 && o.m_nSeVolume < cUserOption::kSeVolumeLevels);
    Require(o.m_nRankingMode >= 0 && o.m_nRankingMode <= 3);
    size_t chars = 0;
    for (size_t i = 0; i < o.m_strName.size(); i += Cp932CharLen(o.m_strName, i))
        ++chars;
    Require(chars <= cUserOption::kNameChars);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string ini = "Direct3D=0\nWindowMode=1\nBpp=16\nVSync=2\nShowFps=0\nFreeStage=data\\stg4\\a.stg4_441\nExit\n";
    cUserOption option;
    option.m_nSeVolume = 10;
    option.m_strName = "xyz";
    FuzzInit(argc, argv, {RecBytes(ini.begin(), ini.end()), SaveBytes(option)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSystemIni(data, size);
    FuzzOption(data, size);
    return 0;
}
