// Label tables: the names that the editor's combo boxes and one-line command
// summaries show for the enumerated members of the palette-entry records,
// plus the value ranges of statuses, states and shot parameters.
//
// A name list is an array of texts ended by an empty text; the position of a
// name is the value stored in the record (unless the member's comment says
// otherwise). g_strCondType and g_CommandType are indexed directly by a
// 1-based stored value, have an empty entry 0 and no terminator.
//
// Every text is CP932, like the texts held by records, so a summary built
// from a record name and a label is one CP932 text; convert with U8() for
// display. The tables are filled during static initialisation of
// LabelTables.cpp: read them from functions, not from other static
// initialisers.
//
// Stored values come from files and may be anything: look them up with
// LabelAt / CondTypeName / GetCommandType, which give "" (or an empty entry)
// for a value outside the table and never touch the stored value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One command kind: its name and the number of int32 parameters (the length
// of cEdCommand::m_Param).
struct COMMANDTYPE {
    std::string strName;
    int32_t nParamNum = 0;
};

// One status that a condition compares or a status command changes.
struct STATUSINFO {
    std::string strName;
    int32_t nMin = 0;       // the status's own range
    int32_t nMax = 0;
    int32_t nValueMin = 0;  // range offered for a compared or entered value
    int32_t nValueMax = 0;
    int32_t nReserved = 0;  // 0 in every entry
    int32_t bPercent = 0;   // conditions may compare in percent, calculation modes allowed
    int32_t bCmdPercent = 0; // the status command may give its value in percent
};

// One state (an enumerated property) with its choice names.
struct STATEINFO {
    std::string strName;
    int32_t nMin = 0;
    int32_t nMax = 0;
    std::vector<std::string> vChoices; // copied from a name list, terminator excluded
    int32_t nDefault = 0;

    STATEINFO() = default;
    // names: a name list ended by an empty text (read up to that end).
    STATEINFO(const std::string& name, int32_t min, int32_t max, int32_t def, const std::string* names);
};

// One parameter slot of a shot formation or shot move type; an empty name
// marks a slot the type does not use.
struct PARAMNAME {
    std::string strName;
    int16_t sMin = 0;
    int16_t sMax = 0;
    int16_t sDefault = 0;
};

// The empty text handed back for any value outside a table.
extern const std::string g_strEmptyLabel;

// Number of names before the terminating empty text (at most N).
template <std::size_t N>
int LabelCount(const std::string (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].empty())
            return static_cast<int>(i);
    return static_cast<int>(N);
}

// The name at a stored value; "" for a value outside the table or at or past
// its terminator.
template <std::size_t N>
const std::string& LabelAt(const std::string (&table)[N], long long index)
{
    if (index < 0 || index >= LabelCount(table))
        return g_strEmptyLabel;
    return table[index];
}

// --- Conditions -------------------------------------------------------------

// Indexed by cEdCond::m_nType 1..7; entry 0 is "", no terminator.
extern const std::string g_strCondType[8];
// Name of a stored condition type, "" outside 1..7.
const std::string& CondTypeName(long long type);

extern const std::string g_strCondJudge[3];
extern const std::string g_strDistanceAxis[8];
extern const std::string g_strDistanceOp[3];
// The comparison words of conditions and of the world map's events: 0 equal,
// 1 not equal, 2 at least, 3 at most, 4 above, 5 below; ended by "".
extern const std::string CompareName[7];
// A status-3 condition's test: 0 the situation holds, 1 it does not.
extern const std::string IfNotName[3];
// Variable operations 0..6: assign, add, subtract, multiply, divide, the
// remainder of the division by X, X percent.
extern const std::string CalcOpName[8];
// Character variables 1..8 at positions 0..7 (a combo of them has minimum 1).
extern const std::string CharaVarName[9];
extern const std::string g_strSituation[5];
extern const std::string g_strLeftKind[3];
extern const std::string g_strRightKind[5];
extern const std::string g_strVarScope[3];
extern const std::string g_strSubjectSelf[3];
extern const std::string g_strSubjectSelfSys[4];
extern const std::string g_strSubjectHero[3];
extern const std::string g_strSubjectHeroSys[4];

// --- Statuses and states ------------------------------------------------------

// Entry 0 selects a character variable (its number is stored beside it).
extern const STATUSINFO g_CharaStatus[15];
extern const STATUSINFO g_SystemStatus[5];
extern const STATEINFO g_CharaState[7];
// The two system scroll states; empty until InitScrollStates (the editor
// calls it at start-up, the game player leaves the table empty).
extern STATEINFO g_ScrollState[2];
void InitScrollStates();

extern const std::string g_strCalcMode[4];
extern const std::string g_strOnOnly[2];
extern const std::string g_strOnOff[3];

// --- Flows and commands -------------------------------------------------------

// Character command kinds 1..36 (cEdCommand category 0); entry 0 empty.
extern const COMMANDTYPE g_CommandType[37];
// Item command kinds 1..21 (category 1): 1 "フローの変更", then character
// kinds 17..36; entry 0 empty.
extern const COMMANDTYPE g_ItemCommandType[22];
// The entry of a stored kind in the table of its category (0 character,
// anything else item); an empty entry ("" and 0 parameters) outside it.
const COMMANDTYPE& GetCommandType(int category, long long kind);

extern const std::string g_strFlowID[28];
extern const std::string g_strFlowGroup[28];
extern const std::string g_strFlowTiming[21];
extern const std::string g_strFlowOperation[7];
extern const std::string g_strFlowTarget[4];
extern const std::string g_strKeyJudge[4];
extern const std::string g_strKeyState[4];
extern const std::string g_strStageClear[4];
extern const std::string g_strMessagePos[10];
extern const std::string g_strMessageTime[4];
extern const std::string g_strTargetKind[5];
extern const std::string g_strTargetRange[4];
extern const std::string g_strItemPalette[3];
extern const std::string g_strItemPaletteCommon[2];
extern const std::string g_strEffectPos[6];
extern const std::string g_strPictureTime[4];
extern const std::string g_strEffectMode[4];
extern const std::string g_strShowHide[4];

// --- Moves and shots ----------------------------------------------------------

extern const std::string g_strMoveDirMode[3];
extern const std::string g_strWarpDirMode[4];
extern const std::string g_strDirection[14];
extern const std::string g_strTargetType[5];
extern const std::string g_strWarpTargetType[4];
extern const std::string g_strRotation[5];
extern const std::string g_strFacing[7];
extern const std::string g_strMoveSetting[4];
extern const std::string g_strCircleSetting[3];
extern const std::string g_strJumpHeight[4];
extern const std::string g_strDistUnit[3];
extern const std::string g_strFormation[7];
extern const std::string g_strShotMove[11];
extern const std::string g_strBlockSummon[4];
extern const std::string g_strSummonPalette[3];
extern const std::string g_strSummonPaletteCommon[2];
extern const std::string g_strSummonFaction[4];

// Three parameter slots per formation (g_strFormation order) and per shot
// move type (g_strShotMove order).
extern const PARAMNAME g_FormationParam[6][3];
extern const PARAMNAME g_ShotMoveParam[10][3];
// The slot of a stored formation / move type; an unused slot outside.
const PARAMNAME& FormationParamAt(long long formation, long long slot);
const PARAMNAME& ShotMoveParamAt(long long moveType, long long slot);

// --- Palette entries ------------------------------------------------------------

extern const std::string g_strInheritKind3[4];
extern const std::string g_strInheritKindCommon[3];
extern const std::string g_strInheritKindStage[3];
extern const std::string g_strInheritKindNone[2];
extern const std::string g_strPaletteName[3];
extern const std::string g_strBlockGraphicSource[6];
extern const std::string g_strGraphicSource[6];
extern const std::string g_strTransparent[3];
extern const std::string g_strMarkKind[4];
extern const std::string g_strBlockType[4];
// Stored value = row - 1 ("なし" is -1).
extern const std::string g_strIgnoreFaction[10];
extern const std::string g_strBlockAction[7];
extern const std::string g_strDropKind[4];
extern const std::string g_strDropKindCommon[3];
extern const std::string g_strControl[3];
extern const std::string g_strPlayerNo[2];
extern const std::string g_strFlying[5];
extern const std::string g_strInvincible[4];
extern const std::string g_strBlockChara[3];
// Stored value = row + 1 ("しない" is 1).
extern const std::string g_strGiant[11];
extern const std::string g_strScale[10];
extern const std::string g_strSight[6];
extern const std::string g_strHitRange[5];
extern const std::string g_strActRange[5];
extern const std::string g_strActJudge[4];
extern const std::string g_strPickup[4];

// Attack directions of a sword position (cEdSwordPos::m_nDirection).
extern const std::string SwordDirectionNames[5];
