#!/usr/bin/env python3
"""Makes the address book's empty contacts database: table adddata (44 text columns) and its index.

Usage: make_userdata.py FILE   (an existing file is left alone: it may hold someone's contacts)
"""
import os
import sqlite3
import sys

FIELDS = [
    "number", "name", "ctp", "pcp", "prvp", "cityp", "strtp", "telp", "faxp", "mob", "btd1",
    "nkn", "fav", "lianjiep", "mailp", "remp", "sex", "sx", "star", "sort", "company", "ctb",
    "pcb", "prvb", "cityb", "strtb", "dudy", "depm", "offc", "telb", "faxb", "bp", "ip",
    "lianjieb", "mailb", "remb", "wifename", "job", "pcf", "strtf", "telfa", "telfb", "remf", "fam",
]


def make(path):
    if os.path.exists(path):
        print(f"{path} exists; left as it is", file=sys.stderr)
        return 1
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    tmp = path + ".new"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    columns = ", ".join(f'"{f}" TEXT' for f in FIELDS)
    db.execute(f"CREATE TABLE adddata ({columns})")
    db.execute('CREATE INDEX "number" ON adddata ("number")')
    db.commit()
    db.close()
    os.replace(tmp, path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(make(sys.argv[1]))
