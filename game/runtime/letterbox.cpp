// The letterbox bars of the cut scenes: a state machine over the state the
// game asks for and the state the bars are in, stepping their height a frame.
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

// The game logic's letterbox word (shots are live while it is set) and the
// flag set when the bars are gone.
constexpr std::uint32_t kLetterboxWord = port::A::kShotsLive;
// The task's counter word.
constexpr std::uint32_t kCounter = 0x50;
constexpr std::int32_t kFull = 40;

}  // namespace

void Runtime::letterbox_task(U task) {
  mem.set8(A::kLetterboxDone, 0);
  auto target = mem.u8(A::kLetterboxTarget);
  const auto current = mem.u8(A::kLetterboxState);
  // A new target starts its action; an unchanged one continues it.
  const bool entry = target != current;
  const U counter = task + kCounter;
  switch (entry ? target : current) {
    case 0:
      target = 4;
      mem.set32(kLetterboxWord, 1);
      letterbox = kFull;
      break;
    case 1: {  // the bars leave
      if (entry) mem.set32(counter, kFull);
      mem.set32(kLetterboxWord, 1);
      const auto k = static_cast<I>(mem.u32(counter));
      mem.set32(counter, static_cast<U>(k - 1));
      if (k != 0) {
        letterbox = k - 1;
        break;
      }
      mem.set8(A::kLetterboxDone, 1);
      mem.set8(A::kLetterboxTarget, 2);
      mem.set8(A::kLetterboxState, 2);
      letterbox = 0;
      return;
    }
    case 3: {  // the bars come
      if (entry) mem.set32(counter, 0);
      const auto k = static_cast<I>(mem.u32(counter));
      mem.set32(counter, static_cast<U>(k + 1));
      if (k != kFull) {
        letterbox = k + 1;
        break;
      }
      target = 4;
      mem.set32(kLetterboxWord, 0);
      letterbox = kFull;
      break;
    }
    case 5:
      target = 4;
      mem.set32(kLetterboxWord, 0);
      letterbox = kFull;
      break;
    case 6:
      target = 2;
      mem.set8(A::kLetterboxDone, 1);
      mem.set32(kLetterboxWord, 1);
      letterbox = 0;
      break;
    case 7:
    case 8:  // not targets of their own: refused
      target = current;
      break;
    default:
      break;
  }
  mem.set8(A::kLetterboxTarget, target);
  mem.set8(A::kLetterboxState, target);
}

}  // namespace vesk::game
