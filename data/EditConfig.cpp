/*
 * Holds the editor's own settings: which fields each format version stores, their defaults, their
 * valid ranges and how they are written. A load reads the fields, supplies those an older version
 * lacks, then bounds the values and evens out the placements; a save does only the last of these
 * first. Between HoldSaves and ReleaseSaves or DropHeldSave, SaveFile merely notes the path, so
 * many requests end in one write at most.
 */
#include "data/EditConfig.h"

#include "common/WinMessages.h"
#include "platform/system/Text.h"

const std::string NewStagePaletteNames[5] = {
    SJ("上記ステージのパレットをそのまま使用"),
    SJ("データなし"),
    SJ("コモンパレットをコピー"),
    SJ("ステージパレットファイルからコピー"),
    "",
};

// The member list depends on the version. A version 100 record, for instance, has the pages and
// line colours, but no bar heights, palette choice or extend settings.
void cEditConfig::RegisterMembers(int version)
{
    ClearMembers();
    if (version >= 288) {
        RegisterInt(&m_nStatusBarHeight, 1);
        RegisterInt(&m_nToolBarHeight, 1);
    }
    if (version >= 130)
        RegisterInt(&m_nNewStagePalette, 1);
    if (version >= 95) {
        RegisterInt(&m_nBlockPage, 1);
        RegisterInt(&m_nCharaPage, 1);
        RegisterInt(&m_nItemPage, 1);
    }
    if (version >= 198) {
        RegisterInt(&m_nExtendHorz, 1);
        RegisterInt(&m_nExtendVert, 1);
    }
    RegisterInt(&m_bEditPlacedEvent, 1);
    RegisterInt(&m_bEditBeforePlace, 1);
    RegisterInt(&m_bAutoWorldNumber, 1);
    RegisterInt(&m_bUseTransColor, 1);
    RegisterInt(&m_nTransColor, 1);
    if (version >= 87) {
        RegisterInt(&m_bReplaceLineColor, 1);
        RegisterInt(&m_nLineColorIn, 1);
        RegisterInt(&m_nLineColorOut, 1);
    }
    RegisterInt(&m_bSameAsInput, 1);

    // Versions up to 128, and version 130 further down, have a string without a field in this
    // class; g_strDummy takes it up so that the following strings keep their places.
    if (version <= 128)
        RegisterString(&g_strDummy);
    if (version >= 73)
        RegisterString(&m_strLastStage);
    if (version >= 130) {
        RegisterString(&m_strTemplateStage);
        RegisterString(&m_strStagePaletteFile);
    }
    if (version == 130)
        RegisterString(&g_strDummy);
    RegisterString(&m_strOutputFolder);
}

void cEditConfig::Init()
{
    cSerializable::Init();
    // Every placement starts as zeros and not saved; a window with no saved
    // placement applies its own default (PlacedRect).
    m_Placement.Reset(kPlacementCount);
    m_nStatusBarHeight = 20;
    m_nToolBarHeight = 28;
    m_strTemplateStage = "data\\stg4\\Default.stg4_***";
    m_nNewStagePalette = 1;
    m_bEditBeforePlace = 1;
    m_bAutoWorldNumber = 1;
    m_bUseTransColor = 1;
    m_nLineColorIn = 1;
    m_nLineColorOut = 15;
    m_strOutputFolder = "bmp\\convert";
}

void cEditConfig::DescribeTail(cTailVisitor& t)
{
    // Older files hold no placements; SyncSizes makes sure after the load that there are
    // kPlacementCount of them.
    if (t.Version() >= 130)
        t.FixedRecords("m_Placement", m_Placement, kPlacementCount);
}

void cEditConfig::Load(FILE* fp)
{
    cSerializable::Load(fp);
    if (g_nLoadVersion < 198) {
        m_nExtendHorz = 0;
        m_nExtendVert = 0;
    }
    if (g_nLoadVersion < 288) {
        m_nStatusBarHeight = 20;
        m_nToolBarHeight = 28;
    }
    BoundValues();
    SyncSizes();
}

void cEditConfig::BoundValues()
{
    // A value outside its range is not one the editor stored: the default.
    auto bound = [](int32_t& v, int32_t lo, int32_t hi, int32_t fallback) {
        // The value is replaced, not clamped: a transparent colour of 300 becomes 0, not 255.
        if (v < lo || v > hi)
            v = fallback;
    };
    auto flag = [](int32_t& v) { v = v != 0; };
    bound(m_nStatusBarHeight, 1, kMaxBarHeight, kStatusBarHeight);
    bound(m_nToolBarHeight, 1, kMaxBarHeight, kToolBarRowHeight);
    bound(m_nNewStagePalette, 0, 3, 1);
    for (int32_t* page : {&m_nBlockPage, &m_nCharaPage, &m_nItemPage})
        bound(*page, 0, kMaxDataPage, 0);
    bound(m_nExtendHorz, 0, 1, 0);
    bound(m_nExtendVert, 0, 1, 0);
    for (int32_t* f : {&m_bEditPlacedEvent, &m_bEditBeforePlace, &m_bAutoWorldNumber, &m_bUseTransColor,
                       &m_bReplaceLineColor, &m_bSameAsInput})
        flag(*f);
    bound(m_nTransColor, 0, 255, 0);
    bound(m_nLineColorIn, 0, 255, 1);
    bound(m_nLineColorOut, 0, 255, 15);
}

void cEditConfig::Save(FILE* fp)
{
    SyncSizes();
    cSerializable::Save(fp);
}

void cEditConfig::SyncSizes()
{
    // The count has to be right before the fixed indices below are used.
    if (m_Placement.size() != kPlacementCount)
        m_Placement.resize(kPlacementCount);
    m_Placement[kPlaceCommonChara].m_bVisible = m_Placement[kPlaceCommonBlock].m_bVisible;
    m_Placement[kPlaceCommonItem].m_bVisible = m_Placement[kPlaceCommonBlock].m_bVisible;
    m_Placement[kPlaceStageChara].m_bVisible = m_Placement[kPlaceStageBlock].m_bVisible;
    m_Placement[kPlaceStageItem].m_bVisible = m_Placement[kPlaceStageBlock].m_bVisible;
}

// While saves are held this reports success without writing, and a later path replaces an earlier
// one; a write failure shows up only in ReleaseSaves.
int cEditConfig::SaveFile(const std::string& path)
{
    if (m_bHoldSaves) {
        m_strHeldPath = path;
        return 1;
    }
    return cSerializable::SaveFile(path);
}

void cEditConfig::HoldSaves()
{
    m_bHoldSaves = true;
}

void cEditConfig::DropHeldSave()
{
    m_bHoldSaves = false;
    m_strHeldPath.clear();
}

int cEditConfig::ReleaseSaves()
{
    m_bHoldSaves = false;
    // With nothing held there is nothing to write, which counts as success.
    if (m_strHeldPath.empty())
        return 1;
    const std::string path = std::move(m_strHeldPath);
    // A moved-from string has no guaranteed contents, so it is cleared explicitly; otherwise a
    // later release could write the file again.
    m_strHeldPath.clear();
    return cSerializable::SaveFile(path);
}
