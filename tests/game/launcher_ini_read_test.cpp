// Reading launcher.ini: leniency, older keys and values, damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/settings/launch_config.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::LaunchConfig;
using vesk::game::PadStyle;

// Loads the text into a fresh LaunchConfig, so whatever the text does not set shows its default,
// apart from the rules load() applies after reading. ok may be null when the caller does not need
// the result of load().
LaunchConfig loaded(const std::string& text, bool* ok = nullptr) {
  vesk::test::TempDir dir;
  LaunchConfig c;
  const bool read = c.load(dir.write("launcher.ini", text));
  if (ok) *ok = read;
  return c;
}

// check holds the row's own expectations, since the rows look at different fields. It is a
// std::function so that a row may also capture values, as the pad table does with neutral.
struct Case {
  const char* name;
  std::string text;
  std::function<void(const LaunchConfig&)> check;
};

TEST(LauncherIniRead, ValuesAreBroughtIntoTheirAllowedSets) {
  // Some rows come in pairs because a second key tells how old the file is. blood=4 alone is the
  // older custom blood and becomes 5, but stays 4 beside bloodv=2; boss4p=25 alone is doubled to
  // 50, but stays 25 once enemy4p is there. Dropping the second key from such a row changes its
  // meaning.
  const Case cases[] = {
      {"players above", "players=9", [](const LaunchConfig& c) { EXPECT_EQ(c.players, 4); }},
      {"players a word", "players=many", [](const LaunchConfig& c) { EXPECT_EQ(c.players, 1); }},
      {"a key with a leading space", " players=3",
       [](const LaunchConfig& c) { EXPECT_EQ(c.players, 1); }},
      {"leading blanks and sign", "difficulty=  -3\nblacklevel= +30",
       [](const LaunchConfig& c) {
         // Blanks and a sign after the equals sign are read, and -3 is then raised to 0. A blank
         // before the key is different: in the row above, " players" is not taken for players.
         EXPECT_EQ(c.difficulty, 0);
         EXPECT_EQ(c.blacklevel, 30);
       }},
      {"the later line wins", "players=2\nplayers=3",
       [](const LaunchConfig& c) { EXPECT_EQ(c.players, 3); }},
      {"a carriage return stays part of the value", "lang=es\r",
       [](const LaunchConfig& c) { EXPECT_EQ(c.lang, "es\r"); }},
      {"a huge number is held, not wrapped", "subtitlesize=99999999999999",
       [](const LaunchConfig& c) { EXPECT_EQ(c.subtitlesize, 400); }},
      {"crosshair older number", "crosshair=5",
       [](const LaunchConfig& c) {
         // The older number counts one higher than today's style, so 5 becomes 4, and it goes to
         // the last seat as well as the first.
         EXPECT_EQ(c.sights[0].style, 4);
         EXPECT_EQ(c.sights[3].style, 4);
       }},
      {"unseen seats copy seat 1", "crosshair=7\ncrosssize=4\ncrosshair2=1",
       [](const LaunchConfig& c) {
         // Seat 2 has a line of its own and so copies nothing: its size stays 2 although seat 1
         // has 4. Seats 3 and 4 have none and take both style and size from seat 1.
         EXPECT_EQ(c.sights[1].style, 1);
         EXPECT_EQ(c.sights[1].size, 2);
         EXPECT_EQ(c.sights[2], c.sights[0]);
         EXPECT_EQ(c.sights[3].size, 4);
       }},
      {"lives not a code", "lives=30", [](const LaunchConfig& c) { EXPECT_EQ(c.lives, 9); }},
      {"lives a pair code", "lives=20", [](const LaunchConfig& c) { EXPECT_EQ(c.lives, 0x14); }},
      {"older lives pair", "startlives=4\nmaxlives=5",
       [](const LaunchConfig& c) { EXPECT_EQ(c.lives, 10); }},
      {"older most lives alone", "lives=0\nmaxlives=9",
       [](const LaunchConfig& c) { EXPECT_EQ(c.lives, 0x19); }},
      {"gamespeed arcade", "gamespeed=arcade",
       [](const LaunchConfig& c) { EXPECT_EQ(c.gamespeed, 0); }},
      {"gamespeed 60 and more", "gamespeed=60Hz",
       [](const LaunchConfig& c) { EXPECT_EQ(c.gamespeed, -1); }},
      {"gamespeed 1 and more", "gamespeed=1x",
       [](const LaunchConfig& c) { EXPECT_EQ(c.gamespeed, 1); }},
      {"bloodrgb with a prefix", "bloodrgb=#FF0000",
       [](const LaunchConfig& c) { EXPECT_EQ(c.bloodrgb, 0); }},
      {"bloodrgb seven digits", "bloodrgb=1FFFFFF",
       [](const LaunchConfig& c) { EXPECT_EQ(c.bloodrgb, 0xFFFFFF); }},
      {"bloodrgb stops at a non-digit", "bloodrgb=12abzz",
       [](const LaunchConfig& c) { EXPECT_EQ(c.bloodrgb, 0x12AB); }},
      {"older custom blood", "blood=4", [](const LaunchConfig& c) { EXPECT_EQ(c.blood, 5); }},
      {"today's blood 4", "blood=4\nbloodv=2",
       [](const LaunchConfig& c) { EXPECT_EQ(c.blood, 4); }},
      {"chapter counted from 1", "chapter=3",
       [](const LaunchConfig& c) { EXPECT_EQ(c.chapter, 2); }},
      {"chapter far below", "chapter=-2147483648",
       [](const LaunchConfig& c) { EXPECT_EQ(c.chapter, 0); }},
      {"whizzo unknown", "whizzomode=Frenzy",
       [](const LaunchConfig& c) { EXPECT_EQ(c.whizzomode, 0); }},
      {"whizzo older word", "whizzomode=hasty",
       [](const LaunchConfig& c) { EXPECT_EQ(c.whizzomode, 1); }},
      {"menumusic of no song", "menumusic=5",
       [](const LaunchConfig& c) { EXPECT_EQ(c.menumusic, 12); }},
      {"subtitles unknown word keeps", "subtitles=loud",
       [](const LaunchConfig& c) { EXPECT_EQ(c.subtitles, 2); }},
      {"subtitles word", "subtitles=Original",
       [](const LaunchConfig& c) { EXPECT_EQ(c.subtitles, 1); }},
      {"gamma words", "gamma=1.3\nmenugamma=abc",
       [](const LaunchConfig& c) {
         // The file holds a factor and the field holds hundredths, so 1.3 becomes 130. A word that
         // is no number leaves 100.
         EXPECT_EQ(c.gamma, 130);
         EXPECT_EQ(c.menugamma, 100);
       }},
      {"crt older word and bad word", "crt=consumer-tv\ncrt.masktype=9",
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.crt.preset, 2);
         EXPECT_EQ(c.crt.maskType, 3);
       }},
      {"crt unknown", "crt=TV", [](const LaunchConfig& c) { EXPECT_EQ(c.crt.preset, 0); }},
      {"renderer and pc renderer", "renderer=angle\npcrenderer=direct3d\ndrawdepth=buffer",
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.renderer, 2);
         EXPECT_EQ(c.pcrenderer, 1);
         EXPECT_EQ(c.drawdepth, 0);
       }},
      {"framerate", "framerate=9", [](const LaunchConfig& c) { EXPECT_EQ(c.framerate, 0); }},
      {"kept sets",
       "vrscreendist=5\np1input=1\np3input=7\nnetbossmode=6\nmenufps=61\niconoutline=7\nsoundchip="
       "2",
       [](const LaunchConfig& c) {
         // These fields do not share one rule for odd numbers, so each is checked by itself:
         // p3input=7 ends at 2 and menufps=61 at 0, while netbossmode=6 is kept.
         EXPECT_EQ(c.vrscreendist, -1);
         EXPECT_EQ(c.p1input, 0);
         EXPECT_EQ(c.p3input, 2);
         EXPECT_EQ(c.netbossmode, 6);
         EXPECT_EQ(c.menufps, 0);
         EXPECT_EQ(c.iconoutline, 1);
         EXPECT_EQ(c.soundchip, 0);
       }},
      {"texts cut", "lang=abcdefghijklmno\xc3\xa9\nstunservers=" + std::string(450, 's'),
       [](const LaunchConfig& c) {
         // The accented letter after the 15 plain ones takes two bytes. It must go as a whole,
         // because half of it would leave the text invalid UTF-8.
         EXPECT_EQ(c.lang, "abcdefghijklmno");
         EXPECT_EQ(c.stunservers.size(), 400u);
       }},
      {"netpcchar", "netpcchar=25",
       [](const LaunchConfig& c) {
         // The first number is held at 19, and the second, which the line does not give, is 0.
         EXPECT_EQ(c.netpcchar, (LaunchConfig::IntPair{19, 0}));
       }},
      {"mod lists", "mods=a,,b,\nmodsoff=x\nmodsoff=y,z\nmodset.=1\nmodset.a.size=big",
       [](const LaunchConfig& c) {
         // Empty names between commas are dropped. A second modsoff line replaces the first
         // instead of adding to it, so x is gone. A modset line needs a name after the dot, and
         // the name may hold dots itself.
         EXPECT_EQ(c.mods, (LaunchConfig::Names{"a", "b"}));
         EXPECT_EQ(c.modsOff, (LaunchConfig::Names{"y", "z"}));
         EXPECT_EQ(c.modSettings, (LaunchConfig::NamedTexts{{"a.size", "big"}}));
       }},
      {"steam art digits", "steamart4=a.png\nsteamart5=b.png",
       [](const LaunchConfig& c) { EXPECT_EQ(c.steamart[4], "a.png"); }},
      {"full screen size turns exclusive on", "resolution_fullscreen=1920x1080",
       [](const LaunchConfig& c) {
         // No line says exclusive here: the size alone switches it on, and the row with
         // exclusive=0 shows that a written choice beats this.
         EXPECT_EQ(c.exclusive, 1);
         EXPECT_EQ(c.resolution_fullscreen, (vesk::util::Size{1920, 1080}));
       }},
      {"displaymode alone", "displaymode=2\nfullscreen=0",
       [](const LaunchConfig& c) {
         // displaymode sets both fields and wins over fullscreen=0, although that line comes
         // later.
         EXPECT_EQ(c.exclusive, 1);
         EXPECT_EQ(c.fullscreen, 1);
       }},
      {"exclusive with displaymode", "exclusive=0\ndisplaymode=0\nresolution_fullscreen=1920x1080",
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.exclusive, 0);
         EXPECT_EQ(c.fullscreen, 0);
       }},
      {"older four-player bosses", "boss4p=25",
       [](const LaunchConfig& c) { EXPECT_EQ(c.boss4p, 50); }},
      {"today's four-player bosses", "boss4p=25\nenemy4p=0",
       [](const LaunchConfig& c) { EXPECT_EQ(c.boss4p, 25); }},
      {"older cursor speed", "cursorspeed=3",
       [](const LaunchConfig& c) {
         // One older speed fills both sensitivities at 20 a step: 3 gives 60.
         EXPECT_EQ(c.touchcursorsens, 60);
         EXPECT_EQ(c.gyrocursorsens, 60);
       }},
      {"cursor sensitivities", "cursorspeed=3\ngyrocursorspeed=9\ntouchcursorsens=500",
       [](const LaunchConfig& c) {
         // The newer key wins over cursorspeed and is held at 300. The gyro's own older speed also
         // goes before the shared one: 9 * 20 is 180.
         EXPECT_EQ(c.touchcursorsens, 300);
         EXPECT_EQ(c.gyrocursorsens, 180);
       }},
      {"gun calibration of four", "gun1cal=0.1,0.2,0.9,0.8",
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.gunCal[0], (std::array<float, 4>{0.1f, 0.2f, 0.9f, 0.8f}));
       }},
      {"gun calibration of three", "gun1cal=0.1,0.2,0.9",
       [](const LaunchConfig& c) {
         // Three numbers are not used in part: all four edges stay at the default, and the 0.2 is
         // lost with the rest.
         EXPECT_EQ(c.gunCal[0], (std::array<float, 4>{0.1f, 0.1f, 0.9f, 0.9f}));
       }},
      {"gun calibration too narrow", "gun2cal=0.5,0.5,0.52,0.9\ngun3cal=0.9,0.9,0.1,0.1",
       [](const LaunchConfig& c) {
         // From 0.5 to 0.52 is too narrow a span, so the whole line is refused, its good vertical
         // pair included. The reversed pairs of gun 3 are kept: they span 0.8, and only the
         // direction differs.
         EXPECT_EQ(c.gunCal[1], (std::array<float, 4>{0.1f, 0.1f, 0.9f, 0.9f}));
         EXPECT_EQ(c.gunCal[2], (std::array<float, 4>{0.9f, 0.9f, 0.1f, 0.1f}));
       }},
      {"gun keys", "gun4dev=/dev/input/event3\ngun4name=Sinden\ngun5dev=x\ngun1devx=y",
       [](const LaunchConfig& c) {
         EXPECT_EQ(c.gunDev[3], "/dev/input/event3");
         EXPECT_EQ(c.gunName[3], "Sinden");
         // Guns are numbered from 1 in the file and from 0 in the arrays, so gun4 is entry 3. A
         // fifth gun and a key with a letter too many must touch none of them.
         EXPECT_EQ(c.gunDev[0], "");
       }},
      {"binding lines", "key2.fire=44\npadbind3.fire=south,r2",
       [](const LaunchConfig& c) {
         // fire is entry 4 among the keys but entry 0 among the pad masks, so an index from one
         // table must not be used in the other. A single key leaves the second place 0.
         EXPECT_EQ(c.keyBinds[1].keys[4], (std::array<std::int32_t, 2>{44, 0}));
         EXPECT_TRUE(c.padBinds[2].custom);
         EXPECT_EQ(c.padBinds[2].masks[0], 1u | (1u << 7));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    const LaunchConfig got = loaded(c.text, &ok);
    // Odd values do not make a load fail: each text in the table must be read with success, even
    // where nothing in it could be used.
    EXPECT_TRUE(ok);
    c.check(got);
  }
}

// Gathers the four sensitivities so that one comparison covers them, in the order stick, fine,
// gyro, touch.
std::array<int, 4> sens(const PadStyle& s) {
  return {s.aimstick, s.aimfine, s.aimgyro, s.aimtouch};
}

TEST(LauncherIniRead, PadSettingsOfOlderVersionsAreConverted) {
  // The checks below hold this by reference, so it must outlive the loop that runs them.
  const std::array<int, 4> neutral{100, 100, 100, 100};
  const Case cases[] = {
      {"speed 8 at version 3", "padv=3\npad1.classic.speed=8",
       [&](const LaunchConfig& c) {
         // Only the kind that had the speed is converted, and its touch value stays at 100. The
         // kinds are numbered classic 0, motion 1, mix 2 and touch 3.
         EXPECT_EQ(sens(c.pads[0].kinds[0]), (std::array<int, 4>{171, 171, 170, 100}));
         EXPECT_EQ(sens(c.pads[0].kinds[1]), neutral);
         EXPECT_EQ(sens(c.pads[1].kinds[0]), neutral);
       }},
      // Version 1 puts the old speeds back first: nothing to convert.
      {"speed 8 without a version", "pad1.classic.speed=8",
       [&](const LaunchConfig& c) { EXPECT_EQ(sens(c.pads[0].kinds[0]), neutral); }},
      {"speed 8 at version 4", "padv=4\npad1.classic.speed=8",
       [&](const LaunchConfig& c) { EXPECT_EQ(sens(c.pads[0].kinds[0]), neutral); }},
      {"new sensitivities stop the conversion",
       "padv=3\npad1.classic.speed=8\npad1.motion.aimgyro=300",
       [&](const LaunchConfig& c) {
         // The new key stands on motion, yet classic is not converted either: one such key marks
         // the sensitivities as already in the new form.
         EXPECT_EQ(sens(c.pads[0].kinds[0]), neutral);
         EXPECT_EQ(c.pads[0].kinds[1].aimgyro, 300);
       }},
      {"older aim sensitivity doubles all", "pad1.aimsens=20",
       [&](const LaunchConfig& c) {
         // 10 was the older neutral value, so 20 becomes 200. The line names no kind and reaches
         // all four kinds of pad 1, but not pad 2.
         for (const PadStyle& k : c.pads[0].kinds)
           EXPECT_EQ(sens(k), (std::array<int, 4>{200, 200, 200, 200}));
         EXPECT_EQ(sens(c.pads[1].kinds[3]), neutral);
       }},
      {"version 1 resets the gyro and stick feel",
       "pad2.mix.dead=5\npad2.mix.space=2\npad2.mix.shake=0",
       [&](const LaunchConfig& c) {
         // A file without padv counts as version 1. The dead zone goes from 5 to 2 and space from
         // 2 to 0, while shake keeps the value written in the file.
         EXPECT_EQ(c.pads[1].kinds[2].dead, 2);
         EXPECT_EQ(c.pads[1].kinds[2].space, 0);
         EXPECT_EQ(c.pads[1].kinds[2].shake, 0);
       }},
      {"version 2 styles move", "padv=2\npad1.style=4\npad2.style=9\npad3.style=3",
       [&](const LaunchConfig& c) {
         // Up to version 2 the styles were numbered differently: 4 moves to 3, and 9 ends at 4.
         // Style 3 stays, so the numbers are not simply lowered by one.
         EXPECT_EQ(c.pads[0].style, 3);
         EXPECT_EQ(c.pads[1].style, 4);
         EXPECT_EQ(c.pads[2].style, 3);
       }},
      {"version 3 styles stay", "padv=3\npad1.style=4",
       [&](const LaunchConfig& c) { EXPECT_EQ(c.pads[0].style, 4); }},
      {"fields land where they belong",
       "padv=4\npad1.trigger=12\npad1.classic.trigger=5\npad1.aimstick=300\n"
       "pad1.foo.adaptive=0\npad1.touch.aimgyro=7\npad4.classic.vert=1",
       [&](const LaunchConfig& c) {
         EXPECT_EQ(c.pads[0].trigger, 9);
         EXPECT_EQ(c.pads[0].adaptive, 0);
         // aimstick belongs to a kind, so a line without one must not reach classic. In the same
         // way classic.trigger=5 above does not replace the pad's own trigger, which is 12 held at
         // 9.
         EXPECT_EQ(c.pads[0].kinds[0].aimstick, 100);
         EXPECT_EQ(c.pads[0].kinds[3].aimgyro, 10);
         EXPECT_EQ(c.pads[3].kinds[0].vert, 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(loaded(c.text));
  }
}

TEST(LauncherIniRead, AnEmptyFileSetsOnlyWhatTheAfterFileRulesAlwaysSet) {
  vesk::test::TempDir dir;
  LaunchConfig c;
  // These values differ from what the load is expected to leave, so a field that is reset can be
  // told from one that is kept. players has to survive: an empty file does not bring back the
  // defaults.
  c.players = 3;
  c.touchcursorsens = 250;
  c.gyrocursorsens = 40;
  c.pads[2].kinds[1].aimgyro = 333;
  c.pads[2].kinds[1].smooth = 3;
  EXPECT_TRUE(c.load(dir.write("launcher.ini", "")));
  EXPECT_EQ(c.players, 3);
  EXPECT_EQ(c.touchcursorsens, 100);
  EXPECT_EQ(c.gyrocursorsens, 100);
  EXPECT_EQ(c.pads[2].kinds[1].aimgyro, 100);
  EXPECT_EQ(c.pads[2].kinds[1].smooth, 1);
}

TEST(LauncherIniRead, AFileThatIsNoTextIsMovedAsideAndLeavesTheRecord) {
  const struct {
    const char* name;
    // The row with the NUL gives the length 11, since a string made from the bare literal would
    // end before that byte. A file is damaged by a bad byte, or by text with no setting in it.
    // Tabs, carriage returns and line feeds are not bad bytes, and blank lines alone are no
    // damage.
    std::string text;
    bool damaged;
    const char* message;
  } cases[] = {
      {"a NUL byte", std::string("players=2\n\0", 11), true, "(1 bad bytes, 1 settings)"},
      {"text without a setting", "hello world\n", true, "(0 bad bytes, 0 settings)"},
      {"control bytes", "players=2\x01\x02\nx=\x1b", true, "(3 bad bytes, 2 settings)"},
      {"blank lines", "\n \t\r\n\n", false, nullptr},
      {"tabs and comments beside settings", "# mine\nplayers=2\t\r\n", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vesk::test::TempDir dir;
    const std::string path = dir.write("launcher.ini", c.text);
    vesk::test::LogCapture log;
    LaunchConfig cfg;
    cfg.players = 3;
    const bool ok = cfg.load(path);
    EXPECT_EQ(ok, !c.damaged);
    if (c.damaged) {
      // Nothing of a damaged file may stay behind: players was 3 before the load and is still 3,
      // although two of these texts hold a good players=2 line. The record is compared as a whole
      // to catch any other field.
      EXPECT_EQ(cfg, [] {
        LaunchConfig x;
        x.players = 3;
        return x;
      }());
      EXPECT_FALSE(std::filesystem::exists(path));
      // The damaged file is renamed with its bytes unchanged, so the player can still rescue
      // settings from it.
      EXPECT_EQ(vesk::test::readAll(path + ".damaged"), c.text);
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0], std::string("launcher.ini is damaged ") + c.message +
                                    ": kept as launcher.ini.damaged, the defaults are used");
    } else {
      EXPECT_TRUE(std::filesystem::exists(path));
      EXPECT_TRUE(log.lines().empty());
    }
  }
}

TEST(LauncherIniRead, ASecondDamagedFileIsNumberedAndKeepsTheFirst) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("launcher.ini");
  for (int n = 1; n <= 3; ++n) {
    // The load in the round before moved the file away, so it is written anew. The text has no
    // setting, which is enough to count as damaged.
    dir.write("launcher.ini", "damage " + std::to_string(n) + "\n");
    vesk::test::LogCapture log;
    LaunchConfig cfg;
    EXPECT_FALSE(cfg.load(path));
    // The first copy has no number and the second starts at 2. A fixed name would make each new
    // damage overwrite the copy before it.
    const std::string kept = n == 1 ? "launcher.ini.damaged" : "launcher.ini.damaged." + std::to_string(n);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "launcher.ini is damaged (0 bad bytes, 0 settings): kept as " + kept + ", the defaults are used");
  }
  EXPECT_EQ(vesk::test::readAll(path + ".damaged"), "damage 1\n");
  EXPECT_EQ(vesk::test::readAll(path + ".damaged.2"), "damage 2\n");
  EXPECT_EQ(vesk::test::readAll(path + ".damaged.3"), "damage 3\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(LauncherIniRead, AMissingFileIsNotReadAndChangesNothing) {
  vesk::test::TempDir dir;
  vesk::test::LogCapture log;
  LaunchConfig c;
  c.players = 2;
  // The result is false as for a damaged file, but nothing is logged: on a first start there is
  // simply no file yet.
  EXPECT_FALSE(c.load(dir.file("launcher.ini")));
  EXPECT_EQ(c.players, 2);
  EXPECT_EQ(c.touchcursorsens, 100);
  EXPECT_TRUE(log.lines().empty());
}

TEST(LauncherIniRead, AFolderInTheFilesPlaceIsAFailedReadWithALogLine) {
  vesk::test::TempDir dir;
  const std::string path = dir.file("launcher.ini");
  // The folder is given something inside, so that moving or clearing it would be noticed at the
  // end.
  std::filesystem::create_directories(path + "/inside");
  vesk::test::LogCapture log;
  LaunchConfig c;
  c.players = 2;
  EXPECT_FALSE(c.load(path));
  EXPECT_EQ(c, [] {
    LaunchConfig x;
    x.players = 2;
    return x;
  }());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "launcher.ini cannot be read (" + path + "): the defaults are used");
  EXPECT_TRUE(std::filesystem::is_directory(path + "/inside")) << "nothing is moved or removed";
}

TEST(LauncherIniRead, DataPathsComeBackAbsoluteAgainstThePackageFolder) {
  vesk::test::TempDir dir;
  LaunchConfig c;
  // Set before the load, because relative paths in the file are resolved against it.
  // "data/./vesk.zip" also loses its dot, "../es" climbs to the parent folder, and a path that is
  // already absolute stays as it is.
  c.baseFolder = dir.path().string();
  ASSERT_TRUE(
      c.load(dir.write("launcher.ini", "arcade=data/./vesk.zip\npc=/opt/pc\nspanishpc=../es")));
  EXPECT_EQ(c.arcade, (dir.path() / "data/vesk.zip").string());
  EXPECT_EQ(c.pc, "/opt/pc");
  EXPECT_EQ(c.spanishpc, (dir.path().parent_path() / "es").string());
}

}  // namespace
