#!/usr/bin/env python3
"""Writes the web site: the page, the game's script, WebAssembly and data under names
made from their contents (so that no browser keeps a stale one), the walkthrough pages,
the manifest and its icons, and a service worker that keeps every file of the site."""

import argparse
import hashlib
import json
import pathlib
import shutil


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True, help="folder of keyhole.js, .wasm, .data")
    parser.add_argument("--page", required=True, help="folder of the page's own files")
    parser.add_argument("--walkthroughs", required=True)
    parser.add_argument("--icons", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    game, page = pathlib.Path(args.game), pathlib.Path(args.page)
    out = pathlib.Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    files = {}  # site path -> bytes

    hashed = {}
    for name in ("keyhole.js", "keyhole.wasm", "keyhole.data"):
        data = (game / name).read_bytes()
        stem, suffix = name.split(".")
        hashed[name] = f"{stem}.{digest(data)}.{suffix}"
        files[hashed[name]] = data
    for source in sorted(pathlib.Path(args.walkthroughs).glob("*.html")):
        files[f"walkthroughs/{source.name}"] = source.read_bytes()
    for source in sorted(pathlib.Path(args.icons).glob("*.png")):
        files[source.name] = source.read_bytes()
    for name in ("page.js", "manifest.webmanifest"):
        files[name] = (page / name).read_bytes()
    index = (page / "index.html").read_text(encoding="utf-8")
    index = index.replace("__GAME_FILES__", json.dumps(
        {name: hashed[name] for name in ("keyhole.wasm", "keyhole.data")}))
    index = index.replace("__GAME_SCRIPT__", hashed["keyhole.js"])
    files["index.html"] = index.encode("utf-8")

    kept = ["./"] + sorted(files)
    site = digest(b"".join(name.encode() + b"\0" + digest(files[name]).encode()
                           for name in sorted(files)))
    worker = (page / "service-worker.js").read_text(encoding="utf-8")
    worker = worker.replace("__CACHE__", f"keyhole-{site}")
    worker = worker.replace("__FILES__", json.dumps(kept))
    files["service-worker.js"] = worker.encode("utf-8")

    for name, data in files.items():
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)
    print(f"{out}: {len(files)} files, cache keyhole-{site}")


if __name__ == "__main__":
    main()
