// The game program itself, run as a player or a script runs it, over
// synthetic region files: mod folders and model files that cannot stop it,
// the mods self-test without a temporary folder, the texture export and its
// index, the CD cabinets laid out by the setup window's zone test, the
// crash line of a headless run, the extra modes' summaries, a headless
// typing game's boot lines, a render run's depth pre-pass line, the
// simulated Quest's budget and the layout reports at exit.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/src/background_worlds.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/files.h"
#include "tests/support/png_files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using vesk::test::TempDir;

struct Outcome {
  int status = -1;
  std::string out, err;
  // The exit code, or -1 when the program did not end by exiting.
  int code() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
  std::vector<std::string> errLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& l : vesk::test::linesOf(err))
      if (l.rfind(prefix, 0) == 0) lines.push_back(l);
    return lines;
  }
};

class ProgramRun : public testing::Test {
 protected:
  TempDir prefs, scratch;

  // The program with these arguments, in a settings folder of the test's own,
  // with the environment's variables changed by `env` ("NAME=value").
  // `during` runs while the program does, given its process id and the file
  // its standard output goes to.
  Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
          const std::function<void(pid_t, const std::string&)>& during = {}) {
    std::vector<std::string> vars = {"VESK_PREF_DIR=" + prefs.path().string(), "SDL_VIDEODRIVER=offscreen",
                                     "SDL_AUDIODRIVER=dummy"};
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('=') + 1);
      bool replaced = false;
      for (const std::string& v : vars) replaced = replaced || v.rfind(name, 0) == 0;
      if (!replaced) environment.push_back(var);
    }
    environment.insert(environment.end(), vars.begin(), vars.end());
    std::vector<std::string> argv = {VESK_GAME_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);

    const std::string outPath = scratch.file("stdout"), errPath = scratch.file("stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::FILE* in = std::freopen("/dev/null", "rb", stdin);
      std::FILE* out = std::freopen(outPath.c_str(), "wb", stdout);
      std::FILE* err = std::freopen(errPath.c_str(), "wb", stderr);
      if (in && out && err) ::execve(argp[0], argp.data(), envp.data());
      ::_exit(127);
    }
    Outcome r;
    if (pid < 0) return r;
    if (during) during(pid, outPath);
    ::waitpid(pid, &r.status, 0);
    r.out = vesk::test::readAll(outPath);
    r.err = vesk::test::readAll(errPath);
    return r;
  }
};

// For runs that draw: Mesa's driver, unloaded at the end, leaves blocks that
// the leak check can no longer name.
const char* const kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

// A face line of more corners than a model may have triangles.
std::string tooManyTriangles() {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
  for (std::size_t i = 0; i < 1048579; ++i) text += i % 2 ? " 2" : " 3";
  return text + "\n";
}

// The mod folders at start: a folder with a built-in pack's name of another
// type is left out with its line; a model file of too many triangles gives
// one line when the stage is built, and the run goes on to its end.
TEST_F(ProgramRun, ModFoldersAndModelFilesCannotStopTheGame) {
  TempDir regions, mods;
  vesk::test::bootableRegions(regions);
  mods.write("RagDoll/mod.ini", "type = textures\n");
  mods.write("Big-Head/mod.ini", "type = ragdoll\n");
  mods.write("heavy/mod.ini", "[mod]\nname = Heavy\n");
  const std::string model = mods.write("heavy/models/x_o1.obj", tooManyTriangles());
  const Outcome r = run({"--regions", regions.path().string(), "--mods-dir", mods.path().string(), "--mod", "heavy",
                     "--frames", "1", "--render"},
                    {kNoLeakCheck});
  EXPECT_EQ(r.code(), 0) << r.err;
  int named = 0;
  for (const std::string& l : r.errLines("mods: "))
    named += l == "mods: RagDoll: the name of a built-in mod (rename the folder to use it)";
  EXPECT_EQ(named, 1) << r.err;
  int triangles = 0;
  for (const std::string& l : r.errLines("mods: "))
    triangles += l.find(model + ": more than 1048576 triangles") != std::string::npos;
  EXPECT_EQ(triangles, 1) << r.err;
}

// The mods self-test with a temporary folder that cannot hold its scratch
// folders fails each of its two file checks and ends with 2; with one that
// can, it passes and leaves nothing there.
TEST_F(ProgramRun, TheModsSelfTestNeedsAScratchFolder) {
  TempDir temp;
  const std::string file = temp.write("plain", "a file");
  const Outcome refused = run({"--mods-test"}, {"TMPDIR=" + file + "/tmp"});
  EXPECT_EQ(refused.code(), 2);
  EXPECT_NE(refused.out.find("mods test: depth: no scratch folder: Not a directory   FAILED\n"), std::string::npos)
      << refused.out;
  EXPECT_NE(refused.out.find("mods test: model packs: no scratch folder: Not a directory "), std::string::npos)
      << refused.out;
  const Outcome passed = run({"--mods-test"}, {"TMPDIR=" + temp.path().string()});
  EXPECT_EQ(passed.code(), 0) << passed.out;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(temp.path())) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"plain"});
}

// Regions whose first chapter places one textured triangle.
std::string texturedRegions(const TempDir& dir) {
  vesk::test::ArcadeRegions regions;
  regions.blockLists({{{1}, {1}, {1}, {1}, {}}});
  regions.textureWords(0x10, {0x4000, 0, 1, 0});  // a 32 x 32 texture
  regions.model(0x100, 0x100, vesk::test::ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, {{2}}), 0x8000, 0x10);
  regions.placements(0, {{0x100, 0, 0, 0}});
  regions.write(dir.path().string());
  dir.write("copro_data.bin", std::string(0x400, '\0'));
  return dir.path().string();
}

// Every picture the index names is there and is a good PNG; an index that
// cannot be written fails the export.
TEST_F(ProgramRun, TheTextureExportListsOnlyWhatItWrote) {
  TempDir regions, out;
  texturedRegions(regions);
  const Outcome r = run({"--export-textures", out.path().string(), "--regions", regions.path().string()});
  ASSERT_EQ(r.code(), 0) << r.err;
  const std::string folder = out.file("arcade");
  EXPECT_NE(r.out.find(" textures written to " + folder + " (index.tsv lists them)\n"), std::string::npos) << r.out;
  int listed = 0;
  for (const std::string& line : vesk::test::linesOf(vesk::test::readAll(folder + "/index.tsv"))) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string name = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    EXPECT_EQ(vesk::test::runTool({"pngcheck", "-q", folder + "/" + name}), 0) << name;
    ++listed;
  }
  EXPECT_GT(listed, 0);

  const std::string old = vesk::test::readAll(folder + "/index.tsv");
  fs::create_directory(folder + "/index.tsv.new");
  const Outcome failed = run({"--export-textures", out.path().string(), "--regions", regions.path().string()});
  EXPECT_EQ(failed.code(), 1);
  EXPECT_NE(failed.err.find("export: cannot write " + folder + "/index.tsv\n"), std::string::npos) << failed.err;
  EXPECT_EQ(vesk::test::readAll(folder + "/index.tsv"), old);
}

// The setup window's zone test given a CD folder whose game is packed in
// cabinets: a stand-in cabextract unpacks it, and the check report follows.
TEST_F(ProgramRun, TheZoneTestLaysOutACdOfCabinets) {
  TempDir cd, bin;
  cd.write("cab/cab1.cab", "MSCF");
  const std::string tool = bin.write("cabextract",
                                     "#!/bin/sh\n"
                                     "# cabextract -q -d <folder> <cabinet>\n"
                                     "mkdir -p \"$3\" && echo sounds > \"$3/GAMESNDS.RBH\" && "
                                     "echo program > \"$3/QARNE.EXE\"\n");
  fs::permissions(tool, fs::perms::owner_all);
  const std::string zones = scratch.write("zones.txt", cd.path().string() + "\n");
  const char* path = std::getenv("PATH");
  const Outcome r =
      run({}, {"VESK_ZONE_TEST=" + zones, "PATH=" + bin.path().string() + ":" + (path ? path : ""), kNoLeakCheck});
  EXPECT_EQ(r.code(), 0) << r.err;
  // The check report of the laid-out folder: its two files are not the game.
  EXPECT_EQ(r.out.rfind("ZONE: " + cd.path().string() + " => 4 | Only QARNE.EXE is here", 0), 0u) << r.out;
  const std::vector<fs::path> games = vesk::test::filesMatching(prefs.path(), "*_game");
  ASSERT_EQ(games.size(), 1u) << r.err;
  EXPECT_EQ(vesk::test::readAll(games[0] / "SOUND" / "GAMESNDS.RBH"), "sounds\n");
  EXPECT_EQ(vesk::test::readAll(games[0] / "QARNE.EXE"), "program\n");
}

// A CPU teammate in seat 2: the run's last TEAM line marks its seat.
TEST_F(ProgramRun, AHeadlessRunWithACpuTeammateMarksItsSeatInTheTeamLine) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const Outcome r =
      run({"--frames", "900", "--autofire", "--seat-bot", "2:2", "--regions", regions.path().string()});
  EXPECT_EQ(r.code(), 0) << r.err;
  std::vector<std::string> team;
  for (const std::string& line : vesk::test::linesOf(r.out))
    if (line.starts_with("TEAM (end, frame ")) team.push_back(line);
  ASSERT_EQ(team.size(), 1u) << r.out;
  EXPECT_NE(team[0].find(" P2 cpu shots "), std::string::npos) << team[0];
  EXPECT_NE(team[0].find(" KILLS bats "), std::string::npos) << team[0];
}

// The counts every 300 frames, the task dump and the sound table.
TEST_F(ProgramRun, AHeadlessRunPrintsItsCountsTasksAndSoundTable) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const Outcome r = run({"--frames", "601", "--autofire", "--regions", regions.path().string()},
                        {"VESK_TRACE_COUNTS=1", "VESK_DUMP_TASKS=1", "VESK_SOUND_TABLE=1"});
  EXPECT_EQ(r.code(), 0) << r.err;
  for (const char* line : {"\nframe 300 event ", "\nframe 600 event ", "\ntasks:\n", "\nevent flags set:",
                           "\nsound cues (PC cue: calls):", "\narcade sound codes (code calls -> PC cue):\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// The VR self-test's two-gun test on the desktop preview reports its
// lines, and the run ends by the verdicts. The synthetic game shows the
// automatic fire nothing to shoot at, so its script never pulses here.
TEST_F(ProgramRun, TheVrTwoGunTestReportsAndTheRunEndsByItsVerdict) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const Outcome r = run({"--frames", "120", "--autofire", "--vr", "preview", "--vr-preview-test", "--vr-dual",
                         "--regions", regions.path().string()},
                        {kNoLeakCheck});
  std::vector<std::string> dual;
  bool failed = false;
  for (const std::string& line : vesk::test::linesOf(r.out)) {
    failed = failed || (line.starts_with("vr ") && line.find("FAILED") != std::string::npos);
    if (line.starts_with("vr dual test: ")) dual.push_back(line);
  }
  ASSERT_EQ(dual.size(), 2u) << r.out << r.err;
  EXPECT_TRUE(dual[0].starts_with("vr dual test: right alone 0 pulls / 0 shots / 0 hits, left alone 0 / 0 / 0, "))
      << dual[0];
  EXPECT_TRUE(dual[1].starts_with("vr dual test: FAILED")) << dual[1];
  EXPECT_EQ(r.code(), failed ? 1 : 0) << r.out;
}

// A headless CPU-player run that gets a SIGSEGV prints its crash line and
// ends with 3. The run is held paused from frame 100 on, its handler in
// place since its first frame, until the signal comes.
TEST_F(ProgramRun, AHeadlessRunKilledBySegvPrintsItsCrashLine) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const Outcome r = run({"--frames", "200000", "--bot", "1", "--regions", regions.path().string()},
                    {"VESK_PAUSE_AT=100:100000000"}, [](pid_t pid, const std::string& out) {
                      for (int i = 0; i < 1200; ++i) {
                        if (vesk::test::readAll(out).find("frame 100: paused") != std::string::npos) break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                      }
                      ::kill(pid, SIGSEGV);
                    });
  EXPECT_EQ(r.code(), 3) << r.out << r.err;
  EXPECT_NE(r.out.find("ROBUST: result=crash signal=11 frame=100\n"), std::string::npos) << r.out;
}

// The extra modes' headless runs end with their summaries: the horde's line
// with the weapons' summary and the blast counters, and a survival test
// that did not reach its round with its failure line and code 6.
TEST_F(ProgramRun, ExtraModeRunsPrintTheirSummaries) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const std::string root = regions.path().string();
  const Outcome horde = run({"--regions", root, "--horde-mode", "high", "--frames", "60"});
  EXPECT_EQ(horde.code(), 0) << horde.err;
  std::string line;
  for (const std::string& l : vesk::test::linesOf(horde.out))
    if (l.rfind("HORDE: ", 0) == 0) line = l;
  EXPECT_NE(line.find(" bad_access=0 frame=60 weapons(shots/reloads/kills)="), std::string::npos) << horde.out;
  int n[7] = {}, used = 0;
  const std::size_t blasts = line.find(" blasts=");
  ASSERT_NE(blasts, std::string::npos) << line;
  EXPECT_EQ(std::sscanf(line.c_str() + blasts, " blasts=%d/%d/%d hits=%d stage=%d items=%d blastkills=%d%n", &n[0],
                        &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &used),
            7)
      << line;
  EXPECT_EQ(blasts + static_cast<std::size_t>(used), line.size()) << line;

  const Outcome survival = run({"--regions", root, "--survival-test", "3", "--frames", "60"});
  EXPECT_EQ(survival.code(), 6) << survival.out << survival.err;
  EXPECT_NE(survival.out.find("SURVIVAL TEST: result=FAIL (not done in 60 frames) arena="), std::string::npos)
      << survival.out;
}

// The typing game's boot lines of a headless run, on standard output: the
// dictionary of the developer tree given by --root, and the variants of the
// environment.
TEST_F(ProgramRun, AHeadlessTypingGameSaysWhatItPlays) {
  TempDir regions, tree;
  vesk::test::bootableRegions(regions);
  tree.write("data/typing/default/words.txt", "amber\nbasil\ncedar\n");
  const std::vector<std::string> args = {"--frames", "30", "--qwel", "--regions", regions.path().string(),
                                         "--root", tree.path().string()};
  const auto lines = [](const Outcome& r, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& l : vesk::test::linesOf(r.out))
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    return found;
  };
  const Outcome plain = run(args);
  ASSERT_EQ(plain.code(), 0) << plain.err;
  const auto keyfright = lines(plain, "QWEL: The Keyfright 0, dictionary default (3 prompts), difficulty ");
  EXPECT_EQ(keyfright.size(), 1u) << plain.out;
  EXPECT_TRUE(lines(plain, "QWEL mutators: ").empty()) << plain.out;

  const Outcome doubled = run(args, {"VESK_QWEL_MUTATORS=double"});
  ASSERT_EQ(doubled.code(), 0) << doubled.err;
  EXPECT_EQ(lines(doubled, "QWEL mutators: "),
            std::vector<std::string>{"QWEL mutators: double (no high score table)"})
      << doubled.out;
  EXPECT_EQ(lines(doubled, "QWEL: The Keyfright 0, "), keyfright);
}

// A render run decides the depth pre-pass once, as the window does.
TEST_F(ProgramRun, ARenderRunLogsTheDepthPrepass) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const std::vector<std::string> args = {"--frames", "1", "--render", "--regions", regions.path().string()};
  const Outcome plain = run(args, {kNoLeakCheck});
  ASSERT_EQ(plain.code(), 0) << plain.err;
  EXPECT_EQ(plain.errLines("INFO: 3D depth pre-pass: "), std::vector<std::string>{"INFO: 3D depth pre-pass: off"})
      << plain.err;
  const Outcome forced = run(args, {kNoLeakCheck, "VESK_PREPASS=1"});
  ASSERT_EQ(forced.code(), 0) << forced.err;
  EXPECT_EQ(forced.errLines("INFO: 3D depth pre-pass: "),
            std::vector<std::string>{"INFO: 3D depth pre-pass: on (VESK_PREPASS=1)"})
      << forced.err;
}

// The word boxes' reference pictures of a headless typing test: the four
// lines once and in order, then the test's verdict; the pictures RGB at
// their sizes over the graded backdrop. Without the switch, none.
TEST_F(ProgramRun, AHeadlessTypingTestWritesTheBoxPicturesOnce) {
  TempDir regions, shots;
  vesk::test::bootableRegions(regions);
  const std::string folder = shots.file("boxes");
  const std::vector<std::string> args = {"--qwel-test", "--frames", "60", "--regions", regions.path().string()};
  const Outcome r = run(args, {"VESK_QWEL_BOXES=" + folder});
  ASSERT_GE(r.code(), 0) << r.err;
  // The box lines and the verdict (its result left out: the run is short).
  std::vector<std::string> seen;
  for (const std::string& l : vesk::test::linesOf(r.out)) {
    if (l.rfind("QWEL boxes: ", 0) == 0) seen.push_back(l);
    if (l.rfind("QWEL TEST: PASS", 0) == 0 || l.rfind("QWEL TEST: FAIL", 0) == 0) seen.push_back("QWEL TEST:");
  }
  const std::vector<std::string> expected = {"QWEL boxes: " + folder + "/boxes_2_plain.png",
                                             "QWEL boxes: " + folder + "/boxes_2_shadow.png",
                                             "QWEL boxes: " + folder + "/boxes_4_plain.png",
                                             "QWEL boxes: " + folder + "/boxes_4_shadow.png", "QWEL TEST:"};
  EXPECT_EQ(seen, expected) << r.out;
  for (const auto& [name, width, height] : {std::tuple{"boxes_2_plain.png", 640, 400}, {"boxes_2_shadow.png", 640, 400},
                                            {"boxes_4_plain.png", 1920, 800}, {"boxes_4_shadow.png", 1920, 800}}) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(vesk::test::readLibpngRgb(folder + "/" + name, w, h, rgb)) << name;
    EXPECT_EQ(w, width) << name;
    EXPECT_EQ(h, height) << name;
    EXPECT_EQ(std::vector<int>(rgb.begin(), rgb.begin() + 3), (std::vector<int>{38, 36, 44})) << name;
    EXPECT_EQ(std::vector<int>(rgb.end() - 3, rgb.end()), (std::vector<int>{67, 55, 59})) << name;
  }

  fs::remove_all(folder);
  const Outcome plain = run(args);
  EXPECT_EQ(plain.out.find("QWEL boxes"), std::string::npos) << plain.out;
  EXPECT_FALSE(fs::exists(folder));
}

// The simulated Meta Quest 3, asked for by its option or by its switch: the
// run ends with the headset's budget of its frames, their GL state calls
// counted in the headset's eyes.
TEST_F(ProgramRun, TheQuestSimulationEndsWithItsBudgetByOptionOrSwitch) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const struct {
    const char* name;
    std::vector<std::string> args, env;
  } cases[] = {
      {"--quest-sim", {"--quest-sim"}, {}},
      {"VESK_QUEST_SIM=1", {}, {"VESK_QUEST_SIM=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--frames", "3", "--render", "--size", "160x120", "--regions",
                                     regions.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = {kNoLeakCheck};
    env.insert(env.end(), c.env.begin(), c.env.end());
    const Outcome r = run(args, env);
    ASSERT_EQ(r.code(), 0) << r.out << r.err;
    std::vector<std::string> budget;
    int worst = 0;
    for (const std::string& l : vesk::test::linesOf(r.out)) {
      if (l.starts_with("QUEST BUDGET: 3 frames; ")) budget.push_back(l);
      worst += l.starts_with("QUEST WORST ");
    }
    ASSERT_EQ(budget.size(), 1u) << r.out;
    EXPECT_EQ(worst, 2) << r.out;
    const std::size_t at = budget[0].find("; state calls p50 ");
    ASSERT_NE(at, std::string::npos) << budget[0];
    double states = -1;
    ASSERT_EQ(std::sscanf(budget[0].c_str() + at, "; state calls p50 %lf", &states), 1) << budget[0];
    EXPECT_GT(states, 0) << budget[0];
  }
}

// --text-fit over a render run too small for the pause box: the texts and
// pictures past the picture's edge are listed at exit, after everything
// else, and the summary counts them.
TEST_F(ProgramRun, TheTextFitReportListsTheTextsPastTheEdgeAtExit) {
  TempDir regions;
  vesk::test::bootableRegions(regions);
  const Outcome r = run({"--frames", "3", "--render", "--size", "64x48", "--text-fit", "--regions",
                         regions.path().string()},
                        {kNoLeakCheck, "VESK_PAUSE_TEST=0"});
  ASSERT_EQ(r.code(), 0) << r.out << r.err;
  const std::vector<std::string> lines = vesk::test::linesOf(r.out);
  std::size_t first = lines.size();
  int texts = 0, pictures = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool picture = lines[i].starts_with("TEXTFIT-PICTURE ");
    if (!picture && !lines[i].starts_with("TEXTFIT ")) continue;
    first = std::min(first, i);
    ++(picture ? pictures : texts);
    int overflow = 0;
    char size[16] = {};
    EXPECT_EQ(std::sscanf(lines[i].c_str() + lines[i].find(' '), " %d px  (%15[0-9x])", &overflow, size), 2)
        << lines[i];
    EXPECT_GT(overflow, 1) << lines[i];
    EXPECT_STREQ(size, "64x48") << lines[i];
  }
  ASSERT_GE(texts, 1) << r.out;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(first + static_cast<std::size_t>(texts + pictures) + 1, lines.size()) << "the list ends the output";
  EXPECT_TRUE(lines.back().starts_with("text-fit: " + std::to_string(texts) + " texts past the screen's edge, " +
                                       std::to_string(pictures) + " pictures ("))
      << lines.back();
}

// The exit reports start when their option is met: a check later on the
// command line that ends the run at once still leaves their summaries,
// each once, with the last threshold given.
TEST_F(ProgramRun, TheExitReportsOfOptionsBeforeACheckStillPrint) {
  const Outcome r = run({"--text-fit", "--hud-cover", "2", "--text-fit", "--hud-cover", "5", "--aim-area-test"});
  ASSERT_EQ(r.code(), 0) << r.out << r.err;
  const std::vector<std::string> lines = vesk::test::linesOf(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[lines.size() - 3], "aim area test: 0 failed");
  // The handlers run in the opposite order of their registration.
  EXPECT_EQ(lines[lines.size() - 2],
            "hud-cover: 0 frames sampled, mean 0.0 %, max 0.0 % at frame 0, 0 above 5.0 % (0 full-screen cards left out)");
  EXPECT_EQ(lines.back(), "text-fit: 0 texts past the screen's edge, 0 pictures (0 texts / pictures drawn)");
}

}  // namespace
