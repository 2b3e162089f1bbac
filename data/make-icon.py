#!/usr/bin/env python3
# Draws the program's icon: the fare display's face, a dot-matrix line over
# three seven-segment cells showing 170. Writes mirutasu.svg beside this script
# and, with ImageMagick, the PNG sizes desktops look for.
import os
import subprocess

here = os.path.dirname(os.path.abspath(__file__))
out = []
A = out.append
A('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">')
A('<title>ミルタス運賃表示器シミュレーター</title>')
A('<rect x="8" y="24" width="240" height="208" rx="28" fill="#3b3f45"/>')
A('<rect x="14" y="30" width="228" height="196" rx="23" fill="#22252a"/>')
# dot-matrix strip: 38 x 7 dots, a few lit in the stop-name colour
A('<rect x="28" y="44" width="200" height="52" rx="6" fill="#0c0d0f"/>')
glyph = [  # a little bus and two characters' worth of dots, 7 rows
    "..................................",
    ".######....#...#...####...........",
    ".#....#....#...#...#..............",
    ".######....#...#...####...........",
    ".#....#....#...#......#...........",
    ".######....#####...####...........",
    "..................................",
]
cols = len(glyph[0])
pitch = 5.6
x0 = 128 - (cols - 1) * pitch / 2
for r, row in enumerate(glyph):
    for c, ch in enumerate(row):
        cx, cy = x0 + c * pitch, 53 + r * 5.6
        colour = '#ffd21f' if ch == '#' else '#2a2620'
        A('<circle cx="%.1f" cy="%.1f" r="2.1" fill="%s"/>' % (cx, cy, colour))
# three fare cells with their ticket numbers
segs = {  # segment rectangles in a 36 x 64 cell: a b c d e f g
    'a': (6, 0, 24, 6), 'b': (30, 5, 6, 25), 'c': (30, 34, 6, 25), 'd': (6, 58, 24, 6),
    'e': (0, 34, 6, 25), 'f': (0, 5, 6, 25), 'g': (6, 29, 24, 6)}
digits = {'1': 'bc', '7': 'abc', '0': 'abcdef'}
for k, (label, digit) in enumerate((('1', '1'), ('2', '7'), ('3', '0'))):
    left = 40 + k * 64
    # the ticket number over the cell, in a 3 x 5 pixel font (no typeface needed)
    font = {'1': ['.#.', '##.', '.#.', '.#.', '###'], '2': ['##.', '..#', '.#.', '#..', '###'],
            '3': ['##.', '..#', '.#.', '..#', '##.']}
    for r, row in enumerate(font[label]):
        for c, ch in enumerate(row):
            if ch == '#':
                A('<rect x="%d" y="%d" width="4" height="4" fill="#ffffff"/>' % (left + 12 + c * 4, 108 + r * 4))
    A('<rect x="%d" y="134" width="52" height="80" rx="4" fill="#3a3a3a"/>' % (left - 8))
    for s, (x, y, w, h) in segs.items():
        lit = s in digits[digit]
        A('<rect x="%d" y="%d" width="%d" height="%d" rx="2" fill="%s"/>' %
          (left + x, 142 + y, w, h, '#f8d272' if lit else '#4a4a4a'))
A('</svg>')
svg = os.path.join(here, 'mirutasu.svg')
with open(svg, 'w') as f:
    f.write('\n'.join(out) + '\n')
for size in (48, 128, 256):
    subprocess.run(['/usr/bin/convert', '-background', 'none', svg, '-resize', '%dx%d' % (size, size),
                    '-strip', os.path.join(here, 'mirutasu-%d.png' % size)], check=True)
