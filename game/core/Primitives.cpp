// Frames, boxes, numbers and the distorting blits.
#include "game/core/Primitives.h"

#include <cmath>
#include <cstdlib>

namespace {

// A blit of a span or band; spans of no width or height draw nothing.
void Span(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, uint32_t flags)
{
    if (w > 0 && h > 0)
        DDBlt(lpDest, x, y, w, h, lpSrc, sx, sy, flags);
}

} // namespace

void DDFrameRect(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nThickness, uint32_t dwPalNum)
{
    // The bars are measured inwards from the rectangle's edges: a 104 x 54 frame of thickness 2 at
    // (8, 8) has its bottom bar at y = 60 and its right bar at x = 110.
    DDFillRect(lpDest, x, y, nWidth, nThickness, dwPalNum);
    DDFillRect(lpDest, x, y + nHeight - nThickness, nWidth, nThickness, dwPalNum);
    DDFillRect(lpDest, x, y, nThickness, nHeight, dwPalNum);
    DDFillRect(lpDest, x + nWidth - nThickness, y, nThickness, nHeight, dwPalNum);
}

void DDDrawBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpBoxSD, int nBorder,
               uint32_t dwPalNum)
{
    DDBlt(lpDest, x, y, nWidth, nHeight, lpBoxSD, 0, 0, 0);
    // DDFrameRect works inwards, so the rectangle is grown by nBorder on each side to leave the
    // image uncovered: a 100 x 50 box at (10, 10) with border 2 gets a 104 x 54 frame at (8, 8).
    DDFrameRect(lpDest, x - nBorder, y - nBorder, nWidth + 2 * nBorder, nHeight + 2 * nBorder, nBorder, dwPalNum);
}

void DDDrawNumber(DDSURFACEDATA* lpDest, int x, int y, int nDigitW, int nDigitH, DDSURFACEDATA* lpDigits, int srcX,
                  int srcY, uint32_t dwFlags, int nNumber, int nMinDigits, bool bCentre)
{
    // The magnitude as unsigned: the most negative int has no positive twin.
    uint32_t value = nNumber < 0 ? 0u - uint32_t(nNumber) : uint32_t(nNumber);
    // Ten places are enough for the largest magnitude, 2147483648; the digits go in lowest first.
    int digits[10];
    int d = 0;
    // The body runs once even for 0, which is therefore drawn as a single digit.
    do {
        digits[d++] = int(value % 10);
        value /= 10;
    } while (value != 0);
    int offset = 0;
    if (d < nMinDigits) {
        // 42 in a field of five 8-pixel digits starts 24 pixels in, or 12 when centred. A number
        // longer than the field keeps offset 0 and runs on past the right end.
        offset = (nMinDigits - d) * nDigitW;
        if (bCentre)
            offset /= 2;
    }
    for (int k = 0; k < d; ++k) {
        int v = digits[d - 1 - k];
        DDBlt(lpDest, x + offset + k * nDigitW, y, nDigitW, nDigitH, lpDigits, srcX + v * nDigitW, srcY, dwFlags);
    }
}

void DDWaveBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nWaves, double dAmplitude,
               int nPhase, DDSURFACEDATA* lpSrc, int srcX, int srcY, uint32_t dwFlags, bool bColumns)
{
    int n = bColumns ? nWidth : nHeight;
    if (n <= 0)
        return;
    const double k = nWaves * M_PI / 180.0;
    const double step = 360.0 / n;
    double a = 0;
    for (int i = 0; i < n; ++i) {
        // Stepped before use: the first line is one step in, the last at 360.
        a += step;
        // k turns degrees into radians and multiplies in the wave count. With n = 4, one wave,
        // phase 0 and amplitude 10.5, a is 90, 180, 270, 360 and the offsets are 10, 0, -10, 0:
        // truncation goes towards zero, alike on both sides.
        int offset = int(std::trunc(dAmplitude * std::sin(k * (nPhase + a))));
        if (bColumns)
            Span(lpDest, x + i, y + offset, 1, nHeight, lpSrc, srcX + i, srcY, dwFlags);
        else
            Span(lpDest, x + offset, y + i, nWidth, 1, lpSrc, srcX, srcY + i, dwFlags);
    }
}

void DDSplitBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, int nStripe, int nShift,
                DDSURFACEDATA* lpSrc, int srcX, int srcY, uint32_t dwFlags, bool bColumns)
{
    // Zero has to leave here, because the band count below divides by nStripe.
    if (nStripe == 0) {
        DDBlt(lpDest, x, y, nWidth, nHeight, lpSrc, srcX, srcY, dwFlags);
        return;
    }
    // Whole bands only: 100 pixels in stripes of 30 give 3 bands, and the last 10 pixels stay
    // undrawn.
    int n = (bColumns ? nWidth : nHeight) / nStripe;
    // Odd bands first, then even ones, each left to right (top to bottom).
    for (int parity : {1, 0}) {
        int shift = parity ? -nShift : nShift;
        for (int j = parity; j < n; j += 2) {
            int off = j * nStripe;
            if (bColumns)
                Span(lpDest, x + off, y + shift, nStripe, nHeight, lpSrc, srcX + off, srcY, dwFlags);
            else
                Span(lpDest, x + shift, y + off, nWidth, nStripe, lpSrc, srcX, srcY + off, dwFlags);
        }
    }
}

void DDTurnBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpFront, int frontX,
               int frontY, DDSURFACEDATA* lpBack, int backX, int backY, int srcWidth, int srcHeight,
               uint32_t dwFlags, int nFrame, int nAxis)
{
    if (nAxis != 0 && nAxis != 1)
        return;
    int e = nAxis == 0 ? nWidth : nHeight;
    // Half the extent divides the frame number: below 2 there is no turn.
    if (e < 2)
        return;
    // v is the inset on each side and runs up, then down. For an extent of 8, u is 4: frames 0 to
    // 3 give insets 0, 1, 2, 3 and frames 4 to 7 give 3, 2, 1, 0, so the card is at least 2 pixels
    // wide.
    int u = e >> 1;
    int v = (nFrame / u) % 2 == 0 ? nFrame % u : u - (nFrame % u) - 1;
    // The added u puts the change of side at the narrowest point. With extent 8, frames 4 to 11
    // show the back and frames 12 to 19 the front.
    bool bBack = ((nFrame + u) / e) % 2 != 0;
    DDSURFACEDATA* src = bBack ? lpBack : lpFront;
    int sx = bBack ? backX : frontX, sy = bBack ? backY : frontY;
    if (nAxis == 0)
        DDStretchBlt(lpDest, x + v, y, nWidth - 2 * v, nHeight, src, sx, sy, srcWidth, srcHeight, dwFlags);
    else
        DDStretchBlt(lpDest, x, y + v, nWidth, nHeight - 2 * v, src, sx, sy, srcWidth, srcHeight, dwFlags);
}

void DDBurstBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int srcX,
                int srcY, int nDistance, uint32_t dwFlags)
{
    // l is half the width but also serves as the first row of the lower half, so the cut only fits
    // a square image. An odd last row or column is not drawn.
    const int l = nWidth >> 1;
    if (nHeight < 2)
        return;
    const double D = nDistance;
    auto rad = [](double deg) { return deg * M_PI / 180.0; };
    // The sign is applied before truncation, and offsets shrink towards zero. For a distance of 21
    // the upper four pieces move by (-18, -10), (-10, -18), (10, -18) and (18, -10), and the lower
    // four by the same x with y positive.
    auto tc = [&](double deg, double sign) { return int(std::trunc(sign * D * std::cos(rad(deg)))); };
    auto ts = [&](double deg, double sign) { return int(std::trunc(sign * D * std::sin(rad(deg)))); };
    // The sixteen offsets, as the table of pieces uses them.
    const int dx[8] = {-tc(30, 1), -tc(60, 1), tc(120, -1), tc(150, -1),
                       -tc(210, -1), -tc(240, -1), tc(300, 1), tc(330, 1)};
    const int dy[8] = {-ts(30, 1), -ts(60, 1), -ts(120, 1), -ts(150, 1),
                       ts(210, -1), ts(240, -1), ts(300, -1), ts(330, -1)};
    // Each pass draws one row of the upper half and one of the lower. With l = 4 and i = 1 the
    // upper row splits into widths 1, 3, 3, 1 and the lower into 3, 1, 1, 3; at i = 0 the empty
    // pieces are dropped by Span.
    for (int i = 0; i < (nHeight >> 1); ++i) {
        struct sPiece {
            int row, col, width, destX, destY;
        };
        // Source row, column and width, and the unmoved destination.
        const sPiece pieces[8] = {
            {i, 0, i, x, y + i},
            {i, i, l - i, x + i, y + i},
            {i, l, l - i, x + l, y + i},
            {i, 2 * l - i, i, x + 2 * l - i, y + i},
            {l + i, 0, l - i, x, y + l + i},
            {l + i, l - i, i, x + l - i, y + l + i},
            {l + i, l, i, x + l, y + l + i},
            {l + i, l + i, l - i, x + l + i, y + l + i},
        };
        for (int p = 0; p < 8; ++p) {
            const sPiece& s = pieces[p];
            Span(lpDest, s.destX + dx[p], s.destY + dy[p], s.width, 1, lpSrc, srcX + s.col, srcY + s.row, dwFlags);
        }
    }
}
