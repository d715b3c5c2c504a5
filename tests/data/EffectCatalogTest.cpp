/*
 * Pins the effect lookups that take a type and, for descriptors, a parameter slot. Types are
 * one-based, 16 for characters and 13 for the screen, and slots run from 0 to 4. Out-of-range
 * types and slots give empty text instead of an error. ChangeEffectType writes the new type's
 * defaults over the five values of a record, so its tests change type twice on the same record.
 */
#include "data/EffectCatalog.h"

#include "platform/system/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectCatalog, NamesAndNotesByOneBasedType)
{
    // The array holds one element more than there are types, hence the minus one.
    EXPECT_EQ(static_cast<int>(std::size(CharaEffectTypeName)) - 1, kCharaEffectTypes);
    EXPECT_EQ(U8(CharaEffectName(1)), "破裂");
    EXPECT_EQ(U8(CharaEffectName(16)), "ぼかし");
    EXPECT_EQ(U8(ScrEffectName(13)), "モザイク");
    EXPECT_EQ(U8(CharaEffectNote(7)), "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視");
    EXPECT_EQ(U8(ScrEffectNote(9)), "Direct3D有効時：\nDirect3D無効時：遅い");
    // 0 and 17 sit directly outside the range 1..16, where an off-by-one would show.
    for (long long bad : {0LL, -1LL, 17LL, 1000LL}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CharaEffectName(bad), "");
        EXPECT_EQ(CharaEffectNote(bad), "");
    }
    EXPECT_EQ(ScrEffectName(14), "");
    EXPECT_EQ(ScrEffectNote(0), "");
}

TEST(EffectCatalog, ParameterDescriptors)
{
    // Type 16 allows exactly one start strength.
    EXPECT_EQ(CharaEffectParamAt(16, 1).sMin, 1);
    EXPECT_EQ(CharaEffectParamAt(16, 1).sMax, 1);
    // Type 14 defaults its interval to its highest value.
    EXPECT_EQ(CharaEffectParamAt(14, 1).sDefault, 9999);
    EXPECT_EQ(CharaEffectParamAt(14, 1).sMax, 9999);
    // Screen type 7 labels positions, type 6 widths.
    EXPECT_EQ(U8(ScrEffectParamAt(7, 1).strLabel), "開始位置(dot)");
    EXPECT_EQ(U8(ScrEffectParamAt(6, 1).strLabel), "開始幅(dot)");
    EXPECT_EQ(ScrEffectParamAt(12, 4).sMin, -240);
    // Rows that repeat another type.
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(CharaEffectParamAt(3, p).strLabel, CharaEffectParamAt(2, p).strLabel);
        EXPECT_EQ(CharaEffectParamAt(8, p).sDefault, CharaEffectParamAt(7, p).sDefault);
        EXPECT_TRUE(CharaEffectParamAt(0, p).strLabel.empty());
        EXPECT_TRUE(ScrEffectParamAt(0, p).strLabel.empty());
    }
    // Every type's parameter 0 is the duration.
    for (int t = 1; t <= kCharaEffectTypes; ++t)
        EXPECT_EQ(U8(CharaEffectParamAt(t, 0).strLabel), "実行時間(1/10s)") << t;
    for (int t = 1; t <= kScrEffectTypes; ++t)
        EXPECT_EQ(U8(ScrEffectParamAt(t, 0).strLabel), "実行時間(1/10s)") << t;
    // Type 17 is one past the last type, and slot 5 one past the last slot.
    EXPECT_TRUE(CharaEffectParamAt(17, 0).strLabel.empty());
    EXPECT_TRUE(CharaEffectParamAt(1, 5).strLabel.empty());
    EXPECT_TRUE(ScrEffectParamAt(-1, 0).strLabel.empty());
}

TEST(EffectCatalog, TypeChangeSetsTheNewTypesDefaults)
{
    cEdCharaEffect chara;
    ChangeEffectType(chara, 2);
    EXPECT_EQ(chara.m_nParam[3], 4);
    // Slot 3 still holds 4 from type 2, so the 0 expected there shows that old values are
    // overwritten.
    ChangeEffectType(chara, 6);
    EXPECT_EQ(chara.m_nType, 6);
    const int32_t expected[5] = {10, 2, 0, 0, 0};
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(chara.m_nParam[p], expected[p]) << p;

    cEdScrEffect scr;
    ChangeEffectType(scr, 1);
    EXPECT_EQ(scr.m_nParam[3], 640);
    // Type 0 has no descriptors, so all five values fall to 0, the 640 in slot 3 included.
    ChangeEffectType(scr, 0);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(scr.m_nParam[p], 0) << p;
}

} // namespace
