// Writing launcher.ini: the fixed order, the round trip, the live screen
// state, and what happens when writing fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/settings/launch_config.h"
#include "tests/support/kill_rounds.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "util/display.h"

namespace {

using vesk::game::LaunchConfig;

// Every call writes into a temp folder of its own, so two saved texts never share a file. The text
// is read before the folder object goes out of scope.
std::string saved(const LaunchConfig& c) {
  vesk::test::TempDir dir;
  c.save(dir.file("launcher.ini"));
  return vesk::test::readAll(dir.file("launcher.ini"));
}

// getline drops the newline, so a text that ends in one gives no empty last line, and whether that
// newline is there has to be checked on the text itself.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string valueOf(const std::string& text, const std::string& key) {
  for (const std::string& line : linesOf(text)) {
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return "<none>";
}

// Keeps the process-wide live screen state of one test to itself.
struct LiveScreen {
  // Sets the live state for the enclosing block. The destructor puts back -1, not the earlier
  // value, so these guards must not be nested.
  explicit LiveScreen(int state) { vesk::util::fullscreenLive() = state; }
  ~LiveScreen() { vesk::util::fullscreenLive() = -1; }
};

TEST(LauncherIniWrite, AFreshRecordWritesEveryDefaultInTheFixedOrder) {
  const std::string text = saved(LaunchConfig());
  EXPECT_EQ(text, vesk::test::readAll(vesk::test::dataPath("settings/launcher_default.ini")));
  const auto lines = linesOf(text);
  // Stops the test here when there are fewer than two lines, because size() - 2 is unsigned and
  // would wrap to a huge index below.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "arcade=");
  EXPECT_EQ(lines[lines.size() - 2], "mods=");
  EXPECT_EQ(lines.back(), "modsoff=");
  EXPECT_EQ(text.back(), '\n');
}

TEST(LauncherIniWrite, EveryChangedSettingReadsBackTheSame) {
  // The fixture differs from the defaults in every line but the two version
  // lines, and is written in the writer's own form.
  const std::string fixture =
      vesk::test::readAll(vesk::test::dataPath("settings/launcher_changed.ini"));
  // A fixture line equal to a default line would prove nothing: a loader that skipped the key
  // would still end with the right value. Hence each line is compared with all the default lines.
  const auto defaults =
      linesOf(vesk::test::readAll(vesk::test::dataPath("settings/launcher_default.ini")));
  for (const std::string& line : linesOf(fixture)) {
    const std::string key = line.substr(0, line.find('='));
    if (key == "padv" || key == "bloodv") continue;
    for (const std::string& d : defaults) EXPECT_NE(line, d);
  }

  vesk::test::TempDir dir;
  LaunchConfig x;
  // Must be set before load, which resolves the arcade path against it. The save further down
  // still has to give the fixture's own text back.
  x.baseFolder = dir.path().string();
  ASSERT_TRUE(x.load(dir.write("launcher.ini", fixture)));
  EXPECT_EQ(x.arcade, dir.file("roms/vesk.zip"));
  EXPECT_EQ(x.lives, 0x67);
  EXPECT_EQ(x.keyBinds[1].keys[4], (std::array<std::int32_t, 2>{44, 0}));
  EXPECT_TRUE(x.padBinds[0].custom);

  // Overwrites the very file that was loaded. Equal bytes show that no key is lost, reordered or
  // reformatted on the way through the record, and the ".new" file that a save goes through must
  // be gone afterwards.
  x.save(dir.file("launcher.ini"));
  EXPECT_EQ(vesk::test::readAll(dir.file("launcher.ini")), fixture);
  EXPECT_FALSE(std::filesystem::exists(dir.file("launcher.ini.new")));

  // A lives pair code that is also one of the table's pairs comes back as
  // the table's code: the same lives.
  x.lives = 0x14;
  // 0x14 is written as startlives 1 and maxlives 4. On loading, that pair is found in the table
  // and comes back as code 3, which livesOf turns into 1 and 4 again.
  x.save(dir.file("launcher.ini"));
  LaunchConfig y;
  y.baseFolder = x.baseFolder;
  ASSERT_TRUE(y.load(dir.file("launcher.ini")));
  EXPECT_EQ(y.lives, 3);
  EXPECT_EQ(vesk::game::livesOf(y.lives).start, 1);
  EXPECT_EQ(vesk::game::livesOf(y.lives).most, 4);
  // The two codes differ by design, so they are made equal first. The comparison then covers the
  // rest of the record.
  y.lives = x.lives;
  EXPECT_EQ(y, x);
}

TEST(LauncherIniWrite, TheLiveScreenStateWinsOverTheRecord) {
  LaunchConfig c;
  c.fullscreen = 1;
  c.exclusive = 1;
  {
    // Live state 0 beats the record's fullscreen of 1. displaymode follows the live state as well
    // and becomes 0 although exclusive is still set.
    LiveScreen live(0);
    const std::string text = saved(c);
    EXPECT_EQ(valueOf(text, "fullscreen"), "0");
    EXPECT_EQ(valueOf(text, "displaymode"), "0");
  }
  {
    // The reverse case: the record says windowed and the live state says full screen. With
    // exclusive still 1, displaymode becomes 2.
    c.fullscreen = 0;
    LiveScreen live(1);
    const std::string text = saved(c);
    EXPECT_EQ(valueOf(text, "fullscreen"), "1");
    EXPECT_EQ(valueOf(text, "displaymode"), "2");
  }
  // Both guards are gone and the live state is -1, so the record's own fullscreen of 0 decides.
  EXPECT_EQ(valueOf(saved(c), "displaymode"), "0");
}

TEST(LauncherIniWrite, DerivedAndWordValues) {
  // Each case changes one field and checks one key, which may be a second key derived from that
  // field. Stored values are not always written as they are: chapter 3 is written as 4, gamma 85
  // as 0.85, and bloodrgb 0x7ABCDEF keeps its low 24 bits, ABCDEF. The six set bits of mixedmodels
  // 63 give six words, and whizzomode 7 or crt preset 9 is written as "off".
  const struct {
    std::function<void(LaunchConfig&)> change;
    const char* key;
    const char* value;
  } cases[] = {
      {[](LaunchConfig& c) { c.touchcursorsens = 250; }, "cursorspeed", "10"},
      {[](LaunchConfig& c) { c.touchcursorsens = 250; }, "touchcursorsens", "250"},
      {[](LaunchConfig& c) { c.touchcursorsens = 30; }, "cursorspeed", "2"},
      {[](LaunchConfig& c) { c.gyrocursorsens = 10; }, "gyrocursorspeed", "1"},
      {[](LaunchConfig& c) { c.lives = 0x14; }, "startlives", "1"},
      {[](LaunchConfig& c) { c.lives = 0x14; }, "maxlives", "4"},
      {[](LaunchConfig& c) { c.lives = 0x10; }, "maxlives", "5"},
      {[](LaunchConfig& c) { c.framerate = -1; }, "framerate", "unlimited"},
      {[](LaunchConfig& c) { c.framerate = 57; }, "framerate", "arcade"},
      {[](LaunchConfig& c) { c.gamespeed = 0; }, "gamespeed", "arcade"},
      {[](LaunchConfig& c) { c.renderer = 2; }, "renderer", "angle"},
      {[](LaunchConfig& c) { c.whizzomode = 7; }, "whizzomode", "off"},
      {[](LaunchConfig& c) { c.mixedmodels = 63; }, "mixedmodels",
       "humans,creatures,bosses,world,effects,hud"},
      {[](LaunchConfig& c) { c.bloodrgb = 0x7ABCDEF; }, "bloodrgb", "ABCDEF"},
      {[](LaunchConfig& c) { c.gamma = 85; }, "gamma", "0.85"},
      {[](LaunchConfig& c) { c.crt.preset = 9; }, "crt", "off"},
      {[](LaunchConfig& c) { c.chapter = 3; }, "chapter", "4"},
      {[](LaunchConfig& c) {
         // Index 2 is gun 3 in the file, where guns count from 1. The four values are written with
         // four decimals.
         c.gunCal[2] = {0.25f, 0.125f, 1.0f, 0.5f};
       },
       "gun3cal", "0.2500,0.1250,1.0000,0.5000"},
  };
  for (const auto& c : cases) {
    // A new record for each case, so that no change carries over into the next.
    LaunchConfig cfg;
    c.change(cfg);
    EXPECT_EQ(valueOf(saved(cfg), c.key), c.value) << c.key;
  }
}

TEST(LauncherIniWrite, AGunWithoutADeviceKeepsItsNameOnly) {
  LaunchConfig c;
  c.gunName[1] = "Sinden";
  c.gunDev[2] = "/dev/input/event7";
  const std::string text = saved(c);
  // Gun 1 has neither a name nor a device and gets neither line. Gun 2 has only a name, so just
  // its device line is left out.
  EXPECT_EQ(valueOf(text, "gun1dev"), "<none>");
  EXPECT_EQ(valueOf(text, "gun1name"), "<none>");
  EXPECT_EQ(valueOf(text, "gun2dev"), "<none>");
  // Searching for the neighbouring lines as one string pins their order and shows that nothing
  // stands between them. A device without a name, as for gun 3, still gets an empty name line.
  EXPECT_NE(text.find("\ngun2cal=0.1000,0.1000,0.9000,0.9000\ngun2name=Sinden\ngun3cal="), std::string::npos);
  EXPECT_NE(
      text.find(
          "\ngun3cal=0.1000,0.1000,0.9000,0.9000\ngun3dev=/dev/input/event7\ngun3name=\ngun4cal="),
      std::string::npos);
  // The name comes back from the file.
  vesk::test::TempDir dir;
  LaunchConfig back;
  ASSERT_TRUE(back.load(dir.write("launcher.ini", text)));
  EXPECT_EQ(back.gunName[1], "Sinden");
  EXPECT_TRUE(back.gunDev[1].empty());
}

TEST(LauncherIniWrite, ControlBytesInTextsBecomeSpacesSoTheFileStaysWhole) {
  // Names of devices and monitors, and texts a host sends, are not ours.
  LaunchConfig c;
  c.gunDev[0] = "/dev/input/event1";
  // Written raw, this name would break its line and add a "players=4" line to the file. The load
  // below must still find one player.
  c.gunName[0] = "Gun\nplayers=4";
  // The carriage return and the 0x01 byte each become a space, which gives two in a row. The tab
  // is kept.
  c.display = "DELL\r\x01U2415\tA";
  // The explicit length keeps the zero byte inside the string; built from the bare literal, the
  // text would end after "a".
  c.netname = std::string("a\0b", 3);
  // The key of a mod setting goes into the file too, so it is cleaned like the value.
  c.modSettings["x\ny"] = "1\n2";
  vesk::test::TempDir dir;
  c.save(dir.file("launcher.ini"));
  const std::string text = vesk::test::readAll(dir.file("launcher.ini"));
  EXPECT_EQ(valueOf(text, "gun1name"), "Gun players=4");
  EXPECT_EQ(valueOf(text, "display"), "DELL  U2415\tA");
  EXPECT_EQ(valueOf(text, "netname"), "a b");
  EXPECT_EQ(valueOf(text, "modset.x y"), "1 2");
  LaunchConfig back;
  ASSERT_TRUE(back.load(dir.file("launcher.ini")));
  EXPECT_EQ(back.players, 1);
  EXPECT_EQ(back.gunName[0], "Gun players=4");
}

TEST(LauncherIniWrite, AFailedSaveIsLoggedAndKeepsTheOldFile) {
  vesk::test::TempDir dir;
  {
    // The new file cannot be made: the folder is missing.
    vesk::test::LogCapture log;
    LaunchConfig().save(dir.file("missing/launcher.ini"));
    EXPECT_EQ(log.count("launcher.ini not saved: No such file or directory"), 1);
  }
  {
    // The rename cannot replace what stands there: nothing is left behind.
    std::filesystem::create_directories(dir.path() / "launcher.ini" / "keep");
    vesk::test::LogCapture log;
    LaunchConfig().save(dir.file("launcher.ini"));
    // Only the front of the message is given, as the reason after it comes from the system.
    EXPECT_EQ(log.count("launcher.ini not saved: "), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "launcher.ini" / "keep"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("launcher.ini.new")));
  }
  {
    // A good save replaces the file and reports nothing.
    const std::string path = dir.write("other/launcher.ini", "players=3\n");
    vesk::test::LogCapture log;
    LaunchConfig().save(path);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(valueOf(vesk::test::readAll(path), "players"), "1");
  }
}

TEST(LauncherIniWrite, KilledAtRandomPointsOfSavingTheFileIsTheOldOrTheNew) {
  // Two records with many mod settings, so that a kill can land inside a
  // write; each save writes the other.
  LaunchConfig records[2];
  // The records differ in players and in every mod value, so a mixture of the two equals neither
  // text. The 1500 settings alone come to about 53 KB a file.
  for (int k = 0; k < 2; ++k) {
    records[k].players = k + 1;
    for (int i = 0; i < 1500; ++i) records[k].modSettings["mod" + std::to_string(i)] = std::string(20, char('a' + k));
  }
  const std::string texts[2] = {saved(records[0]), saved(records[1])};
  vesk::test::TempDir dir;
  const std::string path = dir.file("launcher.ini");
  // The file must exist before the first kill. Otherwise a kill before the first finished save
  // would leave no old text to find and would count as damage.
  records[0].save(path);
  int damaged = 0;
  ASSERT_TRUE(vesk::test::killSavesAtRandom(
      200, 26, [&](unsigned n) { records[n % 2].save(path); },
      [&] {
        const std::string now = vesk::test::readAll(path);
        // Adds one whenever the file is neither text in full, be it cut short, mixed or empty.
        damaged += now != texts[0] && now != texts[1];
      }));
  EXPECT_EQ(damaged, 0);
  // A killed save may have left its ".new" file behind. A complete save has to work in spite of it
  // and clear it away.
  records[1].save(path);
  EXPECT_EQ(vesk::test::readAll(path), texts[1]);
  EXPECT_FALSE(std::filesystem::exists(path + ".new")) << "the next save removes a leftover";
}

TEST(LauncherIniWrite, AReadOnlyRunWritesNothingAndSaysSoOnce) {
  vesk::test::TempDir dir;
  vesk::test::LogCapture log;
  // The flag is static and shared by the whole process. It is put back before the checks, since
  // later tests in the same run would otherwise save nothing.
  LaunchConfig::readOnly = true;
  LaunchConfig().save(dir.file("launcher.ini"));
  LaunchConfig().save(dir.file("launcher.ini"));
  LaunchConfig::readOnly = false;
  EXPECT_EQ(log.count("launcher.ini not written (a test run without VESK_PREF_DIR: the player's "
                      "settings stay as "
                      "they are)"),
            1);
  // The whole log is one line, so the second save is silent and no failure is reported either.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
