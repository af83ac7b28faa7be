/*
 * Turns the game's memory into text, tick by tick, and writes it to a state file and a camera
 * file. step drives the work: it opens the files, waits for the play mode, fixes the frame that
 * counts as 0, and then has line and camLines build what it writes. Those two take their frame
 * numbers from gameFrame0, so the numbers mean something only once step has set it. configure has
 * to run before the first step, because each file is opened once, from the path found at that
 * moment.
 */
#include "src/headless/state_trace.h"

#include <algorithm>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/headless/trace_memory.h"

namespace vesk {
namespace {

using port::A;

constexpr std::int16_t kGameModePlay = 4;
constexpr int kMaxTasks = 600;  // a broken ring stops here
// A task's fields.
constexpr std::uint32_t kTaskPos = 32, kTaskFlags = 88, kTaskState = 92, kTaskWord94 = 94,
                        kTaskWord96 = 96, kTaskLife = 112, kTaskMotion = 208, kTaskWords = 216, kTaskMotionFrame = 244,
                        kTaskDirection = 332, kTaskHome = 724, kTaskFlagBytes = 964;
// A seat's player record.
constexpr std::uint32_t kRecordWord4 = 4, kRecordScore = 8, kRecordLives = 12, kRecordRounds = 61;
// The float that the trace prints beside the random state, and the camera
// block that its camera lines print.
constexpr std::uint32_t kTraceFloat = 0x51EA40, kCamBlock = 0x51EAB0;
constexpr int kBossLongestMs = 3'600'000;

// snprintf returns the length the text wanted, not what fitted, so the count is capped: a piece of
// 300 characters adds its first 255. Long lines are therefore built from several calls.
void append(std::string& s, const char* f, auto... values) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, f, values...);
  if (n > 0) s.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// An empty path means that this file is not wanted and gives null without a message. An existing
// file is replaced.
std::FILE* openFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "state trace: cannot write %s\n", path.c_str());
    return nullptr;
  }
  // Line by line, so that a run that ends in the crash handler keeps its
  // lines.
  std::setvbuf(f, nullptr, _IOLBF, BUFSIZ);
  return f;
}

}  // namespace

void StateTrace::configure() {
  tracePath = envText("VESK_STATE_TRACE");
  camPath = envText("VESK_STATE_CAM");
  const std::string d = envText("VESK_STATE_DIGITS");
  // atoi gives 0 for text that is not a number, so "abc" means no decimals, while "12" is held to
  // 9 and an empty text gives 2.
  digits = d.empty() ? 2 : std::clamp(std::atoi(d.c_str()), 0, 9);
}

std::string StateTrace::line(game::Runtime& rt) const {
  std::string s;
  const long long frame = static_cast<long long>(rt.frameNumber) - gameFrame0;
  append(s, "F %lld %d %d %d %08X %.3f %d %d", frame, rt.mem.s16(A::kMode), rt.mem.s8(A::kChapter),
         rt.mem.s8(A::kArea), rt.mem.u32(A::kRandState), static_cast<double>(rt.mem.f32(kTraceFloat)),
         rt.mem.s16(A::kLiveEnemies), rt.mem.s16(A::kEnemyCount));
  for (int seat = 0; seat < 2; ++seat) {
    const std::uint32_t r = rt.seat_record(seat);
    append(s, " | %d %d %d %d %X", static_cast<int>(rt.mem.u32(r)), static_cast<int>(rt.mem.u32(r + kRecordLives)),
           static_cast<int>(rt.mem.u32(r + kRecordScore)), rt.mem.u8(r + kRecordRounds), rt.mem.u32(r + kRecordWord4));
  }
  // Clamped while still a double, because converting a negative or too large value to unsigned is
  // undefined. A total of -5 prints 0, and 4,000,000 prints 3600000.
  const auto clock = static_cast<unsigned>(std::clamp(rt.bossMode.totalMs, 0.0, static_cast<double>(kBossLongestMs)));
  append(s, " | B %d %d %d %u", rt.bossMode.id, rt.bossMode.index, rt.bossMode.state, clock);
  return s;
}

std::string StateTrace::camLines(game::Runtime& rt, bool camHomes, bool allTasks) const {
  std::string s;
  const long long frame = static_cast<long long>(rt.frameNumber) - gameFrame0;
  append(s, "%lld", frame);
  // Nine significant digits are enough to tell any two floats apart, so equal text means equal
  // camera values.
  for (const float c : rt.camera) append(s, " %.9g", static_cast<double>(c));
  const TracePeek m{rt.mem};
  const auto f = [&m](std::uint32_t a) { return m.f(a); };
  append(s, " | %.9g %.9g %.9g %X %X %X %.9g %.9g %.9g", f(kCamBlock), f(kCamBlock + 4), f(kCamBlock + 8),
         m.u32(kCamBlock + 12), m.u32(kCamBlock + 16), m.u32(kCamBlock + 20), f(kCamBlock + 24), f(kCamBlock + 28),
         f(kCamBlock + 32));
  append(s, " | %.9g %.9g %.9g\n", f(A::kCameraPosition), f(A::kCameraPosition + 4), f(A::kCameraPosition + 8));
  if (!camHomes) return s;
  append(s, "H %lld", frame);
  eachTask(rt.mem, kMaxTasks, [&](std::uint32_t t) {
    if (!allTasks && (m.u32(t + kTaskFlags) & 1u) == 0) return;
    append(s, " | %X %.9g %.9g %.9g mot %d frame %d fl %02X %02X %02X %02X st %d %d %d dir %X", m.u32(t),
           f(t + kTaskHome), f(t + kTaskHome + 4), f(t + kTaskHome + 8), m.s16(t + kTaskMotion),
           m.s16(t + kTaskMotionFrame), m.u8(t + kTaskFlagBytes), m.u8(t + kTaskFlagBytes + 1),
           m.u8(t + kTaskFlagBytes + 2), m.u8(t + kTaskFlagBytes + 3), m.s16(t + kTaskState), m.s16(t + kTaskWord94),
           m.s16(t + kTaskWord96), m.u32(t + kTaskDirection));
    // The 32 half-words run from +216 to +278, so word 14 (216 + 28 = 244) shows the motion frame
    // printed above once more, in hex.
    for (std::uint32_t w = 0; w < 32; ++w) append(s, " %04X", m.u16(t + kTaskWords + 2 * w));
  });
  s += '\n';
  return s;
}

void StateTrace::step(game::Runtime& rt, std::uint64_t frameBefore) {
  if (!opened) {
    opened = true;
    out = openFile(tracePath);
  }
  // The play mode is tested only until it is first seen; later mode changes do not stop the trace.
  // If the counter was 99 before this tick and is 100 now, gameFrame0 becomes 100 and the first
  // line is frame 0.
  if (gameFrame0 < 0) {
    if (rt.mem.s16(A::kMode) != kGameModePlay) return;
    gameFrame0 = static_cast<std::int64_t>(frameBefore) + 1;
  }
  if (!out && camPath.empty()) return;
  std::string s = out ? line(rt) : std::string();
  // Opened only after the game proper began, so a run that never gets there leaves an earlier
  // camera file untouched. The flag keeps a failed open from being tried, and reported, again
  // every tick.
  if (!camOpened) {
    camOpened = true;
    camOut = openFile(camPath);
  }
  if (camOut) {
    const std::string cam = camLines(rt, devSwitchOn("VESK_STATE_CAM_HOMES"), devSwitchOn("VESK_STATE_CAM_ALL"));
    std::fputs(cam.c_str(), camOut);
  }
  if (!out) return;
  const TracePeek m{rt.mem};
  // The objects go onto the same line, which gets its newline only after the walk. Tasks with bit
  // 0 of their flags clear are left out.
  eachTask(rt.mem, kMaxTasks, [&](std::uint32_t t) {
    if ((m.u32(t + kTaskFlags) & 1u) == 0) return;
    append(s, " | O %X %d %d %.*f %.*f %.*f", m.u32(t), m.s16(t + kTaskState), m.s16(t + kTaskLife), digits,
           m.f(t + kTaskPos), digits, m.f(t + kTaskPos + 4), digits, m.f(t + kTaskPos + 8));
  });
  s += '\n';
  std::fputs(s.c_str(), out);
}

void StateTrace::close() {
  // Goes through the members' addresses so that each can be set to null, which makes a second
  // close harmless.
  for (std::FILE** f : {&out, &camOut})
    if (*f) {
      std::fclose(*f);
      *f = nullptr;
    }
}

}  // namespace vesk
