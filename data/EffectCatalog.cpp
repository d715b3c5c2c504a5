/*
 * Describes the character and screen effects (names, speed notes, parameter ranges and defaults)
 * and finds these by effect type. Types count from 1: names and notes are stored at type - 1,
 * while the parameter tables are indexed by the type itself and have an empty row 0. The lookups
 * return references to static objects, with shared empty ones for a type or parameter outside the
 * tables. ChangeEffectType fills an effect from the same parameter tables, so a default is stated
 * in one place.
 */
#include "data/EffectCatalog.h"

#include "platform/system/Text.h"

namespace {

// The tables call this while the program starts, so static initialisers in other source files must
// not read them: the order between files is not fixed.
std::string T(const char* utf8)
{
    return SJ(utf8);
}

// The arguments run label, minimum, maximum, default: P("分割数", 2, 16, 4) describes a value from 2
// to 16 that starts at 4.
EFFECTPARAM P(const char* label, int16_t min, int16_t max, int16_t def)
{
    return EFFECTPARAM{T(label), min, max, def};
}

EFFECTPARAM Time(int16_t def)
{
    return P("実行時間(1/10s)", 1, 9999, def);
}

const EFFECTPARAM kUnused{};
const std::string kNone;

} // namespace

// --- Character effects ------------------------------------------------------

const std::string CharaEffectTypeName[kCharaEffectTypes + 1] = {
    T("破裂"), T("分割（横）"), T("分割（縦）"), T("波（横）"), T("波（縦）"), T("点滅"), T("回転A"), T("回転B"),
    T("回転（奥）"), T("円"), T("拡大"), T("レンズ"), T("色変化"), T("半透明"), T("モザイク"), T("ぼかし"), "",
};

// Notes follow the order of the names. A new type needs its entry at the same place in both arrays
// and one row further down in the parameter table; a forgotten entry at the end compiles and
// leaves an empty string. Each note has one line for Direct3D on and one for off.
const std::string CharaEffectTypeNote[kCharaEffectTypes + 1] = {
    T("Direct3D有効時：遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：やや遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：やや遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：速い\nDirect3D無効時：速い"),
    T("Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視"),
    T("Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視"),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：やや遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い"),
    T("Direct3D有効時：画面エフェクト実行中は遅い\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ"),
    T("Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上だとやや遅い"),
    T("Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い"),
    "",
};

// Rows shared by paired types: 2 and 3 split, 4 and 5 wave, 7 and 8 rotate. Changing one macro
// changes both types of its pair.
#define SPLIT_C {Time(5), P("開始位置(dot)", 0, 999, 0), P("終了位置(dot)", 0, 999, 32), P("分割数", 2, 16, 4), {}}
#define WAVE_C {Time(5), P("開始幅(dot)", 0, 999, 0), P("終了幅(dot)", 0, 999, 32), P("波の数", 2, 16, 4), {}}
#define ROTATE_C {Time(10), P("開始角度", 0, 9999, 0), P("終了角度", 0, 9999, 1440), {}, {}}

// The row is the effect type and the column the index into m_nParam, so moving an entry changes
// which stored value it describes. CharaEffectParam[2][3], for example, is the number of splits.
// Columns given as {} are not used by that type.
const EFFECTPARAM CharaEffectParam[kCharaEffectTypes + 1][cEdTypedEffect::kParamCount] = {
    {},
    {Time(5), P("開始位置(dot)", 0, 999, 0), P("終了位置(dot)", 0, 999, 32), {}, {}},
    SPLIT_C,
    SPLIT_C,
    WAVE_C,
    WAVE_C,
    {Time(10), P("点滅間隔(1/60s)", 1, 9999, 2), {}, {}, {}},
    ROTATE_C,
    ROTATE_C,
    {Time(10), P("開始位置(dot)", 0, 9999, 0), P("終了位置(dot)", 0, 9999, 256), {}, {}},
    {Time(5), P("開始半径(dot)", 0, 32, 32), P("終了半径(dot)", 0, 32, 0), {}, {}},
    {Time(10), P("開始幅(dot)", 0, 320, 32), P("終了幅(dot)", 0, 320, 64), {}, {}},
    {Time(10), P("開始距離", 0, 100, 100), P("終了距離", 0, 100, 5), P("ズレX(dot)", -16, 16, 0),
     P("ズレY(dot)", -16, 16, 0)},
    {Time(10), P("開始合成度", 1, 4, 1), P("終了合成度", 1, 4, 1), P("色", 16, 207, 16), {}},
    {Time(10), P("点滅間隔(1/60s)", 1, 9999, 9999), {}, {}, {}},
    {Time(10), P("開始強度", 1, 16, 1), P("終了強度", 1, 16, 8), {}, {}},
    {Time(10), P("開始強度", 1, 1, 1), P("終了強度", 1, 4, 4), {}, {}},
};

#undef SPLIT_C
#undef WAVE_C
#undef ROTATE_C

// --- Screen effects -----------------------------------------------------------

const std::string ScrEffectTypeName[kScrEffectTypes + 1] = {
    T("移動"), T("振動（横）"), T("振動（縦）"), T("分割（横）"), T("分割（縦）"), T("波（横）"), T("波（縦）"),
    T("点滅"), T("回転"), T("円"), T("拡大"), T("レンズ"), T("モザイク"), "",
};

// Same order as the screen effect names above, again two lines to a note.
const std::string ScrEffectTypeNote[kScrEffectTypes + 1] = {
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い"),
    T("Direct3D有効時：遅い\nDirect3D無効時：遅い"),
    T("Direct3D有効時：速い\nDirect3D無効時：速い"),
    T("Direct3D有効時：\nDirect3D無効時：遅い"),
    T("Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い"),
    T("Direct3D有効時：\nDirect3D無効時："),
    T("Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ"),
    T("Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ"),
    "",
};

// Screen effects have their own numbering: mosaic is 13 here but 15 for characters, so a type must
// not be looked up in the other table. Horizontal and vertical kinds have separate rows because
// their ranges follow 640 and 480 dots.
const EFFECTPARAM ScrEffectParam[kScrEffectTypes + 1][cEdTypedEffect::kParamCount] = {
    {},
    {Time(10), P("開始座標X(dot)", -640, 640, 0), P("開始座標Y(dot)", -480, 480, 0),
     P("終了座標X(dot)", -640, 640, 640), P("終了座標Y(dot)", -480, 480, 0)},
    {Time(10), P("振動幅(dot)", 1, 640, 4), P("振動回数", 1, 9999, 4), {}, {}},
    {Time(10), P("振動幅(dot)", 1, 480, 4), P("振動回数", 1, 9999, 4), {}, {}},
    {Time(10), P("開始位置(dot)", 0, 640, 0), P("終了位置(dot)", 0, 640, 640), P("分割数", 2, 240, 15), {}},
    {Time(10), P("開始位置(dot)", 0, 480, 0), P("終了位置(dot)", 0, 480, 480), P("分割数", 2, 320, 20), {}},
    {Time(10), P("開始幅(dot)", 0, 640, 0), P("終了幅(dot)", 0, 640, 640), P("波の数", 2, 240, 15), {}},
    {Time(10), P("開始位置(dot)", 0, 480, 0), P("終了位置(dot)", 0, 480, 480), P("波の数", 2, 320, 20), {}},
    {Time(10), P("点滅間隔(1/60s)", 1, 9999, 10), {}, {}, {}},
    {Time(10), P("開始角度", 0, 9999, 0), P("終了角度", 0, 9999, 1440), {}, {}},
    {Time(10), P("開始半径(dot)", 0, 640, 640), P("終了半径(dot)", 0, 640, 0), {}, {}},
    {Time(10), P("開始幅(dot)", 0, 6400, 640), P("終了幅(dot)", 0, 6400, 1280), {}, {}},
    {Time(10), P("開始距離", 0, 1500, 1500), P("終了距離", 0, 1500, 5), P("ズレX(dot)", -320, 320, 0),
     P("ズレY(dot)", -240, 240, 0)},
    {Time(10), P("開始強度", 1, 240, 1), P("終了強度", 1, 240, 60), {}, {}},
};

// --- Lookups --------------------------------------------------------------------

namespace {

// Type 0 is outside the names and notes, although ParamAt accepts it and returns its empty row.
bool InCatalog(long long type, int types)
{
    return type >= 1 && type <= types;
}

// The array bound is part of the parameter's type, so a table of another length does not compile.
// Types cannot be deduced from the bound Types + 1, which is why every call names it.
template <int Types>
const EFFECTPARAM& ParamAt(const EFFECTPARAM (&table)[Types + 1][cEdTypedEffect::kParamCount], long long type,
                           long long param)
{
    if (type < 0 || type > Types || param < 0 || param >= cEdTypedEffect::kParamCount)
        return kUnused;
    return table[type][param];
}

// Every parameter is overwritten, unused ones included, so no value of the previous type remains.
// A type outside the table is stored as given, and its parameters all take the default of kUnused.
template <int Types>
void ApplyDefaults(cEdTypedEffect& effect, int32_t type,
                   const EFFECTPARAM (&table)[Types + 1][cEdTypedEffect::kParamCount])
{
    effect.m_nType = type;
    for (int p = 0; p < cEdTypedEffect::kParamCount; ++p)
        effect.m_nParam[p] = ParamAt<Types>(table, type, p).sDefault;
}

} // namespace

const std::string& CharaEffectName(long long type)
{
    // Type 1 is entry 0 and type 16 entry 15; the closing "" is never reached this way.
    return InCatalog(type, kCharaEffectTypes) ? CharaEffectTypeName[type - 1] : kNone;
}

const std::string& CharaEffectNote(long long type)
{
    return InCatalog(type, kCharaEffectTypes) ? CharaEffectTypeNote[type - 1] : kNone;
}

const EFFECTPARAM& CharaEffectParamAt(long long type, long long param)
{
    return ParamAt<kCharaEffectTypes>(CharaEffectParam, type, param);
}

const std::string& ScrEffectName(long long type)
{
    // Type 13 is the last one here, at entry 12.
    return InCatalog(type, kScrEffectTypes) ? ScrEffectTypeName[type - 1] : kNone;
}

const std::string& ScrEffectNote(long long type)
{
    return InCatalog(type, kScrEffectTypes) ? ScrEffectTypeNote[type - 1] : kNone;
}

const EFFECTPARAM& ScrEffectParamAt(long long type, long long param)
{
    return ParamAt<kScrEffectTypes>(ScrEffectParam, type, param);
}

// The class of the effect selects the table, and the same number gives different results: type 10
// starts here with a time of 5 and radii 32 to 0, but for a screen effect with 10 and 640 to 0.
void ChangeEffectType(cEdCharaEffect& effect, int32_t type)
{
    ApplyDefaults<kCharaEffectTypes>(effect, type, CharaEffectParam);
}

// Type 1, for example, sets the parameters to 10, 0, 0, 640, 0.
void ChangeEffectType(cEdScrEffect& effect, int32_t type)
{
    ApplyDefaults<kScrEffectTypes>(effect, type, ScrEffectParam);
}
