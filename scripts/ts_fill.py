#!/usr/bin/env python3
"""Fills translations into a Qt Linguist file from a table of pairs.

    scripts/ts_fill.py app/l10n/quibelar_ar.ts pairs.tsv

Each line of the table is: source text, a tab, the translation (optionally a
context name, a tab, before the source: "Context<TAB>Source<TAB>Translation").
Escapes \\n and \\t in the table stand for a line break and a tab. Matching
messages get the translation and lose their "unfinished" mark; numerus
messages take the same text for every form, or one text per form when the
translation lists them separated by " || " (Arabic has six forms: zero, one,
two, 3-10, 11-99, and 100 and up). Prints the sources still
unfinished afterwards, so a run shows what remains.
"""
import sys
import xml.etree.ElementTree as ET


def unescape(text):
    return text.replace("\\n", "\n").replace("\\t", "\t")


def read_pairs(path):
    pairs = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) == 2:
                pairs[(None, unescape(cells[0]))] = unescape(cells[1])
            elif len(cells) == 3:
                pairs[(cells[0], unescape(cells[1]))] = unescape(cells[2])
            else:
                sys.exit(f"{path}: cannot read line: {line!r}")
    return pairs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ts_path, table_path = sys.argv[1:]
    pairs = read_pairs(table_path)
    tree = ET.parse(ts_path)
    remaining = []
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            translation = message.find("translation")
            text = pairs.get((name, source), pairs.get((None, source)))
            if text is not None:
                translation.attrib.pop("type", None)
                if message.get("numerus") == "yes":
                    forms = translation.findall("numerusform") or [ET.SubElement(translation, "numerusform")]
                    texts = text.split(" || ")
                    if len(texts) not in (1, len(forms)):
                        sys.exit(f"{source}: {len(texts)} forms given, {len(forms)} needed")
                    for index, form in enumerate(forms):
                        form.text = texts[index if len(texts) > 1 else 0]
                else:
                    translation.text = text
            if translation.get("type") == "unfinished":
                remaining.append(f"{name}: {source}")
    with open(ts_path, "wb") as out:
        out.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(out, encoding="utf-8", xml_declaration=False)
        out.write(b"\n")
    for line in remaining:
        print("unfinished:", line)


if __name__ == "__main__":
    main()
