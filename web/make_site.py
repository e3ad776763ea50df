#!/usr/bin/env python3
"""Writes the page around the built game: index.html, the web app manifest and
the service worker whose cache list and name come from the built files."""
import hashlib
import json
import os
import shutil
import struct
import sys
import zlib


def recompress_png(path):
    """Deflates a PNG's pixel data again at zlib's best level: the same
    pixels in fewer bytes for the first visit."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, i = [], 8
    while i < len(data):
        length, kind = struct.unpack(">I4s", data[i:i + 8])
        chunks.append((kind, data[i + 8:i + 8 + length]))
        i += 12 + length
    pixels = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    out, wrote = [data[:8]], False
    for kind, body in chunks:
        if kind == b"IDAT":
            if wrote:
                continue
            kind, body, wrote = b"IDAT", zlib.compress(pixels, 9), True
        out.append(struct.pack(">I4s", len(body), kind) + body + struct.pack(">I", zlib.crc32(kind + body)))
    with open(path, "wb") as f:
        f.write(b"".join(out))

web, site = sys.argv[1], sys.argv[2]
shutil.copyfile(os.path.join(web, "index.html"), os.path.join(site, "index.html"))

manifest = {
    "name": "Kelvano",
    "short_name": "Kelvano",
    "description": "Drop the figures onto their ghosts, then pop the toy.",
    "id": "./",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "orientation": "portrait",
    # The sky the game opens on, so the splash does not flash dark before it.
    "background_color": "#8fccfa",
    "theme_color": "#8cccf2",
    "icons": [
        {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable"},
        {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable"},
    ],
}
with open(os.path.join(site, "manifest.webmanifest"), "w") as f:
    json.dump(manifest, f, separators=(",", ":"))

for icon in ("icon-192.png", "icon-512.png"):
    if os.path.exists(os.path.join(site, icon)):
        recompress_png(os.path.join(site, icon))

# The page is kept under its folder's address ("./"), the one a visit asks for;
# "index.html" too would be a second download of the same page. The large icon
# is for the home screen and its splash: the phone asks for it when the game is
# installed, and the worker keeps it then, so no visit before that pays for it.
files = ["./", "kelvano.js", "kelvano.wasm", "kelvano.data", "manifest.webmanifest", "icon-192.png"]
later = ["icon-512.png"]
digest = hashlib.sha256()
for name in ["index.html"] + files[1:] + later:
    path = os.path.join(site, name)
    if os.path.exists(path):
        with open(path, "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
with open(os.path.join(web, "sw.js")) as f:
    sw = f.read()
sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
sw = sw.replace("@LATER@", json.dumps(later))
# Every visit downloads the worker: it goes without its comment lines and indentation.
sw = "\n".join(line.strip() for line in sw.splitlines() if line.strip() and not line.strip().startswith("//")) + "\n"
with open(os.path.join(site, "sw.js"), "w") as f:
    f.write(sw)
