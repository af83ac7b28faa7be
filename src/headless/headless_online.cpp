#include "src/headless/headless_online.h"

#include <chrono>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "src/start/dev_switches.h"
#include "src/loop/headless_hooks.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace {

// The receive wait of the online game's pumps while the run steps it, and
// the goodbye's pumping time when this computer leaves.
constexpr int kStepWaitMs = 2, kLeaveMs = 300;
constexpr int kApplied = 0, kStopped = 2;
constexpr long long kKeyAimSecond = 90;  // the second line, frames after the first

std::size_t at(int i) { return static_cast<std::size_t>(i); }

const char* stateWords(int state) {
  switch (state) {
    case 4:
      return "out of lives (CONTINUE?)";
    case 5:
      return "in play";
    case 6:
      return "game over";
    default:
      return nullptr;
  }
}

}  // namespace

std::array<long long, 2> HeadlessOnline::keyAimFrames(const char* text) {
  long long first = -1, second = -1;
  if (!text || std::sscanf(text, "%lld:%lld", &first, &second) != 2) return {-1, -1};
  return {first, second};
}

bool HeadlessOnline::limitReached(const HeadlessRun& run) {
  return run.online && run.netFrames >= 0 && run.online->frame() >= static_cast<std::uint64_t>(run.netFrames);
}

bool HeadlessOnline::leaves(const HeadlessRun& run, int i, std::FILE* out) {
  if (!run.online || run.netQuitAt == 0 || run.online->frame() < run.netQuitAt) return false;
  std::fprintf(out, "frame %d: VESK_NET_QUIT_AT: this PC leaves the game\n", i);
  std::fflush(out);
  run.online->leave(kLeaveMs);
  return true;
}

void HeadlessOnline::settle(const HeadlessRun& run, game::Runtime& rt) {
  if (run.online && !run.online->settled()) run.online->settle(rt, run.netTimeout * 1000);
}

bool HeadlessOnline::step(const HeadlessRun& run, game::Runtime& rt, int i, std::FILE* out,
                          std::array<int, 4>& reloads) {
  OnlineGame& online = *run.online;
  static const std::vector<std::uint64_t> noJoins;
  const std::vector<std::uint64_t>& joins = run.joins ? *run.joins : noJoins;
  const int seat = online.firstSeat();
  // This computer's input for the frame it is made for: autofire's for
  // its seats, the start presses of --start-at, the automatic reloads and
  // the CPU teammate's seat.
  const OnlineTeam team{run.cpuTeam(), run.teamMask ? *run.teamMask : 0};
  const auto local = [&] {
    net::Input made;
    const std::uint64_t frame = online.frame() + static_cast<std::uint64_t>(std::max(0, online.inputDelay()));
    netAutofireSeats(made, rt, run.autofire, run.autoreload, joins, online, team, seat, online.secondSeat(), frame,
                     input, reloads);
    return made;
  };
  int result = kApplied;
  const auto waitStart = std::chrono::steady_clock::now();
  for (;;) {
    result = online.step(rt, local, kStepWaitMs);
    if (result == kApplied || result == kStopped) break;
    // A host that reopened its game for a player who left has a new
    // session that has heard no one and so reports no silence: then the
    // wait itself is the silence, or a run without a person would wait for
    // ever.
    double silent = online.silentSeconds();
    if (silent <= 0) silent = std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count();
    if (silent >= run.netTimeout) {
      result = kStopped;
      break;
    }
    if (const std::string text = online.pausedText(); text != shownPause) {
      shownPause = text;
      if (!text.empty()) {
        std::fprintf(out, "frame %d: the other PC shows: %s\n", i, text.c_str());
        std::fflush(out);
      }
    }
  }
  shownPause.clear();
  if (result == kStopped) {
    std::fprintf(out, "frame %d: netplay stopped: %s\n", i, online.message().c_str());
    std::fflush(out);
    return false;
  }
  if (!keyAimRead) {
    keyAimRead = true;
    keyAim = keyAimFrames(devSwitch("VESK_NET_KEYAIM_TEST"));
  }
  const auto frame = static_cast<long long>(online.frame());
  if (keyAim[0] >= 0 && (frame == keyAim[0] || frame == keyAim[0] + kKeyAimSecond)) {
    const game::Runtime::GunInput& gun = rt.gunInput[1];
    std::fprintf(out, "NET KEYAIM: frame %lld player 2 gun x=%.3f y=%.3f on_screen=%d\n", frame,
                 static_cast<double>(gun.x), static_cast<double>(gun.y), gun.onScreen);
  }
  return true;
}

void HeadlessOnline::pcModeLines(game::Runtime& rt, std::FILE* out) {
  if (!rt.pm_on()) return;
  const auto frame = static_cast<unsigned long long>(rt.frameNumber);
  const int seats = rt.seat_count() == 4 ? 4 : 2;
  for (int k = 0; k < seats; ++k) {
    int& known = characters[at(k)];
    const int now = rt.seatCharacters[at(k)];
    if (known >= 0 && known != now) std::fprintf(out, "frame %llu: P%d's PC Mode character is now %d\n", frame, k + 1, now);
    known = now;
  }
  if (rt.credits != credits) {
    credits = rt.credits;
    std::fprintf(out, "frame %llu: PC Mode credits %d\n", frame, credits);
  }
  for (int k = 0; k < seats; ++k) {
    int& known = states[at(k)];
    const auto now = static_cast<int>(rt.mem.u32(rt.seat_record(k)));
    if (const char* words = stateWords(now); words && known >= 0 && known != now)
      std::fprintf(out, "frame %llu: P%d %s\n", frame, k + 1, words);
    known = now;
  }
}

}  // namespace vesk
