// The player's own options (user_data\Option.dat), a record the editor never
// reads. Every data version stores the same members; the stored counts
// decide how much of a file is read.
#pragma once

#include "common/Serializable.h"

#include <string>

class cUserOption : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nPaletteTheme = 0; // 0..23, palette theme of 8-bit screens
    int32_t m_bBgm = 1;          // music on
    int32_t m_nSeVolume = 7;     // 0..10, index into the volume table
    int32_t m_nRankingMode = 0;  // 0..3, see RankingModeNames
    std::string m_strName;       // registration name, three characters at most

    cUserOption();
    cUserOption(const cUserOption& o);
    cUserOption& operator=(const cUserOption& o);
    void RegisterMembers(int version) override;
    // The members, then BoundValues.
    void Load(FILE* fp) override;
    // A stored value outside its range takes its default; the name is cut
    // to its first three characters.
    void BoundValues();

    static constexpr int kPaletteThemeCount = 24;
    static constexpr int kSeVolumeLevels = 11;
    static constexpr int kNameChars = 3;
};

extern cUserOption g_UserOption;
