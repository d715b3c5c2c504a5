/*
 * Plays small songs built in memory through cMidiStream on the null audio device and judges the
 * rendered samples. The fixture first proves that the device opens, then Load writes a song into
 * the project folder and opens it as a stream. Render moves the playing on by the given seconds
 * and returns the sound, in which Rms measures loudness and Onset finds the start of a note. Times
 * are therefore counted in rendered audio, not on a clock.
 */
#include "common/MidiStream.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace audiotest;

namespace {

struct cMidiStreamTest : ::testing::Test {
    cTempProject project;
    void SetUp() override
    {
        AudioUseNullDevice(true);
        cMidiStreamDevice probe;
        // FAIL returns from SetUp, and gtest then skips the test body, so a missing SoundFont
        // gives one clear message instead of a row of silent songs.
        if (probe.Open(0) != MMSYSERR_NOERROR)
            FAIL() << "no SoundFont at " << MidiSoundFontPath();
        probe.Close();
        Render(0.5); // let any earlier tail die away
    }
    std::unique_ptr<cMidiStream> Load(const std::vector<uint8_t>& smf)
    {
        cTempProject::WriteBytes(project.Root() / "bgm" / "song.mid", smf);
        auto s = std::make_unique<cMidiStream>("bgm\\song.mid");
        EXPECT_TRUE(s->HasImage());
        return s;
    }
};

// One note at 1 s (tick 960 at tempo 120, division 480), ending at 1.25 s.
std::vector<uint8_t> LateNoteSong()
{
    // The end comes 240 ticks after the note, at tick 1440 or 1.5 s, which the looping test counts
    // on.
    cTrackBytes t;
    t.Ev(0, {0xC0, 0}).Ev(960, {0x90, 64, 110}).Ev(240, {0x80, 64, 0}).End(240);
    return Smf(0, 480, {t});
}

TEST_F(cMidiStreamTest, NotesSoundWhereTheyAreAndSilenceFollows)
{
    auto s = Load(TwoNoteSong());
    s->Play(false);
    auto out = Render(3.5);
    double quiet = Rms(out, 3.0, 3.5);
    EXPECT_GT(Rms(out, 0.05, 0.45), 0.01);
    EXPECT_GT(Rms(out, 1.05, 1.45), 0.01);
    // The limit is relative, a hundredth of the note's level, because a released note may leave a
    // faint tail.
    EXPECT_LT(quiet, Rms(out, 1.05, 1.45) / 100);
    EXPECT_EQ(s->GetState(), cMidiStream::STATE_STOPPED) << "the end stops and rewinds";
}

TEST_F(cMidiStreamTest, TempoChangeKeepsItsPlaceAndDroppedMetaKeepsTime)
{
    // Tempo doubles at 1 s; a text event sits between it and the note, which
    // then comes 480 ticks (0.25 s at the new tempo) after the change.
    cTrackBytes t;
    // Were the text event dropped together with its delta of 240 ticks, the note would come at
    // 1.125 s.
    t.Tempo(0, 500000).Tempo(960, 250000).Text(240, "marker").Ev(240, {0x90, 64, 110});
    t.Ev(240, {0x80, 64, 0}).End();
    auto s = Load(Smf(0, 480, {t}));
    s->Play(false);
    auto out = Render(2.0);
    EXPECT_NEAR(Onset(out, 0), 1.25, 0.01);
}

TEST_F(cMidiStreamTest, SongLongerThanOneBufferIsRefilledOnTime)
{
    // 3,000 controller events at tick 0 fill more than one 24,000-byte buffer.
    cTrackBytes t;
    // A short stream event takes 12 bytes, so these need 36,000. The volumes stay within 100 to
    // 119, which keeps the later note audible.
    for (int i = 0; i < 3000; ++i)
        t.Ev(0, {0xB0, 7, uint8_t(100 + i % 20)});
    t.Ev(960, {0x90, 64, 110}).Ev(240, {0x80, 64, 0}).End();
    auto s = Load(Smf(0, 480, {t}));
    s->Play(false);
    auto out = Render(2.0);
    EXPECT_NEAR(Onset(out, 0), 1.0, 0.01);
}

TEST_F(cMidiStreamTest, OversizedSysexIsDroppedWithALogLine)
{
    cTrackBytes t;
    std::vector<uint8_t> sysex = {0xF0};
    VarLen(sysex, 30000);
    t.b.push_back(0);
    t.b.insert(t.b.end(), sysex.begin(), sysex.end());
    // The length matches the data, so the message is well formed and refused for its size alone;
    // the note behind it must still come at 1 s.
    t.b.insert(t.b.end(), 30000, 0x01);
    t.Ev(960, {0x90, 64, 110}).Ev(240, {0x80, 64, 0}).End();
    auto s = Load(Smf(0, 480, {t}));
    s->Play(false);
    auto out = Render(1.5);
    EXPECT_NEAR(Onset(out, 0), 1.0, 0.01);
    EXPECT_NE(project.ReadLog().find("システムエクスクルーシブが長すぎるので飛ばします"), std::string::npos);
}

TEST_F(cMidiStreamTest, PauseResumesAndStopRewinds)
{
    auto s = Load(LateNoteSong());
    s->Play(false);
    Render(0.5);
    s->Stop(true);
    EXPECT_EQ(s->GetState(), cMidiStream::STATE_PAUSED);
    Render(0.5);
    s->Play(false);
    auto out = Render(1.0);
    EXPECT_NEAR(Onset(out, 0), 0.5, 0.01) << "resumed where it paused";

    s->Stop(false);
    // Lets the tail die away, so that Onset cannot take it for the new note.
    Render(1.0);
    s->Play(false);
    out = Render(1.5);
    EXPECT_NEAR(Onset(out, 0), 1.0, 0.01) << "a stop starts over";
}

TEST_F(cMidiStreamTest, LoopingRestartsWithoutTheCaller)
{
    auto s = Load(LateNoteSong()); // 1.5 s long
    s->Play(true);
    auto out = Render(4.0);
    // The search starts at 1.6 s, past the first note; the second pass begins at 1.5 s and its
    // note follows 1 s later.
    EXPECT_NEAR(Onset(out, 1.6), 2.5, 0.02) << "the second pass";
    EXPECT_EQ(s->GetState(), cMidiStream::STATE_PLAYING);
}

TEST_F(cMidiStreamTest, DeletingWhilePlayingIsSafe)
{
    cTrackBytes t;
    for (int i = 0; i < 40; ++i)
        t.Ev(0, {0x90, 60, 100}).Ev(12, {0x80, 60, 0});
    t.End();
    std::vector<uint8_t> smf = Smf(0, 24, {t}); // very short: it loops often
    for (int round = 0; round < 20; ++round) {
        auto s = Load(smf);
        s->Play(true);
        // The rounds render 0, 0.05, 0.1 and 0.15 s in turn, so deletion also comes straight after
        // Play.
        Render(0.05 * (round % 4));
        s.reset();
    }
    EXPECT_EQ(MidiPendingCallbacks(), 0);
}

TEST_F(cMidiStreamTest, NoImageMeansNothingPlays)
{
    cTempProject::WriteText(project.Root() / "bgm" / "bad.mid", "RIFF");
    cMidiStream s("bgm\\bad.mid");
    EXPECT_FALSE(s.HasImage());
    s.Play(true);
    EXPECT_EQ(s.GetState(), cMidiStream::STATE_STOPPED);
}

} // namespace
