"""A small reader of gettext .po files for the build's own tools: the
entries with their msgid, msgid_plural, msgstr forms, flags and line."""
import ast


class Entry:
    def __init__(self, line):
        self.line = line          # where its msgid starts, 1-based
        self.flags = set()
        self.msgid = None
        self.plural = None
        self.forms = {}           # form index (0 for a plain msgstr) -> text

    @property
    def header(self):
        return self.msgid == ""


def read(path):
    entries, cur, field, flags = [], None, None, set()
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if line.startswith("#,"):
                flags |= {x.strip() for x in line[2:].split(",")}
            elif line.startswith("#") or not line:
                continue
            elif line.startswith("msgid_plural"):
                cur.plural, field = ast.literal_eval(line.split(" ", 1)[1]), ("plural", None)
            elif line.startswith("msgid"):
                cur = Entry(n)
                cur.flags, flags = flags, set()
                cur.msgid, field = ast.literal_eval(line.split(" ", 1)[1]), ("msgid", None)
                entries.append(cur)
            elif line.startswith("msgstr"):
                key, value = line.split(" ", 1)
                index = int(key[7:-1]) if key.startswith("msgstr[") else 0
                cur.forms[index], field = ast.literal_eval(value), ("msgstr", index)
            elif line.startswith('"') and cur is not None:
                more = ast.literal_eval(line)
                if field[0] == "msgid":
                    cur.msgid += more
                elif field[0] == "plural":
                    cur.plural += more
                else:
                    cur.forms[field[1]] += more
    return entries
