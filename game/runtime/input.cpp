// The gun input in place of the arcade's gun reading: each seat's GunInput
// goes into the work-memory fields the arcade routine would have written, the
// attract demo and the lesson play their recorded streams, and the title
// screen turns pulls into delayed START presses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"
#include "port/body_layout.h"
#include "util/fconv.h"

namespace vesk::game {

using port::A;

namespace {

// The recorded streams: the lesson's (mode 8) and the attract demo's (mode 3)
// read pointers, and the word that makes them advance a record a frame.
constexpr std::uint32_t kLessonStream = A::kLessonStream;
constexpr std::uint32_t kStreamAdvance = A::kStreamAdvance;
constexpr std::uint32_t kDemoStream = A::kDemoStream;
constexpr std::uint32_t kRecordBytes = 16;
// The title's trigger bits, seats 0 and 1.
constexpr std::uint32_t kTitleTrigger0 = A::kTitleTrigger1;
constexpr std::uint32_t kTitleTrigger1 = A::kTitleTrigger2;
// A seat's switch word; bit 11 is START.
constexpr std::uint16_t kStartBit = 0x800;
// The frames between the last title pull and its START press.
constexpr int kStartDelay = 46;
// The routine of the game logic's camera-mode step.
constexpr std::uint32_t kCameraModeRun = 0x6CAB0;
// The aim point of a gun pointed off the screen.
constexpr std::int16_t kOffScreen = 1000;
// Player record fields.
constexpr std::uint32_t kAimX = 0x34, kAimY = 0x36, kOnScreen = 0x3C, kMagazine = 0x3D,
                        kReloadStep = 0x3E, kTriggerEdge = 0x48;

std::uint32_t hitByte(int seat) { return port::Game<A>::seat_at(0x51F589, 0x50C315, 28, seat); }
std::uint32_t switchWord(int seat) { return port::Game<A>::buttons_at(seat); }

// Clamped first, so that a value from a peer or a device that does not fit
// in 16 bits keeps its side of the screen.
std::int16_t aimWord(float v) {
  return static_cast<std::int16_t>(util::truncToInt32(std::clamp(v, -32768.0f, 32767.0f)));
}

}  // namespace

void Runtime::title_wait_step() {
  if (frameNumber == startStepFrame) return;
  startStepFrame = frameNumber;
  const auto mode = mem.u16(A::kMode);
  for (std::size_t s = 0; s < 2; ++s) {
    if (startDelay[s] <= 0 || --startDelay[s] != 0) continue;
    if (startLatch[s] == 0 && mode != 4 && mode != 5) startLatch[s] = 1;
  }
}

void Runtime::input_task_stand_in(U) {
  title_wait_step();
  run(kCameraModeRun, 0);
  if (diffReplay) {
    player_input_update_arcade();
    return;
  }
  boundaryHit("player_input_update (the mouse as the light gun)", 0x5DF0, "stand-in");
  const auto mode = mem.u16(A::kMode);
  // In the attract screens a shot counts as START.
  if (mode != 2 && mode != 4 && mode != 5)
    for (std::size_t s = 0; s < 2; ++s)
      if (gunInput[s].fire) startLatch[s] = 1;
  if (mem.u32(A::kDemoPlayback) == 1 && (mode == 3 || mode == 8)) {
    ++inputFrames;
    streamRecordPlay(mode == 8 ? kLessonStream : kDemoStream, mode == 8);
    for (int s = 0; s < 2; ++s) {
      const auto word = static_cast<std::uint16_t>(mem.u16(switchWord(s)) & ~kStartBit);
      mem.set16(switchWord(s), startLatch[static_cast<std::size_t>(s)] ? word | kStartBit : word);
      startLatch[static_cast<std::size_t>(s)] = 0;
    }
    return;
  }
  mem.set32(A::kDemoPlayback, 0);
  mem.set8(A::kShotState, 2);
  ++inputFrames;
  for (int s = 0; s < seat_count(); ++s) seatInput(s);
}

void Runtime::seatInput(int seat) {
  const auto k = static_cast<std::size_t>(seat);
  auto in = modes::gunInput(*this, seat);
  // A reading that is not a number points nowhere on the screen.
  if (!std::isfinite(in.x) || !std::isfinite(in.y)) in.onScreen = 0;
  const U record = seat_record(seat);
  mem.set8(record + kOnScreen, in.onScreen ? 1 : 0);
  mem.set16(record + kAimX, static_cast<std::uint16_t>(in.onScreen ? aimWord(in.x) : kOffScreen));
  mem.set16(record + kAimY, static_cast<std::uint16_t>(in.onScreen ? aimWord(in.y) : kOffScreen));
  mem.set8(gun_shot_at(seat), in.fire ? 1 : 0);
  mem.set8(hitByte(seat), 0);
  mem.set16(record + kTriggerEdge, in.fire ? 1 : 0);
  if (in.fire && in.onScreen) ++shotsOnScreen[k];
  if (in.fire && !in.onScreen) {
    ++shotsOffScreen[k];
    // The reload gesture.
    mem.set8(record + kMagazine, static_cast<std::uint8_t>(pm_full_rounds(seat)));
    mem.set8(record + kReloadStep, 0);
  }
  startPresses[k] += startLatch[k];
  const auto word = static_cast<std::uint16_t>(mem.u16(switchWord(seat)) & ~kStartBit);
  mem.set16(switchWord(seat), startLatch[k] == 1 && !boss_on() ? word | kStartBit : word);
  startLatch[k] = 0;
}

// One 16-byte record of a recorded stream into the two front seats' records.
void Runtime::streamRecordPlay(U pointerWord, bool lesson) {
  const U at = mem.u32(pointerWord);
  for (int s = 0; s < 2; ++s) {
    const U in = at + 8 * static_cast<U>(s);
    const U record = seat_record(s);
    if (lesson) {
      mem.set16(record + 0x38, mem.u16(in));
      mem.set16(record + 0x3A, mem.u16(in + 2));
      const auto now = mem.u16(in + 4);
      const auto before = mem.u16(record + 0x44);
      mem.set16(record + 0x46, before);
      mem.set16(record + 0x44, now);
      mem.set16(record + 0x48, static_cast<std::uint16_t>(now & ~before));
      mem.set16(record + 0x4A, static_cast<std::uint16_t>(before & ~now));
    } else {
      mem.set8(record + 0x56, mem.u8(in));
      mem.set8(record + 0x59, mem.u8(in + 1));
      mem.set8(record + 0x57, mem.u8(in + 2));
      mem.set8(record + 0x58, mem.u8(in + 3));
      mem.set16(record + 0x5A, mem.u16(in + 4));
      mem.set16(record + 0x5C, mem.u16(in + 6));
    }
  }
  if (mem.u32(kStreamAdvance) != 0) mem.set32(pointerWord, at + kRecordBytes);
}

void Runtime::title_input() {
  // The scripted title code, read once for the process: 'R' pulls seat 1's
  // trigger, any other character seat 0's.
  static const std::optional<std::string> scripted = []() -> std::optional<std::string> {
    const char* value = std::getenv("VESK_TITLE_CODE");
    if (!value) return std::nullopt;
    return value;
  }();
  if (scripted) {
    const std::string& code = *scripted;
    gunInput[0].fire = 0;
    gunInput[1].fire = 0;
    if (titleCodeClock >= 60 && (titleCodeClock - 60) % 10 == 0) {
      const auto at = static_cast<std::size_t>((titleCodeClock - 60) / 10);
      if (at < code.size()) gunInput[code[at] == 'R' ? 1 : 0].fire = 1;
    }
    ++titleCodeClock;
  }
  const bool pull0 = gunInput[0].fire != 0;
  const bool pull1 = gunInput[1].fire != 0;
  const auto triggerBit = [&](U word, bool pull) {
    mem.set16(word, static_cast<std::uint16_t>((mem.u16(word) & ~1u) | (pull ? 1u : 0u)));
  };
  triggerBit(kTitleTrigger0, pull0);
  triggerBit(kTitleTrigger1, pull1);
  // A pull of either seat restarts the other's countdown if it was running.
  if (pull0) {
    startDelay[0] = kStartDelay;
    if (!pull1 && startDelay[1] > 0) startDelay[1] = kStartDelay;
  }
  if (pull1) {
    startDelay[1] = kStartDelay;
    if (startDelay[0] > 0) startDelay[0] = kStartDelay;
  }
  title_wait_step();
}

void Runtime::player_join(I seat) {
  // Peers reach this too: a seat outside the four presses nothing.
  if (seat < 0 || seat > 3) return;
  const auto mode = mem.u16(A::kMode);
  if (seat < 2 && soloSeat2 == 1 && (mode == 4 || mode == 5)) seat = 1 - seat;
  if (vrActive && seat != 0) return;
  startLatch[static_cast<std::size_t>(seat)] = 1;
}

Runtime::I Runtime::player_start_check(U task, I arg) {
  const I yes = RuntimeBounds::player_start_check(task, arg);
  if (yes && logLine) {
    const I seat = mem.s8(task + 32);
    const U state = mem.u32(seat_record(seat));
    const std::string who = "player " + std::to_string(seat + 1);
    logLine(state == 3   ? who + " joins"
            : state == 1 ? who + " continues"
                         : who + " starts (state " + std::to_string(state) + ")");
  }
  return yes;
}

Runtime::U Runtime::joints(U record) {
  const auto type = static_cast<std::int16_t>(mem.u16(record + 204));
  return mem.u32(port::BodyLayout::kJointCounts + 4 * static_cast<U>(static_cast<I>(type)));
}

}  // namespace vesk::game
