#!/usr/bin/env python3
"""Writes every translated text (msgstr) of the gettext catalogues named
into OUT (CatalogueText.py OUT PO...), one a line, unescaped, and then the digits and punctuation the interface
draws around them: what a font subset for those languages must hold.
A catalogue that does not exist yet adds nothing."""
import ast
import sys

# Digits, ASCII punctuation and the full-width marks Japanese, Chinese and
# Korean texts set between words (DejaVu has the ASCII ones too; the subset
# keeps them so its own runs need no other face).
EXTRA = ("0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
         "、。，．：；！？「」『』（）【】〈〉《》・ー～〜…‥―％＋－×÷／　")


def msgstrs(path):
    texts, current, key = [], None, None
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if line.startswith("msgstr"):
            if current is not None and key == "msgstr":
                texts.append(current)
            key, current = "msgstr", ast.literal_eval(line.split(" ", 1)[1])
        elif line.startswith('"') and current is not None and key == "msgstr":
            current += ast.literal_eval(line)
        else:
            if current is not None and key == "msgstr":
                texts.append(current)
            current, key = (None, None) if not line.startswith("msgid") else (None, "msgid")
    if current is not None and key == "msgstr":
        texts.append(current)
    return texts


def main():
    out = []
    for path in sys.argv[2:]:
        try:
            out.extend(msgstrs(path))
        except FileNotFoundError:
            pass
    out.append(EXTRA)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
