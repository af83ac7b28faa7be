// The viewer's command line: every option read into its setting, and the
// program's exit codes and start-up lines when it runs as a player runs it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "src/viewer/viewer_options.h"
#include "tests/src/viewer/viewer_program.h"
#include "tests/support/scoped_env.h"

namespace {

using vesk::Source;
using vesk::test::exitedWith;
using vesk::test::runViewerProgram;
using vesk::test::TempDir;
using vesk::viewer::Options;
using vesk::viewer::parseOptions;

Options parse(std::vector<const char*> args, bool* ok = nullptr, std::string* unknown = nullptr) {
  args.insert(args.begin(), "vesk-viewer");
  Options o;
  std::string bad;
  const bool good = parseOptions(static_cast<int>(args.size()), args.data(), o, bad);
  if (ok) *ok = good;
  if (unknown) *unknown = bad;
  return o;
}

TEST(ViewerOptions, DefaultsWithoutArguments) {
  const Options o = parse({});
  EXPECT_EQ(o.chapter, 1);
  EXPECT_EQ(o.source, Source::Arcade);
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 960);
  EXPECT_FALSE(o.windowed);
  EXPECT_EQ(vesk::viewer::frameCap(o.fps), 60);
  EXPECT_TRUE(o.colors);
  EXPECT_TRUE(o.shots.empty());
}

TEST(ViewerOptions, SourceWordsOnlyExactArcadeIsArcade) {
  struct Case {
    std::vector<const char*> args;
    Source want;
  };
  const Case cases[] = {{{"--source", "arcade"}, Source::Arcade}, {{"--source", "pc"}, Source::Pc},
                        {{"--source", "PC"}, Source::Pc},         {{"--source", "Arcade"}, Source::Pc},
                        {{"--source"}, Source::Pc}};
  for (const Case& c : cases) EXPECT_EQ(parse(c.args).source, c.want) << c.args.size();
}

TEST(ViewerOptions, NumbersSizesAndValueOptionsAtTheEnd) {
  EXPECT_EQ(parse({"--chapter", "word"}).chapter, 0);  // clamped to Chapter 1 at start
  EXPECT_EQ(parse({"--chapter", "9"}).chapter, 9);
  EXPECT_EQ(vesk::viewer::frameCap(parse({"--fps"}).fps), 0);  // an empty value: the cap is off
  EXPECT_EQ(vesk::viewer::frameCap(parse({"--fps", "-1"}).fps), 60);
  const Options w = parse({"--size", "800"});
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 960);
  const Options word = parse({"--size", "big"});
  EXPECT_EQ(word.width, 1280);
  EXPECT_EQ(word.height, 960);
  const Options both = parse({"--size", "640x480", "--dump-palette", "--windowed", "--fullscreen", "--windowed"});
  EXPECT_EQ(both.width, 640);
  EXPECT_EQ(both.height, 480);
  EXPECT_FALSE(both.colors);
  EXPECT_TRUE(both.windowed);
  // A value option takes the next argument whatever it looks like.
  const Options taken = parse({"--pc", "--windowed", "--root"});
  EXPECT_EQ(taken.pc, "--windowed");
  EXPECT_FALSE(taken.windowed);
  EXPECT_EQ(taken.root, "");
}

TEST(ViewerOptions, UnknownArgumentsStopTheLoop) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--Chapter", "2"}, {"--chapter", "2", "extra"}, {"-h"}, {"--fps=30"}}) {
    bool ok = true;
    std::string unknown;
    parse(args, &ok, &unknown);
    EXPECT_FALSE(ok);
    EXPECT_EQ(unknown, args.back() == std::string("2") ? args[0] : args.back());
  }
}

// The program refuses an unknown option before it opens anything: with a
// video driver that cannot start, it still names the option, not SDL.
TEST(ViewerProgram, UnknownOptionEndsWithOneBeforeAnyWindow) {
  TempDir home;
  const vesk::test::ScopedEnvValue driver("SDL_VIDEODRIVER", "no-such-driver");
  const auto run = runViewerProgram({"--windowed", "--chapter", "2", "--nonsense"}, home);
  EXPECT_EQ(run.status, exitedWith(1));
  EXPECT_NE(run.output.find("unknown option --nonsense (see the comment at the top of src/viewer/main)"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("SDL_Init"), std::string::npos) << run.output;
}

TEST(ViewerProgram, AVideoDriverThatCannotStartEndsWithOne) {
  TempDir home;
  const vesk::test::ScopedEnvValue driver("SDL_VIDEODRIVER", "no-such-driver");
  const auto run = runViewerProgram({"--root", home.path().string()}, home);
  EXPECT_EQ(run.status, exitedWith(1));
  EXPECT_NE(run.output.find("SDL_Init failed: "), std::string::npos) << run.output;
}

// The viewer copied into a package whose setup window saved a PC folder
// outside the package's data: it takes the folder from the game's own
// launcher.ini, the one in the package's settings folder.
TEST(ViewerProgram, BesideAPackageItFindsThePcFolderTheGamesSetupWindowChose) {
  TempDir home;
  const std::filesystem::path package = home.path() / "package";
  std::filesystem::create_directories(package / "bin");
  home.write("package/vesk_package.txt", "");
  home.write("package/settings/launcher.ini", "arcade=\npc=" + home.file("my pc game") + "\n");
  home.write("xdg/vesk-rewrite/vesk/launcher.ini", "pc=/the/preference/folder\n");
  const std::string program = (package / "bin" / "vesk-viewer").string();
  std::filesystem::copy_file(VESK_VIEWER_PROGRAM, program);
  const vesk::test::ScopedEnvValue driver("SDL_VIDEODRIVER", "no-such-driver");
  const auto run = runViewerProgram({}, home, 120, program);
  EXPECT_NE(run.output.find("[files] PC files from the game's settings: " + home.file("my pc game")),
            std::string::npos)
      << run.output;
}

// Reads a PNG file's size with libpng.
bool pngSize(const std::string& path, png_uint_32& w, png_uint_32& h) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

// A batch run without any game data: the good line still gives a picture of
// the --size, the bad line is counted, and the exit code is the count.
TEST(ViewerProgram, BatchShotsExitWithTheNumberOfFailures) {
  TempDir home;
  const std::string shots = home.write("shots.txt",
                                       "# a comment\n\n"
                                       "front 1 arcade 0 0 0 0 0 nosky nocull\n"
                                       "broken 2 pc 1 2\n"
                                       "nothing\n");
  const std::string out = home.file("out");
  const auto run = runViewerProgram({"--root", home.path().string(), "--shots", shots, "--out", out, "--size",
                                     "40x30", "--windowed", "--fps", "5"},
                                    home);
  EXPECT_EQ(run.status, exitedWith(2)) << run.output;
  EXPECT_NE(run.output.find("bad line: broken 2 pc 1 2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("bad line: nothing"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("wrote " + out + "/front.png (0 placed models; center: object 0 from -, variant -1; "
                                             "draw zone -1, texture area -1)"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("vsync "), std::string::npos);
  png_uint_32 w = 0, h = 0;
  ASSERT_TRUE(pngSize(out + "/front.png", w, h));
  EXPECT_EQ(w, 40u);
  EXPECT_EQ(h, 30u);
  EXPECT_EQ(std::filesystem::directory_iterator(out)->path().filename(), "front.png");
}

TEST(ViewerProgram, AMissingShotsFileEndsWithOne) {
  TempDir home;
  const auto run = runViewerProgram({"--root", home.path().string(), "--shots", home.file("none.txt")}, home);
  EXPECT_EQ(run.status, exitedWith(1));
  EXPECT_NE(run.output.find("can't open " + home.file("none.txt")), std::string::npos) << run.output;
}

// The self-test presses its twenty keys on a hidden window, takes its
// overlay picture and an F12 screenshot, and ends by its Escape with 0.
TEST(ViewerProgram, SelfTestRunsItsKeysAndEndsWithZero) {
  TempDir home;
  const auto run =
      runViewerProgram({"--root", home.path().string(), "--selftest", "--size", "64x48", "--fps", "0"}, home);
  EXPECT_EQ(run.status, exitedWith(0)) << run.output;
  const std::string shots = home.path().string() + "/private/screenshots";
  png_uint_32 w = 0, h = 0;
  ASSERT_TRUE(pngSize(shots + "/selftest_overlay.png", w, h)) << run.output;
  EXPECT_EQ(w, 64u);
  EXPECT_EQ(h, 48u);
  EXPECT_NE(run.output.find("screenshot: " + shots + "/viewer_"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("selftest key Escape -> Dunmarrow: Ossuvane - Model Viewer (H = controls) - Chapter 1 - "
                            "world=PC, zombies=PC, bosses=PC, weapons/effects=PC, humans=PC - "
                            "texture sets per model - PC unavailable - arcade unavailable"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("camera: --cam "), std::string::npos);
  int keys = 0;
  for (std::size_t at = 0; (at = run.output.find("selftest key ", at)) != std::string::npos; ++at) ++keys;
  EXPECT_EQ(keys, 20);
}

}  // namespace
