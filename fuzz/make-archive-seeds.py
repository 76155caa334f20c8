#!/usr/bin/env python3
"""Writes the seed archives of the archive fuzz target (fuzz/corpus/Archive) in the layout the game saves:
a 28-byte header, 24-byte entries, zlib members, and the name list "$$filenames$$" as the last member."""
import os
import struct
import zlib

MASK = (1 << 64) - 1
HEADER_SIZE, ENTRY_SIZE, VERSION, COMPRESSED = 28, 24, 256, 1
NAME_LIST = "$$filenames$$"


def string_hash(text):
    """The game's 64-bit string hash of the bytes."""
    b = text.encode("utf-8")
    n = len(b)
    if n == 0:
        return 0

    def pair(i):
        return b[i] + 256 * b[i + 1]

    def signed(v):
        return (v - 256 if v >= 128 else v) & MASK

    h = n
    i = 0
    for _ in range(n // 4):
        h = (h + pair(i)) & MASK
        t = ((pair(i + 2) << 11) ^ h) & MASK
        h = ((h << 16) ^ t) & MASK
        h = (h + (h >> 11)) & MASK
        i += 4
    rest = n % 4
    if rest == 3:
        h = (h + pair(i)) & MASK
        h ^= (h << 16) & MASK
        h ^= (signed(b[i + 2]) << 18) & MASK
        h = (h + (h >> 11)) & MASK
    elif rest == 2:
        h = (h + pair(i)) & MASK
        h ^= (h << 11) & MASK
        h = (h + (h >> 17)) & MASK
    elif rest == 1:
        h = (h + signed(b[i])) & MASK
        h ^= (h << 10) & MASK
        h = (h + (h >> 1)) & MASK
    h ^= (h << 3) & MASK
    h = (h + (h >> 5)) & MASK
    h ^= (h << 4) & MASK
    h = (h + (h >> 17)) & MASK
    h ^= (h << 25) & MASK
    return (h + 0x10000000 + (h >> 6)) & MASK


def archive(members):
    members = list(members) + [(NAME_LIST, "".join("%d\t%s\n" % (string_hash(n), n) for n, _ in members).encode())]
    data_offset = HEADER_SIZE + ENTRY_SIZE * len(members)
    table, blobs, position = b"", b"", 0
    for name, content in members:
        packed = zlib.compress(content)
        table += struct.pack("<QIIII", string_hash(name), COMPRESSED, len(packed), len(content), position)
        blobs += packed
        position += len(packed)
    header = b"VFS\0" + struct.pack("<IIIIII", VERSION, HEADER_SIZE, ENTRY_SIZE, len(members), HEADER_SIZE, data_offset)
    return header + table + blobs


here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "Archive")
os.makedirs(out, exist_ok=True)
seeds = {
    "empty.vfs": [],
    "two-members.vfs": [("data/console/startup.console", b"echo hello\n"), ("data/GUI/fonts.txt", b"DejaVu\n")],
    "nested.vfs": [("a/b/c/d.txt", b"x" * 300), ("top.bin", bytes(range(256)))],
}
for file_name, members in seeds.items():
    with open(os.path.join(out, file_name), "wb") as f:
        f.write(archive(members))
