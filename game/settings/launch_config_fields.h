// The rows of the settings record, in the order launcher.ini holds them.
//
// Included with these macros defined (the ones a user does not need may be
// left undefined; they then expand to nothing):
//   VESK_SETTING(type, member, key, codec, default...)  a member with a line of its own
//   VESK_OLDKEY(type, member, key, codec, default...)   a member read from older files, never written
//   VESK_MEMBER(type, member, default...)               a member without a line of its own
//   VESK_FIELD(place, key, codec)                       a line for a part of a member
//   VESK_LINE(key, codec)                               a line without a member: older keys, versions
//   VESK_BLOCK(codec)                                   a family of lines that the codec reads and writes
// The codecs (settings_lines.h) say how a value is read and written.
#ifndef VESK_SETTING
#define VESK_SETTING(type, member, key, codec, ...)
#endif
#ifndef VESK_OLDKEY
#define VESK_OLDKEY(type, member, key, codec, ...)
#endif
#ifndef VESK_MEMBER
#define VESK_MEMBER(type, member, ...)
#endif
#ifndef VESK_FIELD
#define VESK_FIELD(place, key, codec)
#endif
#ifndef VESK_LINE
#define VESK_LINE(key, codec)
#endif
#ifndef VESK_BLOCK
#define VESK_BLOCK(codec)
#endif

#define VESK_SIGHT(seat, suffix)                                        \
  VESK_FIELD(sights[seat].style, "crosshair" suffix, SightStyle(seat))  \
  VESK_FIELD(sights[seat].custom, "crosshaircustom" suffix, SightText(seat)) \
  VESK_FIELD(sights[seat].size, "crosssize" suffix, SightInt(seat, 0, 4)) \
  VESK_FIELD(sights[seat].thickness, "crossthick" suffix, SightInt(seat, 0, 3)) \
  VESK_FIELD(sights[seat].colour, "crosscolour" suffix, SightInt(seat, 0, 9))

// Game files, models and sound.
VESK_MEMBER(Text, baseFolder, )  // the package folder the data paths are stored against
VESK_SETTING(Text, arcade, "arcade", DataPath(), )
VESK_SETTING(Text, pc, "pc", DataPath(), )
VESK_SETTING(int, models, "models", Clamp(0, 2), 0)
VESK_SETTING(int, mixedmodels, "mixedmodels", MixedModels(), 0)
VESK_SETTING(Flag, mixextras, "mixextras", FlagBit(), 1)
VESK_SETTING(int, sound, "sound", Clamp(0, 2), 0)
VESK_SETTING(int, voice, "voice", Clamp(0, 2), 0)
VESK_SETTING(Flag, reloadvoice, "reloadvoice", FlagBit(), 1)
VESK_SETTING(int, soundchip, "soundchip", OneOf(0, {1}), 0)
VESK_SETTING(Text, spanishpc, "spanishpc", DataPath(), )
// Game rules.
VESK_SETTING(int, players, "players", Clamp(1, 4), 1)
VESK_SETTING(int, p2input, "p2input", Clamp(0, 3), 0)
VESK_SETTING(int, difficulty, "difficulty", Clamp(0, 4), 2)
VESK_SETTING(int, lives, "lives", Lives(), 9)
VESK_LINE("startlives", StartLives())
VESK_LINE("maxlives", MaxLives())
VESK_SETTING(int, soloseat, "soloseat", OneOf(0, {1}), 0)
VESK_SETTING(Flag, chapterretry, "chapterretry", FlagBit(), 0)
VESK_SETTING(int, blood, "blood", Clamp(0, 5), 0)
VESK_SETTING(Flag, cuts, "cuts", FlagBit(), 1)
VESK_SETTING(Flag, title, "title", FlagBit(), 1)
VESK_SETTING(Flag, fbi, "fbi", FlagBit(), 0)
VESK_SETTING(Flag, pcsplash, "pcsplash", FlagBit(), 1)
VESK_SETTING(int, gametext, "gametext", OneOf(0, {1}), 0)
VESK_SETTING(Text, lang, "lang", Head(16), )
VESK_SETTING(int, subtitles, "subtitles", Subtitles(), 2)
VESK_SETTING(int, subtitlesize, "subtitlesize", Clamp(25, 400), 100)
VESK_SETTING(int, aspect, "aspect", Clamp(0, 2), 0)
VESK_SETTING(int, widen2d, "widen2d", Clamp(0, 1), 0)
VESK_SETTING(Flag, fullscreen, "fullscreen", Fullscreen(), 1)
VESK_SETTING(Flag, autoreload, "autoreload", FlagBit(), 0)
VESK_SETTING(Flag, edgereload, "edgereload", FlagBit(), 0)
VESK_SETTING(int, vrdual, "vrdual", Clamp(-1, 1), -1)
VESK_SETTING(int, vrlaser, "vrlaser", Clamp(-1, 1), -1)
VESK_SETTING(int, vrcrosshair, "vrcrosshair", Clamp(-1, 1), -1)
VESK_SETTING(int, vrmenuhands, "vrmenuhands", Clamp(-1, 1), -1)
VESK_SETTING(int, vrgunhand, "vrgunhand", Clamp(-1, 1), -1)
VESK_SETTING(int, cutcross, "cutcross", Clamp(0, 2), 0)
VESK_SETTING(int, vrview, "vrview", Clamp(-1, 1), -1)
VESK_SETTING(int, vrscreendist, "vrscreendist", OneOf(-1, {2, 3, 4, 6}), -1)
VESK_SETTING(int, vrscreensize, "vrscreensize", Clamp(-1, 2), -1)
VESK_SETTING(int, vrcutscenes, "vrcutscenes", Clamp(-1, 1), -1)
VESK_SETTING(int, vrvignette, "vrvignette", Clamp(-1, 1), -1)
VESK_SETTING(Flag, scoredisplay, "scoredisplay", FlagBit(), 0)
VESK_SETTING(Flag, bossnames, "bossnames", FlagBit(), 0)
VESK_SETTING(Flag, attractgore, "attractgore", FlagBit(), 1)
VESK_SETTING(Flag, updatecheck, "updatecheck", FlagBit(), 1)
VESK_SETTING(Text, lastversion, "lastversion", Head(24), )
VESK_SETTING(Flag, holdskip, "holdskip", FlagBit(), 1)
// Picture.
VESK_LINE("displaymode", DisplayMode())
VESK_SETTING(Flag, exclusive, "exclusive", Exclusive(), 0)
VESK_SETTING(util::Size, resolution_fullscreen, "resolution_fullscreen", SizeKey(), )
VESK_SETTING(util::Size, resolution_window, "resolution_window", SizeKey(), )
VESK_SETTING(int, gamespeed, "gamespeed", GameSpeed(), -1)
VESK_SETTING(int, continues, "continues", Clamp(0, 9), 5)
VESK_SETTING(Flag, freeplay, "freeplay", FlagBit(), 0)
VESK_SETTING(int, framerate, "framerate", FrameRate(), 0)
VESK_SETTING(Flag, vsync, "vsync", FlagBit(), 1)
VESK_SETTING(int, renderer, "renderer", Renderer(), 0)
VESK_OLDKEY(int, drawdepth, "drawdepth", DrawDepth(), 1)
VESK_SETTING(Flag, smooth, "smooth", FlagBit(), 1)
VESK_SETTING(Flag, hitsparks, "hitsparks", FlagBit(), 1)
VESK_SETTING(Flag, muzzleflash, "muzzleflash", FlagBit(), 1)
VESK_SETTING(int, shotflashsize, "shotflashsize", Clamp(0, 2), 1)
VESK_SETTING(Flag, showcrosshairs, "showcrosshairs", FlagBit(), 1)
VESK_SETTING(Flag, bloodparticles, "bloodparticles", FlagBit(), 1)
VESK_SETTING(Flag, hitmarks, "hitmarks", FlagBit(), 0)
VESK_SETTING(int, transparency, "transparency", Clamp(0, 3), 3)
VESK_SETTING(int, pcrenderer, "pcrenderer", PcRenderer(), 0)
// Online play.
VESK_SETTING(Text, netname, "netname", Head(16), )
VESK_SETTING(Text, display, "display", Plain(), )
VESK_SETTING(int, netinfo, "netinfo", Clamp(0, 2), 1)
VESK_SETTING(Flag, netstun, "netstun", FlagBit(), 1)
VESK_SETTING(Text, stunservers, "stunservers", Cut(400), )
VESK_SETTING(Flag, netpcmode, "netpcmode", FlagBit(), 0)
VESK_SETTING(int, netbossmode, "netbossmode", OneOf(0, {2, 3, 4, 5, 6}), 0)
VESK_SETTING(IntPair, netpcchar, "netpcchar", NetPcChar(), {0, 0})
// Rules of the extra modes and four-player games.
VESK_SETTING(int, whizzomode, "whizzomode", Whizzo(), 0)
VESK_SETTING(int, boss4p, "boss4p", Clamp(0, 200), 50)
VESK_SETTING(int, enemy4p, "enemy4p", Enemy4p(), 50)
VESK_SETTING(int, teamflash, "teamflash", Clamp(0, 3), 0)
VESK_SETTING(Flag, trailer, "trailer", FlagBit(), 0)
VESK_SETTING(Text, scene4p, "scene4p", Plain(), )
// The CRT filter and gamma.
VESK_MEMBER(CrtSettings, crt, )
VESK_FIELD(crt.preset, "crt", CrtPreset())
VESK_FIELD(crt.scan, "crt.scan", Clamp(0, 10))
VESK_FIELD(crt.mask, "crt.mask", Clamp(0, 10))
VESK_FIELD(crt.maskType, "crt.masktype", Clamp(0, 3))
VESK_FIELD(crt.curve, "crt.curve", Clamp(0, 10))
VESK_FIELD(crt.bloom, "crt.bloom", Clamp(0, 10))
VESK_FIELD(crt.bright, "crt.bright", Clamp(0, 10))
VESK_FIELD(crt.crispSights, "crt.crispsights", FlagBit())
VESK_FIELD(crt.shotFiltered, "crt.shotfiltered", FlagBit())
VESK_SETTING(int, gamma, "gamma", Gamma(), 100)
VESK_SETTING(int, menugamma, "menugamma", Gamma(), 100)
VESK_SETTING(int, blacklevel, "blacklevel", Clamp(0, 64), 64)
VESK_SETTING(Flag, vrr, "vrr", FlagBit(), 0)
// Audio and menus.
VESK_SETTING(Flag, music, "music", FlagBit(), 1)
VESK_SETTING(int, musicvolume, "musicvolume", Volume(), 100)
VESK_SETTING(int, sfxvolume, "sfxvolume", Volume(), 100)
VESK_SETTING(int, musicnumbering, "musicnumbering", Clamp(0, 2), 0)
VESK_SETTING(int, menumusic, "menumusic", MenuMusic(), 12)
VESK_SETTING(int, menustyle, "menustyle", Clamp(0, 1), 1)
VESK_SETTING(int, livebg, "livebg", Clamp(0, 2), 0)
VESK_SETTING(int, menufps, "menufps", OneOf(0, {30, 60, 120}), 0)
VESK_SETTING(int, menublood, "menublood", Clamp(0, 0x7FFFFFFF), 0)
VESK_SETTING(Text, gallery, "gallery", Head(16), )
VESK_SETTING(int, gallerybg, "gallerybg", Clamp(0, 63), 0)
VESK_SETTING(int, gallerylayout, "gallerylayout", Clamp(0, 2), 0)
VESK_SETTING(Text, scenecast, "scenecast", Plain(), )
VESK_SETTING(Text, characters, "characters", Plain(), )
VESK_SETTING(Flag, charselect, "charselect", FlagBit(), 1)
// Typing mode.
VESK_SETTING(Flag, qwel_live, "qwel_live", FlagBit(), 0)
VESK_SETTING(Flag, qwel_practice, "qwel_practice", FlagBit(), 0)
VESK_SETTING(Text, qwel_packs, "qwel_packs", Plain(), "builtin")
VESK_SETTING(Text, qwel_mutators, "qwel_mutators", Plain(), )
VESK_SETTING(Flag, qwel_tts, "qwel_tts", FlagBit(), 0)
// Light guns, prompts and the menu cursor.
VESK_SETTING(int, guntype, "guntype", Clamp(0, 2), 0)
VESK_SETTING(int, gunflash, "gunflash", Clamp(0, 2), 0)
VESK_SETTING(int, gunborder, "gunborder", Clamp(0, 4), 0)
VESK_SETTING(int, padprompts, "padprompts", Clamp(0, 14), 0)
VESK_SETTING(int, buttonstyle, "buttonstyle", Clamp(0, 2), 0)
VESK_SETTING(int, iconoutline, "iconoutline", OneOf(1, {0}), 0)
VESK_SETTING(int, touchcursor, "touchcursor", Clamp(0, 1), 1)
VESK_SETTING(int, gyrocursor, "gyrocursor", Clamp(0, 2), 1)
VESK_SETTING(int, touchcursorsens, "touchcursorsens", CursorSens(0), 100)
VESK_SETTING(int, gyrocursorsens, "gyrocursorsens", CursorSens(1), 100)
VESK_LINE("cursorspeed", CursorSpeed(0))
VESK_LINE("gyrocursorspeed", CursorSpeed(1))
VESK_SETTING(int, mousesens1, "mousesens1", Clamp(5, 20), 10)
VESK_SETTING(int, mousesens2, "mousesens2", Clamp(5, 20), 10)
// Program and Steam.
VESK_MEMBER(Texts5, steamart, )
VESK_FIELD(steamart[0], "steamart0", Plain())
VESK_FIELD(steamart[1], "steamart1", Plain())
VESK_FIELD(steamart[2], "steamart2", Plain())
VESK_FIELD(steamart[3], "steamart3", Plain())
VESK_FIELD(steamart[4], "steamart4", Plain())
// Sights, seats and pads.
VESK_MEMBER(SeatSights, sights, )
VESK_SIGHT(0, "")
VESK_SIGHT(1, "2")
VESK_SIGHT(2, "3")
VESK_SIGHT(3, "4")
VESK_SETTING(int, p1input, "p1input", OneOf(0, {2, 3}), 0)
VESK_SETTING(int, p3input, "p3input", OneOf(2, {0, 1, 2, 3}), 2)
VESK_SETTING(int, p4input, "p4input", OneOf(2, {0, 1, 2, 3}), 2)
VESK_MEMBER(SeatInts, bots, )  // seat 1's entry has no line and stays 0
VESK_FIELD(bots[1], "p2bot", Clamp(0, 4))
VESK_FIELD(bots[2], "p3bot", Clamp(0, 4))
VESK_FIELD(bots[3], "p4bot", Clamp(0, 4))
VESK_LINE("padv", PadVersion())
VESK_MEMBER(SeatPads, pads, )
VESK_BLOCK(PadLines())
// Light guns: calibration (readings at the two targets, x and y of each, as
// fractions of the screen), device and its shown name.
VESK_MEMBER(GunCals, gunCal, {{{0.1f, 0.1f, 0.9f, 0.9f}}, {{0.1f, 0.1f, 0.9f, 0.9f}}, {{0.1f, 0.1f, 0.9f, 0.9f}},
                              {{0.1f, 0.1f, 0.9f, 0.9f}}})
VESK_MEMBER(Texts4, gunDev, )
VESK_MEMBER(Texts4, gunName, )
VESK_MEMBER(int, calibrateNext, 0)  // the next game starts with the gun calibration
VESK_BLOCK(GunLines())
VESK_SETTING(int, chapter, "chapter", Chapter(), 0)
VESK_SETTING(int, bloodrgb, "bloodrgb", BloodRgb(), 0xFFFFFF)
VESK_LINE("bloodv", BloodVersion())
// Mods.
VESK_SETTING(Names, mods, "mods", NameList(), )
VESK_SETTING(Names, modsOff, "modsoff", NameList(), )
VESK_MEMBER(NamedTexts, modSettings, )
VESK_BLOCK(ModSettingLines())
// Bindings (their lines follow the mod settings; see binds.h).
VESK_MEMBER(SeatKeys, keyBinds, {defaultKeys(0), defaultKeys(1), defaultKeys(2), defaultKeys(3)})
VESK_MEMBER(SeatPadBinds, padBinds, )

#undef VESK_SIGHT
#undef VESK_SETTING
#undef VESK_OLDKEY
#undef VESK_MEMBER
#undef VESK_FIELD
#undef VESK_LINE
#undef VESK_BLOCK
