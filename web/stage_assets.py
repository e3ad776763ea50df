#!/usr/bin/env python3
"""Copies the game's assets for the page, with every font cut down to the
characters the texts can show: the whole font would be the largest download."""
import json
import os
import re
import shutil
import subprocess
import sys


class _Object(list):
    """A JSON object as its pairs, so repeated keys and their order stay as written."""


class _Number(str):
    """A JSON number as its own text."""


def compact(value):
    """JSON text of `value` (as read by `load_exact`) without any spaces."""
    if isinstance(value, _Object):
        return "{" + ",".join(json.dumps(k, ensure_ascii=False) + ":" + compact(v) for k, v in value) + "}"
    if isinstance(value, list):
        return "[" + ",".join(compact(v) for v in value) + "]"
    if isinstance(value, _Number):
        return str(value)
    return json.dumps(value, ensure_ascii=False)


def load_exact(f):
    return json.load(f, object_pairs_hook=_Object, parse_float=_Number, parse_int=_Number)

src, dst = sys.argv[1], sys.argv[2]
shutil.rmtree(dst, ignore_errors=True)
# Nothing is left out: the pictures are read too, by the daily puzzle, which
# makes its level from one of them on the device.
SOURCES_ONLY = set()
shutil.copytree(src, dst, ignore=lambda folder, names: [n for n in names if n in SOURCES_ONLY and os.path.abspath(folder) == os.path.abspath(src)])

# Every character of every text asset, and all of printable ASCII (numbers,
# coin counts and the flags' texts are made at run time).
chars = set(chr(c) for c in range(0x20, 0x7F))
chars.update("\u2026\u00a0\u2013\u2014\u00ab\u00bb\u201c\u201d\u2018\u2019")
for folder, _, files in os.walk(dst):
    for name in files:
        if name.endswith((".xml", ".json", ".txt")):
            with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                chars.update(f.read())
chars = {c for c in chars if c.isprintable() or c == "\u00a0"}
text_file = os.path.join(dst, ".chars.txt")
with open(text_file, "w", encoding="utf-8") as f:
    f.write("".join(sorted(chars)))

# The JSON files without the authors' spacing, a quarter of the levels' bytes;
# every key, value and number as written, so the game reads the same data.
for folder, _, files in os.walk(dst):
    for name in files:
        if name.endswith(".json"):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                data = load_exact(f)
            with open(path, "w", encoding="utf-8") as f:
                f.write(compact(data))

# The XML texts without their comments and the spacing between elements,
# which the game's reader drops anyway.
for folder, _, files in os.walk(dst):
    for name in files:
        if name.endswith(".xml"):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = re.sub(r">\s+<", "><", re.sub(r"<!--.*?-->", "", text, flags=re.S))
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

for folder, _, files in os.walk(dst):
    for name in files:
        if name.lower().endswith((".ttf", ".otf")):
            path = os.path.join(folder, name)
            out = path + ".subset"
            subprocess.run(["pyftsubset", path, "--text-file=" + text_file, "--output-file=" + out,
                            "--layout-features=kern", "--no-hinting", "--desubroutinize",
                            "--name-IDs=1,2", "--drop-tables+=FFTM,GDEF,GPOS,GSUB,MATH,vhea,vmtx"],
                           check=True)
            os.replace(out, path)
os.remove(text_file)
