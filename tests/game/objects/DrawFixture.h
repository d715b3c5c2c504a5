// A play field with a display for drawing tests: the fixture's character
// sheet loaded into the character sheet entries, the work surfaces, one
// anime set and a CharaEffect table the test fills; every global put back.
#pragma once

#include "PlayFieldFixture.h"

#include "common/BmpFile.h"
#include "data/EdDatabase.h"
#include "game/core/EffectState.h"
#include "game/core/Scene.h"
#include "game/objects/SpriteCell.h"
#include "tests/game/core/GraphicsFixture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

class cDrawField {
public:
    explicit cDrawField(const sGfxMode& mode)
    {
        m_bReady = m_Gfx.Init(mode);
        if (!m_bReady)
            return;
        m_Gfx.LoadPalette();
        if (g_lpD3DData)
            DDSetTableAliases();
        if (!g_lpD3DData && g_nColorDepth == 8) {
            // An empty table file: every pair is mixed from the palette.
            std::ofstream(m_Gfx.m_Prj.Root() / "bmp" / "Blend.hbt");
            DDLoadBlendTable(g_BlendTable, "bmp\\Blend.hbt", g_PalCurrent);
        }
        const int sheets[] = {4, 5, 22, 23, 67, 68};
        m_bReady = DDLoadSurfaces(g_sdTable, sheets, 6);
        Database.m_AnimeSet.assign(1, cEdAnimeSet());
        Database.m_CharaEffect.assign(1, cEdCharaEffect());
        Database.m_CharaEffect[0].m_nType = 0;
        g_SceneManager.m_nStageFrameRate = 60;
        RebuildEffects();
    }
    ~cDrawField()
    {
        Database.m_AnimeSet = m_SavedAnimeSet;
        Database.m_CharaEffect = m_SavedCharaEffect;
        RebuildEffects();
        g_SceneManager.m_nStageFrameRate = m_nSavedRate;
        std::copy(m_SavedBlend.begin(), m_SavedBlend.end(), g_BlendTable);
        for (DDSURFACEDATA& sd : g_sdTable)
            sd.lpAlias = nullptr;
    }
    cDrawField(const cDrawField&) = delete;
    cDrawField& operator=(const cDrawField&) = delete;

    // Appends a CharaEffect entry (P0..P4) and prepares the tables: its index.
    int AddEffect(int type, std::array<int, 5> p)
    {
        cEdCharaEffect e;
        e.m_nType = type;
        for (int i = 0; i < 5; ++i)
            e.m_nParam[i] = p[size_t(i)];
        Database.m_CharaEffect.push_back(e);
        RebuildEffects();
        return static_cast<int>(Database.m_CharaEffect.size()) - 1;
    }

    // A character showing cell 0 of the fixture sheet, drawn 32 x 32 times
    // the giant factor with its top left at screen (x, y).
    static void Place(cChara& c, int x, int y, int giant = 1, int side = 1)
    {
        c.Init(1, side, 0, 1, 0, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 0, 0);
        c.m_Data.m_nGraphicSource = 1;
        c.m_Data.m_nAnimeSet = 0;
        c.m_Data.m_nGiant = static_cast<int8_t>(giant);
        c.m_Data.m_nInvincible = 0;
        c.m_Data.m_nTransparent = 0;
        c.m_Data.m_nMarkKind = 0;
        c.m_Data.m_nFlying = 0;
        c.m_Data.m_bBlock = 0;
        c.m_Data.m_nGraphicOffset = 0;
        c.SetScale(giant, 1);
        c.m_dX = x + PlayScene().m_AxisX.m_dPos;
        c.m_dY = y + PlayScene().m_AxisY.m_dPos;
    }

    // The back buffer cleared to palette colour 16.
    static void Clear() { DDFillSurface(&g_sdBackBuffer, 16); }
    // Pixels of (x, y, w, h) of the back buffer that differ from colour 16
    // (as shown: 0xRRGGBB, whatever the mode).
    static int Drawn(int x, int y, int w, int h)
    {
        const std::vector<uint32_t> f = Frame();
        const uint32_t bg = f[size_t(479) * 640 + 639];
        int n = 0;
        for (int j = std::max(0, y); j < std::min(480, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(640, x + w); ++i)
                n += f[size_t(j) * 640 + size_t(i)] != bg;
        return n;
    }

    // The back buffer as 0xRRGGBB pixels, for pictures (under Direct3D the
    // virtual one while it takes drawing).
    static std::vector<uint32_t> Frame()
    {
        const DDSURFACEDATA& back =
            g_lpD3DData && g_lpD3DData->bVirBackBuffer ? g_sdVirBackBuffer : g_sdBackBuffer;
        const cPixelBuffer& buf = g_lpD3DData ? *back.lpDT->lpSurface : *back.lpDD->lpDDSurface;
        std::vector<uint32_t> out(size_t(buf.nWidth) * size_t(buf.nHeight));
        DDConvertToArgb(buf, g_lpDDPalette ? g_lpDDPalette->entries : g_PalCurrent, out.data(), buf.nWidth);
        for (uint32_t& p : out)
            p &= 0xFFFFFF;
        return out;
    }
    // Copies rows [y0, y0 + h) of the frame into img at row `at`.
    static void CopyRows(const std::vector<uint32_t>& frame, int y0, int h, cBmpImage& img, int at)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 640; ++x) {
                uint32_t p = frame[size_t(y0 + y) * 640 + size_t(x)];
                uint8_t* d = img.Row(at + y) + x * 3;
                d[0] = uint8_t(p >> 16), d[1] = uint8_t(p >> 8), d[2] = uint8_t(p);
            }
    }

    bool m_bReady = false;

private:
    static void RebuildEffects()
    {
        CopyEffectTables();
        BuildCharaEffectStates();
        BuildScrEffectStates();
    }

    // Declared first: the field's project is the working folder only until
    // the display fixture's own is made.
    cPlayField m_Field;

public:
    cGfxFixture m_Gfx{false};

private:
    cVector<cEdAnimeSet> m_SavedAnimeSet = Database.m_AnimeSet;
    cVector<cEdCharaEffect> m_SavedCharaEffect = Database.m_CharaEffect;
    int32_t m_nSavedRate = g_SceneManager.m_nStageFrameRate;
    std::vector<uint8_t> m_SavedBlend{std::begin(g_BlendTable), std::end(g_BlendTable)};
};
