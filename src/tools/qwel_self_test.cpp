// --qwel-practice-test: the typing mode's practice drill started as the menu
// starts it and typed by the drill's scripted typist, stepped at 60 ticks a
// second of simulated time until every word was shown and cleared; no
// window, keyboard or audio.
#include <cstdint>

#include "game/typing/typing.h"
#include "game/typing/typing_drill.h"
#include "src/start/dev_switches.h"
#include "src/start/dev_tools.h"
#include "src/start/run_options.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"
#include "util/tts.h"

namespace vesk {
namespace {

constexpr std::uint64_t kTickLimit = 72000;  // 20 minutes of simulated time
// Milliseconds of one simulated tick, about 16.67; the loop does not wait for real time to pass.
constexpr double kTickMs = 1000.0 / 60;

}  // namespace

// Begins the drill, lets the scripted typist press at most one key a tick, and judges the final
// counters. Returns 0 for a pass and 1 for a fail or a drill that has no words. The drill works on
// the shared gTyping, which qwelPracticeBegin must have left in place.
int qwelPracticeTest(std::FILE* out, const game::LaunchConfig& config, const std::string& dictionary,
                     std::uint64_t seed, bool fromMisses) {
  // The words get a seed derived from the typist's but different from it: 3 gives 3 * 7919 + 1 =
  // 23758, and 0 still gives 1.
  if (!qwelPracticeBegin(config, dictionary, fromMisses, seed * 7919 + 1) || !gTyping) {
    std::fputs("QWEL PRACTICE TEST: FAIL (no words)\n", out);
    return 1;
  }
  game::Typing& t = *gTyping;
  std::fprintf(out, "QWEL packs: %s; practice from %s, %d words, difficulty %d\n",
               t.packText.empty() ? "builtin" : t.packText.c_str(),
               t.drillFromMisses ? "your misses" : "the word packs", t.drillTotal, t.difficulty);

  game::QwelDrillTypist typist;
  typist.rng.seed(seed);
  const auto total = static_cast<std::uint32_t>(t.drillTotal);
  std::uint64_t ticks = 0;
  bool endedRunning = false;
  for (;; ++ticks) {
    const bool limit = ticks >= kTickLimit;
    // Once the last word has been shown the loop runs on until the remaining targets are cleared.
    // Reaching the limit first also leaves the loop, but the pass test then fails on the targets
    // still there.
    if (t.drillOn && t.drillShown >= total) {
      if (t.targets.empty() || limit) {
        endedRunning = true;
        break;
      }
    } else if (limit) {
      // The limit came before all the words were shown, or the drill stopped by itself. Neither
      // can pass, as the test below needs the drill on and the full number shown.
      endedRunning = t.drillOn;
      break;
    }
    // A key of 0 means that the typist presses nothing this tick. The key is typed before the
    // drill moves on, so it counts in the same tick.
    if (const std::uint32_t key = typist.next(t); key != 0) t.typed(key);
    t.drillTick(nullptr, kTickMs);
    qwelSpeakNew(t);
  }

  // At most a fifth of the words shown may be lost: with 50 shown, 10 lost pass (50 <= 50) and 11
  // fail (55 > 50). Clashes and early repeats must both be zero.
  const bool pass = endedRunning && t.drillOn && t.drillShown == total && t.targets.empty() &&
                    t.drillClashes == 0 && t.drillRepeats == 0 && t.drillLost * 5 <= t.drillShown;
  const std::uint64_t correct = t.stats.letters, wrong = t.stats.misses;
  // Five correct letters count as a word and the clock is in milliseconds: 300 letters in 60000 ms
  // give 60 WPM. A clock at zero gives 0 instead of a division by zero.
  const float wpm =
      t.clock > 0 ? static_cast<float>(correct) / 5.0f / static_cast<float>(t.clock / 60000.0) : 0.0f;
  // With no key counted the accuracy is 100, which avoids dividing by zero; 95 right and 5 wrong
  // give 95.0.
  const double accuracy =
      correct + wrong == 0 ? 100.0 : static_cast<double>(correct) * 100 / static_cast<double>(correct + wrong);
  std::fprintf(out,
               "QWEL PRACTICE: %u shown, %u typed, %u lost, WPM %.1f, accuracy %.1f%%, %u wrong keys, "
               "%.1f s\n",
               t.drillShown, t.drillDone, t.drillLost, static_cast<double>(wpm), accuracy,
               static_cast<unsigned>(wrong), static_cast<double>(ticks) / 60);
  std::fprintf(out,
               "QWEL PRACTICE RULES: %u ticks with two words of one first letter, %u words again "
               "within recent_words\n",
               t.drillClashes, t.drillRepeats);
  if (devSwitchOn("VESK_QWEL_TTS_LOG"))
    std::fprintf(out, "QWEL SPEECH: %s\n",
                 util::tts::available() ? util::tts::backend().c_str() : "no system voice");
  std::fprintf(out, "QWEL PRACTICE TEST: %s\n", pass ? "PASS" : "FAIL");
  std::fflush(out);
  return pass ? 0 : 1;
}

// The option's text also picks the words: "misses" asks for the missed words, any other text for
// the word packs.
int qwelPracticeTool(const RunOptions& run, const game::LaunchConfig& settings) {
  gQwelPracticeTest = run.qwelPracticeTest;  // the drill's words are not spoken
  return qwelPracticeTest(stdout, settings, run.qwelDict, run.qwelSeed, run.qwelPracticeTest == "misses");
}

}  // namespace vesk
