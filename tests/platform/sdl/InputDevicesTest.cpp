/*
 * Feeds SDL events into the input module and checks the held keys and joystick readings that come
 * back. Keyboard tests build SDL_Event values and hand them straight to InputHandleEvent, while
 * the plugged-in joystick test attaches a virtual SDL device and lets the real event queue report
 * it. The input state outlives a single test, so the fixture clears it both before and after. For
 * taps, the result depends on where InputBeginFrame falls between a press, its release and the
 * read.
 */
#include "platform/sdl/InputDevices.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct cInputDevicesTest : ::testing::Test {
    void SetUp() override
    {
        ClearInputState();
        // SDL has to be up before the devices are initialised; TearDown goes the other way and
        // shuts the devices down before SDL_Quit.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(InputDevicesInit()) << SDL_GetError();
    }
    void TearDown() override
    {
        InputDevicesShutdown();
        ClearInputState();
        SDL_Quit();
    }
    // What the UI thread's pump does every frame.
    static void Pump()
    {
        // Values set on a virtual joystick take effect only at the next SDL_JoystickUpdate, so it
        // runs before the queue is drained.
        SDL_JoystickUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            InputHandleEvent(ev);
    }
    // Bypasses the SDL queue, so the key state changes before this returns. Passing false for
    // bForGame stands for a key that went to a dialog.
    static void Key(SDL_Scancode sc, bool down, bool bForGame = true)
    {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.scancode = sc;
        InputHandleEvent(ev, bForGame);
    }
};

TEST_F(cInputDevicesTest, VirtualKeysTranslateToScancodes)
{
    // Letters and digits use their character codes, the rest are Windows virtual-key codes. Shift
    // without a side (0x10) must translate to the left key, while 0xA1 names the right one.
    struct Case {
        int vk;
        SDL_Scancode sc;
    } cases[] = {
        {'Z', SDL_SCANCODE_Z},        {'0', SDL_SCANCODE_0},          {'9', SDL_SCANCODE_9},
        {0x25, SDL_SCANCODE_LEFT},    {0x28, SDL_SCANCODE_DOWN},      {0x70, SDL_SCANCODE_F1},
        {0x7B, SDL_SCANCODE_F12},     {0x60, SDL_SCANCODE_KP_0},      {0x69, SDL_SCANCODE_KP_9},
        {0x20, SDL_SCANCODE_SPACE},   {0x1B, SDL_SCANCODE_ESCAPE},    {0x0D, SDL_SCANCODE_RETURN},
        {0x10, SDL_SCANCODE_LSHIFT},  {0xA1, SDL_SCANCODE_RSHIFT},    {0x1C, SDL_SCANCODE_INTERNATIONAL4},
        {0x1D, SDL_SCANCODE_INTERNATIONAL5}, {0xDC, SDL_SCANCODE_INTERNATIONAL3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(VirtualKeyToScancode(c.vk), c.sc);
        // Each row is read up, down and up again. No InputBeginFrame runs in this loop, so the tap
        // is not carried into a frame and the last read is false.
        EXPECT_FALSE(VirtualKeyHeld(c.vk));
        Key(c.sc, true);
        EXPECT_TRUE(VirtualKeyHeld(c.vk));
        Key(c.sc, false);
        EXPECT_FALSE(VirtualKeyHeld(c.vk));
    }
    // The first codes on either side of 0 to 255 must read as not held.
    EXPECT_FALSE(VirtualKeyHeld(-1));
    EXPECT_FALSE(VirtualKeyHeld(256));
    EXPECT_EQ(VirtualKeyToScancode(0x07), 0); // unassigned
}

TEST_F(cInputDevicesTest, GenericModifierHoldsForEitherSide)
{
    Key(SDL_SCANCODE_RCTRL, true);
    EXPECT_TRUE(VirtualKeyHeld(0x11));
    EXPECT_TRUE(VirtualKeyHeld(0xA3));
    EXPECT_FALSE(VirtualKeyHeld(0xA2));
}

// A press and its release between two frames, as a quick tap on a busy
// machine gives them, count as held for the one frame that begins next; a key
// held on stays held, a tap in a dialog and a scripted hold count only while
// they are down.
TEST_F(cInputDevicesTest, ATapBetweenTwoFramesIsHeldForTheNextFrame)
{
    InputBeginFrame();
    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    EXPECT_FALSE(VirtualKeyHeld('Z')) << "a tap while a frame runs is for the next one";
    InputBeginFrame();
    EXPECT_TRUE(VirtualKeyHeld('Z')) << "the next frame sees the tap";
    EXPECT_TRUE(VirtualKeyHeld('Z')) << "every read of that frame sees it";
    EXPECT_FALSE(VirtualKeyHeld('X'));
    // The second frame start after the tap is what ends it; reads in between do not use it up.
    InputBeginFrame();
    EXPECT_FALSE(VirtualKeyHeld('Z')) << "a tap counts for one frame";

    Key(SDL_SCANCODE_X, true);
    for (int i = 0; i < 3; ++i) {
        InputBeginFrame();
        EXPECT_TRUE(VirtualKeyHeld('X')) << "held on, frame " << i;
    }
    // Frames have already seen this press, so the release shows at once instead of being kept for
    // a next frame.
    Key(SDL_SCANCODE_X, false);
    EXPECT_FALSE(VirtualKeyHeld('X')) << "a key held over frames is up once released";

    Key(SDL_SCANCODE_RETURN, true, false);
    Key(SDL_SCANCODE_RETURN, false, false);
    InputBeginFrame();
    EXPECT_FALSE(VirtualKeyHeld(0x0D)) << "a key tapped in a dialog";
    SetVirtualKeyHeld('C', true);
    SetVirtualKeyHeld('C', false);
    InputBeginFrame();
    EXPECT_FALSE(VirtualKeyHeld('C')) << "a scripted press and release";

    Key(SDL_SCANCODE_Z, true);
    Key(SDL_SCANCODE_Z, false);
    // The tap is still waiting for its frame when the focus event arrives, so the frame begun
    // afterwards must not find it.
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    InputHandleEvent(ev);
    InputBeginFrame();
    EXPECT_FALSE(VirtualKeyHeld('Z')) << "losing the focus drops a tap not yet seen";
}

TEST_F(cInputDevicesTest, LosingFocusReleasesHeldKeys)
{
    Key(SDL_SCANCODE_X, true);
    // No key-up is ever sent for X: once another window has the focus the release would not come
    // here, so the focus event alone must free the key.
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    InputHandleEvent(ev);
    EXPECT_FALSE(VirtualKeyHeld('X'));
}

TEST_F(cInputDevicesTest, JoystickPluggedInWhileRunningIsPickedUpAndRead)
{
    sJoyState js;
    EXPECT_FALSE(ReadJoystick(0, js));
    // Two axes, four buttons and no hats. The module learns of the device only when Pump delivers
    // the event for it.
    int dev = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(dev, 0) << SDL_GetError();
    Pump();
    ASSERT_TRUE(ReadJoystick(0, js));
    EXPECT_EQ(js.dwButtons, 0u);

    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the module opened the device itself.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(dev));
    ASSERT_NE(joy, nullptr);
    // The signed SDL range is shifted to start at zero: -32768 becomes 0 and 32767 becomes 65535.
    // Button 2 sets bit 2 of the mask, which is 4.
    SDL_JoystickSetVirtualAxis(joy, 0, -32768);
    SDL_JoystickSetVirtualAxis(joy, 1, 32767);
    SDL_JoystickSetVirtualButton(joy, 2, SDL_PRESSED);
    Pump();
    ASSERT_TRUE(ReadJoystick(0, js));
    EXPECT_EQ(js.dwX, 0u);
    EXPECT_EQ(js.dwY, 65535u);
    EXPECT_EQ(js.dwButtons, 4u);

    SDL_JoystickDetachVirtual(dev);
    Pump();
    EXPECT_FALSE(ReadJoystick(0, js));
}

TEST_F(cInputDevicesTest, ScriptedJoystickSlots)
{
    sJoyState in;
    in.dwX = 100;
    // Lowest and highest bit together show that the full 32-bit button mask comes through.
    in.dwButtons = 0x80000001u;
    SetJoystickState(3, &in);
    sJoyState out;
    ASSERT_TRUE(ReadJoystick(3, out));
    EXPECT_EQ(out.dwX, 100u);
    EXPECT_EQ(out.dwButtons, 0x80000001u);
    EXPECT_FALSE(ReadJoystick(8, out));
    // A null state empties the slot again, so reading it fails as for a joystick that is not
    // there.
    SetJoystickState(3, nullptr);
    EXPECT_FALSE(ReadJoystick(3, out));
}

} // namespace
