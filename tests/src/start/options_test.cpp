// The command line: pre-scans, value forms, refusals, the in-loop checks and
// the census of every option.
#include "src/start/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "render/gl.h"

namespace {

using vesk::EntryHooks;
using vesk::RunOptions;

// Output captured from the parser's two streams.
struct Streams {
  Streams() : out(std::tmpfile()), err(std::tmpfile()) {}
  ~Streams() {
    std::fclose(out);
    std::fclose(err);
  }
  static std::string read(std::FILE* f) {
    std::string s;
    std::rewind(f);
    for (int ch; (ch = std::fgetc(f)) != EOF;) s += static_cast<char>(ch);
    return s;
  }
  std::FILE* out;
  std::FILE* err;
};

// Doubles for the parts of the program the command line calls.
EntryHooks doubles() {
  EntryHooks h;
  h.backendFromKey = gl::backendFromKey;
  h.netArgs = [](const std::string& arg, const std::function<std::string()>& next,
                 std::string& error) {
    if (arg == "--lobby") return true;
    if (arg == "--port") {
      if (next() == "bad") error = "--port: a number";
      return true;
    }
    return false;
  };
  h.padIcon = [](int pack, int style, int button) {
    return style == 3 && button < 2
               ? "pack" + std::to_string(pack) + "/b" + std::to_string(button) + ".png"
               : std::string();
  };
  h.keyIcon = [](int pack, const std::string& key) {
    return key == "Esc" ? "pack" + std::to_string(pack) + "/esc.png" : "";
  };
  h.aimAreaTest = [] { return 0; };
  h.glCheck = [] { return 7; };
  h.modsPageTest = [] { return 0; };
  h.vrSelfTest = [] { return 0; };
  h.textFit = [] {};
  h.hudCover = [](double) {};
  h.makeGameExe = [](const std::string&, const std::string& path, std::string& output) {
    output = "made " + path;
    return true;
  };
  h.paceModel = [](bool current, double displayHz, double gameHz, double cap, unsigned seed) {
    EXPECT_EQ(cap, 60);
    EXPECT_EQ(seed, 12345u);
    return vesk::PaceResult{current ? 0.25 : displayHz - gameHz, 1.5, current ? 0 : 3,
                            current ? 0 : 2, 3600};
  };
  h.sightStyleFromWord = [](const std::string& word, std::string& custom) {
    if (word == "dot") return 3;
    custom = word;
    return word == "bad" ? -1 : 11;
  };
  h.survivalArenas = {"hall", "yard"};
  h.survivalArenaParse = [](const std::string& w) {
    if (w == "hall" || w == "1") return 0;
    if (w == "yard" || w == "2") return 1;
    return -1;
  };
  h.actors = {"vardell", "g"};
  h.castFrom = [](const std::string& list, std::string& cast) {
    cast = list;
    return list != "nobody";
  };
  h.sceneEntries = {{0, 1, ""}, {1, 4, ""}};
  h.sceneEntryOf = [](int chapter, int scene) { return chapter == 1 && scene == 4 ? 1 : -1; };
  h.extraCharacterKeys = {"r1", "r2", "r3", "r4",       "r5",        "r6",     "w1",
                          "w2", "w3", "w4", "morthane", "morthane2", "ztamsel"};
  return h;
}

struct Parsed {
  int code = -1;
  RunOptions run;
  std::string out, err, netError;
};

Parsed parse(std::vector<std::string> args, const EntryHooks& hooks = doubles()) {
  args.insert(args.begin(), "vesk");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed r;
  Streams s;
  r.code = vesk::parseCommandLine(static_cast<int>(argv.size()), argv.data(), r.run, hooks,
                                  r.netError, s.out, s.err);
  r.out = Streams::read(s.out);
  r.err = Streams::read(s.err);
  return r;
}

vesk::game::LaunchConfig applied(const Parsed& r) {
  vesk::game::LaunchConfig c;
  vesk::applyOverrides(r.run.settings, c);
  return c;
}

TEST(CommandLine, VersionAndPromptIconScansComeFirst) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--version"},
                                             {"--nonsense", "--version"},
                                             {"--players", "2", "--version"},
                                             {"--list-prompt-icons", "--version"}}) {
    const Parsed r = parse(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "Dunmarrow: Ossuvane v1.4.1\n");
  }
  const Parsed icons = parse({"--nonsense", "--list-prompt-icons"});
  EXPECT_EQ(icons.code, 0);
  EXPECT_EQ(
      icons.out,
      "pack0/b0.png\npack0/b1.png\npack0/esc.png\npack1/b0.png\npack1/b1.png\npack1/esc.png\n");
}

TEST(CommandLine, UnknownOptionsAndTheNetplayOptions) {
  const Parsed unknown = parse({"--players", "2", "--nonsense"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.err, "unknown option --nonsense (see the comment at the top of src/main)\n");
  EXPECT_EQ(parse({"--lobby", "--players", "3"}).code, -1);
  const Parsed net = parse({"--port", "bad", "--players", "3"});
  EXPECT_EQ(net.code, -1);
  EXPECT_EQ(net.netError, "--port: a number");
  EXPECT_EQ(net.run.settings.players, 3);
  EXPECT_EQ(parse({"--lobby"}, EntryHooks{}).code, 1);  // no netplay in the build: unknown
}

// The netplay parser's next argument: each call takes the one after the
// current, and at the last argument it gives "" and stays there.
TEST(CommandLine, TheNetplayParsersNextArgumentStopsAtTheLast) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> taken;
    int players;
  } cases[] = {
      {{"--pair", "a", "b", "--players", "3"}, {"a", "b"}, 3},
      {{"--players", "3", "--pair", "a"}, {"a", ""}, 3},
      {{"--players", "3", "--pair"}, {"", ""}, 3},
  };
  for (const auto& c : cases) {
    std::vector<std::string> taken;
    EntryHooks h = doubles();
    h.netArgs = [&taken](const std::string& arg, const std::function<std::string()>& next, std::string&) {
      if (arg != "--pair") return false;
      taken.push_back(next());
      taken.push_back(next());
      return true;
    };
    const Parsed r = parse(c.args, h);
    EXPECT_EQ(r.code, -1) << r.err;
    EXPECT_EQ(taken, c.taken) << c.args.size();
    EXPECT_EQ(r.run.settings.players, c.players);
  }
}

TEST(CommandLine, ValueForms) {
  // Required: the next argument, whatever it is; the empty text at the end.
  EXPECT_EQ(parse({"--shot-dir", "--players"}).run.shotDir, "--players");
  EXPECT_EQ(parse({"--players"}).run.settings.players, 1);
  // Optional.
  Parsed r = parse({"--create-shortcut", "--yes"});
  EXPECT_TRUE(r.run.createShortcut);
  EXPECT_EQ(r.run.shortcutDir, "");
  EXPECT_TRUE(r.run.confirmUninstall);
  EXPECT_TRUE(r.run.replaceShortcut);
  EXPECT_EQ(parse({"--create-shortcut", "Desktop", "--yes"}).run.shortcutDir, "Desktop");
  // Defaulted.
  r = parse({"--boss-mode", "--players", "2"});
  EXPECT_EQ(r.run.start.bossMode, 6);
  EXPECT_EQ(r.run.settings.players, 2);
  EXPECT_EQ(parse({"--boss-mode"}).run.start.bossMode, 6);
  EXPECT_EQ(parse({"--boss-mode", "hermit"}).run.start.bossMode, 4);
  // Peeked.
  EXPECT_EQ(parse({"--horde-mode", "low"}).run.start.hordeSize, 1);
  r = parse({"--horde-mode", "--players", "2"});
  EXPECT_EQ(r.run.start.hordeSize, 2);
  EXPECT_EQ(r.run.settings.players, 2);
  EXPECT_EQ(parse({"--horde-size", "3"}).run.start.hordeSize, 3);
  r = parse({"--horde-size", "High"});
  EXPECT_EQ(r.code, 1) << "sizes are lower case";
  r = parse({"--horde-size", "tiny"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "--horde-size: low, normal or high\n");
}

TEST(CommandLine, TheLaterValueWinsButListsAppend) {
  Parsed r = parse({"--crt",       "off",
                    "--crt",       "arcade",
                    "--mod",       "a",
                    "--mod",       "b",
                    "--mod-set",   "x=1",
                    "--route",     "1:2=3",
                    "--route",     "2:15=1,x,3:4",
                    "--start-at",  "0:100",
                    "--start-at",  "1:100",
                    "--shot-at",   "5",
                    "--shot-at",   "9",
                    "--lives-out", "7",
                    "--bot-skill", "0.5,1",
                    "--vr-set",    "a=1",
                    "--model-ids", "f1000719,,1A",
                    "--players",   "2",
                    "--players",   "3"});
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.run.settings.crtPreset, 1);
  EXPECT_EQ(r.run.mods, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(r.run.modSet, (std::vector<std::string>{"x=1"}));
  EXPECT_EQ(r.run.route, (std::map<int, int>{{2, 3}, {115, 1}, {204, 1}}));
  EXPECT_EQ(r.run.startAt, (std::vector<std::uint64_t>{100, 100}));
  EXPECT_EQ(r.run.shotAt, (std::vector<std::uint64_t>{5, 9}));
  EXPECT_EQ(r.run.botSkill, (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(r.run.modelIds, (std::vector<std::uint32_t>{0xF1000719u, 0x1Au}));
  EXPECT_EQ(r.run.settings.players, 3);
}

TEST(CommandLine, RouteItemsReadAsScanfWould) {
  using Refused = std::vector<std::array<int, 3>>;
  const struct {
    const char* value;
    std::map<int, int> route;
    Refused refused = {};
  } cases[] = {
      {"2:15=1", {{115, 1}}},
      {" 2: 15= 1", {{115, 1}}},       // blanks may lead each number
      {"+2:+15=-1", {{115, -1}}},
      {"2:15", {{115, 1}}},             // the choice defaults to 1
      {"1:3=0,1:3=2", {{3, 2}}},        // a later item replaces an earlier one
      {"2:15=x", {{115, 1}}},
      {"2 :15=1,2", {}},                // one number is not enough
      {"+-2:15=1,:3=1,x", {}},
      // A chapter below 1 or an event outside 0..99 would stand for another
      // chapter's event: kept out of the map for the boot to report.
      {"2:150=1", {}, {{2, 150, 1}}},
      {"0:5=1,2:3", {{103, 1}}, {{0, 5, 1}}},
      {"1:2147483647=0", {}, {{1, 2147483647, 0}}},
      {"-21474835:-48=2", {}, {{-21474835, -48, 2}}},
      {"21474837:47=1", {{2147483647, 1}}},  // the largest key; the boot finds no such chapter
  };
  for (const auto& c : cases) {
    const Parsed r = parse({"--route", c.value});
    EXPECT_EQ(r.code, -1) << c.value << ": " << r.err;
    EXPECT_EQ(r.run.route, c.route) << c.value;
    EXPECT_EQ(r.run.routeRefused, c.refused) << c.value;
  }
}

TEST(CommandLine, SettingOverrides) {
  const struct {
    std::vector<std::string> args;
    std::function<void(const vesk::game::LaunchConfig&)> check;
  } cases[] = {
      {{"--difficulty", "9"}, [](const auto& c) { EXPECT_EQ(c.difficulty, 4); }},
      {{"--gamma", "3"}, [](const auto& c) { EXPECT_EQ(c.gamma, 200); }},
      {{"--gamma", "1.3", "--menu-gamma", "85"}, [](const auto& c) { EXPECT_EQ(c.menugamma, 85); }},
      {{"--voice", "fr"}, [](const auto& c) { EXPECT_EQ(c.voice, 2); }},
      {{"--voice", "auto"}, [](const auto& c) { EXPECT_EQ(c.voice, 0); }},
      {{"--game-speed", "50"}, [](const auto& c) { EXPECT_EQ(c.gamespeed, 0); }},
      {{"--p1-input", "keyboard", "--p2-input", "keyboard"},
       [](const auto& c) {
         EXPECT_EQ(c.p1input, 0);
         EXPECT_EQ(c.p2input, 1);
       }},
      {{"--crosshair-size", "9", "--crosshair-thickness", "9"},
       [](const auto& c) {
         EXPECT_EQ(c.sights[3].size, 4);
         EXPECT_EQ(c.sights[0].thickness, 3);
       }},
      {{"--crosshair-size", "giant"}, [](const auto& c) { EXPECT_EQ(c.sights[1].size, 0); }},
      {{"--crosshair-size", "large", "--crosshair", "dot"},
       [](const auto& c) {
         EXPECT_EQ(c.sights[2].size, 3);
         EXPECT_EQ(c.sights[2].style, 3);
       }},
      {{"--crosshair", "bad"},
       [](const auto& c) {
         EXPECT_EQ(c.sights[0].style, 0);
         EXPECT_EQ(c.sights[0].custom, "bad");
       }},
      {{"--transparency", "7", "--cut-crosshairs", "-2"},
       [](const auto& c) {
         EXPECT_EQ(c.transparency, 3);
         EXPECT_EQ(c.cutcross, 0);
       }},
      {{"--transparency", "dots", "--cut-crosshairs", "subtle"},
       [](const auto& c) {
         EXPECT_EQ(c.transparency, 2);
         EXPECT_EQ(c.cutcross, 1);
       }},
      {{"--subtitle-size", "10"}, [](const auto& c) { EXPECT_EQ(c.subtitlesize, 25); }},
      {{"--subtitle-size", "999"}, [](const auto& c) { EXPECT_EQ(c.subtitlesize, 400); }},
      {{"--subtitle-size", "0"}, [](const auto& c) { EXPECT_EQ(c.subtitlesize, 100); }},
      {{"--start-lives", "3"},
       [](const auto& c) {
         EXPECT_EQ(vesk::game::livesOf(c.lives).start, 3);
         EXPECT_EQ(vesk::game::livesOf(c.lives).most, 5);
       }},
      {{"--lives", "0", "--max-lives", "2", "--start-lives", "4"},
       [](const auto& c) {
         EXPECT_EQ(vesk::game::livesOf(c.lives).start, 4);
         EXPECT_EQ(vesk::game::livesOf(c.lives).most, 4);
       }},
      {{"--seat-bot", "1:2", "--seat-bot", "5:2", "--seat-bot", "3:9", "--seat-bot", "4"},
       [](const auto& c) {
         EXPECT_EQ(c.bots, (vesk::game::LaunchConfig::SeatInts{0, 0, 4, 0}));
       }},
      {{"--whizzo-mode", "hasty", "--speed", "3"},
       [](const auto& c) { EXPECT_EQ(c.whizzomode, 3); }},
      {{"--renderer", "opengl", "--frame-rate", "arcade", "--vsync", "no"},
       [](const auto& c) {
         EXPECT_EQ(c.renderer, 1);
         EXPECT_EQ(c.framerate, 57);
         EXPECT_EQ(c.vsync, 1);
       }},
      {{"--blood-rgb", "1ff8000", "--mixed-pc", "humans,world", "--menu-music", "5"},
       [](const auto& c) {
         EXPECT_EQ(c.bloodrgb, 0xFF8000);
         EXPECT_EQ(c.mixedmodels, 9);
         EXPECT_EQ(c.menumusic, 12);
       }},
      {{"--p2-style", "sideways", "--arcade", "", "--pc", "/pc", "--no-music", "--crt-sights",
        "filtered"},
       [](const auto& c) {
         EXPECT_EQ(c.pads[1].style, 3);
         EXPECT_EQ(c.pads[0].style, 0);
         EXPECT_EQ(c.arcade, "");
         EXPECT_EQ(c.pc, "/pc");
         EXPECT_EQ(c.music, 0);
         EXPECT_FALSE(c.crt.crispSights);
       }},
  };
  for (const auto& c : cases) {
    const Parsed r = parse(c.args);
    ASSERT_EQ(r.code, -1) << c.args[0] << ": " << r.err;
    c.check(applied(r));
  }
}

TEST(CommandLine, Refusals) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* message;
  } cases[] = {
      {{"--gamma", "abc"}, 2, "--gamma: a number from 0.6 to 2.0 (not abc)\n"},
      {{"--menu-gamma", ""}, 2, "--menu-gamma: a number from 0.6 to 2.0 (not )\n"},
      {{"--crt", "TV"}, 2, "--crt: off, arcade, tv, sharp or custom (not TV)\n"},
      {{"--renderer", "vulkan"}, 1, "--renderer auto, gl or angle\n"},
      {{"--char", "5=tamsel"}, 1, "--char 5=tamsel: seat=character, e.g. 1=tamsel,2=g\n"},
      {{"--char", "3=20"}, 1, "--char 3=20: seat=character, e.g. 1=tamsel,2=g\n"},
      {{"--photo-test", "3000:3"},
       1,
       "--photo-test 3000:3: F:N (game frame, frozen frames >= 4), e.g. 3000:120\n"},
      {{"--survival", "0"}, 1, "--survival 0: one of hall yard (or 1-2)\n"},
      {{"--boss-mode", "dragon"},
       1,
       "--boss-mode dragon: chariot, hangedman, hermit, magician or all\n"},
      {{"--whizzo-mode", "Frenzy"},
       1,
       "--whizzo-mode Frenzy: off, frenzy, overkill or nightmare\n"},
      {{"--speed", "01"}, 1, "--whizzo-mode 01: off, frenzy, overkill or nightmare\n"},
      {{"--cast", "nobody"}, 1, "--cast nobody: up to four of vardell, g (- keeps a role's own)\n"},
      {{"--scene-view", "1:9"}, 1, "--scene-view 1:9: one of 1:1 2:4\n"},
      // Numbers past the 32-bit range, or a seat or route key that would leave it.
      {{"--char", "-2147483648=g"}, 1, "--char -2147483648=g: seat=character, e.g. 1=tamsel,2=g\n"},
      {{"--char", "99999999999=g"}, 1, "--char 99999999999=g: seat=character, e.g. 1=tamsel,2=g\n"},
      {{"--route", "-2147483647:5=1"}, 1, "--route -2147483647:5=1: chapter:event=choice, e.g. 2:15=1\n"},
      {{"--route", "99999999999:1=1"}, 1, "--route 99999999999:1=1: chapter:event=choice, e.g. 2:15=1\n"},
      {{"--route", "1:2=3,2:-2147483649"}, 1, "--route 1:2=3,2:-2147483649: chapter:event=choice, e.g. 2:15=1\n"},
      {{"--route", "21474838:0=1"}, 1, "--route 21474838:0=1: chapter:event=choice, e.g. 2:15=1\n"},
      {{"--route", "1:1=4294967296"}, 1, "--route 1:1=4294967296: chapter:event=choice, e.g. 2:15=1\n"},
      {{"--scene-view", "-2147483648:4"}, 1, "--scene-view -2147483648:4: one of 1:1 2:4\n"},
      {{"--scene-view", "4294967298:4"}, 1, "--scene-view 4294967298:4: one of 1:1 2:4\n"},
  };
  for (const auto& c : cases) {
    const Parsed r = parse(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0];
    EXPECT_EQ(r.err, c.message);
  }
  Parsed r = parse({"--survival", "2"});
  EXPECT_EQ(r.run.start.survivalArena, 1);
  EXPECT_EQ(parse({"--survival", ""}).run.start.survivalArena, 0);
  EXPECT_EQ(parse({"--scene-view", "2:4"}).run.start.sceneEntry, 1);
  EXPECT_EQ(parse({"--photo-test", "3000:120"}).run.photoTestFor, 120);
}

// The survival test plays by the automatic fire, its lives kept, for
// 400000 frames unless --frames, before or after it, gives the count.
TEST(CommandLine, TheSurvivalTestFiresByItselfForItsFramesOrTheGivenOnes) {
  const struct {
    std::vector<std::string> args;
    long long frames;
  } cases[] = {
      {{"--survival-test", "3"}, 400000},
      {{"--survival-test", "3", "--frames", "50"}, 50},
      {{"--frames", "50", "--survival-test", "3"}, 50},
  };
  for (const auto& c : cases) {
    const Parsed r = parse(c.args);
    EXPECT_EQ(r.run.survivalTest, 3) << c.args[0];
    EXPECT_EQ(r.run.frames, c.frames) << c.args[0];
    EXPECT_TRUE(r.run.autofire) << c.args[0];
    EXPECT_TRUE(r.run.livesKept) << "no lost life ends the test before its round";
  }
  EXPECT_FALSE(parse({"--frames", "50"}).run.autofire);
  EXPECT_FALSE(parse({"--frames", "50"}).run.livesKept);
}

// A CPU-played run switches the survival test buyer on; nothing else does.
TEST(CommandLine, TheCpuPlayerBuysTheSurvivalWeapons) {
  EXPECT_TRUE(parse({"--bot", "7"}).run.survivalBuyer);
  EXPECT_TRUE(parse({"--survival", "yard", "--bot", "0"}).run.survivalBuyer);
  EXPECT_FALSE(parse({"--survival", "yard", "--autofire"}).run.survivalBuyer);
}

TEST(CommandLine, CharacterPicks) {
  const std::vector<std::string> extra = doubles().extraCharacterKeys;
  const struct {
    const char* text;
    bool ok;
    std::array<int, 4> picks;  // starting from 9, 9, 9, 9
  } cases[] = {
      {"1=Tam-sel,g2", true, {5, 4, 9, 9}},
      {"3=19", true, {9, 9, 19, 9}},
      {"3=20", false, {9, 9, 9, 9}},
      {"5=tamsel", false, {9, 9, 9, 9}},
      {"0=g", false, {9, 9, 9, 9}},
      {"x=g", false, {9, 9, 9, 9}},
      {"", true, {9, 9, 9, 9}},
      {" , ,", true, {9, 9, 9, 9}},
      {"vardell,G,  researcher , Z_Tamsel", true, {1, 2, 6, 19}},
      {"2=w1,morthane", true, {9, 13, 17, 9}},
      {"4=g,g", false, {9, 9, 9, 9}},
      {"1=0", true, {0, 9, 9, 9}},
      // A name of digits only is the pick of that number, leading zeros or not.
      {"2=007,019", true, {9, 7, 19, 9}},
      {"1=00000000000000000000012", true, {12, 9, 9, 9}},
      {"1=020", false, {9, 9, 9, 9}},
      {"1=99999999999999999999", false, {9, 9, 9, 9}},
      {"1=nobody", false, {9, 9, 9, 9}},
      {"-2147483648=g", false, {9, 9, 9, 9}},
      {"2147483647=g", false, {9, 9, 9, 9}},
  };
  for (const auto& c : cases) {
    std::array<int, 4> picks{9, 9, 9, 9};
    EXPECT_EQ(vesk::charPicksParse(c.text, picks, extra), c.ok) << c.text;
    EXPECT_EQ(picks, c.picks) << c.text;
  }
  const Parsed r = parse({"--char", "1=Tam-sel,g2"});
  EXPECT_EQ(r.run.start.charPick, (std::array<int, 4>{5, 4, 0, 0}));
  EXPECT_EQ(applied(r).characters, "1=Tam-sel,g2");
  const Parsed zeros = parse({"--char", "3=07"});
  EXPECT_EQ(zeros.code, -1) << zeros.err;
  EXPECT_EQ(zeros.run.start.charPick, (std::array<int, 4>{0, 0, 7, 0}));
  EXPECT_EQ(parse({"--char", "3=007"}).run.start.charPick, (std::array<int, 4>{0, 0, 7, 0}));
}

TEST(CommandLine, ChecksThatEndTheRunInsideTheLoop) {
  Parsed r = parse({"--pace-check", "--gl-check"});
  EXPECT_EQ(r.code, 0);
  const char* first =
      "pace: display 60.00 Hz, game 57.52 Hz, V-Sync, 60 fps cap, before: step error rms 2.48 ms, "
      "max 1.50 ms, 3 "
      "jerks over 4 ms, 2 refreshes repeated, 3600 frames\n"
      "pace: display 60.00 Hz, game 57.52 Hz, V-Sync, 60 fps cap, now   : step error rms 0.25 ms, "
      "max 1.50 ms, 0 "
      "jerks over 4 ms, 0 refreshes repeated, 3600 frames\n";
  EXPECT_EQ(r.out.substr(0, std::strlen(first)), first);
  int lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  EXPECT_EQ(lines, 13);
  EXPECT_NE(r.out.find("\npace: display 60.02 Hz, game 60.00 Hz, V-Sync, 60 fps cap, now   : "),
            std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - 19), "pace check: passed\n");

  EntryHooks jerky = doubles();
  jerky.paceModel = [](bool current, double displayHz, double, double, unsigned) {
    return vesk::PaceResult{0, 0, current && displayHz > 60.01 ? 1 : 0, 0, 10};
  };
  r = parse({"--pace-check"}, jerky);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.substr(r.out.size() - 19), "pace check: FAILED\n");

  EXPECT_EQ(parse({"--gl-check", "--pace-check"}).code, 7);
  EXPECT_EQ(parse({"--gl-check", "--pace-check"}).out, "");
  EXPECT_EQ(parse({"--players", "2", "--aim-area-test", "--nonsense"}).code,
            0);  // options to its right are not read
  r = parse({"--make-game-exe", "/tmp/x.exe"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "game exe: made /tmp/x.exe\n");
  r = parse({"--vr-preview-test", "--frames", "10"});
  EXPECT_EQ(r.code, -1);
  EXPECT_TRUE(r.run.render);
  EXPECT_EQ(r.run.vrBackend, "preview");
  EXPECT_EQ(r.run.frames, 10);
  EntryHooks failing = doubles();
  failing.modsPageTest = [] { return 3; };
  EXPECT_EQ(parse({"--mods-test"}, failing).code, 2);
}

TEST(CommandLine, RunFlagsAndStartingValues) {
  setenv("VESK_JUKEBOX_TEST", "chapter1", 1);
  Parsed r = parse({"--no-launcher", "--no-chapter-start", "--survival-no-cut", "--chapter", "0",
                    "--qwel-play", "90,0.8", "--pc-char", "3,25", "--interp-dump", "/d", "42",
                    "--export-sounds", "/o", "/r"});
  EXPECT_EQ(r.run.jukeboxTest, "chapter1");
  EXPECT_EQ(parse({"--jukebox-test", "x"}).run.jukeboxTest, "x");
  unsetenv("VESK_JUKEBOX_TEST");
  EXPECT_FALSE(r.run.launcher);
  EXPECT_FALSE(r.run.chapterStart);
  EXPECT_FALSE(r.run.survivalCut);
  EXPECT_EQ(r.run.chapter, 0);
  EXPECT_TRUE(r.run.start.typing);
  EXPECT_EQ(r.run.qwelWpm, 90);
  EXPECT_FLOAT_EQ(static_cast<float>(r.run.qwelAcc), 0.8f);
  EXPECT_EQ(r.run.qwelSeed, 1u);
  EXPECT_EQ(r.run.start.pcChars, (std::array<int, 4>{3, 19, 1, 2}));
  EXPECT_TRUE(r.run.start.pcMode);
  EXPECT_EQ(r.run.interpDumpAt, 42u);
  EXPECT_EQ(r.run.exportSounds[1], "/r");
  r = parse({"--survival-seed", "0x10", "--survival-cap", "99", "--autofire-every", "0",
             "--render-fps", "-3", "--size", "1280x720", "--title", "--no-title"});
  EXPECT_EQ(r.run.survivalSeed, 16u);
  EXPECT_EQ(r.run.survivalCap, 64);
  EXPECT_EQ(r.run.autofireEvery, 1);
  EXPECT_EQ(r.run.renderFps, 0);
  EXPECT_EQ(r.run.width, 1280);
  EXPECT_TRUE(r.run.sizeGiven);
  EXPECT_EQ(r.run.title, 0);
  const RunOptions fresh;
  EXPECT_EQ(fresh.survivalSeed, 0x484F5244u);
  EXPECT_EQ(fresh.start.pcChars, (std::array<int, 4>{1, 0, 1, 2}));
  EXPECT_EQ(fresh.frames, -1);
  EXPECT_TRUE(fresh.launcher);
}

// Every option the game knows, written here as the test's own list: each is
// accepted with a value it can take, and the program knows no other.
TEST(CommandLine, CensusOfEveryOption) {
  const struct {
    const char* name;
    std::vector<std::string> values;
  } census[] = {
      {"--players", {"2"}},
      {"--difficulty", {"3"}},
      {"--lives", {"4"}},
      {"--start-lives", {"2"}},
      {"--max-lives", {"5"}},
      {"--chapter-retry", {}},
      {"--solo-seat", {"2"}},
      {"--blood", {"1"}},
      {"--blood-rgb", {"ff0000"}},
      {"--game-speed", {"60"}},
      {"--whizzo-mode", {"frenzy"}},
      {"--speed", {"2"}},
      {"--auto-reload", {"on"}},
      {"--score-display", {}},
      {"--teammate-flashes", {"off"}},
      {"--shot-flash", {}},
      {"--p1-input", {"pad"}},
      {"--p2-input", {"gun"}},
      {"--p1-style", {"gyro"}},
      {"--p2-style", {"touch"}},
      {"--seat-bot", {"2:3"}},
      {"--char", {"1=g"}},
      {"--4p-boss-step", {"0.5"}},
      {"--4p-enemy-step", {"1.5"}},
      {"--arcade", {"/roms"}},
      {"--pc", {"/pc"}},
      {"--spanish-pc", {"/es"}},
      {"--models", {"mixed"}},
      {"--mixed-pc", {"all"}},
      {"--mix-extras", {"off"}},
      {"--sound", {"pc"}},
      {"--voice", {"es"}},
      {"--reload-voice", {"off"}},
      {"--game-text", {"ja"}},
      {"--pc-renderer", {"d3d"}},
      {"--subtitles", {"custom"}},
      {"--subtitle-size", {"150"}},
      {"--lang", {"es"}},
      {"--renderer", {"gl"}},
      {"--frame-rate", {"144"}},
      {"--vsync", {"off"}},
      {"--smooth", {"off"}},
      {"--draw-depth", {"buffer"}},
      {"--aspect", {"4:3"}},
      {"--widen-2d", {"original"}},
      {"--crt", {"tv"}},
      {"--crt-sights", {"filtered"}},
      {"--gamma", {"1.2"}},
      {"--menu-gamma", {"0.9"}},
      {"--black-level", {"16"}},
      {"--vrr", {"1"}},
      {"--transparency", {"dark"}},
      {"--hit-marks", {"smooth"}},
      {"--boss-names", {"codenames"}},
      {"--shot-flash-size", {"large"}},
      {"--no-crosshair", {}},
      {"--show-crosshair", {}},
      {"--cut-crosshairs", {"show"}},
      {"--crosshair", {"dot"}},
      {"--crosshair-size", {"huge"}},
      {"--crosshair-thickness", {"bold"}},
      {"--fullscreen", {}},
      {"--windowed", {}},
      {"--size", {"800x600"}},
      {"--safe-mode", {}},
      {"--menu-style", {"remake"}},
      {"--live-bg", {"on"}},
      {"--menu-music", {"9"}},
      {"--music-numbering", {"pc"}},
      {"--no-music", {}},
      {"--music-volume", {"50"}},
      {"--sfx-volume", {"50"}},
      {"--vr", {"preview"}},
      {"--vr-dual", {}},
      {"--vr-set", {"ipd=63"}},
      {"--vr-eye", {"left"}},
      {"--vr-head", {"0,1.6,0"}},
      {"--quest-sim", {}},
      {"--vr-check", {}},
      {"--vr-preview-test", {}},
      {"--qwel", {}},
      {"--typing", {}},
      {"--qwel-test", {}},
      {"--qwel-play", {"60,0.9,2"}},
      {"--qwel-typist", {"60,0.9,2"}},
      {"--qwel-dict", {"/words.txt"}},
      {"--qwel-verbose", {}},
      {"--qwel-practice-test", {"misses"}},
      {"--horde-mode", {"high"}},
      {"--horde-size", {"low"}},
      {"--survival", {"hall"}},
      {"--survival-test", {"3"}},
      {"--survival-seed", {"7"}},
      {"--survival-smg-wave", {"2"}},
      {"--survival-weapons-wave", {"3"}},
      {"--survival-cycle-weapons", {}},
      {"--survival-cap", {"30"}},
      {"--survival-no-cut", {}},
      {"--boss-mode", {"chariot"}},
      {"--pc-mode", {}},
      {"--pc-free-play", {}},
      {"--pc-char", {"1,2"}},
      {"--chapter", {"2"}},
      {"--event", {"5"}},
      {"--start-at", {"2:500"}},
      {"--continue-chapters", {}},
      {"--no-chapter-start", {}},
      {"--title", {}},
      {"--no-title", {}},
      {"--name-entry", {}},
      {"--ranking-file", {"/r.bin"}},
      {"--name-keys", {"ABC"}},
      {"--ranking-low", {}},
      {"--fbi-screen", {}},
      {"--default-route", {}},
      {"--ending", {}},
      {"--route", {"1:2=3"}},
      {"--scene-view", {"2:4"}},
      {"--cast", {"g,-"}},
      {"--scene4p", {"all"}},
      {"--scene-no-subtitles", {}},
      {"--auto-start", {}},
      {"--trailer", {}},
      {"--photo-test", {"3000:120"}},
      {"--setup", {}},
      {"--no-launcher", {}},
      {"--setup-test", {"/t"}},
      {"--setup-shot", {"files"}},
      {"--frontend-shot", {"/f.png"}},
      {"--frontend-screen", {"2"}},
      {"--frontend-cursor", {"10,20"}},
      {"--check-files", {}},
      {"--force-check", {}},
      {"--strict", {}},
      {"--uninstall", {}},
      {"--yes", {}},
      {"--remove-settings", {}},
      {"--keep-settings", {}},
      {"--create-shortcut", {"/desk"}},
      {"--add-to-steam", {}},
      {"--remove-from-steam", {}},
      {"--steam-test-vdf", {"/s.vdf"}},
      {"--steam-grid-out", {"/grid"}},
      {"--make-game-exe", {"/g.exe"}},
      {"--mod", {"ragdoll"}},
      {"--mod-set", {"a=b"}},
      {"--no-mods", {}},
      {"--mods-dir", {"/mods"}},
      {"--root", {"/root"}},
      {"--regions", {"/regions"}},
      {"--snapshot", {"/snap"}},
      {"--dumps", {"/dumps"}},
      {"--texsets", {"/tex"}},
      {"--diff-replay", {"/diff"}},
      {"--boundary-report", {"/b.md"}},
      {"--export-models", {"/m"}},
      {"--model-ids", {"1,2"}},
      {"--export-textures", {"/t"}},
      {"--export-sounds", {"/o", "/roms"}},
      {"--board-wav", {"/w.wav", "/roms", "a00001", "10"}},
      {"--jukebox-lengths", {"/c", "/r", "/roms", "-1"}},
      {"--jukebox-test", {"all"}},
      {"--export-lang", {"es"}},
      {"--lang-out", {"/l"}},
      {"--lang-check", {"fr"}},
      {"--lang-shots", {"de"}},
      {"--frames", {"100"}},
      {"--autofire", {}},
      {"--autofire-every", {"5"}},
      {"--lives-kept", {"1"}},
      {"--lives-out", {"50"}},
      {"--shot-at", {"60"}},
      {"--shot-dir", {"/shots"}},
      {"--checkpoints", {"/cp"}},
      {"--input-test", {"/in"}},
      {"--mute", {}},
      {"--audio-wav", {"/a.wav"}},
      {"--render", {}},
      {"--render-fps", {"30"}},
      {"--stop-at", {"900"}},
      {"--interp-dump", {"/i", "10"}},
      {"--crt-shots-all", {}},
      {"--dev-lines", {}},
      {"--dev-keys", {}},
      {"--bot", {"-5"}},
      {"--bot-players", {"2"}},
      {"--bot-skill", {"0.5"}},
      {"--bot-gameovers", {"3"}},
      {"--text-fit", {}},
      {"--hud-cover", {"0.2"}},
      {"--aim-area-test", {}},
      {"--gl-check", {}},
      {"--pace-check", {}},
      {"--mods-test", {}},
  };
  ASSERT_EQ(std::size(census), 194u);
  std::set<std::string> names;
  EntryHooks hooks = doubles();
  hooks.glCheck = [] { return 0; };
  for (const auto& c : census) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
    std::vector<std::string> args{c.name};
    args.insert(args.end(), c.values.begin(), c.values.end());
    args.push_back("--players");  // the values were all consumed: the next option is read
    args.push_back("3");
    const Parsed r = parse(args, hooks);
    EXPECT_TRUE(r.code == -1 || r.code == 0) << c.name << ": " << r.code << " " << r.err;
    if (r.code == -1) {
      EXPECT_EQ(r.run.settings.players, 3) << c.name;
    }
  }
  std::set<std::string> table;
  for (const vesk::Option& o : vesk::options())
    EXPECT_TRUE(table.insert(o.name).second) << o.name << " twice";
  EXPECT_EQ(table, names);
}

}  // namespace
