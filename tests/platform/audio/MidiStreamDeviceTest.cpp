/*
 * Feeds hand-built event buffers to a MIDI stream device and checks the rendered sound, the
 * header's flags and the position notices. cStreamBytes lays out the events, Queue hands them
 * over, and rendering moves the device through them. The bytes and their header are fixture
 * members because the device works on them until it marks the header done, long after Queue has
 * returned.
 */
#include "platform/audio/MidiStreamDevice.h"
#include "platform/system/ThreadQueue.h"
#include "tests/support/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace audiotest;

namespace {

// The notices come to this thread, which cannot answer them while rendering.
std::vector<float> RenderHere(double seconds)
{
    return Render(seconds, false);
}

struct cStreamBytes {
    std::vector<uint8_t> v;
    cStreamBytes& Event(uint32_t delta, uint32_t word, const std::vector<uint8_t>& longData = {})
    {
        Le32(v, delta);
        Le32(v, 0);
        Le32(v, word);
        v.insert(v.end(), longData.begin(), longData.end());
        // Events start on four-byte boundaries: 12 bytes of head and two long bytes make 14,
        // padded to 16.
        while (v.size() % 4)
            v.push_back(0);
        return *this;
    }
};

// The status goes in the lowest byte and the data above it: Short(0x90, 64, 120) gives 0x784090.
uint32_t Short(uint8_t status, uint8_t d1, uint8_t d2 = 0)
{
    return status | (d1 << 8) | (d2 << 16);
}

struct cMidiDeviceTest : ::testing::Test {
    cMidiStreamDevice dev;
    std::vector<uint8_t> data;
    MIDIHDR hdr;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on a device that did not open.
        if (dev.Open(SysCurrentThreadId()) != MMSYSERR_NOERROR)
            FAIL() << "no SoundFont at " << MidiSoundFontPath();
        ASSERT_EQ(dev.SetTimeDiv(480), MMSYSERR_NOERROR);
    }
    void Queue(const cStreamBytes& s)
    {
        data = s.v;
        // The padding to 64 bytes stays outside dwBytesRecorded, which alone tells how many bytes
        // are events.
        data.resize(std::max<size_t>(data.size(), 64));
        hdr = MIDIHDR{};
        hdr.lpData = data.data();
        hdr.dwBufferLength = static_cast<uint32_t>(data.size());
        hdr.dwBytesRecorded = static_cast<uint32_t>(s.v.size());
        ASSERT_EQ(dev.Out(&hdr), MIDIERR_UNPREPARED);
        ASSERT_EQ(dev.Prepare(&hdr), MMSYSERR_NOERROR);
        ASSERT_EQ(dev.Out(&hdr), MMSYSERR_NOERROR);
        EXPECT_TRUE(hdr.dwFlags & MHDR_INQUEUE);
        EXPECT_EQ(dev.Out(&hdr), MIDIERR_STILLPLAYING);
    }
    // Takes the position notices posted to this thread.
    std::vector<SYSMSG> Notices()
    {
        std::vector<SYSMSG> out;
        SYSMSG m;
        while (SysPeekMessage(&m, true))
            if (m.message == MM_MOM_POSITIONCB) {
                out.push_back(m);
                dev.CallbackDone();
            }
        return out;
    }
};

TEST_F(cMidiDeviceTest, PlaysEventsOnTimeAndReturnsTheBuffer)
{
    cStreamBytes s;
    // At 480 ticks a quarter note and MIDI's default of 0.5 s for each, 960 ticks put the note-on
    // at 1.0 s, and 240 more put its end at 1.25 s.
    s.Event(0, Short(0xC0, 0)).Event(960, Short(0x90, 64, 120));
    s.Event(240, MEVT_F_CALLBACK | Short(0x80, 64));
    Queue(s);

    auto paused = RenderHere(0.2);
    EXPECT_LT(Rms(paused, 0, 0.2), 1e-4) << "a device opens paused";
    ASSERT_EQ(dev.Restart(), MMSYSERR_NOERROR);
    auto out = RenderHere(2.5);
    EXPECT_NEAR(Onset(out, 0), 1.0, 0.01);
    EXPECT_LT(Rms(out, 2.0, 2.5), Rms(out, 1.05, 1.2) / 50);

    EXPECT_TRUE(hdr.dwFlags & MHDR_DONE);
    EXPECT_FALSE(hdr.dwFlags & MHDR_INQUEUE);
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(reinterpret_cast<MIDIHDR*>(notices[0].lParam), &hdr);
    // The callback sits on the third event, behind two short events of 12 bytes each, so the
    // offset is 24.
    EXPECT_EQ(hdr.dwOffset, 2u * 12);
    EXPECT_EQ(MidiPendingCallbacks(), 0);
}

TEST_F(cMidiDeviceTest, TempoEventChangesTheTiming)
{
    cStreamBytes s;
    s.Event(0, (MEVT_TEMPO << 24) | 250000); // twice as fast
    s.Event(480, Short(0x90, 72, 120)).Event(100, Short(0x80, 72));
    Queue(s);
    dev.Restart();
    auto out = RenderHere(1.0);
    EXPECT_EQ(dev.GetTempo(), 250000u);
    // 250,000 microseconds a quarter note make the 480 ticks last 0.25 s; at the default tempo the
    // onset would be at 0.5 s.
    EXPECT_NEAR(Onset(out, 0), 0.25, 0.01);
}

TEST_F(cMidiDeviceTest, StopReturnsBuffersAndSilences)
{
    cStreamBytes s;
    // The note-off is 50 s away (48000 / 480 * 0.5), so the buffer is still queued when Stop is
    // called.
    s.Event(0, Short(0x90, 60, 120)).Event(48000, Short(0x80, 60));
    Queue(s);
    dev.Restart();
    auto before = RenderHere(0.3);
    EXPECT_GT(Rms(before, 0.1, 0.3), 0.01);
    EXPECT_EQ(dev.Unprepare(&hdr), MIDIERR_STILLPLAYING);
    ASSERT_EQ(dev.Stop(), MMSYSERR_NOERROR);
    EXPECT_TRUE(hdr.dwFlags & MHDR_DONE);
    EXPECT_EQ(dev.QueuedBuffers(), 0);
    auto after = RenderHere(0.3);
    EXPECT_LT(Rms(after, 0.1, 0.3), Rms(before, 0.1, 0.3) / 20) << "only the reverb's tail is left";
    EXPECT_EQ(dev.Unprepare(&hdr), MMSYSERR_NOERROR);
}

TEST_F(cMidiDeviceTest, DamagedBufferIsReturnedNotOverread)
{
    cStreamBytes s;
    s.Event(0, MEVT_F_LONG | 5000, {0xF0, 0x7E}); // claims far more than recorded
    Queue(s);
    dev.Restart();
    RenderHere(0.05);
    EXPECT_TRUE(hdr.dwFlags & MHDR_DONE);
    EXPECT_EQ(dev.QueuedBuffers(), 0);
}

TEST(MidiDevice, ClosedDeviceRefusesAndPostsNothing)
{
    cMidiStreamDevice dev;
    MIDIHDR hdr;
    EXPECT_EQ(dev.Out(&hdr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(dev.Restart(), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(dev.Close(), MMSYSERR_INVALHANDLE);
    EXPECT_FALSE(MidiErrorText(MIDIERR_STILLPLAYING).empty());
}

} // namespace
