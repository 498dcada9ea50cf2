#!/usr/bin/env python3
"""Damages one database file of a device's content folder as a broken disk or a careless user
would, the file and the damage chosen by the seed alone, so that a run repeats exactly: deleted,
cut short, a span overwritten with bytes of the seed, replaced by a named pipe, or, for the
user's own notes or bookmarks, grown by bytes behind its last record (zeros, junk, or a hole
up to 16 MB). Prints one line saying what it did.

    soak-damage.py --seed S FOLDER
"""
import argparse
import os
import random
import sys


# The databases the reader keeps for the user, which a repair must not lose.
USER_DATABASES = {"biblenotesdb.pdb", "vada referencesdatabase.pdb"}


def grow(rng, path, name, size):
    """Bytes behind the last record, more than a record can hold."""
    how = rng.randrange(3)
    with open(path, "r+b") as f:
        if how == 2:
            end = rng.choice([1 << 24, (1 << 24) + rng.randrange(1 << 20)])
            f.truncate(end)
            print(f"{name} grown from {size} to {end} bytes by a hole")
            return
        count = 65600 + rng.randrange(65536)
        f.seek(0, os.SEEK_END)
        f.write(bytes(count) if how == 0 else bytes(rng.randrange(256) for _ in range(count)))
        print(f"{name} grown by {count} {'zeros' if how == 0 else 'bytes of junk'} behind its {size} bytes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("folder")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    names = sorted(n for n in os.listdir(args.folder)
                   if n.lower().endswith(".pdb") and os.path.isfile(os.path.join(args.folder, n)))
    if not names:
        print(f"no database file in {args.folder}")
        return 0
    kind = rng.randrange(5)
    users = [n for n in names if n.lower() in USER_DATABASES]
    name = rng.choice(users if kind == 4 and users else names)
    path = os.path.join(args.folder, name)
    size = os.path.getsize(path)
    if kind == 4 and users:
        grow(rng, path, name, size)
    elif kind in (0, 4):
        os.remove(path)
        print(f"{name} deleted")
    elif kind == 1:
        keep = rng.randrange(size + 1)
        os.truncate(path, keep)
        print(f"{name} cut to {keep} of {size} bytes")
    elif kind == 2:
        at = rng.randrange(size + 1)
        span = bytes(rng.randrange(256) for _ in range(1 + rng.randrange(256)))
        with open(path, "r+b") as f:
            f.seek(at)
            f.write(span)
        print(f"{name} overwritten with {len(span)} bytes at {at} of {size}")
    else:
        os.remove(path)
        os.mkfifo(path)
        print(f"{name} replaced by a named pipe")
    return 0


if __name__ == "__main__":
    sys.exit(main())
