#!/usr/bin/python3
"""Takes the app's pictures of real things from Debian's public-domain clip-art (package openclipart-png,
under /usr/share/openclipart/png) into `data/`: each one trimmed to its drawing, scaled and placed to the
size its use needs, squeezed to a palette where that keeps its look, and listed with its source file and
author note in data/PICTURE-CREDITS.md. For a developer only (needs openclipart-png and python3-pil); the
app and the build read the written files. Run it again after changing a choice below.

    scripts/pick-pictures.py

Each set takes its pictures from one artist or one drawing style where the collection allows; a thing
with no fitting picture keeps its drawn one, and the credits say so.
"""

import math
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont, ImageOps

CLIPART = "/usr/share/openclipart/png"
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BUNDLES = os.path.join(ROOT, "data", "StreamingAssets", "Asset_Bundles", "Android")
CREDITS = os.path.join(ROOT, "data", "PICTURE-CREDITS.md")


def source(name):
    """The clip-art picture `name` (a path under the collection) in RGBA, and its author note."""
    path = os.path.join(CLIPART, name)
    if not os.path.exists(path):
        sys.exit(f"{path} is missing: install openclipart-png (apt-get install openclipart-png)")
    picture = Image.open(path)
    note = {key: str(picture.info.get(key, "")).strip() for key in ("Title", "Author")}
    return picture.convert("RGBA"), note


def trimmed(picture, threshold=8):
    """The picture cut to the box of its visible pixels."""
    alpha = picture.getchannel("A").point(lambda a: 255 if a > threshold else 0)
    box = alpha.getbbox()
    return picture.crop(box) if box else picture


def placed(picture, size, box, anchor="centre", mirror=False):
    """The picture scaled to fit inside `box` (x0, y0, x1, y1) of a clear canvas of `size` (w, h), keeping its
    shape; `anchor` "bottom" stands it on the box's lower edge."""
    picture = trimmed(picture)
    if mirror:
        picture = ImageOps.mirror(picture)
    x0, y0, x1, y1 = box
    scale = min((x1 - x0) / picture.width, (y1 - y0) / picture.height)
    w, h = max(1, round(picture.width * scale)), max(1, round(picture.height * scale))
    picture = picture.resize((w, h), Image.LANCZOS)
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    x = x0 + ((x1 - x0) - w) // 2
    y = y1 - h if anchor == "bottom" else y0 + ((y1 - y0) - h) // 2
    canvas.alpha_composite(picture, (x, y))
    return canvas


def silhouette(picture, colour, marks=None):
    """The picture's shape in one flat colour (its alpha kept). With `marks` (a colour), the picture's
    lightest parts show in it, for a shape that is not told by its outline alone (a rhino from the front
    is known by its horn)."""
    flat = Image.new("RGBA", picture.size, colour + (255,))
    if marks:
        light = picture.convert("L").point(lambda v: 255 if v > 200 else 0)
        flat.paste(marks + (255,), (0, 0), light)
    flat.putalpha(picture.getchannel("A"))
    return flat


def save(picture, path, colours=256):
    """Writes the picture as a palette PNG when one keeps its look (no channel off by more than a few
    steps at any pixel on average), else (or with `colours` 0: a scene whose gradients would band) as a
    full-colour PNG."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture = picture.convert("RGBA")
    if not colours:
        opaque = picture.getchannel("A").getextrema()[0] == 255
        (picture.convert("RGB") if opaque else picture).save(path, optimize=True)
        return
    # Clear pixels carry no colour, so they share one palette entry.
    clear = Image.new("RGBA", picture.size, (0, 0, 0, 0))
    picture = Image.composite(picture, clear, picture.getchannel("A").point(lambda a: 255 if a else 0))
    paletted = picture.quantize(colors=colours, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    # The palette's averaging leaves solid colours a step short of opaque: they stay solid.
    palette = paletted.getpalette("RGBA")
    for i in range(3, len(palette), 4):
        palette[i] = 255 if palette[i] >= 248 else palette[i]
    paletted.putpalette(palette, "RGBA")
    back = paletted.convert("RGBA")
    diff = sum(sum(abs(a - b) for a, b in zip(p, q)) for p, q in zip(picture.getdata(), back.getdata()))
    if diff / (picture.width * picture.height * 4) <= 2.0:
        paletted.save(path, optimize=True)
    else:
        picture.save(path, optimize=True)


class Credits:
    """The attribution file: each shipped picture, its source and its author note."""

    def __init__(self):
        self.rows = {}
        self.drawn = {}

    def add(self, group, shipped, name, note):
        rel = os.path.relpath(shipped, os.path.join(ROOT, "data"))
        self.rows.setdefault(group, []).append((rel, name, note))

    def drawn_in_code(self, group, what, how):
        """`what` has no fitting picture in the collection; `how` says what it shows instead."""
        self.drawn.setdefault(group, []).append((what, how))

    def write(self):
        lines = [
            "# Pictures from the public-domain clip-art collection",
            "",
            "These pictures were taken from Debian's `openclipart-png` package (the Open Clip Art Library),",
            "whose every picture is dedicated to the public domain by its author. `scripts/pick-pictures.py`",
            "trimmed, scaled and compressed them; the author notes below are the ones each source file carries.",
            "",
        ]
        for group in dict.fromkeys(list(self.rows) + list(self.drawn)):
            lines += [f"## {group}", ""]
            if self.rows.get(group):
                lines += ["| our file | source file | title | author |", "| --- | --- | --- | --- |"]
                for rel, name, note in sorted(self.rows[group]):
                    lines.append(f"| `{rel}` | `{name}` | {note['Title']} | {note['Author']} |")
                lines.append("")
            for what, how in self.drawn.get(group, []):
                lines.append(f"- {what}: no fitting picture in the collection; {how}.")
            if self.drawn.get(group):
                lines.append("")
        with open(CREDITS, "w") as f:
            f.write("\n".join(lines))


# The photo safari's species, side view, facing right (the rhino from the front). Each one's plain picture (the encyclopedia's board),
# the same on a round savanna view (cards, quiz, icons) and its silhouette on a grey disc (not yet
# photographed).
SAFARI = os.path.join(BUNDLES, "pellowminisafari_resources", "pictures")
SAFARI_PICKS = {
    "lion": ("animals/mammals/big_cats/leone_01_architetto_fran_01.png", False),
    "elephant": ("unsorted/elefante_in_corsa.png", False),
    # The collection's only whole rhino by the same hand looks at the child; it reads as a rhino all the same.
    "rhino": ("animals/mammals/rhinoceros_architetto_fr_01.png", False),
}
SAFARI_DRAWN = ["giraffe", "meerkat"]
SAFARI_MARKS = {"rhino": (96, 88, 120)}  # its silhouette shows the horn
SAFARI_SIZE = 256
INK = (43, 33, 64)


def savanna_disc():
    """A round view of the savanna: sky over a gently rolling grass line."""
    size, samples = SAFARI_SIZE, 4
    big = size * samples
    sky = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(sky)
    c, r = big / 2, 124 * samples
    d.ellipse((c - r, c - r, c + r, c + r), fill=(189, 224, 247, 255))
    grass = Image.new("L", (big, big), 0)
    g = ImageDraw.Draw(grass)
    g.polygon([(x, (150 - 8 * math.sin(x / samples / 36)) * samples) for x in range(0, big + 1, samples)]
              + [(big, big), (0, big)], fill=255)
    disc = Image.new("L", (big, big), 0)
    ImageDraw.Draw(disc).ellipse((c - r, c - r, c + r, c + r), fill=255)
    sky.paste((158, 194, 102, 255), (0, 0), Image.composite(grass, Image.new("L", (big, big), 0), disc))
    return sky.resize((size, size), Image.LANCZOS)


def safari(credits):
    drawn = list(SAFARI_DRAWN)
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "draw-safari-pictures.py"), SAFARI] + drawn,
                   check=True)
    group = "Photo safari: the species"
    for name in list(SAFARI_PICKS) + drawn:
        if name in SAFARI_PICKS:
            picked, mirror = SAFARI_PICKS[name]
            picture, note = source(picked)
            animal = placed(picture, (SAFARI_SIZE, SAFARI_SIZE), (26, 44, 230, 214), "bottom", mirror)
            save(animal, os.path.join(SAFARI, name + ".png"))
            credits.add(group, os.path.join(SAFARI, name + ".png"), picked, note)
        else:
            animal = Image.open(os.path.join(SAFARI, name + ".png")).convert("RGBA")
            credits.drawn_in_code(group, f"the {name} (`{name}.png`, `_disc`, `_locked`)",
                                  "drawn in code by `scripts/draw-safari-pictures.py`")
        scene = savanna_disc()
        scene.alpha_composite(animal)
        save(scene, os.path.join(SAFARI, name + "_disc.png"))
        locked = disc(SAFARI_SIZE, 124, (219, 217, 224))
        locked.alpha_composite(silhouette(animal, INK, SAFARI_MARKS.get(name)))
        save(locked, os.path.join(SAFARI, name + "_locked.png"))
        if name in SAFARI_PICKS:
            for suffix in ("_disc", "_locked"):
                credits.add(group, os.path.join(SAFARI, name + suffix + ".png"), SAFARI_PICKS[name][0], note)
        print("safari:", name)


# The music game's album: three stickers a genre page, each a thing of music on a disc in its page's
# colour, cut out with a white rim.
MUSIC = os.path.join(BUNDLES, "gnombles_resources")
STICKER_SIZE = 192
STICKER_PAGES = {  # page: (its colour, as the album's table has it; its three pictures)
    "Pop": ((0.85, 0.30, 0.55), ["recreation/music/fifties_jukebox_gerald_g_01.png",
                                 "recreation/music/microphone_stand_gerald__01.png",
                                 "recreation/music/45_rpm_record_gerald_g._04.png"]),
    "Techno": ((0.10, 0.50, 0.62), ["recreation/toys/robot_ganson.png",
                                    "recreation/music/45_rpm_records_gerald_g._02.png",
                                    "recreation/music/xylophone_ganson.png"]),
    "Country": ((0.72, 0.42, 0.12), ["recreation/music/guitar_ganson.png",
                                     "recreation/music/violin_colour_ganson.png",
                                     "recreation/music/harp1_ganson.png"]),
    "Funk": ((0.50, 0.28, 0.78), ["recreation/music/trumpet_pocket_colour_ganso.png",
                                  "recreation/music/tenor_trombone_ganson.png",
                                  "recreation/music/french_horn_ganson.png"]),
    "Rock": ((0.78, 0.20, 0.20), ["recreation/music/djambf_ganson.png",
                                  "recreation/music/maracas_ganson.png",
                                  "recreation/music/cello_ganson.png"]),
}


def disc(size, radius, colour, samples=4):
    """A smooth round disc of `colour` (RGB 0-255) in the middle of a clear square."""
    big = size * samples
    out = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    c, r = big / 2, radius * samples
    ImageDraw.Draw(out).ellipse((c - r, c - r, c + r, c + r), fill=tuple(colour) + (255,))
    return out.resize((size, size), Image.LANCZOS)


def outlined(picture, width, colour=(255, 255, 255)):
    """The picture over a rim of `colour` `width` pixels wide round its shape (a cut-out's edge)."""
    alpha = picture.getchannel("A")
    for _ in range(width):
        alpha = alpha.filter(ImageFilter.MaxFilter(3))
    rim = Image.new("RGBA", picture.size, tuple(colour) + (255,))
    rim.putalpha(alpha)
    rim.alpha_composite(picture)
    return rim


def stickers(credits):
    group = "Music game: the album's stickers"
    for page, (colour, pictures) in STICKER_PAGES.items():
        rgb = tuple(round(c * 255) for c in colour)
        for slot, name in enumerate(pictures, start=1):
            picture, note = source(name)
            sticker = disc(STICKER_SIZE, 92, (255, 255, 255))
            sticker.alpha_composite(disc(STICKER_SIZE, 84, rgb))
            thing = placed(picture, (STICKER_SIZE, STICKER_SIZE), (36, 36, 156, 156))
            sticker.alpha_composite(outlined(thing, 3))
            path = os.path.join(MUSIC, "pictures", f"Sticker_{page}_{slot}.png")
            save(sticker, path)
            credits.add(group, path, name, note)
        print("stickers:", page)
    credits.drawn_in_code("Music game: the characters' faces",
                          "the characters' faces (`pictures/Face_*.png`, `pictures/Tiny_*.png`): "
                          "our own characters, each in three moods", "drawn in code by `musicgame/ui/ModuleArt.cpp`")


# The music game's printed character cards: a thing of music of the character's own on a ground of
# its colour, its name below. The card matcher tells the cards apart by their corners, so no two cards
# share a picture (nor the face, alike on every card) and each picture is rich in detail.
CARD_SIZE = (320, 240)
CARDS = {  # character: (its colour, as the instruments' table has it; its picture)
    "Tovrin": ((0.95, 0.55, 0.20), "recreation/music/fifties_jukebox_gerald_g_02.png"),
    "Parsko": ((0.85, 0.25, 0.55), "recreation/music/xylophone_ganson.png"),
    "Zandel": ((0.30, 0.65, 0.30), "recreation/music/french_horn_ganson.png"),
    "Orbisk": ((0.25, 0.50, 0.90), "recreation/music/harp2_ganson.png"),
    "Wenlo": ((0.70, 0.45, 0.25), "recreation/music/guitar_ganson.png"),
    "Elgarod": ((0.55, 0.30, 0.85), "recreation/music/45_rpm_records_gerald_g._01.png"),
    "Lumiva": ((0.95, 0.80, 0.25), "recreation/music/trumpet_pocket_colour_ganso.png"),
    "Ismira": ((0.85, 0.20, 0.20), "recreation/music/djambf_ganson.png"),
}
CARD_FONT = os.path.join(ROOT, "data", "Fonts", "Andika-Bold.ttf")


def cards(credits):
    group = "Music game: the character cards"
    w, h = CARD_SIZE
    font = ImageFont.truetype(CARD_FONT, 34)
    for name, (colour, picked) in CARDS.items():
        rgb = tuple(round(c * 255) for c in colour)
        ground = tuple(round(255 - (255 - c) * 0.45) for c in rgb)
        card = Image.new("RGBA", CARD_SIZE, ground + (255,))
        picture, note = source(picked)
        card.alpha_composite(outlined(placed(picture, CARD_SIZE, (16, 14, 304, 178)), 3))
        d = ImageDraw.Draw(card)
        d.rectangle((8, h - 52, w - 9, h - 9), fill=(250, 250, 250, 255))
        d.text((20, h - 30), name, font=font, fill=(20, 20, 20, 255), anchor="lm")
        d.rectangle((0, 0, w - 1, h - 1), outline=(10, 10, 10, 255), width=6)
        path = os.path.join(MUSIC, "cards", f"GN_{name}.png")
        save(card, path)
        credits.add(group, path, picked, note)
        print("cards:", name)


# The sample story's pictures of its characters, at the size each page shows them: the little Moon (on
# its first page and the night-sky page), her friends the stars, the old owl; and the two puzzles' picture,
# the three of them on a night over the hills; the Moon and a star to catch, and with a planet, the pairs
# to find. The other game pieces (the rock, the cards' back, the bricks, the moles) stay drawn as they are.
STORY = os.path.join(ROOT, "data", "StreamingAssets", "Stories", "LittleMoon", "android")
STORY_PICKS = [  # (our file, its size, the picture, how many frames side by side: a twinkle's steps)
    ("lm01pagespage1/moon.png", (280, 280), "geography/astronomy/moon-full.png", 1),
    ("lm01pagespage2/stars.png", (480, 160), "shapes/stars/estrella_01.png", 3),
    ("lm01pagespage4/owl.png", (216, 360), "animals/birds/gufo_civetta_architetto__01.png", 1),
    # The falling things to catch, and the pairs to find.
    ("lm01pagescatch/moon.png", (64, 64), "geography/astronomy/moon-full.png", 1),
    ("lm01pagescatch/star.png", (64, 64), "shapes/stars/estrella_01.png", 1),
    ("lm01pagespage7/moon.png", (128, 128), "geography/astronomy/moon-full.png", 1),
    ("lm01pagespage7/star.png", (128, 128), "shapes/stars/estrella_01.png", 1),
    ("lm01pagespage7/planet.png", (128, 128), "science/astronomy/saturn_dan_gerhards_01.png", 1),
]


def story(credits):
    group = "Sample story: its characters"
    for ours, size, name, count in STORY_PICKS:
        picture, note = source(name)
        w, h = size
        canvas = Image.new("RGBA", size, (0, 0, 0, 0))
        for i in range(count):
            # Side by side, each frame's picture a little larger than the one before.
            scale = 0.7 + 0.3 * i / (count - 1) if count > 1 else 1.0
            cell = w // count
            side = round(min(cell, h) * scale)
            box = (i * cell + (cell - side) // 2, (h - side) // 2, i * cell + (cell + side) // 2, (h + side) // 2)
            canvas.alpha_composite(placed(picture, size, box))
        path = os.path.join(STORY, ours)
        save(canvas, path)
        credits.add(group, path, name, note)
        print("story:", ours)
    credits.drawn_in_code(group, "the other game pieces (the rock to dodge, the cards' back, the bricks, the moles)",
                          "they keep their flat drawings")


# The play room's easels: on each easel's sheet a picture of what it is for (colouring in, painting,
# shapes that fall, a figure that comes alive), by the artist of the music pictures, cut out: the easel's
# white sheet shows round it.
EASELS = os.path.join(ROOT, "data", "PlayRoom", "Easels")
EASEL_SIZE = (440, 320)  # the sheet's shape (1.1 x 0.8)
EASEL_PICKS = {
    "MagicDraw": "plants/sun_flower_ganson.png",
    "FreeDraw": "plants/flowers/tulips_ganson.png",
    "PhysicsDraw": "recreation/sports/soccer_ball_ganson.png",
    "AnimatedDraw": "recreation/toys/stylized_teddy_bear_gera_01.png",
}


def easels(credits):
    group = "Play room: the easels' pictures"
    w, h = EASEL_SIZE
    for easel, name in EASEL_PICKS.items():
        picture, note = source(name)
        sheet = placed(picture, EASEL_SIZE, (24, 20, w - 24, h - 20))
        path = os.path.join(EASELS, easel + ".png")
        save(sheet, path)
        credits.add(group, path, name, note)
        print("easels:", easel)


STORY_MOON, STORY_STAR, STORY_OWL = (pick[2] for pick in STORY_PICKS[:3])
STORY_SCENES = ["lm01pagespage8/picture.png", "lm01pagespage9/picture.png"]


def night_scene(size):
    """The Moon, her stars and the owl on a night over two rolling hills, `size` (w, h)."""
    w, h = size
    scene = Image.new("RGBA", size)
    top, horizon = (79, 39, 149), (39, 26, 96)
    d = ImageDraw.Draw(scene)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, horizon)) + (255,))
    for base, wave, colour in ((0.70, 0.05, (30, 100, 45)), (0.78, 0.04, (40, 130, 50))):
        d.polygon([(x, h * (base - wave * math.sin(x / w * math.pi * 2 + base * 9))) for x in range(0, w + 1, 4)]
                  + [(w, h), (0, h)], fill=colour + (255,))
    moon, _ = source(STORY_MOON)
    side = round(min(w, h) * 0.3)
    scene.alpha_composite(placed(moon, size, (round(w * 0.62), round(h * 0.08), round(w * 0.62) + side,
                                              round(h * 0.08) + side)))
    star, _ = source(STORY_STAR)
    for fx, fy, fs in ((0.12, 0.10, 0.07), (0.30, 0.24, 0.05), (0.46, 0.08, 0.06), (0.90, 0.46, 0.05),
                       (0.36, 0.40, 0.04)):
        r = round(min(w, h) * fs)
        cx, cy = round(w * fx), round(h * fy)
        scene.alpha_composite(placed(star, size, (cx - r, cy - r, cx + r, cy + r)))
    owl, _ = source(STORY_OWL)
    tall = round(h * 0.34)
    scene.alpha_composite(placed(owl, size, (round(w * 0.14), round(h * 0.78) - tall, round(w * 0.14) + tall,
                                             round(h * 0.78)), "bottom"))
    return scene


def story_scenes(credits):
    group = "Sample story: its characters"
    for ours in STORY_SCENES:
        path = os.path.join(STORY, ours)
        size = Image.open(path).size
        save(night_scene(size), path, colours=0)
        for name in (STORY_MOON, STORY_STAR, STORY_OWL):
            credits.add(group, path, name, source(name)[1])
        print("story:", ours)


# The globe quiz's authored questions: a picture of what each one asks about, cut out on a clear ground
# (flags whole). The quiz names them by their shipped file address; the flag questions keep their flags
# drawn from data/Planet/Flags.json.
GLOBE = os.path.join(ROOT, "data", "StreamingAssets", "Planet", "Pictures")
GLOBE_SIZE = (360, 240)  # the question panel's picture frame
GLOBE_PICKS = {  # question id: the picture
    "eu1": "buildings/eiffel_tower_michael_ja_r.png",  # the tower of Paris
    "eu2": "people/clothing/hiking_boot_jarno_vasama_.png",  # the country shaped like a boot
    "as1": "plants/bamboo_danny_allen_r.png",  # the bamboo forests
    "as2": "geography/mount_hood_dan_gerhards_01.png",  # the highest mountain
    "na1": "signs_and_symbols/flags/united_states_daniel_mcr_01.png",  # the statue's country
    "na2": "signs_and_symbols/flags/america/national_flag_of_canada3.png",  # Canada's flag, leaf and all
    "af1": "animals/mammals/camel_head_01.png",  # the desert
    "oc1": "animals/mammals/canguro_architetto_franc_01.png",  # the animal with a pouch
    "oc2": "geography/australia_01.png",  # the Opera House's country
    "sa1": "animals/red-eye_frog_mirko_maisc_01.png",  # a rainforest frog
    "sa2": "signs_and_symbols/map_symbols/mountain_-_rpg_map_elem_03.png",  # the Andes
}


def pyramids(size, samples=4):
    """Three pyramids on the sand by a river under the sun, `size` (w, h), on a clear ground."""
    w, h = size[0] * samples, size[1] * samples
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(out)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=18 * samples, fill=(170, 214, 240, 255))
    d.ellipse((w * 0.78, h * 0.08, w * 0.92, h * 0.08 + w * 0.14), fill=(250, 204, 60, 255))
    sand = (226, 190, 120, 255)
    d.rounded_rectangle((0, h * 0.62, w - 1, h - 1), radius=18 * samples, fill=sand)
    d.rectangle((0, h * 0.62, w - 1, h * 0.8), fill=sand)
    for cx, base, half, height in ((0.30, 0.66, 0.17, 0.40), (0.55, 0.66, 0.13, 0.30), (0.72, 0.66, 0.09, 0.21)):
        apex = (w * cx, h * (base - height))
        left, right, mid = (w * (cx - half), h * base), (w * (cx + half), h * base), (w * (cx + half * 0.25), h * base)
        d.polygon([apex, left, mid], fill=(236, 200, 126, 255))
        d.polygon([apex, mid, right], fill=(196, 150, 82, 255))
    d.polygon([(0, h * 0.80), (w, h * 0.74), (w, h * 0.86), (0, h * 0.94)], fill=(64, 132, 206, 255))
    return out.resize(size, Image.LANCZOS)


def globe(credits):
    group = "Globe quiz: the questions' pictures"
    w, h = GLOBE_SIZE
    for question, name in GLOBE_PICKS.items():
        picture, note = source(name)
        path = os.path.join(GLOBE, question + ".png")
        save(placed(picture, GLOBE_SIZE, (12, 12, w - 12, h - 12)), path)
        credits.add(group, path, name, note)
        print("globe:", question)
    save(pyramids(GLOBE_SIZE), os.path.join(GLOBE, "af2.png"))
    credits.drawn_in_code(group, "the pyramids by the river (`af2.png`)", "drawn in code by `scripts/pick-pictures.py`")
    print("globe: af2")


SETS = {"safari": safari, "stickers": stickers, "cards": cards, "story": story, "story scenes": story_scenes,
        "easels": easels, "globe": globe}


def main():
    credits = Credits()
    for pick in SETS.values():
        pick(credits)
    credits.write()


if __name__ == "__main__":
    main()
