// Catalogs of the character-effect and screen-effect types: per type a
// name, a performance note (two lines: with Direct3D, without it) and five
// parameter descriptors. A record stores the 1-based type (0 = no effect)
// and five parameters; parameter 0 is always the duration in 1/10 s.
//
// Texts are CP932. The tables are filled during static initialisation of
// EffectCatalog.cpp; read them from functions. Stored types come from files:
// use the lookups, which give "" / an unused descriptor outside the catalog.
#pragma once

#include "data/EdDatabaseRecords.h"

#include <cstdint>
#include <string>

// One parameter: an empty label marks a parameter the type does not use.
struct EFFECTPARAM {
    std::string strLabel;
    int16_t sMin = 0;
    int16_t sMax = 0;
    int16_t sDefault = 0;
};

constexpr int kCharaEffectTypes = 16;
constexpr int kScrEffectTypes = 13;

// Names and notes by type - 1, ended by "".
extern const std::string CharaEffectTypeName[kCharaEffectTypes + 1];
extern const std::string CharaEffectTypeNote[kCharaEffectTypes + 1];
// By type; row 0 (no effect) has five unused descriptors.
extern const EFFECTPARAM CharaEffectParam[kCharaEffectTypes + 1][cEdTypedEffect::kParamCount];

extern const std::string ScrEffectTypeName[kScrEffectTypes + 1];
extern const std::string ScrEffectTypeNote[kScrEffectTypes + 1];
extern const EFFECTPARAM ScrEffectParam[kScrEffectTypes + 1][cEdTypedEffect::kParamCount];

// Lookups by a stored type.
const std::string& CharaEffectName(long long type);
const std::string& CharaEffectNote(long long type);
const EFFECTPARAM& CharaEffectParamAt(long long type, long long param);
const std::string& ScrEffectName(long long type);
const std::string& ScrEffectNote(long long type);
const EFFECTPARAM& ScrEffectParamAt(long long type, long long param);

// A type change made by the user: the type is stored and each of the five
// parameters becomes the new type's default (0 for an unused one).
void ChangeEffectType(cEdCharaEffect& effect, int32_t type);
void ChangeEffectType(cEdScrEffect& effect, int32_t type);
