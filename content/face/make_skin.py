#!/usr/bin/env python3
"""Draws the sample skin of the program folder (face\\skin\\): the pictures the skin engine draws by
item name, and skin.ini, which names each item's picture, caption and colours.

Pictures are 32-bit BMP files with premultiplied alpha (what AlphaBlend wants); a picture with
several states holds them side by side: normal, hover, pressed or checked, disabled. Captions are
not in the pictures: the engine draws them with the system's fonts, from skin.ini or, where
skin.ini gives none, from the control's own text.

    make_skin.py <output folder>
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)
BODY = (244, 246, 249)

# Header bands of the three main-window backgrounds (top colour, bottom colour).
BACKGROUNDS = {
    1: ((24, 96, 178), (12, 62, 132)),
    2: ((186, 38, 42), (128, 18, 24)),
    3: ((66, 72, 82), (34, 38, 46)),
}
HEADER_HEIGHT = 84
# The header band of the small dialogs (notices, prompts), in place of the system caption.
POPUP_BAND = 26


class Canvas:
    """RGBA canvas with straight (not premultiplied) colour and alpha in 0..1."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def blend(self, x, y, colour, alpha):
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        r, g, b, a = self.pixels[y][x]
        out = alpha + a * (1 - alpha)
        if out <= 0:
            return
        mix = [(c / 255.0 * alpha + old * a * (1 - alpha)) / out for c, old in zip(colour, (r, g, b))]
        self.pixels[y][x] = (mix[0], mix[1], mix[2], out)

    def shape(self, coverage, colour, alpha, box=None):
        """Blends colour over every pixel by coverage(px, py) in 0..1 (pixel centres)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                c = coverage(x + 0.5, y + 0.5)
                if c > 0:
                    self.blend(x, y, colour, alpha * min(1.0, c))

    def rounded_rect(self, x0, y0, x1, y1, radius, colour, alpha, outline=0.0):
        def coverage(px, py):
            qx = max(x0 + radius - px, 0, px - (x1 - radius))
            qy = max(y0 + radius - py, 0, py - (y1 - radius))
            d = math.hypot(qx, qy) - radius  # < 0 inside
            if px < x0 or px > x1 or py < y0 or py > y1:
                d = max(d, 0.5)
            inside = min(1.0, max(0.0, 0.5 - d))
            if outline <= 0:
                return inside
            return inside * min(1.0, max(0.0, d + outline + 0.5))
        self.shape(coverage, colour, alpha)

    def line(self, ax, ay, bx, by, width, colour, alpha=1.0):
        def coverage(px, py):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
            d = math.hypot(px - (ax + t * dx), py - (ay + t * dy))
            return max(0.0, min(1.0, width / 2 + 0.5 - d))
        self.shape(coverage, colour, alpha)

    def ring(self, cx, cy, radius, width, colour, alpha=1.0, start=0.0, sweep=360.0):
        def coverage(px, py):
            angle = math.degrees(math.atan2(cy - py, px - cx)) % 360
            if (angle - start) % 360 > sweep:
                return 0.0
            d = abs(math.hypot(px - cx, py - cy) - radius)
            return max(0.0, min(1.0, width / 2 + 0.5 - d))
        self.shape(coverage, colour, alpha)

    def disc(self, cx, cy, radius, colour, alpha=1.0):
        self.shape(lambda px, py: max(0.0, min(1.0, radius + 0.5 - math.hypot(px - cx, py - cy))), colour, alpha)

    def paste(self, other, left):
        for y in range(other.height):
            for x in range(other.width):
                self.pixels[y][left + x] = other.pixels[y][x]


def write_bmp(path, canvas):
    """32-bit top-down-stored-as-bottom-up BMP with premultiplied alpha."""
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for r, g, b, a in canvas.pixels[y]:
            row += bytes((round(b * a * 255), round(g * a * 255), round(r * a * 255), round(a * 255)))
        rows.append(bytes(row))
    data = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        out.write(header + data)


def states(width, height, draw):
    """A picture of four states side by side; draw(canvas, state) draws one state at the origin."""
    strip = Canvas(width * 4, height)
    for state in range(4):
        cell = Canvas(width, height)
        draw(cell, state)
        strip.paste(cell, state * width)
    return strip


def header(top, bottom, height=HEADER_HEIGHT):
    canvas = Canvas(8, height)
    for y in range(height):
        t = y / (height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(8):
            canvas.blend(x, y, colour, 1.0)
    # A faint light line under the top edge and a dark one at the bottom edge.
    for x in range(8):
        canvas.blend(x, 0, WHITE, 0.25)
        canvas.blend(x, height - 1, (0, 0, 0), 0.25)
    return canvas


# Window buttons: a white glyph on a hover or pressed plate.
def glyph_min(c, a):
    c.line(10, 12, 20, 12, 1.4, WHITE, a)


def glyph_max(c, a):
    c.rounded_rect(10, 4.5, 20, 13.5, 0.5, WHITE, a, outline=1.3)


def glyph_restore(c, a):
    c.rounded_rect(12, 3.5, 21, 11.5, 0.5, WHITE, a * 0.8, outline=1.2)
    c.rounded_rect(9, 6.5, 18, 14.5, 0.5, WHITE, a, outline=1.3)


def glyph_close(c, a):
    c.line(10.5, 4.5, 19.5, 13.5, 1.5, WHITE, a)
    c.line(19.5, 4.5, 10.5, 13.5, 1.5, WHITE, a)


def glyph_more(c, a):
    for y in (5, 9, 13):
        c.line(10, y, 20, y, 1.3, WHITE, a)


def glyph_reflash(c, a):
    c.ring(15, 9, 5, 1.4, WHITE, a, start=40, sweep=290)
    c.line(18.5, 2.5, 19.5, 6.5, 1.4, WHITE, a)
    c.line(19.5, 6.5, 15.5, 6.5, 1.4, WHITE, a)


def glyph_up(c, a):
    c.line(10, 12, 15, 6.5, 1.5, WHITE, a)
    c.line(15, 6.5, 20, 12, 1.5, WHITE, a)


def glyph_down(c, a):
    c.line(10, 6.5, 15, 12, 1.5, WHITE, a)
    c.line(15, 12, 20, 6.5, 1.5, WHITE, a)


def glyph_setting(c, a):
    c.ring(15, 9, 4.5, 2.2, WHITE, a)
    for k in range(8):
        t = math.radians(k * 45)
        c.line(15 + 5 * math.cos(t), 9 + 5 * math.sin(t), 15 + 7 * math.cos(t), 9 + 7 * math.sin(t), 1.8, WHITE, a)


def glyph_home(c, a):
    c.line(9, 9, 15, 3.5, 1.4, WHITE, a)
    c.line(15, 3.5, 21, 9, 1.4, WHITE, a)
    c.rounded_rect(11, 8.5, 19, 15, 0.5, WHITE, a, outline=1.3)


def window_button(glyph, danger=False):
    def draw(c, state):
        if state == 1:
            c.rounded_rect(1, 0, 29, 18, 3, (232, 17, 35) if danger else WHITE, 0.95 if danger else 0.2)
        elif state == 2:
            c.rounded_rect(1, 0, 29, 18, 3, (160, 10, 20) if danger else (0, 0, 0), 0.95 if danger else 0.2)
        glyph(c, 0.45 if state == 3 else 0.95)
    return states(30, 18, draw)


def tab_button():
    def draw(c, state):
        if state == 1:
            c.rounded_rect(2, 2, 78, 46, 5, WHITE, 0.16)
        elif state == 2:
            c.rounded_rect(2, 2, 78, 46, 5, BODY, 0.97)
            c.line(14, 44, 66, 44, 2.2, (24, 96, 178), 1.0)
    return states(80, 48, draw)


def text_button():
    def draw(c, state):
        fill = {0: 0.0, 1: 0.22, 2: 0.35, 3: 0.0}[state]
        if fill:
            c.rounded_rect(0.5, 0.5, 51.5, 19.5, 4, WHITE, fill)
        c.rounded_rect(0.5, 0.5, 51.5, 19.5, 4, WHITE, 0.35 if state == 3 else 0.75, outline=1.0)
    return states(52, 20, draw)


def accent_button():
    """The login button: a filled gold plate, the one call to action of the header."""
    def draw(c, state):
        colour = {0: (240, 170, 40), 1: (250, 186, 64), 2: (214, 146, 24), 3: (170, 160, 140)}[state]
        c.rounded_rect(0.5, 0.5, 51.5, 19.5, 4, colour, 1.0)
    return states(52, 20, draw)


def emblem():
    """The firm's mark: a gold disc with a rising chart line."""
    c = Canvas(22, 22)
    c.disc(11, 11, 10, (240, 170, 40), 1.0)
    c.ring(11, 11, 10, 1.0, WHITE, 0.6)
    points = [(4.5, 15), (8.5, 11), (11.5, 13), (17.5, 6)]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.line(ax, ay, bx, by, 1.8, WHITE, 1.0)
    c.line(17.5, 6, 14.5, 6.3, 1.6, WHITE, 1.0)
    c.line(17.5, 6, 17.2, 9, 1.6, WHITE, 1.0)
    return c


def separator():
    c = Canvas(4, 20)
    for y in range(3, 17):
        c.blend(1, y, WHITE, 0.35)
    return c


# skin.ini: one section per item. Keys: kind (frame, button, text), picture, states, margin,
# caption (drawn instead of the control's text), layout (icon: picture at the left, unstretched,
# caption beside it), text (normal, hover, checked, disabled colours as RRGGBB), font (pixel
# height), bold, badge (drawn at the top right), body (frame body colour), title (x,y of the title),
# band (a frame's header band of that height above its client area, in place of the system caption).
def ini_section(name, **keys):
    lines = ['[%s]' % name]
    lines += ['%s=%s' % (key, value) for key, value in keys.items()]
    return '\r\n'.join(lines) + '\r\n\r\n'


def hexcolour(rgb):
    return '%02X%02X%02X' % rgb


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = {
        'tab.bmp': tab_button(),
        'textbtn.bmp': text_button(),
        'accentbtn.bmp': accent_button(),
        'emblem.bmp': emblem(),
        'separator.bmp': separator(),
    }
    for index, (top, bottom) in BACKGROUNDS.items():
        pictures['header%d.bmp' % index] = header(top, bottom)
    pictures['popup_header.bmp'] = header(*BACKGROUNDS[1], height=POPUP_BAND)
    glyphs = {'min': glyph_min, 'max': glyph_max, 'restore': glyph_restore, 'close': glyph_close,
              'more': glyph_more, 'reflash': glyph_reflash, 'up': glyph_up, 'down': glyph_down,
              'setting': glyph_setting, 'home': glyph_home}
    for name, glyph in glyphs.items():
        pictures['btn_%s.bmp' % name] = window_button(glyph, danger=(name == 'close'))
    for name, canvas in pictures.items():
        write_bmp(os.path.join(out, name), canvas)

    light, dark = hexcolour(WHITE), '1E3A5F'
    ini = '; The sample skin: pictures by item name (see make_skin.py).\r\n\r\n'
    for index in BACKGROUNDS:
        ini += ini_section('mainFrame_backImg_%d' % index, kind='frame', picture='header%d.bmp' % index,
                           body=hexcolour(BODY), text=light, title='132,3', font=13, bold=1)
    # The small dialogs keep their layout under a band; their body matches the controls' own face.
    ini += ini_section('popup_dlg', kind='frame', picture='popup_header.bmp', band=POPUP_BAND, body='F0F0F0',
                       text=light, title='10,0', font=12, bold=1)
    for name in glyphs:
        ini += ini_section('mainframe.btn.%s' % name, kind='button', picture='btn_%s.bmp' % name, states=4, margin=0)
    ini += ini_section('mainframe.btn.logo', kind='button', picture='emblem.bmp', states=1, layout='icon',
                       caption='Rowan证券', text=light, font=12, bold=1)
    ini += ini_section('mainframe.btn.smalllogo', kind='button', picture='separator.bmp', states=1, layout='icon')
    tabs = {'indexpage': '', 'quote': '', 'trade': '', 'zixun': '', 'fortunemgr': '', 'productcenter': '',
            'softwaremgr': '软件中心', 'im': '在线客服', 'morefunction': '更多功能'}
    tab_text = ','.join([light, light, dark, 'A0B4C8'])
    for name, caption in tabs.items():
        ini += ini_section('mainframe.radio.%s' % name, kind='button', picture='tab.bmp', states=4, margin=6,
                           caption=caption, text=tab_text, font=14, bold=1)
    for count in list(range(1, 11)) + ['10+']:
        ini += ini_section('mainframe.radio.softwaremgr.%s' % count, kind='button', picture='tab.bmp', states=4,
                           margin=6, caption='软件中心', text=tab_text, font=14, bold=1, badge=count)
    ini += ini_section('mainframe.radio.zixun.new', kind='button', picture='tab.bmp', states=4, margin=6,
                       text=tab_text, font=14, bold=1, badge='新')
    small = {'register': ('textbtn.bmp', '注册'), 'login': ('accentbtn.bmp', '登录'),
             'unlogin': ('textbtn.bmp', '注销'), 'software': ('textbtn.bmp', '软件下载'),
             'im': ('textbtn.bmp', '客服')}
    for name, (picture, caption) in small.items():
        ini += ini_section('mainframe.btn.%s' % name, kind='button', picture=picture, states=4, margin=5,
                           caption=caption, text=','.join([light, light, light, 'C8D2DC']), font=12)
    for name in ('static_logintime', 'static_version'):
        # 11 pixels: the status rows are 10 pixels high (and this machine's CJK font draws no hyphen at 12).
        ini += ini_section(name, kind='text', text='D6E4F2', font=11)
    with open(os.path.join(out, 'skin.ini'), 'wb') as file:
        file.write(ini.encode('gbk'))


if __name__ == '__main__':
    main()
