// A palette: the block, character and item entries that stage layers are
// painted from. The project has one common palette (global CommonPalette,
// "data\CommonPalette.cplt4"); each stage holds its own stage palette
// (cEdStage, stage palette files "*.plt4").
//
// After Normalize each vector has at least 2 entries and entry 0 is the
// empty entry; index 0 of a reference means none. The entries of the common
// palette inherit nothing (Load clears their flags).
//
// CommonPalette.cplt4: int32 version, int32 0, int32 0 (the record base
// without members), then three counted vectors (int32 count, the records):
// blocks, characters, items. A stage palette file holds the same vectors
// without the two zero counts.
#pragma once

#include "common/Serializable.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdItem.h"
#include "data/RecordContext.h"

class cEdPalette : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cEdPalette() { Init(); }

    void RegisterMembers(int) override { ClearMembers(); }
    // The three entry vectors (DescribePaletteVectors).
    void DescribeTail(cTailVisitor& t) override;
    // Reads the common palette record, resets entry 0 of each vector, clears
    // every entry's inheritance flags (their sources are kept), normalises.
    void Load(FILE* fp) override;
    // Normalises, then writes the record.
    void Save(FILE* fp) override;

    // One default entry per vector.
    void Init();
    // At least 2 entries per vector (entry 1 a copy of the project options'
    // default of its kind), then every entry's Normalize and
    // NormalizePaletteRefs.
    void Normalize();
    // Normalize of every entry; with full set also NormalizePaletteRefs.
    void NormalizeAll(bool full);

    // The vectors as the record context names them.
    cPaletteEntries Entries() const { return {&m_Block, &m_Chara, &m_Item}; }

    cVector<cEdBlock> m_Block;
    cVector<cEdChara> m_Chara;
    cVector<cEdItem> m_Item;
};

extern cEdPalette CommonPalette;

// The entry vectors of a palette as every palette file holds them: blocks,
// characters, items (counted vectors). While they are read, the palette
// they fill is unknown to the record context: its vectors are only partly
// filled then, so a source naming a later entry is not yet out of range.
inline void DescribePaletteVectors(cTailVisitor& t, ePalette palette, cVector<cEdBlock>& block,
                                   cVector<cEdChara>& chara, cVector<cEdItem>& item)
{
    cPaletteUnknown reading(palette);
    t.Within(reading, [&] {
        t.Records("block entries", block);
        t.Records("character entries", chara);
        t.Records("item entries", item);
    });
}

// Gives a vector of palette entries at least two entries: entry 1 a copy of
// the project options' default record of its kind. True when it grew.
bool EnsureTwoEntries(cVector<cEdBlock>& v);
bool EnsureTwoEntries(cVector<cEdChara>& v);
bool EnsureTwoEntries(cVector<cEdItem>& v);
