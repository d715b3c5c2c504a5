// The project database: ten tables of shared resources that stages,
// characters, items and the system settings refer to by zero-based index.
//
// Each table lives in a file of its own (int32 data version, int32 record
// count, the records). The editor loads them at start-up with LoadAll and
// writes them back with SaveAll. Entry 0 of the character-effect and
// screen-effect tables is the no-effect entry, held at type 0.
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"
#include "data/EdDatabaseRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cEdDatabase : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    enum : int {
        kAnimeSet, kAnime, kBmpCharaExc, kSwordType, kEffect,
        kCharaEffect, kScrEffect, kPicture, kSound, kBgm,
        kTableCount
    };
    // Records of a new table, by table.
    static const int kDefaultCount[kTableCount];

    cEdDatabase() { Init(); }

    // Registers nothing: the database is never stored as one record.
    void RegisterMembers(int) override { ClearMembers(); }

    // Every table filled with its default records; the two animations are
    // named "なし" and "アクションA".
    void Init();

    // Start-up load. Each table comes from its data\ file, else from its
    // default\ file (and is then written to data\), else from default
    // records (also written). A damaged data\ file is read as far as it goes
    // and kept beside itself as NAME.damaged, and so is one of a newer data
    // version (read without what this version does not know); a table read with no records
    // gets its default records (logged). Failed write-backs are logged and
    // named in one error box. Always true.
    bool LoadAll();
    // The game's load (game/core): each table from its data\ file only, in
    // table order; the first that cannot be opened stops with the box
    // "%s のロードに失敗！" naming it, and false. No fallback, no default
    // records, nothing written. ResetEffectTypes after the ten tables.
    bool LoadForGame();
    // Writes the ten tables to their data\ files (effect entry 0 reset
    // first). A failed write leaves the old file as it was; every failure is
    // logged and named in one error box. A table LoadAll read from a newer
    // version is written only while its NAME.damaged copy is there, and its
    // first write names that copy in one box. True when all ten were written.
    bool SaveAll();
    // Entry 0 of the character-effect and screen-effect tables gets type 0;
    // a table without entries first gets its default records (logged).
    void ResetEffectTypes();

    // Total display time (1/10 s) of a sword type's positions, capped at 9999
    // after each addition; 0 for an index outside the table.
    int16_t GetSwordTime(long long swordType) const;

    static std::string DataPath(int table);
    static std::string DefaultPath(int table);

    cVector<cEdAnimeSet> m_AnimeSet;
    cVector<cEdAnime> m_Anime;
    cVector<cEdBmpCharaExc> m_BmpCharaExc;
    cVector<cEdSwordType> m_SwordType;
    cVector<cEdEffect> m_Effect;
    cVector<cEdCharaEffect> m_CharaEffect;
    cVector<cEdScrEffect> m_ScrEffect;
    cVector<cEdPicture> m_Picture;
    cVector<cEdSound> m_Sound;
    cVector<cEdBgm> m_Bgm;

private:
    // By table: LoadAll read its data\ file from a newer version, and no
    // save has written over it since.
    std::array<bool, kTableCount> m_bReadNewer{};

    template <class Fn>
    void ForEachTable(Fn&& fn);
    template <class V>
    void FillDefaults(V& table, int index);
    template <class V>
    void LoadTable(V& table, int index, std::vector<std::string>& failed);
    template <class V>
    void ResetEffectType(V& table, int index);
};

// The project's Database record of the running program.
extern cEdDatabase Database;
