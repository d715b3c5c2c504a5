/*
 * Runs the sound slots from file to output on a null audio device: a wave file is written into a
 * temporary project, loaded into a slot as one or more mixer voices, played, and judged by the
 * rendered samples, the voice positions or the text log. The fixture starts the sound system
 * before a test body and releases it afterwards; one plain test leaves it off on purpose. A test
 * that reads the log must point it at its own project before the load whose message it expects.
 */
#include "game/core/Sound.h"

#include "common/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace audiotest;

namespace {

// The project is a member, so it is built before SetUp and destroyed after TearDown: its folder
// exists for as long as the sound system runs.
struct cSoundTest : ::testing::Test {
    cTempProject project;
    void SetUp() override
    {
        // The null device must be chosen before DS_Init. If the assertion after it fails, gtest
        // skips the test body but still runs TearDown.
        AudioUseNullDevice(true);
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
        Write("wave/beep.wav", Wav({1, 1, 22050, 16, 16}, 2205)); // 0.1 s
    }
    void TearDown() override
    {
        DS_Release();
        // The log setting is not tied to one test; left on, it would still name a path in this
        // test's project when the next one starts.
        InitECLog(0, nullptr);
    }
    void Write(const char* rel, const std::vector<uint8_t>& bytes)
    {
        cTempProject::WriteBytes(project.Root() / rel, bytes);
    }
    std::string EcLog() const { return cTempProject::ReadText(project.Root() / "EC_Test.txt"); }
};

TEST_F(cSoundTest, VolumeIsAttenuationInHundredthsOfADecibel)
{
    // The expected peak is 10^(volume / 2000): -150 gives 10^-0.075 = 0.8414 and -2000 gives 0.1.
    // -10000 gives 0.00001, which the 2e-3 tolerance accepts as silence.
    struct cCase {
        int volume;
        float peak;
    } cases[] = {{0, 1.0f}, {-150, 0.8414f}, {-2000, 0.1f}, {-10000, 0.0f}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.volume);
        DSSOUNDDATA slot;
        ASSERT_TRUE(DS_CreateSound(slot, "wave\\beep.wav", 1, c.volume));
        DS_Play(slot, 0);
        // Twice the length of the beep, so it has played out before the slot is released.
        auto out = Render(0.2);
        EXPECT_NEAR(Peak(out), c.peak, 2e-3);
        DS_ReleaseSound(slot);
        EXPECT_FALSE(slot.lpBuffers);
    }
}

TEST_F(cSoundTest, FourthPlayOfAThreeBufferSlotRestartsTheFirst)
{
    DSSOUNDDATA slot;
    ASSERT_TRUE(DS_CreateSound(slot, "wave\\beep.wav", 3, 0));
    EXPECT_EQ(slot.nBuffers, 3);
    EXPECT_EQ(slot.szFileName, "wave\\beep.wav");
    // A reference into the slot's own buffers, valid only until the slot is released.
    const std::vector<uint32_t>& v = slot.lpBuffers->vVoices;
    for (int i = 0; i < 3; ++i) {
        DS_Play(slot, 0);
        // Rendering 10 ms after each play spreads the copies out: before the fourth play voice 0
        // has run about 30 ms and voice 2 about 10 ms, both well inside the 100 ms beep.
        Render(0.01);
    }
    double pos0 = AudioMixer().GetVoicePosition(v[0]);
    EXPECT_GT(pos0, AudioMixer().GetVoicePosition(v[2]));
    EXPECT_TRUE(AudioMixer().IsVoicePlaying(v[2]));
    DS_Play(slot, 0);
    // Nothing is rendered between the play and this read, so the position can be compared with
    // exactly 0.
    EXPECT_EQ(AudioMixer().GetVoicePosition(v[0]), 0.0) << "the oldest copy restarts";
    EXPECT_TRUE(AudioMixer().IsVoicePlaying(v[1]));
    EXPECT_EQ(slot.nNext, 1);
}

// Paths past 259 characters are kept whole through the sound list: a long
// path loads its own file, and one whose first 259 characters name another
// file fails with the load message instead of loading that file.
TEST_F(cSoundTest, LongSoundPathsAreNeverCutToAnotherName)
{
    const std::string dir = "wave/" + std::string(150, 'd') + "/";
    // The directory part has 5 + 150 + 1 = 156 characters, so 99 letters and ".wav" bring the name
    // to exactly 259.
    const std::string file = dir + std::string(259 - dir.size() - 4, 'f') + ".wav";
    Write(file.c_str(), Wav({1, 1, 22050, 16, 16}, 2205));
    Write((file + "-long.wav").c_str(), Wav({1, 1, 22050, 16, 16}, 2205));
    auto stored = [](std::string p) {
        for (char& c : p)
            if (c == '/')
                c = '\\';
        return p;
    };
    InitECLog(1, (project.Root() / "EC_Test.txt").c_str());
    cVector<DSSOUNDDATA> table(2);
    cVector<DSSOUNDINFO> info(2);
    info[0].szFileName = stored(file + "-long.wav");
    // 260 characters and never written to disk; cut to 259 it would name the beep that does exist.
    info[1].szFileName = stored(file + "x");
    DS_LoadSounds(table, info, 0);
    EXPECT_TRUE(table[0].lpBuffers);
    EXPECT_EQ(table[0].szFileName, stored(file + "-long.wav"));
    EXPECT_EQ(table[1].nBuffers, 0) << "the cut name's file must not load";
    EXPECT_NE(EcLog().find("読み込み失敗"), std::string::npos) << EcLog();
    // The sound system keeps the table it loaded: it is released while the
    // table still lives.
    DS_Release();
    EXPECT_FALSE(table[0].lpBuffers);
}

TEST_F(cSoundTest, SetVolumeClampsAndAddsWhenRelative)
{
    DSSOUNDDATA slot;
    ASSERT_TRUE(DS_CreateSound(slot, "wave\\beep.wav", 2, 0));
    EXPECT_EQ(DS_SetVolume(slot, 0, -12000, 0), -10000);
    EXPECT_EQ(DS_SetVolume(slot, 1, -200, 0), -200);
    // Relative to the -200 just set: -200 + 500 = 300, which is clamped to 0.
    EXPECT_EQ(DS_SetVolume(slot, 1, 500, 1), 0);
    EXPECT_EQ(DS_GetVolume(slot, 1), 0);
    // Two buffers allow the indices 0 and 1. A refused index returns 0, which is also full volume,
    // so the return value alone does not tell the two apart.
    EXPECT_EQ(DS_SetVolume(slot, 2, -100, 0), 0) << "no such buffer";
    EXPECT_EQ(DS_SetVolume(slot, -1, -100, 0), 0);
}

TEST_F(cSoundTest, AnyPcmIsAcceptedAndOtherFormatsLeaveTheSlotSilent)
{
    InitECLog(1, (project.Root() / "EC_Test.txt").c_str());
    Write("wave/stereo.wav", Wav({1, 2, 44100, 16, 16}, 4410));
    Write("wave/adpcm.wav", Wav({2, 1, 22050, 4, 20}, 100));
    DSSOUNDDATA stereo, adpcm, missing;
    EXPECT_TRUE(DS_CreateSound(stereo, "wave\\Stereo.WAV", 1, 0)) << "found case-insensitively";
    EXPECT_FALSE(DS_CreateSound(adpcm, "wave\\adpcm.wav", 2, 0));
    EXPECT_FALSE(DS_CreateSound(missing, "wave\\none.wav", 1, 0));
    // Each line names the file and why it was refused.
    EXPECT_NE(EcLog().find("wave\\adpcm.wav読み込み失敗！ (not PCM)"), std::string::npos) << EcLog();
    EXPECT_NE(EcLog().find("wave\\none.wav読み込み失敗！ (cannot open)"), std::string::npos) << EcLog();
    EXPECT_EQ(adpcm.nBuffers, 0);
    // Playing a slot whose load failed must do nothing, so the peak measured below can only come
    // from the stereo file.
    DS_Play(adpcm, 0);
    DS_Play(missing, 0);
    DS_Play(stereo, 0);
    auto out = Render(0.05);
    EXPECT_GT(Peak(out), 0.99f);
    DS_ReleaseSound(stereo);
    DS_ReleaseSound(adpcm);
}

TEST_F(cSoundTest, BufferCountBelowOneIsRefused)
{
    InitECLog(1, (project.Root() / "EC_Test.txt").c_str());
    DSSOUNDDATA slot;
    // The file itself is present and loads elsewhere, so the count alone causes the refusal,
    // logged with the memory message instead of the load message.
    EXPECT_FALSE(DS_CreateSound(slot, "wave\\beep.wav", 0, 0));
    EXPECT_NE(EcLog().find("wave\\beep.wavのメモリ確保失敗！"), std::string::npos);
    DS_Play(slot, 0);
}

TEST_F(cSoundTest, LoadSoundsFillsEmptySlotsAndCursorSoundFollowsDirections)
{
    cVector<DSSOUNDDATA> table(3);
    cVector<DSSOUNDINFO> info(3);
    for (int i = 0; i < 3; ++i) {
        info[i].szFileName = "wave\\beep.wav";
        info[i].nBuffers = 4;
    }
    info[2].nVolume = -500;
    EXPECT_EQ(DS_LoadSounds(table, info, 0), 1);
    // Index 3 is the last of the four buffers: the volume from the table must reach the later
    // copies too, not just the first.
    EXPECT_EQ(DS_GetVolume(table[2], 3), -500);
    EXPECT_EQ(table[1].nBuffers, 4);

    // The second argument filters the direction bits: 1 lets bit 1 sound but not bit 4, 2 lets bit
    // 8 sound but not bit 2, and 3 takes both groups. Bits 1 and 4 together under 3 therefore give
    // two plays.
    struct cCase {
        uint32_t word;
        int which;
        int plays;
    } cases[] = {{1, 1, 1}, {4, 1, 0}, {8, 2, 1}, {2, 2, 0}, {1 | 4, 3, 2}, {0, 3, 0}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.word * 10 + c.which);
        // The next-buffer index serves as a play counter. It starts at 0 and wraps only at the
        // fourth play, so the expected counts of 0 to 2 read back unchanged.
        table[0].nNext = 0;
        DS_PlayCursorSE(c.word, c.which, 0);
        EXPECT_EQ(table[0].nNext, c.plays);
    }
    DS_Release();
    EXPECT_FALSE(table[0].lpBuffers);
    EXPECT_FALSE(table[2].lpBuffers);
}

TEST_F(cSoundTest, PlaysFromTwoThreadsKeepTheIndexInRange)
{
    DSSOUNDDATA slot;
    ASSERT_TRUE(DS_CreateSound(slot, "wave\\beep.wav", 3, 0));
    // 6,000 is a multiple of 3, so the index ends where it began. An advance lost between the
    // threads would normally leave it at 1 or 2.
    auto hammer = [&] {
        for (int i = 0; i < 3000; ++i)
            DS_Play(slot, 0);
    };
    std::thread a(hammer), b(hammer);
    a.join();
    b.join();
    EXPECT_EQ(slot.nNext, 0) << "6,000 plays over 3 buffers";
    DS_ReleaseSound(slot);
}

// Uses TEST and not the fixture, because the fixture's SetUp would start the sound system.
TEST(SoundOff, WithoutInitEverythingReturnsAtOnce)
{
    cTempProject project;
    InitECLog(1, (project.Root() / "EC_Test.txt").c_str());
    DSSOUNDDATA slot;
    // With sound off a missing file is no error: the call reports success and the slot simply
    // stays without buffers.
    EXPECT_TRUE(DS_CreateSound(slot, "wave\\none.wav", 2, -100));
    EXPECT_FALSE(slot.lpBuffers);
    DS_Play(slot, 0);
    EXPECT_EQ(DS_SetVolume(slot, 0, -100, 0), 0);
    DS_PlayCursorSE(1, 1, 0);
    DS_Release();
    InitECLog(0, nullptr);
    EXPECT_FALSE(std::filesystem::exists(project.Root() / "EC_Test.txt")) << "nothing was logged";
}

// Sounds are named by the database: one outside the project, absolutely or
// through a link, is not there and is refused as a missing one is.
TEST_F(cSoundTest, ASoundOutsideTheProjectIsNotThere)
{
    namespace fs = std::filesystem;
    InitECLog(1, (project.Root() / "EC_Test.txt").c_str());
    cOutsideFolder outside;
    // A real copy of a loadable beep, so a refusal below can only be due to where the file lies,
    // not to its contents.
    fs::copy_file("wave/beep.wav", outside.Root() / "far.wav");
    fs::create_symlink(outside.Root() / "far.wav", "wave/link.wav");
    fs::create_directory_symlink(outside.Root(), "wave/away");
    const std::string absolute = (outside.Root() / "far.wav").string();
    for (const std::string& path : {absolute, std::string("wave\\link.wav"), std::string("wave\\away\\far.wav")}) {
        SCOPED_TRACE(path);
        DSSOUNDDATA slot;
        EXPECT_FALSE(DS_CreateSound(slot, path.c_str(), 1, 0));
        EXPECT_EQ(slot.nBuffers, 0);
        EXPECT_NE(EcLog().find(path + "読み込み失敗！ (cannot open)"), std::string::npos) << EcLog();
    }
    // An ordinary name must still load after the refusals.
    DSSOUNDDATA inside;
    EXPECT_TRUE(DS_CreateSound(inside, "wave\\beep.wav", 1, 0));
    DS_ReleaseSound(inside);
}

} // namespace
