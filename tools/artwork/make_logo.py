#!/usr/bin/env python3
"""Builds the KRV512QX wordmark as filled polygons (no font needed).

Writes three SVG files:
  src/logo_raster.svg         1140x282 canvas, rasterized to resources/logo.png
  <svgs>/logo.svg             228x56, light letters + orange bar
  <svgs>/logo_grey.svg        228x56, all #888888
Usage: make_logo.py SRC_DIR SVGS_DIR
"""
import math
import sys

# Glyphs on a 190-unit cap height, y grows downwards. Each glyph is a
# width plus a list of (fill-rule, [subpaths]) shapes; every subpath is a
# list of points. Stroke weight is about 40 units, corners are chamfered.
GLYPHS = {
    "K": (124, [
        ("nonzero", [[(0, 0), (40, 0), (40, 75), (78, 0), (124, 0), (74, 95),
                      (124, 190), (78, 190), (40, 115), (40, 190), (0, 190)]]),
    ]),
    "R": (120, [
        ("evenodd", [[(0, 0), (94, 0), (118, 24), (118, 86), (100, 104),
                      (120, 190), (80, 190), (62, 112), (40, 112), (40, 190),
                      (0, 190)],
                     [(40, 38), (74, 38), (80, 44), (80, 68), (74, 74),
                      (40, 74)]]),
    ]),
    "V": (124, [
        ("nonzero", [[(0, 0), (42, 0), (62, 92.7), (82, 0), (124, 0),
                      (83, 190), (41, 190)]]),
    ]),
    "5": (116, [
        ("nonzero", [[(0, 0), (116, 0), (116, 38), (40, 38), (40, 68),
                      (92, 68), (116, 92), (116, 166), (92, 190), (0, 190),
                      (0, 152), (76, 152), (76, 106), (0, 106)]]),
    ]),
    "1": (70, [
        ("nonzero", [[(0, 24), (24, 0), (70, 0), (70, 190), (30, 190),
                      (30, 40), (0, 40)]]),
    ]),
    "2": (116, [
        ("nonzero", [[(0, 0), (94, 0), (116, 22), (116, 92), (94, 114),
                      (40, 114), (40, 152), (116, 152), (116, 190), (0, 190),
                      (0, 98), (22, 76), (76, 76), (76, 38), (0, 38)]]),
    ]),
    "Q": (132, [
        ("evenodd", [[(24, 0), (100, 0), (124, 24), (124, 166), (100, 190),
                      (24, 190), (0, 166), (0, 24)],
                     [(50, 38), (74, 38), (84, 48), (84, 142), (74, 152),
                      (50, 152), (40, 142), (40, 48)]]),
        ("nonzero", [[(64, 126), (98, 126), (134, 190), (100, 190)]]),
    ]),
    "X": (124, [
        ("nonzero", [[(0, 0), (44, 0), (124, 190), (80, 190)]]),
        ("nonzero", [[(80, 0), (124, 0), (44, 190), (0, 190)]]),
    ]),
}

TEXT = "KRV512QX"
GAP = 22
CAP = 190
SKEW = math.tan(math.radians(11))  # forward lean


def layout():
    """Returns (shapes, total_width) with glyphs placed along x, unskewed."""
    shapes, x = [], 0.0
    for i, ch in enumerate(TEXT):
        w, parts = GLYPHS[ch]
        for rule, subs in parts:
            shapes.append((rule, [[(px + x, py) for px, py in s] for s in subs]))
        x += w + (GAP if i < len(TEXT) - 1 else 0)
    return shapes, x


def lean(pts):
    # skew around the baseline so the bottom row keeps its x
    return [(px + (CAP - py) * SKEW, py) for px, py in pts]


def path_d(subs, sx, sy, ox, oy):
    out = []
    for s in subs:
        pts = lean(s)
        out.append("M" + " L".join(f"{ox + px * sx:.2f},{oy + py * sy:.2f}"
                                   for px, py in pts) + " Z")
    return " ".join(out)


def build(width, height, margin_x, top, scale, text_fill, bar_fill):
    shapes, tw = layout()
    bar_gap, bar_h = 20, 20  # underline below the cap height, in glyph units
    body = []
    for rule, subs in shapes:
        body.append(f'<path fill-rule="{rule}" d="{path_d(subs, scale, scale, margin_x, top)}"/>')
    # Orange accent: a leaning underline, cut into a long bar and two short
    # "speed" dashes at the left end.
    y0, y1 = CAP + bar_gap, CAP + bar_gap + bar_h
    segs = [(-4, 20), (34, 96), (110, tw + CAP * SKEW - 2)]
    bars = []
    for a, b in segs:
        # bars lean like the letters; x is given at the bar's top edge
        lean_dx = bar_h * SKEW
        pts = [(a, y0), (b, y0), (b - lean_dx, y1), (a - lean_dx, y1)]
        d = "M" + " L".join(f"{margin_x + px * scale:.2f},{top + py * scale:.2f}"
                            for px, py in pts) + " Z"
        bars.append(f'<path d="{d}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f'<g fill="{text_fill}">\n' + "\n".join(body) + "\n</g>\n"
            f'<g fill="{bar_fill}">\n' + "\n".join(bars) + "\n</g>\n</svg>\n")


def fit(width, height, pad_x, pad_y):
    _, tw = layout()
    full_w = tw + CAP * SKEW
    full_h = CAP + 40
    scale = min((width - 2 * pad_x) / full_w, (height - 2 * pad_y) / full_h)
    mx = (width - full_w * scale) / 2
    top = (height - full_h * scale) / 2
    return mx, top, scale


def main():
    src, svgs = sys.argv[1], sys.argv[2]
    mx, top, s = fit(1140, 282, 14, 14)
    with open(f"{src}/logo_raster.svg", "w") as f:
        f.write(build(1140, 282, mx, top, s, "#f5f5f4", "#FF5019"))
    mx, top, s = fit(228, 56, 2, 2)
    with open(f"{svgs}/logo.svg", "w") as f:
        f.write(build(228, 56, mx, top, s, "#f5f5f4", "#FF5019"))
    with open(f"{svgs}/logo_grey.svg", "w") as f:
        f.write(build(228, 56, mx, top, s, "#888888", "#888888"))


if __name__ == "__main__":
    main()
