// A project folder with the System data and world map globals set to
// known values for one test, restored afterwards.
#pragma once

#include "data/EdSystem.h"
#include "data/EdWorldMap.h"
#include "game/core/GameGlobals.h"
#include "game/scenes/Progress.h"
#include "game/scenes/SlotInfo.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

// The saved copies are member initializers, so they are taken before the constructor's body
// changes the globals. A derived fixture's own members are set up after that and see the reset
// values.
struct cScenesFixture : ::testing::Test {
    cTempProject project;
    cEdSystem savedSystem = SystemData;
    cEdWorldMap savedMap = WorldMap;
    int32_t savedStarted = g_bStartedFromFile;
    std::vector<cSlotInfo> savedSlots = g_SlotList;

    cScenesFixture()
    {
        SystemData = cEdSystem();
        WorldMap = cEdWorldMap();
        WorldMap.m_nWidth = 20;
        WorldMap.m_nHeight = 15;
        WorldMap.m_nStartX = 9;
        WorldMap.m_nStartY = 7;
        SystemData.m_nWorldNum = 3;
    }
    ~cScenesFixture() override
    {
        SystemData = savedSystem;
        WorldMap = savedMap;
        g_bStartedFromFile = savedStarted;
        g_SlotList = savedSlots;
    }
    std::vector<unsigned char> Bytes(const std::string& rel) const
    {
        return cTempProject::ReadBytes(project.Root() / rel);
    }
    // Reads an int32 stored low byte first: B9 01 00 00 gives 185 + 256 = 441. The caller makes
    // sure that at + 4 does not pass the end of b.
    static int32_t Int(const std::vector<unsigned char>& b, size_t at)
    {
        // The top byte is widened to uint32_t because 0x80 or more shifted by 24 does not fit an
        // int.
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
    }
};
