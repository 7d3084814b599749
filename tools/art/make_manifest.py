#!/usr/bin/env python3
"""Write assets/textures/MANIFEST_FRAGMENT.json listing every picture and sound
made by the art scripts (paths relative to assets/), with pixel sizes."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_horses  # noqa: E402
import make_music  # noqa: E402
import make_sounds  # noqa: E402
import make_ui  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def main():
    textures, sizes = {}, {}
    for res, (fname, _fn) in make_horses.KINDS.items():
        textures[res] = "textures/horses/%s.svg" % fname
        sizes[res] = [256, 256]
    for name, (w, h, _fn) in make_ui.UI.items():
        textures[name] = "textures/ui/%s.svg" % name
        sizes[name] = [w, h]
    sounds = {name: "sounds/%s.wav" % name for name in list(make_sounds.SOUNDS) + list(make_music.MUSIC)}
    for rel in list(textures.values()) + list(sounds.values()):
        assert os.path.exists(os.path.join(ASSETS, rel)), rel
    out = os.path.join(ASSETS, "textures", "MANIFEST_FRAGMENT.json")
    with open(out, "w", encoding="utf-8") as fh:
        json.dump({"textures": textures, "sizes": sizes, "sounds": sounds}, fh, ensure_ascii=False, indent=2)
        fh.write("\n")
    print("wrote", os.path.relpath(out), len(textures), "textures", len(sounds), "sounds")


if __name__ == "__main__":
    main()
