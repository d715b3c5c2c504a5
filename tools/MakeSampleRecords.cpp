// Writes the record files of the sample project through the data library:
// the database, the system settings, the common palette, the project
// options, the common variable names, the world map, the template stage and
// the three stages, into default\ (the delivered project) and data\ (its
// working copy), plus System.ini and the editor's configuration, which
// reopens the first stage on the editor's first start.
//
// Usage: zmb_make_sample_records PROJECT_DIR
// The project's bitmaps and sounds must already be there (make_art.py,
// make_sounds.py): nothing here reads them, but the paths stored in the
// records name them.
#include "common/Serializable.h"
#include "data/EdDatabase.h"
#include "data/EdPalette.h"
#include "data/EdPrjOption.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "data/EdValInfo.h"
#include "data/EdWorldMap.h"
#include "data/EditConfig.h"
#include "data/RecordContext.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- Indices shared by the records and the art ---------------------------

// Sound table (entry 0 is "none").
enum : int16_t { kSndNone, kSndJump, kSndShot, kSndCoin, kSndHeart, kSndKey, kSndSpring, kSndStomp, kSndSpit,
                 kSndOneUp, kSndGoal, kSndDamage, kSndEnemyDeath, kSndCount };
// This array and kSoundNames run parallel to the enum above: MakeDatabase takes entry i of each
// for sound i, so kSndShot, which is 2, becomes wave\Shot.wav. A new sound needs its place in all
// three. A missing entry at the end would still compile and leave a null pointer there.
const char* const kSoundFiles[kSndCount] = {"", "Jump", "Shot", "Coin", "Heart", "Key", "Spring", "Stomp",
                                            "Spit", "OneUp", "Goal", "Damage", "EnemyDeath"};
const char* const kSoundNames[kSndCount] = {"なし", "ジャンプ", "ショット", "コイン", "ハート", "カギ", "バネ",
                                            "踏みつけ", "タネ発射", "1UP", "ゴール", "ダメージ", "敵撃破"};
// Music table (entry 0 is "none").
enum : int32_t { kBgmNone, kBgmTitle, kBgmMap, kBgmField, kBgmCave, kBgmOptions, kBgmCount };
// Same arrangement as the sounds: kBgmField is 3, so the fourth name gives bgm\Field.ogg.
const char* const kBgmFiles[kBgmCount] = {"", "Title", "Map", "Field", "Cave", "Options"};
const char* const kBgmNames[kBgmCount] = {"なし", "タイトル", "ワールドマップ", "草原", "洞窟", "オプション"};
// Animations (Anime table): entry 0 "なし", entry 1 the jump.
enum : int16_t { kAnimeNone, kAnimeJump, kAnimeFall, kAnimeAttack, kAnimeCount };
// Animation sets.
enum : int16_t { kSetWalker, kSetFloater, kSetStill };
// Graphic cells of bmp\Character1.bmp (row = cell).
enum : int16_t { kGfxHero = 1, kGfxSlime, kGfxBeetle, kGfxSpitter, kGfxBat, kGfxPlatform, kGfxGhost };
// Cells of bmp\Block.bmp, as make_art.py lays them out.
enum : int16_t { kBlkGrass = 1, kBlkDirt, kBlkBrick, kBlkStone, kBlkLadder, kBlkSpring, kBlkSpeedR, kBlkSpeedL,
                 kBlkSpikes, kBlkCrate, kBlkQuestion, kBlkUsed, kBlkGrassL, kBlkGrassR, kBlkWater, kBlkLava,
                 kBlkCloud, kBlkPlank, kBlkIce, kBlkDoor, kBlkFlagTop, kBlkFlagPole, kBlkCastle, kBlkCastleWin,
                 kBlkBush, kBlkFlowers, kBlkSign, kBlkCaveWall, kBlkCaveFloor, kBlkCrystal, kBlkTorch, kBlkFence,
                 kBlkGold };
// Cells of bmp\Item.bmp.
enum : int16_t { kItmCoin = 1, kItmHeart, kItmKey, kItmOneUp, kItmStar, kItmGem, kItmOrb, kItmPotion, kItmClock };
// Cells of bmp\Shot.bmp.
enum : int16_t { kShotEnergy = 1, kShotSeed, kShotFire };
// Picture and effect tables.
enum : int32_t { kPicNone, kPicControls };
// The values follow the order in which MakeDatabase adds the effects: the empty entry, the burst,
// the sparkle.
enum : int32_t { kEffNone, kEffBurst, kEffSparkle };

// Names go through SJ before they are stored in a record. The file paths below are plain ASCII and
// are stored as written.
std::string S(const char* utf8) { return SJ(utf8); }

// --- Database ---------------------------------------------------------------

cEdAnime MakeAnime(const char* name, std::vector<std::pair<int, int>> frames, int sample)
{
    cEdAnime a;
    a.m_strName = S(name);
    // The list is emptied first, so the animation holds just the given frames, whatever a new
    // record starts with.
    a.m_Pattern.clear();
    // Each pair is a frame number and its time. The attack animation {3, 1}, {4, 2}, {0, 1} has
    // frame 3, then frame 4 for twice as long, then frame 0.
    for (auto [frame, time] : frames) {
        cEdAnimePattern p;
        p.m_nFrame = frame;
        p.m_nTime = time;
        a.m_Pattern.push_back(p);
    }
    a.m_nSample = static_cast<int16_t>(sample);
    a.m_nSampleSource = 1;
    return a;
}

// Fills the four slots from three lists: the fly frames serve both flying at rest and flying in
// motion, so a change to them alters both. MakeDatabase passes frame numbers from 0 to 9, and the
// offset of 10 set here takes those to 10 to 19; a frame of 10 or more would leave that range.
cEdAnimeSet MakeAnimeSet(const char* name, std::vector<std::pair<int, int>> stand,
                         std::vector<std::pair<int, int>> walk, std::vector<std::pair<int, int>> fly)
{
    cEdAnimeSet s;
    s.m_strName = S(name);
    s.m_nInvincibleOffset = 10; // frames 10..19 are the lit copies
    s.m_nBlockOffset = 0;
    s.m_nFlyOffset = 0;
    s.m_Anime[0] = MakeAnime("立ち", stand, kGfxHero);
    s.m_Anime[1] = MakeAnime("立ち移動", walk, kGfxHero);
    s.m_Anime[2] = MakeAnime("飛行", fly, kGfxHero);
    s.m_Anime[3] = MakeAnime("飛行移動", fly, kGfxHero);
    return s;
}

// Fills the two fields that picture, sound and music records have in common, so T needs m_strName
// and m_strPath. The name is converted by S, the path is not.
template <class T>
T FileEntry(const char* name, const std::string& path)
{
    T e;
    e.m_strName = S(name);
    e.m_strPath = path;
    return e;
}

// The position of an entry in its table is the number other records store for it, so the order of
// the calls below has to match the enums: the walking set comes first because kSetWalker is 0, and
// the jump is second because kAnimeJump is 1. A new entry at the end keeps the stored numbers
// valid, while one in the middle shifts those after it.
cEdDatabase MakeDatabase()
{
    cEdDatabase db;
    db.m_AnimeSet.clear();
    db.m_AnimeSet.push_back(MakeAnimeSet("歩くキャラ", {{0, 6}, {1, 6}}, {{2, 1}, {3, 1}, {4, 1}, {5, 1}},
                                         {{8, 1}, {9, 1}}));
    db.m_AnimeSet.push_back(MakeAnimeSet("飛ぶキャラ", {{8, 2}, {9, 2}}, {{8, 1}, {9, 1}}, {{8, 1}, {9, 1}}));
    db.m_AnimeSet.push_back(MakeAnimeSet("動かないキャラ", {{0, 4}, {1, 4}}, {{0, 4}, {1, 4}}, {{0, 4}, {1, 4}}));

    db.m_Anime.clear();
    db.m_Anime.push_back(MakeAnime("なし", {{0, 1}}, 0));
    db.m_Anime.push_back(MakeAnime("ジャンプ", {{6, 1}}, kGfxHero));
    db.m_Anime.push_back(MakeAnime("落下", {{7, 1}}, kGfxHero));
    db.m_Anime.push_back(MakeAnime("攻撃", {{3, 1}, {4, 2}, {0, 1}}, kGfxSpitter));

    db.m_Effect.clear();
    // Entry 0 gets a name and nothing else, so that effect number 0 can mean no effect.
    db.m_Effect.push_back(cEdEffect());
    db.m_Effect[0].m_strName = S("なし");
    // Adds one effect whose frames are numbered from 0 and have a time of 1 each. The burst asks
    // for 6 and gets frames 0 to 5, so the count has to fit the pictures in the bitmap.
    auto effect = [&](const char* name, const char* file, int frames) {
        cEdEffect e;
        e.m_strName = S(name);
        e.m_strPath = std::string("bmp\\effect\\") + file;
        for (int i = 0; i < frames; ++i) {
            cEdEffectFrame f;
            f.m_nFrame = i;
            f.m_nTime = 1;
            e.m_Frame.push_back(f);
        }
        db.m_Effect.push_back(e);
    };
    effect("爆発", "Burst.bmp", 6);
    effect("きらめき", "Sparkle.bmp", 4);

    // Nothing is pushed into these two tables: the lines rely on a new cEdDatabase already holding
    // entries 0 and 1 in both.
    db.m_CharaEffect[0].m_strName = S("なし");
    db.m_CharaEffect[1].m_strName = S("キャラエフェクト1");
    db.m_ScrEffect[0].m_strName = S("なし");
    db.m_ScrEffect[1].m_strName = S("画面エフェクト1");

    db.m_Picture.clear();
    db.m_Picture.push_back(FileEntry<cEdPicture>("なし", ""));
    db.m_Picture.push_back(FileEntry<cEdPicture>("操作説明", "bmp\\picture\\Controls.bmp"));

    db.m_Sound.clear();
    // Entry 0 is given an empty path, since the folder and extension around its empty file name
    // would make wave\.wav. The music loop below treats its entry 0 the same way.
    for (int i = 0; i < kSndCount; ++i)
        db.m_Sound.push_back(FileEntry<cEdSound>(kSoundNames[i], i ? std::string("wave\\") + kSoundFiles[i] + ".wav"
                                                                   : std::string()));
    db.m_Bgm.clear();
    for (int i = 0; i < kBgmCount; ++i)
        db.m_Bgm.push_back(FileEntry<cEdBgm>(kBgmNames[i], i ? std::string("bgm\\") + kBgmFiles[i] + ".ogg"
                                                             : std::string()));
    // As with the character effects, entry 0 must already exist in these two tables; it is named
    // here, not added.
    db.m_BmpCharaExc[0].m_strName = S("なし");
    db.m_SwordType[0].m_strName = S("なし");
    return db;
}

// --- System settings ----------------------------------------------------------

const char* const kSystemSounds[17] = {"Cursor", "Decide", "Cancel", "Error", "Menu", "Save", "Page",
                                       "Damage", "HeroDeath", "EnemyDeath", "BlockJump", "MessageNotice",
                                       "MessageNext", "Warning", "StageClear", "ClearOneUp", "Ranking"};

// Fills the game-wide settings. Music is stored as a number in the database's music table, while
// the system sounds are stored as file paths of their own and do not go through the sound table.
cEdSystem MakeSystem()
{
    cEdSystem sys;
    sys.m_strTitle = S("Zembrintokal Sample");
    sys.m_bTitleImage = 1;
    sys.m_nWorldNum = 3;     // challenge mode: c01 .. c03
    sys.m_bSymbolImage = 1;  // a..z in texts show bmp\Symbol.bmp
    sys.m_bInvincibleEffect = 1;
    sys.m_bColorAnime8 = 1;
    sys.m_InitLives[0] = 5;
    sys.m_InitLives[1] = 3;
    sys.m_InitLives[2] = 5;
    // InfiniteLives is indexed like InitLives above, so slot 2 has both a count of 5 and the
    // infinite flag.
    sys.m_InfiniteLives[0] = 0;
    sys.m_InfiniteLives[1] = 0;
    sys.m_InfiniteLives[2] = 1;
    // The bound equals the length of kSystemSounds, and the position of a name decides its slot:
    // slot 0 gets wave\Cursor.wav. Damage and EnemyDeath appear in kSoundFiles as well, so those
    // two files serve both tables.
    for (int i = 0; i < 17; ++i)
        sys.m_SoundFile[i] = std::string("wave\\") + kSystemSounds[i] + ".wav";
    // These are kBgm numbers, so they hold as long as MakeDatabase adds the music in the order of
    // that enum.
    sys.m_MenuBgm[0] = kBgmTitle;
    sys.m_MenuBgm[1] = kBgmMap;
    sys.m_MenuBgm[2] = kBgmMap;
    sys.m_MenuBgm[3] = kBgmOptions;
    return sys;
}

// --- Flows --------------------------------------------------------------------

cEdKeyCond Keys(std::initializer_list<int> pressed)
{
    // The key numbers index m_Key directly: Keys({kKeyZ}) sets slot 11 and leaves the others as a
    // new condition has them. A number passed here must lie within that array.
    cEdKeyCond k;
    for (int key : pressed)
        k.m_Key[key] = 1;
    k.m_nPressMin = 1;
    k.m_nPressMax = 1;
    k.m_bPressUnbounded = 1;
    return k;
}

enum : int { kKeyLeft = 1, kKeyRight = 2, kKeyUp = 3, kKeyDown = 4, kKeyZ = 11, kKeyX = 12 };
// The values are stored in the m_nDir of moves and shots, so their order is part of the saved
// data: left is 2, right 3, up 6 and down 7. Reordering the names would turn moves round in the
// files written.
enum : int8_t { kDirFront, kDirBack, kDirLeft, kDirRight, kDirFrontY, kDirBackY, kDirUp, kDirDown };

cEdCommand Command(int kind)
{
    // Category and kind are set before Normalize, which gets nothing else to go by. The kind is
    // narrowed to int8_t, so it may not exceed 127. The callers fill in their own fields after
    // this returns.
    cEdCommand c;
    c.m_nCategory = 0;
    c.m_nKind = static_cast<int8_t>(kind);
    c.Normalize();
    return c;
}

cEdCommand Wait(int tenths)
{
    // The time counts tenths of a second, so the Wait(20) in Spitter is a pause of two seconds.
    cEdCommand c = Command(1);
    c.m_nTime = static_cast<int16_t>(tenths);
    return c;
}

// A straight move: `dir`, speed, for `tenths` of a second.
cEdCommand Line(int8_t dir, int speed, int tenths, bool inertia = false)
{
    cEdCommand c = Command(2);
    c.m_nTime = static_cast<int16_t>(tenths);
    // The settings of a move live in an object of their own, which has to be created before the
    // first write through m_spMove.
    NewShared(c.m_spMove);
    c.m_spMove->m_nDir = dir;
    c.m_spMove->m_nSetting = 0; // time and speed
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    c.m_spMove->m_bInertia = inertia ? 1 : 0;
    // With inertia the given speed is also the top speed; without it the top speed is stored as 0.
    // The hero's steps use Line(kDirLeft, 24, 1, true), which puts 24 in both fields.
    c.m_spMove->m_nMaxSpeed = static_cast<int16_t>(inertia ? speed : 0);
    return c;
}

// Walks on the ground and turns back at walls and edges.
cEdCommand Patrol(int speed, int tenths)
{
    // Built like Line but with kind 3 and no direction, so m_nDir keeps the value of a new move.
    // The slime's Patrol(8, 100) is speed 8 for ten seconds, and the beetle goes twice as fast.
    cEdCommand c = Command(3);
    c.m_nTime = static_cast<int16_t>(tenths);
    NewShared(c.m_spMove);
    c.m_spMove->m_nSetting = 0;
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    return c;
}

// The same shape as Patrol with kind 6 and one more setting in m_nExtra. Ghost calls it with 6 and
// 30, which is speed 6 for three seconds.
cEdCommand Homing(int speed, int tenths)
{
    cEdCommand c = Command(6);
    c.m_nTime = static_cast<int16_t>(tenths);
    NewShared(c.m_spMove);
    c.m_spMove->m_nSetting = 0;
    c.m_spMove->m_nSpeed = static_cast<int16_t>(speed);
    c.m_spMove->m_nExtra = 4;
    return c;
}

// The two heights land in the parameter slots in the reverse of their argument order: the hero's
// Jump(2, 5) puts the high value 5 in slot 2 and the low value 2 in slot 4. Sound and animation
// are stored as numbers in the database tables.
cEdCommand Jump(int low, int high)
{
    cEdCommand c = Command(10);
    c.m_Param[0] = 1; // the height follows how long the key is held
    c.m_Param[1] = 0;
    c.m_Param[2] = high;
    c.m_Param[3] = 0;
    c.m_Param[4] = low;
    c.m_nSound = kSndJump;
    c.m_nAnime = kAnimeJump;
    return c;
}

// Builds a command that fires one shot forwards, with its settings in an object that NewShared
// creates before they are written. The hero's Shot(kShotEnergy, 0, 60, 10, 1, kSndShot, 3) gives
// speed 60, range 10, power 1 and a command time of three tenths. Speed, range and time are
// narrowed to int16_t, so larger numbers would be cut.
cEdCommand Shot(int16_t graphic, int8_t moveType, int speed, int range, int power, int16_t sound, int tenths)
{
    cEdCommand c = Command(11);
    c.m_nTime = static_cast<int16_t>(tenths);
    c.m_nSound = sound;
    NewShared(c.m_spShot);
    cEdShot& s = *c.m_spShot;
    s.m_nCount = 1;
    s.m_nFormation = 0;
    s.m_nDir = kDirFront;
    s.m_nGraphic = graphic;
    s.m_nZ = 4;
    s.m_nMoveType = moveType;
    s.m_nSpeed = static_cast<int16_t>(speed);
    // The range is stored along with a flag of its own, so both fields are set together.
    s.m_bRange = 1;
    s.m_nRange = static_cast<int16_t>(range);
    s.m_nPower = power;
    s.m_nOffsetX = -8;
    return c;
}

// Puts the commands in one flow in the order given. No key condition is added, which suits the
// enemies and the platform; KeyFlow builds on this for the hero. The callers here all pass 0 as
// the timing.
cEdFlow Flow(int8_t timing, std::vector<cEdCommand> commands)
{
    cEdFlow f;
    f.m_nTiming = timing;
    for (auto& c : commands)
        f.m_Command.push_back(c);
    return f;
}

// A flow with a single key condition that holds all the listed keys together. The hero's four
// flows name one key each.
cEdFlow KeyFlow(std::initializer_list<int> keys, std::vector<cEdCommand> commands, bool repeat)
{
    cEdFlow f = Flow(0, std::move(commands));
    f.m_KeyCond.push_back(Keys(keys));
    f.m_bKeyRepeat = repeat ? 1 : 0;
    return f;
}

// --- Palette entries ---------------------------------------------------------------

cEdBlock Block(const char* name, int16_t graphic, int8_t type, int8_t action = 0, int32_t value = 0)
{
    // MakeCommonPalette passes type 1 for ground and walls, 0 for the ladder, water and
    // decoration, and 2 for spikes and lava. Blocks without a special effect leave action and
    // value at 0.
    cEdBlock b;
    b.m_strName = S(name);
    b.m_nGraphic = graphic;
    // The source is 0 for blocks, 1 for characters and 2 for items, and a cell number has a
    // meaning only together with it: cell 1 is the grass, the hero or the coin.
    b.m_nGraphicSource = 0;
    b.m_nBlockType = type;
    b.m_nAction = action;
    b.m_nActionValue = value;
    return b;
}

// Sets what the hero, the enemies and the platform have in common. The callers change the returned
// record afterwards, so a value set here is a default that they may overwrite.
cEdChara Chara(const char* name, int16_t graphic, int16_t set)
{
    cEdChara c;
    c.m_strName = S(name);
    c.m_nGraphic = graphic;
    c.m_nGraphicSource = 1;
    c.m_nAnimeSet = set;
    c.m_nDeathEffect = 0;
    c.m_nHitRange = 0;
    return c;
}

cEdChara Hero()
{
    cEdChara c = Chara("主人公", kGfxHero, kSetWalker);
    c.m_nControl = 0;
    c.m_nFaction = 0;
    c.m_bFixedFacing = 0;
    c.m_nHP = 3;
    c.m_nBodyPower = 0;
    c.m_nDefence = 0;
    c.m_nStopEase = 6;
    c.m_nZ = 5;
    // A walking step lasts a tenth of a second and its flow repeats, so holding the key keeps the
    // hero going. The jump and the shot below pass false, so they do not repeat in this way.
    c.m_Flow.push_back(KeyFlow({kKeyLeft}, {Line(kDirLeft, 24, 1, true)}, true));
    c.m_Flow.push_back(KeyFlow({kKeyRight}, {Line(kDirRight, 24, 1, true)}, true));
    c.m_Flow.push_back(KeyFlow({kKeyZ}, {Jump(2, 5)}, false));
    c.m_Flow.push_back(KeyFlow({kKeyX}, {Shot(kShotEnergy, 0, 60, 10, 1, kSndShot, 3)}, false));
    return c;
}

// Enemies have control 1 and faction 1 where the hero has 0 for both. The platform does not use
// this function: it shares the control value but has faction 2 and no body power.
cEdChara Enemy(const char* name, int16_t graphic, int16_t set, int hp, int score)
{
    cEdChara c = Chara(name, graphic, set);
    c.m_nControl = 1;
    c.m_nFaction = 1;
    c.m_bFixedFacing = 0;
    c.m_nHP = hp;
    c.m_nBodyPower = 1;
    c.m_nBodyImpact = 4;
    c.m_nScore = score;
    c.m_nDeathEffect = 0;
    return c;
}

cEdChara Slime()
{
    cEdChara c = Enemy("スライム", kGfxSlime, kSetWalker, 1, 100);
    c.m_Flow.push_back(Flow(0, {Patrol(8, 100)}));
    return c;
}

cEdChara Beetle()
{
    cEdChara c = Enemy("カブトムシ", kGfxBeetle, kSetWalker, 2, 200);
    c.m_Flow.push_back(Flow(0, {Patrol(16, 100)}));
    return c;
}

cEdChara Spitter()
{
    cEdChara c = Enemy("タネはき花", kGfxSpitter, kSetStill, 3, 300);
    cEdCommand shot = Shot(kShotSeed, 1, 30, 14, 1, kSndSpit, 4); // aimed at the hero
    // The animation is set before shot goes into the list, because the list takes a copy and a
    // later change to this variable would not reach the flow.
    shot.m_nAnime = kAnimeAttack;
    c.m_Flow.push_back(Flow(0, {Wait(20), shot}));
    return c;
}

cEdChara Bat()
{
    cEdChara c = Enemy("コウモリ", kGfxBat, kSetFloater, 1, 150);
    c.m_nFlying = 1;
    // The two strokes have the same speed and time in opposite directions, so they cancel out.
    // With unequal numbers the bat would drift away from its starting height round by round.
    c.m_Flow.push_back(Flow(0, {Line(kDirUp, 12, 12), Line(kDirDown, 12, 12)}));
    return c;
}

cEdChara Ghost()
{
    cEdChara c = Enemy("おばけ", kGfxGhost, kSetFloater, 4, 500);
    c.m_nFlying = 1;
    c.m_nTransparent = 1;
    // One round takes four seconds: three of movement and one of rest.
    c.m_Flow.push_back(Flow(0, {Homing(6, 30), Wait(10)}));
    return c;
}

// A block character that carries the hero back and forth.
cEdChara Platform()
{
    // Starts from Chara and not from Enemy, so it gets no score, and its body power is set to 0
    // below.
    cEdChara c = Chara("動く床", kGfxPlatform, kSetStill);
    c.m_nControl = 1;
    c.m_nFaction = 2;
    c.m_bBlock = 1;
    c.m_nFlying = 2;
    c.m_bFixedFacing = 1;
    c.m_nHP = 1;
    c.m_nInvincible = 2;
    c.m_nBodyPower = 0;
    // The trips right and left match in speed and time, so the platform comes back to where it
    // started. A round lasts 30 + 5 + 30 + 5 tenths, which is seven seconds. The layouts have to
    // leave room to the right of the cell where it is placed.
    c.m_Flow.push_back(Flow(0, {Line(kDirRight, 10, 30), Wait(5), Line(kDirLeft, 10, 30), Wait(5)}));
    return c;
}

// The counterpart of Command for items, with category 1. A kind has to be read together with its
// category: kind 2 is a straight move in Line but the stage clear here.
cEdCommand ItemCommand(int kind)
{
    cEdCommand c;
    c.m_nCategory = 1;
    c.m_nKind = static_cast<int8_t>(kind);
    c.Normalize();
    return c;
}

// "ステータスの操作" as an item command: left side a status or a variable.
cEdCommand AddStatus(int subject, int status, int op, int value)
{
    // Slot 0 selects a status as the left side, slots 3 and 4 say whose and which, slot 5 holds
    // the operation and slot 7 the number. The coin passes kSubjectSystem, kSysScore, kOpAdd and
    // 10, so these slots get 2, 3, 1 and 10, and the score grows by 10. With kOpSet the same call
    // would assign the number.
    cEdCommand c = ItemCommand(7);
    c.m_Param[0] = 0;
    c.m_Param[3] = subject;
    c.m_Param[4] = status;
    c.m_Param[5] = op;
    c.m_Param[6] = 0;
    c.m_Param[7] = value;
    c.m_Param[11] = 1;
    c.m_Param[16] = 1;
    return c;
}

// The same kind of command as in AddStatus, but slot 0 is 1, so slots 1 and 2 name the target and
// the status slots 3 and 4 are left as ItemCommand made them. The key's SetStageVar(1, 1) is what
// opens the door in MakeCommonPalette.
cEdCommand SetStageVar(int var, int value)
{
    cEdCommand c = ItemCommand(7);
    c.m_Param[0] = 1; // variable
    c.m_Param[1] = 1; // stage variable
    c.m_Param[2] = var;
    c.m_Param[5] = 0; // "="
    c.m_Param[6] = 0;
    c.m_Param[7] = value;
    c.m_Param[11] = 1;
    return c;
}

cEdItem Item(const char* name, int16_t graphic, int16_t sound, std::vector<cEdCommand> effect)
{
    cEdItem it;
    it.m_strName = S(name);
    it.m_nGraphic = graphic;
    it.m_nGraphicSource = 2;
    it.m_nFrames = 2;
    it.m_nPickup = 0;
    it.m_nSound = sound;
    // An item can carry several commands, kept in the order given; the items below have one each.
    for (auto& c : effect)
        it.m_Effect.push_back(c);
    return it;
}

enum : int { kSubjectSelf = 0, kSubjectSystem = 2 };
enum : int { kStatusHp = 1 };
// A status number is read together with its subject: kStatusHp belongs to kSubjectSelf, and these
// two belong to kSubjectSystem.
enum : int { kSysScore = 3, kSysLives = 4 };
enum : int { kOpSet = 0, kOpAdd = 1 };

// The common palette: every entry the stages paint with. Characters from
// entry 1 on: hero, slime, beetle, spitter, bat, platform, ghost. Items:
// coin, heart, key, 1-up, goal, gem.
struct cPaletteKeys {
    // Each map leads from a layout character to an index in the common palette. Characters and
    // items are both looked up in the actor rows, characters first, so an item may not reuse the
    // letter of a character. Blocks have rows of their own. The dot stands for an empty cell and
    // cannot be a key in any of them.
    std::map<char, int> block, chara, item;
};

cEdPalette MakeCommonPalette(cPaletteKeys& keys)
{
    cEdPalette pal;
    pal.m_Block.clear();
    // Entry 0 is an empty record in all three tables, so the real entries count from 1.
    pal.m_Block.push_back(cEdBlock());
    auto block = [&](char key, cEdBlock b) {
        // The size before the push is the index the new entry will get, so the key is noted first:
        // the first call gives '#' the index 1. The two lambdas below work in the same way.
        keys.block[key] = static_cast<int>(pal.m_Block.size());
        pal.m_Block.push_back(b);
    };
    block('#', Block("草地", kBlkGrass, 1));
    block('L', Block("草地（左端）", kBlkGrassL, 1));
    block('R', Block("草地（右端）", kBlkGrassR, 1));
    block('d', Block("土", kBlkDirt, 1));
    block('b', Block("レンガ", kBlkBrick, 1));
    block('s', Block("石", kBlkStone, 1));
    block('H', Block("はしご", kBlkLadder, 0));
    // The last two arguments are the action and its value. The belts differ in action, 5 for right
    // and 4 for left, and share the value 10.
    block('^', Block("バネ", kBlkSpring, 1, 1, 9));
    block('>', Block("ベルト（右）", kBlkSpeedR, 1, 5, 10));
    block('<', Block("ベルト（左）", kBlkSpeedL, 1, 4, 10));
    block('i', Block("氷（速い）", kBlkIce, 1, 3, 160));
    block('M', Block("トゲ", kBlkSpikes, 2));
    block('c', Block("木箱", kBlkCrate, 1));
    block('?', Block("ハテナブロック", kBlkQuestion, 1));
    block('l', Block("溶岩", kBlkLava, 2));
    block('w', Block("水", kBlkWater, 0));
    block('k', Block("雲", kBlkCloud, 1));
    block('=', Block("板", kBlkPlank, 1));
    block('F', Block("旗（上）", kBlkFlagTop, 0));
    block('|', Block("旗（ポール）", kBlkFlagPole, 0));
    block('C', Block("城壁", kBlkCastle, 1));
    block('W', Block("城の窓", kBlkCastleWin, 0));
    block('u', Block("草むら", kBlkBush, 0));
    block('f', Block("花", kBlkFlowers, 0));
    block('S', Block("看板", kBlkSign, 0));
    block('V', Block("洞窟の壁", kBlkCaveWall, 1));
    block('v', Block("洞窟の床", kBlkCaveFloor, 1));
    block('x', Block("水晶", kBlkCrystal, 0));
    block('t', Block("たいまつ", kBlkTorch, 0));
    block('n', Block("柵", kBlkFence, 0));
    block('g', Block("金ブロック", kBlkGold, 1));
    // A door that stands until the stage's key is taken (stage variable 1).
    cEdBlock door = Block("扉（カギで開く）", kBlkDoor, 1);
    cEdCond cond;
    // The condition is that stage variable 1 equals 0. Taking the key runs SetStageVar(1, 1),
    // after which it no longer holds and the door is gone. The variable number here and the one in
    // the key item must stay the same.
    cond.m_nType = 2; // stage variable
    cond.m_nVar = 1;
    cond.m_nValue = 0;
    cond.m_nOp = 0;
    door.m_Cond.push_back(cond);
    block('D', door);

    pal.m_Chara.clear();
    pal.m_Chara.push_back(cEdChara());
    // The order of the calls below fixes the indices, and the comment above cPaletteKeys lists
    // them, so a new character is best added at the end.
    auto chara = [&](char key, cEdChara c) {
        keys.chara[key] = static_cast<int>(pal.m_Chara.size());
        pal.m_Chara.push_back(c);
    };
    chara('P', Hero());
    chara('e', Slime());
    chara('B', Beetle());
    chara('T', Spitter());
    chara('A', Bat());
    chara('m', Platform());
    chara('G', Ghost());

    pal.m_Item.clear();
    pal.m_Item.push_back(cEdItem());
    auto item = [&](char key, cEdItem it) {
        keys.item[key] = static_cast<int>(pal.m_Item.size());
        pal.m_Item.push_back(it);
    };
    item('o', Item("コイン", kItmCoin, kSndCoin, {AddStatus(kSubjectSystem, kSysScore, kOpAdd, 10)}));
    item('h', Item("ハート", kItmHeart, kSndHeart, {AddStatus(kSubjectSelf, kStatusHp, kOpAdd, 1)}));
    item('K', Item("カギ", kItmKey, kSndKey, {SetStageVar(1, 1)}));
    item('1', Item("1UP", kItmOneUp, kSndOneUp, {AddStatus(kSubjectSystem, kSysLives, kOpAdd, 1)}));
    cEdCommand clear = ItemCommand(2); // "ステージクリア": on to the next stage
    item('*', Item("ゴール", kItmOrb, kSndGoal, {clear}));
    item('$', Item("宝石", kItmGem, kSndCoin, {AddStatus(kSubjectSystem, kSysScore, kOpAdd, 100)}));
    return pal;
}

// --- Stages ----------------------------------------------------------------------

struct cStageLayout {
    const char* file;    // file name in the stg4 folders of data and default
    const char* name;
    int32_t bgm;
    const char* back;    // bmp\back\ image of layer 1
    // One string for each row from the top, one character for each cell. A row may stop early,
    // since the cells after its end count as empty.
    std::vector<const char*> blocks;
    std::vector<const char*> actors; // characters and items, same size as blocks
};

// Turns an entry of the stage palette into a cell that refers back to it: kind 2 marks the stage
// palette, index is the slot there, and setting all the flags makes the cell take every field from
// that slot. The index is narrowed to int16_t.
template <class T>
T InheritFromStage(const T& entry, int index)
{
    T c = entry;
    c.m_nInheritKind = 2;
    c.m_nInheritIndex = static_cast<int16_t>(index);
    for (auto& f : c.m_bbInherit)
        f = 1;
    return c;
}

// The same with kind 1 for the common palette, which gives a chain of two steps. A '?' cell in
// stage 1 points at slot 2 of the stage palette, and that slot points at entry 14 of the common
// palette, so a change to the common entry reaches the cell.
template <class T>
T InheritFromCommon(const T& entry, int index)
{
    T c = entry;
    c.m_nInheritKind = 1;
    c.m_nInheritIndex = static_cast<int16_t>(index);
    for (auto& f : c.m_bbInherit)
        f = 1;
    return c;
}

// The stage palette takes the common entries the stage uses, in the order
// of the common palette, each inheriting everything from its common entry.
cEdStage MakeStage(const cStageLayout& layout, const cEdPalette& common, const cPaletteKeys& keys)
{
    // The work goes in a fixed order: measure the layout, set the size, collect the palette
    // entries in use, then paint the cells. The cells need the slot numbers, so the palettes must
    // be complete before the painting starts.
    cEdStage st;
    // Rows may differ in length: shorter ones are padded with empty cells.
    const int h = static_cast<int>(layout.blocks.size());
    // The width is that of the longest row in either grid, so an actor row longer than the block
    // rows widens the stage too.
    int w = 0;
    for (auto* r : layout.blocks)
        w = std::max(w, static_cast<int>(std::string(r).size()));
    for (auto* r : layout.actors)
        w = std::max(w, static_cast<int>(std::string(r).size()));
    // The cell loop reads both grids with the same y, so too few actor rows would be read past
    // their end. The program stops here with the two counts instead.
    if (static_cast<int>(layout.actors.size()) != h) {
        std::fprintf(stderr, "%s: %d block rows but %zu actor rows\n", layout.file, h, layout.actors.size());
        std::exit(1);
    }
    st.SetSize(w, h, false, false);
    st.m_strName = S(layout.name);
    st.m_nBgm = layout.bgm;
    st.m_bBgmLoop = 1;
    st.m_bBgmKeep = 1;
    st.m_bShowStageImage = 0;
    st.m_bShowReady = 1;
    st.m_bTimeLimit = 1;
    st.m_nTimeLimit = 300;
    st.m_nTimeWarning = 30;
    st.m_bScrollLimitT = 1;
    st.m_nScrollLimitT = 0;
    st.m_bScrollLimitB = 1;
    // With the top limit at 0 and this one at the row count, the limits enclose exactly the rows
    // of the layout.
    st.m_nScrollLimitB = h;
    cEdBackLayer layer;
    layer.m_strFile = std::string("bmp\\back\\") + layout.back;
    // The factors let the background shift slowly sideways and stay in place vertically.
    layer.m_dScrollX = 0.25;
    layer.m_dScrollY = 0.0;
    st.m_BackLayer.clear();
    st.m_BackLayer.push_back(layer);

    std::map<char, int> blockSlot, charaSlot, itemSlot;
    st.m_PltBlock.clear();
    st.m_PltChara.clear();
    st.m_PltItem.clear();
    // Slot 0 is left as an empty record, as in the common palette, so the entries in use start at
    // 1.
    st.m_PltBlock.push_back(cEdBlock());
    st.m_PltChara.push_back(cEdChara());
    st.m_PltItem.push_back(cEdItem());
    // Tells whether a key occurs anywhere in the rows. Just the entries that do are taken over, so
    // the stage palette holds nothing the layout does not use.
    auto used = [&](const std::vector<const char*>& rows, char c) {
        for (auto* r : rows)
            if (std::string(r).find(c) != std::string::npos)
                return true;
        return false;
    };
    // A map is walked in the order of its keys, so slots are given out by character code. In stage
    // 1 '#' gets slot 1, '?' slot 2 and 'F' slot 3. A letter newly used in a layout can therefore
    // move the slots after it, which is harmless because the cells are painted from the same map.
    for (auto& [c, i] : keys.block)
        if (used(layout.blocks, c)) {
            blockSlot[c] = static_cast<int>(st.m_PltBlock.size());
            st.m_PltBlock.push_back(InheritFromCommon(common.m_Block[i], i));
        }
    // Characters and items are searched for in the actor rows, with a slot count of their own for
    // each palette.
    for (auto& [c, i] : keys.chara)
        if (used(layout.actors, c)) {
            charaSlot[c] = static_cast<int>(st.m_PltChara.size());
            st.m_PltChara.push_back(InheritFromCommon(common.m_Chara[i], i));
        }
    for (auto& [c, i] : keys.item)
        if (used(layout.actors, c)) {
            itemSlot[c] = static_cast<int>(st.m_PltItem.size());
            st.m_PltItem.push_back(InheritFromCommon(common.m_Item[i], i));
        }
    for (int y = 0; y < h; ++y) {
        std::string br = layout.blocks[static_cast<size_t>(y)];
        std::string ar = layout.actors[static_cast<size_t>(y)];
        // Padding with dots makes both rows exactly w long, so the reads at x below stay inside
        // the strings.
        br.resize(static_cast<size_t>(w), '.');
        ar.resize(static_cast<size_t>(w), '.');
        for (int x = 0; x < w; ++x) {
            // Blocks and items are stored under this cell number, while characters are placed
            // through SetCharaCellAt by their coordinates.
            long long cell = st.CellIndex(x, y);
            char b = br[static_cast<size_t>(x)];
            if (b != '.') {
                // The lookup uses find because the index operator would insert an unknown letter
                // with slot 0 and paint the empty entry without a word.
                auto it = blockSlot.find(b);
                if (it == blockSlot.end()) {
                    std::fprintf(stderr, "%s: unknown block '%c'\n", layout.file, b);
                    std::exit(1);
                }
                // The copy starts from the stage's slot, which carries kind 1 and a common index;
                // InheritFromStage replaces these with kind 2 and the slot number. The position is
                // filled in afterwards because it belongs to the cell alone.
                cEdBlock cellBlock = InheritFromStage(st.m_PltBlock[it->second], it->second);
                cellBlock.m_nX = static_cast<int16_t>(x);
                cellBlock.m_nY = static_cast<int16_t>(y);
                st.m_Block[cell] = cellBlock;
            }
            char a = ar[static_cast<size_t>(x)];
            if (a == '.')
                continue;
            // Characters are tried before items. A block and an actor may share a cell, since they
            // come from different grids.
            if (auto it = charaSlot.find(a); it != charaSlot.end()) {
                cEdChara c = InheritFromStage(st.m_PltChara[it->second], it->second);
                c.m_nX = static_cast<int16_t>(x);
                c.m_nY = static_cast<int16_t>(y);
                st.SetCharaCellAt(x, y, c);
            } else if (auto jt = itemSlot.find(a); jt != itemSlot.end()) {
                cEdItem it2 = InheritFromStage(st.m_PltItem[jt->second], jt->second);
                it2.m_nX = static_cast<int16_t>(x);
                it2.m_nY = static_cast<int16_t>(y);
                st.m_Item[cell] = it2;
            } else {
                // The slot maps hold just letters known to the palette keys, so a mistyped letter
                // in a layout ends the program here and no file is written for that stage.
                std::fprintf(stderr, "%s: unknown actor '%c'\n", layout.file, a);
                std::exit(1);
            }
        }
    }
    return st;
}

// clang-format off
// Stage 1, "はじまりの草原": walkers, a spring, a moving floor over a gap,
// coins, a heart, and the goal at the far right.
const cStageLayout kStage1 = {
    "c01-1.stg4_441", "はじまりの草原", kBgmField, "Hills.bmp",
    {
        "............................................................................................",
        "............................................................................................",
        "............................................................................................",
        "............................................................................................",
        "...............................................................................k............",
        "..........................kkk..................................................k............",
        ".......................................??......................................k.....F......",
        ".........................................................bbbb..................k.....|......",
        "...................???.............................................................|......",
        "..........................................LRR.........................ss...........|......",
        ".....S........................bbb.................................ss....ss.........|......",
        "...................uu.....................................^......ss.......ss........|..uu..",
        "L#########R...L###########R...L###R..........L#######R...L#####R.....L###########R..L####R",
        "dddddddddd....ddddddddddddd...ddddd..........ddddddddd...ddddddd.....ddddddddddddd..dddddd",
        "dddddddddd....ddddddddddddd...ddddd..........ddddddddd...ddddddd.....ddddddddddddd..dddddd",
    },
    {
        ".",
        ".",
        ".",
        "...........................ooo",
        "...................................................................................o",
        "...................ooo........................................................o.o",
        ".........................................................ooo......................o",
        "........................................................o",
        "...........................................o",
        "...............................o..........................h.........................*",
        ".................................o..................................o..o...e",
        "..P.........o.o.o.....e...........e................B.................................1",
        "......................................m",
        ".",
        ".",
    },
};

// Stage 2, "ひみつの洞窟": bats over lava, a seed-spitting flower, fast ice,
// conveyor belts, and a door that only the key opens.
const cStageLayout kStage2 = {
    "c02-1.stg4_441", "ひみつの洞窟", kBgmCave, "Cave.bmp",
    {
        "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV",
        "V....................................................................V",
        "V....................................................................V",
        "V..............t..................t..................t..........D...V",
        "V...............................................................D...V",
        "V.........................vvvvv.......................vvvvvvvvvvvvvvvV",
        "V..........x...........................x.......................V......",
        "V...............................................................V....",
        "V.....................................................>>>>>.....V....",
        "V................vvvv....................x......................V....",
        "V.......t.....................t.............t.............t.....V....",
        "V.........................................................^.....V....",
        "vvvvvvvvvvvvvv..vvvvvvvvv....iiiiiiiiiii...vvvvvvvvv...vvvvvvvvvvvvvvV",
        "VVVVVVVVVVVVVVllVVVVVVVVVllllVVVVVVVVVVVlllVVVVVVVVVlllVVVVVVVVVVVVVVV",
        "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV",
    },
    {
        ".",
        ".",
        "..............................................................$$",
        "...........................................................o.o...*",
        "..........................K",
        ".",
        ".",
        "..........................................A",
        "....................T",
        "..............A.................o.o.o.o..........A",
        ".................oooo",
        "..P.....e..................................B",
        ".",
        ".",
        ".",
    },
};

// Stage 3, "空の城": moving floors between clouds, ghosts, spikes and the
// castle gate with the last goal.
const cStageLayout kStage3 = {
    "c03-1.stg4_441", "空の城", kBgmTitle, "Dusk.bmp",
    {
        "...................................................................................",
        "...................................................................................",
        "...................................................................................CCCCCC",
        "...................................................................................CWCCWC",
        "..........................................kkk......................................CCCCCC",
        "...................................................................................C....C",
        "......................kkkk..................................kkk....................C....C",
        "...................................................................................C....C",
        "..............??.......................................bbbb........................C....C",
        "...................................................................................C....C",
        "...........................................................................bb......C....C",
        "..........................bbbbbb.......................................bb..........C....C",
        "bbbbbbbbbbbbbbbbb.............bbbbbMMMbbbbb........bbbbbbbbbbbbMMbbbbbb....bbbbbbbbbbbbbbb",
        "sssssssssssssssss.............sssssssssssss........ssssssssssssssssssss....sssssssssssssss",
        "sssssssssssssssss.............sssssssssssss........ssssssssssssssssssss....sssssssssssssss",
    },
    {
        ".",
        ".",
        ".",
        "......................oooo..................ooo",
        ".",
        "..............oo............................................oo",
        "...........................................................o",
        "..................................G.....................h......G",
        ".",
        "...........................$..............................................o.o",
        "..............................................................................*",
        "..P.......B................................................................1",
        "..................m........................m",
        ".",
        ".",
    },
};

// --- World map -----------------------------------------------------------------

// Chip graphics of bmp\WorldMapChip.bmp (make_art.py): grass, path, sea,
// tree, mountain, sand, bridge, flowers, rock, snow.
cEdWorldMap MakeWorldMap()
{
    cEdWorldMap wm;
    wm.m_strName = S("サンプルワールド");
    wm.m_MapChip.clear();
    // The index in this array is the chip number, its graphic and its place in the impassable
    // array, and chipOf below returns the same numbers. A chip put in the middle has to be added
    // in all of these places.
    const char* names[10] = {"草原", "道", "海", "木", "山", "砂浜", "橋", "花畑", "岩", "雪原"};
    // The walls are the sea, tree, mountain and rock chips, numbers 2, 3, 4 and 8.
    const int impassable[10] = {0, 0, 1, 1, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 10; ++i) {
        cEdMapChip chip;
        chip.m_nGraphic = i;
        chip.m_bImpassable = impassable[i];
        chip.m_strName = S(names[i]);
        wm.m_MapChip.push_back(chip);
    }
    // The size matches the 15 strings of 20 characters below. It is set before the chip numbers
    // are written and the events are placed.
    wm.SetSize(20, 15);
    // ~ sea, . grass, = path, T tree, M mountain, s sand, b bridge, f flowers, r rock, * snow
    const char* rows[15] = {
        "~~~~~~~~~~~~~~~~~~~~",
        "~~~~~~~~~sssss~~~~~~",
        "~~~ssssss*****ss~~~~",
        "~~s..TT.M***==*s~~~~",
        "~s..TT.MMM**=**.s~~~",
        "~s.f...MMr==*...s~~~",
        "~s..f.====...TT..s~~",
        "~s...==..rr..TT..s~~",
        "~~s..=.T......f..s~~",
        "~~s..=.TT..ff...s~~~",
        "~~s.==.....f...ss~~~",
        "~~~s...TT....ss~~~~~",
        "~~~~ss.....ss~~~~~~~",
        "~~~~~~sssss~~~~~~~~~",
        "~~~~~~~~~~~~~~~~~~~~",
    };
    auto chipOf = [](char c) {
        switch (c) {
        case '.': return 0;
        case '=': return 1;
        case '~': return 2;
        case 'T': return 3;
        case 'M': return 4;
        case 's': return 5;
        case 'b': return 6;
        case 'f': return 7;
        case 'r': return 8;
        // Snow has no case of its own: '*' ends up here, and so would any character missing from
        // the list above.
        default: return 9;
        }
    };
    // Rows lie 1 << m_nPitchShift cells apart, which can be more than the width, so the index is
    // not y * 20 + x. With a shift of 5, for example, cell (5, 10) would be 10 * 32 + 5 = 325.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            wm.GetChipData()[(y << wm.m_nPitchShift) + x] = chipOf(rows[y][x]);
    // The walker starts on the path in front of world 1, not on the world:
    // a death there sends it back to the cell it came from.
    wm.m_nStartX = 5;
    // Cell (5, 10) is a path chip in the rows above, just right of world 1 at (4, 10). Moving the
    // world or the road means moving the start as well.
    wm.m_nStartY = 10;
    wm.m_nBackColor = 16 + 16 * 6 + 5; // deep sea
    wm.m_bUseBackImage = 1;
    wm.m_strBackImage = "bmp\\WorldBack.bmp";

    auto world = [](int no, const char* name, int graphic, const char* stage, int cond, int gameClear) {
        cEdEventPage p;
        p.m_nType = 0;
        p.m_nGraphic = graphic;
        p.m_nWorldNo = no;
        p.m_bReplayable = 1;
        p.m_nGameClear = gameClear;
        p.m_nCondWorld = cond;
        p.m_strWorldName = S(name);
        p.m_strStartStage = std::string("data\\stg4\\") + stage;
        return p;
    };
    auto place = [&](const char* name, int x, int y, std::vector<cEdEventPage> pages) {
        cEdEvent ev;
        ev.m_strName = S(name);
        // The event is emptied before the pages go in, so it has just the given ones, in the given
        // order.
        ev.m_Page.clear();
        for (auto& p : pages)
            ev.m_Page.push_back(p);
        wm.PutEvent(ev, x, y);
    };
    place("ワールド1", 4, 10, {world(1, "はじまりの草原", 0, "c01-1.stg4_441", 0, 0)});
    place("ワールド2", 9, 7, {world(2, "ひみつの洞窟", 0, "c02-1.stg4_441", 0, 0)});
    place("ワールド3", 13, 3, {world(3, "空の城", 1, "c03-1.stg4_441", 0, 2)});
    // Gates: open (a road) once the world before them is cleared, a wall until then.
    auto gate = [&](const char* name, int x, int y, int after) {
        cEdEventPage open;
        open.m_nType = 1;
        open.m_nGraphic = 4;
        open.m_bPassable = 1;
        // Just the open page carries a condition on a world: the first gate waits for world 1 and
        // the second for world 2. The shut page has none, so it covers the time before that.
        open.m_nCondWorld = after;
        cEdEventPage shut;
        shut.m_nType = 2;
        shut.m_nGraphic = 3;
        place(name, x, y, {open, shut});
    };
    gate("関所1", 5, 8, 1);
    gate("関所2", 11, 5, 2);
    // The event palette offers the three kinds.
    wm.m_Template.clear();
    cEdEvent t;
    t.m_strName = S("ワールド");
    t.m_Page.clear();
    t.m_Page.push_back(world(0, "", 0, "", 0, 0));
    wm.m_Template.push_back(t);
    t.m_strName = S("関所");
    // The same event object is used for both templates, so the page of the world has to be removed
    // before the wall is added.
    t.m_Page.clear();
    cEdEventPage wall;
    wall.m_nType = 2;
    wall.m_nGraphic = 3;
    t.m_Page.push_back(wall);
    wm.m_Template.push_back(t);
    return wm;
}
// clang-format on

} // namespace

// Returns 2 for a wrong call, 1 when a file could not be written and 0 otherwise. The records are
// built from the bottom up: the database, the common palette that uses its numbers, then the
// stages that inherit from the palette.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROJECT_DIR\n", argv[0]);
        return 2;
    }
    // From here on relative paths mean the project folder. This form of current_path throws when
    // the folder does not exist, so a wrong argument ends the program before anything is written.
    fs::current_path(argv[1]);
    // Folders that already exist are left as they are, so the program can be run again on the same
    // project.
    for (const char* d : {"data", "data/database", "data/stg4", "data/stg4/old_ver", "data/work", "data/plt4",
                          "default", "default/database", "default/stg4", "default/plt4", "e_data"})
        fs::create_directories(d);
    // The version is set before the first record is built, so all of them are made and saved under
    // the same one.
    SetDataVersion(kDataVersion, 1);

    cEdDatabase db = MakeDatabase();
    cPaletteKeys keys;
    cEdPalette common;
    cEdPrjOption option;
    cRecordContext ctx;
    ctx.lpDatabase = &db;
    // The context keeps a pointer to db, which is declared earlier and so outlives this scope. It
    // is filled before the scope opens, so the palette built next can rely on its tables.
    cRecordContextScope scope(ctx);
    common = MakeCommonPalette(keys);
    // The entries are handed over once the palette is filled. They go into the active context
    // directly because the scope was opened with ctx earlier.
    RecordContext().Common = common.Entries();

    bool ok = true;
    // Calls save once for each root, so the two copies come from the same record. A failed write
    // is reported and remembered in ok but does not stop the run, so one run names all the files
    // that could not be written.
    auto both = [&](const std::string& name, auto&& save) {
        for (const char* root : {"default\\", "data\\"}) {
            if (!save(root + name)) {
                std::fprintf(stderr, "cannot write %s%s\n", root, name.c_str());
                ok = false;
            }
        }
    };
    for (int t = 0; t < cEdDatabase::kTableCount; ++t) {
        std::string name = cEdDatabase::DataPath(t).substr(5); // after "data\"
        both(name, [&](const std::string& p) {
            switch (t) {
            case cEdDatabase::kAnimeSet: return SaveTableFile(db.m_AnimeSet, p) != 0;
            case cEdDatabase::kAnime: return SaveTableFile(db.m_Anime, p) != 0;
            case cEdDatabase::kBmpCharaExc: return SaveTableFile(db.m_BmpCharaExc, p) != 0;
            case cEdDatabase::kSwordType: return SaveTableFile(db.m_SwordType, p) != 0;
            case cEdDatabase::kEffect: return SaveTableFile(db.m_Effect, p) != 0;
            case cEdDatabase::kCharaEffect: return SaveTableFile(db.m_CharaEffect, p) != 0;
            case cEdDatabase::kScrEffect: return SaveTableFile(db.m_ScrEffect, p) != 0;
            case cEdDatabase::kPicture: return SaveTableFile(db.m_Picture, p) != 0;
            case cEdDatabase::kSound: return SaveTableFile(db.m_Sound, p) != 0;
            // The music table has no case of its own. A table added to cEdDatabase needs one, or
            // the music would be saved under its name.
            default: return SaveTableFile(db.m_Bgm, p) != 0;
            }
        });
    }
    cEdSystem sys = MakeSystem();
    both("System.dat", [&](const std::string& p) { return sys.SaveFile(p) != 0; });
    both("CommonPalette.cplt4", [&](const std::string& p) { return common.SaveFile(p) != 0; });
    both("PrjOption.dat", [&](const std::string& p) { return option.SaveFile(p) != 0; });
    cVector<cEdValInfo> gval;
    // The table is given its full size at once, and all but the two entries named below keep the
    // values of a new record.
    gval.resize(256);
    gval[1].m_strName = S("スコアボーナス");
    gval[2].m_strName = S("クリアしたワールド数");
    both("GValInfo.dat", [&](const std::string& p) { return SaveTableFile(gval, p) != 0; });

    std::vector<cStageLayout> stages = {kStage1, kStage2, kStage3};
    for (const cStageLayout& layout : stages) {
        // A faulty layout ends the program inside MakeStage, after the files of the earlier stages
        // have been written.
        cEdStage st = MakeStage(layout, common, keys);
        both(std::string("stg4\\") + layout.file, [&](const std::string& p) {
            // The cells refer to slots of this stage's own palettes, so these are made current
            // while the stage is saved. The scope ends with the lambda, and the next stage starts
            // without them.
            cStagePaletteScope ps(st);
            return st.SaveFile(p) != 0;
        });
    }
    // The template stage of new stages: an empty 20 x 15 field with a floor.
    {
        // Just the name and the music are set; size, floor and palettes are those a new cEdStage
        // comes with. The palette scope is needed for this save as well.
        cEdStage tmpl;
        tmpl.m_strName = S("新しいステージ");
        tmpl.m_nBgm = kBgmField;
        both("stg4\\Default.stg4_441", [&](const std::string& p) {
            cStagePaletteScope ps(tmpl);
            return tmpl.SaveFile(p) != 0;
        });
    }
    cEdWorldMap wm = MakeWorldMap();
    both("WorldMap.dat", [&](const std::string& p) { return wm.SaveFile(p) != 0; });
    // The editor's configuration as a first start leaves it, but for the
    // stage it reopens: the first world's, with the palette windows shown.
    cEditConfig config;
    // The path is built from the layout's own file name, so a renamed first stage is still the one
    // that opens. It points at the working copy under data\.
    config.m_strLastStage = std::string("data\\stg4\\") + kStage1.file;
    // The configuration belongs to the editor and not to the project data, so it is written once
    // and does not go through both.
    if (!config.SaveFile("e_data\\EditConfig.dat")) {
        std::fprintf(stderr, "cannot write e_data\\EditConfig.dat\n");
        ok = false;
    }
    // Binary mode keeps the \r\n line ends as written; in text mode Windows would turn each \n
    // into \r\n and double the carriage return.
    std::ofstream ini("System.ini", std::ios::binary);
    ini << "Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\nVSync=2\r\nShowFps=1\r\nExit\r\n";
    return ok ? 0 : 1;
}
