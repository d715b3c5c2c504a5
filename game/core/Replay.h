// cReplay: the recorded input of one attempt at a stage, and replay files.
//
// The direction and button words of player 1 are kept frame by frame as two
// independent run-length streams: a word and the number of frames it was
// held. m_nSeed is the random seed of the attempt; it is the record's only
// declared member. The playback counters (which run, how many frames of it
// were played) are not stored and are not copied by assignment.
//
// Replay file (extension "rpl4_441" at data version 441): int32 data
// version; the stage in its replay form (cEdStage::SaveVariant: the settings
// of the settings stage, the palette and every placed record of the play
// stage, each behind cell index 0, then the stage trailer); this record
// (int32 1, int32 seed, int32 0; int32 D and D uint16 direction words; int32
// B and B uint16 button words; int32 D2 and D2 int32 direction run lengths;
// int32 B2 and B2 int32 button run lengths); the progress record, read only
// from files of a version above 172.
//
// Reading is bounded: a count larger than the bytes left, D != D2, B != B2
// or a run of fewer than one frame makes the file damaged and leaves the
// record empty, so playback can neither stall on a run of 0 nor read past a
// run vector. LoadFile changes nothing of its targets unless the stage and
// the record were read whole.
//
// Threads: Record, Play and CheckReplaySaveKey run on the game thread or the
// pause thread; the file functions on the UI thread while the sender waits.
#pragma once

#include "common/Serializable.h"

#include <cstdint>
#include <string>
#include <vector>

class cEdStage;

// The extension of replay files this version writes.
extern const char* const kReplayExt;      // "rpl4_441"
extern const char* const kReplayFolder;   // "user_data\\rpl4\\"

class cReplay : public cSerializable {
public:
    size_t SizeOfRecord() const override { return sizeof(*this); }
    cReplay() = default;
    cReplay(const cReplay& other) : cSerializable() { *this = other; }
    // The recording and the seed; the playback counters stay as they are.
    cReplay& operator=(const cReplay& other);

    void RegisterMembers(int version) override;
    void DescribeTail(cTailVisitor& t) override;
    // The body and the four streams, then their checks: a damaged record is
    // left empty (its seed kept).
    void Load(FILE* fp) override;

    // Seed 0, no runs, playback at the start.
    void Init();
    // Appends one frame.
    void Record(uint16_t wDir, uint16_t wButton);
    // The next frame's words; 1 (nothing written) when either stream is
    // exhausted, else 0.
    int Play(uint16_t& wDir, uint16_t& wButton);
    // Playback from the first frame again.
    void Rewind();
    bool IsEmpty() const { return m_vDir.empty(); }

    // 1 when the file was written and renamed into place; 0 when it could
    // not be created or written.
    int SaveFile(const std::string& path, cEdStage& playStage, cEdStage& settingsStage, cSerializable& progress);
    // 1 when the file was read whole: the play stage holds its stage, the
    // settings stage a copy of the settings without layers or palette, this
    // record the replay (playback at the start) and, from files of a
    // version above 172, progress the progress record. 0 when it cannot be
    // opened or is damaged (a report-log line names the file and offset);
    // none of the four is changed then. spare is a record of progress's
    // class that the progress part is read into first (its contents are
    // lost).
    int LoadFile(const std::string& path, cEdStage& playStage, cEdStage& settingsStage, cSerializable& progress,
                 cSerializable& spare);
    // The same from a file opened for reading (its version read); path is
    // what the play stage's path member becomes.
    int LoadStream(FILE* fp, const std::string& path, cEdStage& playStage, cEdStage& settingsStage,
                   cSerializable& progress, cSerializable& spare);

    std::vector<uint16_t> m_vDir;
    std::vector<uint16_t> m_vButton;
    std::vector<int32_t> m_vDirRun;    // frames of each direction run
    std::vector<int32_t> m_vButtonRun; // frames of each button run
    int32_t m_nSeed = 0;
    int32_t m_nDirPos = 0, m_nButtonPos = 0;
    int32_t m_nDirCount = 0, m_nButtonCount = 0;
};

// The current attempt (also the playback source) and the previous one.
extern cReplay g_Replay;
extern cReplay g_ReplayPrev;

// The progress records the requests use: the game's current record (a
// replay load fills it), the records paired with the two recorders, and a
// spare of current's class that a replay load reads into until the file is
// known whole. The scenes install them; until then the requests have none.
void SetReplayProgressRecords(cSerializable* current, cSerializable* first, cSerializable* second,
                              cSerializable* spare);

// The proposed save path for a stage file: "user_data\rpl4\<name>_ij.rpl4_441"
// with the first i, j (0..8 each) whose file does not exist, "_88" when all
// do; "" for an empty stage name.
std::string ProposeReplaySavePath(const std::string& stageFile);
// The save chooser with the proposed name; true with the chosen path in
// path (relative to the project folder where it lies inside it).
bool SelectReplaySaveFile(std::string& path, const std::string& stageFile);

// Once per frame in the play scene's states and its pause loop: F1 saves
// the current attempt, F2 the previous one. 1 when a replay was saved.
int CheckReplaySaveKey();
// Forgets the refusal cool-down (a new run of the game).
void ResetReplaySaveKey();
// The title menu's replay entry: 1 when a replay was chosen and loaded.
int RequestReplayLoad();

// The UI thread's handlers of the replay requests; each sets g_bRequestOk
// (0 after the error box of a failed load or save, which leaves the game
// and its records as they were) and then g_bRequestDone.
void HandleLoadReplayRequest();
// Reads a replay file (relative to the project) into g_Replay, the stage
// and the progress records, for playing it back; false after the box
// "リプレイファイル %s の読み込みに失敗しました！", the game left as it was.
// UI thread.
bool LoadReplayForPlay(const std::string& path);
void HandleSaveReplayRequest(uintptr_t wParam);
