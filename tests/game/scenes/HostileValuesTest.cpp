// Values in a stage that name no table entry, no list position or no
// variable store are the author's data, not the program's: the sample's
// tables and palette with a stage whose one member is set to -1, to the size
// of what it indexes and to the extremes of its type, loaded as the game
// loads a stage and played for 300 frames, never close the game nor reach a
// checked container.
#include "common/Log.h"
#include "common/MessageBox.h"
#include "data/EdBlock.h"
#include "data/EdChara.h"
#include "data/EdCommand.h"
#include "data/EdCond.h"
#include "data/EdDatabase.h"
#include "data/EdFlow.h"
#include "data/EdItem.h"
#include "data/EdMove.h"
#include "data/EdPalette.h"
#include "data/EdShot.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/PathTable.h"
#include "data/RecordContext.h"
#include "game/core/DDraw.h"
#include "game/core/EffectState.h"
#include "game/core/Font.h"
#include "game/core/GameDatabase.h"
#include "game/core/GameLog.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Input.h"
#include "game/objects/DisplayEntries.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/BlockCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/CommandStage.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using eFlow = eCommandStageFlow;

// Two flows more of the computer character: a timed message and a timed
// picture that hold nothing up, whose places the members below change.
// Each is shown for five seconds, and its flow then waits three, so that a
// picture file is not read on every frame.
constexpr eFlow kFlowMessage = static_cast<eFlow>(kFlowCount);
// The two values lie past the last named enumerator of eFlow and serve only as positions in the
// enemy's flow list, kFlowCount and kFlowCount + 1. They are good for a stage from BaseStage,
// which makes the list two longer; a stage straight from CommandStage is not given these places
// here.
constexpr eFlow kFlowPicture = static_cast<eFlow>(kFlowCount + 1);

// Builds a new stage on each call. The tests take one per value tried, so a change made for one
// case is gone in the next.
cEdStage BaseStage()
{
    cEdStage s = CommandStage();
    cEdChara& enemy = CommandStageEnemy(s);
    // The resize must come before the two new flows are indexed below. It keeps the flows already
    // there and appends empty ones up to position kFlowCount + 1.
    enemy.m_Flow.resize(kFlowCount + 2);
    // Place 6 makes the message a timed one and place 7 is its time in tenths of a second: 50 is
    // the five seconds named above. Places 0 to 4 are the position, the cell and the shift that
    // Members() changes.
    cEdCommand message = CommandStageCommand(19, {0, 0, 0, 0, 0, 0, cMessage::kTimed, 50, 0});
    message.m_strText = "m";
    cEdCommand wait = CommandStageCommand(1);
    // Tenths of a second as well, so 30 is the three seconds between two showings. The same
    // command is appended to both flows.
    wait.m_nTime = 30;
    enemy.m_Flow[kFlowMessage].m_Command.push_back(message);
    enemy.m_Flow[kFlowMessage].m_Command.push_back(wait);
    // The picture has more places before its time than the message: the timed kind is in place 8
    // and the 50 in place 9. Place 0 is the picture's number and place 7 its scale of 100, both
    // changed by Members().
    enemy.m_Flow[kFlowPicture].m_Command.push_back(
        CommandStageCommand(31, {1, 0, 0, 0, 0, 0, 0, 100, cMessage::kTimed, 50, 0}));
    enemy.m_Flow[kFlowPicture].m_Command.push_back(wait);
    return s;
}
// These helpers return references into the stage passed in, not copies. A write through them
// changes that stage, and they hold only while it lives and its lists are not resized.
cEdChara& Enemy(cEdStage& s) { return CommandStageEnemy(s); }
cEdChara& Hero(cEdStage& s) { return CommandStageHero(s); }
cEdCommand& Cmd(cEdStage& s, eFlow f) { return CommandStageCmd(s, f); }
// Dereferences the command's shot without a test, so the flow must be one whose command carries a
// shot: the shot, the sword and the summons here.
cEdShot& Shot(cEdStage& s, eFlow f) { return *Cmd(s, f).m_spShot; }
cEdCond& CondOf(cEdStage& s, eFlow f) { return CommandStageCond(s, f); }
// The parameters are int32_t, so each table entry made from this helper tries the limits of a
// 32-bit integer.
int32_t& Param(cEdStage& s, eFlow f, size_t i) { return Cmd(s, f).m_Param[i]; }

// Sizes are given as long long, the type in which the values tried are held, so that -1, a table's
// size and the limits of a 32-bit member go into one list without loss.
long long Db(eDbTable t) { return DbTableSize(t); }
long long CommonItems() { return static_cast<long long>(CommonPalette.m_Item.size()); }
long long CommonCharas() { return static_cast<long long>(CommonPalette.m_Chara.size()); }
long long CommonBlocks() { return static_cast<long long>(CommonPalette.m_Block.size()); }

// One member: what it is called, the entries of what it indexes, and where
// it lies in a stage.
struct cMember {
    // Shown in the trace of a failing case together with the value, so it should tell the entry
    // apart from the others.
    std::string name;
    // A function and not a number, because the size is asked for only when the values are listed,
    // by which time the tables and the palette are loaded.
    std::function<long long()> size;
    // Sets the member of the stage to the value (cut to the member's type).
    std::function<void(cEdStage&, long long)> set;
    // The values tried: -1, the size, the type's largest and smallest.
    std::function<std::vector<long long>()> values;
};

// Makes an entry from one accessor. The member's type T is taken from the reference get returns,
// so the cast and the limits follow the member's own declaration. The accessors must end in "->
// auto&": without it they would return a copy, and there would be no place in the stage to assign
// to. For an int32_t with size 5 the values are -1, 5, 2147483647 and -2147483648.
template <class Get>
cMember Member(std::string name, std::function<long long()> size, Get get)
{
    using T = std::remove_reference_t<decltype(get(std::declval<cEdStage&>()))>;
    cMember m;
    m.name = std::move(name);
    m.size = size;
    // The accessor is captured by value because the setter outlives this call. It also runs
    // whatever the accessor does before its return, so switches that belong to the member are set
    // in the same stage. The cast narrows: in an unsigned 8-bit member -1 would be stored as 255.
    m.set = [get](cEdStage& s, long long v) { get(s) = static_cast<T>(v); };
    // The size is called here, at the time of the listing, and not when the entry is made. For an
    // unsigned member the smallest value would be 0, which is in range and does no harm as a
    // fourth case.
    m.values = [size] {
        return std::vector<long long>{-1, size(), std::numeric_limits<T>::max(), std::numeric_limits<T>::min()};
    };
    return m;
}

// Wraps a constant as a size function, for ranges that are a fixed count and not the length of a
// loaded table. Fixed(3) makes 3 the first value past 0, 1 and 2.
std::function<long long()> Fixed(long long n)
{
    return [n] { return n; };
}

// The table of what is tried. An accessor that only returns a member leaves the rest of the base
// stage alone; one with statements before its return first puts the stage into the mode that goes
// with the member, since a bad number under another mode might not be read at all. A new entry
// should do the same where its member depends on a switch.
std::vector<cMember> Members()
{
    // Shared by the several entries that index the same table. It captures nothing and looks the
    // size up on each call.
    const auto effect = [] { return Db(eDbTable::Effect); };
    const auto charaEffect = [] { return Db(eDbTable::CharaEffect); };
    std::vector<cMember> m = {
        // The computer character's own fields.
        Member("キャラ.m_nAnimeSet", [] { return Db(eDbTable::AnimeSet); }, [](cEdStage& s) -> auto& { return Enemy(s).m_nAnimeSet; }),
        Member("キャラ.m_nStartEffect", charaEffect, [](cEdStage& s) -> auto& { return Enemy(s).m_nStartEffect; }),
        Member("キャラ.m_nDeathEffect", charaEffect, [](cEdStage& s) -> auto& { return Enemy(s).m_nDeathEffect; }),
        Member("キャラ.m_nStartEffectMode", Fixed(3), [](cEdStage& s) -> auto& { return Enemy(s).m_nStartEffectMode; }),
        Member("キャラ.m_nDeathEffectMode", Fixed(3), [](cEdStage& s) -> auto& { return Enemy(s).m_nDeathEffectMode; }),
        Member("キャラ.m_nBodyEffect", effect, [](cEdStage& s) -> auto& { return Enemy(s).m_nBodyEffect; }),
        Member("キャラ.m_nGraphic", Fixed(120), [](cEdStage& s) -> auto& { return Enemy(s).m_nGraphic; }),
        Member("キャラ.m_nGraphicSource", Fixed(5), [](cEdStage& s) -> auto& { return Enemy(s).m_nGraphicSource; }),
        Member("キャラ.m_nMarkKind", Fixed(2), [](cEdStage& s) -> auto& { return Enemy(s).m_nMarkKind; }),
        Member("キャラ.m_nMark", Fixed(120), [](cEdStage& s) -> auto& { return Enemy(s).m_nMark; }),
        Member("キャラ.m_nFaction", Fixed(8), [](cEdStage& s) -> auto& { return Enemy(s).m_nFaction; }),
        Member("キャラ.m_nActGroup", Fixed(60), [](cEdStage& s) -> auto& { return Enemy(s).m_nActGroup; }),
        Member("キャラ.m_nZ", Fixed(8), [](cEdStage& s) -> auto& { return Enemy(s).m_nZ; }),
        Member("キャラ.m_nHitRange", Fixed(4), [](cEdStage& s) -> auto& { return Enemy(s).m_nHitRange; }),
        Member("キャラ.m_nInheritIndex", CommonCharas, [](cEdStage& s) -> auto& {
            // The index is tried with kind 1, and its size is the number of characters in the
            // common palette. The kind is set on each call, so it holds for all four values.
            Enemy(s).m_nInheritKind = 1;
            return Enemy(s).m_nInheritIndex;
        }),
        Member("主人公.m_nGraphic", Fixed(120), [](cEdStage& s) -> auto& { return Hero(s).m_nGraphic; }),
        Member("主人公.m_nGraphicSource", Fixed(5), [](cEdStage& s) -> auto& { return Hero(s).m_nGraphicSource; }),
        Member("主人公.m_nAnimeSet", [] { return Db(eDbTable::AnimeSet); }, [](cEdStage& s) -> auto& { return Hero(s).m_nAnimeSet; }),
        Member("主人公.m_nSightKind", Fixed(3), [](cEdStage& s) -> auto& { return Hero(s).m_nSightKind; }),
        Member("主人公.m_nFaction", Fixed(8), [](cEdStage& s) -> auto& { return Hero(s).m_nFaction; }),
        Member("主人公.m_nMark", Fixed(120), [](cEdStage& s) -> auto& {
            // The hero's mark is tried with mark kind 1 set, whatever kind the base stage gives
            // him.
            Hero(s).m_nMarkKind = 1;
            return Hero(s).m_nMark;
        }),
        // The block and the item placed.
        Member("ブロック.m_nGraphic", Fixed(120), [](cEdStage& s) -> auto& { return s.m_Block[s.CellIndex(9, 12)].m_nGraphic; }),
        Member("ブロック.m_nGraphicSource", Fixed(5), [](cEdStage& s) -> auto& { return s.m_Block[s.CellIndex(9, 12)].m_nGraphicSource; }),
        Member("アイテム.m_nGraphic", Fixed(120), [](cEdStage& s) -> auto& { return s.m_Item[s.CellIndex(4, 14)].m_nGraphic; }),
        Member("アイテム.m_nGraphicSource", Fixed(5), [](cEdStage& s) -> auto& { return s.m_Item[s.CellIndex(4, 14)].m_nGraphicSource; }),
        // Commands: the shot and its object.
        Member("ショット.m_nGraphic", Fixed(120), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nGraphic; }),
        Member("ショット.m_nFaction", Fixed(8), [](cEdStage& s) -> auto& {
            // The flag is cleared in the same stage, so the faction number is tried with the shot
            // not marked as of the same faction.
            Shot(s, kFlowShot).m_bSameFaction = 0;
            return Shot(s, kFlowShot).m_nFaction;
        }),
        Member("ショット.m_nEffect", effect, [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nEffect; }),
        Member("ショット.m_nDropItem", CommonItems, [](cEdStage& s) -> auto& {
            // Drop kind 1 goes with an index counted against the common palette's items. The kind
            // itself has an entry of its own, where the index is left alone.
            Shot(s, kFlowShot).m_nDropKind = 1;
            return Shot(s, kFlowShot).m_nDropItem;
        }),
        Member("ショット.m_nDropKind", Fixed(3), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nDropKind; }),
        Member("ショット.m_nMoveType", Fixed(7), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nMoveType; }),
        Member("ショット.m_nFormation", Fixed(7), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nFormation; }),
        Member("ショット.m_nDir", Fixed(13), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nDir; }),
        Member("ショット.m_nZ", Fixed(8), [](cEdStage& s) -> auto& { return Shot(s, kFlowShot).m_nZ; }),
        Member("ソード.m_nMoveType", [] { return Db(eDbTable::SwordType); }, [](cEdStage& s) -> auto& { return Shot(s, kFlowSword).m_nMoveType; }),
        Member("ソード.m_nFaction", Fixed(8), [](cEdStage& s) -> auto& {
            // As for the shot above: the sword's faction number is tried with the same-faction
            // flag off.
            Shot(s, kFlowSword).m_bSameFaction = 0;
            return Shot(s, kFlowSword).m_nFaction;
        }),
        // The summons.
        Member("ブロック召喚.m_nSummonIndex", CommonBlocks, [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonBlock).m_nSummonIndex; }),
        Member("ブロック召喚.m_nSummonPalette", Fixed(2), [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonBlock).m_nSummonPalette; }),
        Member("ブロック召喚.m_nBlockMode", Fixed(3), [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonBlock).m_nBlockMode; }),
        Member("キャラ召喚.m_nSummonIndex", CommonCharas, [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonChara).m_nSummonIndex; }),
        Member("キャラ召喚.m_nSummonPalette", Fixed(2), [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonChara).m_nSummonPalette; }),
        Member("キャラ召喚.m_nSummonFaction", Fixed(3), [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonChara).m_nSummonFaction; }),
        Member("キャラ召喚.m_nFaction", Fixed(8), [](cEdStage& s) -> auto& {
            // 2 is the last summon faction inside the size of 3 that the entry above gives, and
            // the one under which the character's own faction number is tried.
            Shot(s, kFlowSummonChara).m_nSummonFaction = 2;
            return Shot(s, kFlowSummonChara).m_nFaction;
        }),
        Member("アイテム召喚.m_nSummonIndex", CommonItems, [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonItem).m_nSummonIndex; }),
        Member("アイテム召喚.m_nSummonPalette", Fixed(2), [](cEdStage& s) -> auto& { return Shot(s, kFlowSummonItem).m_nSummonPalette; }),
        // Parameters of the commands.
        Member("アイテムの取得.パレット", Fixed(2), [](cEdStage& s) -> auto& { return Param(s, kFlowGetItem, 0); }),
        Member("アイテムの取得.番号", CommonItems, [](cEdStage& s) -> auto& { return Param(s, kFlowGetItem, 1); }),
        Member("ステータスの操作.変数番号", Fixed(256), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus, 2); }),
        Member("ステータスの操作.変数の種類", Fixed(2), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus, 1); }),
        Member("ステータスの操作.キャラ変数番号", Fixed(9), [](cEdStage& s) -> auto& {
            // Place 2 is tried twice because place 0 changes its range: 256 variables in the entry
            // further up, 9 character variables here with place 0 at 0. The value 9 shows why both
            // are needed: it is well inside 256 but the first one past the 9.
            Param(s, kFlowStatus, 0) = 0;
            return Param(s, kFlowStatus, 2);
        }),
        Member("ステータスの操作.ステータス", Fixed(15), [](cEdStage& s) -> auto& {
            // The status number in place 4 is tried with place 0 at 0, the same choice as for the
            // character variables.
            Param(s, kFlowStatus, 0) = 0;
            return Param(s, kFlowStatus, 4);
        }),
        Member("ステータスの操作.対象", Fixed(3), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus, 3); }),
        Member("ステータスの操作.演算", Fixed(7), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus, 5); }),
        Member("ステータスの操作.値の変数番号", Fixed(256), [](cEdStage& s) -> auto& {
            // Place 6 says where the operand comes from and so what place 11 counts. With 3 it is
            // a variable number out of 256.
            Param(s, kFlowStatus, 6) = 3;
            return Param(s, kFlowStatus, 11);
        }),
        Member("ステータスの操作.値のキャラ変数番号", Fixed(9), [](cEdStage& s) -> auto& {
            // With place 6 at 2 and place 13 at 0, place 11 is a character variable, out of 9 and
            // not 256. Both places have to be set, since place 13 chooses among the 15 statuses
            // tried in the next entry.
            Param(s, kFlowStatus, 6) = 2;
            Param(s, kFlowStatus, 13) = 0;
            return Param(s, kFlowStatus, 11);
        }),
        Member("ステータスの操作.値のステータス", Fixed(15), [](cEdStage& s) -> auto& {
            // Here place 13 itself is the one under test, so only place 6 is set and place 11
            // stays as built.
            Param(s, kFlowStatus, 6) = 2;
            return Param(s, kFlowStatus, 13);
        }),
        Member("ステータスの操作2.項目", Fixed(7), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus2, 1); }),
        Member("ステータスの操作2.対象", Fixed(3), [](cEdStage& s) -> auto& { return Param(s, kFlowStatus2, 0); }),
        Member("グラフィックの変更.種類", Fixed(5), [](cEdStage& s) -> auto& { return Param(s, kFlowGraphic, 0); }),
        Member("グラフィックの変更.番号", Fixed(120), [](cEdStage& s) -> auto& { return Param(s, kFlowGraphic, 1); }),
        Member("基本アニメセットの変更", [] { return Db(eDbTable::AnimeSet); }, [](cEdStage& s) -> auto& { return Param(s, kFlowAnimeSet, 0); }),
        Member("アニメの実行", [] { return Db(eDbTable::Anime); }, [](cEdStage& s) -> auto& { return Param(s, kFlowAnime, 0); }),
        Member("エフェクトの実行", effect, [](cEdStage& s) -> auto& { return Param(s, kFlowEffect, 0); }),
        Member("エフェクトの実行.表示位置", Fixed(5), [](cEdStage& s) -> auto& { return Param(s, kFlowEffect, 1); }),
        Member("エフェクトの実行.セルX", Fixed(30), [](cEdStage& s) -> auto& {
            // The cell's column is tried under position 3 and its row, below, under position 4.
            // Both are inside the position's size of 5, so the cell is the only number out of
            // range.
            Param(s, kFlowEffect, 1) = 3;
            return Param(s, kFlowEffect, 2);
        }),
        Member("エフェクトの実行.セルY", Fixed(20), [](cEdStage& s) -> auto& {
            Param(s, kFlowEffect, 1) = 4;
            return Param(s, kFlowEffect, 3);
        }),
        Member("エフェクトの実行.ずらしX", Fixed(640), [](cEdStage& s) -> auto& { return Param(s, kFlowEffect, 4); }),
        Member("エフェクトの実行.ずらしY", Fixed(480), [](cEdStage& s) -> auto& { return Param(s, kFlowEffect, 5); }),
        Member("メッセージ.表示位置", Fixed(9), [](cEdStage& s) -> auto& { return Param(s, kFlowMessage, 0); }),
        Member("メッセージ.セルX", Fixed(30), [](cEdStage& s) -> auto& {
            // The message has 9 positions where the effect and the picture have 5, so its cell
            // entries use 7 for the column and 8, the last one, for the row.
            Param(s, kFlowMessage, 0) = 7;
            return Param(s, kFlowMessage, 1);
        }),
        Member("メッセージ.セルY", Fixed(20), [](cEdStage& s) -> auto& {
            Param(s, kFlowMessage, 0) = 8;
            return Param(s, kFlowMessage, 2);
        }),
        Member("メッセージ.ずらしX", Fixed(640), [](cEdStage& s) -> auto& { return Param(s, kFlowMessage, 3); }),
        Member("メッセージ.ずらしY", Fixed(480), [](cEdStage& s) -> auto& {
            // The vertical shift is tried under position 4, while the horizontal one above keeps
            // the position of the base stage, 0.
            Param(s, kFlowMessage, 0) = 4;
            return Param(s, kFlowMessage, 4);
        }),
        Member("ピクチャーの表示", [] { return Db(eDbTable::Picture); }, [](cEdStage& s) -> auto& { return Param(s, kFlowPicture, 0); }),
        Member("ピクチャーの表示.表示位置", Fixed(5), [](cEdStage& s) -> auto& { return Param(s, kFlowPicture, 1); }),
        Member("ピクチャーの表示.セルX", Fixed(30), [](cEdStage& s) -> auto& {
            // The picture's cells are paired with positions 3 and 4 as the effect's are, and the
            // 30 columns and 20 rows are the same.
            Param(s, kFlowPicture, 1) = 3;
            return Param(s, kFlowPicture, 2);
        }),
        Member("ピクチャーの表示.セルY", Fixed(20), [](cEdStage& s) -> auto& {
            Param(s, kFlowPicture, 1) = 4;
            return Param(s, kFlowPicture, 3);
        }),
        Member("ピクチャーの表示.ずらしX", Fixed(640), [](cEdStage& s) -> auto& { return Param(s, kFlowPicture, 4); }),
        Member("ピクチャーの表示.ずらしY", Fixed(480), [](cEdStage& s) -> auto& { return Param(s, kFlowPicture, 5); }),
        Member("ピクチャーの表示.拡大率", Fixed(1000), [](cEdStage& s) -> auto& { return Param(s, kFlowPicture, 7); }),
        Member("キャラエフェクトの実行", charaEffect, [](cEdStage& s) -> auto& { return Param(s, kFlowCharaEffect, 0); }),
        Member("キャラエフェクトの実行.実行タイプ", Fixed(3), [](cEdStage& s) -> auto& { return Param(s, kFlowCharaEffect, 1); }),
        Member("画面エフェクトの実行", [] { return Db(eDbTable::ScrEffect); }, [](cEdStage& s) -> auto& { return Param(s, kFlowScrEffect, 0); }),
        Member("画面エフェクトの実行.実行タイプ", Fixed(3), [](cEdStage& s) -> auto& { return Param(s, kFlowScrEffect, 1); }),
        Member("背景の変更", Fixed(8), [](cEdStage& s) -> auto& { return Param(s, kFlowBackground, 0); }),
        Member("効果音の再生", [] { return Db(eDbTable::Sound); }, [](cEdStage& s) -> auto& { return Param(s, kFlowSound, 0); }),
        Member("BGMの再生", [] { return Db(eDbTable::Bgm); }, [](cEdStage& s) -> auto& { return Param(s, kFlowBgm, 0); }),
        Member("フローの操作.操作", Fixed(6), [](cEdStage& s) -> auto& { return Param(s, kFlowFlowOp, 0); }),
        Member("フローの操作.ID", Fixed(27), [](cEdStage& s) -> auto& { return Param(s, kFlowFlowOp, 2); }),
        Member("コマンド.m_nAnime", [] { return Db(eDbTable::Anime); }, [](cEdStage& s) -> auto& { return Cmd(s, kFlowMove).m_nAnime; }),
        Member("コマンド.m_nSound", [] { return Db(eDbTable::Sound); }, [](cEdStage& s) -> auto& { return Cmd(s, kFlowShot).m_nSound; }),
        Member("移動.m_nDir", Fixed(13), [](cEdStage& s) -> auto& { return Cmd(s, kFlowMove).m_spMove->m_nDir; }),
        // Conditions.
        Member("コモン変数条件.m_nVar", Fixed(256), [](cEdStage& s) -> auto& { return CondOf(s, kFlowCommonVarCond).m_nVar; }),
        Member("ステージ変数条件.m_nVar", Fixed(256), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStageVarCond).m_nVar; }),
        Member("キャラ変数条件.m_nVar", Fixed(9), [](cEdStage& s) -> auto& { return CondOf(s, kFlowCharaVarCond).m_nVar; }),
        Member("ステータス条件.m_nVar", Fixed(256), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatusCond).m_nVar; }),
        Member("ステータス条件.m_nRightVar", Fixed(256), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatusCond).m_nRightVar; }),
        Member("ステータス条件.m_nLeftScope", Fixed(2), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatusCond).m_nLeftScope; }),
        Member("ステータス条件.キャラ変数番号", Fixed(9), [](cEdStage& s) -> auto& {
            // With the left kind and the item both 0, m_nVar counts the 9 character variables and
            // not the 256 of the earlier entry for the same member. As with the status command, 9
            // is then the first number out of range.
            CondOf(s, kFlowStatusCond).m_nLeftKind = 0;
            CondOf(s, kFlowStatusCond).m_nItem = 0;
            return CondOf(s, kFlowStatusCond).m_nVar;
        }),
        Member("ステータス条件.m_nItem", Fixed(15), [](cEdStage& s) -> auto& {
            // The item is tried with left kind 0, the same kind that the entry above uses to reach
            // item 0.
            CondOf(s, kFlowStatusCond).m_nLeftKind = 0;
            return CondOf(s, kFlowStatusCond).m_nItem;
        }),
        Member("ステータス条件.値のキャラ変数番号", Fixed(9), [](cEdStage& s) -> auto& {
            // The right side has its own switches: kind 2 with right item 0 makes m_nRightVar a
            // character variable, where the entry further up counts it out of 256.
            CondOf(s, kFlowStatusCond).m_nRightKind = 2;
            CondOf(s, kFlowStatusCond).m_nRightItem = 0;
            return CondOf(s, kFlowStatusCond).m_nRightVar;
        }),
        Member("ステータス条件.m_nSubject", Fixed(3), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatusCond).m_nSubject; }),
        Member("ステータス条件2.m_nItem", Fixed(7), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatus2Cond).m_nItem; }),
        Member("ステータス条件3.m_nItem", Fixed(4), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStatus3Cond).m_nItem; }),
        Member("距離条件.m_nAxis", Fixed(7), [](cEdStage& s) -> auto& { return CondOf(s, kFlowDistanceCond).m_nAxis; }),
        Member("条件.m_nType", Fixed(8), [](cEdStage& s) -> auto& { return CondOf(s, kFlowStageVarCond).m_nType; }),
        // The stage's own settings that index its tables.
        Member("ステージ.m_nShotPrecision", Fixed(7), [](cEdStage& s) -> auto& { return s.m_nShotPrecision; }),
        Member("ステージ.m_nHitLevel", Fixed(19), [](cEdStage& s) -> auto& { return s.m_nHitLevel; }),
        Member("ステージ.m_nBgm", [] { return Db(eDbTable::Bgm); }, [](cEdStage& s) -> auto& { return s.m_nBgm; }),
        Member("ステージ.m_nScrollTypeX", Fixed(2), [](cEdStage& s) -> auto& { return s.m_nScrollTypeX; }),
        Member("ステージ.m_nHeroBlockShow", Fixed(3), [](cEdStage& s) -> auto& { return s.m_nHeroBlockShow; }),
        Member("ステージ.m_nHeroCharaColor", Fixed(8), [](cEdStage& s) -> auto& { return s.m_nHeroCharaColor; }),
        Member("ステージ.m_nHeroBlockPos", Fixed(2), [](cEdStage& s) -> auto& { return s.m_nHeroBlockPos; }),
        // The stage's values that are no index but are added up or
        // multiplied by the play: the automatic scroll's speeds, the
        // invincible times (frames, by the sub-steps), the time limit and
        // its warning, the frame rate; the size is one past the dialog's
        // range.
        Member("ステージ.m_nAutoScrollX", Fixed(481), [](cEdStage& s) -> auto& {
            // The speed is tried with scroll type 1, the last inside that setting's size of 2. The
            // type is set for this axis only; the other axis keeps its own.
            s.m_nScrollTypeX = 1;
            return s.m_nAutoScrollX;
        }),
        Member("ステージ.m_nAutoScrollY", Fixed(481), [](cEdStage& s) -> auto& {
            s.m_nScrollTypeY = 1;
            return s.m_nAutoScrollY;
        }),
        Member("ステージ.m_nHeroInvincible", Fixed(10000), [](cEdStage& s) -> auto& { return s.m_nHeroInvincible; }),
        Member("ステージ.m_nHeroSameInvincible", Fixed(10000), [](cEdStage& s) -> auto& { return s.m_nHeroSameInvincible; }),
        Member("ステージ.m_nEnemyInvincible", Fixed(10000), [](cEdStage& s) -> auto& { return s.m_nEnemyInvincible; }),
        Member("ステージ.m_nEnemySameInvincible", Fixed(10000), [](cEdStage& s) -> auto& { return s.m_nEnemySameInvincible; }),
        Member("ステージ.m_nTimeLimit", Fixed(1000), [](cEdStage& s) -> auto& {
            // The limit is switched on, so that the bad time is tried on a stage that has a time
            // limit.
            s.m_bTimeLimit = 1;
            return s.m_nTimeLimit;
        }),
        Member("ステージ.m_nTimeWarning", Fixed(1000), [](cEdStage& s) -> auto& {
            // The warning goes with the time limit and is tried with the limit on; the limit's
            // length stays that of the base stage.
            s.m_bTimeLimit = 1;
            return s.m_nTimeWarning;
        }),
        Member("ステージ.m_nFrameRate", Fixed(121), [](cEdStage& s) -> auto& { return s.m_nFrameRate; }),
        // The scroll's limits, cells of the stage (the size is its width or
        // height): the scroll and everything drawn by its position.
        Member("ステージ.m_nScrollLimitL", [] { return 40LL; }, [](cEdStage& s) -> auto& {
            // Each of the four limits has its own switch, and each entry turns on just the one it
            // changes. The other three stay as the base stage has them.
            s.m_bScrollLimitL = 1;
            return s.m_nScrollLimitL;
        }),
        Member("ステージ.m_nScrollLimitR", [] { return 40LL; }, [](cEdStage& s) -> auto& {
            s.m_bScrollLimitR = 1;
            return s.m_nScrollLimitR;
        }),
        Member("ステージ.m_nScrollLimitT", [] { return 15LL; }, [](cEdStage& s) -> auto& {
            s.m_bScrollLimitT = 1;
            return s.m_nScrollLimitT;
        }),
        Member("ステージ.m_nScrollLimitB", [] { return 15LL; }, [](cEdStage& s) -> auto& {
            s.m_bScrollLimitB = 1;
            return s.m_nScrollLimitB;
        }),
    };
    // The hit-box sizes: no index, but their sums and products with the
    // positions must not overflow (the size tried is 1,000,000 pixels).
    const std::pair<const char*, int32_t cEdStage::*> boxes[] = {
        {"m_nHeroBlockW", &cEdStage::m_nHeroBlockW},       {"m_nHeroBlockH", &cEdStage::m_nHeroBlockH},
        {"m_nHeroCharaW", &cEdStage::m_nHeroCharaW},       {"m_nHeroCharaH", &cEdStage::m_nHeroCharaH},
        {"m_nHeroShotW", &cEdStage::m_nHeroShotW},         {"m_nHeroItemH", &cEdStage::m_nHeroItemH},
        {"m_nEnemyBlockW", &cEdStage::m_nEnemyBlockW},     {"m_nEnemyCharaH", &cEdStage::m_nEnemyCharaH},
        {"m_nEnemyShotW", &cEdStage::m_nEnemyShotW},       {"m_nItemCharaW", &cEdStage::m_nItemCharaW},
        {"m_nHeroShotCharaW", &cEdStage::m_nHeroShotCharaW}, {"m_nEnemyShotShotH", &cEdStage::m_nEnemyShotShotH},
    };
    // The init-capture copies the pointer to member into the accessor, which C++17 needs because a
    // structured binding cannot be captured by its name alone. The accessor is then free of the
    // loop and of the array, which both end before it is called. The name is made a std::string
    // first, since two character pointers cannot be added.
    for (const auto& [name, box] : boxes)
        m.push_back(Member(std::string("ステージ.") + name, Fixed(1000000),
                           [box = box](cEdStage& s) -> auto& { return s.*box; }));
    // An entry's position in this list decides its shard, so an entry put in the middle moves
    // those after it to other shards. The shards together still cover the table as long as they
    // are built from the same list.
    return m;
}

// The frames each stage is played: 300, or ZMB_HOSTILE_FRAMES (the
// sanitized runs play fewer, the play being many times slower there).
int PlayedFrames()
{
    // atoi gives 0 for text that is no number, so an unset variable, an empty one, "abc", "0" and
    // "-5" all end in 300, while "40" gives 40 frames.
    const char* env = std::getenv("ZMB_HOSTILE_FRAMES");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 300;
}

// Whether member k is played in this run: all of them, or with
// ZMB_HOSTILE_SHARD=i/n those whose position leaves i over n, so that n runs
// side by side play the table between them.
bool InShard(size_t k)
{
    const char* env = std::getenv("ZMB_HOSTILE_SHARD");
    // Both numbers must be read and n must not be 0, which also keeps the remainder below from
    // dividing by zero. Anything else counts as no shard given, and the whole table is played.
    unsigned i = 0, n = 0;
    if (!env || std::sscanf(env, "%u/%u", &i, &n) != 2 || n == 0)
        return true;
    // i counts from 0 to n - 1. With "1/4" the positions 1, 5, 9 and so on are played; the four
    // runs 0/4 to 3/4 leave none out and share none.
    return k % n == i;
}

// The code command's variable references past the stores.
const char* const kCodeLines[] = {
    "C99999 = 1", "C2147483647 = 1", "C-1 = 1", "S99999 = C99999", "S-2147483648 = 5", "my.v9 = 1", "tg.v8 = pl.v8",
};

// The sample project with an 8-bit display in memory, the game's tables
// built from it, and one play scene entered: every stage is loaded as the
// game loads one and played, every fourth frame drawn.
class cHostileValuesTest : public ::testing::Test {
protected:
    // The project's files and its log lie in this temporary project; Play reads the log back
    // through it to find what a run reported.
    cTempProject m_Prj;
    // The three saved copies are taken when the fixture is constructed, before SetUp loads
    // anything into the globals, and TearDown puts them back.
    cEdDatabase m_SavedDb = Database;
    cEdSystem m_SavedSystem = SystemData;
    cRecordContext m_SavedContext = RecordContext();
    MessageBoxHandler m_PrevBoxes;
    std::vector<std::string> m_vBoxes; // the boxes shown
    // Owned here, while g_lpScenePlay points to the same scene without owning it. The two must be
    // set and cleared together.
    std::unique_ptr<cScenePlay> m_pScene;

    // The order matters: the project's files first, then the tables read from them, the display,
    // what is built from the tables, and last the scene. A failed ASSERT leaves SetUp at once and
    // the test body is not run, but TearDown still is, so it has to cope with a half-made fixture.
    void SetUp() override
    {
        // overwrite_existing is needed where the temporary project already has a file of the same
        // name; without it the copy would throw.
        std::filesystem::copy(TestSourceDir() + "/sample", m_Prj.Root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(Database.LoadForGame());
        ASSERT_TRUE(SystemData.LoadFile(ProjectPath(kPathSystem)));
        ASSERT_TRUE(CommonPalette.LoadFile(ProjectPath(kPathCommonPalette)));
        ASSERT_TRUE(DDInit(0, nullptr, 640, 480, 8, 0, 1, 1, 60, 0, g_sdTable, g_siTable, kSurfaceTableSize));
        DDLoadPaletteFromFile(g_PalLoaded, "bmp\\plt\\Palette.bmp");
        // The loaded palette is also made the current one, so both arrays hold the same colors
        // before anything is drawn.
        std::copy(std::begin(g_PalLoaded), std::end(g_PalLoaded), std::begin(g_PalCurrent));
        DDSetTransmit("bmp\\plt\\Palette.bmp");
        for (DDFONTINFO& info : g_FontInfo) {
            // std::string::copy writes no terminating zero. The count stops one short of the
            // array, so its last byte is left as it was and a long name is cut.
            const std::string& face = SystemFontNames[cEdSystem::kDefaultFont];
            face.copy(info.szFace, std::min(face.size(), sizeof info.szFace - 1));
        }
        ASSERT_TRUE(DDCreateFonts(g_Font, g_FontInfo, kGameFontNum));
        CopyEffectTables();
        BuildAnimeSequences();
        BuildEffectSequences();
        BuildCharaEffectStates();
        BuildScrEffectStates();
        // Progress is global and holds the common variables. Reset here, it keeps one test's
        // counts from reaching the next, which matters to the first test because it reads them.
        Progress.Reset();
        // Play writes to g_vInput[0], so the list needs at least this one entry.
        g_vInput.assign(1, cInput());
        // Answers each box at once with OK and notes its text, so a run does not wait for a click.
        // The handler holds this fixture's address, which is why TearDown has to put the earlier
        // one back.
        m_PrevBoxes = SysSetMessageBoxHandler([this](const std::string& text, const std::string&, unsigned) {
            m_vBoxes.push_back(text);
            return IDOK;
        });
        UseGameRecordContext();
        // A stage is written and loaded before the scene exists, so g_StageSettings is filled by
        // the time Enter is called.
        cEdStage base = BaseStage();
        ASSERT_EQ(Save(base), "");
        ASSERT_TRUE(LoadStageFileForPlay("data\\stg4\\t.stg4_441", 0, &g_StageSettings));
        m_pScene = std::make_unique<cScenePlay>();
        // The pointer is set before Enter, so that code which reaches the scene through the global
        // finds it from the start.
        g_lpScenePlay = m_pScene.get();
        m_pScene->Enter();
        // The count must be 0 before any stage is tried: entering the scene with the unchanged
        // stage has to ask for no close.
        ASSERT_EQ(SysCloseRequestCount(), 0);
    }
    void TearDown() override
    {
        // The scene is missing when SetUp stopped early. Otherwise its messages, the stage's
        // objects and the block map are emptied first, while the scene and the global pointer to
        // it are still there.
        if (m_pScene) {
            m_pScene->m_MessageList.clear();
            m_pScene->ReleaseMessageSurfaces();
            ClearStageObjects();
            BlockMap.clear();
            m_pScene.reset();
        }
        g_lpScenePlay = nullptr;
        for (cDDFont& f : g_Font)
            f.Release();
        DDRelease();
        // The comma makes both steps the loop's body: each surface is released and its entry is
        // then overwritten with an empty one, so nothing of it is left for the next test.
        for (DDSURFACEDATA& sd : g_sdTable)
            DDReleaseSurface(&sd), sd = DDSURFACEDATA();
        RecordContext() = m_SavedContext;
        Database = m_SavedDb;
        SystemData = m_SavedSystem;
        // No copy of the common palette was taken, so it is left empty and not restored. The two
        // stage globals below are likewise replaced by new ones.
        CommonPalette = cEdPalette();
        SysSetMessageBoxHandler(m_PrevBoxes);
        g_PlayStage = cEdStage(eStageForm::Game);
        g_StageSettings = cEdStage(eStageForm::Game);
        // The count outlives the fixture, and the next SetUp expects it to be 0.
        SysResetCloseRequests();
    }

    // Writes the stage as it stands: nothing in it brought into range.
    static std::string Save(cEdStage& stage)
    {
        // A default context stands in for the game's while the file is written, so the bad value
        // reaches the file as it is. The scope object needs its name: an unnamed one would be gone
        // before SaveFile is called.
        cRecordContextScope raw(cRecordContext{});
        // One path serves all cases. Each save replaces the stage before it, and Play loads the
        // same path.
        return stage.SaveFile("data\\stg4\\t.stg4_441") ? "" : "not written";
    }

    // Loads the stage as the game does and plays it. The failures: close
    // requests, checked accesses outside their containers.
    std::string Play(cEdStage& stage)
    {
        // An empty string means success both here and in Play's own result. A stage that could not
        // be written is reported before anything of the last run is cleared.
        if (std::string e = Save(stage); !e.empty())
            return e;
        // The load has to run under the game's context and not the plain one used for writing,
        // since how the game meets such a value when loading is part of what is tried.
        UseGameRecordContext();
        // Requests and boxes of the case before are dropped, so a failure is charged to the member
        // that caused it.
        SysResetCloseRequests();
        m_vBoxes.clear();
        // The log goes on growing over the cases, so its present length marks where this run's
        // part begins.
        const size_t logged = m_Prj.ReadLog().size();
        std::string failure;
        cScenePlay& scene = *m_pScene;
        if (!LoadStageFileForPlay("data\\stg4\\t.stg4_441", 0, &g_StageSettings)) {
            failure = "not loaded";
        } else {
            scene.SetStage(0, 1);
            // The state is set by hand, so the frames below are spent in play from the first one
            // on.
            scene.m_nState = cScenePlay::kStatePlay;
            // Stops at the first close request: one is enough to fail the case, and the frames
            // after it would only add to the log.
            for (int i = 0; i < PlayedFrames() && SysCloseRequestCount() == 0; ++i) {
                // A cycle of 90 frames: 60 to the right, then 30 to the left. Over 300 frames that
                // is 210 to the right and 90 to the left, so the hero is pushed onward through the
                // stage and also turned back in it.
                g_vInput[0].m_wDir = i % 90 < 60 ? kDirRight : kDirLeft;
                // A play that ends or leaves the play state, as it may with a changed value, is no
                // failure. The stage is set again and the loop goes on, so the frame count is
                // still reached.
                if (!scene.PlayFrame() || scene.m_nState != cScenePlay::kStatePlay) {
                    scene.SetStage(1, 0);
                    scene.m_nState = cScenePlay::kStatePlay;
                }
                // Draws on frames 0, 4, 8 up to 296, 75 of the 300. Drawing uses graphic numbers
                // and positions too, so it cannot be left out, but it need not be done on each
                // frame.
                if (i % 4 == 0)
                    scene.Draw(1, 0, 1, 0);
            }
        }
        // Relies on the log only growing during the run: substr throws when the start lies past
        // the end.
        const std::string log = m_Prj.ReadLog().substr(logged);
        // Appended, not assigned, so "not loaded" is kept and several causes can stand in one
        // answer.
        if (SysCloseRequestCount() != 0)
            failure += " close requested;";
        // The texts searched for in this run's log as signs of an access outside a container. A
        // change to the wording of those log lines must be made here too, or the search would find
        // nothing and the cases would pass.
        for (const char* bad : {"err V[", "err L[", "invalid vector"})
            if (log.find(bad) != std::string::npos)
                failure += std::string(" ") + bad + ";";
        // The log, cut to 400 characters, and the boxes are added only to a failure that already
        // exists. A box alone does not fail a run; the tests that care look at m_vBoxes
        // themselves.
        if (!failure.empty()) {
            failure += " log: " + log.substr(0, 400);
            for (const std::string& b : m_vBoxes)
                failure += " box: " + b;
        }
        return failure;
    }
};

// The stage as built plays clean and runs what the members below are
// changed in: the code line, the shots and swords, the summons.
TEST_F(cHostileValuesTest, TheUnchangedStagePlaysClean)
{
    cEdStage s = BaseStage();
    EXPECT_EQ(Play(s), "");
    // The counts from here on prove that the flows really run. Without them the table test could
    // pass only because the changed commands were never reached. The thresholds are low, well
    // under what must be kept exact, but they need enough frames to be passed.
    EXPECT_GT(Progress.m_vCommonVal[1], 10) << "the code line ran on every run of its flow";
    EXPECT_GT(m_pScene->m_nNextShotId, 10) << "shots and swords were fired";
    EXPECT_GT(m_pScene->m_nNextCharaId, 3) << "characters were summoned";
    EXPECT_FALSE(m_pScene->m_MessageList.empty()) << "a message is shown";
    EXPECT_FALSE(m_pScene->m_PictureList.empty()) << "a picture is shown";
    EXPECT_TRUE(m_vBoxes.empty());
}

// Plays each member of the shard with its four values, 1200 frames per member at the usual 300.
// The scene is shared by all cases, and because EXPECT does not stop the test, one run lists each
// member that fails.
TEST_F(cHostileValuesTest, EveryIndexingMemberOutOfRangePlaysWithoutAClose)
{
    const std::vector<cMember> members = Members();
    for (size_t k = 0; k < members.size(); ++k) {
        if (!InShard(k))
            continue;
        const cMember& m = members[k];
        // The sizes are read here, after SetUp has loaded the tables and the palette they count.
        for (long long v : m.values()) {
            SCOPED_TRACE(testing::Message() << m.name << " = " << v);
            // A new stage for each value, so that only this member and the switches its accessor
            // sets differ from the unchanged stage.
            cEdStage s = BaseStage();
            m.set(s, v);
            EXPECT_EQ(Play(s), "");
        }
    }
}

// A line naming a variable no store has is the language's own error: one
// box for the line in the attempt, its later runs logged.
TEST_F(cHostileValuesTest, CodeLinesNamingNoStoreAreAnsweredWithoutAClose)
{
    for (const char* line : kCodeLines) {
        SCOPED_TRACE(line);
        cEdStage s = BaseStage();
        Cmd(s, kFlowCode).m_strText = line;
        EXPECT_EQ(Play(s), "");
        // The line runs many times in the 300 frames but may show one box at most. No box is
        // accepted as well, so this part does not ask that each line be refused; the exact text is
        // checked for one line below.
        EXPECT_LE(m_vBoxes.size(), 1u);
    }
    cEdStage s = BaseStage();
    Cmd(s, kFlowCode).m_strText = "C99999 = 1";
    // The same line has already run in the loop above. The reports are reset so that this attempt
    // is answered as a first one, with its box.
    ResetBadIndexReports();
    // Taken after the loop, whose first line leaves the same message in the log; searching the
    // whole log would find that one.
    const size_t logged = m_Prj.ReadLog().size();
    EXPECT_EQ(Play(s), "");
    // Compares the whole list, so both a second box and a different text fail.
    EXPECT_EQ(m_vBoxes, std::vector<std::string>{"変数 C99999 は範囲外です！"});
    const std::string log = m_Prj.ReadLog().substr(logged);
    // The logged form has the command's name before the same text, so the box and the log line are
    // told apart. The log is printed when the line is not found.
    EXPECT_NE(log.find("コードの実行: 変数 C99999 は範囲外です！"), std::string::npos) << log;
}

} // namespace
