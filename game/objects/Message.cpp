// Message windows, item and extra-life icons and bare timers of the play
// scene.
#include "game/objects/DisplayEntries.h"

#include "common/FarPixels.h"
#include "common/Vector.h"
#include "game/core/DDraw.h"
#include "game/core/Font.h"
#include "game/objects/Chara.h"
#include "game/objects/CharaSearch.h"
#include "game/objects/SpriteCell.h"
#include "game/scenes/Progress.h"
#include "game/scenes/ScenePlay.h"
#include "platform/system/Text.h"
#include "platform/system/ThreadQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kAccessorySurface = 49;
constexpr int kIconSize = 16;
// Draw grows the frame by 0.1 per call, so this count and that factor must change together.
constexpr int kZoomFrames = 10;
// A number past this many digits is out of range whatever follows: the
// digits saturate here instead of wrapping into 1..255.
constexpr long long kNumberCap = 1000;

// The second byte of a two-byte CP932 character. 0x7F is not one, and neither is "#" (0x23), so a
// reference is never mistaken for half a character.
bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One "#" reference read from the text after its "#".
struct sReference {
    long long nNumber = 0;
    bool bDigits = false, bCommon = false, bStage = false;
    int nWidth = 0;
    bool bPlus = false, bZero = false;
    size_t nEnd = 0; // one past its last character

    // The upper bound also keeps the number usable as an index in ExpandVariables. If both letters
    // were given the reference is still valid, and the common variable is the one shown.
    bool Valid() const { return (bCommon || bStage) && bDigits && nNumber >= 1 && nNumber <= 255; }
};

// Reads in two stages split by "_": first the number and its C or S in either order, then the
// options. "C12_3P." gives common variable 12, width 3, a plus sign, and an end just past the dot.
sReference ReadReference(const std::string& text, size_t at)
{
    sReference r;
    bool options = false;
    size_t j = at;
    for (; j < text.size(); ++j) {
        const char c = text[j];
        if (!options) {
            if (IsDigit(c)) {
                r.bDigits = true;
                r.nNumber = std::min(r.nNumber * 10 + (c - '0'), kNumberCap);
            } else if (c == 'C' || c == 'c') {
                r.bCommon = true;
            } else if (c == 'S' || c == 's') {
                r.bStage = true;
            } else if (c == '_') {
                options = true;
            } else {
                break;
            }
        } else if (IsDigit(c)) {
            // A width is a single digit; with several, the last one counts.
            r.nWidth = c - '0';
        } else if (c == 'P' || c == 'p') {
            r.bPlus = true;
        } else if (c == 'Z' || c == 'z') {
            r.bZero = true;
        } else {
            break;
        }
    }
    // A closing dot belongs to the reference and disappears with it. This lets text digits follow
    // directly: with variable 5 at 7, "#C5.0" shows "70".
    r.nEnd = j < text.size() && text[j] == '.' ? j + 1 : j;
    return r;
}

// The value in at least `width` digits (leading zeros, or spaces but the
// last digit without zero padding), with its sign.
std::string FormatValue(int32_t value, const sReference& r)
{
    // Widened before taking the absolute value, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (r.nWidth != 0 && static_cast<size_t>(r.nWidth) >= digits.size())
        digits.insert(0, static_cast<size_t>(r.nWidth) - digits.size(), '0');
    // Stopping before the last digit keeps a lone 0 visible. With width 3, a 7 becomes "007" and
    // then "  7"; the sign goes on afterwards and is not counted in the width, so -7 gives "-  7".
    if (!r.bZero)
        for (size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i)
            digits[i] = ' ';
    if (value < 0)
        return "-" + digits;
    return r.bPlus ? "+" + digits : digits;
}

} // namespace

void cMessage::Init(int kind, const char* text, int iconKind, int iconIndex, int iconFrame, int posMode, int cellX,
                    int cellY, int offX, int offY, int keepOnScreen, int timeMode, int frames, int pause,
                    int objectId, int consecutive, int expandVariables)
{
    m_nKind = kind;
    m_strText = text ? text : "";
    // Variables are put in before the text is measured, so the window fits the shown values. The
    // text then stays as it is, even if a variable changes while the window is open.
    if (expandVariables)
        ExpandVariables(m_strText);
    m_nIconKind = iconKind;
    m_nIconIndex = iconIndex;
    m_nIconFrame = iconFrame;
    m_nPosMode = posMode;
    m_nCellX = cellX;
    m_nCellY = cellY;
    m_nOffX = offX;
    m_nOffY = offY;
    m_bKeepOnScreen = keepOnScreen;
    m_nTimeMode = timeMode;
    m_nFramesLeft = frames;
    m_bPause = pause;
    m_nObjectId = objectId;
    m_nWidth = m_nHeight = 0;
    if (kind == kText) {
        cDDFont& font = g_Font[1];
        int w = 0, h = 0;
        if (font.nCellWidth != 0)
            font.GetCellTextSize(m_strText.c_str(), w, h);
        else
            font.GetTextSize(m_strText.c_str(), w, h);
        // One pixel of border on each side; RenderText draws its box from (1, 1) and takes the
        // same 2 off again.
        m_nWidth = w + 2;
        m_nHeight = h + 2;
    } else if (kind == kItemIcon || kind == kLifeIcon) {
        m_nWidth = m_nHeight = kIconSize;
    }
    // Only a message that waits for a key and does not follow another one opens with the growing
    // frame.
    m_bZoomIn = timeMode == kUntilKey && consecutive == 0;
    m_dZoom = 0.0;
    m_lpSurface = nullptr;
    m_lpSurfaceInfo = nullptr;
    if (kind != kText)
        return;
    cScenePlay& scene = PlayScene();
    if (!DDAddOffScreenList(scene.m_MessageSurface, scene.m_MessageInfo, m_nWidth, m_nHeight, 0, 0, 0, 0)) {
        // The window shows nothing until the game has closed.
        DDRemoveOffScreen(scene.m_MessageSurface, scene.m_MessageInfo, &scene.m_MessageSurface.back());
        SysRequestClose();
        return;
    }
    // The scene's lists hold the surface and its info. The message only points to the entries just
    // added, and ReleaseSurface must take them out when it ends.
    m_lpSurface = &scene.m_MessageSurface.back();
    m_lpSurfaceInfo = &scene.m_MessageInfo.back();
    RenderText();
}

void cMessage::ExpandVariables(std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Two-byte characters are stepped over whole. A lead byte without a proper second byte is
        // treated as a single character.
        if (IsCp932Lead(c) && i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
            continue;
        }
        if (c != '#') {
            ++i;
            continue;
        }
        const sReference r = ReadReference(text, i + 1);
        // Only the "#" itself is passed over, so it stays in the text and the search resumes right
        // behind it: in "##C1" the second "#" still works.
        if (!r.Valid()) {
            ++i;
            continue;
        }
        const int32_t value = r.bCommon ? Progress.m_vCommonVal[r.nNumber] : PlayScene().m_vStageVar[r.nNumber];
        const std::string shown = FormatValue(value, r);
        text.replace(i, r.nEnd - i, shown);
        // Continues behind the inserted value, since the text's length has changed with the
        // replacement.
        i += shown.size();
    }
}

void cMessage::RenderText()
{
    // The frame takes the size the window was measured for, so that it
    // fills the window whatever the text ends in (a line break adds an
    // empty last line to the window's measure).
    if (m_lpSurface)
        g_Font[1].DrawBox(m_lpSurface, 1, 1, std::max(0, m_nWidth - 2), std::max(0, m_nHeight - 2),
                          m_strText.c_str(), 0);
}

bool cMessage::Position(int& x, int& y) const
{
    // Fails only when the followed character no longer exists; Draw then ends the entry.
    if (!Place(x, y))
        return false;
    if (m_bKeepOnScreen) {
        // Inside the screen, below the status line's 20 pixels.
        if (x < 0)
            x = 0;
        else if (x + m_nWidth >= 639)
            x = 640 - m_nWidth;
        if (y < 20)
            y = 20;
        else if (y + m_nHeight >= 479)
            y = 480 - m_nHeight;
    }
    return true;
}

bool cMessage::Place(int& outX, int& outY) const
{
    // The offsets and cells are the command's, any value a file holds: the
    // place is worked out in 64 bits and kept far off the screen at most.
    int64_t x = 0, y = 0;
    if (!PlaceWide(x, y))
        return false;
    outX = FarClamp(x);
    outY = FarClamp(y);
    return true;
}

bool cMessage::PlaceWide(int64_t& x, int64_t& y) const
{
    const cScenePlay& scene = PlayScene();
    const int w = m_nWidth, h = m_nHeight;
    switch (m_nPosMode) {
    case 1: case 2: case 3: case 4: case 5: case 6: {
        const cChara* obj = FindCharaById(m_nObjectId);
        if (!obj)
            return false;
        // Stage position less scroll gives the screen position of the character's box, and the
        // draw offset leads from there to the corner of its graphic, which the message is lined up
        // with.
        const int64_t gx = int64_t(static_cast<int>(obj->m_dX - scene.m_AxisX.m_dPos)) - obj->m_nDrawOffX;
        const int64_t gy = int64_t(static_cast<int>(obj->m_dY - scene.m_AxisY.m_dPos)) - obj->m_nDrawOffY;
        x = gx + (obj->m_nDrawW >> 1) + m_nOffX - (w >> 1);
        // Modes 1 to 3 and 4 to 6 use the same formulas on whatever character m_nObjectId names.
        // Mode 5, for example, gives 4 % 3 = 1, below.
        const int place = (m_nPosMode - 1) % 3; // 0 above, 1 below, 2 centre
        if (place == 0)
            y = gy + m_nOffY - h;
        else if (place == 1)
            y = gy + obj->m_nDrawH + m_nOffY + 1;
        else
            y = gy + (obj->m_nDrawH >> 1) + m_nOffY - (h >> 1);
        return true;
    }
    case 7:
        // A fixed cell of the screen, not moved by scrolling: cell 3 with offset 4 is x = 100.
        x = m_nOffX + int64_t(m_nCellX) * 32;
        y = m_nOffY + int64_t(m_nCellY) * 32;
        return true;
    case 8:
        // A cell of the stage: the margin is added and the scroll position taken off, so the
        // message moves with the map.
        x = static_cast<int64_t>((double(m_nCellX) + scene.m_AxisX.m_nMargin) * 32.0 + m_nOffX - scene.m_AxisX.m_dPos);
        y = static_cast<int64_t>((double(m_nCellY) + scene.m_AxisY.m_nMargin) * 32.0 + m_nOffY - scene.m_AxisY.m_dPos);
        return true;
    default: // 0, and modes past 8, the screen centre
        x = int64_t(m_nOffX) - (w >> 1) + 320;
        y = int64_t(m_nOffY) - (h >> 1) + 240;
        return true;
    }
}

void cMessage::ReleaseSurface()
{
    if (!m_lpSurface)
        return;
    cScenePlay& scene = PlayScene();
    DDRemoveOffScreen(scene.m_MessageSurface, scene.m_MessageInfo, m_lpSurface);
    // Clearing the pointer makes a second call return at the test above, and makes Draw and
    // RestoreText leave the message alone.
    m_lpSurface = nullptr;
    m_lpSurfaceInfo = nullptr;
}

// Returns 1 when the entry has ended and its surface is released, 0 while it goes on.
int cMessage::Draw(DDSURFACEDATA* target, int frozen)
{
    // The countdown sits last in the condition, so it runs only for timed entries, and during a
    // freeze only if m_bPause is set. A count of 30 gives 30 drawn calls, with 29 down to 0 left;
    // the next call ends the entry.
    if (m_nTimeMode == kTimed && (m_bPause || !frozen) && --m_nFramesLeft < 0) {
        ReleaseSurface();
        return 1;
    }
    if (m_nKind == kTimer)
        return 0;
    int x = 0, y = 0;
    if (!Position(x, y)) {
        // The followed object is gone: the entry ends, whatever it shows.
        ReleaseSurface();
        return 1;
    }
    const int w = m_nWidth, h = m_nHeight;
    // Over a 30-frame icon this goes from (30 - 29) >> 2 = 0 up to 30 >> 2 = 7 pixels.
    const int rise = (30 - m_nFramesLeft) >> 2; // the icons rise a pixel every four frames
    switch (m_nKind) {
    case kText:
        if (!m_lpSurface)
            return 0;
        // A recreated surface has lost its picture, so the text is drawn again before it is copied
        // to the target.
        if (m_lpSurface->lpDT && m_lpSurface->lpDT->bRecreated) {
            RenderText();
            m_lpSurface->lpDT->bRecreated = 0;
        }
        if (m_strText.empty())
            return 0;
        if (m_bZoomIn) {
            m_dZoom += 1.0;
            // Calls 1 to 9 draw only an empty frame growing from the window's centre; from the
            // tenth the full window appears. At s = 0.5 a window 200 wide shows a frame 100 wide,
            // starting 50 in from its left edge.
            if (m_dZoom < kZoomFrames) {
                const double s = m_dZoom * 0.1;
                g_Font[1].DrawFrame(target, static_cast<int>(x + (w >> 1) - s * (w >> 1)),
                                    static_cast<int>(y + (h >> 1) - s * (h >> 1)), static_cast<int>(s * w),
                                    static_cast<int>(s * h));
                return 0;
            }
        }
        DDBlt(target, x, y, w, h, m_lpSurface, 0, 0, 0);
        return 0;
    case kItemIcon:
        DrawHalfCell(target, x, y - rise, m_nIconKind, m_nIconIndex, m_nIconFrame);
        return 0;
    case kLifeIcon:
        DDBlt(target, x, y - rise, kIconSize, kIconSize, &g_sdTable[kAccessorySurface], 0, 48, 1);
        return 0;
    default:
        return 0;
    }
}

int cMessage::RestoreText()
{
    if (m_nKind != kText || !m_lpSurface || !m_lpSurface->lpDD || !m_lpSurface->lpDD->lpDDSurface ||
        !m_lpSurface->lpDD->lpDDSurface->bLost)
        return 0;
    // Clearing the flag limits the redraw to one per loss. The result tells the caller whether
    // anything was redrawn.
    m_lpSurface->lpDD->lpDDSurface->bLost = false;
    RenderText();
    return 1;
}
