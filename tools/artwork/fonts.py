"""The label font the program embeds, cut down to the characters it can draw.

Labels and the name box hold Windows-1252 text, so the subset keeps the code page's printable
characters and drops everything the rasteriser never reads (hinting, layout tables, kerning):
the outlines, their boxes and the metrics stay as they are, so every label keeps its pixels.

A cut face is a modified version under the SIL Open Font License, which keeps the name
"Liberation" for the original: the cut faces are named "Tanglepath Label" and say what they
come from, with the copyright, trademark and licence records as they were.
"""

import os

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/liberation2"
# Each source face, the file it is cut into, and its style.
FACES = (("LiberationSans-Regular.ttf", "TanglepathLabel-Regular.ttf", "Regular"),
         ("LiberationSans-Bold.ttf", "TanglepathLabel-Bold.ttf", "Bold"))
FAMILY = "Tanglepath Label"
# What stb_truetype reads, and the name table that carries the copyright and the licence.
KEPT_TABLES = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "OS/2"}


def code_page_characters():
    """Every character of Windows-1252 from the space on, but DEL: what the name box takes."""
    characters = set()
    for byte in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        try:
            character = bytes([byte]).decode("cp1252")
        except UnicodeDecodeError:
            continue  # the five bytes the code page leaves undefined
        characters.add(ord(character))
    return sorted(characters)


def rename_face(font, style):
    """The name records that identify the face carry its own name; the rest stay."""
    version = font["name"].getDebugName(5) or ""
    names = {
        1: FAMILY,
        3: f"{FAMILY} {style}; {version}",
        4: FAMILY if style == "Regular" else f"{FAMILY} {style}",
        6: FAMILY.replace(" ", "") + "-" + style,
        10: "Liberation Sans 2 cut down to the characters of Windows-1252 for the labels of "
            "Tanglepath.",
    }
    table = font["name"]
    table.names = [record for record in table.names if record.nameID not in (16, 17, 21, 22)]
    for record in table.names:
        if record.nameID in names:
            record.string = names[record.nameID]


def subset_face(source, target, style):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.recalc_bounds = False
    options.drop_tables += ["GDEF", "GPOS", "GSUB", "kern", "FFTM", "gasp", "DSIG"]
    # The source's own dates stay, so that every run writes the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=code_page_characters())
    subsetter.subset(font)
    for tag in list(font.keys()):
        if tag not in KEPT_TABLES and tag != "GlyphOrder":
            del font[tag]
    rename_face(font, style)
    font.save(target)
    check_same_glyphs(source, target)


def check_same_glyphs(source, target):
    """Each kept character has the outline, box and metrics it had in the full font."""
    full, cut = TTFont(source), TTFont(target)
    for tag, fields in (("head", ("unitsPerEm",)), ("hhea", ("ascent", "descent", "lineGap"))):
        for field in fields:
            if getattr(full[tag], field) != getattr(cut[tag], field):
                raise RuntimeError(f"{target}: {tag}.{field} changed")
    full_map, cut_map = full.getBestCmap(), cut.getBestCmap()
    for code in code_page_characters():
        if code not in full_map:
            continue
        if code not in cut_map:
            raise RuntimeError(f"{target}: U+{code:04X} is missing")
        before, after = full_map[code], cut_map[code]
        if full["hmtx"][before] != cut["hmtx"][after]:
            raise RuntimeError(f"{target}: U+{code:04X} has other metrics")
        old, new = full["glyf"][before], cut["glyf"][after]
        if (getattr(old, "xMin", 0), getattr(old, "yMin", 0), getattr(old, "xMax", 0),
                getattr(old, "yMax", 0)) != (getattr(new, "xMin", 0), getattr(new, "yMin", 0),
                                             getattr(new, "xMax", 0), getattr(new, "yMax", 0)):
            raise RuntimeError(f"{target}: U+{code:04X} has another box")
        old_points = old.getCoordinates(full["glyf"])
        new_points = new.getCoordinates(cut["glyf"])
        if (list(old_points[0]), old_points[1], list(old_points[2])) != (
                list(new_points[0]), new_points[1], list(new_points[2])):
            raise RuntimeError(f"{target}: U+{code:04X} has another outline")


def write_fonts(folder):
    os.makedirs(folder, exist_ok=True)
    for source, target, style in FACES:
        subset_face(os.path.join(SOURCE, source), os.path.join(folder, target), style)
