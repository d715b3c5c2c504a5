/*
 * Plays background music by entry number, from either Ogg players or MIDI streams. SetEntry files
 * a path under its kind, and Play uses that kind to choose the backend, trying Ogg before MIDI
 * when the kind is open, then silences the other backend. Init has to come first: until then, and
 * again after Release, SetEntry and Play do nothing yet return true.
 */
#include "common/BgmPlayer.h"

#include "common/Log.h"
#include "common/MessageBox.h"
#include "common/Path.h"
#include "platform/audio/AudioDevice.h"
#include "platform/system/HostPath.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <new>

// --- cVox -------------------------------------------------------------------

bool cVox::Init()
{
    m_bReady = OggComponentAvailable();
    return m_bReady;
}

// Drops the old players first, so a count of zero or less leaves none; the result then only tells
// whether Ogg is available.
bool cVox::Create(int n)
{
    Release();
    if (!m_bReady || n <= 0)
        return m_bReady;
    try {
        for (int i = 0; i < n; ++i)
            m_vPlayers.push_back(std::make_unique<cOggPlayer>());
    } catch (const std::bad_alloc&) {
        // Players made before memory ran out are dropped too, so the set is either complete or
        // empty.
        m_vPlayers.clear();
        ErrorBox("メモリが不足しています！");
        SysRequestClose();
        return false;
    }
    return true;
}

bool cVox::Play(int index, const std::string& path, bool loop)
{
    if (!m_bReady || path.empty())
        return false;
    // Checked before Stop, so a bad index leaves the music that is playing untouched.
    if (!m_vPlayers.InRange(index)) {
        ReportLog("Vox %s : プレイヤー %d はありません", U8(path).c_str(), index);
        return false;
    }
    // Only the player in m_nPlaying is stopped, which is enough because each start passes through
    // here and one player sounds at a time.
    Stop();
    cOggPlayer& player = *m_vPlayers[index];
    player.Reset();
    std::optional<std::string> host = ResolveProjectPath(path);
    if (!host || !player.Load(*host)) {
        m_nPlaying = -1;
        return false;
    }
    player.SetLoopCount(loop ? kOggLoopForever : 0);
    player.Play();
    m_nPlaying = index;
    return true;
}

void cVox::Stop()
{
    if (m_vPlayers.InRange(m_nPlaying))
        m_vPlayers[m_nPlaying]->Stop();
    m_nPlaying = -1;
}

void cVox::Release()
{
    m_vPlayers.clear();
    m_nPlaying = -1;
}

// --- cMidiSet ---------------------------------------------------------------

void cMidiSet::Resize(int n)
{
    m_vPlayers.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

void cMidiSet::Clear()
{
    m_vPlayers.clear();
}

cMidiStream* cMidiSet::Get(int slot)
{
    return m_vPlayers.InRange(slot) ? m_vPlayers[slot].get() : nullptr;
}

void cMidiSet::StopAll(bool pause)
{
    for (auto& p : m_vPlayers)
        if (p)
            p->Stop(pause);
}

bool cMidiSet::Play(int slot, const std::string& path, bool loop)
{
    // Every stream is stopped and destroyed before the new path is looked at, so a refused path
    // still ends the old MIDI music.
    StopAll(true);
    for (auto& p : m_vPlayers)
        p.reset();
    if (!HasExtension(path, "mid") || m_vPlayers.empty())
        return false;
    auto stream = std::make_unique<cMidiStream>(path);
    // A stream without an image is discarded here and the slot stays empty.
    if (!stream->HasImage())
        return false;
    std::unique_ptr<cMidiStream>& held = m_vPlayers[slot];
    held = std::move(stream);
    held->Play(loop);
    return true;
}

// --- cBgmPlayer -------------------------------------------------------------

bool cBgmPlayer::Init(const BGMINITDATA& init)
{
    ConnectAudioLog();
    m_bInit = true;
    m_Midi.Clear();
    if (!m_bDeviceOpen)
        m_bDeviceOpen = AudioDeviceOpen();
    // Without the Ogg component only Ogg is off: MIDI entries still play.
    if (!m_Vox.Init()) {
        ErrorBoxF("oggの初期化に失敗！");
        ECLog("m_Vox.Init失敗！");
    }
    // Must follow m_Vox.Init, because Create makes no players while Ogg is not ready.
    SetPlayerCount(init.nPlayers);
    int entries = init.nEntries > 0 ? init.nEntries : 0;
    m_vOggPaths.Reset(entries);
    m_vMidiPaths.Reset(entries);
    m_vEntryKinds.Reset(entries);
    if (entries > 0) {
        m_vOggPaths[0] = init.strOggPath;
        m_vMidiPaths[0] = init.strMidiPath;
    }
    m_nCurrent = -1;
    return true;
}

void cBgmPlayer::SetPlayerCount(int n)
{
    m_Vox.Create(n);
    m_Midi.Resize(n);
    m_vSlotStates.Reset(n > 0 ? n : 0);
}

// False does not always mean an unusable entry: an extension not matched below still stores the
// path, while a path without one empties the entry.
bool cBgmPlayer::SetEntry(int entry, const std::string& path)
{
    if (!m_bInit)
        return true;
    std::string ext;
    if (!GetExtension(ext, path)) {
        m_vOggPaths[entry].clear();
        m_vMidiPaths[entry].clear();
        m_vEntryKinds[entry] = KIND_ANY;
        return false;
    }
    if (ext == "mid" || ext == "MID") {
        ChangeExtension(m_vMidiPaths[entry], path, "mid");
        // An Ogg path from an earlier call stays stored; the kind keeps Play from using it.
        m_vEntryKinds[entry] = KIND_MIDI;
    } else if (ext == "ogg" || ext == "OGG") {
        m_vOggPaths[entry] = path;
        m_vEntryKinds[entry] = KIND_OGG;
    } else {
        // The comparison knows only all-lower and all-upper case, so "a.Ogg" lands here: the path
        // goes into both lists and Play tries it as Ogg first.
        m_vOggPaths[entry] = path;
        m_vMidiPaths[entry] = path;
        m_vEntryKinds[entry] = KIND_ANY;
        return false;
    }
    return true;
}

bool cBgmPlayer::Play(int slot, int entry, bool loop, bool pauseMidi, bool force)
{
    if (!m_bInit)
        return true;
    // Asking again for the current entry lets it run on instead of restarting it; force overrides
    // this.
    if (entry == m_nCurrent && !force)
        return true;
    m_nCurrent = entry;
    int kind = m_vEntryKinds[entry];
    // If Ogg fails for an open kind, control falls through to the MIDI attempt below.
    if (kind != KIND_MIDI && m_Vox.Play(slot, m_vOggPaths[entry], loop)) {
        m_vSlotStates[slot] = SLOT_OGG;
        m_Midi.StopAll(kind == KIND_ANY && pauseMidi);
        return true;
    }
    if (kind != KIND_OGG && m_Midi.Play(slot, m_vMidiPaths[entry], loop)) {
        m_vSlotStates[slot] = SLOT_MIDI;
        m_Vox.Stop();
        return true;
    }
    m_vSlotStates[slot] = SLOT_SILENT;
    // Forgetting the entry lets the next request for it try again instead of returning early as
    // already current.
    m_nCurrent = -1;
    m_Vox.Stop();
    m_Midi.StopAll(false);
    return false;
}

void cBgmPlayer::Stop()
{
    if (!m_bInit)
        return;
    m_Midi.StopAll(false);
    m_Vox.Stop();
}

void cBgmPlayer::Release()
{
    // Players and streams go before the audio device they play on is closed.
    m_Vox.Release();
    m_Midi.Clear();
    m_bInit = false;
    m_nCurrent = -1;
    if (m_bDeviceOpen) {
        AudioDeviceClose();
        m_bDeviceOpen = false;
    }
}
