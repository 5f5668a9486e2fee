#!/usr/bin/env python3
"""Cuts the font the page packs down to the characters the game can write: the Latin letters of
Czech, English and German (Latin-1 and Latin Extended-A whole, so a key named after a letter of
a neighbouring language shows too), general punctuation, the arrows, and every other character
found in the game's sources (its texts, in UTF-8 or as \\u escapes). The glyphs keep their
outlines and hinting instructions, and the kerning pairs between them stay, so each character is
drawn as from the whole font; a character outside the cut shows the whole font's missing-glyph
box.

    python3 web/font_subset.py FONT OUTPUT SOURCE_FOLDER...
"""

import pathlib
import re
import sys

from fontTools import subset

RANGES = [
    (0x20, 0x7E),  # ASCII
    (0xA0, 0x17F),  # Latin-1 Supplement, Latin Extended-A
    (0x1E9E, 0x1E9E),  # capital sharp s
    (0x2000, 0x206F),  # general punctuation
    (0x20AC, 0x20AC),  # euro sign
    (0x2190, 0x21FF),  # arrows
]
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def source_characters(folders):
    found = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix not in (".cpp", ".h"):
                continue
            text = path.read_text(encoding="utf-8")
            found.update(ord(c) for c in text if ord(c) > 0x7E)
            found.update(int(a or b, 16) for a, b in ESCAPE.findall(text))
    return found


def main():
    font, output, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    wanted = {c for first, last in RANGES for c in range(first, last + 1)}
    wanted |= source_characters(folders)
    options = subset.Options()
    options.notdef_outline = True  # the missing-glyph box as the whole font draws it
    # FontForge's time stamps, and the OpenType layout and math tables, which only a shaper reads:
    # SDL2_ttf here has none and kerns from the 'kern' table.
    options.drop_tables += ["FFTM", "GPOS", "GSUB", "GDEF", "MATH"]
    options.legacy_kern = True  # FreeType's kerning reads the 'kern' table, not GPOS
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    loaded = subset.load_font(font, options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(wanted))
    cutter.subset(loaded)
    subset.save_font(loaded, output, options)


if __name__ == "__main__":
    main()
