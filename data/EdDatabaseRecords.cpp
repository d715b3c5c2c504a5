/*
 * Describes how each database record is laid out in a file and what a fresh one holds.
 * RegisterMembers declares the fields in stored order for the given data version, while nested
 * lists travel separately through DescribeTail in the header. Init lets the base class reset the
 * declared fields and then sets the defaults that are not zero. Where a version check alone is not
 * enough, a Load override runs the base read first and then repairs the record according to
 * g_nLoadVersion.
 */
#include "data/EdDatabaseRecords.h"

#include "platform/system/Text.h"

namespace {

// Before this version a stored name-from-file flag did not mean what it does
// now, so it is cleared on reading.
constexpr int kNameFromFileValid = 153;

// Flags from version 152 become 0, for example, while those from 153 stay as read. Call it after
// the base Load, or the stored value would replace the 0.
void ClearOldNameFromFile(int32_t& flag)
{
    if (g_nLoadVersion < kNameFromFileValid)
        flag = 0;
}

} // namespace

// --- Animations -----------------------------------------------------------

void cEdAnimePattern::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nFrame, 1);
    RegisterInt(&m_nTime, 1);
    RegisterInt(&m_bCommand, 1);
}

void cEdAnimePattern::Init()
{
    cSerializable::Init();
    m_nTime = 1;
}

void cEdAnime::RegisterMembers(int version)
{
    ClearMembers();
    // Older files hold no bytes for these three, so registering them would shift the read of the
    // name that follows.
    if (version >= 55) {
        RegisterShort(&m_nSample, 1);
        RegisterChar(&m_nSampleSource, 1);
        RegisterShort(&m_nSampleStart, 1);
    }
    RegisterString(&m_strName);
}

void cEdAnime::Init()
{
    cSerializable::Init();
    m_nSampleSource = 1;
    // The base Init covers declared members only, so the nested list has to be rebuilt by hand.
    m_Pattern.clear();
    m_Pattern.push_back(cEdAnimePattern());
}

void cEdAnimeSet::RegisterMembers(int version)
{
    ClearMembers();
    RegisterInt(&m_nInvincibleOffset, 1);
    RegisterInt(&m_nBlockOffset, 1);
    if (version >= 119)
        RegisterInt(&m_nFlyOffset, 1);
    RegisterString(&m_strName);
}

void cEdAnimeSet::Load(FILE* fp)
{
    cSerializable::Load(fp);
    if (g_nLoadVersion < 119)
        m_Anime.resize(kAnimeCount);
    // Resizing comes first because entries 2 and 3 are indexed next. A list of two grows to four,
    // and the added entries get their names here; names already stored at 2 and 3 are replaced.
    if (g_nLoadVersion < 128) {
        // The two flying animations came in with version 128's numbering.
        m_Anime.resize(kAnimeCount);
        m_Anime[2].m_strName = SJ("飛行");
        m_Anime[3].m_strName = SJ("飛行移動");
    }
}

void cEdAnimeSet::Init()
{
    cSerializable::Init();
    m_nInvincibleOffset = 4;
    m_nBlockOffset = 8;
    m_Anime.resize(kAnimeCount);
    static const char* const kNames[kAnimeCount] = {"立ち", "立ち移動", "飛行", "飛行移動"};
    for (int i = 0; i < kAnimeCount; ++i)
        m_Anime[i].m_strName = SJ(kNames[i]);
}

// --- Character bitmaps ----------------------------------------------------

void cEdBmpCharaExc::RegisterMembers(int version)
{
    ClearMembers();
    // Version 152 files store this flag although Load then clears it; it must still be registered
    // to keep the later fields aligned.
    if (version >= 152)
        RegisterInt(&m_bNameFromFile, 1);
    if (version >= 172) {
        RegisterInt(&m_bGiant, 1);
        RegisterInt(&m_nGiantSize, 1);
    }
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

void cEdBmpCharaExc::Load(FILE* fp)
{
    cSerializable::Load(fp);
    ClearOldNameFromFile(m_bNameFromFile);
}

void cEdBmpCharaExc::Init()
{
    cSerializable::Init();
    m_nGiantSize = 2;
}

// --- Swords ---------------------------------------------------------------

void cEdSwordPos::RegisterMembers(int version)
{
    ClearMembers();
    RegisterInt(&m_nX, 1);
    RegisterInt(&m_nY, 1);
    // For older files a fresh record keeps m_bMirrorX at 1 from Init.
    if (version >= 138) {
        RegisterInt(&m_bMirrorX, 1);
        RegisterInt(&m_bMirrorY, 1);
    }
    RegisterInt(&m_nDirection, 1);
    RegisterInt(&m_nSrcX, 1);
    RegisterInt(&m_nSrcY, 1);
    RegisterInt(&m_nWidth, 1);
    RegisterInt(&m_nHeight, 1);
    RegisterInt(&m_nTime, 1);
}

void cEdSwordPos::Init()
{
    cSerializable::Init();
    m_bMirrorX = 1;
}

void cEdSwordType::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 151)
        RegisterInt(&m_bNameFromFile, 1);
    RegisterString(&m_strName);
    RegisterString(&m_strLeftPath);
    RegisterString(&m_strRightPath);
}

void cEdSwordType::Load(FILE* fp)
{
    cSerializable::Load(fp);
    ClearOldNameFromFile(m_bNameFromFile);
}

void cEdSwordType::Init()
{
    cSerializable::Init();
    m_SwordPos.clear();
    m_SwordPos.push_back(cEdSwordPos());
    // A plain position has time 0, so only this first one is raised; GetSwordTime gives 1 for a
    // default sword type.
    m_SwordPos[0].m_nTime = 1;
}

// --- Effects --------------------------------------------------------------

void cEdEffectFrame::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nFrame, 1);
    RegisterInt(&m_nTime, 1);
}

void cEdEffectFrame::Init()
{
    cSerializable::Init();
    m_nTime = 1;
}

void cEdEffect::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 151)
        RegisterInt(&m_bNameFromFile, 1);
    RegisterInt(&m_nWidth, 1);
    RegisterInt(&m_nHeight, 1);
    RegisterInt(&m_bGiant, 1);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

void cEdEffect::Load(FILE* fp)
{
    cSerializable::Load(fp);
    ClearOldNameFromFile(m_bNameFromFile);
}

void cEdEffect::Init()
{
    cSerializable::Init();
    m_nWidth = 32;
    m_nHeight = 32;
}

void cEdTypedEffect::RegisterMembers(int)
{
    ClearMembers();
    RegisterInt(&m_nType, 1);
    RegisterInt(m_nParam, kParamCount);
    RegisterString(&m_strName);
}

void cEdTypedEffect::Init()
{
    cSerializable::Init();
    // Entry 0 of a new table starts at 1 as well, until cEdDatabase sets it to 0 on load or save.
    m_nType = 1;
}

// --- Pictures, sounds, music ----------------------------------------------

void cEdFileEntry::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 151)
        RegisterInt(&m_bNameFromFile, 1);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

void cEdFileEntry::Load(FILE* fp)
{
    cSerializable::Load(fp);
    // Before version 151 the flag is not read at all, so this also clears a value left in a reused
    // record.
    ClearOldNameFromFile(m_bNameFromFile);
}

void cEdFileEntry::Init()
{
    cSerializable::Init();
}
