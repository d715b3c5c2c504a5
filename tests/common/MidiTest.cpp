/*
 * Checks how cMidi turns a standard MIDI file into a format-0 image with one merged track. Songs
 * are put together as bytes, written into a temporary project and loaded by name; Image returns
 * the result and ImageEvents takes it apart again into events with absolute times. Comparing those
 * events shows merging, running status and clamping. Files that are refused leave no image and a
 * line in the report log, whereas damage inside a track only shortens that track.
 */
#include "common/Midi.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

// nTime is absolute, the sum of the deltas up to the event, so events that came from different
// tracks can be compared directly.
struct cImageEvent {
    uint32_t nTime;
    std::vector<uint8_t> vBytes; // status and data
    bool operator==(const cImageEvent& o) const { return nTime == o.nTime && vBytes == o.vBytes; }
};

// The events of a format-0 image, checking its layout on the way.
std::vector<cImageEvent> ImageEvents(const std::vector<uint8_t>& img)
{
    // 22 bytes are the 14-byte file header plus the 8-byte head of the track chunk, after which
    // the events begin. A shorter image is returned as no events, as the reads below would leave
    // the buffer.
    std::vector<cImageEvent> out;
    EXPECT_GE(img.size(), 22u);
    if (img.size() < 22)
        return out;
    EXPECT_EQ(std::string(img.begin(), img.begin() + 4), "MThd");
    EXPECT_EQ(img[9], 0) << "format 0";
    EXPECT_EQ(img[11], 1) << "one track";
    uint32_t len = (img[18] << 24) | (img[19] << 16) | (img[20] << 8) | img[21];
    EXPECT_EQ(len, img.size() - 22);
    size_t p = 22;
    uint32_t time = 0;
    while (p < img.size()) {
        uint32_t d;
        int n = cMidi::DecodeVarLen(img.data() + p, img.size() - p, d);
        EXPECT_GT(n, 0);
        // The decoder answers 0 for a bad number; without the break p would not get past it.
        if (n == 0)
            break;
        p += n;
        time += d;
        uint8_t st = img[p];
        EXPECT_TRUE(st & 0x80) << "every event carries its status";
        // Channel messages take three bytes, program change and channel pressure two. Sysex and
        // meta events carry their own length: for FF 51 03 06 1A 80 the length sits at offset 2,
        // takes one byte and says 3, so len is 2 + 1 + 3 = 6.
        size_t len = 3;
        if (st >= 0xC0 && st <= 0xDF)
            len = 2;
        else if (st == 0xF0 || st == 0xF7 || st == 0xFF) {
            size_t at = p + (st == 0xFF ? 2 : 1);
            uint32_t l;
            int m = cMidi::DecodeVarLen(img.data() + at, img.size() - at, l);
            len = (at - p) + m + l;
        }
        out.push_back({time, std::vector<uint8_t>(img.begin() + p, img.begin() + p + len)});
        p += len;
    }
    return out;
}

std::vector<uint8_t> Image(const std::vector<uint8_t>& smf)
{
    // The project must exist before cMidi opens the file in it. The image is returned by value and
    // so outlives both.
    cTempProject p;
    cTempProject::WriteBytes(p.Root() / "bgm" / "song.mid", smf);
    cMidi m("bgm\\song.mid");
    return m.Image();
}

TEST(Midi, FormatOneTracksMergeInTimeThenTrackOrder)
{
    cTrackBytes t0, t1, t2;
    t0.Tempo(0, 400000).Ev(0, {0x90, 60, 100}).Ev(10, {0x80, 60, 0}).End();
    t1.Ev(5, {0xC1, 7}).Ev(5, {0x91, 50, 90}).End(20);
    t2.Ev(0, {0x92, 62, 80}).Ev(10, {0x82, 62, 0}).End();
    std::vector<uint8_t> img = Image(Smf(1, 96, {t0, t1, t2}));
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(img[12], 0);
    EXPECT_EQ(img[13], 96) << "division kept";
    // At tick 10 three tracks have an event, and they come out in track order. The tracks' own
    // ends at ticks 10, 30 and 10 shrink to a single one at 30. The tempo bytes 06 1A 80 are
    // 400000.
    std::vector<cImageEvent> expect = {
        {0, {0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80}},
        {0, {0x90, 60, 100}},
        {0, {0x92, 62, 80}},
        {5, {0xC1, 7}},
        {10, {0x80, 60, 0}},
        {10, {0x91, 50, 90}},
        {10, {0x82, 62, 0}},
        {30, {0xFF, 0x2F, 0x00}}, // at the longest track's end
    };
    EXPECT_EQ(ImageEvents(img), expect);
}

TEST(Midi, RunningStatusSurvivesMetaAndSysexAndIsWrittenOut)
{
    cTrackBytes t;
    // The events {62, 100} and {64, 0} have no status byte and must take 0x90 from the first note,
    // one across a text event and the other across a sysex.
    t.Ev(0, {0x90, 60, 100}).Text(0, "a").Ev(0, {62, 100});
    t.Ev(0, {0xF0, 0x02, 0x7E, 0xF7}).Ev(4, {64, 0}).End();
    std::vector<cImageEvent> ev = ImageEvents(Image(Smf(0, 480, {t})));
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[2].vBytes, (std::vector<uint8_t>{0x90, 62, 100}));
    EXPECT_EQ(ev[3].vBytes, (std::vector<uint8_t>{0xF0, 0x02, 0x7E, 0xF7}));
    EXPECT_EQ(ev[4], (cImageEvent{4, {0x90, 64, 0}}));
}

TEST(Midi, ChunksAreWalkedByTheirLengths)
{
    // A foreign chunk before the tracks, and a first track without its
    // end-of-track event: the second track is still found at its chunk.
    cTrackBytes a, b;
    a.Ev(0, {0x90, 60, 100}).Ev(10, {0x80, 60, 0});
    b.Ev(3, {0x91, 70, 100}).End(2);
    // Format 1, two tracks, division 96. Only the two MTrk chunks count towards the tracks; the
    // foreign one is stepped over by its length.
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
    Chunk(smf, "XFIH", {1, 2, 3, 4, 5});
    Chunk(smf, "MTrk", a.b);
    Chunk(smf, "MTrk", b.b);
    std::vector<cImageEvent> ev = ImageEvents(Image(smf));
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1], (cImageEvent{3, {0x91, 70, 100}}));
    EXPECT_EQ(ev[2], (cImageEvent{10, {0x80, 60, 0}}));
    // Track b ends at tick 5 and track a has no end event, so the end falls on the last event of
    // a, at tick 10.
    EXPECT_EQ(ev[3].nTime, 10u);
}

TEST(Midi, RefusedFilesGiveTheirMessage)
{
    cTrackBytes t;
    t.Ev(0, {0x90, 60, 100}).End(10);
    std::vector<uint8_t> good = Smf(0, 96, {t});
    // Each call changes one byte in a fresh copy of a valid file, so a case fails for one reason.
    // Bytes 7, 9 and 13 are the low bytes of header length, format and division, and byte 14 is
    // the first letter of the track chunk's name. As 96 fits in one byte, clearing byte 13 makes
    // the whole division 0.
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    // The track's length field still counts the three bytes cut off here, so the chunk reaches
    // past the end of the file.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> noTracks(good.begin(), good.begin() + 14);
    struct cCase {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"not MThd", with(0, 'X'), "標準MIDIでない(4)"},
        {"header length 7", with(7, 7), "標準MIDIでない(6)"},
        {"format 2", with(9, 2), "対応フォーマットが2でない"},
        {"format 3", with(9, 3), "対応フォーマットが0または1でない"},
        {"division 0", with(13, 0), "時間単位(division)が0です"},
        {"track longer than the file", truncated, "ファイルが途中で切れています"},
        {"header only, one track promised", noTracks, "ファイルが途中で切れています"},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10), "ファイルが途中で切れています"},
        {"no track chunk", with(14, 'X'), "標準MIDIでない(4)"},
        {"tiny", {'M', 'T'}, "標準MIDIでない(4)"},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTempProject p;
        cTempProject::WriteBytes(p.Root() / "bgm" / "bad.mid", c.bytes);
        cMidi m("bgm\\bad.mid");
        EXPECT_FALSE(m.HasImage());
        EXPECT_NE(p.ReadLog().find(std::string("Midi bgm\\bad.mid Init ") + c.message), std::string::npos)
            << p.ReadLog();
    }
}

TEST(Midi, DamagedTracksEndWhereTheDamageStarts)
{
    struct cCase {
        const char* name;
        std::vector<uint8_t> track;
        // An end-of-track is always written, so a track broken in its very first event still gives
        // 1. In the five-byte delta case the first note survives and the end is added, giving 2.
        size_t events; // kept, end-of-track included
    } cases[] = {
        {"five-byte delta", {0x00, 0x90, 60, 100, 0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0}, 2},
        {"data byte without a status", {0x00, 60, 100, 0x00, 0xFF, 0x2F, 0x00}, 1},
        {"meta longer than the chunk", {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x7F, 'a'}, 2},
        {"sysex longer than the chunk", {0x00, 0xF0, 0x81, 0x00, 0x01}, 1},
        {"event cut short", {0x00, 0x90, 60}, 1},
        {"end-of-track with a length", {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0x03, 1, 2, 3, 0x00, 0x90, 62, 100}, 2},
        {"meta status as the chunk's last byte", {0x00, 0x90, 60, 100, 0x00, 0xFF}, 2},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTrackBytes t;
        // Raw bytes replace what the helper methods would build, since those are for well-formed
        // events.
        t.b = c.track;
        std::vector<uint8_t> img = Image(Smf(0, 96, {t}));
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(ImageEvents(img).size(), c.events);
    }
}

TEST(Midi, HugeDeltasAreClampedSoEveryDeltaEncodes)
{
    cTrackBytes t;
    // 0x0FFFFFFF is the largest number four bytes can hold, so the running sum soon passes the
    // limit. Once a time is clamped, the events after it share it and their deltas become 0.
    t.Ev(0x0FFFFFFF, {0x90, 60, 100}).Ev(0x0FFFFFFF, {0x80, 60, 0}).End(0x0FFFFFFF);
    std::vector<cImageEvent> ev = ImageEvents(Image(Smf(0, 96, {t})));
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].nTime, kMidiMaxTime);
    EXPECT_EQ(ev[2].nTime, kMidiMaxTime);
}

TEST(Midi, VariableLengthNumbers)
{
    struct cCase {
        uint32_t value;
        // Each byte carries seven bits, so the cases sit on both sides of every step, such as
        // 0x3FFF with two bytes and 0x4000 with three. 0x10000000 needs a 29th bit, and the
        // encoder answers 0.
        int bytes;
    } cases[] = {{0, 1}, {0x7F, 1}, {0x80, 2}, {0x3FFF, 2}, {0x4000, 3}, {0x1FFFFF, 3},
                 {0x200000, 4}, {0x0FFFFFFF, 4}, {0x10000000, 0}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t buf[4] = {};
        ASSERT_EQ(cMidi::EncodeVarLen(buf, c.value), c.bytes);
        if (c.bytes) {
            uint32_t back;
            EXPECT_EQ(cMidi::DecodeVarLen(buf, 4, back), c.bytes);
            EXPECT_EQ(back, c.value);
            // For one-byte values this passes a length of 0, so empty input is covered as well.
            EXPECT_EQ(cMidi::DecodeVarLen(buf, c.bytes - 1, back), 0) << "input ends first";
        }
    }
    // The fifth byte would end the number, but four is the most the decoder reads.
    const uint8_t tooLong[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    uint32_t v;
    EXPECT_EQ(cMidi::DecodeVarLen(tooLong, sizeof(tooLong), v), 0);
}

TEST(Midi, FileIsFoundCaseInsensitively)
{
    cTempProject p;
    cTempProject::WriteBytes(p.Root() / "bgm" / "title.mid", TwoNoteSong());
    cMidi found("BGM\\Title.MID");
    EXPECT_TRUE(found.HasImage());
    cMidi missing("bgm\\none.mid");
    EXPECT_FALSE(missing.HasImage());
    EXPECT_NE(p.ReadLog().find("Midi bgm\\none.mid Create ファイルが開けません"), std::string::npos);
}

} // namespace
