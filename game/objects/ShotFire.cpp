// Firing: the volleys of the shot command, the six formations with their
// placements beside, around or across from the firing character, aiming at
// its target, and the one object each position becomes (a shot, or a
// summoned block, character or item).
#include "game/objects/Shot.h"

#include "common/FarPixels.h"
#include "data/EdCommand.h"
#include "data/EdPalette.h"
#include "data/EdStage.h"
#include "game/core/GameLog.h"
#include "game/core/GameRand.h"
#include "game/core/GameStageLoad.h"
#include "game/objects/Chara.h"
#include "game/objects/CommandRun.h"
#include "game/objects/FlowRun.h"
#include "game/objects/ObjGlobals.h"
#include "game/scenes/ScenePlay.h"

#include <algorithm>
#include <cmath>

namespace {

// Written out because M_PI is not part of standard C++.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// The values of m_nFormation that RunFormation knows; with another value the volley launches
// nothing.
enum : int { kStraightA = 0, kStraightB = 1, kSpread = 2, kLightning = 3, kExplosion = 4, kSurround = 5 };

// Held at 1 or more because AimAngle divides the speed by it.
double Steps() { return g_PlayStage.m_dSubSteps < 1 ? 1.0 : g_PlayStage.m_dSubSteps; }
// Cuts toward zero, so positions left of or above the field's origin move up: 75.7 becomes 75, but
// -2.5 becomes -2.
int Trunc(double v) { return static_cast<int>(v); }

// The firing character's box in field pixels and its drawn size.
struct sFirer {
    // Reads m_rcScreen as it stands, so FireShots and LaunchSummon refresh it before a formation
    // runs. The rect is relative to the screen; adding the truncated scroll position turns it into
    // field pixels.
    explicit sFirer(const cChara& c)
    {
        const cScenePlay& scene = PlayScene();
        sx = Trunc(std::trunc(scene.m_AxisX.m_dPos));
        sy = Trunc(std::trunc(scene.m_AxisY.m_dPos));
        // A character far off the stage (a file's extreme position or
        // size) is kept far off without overflowing.
        lo = FarClamp(int64_t(c.m_rcScreen.nLeft) + sx);
        to = FarClamp(int64_t(c.m_rcScreen.nTop) + sy);
        ro = FarClamp(int64_t(c.m_rcScreen.nRight) + sx);
        bo = FarClamp(int64_t(c.m_rcScreen.nBottom) + sy);
        wd = FarClamp(c.m_nDrawW);
        hd = FarClamp(c.m_nDrawH);
        // The centre comes from the drawn size, not from the right and bottom edges. Those edges
        // are inclusive, which is why the placements use ro + 1 and ro - lo + 1.
        cx = lo + wd / 2;
        cy = to + hd / 2;
    }
    int sx, sy, lo, to, ro, bo, wd, hd, cx, cy;
};

// The launch and what it is placed with.
struct sVolley {
    // Null for summons, which go to the scene instead of a shot list.
    cList<cShot>* lpList;
    cChara& chara;
    cCommandRun& run;
    cEdShot& shot;
    // A reference to the caller's launch: placements, aiming and formations hand their results on
    // through it, and what one clone leaves here is still there for the next.
    SHOTLAUNCH& l;
    int Count() const { return shot.m_nCount; }
    int Param(int i) const { return shot.m_nFormationParam[i]; }
};

// Field y grows downward, hence the minus on both axes: speed 5 at angle 90 gives about (0, -5),
// which is upward.
void Velocity(SHOTLAUNCH& l, double speed, double angle)
{
    l.dVX = -speed * std::cos(angle * kRad);
    l.dVY = -speed * std::sin(angle * kRad);
}

// Placements assign the base afresh, so the offset goes on last and exactly once; added earlier it
// would be overwritten.
void AddOffset(SHOTLAUNCH& l)
{
    l.nBaseX += l.nOffX;
    l.nBaseY += l.nOffY;
}

// The diagonal anchors beside the character.
struct sAnchors {
    int x1, xr, yt, yb;
};

sAnchors Anchors(const sFirer& f, int w, int h)
{
    // The object's centre is set off along the diagonal by half the character plus half the
    // object, scaled by k on both axes. With k about 0.7071, cx 100, a 32 pixel wide character and
    // w 16, x1 is 100 - 16.3 - 8, cut to 75, and xr is 100 + 17.0 - 8, cut to 108.
    const double k = g_dInvRoot2;
    return {Trunc(f.cx + k * (1 - f.wd / 2 - w / 2) - w / 2), Trunc(f.cx + k * (f.ro - f.lo + 1 - f.wd / 2 + w / 2) - w / 2),
            Trunc(f.cy - k * (f.hd / 2 + h / 2) - h / 2), Trunc(f.cy + k * (f.bo - f.to + 1 - f.hd / 2 + h / 2) - h / 2)};
}

// --- Placements ---------------------------------------------------------------------------

void PlaceStraightA(sVolley& v)
{
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    // The gap between neighbours is given in units of 16 pixels.
    const int n = v.Count(), i = v.Param(0) * 16, w = l.nW, h = l.nH;
    const double s = l.dSpeed, k = g_dInvRoot2;
    l.nBaseX = l.nBaseY = l.nStepX = l.nStepY = 0;
    l.dVX = l.dVY = 0.0;
    // Centres the row on the character. With n 3, i 16 and h 16 the row is 80 pixels long, so it
    // starts at cy - 40; the tops lie at cy - 40, cy - 8 and cy + 24, and the middle object is
    // centred on cy.
    const int rowY = f.cy - (n - 1) * i / 2 - n * (h / 2);
    const int rowX = f.cx - (n - 1) * i / 2 - n * (w / 2);
    const sAnchors a = Anchors(f, w, h);
    // Half the length of a diagonal row, taken off the anchor so that the row's middle, not its
    // first object, lies there.
    const double dx = k * (n - 1) * (i / 2 + w / 2), dy = k * (n - 1) * (h / 2 + i / 2);
    const int kx = Trunc(k * (i + w)), ky = Trunc(k * (i + h));
    // Codes 2, 3, 6 and 7 are left, right, up and down; 8 and 9 are up-left and down-left, 10 and
    // 11 up-right and down-right. The row runs across the direction of travel: code 8 flies
    // up-left, so its row steps right and up.
    switch (l.nDirCode) {
    case 2: l.nBaseX = f.lo + 1 - w, l.nBaseY = rowY, l.nStepY = i + h, l.dVX = -s; break;
    case 3: l.nBaseX = f.ro + 1, l.nBaseY = rowY, l.nStepY = i + h, l.dVX = s; break;
    case 6: l.nBaseX = rowX, l.nBaseY = f.to - h, l.nStepX = i + w, l.dVY = -s; break;
    case 7: l.nBaseX = rowX, l.nBaseY = f.bo + 1, l.nStepX = i + w, l.dVY = s; break;
    case 8: l.nBaseX = Trunc(a.x1 - dx), l.nBaseY = Trunc(a.yt + dy), l.nStepX = kx, l.nStepY = -ky; break;
    case 9: l.nBaseX = Trunc(a.x1 - dx), l.nBaseY = Trunc(a.yb - dy), l.nStepX = kx, l.nStepY = ky; break;
    case 10: l.nBaseX = Trunc(a.xr - dx), l.nBaseY = Trunc(a.yt - dy), l.nStepX = kx, l.nStepY = ky; break;
    case 11: l.nBaseX = Trunc(a.xr - dx), l.nBaseY = Trunc(a.yb + dy), l.nStepX = kx, l.nStepY = -ky; break;
    default: break;
    }
    // Scaling both parts by k keeps the diagonal speed equal to s instead of about 1.41 times s.
    if (l.nDirCode >= 8 && l.nDirCode <= 11) {
        l.dVX = (l.nDirCode <= 9 ? -k : k) * s;
        l.dVY = (l.nDirCode == 8 || l.nDirCode == 10 ? -k : k) * s;
    }
    AddOffset(l);
}

void PlaceStraightB(sVolley& v)
{
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    const int i = v.Param(0) * 16, w = l.nW, h = l.nH;
    const double s = l.dSpeed, k = g_dInvRoot2;
    // The column starts level with the character's feet and is stacked upward. With bo 99 and h 16
    // the first object covers 84 to 99; with a gap of 16 the next one starts at 52.
    l.nBaseY = f.bo - h + 1;
    l.nStepX = 0;
    l.nStepY = -(i + h);
    l.nBaseX = 0;
    l.dVX = l.dVY = 0.0;
    const int leftX = f.lo + 1 - w, rightX = f.ro + 1;
    switch (l.nDirCode) {
    case 2: l.nBaseX = leftX, l.dVX = -s; break;
    case 3: l.nBaseX = rightX, l.dVX = s; break;
    // Straight up and down have no side of their own, so the column stands on the side the
    // character faces.
    case 6: l.nBaseX = v.chara.m_nDir == 1 ? rightX : leftX, l.dVY = -s; break;
    case 7: l.nBaseX = v.chara.m_nDir == 1 ? rightX : leftX, l.dVY = s; break;
    case 8: l.nBaseX = leftX, l.dVX = -k * s, l.dVY = -k * s; break;
    case 9: l.nBaseX = leftX, l.dVX = -k * s, l.dVY = k * s; break;
    case 10: l.nBaseX = rightX, l.dVX = k * s, l.dVY = -k * s; break;
    case 11: l.nBaseX = rightX, l.dVX = k * s, l.dVY = k * s; break;
    default: break;
    }
    AddOffset(l);
}

void PlaceSpread(sVolley& v)
{
    // Sets a single start point and no velocity: FormSpread launches through Fan, which writes the
    // velocity for each object.
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    const int w = l.nW, h = l.nH;
    const sAnchors a = Anchors(f, w, h);
    l.nBaseX = l.nBaseY = 0;
    switch (l.nDirCode) {
    case 2: l.nBaseX = f.lo + 1 - w, l.nBaseY = f.cy - h / 2; break;
    case 3: l.nBaseX = f.ro + 1, l.nBaseY = f.cy - h / 2; break;
    case 6: l.nBaseX = f.cx - w / 2, l.nBaseY = f.to - h; break;
    case 7: l.nBaseX = f.cx - w / 2, l.nBaseY = f.bo + 1; break;
    case 8: l.nBaseX = a.x1, l.nBaseY = a.yt; break;
    case 9: l.nBaseX = a.x1, l.nBaseY = a.yb; break;
    case 10: l.nBaseX = a.xr, l.nBaseY = a.yt; break;
    case 11: l.nBaseX = a.xr, l.nBaseY = a.yb; break;
    default: break;
    }
    AddOffset(l);
}

void PlaceCentred(sVolley& v)
{
    // The direction code plays no part in the start; the object's centre is laid on the
    // character's.
    const sFirer f(v.chara);
    v.l.nBaseX = f.lo + f.wd / 2 - v.l.nW / 2;
    v.l.nBaseY = f.to + f.hd / 2 - v.l.nH / 2;
    AddOffset(v.l);
}

// The start where the diagonal through (tx, ty) meets the screen edge
// behind the direction of travel: g to the side edge, hh to the other.
void DiagonalStart(SHOTLAUNCH& l, int code, int tx, int ty, int sx, int sy)
{
    const int w = l.nW, h = l.nH;
    const bool leftward = code == 8 || code == 9; // starts at the right edge
    const bool upward = code == 8 || code == 10;  // starts at the bottom edge
    // Both are distances from the target back to a screen edge, against the direction of travel.
    // The shorter one is the edge the diagonal meets first, and going back by that amount on both
    // axes stays on the diagonal. Code 8 with no scroll, target (400, 300) and size 16: g is 240
    // and hh is 180, so the start is (564, 464), with its lower right corner at (580, 480).
    const int g = leftward ? sx + 640 - tx : tx - sx;
    const int hh = upward ? sy + 480 - ty : ty - sy;
    if (g < hh) {
        l.nBaseX = leftward ? sx + 640 - w : sx;
        l.nBaseY = upward ? ty + g - h : ty - g;
    } else {
        l.nBaseX = leftward ? tx + hh - w : tx - hh;
        l.nBaseY = upward ? sy + 480 - h : sy;
    }
}

void PlaceLightning(sVolley& v)
{
    // The target must not be null here; FormLightning checks it before either lightning placement
    // is called.
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    const cChara& t = *v.chara.m_lpTarget;
    const int tx = t.m_rcScreen.nLeft + f.sx + t.m_nDrawW / 2, ty = t.m_rcScreen.nTop + f.sy + t.m_nDrawH / 2;
    const int m = v.Param(1), c = v.Param(2) * 16, w = l.nW, h = l.nH;
    const double s = l.dSpeed, k = g_dInvRoot2;
    // Half the width of the m columns, so that they lie evenly about the target. With c 32, three
    // columns shift by 32 and stand at -32, 0 and 32; four shift by 48 and stand at -48, -16, 16
    // and 48.
    const int shift = m >= 2 ? ((m - 1) >> 1) * c + (m % 2 == 0 ? c / 2 : 0) : 0;
    l.nBaseX = l.nBaseY = l.nStepX = l.nStepY = l.nColX = l.nColY = 0;
    l.dVX = l.dVY = 0.0;
    // Rows step along the direction of travel, one object size at a time from the screen edge
    // inward, while columns step across it.
    switch (l.nDirCode) {
    case 2: l.nBaseX = f.sx + 640 - w, l.nBaseY = ty - h / 2 - shift, l.nStepX = -w, l.dVX = -s, l.nColY = c; break;
    case 3: l.nBaseX = f.sx, l.nBaseY = ty - h / 2 - shift, l.nStepX = w, l.dVX = s, l.nColY = c; break;
    case 6: l.nBaseX = tx - w / 2 - shift, l.nBaseY = f.sy + 480 - h, l.nStepY = -h, l.dVY = -s, l.nColX = c; break;
    case 7: l.nBaseX = tx - w / 2 - shift, l.nBaseY = f.sy, l.nStepY = h, l.dVY = s, l.nColX = c; break;
    case 8:
    case 9:
    case 10:
    case 11: {
        const int code = l.nDirCode;
        DiagonalStart(l, code, tx, ty, f.sx, f.sy);
        const bool leftward = code == 8 || code == 9, upward = code == 8 || code == 10;
        l.nStepX = Trunc((leftward ? -k : k) * w);
        l.nStepY = Trunc((upward ? -k : k) * h);
        l.dVX = (leftward ? -k : k) * s;
        l.dVY = (upward ? -k : k) * s;
        // Codes 8 and 11 travel along the same diagonal, so their columns run up and to the right;
        // 9 and 10 need columns running down and to the right. The shift below goes against the
        // column step to keep the target in the middle.
        const bool across = code == 8 || code == 11;
        l.nColX = Trunc(k * c);
        l.nColY = Trunc((across ? -k : k) * c);
        l.nBaseX += Trunc(-k * shift);
        l.nBaseY += Trunc((across ? k : -k) * shift);
        break;
    }
    default: break;
    }
    AddOffset(l);
}

// The first object's centre, or the character's centre shifted by the
// launch offset.
double FirstCentreAngle(sVolley& v)
{
    // Needs a finished placement, since the base must already include the launch offset.
    return AimAngle(v.l.nBaseX + v.l.nW / 2, v.l.nBaseY + v.l.nH / 2, v.chara, v.shot, v.l);
}

double ShiftedCentreAngle(sVolley& v)
{
    // For use before a base exists, when the angle itself decides where the object will stand.
    const sFirer f(v.chara);
    return AimAngle(f.cx + v.l.nOffX, f.cy + v.l.nOffY, v.chara, v.shot, v.l);
}

// Sets nBaseX, nBaseY on a ring around the character at angle a.
void RotateLaunchPos(sVolley& v, double a)
{
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    const double k = g_dInvRoot2;
    // r and t are scaled so that an object at a right angle to the box just clears it, and the 225
    // degrees turn the corner they describe to angle 0 on the left. For a 32 pixel square
    // character and a 16 pixel object both are about 17, which puts the object's centre 24 pixels
    // left at angle 0 and 24 pixels above at angle 90. The launch offset is left to the caller.
    const double r = k * (f.bo - f.to + 1 + l.nH / 2 - f.hd / 2);
    const double t = k * (f.ro - f.lo + 1 + l.nW / 2 - f.wd / 2);
    const double b = (a + 225) * kRad;
    l.nBaseX = Trunc(f.cx + r * std::sin(b) + t * std::cos(b) - l.nW / 2);
    l.nBaseY = Trunc(f.cy + t * std::sin(b) - r * std::cos(b) - l.nH / 2);
}

void PlaceStraightBAngled(sVolley& v)
{
    // The column keeps the place its direction code gives it; only the flight is turned. The angle
    // is worked out before the velocity because aiming may change dSpeed.
    PlaceStraightB(v);
    const double a = (v.shot.m_bAimTarget ? FirstCentreAngle(v) : DirCodeAngle(v.l.nDirCode)) + v.l.nAngle;
    Velocity(v.l, v.l.dSpeed, a);
}

void PlaceLightningAngled(sVolley& v)
{
    // Rows and columns stay laid out along the direction code, so only the flight direction turns.
    // The aim flag is not read for this formation.
    PlaceLightning(v);
    Velocity(v.l, v.l.dSpeed, DirCodeAngle(v.l.nDirCode) + v.l.nAngle);
}

void PlaceSpreadAngled(sVolley& v)
{
    // Without the shift flag the start stays where the direction code puts it, and the angle
    // affects only the flight, which FormSpread works out.
    if (!v.shot.m_bShiftByAngle) {
        PlaceSpread(v);
        return;
    }
    const double a = (v.shot.m_bAimTarget ? ShiftedCentreAngle(v) : DirCodeAngle(v.l.nDirCode)) + v.l.nAngle;
    RotateLaunchPos(v, a);
    AddOffset(v.l);
}

void PlaceStraightAAngled(sVolley& v)
{
    SHOTLAUNCH& l = v.l;
    const bool aim = v.shot.m_bAimTarget != 0;
    if (!v.shot.m_bShiftByAngle) {
        PlaceStraightA(v);
        Velocity(l, l.dSpeed, (aim ? FirstCentreAngle(v) : DirCodeAngle(l.nDirCode)) + l.nAngle);
        return;
    }
    // A first angle, seen from the character's centre, finds the place on the ring. The ring holds
    // no launch offset yet.
    double a = (aim ? ShiftedCentreAngle(v) : DirCodeAngle(l.nDirCode)) + l.nAngle;
    RotateLaunchPos(v, a);
    // The place on the ring differs from the centre first aimed from, so the angle is taken again
    // from there. The offset is added by hand because AddOffset has not run yet.
    if (aim)
        a = AimAngle(l.nBaseX + l.nW / 2 + l.nOffX, l.nBaseY + l.nH / 2 + l.nOffY, v.chara, v.shot, l) + l.nAngle;
    // The row lies across the direction of travel.
    const int n = v.Count(), i = v.Param(0) * 16, w = l.nW, h = l.nH;
    const double s = std::sin(a * kRad), c = std::cos(a * kRad);
    // Both branches lay the same line and differ in the end it starts from. At angle 0 with n 3
    // and i and h 16, the base moves down by 32 and the step is -32, so the objects stand at 32, 0
    // and -32 around the ring position.
    if ((s >= 0) == (c >= 0)) {
        l.nBaseX = Trunc(l.nBaseX - s * (i / 2 + w / 2) * (n - 1));
        l.nStepX = Trunc(s * (i + w));
        l.nBaseY = Trunc(l.nBaseY + c * (i / 2 + h / 2) * (n - 1));
        l.nStepY = Trunc(-c * (i + h));
    } else {
        l.nBaseX = Trunc(l.nBaseX + s * (i / 2 + w / 2) * (n - 1));
        l.nStepX = Trunc(-s * (i + w));
        l.nBaseY = Trunc(l.nBaseY - c * (i / 2 + h / 2) * (n - 1));
        l.nStepY = Trunc(c * (i + h));
    }
    AddOffset(l);
    // Read after the aiming above, which may have replaced dSpeed with an intercepting speed.
    l.dVX = -l.dSpeed * c;
    l.dVY = -l.dSpeed * s;
}

// --- One object ---------------------------------------------------------------------------

// The palette entry a summon names; null, after one log line, for an entry
// its palette does not have.
template <class T>
const T* PaletteEntry(const cVector<T>& v, const cEdShot& shot, const char* what)
{
    // The pointer leads into the palette itself, so it must not be kept beyond a change of that
    // palette.
    if (v.InRange(shot.m_nSummonIndex))
        return &v[shot.m_nSummonIndex];
    ReportBadIndex(what, shot.m_nSummonIndex);
    return nullptr;
}

// A nonzero m_nSummonPalette picks the stage's own palette, zero the common one; items and blocks
// follow the same rule.
const cEdChara* PaletteChara(const cEdShot& shot)
{
    return PaletteEntry(shot.m_nSummonPalette ? g_PlayStage.m_PltChara : CommonPalette.m_Chara, shot,
                        "キャラ召喚のパレット番号");
}

const cEdItem* PaletteItem(const cEdShot& shot)
{
    return PaletteEntry(shot.m_nSummonPalette ? g_PlayStage.m_PltItem : CommonPalette.m_Item, shot,
                        "アイテム召喚のパレット番号");
}

const cEdBlock* PaletteBlock(const cEdShot& shot)
{
    return PaletteEntry(shot.m_nSummonPalette ? g_PlayStage.m_PltBlock : CommonPalette.m_Block, shot,
                        "ブロック召喚のパレット番号");
}

// Lists a shot in its faction's list; a faction outside the lists (a
// value of the stage) is held at the nearest and logged once.
void ListInFaction(cShot& s)
{
    // Stores the shot's address, so s must already stand in its final list. Without faction lists
    // the shot is left unlisted.
    cVector<cList<cShot*>>& lists = PlayScene().m_vFactionShot;
    if (lists.empty())
        return;
    int f = s.m_nFaction;
    if (!lists.InRange(f)) {
        ReportBadIndex("ショットの勢力", f);
        f = std::clamp(f, 0, static_cast<int>(lists.size()) - 1);
    }
    cList<cShot*>& list = lists[static_cast<size_t>(f)];
    list.push_back(&s);
    // The list really used, which can differ from m_nFaction: faction 7 with three lists goes into
    // list 2. Leaving must go by this number.
    s.m_Places.nFaction = f;
    s.m_Places.itFaction = std::prev(list.end());
}

void LaunchShot(sVolley& v)
{
    if (!v.lpList)
        return;
    cScenePlay& scene = PlayScene();
    // At the limit the object is dropped without using up an id; the rest of the volley still runs
    // and meets the same test.
    if (!scene.BelowLimit(cScenePlay::kLimitShots, v.lpList->size()))
        return;
    // Set up in place: the list keeps the shot where it is from now on.
    v.lpList->emplace_back();
    cShot& s = v.lpList->back();
    s.m_Places.lpList = v.lpList;
    s.m_Places.itShot = std::prev(v.lpList->end());
    // The result needs no check, since Init refuses only swords. It comes before ListInFaction,
    // which reads the shot's faction.
    s.Init(scene.m_nNextShotId, v.chara, cShot::kKindShot, v.shot, v.l);
    ListInFaction(s);
    ++scene.m_nNextShotId;
    const int type = s.m_Shot.m_nMoveType;
    // A followed target must know the shot, so the two are tied together here. For other movement
    // types the pointer is cleared, so that no shot keeps a character that does not list it.
    if ((type == 3 || type == 6) && s.m_lpTarget) {
        cVector<cShot*>& aimed = s.m_lpTarget->m_vAimedShots;
        if (std::find(aimed.begin(), aimed.end(), &s) == aimed.end())
            aimed.push_back(&s);
    } else {
        s.m_lpTarget = nullptr;
    }
}

void LaunchOne(sVolley& v)
{
    // The command's kind decides what a position becomes, which lets shots and summons share the
    // formations. Without a command nothing is launched.
    const cEdCommand* cmd = v.run.m_lpCommand;
    cScenePlay& scene = PlayScene();
    switch (cmd ? cmd->m_nKind : 0) {
    case cShot::kKindShot: LaunchShot(v); break;
    case 13:
        if (const cEdBlock* b = PaletteBlock(v.shot))
            scene.SummonBlock(v.l.nX, v.l.nY, v.shot, *b);
        break;
    case 14:
        if (const cEdChara* c = PaletteChara(v.shot)) {
            // Facing is 0 or 1, with 1 meaning right, so 1 - dir turns it round.
            int dir = v.chara.m_nDir;
            if (v.shot.m_bReverseFacing)
                dir = 1 - dir;
            // The palette entry's faction holds unless the shot record asks for the summoner's (1)
            // or names its own (2).
            int faction = c->m_nFaction;
            if (v.shot.m_nSummonFaction == 1)
                faction = v.chara.m_Data.m_nFaction;
            else if (v.shot.m_nSummonFaction == 2)
                faction = v.shot.m_nFaction;
            scene.SummonChara(CharaList, v.l.nX, v.l.nY, faction, dir, v.shot, *c, &scene.m_nNextCharaId);
        }
        break;
    case 15:
        if (const cEdItem* i = PaletteItem(v.shot))
            scene.SummonItem(ItemList, v.l.nX, v.l.nY, v.shot, *i, &scene.m_nNextItemId);
        break;
    default: break;
    }
}

// --- Formations ---------------------------------------------------------------------------

void LayRow(sVolley& v)
{
    // Each place is counted from the unchanged base, and the velocity set by the placement serves
    // the whole row. A count of zero or less launches nothing.
    for (int j = 0; j < v.Count(); ++j) {
        v.l.nX = v.l.nBaseX + j * v.l.nStepX;
        v.l.nY = v.l.nBaseY + j * v.l.nStepY;
        LaunchOne(v);
    }
}

void FormStraightA(sVolley& v)
{
    // The plain placement takes position and velocity from the direction code alone, so it serves
    // only when neither an angle nor aiming is asked for.
    if (v.l.nAngle != 0 || v.shot.m_bAimTarget)
        PlaceStraightAAngled(v);
    else
        PlaceStraightA(v);
    LayRow(v);
}

void FormStraightB(sVolley& v)
{
    if (v.l.nAngle != 0 || v.shot.m_bAimTarget)
        PlaceStraightBAngled(v);
    else
        PlaceStraightB(v);
    LayRow(v);
}

// n objects from one point, the first at angle a, each turned by step.
void Fan(sVolley& v, double a, double step)
{
    // The angle alone gives the direction here; a negative speed would otherwise send the objects
    // the opposite way.
    const double s = std::fabs(v.l.dSpeed);
    for (int j = 0; j < v.Count(); ++j, a += step) {
        v.l.nX = v.l.nBaseX;
        v.l.nY = v.l.nBaseY;
        Velocity(v.l, s, a);
        LaunchOne(v);
    }
}

void FormSpread(sVolley& v)
{
    const bool aim = v.shot.m_bAimTarget != 0;
    if (v.l.nAngle != 0 || aim)
        PlaceSpreadAngled(v);
    else
        PlaceSpread(v);
    // Aims from the finished start point, not from the centre PlaceSpreadAngled may have used, so
    // the middle of the fan points at the target.
    const double d = aim ? FirstCentreAngle(v) : DirCodeAngle(v.l.nDirCode);
    const int n = v.Count(), p = v.Param(0);
    // The number of steps from the fan's middle to its first object. Around 90 degrees with p 10,
    // three objects fly at 80, 90 and 100, and four at 75, 85, 95 and 105.
    const double half = n % 2 != 0 ? n / 2 : n / 2 - 0.5;
    Fan(v, d + v.l.nAngle - p * half, p);
}

void FormLightning(sVolley& v)
{
    // The layout is built around the target, so without one nothing is launched.
    if (!v.chara.m_lpTarget)
        return;
    if (v.l.nAngle != 0)
        PlaceLightningAngled(v);
    else
        PlaceLightning(v);
    SHOTLAUNCH& l = v.l;
    const int columns = v.Param(1);
    int rowX = l.nBaseX, rowY = l.nBaseY;
    // The count gives the rows and parameter 1 the columns: 5 rows of 3 columns launch 15 objects.
    for (int r = 0; r < v.Count(); ++r, rowX += l.nStepX, rowY += l.nStepY) {
        for (int c = 0; c < columns; ++c) {
            l.nX = rowX + c * l.nColX;
            l.nY = rowY + c * l.nColY;
            LaunchOne(v);
        }
    }
}

void FormExplosion(sVolley& v)
{
    PlaceCentred(v);
    // The check keeps the division from meeting a zero count. Eight objects fly 45 degrees apart,
    // the first along the direction code plus the launch angle.
    if (v.Count() > 0)
        Fan(v, DirCodeAngle(v.l.nDirCode) + v.l.nAngle, 360.0 / v.Count());
}

void FormSurround(sVolley& v)
{
    const cChara* t = v.chara.m_lpTarget;
    // Needs a target to surround, and a positive count for the division below.
    if (!t || v.Count() <= 0)
        return;
    PlaceCentred(v);
    SHOTLAUNCH& l = v.l;
    const sFirer f(v.chara);
    // The target's rect is relative to the screen too; f is needed here just for the scroll
    // position.
    l.nBaseX = t->m_rcScreen.nLeft + t->m_nDrawW / 2 + f.sx - l.nW / 2 + l.nOffX;
    l.nBaseY = t->m_rcScreen.nTop + t->m_nDrawH / 2 + f.sy - l.nH / 2 + l.nOffY;
    const double r = v.Param(0) * 16, s = std::fabs(l.dSpeed), step = 360.0 / v.Count();
    double a = DirCodeAngle(l.nDirCode) + l.nAngle;
    for (int j = 0; j < v.Count(); ++j, a += step) {
        // The position adds the cosine and sine while Velocity subtracts them, so each object
        // flies inward. At angle 0 with parameter 2 it stands 32 pixels right of the centre and
        // flies left.
        l.nX = l.nBaseX + Trunc(r * std::cos(a * kRad) + 0.5);
        l.nY = l.nBaseY + Trunc(r * std::sin(a * kRad) + 0.5);
        Velocity(l, s, a);
        LaunchOne(v);
    }
}

void RunFormation(sVolley& v)
{
    switch (v.shot.m_nFormation) {
    case kStraightA: FormStraightA(v); break;
    case kStraightB: FormStraightB(v); break;
    case kSpread: FormSpread(v); break;
    case kLightning: FormLightning(v); break;
    case kExplosion: FormExplosion(v); break;
    case kSurround: FormSurround(v); break;
    default: break;
    }
}

// The angle offset of clone i, mirrored for a right-facing character when
// asked, with a new random spread.
int CloneAngle(const cEdShot& shot, const cChara& chara, int i)
{
    // Mirroring turns the offset to the other side of the flight line. An offset of 30 facing left
    // flies at 30, up and left; facing right it becomes 330, and 180 + 330 is the same as 150, up
    // and right. An offset of 0 becomes 360, which the formations treat as an angle and send
    // through the angled placement.
    int a = shot.m_nAngle + i * shot.m_nAngleClone;
    if (shot.m_bMirrorRotation && chara.m_nDir == 1)
        a = 360 - a;
    // Added after mirroring. With a non-negative random number, m_nAngle2 of 10 gives -10 to 10,
    // both ends included. At 0 no random number is drawn.
    if (shot.m_nAngle2 != 0)
        a += GameRand() % (2 * shot.m_nAngle2 + 1) - shot.m_nAngle2;
    return a;
}

void SetCloneOffsets(SHOTLAUNCH& l, const cEdShot& shot, const cChara& chara, int i)
{
    l.nClone = static_cast<int16_t>(i);
    const int facing = chara.m_nDir == 1 ? 1 : 0;
    l.nOffX = Trunc(shot.CalcStartX(i, facing));
    l.nOffY = Trunc(shot.CalcStartY(i, facing));
}

void LaunchSummon(cChara& chara, cCommandRun& run, cEdShot& shot, int size)
{
    // A summon is one launch with clone index 0 and no angle. The speed is merely a filler, as
    // LaunchOne hands no velocity to the summon calls.
    SHOTLAUNCH l;
    l.nW = l.nH = size;
    l.nDirCode = ResolveDirCode(shot.m_nDir, chara);
    l.dSpeed = 1.0;
    // Must come before RunFormation, whose placements read the rect this refreshes.
    chara.UpdateScreenRect();
    SetCloneOffsets(l, shot, chara, 0);
    sVolley v{nullptr, chara, run, shot, l};
    RunFormation(v);
}

// A size factor below 1 counts as 1, so the placing size never falls to zero.
int Giant(int n) { return n < 1 ? 1 : n; }

} // namespace

int ResolveDirCode(int dir, const cChara& chara)
{
    // Values 0 and 1 are ahead and behind. Values 4 and 5 turn the facing a quarter clockwise and
    // counterclockwise: facing right, 4 is down and 5 is up; facing left, the reverse. Values 2, 3
    // and 6 to 11 are codes already, and 12 takes the key direction of the current flow.
    const bool right = chara.m_nDir == 1;
    switch (dir) {
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 2:
    case 3: return dir;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: {
        const cFlowRun* flow = PlayScene().m_lpCurFlow;
        return KeyDirToDirCode(flow ? flow->m_nKeyDir : 0, chara.m_nDir);
    }
    // The placements have no case for code 0, so it leaves the base at the origin plus the offset.
    default: return dir >= 6 && dir <= 11 ? dir : 0;
    }
}

int DirCodeAngle(int code)
{
    // Unused entries are 0, which is also the angle for left, so an unresolved code flies left
    // wherever the angle is used.
    static const int kAngles[12] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225};
    return code >= 0 && code < 12 ? kAngles[code] : 0;
}

double AimAngle(double x, double y, cChara& chara, const cEdShot& shot, SHOTLAUNCH& launch)
{
    cChara* t = chara.m_lpTarget;
    // With no target the aim is straight ahead by facing, whatever the direction code says.
    if (!t)
        return chara.m_nDir == 1 ? 180 : 0;
    const cScenePlay& scene = PlayScene();
    const double sx = std::trunc(scene.m_AxisX.m_dPos), sy = std::trunc(scene.m_AxisY.m_dPos);
    if ((scene.m_AxisX.Drift() != 0 || scene.m_AxisY.Drift() != 0) && !shot.m_bScrollSync && t->m_bScrollSync) {
        // Meets a target that drifts with the screen: aimed in screen
        // coordinates, the launch speed becomes the intercepting one.
        const double n = Steps();
        // Worked out from the record and the clone index, not from launch.dSpeed, so aiming twice
        // for one launch gives the same result. Speed 40 with 10 more per clone is 6.0 pixels per
        // frame for clone 2, then divided into sub-steps.
        const double speed = (shot.m_nSpeed + shot.m_nSpeedClone * launch.nClone) * 0.1 / n;
        double vx = 0.0, vy = 0.0;
        int dir = 0;
        CalcAimVelocity(&vx, &vy, &dir, t, x - sx, y - sy, t->CenterX(), t->CenterY(), speed, 0, 1, 0);
        // Back from sub-steps to pixels per frame, the unit of dSpeed.
        launch.dSpeed = std::sqrt(vx * vx + vy * vy) * n;
        return std::atan2(vy, vx) / kRad + 180;
    }
    const double dx = sx + t->m_rcScreen.nLeft + t->m_nDrawW / 2 - x;
    const double dy = sy + t->m_rcScreen.nTop + t->m_nDrawH / 2 - y;
    // atan2 gives 0 for a target to the right, while angles here count from the left, hence the
    // 180. A target straight above gives -90 + 180, which is 90. The 0.5 rounds to whole degrees.
    return std::trunc(std::atan2(dy, dx) / kRad + 180 + 0.5);
}

cShot& AddShot(ShotList& list, const cShot& shot)
{
    // The copy arrives without list places, so they are set from the element in the list. It is
    // not entered in a target's m_vAimedShots either, which is why CmdSword clears the target
    // first.
    list.push_back(shot);
    cShot& s = list.back();
    s.m_Places.lpList = &list;
    s.m_Places.itShot = std::prev(list.end());
    ListInFaction(s);
    return s;
}

void FireShots(ShotList& list, cChara& chara, cCommandRun& run, cEdShot& shot)
{
    SHOTLAUNCH l;
    // Size factor 1 is a 16 pixel square; summons are measured in units of 32.
    l.nW = l.nH = 16 * Giant(shot.m_nGiant);
    l.nDirCode = ResolveDirCode(shot.m_nDir, chara);
    if (chara.m_nSide == 1)
        chara.UpdateScreenRect();
    if (chara.m_lpTarget && chara.m_lpTarget->m_nSide == 1)
        chara.m_lpTarget->UpdateScreenRect();
    l.nAngle = CloneAngle(shot, chara, 0);
    l.dSpeed = shot.m_nSpeed * 0.1;
    l.nDist = shot.m_nRange;
    l.nLife = shot.m_nLifetime;
    sVolley v{&list, chara, run, shot, l};
    // Runs once more than the clone count, the first pass being the shot itself. Distance and
    // lifetime grow by a fixed amount per pass; the angle is worked out anew from the index, so
    // the random spread differs between clones but is shared within one formation.
    for (int i = 0; i <= shot.m_nClones; ++i) {
        SetCloneOffsets(l, shot, chara, i);
        RunFormation(v);
        l.dSpeed += shot.m_nSpeedClone * 0.1;
        // Also runs after the last clone, so with a spread one random number more than the
        // formations launched is drawn.
        l.nAngle = CloneAngle(shot, chara, i + 1);
        l.nDist += shot.m_nRangeClone;
        l.nLife += shot.m_nLifetimeClone;
    }
}

void LaunchCharaSummon(cChara& chara, cCommandRun& run, cEdShot& shot)
{
    // Looked up here for the size and again for each object. Stopping at a bad index here logs it
    // once instead of once per object.
    const cEdChara* c = PaletteChara(shot);
    if (!c || c->m_nControl != 1)
        return;
    LaunchSummon(chara, run, shot, 32 * Giant(c->m_nGiant));
}

void LaunchItemSummon(cChara& chara, cCommandRun& run, cEdShot& shot)
{
    const cEdItem* i = PaletteItem(shot);
    if (!i)
        return;
    LaunchSummon(chara, run, shot, 32 * Giant(i->m_nGiant));
}

void LaunchBlockSummon(cChara& chara, cCommandRun& run, cEdShot& shot)
{
    if (!PaletteBlock(shot))
        return;
    // Emptied once before the volley's first block and not between its blocks.
    if (shot.m_nBlockMode == 2)
        PlayScene().m_vToggledCells.clear();
    LaunchSummon(chara, run, shot, 32);
}
