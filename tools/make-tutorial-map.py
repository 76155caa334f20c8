#!/usr/bin/env python3
"""Writes the tutorial: the map "data/maps/tutorial.xml", its goals "data/plot/tutorial.xml", its teacher
"data/physicals/npc/tutorial-mentor.xml" with the dialog "data/dialogs/tutorial-mentor.xml", and its crate
"data/physicals/obstacles/training-crate.xml".

The map is a walled lane of meadow rooms climbing north, one goal a room, each room shut by an oak door (three side by
side beyond a crate) that opens once the goal before it is done (a door's condition on a quest flag):
  1. moving: walk onto the stone circle, a ring of standing stones (a region defines "tutorial-moved");
  2. casting: break the straw-bound crate with an ability key sequence (the goals' quest defines "tutorial-cast");
     a training crate breaks to the one fire arrow the line asks for, where a crate of the meadows takes three;
  3. the ability bar: open the abilities window with the "Abilities" key (the game defines
     "abilities-window-opened", which opens the inner door), then break the next crate with a slot key or a
     sequence ("tutorial-bar");
  4. talking: walk up to the mentor, who speaks at once ("tutorial-talked"); Space moves the talk on;
  5. picking up: take the satchel's draught ("tutorial-done"), which opens the gate to "meadow-a.xml" at "entry".
Every goal is announced by an on-screen message that names the keys it speaks of as they are bound when it shows
("msg" fills a text's %1, %2... with the keys of the PLAYER0_BIND_ words after it; the Walk- words name the keys the
player's own scheme walks with); the goals' quest writes each goal done into the notepad. A line lives four seconds,
so each is short and holds one goal, and a region over the lane of each room says its goal again while the goal
stands (a line still up is not repeated; gone, it comes back). A goal done takes its lines down at once
("remove-msg"): the lines on screen are always those of the goal that stands, even when a window held them still.
The goal lines stack at the top of the view, left of its middle to a little right of it, and the view shows sixteen
tiles across at every window size; so the lane runs up the east side of the rooms, where the view, held by the map's
east wall, puts the doors, the gate, the crates and the mentor to the right of the lines at 800x600 and 1280x1024
alike, wherever the player stands when a line comes. Only the last room's satchel lies west of the lane, in the
middle column, out of view from where the line that speaks of it comes.

Uses the meadow tiles and decorations and the map writer of tools/make-maps.py.
Run from the repository root:  python3 tools/make-tutorial-map.py
Output is deterministic.
"""

import importlib.util
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

_spec = importlib.util.spec_from_file_location("make_maps", os.path.join(ROOT, "tools", "make-maps.py"))
make_maps = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_maps)

WIDTH, HEIGHT = 17, 34
# The door column: doors stand at x = LANE + 0.5, four tiles and a half east of the view's middle once the view meets
# the east wall (it shows eight tiles either side of it), clear of the goal lines, which reach three tiles east of it.
LANE = 13

# The goal lines, as the console's "msg" and "remove-msg" take them.
WALK_KEYS = "PLAYER0_BIND_Walk-Up PLAYER0_BIND_Walk-Left PLAYER0_BIND_Walk-Down PLAYER0_BIND_Walk-Right"
MOVE = "$TUT_GOAL_MOVE " + WALK_KEYS
CAST = "$TUT_GOAL_CAST PLAYER0_BIND_Abi-0 PLAYER0_BIND_Abi-1"
ABILITIES = "$TUT_GOAL_ABILITIES PLAYER0_BIND_Abilities"
DRAG = "$TUT_GOAL_DRAG"
BAR = "$TUT_GOAL_BAR PLAYER0_BIND_Slot-0"
TALK = "$TUT_GOAL_TALK " + WALK_KEYS
PICK_UP = "$TUT_GOAL_PICK_UP " + WALK_KEYS


# Defined while the bar's goal stands: from the abilities window opened to the bar's crate broken. The window lies
# over the whole view while the game goes on under it, so a line shown as it opens may be gone when it closes.
BAR_STANDS = "tutorial-bar-stands"


def goal_done(old_lines, new_lines):
    """The console lines that take a done goal's lines down and show the next goal's."""
    return [f"remove-msg {line}" for line in old_lines] + [f"msg {line}" for line in new_lines]


# The wall rows that part the rooms, south to north: (row, door name, flag that opens it, console lines on opening).
GATES = [
    (26, "tutorial-door-move", "tutorial-moved", []),
    (21, "tutorial-door-cast", "tutorial-cast", []),
    # Opened with the abilities window: the bar's goal stands from then until its crate breaks.
    (17, "tutorial-door-abilities", "abilities-window-opened",
     [f"define-quest-flag {BAR_STANDS}"] + goal_done([ABILITIES, DRAG], [BAR])),
    (13, "tutorial-door-bar", "tutorial-bar", []),
    (7, "tutorial-door-talk", "tutorial-talked", []),
    (1, "tutorial-gate", "tutorial-done", []),
]
# The doors just beyond a crate are three doors wide: whoever walks into the crate, as a newcomer does while typing at
# it, is slid round it to the wall beside its door, and a one-door gap there leaves him pressing on the wall once the
# crate is gone and the door open. Three doors take him in wherever the crate put him.
WIDE_GATES = {"tutorial-door-cast", "tutorial-door-bar"}
ENTRY = (LANE + 0.5, 31.5)
STONE_CIRCLE = (LANE + 0.5, 28.5)
# Beside the lane, facing it: whoever walks up the lane is spoken to.
MENTOR = (LANE + 1.5, 10)
SATCHEL = (8.5, 4.5)
# The gate's column: the lane's, right of the goal lines, which would cover its opening as it opens.
GATE_COLUMN = LANE


def flag_condition(flag, check="once"):
    return [f'<cond check="{check}">', "\t<type>flag</type>", f"\t<param>{flag}</param>", "</cond>"]


def console_effect(tag, lines):
    return [f'<{tag} type="console"><text>' + "\n".join(lines) + f"</text></{tag}>"]


def paint(x, y):
    # Grass under the stone circle, whose picture lies on it.
    if (x - STONE_CIRCLE[0] + 0.5) ** 2 + (y - STONE_CIRCLE[1] + 0.5) ** 2 <= 2:
        return "g"
    if y in [row for row, *_ in GATES] or y == 0:
        return "s"
    if x == LANE:
        return "d"
    if abs(x - MENTOR[0] + 0.5) <= 1 and abs(y - MENTOR[1] + 0.5) <= 1:
        return "s"
    return "g"


def walls():
    out = []
    for x in range(WIDTH):
        out.append(("sw", x, HEIGHT - 1))
        if x != GATE_COLUMN:
            out.append(("sw", x, 0))
    for y in range(1, HEIGHT - 1):
        out += [("sw", 0, y), ("sw", WIDTH - 1, y)]
    for row, *_ in GATES:
        out += [("sw", x, row) for x in range(1, WIDTH - 1) if x not in door_columns(row)]
    return out


def door_column(row):
    return GATE_COLUMN if row == GATES[-1][0] else LANE


# The columns of a row's doors, its named door's first.
def door_columns(row):
    name = next(gate[1] for gate in GATES if gate[0] == row)
    column = door_column(row)
    return [column, column - 1, column + 1] if name in WIDE_GATES else [column]


def objects():
    out = []
    for row, name, flag, on_open in GATES:
        params = flag_condition(flag)
        if on_open:
            params += console_effect("effect-on-open", on_open)
        columns = door_columns(row)
        out.append(("dr", "doors/oak-door", columns[0] + 0.5, row + 0.5, 0, [("name", name)], params))
        for column, side in zip(columns[1:], ["west", "east"]):
            out.append(("dr", "doors/oak-door", column + 0.5, row + 0.5, 0, [("name", f"{name}-{side}")],
                        flag_condition(flag)))
    # The two crates to break, each in the middle of its room, straight ahead of a player walking north.
    out += [("cr", TRAINING_CRATE, LANE + 0.5, 22.5, 0, [("name", "tutorial-dummy-cast")]),
            ("cr", TRAINING_CRATE, LANE + 0.5, 14.5, 0, [("name", "tutorial-dummy-bar")]),
            ("mt", "data/physicals/npc/tutorial-mentor.xml", MENTOR[0], MENTOR[1], 90,
             [("name", "tutorial-mentor")]),
            ("it", "data/items/healing-draught.xml", SATCHEL[0], SATCHEL[1], 0, [("name", "tutorial-satchel")])]
    return out


def regions():
    return [
        ("entry", ENTRY[0], ENTRY[1], 0, 1, None),
        # The stone circle: the first goal, good once.
        ("tutorial-stone-circle", STONE_CIRCLE[0], STONE_CIRCLE[1], 0, 1, None,
         flag_condition("tutorial-moved", "isnt") +
         console_effect("effect-on-enter", ["define-quest-flag tutorial-moved"] + goal_done([MOVE], [CAST]))),
        # Beside the mentor: whoever comes near is spoken to, until the lesson is heard (a region performs its
        # effect at every step a player touches it).
        ("tutorial-mentor-near", LANE + 0.5, MENTOR[1], 0, 2, None,
         flag_condition("tutorial-talked", "isnt") +
         console_effect("effect-on-enter", ["start-dialog tutorial-mentor"])),
    ] + goal_regions() + [
        # Beyond the gate: the campaign's first meadow, once every goal is done.
        ("tutorial-exit", GATE_COLUMN + 0.5, 0.5, 0, 1, ("data/maps/meadow-a.xml", "entry"),
         flag_condition("tutorial-done", "is")),
    ]


# Each goal said again while it stands, over the lane of the room where it is done (y and side of a square centred on
# the lane, inside the room's rows): its flag, and the lines that say it.
GOAL_HINTS = [
    ("tutorial-hint-move", 30, 4.6, "isnt", "tutorial-moved", [f"msg {MOVE}"]),
    ("tutorial-hint-cast", 24, 3.6, "isnt", "tutorial-cast", [f"msg {CAST}"]),
    # Both lines before the window opens: the dragging line is read before the window, which lies over the lines.
    ("tutorial-hint-abilities", 19.5, 2.8, "isnt", "abilities-window-opened", [f"msg {ABILITIES}", f"msg {DRAG}"]),
    ("tutorial-hint-bar", 15.5, 2.8, "isnt", "tutorial-bar", [f"msg {BAR}"]),
    # The window's room once the window has been opened: the bar's line is up when the window closes.
    ("tutorial-hint-bar-after-window", 19.5, 2.8, "is", BAR_STANDS, [f"msg {BAR}"]),
    # The lower part of the mentor's room, short of where she speaks: the key that moves her talk on, which stays up
    # while she talks (the crate's breaking said where she is).
    ("tutorial-hint-talk", 12, 1.8, "isnt", "tutorial-talked", ["msg $TUT_TALK_SPACE"]),
    ("tutorial-hint-pick-up", 4.5, 4.6, "isnt", "tutorial-done", [f"msg {PICK_UP}"]),
    ("tutorial-hint-gate", 4.5, 4.6, "is", "tutorial-done", ["msg $TUT_DONE"]),
]


def goal_regions():
    return [(name, LANE + 0.5, y, 0, side, None, flag_condition(flag, check) + console_effect("effect-on-enter", lines))
            for name, y, side, check, flag, lines in GOAL_HINTS]


def sprites():
    # The satchel beside the draught, its open mouth towards it: it shows from afar where the draught lies.
    return [("stone-circle", STONE_CIRCLE[0], STONE_CIRCLE[1], "background", 1),
            ("satchel", SATCHEL[0] - 0.75, SATCHEL[1] - 0.1, "background", 1.3),
            ("rock1", 3, 30, "background", 0.8), ("rock2", 6.5, 23.5, "background", 0.8),
            ("tree1", 4, 10, "foreground", 0.9), ("ruin2", 3.5, 15.5, "background", 0.7),
            ("tree2", 3.5, 4, "foreground", 0.9), ("rock1", 13.5, 3.5, "background", 0.7),
            ("tree1", 6, 28.5, "foreground", 0.8), ("ruin1", 8, 18.5, "background", 0.6),
            ("tree2", 2.5, 23, "foreground", 0.8)]


QUEST = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The tutorial's goals, in order; written by tools/make-tutorial-map.py. Moving on the stone circle is the map's
     own region; the nodes here follow the crates, the mentor and the satchel of data/maps/tutorial.xml, and each
     defines the flag that opens the next door. -->
<root type="quest">
	<startNode>0</startNode>
{nodes}
</root>
"""

# (requirement, its parameter, flag defined, lines of the goal done, lines of the next goal, further console lines,
# note)
GOALS = [
    ("PhysicalDeathById", "tutorial-dummy-cast", "tutorial-cast", [CAST], [ABILITIES, DRAG], [], "$NOTE_TUT_CAST"),
    ("PhysicalDeathById", "tutorial-dummy-bar", "tutorial-bar", [BAR], [TALK], [f"undef-quest-flag {BAR_STANDS}"],
     "$NOTE_TUT_BAR"),
    # The ring a dropped item gets, round the draught as its lesson begins: a quarter of a tile, it is small to
    # find on the grass.
    ("StatementDisplay", "tutorial-mentor-lesson", "tutorial-talked", [TALK], [PICK_UP],
     ["show-graphical-effect item-circle tutorial-satchel"], "$NOTE_TUT_TALK"),
    ("PhysicalDeathById", "tutorial-satchel", "tutorial-done", [PICK_UP], ["$TUT_DONE"], [], "$NOTE_TUT_DONE"),
]


def quest():
    nodes = []
    for i, (kind, param, flag, done, then, further, note) in enumerate(GOALS):
        child = f"\n\t\t<child>{i + 1}</child>" if i + 1 < len(GOALS) else ""
        actions = "".join(f"\n\t\t<action>{line}</action>" for line in goal_done(done, then) + further)
        nodes.append(f"""\t<node>
		<id>{i}</id>
		<req><type>{kind}</type><param>{param}</param></req>
		<action>define-quest-flag {flag}</action>{actions}
		<note><page>$NOTE_PAGE_TUTORIAL</page><content>{note}</content></note>{child}
	</node>""")
    return QUEST.format(nodes="\n".join(nodes))


DIALOG = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The tutorial's mentor; written by tools/make-tutorial-map.py. Her first line is the talking goal. -->
<root type="dialog">
	<startNode>0</startNode>
	<node>
		<id>0</id><type>npc</type><uniqueId>tutorial-mentor-lesson</uniqueId>
		<string>$DLG_MENTOR_LESSON</string>
		<child>1</child>
	</node>
	<node>
		<id>1</id><type>npc</type>
		<string>$DLG_MENTOR_FAREWELL</string>
	</node>
</root>
"""

MENTOR_TEMPLATE = """<?xml version="1.0" encoding="utf-8"?>
<!-- The tutorial's mentor, in the hermit's robes; written by tools/make-tutorial-map.py. -->
<root type="npc">
  <genre>mentor</genre>
  <scale min="1" max="1"/>
  <radius min="0.4" max="0.4"/>
  <mass min="1" max="1"/>
  <xp min="0" max="0"/>
  <maxhp min="120" max="120"/>
  <speed min="1.5" max="1.5"/>
  <turnspeed min="180" max="180"/>
  <willpower min="20" max="20"/>
  <color r="0.85" g="0.95" b="1" a="1"/>
  <animset>
    <anim type="default" name="physicals/creatures/npc/hermit/idle"/>
    <anim type="move" name="physicals/creatures/npc/hermit/move"/>
    <anim type="death" name="physicals/creatures/npc/hermit/death"/>
  </animset>
  <dialog file="data/dialogs/tutorial-mentor.xml"/>
  <sound type="damaged" filename="data/sounds/damaged.ogg"/>
  <sound type="death" filename="data/sounds/death.ogg"/>
</root>
"""


# The crate of the lessons: the crate's picture and size, and few enough hit points that the first fire arrow (15 at
# the first level) breaks it, as the line that asks for one promises.
TRAINING_CRATE = "obstacles/training-crate"
TRAINING_CRATE_TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The tutorial's crate: a crate that one fire arrow breaks; written by tools/make-tutorial-map.py. -->
<root type="obstacle">
	<genre>crate</genre>
	<scale min="0.8" max="0.95"/>
	<radius min="0.38" max="0.45"/>
	<maxhp min="10" max="10"/>
	<def-anim>physicals/obstacles/crate/idle</def-anim>
	<die-anim>physicals/obstacles/crate/death</die-anim>
</root>
"""


def write(path, text):
    with open(os.path.join(ROOT, path), "w") as out:
        out.write(text)


if __name__ == "__main__":
    make_maps.build("tutorial.xml", WIDTH, HEIGHT, paint, walls(), sprites(), regions(), 37, objects())
    write("data/plot/tutorial.xml", quest())
    write("data/dialogs/tutorial-mentor.xml", DIALOG)
    write("data/physicals/npc/tutorial-mentor.xml", MENTOR_TEMPLATE)
    write(f"data/physicals/{TRAINING_CRATE}.xml", TRAINING_CRATE_TEMPLATE)
