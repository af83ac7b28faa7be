/*
 * Watches a running game for states it can't recover from and reports the first one found. check
 * compares a hash of the game's progress from call to call, then looks for values that aren't
 * finite and for lists that grow without end; trip stores the first reason and its frame. Crashes
 * take a separate path: the signal handlers write one result line and end the process, using only
 * memory set aside beforehand.
 */
#include "game/bot/watchdog.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "game/bot/bot_layout.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;
using A = port::A;

constexpr std::uint64_t kSoftlockFrames = 3600;
constexpr std::uint64_t kMaxTasks = 2000;
constexpr std::size_t kMaxDraws = 20000;
// Ends the walk through a ring that never comes back to its head.
constexpr std::uint64_t kRingLimit = 100000;
constexpr U kTaskNext = 20, kTaskTagWord = 12, kTaskPos = 32;

// Tests the bits: an exponent of all ones is infinity or NaN. Unlike a float comparison this also
// holds when the compiler is told to assume finite math.
bool finite(float v) { return (std::bit_cast<std::uint32_t>(v) & 0x7FFFFFFFu) < 0x7F800000u; }

bool mapped(Runtime& rt, U address) { return rt.mem.host(address) != nullptr; }

// Each value is mixed in by xor and multiply, so the order of the add calls matters and must stay
// fixed.
struct Fold {
  std::uint64_t h = 0x14650FB0739D0383ull;
  void add(std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; }
};

// Rounds down to quarter steps, so tiny camera movement mostly doesn't pass for progress: 1.30 and
// 1.49 both give 5, 1.50 gives 6. The signed step in between keeps negative positions valid.
std::uint64_t quarter(float v) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(4.0 * v))); }

// Defines what counts as progress: a change in any value added here restarts the softlock count. A
// value that changes by itself in a stuck game would hide the softlock if it were added.
std::uint64_t fingerprint(Runtime& rt) {
  port::Mem& m = rt.mem;
  Fold f;
  f.add(m.u32(A::kScriptOp));
  f.add(m.u8(A::kArea));
  f.add(m.u16(A::kMode));
  f.add(m.u32(A::kSubMode));
  for (U i = 0; i < 3; ++i) f.add(quarter(m.f32(A::kCameraPosition + 4 * i)));
  for (int s = 0; s < rt.seat_count(); ++s) {
    const U r = rt.seat_record(s);
    f.add(m.u32(r + 0));
    f.add(m.u32(r + 12));
    f.add(m.u32(r + 8));
    // Dropping the low 12 bits ignores changes that stay within a step of 4096.
    f.add(static_cast<std::uint32_t>(m.s32(r + 160) >> 12));
  }
  f.add(m.u16(A::kLiveEnemies));
  f.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(rt.letterbox)));
  f.add(m.u8(A::kChapterEnded));
  return f.h;
}

void softlockDump(Runtime& rt) {
  port::Mem& m = rt.mem;
  std::printf("ROBUST: softlock dump: enemies_alive=%d shootable=%zu\n", m.s16(A::kLiveEnemies), rt.depthObjects.size());
  for (int s = 0; s < rt.seat_count(); ++s) {
    const U r = rt.seat_record(s);
    std::printf("ROBUST:   player %d state %d lives %d\n", s + 1, m.s32(r), m.s32(r + 12));
  }
  for (U o : rt.depthObjects) {
    const float x = m.f32(o + bot::kCamX), y = m.f32(o + bot::kCamY), z = m.f32(o + bot::kCamZ);
    const float sx = z > 1.0f ? 496.0f * x / z : 0.0f, sy = z > 1.0f ? 496.0f * y / z : 0.0f;
    // The negated depth test also marks a NaN depth as off the screen.
    const bool off = !(z > 1.0f) || std::fabs(sx) > 248.0f || std::fabs(sy) > 192.0f;
    // The labels are hexadecimal offsets of the fields read below: +58 is 88, +5C is 92.
    std::printf("ROBUST:   0x%X %s cam=(%.1f %.1f %.1f) screen=(%.0f %.0f)%s +58=%08X +5C=%d +60=%d +66=%d +70=%d target %d\n",
                o, rt.routineName(m.u32(o)).c_str(), static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(z), static_cast<double>(sx), static_cast<double>(sy), off ? " OFF" : "",
                m.u32(o + 88), m.s16(o + 92), m.s16(o + 96), m.s16(o + 102), m.s16(o + 112), m.s8(o + 744));
  }
}

// Read in the handlers: volatile, so each read is the counter's value then.
const volatile unsigned long long* gCrashFrame = nullptr;

// The stack the handlers run on: a crash by a stack overflow has none left
// of its own.
alignas(16) char gHandlerStack[64 * 1024];

// A result line written straight to the output, for a signal handler: no
// locks and no allocation.
void resultLine(const char* head, const char* middle, long long number, bool withNumber) {
  // Fixed space on the stack; text beyond 127 characters is cut off.
  char line[128];
  std::size_t n = 0;
  auto put = [&](const char* text) {
    for (; *text && n < sizeof line - 1; ++text) line[n++] = *text;
  };
  auto putNumber = [&](unsigned long long v) {
    char digits[24];
    int k = 0;
    // Digits come out last first, 139 as 9, 3, 1, and are then copied backwards. The do loop makes
    // sure that 0 prints one digit.
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (k > 0 && n < sizeof line - 1) line[n++] = digits[--k];
  };
  put(head);
  if (withNumber) {
    if (number < 0) {
      put("-");
      putNumber(static_cast<unsigned long long>(-number));
    } else {
      putNumber(static_cast<unsigned long long>(number));
    }
  }
  put(middle);
  putNumber(gCrashFrame ? *gCrashFrame : 0);
  put("\n");
  // One write for the whole line; a failure is ignored, as the process is about to end.
  const ssize_t written = ::write(STDOUT_FILENO, line, n);
  (void)written;
}

}  // namespace

void Watchdog::trip(const std::string& text, std::uint64_t frame) {
  // The first failure stays, since later ones are often its consequences.
  if (!reason.empty()) return;
  reason = text;
  reasonFrame = frame;
}

// Expected once a frame. After a trip only the progress hash is still kept up; the other checks
// and the maxima stop.
void Watchdog::check(Runtime& rt) {
  port::Mem& m = rt.mem;
  const std::uint64_t n = rt.frameNumber;
  const std::uint64_t h = fingerprint(rt);
  // A frame number below the last progress is a restored state: the count
  // starts again there rather than wrapping around.
  if (h != progressHash || n < progressFrame) {
    progressHash = h;
    progressFrame = n;
  }
  if (!reason.empty()) return;
  // With the last progress at frame 1000 this trips at 4601.
  if (n - progressFrame > kSoftlockFrames) {
    // Two reads: the script pointer, then the operation number there, which picks the routine from
    // a table of 4-byte entries.
    const U op = m.u32(m.u32(A::kScriptOp));
    char text[256];
    std::snprintf(text, sizeof text, "softlock: nothing advanced since frame %llu (event %d, script op %s, mode %d/%u)",
                  static_cast<unsigned long long>(progressFrame), m.s8(A::kArea),
                  rt.routineName(m.u32(A::kEventOperations + 4 * op)).c_str(), m.s16(A::kMode), m.u32(A::kSubMode));
    trip(text, n);
    softlockDump(rt);
    return;
  }
  for (U i = 0; i < 3; ++i)
    if (!finite(m.f32(A::kCameraPosition + 4 * i))) return trip("nan camera position", n);
  // Walking the whole ring costs more than the other checks, so it runs on every tenth frame.
  if (n % 10 == 0) {
    const std::uint64_t tasks = countTasks(rt, true);
    maxTasks = std::max(maxTasks, tasks);
    if (tasks > kMaxTasks) trip("runaway tasks: " + std::to_string(tasks), n);
  }
  maxShootable = std::max<std::uint64_t>(maxShootable, rt.depthObjects.size());
  maxDraw = std::max<std::uint64_t>(maxDraw, rt.drawModels.size());
  for (const DrawModel& d : rt.drawModels) {
    // The break below leaves only the matrix loop; this one ends the walk over the models after a
    // trip.
    if (!reason.empty()) break;
    for (float v : d.matrix) {
      if (finite(v)) continue;
      char text[64];
      std::snprintf(text, sizeof text, "nan draw matrix: model 0x%X", d.model);
      trip(text, n);
      break;
    }
  }
  if (rt.drawModels.size() > kMaxDraws) trip("runaway draw list: " + std::to_string(rt.drawModels.size()), n);
}

// Counts the tasks in the ring, without its head. An unmapped head or an empty ring gives 0; a
// broken link trips and returns the count so far.
std::uint64_t Watchdog::countTasks(Runtime& rt, bool checkNan) {
  port::Mem& m = rt.mem;
  const std::uint64_t n = rt.frameNumber;
  const U head = m.u32(A::kCurrentGroup);
  if (!mapped(rt, head) || m.u32(head + kTaskNext) == head) return 0;
  std::uint64_t count = 0;
  U t = m.u32(head + kTaskNext);
  while (t != head) {
    // Checked before the task is read, because a broken link may point outside the game's memory.
    if (!mapped(rt, t)) {
      char text[64];
      std::snprintf(text, sizeof text, "broken task ring at 0x%X", t);
      trip(text, n);
      return count;
    }
    ++count;
    // Positions are tested only for tagged tasks that are also in the depth list.
    if (checkNan && m.u32(t + kTaskTagWord) == A::kTaskTag && bot::inList(rt.depthObjects, t)) {
      for (U i = 0; i < 3; ++i) {
        if (finite(m.f32(t + kTaskPos + 4 * i))) continue;
        char text[256];
        std::snprintf(text, sizeof text, "nan position: task 0x%X routine %s", t, rt.routineName(m.u32(t)).c_str());
        trip(text, n);
        break;
      }
    }
    if (count >= kRingLimit) {
      trip("task ring does not close", n);
      return count;
    }
    t = m.u32(t + kTaskNext);
  }
  return count;
}

// Leaves by _exit, which runs no exit handlers and flushes no stdio buffers; either could hang or
// fail again after a crash. Code 3 means a crash, 4 an abort.
void crashSignal(int signal) {
  resultLine("ROBUST: result=crash signal=", " frame=", signal, true);
  ::_exit(3);
}

void abortHandler(int) {
  resultLine("ROBUST: result=assert", " frame=", 0, false);
  ::_exit(4);
}

void installCrashHandler(const unsigned long long* frame) {
  // Set before the handlers go in, so they find the counter. It must outlive them, since they read
  // it at the time of the crash.
  gCrashFrame = frame;
  // sigaltstack applies to the calling thread only, and SA_ONSTACK below is what makes the
  // handlers use this stack.
  stack_t stack{};
  stack.ss_sp = gHandlerStack;
  stack.ss_size = sizeof gHandlerStack;
  ::sigaltstack(&stack, nullptr);
  const auto install = [](int signal, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(signal, &sa, nullptr);
  };
  for (const int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) install(s, crashSignal);
  // abort, and so a failed assert, raises SIGABRT and gets its own result and exit code.
  install(SIGABRT, abortHandler);
}

}  // namespace vesk::game
