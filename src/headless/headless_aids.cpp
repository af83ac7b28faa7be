/*
 * Bodies of the test aids, reached through the header's inline gates once an aid is switched on.
 * configure() reads the switches into plain members, and the steps count those down or clear them
 * as they fire, so the one-time aids do not repeat. Most steps work straight on the runtime's
 * memory or gun input and report to the run's output. The order of steps in a pass matters,
 * because the pause step can hold back the tick and the edge reload overwrites input already set.
 */
#include "src/headless/headless_aids.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "game/audio/audio.h"
#include "game/netplay/runtime_state.h"
#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"
#include "game/session/gun_rules.h"
#include "game/session/whizzo_clock.h"
#include "game/settings/setting_codecs.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_test_hooks.h"
#include "src/loop/headless_hooks.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

constexpr Uint32 kOnlinePauseMs = 16;  // a paused online pass

using port::A;

constexpr std::uint32_t kInPlay = 5;
constexpr std::uint32_t kRecordLives = 12, kRecordRounds = 61;
constexpr std::uint32_t kKeptLives = 2;
// Frames 0 and 1, 40 and 41, 80 and 81 and so on count as at the edge.
constexpr std::uint64_t kEdgePeriod = 40, kEdgeFrames = 2;
constexpr int kEdgeLines = 3;  // the edge reloads told one by one
constexpr int kRollbackFrames = 30;
constexpr std::uint32_t kCardBit = 1u << 5;
// Indexed by the phase number, 0 to 3; whizzoTraceOf checks that range before it looks here.
constexpr const char* kPhaseWords[] = {"normal", "play", "boss", "magician"};

}  // namespace

void HeadlessAids::configure(game::Audio* audio, std::uint64_t photoTestAt, int photoTestFor) {
  const PauseAt at = PauseAt::parse(devSwitch("VESK_PAUSE_AT"));
  // Without a parsed switch pauseFor stays 0, and that keeps the test pause from opening.
  if (at.armed) {
    pauseAt = at.frame;
    pauseFor = at.count;
  }
  keysSet = devSwitchOn("VESK_PAUSE_KEYS");
  keys = envText("VESK_PAUSE_KEYS");
  photoAt = photoTestAt;
  photoFor = photoTestFor;
  audioRestartAt = std::strtoull(envText("VESK_AUDIO_RESTART_AT").c_str(), nullptr, 10);
  edgeTest = devSwitchOn("VESK_EDGE_TEST");
  keepLivesOn = devSwitchOn("VESK_KEEP_LIVES");
  whizzoTraceOn = devSwitchOn("VESK_TRACE_WHIZZO");
  // A negative number becomes 0, which is off.
  rollbackEvery = std::max(0, std::atoi(envText("VESK_ROLLBACK_PROBE").c_str()));
  // The callbacks keep the bare pointer, so the audio must live as long as the pause can call
  // them. Without audio they stay unset.
  if (audio) {
    pause.sound = [audio](std::int32_t row) { audio->pcCue(row); };
    pause.paused = [audio](bool on) { audio->pause(on); };
  }
}

void HeadlessAids::soundRestartDue(game::Runtime& rt, game::Audio* audio, std::FILE* out) {
  if (rt.frameNumber < audioRestartAt) return;
  // Cleared before the attempt, so a failed restart is reported once and not tried again on the
  // next pass.
  audioRestartAt = 0;
  std::string error;
  const std::string pcDir = audio ? audio->pcDir() : std::string();
  const bool ok = audio && audio->init(pcDir, false, error);
  if (!audio) error = "no audio";
  std::fprintf(out, "frame %llu: the sound set up again (VESK_AUDIO_RESTART_AT): %s\n",
               static_cast<unsigned long long>(rt.frameNumber), ok ? "ok" : error.c_str());
}

void HeadlessAids::photoTestDue(game::Runtime& rt, game::Audio* audio, std::FILE* out, bool online) {
  // photoFor is left alone here, so a test that is not yet due stays armed for a later pass.
  if (online || rt.frameNumber < photoAt) return;
  const int n = photoFor;
  photoFor = 0;
  // The state as two computers of an online game compare it: the game's
  // hash (the work memory and the mode states outside it) and the boot's
  // (all memory, the boot's switches and the mode states).
  const std::uint64_t state1 = net::gameHash(rt), memory1 = net::bootHash(rt), frame1 = rt.frameNumber;
  std::fprintf(out, "frame %llu: photo mode on (--photo-test, %d frozen frames)\n",
               static_cast<unsigned long long>(frame1), n);
  if (audio) audio->pause(true);
  // All frozen frames are drawn inside this one call and no tick runs between them, so the hashes
  // taken before and after should match unless drawing or sound touched the game.
  for (int k = 0; k < n; ++k) {
    if (gPhotoRender) gPhotoRender(rt, k, n);
    if (audio) audio->renderFrame();
  }
  if (audio) audio->pause(false);
  const std::uint64_t state2 = net::gameHash(rt), memory2 = net::bootHash(rt), frame2 = rt.frameNumber;
  // The frame number is compared separately, next to both hashes, and a change in one of the three
  // is enough to fail the test.
  const bool changed = state1 != state2 || memory1 != memory2 || frame1 != frame2;
  std::fprintf(out,
               "frame %llu: photo mode off; PHOTO TEST: %s (game frame %llu -> %llu, state %016llx -> %016llx, "
               "memory %016llx -> %016llx)\n",
               static_cast<unsigned long long>(frame2), changed ? "STATE CHANGED" : "frozen, state unchanged",
               static_cast<unsigned long long>(frame1), static_cast<unsigned long long>(frame2),
               static_cast<unsigned long long>(state1), static_cast<unsigned long long>(state2),
               static_cast<unsigned long long>(memory1), static_cast<unsigned long long>(memory2));
}

bool HeadlessAids::pauseStepOn(game::Runtime& rt, game::Audio* audio, std::FILE* out, OnlineGame* online) {
  const auto frame = static_cast<unsigned long long>(rt.frameNumber);
  if (pauseFor > 0 && rt.frameNumber >= pauseAt && !pause.open) {
    game::PauseInput toggle;
    toggle.toggle = true;
    pause.frame(rt, toggle);
    // The pause may not open on this request. pauseFor is then kept and the next pass asks again;
    // once open, it is zeroed so that the pause does not reopen after it ends.
    if (pause.open) {
      std::fprintf(out, "frame %llu: paused (VESK_PAUSE_AT, %d frames)\n", frame, pauseFor);
      pauseLeft = pauseFor;
      pauseFor = 0;
    }
  }
  if (!pause.open) return false;
  if (keysSet) {
    pause.settingsShown = true;
    // One character is used per paused pass. A character other than d, u or a presses nothing but
    // still takes its pass, so it can serve as a wait.
    if (key < keys.size()) {
      const char c = keys[key];
      game::PauseInput in;
      in.down = c == 'd';
      in.up = c == 'u';
      in.select = c == 'a';
      if (in.down || in.up || in.select) {
        pause.frame(rt, in);
        std::fprintf(out, "frame %llu: pause key %c (pause frame %zu): selection %d\n", frame, c, key,
                     pause.selected);
      }
    }
    ++key;
  }
  if (audio) audio->renderFrame();
  if (online) {
    online->setPaused(true);
    online->idle();
    SDL_Delay(kOnlinePauseMs);
  }
  // The opening pass counts too: with pauseFor 3 the passes see 3, 2 and 1, and the third one
  // closes the pause. If a key has closed it already, the toggle is skipped, as it would open it
  // again.
  if (pause.open && pauseLeft-- <= 1) {
    game::PauseInput toggle;
    toggle.toggle = true;
    pause.frame(rt, toggle);
    std::fprintf(out, "frame %llu: resumed (VESK_PAUSE_AT)\n", frame);
  }
  // Closed by its time or by a key's Continue: the other computers hear it.
  if (online && !pause.open) online->setPaused(false);
  // True even on the pass that closed the pause, so the game's next tick comes one pass later.
  return true;
}

void HeadlessAids::keepLivesOf(game::Runtime& rt) const {
  const auto keep = [&rt](int seat) {
    const std::uint32_t lives = rt.seat_record(seat) + kRecordLives;
    // Lives of 1 or less go back to 2, compared as signed so that a negative count is caught.
    if (static_cast<std::int32_t>(rt.mem.u32(lives)) <= 1) rt.mem.set32(lives, kKeptLives);
  };
  keep(0);
  // The seats at index 2 and 3 are topped up only in four-player co-op and while their record's
  // first word says they are in play; writing to the others would change seats that are not
  // playing.
  if (rt.coop4_on())
    for (int seat = 2; seat < 4; ++seat)
      if (rt.mem.u32(rt.seat_record(seat)) == kInPlay) keep(seat);
}

void HeadlessAids::edgeReloadOf(game::Runtime& rt, bool last, std::FILE* out) {
  const bool atEdge = rt.frameNumber % kEdgePeriod < kEdgeFrames;
  // When the rules grant a reload, the seat's input for this tick is replaced by a trigger pull
  // off the screen.
  if (game::edgeReloadNow(rt, 0, atEdge, true)) {
    game::Runtime::GunInput& gun = rt.gunInput[0];
    gun.onScreen = 0;
    gun.fire = 1;
    // Every reload is counted, but only the first three get a line; the total follows on the run's
    // last frame.
    if (++edgeReloads <= kEdgeLines)
      std::fprintf(out, "frame %llu: edge reload (P1 had %d of %d rounds)\n",
                   static_cast<unsigned long long>(rt.frameNumber), rt.mem.u8(rt.seat_record(0) + kRecordRounds),
                   rt.pm_full_rounds(0));
  }
  if (last) std::fprintf(out, "edge reloads: %d (%s)\n", edgeReloads, rt.pm_on() ? "PC Mode" : "arcade");
}

void HeadlessAids::rollbackProbeOf(game::Runtime& rt) const {
  // The division needs rollbackEvery above 0, which the inline gate checks before calling. With
  // 100 the probe runs at frames 0, 100, 200 and so on.
  if (rt.frameNumber % static_cast<std::uint64_t>(rollbackEvery) == 0)
    net::rollbackProbe(rt, kRollbackFrames);
}

void HeadlessAids::whizzoTraceOf(game::Runtime& rt, int phase, std::FILE* out) {
  // Only a change of phase is told. whizzoTraced starts at -1, so the first phase in range always
  // gets a line.
  if (phase == whizzoTraced || phase < 0 || phase > 3) return;
  whizzoTraced = phase;
  const std::uint64_t f = rt.frameNumber;
  // The voice counts as heard for two frames after its stamp: stamped at 100, it shows 1 up to
  // frame 102. A stamp of 0 means none.
  const int voice = rt.voiceFrame != 0 && rt.voiceFrame + 2 >= f ? 1 : 0;
  const int card = (rt.mem.u32(A::kModeFlags) & kCardBit) != 0 ? 1 : 0;
  std::fprintf(out, "frame %llu: whizzo phase %s (scene_state %d, voice %d, card %d)\n",
               static_cast<unsigned long long>(f), kPhaseWords[phase], rt.mem.u8(A::kLetterboxTarget), voice, card);
}

std::string whizzoSummary(const game::WhizzoClock& clock, const char* when, int chapter) {
  if (clock.level == 0) return {};
  const std::array<std::uint64_t, 4>& t = clock.phaseTicks;
  // Units are turned into display frames at 42 to the frame, then into seconds at 60 frames: 25200
  // units are 600 frames, or 10.0 s.
  const double frames = static_cast<double>(clock.units) / 42.0;
  char line[320];
  // Levels of 4 and above are named through whizzoName(0), the lower ones by their own number.
  // snprintf cuts a line that would outgrow the buffer.
  std::snprintf(line, sizeof line,
                "whizzo %s (chapter %d): %s, %llu ticks (normal %llu, play %llu, boss %llu, magician %llu) = %.0f "
                "display frames (%.1f s at 60 Hz)\n",
                when, chapter, game::whizzoName(clock.level >= 4 ? 0 : clock.level),
                static_cast<unsigned long long>(t[0] + t[1] + t[2] + t[3]), static_cast<unsigned long long>(t[0]),
                static_cast<unsigned long long>(t[1]), static_cast<unsigned long long>(t[2]),
                static_cast<unsigned long long>(t[3]), frames, frames / 60.0);
  return line;
}

}  // namespace vesk
