// The typing game's boot through the game boot on synthetic regions, with a
// dictionary and word packs of the test's own: its lines, the stored text
// position, the fixed seed, the game counts, the practice words, the
// variants from the settings or the environment, and speech.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/typing/typing_hud.h"
#include "lang/language.h"
#include "src/start/game_boot.h"
#include "src/loop/game_parts.h"
#include "src/start/ticks.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "tests/src/background_worlds.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/files.h"
#include "tests/support/fresh_process.h"
#include "tests/support/scoped_env.h"

namespace vesk {
namespace {

using test::ScopedEnvValue;
using test::TempDir;

// Boots the typing game over temporary folders and checks the lines it prints and the state it
// leaves in the process's globals. A test calls boot(), which parses and settles the arguments,
// puts the typing choices into the settings and starts the game; the test then reads gTyping, the
// statistics or the files in the settings folder. Because those globals outlive a boot, fresh()
// puts them back where a test needs a new run. The regions are built once and shared by the suite,
// while the dictionary and packs are written anew for each test.
TempDir* gRegions = nullptr;

struct TypingBoot : test::EntryFixture {
  static void SetUpTestSuite() {
    // Held by pointer so that the folder is deleted when the suite ends and not during the
    // program's static destruction.
    gRegions = new TempDir;
    test::bootableRegions(*gRegions);
  }
  static void TearDownTestSuite() {
    delete gRegions;
    gRegions = nullptr;
  }

  TempDir data;  // the data root: a dictionary, a pack of words, a text pack
  GameParts parts;

  TypingBoot() {
    // The word counts show up in the expected boot lines: six prompts from the default dictionary,
    // three from the birds pack.
    data.write("data/typing/default/words.txt", "amber\nbasil\ncedar\ndaisy\nelder\nfennel\n");
    data.write("data/typing/packs/birds/words.txt", "crow\nwren\nrook\n");
    // This order makes the pack a running text, which has a position that can be stored and taken
    // up again.
    data.write("data/typing/packs/tale/pack.ini", "order = text\n");
    data.write("data/typing/packs/tale/tale.txt", "the lamp is out\nthe crow is home\nthe door is shut\n");
    installTyping(parts);
    // Only the typing hook goes into the fixture's hooks; bootGame reaches the typing game through
    // it.
    hooks.boot.typing = parts.start.boot.typing;
    fresh();
  }
  ~TypingBoot() override {
    fresh();
    // fresh() does not touch these, so they are cleared here for the tests that follow.
    gQwelTest = gQwelPlay = false;
    gQwelFolder.clear();
    lang::setDataDirs({});
  }
  // The process's typing statics as a new run finds them, the last run's
  // statistics written.
  static void fresh() {
    // Must come first: a write still under way uses the statistics reset below, and could
    // overwrite a file the test writes next.
    qwelStatsWait();
    gTyping.reset();
    gTypist.reset();
    gQwelSession = gQwelLife = {};
    // Makes the next boot read the statistics file again instead of keeping the totals of the last
    // one.
    gQwelLifeRead = false;
    gQwelTts = gQwelDrill = false;
  }

  // Parses and settles the arguments over the suite's regions, in the
  // typing mode without the title; the boot is left to the test.
  void prepare(std::vector<std::string> args) {
    // The common arguments go in front, so the test's own come last.
    args.insert(args.begin(),
                {"--root", data.path().string(), "--regions", gRegions->path().string(), "--no-title", "--qwel"});
    // Here -1 means that the start goes on; another value would be an exit code.
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(prepareFolders(*s), -1);
    ASSERT_EQ(settle(*s), -1);
  }
  // A boot with the settings' typing choices; its standard output alone.
  std::string boot(std::vector<std::string> args, const std::string& packs = "", const std::string& variants = "",
                   int practice = 0, int tts = 0) {
    clearStreams();
    prepare(std::move(args));
    // Set after settling and before the boot, so that the boot sees these values and not those the
    // settling left.
    s->settings.qwel_packs = packs;
    s->settings.qwel_mutators = variants;
    s->settings.qwel_practice = practice;
    s->settings.qwel_tts = tts;
    EXPECT_TRUE(bootGame(*s)) << s->boot.error;
    return text(out);
  }
  std::vector<std::string> bootLines(std::vector<std::string> args, const std::string& packs) {
    return test::linesOf(boot(std::move(args), packs));
  }
  game::Runtime& rt() { return *s->boot.host.runtime; }
  std::string settingsFile(const char* name) const { return test::readAll(prefs.file(name)); }
  std::string keyfright(std::size_t prompts, bool typist) const {
    // Reads the difficulty from the settings in use, so call it after the boot whose line it
    // describes.
    return "QWEL: The Keyfright 0, dictionary default (" + std::to_string(prompts) + " prompts), difficulty " +
           std::to_string(s->settings.difficulty) + (typist ? ", the scripted typist" : "");
  }
  // The first word the game would draw from its word list.
  static std::string firstPrompt() {
    std::string word;
    // Draws from the running game, so a boot must come first. With equal word lists, equal words
    // point to an equal seed.
    EXPECT_TRUE(gTyping->pick({"words"}, 0, 0, 0x600000, word));
    return word;
  }
};

TEST_F(TypingBoot, ThePackLineNamesThePacksAndThoseNotFound) {
  const struct {
    std::vector<std::string> args;
    const char* packs;
    const char* line;  // the pack line; none for the built-in lists
    std::size_t prompts;
  } cases[] = {
      {{}, "birds,owls", "QWEL packs: birds (the built-in boss sentences); not found: owls", 3},
      {{}, "birds", "QWEL packs: birds (the built-in boss sentences)", 3},
      {{}, "", nullptr, 6},
      {{"--qwel-test"}, "", nullptr, 6},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = bootLines(c.args, c.packs);
    std::vector<std::string> expected;
    if (c.line) expected.push_back(c.line);
    // The one case with arguments is the typing test, the one that names the scripted typist.
    expected.push_back(keyfright(c.prompts, !c.args.empty()));
    EXPECT_EQ(lines, expected) << c.packs;
  }
}

TEST_F(TypingBoot, EveryGameStartsFromTheSameSeed) {
  boot({});
  const std::string first = firstPrompt();
  EXPECT_FALSE(first.empty());
  // The first boot was a player's game; a typing test and a second player's game must draw the
  // same word.
  for (const char* option : {"--qwel-test", "--no-title"}) {
    fresh();
    boot({option});
    EXPECT_EQ(firstPrompt(), first) << option;
  }
}

TEST_F(TypingBoot, AStoredTextPositionIsTakenOnlyWhereThePlayersFilesAre) {
  // This boot serves to learn the key under which the text's position is stored.
  boot({}, "tale");
  const std::string key = gTyping->textKey;
  ASSERT_FALSE(key.empty());
  struct Case {
    const char* option;
    bool stats;
    std::uint64_t position;
  } cases[] = {{"--no-title", false, 2}, {"--qwel-test", false, 0}, {"--qwel-test", true, 2}};
  // A typing test starts at 0 unless VESK_QWEL_STATS is set; a player's game takes the stored 2
  // without it.
  for (const auto& c : cases) {
    fresh();
    // Written after fresh(), which has waited for the last run's writer, and before the boot that
    // reads it.
    prefs.write("qwel_text.txt", key + "=2\n");
    ScopedEnvValue stats("VESK_QWEL_STATS", c.stats ? "" : nullptr);
    boot({c.option}, "tale");
    EXPECT_EQ(gTyping->textPos, c.position) << c.option << " " << c.stats;
    EXPECT_EQ(settingsFile("qwel_text.txt"), key + "=2\n")
        << c.option << ": the stored position is kept";
  }
}

TEST_F(TypingBoot, APlayersGameIsCountedInTheSessionAndOverAllGames) {
  struct Case {
    const char* option;
    bool stats;
    std::uint32_t session, life;
  } cases[] = {{"--no-title", false, 1, 4}, {"--qwel-test", false, 0, 0}, {"--qwel-test", true, 1, 4}};
  // The file holds three games, so a counted one makes 1 in the session and 3 + 1 = 4 over all. An
  // uncounted typing test leaves both at 0, as the stored total is not taken either.
  for (const auto& c : cases) {
    fresh();
    prefs.write("qwel_stats.txt", "games=3\n");
    ScopedEnvValue stats("VESK_QWEL_STATS", c.stats ? "" : nullptr);
    boot({c.option});
    EXPECT_EQ(gQwelSession.games, c.session) << c.option << " " << c.stats;
    EXPECT_EQ(gQwelLife.games, c.life) << c.option << " " << c.stats;
    gTyping->stats.letters = 4;
    qwelStatsSync();
    // The file is written in the background, so reading it without this wait could find the old
    // text.
    qwelStatsWait();
    const std::string file = settingsFile("qwel_stats.txt");
    // Where the game is not counted, the file must still say 3.
    EXPECT_NE(file.find(c.life == 4 ? "games=4\n" : "games=3\n"), std::string::npos) << c.option << ":\n" << file;
  }
}

TEST_F(TypingBoot, PracticeWordsFromTheEnvironmentOrTheMisses) {
  {
    // Words stand before the semicolon, parted by commas, and the label after it. The empty word
    // between the two commas is dropped.
    ScopedEnvValue given("VESK_QWEL_PRACTICE", "cat,,dog;Misses");
    std::vector<std::string> words;
    std::string label;
    ASSERT_TRUE(qwelPracticeSwitch(words, label));
    EXPECT_EQ(words, (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(label, "Misses");
    const std::vector<std::string> lines = test::linesOf(boot({}));
    EXPECT_EQ(lines, (std::vector<std::string>{"QWEL: Practice Your Misses on", keyfright(6, false)}));
    EXPECT_EQ(gTyping->practiceList, (std::vector<std::string>{"cat", "dog"}));
    // From Misses the capital M is left out, and i, s and e are kept in the order they first
    // appear.
    EXPECT_EQ(gTyping->practiceLetters, "ise") << "the label's letters a to z, each once";
  }
  {
    ScopedEnvValue given("VESK_QWEL_PRACTICE", "cat");
    std::vector<std::string> words;
    // Filled beforehand to show that a value without a semicolon empties the label and does not
    // leave the old one.
    std::string label = "old";
    ASSERT_TRUE(qwelPracticeSwitch(words, label));
    EXPECT_EQ(words, std::vector<std::string>{"cat"});
    EXPECT_EQ(label, "");
  }
  // With the variable unset the switch returns false, and it still clears both outputs.
  std::vector<std::string> words{"old"};
  std::string label = "old";
  EXPECT_FALSE(qwelPracticeSwitch(words, label));
  EXPECT_TRUE(words.empty() && label.empty());

  // Unset: the misses of all games, with qwel_practice.
  fresh();
  // The most missed come first: crypt with 5 before ghost with 3, and e with 7 before k with 2.
  prefs.write("qwel_stats.txt", "word\tghost\t3\nword\tcrypt\t5\nkey_miss_k=2\nkey_miss_e=7\n");
  const std::vector<std::string> practised = test::linesOf(boot({}, "", "", 1));
  EXPECT_EQ(practised, (std::vector<std::string>{"QWEL: Practice Your Misses on", keyfright(6, false)}));
  EXPECT_EQ(gTyping->practiceList, (std::vector<std::string>{"crypt", "ghost"}));
  EXPECT_EQ(gTyping->practiceLetters, "ek");
  // The same statistics are still stored, so this shows that the setting, and not the file, turns
  // practice on. The boot also clears the last one's practice list.
  const std::vector<std::string> plain = test::linesOf(boot({}));
  EXPECT_EQ(plain, (std::vector<std::string>{keyfright(6, false)})) << "without qwel_practice";
  EXPECT_TRUE(gTyping->practiceList.empty());
}

TEST_F(TypingBoot, VariantsFromTheEnvironmentOverTheSettings) {
  boot({});
  // The normal tick period is kept by value before the next boot changes the speed. The line below
  // it shows that a plain game has a ranking file, which gives the empty path later its meaning.
  const TickPeriod plain = gameTickPeriod(s->settings.gamespeed, bootTickClock(*s));
  EXPECT_FALSE(rt().rankingPath.empty());

  ScopedEnvValue given("VESK_QWEL_MUTATORS", "double,onelife");
  const std::vector<std::string> lines = test::linesOf(boot({}, "", "long"));
  // The variants are printed in the game's own order, not in the order given.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"QWEL mutators: onelife,double (no high score table)", keyfright(6, false)}));
  const game::TypingMutators& m = gTyping->mutators;
  EXPECT_TRUE(m.doubleSpeed && m.oneLife);
  EXPECT_FALSE(m.longWords) << "the settings' variants are not taken";
  EXPECT_DOUBLE_EQ(s->boot.typingSpeed, 2.0 * gTyping->config.gameSpeed[gTyping->difficulty]);
  const TickPeriod doubled = gameTickPeriod(s->settings.gamespeed, bootTickClock(*s));
  // Double speed means half the time for each tick, so twice the doubled period equals the plain
  // one.
  EXPECT_EQ(double(doubled.numerator) / double(doubled.divisor) * 2,
            double(plain.numerator) / double(plain.divisor));
  EXPECT_EQ(rt().lives, 0x11);
  EXPECT_TRUE(rt().rankingPath.empty());
  EXPECT_FALSE(rt().nameEntryAllowed);
  EXPECT_TRUE(rt().noRanking);
}

// What the boxes print under VESK_QWEL_TTS_LOG, read once a process.
std::string spoken(const std::vector<game::Typing::Label>& boxes) {
  // The list is replaced whole, so a box missing from the call counts as gone from the screen.
  gTyping->labels = boxes;
  testing::internal::CaptureStdout();
  qwelSpeakNew(*gTyping);
  return testing::internal::GetCapturedStdout();
}

game::Typing::Label box(std::uint32_t task, const char* text, bool initialOnly = false) {
  game::Typing::Label b;
  // The task tells the boxes apart from call to call; the speech compares a box's word with the
  // last one seen for that task.
  b.task = task;
  b.text = text;
  b.quick = initialOnly;
  return b;
}

TEST_F(TypingBoot, ThePlayersGameTurnsSpeechOnAndATypingTestOrTheDrillsEndOff) {
  test::inFreshProcess([this] {
    boot({}, "", "", 0, 1);
    EXPECT_TRUE(gQwelTts);
    // The setting still asks for speech here; the typing test overrules it.
    boot({"--qwel-test"}, "", "", 0, 1);
    EXPECT_FALSE(gQwelTts) << "a typing test speaks nothing";
    game::LaunchConfig drill;
    drill.qwel_tts = 1;
    // Starts a drill directly, without a boot, so its speech is on when the next boot begins with
    // the setting off.
    ASSERT_TRUE(qwelPracticeBegin(drill, "", false, 5));
    ASSERT_TRUE(gQwelTts);
    boot({});
    EXPECT_FALSE(gQwelTts) << "the drill's speech ends with it";
  });
}

// The log prints what the speech would say, with or without the speech on:
// each new word once, again when it changes or comes back, and never a box
// that shows only its initial.
TEST_F(TypingBoot, TheSpeechLogSaysEachNewWordButNotTheInitialOnlyBoxes) {
  // Set before the new process starts, because the variable is read once and a later change would
  // not be seen.
  ScopedEnvValue log("VESK_QWEL_TTS_LOG", "");
  test::inFreshProcess([this] {
    boot({"--qwel-test"});
    ASSERT_FALSE(gQwelTts) << "the log alone";
    const auto amber = box(0x600000, "amber"), bat = box(0x600100, "bat", true),
               cedar = box(0x600200, "cedar");
    EXPECT_EQ(spoken({amber, bat, cedar}), "QWEL SPEAK: amber\nQWEL SPEAK: cedar\n");
    EXPECT_EQ(spoken({amber, bat, cedar}), "") << "spoken once";
    // Amber is unchanged and stays silent, while the third box went from cedar to dune and speaks.
    EXPECT_EQ(spoken({amber, box(0x600200, "dune")}), "QWEL SPEAK: dune\n") << "a box's new word";
    // Amber is missing from this call, which makes it a new word in the next one.
    EXPECT_EQ(spoken({box(0x600100, "bat")}), "QWEL SPEAK: bat\n") << "no longer initial-only";
    EXPECT_EQ(spoken({amber}), "QWEL SPEAK: amber\n") << "a word that left and came back";
  });
}

}  // namespace
}  // namespace vesk
