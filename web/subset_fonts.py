#!/usr/bin/env python3
"""Cuts the Japanese faces down to the characters the game's texts use, for the browser's package.

The whole Noto Sans CJK collections are about 20 MB each; the game shows a few hundred distinct
characters. The characters are read from the content itself (the strings table, the stage cards and
the pizza names: every string in resources/Strings and resources/TextAssets), so a new text cannot
miss a glyph. Printable ASCII is always kept, for numbers and names built at run time.

  subset_fonts.py RESOURCES OUT_DIR REGULAR.ttc BOLD.ttc

writes OUT_DIR/NotoSansCJK-Regular.ttc and -Bold.ttc: single faces (the collection's Japanese one,
face 0) under the collection's file names, which the game opens with face index 0 as it does the
whole collection.
"""
import json
import pathlib
import subprocess
import sys


def strings_of(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for member in value.values():
            strings_of(member, out)
    elif isinstance(value, list):
        for member in value:
            strings_of(member, out)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    resources, out_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    characters = set(chr(c) for c in range(0x20, 0x7F))
    files = sorted((resources / "Strings").glob("*.json")) + sorted((resources / "TextAssets").glob("*.json"))
    if not files:
        sys.exit("subset_fonts: no texts under %s" % resources)
    for path in files:
        try:
            strings_of(json.loads(path.read_text(encoding="utf-8")), characters)
        except (OSError, ValueError) as error:
            sys.exit("subset_fonts: cannot read %s: %s" % (path, error))
    characters = {c for c in characters if c >= " "}
    out_dir.mkdir(parents=True, exist_ok=True)
    text_file = out_dir / "characters.txt"
    text_file.write_text("".join(sorted(characters)), encoding="utf-8")
    for source, name in ((sys.argv[3], "NotoSansCJK-Regular.ttc"), (sys.argv[4], "NotoSansCJK-Bold.ttc")):
        subprocess.run(["pyftsubset", source, "--font-number=0", "--text-file=%s" % text_file,
                        "--layout-features=*", "--output-file=%s" % (out_dir / name)], check=True)


if __name__ == "__main__":
    main()
