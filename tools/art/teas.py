#!/usr/bin/env python3
"""Writes every tea's carousel card and the picture of the tea in the cup from the catalogue.

The teas differ only by colour, so one drawing serves them all: every other colour is derived from
the tea's (lighter for highlights, darker for shade and outline). Run it after changing a tea or
this drawing, and commit what it writes; the build does not run it.

    python3 tools/art/teas.py            # reads assets/catalogue.txt, writes assets/art/drink/
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
BROWN = (0x5D, 0x40, 0x37)
WHITE = (0xFF, 0xFF, 0xFF)
PEARL = (0x2B, 0x1A, 0x12)


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    """`a` moved toward `b` by t (0 keeps a, 1 gives b), as #RRGGBB."""
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def luminance(c):
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255


def palette(colour):
    c = rgb(colour)
    # Pale teas need a stronger outline and shade to stand out of the white card.
    pale = luminance(c) > 0.75
    return {
        "tea": colour,
        "top": mix(c, WHITE, 0.35),
        "bottom": mix(c, BROWN, 0.28 if pale else 0.22),
        "surface": mix(c, WHITE, 0.55),
        "line": mix(c, BROWN, 0.8 if pale else 0.65),
        "card": mix(c, WHITE, 0.82),
        "cardEdge": mix(c, WHITE, 0.55),
        "straw": mix(c, WHITE, 0.6),
        "strawLine": mix(c, BROWN, 0.75),
    }


def cup_edges(top_y, bottom_y, top_half, bottom_half, centre):
    """Left and right x of the glass at height y: slightly wider at the top."""
    def at(y, inset=0.0):
        t = (y - top_y) / (bottom_y - top_y)
        half = top_half + (bottom_half - top_half) * t - inset
        return centre - half, centre + half
    return at


def glass(p, *, cx, top, bottom, top_half, bottom_half, corner, line, level, shadow_ry, pearls):
    """The glass with its tea: shadow, liquid, pearls, glass, highlight stripe and rim."""
    at = cup_edges(top, bottom, top_half, bottom_half, cx)
    lt, rt = at(top)
    lb, rb = at(bottom)
    glass_path = (f"M{lt:.1f} {top:.1f} L{lb:.1f} {bottom - corner:.1f} "
                  f"Q{lb + 1:.1f} {bottom:.1f} {lb + corner:.1f} {bottom:.1f} "
                  f"L{rb - corner:.1f} {bottom:.1f} Q{rb - 1:.1f} {bottom:.1f} {rb:.1f} {bottom - corner:.1f} "
                  f"L{rt:.1f} {top:.1f} Z")
    inset = line * 0.9
    ll, lr = at(level, inset)
    bl, br = at(bottom - inset, inset)
    c2 = corner * 0.8
    liquid = (f"M{ll:.1f} {level:.1f} L{bl:.1f} {bottom - inset - c2:.1f} "
              f"Q{bl + 1:.1f} {bottom - inset:.1f} {bl + c2:.1f} {bottom - inset:.1f} "
              f"L{br - c2:.1f} {bottom - inset:.1f} Q{br - 1:.1f} {bottom - inset:.1f} {br:.1f} {bottom - inset - c2:.1f} "
              f"L{lr:.1f} {level:.1f} Z")
    w = rb - lb
    out = []
    out.append(f'<ellipse cx="{cx}" cy="{bottom + shadow_ry * 0.3:.1f}" rx="{w * 0.62:.1f}" ry="{shadow_ry:.1f}" '
               f'fill="{BROWN_HEX}" opacity="0.2"/>')
    out.append(f'<path d="{glass_path}" fill="#FFFFFF" opacity="0.55"/>')
    out.append(f'<path d="{liquid}" fill="url(#liquid)"/>')
    # Bubbles rising in the tea, a few lighter dots on the right so the highlight side stays calm.
    for fx, fy, r in ((0.62, 0.30, 0.035), (0.72, 0.45, 0.025), (0.56, 0.55, 0.02), (0.68, 0.62, 0.03)):
        bx = ll + (lr - ll) * fx
        by = level + (bottom - level) * fy
        out.append(f'<circle cx="{bx:.1f}" cy="{by:.1f}" r="{w * r:.1f}" fill="#FFFFFF" opacity="0.3"/>')
    if pearls:
        r = w * 0.085
        row = bottom - inset - r * 1.05
        xs = [bl + r * 1.3 + i * (br - bl - 2.6 * r) / 4 for i in range(5)]
        for i, x in enumerate(xs):
            out.extend(pearl(x, row - (r * 0.25 if i % 2 else 0), r))
        for x in ((xs[0] + xs[1]) / 2 + r * 0.2, (xs[2] + xs[3]) / 2 - r * 0.1):
            out.extend(pearl(x, row - r * 1.6, r))
    # The surface: a lighter band across the top of the tea.
    out.append(f'<ellipse cx="{(ll + lr) / 2:.1f}" cy="{level:.1f}" rx="{(lr - ll) / 2:.1f}" ry="{w * 0.07:.1f}" '
               f'fill="{p["surface"]}"/>')
    out.append(f'<ellipse cx="{(ll + lr) / 2 - w * 0.08:.1f}" cy="{level - w * 0.015:.1f}" '
               f'rx="{(lr - ll) * 0.3:.1f}" ry="{w * 0.03:.1f}" fill="#FFFFFF" opacity="0.45"/>')
    # The shaded right side of the glass, then its outline.
    sr0, sr1 = at(top + line * 2, inset * 1.2)[1], at(bottom - corner, inset * 1.2)[1]
    out.append(f'<path d="M{sr0 - w * 0.06:.1f} {top + line * 2:.1f} L{sr1 - w * 0.06:.1f} {bottom - corner:.1f}" '
               f'stroke="{p["line"]}" stroke-width="{line * 0.8:.1f}" stroke-linecap="round" opacity="0.14"/>')
    out.append(f'<path d="{glass_path}" fill="none" stroke="{p["line"]}" stroke-width="{line:.1f}" '
               f'stroke-linejoin="round"/>')
    # The glassy stripe down the left side.
    h0, h1 = top + (bottom - top) * 0.1, bottom - (bottom - top) * 0.16
    x0, x1 = at(h0, inset * 2.2)[0], at(h1, inset * 2.2)[0]
    out.append(f'<path d="M{x0:.1f} {h0:.1f} L{x1:.1f} {h1:.1f}" stroke="#FFFFFF" stroke-width="{w * 0.07:.1f}" '
               f'stroke-linecap="round" opacity="0.6"/>')
    out.append(f'<path d="M{x0 + w * 0.1:.1f} {h0 + line:.1f} L{x0 + w * 0.095:.1f} {h0 + (h1 - h0) * 0.22:.1f}" '
               f'stroke="#FFFFFF" stroke-width="{w * 0.035:.1f}" stroke-linecap="round" opacity="0.45"/>')
    # A faint rim: the glass's mouth seen a little from above.
    out.append(f'<ellipse cx="{cx}" cy="{top:.1f}" rx="{(rt - lt) / 2:.1f}" ry="{w * 0.06:.1f}" fill="#FFFFFF" '
               f'fill-opacity="0.35" stroke="{p["line"]}" stroke-width="{line * 0.75:.1f}"/>')
    return out


def pearl(x, y, r):
    return [f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="url(#pearl)"/>',
            f'<ellipse cx="{x - r * 0.35:.1f}" cy="{y - r * 0.4:.1f}" rx="{r * 0.32:.1f}" ry="{r * 0.22:.1f}" '
            f'fill="#FFFFFF" opacity="0.55"/>']


def gradients(p):
    return [
        '<linearGradient id="liquid" x1="0%" y1="0%" x2="0%" y2="100%">'
        f'<stop offset="0" stop-color="{p["top"]}" stop-opacity="0.92"/>'
        f'<stop offset="0.2" stop-color="{p["tea"]}"/>'
        f'<stop offset="0.7" stop-color="{p["tea"]}"/>'
        f'<stop offset="1" stop-color="{p["bottom"]}"/></linearGradient>',
        '<radialGradient id="pearl" cx="38%" cy="35%" fx="38%" fy="35%" r="70%">'
        f'<stop offset="0" stop-color="{mix(PEARL, WHITE, 0.3)}"/>'
        f'<stop offset="1" stop-color="#{"%02X%02X%02X" % PEARL}"/></radialGradient>',
    ]


def card(p):
    """The carousel card, 2.6 x 3.9 units: the tea in its glass with a straw, on a soft card."""
    line = 10
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 260 390" width="260" height="390">', '<defs>']
    parts += gradients(p)
    parts.append('<radialGradient id="glow" cx="30%" cy="25%" fx="30%" fy="25%" r="80%">'
                 '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.75"/>'
                 '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient>')
    parts.append('</defs>')
    parts.append(f'<rect x="7" y="7" width="246" height="376" rx="38" fill="{p["card"]}" '
                 f'stroke="{p["cardEdge"]}" stroke-width="{line}"/>')
    parts.append('<rect x="12" y="12" width="236" height="366" rx="34" fill="url(#glow)"/>')
    # Soft dots on the card, the tea's colour at a whisper.
    for x, y, r in ((44, 60, 14), (214, 92, 10), (36, 250, 9), (222, 290, 13), (200, 40, 7)):
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{p["tea"]}" opacity="0.18"/>')
    # The straw leans out of the glass; drawn first so the glass and tea sit in front of it.
    parts.append('<g transform="rotate(14 150 190)">')
    parts.append(f'<rect x="137" y="22" width="26" height="250" rx="13" fill="{p["straw"]}" '
                 f'stroke="{p["strawLine"]}" stroke-width="{line * 0.8}"/>')
    parts.append('<rect x="143" y="32" width="7" height="90" rx="3.5" fill="#FFFFFF" opacity="0.6"/>')
    parts.append('</g>')
    parts += glass(p, cx=130, top=118, bottom=338, top_half=70, bottom_half=54, corner=22, line=line,
                   level=160, shadow_ry=12, pearls=True)
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


def cup(p):
    """The tea seen in the cup, 12 x 13 units: only the tea, no glass. The game shows it inside the
    liquid's shape, whose surface rises faster than the picture does, so it reads the same at any
    height: a soft fall from a lighter top to a deeper bottom, a light column on the left where the
    light comes through the glass, swirls of milk and a few small bubbles."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 650" width="600" height="650">', '<defs>']
    parts.append('<linearGradient id="tea" x1="0%" y1="0%" x2="0%" y2="100%">'
                 f'<stop offset="0" stop-color="{p["top"]}"/>'
                 f'<stop offset="0.35" stop-color="{p["tea"]}"/>'
                 f'<stop offset="1" stop-color="{p["bottom"]}"/></linearGradient>')
    parts.append('<linearGradient id="light" x1="0%" y1="0%" x2="100%" y2="0%">'
                 '<stop offset="0" stop-color="#FFFFFF" stop-opacity="0"/>'
                 '<stop offset="0.5" stop-color="#FFFFFF" stop-opacity="0.16"/>'
                 '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient>')
    parts.append('</defs>')
    parts.append('<rect x="0" y="0" width="600" height="650" fill="url(#tea)"/>')
    parts.append('<rect x="60" y="0" width="130" height="650" fill="url(#light)"/>')
    # Milk folding into the tea: wide, faint, rounded strokes.
    for d, w, o in (("M40 190 C160 120 300 250 430 170 S560 150 590 200", 34, 0.13),
                    ("M20 360 C140 300 260 420 380 350 S520 300 580 360", 26, 0.10),
                    ("M70 520 C200 470 320 570 450 500", 30, 0.08)):
        parts.append(f'<path d="{d}" fill="none" stroke="{p["surface"]}" stroke-width="{w}" '
                     f'stroke-linecap="round" opacity="{o}"/>')
    for x, y, r in ((380, 90, 5), (455, 250, 4), (330, 300, 3), (505, 420, 5), (250, 470, 3),
                    (420, 560, 4), (150, 610, 3), (540, 120, 3)):
        parts.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="0.3"/>')
    parts.append('</svg>')
    return "\n".join(parts) + "\n"


BROWN_HEX = "#%02X%02X%02X" % BROWN


def main():
    out = ROOT / "assets" / "art" / "drink"
    out.mkdir(parents=True, exist_ok=True)
    tea = re.compile(r'^tea\s+(\d+)\s+"[^"]*"\s+(#[0-9A-Fa-f]{6})\s*$')
    for line in (ROOT / "assets" / "catalogue.txt").read_text().splitlines():
        m = tea.match(line)
        if not m:
            continue
        p = palette(m.group(2).upper())
        (out / f"{m.group(1)}-card.svg").write_text(card(p))
        (out / f"{m.group(1)}-cup.svg").write_text(cup(p))


if __name__ == "__main__":
    main()
