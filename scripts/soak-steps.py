#!/usr/bin/env python3
"""Writes one random input script for a scripted run of bible or setup (the README's step
lines), the same for the same seed: taps and holds over the whole screen, more of them on the
bands at the screen's top and bottom where the bars and menus stand, drags, keys of the
README's list and held keys, typed text (English, Greek, Hebrew, search operators, punctuation
alone, and now and then a long text of thousands of characters), waits, a few snapshots, now
and then a change of the concordances chosen while a search's result stands (in the
concordance mode's places: a search, Book > Concordance..., the Strong's group switched, Done),
and quit at the end.

    soak-steps.py --seed N [--steps N] [--width W] [--height H] [--snapshots DIR] > SCRIPT
"""
import argparse
import random

KEYS = ([chr(c) for c in range(ord("A"), ord("Z") + 1)] +
        ["LEFT", "RIGHT", "UP", "DOWN", "RETURN", "ESCAPE", "BACK", "TAB", "SPACE", "DELETE",
         "PAGEUP", "PAGEDOWN", "HOME", "END", "PERIOD", "ACTION", "F1", "F2", "F3", "F4",
         "APP1", "APP2", "APP3", "APP4"] +
        [str(code) for code in range(48, 58)])  # the digits by their key codes
# The keys a person uses most: arrows, return, back and the letters of a word.
COMMON_KEYS = ["UP", "DOWN", "LEFT", "RIGHT", "RETURN", "BACK", "SPACE", "PAGEDOWN", "PAGEUP"]

TEXTS = [
    # words and references
    "love", "faith", "light", "LORD", "God", "in the beginning", "Jn 3:16", "Gen 1", "ps 23",
    "charity", "Aaron", "x", "ab", "1", "3:16", "40",
    # Greek and Hebrew
    "λόγος", "ἀγάπη", "θεός", "Ἰησοῦς", "אלהים", "בראשית", "שָׁלוֹם", "ß", "é", "Ω",
    # search operators
    "love|hate", "lov*", "l?ve", "lo+", "\"the love\"", "!the", "faith !hope", "\"a b", "a||b",
    # punctuation alone: expressions without a word
    "!", "\"", "\"\"\"", "((((", "$", "&", "[", "]", ".", "?", "*", "|", "!!", ",;:", "-", "'",
    "$@", "\\", "%", "~",
]
ALPHABET = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?\"'()[]*|+-$&@#"
            "αβγδεζηθικλμνξοπρστυφχψωאבגדהוזחטיכלמנסעפצקרשת")


def point(rng, width, height):
    """A screen point, most of them where bars stand: the bottom band (menu bar, input panel,
    toolbars and entry lines above them), the top band (title, navigation bar) and the right
    edge (scroll bars, the buttons at a line's end)."""
    x, y = rng.randrange(width), rng.randrange(height)
    band = rng.random()
    if band < 0.4:
        y = rng.randrange(max(height - 110, 0), height)
    elif band < 0.55:
        y = rng.randrange(0, min(40, height))
    elif band < 0.7:
        x = rng.randrange(max(width - 28, 0), width)
    return x, y


# A search, then Activate Books from the Book menu with the Strong's concordances switched
# (the first tap in the list shows its tip, the second hides it), Done, and the result list
# drawn and paged again.
SELECTION_UNDER_RESULT = ["tap 110 199", "text love", "tap 228 200", "tap 20 308", "tap 30 282", "tap 130 215",
                          "tap 6 82", "tap 6 82", "tap 6 82", "tap 210 278", "key DOWN", "key PAGEDOWN"]


def long_text(rng):
    """Words typed on and on: a note or a Lookup line far past what fits on the screen."""
    words = ["and", "the", "earth", "was", "without", "form", "love", "λόγος", "שָׁלוֹם", "light"]
    out = []
    size = rng.randrange(2000, 20000)
    while sum(len(w) + 1 for w in out) < size:
        out.append(rng.choice(words))
    return " ".join(out)


def text(rng):
    if rng.random() < 0.02:
        return long_text(rng)
    if rng.random() < 0.8:
        return rng.choice(TEXTS)
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randrange(1, 12))).strip() or "."


def steps(rng, count, width, height, snapshots):
    held = None
    shots = 0
    for _ in range(count):
        kind = rng.random()
        if kind < 0.40:
            yield "tap %d %d" % point(rng, width, height)
        elif kind < 0.45:
            yield "hold %d %d" % point(rng, width, height)
        elif kind < 0.53:
            x1, y1 = point(rng, width, height)
            if rng.random() < 0.5:  # mostly up and down, as a scroll or a selection goes
                x2, y2 = min(max(x1 + rng.randrange(-30, 31), 0), width - 1), rng.randrange(height)
            else:
                x2, y2 = point(rng, width, height)
            yield "drag %d %d %d %d" % (x1, y1, x2, y2)
        elif kind < 0.72:
            yield "key " + (rng.choice(COMMON_KEYS) if rng.random() < 0.4 else rng.choice(KEYS))
        elif kind < 0.74:
            if held is None:
                held = rng.choice(COMMON_KEYS)
                yield "keydown " + held
                if rng.random() < 0.5:
                    yield "keydown " + held  # a repeat
            else:
                yield "keyup " + held
                held = None
        elif kind < 0.86:
            if rng.random() < 0.3:  # what was typed before is rubbed out first
                for _ in range(rng.randrange(1, 16)):
                    yield "key BACK"
            yield "text " + text(rng)
        elif kind < 0.965:
            yield "wait %d" % rng.choice([50, 200, 600, 1500, 4000, 11000])
        elif kind < 0.97:
            for step in SELECTION_UNDER_RESULT:
                yield step
        elif snapshots:
            yield "snapshot %s/%03d.png" % (snapshots, shots)
            shots += 1
    if held is not None:
        yield "keyup " + held
    if snapshots:
        yield "snapshot %s/last.png" % snapshots
    yield "quit"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--steps", type=int, default=150)
    parser.add_argument("--width", type=int, default=240)
    parser.add_argument("--height", type=int, default=320)
    parser.add_argument("--snapshots", default="", help="folder of the snapshots; none without it")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    print("# random input, seed %d" % args.seed)
    for line in steps(rng, args.steps, args.width, args.height, args.snapshots):
        print(line)


if __name__ == "__main__":
    main()
