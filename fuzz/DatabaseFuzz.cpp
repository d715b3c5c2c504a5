// Fuzzes the readers of the ten database table files and of conditions.
// The first input byte picks the table; the rest is the file (data version,
// record count, records). Seeds are the default tables and a table of
// conditions, each followed by truncated and bit-flipped variants that
// libFuzzer mutates further.
#include "tests/support/FuzzSupport.h"

#include "data/EdCond.h"
#include "data/EdDatabase.h"
#include "data/EffectCatalog.h"

#include <cstdio>

namespace {

constexpr int kTables = cEdDatabase::kTableCount + 1; // the database, then conditions

template <class V>
RecBytes TableBytes(uint8_t selector, V& table)
{
    RecBytes out{selector};
    RecBytes file = SaveTableBytes(table);
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// Reads the input into a table, then walks what was read the way the editor
// does after a load: copies, comparisons, lookups and a save.
template <class V>
void LoadTable(const uint8_t* data, size_t size)
{
    V table;
    {
        cRecordFile file(data, size, "fuzz-table");
        if (!file)
            return;
        table.LoadRecords(file.get());
    }
    V copy = table;
    if (!(copy == table))
        __builtin_trap();
    if constexpr (std::is_base_of_v<cEdTypedEffect, typename V::value_type>)
        for (auto& e : table) {
            CharaEffectName(e.m_nType);
            ScrEffectParamAt(e.m_nType, 4);
        }
    FILE* out = std::tmpfile();
    if (out) {
        table.SaveRecords(out);
        std::fclose(out);
    }
}

void LoadSelected(uint8_t selector, const uint8_t* data, size_t size)
{
    switch (selector % kTables) {
    case 0: LoadTable<cVector<cEdAnimeSet>>(data, size); break;
    case 1: LoadTable<cVector<cEdAnime>>(data, size); break;
    case 2: LoadTable<cVector<cEdBmpCharaExc>>(data, size); break;
    case 3: LoadTable<cVector<cEdSwordType>>(data, size); break;
    case 4: LoadTable<cVector<cEdEffect>>(data, size); break;
    case 5: LoadTable<cVector<cEdCharaEffect>>(data, size); break;
    case 6: LoadTable<cVector<cEdScrEffect>>(data, size); break;
    case 7: LoadTable<cVector<cEdPicture>>(data, size); break;
    case 8: LoadTable<cVector<cEdSound>>(data, size); break;
    case 9: LoadTable<cVector<cEdBgm>>(data, size); break;
    default: LoadTable<cVector<cEdCond>>(data, size); break;
    }
}

void AddVariants(std::vector<RecBytes>& seeds, const RecBytes& whole)
{
    seeds.push_back(whole);
    RecBytes cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
    seeds.push_back(cut);
    RecBytes flipped = whole;
    for (size_t i = 5; i < flipped.size(); i += 7)
        flipped[i] ^= static_cast<uint8_t>(1u << (i % 8));
    seeds.push_back(flipped);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetDataVersion(kDataVersion, 0);
    cEdDatabase db;
    db.m_Effect[1].m_Frame.resize(3);
    db.m_SwordType[0].m_SwordPos.resize(2);
    db.m_Sound[1].m_strPath = "wave\\a.wav";
    cVector<cEdCond> conds(3);
    conds[1].m_nType = 7;
    std::vector<RecBytes> seeds;
    AddVariants(seeds, TableBytes(0, db.m_AnimeSet));
    AddVariants(seeds, TableBytes(1, db.m_Anime));
    AddVariants(seeds, TableBytes(2, db.m_BmpCharaExc));
    AddVariants(seeds, TableBytes(3, db.m_SwordType));
    AddVariants(seeds, TableBytes(4, db.m_Effect));
    AddVariants(seeds, TableBytes(5, db.m_CharaEffect));
    AddVariants(seeds, TableBytes(6, db.m_ScrEffect));
    AddVariants(seeds, TableBytes(7, db.m_Picture));
    AddVariants(seeds, TableBytes(8, db.m_Sound));
    AddVariants(seeds, TableBytes(9, db.m_Bgm));
    AddVariants(seeds, TableBytes(10, conds));
    FuzzInit(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    LoadSelected(data[0], data + 1, size - 1);
    return 0;
}
