#!/usr/bin/python3
"""Writes every bitmap of the sample project: the palette bitmaps and blend
tables, the sprite sheets, the screens and window images, the world map
graphics, the stage backgrounds and the editor's toolbar strips.

Usage: make_art.py PROJECT_DIR   (writes into PROJECT_DIR/bmp, PROJECT_DIR/e_bmp)
"""

import os
import sys

import numpy as np

import pixlib as P
from pixlib import Canvas, ramp, outline, shade_ramp, KEY

OUTLINE = ramp(P.NAVY, 0)


def finish(cv, ramps, line=OUTLINE, light=(-1, -1)):
    """Outlines a sprite and shades its ramps."""
    a = cv.array()
    a = outline(a, line)
    for k in ramps:
        a = shade_ramp(a, k, light)
    cv.set_array(a)
    return cv


def recolor(a, mapping):
    """Moves pixels of ramp k to ramp mapping[k] (same shade)."""
    out = a.copy()
    for src, dst in mapping.items():
        base = 16 + 16 * src
        m = (a >= base) & (a < base + 16)
        out[m] = a[m] - base + 16 + 16 * dst
    return out


def flash(a):
    """The invincible look: every shade lifted and the outline lightened."""
    out = a.copy()
    m = (a >= 16) & (a < 208)
    shade = (a[m] - 16) % 16
    out[m] = a[m] - shade + np.minimum(15, shade + 5)
    out[a == OUTLINE] = ramp(P.SKY, 12)
    return out


# --- Characters (32 x 32 cells, drawn facing left) -----------------------------

def hero(pose, t):
    cv = Canvas(32, 32)
    bob = 1 if pose == "stand" and t == 1 else 0
    if pose == "walk":
        bob = [0, 1, 0, 1][t]
    y0 = 1 + bob
    # legs
    if pose == "walk":
        lf, lb = [(-3, 2), (0, 0), (3, -2), (0, 0)][t]
    elif pose == "jump":
        lf, lb = (-3, 3)
    elif pose == "fall":
        lf, lb = (-2, 2)
    elif pose == "fly":
        lf, lb = (2, 4)
    else:
        lf, lb = (0, 0)
    legy = 23 + y0
    if pose in ("jump", "fly"):
        cv.rect(17 + lb, legy - 1, 19 + lb, legy + 3, ramp(P.EARTH, 7))
        cv.rect(12 + lf, legy - 2, 14 + lf, legy + 2, ramp(P.EARTH, 7))
    else:
        cv.rect(17 + lb, legy, 19 + lb, min(30, legy + 5), ramp(P.EARTH, 7))
        cv.rect(12 + lf, legy, 14 + lf, min(30, legy + 5), ramp(P.EARTH, 7))
        cv.rect(11 + lf, min(30, legy + 5) - 1, 14 + lf, min(30, legy + 5), ramp(P.EARTH, 4))
        cv.rect(16 + lb, min(30, legy + 5) - 1, 19 + lb, min(30, legy + 5), ramp(P.EARTH, 4))
    # cape, behind the body
    wave = [0, 1, 2, 1][t % 4] if pose in ("walk", "fly") else 0
    cv.poly([(19, 14 + y0), (23, 14 + y0), (26 + wave, 23 + y0), (20, 22 + y0)], ramp(P.RED, 8))
    # body
    cv.rect(12, 14 + y0, 20, 23 + y0, ramp(P.BLUE, 9))
    cv.rect(12, 21 + y0, 20, 22 + y0, ramp(P.EARTH, 6))
    cv.px(15, 21 + y0, ramp(P.GOLD, 12))
    # front arm
    arm = {"walk": [2, 0, -2, 0][t], "jump": -4, "fall": -2, "fly": -5}.get(pose, 0)
    cv.rect(10, 16 + y0 + min(0, arm // 2), 12, 20 + y0 + min(0, arm // 2), ramp(P.SKIN, 9))
    cv.px(10 + (arm < 0) * 0, 20 + y0 + min(0, arm // 2), ramp(P.SKIN, 10))
    # head
    cv.ellipse(9, 3 + y0, 21, 15 + y0, ramp(P.SKIN, 10))
    # hair: a cap over the top and the back
    cv.ellipse(9, 1 + y0, 22, 10 + y0, ramp(P.GOLD, 9))
    cv.rect(17, 6 + y0, 22, 12 + y0, ramp(P.GOLD, 8))
    cv.poly([(9, 7 + y0), (13, 5 + y0), (14, 8 + y0)], ramp(P.GOLD, 10))
    # headband
    cv.rect(9, 6 + y0, 21, 6 + y0, ramp(P.RED, 9))
    # eye and mouth
    cv.rect(12, 9 + y0, 12, 11 + y0, ramp(P.NAVY, 1))
    cv.px(11, 13 + y0, ramp(P.SKIN, 6))
    finish(cv, [P.SKIN, P.BLUE, P.RED, P.GOLD, P.EARTH])
    if pose == "fly":
        a = cv.array()
        a[29:31, 9:23][a[29:31, 9:23] == KEY] = P.cycle(7, 1)
        cv.set_array(a)
    return cv


def slime(pose, t):
    cv = Canvas(32, 32)
    squash = {"walk": [0, 2, 3, 1][t], "stand": [0, 1][t % 2], "jump": -3, "fall": -1}.get(pose, 0)
    top = 12 + squash
    cv.ellipse(5 - squash // 2, top, 27 + squash // 2, 36, ramp(P.GREEN, 9))
    a = cv.array()
    a[30:, :] = KEY
    cv.set_array(a)
    cv.rect(5 - squash // 2, 28, 27 + squash // 2, 29, ramp(P.GREEN, 6))
    # eyes look left
    ey = top + 6
    cv.rect(9, ey, 11, ey + 3, ramp(P.STONE, 15))
    cv.rect(15, ey, 17, ey + 3, ramp(P.STONE, 15))
    cv.rect(9, ey + 1, 10, ey + 3, ramp(P.NAVY, 1))
    cv.rect(15, ey + 1, 16, ey + 3, ramp(P.NAVY, 1))
    cv.px(20, top + 3, ramp(P.GREEN, 15))
    cv.px(21, top + 4, ramp(P.GREEN, 14))
    finish(cv, [P.GREEN])
    return cv


def beetle(pose, t):
    cv = Canvas(32, 32)
    step = [0, 1, 0, -1][t % 4] if pose == "walk" else 0
    # legs
    for i, lx in enumerate((9, 15, 21)):
        dx = step if i % 2 == 0 else -step
        cv.line([(lx, 24), (lx - 2 + dx, 29)], ramp(P.NAVY, 3))
    # shell
    cv.ellipse(8, 11, 28, 28, ramp(P.RED, 9))
    cv.rect(8, 22, 28, 26, ramp(P.RED, 6))
    cv.line([(18, 12), (18, 25)], ramp(P.RED, 4))
    cv.ellipse(11, 14, 14, 17, ramp(P.STONE, 2))
    cv.ellipse(21, 15, 24, 18, ramp(P.STONE, 2))
    # head
    cv.ellipse(3, 17, 12, 26, ramp(P.NAVY, 4))
    cv.px(5, 20, ramp(P.GOLD, 14))
    cv.line([(5, 17), (2, 13)], ramp(P.NAVY, 4))
    cv.line([(8, 17), (7, 12)], ramp(P.NAVY, 4))
    finish(cv, [P.RED, P.NAVY])
    return cv


def spitter(pose, t):
    cv = Canvas(32, 32)
    # pot
    cv.poly([(9, 23), (23, 23), (21, 31), (11, 31)], ramp(P.BRICK, 8))
    cv.rect(8, 22, 24, 24, ramp(P.BRICK, 10))
    # stem and leaves
    sway = [0, 1][t % 2]
    cv.rect(15, 14, 17, 22, ramp(P.GREEN, 7))
    cv.ellipse(18, 16, 25, 20, ramp(P.GREEN, 9))
    cv.ellipse(7, 17, 14, 21, ramp(P.GREEN, 8))
    # head with mouth facing left
    open_ = pose == "jump" or (pose == "walk" and t in (1, 2))
    cv.ellipse(8 - sway, 3, 26 - sway, 17, ramp(P.PURPLE, 9))
    if open_:
        cv.ellipse(5 - sway, 8, 13 - sway, 13, ramp(P.NAVY, 1))
        cv.px(8 - sway, 9, ramp(P.STONE, 15))
    else:
        cv.line([(7 - sway, 11), (13 - sway, 11)], ramp(P.NAVY, 1))
    cv.rect(15 - sway, 6, 16 - sway, 8, ramp(P.GOLD, 13))
    for sx in (12, 18, 23):
        cv.px(sx - sway, 4, ramp(P.PINK, 12))
    finish(cv, [P.BRICK, P.GREEN, P.PURPLE])
    return cv


def bat(pose, t):
    cv = Canvas(32, 32)
    flap = [0, 1, 2, 1][t % 4] if pose in ("walk", "fly") else t % 2
    wy = [6, 10, 15][flap]
    cv.poly([(14, 14), (2, wy), (5, 18), (9, 16), (12, 20)], ramp(P.PURPLE, 7))
    cv.poly([(18, 14), (30, wy), (27, 18), (23, 16), (20, 20)], ramp(P.PURPLE, 6))
    cv.ellipse(11, 10, 21, 22, ramp(P.PURPLE, 9))
    cv.poly([(12, 11), (13, 6), (15, 10)], ramp(P.PURPLE, 9))
    cv.poly([(17, 10), (19, 6), (20, 11)], ramp(P.PURPLE, 9))
    cv.rect(12, 14, 13, 15, ramp(P.GOLD, 14))
    cv.rect(16, 14, 17, 15, ramp(P.GOLD, 14))
    cv.px(13, 19, ramp(P.STONE, 15))
    finish(cv, [P.PURPLE])
    return cv


def platform(pose, t):
    cv = Canvas(32, 32)
    cv.rect(0, 0, 31, 13, ramp(P.STONE, 9))
    cv.rect(0, 0, 31, 2, ramp(P.GOLD, 11))
    for x in range(3, 32, 8):
        cv.rect(x, 5, x + 3, 8, ramp(P.STONE, 6))
    glow = P.cycle(2, t)
    cv.rect(14, 10, 17, 12, glow)
    a = cv.array()
    a = shade_ramp(a, P.STONE)
    a[13, :] = ramp(P.STONE, 2)
    cv.set_array(a)
    return cv


def ghost(pose, t):
    cv = Canvas(32, 32)
    bob = [0, 1, 2, 1][t % 4]
    cv.ellipse(7, 4 + bob, 25, 22 + bob, ramp(P.SKY, 12))
    cv.rect(7, 13 + bob, 25, 24 + bob, ramp(P.SKY, 12))
    for i, x in enumerate(range(7, 25, 6)):
        cv.poly([(x, 24 + bob), (x + 3, 28 + bob - (i + t) % 2 * 2), (x + 6, 24 + bob)], ramp(P.SKY, 12))
    cv.ellipse(10, 10 + bob, 13, 14 + bob, ramp(P.NAVY, 2))
    cv.ellipse(16, 10 + bob, 19, 14 + bob, ramp(P.NAVY, 2))
    cv.ellipse(12, 17 + bob, 15, 19 + bob, ramp(P.NAVY, 3))
    finish(cv, [P.SKY])
    return cv


POSES = [("stand", 0), ("stand", 1), ("walk", 0), ("walk", 1), ("walk", 2), ("walk", 3),
         ("jump", 0), ("fall", 0), ("fly", 0), ("fly", 1)]


def char_row(fn, swap=None):
    row = np.zeros((32, 640), dtype=np.uint8)
    for f, (pose, t) in enumerate(POSES):
        a = fn(pose, t).array()
        if swap:
            a = recolor(a, swap)
        row[:, 32 * f:32 * f + 32] = a
        row[:, 32 * (f + 10):32 * (f + 10) + 32] = flash(a)
    return row


CHARACTERS = [hero, slime, beetle, spitter, bat, platform, ghost]


def character_sheets(out):
    # Sheet 1: row 0 is cell 0 (no graphic); the cast in rows 1..7, then
    # colour variants of the enemies.
    s1 = np.zeros((480, 640), dtype=np.uint8)
    for i, fn in enumerate(CHARACTERS):
        s1[32 * (i + 1):32 * (i + 2)] = char_row(fn)
    variants = [(slime, {P.GREEN: P.SKY}), (slime, {P.GREEN: P.PINK}), (beetle, {P.RED: P.GOLD}),
                (beetle, {P.RED: P.BLUE}), (spitter, {P.PURPLE: P.RED}), (bat, {P.PURPLE: P.EARTH}),
                (hero, {P.BLUE: P.GREEN, P.RED: P.PURPLE})]
    for j, (fn, sw) in enumerate(variants):
        s1[32 * (8 + j):32 * (9 + j)] = char_row(fn, sw)
    write(out, "Character1.bmp", s1)
    # Sheets 2..8 hold one more colour variant each (graphics 15, 30, ... 105).
    extra = [(ghost, {P.SKY: P.GREEN}), (ghost, {P.SKY: P.PINK}), (slime, {P.GREEN: P.STONE}),
             (beetle, {P.RED: P.PURPLE}), (bat, {P.PURPLE: P.RED}), (spitter, {P.PURPLE: P.BLUE}),
             (hero, {P.BLUE: P.RED, P.RED: P.BLUE})]
    for k, (fn, sw) in enumerate(extra):
        write(out, "Character%d.bmp" % (k + 2), char_row(fn, sw))


# --- Blocks ------------------------------------------------------------------------

def tile(fn):
    cv = Canvas(32, 32)
    fn(cv)
    return cv.array()


def noise_dots(cv, color, n, seed, area=(0, 0, 31, 31)):
    rng = np.random.RandomState(seed)
    for _ in range(n):
        cv.px(rng.randint(area[0], area[2] + 1), rng.randint(area[1], area[3] + 1), color)


def dirt(cv, seed=1):
    cv.rect(0, 0, 31, 31, ramp(P.EARTH, 7))
    noise_dots(cv, ramp(P.EARTH, 5), 22, seed)
    noise_dots(cv, ramp(P.EARTH, 9), 14, seed + 7)
    for (x, y) in [(6, 20), (22, 8), (14, 27)]:
        cv.ellipse(x, y, x + 3, y + 2, ramp(P.STONE, 7))
        cv.px(x + 1, y, ramp(P.STONE, 10))


def grass_top(cv, edge=None):
    dirt(cv, 3)
    cv.rect(0, 0, 31, 7, ramp(P.GREEN, 9))
    for x in range(0, 32, 4):
        cv.poly([(x, 7), (x + 2, 11), (x + 4, 7)], ramp(P.GREEN, 7))
    cv.rect(0, 0, 31, 1, ramp(P.GREEN, 13))
    for x in range(1, 32, 6):
        cv.px(x, 3, ramp(P.GREEN, 12))
    if edge == "left":
        a = cv.array()
        a[12:, 0:2] = ramp(P.EARTH, 4)
        a[0:8, 0] = ramp(P.GREEN, 5)
        cv.set_array(a)
    if edge == "right":
        a = cv.array()
        a[12:, 30:32] = ramp(P.EARTH, 4)
        a[0:8, 31] = ramp(P.GREEN, 5)
        cv.set_array(a)


def brick(cv, k=P.BRICK):
    cv.rect(0, 0, 31, 31, ramp(k, 3))
    for r in range(4):
        off = 0 if r % 2 == 0 else 8
        for c in range(-1, 3):
            x0 = c * 16 + off
            cv.rect(max(0, x0 + 1), r * 8 + 1, min(31, x0 + 15), r * 8 + 7, ramp(k, 8))
            cv.rect(max(0, x0 + 1), r * 8 + 1, min(31, x0 + 15), r * 8 + 1, ramp(k, 11))
            cv.px(max(0, x0 + 1), r * 8 + 2, ramp(k, 10))


def stone(cv, k=P.STONE):
    cv.rect(0, 0, 31, 31, ramp(k, 8))
    cv.rect(0, 0, 31, 1, ramp(k, 13))
    cv.rect(0, 0, 1, 31, ramp(k, 12))
    cv.rect(0, 30, 31, 31, ramp(k, 3))
    cv.rect(30, 0, 31, 31, ramp(k, 4))
    cv.rect(8, 8, 23, 23, ramp(k, 7))
    cv.line([(8, 8), (23, 8)], ramp(k, 5))
    cv.line([(8, 23), (23, 23)], ramp(k, 11))


def ladder(cv):
    cv.rect(5, 0, 8, 31, ramp(P.EARTH, 9))
    cv.rect(23, 0, 26, 31, ramp(P.EARTH, 9))
    cv.rect(5, 0, 5, 31, ramp(P.EARTH, 12))
    cv.rect(23, 0, 23, 31, ramp(P.EARTH, 12))
    for y in (4, 12, 20, 28):
        cv.rect(9, y, 22, y + 2, ramp(P.EARTH, 10))
        cv.rect(9, y + 2, 22, y + 2, ramp(P.EARTH, 6))


def spring(cv):
    cv.rect(2, 26, 29, 31, ramp(P.STONE, 6))
    for i, y in enumerate(range(13, 26, 3)):
        cv.rect(8 + (i % 2) * 2, y, 23 - (1 - i % 2) * 2, y + 1, ramp(P.STONE, 12))
    cv.rect(3, 6, 28, 12, ramp(P.RED, 9))
    cv.rect(3, 6, 28, 7, ramp(P.RED, 13))
    cv.rect(12, 8, 19, 10, ramp(P.STONE, 15))


def conveyor(cv, right=True):
    cv.rect(0, 4, 31, 27, ramp(P.STONE, 4))
    cv.rect(0, 4, 31, 6, ramp(P.STONE, 9))
    cv.rect(0, 25, 31, 27, ramp(P.STONE, 2))
    for x in (4, 16):
        if right:
            pts = [(x, 10), (x + 7, 15), (x, 20)]
        else:
            pts = [(x + 7, 10), (x, 15), (x + 7, 20)]
        cv.poly(pts, P.cycle(2, x // 4))
    for x in (2, 14, 26):
        cv.ellipse(x, 24, x + 4, 28, ramp(P.STONE, 10))


def spikes(cv):
    cv.rect(0, 26, 31, 31, ramp(P.STONE, 5))
    for x in range(0, 32, 8):
        cv.poly([(x, 26), (x + 4, 10), (x + 7, 26)], ramp(P.STONE, 11))
        cv.line([(x + 4, 11), (x + 1, 25)], ramp(P.STONE, 14))
        cv.px(x + 4, 10, ramp(P.RED, 11))


def crate(cv):
    cv.rect(1, 1, 30, 30, ramp(P.EARTH, 9))
    cv.rect(1, 1, 30, 3, ramp(P.EARTH, 12))
    cv.rect(1, 28, 30, 30, ramp(P.EARTH, 5))
    cv.line([(3, 4), (28, 27)], ramp(P.EARTH, 6), 3)
    cv.line([(28, 4), (3, 27)], ramp(P.EARTH, 6), 3)
    for (x, y) in [(3, 3), (27, 3), (3, 27), (27, 27)]:
        cv.rect(x, y, x + 1, y + 1, ramp(P.STONE, 12))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def question(cv, used=False):
    k = P.STONE if used else P.GOLD
    cv.rect(0, 0, 31, 31, ramp(k, 9))
    cv.rect(0, 0, 31, 1, ramp(k, 13))
    cv.rect(0, 0, 1, 31, ramp(k, 12))
    cv.rect(0, 30, 31, 31, ramp(k, 4))
    cv.rect(30, 0, 31, 31, ramp(k, 5))
    for (x, y) in [(3, 3), (27, 3), (3, 27), (27, 27)]:
        cv.rect(x, y, x + 1, y + 1, ramp(k, 5))
    if not used:
        P.draw_text(cv, 11, 8, "?", ramp(P.BRICK, 4), scale=2)


def water(cv):
    cv.rect(0, 0, 31, 31, P.cycle(0, 0))
    for y in range(4, 32, 8):
        for x in range(0, 32, 8):
            cv.line([(x, y), (x + 3, y - 1), (x + 6, y)], P.cycle(0, 2 + (x // 8 + y // 8) % 2))
    cv.rect(0, 0, 31, 1, P.cycle(0, 2))


def lava(cv):
    cv.rect(0, 0, 31, 31, P.cycle(1, 0))
    for i, (x, y) in enumerate([(4, 6), (18, 12), (9, 22), (25, 26)]):
        cv.ellipse(x, y, x + 5, y + 3, P.cycle(1, 1 + i % 3))
    cv.rect(0, 0, 31, 1, P.cycle(1, 2))


def cloud(cv):
    for (x, y, r) in [(4, 10, 7), (14, 6, 9), (24, 10, 7)]:
        cv.ellipse(x - r + 3, y - r + 6, x + r, y + r, ramp(P.STONE, 15))
    cv.rect(1, 14, 30, 18, ramp(P.STONE, 15))
    a = outline(cv.array(), ramp(P.SKY, 8))
    a = shade_ramp(a, P.STONE, lo=11, hi=15)
    cv.set_array(a)


def plank(cv):
    cv.rect(0, 0, 31, 10, ramp(P.EARTH, 10))
    cv.rect(0, 0, 31, 1, ramp(P.EARTH, 13))
    cv.rect(0, 9, 31, 10, ramp(P.EARTH, 5))
    for x in (7, 23):
        cv.px(x, 5, ramp(P.STONE, 13))


def ice(cv):
    cv.rect(0, 0, 31, 31, ramp(P.SKY, 12))
    cv.line([(3, 28), (28, 3)], ramp(P.SKY, 15), 2)
    cv.line([(12, 29), (29, 12)], ramp(P.SKY, 14))
    cv.rect(0, 30, 31, 31, ramp(P.SKY, 7))


def door(cv):
    cv.rect(4, 2, 27, 31, ramp(P.EARTH, 6))
    cv.ellipse(4, 0, 27, 14, ramp(P.EARTH, 6))
    cv.rect(7, 6, 24, 31, ramp(P.EARTH, 9))
    cv.ellipse(7, 3, 24, 14, ramp(P.EARTH, 9))
    cv.line([(15, 4), (15, 31)], ramp(P.EARTH, 5))
    cv.rect(19, 18, 20, 19, ramp(P.GOLD, 13))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def flag_top(cv):
    cv.rect(14, 4, 16, 31, ramp(P.STONE, 12))
    cv.ellipse(12, 0, 18, 6, ramp(P.GOLD, 12))
    cv.poly([(17, 7), (30, 12), (17, 18)], ramp(P.RED, 9))
    a = outline(cv.array(), OUTLINE)
    a = shade_ramp(a, P.RED)
    cv.set_array(a)


def flag_pole(cv):
    cv.rect(14, 0, 16, 31, ramp(P.STONE, 12))
    cv.rect(14, 0, 14, 31, ramp(P.STONE, 15))


def castle(cv):
    brick(cv, P.STONE)


def castle_window(cv):
    brick(cv, P.STONE)
    cv.rect(10, 6, 21, 26, ramp(P.NAVY, 2))
    cv.ellipse(10, 2, 21, 12, ramp(P.NAVY, 2))
    cv.rect(12, 8, 14, 12, P.cycle(2, 0))


def bush(cv):
    for (x, y, r) in [(8, 22, 8), (16, 17, 10), (24, 22, 8)]:
        cv.ellipse(x - r, y - r, x + r, y + r + 4, ramp(P.GREEN, 9))
    a = cv.array()
    a[31:, :] = KEY
    a = outline(a, OUTLINE)
    a = shade_ramp(a, P.GREEN)
    cv.set_array(a)
    for (x, y) in [(9, 16), (19, 12), (25, 20)]:
        cv.px(x, y, ramp(P.GREEN, 15))


def flowers(cv):
    for i, x in enumerate((4, 13, 22)):
        cv.line([(x + 2, 31), (x + 2, 22)], ramp(P.GREEN, 7))
        k = [P.PINK, P.GOLD, P.SKY][i]
        for (dx, dy) in [(0, -2), (-2, 0), (2, 0), (0, 2)]:
            cv.rect(x + 1 + dx, 19 + dy, x + 3 + dx, 21 + dy, ramp(k, 12))
        cv.px(x + 2, 20, ramp(P.GOLD, 14))


def sign(cv):
    cv.rect(14, 18, 17, 31, ramp(P.EARTH, 7))
    cv.rect(4, 6, 27, 19, ramp(P.EARTH, 10))
    cv.rect(4, 6, 27, 7, ramp(P.EARTH, 13))
    cv.poly([(9, 12), (17, 9), (17, 15)], ramp(P.NAVY, 3))
    cv.rect(17, 11, 23, 13, ramp(P.NAVY, 3))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def cave_wall(cv):
    cv.rect(0, 0, 31, 31, ramp(P.PURPLE, 3))
    for (x, y, w, h) in [(2, 3, 11, 8), (16, 1, 13, 9), (4, 14, 10, 8), (17, 13, 12, 9), (1, 25, 14, 6),
                         (18, 25, 12, 6)]:
        cv.rect(x, y, x + w, y + h, ramp(P.PURPLE, 6))
        cv.rect(x, y, x + w, y, ramp(P.PURPLE, 9))
        cv.rect(x, y, x, y + h, ramp(P.PURPLE, 8))


def cave_floor(cv):
    cave_wall(cv)
    cv.rect(0, 0, 31, 4, ramp(P.PURPLE, 10))
    cv.rect(0, 0, 31, 0, ramp(P.PURPLE, 13))
    for x in range(2, 32, 7):
        cv.px(x, 2, P.cycle(5, x))


def crystal(cv):
    cv.poly([(16, 2), (23, 14), (16, 30), (9, 14)], P.cycle(7, 1))
    cv.poly([(16, 2), (16, 30), (9, 14)], P.cycle(7, 0))
    cv.px(14, 8, ramp(P.STONE, 15))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def torch(cv):
    cv.rect(14, 14, 17, 30, ramp(P.EARTH, 8))
    cv.rect(12, 12, 19, 14, ramp(P.STONE, 9))
    cv.ellipse(11, 2, 20, 13, P.cycle(1, 0))
    cv.ellipse(13, 5, 18, 12, P.cycle(1, 2))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def fence(cv):
    for x in (3, 14, 25):
        cv.rect(x, 12, x + 4, 31, ramp(P.EARTH, 11))
        cv.poly([(x, 12), (x + 2, 9), (x + 4, 12)], ramp(P.EARTH, 11))
    cv.rect(0, 16, 31, 18, ramp(P.EARTH, 9))
    cv.rect(0, 25, 31, 27, ramp(P.EARTH, 9))
    a = outline(cv.array(), OUTLINE)
    cv.set_array(a)


def gold_block(cv):
    stone(cv, P.GOLD)


def dirt2(cv):
    dirt(cv, 11)


BLOCKS = [
    None,                                   # 0: no graphic
    grass_top, dirt, brick, stone, ladder, spring,
    lambda cv: conveyor(cv, True), lambda cv: conveyor(cv, False), spikes, crate,
    question, lambda cv: question(cv, True),
    lambda cv: grass_top(cv, "left"), lambda cv: grass_top(cv, "right"),
    water, lava, cloud, plank, ice, door, flag_top, flag_pole, castle, castle_window,
    bush, flowers, sign, cave_wall, cave_floor, crystal, torch, fence, gold_block,
    lambda cv: brick(cv, P.PURPLE), lambda cv: stone(cv, P.SKY), dirt2,
]

BLOCK_NAMES = ["", "grass", "dirt", "brick", "stone", "ladder", "spring", "speed right", "speed left",
               "spikes", "crate", "question", "used", "grass left", "grass right", "water", "lava", "cloud",
               "plank", "ice", "door", "flag top", "flag pole", "castle", "castle window", "bush",
               "flowers", "sign", "cave wall", "cave floor", "crystal", "torch", "fence", "gold",
               "purple brick", "ice stone", "dirt 2"]


def block_sheet(out):
    sheet = np.zeros((480, 256), dtype=np.uint8)
    for a, fn in enumerate(BLOCKS):
        if fn is None:
            continue
        x, y = (a // 15) * 32, (a % 15) * 32
        sheet[y:y + 32, x:x + 32] = tile(fn)
    write(out, "Block.bmp", sheet)


# --- Items (two 32 x 32 frames side by side, 15 to a 64-pixel column) ----------------

def coin(cv, t):
    w = [7, 4][t]
    cv.ellipse(16 - w, 6, 15 + w, 25, ramp(P.GOLD, 10))
    if w > 4:
        cv.ellipse(16 - w + 3, 9, 15 + w - 3, 22, ramp(P.GOLD, 8))
        cv.rect(15, 11, 16, 20, ramp(P.GOLD, 13))
    finish(cv, [P.GOLD])
    cv.px(16 - w + 2, 9, ramp(P.STONE, 15))


def heart(cv, t):
    s = t
    cv.ellipse(7 - s, 8 - s, 16, 17, ramp(P.RED, 10))
    cv.ellipse(15, 8 - s, 24 + s, 17, ramp(P.RED, 10))
    cv.poly([(7 - s, 13), (24 + s, 13), (16, 25 + s)], ramp(P.RED, 10))
    finish(cv, [P.RED])
    cv.rect(10, 10, 11, 11, ramp(P.STONE, 15))


def key(cv, t):
    cv.ellipse(6, 8, 15, 17, ramp(P.GOLD, 10))
    cv.ellipse(9, 11, 12, 14, KEY)
    cv.rect(15, 11, 26, 14, ramp(P.GOLD, 10))
    cv.rect(21, 14, 22, 18, ramp(P.GOLD, 10))
    cv.rect(25, 14, 26, 17, ramp(P.GOLD, 10))
    finish(cv, [P.GOLD])
    if t:
        cv.px(8, 9, ramp(P.STONE, 15))
        cv.px(27, 7, P.cycle(2, 2))


def one_up(cv, t):
    cv.ellipse(7, 3 - t, 24, 20 - t, ramp(P.GREEN, 10))
    cv.rect(7, 12 - t, 24, 20 - t, ramp(P.GREEN, 10))
    cv.ellipse(10, 6 - t, 14, 10 - t, ramp(P.STONE, 15))
    cv.ellipse(18, 6 - t, 22, 10 - t, ramp(P.STONE, 15))
    finish(cv, [P.GREEN])
    P.draw_text(cv, 7, 22, "1UP", ramp(P.GOLD, 14), spacing=1, shadow=OUTLINE)


def star(cv, t):
    import math
    pts = []
    for i in range(10):
        r = 13 if i % 2 == 0 else 5
        ang = math.pi * 2 * i / 10 - math.pi / 2 + (0.12 if t else 0)
        pts.append((16 + r * math.cos(ang), 16 + r * math.sin(ang)))
    cv.poly(pts, ramp(P.GOLD, 11))
    finish(cv, [P.GOLD])
    cv.px(13, 12, ramp(P.NAVY, 2))
    cv.px(18, 12, ramp(P.NAVY, 2))


def gem(cv, t):
    cv.poly([(9, 12), (13, 7), (19, 7), (23, 12), (16, 25)], ramp(P.SKY, 10))
    cv.line([(9, 12), (23, 12)], ramp(P.SKY, 14))
    cv.line([(13, 12), (16, 25)], ramp(P.SKY, 7))
    cv.line([(19, 12), (16, 25)], ramp(P.SKY, 7))
    finish(cv, [P.SKY])
    cv.px(12 + 6 * t, 9, ramp(P.STONE, 15))


def orb(cv, t):
    cv.ellipse(6, 6, 25, 25, P.cycle(4, t))
    cv.ellipse(9, 9, 22, 22, P.cycle(4, t + 1))
    cv.ellipse(12, 12, 19, 19, P.cycle(4, t + 2))
    cv.set_array(outline(cv.array(), OUTLINE))
    cv.rect(10, 9, 11, 10, ramp(P.STONE, 15))


def potion(cv, t):
    cv.rect(13, 4, 18, 9, ramp(P.STONE, 13))
    cv.rect(12, 3, 19, 4, ramp(P.EARTH, 8))
    cv.ellipse(7, 9, 24, 27, ramp(P.PINK, 9))
    cv.rect(8, 16 + t, 23, 18 + t, ramp(P.PINK, 12))
    finish(cv, [P.PINK, P.STONE])
    cv.px(11, 13, ramp(P.STONE, 15))


def clock(cv, t):
    cv.ellipse(6, 6, 25, 25, ramp(P.STONE, 13))
    cv.ellipse(9, 9, 22, 22, ramp(P.STONE, 15))
    cv.line([(16, 16), (16, 10)], ramp(P.NAVY, 2))
    cv.line([(16, 16), (20 - t * 6, 16)], ramp(P.NAVY, 2))
    cv.rect(14, 3, 17, 5, ramp(P.GOLD, 11))
    cv.set_array(outline(cv.array(), OUTLINE))


ITEMS = [None, coin, heart, key, one_up, star, gem, orb, potion, clock]
ITEM_NAMES = ["", "coin", "heart", "key", "1up", "star", "gem", "goal orb", "potion", "clock"]


def item_sheets(out):
    sheet = np.zeros((480, 128), dtype=np.uint8)
    mini = np.zeros((240, 64), dtype=np.uint8)
    for a, fn in enumerate(ITEMS):
        if fn is None:
            continue
        x, y = (a // 15) * 64, (a % 15) * 32
        for t in range(2):
            cv = Canvas(32, 32)
            fn(cv, t)
            arr = cv.array()
            sheet[y:y + 32, x + 32 * t:x + 32 * t + 32] = arr
            mx, my = (a // 15) * 32, (a % 15) * 16
            mini[my:my + 16, mx + 16 * t:mx + 16 * t + 16] = half(arr)
    write(out, "Item.bmp", sheet)
    write(out, "Item_Mini.bmp", mini)


def half(a):
    """Halves a sprite: each 2 x 2 block takes its most frequent drawn colour."""
    h, w = a.shape
    out = np.zeros((h // 2, w // 2), dtype=np.uint8)
    for y in range(h // 2):
        for x in range(w // 2):
            block = a[2 * y:2 * y + 2, 2 * x:2 * x + 2].ravel()
            drawn = [v for v in block if v != KEY]
            if len(drawn) >= 2:
                vals, counts = np.unique(drawn, return_counts=True)
                out[y, x] = vals[np.argmax(counts)]
    return out


# --- Shots (16 x 16, two frames per 32-pixel column, 30 rows) -------------------------

def shot(kind, t):
    cv = Canvas(16, 16)
    if kind == "energy":
        cv.ellipse(3 - t, 4 - t, 12 + t, 11 + t, P.cycle(7, t))
        cv.ellipse(5, 6, 9, 9, ramp(P.STONE, 15))
        cv.set_array(outline(cv.array(), ramp(P.BLUE, 4)))
    elif kind == "seed":
        cv.ellipse(4, 5, 11, 10, ramp(P.PURPLE, 11))
        cv.px(6, 6, ramp(P.PINK, 15))
        cv.set_array(outline(cv.array(), OUTLINE))
        if t:
            cv.px(13, 7, ramp(P.PURPLE, 8))
            cv.px(14, 8, ramp(P.PURPLE, 6))
    elif kind == "fire":
        cv.ellipse(2, 4, 10, 11, P.cycle(1, t))
        cv.poly([(8, 4), (15, 7 + t), (8, 11)], P.cycle(1, t + 1))
        cv.ellipse(4, 6, 7, 9, ramp(P.GOLD, 14))
    elif kind == "arrow":
        cv.line([(2, 8), (13, 8)], ramp(P.EARTH, 10))
        cv.poly([(0, 8), (4, 5), (4, 11)], ramp(P.STONE, 13))
        cv.line([(12, 6), (14, 8 - t)], ramp(P.STONE, 15))
        cv.line([(12, 10), (14, 8 + t)], ramp(P.STONE, 15))
    elif kind == "star":
        c = ramp(P.GOLD, 13)
        cv.poly([(8, 1), (10, 6), (15, 8), (10, 10), (8, 15), (6, 10), (1, 8), (6, 6)] if t == 0 else
                [(3, 3), (8, 6), (13, 3), (10, 8), (13, 13), (8, 10), (3, 13), (6, 8)], c)
        cv.set_array(outline(cv.array(), ramp(P.GOLD, 5)))
    elif kind == "bubble":
        cv.ellipse(2 + t, 2 + t, 13 - t, 13 - t, ramp(P.SKY, 11))
        cv.ellipse(4 + t, 4 + t, 11 - t, 11 - t, KEY)
        cv.px(5, 5, ramp(P.STONE, 15))
    elif kind == "ice":
        cv.poly([(1, 8), (8, 5), (15, 8), (8, 11)], ramp(P.SKY, 13))
        cv.line([(3, 8), (13, 8)], ramp(P.STONE, 15))
        cv.set_array(outline(cv.array(), ramp(P.SKY, 5)))
    elif kind == "rock":
        cv.ellipse(3, 3, 12, 12, ramp(P.STONE, 8))
        cv.px(5 + t * 3, 5, ramp(P.STONE, 12))
        cv.set_array(outline(cv.array(), OUTLINE))
    return cv.array()


SHOTS = [None, "energy", "seed", "fire", "arrow", "star", "bubble", "ice", "rock"]


def shot_sheet(out):
    sheet = np.zeros((480, 128), dtype=np.uint8)
    for a, kind in enumerate(SHOTS):
        if kind is None:
            continue
        x, y = (a // 30) * 32, (a % 30) * 16
        for t in range(2):
            sheet[y:y + 16, x + 16 * t:x + 16 * t + 16] = shot(kind, t)
    write(out, "Shot.bmp", sheet)


# --- Marks ------------------------------------------------------------------------------

def mark_icon(label, k):
    cv = Canvas(32, 32)
    cv.ellipse(3, 3, 28, 28, ramp(k, 9))
    cv.ellipse(5, 5, 26, 26, ramp(k, 11))
    w = P.text_width(label, 2)
    P.draw_text(cv, 16 - w // 2, 9, label, ramp(P.STONE, 15), scale=2, shadow=ramp(k, 3))
    cv.set_array(outline(cv.array(), OUTLINE))
    return cv.array()


def arrow_icon(direction):
    cv = Canvas(32, 32)
    cv.rect(4, 4, 27, 27, ramp(P.NAVY, 7))
    cv.rect(5, 5, 26, 26, ramp(P.NAVY, 9))
    pts = {"up": [(16, 7), (25, 17), (19, 17), (19, 24), (13, 24), (13, 17), (7, 17)],
           "down": [(16, 24), (25, 14), (19, 14), (19, 7), (13, 7), (13, 14), (7, 14)],
           "left": [(7, 16), (17, 7), (17, 13), (24, 13), (24, 19), (17, 19), (17, 25)],
           "right": [(24, 16), (14, 7), (14, 13), (7, 13), (7, 19), (14, 19), (14, 25)]}[direction]
    cv.poly(pts, ramp(P.GOLD, 13))
    cv.set_array(outline(cv.array(), OUTLINE))
    return cv.array()


def mark_sheet(out):
    marks = [mark_icon("!", P.RED), mark_icon("?", P.BLUE), arrow_icon("up"), arrow_icon("down"),
             arrow_icon("left"), arrow_icon("right"), mark_icon("S", P.GREEN), mark_icon("G", P.GOLD),
             mark_icon("K", P.BRICK), mark_icon("X", P.STONE)]
    marks += [mark_icon(str(d), P.PURPLE) for d in range(10)]
    sheet = np.zeros((480, 64), dtype=np.uint8)
    for n, m in enumerate(marks):
        x, y = (n // 15) * 32, (n % 15) * 32
        sheet[y:y + 32, x:x + 32] = m
    write(out, "Mark.bmp", sheet)


# --- Menu glyphs, gauges and the walker ----------------------------------------------------

def accessory_sheet(out):
    cv = Canvas(128, 224)
    # 32 x 32 menu arrow at (0, 0)
    a = Canvas(32, 32)
    a.poly([(6, 6), (26, 16), (6, 26), (11, 16)], ramp(P.GOLD, 12))
    a.set_array(outline(shade_ramp(a.array(), P.GOLD), OUTLINE))
    cv.paste(a, 0, 0)
    # 16 x 16 arrows at (64, 0) and (80, 0)
    for x, k in ((64, P.GOLD), (80, P.PINK)):
        s = Canvas(16, 16)
        s.poly([(3, 3), (13, 8), (3, 13), (6, 8)], ramp(k, 12))
        s.set_array(outline(s.array(), OUTLINE))
        cv.paste(s, x, 0)
    # 32 x 32 cleared mark at (96, 0)
    c = Canvas(32, 32)
    c.ellipse(3, 3, 28, 28, ramp(P.GOLD, 10))
    c.line([(9, 16), (14, 22), (23, 9)], ramp(P.STONE, 15), 3)
    c.set_array(outline(c.array(), OUTLINE))
    cv.paste(c, 96, 0)
    # status icons at row 32: world score, score, HP, SP, lives
    def icon(fn):
        s = Canvas(32, 32)
        fn(s, 0)
        return half(s.array())
    cv.paste(icon(star), 0, 32)
    cv.paste(icon(coin), 16, 32)
    cv.paste(icon(heart), 32, 32)
    cv.paste(icon(potion), 48, 32)
    cv.paste(half(hero("stand", 0).array()), 64, 32)
    # life icon and ranking marker at row 48
    cv.paste(half(hero("stand", 0).array()), 0, 48)
    cv.paste(icon(star), 16, 48)
    # world-map walker: down (0, 64), up (64, 64), right (0, 96), left (64, 96); two steps each
    for i, (x, y, facing) in enumerate([(0, 64, "down"), (64, 64, "up"), (0, 96, "right"), (64, 96, "left")]):
        for step in range(2):
            cv.paste(walker(facing, step), x + 32 * step, y)
    # status gauges: frames 50 x 16 at (0, 128) HP and (64, 128) SP; fills at 144 (more than 16) and 160
    for sx, k in ((0, P.RED), (64, P.BLUE)):
        cv.rect(sx, 128, sx + 49, 143, ramp(P.NAVY, 1))
        cv.rect(sx + 1, 129, sx + 48, 142, ramp(P.NAVY, 3))
        for r in range(16):
            cv.rect(sx, 144 + r, sx + 49, 144 + r, ramp(k, 13 - abs(r - 6)))
            cv.rect(sx, 160 + r, sx + 49, 160 + r, ramp(P.GOLD, 13 - abs(r - 6)))
    # character gauges, 50 x 2 strips from row 208: empty, fill, low fill, lost, gained
    for sx, k in ((0, P.RED), (64, P.BLUE)):
        cv.rect(sx, 208, sx + 49, 209, ramp(P.NAVY, 2))
        cv.rect(sx, 210, sx + 49, 211, ramp(k, 11))
        cv.rect(sx, 212, sx + 49, 213, ramp(P.GOLD, 12))
        cv.rect(sx, 214, sx + 49, 215, ramp(P.STONE, 14))
        cv.rect(sx, 216, sx + 49, 217, ramp(P.GREEN, 12))
    write(out, "Accessory.bmp", cv.array())


def walker(facing, step):
    cv = Canvas(32, 32)
    lx = [0, 2][step]
    cv.rect(11 + lx, 24, 14 + lx, 29, ramp(P.EARTH, 7))
    cv.rect(17 - lx, 24, 20 - lx, 29, ramp(P.EARTH, 7))
    cv.rect(10, 15, 21, 24, ramp(P.BLUE, 9))
    cv.ellipse(9, 3, 22, 16, ramp(P.SKIN, 10))
    if facing == "up":
        cv.ellipse(9, 2, 22, 15, ramp(P.GOLD, 9))
        cv.rect(10, 15, 21, 20, ramp(P.RED, 8))
    else:
        cv.ellipse(9, 1, 22, 9, ramp(P.GOLD, 9))
        if facing == "down":
            cv.rect(12, 10, 13, 11, ramp(P.NAVY, 1))
            cv.rect(18, 10, 19, 11, ramp(P.NAVY, 1))
        else:
            ex = 11 if facing == "left" else 19
            cv.rect(ex, 10, ex + 1, 11, ramp(P.NAVY, 1))
            hx = 18 if facing == "left" else 9
            cv.rect(hx, 5, hx + 4, 12, ramp(P.GOLD, 8))
    cv.rect(9, 6, 22, 6, ramp(P.RED, 9))
    finish(cv, [P.SKIN, P.BLUE, P.GOLD, P.EARTH, P.RED])
    return cv.array()


# --- Symbols: letter cells a..z, 16 x 16 ------------------------------------------------------

def symbol_sheet(out):
    cv = Canvas(416, 16)
    def key_cap(label, k):
        s = Canvas(16, 16)
        s.rect(1, 1, 14, 14, ramp(k, 10))
        s.rect(1, 12, 14, 14, ramp(k, 6))
        P.draw_text(s, 6 - (P.text_width(label) // 2 - 2), 3, label, ramp(P.STONE, 15))
        s.set_array(outline(s.array(), OUTLINE))
        return s.array()
    def small(fn):
        s = Canvas(32, 32)
        fn(s, 0)
        return half(s.array())
    def arrow(d):
        return half(arrow_icon(d))
    cells = [key_cap("Z", P.RED), key_cap("X", P.BLUE), key_cap("C", P.GREEN), key_cap("V", P.PURPLE),
             arrow("up"), arrow("down"), arrow("left"), arrow("right"),
             small(coin), small(heart), small(key), small(star), small(gem), small(potion), small(clock),
             small(orb), small(one_up), half(hero("stand", 0).array()), half(slime("stand", 0).array()),
             half(beetle("stand", 0).array()), half(bat("fly", 0).array()), half(ghost("stand", 0).array()),
             key_cap("A", P.STONE), key_cap("S", P.STONE), key_cap("D", P.STONE), key_cap("F", P.STONE)]
    for i, c in enumerate(cells):
        cv.paste(c, 16 * i, 0)
    write(out, "Symbol.bmp", cv.array())


# --- Words: STAGE, READY, REPLAY, CLEAR!, GAMEOVER and two digit strips --------------------------

def word(cv, x, y, w, text, k, scale=3):
    tw = P.text_width(text, scale)
    tx = x + (w - tw) // 2
    ty = y + (32 - 7 * scale) // 2
    P.draw_text(cv, tx, ty, text, 0, scale=scale, gradient=(k, 14, 6))
    a = cv.array()
    sub = a[y:y + 32, x:x + w]
    a[y:y + 32, x:x + w] = outline(sub, OUTLINE, diagonal=True)
    cv.set_array(a)


def word_sheet(out):
    cv = Canvas(320, 192)
    word(cv, 0, 0, 128, "STAGE", P.SKY)
    word(cv, 160, 0, 80, "READY", P.GREEN, scale=2)
    word(cv, 0, 32, 128, "REPLAY", P.PURPLE, scale=3)
    word(cv, 0, 64, 128, "CLEAR!", P.GOLD)
    word(cv, 0, 96, 144, "GAMEOVER", P.RED, scale=3)
    for d in range(10):
        word(cv, 32 * d, 128, 32, str(d), P.SKY, scale=4)
        word(cv, 32 * d, 160, 32, str(d), P.GOLD, scale=4)
    write(out, "Word.bmp", cv.array())


# --- Screens ------------------------------------------------------------------------------------

def sky_gradient(h, w, k, top, bottom):
    a = np.zeros((h, w), dtype=np.uint8)
    for y in range(h):
        t = y / max(1, h - 1)
        s = top + (bottom - top) * t
        # ordered dither between neighbouring shades keeps the bands soft
        base = int(np.floor(s))
        frac = s - base
        for x in range(w):
            thr = ((x % 4) * 4 + (y % 4) * 3 % 4) / 16.0
            a[y, x] = ramp(k, base + (1 if frac > thr else 0))
    return a


def hills(a, y0, amp, k, shade, seed, period):
    h, w = a.shape
    rng = np.random.RandomState(seed)
    ph = rng.uniform(0, 6.28, 3)
    xs = np.arange(w)
    top = y0 - amp * (0.6 * np.sin(xs / period + ph[0]) + 0.3 * np.sin(xs / (period * 0.47) + ph[1])
                      + 0.1 * np.sin(xs / (period * 0.21) + ph[2]))
    for x in range(w):
        t0 = int(top[x])
        a[max(0, t0):, x] = ramp(k, shade)
        if 0 <= t0 < h:
            a[t0, x] = ramp(k, shade + 3)
    return a


def clouds(a, seed, n, y_range):
    cv = Canvas(a.shape[1], a.shape[0])
    cv.set_array(a)
    rng = np.random.RandomState(seed)
    for _ in range(n):
        x = rng.randint(0, a.shape[1] - 60)
        y = rng.randint(*y_range)
        for j in range(4):
            r = rng.randint(8, 16)
            cv.ellipse(x + j * 12 - r, y - r // 2, x + j * 12 + r, y + r, ramp(P.STONE, 15))
        cv.rect(x - 6, y + 4, x + 42, y + 10, ramp(P.STONE, 14))
    return cv.array()


def title_screen(out):
    a = sky_gradient(480, 640, P.NAVY, 2, 11)
    rng = np.random.RandomState(5)
    for _ in range(90):
        x, y = rng.randint(0, 640), rng.randint(0, 220)
        a[y, x] = P.cycle(2, rng.randint(0, 4))
    a = hills(a, 360, 50, P.PURPLE, 5, 2, 90)
    a = hills(a, 410, 30, P.GREEN, 4, 3, 60)
    cv = Canvas(640, 480)
    cv.set_array(a)
    # castle silhouette
    for (x, w, h) in [(470, 40, 110), (510, 70, 80), (580, 36, 120)]:
        cv.rect(x, 380 - h, x + w, 380, ramp(P.NAVY, 1))
        for bx in range(x, x + w, 10):
            cv.rect(bx, 372 - h, bx + 5, 380 - h, ramp(P.NAVY, 1))
    for (x, y) in [(485, 300), (540, 320), (592, 290), (560, 340)]:
        cv.rect(x, y, x + 4, y + 7, P.cycle(2, 0))
    # logo
    logo = "ZEMBRINTOKAL"
    scale = 6
    w = P.text_width(logo, scale)
    x0 = (640 - w) // 2
    P.draw_text(cv, x0 + 4, 104, logo, ramp(P.NAVY, 0), scale=scale)
    P.draw_text(cv, x0, 100, logo, 0, scale=scale, gradient=(P.GOLD, 15, 7))
    a = cv.array()
    band = a[92:150, :].copy()
    a[92:150, :] = np.where(outline(np.where((band >= ramp(P.GOLD, 0)) & (band <= ramp(P.GOLD, 15)), band, 0),
                                    OUTLINE) == OUTLINE, OUTLINE, band)
    cv.set_array(a)
    sub = "SAMPLE ADVENTURE"
    sw = P.text_width(sub, 3)
    P.draw_text(cv, (640 - sw) // 2, 164, sub, ramp(P.SKY, 14), scale=3, shadow=ramp(P.NAVY, 1))
    # the cast on the hill
    for (fn, pose, x, y) in [(hero, "stand", 120, 352), (slime, "stand", 190, 366), (bat, "fly", 250, 300),
                             (beetle, "walk", 70, 372)]:
        spr = fn(pose, 0).array()
        big = np.kron(spr, np.ones((2, 2), dtype=np.uint8))
        big = big[:, ::-1] if fn is hero else big
        cv.paste(big, x, y - 32)
    foot = "PRESS Z"
    fw = P.text_width(foot, 2)
    P.draw_text(cv, (640 - fw) // 2, 440, foot, ramp(P.STONE, 15), scale=2, shadow=ramp(P.NAVY, 0))
    write(out, "Title.bmp", cv.array())


def game_mode(out):
    texts = ["NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTIONS", "QUIT"]
    ks = [P.GOLD, P.GREEN, P.RED, P.SKY, P.PURPLE, P.STONE, P.PINK]
    cv = Canvas(192, 32 * len(texts))
    for i, (t, k) in enumerate(zip(texts, ks)):
        cv.rect(2, 32 * i + 3, 189, 32 * i + 28, ramp(P.NAVY, 4))
        cv.rect(2, 32 * i + 3, 189, 32 * i + 4, ramp(P.NAVY, 8))
        cv.rect(2, 32 * i + 27, 189, 32 * i + 28, ramp(P.NAVY, 2))
        P.draw_text(cv, 12, 32 * i + 9, t, 0, scale=2, gradient=(k, 15, 9))
    write(out, "GameMode.bmp", cv.array())


def window_image(out):
    # Boxes are cut from the top-left of this screen-sized image, centred
    # boxes from its middle: a quiet navy weave.
    a = np.zeros((480, 640), dtype=np.uint8)
    for y in range(480):
        for x in range(640):
            s = 4 + ((x // 2 + y // 2) % 8 == 0) + ((x // 2 - y // 2) % 8 == 0)
            a[y, x] = ramp(P.NAVY, s)
    write(out, "Window.bmp", a)


def status_window(out):
    a = np.zeros((20, 640), dtype=np.uint8)
    for y in range(20):
        a[y, :] = ramp(P.NAVY, [8, 6, 5, 5, 4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1][y])
    a[0, :] = ramp(P.NAVY, 11)
    a[19, :] = ramp(P.NAVY, 0)
    write(out, "StatusWindow.bmp", a)


def debug_image(out):
    # Hit-box colour swatches and a cross-hair for the debug displays.
    cv = Canvas(64, 32)
    cols = [249, 250, 252, 251, 253, 254, 255, ramp(P.BRICK, 10)]
    for i, c in enumerate(cols):
        cv.rect(8 * i, 0, 8 * i + 7, 7, c)
    cv.line([(16, 10), (16, 30)], 255)
    cv.line([(6, 20), (26, 20)], 255)
    cv.rect(36, 10, 60, 30, 249)
    cv.rect(37, 11, 59, 29, KEY)
    write(out, "Debug.bmp", cv.array())


# --- World map ---------------------------------------------------------------------------------

def world_chips(out):
    def chip(fn):
        c = Canvas(32, 32)
        fn(c)
        return c.array()
    def grass(c):
        c.rect(0, 0, 31, 31, ramp(P.GREEN, 8))
        noise_dots(c, ramp(P.GREEN, 10), 10, 21)
        noise_dots(c, ramp(P.GREEN, 6), 8, 22)
    def path(c):
        c.rect(0, 0, 31, 31, ramp(P.EARTH, 11))
        noise_dots(c, ramp(P.EARTH, 9), 14, 23)
    def sea(c):
        c.rect(0, 0, 31, 31, P.cycle(0, 0))
        c.line([(4, 10), (8, 8), (12, 10)], P.cycle(0, 2))
        c.line([(18, 22), (22, 20), (26, 22)], P.cycle(0, 3))
    def tree(c):
        grass(c)
        c.rect(14, 20, 17, 28, ramp(P.EARTH, 6))
        c.ellipse(6, 3, 25, 22, ramp(P.GREEN, 10))
        c.set_array(shade_ramp(c.array(), P.GREEN))
    def mountain(c):
        grass(c)
        c.poly([(1, 30), (16, 3), (30, 30)], ramp(P.STONE, 9))
        c.poly([(11, 12), (16, 3), (21, 12), (16, 10)], ramp(P.STONE, 15))
        c.set_array(shade_ramp(c.array(), P.STONE))
    def sand(c):
        c.rect(0, 0, 31, 31, ramp(P.GOLD, 12))
        noise_dots(c, ramp(P.GOLD, 10), 14, 24)
    def bridge(c):
        sea(c)
        c.rect(0, 6, 31, 25, ramp(P.EARTH, 9))
        for x in range(0, 32, 6):
            c.line([(x, 6), (x, 25)], ramp(P.EARTH, 6))
    def flowers_c(c):
        grass(c)
        for (x, y, k) in [(6, 8, P.PINK), (20, 6, P.GOLD), (12, 20, P.SKY), (24, 22, P.PINK)]:
            c.rect(x, y, x + 2, y + 2, ramp(k, 13))
    def rock(c):
        grass(c)
        c.ellipse(6, 10, 26, 28, ramp(P.STONE, 8))
        c.set_array(shade_ramp(outline(c.array(), OUTLINE), P.STONE))
    def snow(c):
        c.rect(0, 0, 31, 31, ramp(P.STONE, 15))
        noise_dots(c, ramp(P.SKY, 13), 10, 25)
    chips = [grass, path, sea, tree, mountain, sand, bridge, flowers_c, rock, snow]
    sheet = np.zeros((64, 160), dtype=np.uint8)
    for g, fn in enumerate(chips):
        x, y = 32 * (g % 5), 32 * (g // 5)
        sheet[y:y + 32, x:x + 32] = chip(fn)
    write(out, "WorldMapChip.bmp", sheet)


def world_events(out):
    # Row r: the event graphic, x 0 before its world is cleared, x 32 after.
    # Rows 0 and 1 are worlds (a stage, the castle); 2 a road stone; 3 a shut
    # gate and 4 the same gate open (roads and walls count as cleared, so both
    # halves of those rows match).
    sheet = Canvas(64, 160)
    for cleared in range(2):
        x = 32 * cleared
        c = Canvas(32, 32)
        c.ellipse(5, 14, 26, 28, ramp(P.STONE, 6))
        c.ellipse(8, 16, 23, 26, ramp(P.RED if not cleared else P.GOLD, 10))
        if cleared:
            c.rect(15, 2, 16, 20, ramp(P.STONE, 13))
            c.poly([(17, 3), (27, 7), (17, 11)], ramp(P.GREEN, 11))
        c.set_array(outline(c.array(), OUTLINE))
        sheet.paste(c, x, 0)
        c = Canvas(32, 32)
        c.rect(6, 10, 25, 29, ramp(P.STONE, 10))
        for bx in (6, 12, 18, 24):
            c.rect(bx, 6, bx + 1, 10, ramp(P.STONE, 10))
        c.rect(13, 18, 18, 29, ramp(P.NAVY, 2))
        c.poly([(15, 0), (21, 3), (15, 6)], ramp(P.GOLD if cleared else P.RED, 11))
        c.set_array(shade_ramp(outline(c.array(), OUTLINE), P.STONE))
        sheet.paste(c, x, 32)
        c = Canvas(32, 32)
        c.ellipse(11, 11, 20, 20, ramp(P.STONE, 12))
        c.set_array(outline(c.array(), OUTLINE))
        sheet.paste(c, x, 64)
        for row, shut in ((3, True), (4, False)):
            c = Canvas(32, 32)
            c.rect(2, 4, 7, 29, ramp(P.STONE, 9))
            c.rect(24, 4, 29, 29, ramp(P.STONE, 9))
            c.rect(2, 2, 29, 5, ramp(P.BRICK, 8))
            if shut:
                for bx in range(8, 24, 4):
                    c.rect(bx, 6, bx + 1, 29, ramp(P.STONE, 5))
            c.set_array(outline(c.array(), OUTLINE))
            sheet.paste(c, x, 32 * row)
    write(out, "WorldEvent.bmp", sheet.array())


def world_back(out):
    a = np.zeros((480, 640), dtype=np.uint8)
    for y in range(480):
        for x in range(640):
            v = ((x // 16) * 7 + (y // 12) * 13) % 23
            a[y, x] = P.cycle(0, 1) if v == 0 else (P.cycle(0, 3) if v == 11 else ramp(P.SKY, 5 + (y // 120)))
    write(out, "WorldBack.bmp", a)


# --- Stage backgrounds ----------------------------------------------------------------------------

def backgrounds(out):
    os.makedirs(os.path.join(out, "back"), exist_ok=True)
    a = sky_gradient(480, 640, P.SKY, 13, 8)
    a = clouds(a, 11, 6, (30, 180))
    a = hills(a, 330, 60, P.SKY, 6, 4, 110)
    a = hills(a, 390, 40, P.GREEN, 5, 5, 70)
    write(out, os.path.join("back", "Hills.bmp"), a)
    c = sky_gradient(480, 640, P.PURPLE, 1, 4)
    cv = Canvas(640, 480)
    cv.set_array(c)
    rng = np.random.RandomState(9)
    for _ in range(26):
        x = rng.randint(0, 640)
        h = rng.randint(30, 120)
        cv.poly([(x - 14, 0), (x + 14, 0), (x, h)], ramp(P.PURPLE, 2))
        x = rng.randint(0, 640)
        h = rng.randint(20, 90)
        cv.poly([(x - 16, 480), (x + 16, 480), (x, 480 - h)], ramp(P.PURPLE, 3))
    for _ in range(30):
        x, y = rng.randint(0, 640), rng.randint(60, 420)
        cv.px(x, y, P.cycle(5, rng.randint(0, 4)))
    write(out, os.path.join("back", "Cave.bmp"), cv.array())
    d = sky_gradient(480, 640, P.BRICK, 6, 13)
    d = clouds(d, 13, 4, (40, 160))
    d = hills(d, 350, 70, P.PURPLE, 4, 6, 120)
    d = hills(d, 400, 30, P.NAVY, 3, 7, 50)
    write(out, os.path.join("back", "Dusk.bmp"), d)


# --- Palette bitmaps, blend tables and editor toolbar strips -------------------------------------

def palette_files(out):
    os.makedirs(os.path.join(out, "plt"), exist_ok=True)
    os.makedirs(os.path.join(out, "hbt"), exist_ok=True)
    # Rows 0..7 hold the transparent index (the top-left pixel gives the
    # 8-bit transparent colour); rows 8..23 the 16 x 16 grid of colours.
    a = np.zeros((24, 16), dtype=np.uint8)
    for n in range(256):
        a[8 + n // 16, n % 16] = n
    write(out, os.path.join("plt", "Palette.bmp"), a)
    write(out, os.path.join("plt", "Palette2.bmp"), a)
    for theme in range(24):
        table = P.blend_table(P.themed_palette(theme))
        with open(os.path.join(out, "hbt", "hbt%02d.dat" % theme), "wb") as f:
            f.write(table.astype(np.uint8).tobytes())


def toolbars(e_bmp):
    os.makedirs(e_bmp, exist_ok=True)
    grey = 8  # system light grey (192, 192, 192): the toolbar's background

    def strip(n, painters):
        cv = Canvas(16 * n, 15, grey)
        for i, fn in enumerate(painters):
            c = Canvas(16, 15, grey)
            fn(c)
            cv.paste(c.array(), 16 * i, 0, key=False)
        return P.to_rgb(cv.array())

    def mini(fn, scale_from=32):
        def paint(c):
            s = Canvas(32, 32)
            fn(s)
            h = half(s.array())
            a = c.array()
            m = h[0:15] != KEY
            a[m] = h[0:15][m]
            c.set_array(a)
        return paint

    pal = [mini(lambda s: grass_top(s)), mini(lambda s: hero("stand", 0) and s.paste(hero("stand", 0), 0, 0)),
           mini(lambda s: coin(s, 0))]
    P.write_bmp24(os.path.join(e_bmp, "ToolBar_Palette.bmp"), strip(3, pal))

    def play(c):
        c.poly([(4, 2), (12, 7), (4, 12)], ramp(P.GREEN, 9))
        c.line([(4, 2), (4, 12)], ramp(P.GREEN, 4))

    def play_all(c):
        c.poly([(2, 2), (8, 7), (2, 12)], ramp(P.GREEN, 9))
        c.poly([(8, 2), (14, 7), (8, 12)], ramp(P.GOLD, 10))
    P.write_bmp24(os.path.join(e_bmp, "ToolBar_TestPlay.bmp"), strip(2, [play, play_all]))

    def chip(c):
        c.rect(2, 2, 13, 12, ramp(P.GREEN, 8))
        c.rect(2, 8, 13, 12, ramp(P.SKY, 9))
        c.rect(2, 2, 13, 2, ramp(P.NAVY, 2))

    def event(c):
        c.ellipse(3, 4, 12, 12, ramp(P.RED, 9))
        c.rect(8, 0, 8, 7, ramp(P.NAVY, 2))
        c.poly([(9, 1), (13, 3), (9, 5)], ramp(P.GOLD, 11))
    P.write_bmp24(os.path.join(e_bmp, "ToolBar_WorldPalette.bmp"), strip(2, [chip, event]))

    def pen(c):
        c.line([(3, 12), (11, 3)], ramp(P.GOLD, 9), 2)
        c.px(2, 13, ramp(P.NAVY, 1))

    def line_(c):
        c.line([(2, 12), (13, 2)], ramp(P.NAVY, 2), 1)

    def rect_(c):
        c.rect(2, 2, 13, 12, ramp(P.NAVY, 2))
        c.rect(3, 3, 12, 11, grey)

    def fill(c):
        c.poly([(3, 6), (8, 2), (13, 7), (8, 12)], ramp(P.SKY, 9))
        c.rect(11, 9, 13, 13, ramp(P.SKY, 6))

    def params(c):
        for i, y in enumerate((3, 7, 11)):
            c.line([(2, y), (13, y)], ramp(P.NAVY, 3))
            c.rect(3 + 4 * i, y - 1, 5 + 4 * i, y + 1, ramp(P.RED, 9))
    P.write_bmp24(os.path.join(e_bmp, "ToolBar_Pen.bmp"), strip(5, [pen, line_, rect_, fill, params]))

    def edit(c):
        c.rect(2, 2, 11, 13, 255)
        c.rect(2, 2, 11, 2, ramp(P.NAVY, 2))
        for y in (5, 8, 11):
            c.line([(4, y), (9, y)], ramp(P.NAVY, 5))
        c.line([(9, 13), (14, 5)], ramp(P.GOLD, 9), 2)

    def menu(c):
        c.rect(2, 2, 13, 13, 255)
        c.rect(2, 2, 13, 2, ramp(P.NAVY, 2))
        for y in (5, 8, 11):
            c.rect(4, y, 11, y, ramp(P.NAVY, 4))
    P.write_bmp24(os.path.join(e_bmp, "ToolBar_PltEdit.bmp"), strip(2, [edit, menu]))


# --- Effects and pictures ------------------------------------------------------------------

def effects(out):
    # Burst: six 32 x 32 frames of a puff that grows and fades.
    sheet = np.zeros((32, 192), dtype=np.uint8)
    for f in range(6):
        c = Canvas(32, 32)
        r = 4 + f * 2
        k = [P.GOLD, P.GOLD, P.BRICK, P.BRICK, P.STONE, P.STONE][f]
        c.ellipse(16 - r, 16 - r, 15 + r, 15 + r, ramp(k, 12 - f))
        if f < 4:
            c.ellipse(16 - r + 3, 16 - r + 3, 15 + r - 3, 15 + r - 3, ramp(P.GOLD, 15 - f))
        if f >= 3:
            c.ellipse(16 - r + 4, 16 - r + 4, 15 + r - 4, 15 + r - 4, KEY)
        for (dx, dy) in [(-1, -1), (1, -1), (-1, 1), (1, 1)]:
            c.px(16 + dx * (r + 2), 16 + dy * (r + 2), ramp(P.GOLD, 14))
        sheet[:, 32 * f:32 * f + 32] = outline(c.array(), OUTLINE) if f < 3 else c.array()
    write(out, os.path.join("effect", "Burst.bmp"), sheet)
    # Sparkle: four frames of a twinkling star.
    sheet = np.zeros((32, 128), dtype=np.uint8)
    for f in range(4):
        c = Canvas(32, 32)
        r = [4, 9, 13, 7][f]
        col = P.cycle(2, f)
        c.line([(16 - r, 16), (16 + r, 16)], col)
        c.line([(16, 16 - r), (16, 16 + r)], col)
        c.rect(15, 15, 17, 17, ramp(P.STONE, 15))
        if f in (1, 2):
            c.line([(16 - r // 2, 16 - r // 2), (16 + r // 2, 16 + r // 2)], col)
            c.line([(16 - r // 2, 16 + r // 2), (16 + r // 2, 16 - r // 2)], col)
        sheet[:, 32 * f:32 * f + 32] = c.array()
    write(out, os.path.join("effect", "Sparkle.bmp"), sheet)


def pictures(out):
    # How to play: the keys and what they do, on a framed panel.
    cv = Canvas(256, 128, ramp(P.NAVY, 3))
    cv.rect(2, 2, 253, 125, ramp(P.NAVY, 5))
    cv.rect(4, 4, 251, 123, ramp(P.NAVY, 3))
    P.draw_text(cv, 72, 10, "HOW TO PLAY", ramp(P.GOLD, 14), scale=2, shadow=ramp(P.NAVY, 0))
    rows = [("<  >", "WALK"), ("Z", "JUMP"), ("X", "SHOOT")]
    for i, (k, t) in enumerate(rows):
        y = 40 + 26 * i
        w = P.text_width(k, 2) + 10
        cv.rect(30, y - 3, 30 + w, y + 16, ramp(P.STONE, 12))
        cv.rect(30, y + 14, 30 + w, y + 16, ramp(P.STONE, 7))
        P.draw_text(cv, 35, y, k, ramp(P.NAVY, 2), scale=2)
        P.draw_text(cv, 120, y, t, ramp(P.STONE, 15), scale=2, shadow=ramp(P.NAVY, 0))
    cv.paste(item_cell(orb, 0), 210, 88)
    write(out, os.path.join("picture", "Controls.bmp"), cv.array())


def item_cell(fn, t):
    c = Canvas(32, 32)
    fn(c, t)
    return c.array()


def write(out, name, a):
    path = os.path.join(out, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    h, w = a.shape
    assert w % 4 == 0, "%s: the editor takes widths that are a multiple of 4" % name
    P.write_bmp8(path, a)


def main():
    root = sys.argv[1]
    out = os.path.join(root, "bmp")
    palette_files(out)
    character_sheets(out)
    block_sheet(out)
    item_sheets(out)
    shot_sheet(out)
    mark_sheet(out)
    accessory_sheet(out)
    symbol_sheet(out)
    word_sheet(out)
    title_screen(out)
    game_mode(out)
    window_image(out)
    status_window(out)
    debug_image(out)
    world_chips(out)
    world_events(out)
    world_back(out)
    backgrounds(out)
    effects(out)
    pictures(out)
    toolbars(os.path.join(root, "e_bmp"))


if __name__ == "__main__":
    main()
