#!/usr/bin/env python3
"""Checks what msgfmt cannot about a catalogue (check.py PO): every msgstr
keeps exactly the {N} placeholders of its msgid (a plural form those of
msgid_plural, the first form of a language with plurals also those of msgid),
and no translation has more lines than its English text, whose box was made
for that many. Prints each problem with its line; exits 1 on any."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pofile  # noqa: E402

PLACEHOLDER = re.compile(r"\{[0-9]+\}")


def holders(text):
    return sorted(PLACEHOLDER.findall(text))


def problems(path):
    out = []
    for e in pofile.read(path):
        if e.header:
            continue
        for index, text in sorted(e.forms.items()):
            if not text:
                continue  # msgfmt --statistics counts it untranslated
            wanted = [holders(e.msgid)] if e.plural is None else [holders(e.plural), holders(e.msgid)]
            if holders(text) not in wanted:
                out.append(f"{path}:{e.line}: {e.msgid!r}: form {index} {text!r} has placeholders "
                           f"{holders(text)}, not {wanted[0]}")
            english = (e.msgid if e.plural is None else e.plural).count("\n")
            if text.count("\n") > english:
                out.append(f"{path}:{e.line}: {e.msgid!r}: form {index} {text!r} has "
                           f"{text.count(chr(10)) + 1} lines where the English has {english + 1}")
    return out


def main():
    found = [p for path in sys.argv[1:] for p in problems(path)]
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
