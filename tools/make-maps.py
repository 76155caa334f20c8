#!/usr/bin/env python3
"""Writes the maps of the first chapter, joined by exit regions: "data/maps/meadow-a.xml" (a walled clearing with a
pond and a stone court, where a new game starts at "entry"), "data/maps/meadow-b.xml" (a ruined field held by the
goblin chief, whose death opens the gate north), "data/maps/forest-path.xml" (a trail through the thickets, where
the forester Wenna waits and the broodmother webs the cave mouth) and "data/maps/caves.xml" (the tunnels under the
hill, ending in the cave troll's hall). Each map names the playlist it plays, has a region "entry" where the players
arrive from the map before it, and arrival regions by each exit leading back.

Run from the repository root:  python3 tools/make-maps.py
Output is deterministic.
"""

import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
THEME = "data/maps/themes/meadow"
KINDS = {"g": "grass", "d": "dirt", "s": "stone", "w": "wateredge"}
FOREST = ("data/maps/themes/forest", {"m": "moss", "p": "path", "l": "leaves"})
CAVE = ("data/maps/themes/cave", {"f": "floor", "v": "gravel", "u": "mud", "c": "crystal"})
# The wall kinds of the campaign maps beyond the meadows, after the three every map declares.
CAMPAIGN_WALLS = [("tk", "data/physicals/walls/thicket.xml"), ("rk", "data/physicals/walls/cave-rock.xml")]
MUSIC = "data/music/"


def tiletypes(theme=(THEME, KINDS)):
    out = []
    folder, kinds = theme
    for code, kind in kinds.items():
        for k in range(1, 5):
            out.append(f'\t<tiletype code="{code}{k}" image="{folder}/{kind}{k}.png" index="-1"/>')
    return out


def talk_region(name, npc, flag, x, y):
    """A region round a non-player character that opens its talk when a player walks up to it, as the tutorial's
    mentor does. A region fires on every step a player stands in it, so the talk opens once and sets a flag: the
    quest clears the flag when the character has news (a kill, a reward given), and the next visit talks again."""
    return (name, x, y, 0, 3, None,
            ["<cond check=\"isnt\">", "\t<type>flag</type>", f"\t<param>{flag}</param>", "</cond>",
             f"<effect-on-enter type=\"console\"><text>define-quest-flag {flag}\nstart-dialog {npc}</text></effect-on-enter>"])


def build(name, width, height, paint, walls, sprites, regions, seed, monsters=(), max_monsters=None, playlist=None,
          theme=(THEME, KINDS), extra_walls=()):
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
    if playlist:
        lines.append(f"\t<playlist>{MUSIC}{playlist}.xml</playlist>")
    lines += tiletypes(theme)
    lines.append("\t<tiles>")
    lines += ["\t\t" + r for r in rows]
    lines.append("\t</tiles>")
    lines.append('\t<objtype code="sw" file="data/physicals/walls/stone-wall.xml"/>')
    lines.append('\t<objtype code="iw" file="data/physicals/invisible-wall.xml"/>')
    lines.append('\t<objtype code="pw" file="data/physicals/walls/palisade.xml"/>')
    lines += [f'\t<objtype code="{code}" file="{path}"/>' for code, path in extra_walls]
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


def border_walls(width, height, gap, code="sw", south_gap=()):
    walls = []
    for x in range(width):
        for y in (0, height - 1):
            if not (y == 0 and x in gap) and not (y == height - 1 and x in south_gap):
                walls.append((code, x, y))
    for y in range(1, height - 1):
        walls.append((code, 0, y))
        walls.append((code, width - 1, y))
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
               ("exit-north", 11.5, 0.5, 0, 2, ("data/maps/meadow-b.xml", "back")),
               talk_region("hermit-talk", "hermit-odo", "hermit-heard", 16.5, 14.5)]
    # A goblin that chases, two wolves and Greyfang behind the wall row, a spider that keeps its distance and a
    # slime that wanders. The goblin, the spider and the wolves sleep until a player comes within a few steps of
    # them, and none of them sleeps within sight of the entry (where a newcomer, also one coming through the
    # tutorial's gate, looks round first) or of the hermit's stone court, so that his talk is heard in peace. The
    # first quest's road north from the hermit, through the gap in the wall row, meets one foe at a time: a wolf
    # rests beyond the gap, its packmate further west, Greyfang alone in the north-east corner, and the way has its
    # draughts: one on the grass between the entry and the court, one in the court beside the gap and one between
    # the first wolf and Greyfang's corner.
    monsters = [("gb", "goblin", 6.5, 2.5, 90), ("wf", "wolf", 19, 4.5, 180), ("wf", "wolf", 13, 2, 180),
                ("sp", "spider", 11.5, 5.5, 180), ("sl", "slime", 3.5, 4.5, 0),
                # The first quest: Greyfang, who hunts alone beside the pack, and the hermit waiting by the ruin.
                ("gf", "greyfang", 22, 1.5, 180, [("name", "wolf-greyfang")]),
                ("he", "npc/hermit", 16.5, 14.5, 90, [("name", "hermit-odo")]),
                ("hd", "data/items/healing-draught.xml", 9.5, 10.5, 0),
                ("hd", "data/items/healing-draught.xml", 15, 9.8, 0),
                ("hd", "data/items/healing-draught.xml", 21, 6, 0)]
    build("meadow-a.xml", w, h, paint, walls, sprites, regions, 1, monsters, playlist="meadows")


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
            if not (y == h - 1 and x in (9, 10)) and not (y == 0 and x == 10):
                walls.append(("sw", x, y))
    # The gate north to the woods: one tile wide, a door between two palisade posts, shut while the chief lives.
    walls += [("pw", 9, 1), ("pw", 11, 1)]
    for y in range(1, h - 1):
        walls += [("sw", 0, y), ("sw", w - 1, y)]
    # The goblins' storeroom in the south-east corner, shut by a door that opens once their chief is dead.
    walls += [("pw", x, 10) for x in range(14, 19)]
    walls += [("pw", 14, y) for y in (11, 13, 14)]
    sprites = [("ruin1", 7, 6, "background", 1), ("ruin2", 13, 9, "background", 1),
               ("tree2", 3.5, 3.5, "foreground", 1), ("tree1", 16.5, 2, "foreground", 1),
               ("rock1", 2, 14, "background", 1)]
    regions = [("entry", 10, 7.5, 0, 1, None), ("back", 10, 13.5, 0, 2, None),
               ("exit-south", 10, 15.5, 180, 2, ("data/maps/meadow-a.xml", "back")),
               ("from-forest", 10.5, 2.6, 180, 1, None),
               ("exit-north", 10.5, 0.5, 0, 1, ("data/maps/forest-path.xml", "entry"))]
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
                  '<effect-on-open type="console"><text>msg $MSG_STOREROOM_OPEN</text></effect-on-open>']),
                ("ih", "data/items/healing-draught.xml", 8.5, 8.5, 0),
                ("im", "data/items/mana-draught.xml", 11.5, 8.5, 0),
                ("is", "data/items/swiftness-draught.xml", 5.5, 5.5, 0),
                ("ig", "data/items/great-healing-draught.xml", 16.5, 12.5, 0),
                ("ia", "data/items/warding-amulet.xml", 17.5, 13.5, 0),
                ("hs", "hooks/healing-spring", 10, 12.5, 0),
                ("dr", "doors/oak-door", 10.5, 1.5, 0, [("name", "north-gate")],
                 ['<cond check="once">', "\t<type>killed</type>", "\t<param>goblin-chief</param>", "</cond>",
                  '<effect-on-open type="console"><text>msg $MSG_NORTH_GATE_OPEN</text></effect-on-open>'])]
    build("meadow-b.xml", w, h, paint, walls, sprites, regions, 2, objects, max_monsters=9, playlist="meadows")



def rect(code, x0, y0, x1, y1):
    """Wall pieces filling the tiles x0..x1, y0..y1."""
    return [(code, x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)]


def gated_door(name, x, y, rot, killed, message):
    """An oak door that opens once the named monster has died, showing the message."""
    return ("dr", "doors/oak-door", x, y, rot, [("name", name)],
            ['<cond check="once">', "\t<type>killed</type>", f"\t<param>{killed}</param>", "</cond>",
             f'<effect-on-open type="console"><text>msg ${message}</text></effect-on-open>'])


def forest_path():
    """The trail from the goblins' field to the cave mouth: it enters in the south, bends east past the forester's
    camp and the spider hollow, and climbs north to the cave door that the broodmother's web holds shut."""
    w, h = 28, 22

    def on_trail(x, y):
        return ((13 <= x <= 14 and 11 <= y <= 21) or (13 <= x <= 23 and 11 <= y <= 12) or
                (22 <= x <= 23 and 1 <= y <= 12))

    def paint(x, y):
        if on_trail(x, y):
            return "p"
        # Leaf litter round the den and the hollow, and here and there a fallen drift of it.
        if (x - 6) ** 2 + (y - 6) ** 2 < 12 or (x - 20) ** 2 + (y - 17) ** 2 < 10 or (x * 7 + y * 13) % 17 == 0:
            return "l"
        return "m"

    walls = border_walls(w, h, gap={22}, code="tk", south_gap={13, 14})
    # Thickets that make the trail: a hedge west of the climb, clumps in the wood and a wall round the cave door.
    walls += rect("tk", 17, 3, 18, 8) + rect("tk", 9, 8, 10, 10) + rect("tk", 3, 12, 5, 13)
    walls += rect("tk", 16, 15, 17, 16) + rect("tk", 25, 5, 26, 7)
    walls += [("tk", 21, 1), ("tk", 23, 1)]
    sprites = [("pine1", 3, 3, "foreground", 1), ("pine2", 8, 16, "foreground", 1), ("pine1", 25.5, 14, "foreground", 1),
               ("pine2", 12, 3.5, "foreground", 1), ("pine1", 19.5, 20, "foreground", 1),
               ("stump1", 11.5, 18.5, "background", 1), ("toadstools1", 4.5, 9.5, "background", 1),
               ("toadstools1", 24.5, 10, "background", 1), ("stump1", 20, 9.5, "background", 1),
               ("rock1", 15.5, 6.5, "background", 1)]
    regions = [("entry", 13.9, 19, 0, 1, None), ("from-caves", 22.5, 3, 180, 1, None),
               ("exit-south", 14, 21.5, 180, 2, ("data/maps/meadow-b.xml", "from-forest")),
               ("exit-caves", 22.5, 0.5, 0, 1, ("data/maps/caves.xml", "entry")),
               talk_region("forester-talk", "forester-wenna", "forester-heard", 11, 16.5)]
    objects = [
        # Wenna's camp by the trail, and the broodmother on the climb to the cave.
        ("fo", "npc/forester", 11, 16.5, 90, [("name", "forester-wenna")]),
        ("bm", "broodmother", 22.5, 6, 180, [("name", "brood-mother")]),
        # The wood's own: a wolf den in the west, a spider hollow in the east, a few hunters on the move.
        ("wl", "lairs/wolf-lair", 6, 5.5, 0, [("name", "wolf-den-woods")], ["<monster-count>5</monster-count>"]),
        ("spl", "lairs/spider-lair", 20.5, 17, 270, [("name", "spider-hollow")], ["<monster-count>4</monster-count>"]),
        ("wf", "wolf", 7.5, 11.5, 90), ("wf", "wolf", 8, 13, 90),
        ("sp", "spider", 15.5, 9, 180), ("sp", "spider", 19.5, 12.5, 270), ("sl", "slime", 4, 17, 0),
        ("gb", "goblin", 24.5, 16.5, 270),
        # Draughts along the way, a spring at the bend, and supplies left by the goblins.
        ("ih", "data/items/healing-draught.xml", 14, 15.5, 0),
        ("im", "data/items/mana-draught.xml", 6.5, 2.5, 0),
        ("ig", "data/items/might-draught.xml", 25.5, 9.5, 0),
        ("is", "data/items/swiftness-draught.xml", 2.5, 19, 0),
        ("ih", "data/items/healing-draught.xml", 21, 8.5, 0),
        ("hs", "hooks/healing-spring", 15.5, 12, 0),
        ("cr", "obstacles/crate", 25, 18.5, 0), ("br", "obstacles/barrel", 25.8, 19.3, 0),
        ("cr", "obstacles/crate", 2.5, 14.5, 0),
        gated_door("cave-door", 22.5, 1.5, 0, "brood-mother", "MSG_CAVE_DOOR_OPEN"),
    ]
    build("forest-path.xml", w, h, paint, walls, sprites, regions, 3, objects, max_monsters=10, playlist="forest",
          theme=FOREST, extra_walls=CAMPAIGN_WALLS)


def caves():
    """The tunnels under the hill: a gallery of lairs behind the entrance, a rock wall with one opening, and the
    troll's hall beyond it with the goblins' hoard shut behind a door until the troll is dead."""
    w, h = 26, 24

    def paint(x, y):
        if 2 <= y <= 8 and 4 <= x <= 21:
            return "c" if (x * 7 + y * 3) % 13 == 0 else "v"
        if (x - 20) ** 2 + (y - 17) ** 2 < 9:
            return "u"
        if 12 <= x <= 13:
            return "v"
        return "f"

    walls = border_walls(w, h, gap=set(), code="rk", south_gap={12, 13})
    # The hall's south wall with its one opening, the hoard in the hall's north-west corner, and rock spurs that
    # split the gallery into the goblins' side and the slimes' side.
    walls += [("rk", x, 10) for x in range(1, w - 1) if x not in (12, 13)]
    walls += [("rk", x, 4) for x in range(1, 4)] + [("rk", 4, y) for y in (1, 2, 4)]
    walls += rect("rk", 8, 13, 9, 18) + rect("rk", 16, 12, 17, 15) + rect("rk", 1, 20, 3, 22)
    sprites = [("stalagmite1", 6.5, 6.5, "background", 1), ("stalagmite2", 19.5, 3, "background", 1),
               ("crystals1", 22.5, 7.5, "background", 1), ("crystals1", 3, 12.5, "background", 1),
               ("bones1", 15, 6.5, "background", 1), ("bones1", 10.5, 3, "background", 1),
               ("stalagmite2", 21.5, 20.5, "background", 1), ("crystals1", 11, 20, "background", 1),
               ("stalagmite1", 4.5, 16, "background", 1)]
    regions = [("entry", 12.9, 21, 0, 1, None),
               ("exit-south", 13, 23.5, 180, 2, ("data/maps/forest-path.xml", "from-caves"))]
    objects = [
        # The chapter's end: the troll in his hall. The fight starts as a player comes within six tiles.
        ("tr", "troll", 13, 4.5, 270, [("name", "troll-mossjaw"), ("trigger-radius", "6"),
                                         ("trigger-ai", "melee-chaser"),
                                         ("trigger-playlist", MUSIC + "boss.xml")]),
        # Lairs of the gallery, capped by the map, and a flock of bats in the east.
        ("gl", "lairs/goblin-lair", 4.5, 14, 90, [("name", "goblin-camp")], ["<monster-count>4</monster-count>"]),
        ("sll", "lairs/slime-lair", 20.5, 18, 270, [("name", "ooze-pit")], ["<monster-count>4</monster-count>"]),
        ("bt", "bat", 19.5, 12, 180), ("bt", "bat", 20.5, 12.5, 180), ("bt", "bat", 21, 11.5, 180),
        ("gb", "goblin", 6, 18.5, 0), ("sp", "spider", 14.5, 16, 180),
        # Supplies before the hall, a spring to rest by, and the hoard behind its door.
        ("im", "data/items/mana-draught.xml", 11.5, 11.5, 0),
        ("im", "data/items/mana-draught.xml", 14.5, 11.5, 0),
        ("ih", "data/items/healing-draught.xml", 22.5, 15, 0),
        ("ih", "data/items/healing-draught.xml", 6.5, 11.5, 0),
        ("hs", "hooks/healing-spring", 12.9, 18, 0),
        ("br", "obstacles/barrel", 10.5, 14, 0), ("cr", "obstacles/crate", 15, 19.5, 0),
        ("cr", "obstacles/crate", 23.5, 21.5, 0),
        gated_door("hoard-door", 4.5, 3.5, 90, "troll-mossjaw", "MSG_HOARD_OPEN"),
        ("ia", "data/items/warding-amulet.xml", 2, 2, 0),
        ("ig", "data/items/great-healing-draught.xml", 3, 2.5, 0),
    ]
    build("caves.xml", w, h, paint, walls, sprites, regions, 4, objects, max_monsters=10, playlist="caves",
          theme=CAVE, extra_walls=CAMPAIGN_WALLS)


if __name__ == "__main__":
    meadow_a()
    meadow_b()
    forest_path()
    caves()
