#!/usr/bin/env python3
"""Damages one database file of a device's content folder as a broken disk or a careless user
would, the file and the damage chosen by the seed alone, so that a run repeats exactly: deleted,
cut short, a span overwritten with bytes of the seed, or replaced by a named pipe. Prints one
line saying what it did.

    soak-damage.py --seed S FOLDER
"""
import argparse
import os
import random
import sys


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
    name = rng.choice(names)
    path = os.path.join(args.folder, name)
    size = os.path.getsize(path)
    kind = rng.randrange(4)
    if kind == 0:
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
