# Expands the runs of arcade sound codes to PC cue rows, as written in the
# sound routing's description: "code range -> row range" items, hexadecimal
# codes without 0x. Prints one "code row" line per code, in hexadecimal and
# decimal.
RUNS = """A00002→2, A00301→6, A01000–A0100E→8–22, A01101–A01102→23–24, A01109→25, A0110B–A0110C→26–27, A01200→28, A01207–A0120E→29–36, A01212–A01213→37–38, A01217–A01218→39–40, A0121B–A0121F→41–45, A01221–A0122B→46–56, A0122D–A0122E→57–58, A01230–A01235→59–64, A01239–A0123A→65–66, A0123C–A01244→67–75, A01249–A0124A→76–77, A0124E→78, A01250–A01251→79–80, A01254–A01255→81–82, A01257→83, A01259→84, A0125B–A0125C→85–86, A0125F→87, A01261→88, A01263→89, A01269→90, A0126C→91, A01300→92, A01303–A01304→93–94, A01312–A01314→95–97, A01317–A0131A→98–101, A0131C→102, A0131E–A0132C→103–117, A0132E→118, A01330–A01332→119–121, A01335→122, A01338–A01339→123–124, A0133B→125, A0133D→126, A01341–A01345→127–131, A01347→132, A01349–A0134B→133–135, A0134D–A01352→136–141, A01354–A0135D→142–151, A01360–A01363→152–155, A01366–A01367→156–157, A01401–A01408→158–165, A0140A–A0140F→166–171, A01411–A01415→172–176, A01418–A0141E→177–183, A01420–A0142B→184–195, A0142D–A0143E→196–213, A01440–A01468→214–254, A0146A–A01475→255–266"""

for item in RUNS.split(","):
    codes, rows = item.strip().split("→")
    c = [int(x, 16) for x in codes.split("–")]
    r = [int(x) for x in rows.split("–")]
    first_code, last_code = c[0], c[-1]
    first_row, last_row = r[0], r[-1]
    assert last_code - first_code == last_row - first_row, item
    for i in range(last_code - first_code + 1):
        print("%06X %d" % (first_code + i, first_row + i))
