#!/usr/bin/env python3
"""Writes the two small meadow maps, "data/maps/meadow-a.xml" and "data/maps/meadow-b.xml": a walled clearing
with a pond and a stone court, and a ruined field beyond it, joined by exit regions (each map has a region "entry"
where the players arrive and an exit leading to the other map's "back" region).

Run from the repository root:  python3 tools/make-maps.py
Output is deterministic.
"""

import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
THEME = "data/maps/themes/meadow"
KINDS = {"g": "grass", "d": "dirt", "s": "stone", "w": "wateredge"}


def tiletypes():
    out = []
    for code, kind in KINDS.items():
        for k in range(1, 5):
            out.append(f'\t<tiletype code="{code}{k}" image="{THEME}/{kind}{k}.png" index="-1"/>')
    return out


def build(name, width, height, paint, walls, sprites, regions, seed, monsters=(), max_monsters=None):
    rnd = random.Random(seed)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            kind = paint(x, y)
            row.append(f"{kind}{rnd.randint(1, 4)}")
        rows.append(" ".join(row))
    lines = ["<map>", "\t<version>3</version>", f"\t<width>{width}</width>", f"\t<height>{height}</height>"]
    if max_monsters is not None:
        lines.append(f"\t<max-living-monsters>{max_monsters}</max-living-monsters>")
    lines += tiletypes()
    lines.append("\t<tiles>")
    lines += ["\t\t" + r for r in rows]
    lines.append("\t</tiles>")
    lines.append('\t<objtype code="sw" file="data/physicals/walls/stone-wall.xml"/>')
    lines.append('\t<objtype code="iw" file="data/physicals/invisible-wall.xml"/>')
    lines.append('\t<objtype code="pw" file="data/physicals/walls/palisade.xml"/>')
    # An object is (code, kind, x, y, rot) with an optional sixth entry of further attributes in their order
    # (its name, a boss trigger) and an optional seventh of parameter elements (lines inside the "obj"); a kind with
    # a slash is a path under data/physicals, one ending in ".xml" a path from the root, else a monster.
    kinds = {}
    for code, kind, *_ in monsters:
        kinds.setdefault(code, kind if kind.endswith(".xml") else
                         "data/physicals/" + (kind if "/" in kind else "monsters/" + kind) + ".xml")
    for code, kind in kinds.items():
        lines.append(f'\t<objtype code="{code}" file="{kind}"/>')
    for code, x, y in walls:
        lines.append(f'\t<obj code="{code}" x="{x + 0.5:g}" y="{y + 0.5:g}"/>')
    for code, kind, x, y, rot, *more in monsters:
        attributes = more[0] if more else []
        params = more[1] if len(more) > 1 else []
        named = [f' {key}="{value}"' for key, value in attributes if key == "name"]
        others = [f' {key}="{value}"' for key, value in attributes if key != "name"]
        head = f'\t<obj code="{code}"{"".join(named)} x="{x:g}" y="{y:g}" rot="{rot:g}"{"".join(others)}'
        if params:
            lines.append(head + ">")
            lines += ["\t\t" + p for p in params]
            lines.append("\t</obj>")
        else:
            lines.append(head + "/>")
    # A region may carry a seventh entry: element lines inside it (its condition, its effect on entering).
    for rname, x, y, rot, scale, target, *inner in regions:
        lines.append(f'\t<region name="{rname}" x="{x:g}" y="{y:g}" rot="{rot:g}" scale="{scale:g}">')
        if target:
            lines.append(f"\t\t<next-map>{target[0]}</next-map>")
            lines.append(f"\t\t<next-map-region>{target[1]}</next-map-region>")
        lines += ["\t\t" + p for p in (inner[0] if inner else [])]
        lines.append("\t</region>")
    for f, x, y, z, scale in sprites:
        lines.append(f'\t<sprite file="data/maps/doodahs/{f}.png" x="{x:g}" y="{y:g}" z="{z}" scale="{scale:g}" rot="0"/>')
    lines.append("</map>")
    with open(os.path.join(ROOT, "data/maps", name), "w") as out:
        out.write("\n".join(lines) + "\n")


def border_walls(width, height, gap):
    walls = []
    for x in range(width):
        for y in (0, height - 1):
            if not (y == 0 and x in gap):
                walls.append(("sw", x, y))
    for y in range(1, height - 1):
        walls.append(("sw", 0, y))
        walls.append(("sw", width - 1, y))
    return walls


def meadow_a():
    w, h = 24, 18

    def paint(x, y):
        if 14 <= x <= 20 and 9 <= y <= 14:
            return "s"
        if y == 15 and 3 <= x <= 10:
            return "w"
        if x in (11, 12) or (y == 6 and x > 2):
            return "d"
        return "g"

    walls = border_walls(w, h, gap={11, 12})
    walls += [("sw", x, 8) for x in range(14, 21) if x != 17]
    walls += [("iw", x, 16) for x in range(3, 11)]
    sprites = [("tree1", 4.5, 3.5, "foreground", 1), ("tree2", 7, 10, "foreground", 1),
               ("tree1", 20, 3.5, "foreground", 1), ("rock1", 9.5, 4.5, "background", 1),
               ("rock2", 16, 5, "background", 1), ("ruin1", 17.5, 12, "background", 1)]
    regions = [("entry", 5.5, 12.5, 0, 1, None), ("back", 11.5, 2, 180, 2, None),
               ("exit-north", 11.5, 0.5, 0, 2, ("data/maps/meadow-b.xml", "back"))]
    # A goblin that chases, a pack of wolves behind the wall row, a spider that keeps its distance and a slime
    # that wanders: all of them notice a player at the entry within a few seconds.
    monsters = [("gb", "goblin", 19.5, 13.5, 90), ("wf", "wolf", 16.5, 4.5, 180), ("wf", "wolf", 18.5, 4, 180),
                ("wf", "wolf", 20, 5, 180), ("sp", "spider", 11.5, 5.5, 180), ("sl", "slime", 3.5, 4.5, 0),
                # The first quest: Greyfang, who hunts alone beside the pack, and the hermit waiting by the ruin.
                ("gf", "greyfang", 21.5, 5.5, 180, [("name", "wolf-greyfang")]),
                ("he", "npc/hermit", 16.5, 14.5, 90, [("name", "hermit-odo")])]
    build("meadow-a.xml", w, h, paint, walls, sprites, regions, 1, monsters)


def meadow_b():
    w, h = 20, 16

    def paint(x, y):
        if 5 <= x <= 14 and 4 <= y <= 10:
            return "d" if (x + y) % 5 else "s"
        if 15 <= x <= 18 and 11 <= y <= 14:
            return "s"
        if x in (9, 10):
            return "d"
        return "g"

    walls = []
    for x in range(w):
        for y in (0, h - 1):
            if not (y == h - 1 and x in (9, 10)):
                walls.append(("sw", x, y))
    for y in range(1, h - 1):
        walls += [("sw", 0, y), ("sw", w - 1, y)]
    # The goblins' storeroom in the south-east corner, shut by a door that opens once their chief is dead.
    walls += [("pw", x, 10) for x in range(14, 19)]
    walls += [("pw", 14, y) for y in (11, 13, 14)]
    sprites = [("ruin1", 7, 6, "background", 1), ("ruin2", 13, 9, "background", 1),
               ("tree2", 3.5, 3.5, "foreground", 1), ("tree1", 16.5, 2, "foreground", 1),
               ("rock1", 2, 14, "background", 1)]
    regions = [("entry", 10, 7.5, 0, 1, None), ("back", 10, 13.5, 0, 2, None),
               ("exit-south", 10, 15.5, 180, 2, ("data/maps/meadow-a.xml", "back"))]
    # The goblin chief guards the ruin: the boss fight starts when a player comes within five tiles.
    objects = [("gb", "goblin", 10, 3.5, 270, [("name", "goblin-chief"), ("trigger-radius", "5"),
                                                ("trigger-ai", "melee-chaser"),
                                                ("trigger-playlist", "data/music/boss-goblin-chief.xml")])]
    # Lairs fill the field up to the map's cap of living monsters; the spider nest runs dry after four.
    objects += [("wl", "lairs/wolf-lair", 16.5, 4.5, 0, [("name", "wolf-den")]),
                ("sl", "lairs/slime-lair", 3.5, 8, 0, [("name", "slime-pool")]),
                ("spl", "lairs/spider-lair", 5.5, 12.5, 90, [("name", "spider-nest")], ["<monster-count>4</monster-count>"])]
    # Crates and barrels to break, the storeroom door, draughts on the ground and a healing spring by the way back.
    objects += [("cr", "obstacles/crate", 7.5, 11.5, 0), ("cr", "obstacles/crate", 8.4, 12.1, 0),
                ("br", "obstacles/barrel", 12, 11.6, 0), ("br", "obstacles/barrel", 12.7, 12.3, 0),
                ("cr", "obstacles/crate", 17.5, 11.5, 0),
                ("dr", "doors/oak-door", 14.5, 12.5, 90, [("name", "storeroom-door")],
                 ['<cond check="once">', "\t<type>killed</type>", "\t<param>goblin-chief</param>", "</cond>",
                  '<effect-on-open type="console"><text>[ msg $MSG_STOREROOM_OPEN ]</text></effect-on-open>']),
                ("ih", "data/items/healing-draught.xml", 8.5, 8.5, 0),
                ("im", "data/items/mana-draught.xml", 11.5, 8.5, 0),
                ("is", "data/items/swiftness-draught.xml", 5.5, 5.5, 0),
                ("ig", "data/items/great-healing-draught.xml", 16.5, 12.5, 0),
                ("ia", "data/items/warding-amulet.xml", 17.5, 13.5, 0),
                ("hs", "hooks/healing-spring", 10, 12.5, 0)]
    build("meadow-b.xml", w, h, paint, walls, sprites, regions, 2, objects, max_monsters=9)


if __name__ == "__main__":
    meadow_a()
    meadow_b()
