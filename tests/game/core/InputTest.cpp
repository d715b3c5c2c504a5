/*
 * Drives cInput through simulated frames with faked keys and joysticks. Tests set held keys,
 * joystick state or g_KeyConfig, poll, and check the resulting direction bits, direction number
 * and button word. Poll reads the default keys and a joystick, PollConfig reads the configured
 * entries, and bEnabled decides which of the two answers. Later tests cover the steps after a
 * poll: repeat and trigger filtering rewrite the polled words in place, while histories and run
 * logs record them. Key, joystick and configuration state is global, so it is reset around each
 * test.
 */
#include "game/core/Input.h"

#include "platform/sdl/InputDevices.h"
#include "tests/support/TempProject.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Virtual key codes of the arrows. The configuration stores its direction entries in another
// order: left, right, up, down, so 37, 39, 38, 40.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Each test starts with no key held, no joystick and the default keys, and
// leaves them so.
struct cInputTest : ::testing::Test {
    cInput in;
    void SetUp() override
    {
        ClearInputState();
        SetDefaultKeyConfig(g_KeyConfig);
        in.SetRepeat(18, 6);
        in.SetDefaultJoyButtons();
    }
    void TearDown() override
    {
        ClearInputState();
        SetDefaultKeyConfig(g_KeyConfig);
    }
    static void Hold(std::initializer_list<int> vks, bool held = true)
    {
        for (int vk : vks)
            SetVirtualKeyHeld(vk, held);
    }
    // One frame on joystick 0. The 60 is the wait, which a failed joystick read doubles into a
    // rest of 120 frames.
    void Frame() { in.Poll(0, 3, 60); }
};

TEST_F(cInputTest, DefaultKeyConfigImage)
{
    KEYCONFIG c;
    SetDefaultKeyConfig(c);
    std::vector<uint8_t> img = KeyConfigImage(c);
    // Twelve 8-byte entries take 96 bytes; nKeys, nJoysticks and bEnabled follow as 4-byte values,
    // low byte first, which makes 108.
    ASSERT_EQ(img.size(), 108u);
    const int codes[12] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(img[8 * i], 8);
        EXPECT_EQ(img[8 * i + 4], codes[i]);
        EXPECT_EQ(img[8 * i + 5] | img[8 * i + 6] | img[8 * i + 7], 0);
    }
    EXPECT_EQ(img[96], 12);
    EXPECT_EQ(img[100], 1);
    EXPECT_EQ(img[104], 0);
}

TEST_F(cInputTest, ReadKeyConfigFromTheConfiguredPath)
{
    cTempProject project;
    KEYCONFIG c;
    SetDefaultKeyConfig(c);
    EXPECT_EQ(ReadKeyConfig("user_data\\KeyConfig.dat", c), 0); // missing: unchanged
    EXPECT_EQ(c.nKeys, 12);

    KEYCONFIG w;
    SetDefaultKeyConfig(w);
    // The three values changed here differ from the defaults already in c, so the checks below
    // pass only if the file was really read.
    w.Key[4] = {0, 0x0003, 0};
    w.bEnabled = 1;
    w.nJoysticks = 2;
    cTempProject::WriteBytes(project.Root() / "user_data/KeyConfig.dat", KeyConfigImage(w));
    ASSERT_EQ(ReadKeyConfig("user_data\\KeyConfig.dat", c), 1);
    EXPECT_EQ(c.bEnabled, 1);
    EXPECT_EQ(c.nJoysticks, 2);
    EXPECT_EQ(c.Key[4].nDevice, 0);
    EXPECT_EQ(c.Key[4].wCode, 3);
}

TEST_F(cInputTest, DamagedKeyConfigIsClampedOrDefaulted)
{
    KEYCONFIG w;
    SetDefaultKeyConfig(w);
    // nKeys is held to 4..12 and nJoysticks to 0..8: 400 and 99 become 12 and 8, -5 and -1 become
    // 4 and 0. An image even one byte short of 108 is not used in part; it gives the defaults and
    // result 0.
    struct Case {
        const char* name;
        int32_t nKeys, nJoysticks;
        size_t size;
        int32_t wantKeys, wantJoy, wantResult;
    } cases[] = {
        {"in range", 6, 3, 108, 6, 3, 1},
        {"too many", 400, 99, 108, 12, 8, 1},
        {"negative", -5, -1, 108, 4, 0, 1},
        {"short file", 6, 3, 107, 12, 1, 0},
        {"empty file", 6, 3, 0, 12, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w.nKeys = k.nKeys;
        w.nJoysticks = k.nJoysticks;
        w.bEnabled = 1;
        std::vector<uint8_t> img = KeyConfigImage(w);
        // Starts zeroed, so the 12 keys and 1 joystick expected for a short image must have been
        // written by the parser.
        KEYCONFIG c{};
        EXPECT_EQ(ParseKeyConfig(img.data(), k.size, c), k.wantResult);
        EXPECT_EQ(c.nKeys, k.wantKeys);
        EXPECT_EQ(c.nJoysticks, k.wantJoy);
        EXPECT_EQ(c.bEnabled, k.wantResult); // defaults leave it off
    }
}

TEST_F(cInputTest, OppositeKeysWithDefaultsAndWithConfiguration)
{
    // Direction bits are left 1, right 2, up 4, down 8. With the default keys opposite bits both
    // stay set and the number is neutral: left+right gives 3 and 5. With a configuration left
    // beats right and up beats down, so all four keys give 1|4 = 5, which is number 1.
    struct Case {
        const char* name;
        bool bConfig;
        std::initializer_list<int> keys;
        uint16_t wantDir;
        int wantNum;
    } cases[] = {
        {"defaults left+right", false, {kLeft, kRight}, 3, 5},
        {"defaults up+down", false, {kUp, kDown}, 12, 5},
        {"defaults up-left", false, {kUp, kLeft}, 5, 1},
        {"defaults down-right", false, {kDown, kRight}, 10, 9},
        {"config left+right", true, {kLeft, kRight}, 1, 4},
        {"config up+down", true, {kUp, kDown}, 4, 2},
        {"config all four", true, {kLeft, kRight, kUp, kDown}, 5, 1},
        {"config right", true, {kRight}, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInputState();
        g_KeyConfig.bEnabled = c.bConfig ? 1 : 0;
        Hold(c.keys);
        if (c.bConfig) {
            EXPECT_EQ(in.Poll(0, 3, 60), 0); // the configuration takes over
            EXPECT_EQ(in.PollConfig(1, 60), 1);
        } else {
            EXPECT_EQ(in.PollConfig(1, 60), 0);
            EXPECT_EQ(in.Poll(0, 3, 60), 1);
        }
        EXPECT_EQ(in.m_wDir, c.wantDir);
        EXPECT_EQ(in.m_nDirNum, c.wantNum);
    }
}

TEST_F(cInputTest, DefaultButtonsAndJoystickPrecedence)
{
    sJoyState js; // centred, nothing pressed: the keyboard counts
    SetJoystickState(0, &js);
    // The default buttons Z X C V A S D F fill bits 0 to 7, so Z and F give 0x01 | 0x80 = 0x81.
    Hold({'Z', 'F'});
    Frame();
    EXPECT_EQ(in.m_bJoyPresent, 1);
    EXPECT_EQ(in.m_wButton, 0x81);

    // A joystick giving a direction and buttons overrides the keyboard.
    js.dwX = 60000;
    // X 60000 is far enough right and Y 0 is fully up, so the bits are 2|4 = 6 and the number is
    // 3. The held left arrow, Z and F must not be mixed in.
    js.dwY = 0;
    js.dwButtons = 0x4;
    SetJoystickState(0, &js);
    Hold({kLeft});
    Frame();
    EXPECT_EQ(in.m_wDir, kDirRight | kDirUp);
    EXPECT_EQ(in.m_nDirNum, 3);
    EXPECT_EQ(in.m_wButton, 0x4);

    // Centred and no buttons: the keyboard counts again.
    js = sJoyState{};
    SetJoystickState(0, &js);
    Frame();
    EXPECT_EQ(in.m_wDir, kDirLeft);
    EXPECT_EQ(in.m_wButton, 0x81);
}

TEST_F(cInputTest, MissingJoystickIsRetriedAfterTwiceTheWait)
{
    Frame(); // no joystick: fails, rests 120 frames
    EXPECT_EQ(in.m_bJoyPresent, 0);
    EXPECT_EQ(in.m_nJoyRetry, 120);
    sJoyState js;
    js.dwButtons = 2;
    // The joystick appears right after the failed read, which shows that the rest is not cut
    // short: frames 1 to 120 skip it although it is there.
    SetJoystickState(0, &js);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(in.m_wButton, 0) << "joystick read during the rest";
    Frame(); // the 121st frame reads it
    EXPECT_EQ(in.m_bJoyPresent, 1);
    EXPECT_EQ(in.m_wButton, 2);
}

TEST_F(cInputTest, ConfiguredJoystickEntries)
{
    g_KeyConfig.bEnabled = 1;
    g_KeyConfig.nJoysticks = 2;
    // The first four entries are the directions left, right, up and down, so six keys leave
    // entries 4 and 5 as button bits 0 and 1. The first field of an entry is the device: a
    // joystick number, or 8 for the keyboard.
    g_KeyConfig.nKeys = 6; // two buttons
    g_KeyConfig.Key[0] = {1, kJoyAxisLeft, 0};
    g_KeyConfig.Key[2] = {1, 0x10, 0}; // up on a button
    g_KeyConfig.Key[4] = {1, 0x1, 0};
    g_KeyConfig.Key[5] = {1, kJoyAxisRight, 0}; // buttons test the button word only
    g_KeyConfig.Key[6] = {8, 'C', 0};           // past nKeys: ignored
    g_KeyConfig.Key[7] = {8, 300, 0};
    sJoyState js;
    js.dwX = 0;
    // Bit 0x10 satisfies the up entry and bit 0x1 the first button; X at 0 gives left.
    js.dwButtons = 0x11;
    SetJoystickState(1, &js);
    Hold({'C'});
    ASSERT_EQ(in.PollConfig(1, 60), 1);
    EXPECT_EQ(in.m_wDir, kDirLeft | kDirUp);
    EXPECT_EQ(in.m_nDirNum, 1);
    EXPECT_EQ(in.m_wButton, 0x1);

    // Entries 6 and 7 now count as button bits 2 and 3: the held C adds 0x4, while code 300 adds
    // nothing.
    g_KeyConfig.nKeys = 12;
    in.PollConfig(1, 60);
    EXPECT_EQ(in.m_wButton, 0x1 | 0x4) << "a code above 255 reads as not held";

    // A joystick number at or past nJoysticks is never read.
    g_KeyConfig.nJoysticks = 1;
    in.PollConfig(1, 60);
    EXPECT_EQ(in.m_wDir, 0);
}

TEST_F(cInputTest, JoyAxisCodes)
{
    sJoyState s;
    // Both limits are inclusive and lie 10000 from the ends of the range: 10000 is left, 55535 is
    // right. An axis code must match exactly, so 768 (256|512) is no axis even with the stick hard
    // left.
    struct Case {
        uint32_t x, y;
        int code;
        bool want;
    } cases[] = {
        {10000, 32768, 256, true}, {10001, 32768, 256, false}, {55535, 32768, 512, true},
        {55534, 32768, 512, false}, {32768, 0, 1024, true},     {32768, 65535, 2048, true},
        {0, 0, 3, false},           {0, 0, 768, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        s.dwX = c.x;
        s.dwY = c.y;
        EXPECT_EQ(cInput::IsJoyAxis(s, c.code), c.want);
    }
}

TEST_F(cInputTest, GetDirNum)
{
    // Here 3 gives 4 and 12 gives 2, since left and up win. Poll reports 5 for the same bits from
    // the default keys, so its number does not simply follow this table.
    const struct {
        uint16_t dir;
        int num;
    } cases[] = {{0, 5}, {1, 4}, {2, 6}, {3, 4}, {4, 2}, {8, 8}, {12, 2}, {5, 1}, {10, 9}, {9, 7}, {6, 3}};
    for (auto& c : cases) {
        in.m_wDir = c.dir;
        EXPECT_EQ(in.GetDirNum(), c.num) << c.dir;
    }
    in.ClearDir();
    EXPECT_EQ(in.m_wDir, 0);
    EXPECT_EQ(in.m_nDirNum, 5);
}

TEST_F(cInputTest, HeldDownMovesTheCursorOnFrames1_19_25_31)
{
    Hold({kDown});
    std::vector<int> moved;
    for (int f = 1; f <= 40; ++f) {
        Frame();
        // Must follow the poll, which refills m_wDir; the repeat then clears the direction on
        // frames that should not move. With SetRepeat(18, 6), frame 1 passes, then 1+18 = 19, then
        // every sixth frame.
        in.RepeatDir();
        if (in.m_wDir & kDirDown)
            moved.push_back(f);
    }
    EXPECT_EQ(moved, (std::vector<int>{1, 19, 25, 31, 37}));

    // Pressing right meanwhile passes at once and restarts only the
    // horizontal count.
    Hold({kRight});
    // This is frame 41. Down would next pass on 43, so right is the sole bit left.
    Frame();
    in.RepeatDir();
    EXPECT_EQ(in.m_wDir, kDirRight);
}

TEST_F(cInputTest, TriggerButtonsPassOnceUntilReleased)
{
    std::vector<uint16_t> seen;
    auto step = [&](std::initializer_list<int> keys) {
        // Releases the keys of the step before, so each list is the complete set held in that
        // frame.
        ClearInputState();
        Hold(keys);
        Frame();
        in.TriggerButtons(3);
        seen.push_back(in.m_wButton);
    };
    step({'Z'});
    step({'Z'});
    // X is newly pressed here but blocked, because Z is still held. Masked buttons pass again only
    // after a frame with none of them down, which is why X gives 2 in the last step.
    step({'Z', 'X'});
    step({'X', 'C'}); // C is outside the mask and still passes
    step({});
    step({'X'});
    EXPECT_EQ(seen, (std::vector<uint16_t>{1, 0, 0, 4, 0, 2}));
}

TEST_F(cInputTest, HistoryRings)
{
    in.ClearHistory();
    for (int i = 0; i < 10; ++i) {
        in.m_wDir = 1;
        in.UpdateHistory();
    }
    for (int i = 0; i < 5; ++i) {
        in.m_wDir = 0;
        in.UpdateHistory();
    }
    // The second argument counts frames back: 0 to 4 reach the five neutral frames, 5 and beyond
    // the earlier left ones.
    EXPECT_EQ(in.GetHistory(0, 0), 0);
    EXPECT_EQ(in.GetHistory(0, 4), 0);
    EXPECT_EQ(in.GetHistory(0, 5), 1);
    EXPECT_EQ(in.GetHistory(0, 7), 1);

    // More changes than the ring holds: the walk stops after 32 entries.
    for (int i = 0; i < 40; ++i) {
        in.m_wButton = static_cast<uint16_t>(i);
        in.UpdateHistory();
    }
    // Each value lasted one frame, so 31 frames back is 39 - 31 = 8, the oldest of the 32 entries.
    EXPECT_EQ(in.GetHistory(1, 0), 39);
    EXPECT_EQ(in.GetHistory(1, 31), 8);
    EXPECT_EQ(in.GetHistory(1, 1000), 39 - 31) << "further back than the ring holds: its oldest entry";
}

TEST_F(cInputTest, TrimLogsThenOneNeutralFrame)
{
    in.m_wDir = kDirLeft | kDirDown;
    in.m_wButton = 0x3;
    in.UpdateLogs();
    in.TrimLogs();
    for (auto* logs : {&in.m_DirLog, &in.m_ButtonLog})
        for (auto& log : *logs) {
            ASSERT_EQ(log.size(), 32u);
            for (auto& r : log)
                EXPECT_TRUE(r.nState == 0 && r.nFrames == 0);
        }
    in.ClearDir();
    in.ClearButtons();
    in.UpdateLogs();
    // The neutral log matches this frame, so a new run of state 1 starts at the front.
    EXPECT_EQ(in.m_DirLog[0][0].nState, 1);
    EXPECT_EQ(in.m_DirLog[0][0].nFrames, 1);
    EXPECT_EQ(in.m_ButtonLog[0][0].nState, 1);
    EXPECT_EQ(in.m_ButtonLog[0][0].nFrames, 1);
    EXPECT_EQ(in.m_DirLog[1][0].nState, 0);
    EXPECT_EQ(in.m_DirLog[1][0].nFrames, 1) << "state 0 continues the zero run";
}

TEST_F(cInputTest, RunLogsTrackPatternsNewestFirst)
{
    auto frame = [&](uint16_t dir, uint16_t buttons) {
        in.m_wDir = dir;
        in.m_wButton = buttons;
        in.UpdateLogs();
    };
    in.TrimLogs();
    frame(5, 0x10); // up-left
    frame(5, 0x10);
    frame(1, 0);
    // Log order: 0, 1, 2, 4, 8, 5, 9, 6, 10, any.
    EXPECT_EQ(in.m_DirLog[5][0].nState, 0);
    EXPECT_EQ(in.m_DirLog[5][1].nState, 1);
    EXPECT_EQ(in.m_DirLog[5][1].nFrames, 2);
    // Patterns match the whole direction, not single bits: the two frames of 5 contain left but do
    // not count as left.
    EXPECT_EQ(in.m_DirLog[1][0].nState, 1);
    EXPECT_EQ(in.m_DirLog[1][0].nFrames, 1);
    EXPECT_EQ(in.m_DirLog[9][0].nFrames, 3) << "any direction held all along";
    // Button logs start with the no-button pattern, then one per bit, so 0x10 (bit 4) is log 5.
    EXPECT_EQ(in.m_ButtonLog[5][1].nFrames, 2);
    EXPECT_EQ(in.m_ButtonLog[0][0].nState, 1);
    // Directions alternate 0, 1, 0, 1, so each of the 40 frames starts a new run, more than the 32
    // a log keeps.
    for (int i = 0; i < 40; ++i)
        frame(static_cast<uint16_t>(i % 2), 0);
    EXPECT_EQ(in.m_DirLog[1].size(), 32u) << "old runs drop off";
}

} // namespace
