#!/usr/bin/env python3
"""Cuts the web build's fonts down to the characters the game can draw.

    subset_fonts.py CHARACTERS_HEADER OUT_DIR FONT... --sources DIR...

The characters are the ranges in engine/render/FontCharacters.h (what a
font's atlas holds; nothing else is ever drawn). Each FONT is written to
OUT_DIR under its own name, holding exactly those of them it has. The build
fails, naming the file and line, when a string in the game's sources uses a
character outside those ranges or one a font lacks: that text would show a
gap in the browser.
"""
import os
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

SOURCE_SUFFIXES = (".cpp", ".h")


def character_ranges(header):
    text = open(header, encoding="utf-8").read()
    ranges = [(int(a, 16), int(b, 16)) for a, b in re.findall(r"\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*\}", text)]
    if not ranges:
        sys.exit(f"{header}: no character ranges found")
    return ranges


def string_literals(text):
    """(line, contents) of each string literal, comments and character literals skipped."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" and text.startswith('"', i + 1) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = ")" + text[i + 2:open_paren] + '"'
            end = text.find(delimiter, open_paren)
            end = n if end < 0 else end
            yield line, text[open_paren + 1:end]
            line += text.count("\n", i, end)
            i = end + len(delimiter)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                yield line, decode_escapes(text[i + 1:j])
            i = j + 1
        else:
            i += 1


def decode_escapes(body):
    # Universal character names are characters too; byte escapes are left as they are.
    return re.sub(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", lambda m: chr(int(m.group(1) or m.group(2), 16)), body)


def main():
    args = sys.argv[1:]
    split = args.index("--sources")
    header, out_dir, fonts = args[0], args[1], args[2:split]
    sources = args[split + 1:]
    ranges = character_ranges(header)
    wanted = {c for a, b in ranges for c in range(a, b + 1)}

    problems = []
    used = {}
    for root in sources:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                for line, literal in string_literals(open(path, encoding="utf-8").read()):
                    for ch in literal:
                        if ord(ch) >= 0x20:
                            used.setdefault(ord(ch), f"{path}:{line}")
    for cp, where in sorted(used.items()):
        if cp not in wanted:
            problems.append(f"{where}: U+{cp:04X} '{chr(cp)}' is not among the characters a font holds ({header})")

    os.makedirs(out_dir, exist_ok=True)
    unicodes = ",".join(f"U+{a:04X}-{b:04X}" for a, b in ranges)
    for font in fonts:
        out = os.path.join(out_dir, os.path.basename(font))
        # No hinting: the rasteriser ignores it. The atlas comes out the same, pixel for pixel.
        subprocess.run(["pyftsubset", font, f"--unicodes={unicodes}", "--no-hinting", "--drop-tables+=FFTM",
                        f"--output-file={out}"], check=True)
        have = set(TTFont(out).getBestCmap())
        for cp, where in sorted(used.items()):
            if cp in wanted and cp not in have:
                problems.append(f"{where}: U+{cp:04X} '{chr(cp)}' has no glyph in {os.path.basename(font)}")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        for font in fonts:
            try:
                os.remove(os.path.join(out_dir, os.path.basename(font)))
            except OSError:
                pass
        sys.exit(1)


if __name__ == "__main__":
    main()
