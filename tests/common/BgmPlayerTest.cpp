/*
 * Checks cBgmPlayer and cVox by rendering sound on the null device and measuring it. The fixture
 * writes three small songs into a temporary project. Tests fill entries, start them with Play and
 * call Render, which moves the playback on, then look at loudness, onset or frequency within a
 * time window of the result. Because each Render continues where the last one stopped, the order
 * and length of these calls decide what a window contains.
 */
#include "common/BgmPlayer.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace audiotest;

namespace {

// One note at 0..0.5 s, song end at 1 s.
std::vector<uint8_t> ShortSong()
{
    // Times are in ticks since the previous event. With 480 ticks to a quarter note and MIDI's
    // default tempo of 120, 480 ticks last 0.5 s: the note ends at 0.5 s and the song at 1 s.
    cTrackBytes t;
    t.Ev(0, {0xC0, 0}).Ev(0, {0x90, 64, 110}).Ev(480, {0x80, 64, 0}).End(480);
    return Smf(0, 480, {t});
}

// One note at 1.0..1.25 s.
std::vector<uint8_t> LateSong()
{
    // 960 ticks of silence are 1 s. Tests use that gap to hear whether something else is still
    // sounding, and the onset to tell where playback began.
    cTrackBytes t;
    t.Ev(0, {0xC0, 0}).Ev(960, {0x90, 64, 110}).Ev(240, {0x80, 64, 0}).End(240);
    return Smf(0, 480, {t});
}

// A held note of four seconds.
std::vector<uint8_t> LongSong()
{
    // 3840 ticks are eight quarter notes, thus 4 s.
    cTrackBytes t;
    t.Ev(0, {0xC0, 19}).Ev(0, {0x90, 60, 110}).Ev(3840, {0x80, 60, 0}).End();
    return Smf(0, 480, {t});
}

struct cBgmPlayerTest : ::testing::Test {
    cTempProject project;
    cBgmPlayer player;
    void SetUp() override
    {
        AudioUseNullDevice(true);
        OggComponentSetAvailable(true);
        // Opened only to find out whether MIDI can play here, so a missing SoundFont fails with
        // its path instead of as puzzling silence later. Closed again before the player under test
        // is used.
        cMidiStreamDevice probe;
        if (probe.Open(0) != MMSYSERR_NOERROR)
            FAIL() << "no SoundFont at " << MidiSoundFontPath();
        probe.Close();
        Render(0.5);
        Write("bgm/short.mid", ShortSong());
        Write("bgm/late.mid", LateSong());
        Write("bgm/long.mid", LongSong());
    }
    void TearDown() override
    {
        player.Release();
        // This switch does not belong to the player, so a test that turned it off must not leave
        // it off for the next one.
        OggComponentSetAvailable(true);
    }
    void Write(const char* rel, const std::vector<uint8_t>& bytes)
    {
        cTempProject::WriteBytes(project.Root() / rel, bytes);
    }
    void InitEntries(int n, const std::string& ogg = "", const std::string& mid = "")
    {
        BGMINITDATA init;
        init.nPlayers = 1;
        init.strOggPath = ogg;
        init.strMidiPath = mid;
        init.nEntries = n;
        // A failure here leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(player.Init(init));
    }
    // An Ogg tone made with oggenc, at bgm/<name>; false when oggenc is missing.
    bool MakeOgg(const char* name, double hz, double seconds)
    {
        // The header is made for no data. The samples are appended afterwards and both size fields
        // filled in below.
        std::vector<uint8_t> w = Wav({1, 1, 22050, 16, 16}, 0);
        std::vector<uint8_t> data;
        for (uint32_t i = 0; i < uint32_t(seconds * 22050); ++i)
            Le16(data, uint16_t(int16_t(12000 * std::sin(2 * M_PI * hz * i / 22050))));
        w.insert(w.end(), data.begin(), data.end());
        // Writes the sizes as little-endian 32-bit numbers: at 4 the file length less 8, at 40 the
        // length of the samples. One second is 22050 samples of two bytes, so 44100 goes to offset
        // 40.
        for (int k = 0; k < 4; ++k) {
            w[4 + k] = uint8_t((w.size() - 8) >> (8 * k));
            w[40 + k] = uint8_t(data.size() >> (8 * k));
        }
        Write("tone.wav", w);
        std::string cmd = "oggenc -Q -o '" + (project.Root() / "bgm" / name).string() + "' '" +
                          (project.Root() / "tone.wav").string() + "' 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
};

TEST_F(cBgmPlayerTest, LoopingEntryKeepsSoundingPastTheSongsEnd)
{
    InitEntries(2);
    ASSERT_TRUE(player.SetEntry(0, "bgm\\short.mid"));
    // After slot and entry come three switches: loop, pause the MIDI song when an Ogg takes over,
    // and restart even if the entry is already current.
    ASSERT_TRUE(player.Play(0, 0, true, false, false));
    EXPECT_EQ(player.SlotState(0), cBgmPlayer::SLOT_MIDI);
    auto out = Render(2.5);
    // The song lasts 1 s with its note in the first half, so the third pass sounds from 2.0 to 2.5
    // s, and the window lies inside that.
    EXPECT_GT(Rms(out, 2.05, 2.4), 0.01) << "third pass";

    // Needs the forced restart, as entry 0 is still the current one.
    ASSERT_TRUE(player.Play(0, 0, false, false, true));
    out = Render(2.5);
    EXPECT_LT(Rms(out, 2.05, 2.4), Rms(out, 0.05, 0.4) / 100) << "played once";
}

TEST_F(cBgmPlayerTest, SwitchingEntriesStopsTheOldOne)
{
    InitEntries(2);
    player.SetEntry(0, "bgm\\long.mid");
    player.SetEntry(1, "bgm\\late.mid");
    player.Play(0, 0, true, false, false);
    auto first = Render(0.5);
    ASSERT_GT(Rms(first, 0.2, 0.5), 0.01);
    ASSERT_TRUE(player.Play(0, 1, true, false, false));
    EXPECT_EQ(player.CurrentEntry(), 1);
    auto out = Render(1.5);
    // The new song is silent for its first second, so sound in this window could only come from
    // the old one.
    EXPECT_LT(Rms(out, 0.5, 0.9), Rms(first, 0.2, 0.5) / 50) << "the old song is gone";
    EXPECT_NEAR(Onset(out, 0.9), 1.0, 0.01);
}

TEST_F(cBgmPlayerTest, CurrentEntryIsNotRestartedUnlessForced)
{
    InitEntries(1);
    player.SetEntry(0, "bgm\\late.mid");
    player.Play(0, 0, false, false, false);
    Render(0.6);
    cMidiStream* before = player.MidiPlayer(0);
    EXPECT_TRUE(player.Play(0, 0, false, false, false));
    EXPECT_EQ(player.MidiPlayer(0), before);
    auto out = Render(0.6);
    // 0.6 s had been played before, and the note comes at 1.0 s, so 0.4 s were left.
    EXPECT_NEAR(Onset(out, 0), 0.4, 0.01) << "kept its place";
    EXPECT_TRUE(player.Play(0, 0, false, false, true));
    out = Render(1.2);
    // Without a restart the song would be past its note. The checks begin at 0.6 s, which gives
    // the note cut off by the restart time to die away.
    EXPECT_LT(Rms(out, 0.6, 0.9), 1e-3);
    EXPECT_NEAR(Onset(out, 0.6), 1.0, 0.01) << "forced: from the start";
}

TEST_F(cBgmPlayerTest, EntriesByExtension)
{
    InitEntries(4);
    // The extension is compared without regard to case and stored in lower case, while the rest of
    // the name keeps its spelling. An unknown extension makes SetEntry answer false but still sets
    // both paths; a name without one leaves both empty.
    struct cCase {
        const char* path;
        bool ok;
        int kind;
        const char* ogg;
        const char* mid;
    } cases[] = {
        {"bgm\\Short.MID", true, cBgmPlayer::KIND_MIDI, "", "bgm\\Short.mid"},
        {"bgm\\a.ogg", true, cBgmPlayer::KIND_OGG, "bgm\\a.ogg", ""},
        {"bgm\\c.wav", false, cBgmPlayer::KIND_ANY, "bgm\\c.wav", "bgm\\c.wav"},
        {"bgm\\noext", false, cBgmPlayer::KIND_ANY, "", ""},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(player.SetEntry(i, cases[i].path), cases[i].ok);
        EXPECT_EQ(player.EntryKind(i), cases[i].kind);
        EXPECT_EQ(player.OggPath(i), cases[i].ogg);
        EXPECT_EQ(player.MidiPath(i), cases[i].mid);
    }
    // "MID" plays as MIDI from the lower-case name, found case-insensitively.
    EXPECT_TRUE(player.Play(0, 0, false, false, false));
    EXPECT_EQ(player.SlotState(0), cBgmPlayer::SLOT_MIDI);
    // "wav": Ogg refuses the file, MIDI the extension; everything stops.
    EXPECT_FALSE(player.Play(0, 2, false, false, false));
    EXPECT_EQ(player.CurrentEntry(), -1);
    EXPECT_EQ(player.SlotState(0), cBgmPlayer::SLOT_SILENT);
    EXPECT_EQ(player.MidiPlayer(0), nullptr);
}

TEST_F(cBgmPlayerTest, WithoutTheOggComponentMidiStillPlays)
{
    // Comes before Init, which is where the missing component is reported. Init still succeeds,
    // and only Ogg entries fail to play.
    OggComponentSetAvailable(false);
    InitEntries(2);
    EXPECT_TRUE(player.IsInitialised());
    std::string log = project.ReadLog();
    EXPECT_NE(log.find("MessageBox [エラー] oggの初期化に失敗！"), std::string::npos) << log;
    player.SetEntry(0, "bgm\\a.ogg");
    player.SetEntry(1, "bgm\\short.mid");
    EXPECT_FALSE(player.Play(0, 0, false, false, false));
    ASSERT_TRUE(player.Play(0, 1, false, false, false));
    EXPECT_EQ(player.SlotState(0), cBgmPlayer::SLOT_MIDI);
    auto out = Render(0.5);
    EXPECT_GT(Rms(out, 0.1, 0.4), 0.01);
}

TEST_F(cBgmPlayerTest, OggEntryPlaysAndPausesMidiWhenAsked)
{
    if (!MakeOgg("title.ogg", 440, 1.0))
        FAIL() << "oggenc is not installed (scripts/deps installs vorbis-tools)";
    // Entry 0 as the game sets it up: Ogg first, MIDI second.
    InitEntries(2, "bgm\\Title.ogg", "bgm\\short.mid");
    player.SetEntry(1, "bgm\\long.mid");
    player.Play(0, 1, true, false, false);
    Render(0.3);
    cMidiStream* midi = player.MidiPlayer(0);
    ASSERT_NE(midi, nullptr);
    ASSERT_TRUE(player.Play(0, 0, false, true, false));
    EXPECT_EQ(player.SlotState(0), cBgmPlayer::SLOT_OGG);
    // The stream pointer taken before the switch remains usable: the slot now plays Ogg but keeps
    // its MIDI stream, which Stop below then ends as well.
    EXPECT_EQ(midi->GetState(), cMidiStream::STATE_PAUSED) << "paused, not rewound";
    auto out = Render(0.8);
    EXPECT_NEAR(Frequency(out, 0.3, 0.7), 440.0, 3.0);
    player.Stop();
    EXPECT_FALSE(player.OggPlaying());
    EXPECT_EQ(midi->GetState(), cMidiStream::STATE_STOPPED);
}

TEST_F(cBgmPlayerTest, OggSlotIndexIsChecked)
{
    if (!MakeOgg("t.ogg", 440, 0.2))
        FAIL() << "oggenc is not installed (scripts/deps installs vorbis-tools)";
    cVox vox;
    ASSERT_TRUE(vox.Init());
    // One slot, so 0 is the only valid index; 3 and -1 are refused although the file itself can be
    // played.
    ASSERT_TRUE(vox.Create(1));
    EXPECT_FALSE(vox.Play(3, "bgm\\t.ogg", false));
    EXPECT_FALSE(vox.Play(-1, "bgm\\t.ogg", false));
    EXPECT_TRUE(vox.Play(0, "bgm\\t.ogg", false));
    EXPECT_EQ(vox.PlayingIndex(), 0);
}

TEST_F(cBgmPlayerTest, UninitialisedPlayerDoesNothing)
{
    // Before Init and after Release the calls answer true and do nothing, even for slot 5 and
    // entry 9, so callers need not check whether music is set up.
    EXPECT_TRUE(player.SetEntry(0, "bgm\\short.mid"));
    EXPECT_TRUE(player.Play(0, 0, true, false, false));
    player.Stop();
    EXPECT_EQ(player.MidiPlayer(0), nullptr);
    InitEntries(1);
    player.Release();
    EXPECT_FALSE(player.IsInitialised());
    EXPECT_TRUE(player.Play(5, 9, true, false, false));
}

// Music the database names outside the project, absolutely or through a
// link, is not played, as a missing file is not.
TEST_F(cBgmPlayerTest, MusicOutsideTheProjectIsNotPlayed)
{
    namespace fs = std::filesystem;
    if (!MakeOgg("tone.ogg", 440, 0.5))
        FAIL() << "oggenc is not installed (scripts/deps installs vorbis-tools)";
    cOutsideFolder outside;
    // Copies of files that do play inside the project, so a refusal can only come from where they
    // lie.
    fs::copy_file("bgm/tone.ogg", outside.Root() / "far.ogg");
    fs::copy_file("bgm/short.mid", outside.Root() / "far.mid");
    // The links lie inside the project and only their targets are outside, once for single files
    // and once for a whole folder in the middle of the path.
    fs::create_symlink(outside.Root() / "far.ogg", "bgm/link.ogg");
    fs::create_symlink(outside.Root() / "far.mid", "bgm/link.mid");
    fs::create_directory_symlink(outside.Root(), "bgm/away");
    struct cCase {
        std::string path;
        bool ok;
    } cases[] = {
        {"bgm\\tone.ogg", true},
        {"bgm\\short.mid", true},
        {(outside.Root() / "far.ogg").string(), false},
        {(outside.Root() / "far.mid").string(), false},
        {"bgm\\link.ogg", false},
        {"bgm\\link.mid", false},
        {"bgm\\away\\far.ogg", false},
        {"bgm\\away\\far.mid", false},
    };
    InitEntries(int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        player.SetEntry(int(i), cases[i].path);
        // Play's answer is what is checked here, since SetEntry judges the name alone. The restart
        // is forced and Stop follows, so that no case leans on the music of the one before.
        EXPECT_EQ(player.Play(0, int(i), false, false, true), cases[i].ok);
        player.Stop();
    }
}

} // namespace
