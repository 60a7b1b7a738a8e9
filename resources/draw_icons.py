#!/usr/bin/env python3
"""Draws the tool's icons as PNG files (standard library only).

Run: python3 resources/draw_icons.py. Each icon is a list of shapes painted
in order on a transparent 64 x 64 canvas with 4 x 4 supersampling; the marks
of the check boxes and radio buttons on a canvas of their indicator's size.
"""
import math
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_in, r_out, start=None, end=None):
    """An annulus, or the part of it between two angles (degrees, 0 = east,
    counter-clockwise, y pointing down on screen)."""
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not r_in * r_in <= d <= r_out * r_out:
            return False
        if start is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def line(xa, ya, xb, yb, width):
    """A stroke with round ends."""
    dx, dy = xb - xa, yb - ya
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
        px, py = xa + t * dx - x, ya + t * dy - y
        return px * px + py * py <= width * width / 4
    return inside


def badge(colour):
    """The round button face most icons sit on."""
    return [(circle(32, 32, 30), (235, 235, 235, 255)), (circle(32, 32, 27.5), colour)]


WHITE = (255, 255, 255, 255)
BLUE = (30, 90, 200, 255)
GREEN = (40, 150, 80, 255)
RED = (200, 45, 45, 255)
GREY = (70, 80, 95, 255)
LASER = (60, 230, 90, 255)


def fan(beams, lit, spot):
    """Beams spreading upwards from one source; lit beams are drawn bright."""
    shapes = [(circle(32, 32, 30), (30, 30, 40, 255))]
    for i in range(beams):
        a = math.radians(120 - 60 * i / (beams - 1))
        end = (32 + 26 * math.cos(a), 52 - 34 * math.sin(a))
        colour = LASER if i in lit else (90, 110, 100, 255)
        shapes.append((line(32, 52, end[0], end[1], 3 if i in lit else 2), colour))
        if spot and i in lit:
            shapes.append((circle(32 + 17 * math.cos(a), 52 - 22 * math.sin(a), 4), WHITE))
    shapes.append((circle(32, 52, 4), (240, 60, 60, 255)))
    return shapes


ICONS = {
    "Icons/StartIcon_Circleb.png": badge(BLUE) + [(polygon((24, 18), (24, 46), (47, 32)), WHITE)],
    "Icons/PauseIcon_Circle.png": badge(BLUE) + [(rect(21, 19, 28, 45), WHITE), (rect(36, 19, 43, 45), WHITE)],
    "Icons/StopIcon_Circle.png": badge(RED) + [(rect(21, 21, 43, 43), WHITE)],
    "Icons/Restart_Circle.png": badge(GREEN) + [
        (ring(32, 32, 10, 15, 120, 60), WHITE),
        (polygon((41, 12), (52, 24), (37, 27)), WHITE)],
    "Icons/Save_Circle_2.png": badge(BLUE) + [
        (rect(29, 15, 35, 33), WHITE), (polygon((21, 31), (43, 31), (32, 42)), WHITE),
        (rect(19, 44, 45, 48), WHITE)],
    "Icons/Defaults_Circle.png": badge(GREY) + [
        (rect(17, 21, 47, 23), WHITE), (rect(17, 31, 47, 33), WHITE), (rect(17, 41, 47, 43), WHITE),
        (circle(25, 22, 4), WHITE), (circle(39, 32, 4), WHITE), (circle(29, 42, 4), WHITE)],
    "Icons/InvertX.png": badge(GREY) + [
        (rect(20, 22, 44, 26), WHITE), (polygon((44, 16), (44, 32), (53, 24)), WHITE),
        (rect(20, 38, 44, 42), WHITE), (polygon((20, 32), (20, 48), (11, 40)), WHITE)],
    "Icons/AngleCalibrationLogo.png": fan(5, {0, 4}, False) + [(ring(32, 52, 15, 18, 60, 120), WHITE)],
    "Icons/LearnOneLogo.png": fan(5, {2}, True),
    "Icons/AngleLearnAllLogo.png": fan(5, {0, 1, 2, 3, 4}, True),
    "Icons/DetAssistantLogo.png": fan(5, {1}, False) + [
        (ring(36, 28, 8, 12), WHITE), (line(44, 36, 53, 45, 5), WHITE)],
    "Icons/Circle_Din.png": [
        (circle(32, 32, 30), (20, 20, 20, 255)), (ring(32, 32, 22, 26), (190, 190, 190, 255)),
        (rect(29, 6, 35, 13), (190, 190, 190, 255))] + [
        (circle(32 + 13 * math.cos(math.radians(a)), 32 + 13 * math.sin(math.radians(a)), 3.2), WHITE)
        for a in (180, 135, 90, 45, 0)],
    "YV_Logo_Color_6_small.png": badge((200, 120, 20, 255)) + [
        (line(14, 20, 22, 32, 5), WHITE), (line(30, 20, 22, 32, 5), WHITE), (line(22, 32, 22, 45, 5), WHITE),
        (line(34, 20, 42, 45, 5), WHITE), (line(50, 20, 42, 45, 5), WHITE)],
}


# The tick of a checked box and the dot of a checked radio button, each in
# the colour of an enabled and of a disabled control (the window's sheet
# draws the indicator's box around them).
MARK_SIZE = 12
DIMMED = (150, 150, 150, 255)


def tick(colour):
    return [(line(2.5, 6.5, 5, 9, 2.2), colour), (line(5, 9, 9.8, 3, 2.2), colour)]


MARKS = {
    "Indicators/tick.png": tick(WHITE),
    "Indicators/tick_disabled.png": tick(DIMMED),
    "Indicators/dot.png": [(circle(6, 6, 3), WHITE)],
    "Indicators/dot_disabled.png": [(circle(6, 6, 3), DIMMED)],
}


def render(shapes, size=SIZE):
    rows = []
    step = 1.0 / SAMPLES
    for py in range(size):
        row = bytearray([0])  # filter type none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    colour = (0, 0, 0, 0)
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    a = colour[3] / 255.0
                    for i in range(3):
                        acc[i] += colour[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(alpha * 255)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, size=SIZE):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for size, drawings in ((SIZE, ICONS), (MARK_SIZE, MARKS)):
        for path, shapes in drawings.items():
            target = os.path.join(HERE, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(png(render(shapes, size), size))
