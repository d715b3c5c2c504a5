// The system settings of a new project.
#include "data/EdSystem.h"

#include "platform/system/Text.h"

#include <initializer_list>

namespace {

// Builds a menu whose entries are all offered, in the order of the texts; that order is the fixed
// position of each entry.
cVector<cEdSysText> MenuOf(std::initializer_list<const char*> texts)
{
    cVector<cEdSysText> v;
    for (const char* t : texts)
        v.push_back(cEdSysText(1, SJ(t)));
    return v;
}

} // namespace

// The base Init comes first so that it cannot undo the values set after it. The constructor ends
// up here, and FillFixedPositions builds such an object for its defaults, so a change here also
// changes what short files are filled with.
void cEdSystem::Init()
{
    cSerializable::Init();
    InitSwitches();
    InitMenus();
    InitTerms();
    InitIniItems();
}

void cEdSystem::InitSwitches()
{
    m_n1UpScore = 100;
    m_bPauseHideObjects = 1;
    m_bSymbolImage = 0;
    m_nFont = kDefaultFont;
    m_bReplaySaveKey = 1;
    m_bTitleImage = 1;
    m_bStoryRestoreVars = m_bChallengeRestoreVars = m_bFreeRestoreVars = 1;
    m_bStoryRetry = m_bChallengeRetry = 1;
    m_bShareLives = 1;
    m_bDeathToWorldMap = 1;
    m_bShowLivesOnMap = 1;
    m_nWorldNum = 40;
    m_bAllWorldsOpen = 1;
    m_bStoryHighScore = m_bStoryTotalScore = 1;
    m_bChallengeHighScore = m_bChallengeTotalScore = 1;

    // What the stock keeps: graphic, basic animation set, maximum HP and SP,
    // body-attack power and impact, impact resistance, stopping under
    // inertia and behaviour.
    m_StockTarget.assign(kStockNum, 0);
    // Positions of the current layout, after the insertions that FixUpBefore190 and FixUpFrom190
    // make for older files.
    for (int i : {0, 1, 13, 14, 16, 17, 19, 20, 21})
        m_StockTarget[i] = 1;

    struct cItemDefault {
        int32_t nDigits;
        const char* szText;
    };
    // The order decides which item is which: world score, score, HP, SP, lives. A digit count is
    // given for the scores and the lives only.
    static const cItemDefault kItems[kStatusItemNum] = {
        {4, "スコア"}, {3, "スコア"}, {0, "HP"}, {0, "SP"}, {2, "人"},
    };
    // Without clearing, a second Init would append five more items behind the fixed positions.
    m_StatusItem.clear();
    for (const cItemDefault& d : kItems) {
        cEdSysItem item;
        item.m_bShow = 1;
        item.m_bSymbol = 1;
        item.m_nDigits = d.nDigits;
        item.m_bShowNumber = 1;
        item.m_strText = SJ(d.szText);
        m_StatusItem.push_back(item);
    }

    m_ModeRanking.assign(kModeNum, cEdSysFlags());
    // The fourth mode keeps its ranking and columns off, so CountFlags gives 5 for modes 0..2 and
    // 0 for mode 3.
    for (int i = 0; i < 3; ++i) {
        m_ModeRanking[i].m_bOn = 1;
        m_ModeRanking[i].m_bbItems.assign(cEdSysFlags::kItemNum, 1);
    }

    m_InitLives.assign({5, 5, 5, 99});
    m_InfiniteLives.assign({1, 1, 1, 1});
    m_SoundFile.assign(kSoundNum, std::string());
    m_MenuBgm.assign(kMenuBgmNum, 0);
    m_MenuBgmLoop.assign(kMenuBgmNum, 1);
}

void cEdSystem::InitMenus()
{
    m_TitleMenu = MenuOf({"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション",
                          "しゅうりょう"});
    m_MapMenu = MenuOf({"セーブ", "オートセーブ", "もどる", "タイトルへ"});
    m_OptionMenu = MenuOf({"カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"});
}

void cEdSystem::InitTerms()
{
    // Texts that occur twice are separate terms, addressed by position. A new term needs a larger
    // kTermNum, and a string too few would leave a null pointer at the end. Positions 8, 9,
    // 14..16, 22 and 23 must match what the fix-ups insert.
    static const char* const kTerms[kTermNum] = {
        "ワールド",
        "ステージ",
        "スコア",
        "ハイスコア",
        "トータルスコア",
        "スコア",
        "残り時間",
        "クリア時間",
        "残りHP",
        "残りSP",
        "ステージに挑む",
        "やっぱりやめる",
        "セーブする",
        "やっぱりやめる",
        "オートセーブＯＮ",
        "オートセーブＯＦＦ",
        "保存先が不明です！一度は「セーブ」して下さい！",
        "タイトルへ戻る",
        "やっぱりやめる",
        "しゅうりょう",
        "つづける",
        "リトライ",
        "リトライ",
        "マップへ戻る",
        "Vキーでジャンルの切り替え",
        "スペースキーでタイトルへ戻る",
        "スペースキーで終了",
        "F3キーでランキングへ登録",
    };
    m_Term.clear();
    for (const char* t : kTerms)
        m_Term.push_back(SJ(t));
}

void cEdSystem::InitIniItems()
{
    struct cIniDefault {
        const char* szKey;
        int32_t nDefault;
    };
    // FixUpFrom190 counts on this order: Direct3D at 0 and VSync at 3.
    static const cIniDefault kInts[] = {
        {"Direct3D", 1}, {"WindowMode", 0}, {"Bpp", 0}, {"VSync", 2}, {"ShowFps", 1},
    };
    m_IniItem.clear();
    for (const cIniDefault& d : kInts) {
        cEdSysTextPair pair;
        pair.SetInt(d.szKey, d.nDefault);
        m_IniItem.push_back(pair);
    }
    // The one string setting goes last, at position 5, which completes the kIniItemNum entries.
    cEdSysTextPair stage;
    stage.SetString("FreeStage", "");
    m_IniItem.push_back(stage);
}
