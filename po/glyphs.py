#!/usr/bin/env python3
"""Writes every translated text (msgstr) of the gettext catalogues named
into OUT (glyphs.py OUT FILE...), one a line, and then the digits and
punctuation the interface draws around them: what a font subset for those
languages must hold. A catalogue that does not exist yet adds nothing. A
FILE that is not a .po is C++ source whose string literals the interface
shows untranslated (the languages' names in themselves, "日本語")."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pofile  # noqa: E402

# Digits, ASCII punctuation and the full-width marks Japanese, Chinese and
# Korean texts set between words (DejaVu has the ASCII ones too; the subset
# keeps them so a run of its own needs no other face).
EXTRA = ("0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
         "、。，．：；！？「」『』（）【】〈〉《》・ー～〜…‥―％＋－×÷／　“”")


def main():
    out = []
    for path in sys.argv[2:]:
        if not os.path.exists(path):
            continue
        if path.endswith(".po"):
            out.extend(t for e in pofile.read(path) if not e.header for t in e.forms.values())
        else:
            with open(path, encoding="utf-8") as f:
                out.extend(re.findall(r'"((?:[^"\\\n]|\\.)*)"', f.read()))
    out.append(EXTRA)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
