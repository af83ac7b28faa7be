// The developer tools that do one job and end the run: the GL check on
// Mesa's offscreen driver, the frame-pacing model over its six rates, the
// aim-area table, the exit reports of --text-fit and --hud-cover (the worst
// frame read back by libpng), the file check on folders that fail, and the
// regions folder guess.
#include <png.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "src/start/dev_tools.h"
#include "src/game_screen/layout_reports.h"
#include "src/loop/pace_model.h"
#include "src/typing/typing_session.h"
#include "tests/support/child_process.h"
#include "tests/support/gl_context.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using test::TempDir;

using test::linesOf;
using test::textOf;

// A tool run in a child whose output goes to a file: its exit code and lines.
struct ChildRun {
  // Stays -1 until the child's status is stored, which callers compare with exitedWith(code) and
  // not with the bare exit code.
  int status = -1;
  std::vector<std::string> lines;
};
// The child's memory is not visible to the parent, so the printed lines come back through a file.
// In return, whatever the tool changes in its process, such as the GL lookup, ends with the child.
ChildRun inChild(const std::function<int(std::FILE*)>& tool) {
  TempDir t;
  const std::string path = t.file("out.txt");
  ChildRun r;
  r.status = test::runInChild([&] {
    std::FILE* out = std::fopen(path.c_str(), "w");
    const int code = tool(out);
    // Closing flushes the buffered lines to the file before the child ends; the parent reads them
    // only after runInChild has returned.
    std::fclose(out);
    return code;
  });
  r.lines = linesOf(test::readAll(path));
  return r;
}

TEST(GlCheck, BuildsEveryObjectOnAHiddenWindowAndDrawsOneFrameThroughTheFilter) {
  // Called before the child is started, so the child begins with the driver already chosen.
  test::pinMesa();
  const ChildRun r = inChild([](std::FILE* out) { return glCheck(out); });
  EXPECT_EQ(r.status, test::exitedWith(0));
  ASSERT_EQ(r.lines.size(), 2u);
  // rfind with position 0 can match only at the start, which makes it a test for the prefix.
  EXPECT_EQ(r.lines[0].rfind("gl-check: ", 0), 0u) << r.lines[0];
  // llvmpipe is Mesa's software rasterizer. Its name in the line proves that the check ran on it
  // and not on the machine's graphics card.
  EXPECT_NE(r.lines[0].find("llvmpipe"), std::string::npos) << "vendor / renderer / version";
  EXPECT_EQ(r.lines[1], "gl-check: ok");
}

TEST(GlCheck, AMissingEntryPointIsItsOnlyLineAndEndsWithThree) {
  test::pinMesa();
  const ChildRun r = inChild([](std::FILE* out) {
    // Answers null for one name and passes the others on to SDL, so exactly one entry point is
    // missing. The lookup is replaced inside the child and needs no undoing.
    gl::setProcLookup([](const char* name) -> SDL_FunctionPointer {
      return std::string(name) == "glFinish" ? nullptr : SDL_GL_GetProcAddress(name);
    });
    return glCheck(out);
  });
  EXPECT_EQ(r.status, test::exitedWith(3));
  // Comparing the whole list shows that neither the driver's line nor the ok line is printed once
  // an entry point is missing.
  EXPECT_EQ(r.lines, std::vector<std::string>{"gl-check: missing glFinish"});
}

// What --pace-check prints of each run, to its two decimals.
TEST(PaceModel, TheSixRatesMeasuredBeforeAndNow) {
  const struct {
    double display, game;
    bool now;
    // Kept as text because the comparison is made on the printed form.
    const char* rms;
    const char* max;
    int jerks, repeats;
  } kCases[] = {
      {60, 57.5241, false, "2.14", "17.07", 203, 79},   {60, 57.5241, true, "0.04", "0.09", 0, 0},
      {60, 60, false, "2.02", "17.03", 152, 79},        {60, 60, true, "0.04", "0.08", 0, 0},
      {59.94, 57.5241, false, "2.05", "16.90", 207, 70}, {59.94, 57.5241, true, "0.04", "0.09", 0, 0},
      {59.94, 60, false, "1.92", "17.02", 131, 72},     {59.94, 60, true, "0.04", "0.09", 0, 0},
      {60.02, 57.5241, false, "2.19", "16.90", 220, 83}, {60.02, 57.5241, true, "0.04", "0.09", 0, 0},
      {60.02, 60, false, "2.06", "17.06", 152, 83},     {60.02, 60, true, "0.04", "0.09", 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.display << " Hz, game " << c.game << (c.now ? " now" : " before"));
    // The last two arguments are the cap of 60 fps and the seed. Both stay fixed over the table,
    // so the rows differ by display rate, game rate and pacing alone.
    const PaceResult r = game::paceModel(c.now, c.display, c.game, 60, 12345);
    char rms[16], max[16];
    // Rounding to two decimals first lets the last bits of the floating-point result vary: both
    // 2.141 and 2.144 match "2.14".
    std::snprintf(rms, sizeof rms, "%.2f", r.rmsMs);
    std::snprintf(max, sizeof max, "%.2f", r.maxMs);
    EXPECT_STREQ(rms, c.rms);
    EXPECT_STREQ(max, c.max);
    EXPECT_EQ(r.jerks, c.jerks);
    EXPECT_EQ(r.repeated, c.repeats);
    // Both ends count: 5999 - 201 + 1 = 5799.
    EXPECT_EQ(r.frames, 5799) << "frames 201 to 5999";
  }
}

TEST(PaceModel, PureAndUnlockedFarFromTheCap) {
  // Two calls with equal arguments must agree to the last bit, so the doubles are compared
  // exactly. A result carried over from the earlier call would show here.
  const PaceResult a = game::paceModel(true, 59.94, 57.5241, 60, 777);
  const PaceResult b = game::paceModel(true, 59.94, 57.5241, 60, 777);
  EXPECT_EQ(a.rmsMs, b.rmsMs);
  EXPECT_EQ(a.maxMs, b.maxMs);
  EXPECT_EQ(a.jerks, b.jerks);
  // Only the seed differs from the calls above.
  const PaceResult other = game::paceModel(true, 59.94, 57.5241, 60, 778);
  EXPECT_NE(a.rmsMs, other.rmsMs) << "the seed drives the costs";

  // 75 Hz under a 60 fps cap is not locked: the current pacing gains nothing
  // from the prediction and repeats refreshes as the old one does.
  const PaceResult before = game::paceModel(false, 75, 60, 60, 12345);
  const PaceResult now = game::paceModel(true, 75, 60, 60, 12345);
  EXPECT_EQ(now.repeated, before.repeated);
  EXPECT_GT(now.jerks, 1000);
  EXPECT_EQ(now.frames, 5799);
}

TEST(AimAreaTest, TheFourLayoutsPassWithTheGunAreaFollowingTheWindow) {
  // The report goes to an unnamed temporary file, which vanishes on fclose; its text must
  // therefore be read before the stream is closed.
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(aimAreaTest(out), 0);
  const std::vector<std::string> lines = linesOf(textOf(out));
  std::fclose(out);
  // Each layout takes three lines, its name, "before" and "after", so layout k (from 0) starts at
  // 3k. Indexes 4 and 5 are the second layout's two passes, and 11 is the last layout's "after".
  ASSERT_EQ(lines.size(), 13u) << "4 names, 8 passes and the verdict";
  EXPECT_EQ(lines[0], "Windows Borderless 1920x1080 (window 1 px taller)");
  // A window one pixel taller than the display loses only its last row.
  EXPECT_EQ(lines[2],
            "  after : gun area 0,0 1920x1080; mouse off screen: 3 of 1920 across (inner from x "
            "-1), 4 of 1081 down (inner from y -1); pad crosshair x -54..1974, y -54..1134");
  // Under gamescope the old gun area cut the window; the new one is whole.
  EXPECT_EQ(lines[4],
            "  before: gun area 0,0 1280x800; mouse off screen: 643 of 1920 across (inner from x "
            "1278), 284 of 1081 down (inner from y 798); pad crosshair x -54..1974, y -54..1135");
  // Here the area has the window's 1081 rows, and the pad's lower end is 1081 + 54 = 1135.
  EXPECT_EQ(lines[5],
            "  after : gun area 0,0 1920x1081; mouse off screen: 3 of 1920 across (inner from x "
            "-1), 3 of 1081 down (inner from y -1); pad crosshair x -54..1974, y -54..1135");
  // The Deck's 4:3 picture: the bars beside it are off the screen (inner
  // columns) and the pad's range is narrowed to it, yet the row passes.
  EXPECT_EQ(lines[12 - 1],
            "  after : gun area 0,0 1280x800; mouse off screen: 246 of 1280 across (inner from x "
            "3), 4 of 801 down (inner from y -1); pad crosshair x 82..1197, y -40..840");
  // The verdict agrees with the exit code 0 checked above.
  EXPECT_EQ(lines[12], "aim area test: 0 failed");
}

TEST(LayoutReports, TextFitListsTextsAndPicturesThenItsSummary) {
  // The list is filled by hand, so nothing has to be drawn. The sizes 12, 3 and 140 are out of
  // order on purpose of the check below: the report keeps the order of the list. The entry whose
  // text starts with "[picture" is the one reported and counted as a picture.
  textFitMisses() = {{"Choose Folder...", 12, 640, 480}, {"[picture menu_logo]", 3, 1280, 720},
                     {"A long help line", 140, 640, 480}};
  // The number of things drawn is kept apart from the misses, so the summary says 57 while the
  // list has three entries.
  gTextFitChecked = 57;
  std::FILE* out = std::tmpfile();
  textFitReport(out);
  EXPECT_EQ(textOf(out),
            "TEXTFIT   12 px  (640x480)  Choose Folder...\n"
            "TEXTFIT-PICTURE    3 px  (1280x720)  [picture menu_logo]\n"
            "TEXTFIT  140 px  (640x480)  A long help line\n"
            "text-fit: 2 texts past the screen's edge, 1 pictures (57 texts / pictures drawn)\n");
  std::fclose(out);
  // The list is shared by the process, and later tests must not find these entries.
  textFitMisses().clear();
}

TEST(LayoutReports, HudCoverSummaryAndTheWorstFrameAsAPng) {
  TempDir t;
  // With the record at its defaults nothing has been sampled; the mean must print as 0.0 although
  // there is no frame to divide by. The default threshold shows as -1.0.
  gHudCover = {};
  std::FILE* out = std::tmpfile();
  hudCoverReport(out);
  EXPECT_EQ(textOf(out),
            "hud-cover: 0 frames sampled, mean 0.0 %, max 0.0 % at frame 0, 0 above -1.0 % (0 "
            "full-screen cards left out)\n")
      << "nothing sampled";
  std::fclose(out);

  // The mean is sum over sampled, 50 / 4 = 12.5. The maximum 21.25 is exactly halfway between two
  // printed values and comes out as 21.2, since printf rounds such a tie to the even digit.
  gHudCover.threshold = 10;
  gHudCover.sampled = 4;
  gHudCover.sum = 50;
  gHudCover.max = 21.25;
  gHudCover.maxFrame = 1234;
  gHudCover.above = 2;
  gHudCover.cardsLeftOut = 1;
  gHudCover.width = 3;
  gHudCover.height = 2;
  // Rows of RGB bytes without padding: 3 wide x 2 high x 3 bytes = 18 values.
  gHudCover.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  // Two levels that the test does not create itself. The picture is found there afterwards, so the
  // report has to make the folders.
  gHudCover.folder = t.file("shots/deep");
  out = std::tmpfile();
  hudCoverReport(out);
  EXPECT_EQ(textOf(out),
            "hud-cover: 4 frames sampled, mean 12.5 %, max 21.2 % at frame 1234, 2 above 10.0 % "
            "(1 full-screen cards left out)\n");
  std::fclose(out);

  png_image image{};
  // libpng's simplified reader needs a zeroed structure with its version set before the first
  // call.
  image.version = PNG_IMAGE_VERSION;
  // The frame number in the name is maxFrame, the frame with the highest cover.
  const std::string png = t.file("shots/deep/hudcover_worst_f1234.png");
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str())) << png;
  // The format has to be set between the two read calls and before the buffer is sized, because
  // PNG_IMAGE_SIZE is computed from it. With RGB it gives 18 bytes, the length of the pixels
  // stored above.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(rgb, gHudCover.pixels);
  // Puts the shared record back to its defaults for the tests that follow.
  gHudCover = {};
}

TEST(LayoutReports, HudCoverThresholdAndSamplingStep) {
  const struct {
    double threshold;
    // A null pointer stands for an unset variable, where the step is 30. "0" and "abc" both end as
    // 1, so the step stays a usable count.
    const char* every;
    // A threshold of -5 is raised to 0; the others pass unchanged.
    double wantThreshold;
    int wantEvery;
  } kCases[] = {
      {-5, nullptr, 0, 30}, {12.5, nullptr, 12.5, 30}, {3, "0", 3, 1},
      {3, "1", 3, 1},       {3, "7", 3, 7},            {3, "abc", 3, 1},
  };
  for (const auto& c : kCases) {
    // Must be in place before setHudCover, which takes the step from it, and lasts until the end
    // of this pass.
    test::ScopedEnvValue every("VESK_HUD_COVER_EVERY", c.every);
    // Without the reset a step left by the case before could pass for this one's result.
    gHudCover = {};
    setHudCover(c.threshold);
    EXPECT_EQ(gHudCover.threshold, c.wantThreshold) << c.threshold;
    EXPECT_EQ(gHudCover.every, c.wantEvery) << (c.every ? c.every : "unset");
  }
  gHudCover = {};
}

// Folders without the game's files: both checks run, report and advise,
// and the verdict names both sides.
TEST(CheckFiles, BothChecksReportWhenTheArcadeSetFails) {
  TempDir t;
  const std::string settings = t.file("settings") + "/";
  std::filesystem::create_directories(settings);
  // Each folder exists and holds one unrelated file, so the checks fail on the contents and not on
  // a missing place.
  t.write("roms/readme.txt", "not a ROM");
  t.write("pc/readme.txt", "not the game");
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(checkFiles(out, settings, t.file("roms"), t.file("pc"), false), 1);
  std::vector<std::string> lines = linesOf(textOf(out));
  std::fclose(out);
  ASSERT_GE(lines.size(), 4u);
  // Gives the index of the first line with the prefix, or -1. It refers to the variable lines and
  // not to a copy, so it also searches the second report once that is stored there.
  auto at = [&](const std::string& prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  // The progress comes indented as it happens, then each report's lines.
  EXPECT_EQ(lines[0], "  Looking for the arcade ROMs ...");
  const int arcadeVerdict = at("29 of 29 ROMs missing or different: ");
  const int pcStart = at("  Checking QARNE.EXE ...");
  const int pcReport = at("PC files: ");
  const int note = at("note: ");
  const int hint = at("PC hint: ");
  // Index 0 is the first progress line, so the verdict must lie behind it. A line that is absent
  // gives -1 and fails its comparison.
  EXPECT_GT(arcadeVerdict, 0);
  EXPECT_GT(pcStart, arcadeVerdict) << "the PC check runs after a failed arcade check";
  EXPECT_GT(pcReport, pcStart);
  EXPECT_GT(note, pcReport);
  EXPECT_GT(hint, note);
  EXPECT_EQ(lines[static_cast<std::size_t>(hint)],
            "PC hint: No QARNE.EXE in there: choose the folder the PC game was installed to "
            "(where QARNE.EXE is), or a .zip of it.");
  EXPECT_EQ(lines.back(), "arcade: FAILED, PC: FAILED");
  // The hint is the last line but one: with n lines it stands at n - 2, directly before the
  // verdict.
  EXPECT_EQ(hint + 2, static_cast<int>(lines.size()));
  EXPECT_EQ(at("arcade hint: "), -1) << "no advice for a plain folder";

  // A set that is gone gets its advice before the PC's.
  out = std::tmpfile();
  // Now the arcade folder does not exist at all, while the PC folder is the same as before.
  EXPECT_EQ(checkFiles(out, settings, t.file("gone"), t.file("pc"), true), 1);
  lines = linesOf(textOf(out));
  std::fclose(out);
  const int arcadeHint = at("arcade hint: That place does not exist any more");
  EXPECT_GT(arcadeHint, 0);
  // Directly after one another, with no other line between the two hints.
  EXPECT_EQ(at("PC hint: "), arcadeHint + 1);
  EXPECT_EQ(lines.back(), "arcade: FAILED, PC: FAILED");
}

TEST(MenuRegionsGuess, TheOptionThenTheBuiltFolderThenTheDeveloperTree) {
  TempDir t;
  const std::string settings = t.file("settings") + "/";
  const std::string root = t.file("tree");
  std::filesystem::create_directories(settings);
  // The steps build on each other: each write below adds one more candidate, and the call after it
  // shows whether the new one takes over.
  EXPECT_EQ(menuRegionsGuess("", settings, ""), "");
  EXPECT_EQ(menuRegionsGuess("", settings, root), "") << "a tree without the export";
  // The file inside is what makes the folder count as an export; the tree itself was passed before
  // without success.
  t.write("tree/private/arcade_exports/regions/maincpu.bin", "program");
  EXPECT_EQ(menuRegionsGuess("", settings, root), root + "/private/arcade_exports/regions");
  EXPECT_EQ(menuRegionsGuess("", settings, ""), "") << "no tree given";
  // Both candidates exist from here on, so the result shows that the built folder goes before the
  // tree.
  t.write("settings/arcade_regions/maincpu.bin", "program");
  EXPECT_EQ(menuRegionsGuess("", settings, root), settings + "arcade_regions");
  EXPECT_EQ(menuRegionsGuess(t.file("nowhere"), settings, root), t.file("nowhere"))
      << "--regions is taken unchecked";
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// The practice drill on a word list of the test's own, typed by the drill's
// typist; everything is derived from the seed and the tick count.
struct QwelPracticeTest : ::testing::Test {
  TempDir dir;
  game::LaunchConfig settings;
  QwelPracticeTest() {
    // The drill works on globals, so each test starts by pointing them at its own folder and by
    // dropping the session and the life record that an earlier test may have left.
    gQwelFolder = dir.path().string() + "/";
    gTyping.reset();
    gQwelLife = {};
    gQwelLifeRead = false;
    std::string words;
    // 26 letters by 6 endings make 156 words of five letters, such as "amber" and "aster". Six
    // words share each first letter, so the rule about two words with one first letter can really
    // be broken.
    for (char a = 'a'; a <= 'z'; ++a)
      for (const char* tail : {"mber", "ster", "rrow", "llow", "nder", "stle"})
        words += std::string(1, a) + tail + "\n";
    // The list is written before the data folder is announced, at the place below the root where
    // the default pack is looked for.
    dir.write("root/data/typing/default/words.txt", words);
    lang::setDataDirs({dir.file("root")});
  }
  // The body runs before the member dir is destroyed, so the data folders no longer name the
  // temporary tree when it goes.
  ~QwelPracticeTest() override {
    gTyping.reset();
    gQwelDrill = false;
    lang::setDataDirs({});
  }
  // Does not reset the typing session. A test that compares two runs has to do so between them, or
  // the second would start from what the first left.
  std::pair<int, std::string> run(std::uint64_t seed, bool fromMisses) {
    std::FILE* out = std::tmpfile();
    const int code = qwelPracticeTest(out, settings, "", seed, fromMisses);
    std::string text = textOf(out);
    std::fclose(out);
    return {code, text};
  }
};

TEST_F(QwelPracticeTest, TheDrillShowsAndClearsEveryWordTheSameWayEachRun) {
  const auto [code, text] = run(1, false);
  EXPECT_EQ(code, 0) << text;
  const std::vector<std::string> lines = linesOf(text);
  ASSERT_EQ(lines.size(), 4u) << text;
  EXPECT_EQ(lines[0].rfind("QWEL packs: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("; practice from the word packs, "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("QWEL PRACTICE: ", 0), 0u);
  EXPECT_EQ(lines[2],
            "QWEL PRACTICE RULES: 0 ticks with two words of one first letter, 0 words again "
            "within recent_words");
  EXPECT_EQ(lines[3], "QWEL PRACTICE TEST: PASS");
  // Puts the second run at the same start as the first; otherwise equal text would not show that
  // the seed decides it.
  gTyping.reset();
  EXPECT_EQ(run(1, false).second, text) << "the same seed, the same run";
  gTyping.reset();
  EXPECT_NE(run(2, false).second, text) << "another seed, another run";
}

TEST_F(QwelPracticeTest, NoWordsEndsAtOnce) {
  // Replaces the folder the fixture announced by one that does not exist, so no word list is
  // found.
  lang::setDataDirs({dir.file("nowhere")});
  const auto [code, text] = run(1, false);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, "QWEL PRACTICE TEST: FAIL (no words)\n");
}

TEST_F(QwelPracticeTest, TheSpeechLineOnlyWhenAsked) {
  {
    // Null takes the variable out even if the caller's environment has it. The block ends this
    // before the same variable is set to "1".
    test::ScopedEnvValue log("VESK_QWEL_TTS_LOG", nullptr);
    EXPECT_EQ(run(1, false).second.find("QWEL SPEECH: "), std::string::npos);
  }
  gTyping.reset();
  test::ScopedEnvValue log("VESK_QWEL_TTS_LOG", "1");
  const std::string text = run(1, false).second;
  // The leading line break demands that the text starts a line of its own after the first.
  EXPECT_NE(text.find("\nQWEL SPEECH: "), std::string::npos) << text;
}

}  // namespace
}  // namespace vesk
