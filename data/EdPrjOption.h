// The project's options (global PrjOption, file "data\PrjOption.dat" with its
// fallback in "default\"): the entries new palettes start with, the default
// inheritance of stage palette entries and of placed cells, how test play
// finds the game program, and what saving does with stage files of older
// data versions.
//
// Column index k of the three-element arrays is the entry kind: 0 block,
// 1 character, 2 item. Inheritance sources: 0 none, 1 common palette,
// 2 stage palette. Flag lists hold one flag per inheritance group (11, 37
// and 13 for the three kinds).
#pragma once

#include "common/Serializable.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"

#include <cstdint>
#include <string>

enum : int { kEntryBlock = 0, kEntryChara = 1, kEntryItem = 2, kEntryKinds = 3 };

// Number of inheritance groups (flags) of an entry kind.
int InheritGroupCount(int kind);

// What saving does with the older-version file of a stage (CP932, ended by "").
extern const std::string OldStageFileNames[4];
// The two choices the option lists offer for an inheritance source: none or
// the common palette (index 1 = source 1), none or the stage palette (index
// 1 = source 2). CP932, ended by "".
extern const std::string InheritSrcCommonNames[3];
extern const std::string InheritSrcStageNames[3];

class cEdPrjOption : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdPrjOption() { Init(); }

    void RegisterMembers(int version) override;
    // The default entries, then the flag lists by column.
    void DescribeTail(cTailVisitor& t) override;
    void Load(FILE* fp) override;

    void Init();
    // Brings the stored choices into their ranges (Load does it): an
    // inheritance source outside 0..2 or an old-stage choice outside the
    // list takes its default, the game-path switch becomes 0 or 1, a flag
    // list shorter than its kind's groups is filled with 0s.
    void BoundValues();

    cEdBlock m_DefBlock; // entry 1 of a new palette, graphic 1
    cEdChara m_DefChara;
    cEdItem m_DefItem;
    int32_t m_nInheritSrcNew[kEntryKinds] = {0, 0, 0};          // stage palette entries
    int32_t m_nInheritSrcCommonPlace[kEntryKinds] = {1, 1, 1};  // cells painted from the common palette
    int32_t m_nInheritSrcStagePlace[kEntryKinds] = {2, 2, 2};   // cells painted from the stage palette
    cVector<int8_t> m_bbInheritNew[kEntryKinds];
    cVector<int8_t> m_bbInheritCommonPlace[kEntryKinds];
    cVector<int8_t> m_bbInheritStagePlace[kEntryKinds];
    int32_t m_bAutoGamePath = 1;  // test play finds the game program itself
    std::string m_strGamePath;    // used when m_bAutoGamePath is 0
    int32_t m_nOldStageFile = 0;  // OldStageFileNames: 0 move to old_ver, 1 keep, 2 delete

private:
    void ApplyFixUps(int version);
};

extern cEdPrjOption PrjOption;

// Inserts v at position k of a flag list of an entry kind: the list is first
// brought to its full length (new flags 0), flags k.. move up by one and the
// last one is lost.
void InsertInheritFlag(cVector<int8_t>& flags, int kind, int k, int8_t v);
