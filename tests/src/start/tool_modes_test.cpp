// The tool modes of the command line: the sound tools on a real sound board
// that runs the tone program (built by the m68k cross compiler) as the ROM
// set's sound program, their WAV files read back by Python's wave module and
// soxi; the jukebox's length child and the exports over stand-ins; the
// shortcut's question.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/sound_board.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::RunOptions;
using vesk::SoundLength;
using vesk::Startup;
using vesk::test::TempDir;

// A ROM set folder whose sound program is the tone program and whose
// samples are silent.
std::string toneRoms(const TempDir& t) {
  std::string program =
      vesk::test::readAll(std::filesystem::path(VESK_M68K_PROGRAMS) / "src_tone.bin");
  program.resize(512 * 1024, '\0');
  t.write("roms/epr-19720.31", program);
  t.write("roms/mpr-19721.32", std::string(4 * 1024 * 1024, '\0'));
  t.write("roms/mpr-19722.34", std::string(4 * 1024 * 1024, '\0'));
  return t.file("roms");
}

struct ToolModesTest : vesk::test::EntryFixture {
  TempDir t;
  std::string roms = toneRoms(t);

  // The arguments parsed as the game parses them, then the sound tools.
  int sound(const std::vector<std::string>& args) {
    if (const int code = parse(args); code >= 0) return code;
    return vesk::runSoundTools(*s);
  }
  // What Python's wave module reads: rate, channels, bits, frames, the peak
  // sample, the peak of the last quarter second and the frequency of the
  // strongest bin of the summed channels.
  std::string pythonReads(const std::string& wav) {
    const std::string report = t.file("report.txt");
    EXPECT_EQ(vesk::test::runDebianPython(
                  "import sys, wave, numpy\n"
                  "w = wave.open(sys.argv[1])\n"
                  "n = w.getnframes()\n"
                  "s = numpy.frombuffer(w.readframes(n), dtype='<i2').astype(float)\n"
                  "mono = s[0::2] + s[1::2]\n"
                  "peak = int(numpy.abs(s).max()) if n else 0\n"
                  "tail = int(numpy.abs(s[-2 * 11025:]).max()) if n else 0\n"
                  "hz = numpy.argmax(numpy.abs(numpy.fft.rfft(mono))) * w.getframerate() / n if peak else 0\n"
                  "print(w.getframerate(), w.getnchannels(), 8 * w.getsampwidth(), n, peak, tail, round(hz))\n",
                  {wav}, report),
              0);
    std::string line = vesk::test::readAll(report);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
};

TEST_F(ToolModesTest, BoardWavOfAnItemBeyondTheEndIsSilentAndReadsAsCdAudio) {
  const std::string wav = t.file("short.wav");
  EXPECT_EQ(sound({"--board-wav", wav, roms, "A01000", "0"}), 0) << text(err);
  EXPECT_EQ(pythonReads(wav), "44100 2 16 4410 0 0 0");
  const std::string soxi = t.file("soxi.txt");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-r", wav}, soxi), 0);
  EXPECT_EQ(vesk::test::readAll(soxi), "44100\n");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-c", wav}, soxi), 0);
  EXPECT_EQ(vesk::test::readAll(soxi), "2\n");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-b", wav}, soxi), 0);
  EXPECT_EQ(vesk::test::readAll(soxi), "16\n");
  EXPECT_EQ(text(out), "board wav: " + wav + ", 1 code(s), 0.10 s\n");
}

TEST_F(ToolModesTest, BoardWavPlaysTheProgramsToneAndSendsItemsOfOneTimeInListOrder) {
  const std::string wav = t.file("tone.wav");
  ASSERT_EQ(sound({"--board-wav", wav, roms, "A01000@0", "1"}), 0) << text(err);
  // The program's 64-sample wave, one sample a frame at octave 0.
  const std::string tone = pythonReads(wav);
  EXPECT_EQ(tone.substr(0, 17), "44100 2 16 44100 ") << tone;
  EXPECT_EQ(tone.substr(tone.rfind(' ') + 1), std::to_string(689)) << tone;

  // Key on, then key off at the same frame: the tone has died away by the
  // end. The other way round: it still sounds.
  ASSERT_EQ(sound({"--board-wav", wav, roms, "A01000@0.5,A10000@0.5", "1"}), 0);
  std::istringstream offLast(pythonReads(wav));
  ASSERT_EQ(sound({"--board-wav", wav, roms, "A10000@0.5,A01000@0.5", "1"}), 0);
  std::istringstream onLast(pythonReads(wav));
  int rate, channels, bits, frames, peak, tailOff, tailOn;
  offLast >> rate >> channels >> bits >> frames >> peak >> tailOff;
  onLast >> rate >> channels >> bits >> frames >> peak >> tailOn;
  EXPECT_GT(peak, 1000);
  EXPECT_LT(tailOff, peak / 100);
  EXPECT_GT(tailOn, peak / 2);
}

TEST_F(ToolModesTest, SoundToolsReportWhatTheyCannotDo) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kCases[] = {
      {{"--board-wav", "/no/such/folder/x.wav", roms, "A01000", "0"},
       "board wav: cannot write /no/such/folder/x.wav\n"},
      {{"--board-wav", "x.wav", "/no/roms", "A01000", "0"}, "board wav: /no/roms: cannot open\n"},
      {{"--jukebox-lengths", "cache", "", roms, "4"}, "jukebox lengths: part 4: 0 to 3, or -1\n"},
  };
  for (const auto& c : kCases) {
    clearStreams();
    EXPECT_EQ(sound(c.args), 1);
    EXPECT_EQ(text(err), c.error);
  }
}

TEST_F(ToolModesTest, SoundExportNamesMusicAndEffectsAndFailsOnAFileItCannotWrite) {
  // Only the first music code and the first effect have a length.
  hooks.measureArcade = [](vesk::audio::SoundBoard&, std::uint32_t code, bool music) {
    SoundLength l;
    if (code == 0xA01000 || code == 0xA0100F) l.total = 0.05;
    l.text = music ? "music" : "effect";
    return l;
  };
  std::filesystem::create_directories(t.file("sounds"));
  ASSERT_EQ(sound({"--export-sounds", t.file("sounds"), roms}), 0) << text(err);
  const auto files = vesk::test::filesMatching(t.file("sounds"), "*.wav");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filename(), "music_A01000.wav");
  EXPECT_EQ(files[1].filename(), "sfx_A0100F.wav");
  EXPECT_EQ(pythonReads(files[0].string()).substr(0, 16), "44100 2 16 15434") << "0.35 s, truncated";
  EXPECT_EQ(text(out),
            "export sounds: A01000 0.35 s (music)\nexport sounds: A0100F 0.35 s (effect)\n"
            "export sounds: 2 file(s)\n");

  EXPECT_EQ(sound({"--export-sounds", t.file("no/such"), roms}), 1);
  EXPECT_EQ(text(err), "export sounds: cannot write " + t.file("no/such") + "/music_A01000.wav\n");
}

TEST_F(ToolModesTest, JukeboxLengthsMeasureEveryPartAndStopAtTheFirstFailure) {
  std::vector<int> parts;
  std::vector<std::string> files;
  hooks.lengthsFile = [](const std::string& cache, int part) {
    return cache + "/lengths" + std::to_string(part) + ".tsv";
  };
  hooks.measureArcadeFile = [&](const std::vector<std::uint8_t>& program,
                                const std::vector<std::uint8_t>& samples, const std::string& file,
                                int part, int count, const auto& progress) {
    EXPECT_EQ(program.size(), 512u * 1024);
    EXPECT_EQ(samples.size(), 8u * 1024 * 1024);
    EXPECT_EQ(count, 4);
    parts.push_back(part);
    files.push_back(file);
    progress(0xA01000 + part, SoundLength{.text = "1.00 s, once"}, part == 1 ? "quiet" : "");
    return part == 2 ? -1 : 10;
  };
  EXPECT_EQ(sound({"--jukebox-lengths", "c", "", roms, "-1"}), 1);
  EXPECT_EQ(parts, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(files[1], "c/lengths1.tsv");
  const std::string lines = text(out);
  EXPECT_NE(lines.find("jukebox lengths: A01001 1.00 s, once; quiet ("), std::string::npos);
  EXPECT_NE(lines.find("jukebox lengths: -1 code(s) measured in "), std::string::npos);

  parts.clear();
  EXPECT_EQ(sound({"--jukebox-lengths", "c", "", roms, "3"}), 0);
  EXPECT_EQ(parts, (std::vector<int>{3}));
}

// The tools that need the settings, over stand-ins.
struct SettingsToolsTest : ToolModesTest {
  int tool(const std::vector<std::string>& args, const char* answer = "") {
    if (const int code = parse(args); code >= 0) return code;
    std::FILE* in = std::tmpfile();
    std::fputs(answer, in);
    std::rewind(in);
    s->in = in;
    int code = vesk::runSettingsTools(*s);
    if (code < 0) code = vesk::runExportTools(*s);
    std::fclose(in);
    return code;
  }
};

TEST_F(SettingsToolsTest, AnExistingShortcutIsReplacedOnlyOnYes) {
  std::vector<bool> replaces;
  hooks.createShortcut = [&](const std::string&, bool desktop, const std::string&, bool replace,
                             std::string& message) {
    EXPECT_TRUE(desktop);
    replaces.push_back(replace);
    message = replace ? "shortcut made" : "a shortcut exists";
    return replace ? 0 : 1;
  };
  EXPECT_EQ(tool({"--create-shortcut"}, "n\n"), 0);
  EXPECT_EQ(text(out), "a shortcut exists. Replace it? [y/N] left as it was\n");
  EXPECT_EQ(replaces, (std::vector<bool>{false}));
  replaces.clear();
  EXPECT_EQ(tool({"--create-shortcut"}, "Y\n"), 0);
  EXPECT_EQ(replaces, (std::vector<bool>{false, true}));
  replaces.clear();
  EXPECT_EQ(tool({"--yes", "--create-shortcut"}), 0);
  EXPECT_EQ(replaces, (std::vector<bool>{false, true})) << "--yes asks nothing";
}

TEST_F(SettingsToolsTest, TheModelExportNeedsModelIds) {
  EXPECT_EQ(tool({"--export-models", "out"}), 1);
  EXPECT_EQ(text(err), "--export-models: which models? --model-ids <hex,hex,...>\n");
}

TEST_F(SettingsToolsTest, ModelExportReportsItsCount) {
  std::vector<std::uint32_t> ids;
  hooks.exportModels = [&](const std::string& dir, bool pc, const std::string& regions,
                           const std::string&, const std::vector<std::uint32_t>& which,
                           std::string&) {
    EXPECT_EQ(dir, "out");
    EXPECT_FALSE(pc);
    EXPECT_EQ(regions, "regions");
    ids = which;
    return 2;
  };
  EXPECT_EQ(tool({"--export-models", "out", "--model-ids", "1a,2b", "--regions", "regions"}), 0);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x1A, 0x2B}));
  EXPECT_EQ(text(out), "export: 2 model(s) written\n");
}

// The texture export's closing line joins the folder and the source with
// '/'; an export that fails, its index included, ends the run with 1.
TEST_F(SettingsToolsTest, TextureExportReportsItsFolderOrItsFailure) {
  int result = 3;
  hooks.exportTextures = [&](const std::string& dir, bool pc, const std::string& regions, const std::string&,
                             std::string& reason) {
    EXPECT_FALSE(pc);
    EXPECT_EQ(regions, "regions");
    if (result < 0) reason = "cannot write " + dir + "/arcade/index.tsv";
    return result;
  };
  EXPECT_EQ(tool({"--export-textures", "out", "--regions", "regions"}), 0);
  EXPECT_EQ(text(out), "export: 3 textures written to out/arcade (index.tsv lists them)\n");
  clearStreams();
  result = -1;
  EXPECT_EQ(tool({"--export-textures", "out", "--regions", "regions"}), 1);
  EXPECT_EQ(text(err), "export: cannot write out/arcade/index.tsv\n");
  EXPECT_EQ(text(out), "");
}

// Only the first export asked for runs: the textures before the models,
// whose missing ids then refuse nothing.
TEST_F(SettingsToolsTest, WithBothExportsAskedTheTextureExportAloneRuns) {
  int models = 0;
  hooks.exportModels = [&](const std::string&, bool, const std::string&, const std::string&,
                           const std::vector<std::uint32_t>&, std::string&) { return ++models; };
  hooks.exportTextures = [](const std::string&, bool, const std::string&, const std::string&,
                            std::string&) { return 3; };
  EXPECT_EQ(tool({"--export-models", "models", "--export-textures", "out", "--regions", "regions"}), 0);
  EXPECT_EQ(text(out), "export: 3 textures written to out/arcade (index.tsv lists them)\n");
  EXPECT_EQ(text(err), "");
  EXPECT_EQ(models, 0);
}

}  // namespace
