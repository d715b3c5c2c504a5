// Player input: the key configuration and the per-player input record.
//
// cInput is polled once per frame on the game thread, either with the
// default keys and one joystick (Poll) or through g_KeyConfig (PollConfig).
// Besides the current direction and button words it keeps the run-length
// history rings that replays read, the run logs that key conditions read,
// and the menu filters (key repeat, one-shot buttons). Key and joystick
// state come from platform/sdl/InputDevices, written by the UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Direction bits of cInput::m_wDir.
enum : uint16_t { kDirLeft = 1, kDirRight = 2, kDirUp = 4, kDirDown = 8 };

// Key-configuration device number of the keyboard; 0..7 are joysticks.
constexpr int32_t kKeyDeviceKeyboard = 8;
// Joystick axis codes of the four direction entries.
enum : uint16_t { kJoyAxisLeft = 256, kJoyAxisRight = 512, kJoyAxisUp = 1024, kJoyAxisDown = 2048 };

struct KEYENTRY {
    int32_t nDevice;  // 8 keyboard, 0..7 joystick number
    uint16_t wCode;   // virtual key, or joystick button mask / axis code
    uint16_t wReserved;
};

// The file image of user_data\KeyConfig.dat, little-endian, 108 bytes.
struct KEYCONFIG {
    KEYENTRY Key[12]; // 0 left, 1 right, 2 up, 3 down, 4..11 buttons 1..8
    int32_t nKeys;      // 4..12 after reading
    int32_t nJoysticks; // 0..8 after reading
    int32_t bEnabled;
};
static_assert(sizeof(KEYCONFIG) == 108, "KeyConfig.dat is the record's image");

constexpr size_t kKeyConfigBytes = 108;

extern KEYCONFIG g_KeyConfig;

void SetDefaultKeyConfig(KEYCONFIG& config);
// 1 when the file could be opened and held a whole configuration; 0 when it
// cannot be opened (config unchanged) or is shorter than 108 bytes (config
// set to the defaults). nKeys and nJoysticks are clamped into range.
int ReadKeyConfig(const std::string& path, KEYCONFIG& config);
// The same from a file image in memory (what ReadKeyConfig reads).
int ParseKeyConfig(const uint8_t* data, size_t size, KEYCONFIG& config);
// The 108-byte file image of a configuration.
std::vector<uint8_t> KeyConfigImage(const KEYCONFIG& config);

struct sJoyState;

class cInput {
public:
    struct sHistory {
        uint16_t wValue = 0;
        int32_t nFrames = 0;
    };
    struct sRun {
        int32_t nState = 0; // 0 or 1
        int32_t nFrames = 0;
    };
    using RunLog = std::vector<sRun>; // 32 runs, newest first

    static constexpr int kRingSize = 32;
    static constexpr int kLogRuns = 32;
    static constexpr int kDirLogs = 10;
    static constexpr int kButtonLogs = 9;
    // The direction words the direction logs track, in log order; the last
    // log tracks any direction bit.
    static constexpr uint16_t kDirLogValue[kDirLogs - 1] = {0, 1, 2, 4, 8, 5, 9, 6, 10};

    cInput();

    void SetDefaultJoyButtons();
    // sources: bit 1 joystick, bit 2 keyboard. wait: frames base of the
    // joystick retry (a failed read waits 2 x wait frames). 0 when the key
    // configuration is enabled (nothing read), else 1.
    int Poll(int joystick, int sources, int wait);
    // 0 when the key configuration is not enabled, else 1.
    int PollConfig(int players, int wait);
    static bool IsJoyAxis(const sJoyState& state, int code);

    int GetDirNum() const;
    void ClearDir();
    void ClearButtons();

    void ClearHistory();
    void UpdateHistory();
    // The direction (which 0) or button (which 1) word n frames ago.
    uint16_t GetHistory(int which, int n) const;

    void TrimLogs();
    void UpdateLogs();

    void SetRepeat(int delay, int interval);
    // Menu cursor repeat: clears the direction bits that must not count this
    // frame. Call once per frame after polling.
    void RepeatDir();
    // One-shot buttons of mask (0: all eight). Call once per frame.
    void TriggerButtons(uint16_t mask);

    uint16_t m_wDir = 0;
    uint16_t m_wButton = 0;
    uint16_t m_wPrevDir = 0;
    sHistory m_DirRing[kRingSize];
    sHistory m_ButtonRing[kRingSize];
    int32_t m_nDirRingPos = 0;
    int32_t m_nButtonRingPos = 0;
    std::vector<RunLog> m_DirLog;
    std::vector<RunLog> m_ButtonLog;
    int32_t m_nDirNum = 5;
    int32_t m_nRepeatH = 0;
    int32_t m_nRepeatV = 0;
    int32_t m_nRepeatDelay = 18;
    int32_t m_nRepeatInterval = 6;
    int32_t m_bTriggerLatch = 0;
    uint16_t m_wJoyMask[8] = {};
    int32_t m_bJoyPresent = 0;
    int32_t m_nJoyRetry = 0;

private:
    bool JoystickDue();
    void JoystickResult(bool bAnyRead, int wait);
    static void PushRun(RunLog& log, int32_t state);
    static void AddHistory(sHistory* ring, int32_t& pos, uint16_t value);
};

// The input records of the players; element 0 is player 1, the only one polled.
extern std::vector<cInput> g_vInput;
