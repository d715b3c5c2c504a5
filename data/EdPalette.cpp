/*
 * Keeps the three entry vectors of a palette in a usable state: at least two entries each, with
 * sources and references checked. Load clears entry 0 and the inheritance flags, then normalises
 * with this palette standing in as the common one. Save normalises before writing.
 */
#include "data/EdPalette.h"

#include "data/EdPrjOption.h"


namespace {

template <class T>
bool GrowToTwo(cVector<T>& v, const T& def)
{
    // A list of two or more is left alone. With one entry, entry 0 is kept and entry 1 becomes the
    // default; an empty list also gets a default-constructed entry 0.
    if (v.size() >= 2)
        return false;
    v.resize(2);
    v[1] = def;
    return true;
}

template <class T>
void ResetFirstAndFlags(cVector<T>& v)
{
    if (!v.empty())
        v[0].Init();
    for (T& e : v)
        e.m_bbInherit.Fill(0);
}

template <class T>
void NormalizeEntries(cVector<T>& v)
{
    for (T& e : v)
        e.Normalize();
}

template <class T>
void NormalizeRefs(cVector<T>& v)
{
    for (T& e : v)
        e.NormalizePaletteRefs();
}

} // namespace

bool EnsureTwoEntries(cVector<cEdBlock>& v) { return GrowToTwo(v, PrjOption.m_DefBlock); }
bool EnsureTwoEntries(cVector<cEdChara>& v) { return GrowToTwo(v, PrjOption.m_DefChara); }
bool EnsureTwoEntries(cVector<cEdItem>& v) { return GrowToTwo(v, PrjOption.m_DefItem); }

void cEdPalette::Init()
{
    cSerializable::Init();
    m_Block.Reset(1);
    m_Chara.Reset(1);
    m_Item.Reset(1);
}

void cEdPalette::DescribeTail(cTailVisitor& t)
{
    DescribePaletteVectors(t, ePalette::Common, m_Block, m_Chara, m_Item);
}

void cEdPalette::Load(FILE* fp)
{
    cSerializable::Load(fp);
    ResetFirstAndFlags(m_Block);
    ResetFirstAndFlags(m_Chara);
    ResetFirstAndFlags(m_Item);
    // The sources are checked against the whole palette just read.
    cRecordContext whole = RecordContext();
    // Without this the entries would be checked against the common palette of the surrounding
    // context. The context holds pointers to the vectors, so entries added by Normalize count too.
    whole.Common = Entries();
    cRecordContextScope scope(whole);
    Normalize();
}

void cEdPalette::Save(FILE* fp)
{
    Normalize();
    cSerializable::Save(fp);
}

void cEdPalette::Normalize()
{
    // All three vectors grow before any entry is checked, so sizes are final by then.
    EnsureTwoEntries(m_Block);
    EnsureTwoEntries(m_Chara);
    EnsureTwoEntries(m_Item);
    for (cEdBlock& e : m_Block) {
        e.Normalize();
        e.NormalizePaletteRefs();
    }
    for (cEdChara& e : m_Chara) {
        e.Normalize();
        e.NormalizePaletteRefs();
    }
    for (cEdItem& e : m_Item) {
        e.Normalize();
        e.NormalizePaletteRefs();
    }
}

void cEdPalette::NormalizeAll(bool full)
{
    // Unlike Normalize, this adds no entries.
    NormalizeEntries(m_Block);
    NormalizeEntries(m_Chara);
    NormalizeEntries(m_Item);
    if (full) {
        NormalizeRefs(m_Block);
        NormalizeRefs(m_Chara);
        NormalizeRefs(m_Item);
    }
}
