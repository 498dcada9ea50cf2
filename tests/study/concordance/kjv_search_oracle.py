#!/usr/bin/env python3
"""The verses of the KJV that a search should find, by a plain scan of the verse lines the
module was built from: markup stripped, words as the concordance keys them (letters and
digits, joined across one apostrophe or hyphen, lower-cased), phrases as consecutive runs of
letters and digits, Strong's numbers from the words' tags.

    kjv_search_oracle.py VERSES.tsv QUERY-KIND ARGS...
kinds: all W... | any W... | not W NEG | prefix P | phrase W... | strongs H430 | spelled W (a word
written as given, LORD in capitals)
Prints "book chapter verse" lines in verse order."""
import re
import sys

BASE52 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
JOINERS = "'-\u2019"


def strip_markup(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "$":
            out.append(c)
            i += 1
        elif text.startswith("$@C_", i):
            i += 4
        elif text.startswith("$@", i):
            i += 6
        else:
            i += 2
    return "".join(out)


def is_word(c):
    return c.isascii() and c.isalnum()


def keys(text):
    found, i = [], 0
    while i < len(text):
        if not is_word(text[i]):
            i += 1
            continue
        start = i
        while i < len(text) and (is_word(text[i]) or (text[i] in JOINERS and i + 1 < len(text) and is_word(text[i + 1]))):
            i += 1
        found.append(text[start:i].lower().replace("\u2019", "\x92"))
    return found


def runs(text):
    return [w.lower() for w in re.findall(r"[A-Za-z0-9]+", text)]


def strongs(markup):
    codes = set()
    for m in re.finditer(r"\$@Z([a-zA-Z]{3})", markup):
        value = 0
        for c in m.group(1):
            value = value * 52 + BASE52.index(c)
        number, suffix = divmod(value, 5)
        text = ("G%d" % (number - 10000)) if number > 10000 else ("H%d" % number)
        codes.add((text + ("" if suffix == 0 else "abcd"[suffix - 1])).lower())
    return codes


def main():
    path, kind, spelled = sys.argv[1], sys.argv[2], sys.argv[3:]
    args = [a.lower() for a in spelled]
    for line in open(path, encoding="utf-8"):
        book, chapter, verse, markup = line.rstrip("\n").split("\t", 3)
        text = strip_markup(markup)
        words = set(keys(text))
        if kind == "all":
            hit = all(a in words for a in args)
        elif kind == "any":
            hit = any(a in words for a in args)
        elif kind == "not":
            hit = args[0] in words and args[1] not in words
        elif kind == "prefix":
            hit = any(w.startswith(args[0]) for w in words)
        elif kind == "phrase":
            seq = runs(text)
            hit = all(a in words for a in args) and any(seq[i:i + len(args)] == args for i in range(len(seq)))
        elif kind == "strongs":
            hit = args[0] in strongs(markup)
        elif kind == "spelled":
            hit = spelled[0] in set(re.findall(r"[A-Za-z0-9]+(?:['\-\u2019][A-Za-z0-9]+)*", text))
        else:
            sys.exit("unknown kind " + kind)
        if hit:
            print(book, chapter, verse)


main()
