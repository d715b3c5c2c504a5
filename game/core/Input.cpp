/*
 * Turns joystick and keyboard state into a direction word, a direction number and a button word,
 * and records their past. g_KeyConfig.bEnabled selects the poll: Poll works while it is 0,
 * PollConfig otherwise, and the other returns 0 without changing anything. History, logs, repeat
 * and trigger all work on the words the last poll left. RepeatDir and TriggerButtons edit those
 * words in place, so calling them before or after UpdateHistory and UpdateLogs decides whether
 * filtered or raw input is recorded.
 */
#include "game/core/Input.h"

#include "common/Log.h"
#include "platform/sdl/InputDevices.h"
#include "platform/system/HostPath.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

KEYCONFIG g_KeyConfig = [] {
    KEYCONFIG c{};
    SetDefaultKeyConfig(c);
    return c;
}();

namespace {

// Virtual keys of the default bindings.
constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
// The order is that of KEYCONFIG::Key: four directions, then eight buttons, which Poll reads from
// index 4.
constexpr int kDefaultKeys[12] = {kVkLeft, kVkRight, kVkUp, kVkDown, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};

uint32_t GetLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The direction number of a direction word; left wins over right and up
// over down, as on the joystick.
int DirNumOf(uint16_t dir)
{
    // The numbers form three rows with up on top: left and up give 4 - 3 = 1, right and down 6 + 3
    // = 9.
    int n = (dir & kDirLeft) ? 4 : (dir & kDirRight) ? 6 : 5;
    if (dir & kDirUp)
        n -= 3;
    else if (dir & kDirDown)
        n += 3;
    return n;
}

} // namespace

void SetDefaultKeyConfig(KEYCONFIG& config)
{
    config = KEYCONFIG{};
    for (int i = 0; i < 12; ++i)
        config.Key[i] = {kKeyDeviceKeyboard, static_cast<uint16_t>(kDefaultKeys[i]), 0};
    config.nKeys = 12;
    config.nJoysticks = 1;
    config.bEnabled = 0;
}

int ParseKeyConfig(const uint8_t* data, size_t size, KEYCONFIG& config)
{
    // Short data still leaves a usable configuration behind, so a caller may ignore the 0.
    if (size < kKeyConfigBytes) {
        SetDefaultKeyConfig(config);
        return 0;
    }
    // An entry takes 8 bytes: device in 4, code in 2, reserved in 2. Twelve of them fill bytes 0
    // to 95, and the three counts follow.
    for (int i = 0; i < 12; ++i) {
        const uint8_t* e = data + 8 * i;
        config.Key[i].nDevice = static_cast<int32_t>(GetLE32(e));
        config.Key[i].wCode = static_cast<uint16_t>(e[4] | e[5] << 8);
        config.Key[i].wReserved = static_cast<uint16_t>(e[6] | e[7] << 8);
    }
    // At least 4 because the directions take the first four entries, at most 12 because Key holds
    // no more.
    config.nKeys = std::clamp(static_cast<int32_t>(GetLE32(data + 96)), 4, 12);
    config.nJoysticks = std::clamp(static_cast<int32_t>(GetLE32(data + 100)), 0, kMaxJoysticks);
    config.bEnabled = static_cast<int32_t>(GetLE32(data + 104));
    return 1;
}

std::vector<uint8_t> KeyConfigImage(const KEYCONFIG& config)
{
    std::vector<uint8_t> out(kKeyConfigBytes, 0);
    for (int i = 0; i < 12; ++i) {
        uint8_t* e = out.data() + 8 * i;
        PutLE32(e, static_cast<uint32_t>(config.Key[i].nDevice));
        e[4] = static_cast<uint8_t>(config.Key[i].wCode);
        e[5] = static_cast<uint8_t>(config.Key[i].wCode >> 8);
        e[6] = static_cast<uint8_t>(config.Key[i].wReserved);
        e[7] = static_cast<uint8_t>(config.Key[i].wReserved >> 8);
    }
    PutLE32(out.data() + 96, static_cast<uint32_t>(config.nKeys));
    PutLE32(out.data() + 100, static_cast<uint32_t>(config.nJoysticks));
    PutLE32(out.data() + 104, static_cast<uint32_t>(config.bEnabled));
    return out;
}

// A file that cannot be opened leaves config untouched, whereas one that is too short replaces it
// with the defaults; both return 0.
int ReadKeyConfig(const std::string& path, KEYCONFIG& config)
{
    auto host = ToHostPath(path);
    if (!host)
        return 0;
    FILE* fp = std::fopen(host->c_str(), "rb");
    if (!fp)
        return 0;
    uint8_t buf[kKeyConfigBytes];
    size_t got = std::fread(buf, 1, sizeof buf, fp);
    std::fclose(fp);
    int r = ParseKeyConfig(buf, got, config);
    if (!r)
        ReportLog("%s: %zu bytes, shorter than a key configuration; default keys used", path.c_str(), got);
    return r;
}

// --- cInput -------------------------------------------------------------------

cInput::cInput()
    : m_DirLog(kDirLogs, RunLog(kLogRuns)), m_ButtonLog(kButtonLogs, RunLog(kLogRuns))
{
}

void cInput::SetDefaultJoyButtons()
{
    for (int i = 0; i < 8; ++i)
        m_wJoyMask[i] = static_cast<uint16_t>(1u << i);
}

// The joystick retry: after a failed read the joysticks rest for 2 x wait
// frames while the keyboard keeps working.
bool cInput::JoystickDue()
{
    if (!m_bJoyPresent && m_nJoyRetry > 0) {
        --m_nJoyRetry;
        return false;
    }
    return true;
}

void cInput::JoystickResult(bool bAnyRead, int wait)
{
    m_bJoyPresent = bAnyRead ? 1 : 0;
    // With wait 3 the next six polls skip the joysticks and the seventh tries again; 0 or less
    // retries on every poll.
    if (!bAnyRead)
        m_nJoyRetry = 2 * std::max(wait, 0);
}

int cInput::Poll(int joystick, int sources, int wait)
{
    if (g_KeyConfig.bEnabled)
        return 0;
    bool bJoyDir = false, bJoyButtons = false;
    if (JoystickDue()) {
        sJoyState js;
        bool ok = ReadJoystick(joystick, js);
        JoystickResult(ok, wait);
        // Bit 1 of sources admits the joystick and bit 2 the keyboard. The joystick is read even
        // without its bit, which keeps the retry state current.
        if (ok && (sources & 1)) {
            m_nDirNum = 5;
            m_wDir = 0;
            // Values between the two limits count as centred, so a stick slightly off its middle
            // gives no direction.
            if (js.dwX <= 10000) {
                m_wDir = kDirLeft;
                m_nDirNum = 4;
            } else if (js.dwX >= 55535) {
                m_wDir = kDirRight;
                m_nDirNum = 6;
            }
            if (js.dwY <= 10000) {
                m_wDir |= kDirUp;
                m_nDirNum -= 3;
            } else if (js.dwY >= 55535) {
                m_wDir |= kDirDown;
                m_nDirNum += 3;
            }
            m_wButton = 0;
            for (int i = 0; i < 8; ++i)
                if (m_wJoyMask[i] & js.dwButtons)
                    m_wButton |= static_cast<uint16_t>(1u << i);
            // Directions and buttons are decided separately: a tilted stick shuts out the arrow
            // keys, yet the keyboard's buttons still count while no joystick button is down.
            bJoyDir = m_nDirNum != 5;
            bJoyButtons = m_wButton != 0;
        }
    }
    if (!(sources & 2))
        return 1;
    if (!bJoyDir) {
        // Both keys of a pair may be held: left + right gives word 3, number 5.
        m_nDirNum = 5;
        m_wDir = 0;
        if (VirtualKeyHeld(kVkLeft)) {
            m_wDir |= kDirLeft;
            m_nDirNum -= 1;
        }
        if (VirtualKeyHeld(kVkRight)) {
            m_wDir |= kDirRight;
            m_nDirNum += 1;
        }
        if (VirtualKeyHeld(kVkUp)) {
            m_wDir |= kDirUp;
            m_nDirNum -= 3;
        }
        if (VirtualKeyHeld(kVkDown)) {
            m_wDir |= kDirDown;
            m_nDirNum += 3;
        }
    }
    if (bJoyButtons)
        return 1;
    m_wButton = 0;
    for (int i = 0; i < 8; ++i)
        if (VirtualKeyHeld(kDefaultKeys[4 + i]))
            m_wButton |= static_cast<uint16_t>(1u << i);
    return 1;
}

int cInput::PollConfig(int players, int wait)
{
    const KEYCONFIG& kc = g_KeyConfig;
    if (!kc.bEnabled)
        return 0;
    // Clamped here too, since g_KeyConfig is a global that can be set without ParseKeyConfig, and
    // these counts bound the arrays below.
    const int nJoy = std::clamp(kc.nJoysticks, 0, kMaxJoysticks);
    const int nKeys = std::clamp(kc.nKeys, 4, 12);
    sJoyState js[kMaxJoysticks];
    bool ok[kMaxJoysticks] = {};
    if (nJoy > 0 && JoystickDue()) {
        bool any = false;
        // Every joystick is read, with no short cut after the first success. One that answers is
        // enough to avoid the rest period.
        for (int j = 0; j < nJoy; ++j)
            any |= ok[j] = ReadJoystick(j, js[j]);
        JoystickResult(any, wait);
    }
    if (players < 1)
        return 1;
    // An entry naming a joystick outside the configured count, or one whose read failed, counts as
    // released. A joystick button code is a mask, so any of its bits is enough.
    auto held = [&](const KEYENTRY& e, bool bAxis) {
        if (e.nDevice == kKeyDeviceKeyboard)
            return e.wCode <= 255 && VirtualKeyHeld(e.wCode);
        if (e.nDevice < 0 || e.nDevice >= nJoy || !ok[e.nDevice])
            return false;
        const sJoyState& s = js[e.nDevice];
        return (bAxis && IsJoyAxis(s, e.wCode)) || (e.wCode & s.dwButtons) != 0;
    };
    m_nDirNum = 5;
    m_wDir = 0;
    m_wButton = 0;
    // Opposite directions exclude each other here, unlike the arrow keys in Poll: left and right
    // together give 4, not 5.
    if (held(kc.Key[0], true)) {
        m_wDir |= kDirLeft;
        m_nDirNum -= 1;
    } else if (held(kc.Key[1], true)) {
        m_wDir |= kDirRight;
        m_nDirNum += 1;
    }
    if (held(kc.Key[2], true)) {
        m_wDir |= kDirUp;
        m_nDirNum -= 3;
    } else if (held(kc.Key[3], true)) {
        m_wDir |= kDirDown;
        m_nDirNum += 3;
    }
    // nKeys includes the four directions, so 6 reads buttons 0 and 1 only.
    for (int n = 0; 4 + n < nKeys; ++n)
        if (held(kc.Key[4 + n], false))
            m_wButton |= static_cast<uint16_t>(1u << n);
    return 1;
}

bool cInput::IsJoyAxis(const sJoyState& state, int code)
{
    switch (code) {
    case kJoyAxisLeft: return state.dwX <= 10000;
    case kJoyAxisRight: return state.dwX >= 55535;
    case kJoyAxisUp: return state.dwY <= 10000;
    case kJoyAxisDown: return state.dwY >= 55535;
    default: return false;
    }
}

int cInput::GetDirNum() const
{
    // Derived from the word, not from m_nDirNum, so it follows what RepeatDir has cleared. The two
    // can differ: with both left and right arrows held, Poll stores 5 and this returns 4.
    return DirNumOf(m_wDir);
}

void cInput::ClearDir()
{
    m_wDir = 0;
    m_nDirNum = 5;
}

void cInput::ClearButtons()
{
    m_wButton = 0;
}

void cInput::ClearHistory()
{
    std::fill(std::begin(m_DirRing), std::end(m_DirRing), sHistory{});
    std::fill(std::begin(m_ButtonRing), std::end(m_ButtonRing), sHistory{});
    m_nDirRingPos = 0;
    m_nButtonRingPos = 0;
}

// The ring stores runs, not frames: an unchanged value lengthens the newest run, and a new one
// takes the next slot, overwriting the oldest.
void cInput::AddHistory(sHistory* ring, int32_t& pos, uint16_t value)
{
    sHistory& top = ring[pos];
    if (top.wValue == value) {
        if (top.nFrames < INT32_MAX)
            ++top.nFrames;
        return;
    }
    pos = (pos + 1) % kRingSize;
    ring[pos] = {value, 1};
}

void cInput::UpdateHistory()
{
    AddHistory(m_DirRing, m_nDirRingPos, m_wDir);
    AddHistory(m_ButtonRing, m_nButtonRingPos, m_wButton);
}

uint16_t cInput::GetHistory(int which, int n) const
{
    const sHistory* ring = which == 0 ? m_DirRing : m_ButtonRing;
    int pos = which == 0 ? m_nDirRingPos : m_nButtonRingPos;
    // k counts frames from the newest, starting at 1, and is wide enough for the largest n plus
    // one. If the newest run lasted 3 frames, n = 3 gives k = 4; that run is skipped, k becomes 1
    // and the run before it answers.
    long long k = static_cast<long long>(std::max(n, 0)) + 1;
    // At most back to the oldest entry: one more step would wrap round to
    // the newest and answer with the current value.
    for (int step = 0; step < kRingSize - 1; ++step) {
        if (ring[pos].nFrames >= k)
            break;
        k -= ring[pos].nFrames;
        pos = (pos + kRingSize - 1) % kRingSize;
    }
    return ring[pos].wValue;
}

// Nothing recorded survives this: each log is refilled with kLogRuns blank runs.
void cInput::TrimLogs()
{
    for (auto& log : m_DirLog)
        log.assign(kLogRuns, sRun{});
    for (auto& log : m_ButtonLog)
        log.assign(kLogRuns, sRun{});
}

void cInput::PushRun(RunLog& log, int32_t state)
{
    if (log.empty())
        log.assign(kLogRuns, sRun{});
    // A run at the largest count is not extended; a further run with the same state starts,
    // whereas the history ring just stops counting.
    if (log.front().nState == state && log.front().nFrames < INT32_MAX) {
        ++log.front().nFrames;
        return;
    }
    // Newest first: the oldest run falls off the end.
    std::rotate(log.rbegin(), log.rbegin() + 1, log.rend());
    // The rotation brought the oldest run to the front, where it is overwritten, so the length
    // stays the same.
    log.front() = {state, 1};
}

void cInput::UpdateLogs()
{
    for (int i = 0; i < kDirLogs; ++i) {
        // All but the last log need the whole word to match, so a diagonal does not count as
        // either of its parts; the last is on for any direction.
        bool on = i < kDirLogs - 1 ? m_wDir == kDirLogValue[i] : (m_wDir & 15) != 0;
        PushRun(m_DirLog[static_cast<size_t>(i)], on ? 1 : 0);
    }
    for (int i = 0; i < kButtonLogs; ++i) {
        // Log 0 records that no button is held, so button n is found in log n + 1.
        bool on = i == 0 ? m_wButton == 0 : (m_wButton & (1u << (i - 1))) != 0;
        PushRun(m_ButtonLog[static_cast<size_t>(i)], on ? 1 : 0);
    }
}

void cInput::SetRepeat(int delay, int interval)
{
    m_nRepeatDelay = delay;
    m_nRepeatInterval = interval;
}

void cInput::RepeatDir()
{
    const uint16_t prev = m_wPrevDir;
    // Saved before the filter clears bits; otherwise a held direction would look newly pressed on
    // the next frame.
    m_wPrevDir = m_wDir;
    // A change passes at once and restarts the count. With delay 10 and interval 4, a held
    // direction passes at count 0, then at 12, 16 and 20, because the count must also be a
    // multiple of the interval. The two axes count apart, so pressing up does not restart a held
    // left.
    auto filter = [&](uint16_t bits, int32_t& count) {
        if ((m_wDir & bits) != (prev & bits)) {
            count = 0;
            return;
        }
        if (count < INT32_MAX)
            ++count;
        // An interval of 0 or less repeats never rather than dividing by zero.
        bool pass = count >= m_nRepeatDelay && m_nRepeatInterval > 0 && count % m_nRepeatInterval == 0;
        if (!pass)
            m_wDir = static_cast<uint16_t>(m_wDir & ~bits);
    };
    filter(kDirLeft | kDirRight, m_nRepeatH);
    filter(kDirUp | kDirDown, m_nRepeatV);
}

// Lets a press through for one call and then hides the masked buttons until a call finds them all
// released. A button held for three calls reads 1, 0, 0. One latch serves the whole mask, so a
// second button pressed while the first is held stays hidden too.
void cInput::TriggerButtons(uint16_t mask)
{
    if (mask == 0)
        mask = 0xFF;
    if (!m_bTriggerLatch) {
        if (m_wButton & mask)
            m_bTriggerLatch = 1;
        return;
    }
    bool bHeld = (m_wButton & mask) != 0;
    m_wButton = static_cast<uint16_t>(m_wButton & ~mask);
    if (!bHeld)
        m_bTriggerLatch = 0;
}
