/*
 * Reads ten tables of the game database, stopping at the first that fails to load or is empty, and
 * flattens the Anime and Effect records into frame sequences. The build functions read the tables
 * through Database, so they need a successful load before them and must run again if those tables
 * change. UseGameRecordContext separately hands the database and the palettes to the record
 * context.
 */
#include "game/core/GameDatabase.h"

#include "common/MessageBox.h"
#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "data/RecordContext.h"
#include "game/core/GameStageLoad.h"
#include "platform/system/Text.h"

std::vector<cVector<ANIMEFRAME>> g_AnimeSeq;
std::vector<cVector<ANIMEFRAME>> g_EffectSeq;

namespace {

// Reads one table from its data\ file; false after the box naming it.
template <class V>
bool LoadGameTable(V& table, int index)
{
    const std::string path = cEdDatabase::DataPath(index);
    if (!LoadTableFile(table, path)) {
        ErrorBoxF("%s のロードに失敗！", U8(path).c_str());
        return false;
    }
    // Every record that names an entry of a table falls back on entry 0:
    // a table without one (a damaged file) cannot be played.
    if (table.empty()) {
        ErrorBoxF("%s が破損しています！", U8(path).c_str());
        return false;
    }
    return true;
}

// The sequence of one entry whose steps are frames (cell, time in 1/10 s).
template <class Steps, class Flag>
void BuildSequence(cVector<ANIMEFRAME>& seq, const Steps& steps, bool bFirst, Flag flagOf)
{
    const size_t n = steps.size();
    // One slot more than the steps holds the end mark, so an entry without steps still gets a
    // sequence of one element.
    seq.assign(n + 1, ANIMEFRAME{});
    int flag = 0;
    for (size_t j = 0; j < n; ++j) {
        const auto& s = steps[static_cast<long long>(j)];
        ANIMEFRAME& f = seq[static_cast<long long>(j)];
        f.nValue = s.m_nFrame;
        if (bFirst) {
            f.nDuration = 0;
            f.bNoBreak = 1;
            continue;
        }
        f.nDuration = TenthsToFrames(s.m_nTime);
        // The flag is sticky: with four steps and a command only on step 1, bNoBreak comes out as
        // 0, 1, 1, 1.
        flag |= flagOf(s);
        f.bNoBreak = flag;
    }
    seq[static_cast<long long>(n)] = bFirst ? ANIMEFRAME{ANIME_LOOP, 0, 1} : ANIMEFRAME{ANIME_END, 0, 0};
}

} // namespace

bool cEdDatabase::LoadForGame()
{
    // The chain runs left to right and stops at the first failure, so later tables are not touched
    // and only one box appears.
    if (!LoadGameTable(m_AnimeSet, kAnimeSet) || !LoadGameTable(m_Anime, kAnime) ||
        !LoadGameTable(m_BmpCharaExc, kBmpCharaExc) || !LoadGameTable(m_SwordType, kSwordType) ||
        !LoadGameTable(m_Effect, kEffect) || !LoadGameTable(m_CharaEffect, kCharaEffect) ||
        !LoadGameTable(m_ScrEffect, kScrEffect) || !LoadGameTable(m_Picture, kPicture) ||
        !LoadGameTable(m_Sound, kSound) || !LoadGameTable(m_Bgm, kBgm))
        return false;
    ResetEffectTypes();
    return true;
}

void BuildAnimeSequences()
{
    const auto& anime = Database.m_Anime;
    // Sequence i belongs to table entry i, so one animation number indexes both; assign also drops
    // the sequences of an earlier build.
    g_AnimeSeq.assign(anime.size(), {});
    for (size_t i = 0; i < anime.size(); ++i)
        BuildSequence(g_AnimeSeq[i], anime[static_cast<long long>(i)].m_Pattern, i == 0,
                      [](const cEdAnimePattern& p) { return p.m_bCommand ? 1 : 0; });
}

void BuildEffectSequences()
{
    const auto& effect = Database.m_Effect;
    g_EffectSeq.assign(effect.size(), {});
    for (size_t i = 0; i < effect.size(); ++i)
        BuildSequence(g_EffectSeq[i], effect[static_cast<long long>(i)].m_Frame, i == 0,
                      [](const cEdEffectFrame&) { return 0; });
}

void UseGameRecordContext()
{
    cRecordContext& ctx = RecordContext();
    ctx.lpDatabase = &Database;
    ctx.Common = CommonPalette.Entries();
    ctx.Stage = g_PlayStage.PaletteEntries();
}
