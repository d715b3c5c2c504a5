// The system settings record (System.dat): everything about the game as a
// whole rather than one stage: title and general switches, the play modes,
// what the stock keeps between stages, the status window, the menus and the
// terms the game player shows, system sounds, menu music, the colour format
// and the keys the game player reads System.ini with.
//
// File layout after the record base (33 raw members, 1 string: the title):
// the vectors in member order below, each a count and its entries. Vectors
// are addressed by fixed positions (see the comments); Load always leaves
// them at least at their fixed sizes, missing positions taking the values of
// a new project (Init), so a short or damaged file never makes a fixed-
// position access fail. Every text is CP932.
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One item of the status window.
class cEdSysItem : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bShow = 0;       // "表示"
    int32_t m_bSymbol = 0;     // "シンボルを表示"
    int32_t m_nDigits = 0;     // "最大桁数"; 1..9 for the scores, 1..2 for the lives
    int32_t m_bShowNumber = 1; // "数値を表示" (HP and SP); stored from version 204
    std::string m_strText;     // "文字", at most 5 characters

    cEdSysItem();
    void RegisterMembers(int version) override;
    void Load(FILE* fp) override;
    bool operator==(const cEdSysItem& o) const { return EqualMembers(o); }
};

// One menu entry: whether it is offered, and its text.
class cEdSysText : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bShow = 1;
    std::string m_strText;

    cEdSysText();
    cEdSysText(int32_t show, const std::string& text) : cEdSysText()
    {
        m_bShow = show;
        m_strText = text;
    }
    void RegisterMembers(int version) override;
    bool operator==(const cEdSysText& o) const { return EqualMembers(o); }
};

// The ranking of one play mode: on or off, and which of the five columns
// (score, remaining time, clear time, remaining HP, remaining SP) it keeps.
// The column bytes follow the record base as a counted byte vector.
class cEdSysFlags : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bOn = 0;          // "ランキングON"
    cVector<char> m_bbItems;    // five column switches

    static constexpr int kItemNum = 5;

    cEdSysFlags();
    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    bool operator==(const cEdSysFlags& o) const { return EqualRecord(o); }
};

// One System.ini setting of the game player: the key looked up in the file
// and the default used when the key is missing.
class cEdSysTextPair : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_nKind = 0;      // 0 integer, 1 string
    int32_t m_nDefault = 0;   // integer default, 0..99
    std::string m_strKey;     // "識別文字列", at most 64 characters
    std::string m_strDefault; // string default; kept whole (the game player
                              // applies its own length rule when it uses it)

    static constexpr int32_t kInteger = 0;
    static constexpr int32_t kString = 1;

    cEdSysTextPair();
    void RegisterMembers(int version) override;
    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    bool operator==(const cEdSysTextPair& o) const { return EqualMembers(o); }
};

class cEdSystem : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    // Fixed sizes of the position-addressed vectors.
    static constexpr int kStockNum = 25;
    static constexpr int kStatusItemNum = 5;
    static constexpr int kModeNum = 4;       // story, challenge, free, a fourth not shown
    static constexpr int kTermNum = 28;
    static constexpr int kSoundNum = 17;
    static constexpr int kMenuBgmNum = 4;    // title, story, challenge, options
    static constexpr int kTitleMenuNum = 7;
    static constexpr int kMapMenuNum = 4;
    static constexpr int kOptionMenuNum = 6;
    static constexpr int kIniItemNum = 6;
    static constexpr int kDefaultFont = 60;  // "ＭＳ Ｐゴシック"

    std::string m_strTitle;

    // Raw members, in file order (the version that added each in brackets).
    int32_t m_b1UpOnClear = 0;          // [185] extra lives for the score at a stage clear
    int32_t m_n1UpScore = 0;            // score per extra life, 1..999999
    int32_t m_bPauseHideObjects = 0;    // placed objects hidden while paused
    int32_t m_bSymbolImage = 0;         // letters a..z in texts show bmp\Symbol.bmp cells
    int32_t m_nFont = 0;                // [205] index into SystemFontNames
    int32_t m_bEvenPitch = 0;           // [170] even character spacing in texts
    int32_t m_bTestFlowAlways = 0;      // [113] test-play-only flows run outside test play
    int32_t m_bReplaySaveKey = 0;       // [184] replays may be saved with F1 / F2
    int32_t m_bTitleImage = 0;          // [157] title menu shows bmp\GameMode.bmp
    int32_t m_bShareLives = 0;          // story: one stock of lives over the whole story
    int32_t m_bDeathToWorldMap = 0;     // [191] story: back to the map after each death
    int32_t m_bShowLivesOnMap = 0;      // [191] story: lives shown on the world map
    int32_t m_nWorldNum = 0;            // challenge: number of worlds, 1..99
    int32_t m_bAllWorldsOpen = 0;       // challenge: every world selectable from the start
    int32_t m_bStoryHighScore = 0;      // [167]
    int32_t m_bStoryTotalScore = 0;     // [167]
    int32_t m_bStoryRestoreVars = 0;    // [188] common variables restored on death
    int32_t m_bStoryRetry = 0;          // [224] retry from the pause menu in cleared worlds
    int32_t m_bChallengeHighScore = 0;  // [167]
    int32_t m_bChallengeTotalScore = 0; // [167]
    int32_t m_bChallengeRestoreVars = 0; // [188]
    int32_t m_bChallengeRetry = 0;      // [224]
    int32_t m_bFreeRestoreVars = 0;     // [188]
    int32_t m_bTestRestoreVars = 0;     // [192] single-stage test play
    int32_t m_nColorMode = 0;           // [187] index into ColorModeNames
    uint8_t m_TransColor[3] = {0, 0, 0}; // [187] transparent colour in 24-bit mode, R G B
    int32_t m_bOldAutoScrollHoming = 0; // [214] homing under auto-scroll as in 2.12
    int32_t m_bOldGiantFlyPos = 0;      // [261] enlarging a flyer moves it as in 2.60
    int32_t m_bDeathEffectByCommand = 0; // [272]
    int32_t m_bInvincibleEffect = 0;    // [287]
    int32_t m_bColorAnime8 = 0;         // [289] invincibility colour animation, 8-bit screens

    // Vectors, in file order.
    cVector<char> m_StockTarget;          // kStockNum switches: what the stock keeps
    cVector<cEdSysItem> m_StatusItem;     // world score, score, HP, SP, lives
    cVector<int32_t> m_InitLives;         // "初期人数" per mode (kModeNum)
    cVector<int32_t> m_InfiniteLives;     // [191] "∞" per mode
    cVector<cEdSysFlags> m_ModeRanking;   // [186] ranking per mode
    cVector<std::string> m_Term;          // kTermNum terms shown by the game player
    cVector<std::string> m_SoundFile;     // kSoundNum system sound paths, "" for none
    cVector<int32_t> m_MenuBgm;           // Bgm database index per menu context, 0 none
    cVector<char> m_MenuBgmLoop;          // [202] loop switch per menu context
    cVector<cEdSysText> m_TitleMenu;      // start, continue, challenge, free, replay, options, quit
    cVector<cEdSysText> m_MapMenu;        // save, auto-save, back, to the title
    cVector<cEdSysText> m_OptionMenu;     // colour, music, sound, ranking mode, ranking name, back
    cVector<cEdSysTextPair> m_IniItem;    // Direct3D, WindowMode, Bpp, VSync, ShowFps, FreeStage

    cEdSystem();

    void RegisterMembers(int version) override;
    // Reads the record; files older than 441 are brought up to date, the
    // fixed-position vectors are filled up to their sizes, a font index
    // outside SystemFontNames becomes 60, and Normalize runs. A damaged file
    // stops the reading where it was found (see LastLoadDamaged); what was
    // not read keeps its previous value.
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;
    void DescribeTail(cTailVisitor& t) override;

    // The settings of a new project.
    void Init();

    // Menu music indices at or past the database's music table (or negative)
    // become 0. The form without a count uses the database of the record
    // context (nothing changes while no database is set).
    void Normalize();
    void Normalize(size_t nBgmCount);

    // The number of ranking columns shown for a play mode: its column
    // switches that are on, or 0 while the mode's ranking is off.
    int CountFlags(int mode) const;

    bool operator==(const cEdSystem& o) const;
    bool operator!=(const cEdSystem& o) const { return !(*this == o); }

    // Moves every entry from p to size - 2 one place up (the last is lost);
    // entry p keeps its value, the size does not change.
    template <class T>
    static void ShiftUp(cVector<T>& v, size_t p)
    {
        std::vector<T>& b = v;
        for (size_t i = b.size(); i > p + 1; --i)
            b[i - 1] = b[i - 2];
    }

    // The vectors in file order, as DescribeTail lists them.
    enum : int {
        kVecStockTarget, kVecStatusItem, kVecInitLives, kVecInfiniteLives, kVecModeRanking, kVecTerm,
        kVecSoundFile, kVecMenuBgm, kVecMenuBgmLoop, kVecTitleMenu, kVecMapMenu, kVecOptionMenu, kVecIniItem
    };

private:
    // Vectors (bit kVec...) that the file being read holds but that damage
    // kept from being read; the version fix-ups leave them alone.
    uint32_t m_uNotRead = 0;
    bool WasRead(int vec) const { return (m_uNotRead & (1u << vec)) == 0; }
    void InitSwitches();
    void InitMenus();
    void InitTerms();
    void InitIniItems();
    void FixUpBefore190(int version);
    void FixUpFrom190(int version);
    void FillFixedPositions();
};

// The project's system settings (both programs).
extern cEdSystem SystemData;

// Names of the bitmap colour formats (m_nColorMode), ended by "".
extern const std::string ColorModeNames[3];
// The 122 font face names m_nFont selects from, in their stored order, ended
// by "".
constexpr int kSystemFontNum = 122;
extern const std::string SystemFontNames[kSystemFontNum + 1];
