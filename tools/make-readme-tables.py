#!/usr/bin/env python3
"""Writes the controls table of README.md from the default key maps, so that the README shows the keys a new
player really has: for each player the scheme data/config.xml selects by default ("controls" of that player), the
keys by the game's own key names (src/Utils/KeyStrings.cpp) and the actions by their English descriptions
(data/locale/en). Numbered actions (ability keys, slots) share a row. The other schemes are named below it.

The table sits between the README's "controls-table" markers; the rest of the README is left as it is.

Run from the repository root:  python3 tools/make-readme-tables.py
Only the standard library is used. Output is deterministic.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
README = os.path.join(ROOT, "README.md")
BEGIN = "<!-- controls-table: written by tools/make-readme-tables.py from data/config.xml; edit those, not this -->"
END = "<!-- end of controls-table -->"
PLAYERS = 2


def key_names():
    source = open(os.path.join(ROOT, "src", "Utils", "KeyStrings.cpp"), encoding="utf-8").read()
    table = source[source.index("keysArray[]"):]
    names = {}
    for code, name in re.findall(r'\{(\d+),\s*"((?:[^"\\]|\\.)*)"\}', table):
        names[int(code)] = name.replace("\\\\", "\\")
    return names


def texts():
    found = {}
    folder = os.path.join(ROOT, "data", "locale", "en")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml"):
            for entry in ET.parse(os.path.join(folder, name)).getroot().iter("entry"):
                found[entry.findtext("key")] = entry.findtext("value")
    return found


def text(strings, name):
    return strings.get(name[1:], name) if name.startswith("$") else name


def main():
    config = ET.parse(os.path.join(ROOT, "data", "config.xml")).getroot()
    names, strings = key_names(), texts()
    schemes = [[s for s in config.iter("controlsScheme") if int(s.get("player")) == p] for p in range(PLAYERS)]
    chosen = [0] * PLAYERS
    for c in config.iter("controls"):
        chosen[int(c.get("player"))] = int(c.get("controls"))
    defaults = [schemes[p][chosen[p]] for p in range(PLAYERS)]

    # Rows in the first player's order; "Name-N" actions share the row of "Name".
    rows, keys = [], {}
    for scheme in defaults:
        for bind in scheme.iter("keyBinding"):
            action = bind.get("name")
            group = re.sub(r"-\d+$", "", action)
            if group not in keys:
                rows.append(group)
                keys[group] = {"actions": [], "keys": [[] for _ in range(PLAYERS)]}
            if action not in keys[group]["actions"]:
                keys[group]["actions"].append(action)
    for p, scheme in enumerate(defaults):
        for bind in scheme.iter("keyBinding"):
            group = re.sub(r"-\d+$", "", bind.get("name"))
            keys[group]["keys"][p].append(names.get(int(bind.get("key")), "key " + bind.get("key")))

    heads = ["Action"] + ["Player %d (%s)" % (p + 1, text(strings, d.get("name"))) for p, d in enumerate(defaults)]
    lines = [BEGIN, "| " + " | ".join(heads) + " |", "|" + "---|" * len(heads)]
    for group in rows:
        actions = keys[group]["actions"]
        descs = [strings.get("CTRL_%s_DESC" % a.upper(), a) for a in actions]
        if len(descs) > 1:
            prefix = os.path.commonprefix(descs)
            label = "%s%s to %s" % (prefix, descs[0][len(prefix):], descs[-1][len(prefix):])
        else:
            label = descs[0]
        cells = [" ".join(k) if k else "" for k in keys[group]["keys"]]
        lines.append("| " + " | ".join([label] + cells) + " |")
    lines.append("")
    for p in range(PLAYERS):
        others = [text(strings, s.get("name")) for i, s in enumerate(schemes[p]) if i != chosen[p]]
        lines.append("Player %d's other schemes: %s." % (p + 1, ", ".join('"%s"' % o for o in others)))
    lines.append(END)

    readme = open(README, encoding="utf-8").read()
    if BEGIN not in readme or END not in readme:
        sys.exit("README.md has no controls-table markers")
    before, rest = readme.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    with open(README, "w", encoding="utf-8") as out:
        out.write(before + "\n".join(lines) + after)


if __name__ == "__main__":
    main()
