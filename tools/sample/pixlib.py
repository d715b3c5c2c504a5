"""Small pixel-art toolkit of the sample generators: the project palette,
8-bit canvases addressed by palette index, shape drawing, outlines, a 5x7
pixel font and a BMP writer. Everything is deterministic: no randomness
except the seeded generator handed in by the caller."""

import struct

import numpy as np
from PIL import Image, ImageDraw

# --- Palette ---------------------------------------------------------------
# 0       transparent key (its colour appears nowhere else)
# 1-9     system colours
# 10-15   spare greys; 15 is the editor's mask colour
# 16-207  twelve ramps of 16 shades, dark to light (palette themes rotate or
#         copy these blocks, so every ramp of the art lives inside one block)
# 208-239 eight colour-cycling groups of four
# 240-242 window frame, text and highlight text
# 243-245 spare
# 246-255 system colours

KEY = 0
BLACK = 1
RAMP_BASE = 16


def _lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def _ramp(dark, mid, light):
    out = []
    for i in range(16):
        if i < 8:
            out.append(_lerp(dark, mid, i / 8.0))
        else:
            out.append(_lerp(mid, light, (i - 8) / 7.0))
    return out


# Ramp numbers (block k starts at 16 + 16 k).
NAVY, SKIN, RED, BRICK, GOLD, GREEN, SKY, BLUE, PURPLE, STONE, EARTH, PINK = range(12)

RAMPS = [
    ((6, 8, 22), (38, 58, 118), (178, 204, 244)),     # navy: night, menus
    ((42, 20, 22), (206, 134, 100), (255, 236, 212)),  # skin
    ((42, 6, 18), (204, 44, 44), (255, 206, 176)),     # red
    ((40, 16, 8), (186, 92, 44), (255, 222, 164)),     # brick / orange
    ((48, 30, 2), (232, 182, 34), (255, 255, 206)),    # gold
    ((6, 30, 16), (62, 164, 62), (222, 255, 184)),     # green
    ((6, 30, 52), (64, 164, 214), (228, 250, 255)),    # sky / water
    ((10, 10, 52), (52, 92, 212), (204, 222, 255)),    # blue
    ((26, 6, 42), (134, 62, 184), (242, 204, 255)),    # purple
    ((20, 20, 30), (122, 122, 138), (242, 242, 246)),  # stone
    ((26, 16, 8), (132, 86, 52), (236, 206, 162)),     # earth
    ((42, 6, 32), (222, 92, 162), (255, 222, 242)),    # pink
]

CYCLE_GROUPS = [
    [(30, 90, 200), (50, 130, 230), (90, 180, 250), (50, 130, 230)],    # water
    [(200, 40, 10), (240, 100, 20), (255, 180, 40), (240, 100, 20)],    # lava
    [(255, 210, 40), (255, 250, 160), (255, 255, 255), (255, 240, 120)], # sparkle
    [(40, 160, 60), (90, 220, 90), (170, 255, 150), (90, 220, 90)],     # glow
    [(250, 60, 60), (250, 220, 40), (60, 220, 90), (70, 120, 250)],     # rainbow
    [(120, 40, 180), (170, 80, 230), (220, 150, 255), (170, 80, 230)],  # magic
    [(255, 255, 255), (200, 200, 210), (140, 140, 160), (200, 200, 210)],  # flash
    [(40, 200, 220), (110, 235, 245), (210, 255, 255), (110, 235, 245)],  # ice
]


def ramp(k, shade):
    """Palette index of shade 0..15 of ramp k."""
    return RAMP_BASE + 16 * k + max(0, min(15, shade))


def cycle(group, i=0):
    return 208 + 4 * group + (i % 4)


FRAME_COLOR = 240
TEXT_COLOR = 241
TEXT2_COLOR = 242


def build_palette():
    pal = [(0, 0, 0)] * 256
    pal[0] = (255, 0, 255)
    system_low = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
                  (128, 0, 128), (0, 128, 128), (192, 192, 192), (64, 64, 64)]
    for i, c in enumerate(system_low):
        pal[1 + i] = c
    for i, c in enumerate([(16, 16, 16), (48, 48, 48), (96, 96, 96), (176, 176, 176),
                           (224, 224, 224), (32, 0, 32)]):
        pal[10 + i] = c
    for k, (d, m, l) in enumerate(RAMPS):
        for i, c in enumerate(_ramp(d, m, l)):
            pal[RAMP_BASE + 16 * k + i] = c
    for g, cols in enumerate(CYCLE_GROUPS):
        for i, c in enumerate(cols):
            pal[208 + 4 * g + i] = c
    pal[240] = (236, 240, 255)
    pal[241] = (255, 255, 255)
    pal[242] = (255, 228, 84)
    pal[243] = (24, 24, 40)
    pal[244] = (60, 60, 90)
    pal[245] = (120, 120, 160)
    system_high = [(255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0),
                   (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 200),
                   (0, 255, 255), (255, 255, 255)]
    for i, c in enumerate(system_high):
        pal[246 + i] = c
    assert pal.count(pal[0]) == 1, "the transparent colour must be unique"
    return pal


PALETTE = build_palette()


def themed_palette(theme):
    """The palette as the 8-bit palette themes show it."""
    pal = list(PALETTE)
    if theme < 12:
        src = list(pal)
        n = 192
        for i in range(n):
            pal[16 + i] = src[16 + (i + theme * 16) % n]
    else:
        start = (theme - 11) * 16
        block = PALETTE[start:start + 16]
        for b in range(12):
            pal[16 + 16 * b:32 + 16 * b] = block
    return pal


def blend_table(pal):
    """For each pair (a, b) the nearest palette index to the channel average.
    The transparent index and the cycling colours are never chosen."""
    p = np.array(pal, dtype=np.int32)
    cand = np.array([i for i in range(1, 256) if not (208 <= i <= 239)], dtype=np.int32)
    cp = p[cand]
    avg = (p[:, None, :] + p[None, :, :]) // 2  # 256 x 256 x 3
    flat = avg.reshape(-1, 3)
    out = np.empty(flat.shape[0], dtype=np.uint8)
    step = 4096
    for s in range(0, flat.shape[0], step):
        chunk = flat[s:s + step]
        d = ((chunk[:, None, :] - cp[None, :, :]) ** 2).sum(axis=2)
        out[s:s + step] = cand[np.argmin(d, axis=1)]
    table = out.reshape(256, 256)
    idx = np.arange(256)
    table[idx, idx] = idx  # a colour mixed with itself stays itself
    return table


# --- Canvases ----------------------------------------------------------------


class Canvas:
    """An 8-bit image of palette indices; 0 is transparent."""

    def __init__(self, w, h, fill=KEY):
        self.img = Image.new("P", (w, h), fill)
        self.d = ImageDraw.Draw(self.img)

    @property
    def w(self):
        return self.img.size[0]

    @property
    def h(self):
        return self.img.size[1]

    def array(self):
        return np.array(self.img, dtype=np.uint8)

    def set_array(self, a):
        self.img = Image.fromarray(a.astype(np.uint8), "P")
        self.d = ImageDraw.Draw(self.img)

    def rect(self, x0, y0, x1, y1, c):
        self.d.rectangle([x0, y0, x1, y1], fill=c)

    def ellipse(self, x0, y0, x1, y1, c):
        self.d.ellipse([x0, y0, x1, y1], fill=c)

    def poly(self, pts, c):
        self.d.polygon(pts, fill=c)

    def line(self, pts, c, w=1):
        self.d.line(pts, fill=c, width=w)

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.img.putpixel((x, y), c)

    def paste(self, other, x, y, key=True):
        a = self.array()
        b = other.array() if isinstance(other, Canvas) else other
        h, w = b.shape
        region = a[y:y + h, x:x + w]
        bb = b[:region.shape[0], :region.shape[1]]
        if key:
            m = bb != KEY
            region[m] = bb[m]
        else:
            region[:] = bb
        self.set_array(a)


def outline(a, color, diagonal=False):
    """Gives every transparent pixel next to a drawn one the outline colour."""
    m = a != KEY
    n = np.zeros_like(m)
    n[1:, :] |= m[:-1, :]
    n[:-1, :] |= m[1:, :]
    n[:, 1:] |= m[:, :-1]
    n[:, :-1] |= m[:, 1:]
    if diagonal:
        n[1:, 1:] |= m[:-1, :-1]
        n[:-1, :-1] |= m[1:, 1:]
        n[1:, :-1] |= m[:-1, 1:]
        n[:-1, 1:] |= m[1:, :-1]
    out = a.copy()
    out[n & ~m] = color
    return out


def shade_ramp(a, k, light=(-1, -1), lo=3, hi=13):
    """Re-shades the pixels of ramp k by their depth inside the shape and the
    light direction (top-left by default): edges facing the light brighten,
    edges away from it darken. Pixels of other ramps are left alone."""
    base = RAMP_BASE + 16 * k
    inside = (a >= base) & (a < base + 16)
    if not inside.any():
        return a
    out = a.copy()
    lx, ly = light
    # neighbour towards the light / away from it
    def shifted(m, dx, dy):
        s = np.zeros_like(m)
        h, w = m.shape
        ys0, ys1 = max(0, dy), h + min(0, dy)
        xs0, xs1 = max(0, dx), w + min(0, dx)
        s[ys0:ys1, xs0:xs1] = m[ys0 - dy:ys1 - dy, xs0 - dx:xs1 - dx]
        return s
    toward = shifted(inside, -lx, -ly)   # pixel toward the light is inside?
    away = shifted(inside, lx, ly)
    shade = (a.astype(np.int32) - base)
    shade = np.where(inside & ~toward, shade + 3, shade)
    shade = np.where(inside & ~away, shade - 3, shade)
    shade = np.clip(shade, lo, hi)
    out[inside] = (base + shade)[inside]
    return out


def mirror_cells(a, cell_w):
    out = a.copy()
    for x in range(0, a.shape[1] - cell_w + 1, cell_w):
        out[:, x:x + cell_w] = a[:, x:x + cell_w][:, ::-1]
    return out


# --- 5x7 pixel font ----------------------------------------------------------

FONT5 = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...#####.#...##...##...#####.",
    "C": ".#####....#....#....#....#.....####", "D": "####.#...##...##...##...##...#####.",
    "E": "######....####.#....#....#....#####", "F": "######....####.#....#....#....#....",
    "G": ".#####....#....#..###...##...#.###.", "H": "#...##...#######...##...##...##...#",
    "I": "#####..#....#....#....#....#..#####", "J": "..###...#....#....#.#..#.#..#..##..",
    "K": "#...##..#.###..#.#..#..#.#...##...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#..#.#...##...#",
    "S": ".#####....#.....###.....#....#####.", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...#.#.#..#.#...#..",
    "W": "#...##...##...##.#.##.#.###.###...#", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
    "!": "..#....#....#....#....#.........#..", "?": ".###.#...#....#...#...#.........#..",
    "-": "................###................", ".": "..............................#....",
    ":": ".......##...##.........##...##.....", " ": "." * 35,
    "/": "....#....#...#...#...#...#....#....", "+": ".......#....#..#####..#....#.......",
    "'": "..#....#...#.......................",
}


def glyph(ch):
    s = FONT5.get(ch.upper(), FONT5["?"])
    assert len(s) == 35, "glyph %r is not 5 x 7" % ch
    return np.array([[1 if s[r * 5 + c] == "#" else 0 for c in range(5)] for r in range(7)], dtype=np.uint8)


def text_mask(text, scale=1, spacing=1):
    """A 0/1 mask of the text in the 5x7 font, each pixel scale x scale."""
    cols = []
    for i, ch in enumerate(text):
        g = glyph(ch)
        cols.append(g)
        if i != len(text) - 1:
            cols.append(np.zeros((7, spacing), dtype=np.uint8))
    m = np.concatenate(cols, axis=1) if cols else np.zeros((7, 0), np.uint8)
    return np.kron(m, np.ones((scale, scale), dtype=np.uint8))


def draw_text(cv, x, y, text, color, scale=1, spacing=1, shadow=None, gradient=None):
    """Draws text; gradient = (ramp, top shade, bottom shade) colours it by row."""
    m = text_mask(text, scale, spacing)
    a = cv.array()
    h, w = m.shape
    if shadow is not None:
        sub = a[y + scale:y + scale + h, x + scale:x + scale + w]
        mm = m[:sub.shape[0], :sub.shape[1]] == 1
        sub[mm] = shadow
    sub = a[y:y + h, x:x + w]
    mm = m[:sub.shape[0], :sub.shape[1]] == 1
    if gradient is None:
        sub[mm] = color
    else:
        k, top, bot = gradient
        for r in range(sub.shape[0]):
            t = r / max(1, h - 1)
            c = ramp(k, int(round(top + (bot - top) * t)))
            row = sub[r]
            row[mm[r]] = c
    cv.set_array(a)
    return w


def text_width(text, scale=1, spacing=1):
    return text_mask(text, scale, spacing).shape[1]


# --- BMP files -----------------------------------------------------------------


def write_bmp8(path, a, pal=PALETTE):
    """Writes an 8-bit bottom-up BMP with a 256-entry colour table."""
    a = np.asarray(a, dtype=np.uint8)
    h, w = a.shape
    stride = (w + 3) & ~3
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        rows += a[y].tobytes() + b"\0" * (stride - w)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in pal)
    off = 14 + 40 + len(table)
    head = struct.pack("<2sIHHI", b"BM", off + len(rows), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(head + info + table + bytes(rows))


def write_bmp24(path, rgb):
    """Writes a 24-bit bottom-up BMP from an h x w x 3 array (red, green, blue)."""
    rgb = np.asarray(rgb, dtype=np.uint8)
    h, w, _ = rgb.shape
    stride = (w * 3 + 3) & ~3
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        rows += rgb[y][:, ::-1].tobytes() + b"\0" * (stride - w * 3)
    off = 14 + 40
    head = struct.pack("<2sIHHI", b"BM", off + len(rows), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + bytes(rows))


def to_rgb(a, pal=PALETTE):
    p = np.array(pal, dtype=np.uint8)
    return p[np.asarray(a, dtype=np.uint8)]
