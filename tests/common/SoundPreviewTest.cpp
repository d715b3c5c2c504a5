/*
 * Drives the sound preview player against a null audio device and judges it by rendered samples,
 * device positions and the player's slot table. Each test opens a list of files into slots, then
 * plays, pauses, stops or closes them, and moves playback on by rendering a stretch of time. The
 * device id in a slot links the player to the device: zero means the slot is closed, and asking
 * for the position of a closed id gives -1. Ids are therefore saved before a step that clears
 * them.
 */
#include "WndTestSupport.h"

#include "common/SoundPreview.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace audiotest;

namespace {

struct cSoundPreviewTest : ::testing::Test {
    cTempProject project;
    MCISOUND player;
    void SetUp() override
    {
        // Chosen before a test opens a sound, so that no real output is needed and Render decides
        // how far playback gets.
        AudioUseNullDevice(true);
        // This wave must last at least 600 ms, because the pause test starts it at 500 ms and
        // renders another 100 ms.
        cTempProject::WriteBytes(project.Root() / "wave" / "free.wav", Wav({1, 1, 22050, 16, 16}, 22050));
        cTempProject::WriteBytes(project.Root() / "wave" / "two.wav", Wav({1, 2, 22050, 8, 16}, 2205));
        cTempProject::WriteBytes(project.Root() / "bgm" / "song.mid", TwoNoteSong());
        InitMCISound(player);
    }
    void TearDown() override { ReleaseMCISound(player); }
};

TEST_F(cSoundPreviewTest, DisabledPlayerDoesNothing)
{
    // This player never goes through InitMCISound, so it is not enabled. The calls that return a
    // result still report success, but no slot is made and nPlaying stays at -1.
    MCISOUND off;
    EXPECT_TRUE(OpenMCISound(off, "waveaudio", {"wave\\free.wav"}));
    EXPECT_TRUE(off.vSlots.empty());
    EXPECT_TRUE(ChangeSound(off, 0, "waveaudio", "wave\\free.wav"));
    EXPECT_TRUE(PlayMCISoundFile({}, off, 0, "wave\\free.wav", 0));
    PlayMCISound({}, off, 0, false, false, 0);
    StopMCISound(off, false);
    EXPECT_EQ(off.nPlaying, -1);
}

TEST_F(cSoundPreviewTest, WavePreviewPlaysPausesAndResumes)
{
    ASSERT_TRUE(OpenMCISound(player, "waveaudio", {"wave\\free.wav"}));
    ASSERT_EQ(player.nSlots, 1);
    uint32_t id = player.vSlots[0].wDeviceID;
    ASSERT_NE(id, 0u);
    PlayMCISound({}, player, 0, false, false, 0);
    EXPECT_EQ(player.nPlaying, 0);
    auto out = Render(0.2);
    EXPECT_GT(Peak(out), 0.99f);
    StopMCISound(player, true);
    // A pause clears nPlaying just as a stop does. The place to resume from is kept by the device,
    // which is why the test asks for it by id.
    EXPECT_EQ(player.nPlaying, -1);
    int64_t held = MCIDevicePositionMs(id);
    EXPECT_NEAR(double(held), 200.0, 10.0);
    Render(0.2);
    EXPECT_EQ(MCIDevicePositionMs(id), held) << "a pause holds the position";
    // The fifth argument asks to resume: 200 ms held plus 100 ms rendered gives about 300 ms.
    PlayMCISound({}, player, 0, false, true, 0);
    Render(0.1);
    EXPECT_NEAR(double(MCIDevicePositionMs(id)), 300.0, 10.0) << "resumed";
    StopMCISound(player, false);
    EXPECT_EQ(MCIDevicePositionMs(id), 0) << "a stop rewinds";
    // The last argument is the start in milliseconds, so 500 plus 100 rendered gives about 600.
    PlayMCISound({}, player, 0, false, false, 500);
    Render(0.1);
    EXPECT_NEAR(double(MCIDevicePositionMs(id)), 600.0, 10.0) << "played from 500 ms";
}

TEST_F(cSoundPreviewTest, FileExtensionChoosesTheDevice)
{
    ASSERT_TRUE(OpenMCISound(player, "waveaudio", {"wave\\free.wav", "wave\\two.wav"}));
    struct cCase {
        const char* file;
        // A capital .WAV opens the file stored as two.wav, while the mixed-case .Wav fails, and so
        // do a name without an extension and a missing file. The failing cases come last because
        // the check after the loop needs slot 1 closed.
        bool ok;
    } cases[] = {{"wave\\TWO.WAV", true}, {"wave\\two.Wav", false}, {"wave\\two", false},
                 {"wave\\missing.wav", false}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PlayMCISoundFile({}, player, 1, c.file, 0), c.ok);
    }
    EXPECT_EQ(player.vSlots[1].wDeviceID, 0u) << "the failed open left the slot closed";
    EXPECT_NE(player.vSlots[0].wDeviceID, 0u);
}

TEST_F(cSoundPreviewTest, MidiPreviewClosesTheOtherSlotsAndNotifiesAtTheEnd)
{
    ASSERT_TRUE(OpenMCISound(player, "waveaudio", {"wave\\free.wav", "wave\\two.wav"}));
    uint32_t waveId = player.vSlots[0].wDeviceID;
    cHeadlessUi ui;
    int notices = 0;
    intptr_t notifiedId = 0;
    std::thread::id noticeThread;
    // This window receives the end-of-play notice. Its procedure records the device and the thread
    // it ran on, which the checks at the end compare with slot 1 and the test's own thread.
    HWND notify = SysWnd().CreateTopWindow(nullptr, "page", WS_POPUP);
    notify->SetProc([&](HWND, uint32_t msg, uintptr_t flags, intptr_t device) -> intptr_t {
        if (msg == MM_MCINOTIFY && flags == MCI_NOTIFY_SUCCESSFUL)
            ++notices;
        notifiedId = device;
        noticeThread = std::this_thread::get_id();
        return 0;
    });
    {
        // The string dies at the end of this block, before the slot's name is read, so a slot that
        // only pointed at it would fail.
        std::string temporary = "bgm\\SONG.MID";
        ASSERT_TRUE(PlayMCISoundFile(notify, player, 1, temporary, 0));
    }
    EXPECT_EQ(player.vSlots[0].wDeviceID, 0u) << "closed, and its id cleared";
    EXPECT_EQ(MCIDevicePositionMs(waveId), -1);
    EXPECT_EQ(player.vSlots[1].strDeviceType, "sequencer");
    // The extension is put into lower case and the rest is kept: SONG.MID becomes SONG.mid.
    EXPECT_EQ(player.vSlots[1].strElementName, "bgm\\SONG.mid") << "the slot keeps its own copy";
    // Closing a slot's device leaves its file name in place.
    EXPECT_EQ(player.vSlots[0].strElementName, "wave\\free.wav");
    // Long enough for the song to reach its end, without which no notice would come.
    auto out = Render(2.5);
    EXPECT_GT(Rms(out, 0.1, 0.4), 0.01);
    // The notice is posted, so it arrives only when the queue is dispatched. The count bounds the
    // wait at 1000 passes of about 1 ms, so a lost notice fails the test instead of hanging it.
    for (int i = 0; i < 1000 && notices == 0; ++i) {
        SysSleep(1);
        ui.m_Platform.DispatchPosted();
    }
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(notifiedId, intptr_t(player.vSlots[1].wDeviceID));
    EXPECT_EQ(noticeThread, std::this_thread::get_id()) << "the notice ran on the UI thread";
    notify->Destroy();
}

TEST_F(cSoundPreviewTest, CloseEmptiesTheTable)
{
    // Opening the table succeeds although the second file is absent; that slot is kept with device
    // id 0.
    ASSERT_TRUE(OpenMCISound(player, "waveaudio", {"wave\\free.wav", "wave\\nothing.wav"}));
    EXPECT_EQ(player.vSlots[1].wDeviceID, 0u);
    uint32_t id = player.vSlots[0].wDeviceID;
    CloseMCISound(player);
    EXPECT_EQ(player.nSlots, 0);
    EXPECT_TRUE(player.vSlots.empty());
    EXPECT_EQ(MCIDevicePositionMs(id), -1);
    // TearDown releases the same player again, so ReleaseMCISound has to accept one that is
    // already closed and released.
    ReleaseMCISound(player);
    EXPECT_EQ(player.bEnabled, 0);
}

// A preview of a sound the database names outside the project, absolutely
// or through a link, fails as a missing file does.
TEST_F(cSoundPreviewTest, AFileOutsideTheProjectIsNotThere)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(OpenMCISound(player, "waveaudio", {"wave\\free.wav", "wave\\two.wav"}));
    cOutsideFolder outside;
    // The relative paths here work because the temporary project is the current directory.
    fs::copy_file("wave/two.wav", outside.Root() / "far.wav");
    fs::copy_file("bgm/song.mid", outside.Root() / "far.mid");
    fs::create_symlink(outside.Root() / "far.wav", "wave/link.wav");
    fs::create_symlink(outside.Root() / "far.mid", "bgm/link.mid");
    // Here the link is the folder, not the file, so looking at the last part of a path alone would
    // not notice it.
    fs::create_directory_symlink(outside.Root(), "wave/away");
    struct cCase {
        std::string file;
        bool ok;
    } cases[] = {
        {"wave\\two.wav", true},
        {(outside.Root() / "far.wav").string(), false},
        {(outside.Root() / "far.mid").string(), false},
        {"wave\\link.wav", false},
        {"bgm\\link.mid", false},
        {"wave\\away\\far.wav", false},
        {"wave\\away\\far.mid", false},
    };
    // The first case plays a file inside the project, which shows that the later failures come
    // from where the files lie and not from the setup.
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(PlayMCISoundFile({}, player, 1, c.file, 0), c.ok);
        StopMCISound(player, false);
    }
}

} // namespace
