/*
 * Records two input words per frame as run-length streams, plays them back, and stores them in a
 * file together with the stage and a progress record. A save or load starts on the asking thread,
 * which clears g_bRequestDone, sends a request and sleeps until the flag is set or the game
 * closes. The handler then shows the file dialog, works on the global recorders and stages, and
 * sets g_bRequestOk before g_bRequestDone. Loading fills scratch records first and hands them over
 * only once the whole file has proved readable. SetReplayProgressRecords has to run beforehand if
 * progress is to be kept.
 */
#include "game/core/Replay.h"

#include "common/FileDialogs.h"
#include "common/Log.h"
#include "common/WinMessages.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "common/WndManager.h"
#include "data/EdStage.h"
#include "data/EdSystem.h"
#include "game/core/GameRequests.h"
#include "game/core/GameStageLoad.h"
#include "game/core/Scene.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/Clock.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"

#include <filesystem>

const char* const kReplayExt = "rpl4_441";
const char* const kReplayFolder = "user_data\\rpl4\\";

cReplay g_Replay;
cReplay g_ReplayPrev;

namespace {

// These pointers are borrowed: the installed records must live as long as requests can use them.
// Null means none is installed.
cSerializable* g_lpProgress = nullptr;
cSerializable* g_lpProgressSpare = nullptr;
cSerializable* g_lpReplayProgress[2] = {nullptr, nullptr};
// Counted in calls of CheckReplaySaveKey, not in time.
int g_nRefuseCoolDown = 0;

// The frames a run-length stream covers must be counted in whole frames:
// a run of 0 would stop playback on one word forever.
bool RunsValid(const std::vector<int32_t>& runs)
{
    for (int32_t r : runs)
        if (r < 1)
            return false;
    return true;
}

// Advances one stream by a frame.
void Step(const std::vector<uint16_t>& words, const std::vector<int32_t>& runs, int32_t& pos, int32_t& count,
          uint16_t& out)
{
    // The caller has checked pos. With words 5, 9 and runs 2, 1, three calls give 5, 5, 9; pos is
    // then 2, past the end, which Play reports as exhausted.
    out = words[static_cast<size_t>(pos)];
    if (++count >= runs[static_cast<size_t>(pos)]) {
        count = 0;
        ++pos;
    }
}

// Builds description, NUL, pattern, NUL, NUL, the list form of Windows file dialogs. Because of
// the embedded NULs, callers pass data and size rather than a plain C string.
std::string FilterOf(const std::string& descUtf8, const std::string& pattern)
{
    std::string f = SJ(descUtf8);
    f.push_back('\0');
    f += pattern;
    f.push_back('\0');
    f.push_back('\0');
    return f;
}

// A path without a host form, or one whose check fails, counts as not existing; the error_code
// overload keeps exists from throwing.
bool FileExists(const std::string& path)
{
    auto host = ToHostPath(path);
    std::error_code ec;
    return host && std::filesystem::exists(*host, ec);
}

} // namespace

cReplay& cReplay::operator=(const cReplay& other)
{
    if (this != &other)
        CopyRecord(other);
    return *this;
}

void cReplay::RegisterMembers(int)
{
    RegisterInt(&m_nSeed, 1);
}

void cReplay::DescribeTail(cTailVisitor& t)
{
    // The order of the streams below is the file layout: both word streams come before both run
    // streams. Reordering them would make existing replay files unreadable.
    t.StopAtDamage();
    t.Values("m_vDir", m_vDir);
    t.Values("m_vButton", m_vButton);
    t.Values("m_vDirRun", m_vDirRun);
    t.Values("m_vButtonRun", m_vButtonRun);
}

void cReplay::Init()
{
    cSerializable::Init();
    m_vDir.clear();
    m_vButton.clear();
    m_vDirRun.clear();
    m_vButtonRun.clear();
    // Without this, a recording made after Init would be played from an old position.
    Rewind();
}

void cReplay::Rewind()
{
    m_nDirPos = m_nButtonPos = 0;
    m_nDirCount = m_nButtonCount = 0;
}

void cReplay::Record(uint16_t wDir, uint16_t wButton)
{
    // The streams break independently: directions 1, 1, 2 with button word 0 throughout give
    // direction runs 2, 1 and one button run of 3. The empty tests come first because back() on an
    // empty vector is undefined.
    if (!m_vDir.empty() && m_vDir.back() == wDir && !m_vDirRun.empty()) {
        ++m_vDirRun.back();
    } else {
        m_vDir.push_back(wDir);
        m_vDirRun.push_back(1);
    }
    if (!m_vButton.empty() && m_vButton.back() == wButton && !m_vButtonRun.empty()) {
        ++m_vButtonRun.back();
    } else {
        m_vButton.push_back(wButton);
        m_vButtonRun.push_back(1);
    }
}

int cReplay::Play(uint16_t& wDir, uint16_t& wButton)
{
    // A record built in memory keeps its vectors in step; the bounds on the
    // run vectors are checked as well so that no record can be read past.
    auto exhausted = [](int32_t pos, size_t words, size_t runs) {
        return pos < 0 || static_cast<size_t>(pos) >= words || static_cast<size_t>(pos) >= runs;
    };
    // Both streams are tested before either advances, so a return of 1 leaves the outputs and both
    // positions untouched.
    if (exhausted(m_nDirPos, m_vDir.size(), m_vDirRun.size()) ||
        exhausted(m_nButtonPos, m_vButton.size(), m_vButtonRun.size()))
        return 1;
    Step(m_vDir, m_vDirRun, m_nDirPos, m_nDirCount, wDir);
    Step(m_vButton, m_vButtonRun, m_nButtonPos, m_nButtonCount, wButton);
    return 0;
}

void cReplay::Load(FILE* fp)
{
    Init();
    cSerializable::Load(fp);
    bool ok = !RecIsDamaged(fp);
    if (ok && (m_vDir.size() != m_vDirRun.size() || m_vButton.size() != m_vButtonRun.size())) {
        // Marking the file, not just this record, is what lets LoadStream see the failure and
        // refuse the whole replay.
        RecMarkDamaged(fp, "replay runs and words differ in number");
        ok = false;
    }
    if (ok && (!RunsValid(m_vDirRun) || !RunsValid(m_vButtonRun))) {
        RecMarkDamaged(fp, "replay run shorter than one frame");
        ok = false;
    }
    if (!ok) {
        // Init resets the seed too, so it is carried across.
        int32_t seed = m_nSeed;
        Init();
        m_nSeed = seed;
    }
}

int cReplay::SaveFile(const std::string& path, cEdStage& playStage, cEdStage& settingsStage, cSerializable& progress)
{
    cRecordFile file(path, cRecordFile::eMode::Save);
    if (!file)
        return 0;
    // Stage, recorder, progress: LoadStream reads the parts in this same order.
    playStage.SaveVariant(file.get(), settingsStage);
    Save(file.get());
    progress.Save(file.get());
    // Success depends on Close, since the file counts as saved only once it has been finished.
    return file.Close() ? 1 : 0;
}

int cReplay::LoadFile(const std::string& path, cEdStage& playStage, cEdStage& settingsStage, cSerializable& progress,
                      cSerializable& spare)
{
    cRecordFile file(path, cRecordFile::eMode::Load);
    if (!file)
        return 0;
    if (!LoadStream(file.get(), path, playStage, settingsStage, progress, spare))
        return 0;
    file.Close();
    return 1;
}

int cReplay::LoadStream(FILE* fp, const std::string& path, cEdStage& playStage, cEdStage& settingsStage,
                        cSerializable& progress, cSerializable& spare)
{
    // Held locally so that both version tests below agree, whatever the loads in between do to the
    // global.
    const int32_t version = g_nLoadVersion;
    // Read into scratch records first: a damaged file leaves the stage and
    // the recorder as they were.
    cEdStage stage(eStageForm::Game); // placed objects as lists, as the game plays them
    stage.m_strLoadPath = path;
    stage.Load(fp);
    cReplay rec;
    if (!RecIsDamaged(fp))
        rec.Load(fp);
    if (RecIsDamaged(fp))
        return 0;
    if (version > 172) {
        spare.Load(fp);
        if (RecIsDamaged(fp))
            return 0;
    }
    // Everything that can refuse the file lies above; from here on the targets are changed.
    stage.m_strLoadPath = path;
    stage.m_bLoadOk = 1;
    playStage = std::move(stage);
    // Copied from playStage, because stage has just been moved from.
    settingsStage.CopySettings(playStage, true);
    *this = rec;
    // Assignment leaves the playback counters alone, so they must be reset here.
    Rewind();
    if (version > 172)
        progress.CopyRecord(spare);
    return 1;
}

void SetReplayProgressRecords(cSerializable* current, cSerializable* first, cSerializable* second,
                              cSerializable* spare)
{
    g_lpProgress = current;
    g_lpProgressSpare = spare;
    // Index 0 belongs to g_Replay and index 1 to g_ReplayPrev, the pairing HandleSaveReplayRequest
    // relies on.
    g_lpReplayProgress[0] = first;
    g_lpReplayProgress[1] = second;
}

std::string ProposeReplaySavePath(const std::string& stageFile)
{
    if (stageFile.empty())
        return "";
    std::string name;
    ChangeExtension(name, stageFile, kReplayExt);
    StripDirectory(name);
    std::string base = std::string(kReplayFolder) + name;
    std::string candidate = base;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            // Built from base each time, so suffixes do not pile up. j runs fastest: once _00 to
            // _08 are taken, _10 is next.
            InsertPathSuffix(candidate, base, i, j);
            if (!FileExists(candidate))
                return candidate;
        }
    // All 81 exist: the last one tried is proposed (its save asks before
    // it replaces the file).
    return candidate;
}

bool SelectReplaySaveFile(std::string& path, const std::string& stageFile)
{
    std::string proposal = ProposeReplaySavePath(stageFile);
    // The folder was needed for the existence tests; the dialog receives it separately.
    StripDirectory(proposal);
    const std::string pattern = std::string("*.") + kReplayExt;
    const std::string filter = FilterOf(std::string("ReplayFile ( ") + pattern + " )", pattern);
    DDSetDialogMode(true);
    // path is overwritten even when the user cancels and false is returned.
    path = proposal;
    int chosen = SaveFileDialog(nullptr, path, kReplayFolder, SJ("保存先のファイル選択").c_str(), filter.data(),
                                filter.size(), kReplayExt, 1);
    DDSetDialogMode(false);
    if (!chosen)
        return false;
    MakeRelativePath(path);
    return true;
}

void ResetReplaySaveKey()
{
    g_nRefuseCoolDown = 0;
}

int CheckReplaySaveKey()
{
    if (g_SceneManager.m_nPlayMode == 4 || !SystemData.m_bReplaySaveKey)
        return 0;
    // Runs down whether or not a key is held. While a key is held on an empty recorder, the
    // refusal sound repeats every 60 calls.
    if (g_nRefuseCoolDown > 0)
        --g_nRefuseCoolDown;
    uintptr_t which;
    if (VirtualKeyHeld(VK_F1))
        which = 0;
    else if (VirtualKeyHeld(VK_F1 + 1))
        which = 1;
    else
        return 0;
    const cReplay& rec = which == 0 ? g_Replay : g_ReplayPrev;
    if (rec.m_vDirRun.empty()) {
        if (g_nRefuseCoolDown <= 0) {
            PlaySystemSound(3);
            g_nRefuseCoolDown = 60;
        }
        return 0;
    }
    PlaySystemSound(1);
    // Cleared before sending; clearing it afterwards could wipe out an answer already given and
    // leave the loop waiting.
    g_bRequestDone = 0;
    SendGameRequest(WM_GAME_SAVEREPLAY, which, 0);
    while (!g_bRequestDone && !g_bClosing)
        SysSleep(1);
    return 1;
}

int RequestReplayLoad()
{
    g_bRequestDone = 0;
    SendGameRequest(WM_GAME_LOADREPLAY, 0, 0);
    while (!g_bRequestDone && !g_bClosing)
        SysSleep(1);
    return g_bRequestOk ? 1 : 0;
}

void HandleLoadReplayRequest()
{
    // The wildcard also admits replays of other data versions; LoadStream handles the difference.
    const std::string pattern = "*.rpl4_*";
    const std::string filter = FilterOf("ReplayFile ( *.rpl4_* )", pattern);
    std::string path;
    DDSetDialogMode(true);
    int chosen = OpenFileDialog(nullptr, path, "user_data\\rpl4", SJ("リプレイファイルの選択").c_str(),
                                filter.data(), filter.size(), nullptr, 0, nullptr);
    DDSetDialogMode(false);
    if (!chosen) {
        g_bRequestOk = 0;
    } else {
        MakeRelativePath(path);
        g_bRequestOk = LoadReplayForPlay(path) ? 1 : 0;
    }
    // Set last and on every path: the waiting thread reads g_bRequestOk as soon as it sees this
    // flag.
    g_bRequestDone = 1;
}

bool LoadReplayForPlay(const std::string& path)
{
    // Without installed records the progress part is read and dropped.
    cSerializable scratch, spareScratch;
    // Both are needed, as progress is read into the spare and then copied to the current record.
    const bool installed = g_lpProgress && g_lpProgressSpare;
    cSerializable& progress = installed ? *g_lpProgress : scratch;
    cSerializable& spare = installed ? *g_lpProgressSpare : spareScratch;
    // A failed load leaves the game as it was: the scene that asked goes on.
    if (!g_Replay.LoadFile(path, g_PlayStage, g_StageSettings, progress, spare)) {
        ErrorBoxF("リプレイファイル %s の読み込みに失敗しました！", U8(path).c_str());
        return false;
    }
    g_PlayStage.m_strLoadPath = path;
    return true;
}

void HandleSaveReplayRequest(uintptr_t wParam)
{
    std::string path;
    if (!SelectReplaySaveFile(path, g_PlayStage.m_strLoadPath)) {
        g_bRequestOk = 0;
    } else {
        // One index picks both the recorder and its progress record, so they stay paired; any
        // nonzero wParam means the previous attempt.
        const int which = wParam == 0 ? 0 : 1;
        cReplay& rec = which == 0 ? g_Replay : g_ReplayPrev;
        cSerializable scratch;
        cSerializable* progress = g_lpReplayProgress[which];
        // With no progress record installed, an empty scratch record is written in its place.
        if (rec.SaveFile(path, g_PlayStage, g_StageSettings, progress ? *progress : scratch)) {
            g_bRequestOk = 1;
        } else {
            ErrorBoxF("リプレイファイル %s の保存に失敗しました！", U8(path).c_str());
            g_bRequestOk = 0;
        }
    }
    g_bRequestDone = 1;
}
