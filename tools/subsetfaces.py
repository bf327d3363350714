#!/usr/bin/python3
"""Makes the program's own faces: the Simplified Chinese faces of the installed CJK collections,
cut down to the characters the program itself draws, under family names of their own.

    subsetfaces.py --out DIR --licence OFL.txt --sources FILE... -- FACE...

Each FACE is NAME=COLLECTION#FAMILY: the face of that family in the collection, cut down into
DIR/NAME.otf, which gets the family name of FAMILIES (by the part of NAME between the dashes) and
the style of the source face. The characters are every character in the SOURCES beyond ASCII
and the printable ASCII characters. DIR/LICENSE-OFL.txt gets the source faces' copyright and
licence notices followed by the licence text.

Outlines, hints and the layout features that a shaper applies by default are kept as they are, so that every kept character is drawn
exactly as the source face draws it; the program puts the full faces behind these for any other
character.
"""
import argparse
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

FAMILIES = {"song": "Ostrevan Song", "hei": "Ostrevan Hei"}


def characters(sources):
    """The printable ASCII characters, and every other character of the sources, written as it
    is or as a universal character name (\\u2236)."""
    found = set(range(0x20, 0x7F))
    for path in sources:
        with open(path, encoding="utf-8") as source:
            text = source.read()
        found.update(ord(c) for c in text if ord(c) >= 0x80)
        found.update(int(code, 16) for code in re.findall(r"\\u([0-9A-Fa-f]{4})", text))
        found.update(int(code, 16) for code in re.findall(r"\\U([0-9A-Fa-f]{8})", text))
    return sorted(found)


def rename(font, family, style):
    """The family and style names, and nothing else of the source names but its notices."""
    names = font["name"]
    notices = {record.nameID: record.toUnicode() for record in names.names
               if record.nameID in (0, 13, 14) and record.platformID == 3}
    postscript = family.replace(" ", "") + "-" + style
    names.names = []
    for name_id, text in [(0, notices.get(0)), (1, family), (2, style),
                          (3, postscript), (4, family + " " + style), (6, postscript),
                          (13, notices.get(13)), (14, notices.get(14))]:
        if text:
            names.setName(text, name_id, 3, 1, 0x409)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        for key, value in (("FullName", family + " " + style), ("FamilyName", family)):
            if hasattr(top, key):
                setattr(top, key, value)
    return notices


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("faces", nargs="+")
    arguments = parser.parse_args()

    unicodes = characters(arguments.sources)
    os.makedirs(arguments.out, exist_ok=True)
    notices = []
    sources = []
    for face in arguments.faces:
        name, source = face.split("=", 1)
        path, wanted = source.rsplit("#", 1)
        family = FAMILIES[name.split("-")[1]]
        faces = [font for font in TTCollection(path).fonts
                 if font["name"].getDebugName(1) == wanted]
        if not faces:
            sys.exit("subsetfaces.py: no face of %s in %s" % (wanted, path))
        font = faces[0]
        style = font["name"].getDebugName(2) or "Regular"
        source_family = font["name"].getDebugName(1)
        if source_family not in sources:
            sources.append(source_family)

        options = subset.Options()
        # The default features are those a shaper applies without being asked; the program
        # asks for no other.
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.notdef_outline = True
        options.hinting = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=unicodes)
        subsetter.subset(font)
        found = rename(font, family, style)
        notice = found.get(0, "")
        if notice and notice not in notices:
            notices.append(notice)
        font.save(os.path.join(arguments.out, name + ".otf"))

    with open(arguments.licence, encoding="utf-8") as licence:
        text = licence.read()
    with open(os.path.join(arguments.out, "LICENSE-OFL.txt"), "w", encoding="utf-8") as out:
        out.write("The faces in this folder are cut down from " + " and ".join(sources) +
                  "\nto the characters the program draws, and renamed as the licence asks.\n\n")
        for notice in notices:
            out.write(notice + "\n")
        out.write("\n" + text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
