// The record of one running game: world-map position and cleared worlds,
// lives and scores, the common variables, the stock of carried player
// status, challenge results, the ranking panel state and the save time.
// The same record is a story save slot (user_data\story\StoryNN.dat) and the
// challenge file (user_data\challenge\Challenge.dat).
//
// File: the record body (28 int32 members at version 441, then the stage
// name and the ranking name), the 16-byte save time, then the stock, the
// world scores, the challenge worlds (each a counted vector of records), the
// cleared-world flags and the common variables (each a counted vector of
// int32). Loading is strict: every count is bounded by the bytes left and a
// cap, and a file that is short or damaged anywhere fails as a whole
// (LoadPath leaves the record unchanged then). Save and Load normalise
// against the global world map and System data.
#pragma once

#include "common/Serializable.h"
#include "common/Vector.h"
#include "game/core/NameScore.h"
#include "game/core/ProgressChara.h"
#include "game/scenes/SlotInfo.h"

#include <string>

class cEdEventPage;

// A challenge world's result.
class cChallengeWorld : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    int32_t m_bClear = 0;
    int32_t m_nBestScore = 0;

    cChallengeWorld() = default;
    cChallengeWorld(const cChallengeWorld& o) : cSerializable(o), m_bClear(o.m_bClear), m_nBestScore(o.m_nBestScore) {}
    cChallengeWorld& operator=(const cChallengeWorld& o)
    {
        m_bClear = o.m_bClear;
        m_nBestScore = o.m_nBestScore;
        return *this;
    }
    void RegisterMembers(int) override
    {
        ClearMembers();
        RegisterInt(&m_bClear, 1);
        RegisterInt(&m_nBestScore, 1);
    }
    bool operator==(const cChallengeWorld& o) const { return m_bClear == o.m_bClear && m_nBestScore == o.m_nBestScore; }
};

// Game kinds of the scene manager (the index of a mode's System settings).
enum : int { kGameStory = 0, kGameChallenge = 1, kGameFree = 2, kGameReplay = 3 };

constexpr int32_t kUnlimitedLives = 999999;

class cProgress : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    static constexpr int kWorldClearCount = 1000;
    static constexpr int kCommonValCount = 256;
    static constexpr int kRankKinds = 5;

    // Raw members, in file order (the version that added each in brackets).
    int32_t m_bStock = 0;
    int32_t m_nMapX = 0, m_nMapY = 0; // world-map cursor cell
    // The world-map event page of the world being played. Memory only: its
    // file slot is written 0 and ignored on load (a pointer is no file datum).
    const cEdEventPage* m_pWorldPage = nullptr;
    int32_t m_nRound = 0;
    int32_t m_nWorld = 0;
    int32_t m_nStage = 0;
    int32_t m_nStartLife = 0; // kUnlimitedLives = unlimited
    int32_t m_nLife = 0;
    int32_t m_nScore = 0;       // 0..999999
    int32_t m_nWorldScore = 0;
    int32_t m_nTotalScore = 0;
    int32_t m_nSumRestTime = 0;
    int32_t m_nSumClearTime = 0;
    int32_t m_nSumRestHp = 0;   // [182]
    int32_t m_nSumRestSp = 0;   // [182]
    int32_t m_bSeries = 0;
    int32_t m_nBgm = 0;
    int32_t m_bBgmLoop = 0;       // [166]
    int32_t m_nMapDir = 0;        // [194] 0 down, 1 up, 2 left, 3 right
    int32_t m_bBackFromDeath = 0; // [190]
    int32_t m_nPrevMapX = 0, m_nPrevMapY = 0; // [191]
    int32_t m_nOpenWorld = 0;
    int32_t m_nSaveSlot = 0;      // -1 none
    int32_t m_bAutoSave = 0;      // [169]
    int32_t m_bShowRanking = 0;
    int32_t m_nRankGenre = 0;     // 0..4

    std::string m_strStageName; // ends in the dot where "rkg" goes
    std::string m_strRankName;

    SYSTEMTIME m_stSaveTime;
    cVector<cProgressChara> m_vStock;
    cVector<cNameScore> m_vWorldScore;
    cVector<cChallengeWorld> m_vChallenge;
    cVector<int32_t> m_vWorldClear;
    cVector<int32_t> m_vCommonVal;

    // The stage-start snapshot; never stored.
    cVector<int32_t> m_vSavedCommonVal;
    int32_t m_nSavedLife = 0;
    int32_t m_nSavedWorldScore = 0;

    cProgress();
    cProgress(const cProgress&) = default;
    cProgress& operator=(const cProgress&) = default;

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    // The body and tail, then older versions migrated and the whole
    // normalised (not after damage).
    void Load(FILE* fp) override;
    void Save(FILE* fp) override;
    // Reads a slot or challenge file: 1 when it opened and read whole; 0
    // (the record unchanged) when missing, short or damaged.
    int LoadPath(const std::string& path);

    void Reset();
    void Normalize();
    void ClearRunCounters();

    void SetStageFile(const std::string& path);
    void AddWorldScore(const std::string& name, int32_t value);
    int32_t GetWorldScore(const std::string& name) const;

    void SaveStageStart();
    // gameKind: the scene manager's game kind (decides which System setting
    // restores the common variables when all is 0).
    void RestoreStageStart(int all, int gameKind);

    // The stock of player status, by the System data's 25 switches.
    void StoreStock(int player, const cEdChara& chara, int32_t hp, int32_t sp, int32_t charaEffect, int32_t time,
                    int32_t lives, int32_t bgm);
    // Copies the switched-on items into the definition and the running
    // game: lives into m_nLife, the time limit and music entry into *pTime
    // and *pBgm (either may be null).
    void ApplyStock(int player, cEdChara& chara, int32_t* pTime = nullptr, int32_t* pBgm = nullptr);
    void GetStockHpSp(int player, int32_t& hp, int32_t& sp) const;

    void NewRound();
    void StepRankGenre(int gameKind, int steps);

    // 1 when written; 0 on a failed write (the slot entry then unchanged).
    // A damaged slot file is kept as NAME.damaged before it is replaced.
    int SaveSlot(int n);
    // 1 when read; 0 when the slot file is missing or damaged (record unchanged).
    int LoadSlot(int n);
    int LoadChallenge();

private:
    void Migrate(int version);
    void ApplyLivesRule(int mode);
    // Keeps the file at path as NAME.damaged when it reads damaged.
    static void KeepIfDamaged(const std::string& path);
    bool StockSwitch(int i) const;
};

// The game's progress record (the one the scenes and the play share).
extern cProgress Progress;
// The progress at the start of the current and of the previous attempt,
// saved with the two replay recorders.
extern cProgress g_ReplayProgress;
extern cProgress g_ReplayProgressPrev;
