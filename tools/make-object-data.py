#!/usr/bin/env python3
"""Writes the object templates of lairs, the fire bolt, items and their drop list, the oak door, the healing spring
hook, the crate and the barrel, and the palisade wall; and those of the campaign beyond the meadows: the thicket
and cave-rock walls, the cave bat, the broodmother, the cave troll with its abilities and thrown boulder, and the
forester. Their pictures come from tools/art/make-lair-art.py, tools/art/make-object-art.py,
tools/art/make-actor-art.py and tools/art/make-campaign-art.py.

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
    "healing-draught": ("healing-draught", 1, 0.25,
                        '<effect type="heal"><amount value="45"/><show-amount/></effect>'),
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

    campaign()


def actor_template(path, comment, kind, genre, stats, animsets, tail):
    """An enemy or NPC template: stats are (element, min, max); animsets lists animation folders."""
    lines = [f'<?xml version="1.0" encoding="utf-8"?>', f"<!-- {comment} -->", f'<root type="{kind}">',
             f"  <genre>{genre}</genre>"]
    lines += [f'  <{name} min="{lo:g}" max="{hi:g}"/>' for name, lo, hi in stats]
    for folder, classes in animsets:
        lines.append("  <animset>")
        lines += [f'    <anim type="{cls}" name="{folder}/{anim}"/>' for cls, anim in classes]
        lines.append("  </animset>")
    lines += ["  " + t for t in tail]
    lines += ['  <sound type="damaged" filename="data/sounds/damaged.ogg"/>',
              '  <sound type="death" filename="data/sounds/death.ogg"/>', "</root>"]
    full = os.path.join(ROOT, path)
    with open(full, "w") as out:
        out.write("\n".join(lines) + "\n")


MONSTER_ANIMS = [("default", "idle"), ("move", "move"), ("attack", "attack"), ("death", "death")]
NPC_ANIMS = [("default", "idle"), ("move", "move"), ("death", "death")]


def ability(name, text):
    write(f"data/abilities/{name}.xml", text)


def campaign():
    for wall, comment in (("thicket", "One tile of thorny undergrowth in the woods, in two cuts."),
                          ("cave-rock", "One tile of cave rock, in two cuts.")):
        write(f"data/physicals/walls/{wall}.xml", f"""<!-- {comment} -->
<root type="wall">
\t<image filename="data/physicals/walls/{wall}1.png"/>
\t<image filename="data/physicals/walls/{wall}2.png"/>
\t<size x="1" y="1"/>
</root>
""")
    write("data/physicals/bullets/boulder.xml", """<!-- A lump of rock the cave troll hurls; its ability gives the damage. -->
<root type="bullet">
\t<scale min="1" max="1.2"/>
\t<radius min="0.2" max="0.24"/>
\t<image filename="data/physicals/bullets/boulder.png"/>
</root>
""")
    ability("bat-bite", """<root type="ability" class="melee">
\t<name>Bat Bite</name>
\t<icon>data/abilities/icons/monster-melee.png</icon>
\t<delay value="0.25"/>
\t<cooldown value="0.7"/>
\t<range value="0.9"/>
\t<width value="90"/>
\t<!-- A life-draining bite: what it takes heals the bat. -->
\t<effect type="transfer-life"><amount value="4"/></effect>
\t<ai-hint>
\t\t<player-distance>1.2</player-distance>
\t\t<player-angle>60</player-angle>
\t</ai-hint>
</root>
""")
    ability("broodmother-spit", """<root type="ability" class="bullet">
\t<name>Venom Spray</name>
\t<icon>data/abilities/icons/monster-bullet.png</icon>
\t<casttime value="0.4"/>
\t<delay value="0.3"/>
\t<cooldown value="2.5"/>
\t<speed value="6"/>
\t<range value="9"/>
\t<count value="3"/>
\t<width value="30"/>
\t<spread-type value="equal"/>
\t<bullet value="data/physicals/bullets/thorn-seed.xml"/>
\t<filter value="player,wall,door,obstacle"/>
\t<!-- She holds her aim while the venom gathers; what it hits loses mana as well as life. -->
\t<cast-time-effect type="AIState"/>
\t<effect type="list"><effect type="damage"><amount value="5"/><damage-type value="poison"/></effect><effect type="drain-mana"><amount value="6"/></effect></effect>
\t<ai-hint>
\t\t<player-distance>7</player-distance>
\t\t<player-angle>25</player-angle>
\t</ai-hint>
</root>
""")
    # The troll's club is slow and heavy: a player sees it coming (0.7 s) and can step out of the swing.
    ability("troll-club", """<root type="ability" class="melee">
\t<name>Troll Club</name>
\t<icon>data/abilities/icons/monster-melee.png</icon>
\t<delay value="0.7"/>
\t<cooldown value="1.6"/>
\t<range value="1.7"/>
\t<width value="120"/>
\t<effect type="damage"><amount value="14"/><damage-type value="physical"/></effect>
\t<ai-hint>
\t\t<player-distance>2</player-distance>
\t\t<player-angle>50</player-angle>
\t</ai-hint>
</root>
""")
    ability("troll-boulder", """<root type="ability" class="bullet">
\t<name>Hurled Boulder</name>
\t<icon>data/abilities/icons/monster-bullet.png</icon>
\t<casttime value="0.6"/>
\t<delay value="0.3"/>
\t<cooldown value="4"/>
\t<speed value="7"/>
\t<range value="11"/>
\t<count value="3"/>
\t<width value="40"/>
\t<spread-type value="equal"/>
\t<bullet value="data/physicals/bullets/boulder.xml"/>
\t<filter value="player,wall,door,obstacle"/>
\t<effect type="damage"><amount value="10"/><damage-type value="physical"/></effect>
\t<ai-hint>
\t\t<player-distance>8</player-distance>
\t\t<player-angle>25</player-angle>
\t</ai-hint>
</root>
""")
    actor_template("data/physicals/monsters/bat.xml",
                   "The cave bat: generated art of tools/art/make-actor-art.py; weak alone, it hunts in flocks.",
                   "enemy", "bat",
                   [("scale", 0.8, 1.0), ("radius", 0.3, 0.36), ("mass", 0.5, 0.7), ("xp", 6, 12),
                    ("maxhp", 16, 26), ("strength", 3, 5), ("speed", 3.8, 4.6), ("turnspeed", 400, 480),
                    ("physresist", 0, 5), ("fireresist", 0, 0)],
                   [("physicals/creatures/monsters/bat", MONSTER_ANIMS)],
                   ['<color r="1" g="1" b="1" a="1"/>', '<ai name="boid-chaser"/>',
                    '<ability name="data/abilities/bat-bite.xml" anim="attack" default="1"/>',
                    '<bestiary><name value="$BESTIARY_BAT_NAME"/><desc value="$BESTIARY_BAT_DESC"/></bestiary>'])
    actor_template("data/physicals/monsters/broodmother.xml",
                   "The broodmother of the woods: the spider's art, larger and darker; she webs the cave mouth.",
                   "enemy", "spider",
                   [("scale", 1.6, 1.7), ("radius", 0.65, 0.7), ("mass", 3, 3.5), ("xp", 140, 160),
                    ("maxhp", 260, 300), ("strength", 9, 11), ("speed", 2.4, 2.6), ("turnspeed", 300, 340),
                    ("poisonresist", 60, 70), ("fireresist", 0, 0)],
                   [("physicals/creatures/monsters/spider", MONSTER_ANIMS)],
                   ['<color r="0.75" g="0.55" b="0.6" a="1"/>', '<ai name="ranged-caster"/>',
                    '<ability name="data/abilities/spider-melee.xml" anim="attack" default="1"/>',
                    '<ability name="data/abilities/broodmother-spit.xml" anim="attack"/>',
                    '<bestiary><name value="$BESTIARY_BROODMOTHER_NAME"/>'
                    '<desc value="$BESTIARY_BROODMOTHER_DESC"/></bestiary>'])
    actor_template("data/physicals/monsters/troll.xml",
                   "Mossjaw, the cave troll who ends the first chapter: generated art of tools/art/make-actor-art.py.",
                   "enemy", "troll",
                   [("scale", 1.8, 1.8), ("radius", 0.75, 0.75), ("mass", 8, 8), ("xp", 600, 600),
                    ("maxhp", 650, 650), ("strength", 13, 13), ("speed", 2.3, 2.3), ("turnspeed", 200, 200),
                    ("physresist", 25, 25), ("fireresist", 0, 0), ("iceresist", 15, 15)],
                   [("physicals/creatures/monsters/troll", MONSTER_ANIMS),
                    ("physicals/creatures/monsters/troll-wounded", MONSTER_ANIMS)],
                   ['<color r="1" g="1" b="1" a="1"/>', '<ai name="melee-chaser"/>',
                    '<ability name="data/abilities/troll-club.xml" anim="attack" default="1"/>',
                    '<ability name="data/abilities/troll-boulder.xml" anim="attack"/>',
                    '<bestiary><name value="$BESTIARY_TROLL_NAME"/><desc value="$BESTIARY_TROLL_DESC"/></bestiary>'])
    actor_template("data/physicals/npc/forester.xml",
                   "Wenna, the forester of the woods: generated art of tools/art/make-actor-art.py.",
                   "npc", "forester",
                   [("scale", 1, 1), ("radius", 0.4, 0.4), ("mass", 1, 1), ("xp", 0, 0), ("maxhp", 120, 120),
                    ("speed", 1.5, 1.5), ("turnspeed", 180, 180), ("willpower", 20, 20)],
                   [("physicals/creatures/npc/forester", NPC_ANIMS)],
                   ['<color r="1" g="1" b="1" a="1"/>', '<dialog file="data/dialogs/forester.xml"/>'])


if __name__ == "__main__":
    main()
