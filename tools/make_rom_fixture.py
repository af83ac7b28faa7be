#!/usr/bin/env python3
"""Writes synthetic game files for the data checks into OUT:

  OUT/roms/           the 29 arcade ROMs: random bytes at their real sizes
  OUT/arcade_table.tsv  their table (file, region, offset, size, crc32, sha1)
  OUT/reference/      the seven regions built from them by this script
  OUT/pc/             156 small PC files under the PC edition's paths, with a
                      sprite file (SPRITE/SPR.RBH) and a texture file
                      (BIGGER.VMC) that the menus' pictures load from
  OUT/pc_table.tsv    their table (path, size, sha1)
  OUT/eu/BIGGER.VMC   a sparse 55,211,636-byte file with the European CD's 5 bytes
  OUT/eu/US.VMC       the same with the US bytes at those offsets

The ROM layout comes from the published table kept with the tests
(tests/data/arcade_roms.tsv) or from --layout. With --regions DIR the ROMs
are cut from the region files of DIR (maincpu.bin, main_data.bin, ..., zero
past their ends; a region without a file is zeros), so that the regions the
data check builds from them are those files again, in place of random bytes.
With --hud-sprites the sprite file also holds the seats' sights, so that the
game's HUD and its pause box draw as the PC edition's. With --menu-fonts it
also holds every glyph of the menus' sprite fonts, so that the classic
pages lay their texts, rows and tabs out at a real font's sizes.
"""
import argparse
import hashlib
import os
import random
import struct
import zlib

REGIONS = [("maincpu", 0x200000), ("main_data", 0x2000000), ("copro_data", 0x800000), ("polygons", 0x2000000),
           ("textures", 0x1000000), ("audiocpu", 0x80000), ("samples", 0x800000)]
WHOLE = {"audiocpu", "samples"}
# offset, European byte, US byte
EU = [(17109976, 0xFD, 0xBD), (20519160, 0xFD, 0xBD), (20648664, 0xFE, 0xDE), (36476376, 0xFD, 0xBD),
      (42048312, 0xEE, 0xCE)]


def default_layout():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "tests", "data", "arcade_roms.tsv")
    if os.path.exists(path):
        return path
    raise SystemExit("arcade_roms.tsv not found; give --layout")


def pc_paths():
    names = []
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "game", "checks", "pc_tables.cpp")) as f:
        in_us = False
        for line in f:
            if line.startswith("const PcFile kPcFiles["):
                in_us = True
            elif in_us and line.startswith("};"):
                break
            elif in_us and '{"' in line:
                names.append(line.split('"')[1])
    return names


def rom_from_region(folder, region, offset, size):
    """The ROM's bytes as the region file holds them: whole, or bytes 2k and
    2k + 1 from offset + 4k and offset + 4k + 1."""
    path = os.path.join(folder, region + ".bin")
    whole = region in WHOLE
    span = size if whole else 2 * size
    held = open(path, "rb").read()[offset:offset + span] if os.path.exists(path) else b""
    held = held.ljust(span, b"\0")
    if whole:
        return held
    rom = bytearray(size)
    rom[0::2] = held[0::4]
    rom[1::2] = held[1::4]
    return bytes(rom)


def piff(form, chunks):
    out = b"PIFF" + struct.pack("<I", 0x1234) + form
    for name, data in chunks:
        out += name + struct.pack("<I", len(data)) + data
    return out


# The menus' pictures, font and cursor: the sprites the front end loads,
# each 16 x 24 on texture page 1; and the opening splash's picture, the
# whole page.
MENU_SPRITES = {211: (16, 24), 249: (16, 24), 446: (16, 24), 605: (16, 24), 35: (16, 24), 447: (16, 24),
                161: (256, 256)}
# The two seats' sights, without which the game's HUD draws its own sights
# and its own pause box in place of the PC edition's.
HUD_SPRITES = {0x45E: (24, 24), 0x45F: (24, 24)}
# The sprite fonts' variants: their first glyph sprite and their glyphs'
# size. Each holds the characters 33 to 126 (a space is drawn as a gap, not
# a glyph) and the bytes 191 to 254. The menu font's variants (dimmed, plain
# and lit) are 12 x 24: 13 units a character with its gap, which spreads the
# settings pages' six tabs over the page as a proportional font of that
# mean width does.
FONT_VARIANTS = [(2, 12, 24), (254, 16, 32), (413, 12, 24), (572, 12, 24), (731, 12, 24), (890, 7, 12)]


def font_sprites():
    sprites = {}
    for first, w, h in FONT_VARIANTS:
        for c in list(range(33, 127)) + list(range(191, 255)):
            sprites[first + c - (32 if c < 127 else 96)] = (w, h)
    return sprites


def sprite_file(sprites, count=1640):
    """SPRITE/SPR.RBH: an offset table, then per sprite its part count, four
    header words, width, height and parts (corners, u, v, page)."""
    table, records = b"", b""
    for n in range(count):
        table += struct.pack("<I", 4 * count + len(records))
        if n in sprites:
            w, h = sprites[n]
            records += struct.pack("<I4H2H", 1, 0, 0, 0, 0, w, h)
            records += struct.pack("<4h2BHHH", 0, 0, w, h, 0, 0, 0, 1, 0)
        else:
            records += struct.pack("<I4H2H", 0, 0, 0, 0, 0, 0, 0)
    return piff(b"RBHF", [(b"HEAD", bytes(12)), (b"BODY", table + records)])


def texture_file():
    """A VMC texture file: texture page 1, 256 x 256 texels of one colour."""
    page = struct.pack("<IIHH", 0, 1, 256, 256).ljust(64, b"\0") + struct.pack("<H", 0xFC00) * 65536
    return piff(b"VVTP", [(b"BODY", page)])


def pc_file(path, index, rng):
    if path == "QARNE.EXE":
        return b"MZ" + rng.randbytes(2046)
    if path == "ART/STAGE1/CREATURE/BIGGER.VMC":
        return texture_file()
    return b"PIFF" + rng.randbytes(100 + 3 * index - 4)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--layout", default=None)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--regions", default=None)
    ap.add_argument("--hud-sprites", action="store_true")
    ap.add_argument("--menu-fonts", action="store_true")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    out = args.out
    for sub in ("roms", "reference", "pc", "eu"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    rows = [l.rstrip("\n").split("\t") for l in open(args.layout or default_layout())][1:]
    regions = {name: bytearray(size) for name, size in REGIONS}
    with open(os.path.join(out, "arcade_table.tsv"), "w") as table:
        table.write("file\tregion\toffset\tsize\tcrc32\tsha1\n")
        for f, region, offset, size, _, _ in rows:
            offset, size = int(offset, 16), int(size, 16)
            data = rom_from_region(args.regions, region, offset, size) if args.regions else rng.randbytes(size)
            open(os.path.join(out, "roms", f), "wb").write(data)
            table.write("%s\t%s\t0x%06x\t0x%06x\t%08x\t%s\n" % (f, region, offset, size, zlib.crc32(data),
                                                                hashlib.sha1(data).hexdigest()))
            r = regions[region]
            if region in WHOLE:
                r[offset:offset + size] = data
            else:
                # Bytes 2k and 2k + 1 go to offset + 4k and offset + 4k + 1.
                r[offset:offset + 2 * size:4] = data[0::2]
                r[offset + 1:offset + 2 * size:4] = data[1::2]
    m = regions["main_data"]
    for c in range(1, 8):
        m[0x1800000 + c * 0x100000:0x1900000 + c * 0x100000] = m[0x1800000:0x1900000]
    for name, data in regions.items():
        open(os.path.join(out, "reference", name + ".bin"), "wb").write(data)

    with open(os.path.join(out, "pc_table.tsv"), "w") as table:
        for i, path in enumerate(pc_paths()):
            data = pc_file(path, i, rng)
            full = os.path.join(out, "pc", *path.split("/"))
            os.makedirs(os.path.dirname(full), exist_ok=True)
            open(full, "wb").write(data)
            table.write("%s\t%d\t%s\n" % (path, len(data), hashlib.sha1(data).hexdigest()))
    os.makedirs(os.path.join(out, "pc", "SPRITE"), exist_ok=True)
    sprites = {**MENU_SPRITES, **(font_sprites() if args.menu_fonts else {}),
               **(HUD_SPRITES if args.hud_sprites else {})}
    open(os.path.join(out, "pc", "SPRITE", "SPR.RBH"), "wb").write(sprite_file(sprites))

    for name, column in (("BIGGER.VMC", 1), ("US.VMC", 2)):
        with open(os.path.join(out, "eu", name), "wb") as f:
            for row in EU:
                f.seek(row[0])
                f.write(bytes([row[column]]))
            f.truncate(55211636)


if __name__ == "__main__":
    main()
