/*
 * Supplies the display texts for the choices of stage settings such as scrolling, resizing, hit
 * detection and vanishing. Each array ends with an empty string that counts in its size but is no
 * choice, so an array of three offers two. A text is known by its position alone, so reordering
 * entries changes what a number means.
 */
#include "data/EdStage.h"

#include "platform/system/Text.h"

const std::string ScrollTypeNames[3] = {SJ("主人公の位置に合わせてスクロール"), SJ("オートスクロール"), ""};
const std::string ExtendHorzNames[3] = {SJ("右方向へ拡張（または右を削除）"), SJ("左方向へ拡張（または左を削除）"), ""};
const std::string ExtendVertNames[3] = {SJ("下方向へ拡張（または下を削除）"), SJ("上方向へ拡張（または上を削除）"), ""};

// Levels 1..10 limit the speed to 60 x level; levels 11..19 keep the limit
// of level 10 with fewer sub-steps.
const std::string HitLevelNames[20] = {
    SJ("レベル1 (速度制限=60)"),
    SJ("レベル2 (速度制限=120)"),
    SJ("レベル3 (速度制限=180)"),
    SJ("レベル4 (速度制限=240)"),
    SJ("レベル5 (速度制限=300)"),
    SJ("レベル6 (速度制限=360)"),
    SJ("レベル7 (速度制限=420)"),
    SJ("レベル8 (速度制限=480)"),
    SJ("レベル9 (速度制限=540)"),
    SJ("レベル10 (速度制限=600)"),
    SJ("レベル1 (速度制限=600)"),
    SJ("レベル2 (速度制限=600)"),
    SJ("レベル3 (速度制限=600)"),
    SJ("レベル4 (速度制限=600)"),
    SJ("レベル5 (速度制限=600)"),
    SJ("レベル6 (速度制限=600)"),
    SJ("レベル7 (速度制限=600)"),
    SJ("レベル8 (速度制限=600)"),
    SJ("レベル9 (速度制限=600)"),
    "",
};

// Entry 0 follows the hit level; from entry 1 on the speed is 60 times the position, so entry 4
// reads 240.
const std::string ShotPrecisionNames[7] = {
    SJ("最大 (当たり判定レベルと同じ)"),
    SJ("1 (対応速度=60)"),
    SJ("2 (対応速度=最大120)"),
    SJ("3 (対応速度=最大180)"),
    SJ("4 (対応速度=最大240)"),
    SJ("5 (対応速度=最大300)"),
    "",
};

const std::string HitBoxPosNames[3] = {SJ("中央"), SJ("下"), ""};
// Must keep the order of HitBoxPosNames.
const std::string HitBoxPosShortNames[3] = {SJ("中"), SJ("下"), ""};
const std::string HitBoxShowNames[4] = {SJ("表示しない"), SJ("表示する"), SJ("枠のみ表示"), ""};
const std::string HitBoxColorNames[9] = {SJ("赤"), SJ("緑"), SJ("青"), SJ("黄"), SJ("赤紫"),
                                         SJ("青紫"), SJ("黒"), SJ("虹"), ""};
const std::string WheelDirNames[3] = {SJ("水平方向"), SJ("垂直方向"), ""};
// Same order as the column switches in cEdSysFlags: 3 and 4 are remaining HP and SP.
const std::string RankingItemNames[6] = {SJ("スコア"), SJ("残り時間"), SJ("クリア時間"), SJ("残りHP"), SJ("残りSP"), ""};
const std::string VanishRuleNames[6] = {SJ("敵(非ブロック)"), SJ("敵(ブロック)"), SJ("アイテム"),
                                        SJ("主人公のショット"), SJ("敵のショット"), ""};
