// The pictures of rankings: one table of a ranking file, and the result
// panel of a finished world run.
#include "game/scenes/Ranking.h"

#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/core/GameGlobals.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Scene.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kAccessorySurface = 49;
constexpr int kCell = 16; // pixels per character and per row of font 1
constexpr int kClearTime = 2;
constexpr int kTermKindLabel = 5; // System texts 5..9 name the five kinds
constexpr int kTermSwitchHint = 24;

const std::string& Term(int n) { return SystemData.m_Term[n]; }

// The 16 x 16 marker of the accessory image, colour-keyed.
void DrawMarker(DDSURFACEDATA* surface, int x, int y)
{
    DDBlt(surface, x, y, kCell, kCell, &g_sdTable[kAccessorySurface], 16, 48, 1);
}

std::string ValueText(int kind, int32_t value)
{
    return kind == kClearTime ? FormatTime(value) : std::to_string(value);
}

// Element k of a per-kind vector; a vector too short for it gives the
// fallback (the play sets them to five elements).
int32_t Value(const cVector<int32_t>& v, int k, int32_t fallback) { return v.InRange(k) ? v[k] : fallback; }

int Chars(const std::string& s) { return static_cast<int>(Cp932CountChars(s)); }

} // namespace

void cRanking::Draw(DDSURFACEDATA* surface, int x, int y, int kind, int marked)
{
    cDDFont& font = g_Font[1];
    font.DrawFrame(surface, x + 1, y + 1, 270, 350);
    cDDFont::DrawF(&font, surface, x, y, "\x83\x89\x83\x93\x83\x4c\x83\x93\x83\x4f    %s", // ランキング
                   Term(kTermKindLabel + kind).c_str());
    // Values end in the same column: the cell D + 8 from x, D the digits of
    // the best value (eight for a time, shown at a fixed place instead).
    const int digits = kind == kClearTime ? 8 : DigitCount(m_vEntry[0].m_nValue);
    for (int i = 0; i < kEntries; ++i) {
        const cRankEntry& e = m_vEntry[i];
        if (!e.m_bUsed)
            continue;
        const int row = y + kCell * (i + 1);
        cDDFont::DrawF(&font, surface, x + 16, row, "%d", i + 1);
        font.Draw(surface, x + 64, row, e.m_strName.c_str());
        if (kind == kClearTime)
            font.Draw(surface, x + 144, row, FormatTime(e.m_nValue).c_str());
        else
            cDDFont::DrawF(&font, surface, x + kCell * (digits - DigitCount(e.m_nValue) + 9), row, "%d",
                           e.m_nValue);
    }
    if (SystemData.CountFlags(g_SceneManager.m_nGameKind) > 1) {
        const std::string& hint = Term(kTermSwitchHint);
        font.Draw(surface, x + 136 - Chars(hint) * kCell / 2, y + 336, hint.c_str());
    }
    if (marked != -1)
        DrawMarker(surface, x, y + kCell * marked + kCell);
}

void DrawRankingTable(cRankingFile& file, DDSURFACEDATA* surface, int x, int y, int kind, int marked)
{
    file.m_vTable[kind].Draw(surface, x, y, kind, marked);
}

void cScenePlay::DrawRankingPanel(DDSURFACEDATA* surface, int x, int y, const cVector<int32_t>& pos)
{
    // A kind is shown when the stage keeps it and, outside the stage file
    // of the command line, the game kind's ranking keeps it too.
    const cEdSysFlags& flags = SystemData.m_ModeRanking[g_SceneManager.m_nGameKind];
    int shown[kRankKinds];
    int count = 0, labelChars = 1, valueDigits = 1;
    for (int k = 0; k < kRankKinds; ++k) {
        const bool stage = g_PlayStage.m_Ranking[k] != 0;
        if (!(g_bStartedFromFile ? stage : stage && flags.m_bbItems[k] != 0))
            continue;
        shown[count++] = k;
        labelChars = std::max(labelChars, Chars(Term(kTermKindLabel + k)));
        valueDigits = std::max(valueDigits, k == kClearTime ? 8 : DigitCount(Value(m_vRankValue, k, 0)));
    }
    if (count == 0)
        return;
    cDDFont& font = g_Font[1];
    font.DrawFrame(surface, x, y, (labelChars + valueDigits + 3) * kCell, kCell * count);
    for (int j = 0; j < count; ++j) {
        const int k = shown[j];
        font.Draw(surface, x + 16, y + kCell * j, Term(kTermKindLabel + k).c_str());
        font.Draw(surface, x + kCell * labelChars + 32, y + kCell * j,
                  ValueText(k, Value(m_vRankValue, k, 0)).c_str());
    }
    // One marker per new place of a shown kind, stacked from the top row.
    int markers = 0;
    for (int j = 0; j < count; ++j)
        if (Value(pos, shown[j], -1) != -1)
            DrawMarker(surface, x, y + kCell * markers++);
}
