// The sound-command ring: the arcade program's own queue in work memory, fed
// by the game's sound cues and drained one command a frame into the emulated
// sound board, as the board took them. Without the board, commands go
// straight to the audio object or to whoever collects them.
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kCount = 0x512344;
constexpr std::uint32_t kRead = 0x512348;
constexpr std::uint32_t kWrite = 0x51234C;
constexpr std::uint32_t kHold = 0x512350;
constexpr std::uint32_t kSlots = 0x512360;
constexpr std::uint32_t kMostQueued = 14;  // a count above this drops the command

std::uint32_t slot(std::uint32_t index) { return kSlots + 4 * (index & 15); }

}  // namespace

void Runtime::cueOut(U code) {
  if (cueLog) cueLog->push_back(code);
  if (audio)
    audio->cue(code);
  else if (cueRecord)
    cueRecord->emplace_back(frameNumber, code);
}

void Runtime::sound_cue(U code) {
  // The boss mode's lead-in runs to its boss without sound; survival and the
  // extra weapons may take a command for their own sounds.
  if (boss_next_on() != 0) return;
  if (modes::cueTaken(*this, code)) return;
  if (audio && audio->boardOn) {
    const U count = mem.u32(kCount);
    if (count <= kMostQueued) {
      mem.set32(kCount, count + 1);
      const U write = mem.u32(kWrite);
      mem.set32(slot(write), code);
      mem.set32(kWrite, (write + 1) & 15);
    }
    mem.set32(kHold, 0);
    return;
  }
  cueOut(code);
}

void Runtime::sound_send3(U code) {
  // Silent while the boss mode runs to its boss and while survival's lead-in
  // runs; survival's rounds sound as usual.
  if (boss_next_on() != 0 || survival.state == 1) return;
  cueOut(code);
}

void Runtime::sound_queue_reset() {
  mem.set32(kHold, 0);
  mem.set32(kRead, mem.u32(kWrite));
  // The count goes with the commands it counted: left standing, it would
  // grow with every chapter start until the ring took no command at all.
  mem.set32(kCount, 0);
}

void Runtime::sound_queue_drain() {
  const U read = mem.u32(kRead);
  if (mem.u32(kHold) != 0 || read == mem.u32(kWrite)) return;
  const U code = mem.u32(slot(read));
  const U count = mem.u32(kCount);
  mem.set32(kCount, count < 2 ? 0 : count - 1);
  mem.set32(kRead, (read + 1) & 15);
  if (cueLog) cueLog->push_back(code);
  if (audio) audio->cue(code);
}

}  // namespace vesk::game
