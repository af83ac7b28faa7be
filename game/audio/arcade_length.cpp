// The length of an arcade sound code, measured on the sound board faster
// than real time: the output's loudness is followed in 10 ms blocks until
// the sound ends, a repeat is found, or the listening cap is reached.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_board.h"
#include "game/audio/jukebox.h"
#include "game/audio/jukebox_text.h"

namespace vesk::game {

namespace {

// Plays one sound code on the board block by block and sorts it into no sound, an end, a loop, or
// still going at the cap. measureArcade renders each block and adds its smoothed loudness to a
// Take, which compares its newest blocks with earlier ones to find the lag at which they repeat.
// Lags, windows and caps are counted in blocks, so dividing by 100 gives seconds.
constexpr int kBlock = 441;        // frames: 10 ms
constexpr int kStartBlocks = 25;   // the sound program's start-up, thrown away
constexpr int kSilentStart = 299;  // a code silent this long has no sound
constexpr float kLoud = 0.0001f;   // peak of a block that sounds
constexpr int kChunk = 100;        // of the coarse walk of a match
constexpr int kChunkAlike = 85;
constexpr int kMaxMisses = 4;      // in a row end the fine walk
constexpr int kRefineSpan = 15;
constexpr int kSimilarSpan = 4000;
constexpr double kSure = 0.99;

constexpr std::uint32_t kFirstCode = 0xA01000;
constexpr std::uint32_t kLastCode = 0xA014FF;
constexpr std::uint32_t kFirstEffect = 0xA0100F;

struct Params {
  int gap, cap, minLag, window, held;
};

// Music ends after 4 s of quiet and is followed for up to 600 s, other sounds 2 s and 60 s. The
// environment gives seconds: 90 becomes 9000 blocks.
Params paramsOf(bool music) {
  Params p = music ? Params{400, 60000, 400, 800, 15000} : Params{200, 6000, 10, 100, 300};
  if (const char* cap = std::getenv("VESK_JUKEBOX_CAP")) p.cap = static_cast<int>(std::atof(cap) * 100);
  if (const char* held = std::getenv("VESK_JUKEBOX_HELD")) p.held = static_cast<int>(std::atof(held) * 100);
  // measureArcade stops on n == cap with n counting from 1, so a cap of 0 would never be met.
  p.cap = std::max(p.cap, 1);
  return p;
}

struct Level {
  float left, right;
};

// The tolerance is a quarter of the louder level: 0.10 matches 0.13 (0.03 against 0.0326) but not
// 0.14 (0.04 against 0.0351). The added constant lets near-silent blocks match.
bool alike(float a, float b) { return std::fabs(b - a) <= std::max(a, b) * 0.25f + 0.0001f; }
bool alike(const Level& a, const Level& b) { return alike(a.left, b.left) && alike(a.right, b.right); }

struct Take {
  std::vector<Level> levels;

  int size() const { return static_cast<int>(levels.size()); }
  bool repeats(int i, int lag) const {
    return alike(levels[static_cast<size_t>(i)], levels[static_cast<size_t>(i - lag)]);
  }

  // The blocks at the end of the take that repeat those `lag` earlier.
  int matched(int lag) const {
    const int n = size();
    int end = n;
    // The coarse walk goes back in chunks of 100 and forgives 15 blocks in each, so a short
    // disturbance does not end the match.
    for (int c = n - kChunk; c >= lag; c -= kChunk) {
      int same = 0;
      for (int i = c; i < c + kChunk; ++i) same += repeats(i, lag);
      if (same < kChunkAlike) break;
      end = c;
    }
    // The fine walk crosses gaps of up to three misses. start stays on the last block that
    // repeated, so the misses that end the walk are not counted.
    int start = end, misses = 0;
    for (int i = end - 1; i > lag; --i) {
      if (repeats(i, lag)) {
        start = i;
        misses = 0;
      } else if (++misses == kMaxMisses) {
        break;
      }
    }
    return n - start;
  }

  // The share of the last blocks (up to 4000) alike to those `lag` earlier.
  double similarity(int lag, int window) const {
    const int n = size();
    // A share of very few blocks says little, so the lag scores 0 below 500 blocks for music or
    // 100 for other sounds.
    if (n - lag < std::min(window, 500)) return 0;
    const int count = std::min(n - lag, kSimilarSpan);
    int same = 0;
    for (int i = n - count; i < n; ++i) same += repeats(i, lag);
    return static_cast<double>(same) / count;
  }

  // The lag from `first` to `last` of the highest similarity, the first of equals.
  int best(int first, int last, int window, double& score) const {
    int lag = first;
    score = -1;
    for (int l = first; l <= last; ++l)
      if (const double s = similarity(l, window); s > score) {
        score = s;
        lag = l;
      }
    return lag;
  }

  // The first lag whose last window repeats and holds long enough; 0 for none.
  int firstRepeat(const Params& p, int& held) const {
    const int n = size();
    // The bound leaves at least window + lag blocks to compare, the least that held must reach
    // below.
    for (int lag = p.minLag; p.window + 2 * lag <= n; ++lag) {
      int misses = 0;
      bool fails = false;
      // A quarter of the window may differ: with 800 blocks, 200 misses pass and the next one
      // rejects the lag before the longer walk in matched.
      for (int i = n - p.window; i < n && !fails; ++i)
        if (!repeats(i, lag)) fails = ++misses > p.window / 4;
      if (fails) continue;
      held = matched(lag);
      if (held >= std::max(p.window + lag, p.held)) return lag;
    }
    return 0;
  }

  // The closest candidates when no repeat was found.
  std::string closest(const Params& p) const {
    const int n = size();
    std::vector<std::pair<double, int>> scores;
    for (int d = p.minLag; d <= n / 2; ++d) {
      const int from = std::max(d, n - 6000);
      int same = 0;
      for (int i = from; i < n; ++i) same += repeats(i, d);
      scores.emplace_back(n > from ? static_cast<double>(same) / (n - from) : 0.0, d);
    }
    std::sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::string text;
    for (size_t k = 0; k < scores.size() && k < 3; ++k) {
      char line[128];
      std::snprintf(line, sizeof line, "%sL %.2f s levels %.3f held %.2f s", k == 0 ? "closest: " : "; ",
                    scores[k].second / 100.0, scores[k].first, matched(scores[k].second) / 100.0);
      text += line;
    }
    return text;
  }
};

}  // namespace

// measureArcade reports the cap as loops with a loop of 0, so the case with a loop length must be
// tested before loops alone.
std::string Jukebox::ArcadeLength::text() const {
  char line[128];
  if (!measured)
    return "not measured";
  else if (loops && loop > 0)
    std::snprintf(line, sizeof line, "loops: intro %.2f s + loop %.2f s (%s)", intro, loop,
                  minutesSeconds(loop + 0.5).c_str());
  else if (loops)
    std::snprintf(line, sizeof line, "goes on (no repeat found in %.0f s)", total);
  else if (total > 0)
    std::snprintf(line, sizeof line, "%.2f s, once", total);
  else
    return "no sound";
  return line;
}

std::vector<std::pair<std::uint32_t, bool>> Jukebox::arcadeCodes(
    const std::vector<std::pair<std::uint32_t, int>>& table) {
  // The sets drop codes that several rows share and sort the rest. measureArcadeFile deals the
  // list out to its workers by index, so the order must be the same in each.
  std::set<std::uint32_t> music, others;
  for (const auto& [code, row] : table)
    if (code >= kFirstCode && code <= kLastCode) (code < kFirstEffect ? music : others).insert(code);
  std::vector<std::pair<std::uint32_t, bool>> codes;
  for (std::uint32_t c : music) codes.emplace_back(c, true);
  for (std::uint32_t c : others) codes.emplace_back(c, false);
  return codes;
}

Jukebox::ArcadeLength Jukebox::measureArcade(audio::SoundBoard& board, std::uint32_t code, bool music,
                                             std::string* diag) {
  const Params p = paramsOf(music);
  ArcadeLength r;
  r.measured = true;

  std::vector<float> block(2 * kBlock);
  const auto render = [&] {
    std::fill(block.begin(), block.end(), 0.0f);
    board.render(block.data(), kBlock, 1.0f);
  };
  // The same board measures code after code, so it is reset first. The start-up blocks are not
  // counted: time 0 is the command.
  board.reset();
  for (int i = 0; i < kStartBlocks; ++i) render();
  board.command(code);

  Take take;
  std::vector<std::pair<double, double>> energy;  // per block, left and right
  int lastLoud = -1;
  for (int f = 0;; ++f) {
    render();
    double left = 0, right = 0;
    float peak = 0;
    for (int i = 0; i < kBlock; ++i) {
      const float l = block[static_cast<size_t>(2 * i)], rr = block[static_cast<size_t>(2 * i + 1)];
      left += static_cast<double>(l) * l;
      right += static_cast<double>(rr) * rr;
      peak = std::max({peak, std::fabs(l), std::fabs(rr)});
    }
    energy.emplace_back(left, right);
    double sumLeft = 0, sumRight = 0;
    // Each level covers the last five blocks: f = 7 sums 3 to 7. The first four sum fewer but are
    // still divided by five.
    for (int b = std::max(f, 4) - 4; b <= f; ++b) {
      sumLeft += energy[static_cast<size_t>(b)].first;
      sumRight += energy[static_cast<size_t>(b)].second;
    }
    take.levels.push_back({static_cast<float>(std::sqrt(sumLeft / (5 * kBlock))),
                           static_cast<float>(std::sqrt(sumRight / (5 * kBlock)))});
    if (peak >= kLoud) lastLoud = f;

    if (lastLoud < 0 && f >= kSilentStart) return r;  // no sound
    // The quiet tail is not part of the length: a last loud block of 249 gives 2.50 s, though
    // music returns only at block 649.
    if (lastLoud >= 0 && f - lastLoud >= p.gap) {
      r.total = (lastLoud + 1) / 100.0;
      return r;
    }
    const int n = f + 1;
    // Searched once a second, and only if the last second had sound, since silence matches silence
    // at every lag.
    if (n % 100 == 0 && n >= p.window + 2 * p.minLag && lastLoud >= f - 99) {
      int held1 = 0;
      if (const int first = take.firstRepeat(p, held1)) {
        double score = 0;
        // firstRepeat accepts a rough match, so it can stop just short of the true lag; the best
        // of the next 15 is taken.
        int lag = take.best(first, first + kRefineSpan, p.window, score);
        if (score < kSure) {
          // A poor score may mean a phrase that returns varied within a longer loop, so multiples
          // are tried. One wins at 0.99 or with a quarter of the mismatch: 0.92 needs 0.98.
          const double enough = 1 - (1 - score) / 4;
          const int base = lag;
          // The span widens with k because an error in base is multiplied too: base 500 tries 996
          // to 1004, then 1494 to 1506. The bound keeps 500 blocks to compare.
          for (int k = 2; k <= 8 && k * base + 2 * k <= f - 499; ++k) {
            double s = 0;
            const int candidate = take.best(k * base - 2 * k, k * base + 2 * k, p.window, s);
            if ((s >= kSure || s >= enough) && take.matched(candidate) >= p.window + candidate) {
              lag = candidate;
              score = s;
              break;
            }
          }
        }
        const int h = take.matched(lag);
        const int held = lag <= first + kRefineSpan ? std::max(held1, h) : h;
        r.loops = true;
        r.loop = lag / 100.0;
        // The repeat starts one lag after the loop does: n 22000, lag 6000 and held 15000 give an
        // intro of 10 s and a loop of 60 s. held1 may belong to a lag up to 15 shorter, which
        // could take this below 0.
        r.intro = std::max(n - lag - held, 0) / 100.0;
        r.total = r.intro + r.loop;
        if (diag) {
          char line[160];
          std::snprintf(line, sizeof line,
                        "repeat held %.2f s, %.1f %% of the last 40 s alike (first lag %.2f s; taken %.0f s)",
                        held / 100.0, score * 100, first / 100.0, n / 100.0);
          *diag = line;
        }
        return r;
      }
    }
    if (n == p.cap) {
      r.loops = true;
      r.total = p.cap / 100.0;
      // Done on request only: at 60000 blocks it compares 29601 lags over 6000 blocks each.
      if (diag && std::getenv("VESK_JUKEBOX_DIAG")) *diag = take.closest(p);
      return r;
    }
  }
}

}  // namespace vesk::game
