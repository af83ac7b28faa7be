// The jukebox's self-test end to end on fixtures: with no board only the PC
// lines, with the songs board the arcade sweep and the checks of measured
// lengths, loops and the seek; the WAV files read back by Python's wave and
// by soxi, the loop and seek figures computed again from them by Python.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::game::Jukebox;
using vesk::test::JukeboxAudio;
using vesk::test::readAll;
using vesk::test::sampleRecord;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) out.push_back(text.substr(at, end - at));
  return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Failures the report shows.
int failed(const std::vector<std::string>& report) {
  int n = 0;
  for (const auto& l : report) n += endsWith(l, " SILENT") || endsWith(l, " BAD") || endsWith(l, " - NOT COMPLETE");
  return n;
}

// The first line holding `part`, empty for none.
std::string lineWith(const std::vector<std::string>& report, const std::string& part) {
  for (const auto& l : report)
    if (l.find(part) != std::string::npos) return l;
  return "";
}

bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// A PC folder whose tracks 3 (a loop) and 5 (a one-shot) are tones, and a
// cue table of stop rows but for the rows given.
struct SelfTest : ::testing::Test {
  JukeboxAudio a{{}};
  vesk::test::TempDir out;

  void SetUp() override {
    a.dir.write("pc/Music/Track03.wav", toneWav(3));
    a.dir.write("pc/Music/Track05.wav", toneWav(1));
    a.audio.indexTracks();
    a.audio.cues.assign(269, Audio::Cue{2, "", 0});
    a.audio.cues[9] = {3, "", 3};
    a.audio.cues[11] = {3, "", 5};
  }
  static std::string toneWav(double seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * 44100);
    const auto header = vesk::game::wavHeader(frames);
    std::string bytes(header.begin(), header.end());
    for (std::uint32_t i = 0; i < frames; ++i) {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.0627)));
      for (int ch = 0; ch < 2; ++ch) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
      }
    }
    return bytes;
  }
  // Samples of `seconds` each at 22050 Hz over a bank of loud bytes.
  void samples(const std::vector<std::pair<double, bool>>& lengths) {
    a.audio.samples.clear();
    std::uint32_t most = 0;
    for (const auto& [seconds, loops] : lengths) {
      const auto n = static_cast<std::uint32_t>(seconds * 22050);
      a.audio.samples.push_back(sampleRecord(22050, 200, n, 0, 0, loops ? 1 : 0));
      most = std::max(most, n);
    }
    a.audio.bank.assign(most, 200);
  }
  int run(bool board, const std::string& lengths = "") {
    return Jukebox::test(a.audio, board, {}, out.file("report"), lengths.empty() ? out.file("none") : lengths);
  }
  std::vector<std::string> report() const { return lines(readAll(out.path() / "report" / "jukebox_test.txt")); }
  std::string wav(const std::string& name) const { return (out.path() / "report" / name).string(); }
};

TEST_F(SelfTest, WithoutABoardOnlyThePcIsSweptAndChecked) {
  samples({{0.1, false}, {10, false}, {1.0, true}});
  a.audio.cues[23] = {1, "", 0};
  a.audio.cues[24] = {1, "", 1};
  a.audio.cues[25] = {1, "", 2};
  testing::internal::CaptureStdout();
  const int failures = run(false);
  const std::string printed = testing::internal::GetCapturedStdout();
  const auto r = report();
  EXPECT_EQ(readAll(out.path() / "report" / "jukebox_test.txt"), printed) << "every line goes to both";
  ASSERT_FALSE(r.empty());
  for (const auto& l : r)
    EXPECT_TRUE(l.rfind("PC ", 0) == 0 || l.rfind("== PC ", 0) == 0 || l.rfind("loop   PC ", 0) == 0 ||
                l == "arcade: no sound board (ROMs) - skipped" || l.rfind("JUKEBOX TEST: ", 0) == 0)
        << l;
  EXPECT_EQ(failures, failed(r));
  EXPECT_EQ(failures, 9) << "the nine tracks without a file";
  EXPECT_EQ(r.back(), "JUKEBOX TEST: 14 items, 9 failed");
  EXPECT_NE(lineWith(r, "PC     Music           2 Track 03   Chapter 1"), "");
  EXPECT_NE(lineWith(r, "== PC Music: 2 / 11 sounded"), "");
  EXPECT_NE(lineWith(r, "== PC Sound Effects: 3 / 3 sounded"), "");
  EXPECT_NE(lineWith(r, "== PC Voices: 0 / 0 sounded"), "");
  const std::string loop = lineWith(r, "loop   PC Track 03 Chapter 1");
  ASSERT_NE(loop, "");
  EXPECT_TRUE(endsWith(loop, " ok")) << loop;
  EXPECT_NE(loop.find("len    3.00 s: loops (then: playing, pos 2.00 s"), std::string::npos) << loop;
  const std::string once = lineWith(r, "loop   PC Track 05 Game over");
  ASSERT_NE(once, "");
  EXPECT_NE(once.find(": ends (then: ended, pos 0.00 s"), std::string::npos) << once;
  EXPECT_TRUE(endsWith(once, " ok")) << once;
  const std::string cue = lineWith(r, "loop   PC Cue 25");
  ASSERT_NE(cue, "");
  EXPECT_NE(cue.find("len 1.00 s: still sounding after 1.5 x its length"), std::string::npos) << cue;

  // A cue of 0.1 s plays 0.6 s, one of 10 s 4.0 s, one of 1 s 1.3 s.
  const std::string frames = out.file("frames");
  ASSERT_EQ(vesk::test::runPython("import sys, wave\nw = wave.open(sys.argv[1])\n"
                                  "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())",
                                  {wav("PC_effects.wav")}, frames),
            0);
  EXPECT_EQ(readAll(frames), "2 2 44100 " + std::to_string((36 + 240 + 78) * 735) + "\n");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-s", wav("PC_music_02.wav")}, frames), 0);
  EXPECT_EQ(readAll(frames), std::to_string(360 * 735) + "\n");
}

TEST_F(SelfTest, WithTheBoardTheMeasuredLengthsAreCheckedAgainstWhatItPlays) {
  samples({{0.8, false}, {0.6, true}});
  a.audio.cues[8] = {3, "", 2};   // 0xA01000, silent; 0xA01001 comes second
  a.audio.cues[23] = {1, "", 0};  // 0xA01101, the one-shot
  a.audio.cues[25] = {1, "", 1};  // 0xA01109, notes for ever
  std::string err;
  ASSERT_TRUE(a.audio.startBoard(vesk::test::songsProgram(), {}, err)) << err;
  const std::string cache = out.file("cache");
  for (int part = 0; part < 4; ++part)
    out.write("cache/jukebox_arcade_lengths_" + std::to_string(part + 1) + ".txt",
              "vesk-jukebox-arcade-lengths k-" + std::to_string(part) + "of4\n" +
                  (part == 0 ? "A01001 8.00 3.00 5.00 1\nA01101 1.24 0.00 0.00 0\nA01109 60.00 0.00 0.00 1\n"
                             : "") +
                  "end\n");
  testing::internal::CaptureStdout();
  const int failures = run(true, cache);
  testing::internal::GetCapturedStdout();
  const auto r = report();
  EXPECT_EQ(failures, failed(r));
  EXPECT_EQ(lineWith(r, "arcade lengths: "), "arcade lengths: 3 codes measured");
  EXPECT_NE(lineWith(r, "== Arcade Music: 1 / 3 sounded"), "") << "0xA01000 and 0xA01003 are silent";
  EXPECT_NE(lineWith(r, "== Arcade Sound Effects: 2 / 2 sounded"), "");
  EXPECT_NE(lineWith(r, "length Arcade Music         0xA01001 Chapter 1                          "
                        "loops: intro 3.00 s + loop 5.00 s (0:05)"),
            "");
  EXPECT_NE(lineWith(r, "length Arcade Music         0xA01003 Game over                          not measured"), "");
  EXPECT_NE(lineWith(r, "length Arcade Sound Effects 0xA01101 Sample 0                           1.24 s, once"), "");
  const std::string song = lineWith(r, "  loop: 2 s from the middle");
  ASSERT_NE(song, "");
  EXPECT_TRUE(endsWith(song, " ok")) << song;
  EXPECT_TRUE(has(song, "fit best 5.00 s later (lags 2.50-7.50 s tried")) << song;
  const std::string seek = lineWith(r, "  seek to 60 %: at ");
  ASSERT_NE(seek, "");
  EXPECT_TRUE(endsWith(seek, " ok")) << seek;
  EXPECT_EQ(lineWith(r, "  ends: "), "") << "an effect's end is reported only when bad";
  EXPECT_NE(lineWith(r, "== arcade lengths: 3 checks, 0 bad"), "") << "the loop, the seek, the one-shot";
  EXPECT_EQ(failures, 11) << "nine PC tracks without a file and two silent arcade codes";

  // The figures again, from the WAV files, by Python.
  const std::string script = R"(
import statistics, struct, sys, wave
def floats(path):
    w = wave.open(path)
    raw = w.readframes(w.getnframes())
    return [v / 32767 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]
def corr(x, y):
    n = min(len(x), len(y))
    x, y = x[:n], y[:n]
    try:
        return statistics.correlation(x, y) if n >= 2 else 0.0
    except statistics.StatisticsError:
        return 0.0
def rms(c, a, b):
    b = min(b, len(c))
    return (sum(v * v for v in c[a:b]) / (b - a)) ** 0.5 if b > a else 0.0
def levels(c, a, b):
    out, t = [], a
    while t + 0.1 <= b:
        out.append(rms(c, int(t * 44100) * 2, int((t + 0.1) * 44100) * 2))
        t += 0.1
    return out
whole, seek = floats(sys.argv[1]), floats(sys.argv[2])
sums = [sum(v * v for v in whole[i:i + 882]) for i in range(0, len(whole) - 881, 882)]
def profile(s, count):
    k = int(s * 100 + 0.5)
    out = []
    if len(sums) < k + 10: return out
    while True:
        out.append((sum(sums[k:k + 10]) / 8820) ** 0.5)
        more = len(sums) >= k + 20
        k += 10
        if len(out) >= count or not more: return out
L, I = float(sys.argv[4]), float(sys.argv[5])
W = min(L / 2, 20.0)
s0 = I + L / 2
count = int(W * 10)
ref = profile(s0, count)
best, lag, at = -2, 0, round(L / 2, 2)
while at <= 1.5 * L:
    r = corr(profile(s0 + at, count), ref)
    if r > best: best, lag = r, at
    at += 0.01
pos = float(sys.argv[3])
print('%.2f %.3f %.3f %.3f' % (lag, best, corr(profile(s0 + L, count), ref), corr(levels(seek, 0, W), levels(whole, pos, pos + W))))
)";
  double pos = 0, wanted = 0;
  ASSERT_EQ(std::sscanf(seek.c_str(), "  seek to 60 %%: at %lf s (wanted %lf", &pos, &wanted), 2);
  EXPECT_DOUBLE_EQ(wanted, 4.8);
  const std::string figures = out.file("figures");
  char at[32];
  std::snprintf(at, sizeof at, "%.17g", pos);
  ASSERT_EQ(vesk::test::runPython(script, {wav("Arcade_music_02_whole.wav"), wav("Arcade_music_02_seek60.wav"), at, "5", "3"},
                                  figures),
            0);
  double lag = 0, best = 0, measured = 0, seekCorrelation = 0;
  ASSERT_EQ(std::sscanf(readAll(figures).c_str(), "%lf %lf %lf %lf", &lag, &best, &measured, &seekCorrelation), 4);
  // The report's figures against Python's from the 16-bit files.
  double reportLag = 0, reportBest = 0, reportMeasured = 0, reportSeek = 0;
  ASSERT_EQ(std::sscanf(song.c_str(),
                        "  loop: 2 s from the middle of the first round fit best %lf s later (lags 2.50-7.50 s "
                        "tried; correlation %lf), measured loop 5.00 s (%lf)",
                        &reportLag, &reportBest, &reportMeasured),
            3)
      << song;
  ASSERT_EQ(std::sscanf(seek.substr(seek.find("correlation ")).c_str(), "correlation %lf", &reportSeek), 1) << seek;
  EXPECT_NEAR(reportLag, lag, 0.011) << readAll(figures);
  EXPECT_NEAR(reportBest, best, 0.002) << readAll(figures);
  EXPECT_NEAR(reportMeasured, measured, 0.002) << readAll(figures);
  EXPECT_NEAR(reportSeek, seekCorrelation, 0.002) << readAll(figures);
}

TEST_F(SelfTest, AnIncompleteCacheIsOneFailureAndAShortLoopShowsItsLags) {
  samples({{0.8, false}});
  std::string err;
  ASSERT_TRUE(a.audio.startBoard(vesk::test::songsProgram(), {}, err)) << err;
  out.write("cache/jukebox_arcade_lengths_1.txt", "vesk-jukebox-arcade-lengths k-0of4\nA01001 6.00 3.00 3.00 1\nend\n");
  testing::internal::CaptureStdout();
  const int failures = run(true, out.file("cache"));
  testing::internal::GetCapturedStdout();
  const auto r = report();
  EXPECT_EQ(lineWith(r, "arcade lengths: "), "arcade lengths: 1 codes measured - NOT COMPLETE");
  EXPECT_EQ(failures, failed(r));
  const std::string loop = lineWith(r, "  loop: 2 s from the middle");  // W = 1.5 s
  ASSERT_NE(loop, "");
  EXPECT_NE(loop.find("(lags 1.50-4.50 s tried;"), std::string::npos) << loop;
}

}  // namespace
