#!/usr/bin/env python3
"""Writes the page around the built game: index.html, the web app manifest and
the service worker whose cache list and name come from the built files."""
import hashlib
import json
import os
import shutil
import sys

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
    json.dump(manifest, f, indent=2)

# The page is kept under its folder's address ("./"), the one a visit asks for;
# "index.html" too would be a second download of the same page.
files = ["./", "kelvano.js", "kelvano.wasm", "kelvano.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
digest = hashlib.sha256()
for name in ["index.html"] + files[1:]:
    path = os.path.join(site, name)
    if os.path.exists(path):
        with open(path, "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
with open(os.path.join(web, "sw.js")) as f:
    sw = f.read()
sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
with open(os.path.join(site, "sw.js"), "w") as f:
    f.write(sw)
