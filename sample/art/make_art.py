#!/usr/bin/env python3
"""Draws the sample's pictures, builds its models and maps, and plays its sounds into files.

It stands in for a team's art tools. Its outputs are committed, so run it only after changing it.
"""
import json
import math
import random
import struct
import wave
import zlib
from pathlib import Path

SAMPLE = Path(__file__).resolve().parent.parent

WHITE, INK, CREAM, AMBER, TEAL, ROSE = "#FFFFFF", "#3A2A33", "#FFF3D6", "#F2B35B", "#5BD0C5", "#EE6A76"
WOOD, STEEL, STONE, VIOLET, SKY, LEAF = "#9A6743", "#D5DFEE", "#8E95A8", "#A98BF5", "#62AEF5", "#6DBE63"


def rgb(color):
    return tuple(bytes.fromhex(color[1:])) if isinstance(color, str) else color


def mix(a, b, t):
    t = min(max(t, 0), 1)
    return tuple(x + (y - x) * t for x, y in zip(rgb(a), rgb(b)))


def output(path):
    (SAMPLE / path).parent.mkdir(parents=True, exist_ok=True)
    return SAMPLE / path


# Pictures. A shape is a function from a point to its distance from the outline, negative inside.

def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def box(left, top, right, bottom, radius):
    def distance(x, y):
        dx, dy = max(left - x, x - right) + radius, max(top - y, y - bottom) + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius
    return distance


def stroke(radius, *points):
    def to_segment(x, y, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = min(max(((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy), 0), 1)
        return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)
    return lambda x, y: min(to_segment(x, y, a, b) for a, b in zip(points, points[1:])) - radius


def polygon(*points, radius=0):
    outline = stroke(0, *points, points[0])

    def distance(x, y):
        crossings = sum((ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay)
                        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]))
        return outline(x, y) * (-1 if crossings % 2 else 1) - radius
    return distance


def around(cx, cy, radius, degrees):
    return cx + radius * math.sin(math.radians(degrees)), cy - radius * math.cos(math.radians(degrees))


def arc(width, cx, cy, radius, start, end):
    return stroke(width, *(around(cx, cy, radius, start + (end - start) * i / 10) for i in range(11)))


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-hole(x, y) for hole in holes))


def rim(shape, width):
    return lambda x, y: abs(shape(x, y) + width / 2) - width / 2


def write_png(path, width, height, pixel):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(round(c) for x in range(width) for c in pixel(x, y)) for y in range(height))
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    body = chunk(b"IDAT", zlib.compress(rows, 9))
    output(path).write_bytes(b"\x89PNG\r\n\x1a\n" + header + body + chunk(b"IEND", b""))


def paint(path, layers, size=(64, 64), zoom=1):
    """Layers are (shape, colour), back to front. A colour may be a function of the point."""
    def pixel(column, row):
        x, y = (column + 0.5) / zoom, (row + 0.5) / zoom
        result, alpha = rgb(WHITE), 0
        for shape, color in layers:
            cover = min(max(0.5 - shape(x, y) * zoom, 0), 1)
            if cover > 0:
                alpha += cover * (1 - alpha)
                result = mix(result, color(x, y) if callable(color) else color, cover / alpha)
        return (*result, alpha * 255)
    write_png(path, round(size[0] * zoom), round(size[1] * zoom), pixel)


def fade(top, bottom, start=8, end=56):
    return lambda x, y: mix(top, bottom, (y - start) / (end - start))


def paint_sliced(path, radius):
    side = 2 * radius + 4
    paint(path, [(box(0, 0, side, side, radius), WHITE)], (side, side))
    output(path + ".json").write_text(json.dumps({"border": [radius + 1] * 4}) + "\n")


def paint_effects():
    """A soft white dot that the particles of the fire and the spells tint."""
    def pixel(column, row):
        distance = math.hypot(column + 0.5 - 16, row + 0.5 - 16) / 16
        return (255, 255, 255, 255 * max(0, 1 - distance) ** 2)
    write_png("package/stage/spark.png", 32, 32, pixel)
    # The same dot for the effects that entity data describes, which take their assets from content.
    write_png("content/effects/campfire/ember.png", 32, 32, pixel)

    # The magic circle under a caster: two rings, a band of runes between them and a six-pointed star inside.
    star = [around(32, 32, 22, a) for a in range(0, 360, 60)]
    runes = (stroke(0.9, around(32, 32, 26, a), around(32, 32, 28.5, a + 6)) for a in range(0, 360, 20))
    paint("package/stage/circle.png", [
        (rim(circle(32, 32, 31), 1.6), WHITE),
        (rim(circle(32, 32, 24), 1.0), WHITE),
        (union(*runes), WHITE),
        (stroke(0.8, star[0], star[2], star[4], star[0]), WHITE),
        (stroke(0.8, star[1], star[3], star[5], star[1]), WHITE),
        (rim(circle(32, 32, 6), 0.8), WHITE),
    ], zoom=2)


def paint_interface():
    folder = "content/uis/common_atlas"
    paint_sliced("package/rounded.png", 12)
    paint_sliced(f"{folder}/panel.png", 32)
    paint_sliced(f"{folder}/field.png", 18)
    paint_sliced(f"{folder}/track.png", 7)
    paint(f"{folder}/disc.png", [(circle(32, 32, 31.5), WHITE)], zoom=2)
    paint(f"{folder}/halo.png", [(rim(circle(32, 32, 31.5), 1.2), WHITE)], zoom=3)
    teeth = (stroke(4.5, around(32, 32, 16, a), around(32, 32, 22, a)) for a in range(0, 360, 45))
    icons = {
        "bag": union(cut(box(10, 21, 54, 57, 9), stroke(1.3, (8, 36), (56, 36)), box(25, 29, 39, 44, 5)),
                     box(28, 32, 36, 41, 3), arc(2.5, 32, 20, 11, -90, 90)),
        "chat": cut(union(box(6, 10, 58, 46, 13), polygon((18, 42), (30, 44), (17, 55), radius=1.5)),
                    *(circle(x, 28, 3.5) for x in (20, 32, 44))),
        "close": union(stroke(3.5, (18, 18), (46, 46)), stroke(3.5, (46, 18), (18, 46))),
        "compass": union(rim(circle(32, 32, 27), 4.5),
                         cut(polygon((44, 20), (37, 37), (20, 44), (27, 27), radius=1), circle(32, 32, 3))),
        "gear": cut(union(circle(32, 32, 20), *teeth), circle(32, 32, 9)),
        "send": cut(polygon((12, 12), (56, 32), (12, 52), (18, 32), radius=2), stroke(1.5, (10, 32), (34, 32))),
    }
    for name, shape in icons.items():
        paint(f"{folder}/{name}.png", [(shape, WHITE)])

    # The classic panels window: a frame, and hard stripes that show what a blur does to them.
    paint_sliced("content/uis/panels/frame.png", 24)
    stripes = union(*(box(x, -2, x + 8, 66, 0) for x in range(0, 64, 16)), circle(32, 32, 12))
    paint("content/uis/panels/stripes.png", [(lambda x, y: -1, "#1E2947"), (stripes, "#F2B35B")], zoom=2)


def paint_maps():
    """The classic maps window: its frame, and a picture of each island over the sea."""
    paint_sliced("content/uis/maps/frame.png", 24)
    sea = (lambda x, y: -1, fade("#62AEF5", "#2F6FB8", 0, 60))
    meadow = union(box(14, 14, 82, 50, 16), circle(30, 20, 12))
    pond = box(50, 24, 62, 32, 4)
    trees = union(*(circle(x, y, 3.2) for x, y in ((24, 40), (30, 43), (70, 20), (74, 27), (20, 28))))
    paint("content/uis/maps/meadow.png", [sea, (meadow, "#E8D9A8"), (box(18, 18, 78, 46, 13), LEAF), (pond, SKY),
                                          (trees, "#3E7A3A"),
                                          (stroke(1.2, (42, 46), (46, 36), (56, 34), (80, 30)), "#CFC293")],
          size=(96, 64), zoom=4)
    frost = union(box(20, 12, 78, 52, 18), circle(64, 16, 10))
    peaks = union(polygon((30, 40), (38, 22), (46, 40), radius=1), polygon((44, 40), (54, 18), (64, 40), radius=1))
    paint("content/uis/maps/frost.png", [sea, (frost, "#DDE6F2"), (box(24, 16, 74, 48, 15), WHITE),
                                         (peaks, "#A9B6D3"), (polygon((51, 24), (54, 18), (57, 24)), WHITE)],
          size=(96, 64), zoom=4)


def paint_cards():
    """The classic cards window: its frame, a digit atlas for its counter and the foil that the player scratches."""
    paint_sliced("content/uis/cards/frame.png", 24)
    segments = {"a": ((9, 8), (31, 8)), "b": ((32, 9), (32, 31)), "c": ((32, 33), (32, 55)), "d": ((9, 56), (31, 56)),
                "e": ((8, 33), (8, 55)), "f": ((8, 9), (8, 31)), "g": ((9, 32), (31, 32))}
    lit = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]
    for digit, names in enumerate(lit):
        shape = union(*(stroke(3.5, *segments[name]) for name in names))
        outline = (lambda x, y: shape(x, y) - 2, INK)
        paint(f"content/uis/digits_atlas/{digit}.png", [outline, (shape, fade(CREAM, AMBER, 4, 60))], size=(40, 64))
    hatch = union(*(stroke(1.5, (x, 0), (x + 40, 40)) for x in range(-40, 100, 10)))
    paint("content/uis/cards/foil.png", [(lambda x, y: -1, fade("#D5DFEE", "#8E95A8", 0, 40)), (hatch, "#F4F7FC")],
          size=(100, 40), zoom=4)
    # The scratch mask reads and changes its pixels, so they stay in memory.
    output("content/uis/cards/foil.png.json").write_text(json.dumps({"keepPixels": True}) + "\n")


def paint_items():
    flask = union(circle(32, 39, 18), box(26, 12, 38, 28, 2))
    shield = polygon((32, 9), (51, 16), (49, 39), (32, 55), (15, 39), (13, 16), radius=3)
    items = {
        "sword": [(polygon((55, 9), (53, 20), (27, 45), (19, 37), (44, 11)), STEEL),
                  (polygon((55, 9), (53, 20), (27, 45), (23, 41)), "#A5B4CE"), (stroke(3, (22, 42), (12, 52)), WOOD),
                  (union(stroke(3, (15, 33), (31, 49)), circle(11, 53, 4.5)), AMBER)],
        "shield": [(shield, fade(SKY, "#3C6FD0")), (rim(shield, 4), STEEL),
                   (polygon((32, 19), (41, 31), (32, 43), (23, 31)), CREAM)],
        "potion": [(flask, STEEL), (cut(circle(32, 39, 15), box(0, 0, 64, 33, 0)), fade(ROSE, "#B93A62", 33)),
                   (box(24, 6, 40, 14, 3), WOOD), (union(circle(26, 42, 2.5), circle(36, 47, 1.8)), "#FFC9CF")],
        "gem": [(polygon((19, 13), (45, 13), (57, 27), (32, 56), (7, 27)), "#2FA6AE"),
                (polygon((19, 13), (45, 13), (57, 27), (7, 27)), TEAL), (polygon((21, 27), (43, 27), (32, 56)), TEAL),
                (polygon((32, 13), (43, 27), (21, 27)), "#C5F7EE")],
        "ring": [(rim(circle(32, 39, 18), 6), fade("#FFD98A", "#D98E35")),
                 (polygon((25, 8), (39, 8), (44, 15), (32, 28), (20, 15)), fade("#DCCBFF", VIOLET, 8, 20))],
        "scroll": [(box(16, 12, 48, 52, 1), CREAM),
                   (union(box(11, 8, 53, 17, 4.5), box(11, 47, 53, 56, 4.5)), "#DDB783"),
                   (union(*(stroke(1.2, (22, y), (end, y)) for y, end in ((25, 42), (32, 42), (39, 34)))), WOOD)],
        "key": [(union(rim(circle(21, 21, 14), 6.5), stroke(3.2, (30, 30), (53, 53)), stroke(3, (51, 51), (45, 57)),
                       stroke(3, (43, 43), (38, 48))), fade("#FFD98A", "#D98E35"))],
        "apple": [(stroke(1.8, (32, 22), (30, 9)), WOOD),
                  (polygon((35, 15), (39, 8), (47, 7), (43, 14), radius=1.5), LEAF),
                  (union(circle(25, 36, 16), circle(39, 36, 16), circle(32, 42, 14)), fade("#FF8A70", "#CF3B4F")),
                  (arc(1.6, 25, 36, 10, -80, -30), "#FFD3C4")],
    }
    for name, layers in items.items():
        paint(f"content/uis/items_atlas/{name}.png", layers, zoom=1.25)


def paint_emoji():
    face = (circle(32, 32, 30), fade("#FFE070", "#F7A93B"))
    eyes = (union(stroke(3.2, (22, 24), (22, 27)), stroke(3.2, (42, 24), (42, 27))), INK)
    smile = (arc(2.2, 32, 32, 16, 125, 235), INK)
    grin = cut(circle(32, 36, 17), box(0, 0, 64, 36, 0))
    emoji = {
        "smile": [face, eyes, smile],
        "laugh": [face, (union(arc(2, 21, 27, 6, -70, 70), arc(2, 43, 27, 6, -70, 70)), INK), (grin, INK),
                  (cut(grin, box(0, 41, 64, 64, 0)), WHITE), (stroke(3.5, (28, 48), (36, 48)), ROSE)],
        "cool": [face, (union(box(10, 20, 30, 34, 6), box(34, 20, 54, 34, 6), stroke(2, (6, 22), (58, 22))), INK),
                 (arc(2.2, 32, 33, 15, 130, 205), INK)],
        "wow": [face, eyes, (stroke(6, (32, 43), (32, 47)), INK)],
        "sad": [face, eyes, (arc(2.2, 32, 56, 14, -45, 45), INK),
                (union(circle(48, 41, 4.5), polygon((48, 31), (52, 39), (44, 39))), SKY)],
        "heart": [(union(circle(19.5, 23, 15.5), circle(44.5, 23, 15.5), circle(32, 30, 9),
                         polygon((11, 33), (53, 33), (32, 56), radius=2.5)), fade("#FF8D96", "#E0405C"))],
        "star": [(polygon(*(around(32, 34, 14 if i % 2 else 28, i * 36) for i in range(10)), radius=3), face[1])],
    }
    for name, layers in emoji.items():
        paint(f"content/uis/emoji_atlas/{name}.png", layers)

    # A long emoji, three cells wide: a ribbon that fades from rose to sky, with a star on each cell.
    ribbon = (box(4, 14, 188, 50, 14), lambda x, y: mix(ROSE, SKY, (x - 4) / 184))
    stars = [(polygon(*(around(32 + 64 * k, 32, 6 if i % 2 else 13, i * 36) for i in range(10)), radius=1.5), CREAM)
             for k in range(3)]
    paint("content/uis/emoji_atlas/hooray.png", [ribbon, *stars], size=(192, 64))
    output("content/uis/emoji_atlas/hooray.png.json").write_text(json.dumps({"cells": 3}) + "\n")


def paint_portrait():
    """The atlas page of the login window's portrait: torso, head, hair, and the eyes open and closed."""
    skin, cheek = "#F4C9A0", "#EE9A8E"
    layers = [
        (box(2, 2, 62, 56, 18), TEAL), (box(22, 2, 42, 14, 6), CREAM),
        (circle(92, 28, 27), skin), (circle(76, 36, 5), cheek), (circle(108, 36, 5), cheek),
        (box(2, 58, 60, 86, 14), WOOD), (box(2, 74, 60, 86, 0), WOOD),
        (circle(74, 63, 5), INK), (circle(94, 63, 5), INK),
        (stroke(1.5, (69, 80), (79, 80)), INK), (stroke(1.5, (89, 80), (99, 80)), INK),
    ]
    paint("content/uis/portrait/portrait.png", layers, (128, 128))


def paint_backdrop():
    chance = random.Random(3)

    def sky(x, y):
        return mix(mix("#141C3D", "#5B4783", y / 260), mix("#C96F85", "#FBC98A", (y - 300) / 90), (y - 210) / 130)

    def ridge(level, height):
        marks = range(-30 - chance.randrange(70), 460, chance.randrange(34, 56))
        peaks = [(x + chance.uniform(-12, 12), level - height * chance.uniform(0.45, 1) * (i % 2 * 0.7 + 0.5))
                 for i, x in enumerate(marks)]
        return polygon(*peaks, (460, 650), (-100, 650))

    stars = union(*(circle(chance.uniform(0, 360), chance.uniform(0, 230), chance.uniform(0.2, 0.7))
                    for _ in range(45)))
    ranges = [(395, 52, "#9A6490", "#C9808C"), (440, 56, "#5D4A80", "#7C5888"), (490, 50, "#33345F", "#433E6E"),
              (545, 36, "#1A2142", "#141C33")]
    paint("package/dusk.png", [(lambda x, y: -1, sky), (stars, CREAM), (circle(250, 345, 34), "#FFE9B8")] +
          [(ridge(level, height), fade(top, foot, level - height, level + 40)) for level, height, top, foot in ranges],
          (360, 640), zoom=1.5)


# Models: flat faces with vertex colours, in the engine's axes.

class Model:
    def __init__(self):
        self.positions, self.normals, self.colors = [], [], []
        self.chance = random.Random(1)

    def face(self, points, color, inside):
        """A triangle that looks away from the point `inside`. glTF has x the other way round."""
        a, b, c, inside = ((-x, y, z) for x, y, z in (*points, inside))
        u, v = [q - p for p, q in zip(a, b)], [q - p for p, q in zip(a, c)]
        normal = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.hypot(*normal)
        if length < 1e-6:
            return
        if sum(n * (p - q) for n, p, q in zip(normal, a, inside)) < 0:
            b, c, length = c, b, -length
        self.positions += [a, b, c]
        self.normals += [[n / length for n in normal]] * 3
        self.colors += [[*(round(channel) for channel in rgb(color)), 255]] * 3

    def lathe(self, color, sides, profile, at=(0, 0, 0), stretch=(1, 1), rough=0):
        """A convex body: a profile of (radius, height), turned about the upright."""
        def corner(radius, height, side):
            x, z = around(0, 0, radius * (1 + self.chance.uniform(-rough, rough)), (side + 0.5) * 360 / sides)
            return at[0] + x * stretch[0], at[1] + height, at[2] + z * stretch[1]
        profile = [(0, profile[0][1]), *profile, (0, profile[-1][1])]
        rings = [[corner(*step, side) for side in range(sides)] for step in profile]
        inside = (at[0], at[1] + (profile[0][1] + profile[-1][1]) / 2, at[2])
        for low, high in zip(rings, rings[1:]):
            for side in range(sides):
                self.face((low[side - 1], low[side], high[side]), color, inside)
                self.face((low[side - 1], high[side], high[side - 1]), color, inside)
        return self

    def blob(self, color, radius, at, stretch=(1, 1), rough=0.14, sides=7):
        profile = [(radius * math.sin(a), -radius * math.cos(a)) for a in (0.35, 1.15, 1.95, 2.65, math.pi)]
        return self.lathe(color, sides, profile, at, stretch, rough)

    def block(self, color, size, at):
        return self.lathe(color, 4, [(0.5 ** 0.5, 0), (0.5 ** 0.5, size[1])], at, (size[0], size[2]))

    def save(self, path):
        streams = [b"".join(struct.pack(form, *value) for value in values)
                   for form, values in (("<3f", self.positions), ("<3f", self.normals), ("4B", self.colors))]
        vectors = {"componentType": 5126, "type": "VEC3", "count": len(self.positions)}
        bounds = {pick.__name__: [round(pick(axis), 4) for axis in zip(*self.positions)] for pick in (min, max)}
        data = b"".join(streams)
        text = json.dumps({
            "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}}]}],
            "accessors": [{"bufferView": 0, **vectors, **bounds}, {"bufferView": 1, **vectors},
                          {"bufferView": 2, **vectors, "componentType": 5121, "type": "VEC4", "normalized": True}],
            "bufferViews": [{"buffer": 0, "byteOffset": sum(map(len, streams[:i])), "byteLength": len(stream)}
                            for i, stream in enumerate(streams)],
            "buffers": [{"byteLength": len(data)}]}).encode()
        text += b" " * (-len(text) % 4)
        body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN") + data
        output(path).write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def build_walker():
    """The player's figure as a skinned model: a body on the hips and two legs that swing from them, with three
    animations that the controller walker_moves.asset blends by speed."""
    hip = 0.95
    parts = []  # (model, joint)
    body = Model().lathe("#3F7FE0", 10, [(0.5, hip - 0.1), (0.44, hip + 0.3), (0.22, 1.05 + 0.1)])
    body.blob("#FFD9B3", 0.4, (0, 1.35, 0), rough=0, sides=10)
    body.lathe(AMBER, 10, [(0.68, 1.55), (0.34, 1.69)]).lathe(AMBER, 10, [(0.36, 1.65), (0, 2.35)])
    body.block(WOOD, (0.5, 0.5, 0.3), (0, 0.95, -0.42)).block(INK, (0.07, 0.12, 0.05), (0.14, 1.3, 0.37))
    body.block(INK, (0.07, 0.12, 0.05), (-0.14, 1.3, 0.37))
    parts.append((body, 0))
    for joint, side in ((1, 0.2), (2, -0.2)):
        leg = Model().block("#2E5FB0", (0.22, hip, 0.24), (side, 0, 0)).block(INK, (0.26, 0.12, 0.36), (side, 0, 0.06))
        parts.append((leg, joint))

    positions, normals, colors, joints = [], [], [], []
    for model, joint in parts:
        positions += model.positions
        normals += model.normals
        colors += model.colors
        joints += [[joint, 0, 0, 0]] * len(model.positions)
    weights = [[1.0, 0.0, 0.0, 0.0]] * len(positions)
    # Joint places in glTF's axes, where x is the other way round; the bind matrices undo them.
    places = [(0, hip, 0), (-0.2, 0, 0), (0.2, 0, 0)]
    world = [places[0], (-0.2, hip, 0), (0.2, hip, 0)]
    binds = [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1] for x, y, z in world]

    def swing(degrees):
        half = math.radians(degrees) / 2
        return [math.sin(half), 0, 0, math.cos(half)]

    def animation(name, seconds, swing_degrees, bob):
        times = [seconds * step / 4 for step in range(5)]
        left = [swing(swing_degrees * value) for value in (1, 0, -1, 0, 1)]
        right = [swing(-swing_degrees * value) for value in (1, 0, -1, 0, 1)]
        hips = [[0, hip + bob * value, 0] for value in (0, 1, 0, 1, 0)]
        return name, times, [(0, "translation", hips), (1, "rotation", left), (2, "rotation", right)]

    animations = [animation("Idle", 2.4, 2, 0.025), animation("Walk", 0.9, 30, 0.05), animation("Run", 0.55, 55, 0.12)]

    streams, accessors = [], []

    def add(form, values, accessor):
        streams.append(b"".join(struct.pack(form, *value) for value in values))
        accessors.append({"bufferView": len(streams) - 1, "count": len(values), **accessor})
        return len(accessors) - 1

    vec3 = {"componentType": 5126, "type": "VEC3"}
    bounds = {pick.__name__: [round(pick(axis), 4) for axis in zip(*positions)] for pick in (min, max)}
    attributes = {"POSITION": add("<3f", positions, {**vec3, **bounds}), "NORMAL": add("<3f", normals, vec3),
                  "COLOR_0": add("4B", colors, {"componentType": 5121, "type": "VEC4", "normalized": True}),
                  "JOINTS_0": add("4B", joints, {"componentType": 5121, "type": "VEC4"}),
                  "WEIGHTS_0": add("<4f", weights, {"componentType": 5126, "type": "VEC4"})}
    inverse_binds = add("<16f", binds, {"componentType": 5126, "type": "MAT4"})
    gltf_animations = []
    for name, times, channels in animations:
        clock = add("<f", [[t] for t in times], {"componentType": 5126, "type": "SCALAR", "min": [0], "max": [times[-1]]})
        samplers, targets = [], []
        for node, path, values in channels:
            form, kind = ("<4f", "VEC4") if path == "rotation" else ("<3f", "VEC3")
            samplers.append({"input": clock, "output": add(form, values, {"componentType": 5126, "type": kind})})
            targets.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        gltf_animations.append({"name": name, "samplers": samplers, "channels": targets})

    offsets = [sum(map(len, streams[:i])) for i in range(len(streams))]
    data = b"".join(streams)
    text = json.dumps({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 3]}],
        "nodes": [{"name": "Hips", "translation": list(places[0]), "children": [1, 2]},
                  {"name": "LegL", "translation": list(places[1])}, {"name": "LegR", "translation": list(places[2])},
                  {"name": "Body", "mesh": 0, "skin": 0}],
        "skins": [{"joints": [0, 1, 2], "inverseBindMatrices": inverse_binds, "skeleton": 0}],
        "meshes": [{"primitives": [{"attributes": attributes}]}],
        "animations": gltf_animations,
        "accessors": accessors,
        "bufferViews": [{"buffer": 0, "byteOffset": offset, "byteLength": len(stream)}
                        for offset, stream in zip(offsets, streams)],
        "buffers": [{"byteLength": len(data)}]}).encode()
    text += b" " * (-len(text) % 4)
    data += b"\0" * (-len(data) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + data
    output("package/stage/walker.glb").write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def save_skinned(path, model, joint):
    """A model skinned wholly to one joint of the dressing skeleton: Hips at hip height, Head above it."""
    places, world = [(0, 0.95, 0), (0, 0.4, 0)], [(0, 0.95, 0), (0, 1.35, 0)]
    streams, accessors = [], []

    def add(form, values, accessor):
        streams.append(b"".join(struct.pack(form, *value) for value in values))
        accessors.append({"bufferView": len(streams) - 1, "count": len(values), **accessor})
        return len(accessors) - 1

    vec3 = {"componentType": 5126, "type": "VEC3"}
    bounds = {pick.__name__: [round(pick(axis), 4) for axis in zip(*model.positions)] for pick in (min, max)}
    count = len(model.positions)
    attributes = {"POSITION": add("<3f", model.positions, {**vec3, **bounds}),
                  "NORMAL": add("<3f", model.normals, vec3),
                  "COLOR_0": add("4B", model.colors, {"componentType": 5121, "type": "VEC4", "normalized": True}),
                  "JOINTS_0": add("4B", [[joint, 0, 0, 0]] * count, {"componentType": 5121, "type": "VEC4"}),
                  "WEIGHTS_0": add("<4f", [[1.0, 0.0, 0.0, 0.0]] * count, {"componentType": 5126, "type": "VEC4"})}
    binds = add("<16f", [[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1] for x, y, z in world],
                {"componentType": 5126, "type": "MAT4"})
    offsets = [sum(map(len, streams[:i])) for i in range(len(streams))]
    data = b"".join(streams)
    text = json.dumps({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2]}],
        "nodes": [{"name": "Hips", "translation": list(places[0]), "children": [1]},
                  {"name": "Head", "translation": list(places[1])}, {"name": "Part", "mesh": 0, "skin": 0}],
        "skins": [{"joints": [0, 1], "inverseBindMatrices": binds, "skeleton": 0}],
        "meshes": [{"primitives": [{"attributes": attributes}]}],
        "accessors": accessors,
        "bufferViews": [{"buffer": 0, "byteOffset": offset, "byteLength": len(stream)}
                        for offset, stream in zip(offsets, streams)],
        "buffers": [{"byteLength": len(data)}]}).encode()
    text += b" " * (-len(text) % 4)
    data += b"\0" * (-len(data) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + data
    output(path).write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def build_dress():
    """The dressed figure's three parts on one skeleton, two looks of each, and the pony that it rides."""
    looks = {
        "body": [("#E8E8F0", "#7A8296"), ("#E05A4F", "#F2B35B")],
        "face": [("#FFD9B3", INK), ("#B9A4F5", "#FFFFFF")],
        "hair": [("#6B4A2E", "#8A6440"), ("#F5D65B", "#FFB347")],
    }
    for index, suffix in enumerate(("", "_b")):
        light, dark = looks["body"][index]
        body = Model().lathe(light, 10, [(0.48, 0.85), (0.42, 1.2), (0.22, 1.3)])
        body.block(dark, (0.2, 0.85, 0.22), (0.16, 0, 0)).block(dark, (0.2, 0.85, 0.22), (-0.16, 0, 0))
        body.block(dark, (0.14, 0.5, 0.14), (0.45, 0.75, 0)).block(dark, (0.14, 0.5, 0.14), (-0.45, 0.75, 0))
        save_skinned(f"content/dress/body{suffix}.glb", body, 0)
        skin, eyes = looks["face"][index]
        face = Model().blob(skin, 0.34, (0, 1.62, 0), rough=0, sides=10)
        face.block(eyes, (0.07, 0.1, 0.05), (0.12, 1.6, 0.3)).block(eyes, (0.07, 0.1, 0.05), (-0.12, 1.6, 0.3))
        save_skinned(f"content/dress/face{suffix}.glb", face, 1)
        top, tuft = looks["hair"][index]
        hair = Model().lathe(top, 9, [(0.38, 1.7), (0.3, 1.92), (0, 2.0)])
        hair.blob(tuft, 0.16, (0, 1.82, -0.34) if index == 0 else (0, 2.08, 0), rough=0)
        save_skinned(f"content/dress/hair{suffix}.glb", hair, 1)
    pony = Model().lathe("#C98A52", 8, [(0.42, 0.7), (0.46, 1.0), (0.4, 1.2)], stretch=(0.8, 2.2))
    pony.blob("#C98A52", 0.3, (0, 1.35, 0.95), rough=0).blob(INK, 0.08, (0.12, 1.42, 1.2), rough=0)
    for x, z in ((0.25, 0.6), (-0.25, 0.6), (0.25, -0.6), (-0.25, -0.6)):
        pony.block("#8A5A34", (0.16, 0.75, 0.16), (x, 0, z))
    pony.block(ROSE, (0.6, 0.12, 0.7), (0, 1.2, 0))
    pony.save("content/dress/pony.glb")


def trunk():
    return Model().lathe("#7C5238", 5, [(0.26, -0.2), (0.16, 1.6)])


def broadleaf(dark, light):
    return trunk().blob(dark, 1.25, (0, 2.4, 0)).blob(light, 0.85, (0.7, 1.9, -0.5)).blob(light, 0.7, (-0.4, 3.2, -0.3))


def conifer(dark, light):
    tree = trunk()
    for tier in range(3):
        cone = [(1.3 - 0.32 * tier, 0), (0, 1.7)]
        tree.lathe(mix(dark, light, tier / 2), 7, cone, (0, 0.8 + 0.9 * tier, 0), rough=0.1)
    return tree


def build_models():
    lighthouse = Model().lathe(INK, 8, [(1.15, 5.2), (1.15, 5.4)]).lathe("#D9544F", 8, [(1.05, 6.3), (0, 7.3)])
    for band in range(4):
        profile = [(1.4 - 0.14 * level, 1.3 * level) for level in (band, band + 1)]
        lighthouse.lathe("#D9544F" if band % 2 else CREAM, 8, profile)
    crystal = Model()
    for x, z, size, color in ((0, 0, 1, "#58D8F0"), (0.5, -0.2, 0.6, "#8C8CF8"), (-0.42, -0.25, 0.45, "#58F0D2")):
        for sink, tint in ((0, color), (0.02, mix(color, "#202060", 0.4))):  # Two turned prisms give it facets.
            profile = [(0.2 * size, 0), (0.4 * size, 1.3 * size), (0, 2 * size - sink)]
            crystal.lathe(tint, 5 if sink else 4, profile, (x, 0, z))
    props = {
        "oak": broadleaf("#4E9F4F", "#79BF58"),
        "cherry": broadleaf("#EE93AC", "#FAB9C6"),
        "pine": conifer("#2E7A57", "#4A9C62"),
        "fir": conifer("#3C7684", "#E4EEFA"),
        "knoll": Model().lathe("#6FB257", 11, [(4.6, -0.3), (3.9, 1.4), (2.6, 2.9), (1.2, 3.8), (0, 4.1)], rough=0.06),
        "rock": Model().blob(STONE, 0.7, (0, 0.15, 0), rough=0.25, sides=5)
                       .blob("#A7ACBA", 0.38, (0.7, 0.05, -0.3), sides=5),
        "cottage": Model().block(CREAM, (3.2, 2, 2.6), (0, 0, 0)).block(WOOD, (0.75, 1.4, 0.1), (-0.6, 0, -1.3))
                          .lathe("#D9664F", 4, [(2.5, 2), (0.5, 3.6)], stretch=(1.1, 0.9))
                          .block(STONE, (0.5, 1.4, 0.5), (0.9, 2.4, 0)),
        "cottage_glow": Model().block("#FFC56B", (0.7, 0.65, 0.1), (0.7, 0.8, -1.3)),
        "lighthouse": lighthouse,
        "lighthouse_glow": Model().lathe("#FFD98A", 8, [(0.65, 5.4), (0.65, 6.3)]),
        "lamp": Model().lathe(INK, 5, [(0.1, 0), (0.06, 1.8)]).lathe(INK, 4, [(0.38, 2.25), (0, 2.55)]),
        "lamp_glow": Model().lathe("#FFC56B", 4, [(0.18, 1.8), (0.28, 2.25)]),
        "crystal": Model().blob(STONE, 0.3, (0, -0.05, -0.1), (3, 2.4), sides=6),
        "crystal_glow": crystal,
        "peak": Model().lathe("#6F86A8", 7, [(16, -2), (4.6, 9)], rough=0.12)
                       .lathe("#F4F7FF", 7, [(5.2, 8.4), (0, 14)], rough=0.1),
        "cloud": Model().blob(WHITE, 2.2, (0, 0, 0), (2, 1.4)).blob(WHITE, 1.5, (4.4, -0.6, 0), (2, 1.4))
                        .blob(WHITE, 1.3, (-4.2, -0.7, 0), (2, 1.4)),
    }
    for name, model in props.items():
        model.save(f"content/maps/props/{name}.glb")

    marker = Model().lathe("#3F7FE0", 10, [(0.52, 0), (0.44, 0.5), (0.22, 1.05)])
    marker.blob("#FFD9B3", 0.4, (0, 1.3, 0), rough=0, sides=10)
    marker.lathe(AMBER, 10, [(0.68, 1.5), (0.34, 1.64)]).lathe(AMBER, 10, [(0.36, 1.6), (0, 2.3)])
    marker.block(WOOD, (0.5, 0.5, 0.3), (0, 0.4, -0.42)).block(INK, (0.07, 0.12, 0.05), (0.14, 1.25, 0.37))
    marker.block(INK, (0.07, 0.12, 0.05), (-0.14, 1.25, 0.37)).save("package/stage/marker.glb")
    build_villager()
    return props


def build_villager():
    """The villager who stands by the path, at three levels of detail: fewer sides and no face further away."""
    robe, skin, hat = "#3FA45B", "#FFD9B3", "#C8463C"
    near = Model().lathe(robe, 12, [(0.6, 0), (0.5, 0.6), (0.26, 1.15)])
    near.blob(skin, 0.4, (0, 1.4, 0), rough=0, sides=12)
    near.lathe(hat, 12, [(0.7, 1.58), (0.36, 1.72)]).lathe(hat, 12, [(0.38, 1.68), (0, 2.3)])
    near.block(INK, (0.07, 0.12, 0.05), (0.14, 1.35, 0.37)).block(INK, (0.07, 0.12, 0.05), (-0.14, 1.35, 0.37))
    near.block(WOOD, (0.12, 1.9, 0.12), (0.75, 0, 0.1))
    near.save("content/maps/props/villager.glb")
    middle = Model().lathe(robe, 6, [(0.6, 0), (0.26, 1.15)]).blob(skin, 0.4, (0, 1.4, 0), rough=0, sides=6)
    middle.lathe(hat, 6, [(0.7, 1.58), (0, 2.3)]).block(WOOD, (0.12, 1.9, 0.12), (0.75, 0, 0.1))
    middle.save("content/maps/props/villager_lod1.glb")
    Model().block(robe, (0.9, 1.2, 0.9), (0, 0, 0)).block(skin, (0.6, 0.5, 0.6), (0, 1.15, 0)) \
        .lathe(hat, 4, [(0.7, 1.6), (0, 2.3)]).save("content/maps/props/villager_lod2.glb")


# Maps: an island with a pond. Where one can walk it is level, at height 0. scripts/game/world/ground.lua relies on
# that, and on the size of a cell.

CELL, CELLS, BEACH = 0.5, 80, 1.6
FOOTPRINTS = {"cottage": 2.4, "lighthouse": 1.8, "lamp": 0.45, "knoll": 4.4}
DRAWN, MIRRORED, CASTING = 1, 2, 4


class Island:
    def __init__(self, name, pond, trail):
        self.name, self.pond, self.trail = name, circle(*pond), stroke(1.0, *trail)
        self.chance = random.Random(name)
        self.props = []
        self.solid = {}  # by kind: the layer and collider of what one can bump into or stand on

    def inland(self, x, z):
        """How far a point is from the nearest water."""
        angle = math.atan2(z, x)
        coast = 16.5 + 1.3 * math.sin(3 * angle + len(self.name)) + 0.8 * math.sin(5 * angle)
        return min(coast - math.hypot(x, z), self.pond(x, z))

    def place(self, kind, x, z, turn=0, scale=1, y=0):
        self.props.append((kind, x, y, z, turn, scale))

    def clearance(self, x, z):
        return min(math.hypot(x - px, z - pz) - FOOTPRINTS.get(kind, 0.9) * scale
                   for kind, px, y, pz, _, scale in self.props if y == 0)

    def scatter(self, kind, count):
        while count:
            x, z = self.chance.uniform(-17, 17), self.chance.uniform(-17, 17)
            hides_the_start = abs(x) < 4.5 and z < 2
            has_room = self.inland(x, z) > BEACH and self.trail(x, z) > 1 and self.clearance(x, z) > 1.2
            if has_room and not hides_the_start:
                self.place(kind, x, z, self.chance.randrange(360), self.chance.uniform(0.75, 1.15))
                count -= 1

    def save_ground(self, land, trail, shore, bed, flowers):
        def corner(column, row):
            shift = random.Random(column * 1000 + row)
            x, z = 1.25 * column + shift.uniform(-0.35, 0.35), 1.25 * row + shift.uniform(-0.35, 0.35)
            return x, max(min(self.inland(x, z) - BEACH + 0.4, 0) * 0.55, -2), z

        ground = Model().block(bed, (900, 0.1, 900), (0, -2.05, 0))
        for column in range(-18, 18):
            for row in range(-18, 18):
                a, b, c, d = (corner(column + i, row + j) for i, j in ((0, 0), (1, 0), (1, 1), (0, 1)))
                for points in ((a, b, c), (a, c, d)) if (column + row) % 2 else ((a, b, d), (b, c, d)):
                    x, y, z = (sum(axis) / 3 for axis in zip(*points))
                    color = mix(mix(*land, self.chance.random()), trail, 0.5 - self.trail(x, z) * 1.4)
                    color = mix(mix(color, shore, (BEACH + 0.2 - self.inland(x, z)) / 0.9), bed, (-y - 0.4) / 1.4)
                    if y > -1.99:
                        ground.face(points, mix(color, WHITE, self.chance.uniform(0, 0.07)), (x, y - 9, z))
        for _ in range(260):
            x, z = self.chance.uniform(-15, 15), self.chance.uniform(-15, 15)
            if self.inland(x, z) > BEACH + 0.5 and self.trail(x, z) > 0.4:
                ground.lathe(self.chance.choice(flowers), 3, [(0.13, 0), (0, 0.26)], (x, 0, z))
        ground.save(f"content/maps/{self.name}/{self.name}_ground.glb")

    def save_mask(self):
        def pixel(column, row):
            x, z = (column + 0.5 - CELLS / 2) * CELL, (CELLS / 2 - row - 0.5) * CELL
            return [255 * (self.inland(x, z) > BEACH and self.clearance(x, z) > 0)] * 3 + [255]
        write_png(f"content/maps/{self.name}/{self.name}_walk.png", CELLS, CELLS, pixel)

    def save(self, scene_id, models, air, sun, classic=False):
        for x, z, scale in ((-34, 105, 1.25), (-12, 135, 1.5), (30, 120, 1.1), (55, 110, 1.4), (-66, 115, 1.1)):
            self.place("peak", x, z, self.chance.randrange(360), scale, y=-0.5)
        for x, y, z in ((-17, 22, 80), (19, 25, 95), (-48, 24, 90), (46, 21, 75)):
            self.place("cloud", x, z, y=y)
        renderers = [{"mesh": f"{self.name}_ground.glb", "material": "scenery.mat", "bundle": "High", "layer": "Walkable",
                      "collider": True}]
        for kind, x, y, z, turn, scale in self.props:
            place = {"position": [round(x, 2), y, round(z, 2)], "rotation": [0, turn, 0],
                     "scale": [round(scale, 2)] * 3}
            material = "cloud.mat" if kind == "cloud" else "scenery.mat"
            renderers.append({"mesh": f"{kind}.glb", "material": material, **place,
                              "renderingLayerMask": DRAWN | MIRRORED | (CASTING if y == 0 else 0),
                              **self.solid.get(kind, {})})
            if f"{kind}_glow" in models:
                renderers.append({"mesh": f"{kind}_glow.glb", "material": "glow.mat", **place,
                                  "renderingLayerMask": DRAWN | MIRRORED})
        parts = {
            "walk": {"sceneId": scene_id, "mask": f"{self.name}_walk.png"},
            **({"classic": True} if classic else {}),
            "sky": {"horizon": air["horizon"], "zenith": air["zenith"]},
            "environment": {"ambientMode": "Trilight", "ambientSkyColor": air["above"],
                            "ambientEquatorColor": air["around"], "ambientGroundColor": air["around"],
                            "fog": True, "fogMode": "Linear", "fogColor": air["horizon"],
                            "fogStartDistance": 35, "fogEndDistance": 260},
            "lights": [{"name": "Sun", "type": "Directional", **sun}],
        }
        lines = [f'  "{key}": {json.dumps(value)},\n' for key, value in parts.items()]
        rows = ",\n".join(f"    {json.dumps(renderer)}" for renderer in renderers)
        text = f'{{\n{"".join(lines)}  "renderers": [\n{rows}\n  ]\n}}\n'
        output(f"content/maps/{self.name}/{self.name}.map.json").write_text(text)
        self.save_mask()


def build_maps(models):
    meadow = Island("meadow", pond=(1.5, 0, 2.9), trail=[(0, -14), (0, -7), (-4.2, -3), (-4, 3), (0, 7), (5, 10)])
    meadow.place("cottage", -4.5, 8.5, -20)
    meadow.place("lighthouse", 6, 12)
    meadow.place("knoll", 12, 3)  # the follow camera climbs over it
    meadow.solid = {"cottage": {"layer": "BigBuilding", "collider": True}, "knoll": {"layer": "Walkable", "collider": True}}
    for x, z in ((2, -6.5), (-5.8, -1), (0.8, 5.8)):
        meadow.place("lamp", x, z)
    for kind, count in (("cherry", 6), ("oak", 12), ("pine", 10), ("rock", 9)):
        meadow.scatter(kind, count)
    meadow.save_ground(land=("#74B858", "#86C45E"), trail="#D9BC86", shore="#DCC590", bed="#1F7FA8",
                       flowers=(CREAM, AMBER, "#F58FA5", "#4E9F4F", "#4E9F4F"))
    meadow.save(1, models, {"horizon": "#D3E9F5", "zenith": "#2F7FE0", "above": "#8593B0", "around": "#78808F"},
                {"rotation": [46, 58, 0], "color": "#FFEFCF", "intensity": 0.64})

    frost = Island("frost", pond=(-1.5, 1.5, 3.4), trail=[(0, -14), (0, -7), (4.5, -3), (5, 4), (2, 9)])
    frost.place("cottage", 3.5, 11, 15)
    for x, z, scale in ((-3.8, 7.6, 1.9), (-4.2, -4.6, 1), (6.8, 0.5, 1.1), (-7.4, 2, 1.2)):
        frost.place("crystal", x, z, scale=scale)
    for x, z in ((2.6, -7), (2.9, 6)):
        frost.place("lamp", x, z)
    for kind, count in (("fir", 26), ("crystal", 4), ("rock", 8)):
        frost.scatter(kind, count)
    frost.save_ground(land=("#D3DFF5", "#E6EDFB"), trail="#A3AACB", shore="#B5CBEA", bed="#263A7A",
                      flowers=(WHITE, "#9FC4EE"))
    frost.save(2, models, {"horizon": "#E79A98", "zenith": "#141452", "above": "#666CA8", "around": "#585688"},
               {"rotation": [24, -115, 0], "color": "#FFB894", "intensity": 0.75}, classic=True)


# Sounds.

def play(name, seconds, notes, rate=11025, folder="content/audios"):
    """Notes are (start, semitones above A, decay). What rings past the end wraps round, so that music loops."""
    samples = [0.0] * int(seconds * rate)
    for start, pitch, decay in notes:
        for i in range(int(6 * decay * rate)):
            time = i / rate
            phase = 2 * math.pi * 440 * 2 ** (pitch / 12) * time
            level = 0.2 * min(time / 0.004, 1) * math.exp(-time / decay)
            samples[(int(start * rate) + i) % len(samples)] += level * (math.sin(phase) + 0.25 * math.sin(2 * phase))
    with wave.open(str(output(f"{folder}/{name}.wav")), "wb") as file:
        file.setparams((1, 2, rate, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(32767 * math.tanh(sample)) for sample in samples)))


def play_sounds():
    play("click", 0.1, [(0, 10, 0.015)])
    play("chime", 0.7, [(0, 10, 0.08), (0.09, 15, 0.1)])
    # The cottage's bell, played as clips of the package rather than by the host's player.
    play("bell_high", 2.5, [(0, 7, 0.4), (0, 19, 0.15)], folder="package/stage")
    play("bell_low", 2.5, [(0, 2, 0.45), (0, 14, 0.15)], folder="package/stage")
    chords = ((-9, -2, 3, 7), (-12, -5, 0, 3), (-16, -9, -4, 0), (-14, -7, -2, 5))
    play("theme", 7.2, [(1.8 * bar + 0.3 * beat, chord[step], 0.4)
                        for bar, chord in enumerate(chords) for beat, step in enumerate((0, 1, 2, 3, 2, 1))])


KEEPER_JOINTS = [("Hips", (0, 0.95, 0), -1), ("LegL", (-0.2, 0, 0), 0), ("LegR", (0.2, 0, 0), 0),
                 ("ArmL", (-0.42, 0.7, 0), 0), ("ArmR", (0.42, 0.7, 0), 0), ("Head", (0, 0.8, 0), 0)]


def write_clip(path, name, seconds, channels):
    """A glTF of the keeper's joints and one animation: (joint, "rotation" or "translation", keys), keys evenly
    spread over `seconds`."""
    streams, accessors = [], []

    def add(form, values, accessor):
        streams.append(b"".join(struct.pack(form, *value) for value in values))
        accessors.append({"bufferView": len(streams) - 1, "count": len(values), **accessor})
        return len(accessors) - 1

    samplers, targets = [], []
    for joint, path_name, keys in channels:
        times = [seconds * i / (len(keys) - 1) for i in range(len(keys))]
        clock = add("<f", [[t] for t in times], {"componentType": 5126, "type": "SCALAR", "min": [0], "max": [seconds]})
        form, kind = ("<4f", "VEC4") if path_name == "rotation" else ("<3f", "VEC3")
        samplers.append({"input": clock, "output": add(form, keys, {"componentType": 5126, "type": kind})})
        targets.append({"sampler": len(samplers) - 1, "target": {"node": joint, "path": path_name}})
    nodes = [{"name": name_, "translation": list(at)} for name_, at, _ in KEEPER_JOINTS]
    nodes[0]["children"] = [i for i, (_, _, parent) in enumerate(KEEPER_JOINTS) if parent == 0]
    offsets = [sum(map(len, streams[:i])) for i in range(len(streams))]
    data = b"".join(streams)
    text = json.dumps({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes,
        "animations": [{"name": name, "samplers": samplers, "channels": targets}], "accessors": accessors,
        "bufferViews": [{"buffer": 0, "byteOffset": offset, "byteLength": len(stream)}
                        for offset, stream in zip(offsets, streams)],
        "buffers": [{"byteLength": len(data)}]}).encode()
    text += b" " * (-len(text) % 4)
    data += b"\0" * (-len(data) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(data), b"BIN\0") + data
    output(path).write_bytes(struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body)


def build_keeper():
    """The keeper, an actor of stiff parts, and its clips: tiny stand-by clips in its own bundle, which the controller
    keeper_moves.asset names, and the full clips as downloads of their own, fetched when a state first needs one."""
    Model().block("#7A4FB8", (0.6, 0.75, 0.36), (0, 0, 0)).block(AMBER, (0.64, 0.12, 0.4), (0, 0.3, 0)) \
        .save("content/npc/keeper_body.glb")
    Model().block("#4A3A6A", (0.22, 0.95, 0.24), (0, -0.95, 0)).block(INK, (0.26, 0.12, 0.36), (0, -0.95, 0.06)) \
        .save("content/npc/keeper_leg.glb")
    Model().block("#7A4FB8", (0.16, 0.62, 0.16), (0, -0.62, 0)).block("#FFD9B3", (0.14, 0.12, 0.14), (0, -0.74, 0)) \
        .save("content/npc/keeper_arm.glb")
    head = Model().blob("#FFD9B3", 0.26, (0, 0.26, 0), rough=0, sides=10)
    head.block(INK, (0.07, 0.1, 0.05), (0.1, 0.26, 0.24)).block(INK, (0.07, 0.1, 0.05), (-0.1, 0.26, 0.24))
    head.lathe(TEAL, 10, [(0.32, 0.44), (0, 0.8)]).save("content/npc/keeper_head.glb")

    def turn(axis, degrees):
        half = math.radians(degrees) / 2
        return [math.sin(half) if a == axis else 0 for a in range(3)] + [math.cos(half)]

    def swing(joint, degrees, values, axis=0):
        return joint, "rotation", [turn(axis, degrees * v) for v in values]

    wave = (1, 0, -1, 0, 1)
    hips = KEEPER_JOINTS[0][1]

    def bob(height, values):
        return 0, "translation", [[hips[0], hips[1] + height * v, hips[2]] for v in values]

    clips = {
        "idle": (2.4, [bob(0.025, (0, 1, 0, 1, 0)), swing(1, 2, wave), swing(2, -2, wave), swing(3, -3, wave),
                       swing(4, 3, wave)]),
        "walk": (0.9, [bob(0.05, (0, 1, 0, 1, 0)), swing(1, 30, wave), swing(2, -30, wave), swing(3, -22, wave),
                       swing(4, 22, wave)]),
        "run": (0.55, [bob(0.12, (0, 1, 0, 1, 0)), swing(1, 55, wave), swing(2, -55, wave), swing(3, -45, wave),
                       swing(4, 45, wave)]),
        "wave": (1.2, [(4, "rotation", [turn(2, 150 + 25 * v) for v in wave])]),
        "ride": (1.0, [(0, "translation", [[0, 0.62, 0]] * 3), swing(1, -80, (1, 1, 1)), swing(2, -80, (1, 1, 1))]),
        "dismount": (0.6, [(0, "translation", [[0, 0.62, 0], [0, 0.8, 0], [0, 0.95, 0]]),
                           swing(1, -80, (1, 0.5, 0)), swing(2, -80, (1, 0.5, 0))]),
        "nod": (1.6, [swing(5, 12, wave)]),
    }
    for name, (seconds, channels) in clips.items():
        write_clip(f"content/anims/keeper_{name}.glb", name, seconds, channels)
        # The stand-by clip holds the first pose of the full one, for a tenth of a second.
        still = [(joint, path_name, [keys[0], keys[0]]) for joint, path_name, keys in channels]
        write_clip(f"content/npc/keeper_{name}_standby.glb", f"{name}_standby", 0.1, still)
    # The dressed figure nods as the keeper does, from a stand-by clip shipped with the game to the full one.
    seconds, channels = clips["nod"]
    write_clip("content/anims/npc_stand.glb", "npc_stand", seconds, channels)
    write_clip("content/dress/npc_standby.glb", "npc_standby", 0.1,
               [(joint, path_name, [keys[0], keys[0]]) for joint, path_name, keys in channels])


if __name__ == "__main__":
    paint_interface()
    paint_maps()
    paint_cards()
    paint_effects()
    paint_items()
    paint_emoji()
    paint_portrait()
    paint_backdrop()
    build_maps(build_models())
    build_walker()
    build_dress()
    build_keeper()
    play_sounds()
