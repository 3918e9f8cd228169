#!/usr/bin/env python3
"""Builds Ostrel's stroke font, Internal_Vector_Font/<code>.chr, from the Hershey
Simplex Roman font of Debian's hershey-fonts-data package (futural.jhf, with the Greek
letters from greek.jhf).

    tools/hershey_to_glyphs.py [--source /usr/share/hershey-fonts] [--out Internal_Vector_Font]

Glyph metrics: baseline at y = 0, capital height 12 glyph units above it (the Hershey
capitals are 21 units tall, so coordinates are scaled by 4/7 and rounded), descenders
below, in-memory y growing downward, every advance within -9..99. Everything stays on the
character editor's 20 x 20 grid (x 0..19, y -14..5).

The output is committed; run this again only to change the font. It replaces every .chr
file of the output folder and writes nothing else there: the program reads every file of
that folder as a glyph, so the Hershey acknowledgement lives beside it, in
Internal_Vector_Font.NOTICE.
"""

import argparse
import math
import os
import sys

# Hershey coordinates are letters, value = letter - 'R'; the capitals of the Simplex
# fonts run from y = -12 (top) to y = 9 (baseline).
BASELINE = 9
SCALE = 4.0 / 7.0

GRID_X = (0, 19)
GRID_Y = (-14, 5)


def parse_jhf(path):
    """The glyphs of a .jhf file in file order: (left, right, [polyline, ...]), each
    polyline a list of (x, y). A record is read by its vertex count, not by its line,
    because some copies of these files wrap long records."""
    with open(path, encoding="ascii") as f:
        data = f.read()
    glyphs = []
    i = 0
    n = len(data)
    while i < n:
        if data[i] in "\r\n":
            i += 1
            continue
        count = int(data[i + 5:i + 8])
        i += 8
        chars = []
        while len(chars) < 2 * count:
            if data[i] not in "\r\n":
                chars.append(data[i])
            i += 1
        pairs = [(ord(chars[k]) - ord("R"), ord(chars[k + 1]) - ord("R")) for k in range(0, len(chars), 2)]
        left, right = pairs[0]
        polylines = []
        current = []
        for k, (x, y) in enumerate(pairs[1:]):
            if chars[2 * (k + 1)] == " " and chars[2 * (k + 1) + 1] == "R":  # pen up
                if current:
                    polylines.append(current)
                current = []
            else:
                current.append((float(x), float(y)))
        if current:
            polylines.append(current)
        glyphs.append((left, right, polylines))
    return glyphs


def rnd(v):
    return int(math.floor(v + 0.5))


def to_glyph(hershey):
    """(advance, dots, strokes) in glyph units from a Hershey glyph."""
    left, right, polylines = hershey
    strokes = []
    dots = []
    seen = set()
    for line in polylines:
        points = []
        for x, y in line:
            p = (rnd((x - left) * SCALE), rnd((y - BASELINE) * SCALE))
            if not points or points[-1] != p:
                points.append(p)
        if len(points) == 1:
            if points[0] not in dots:
                dots.append(points[0])
            continue
        for a, b in zip(points, points[1:]):
            key = (min(a, b), max(a, b))
            if key in seen:
                continue
            seen.add(key)
            strokes.append((a[0], a[1], b[0], b[1]))
    return rnd((right - left) * SCALE), dots, strokes


# --- glyphs made here from circles and scaled letters, in Hershey coordinates ---

def circle(cx, cy, r, segments):
    return [(cx + r * math.cos(2 * math.pi * k / segments), cy + r * math.sin(2 * math.pi * k / segments))
            for k in range(segments + 1)]


def transformed(hershey, scale, about, to):
    """The polylines of a Hershey glyph scaled about one point, which then lands on another."""
    _, _, polylines = hershey
    (px, py), (tx, ty) = about, to
    return [[(tx + (x - px) * scale, ty + (y - py) * scale) for x, y in line] for line in polylines]


def ink_centre(hershey):
    xs = [x for line in hershey[2] for x, _ in line]
    ys = [y for line in hershey[2] for _, y in line]
    return ((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)


def encircled(letter):
    """A letter at half size inside a circle as tall as the capitals (the signs (c), (r))."""
    centre = (0.0, -1.5)
    lines = [circle(centre[0], centre[1], 10.5, 20)] + transformed(letter, 0.5, ink_centre(letter), centre)
    return (-13, 13, lines)


def superscript(digit):
    """A digit scaled by 0.6 about its top left, its top kept at the capital height."""
    left, right, _ = digit
    lines = transformed(digit, 0.6, (left, -12), (left, -12))
    return (left, left + rnd((right - left) * 0.6), lines)


def lowered(hershey, dy):
    left, right, polylines = hershey
    return (left, right, [[(x, y + dy) for x, y in line] for line in polylines])


def degree_sign():
    return (-6, 6, [circle(0.0, -8.0, 4.0, 12)])


def plus_minus():
    return (-10, 10, [[(0.0, -12.0), (0.0, 2.0)], [(-7.0, -5.0), (7.0, -5.0)], [(-7.0, 9.0), (7.0, 9.0)]])


def glyph_text(glyph):
    advance, dots, strokes = glyph
    lines = [str(advance)]
    lines += ["%d;%d;%d;%d" % (x, -y, x, -y) for x, y in dots]
    lines += ["%d;%d;%d;%d" % (x1, -y1, x2, -y2) for x1, y1, x2, y2 in strokes]
    return "".join(line + "\n" for line in lines)


def check(code, glyph):
    advance, dots, strokes = glyph
    problems = []
    if not -9 <= advance <= 99:
        problems.append("advance %d" % advance)
    points = list(dots) + [(s[0], s[1]) for s in strokes] + [(s[2], s[3]) for s in strokes]
    for x, y in points:
        if not (GRID_X[0] <= x <= GRID_X[1] and GRID_Y[0] <= y <= GRID_Y[1]):
            problems.append("point (%d, %d) off the editor grid" % (x, y))
    if code != 0x20 and not points:
        problems.append("no strokes")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default="/usr/share/hershey-fonts")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(here), "Internal_Vector_Font"))
    args = parser.parse_args()

    roman = parse_jhf(os.path.join(args.source, "futural.jhf"))
    greek = parse_jhf(os.path.join(args.source, "greek.jhf"))
    if len(roman) < 95 or len(greek) < 95:
        sys.exit("unexpected .jhf files: %d and %d glyphs" % (len(roman), len(greek)))

    # Both files hold one glyph per ASCII code from 0x20; the Greek one puts its letters
    # at Latin key positions (Omega at 'W', mu at 'm').
    def ascii_of(font, ch):
        return font[ord(ch) - 0x20]

    sources = {code: roman[code - 0x20] for code in range(0x20, 0x7F)}
    # In this copy of the data the dots of these four sit three units above the baseline,
    # where the dots of '!' and '?' rest on it; "4.7" would read as "4·7".
    for ch in ".,:;":
        sources[ord(ch)] = lowered(sources[ord(ch)], 3)
    sources[0x03A9] = ascii_of(greek, "W")  # Omega
    sources[0x03BC] = ascii_of(greek, "m")  # mu
    sources[0x00B5] = ascii_of(greek, "m")  # micro sign
    sources[0x00A9] = encircled(ascii_of(roman, "C"))
    sources[0x00AE] = encircled(ascii_of(roman, "R"))
    sources[0x00B2] = superscript(ascii_of(roman, "2"))
    sources[0x00B3] = superscript(ascii_of(roman, "3"))
    sources[0x00B0] = degree_sign()
    sources[0x00B1] = plus_minus()

    glyphs = {code: to_glyph(h) for code, h in sources.items()}
    failed = False
    for code, glyph in sorted(glyphs.items()):
        for problem in check(code, glyph):
            print("U+%04X: %s" % (code, problem), file=sys.stderr)
            failed = True
    if failed:
        sys.exit(1)

    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        if name.lower().endswith(".chr"):
            os.remove(os.path.join(args.out, name))
    for code, glyph in sorted(glyphs.items()):
        with open(os.path.join(args.out, "%04X.chr" % code), "w", encoding="ascii", newline="\n") as f:
            f.write(glyph_text(glyph))
    print("%d glyphs written to %s" % (len(glyphs), args.out))


if __name__ == "__main__":
    main()
