#!/usr/bin/env python3
"""Writes the object templates of lairs, the fire bolt, items and their drop list, the oak door, the healing spring
hook, the crate and the barrel, and the palisade wall. Their pictures come from tools/art/make-lair-art.py and
tools/art/make-object-art.py.

Run from the repository root:  python3 tools/make-object-data.py
Output is deterministic.
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n'

# kind: (monster file, spawn limit, spawn rate, grouping, lair hit points)
LAIRS = {
    "goblin": ("goblin", (3, 4), (0.16, 0.22), 1, (180, 220)),
    "wolf": ("wolf", (3, 5), (0.2, 0.25), 3, (150, 190)),
    "spider": ("spider", (2, 4), (0.14, 0.2), 1, (120, 160)),
    "slime": ("slime", (3, 5), (0.18, 0.24), 2, (100, 140)),
}

# name: (picture, level, drop rate, effect)
ITEMS = {
    "healing-draught": ("healing-draught", 1, 0.18,
                        '<effect type="heal"><amount value="35"/><show-amount/></effect>'),
    "great-healing-draught": ("great-healing-draught", 6, 0.08,
                              '<effect type="heal"><amount value="90"/><show-amount/></effect>'),
    "mana-draught": ("mana-draught", 2, 0.15, '<effect type="restore-mana"><amount value="50"/></effect>'),
    "swiftness-draught": ("swiftness-draught", 3, 0.08,
                          '<effect type="timed"><time value="60"/>'
                          '<effect type="modify"><aspect value="speed"/><amount value="1.35"/></effect></effect>'),
    "might-draught": ("might-draught", 4, 0.07,
                      '<effect type="timed"><time value="60"/>'
                      '<effect type="modify"><aspect value="strength"/><amount value="1.5"/></effect></effect>'),
    "warding-amulet": ("warding-amulet", 8, 0.05,
                       '<effect type="recastable"><recast value="1"/><time value="60"/>'
                       '<effect type="heal"><amount value="2"/></effect></effect>'),
}


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write(HEADER + text)


def lair(kind, monster, limit, rate, grouping, hp):
    anims = "".join(f'\t\t<anim type="{cls}" name="physicals/lairs/{kind}/{anim}"/>\n'
                    for cls, anim in (("default", "idle"), ("attack", "attack"), ("death", "death")))
    write(f"data/physicals/lairs/{kind}-lair.xml", f"""<!-- The {kind} lair: its monsters come out one group at a time in front of it. -->
<root type="lair">
\t<genre>{kind}-lair</genre>
\t<scale min="1" max="1.15"/>
\t<radius min="0.6" max="0.7"/>
\t<mass min="1000" max="1000"/>
\t<xp min="40" max="60"/>
\t<maxhp min="{hp[0]}" max="{hp[1]}"/>
\t<physresist min="20" max="30"/>
\t<spawnLimit min="{limit[0]}" max="{limit[1]}"/>
\t<spawnRate min="{rate[0]:g}" max="{rate[1]:g}"/>
\t<spawnPosition x="0" y="1.3"/>
\t<grouping-hint>{grouping}</grouping-hint>
\t<spawnSound filename="data/sounds/spawn.ogg"/>
\t<monster filename="data/physicals/monsters/{monster}.xml"/>
\t<animset>
{anims}\t</animset>
\t<sound type="damaged" filename="data/sounds/damaged.ogg"/>
\t<sound type="death" filename="data/sounds/death.ogg"/>
</root>
""")


def item(name, picture, level, rate, effect):
    key = "$ITEM_" + name.upper().replace("-", "_")
    write(f"data/items/{name}.xml", f"""<root type="item">
\t<name name="{key}"/>
\t<level value="{level}"/>
\t<droprate value="{rate:g}"/>
\t<image filename="data/items/{picture}.png"/>
\t{effect}
</root>
""")


def main():
    for kind, (monster, limit, rate, grouping, hp) in LAIRS.items():
        lair(kind, monster, limit, rate, grouping, hp)
    for name, (picture, level, rate, effect) in ITEMS.items():
        item(name, picture, level, rate, effect)
    write("data/items/drops.xml", "<!-- What killed monsters may leave behind; the start-up script loads it. -->\n"
          '<root type="droplist">\n' +
          "".join(f'\t<item filename="data/items/{name}.xml"/>\n' for name in ITEMS) + "</root>\n")
    write("data/physicals/bullets/fire-bolt.xml", """<!-- A bolt of fire; the emitter that fires it gives its flight and damage. -->
<root type="bullet">
\t<scale min="0.5" max="0.6"/>
\t<radius min="0.15" max="0.18"/>
\t<damage min="8" max="12"/>
\t<image filename="data/physicals/bullets/fire-bolt.png"/>
</root>
""")
    write("data/physicals/doors/oak-door.xml", """<!-- An oak door in a stone frame; a map gives each door its condition and its effect on opening. -->
<root type="door">
\t<anim type="closed" name="physicals/doors/oak-door/closed"/>
\t<anim type="open" name="physicals/doors/oak-door/open"/>
\t<anim type="opening" name="physicals/doors/oak-door/opening"/>
\t<anim type="closing" name="physicals/doors/oak-door/closing"/>
</root>
""")
    write("data/physicals/hooks/healing-spring.xml", """<!-- A healing spring: every second it heals the players within two tiles. -->
<root type="hook">
\t<effect type="recastable"><recast value="1"/>
\t\t<effect type="area"><area value="2"/><filter value="player"/>
\t\t\t<effect type="heal"><amount value="3"/></effect>
\t\t</effect>
\t</effect>
</root>
""")
    for kind, hp, radius in (("crate", (30, 45), (0.38, 0.45)), ("barrel", (20, 35), (0.3, 0.36))):
        write(f"data/physicals/obstacles/{kind}.xml", f"""<!-- A {kind} that blocks the way and breaks apart. -->
<root type="obstacle">
\t<genre>{kind}</genre>
\t<scale min="0.8" max="0.95"/>
\t<radius min="{radius[0]:g}" max="{radius[1]:g}"/>
\t<maxhp min="{hp[0]}" max="{hp[1]}"/>
\t<def-anim>physicals/obstacles/{kind}/idle</def-anim>
\t<die-anim>physicals/obstacles/{kind}/death</die-anim>
</root>
""")
    write("data/physicals/walls/palisade.xml", """<!-- One tile of timber palisade, in two cuts. -->
<root type="wall">
\t<image filename="data/physicals/walls/palisade1.png"/>
\t<image filename="data/physicals/walls/palisade2.png"/>
\t<size x="1" y="1"/>
</root>
""")


if __name__ == "__main__":
    main()
