/*
 * Turns the game's state and the audio's tallies into text for the end of a headless run. The
 * functions build and return one string and print nothing themselves. The draw list and the task
 * dump take their data from the Runtime, with fields in game memory read through TracePeek, while
 * the two sound texts come from the Audio's own containers. Nothing is kept between calls, so they
 * can be made in whatever order the report wants.
 */
#include "src/headless/headless_dumps.h"

#include <cstdio>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/headless/trace_memory.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using port::A;
using util::printfText;

constexpr int kTasksDumped = 400;
constexpr std::uint32_t kEventFlags = 256;
// Place k starts kAttackPlaceBytes * k after the first, so place 3 lies 60 bytes in and its holder
// word 64 bytes in.
constexpr std::uint32_t kAttackPlaces = 14, kAttackPlaceBytes = 20, kAttackHolder = 4;
// A seat's player record: its body task; a task's fields.
constexpr std::uint32_t kRecordBody = 188;
// The position is three floats in a row, read at kTaskPos, +4 and +8.
constexpr std::uint32_t kTaskPos = 32, kTaskFlags = 88, kTaskState = 92, kTaskType = 204, kTaskMotion = 208,
                        kTaskFlagByte = 964;

}  // namespace

std::string drawListDump(game::Runtime& rt) {
  const TracePeek m{rt.mem};
  std::string s;
  for (const game::Runtime::SkinDraw& k : rt.skinDraws) s += printfText("  skin of type %d\n", k.type);
  for (int seat = 0; seat < 2; ++seat) {
    const std::uint32_t body = m.u32(rt.seat_record(seat) + kRecordBody);
    // A body address of 0 means there is no task to describe, so the seat gets no line.
    if (body == 0) continue;
    s += printfText("  player %u body 0x%X type %d motion %d flags 0x%02X\n", static_cast<unsigned>(seat + 1), body,
                    m.s16(body + kTaskType), m.s16(body + kTaskMotion), m.u8(body + kTaskFlagByte));
  }
  for (const game::DrawModel& d : rt.drawModels) {
    const auto v = [&d](std::size_t k) { return static_cast<double>(d.matrix[k]); };
    const auto l = [&d](std::size_t k) { return static_cast<double>(d.light[k]); };
    s += printfText(
        "  model 0x%X  x %.2f %.2f %.2f  y %.2f %.2f %.2f  z %.2f %.2f %.2f  t %.1f %.1f %.1f  light %.3f %.3f %.3f\n",
        d.model, v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11), l(0), l(1), l(2));
  }
  return s;
}

std::string taskDump(game::Runtime& rt) {
  const TracePeek m{rt.mem};
  std::string s = printfText(
      "enemies_alive %d enemy_count %d enemy_left_route %u evt_players_active %u camera job %s drive %d stopped %u "
      "frame %.2f\ntasks:\n",
      m.s16(A::kLiveEnemies), m.s16(A::kEnemyCount), m.u8(A::kEnemyLeft), m.u32(A::kSeatInPlay),
      rt.routineName(m.u32(A::kCameraJob)).c_str(), m.s32(A::kCameraDriveMode), m.u32(A::kCameraMode),
      m.f(A::kCameraFrame));
  s += "event flags set:";
  // One byte a flag: the index is printed when the byte is not zero, the value itself is not.
  for (std::uint32_t k = 0; k < kEventFlags; ++k)
    if (m.u8(A::kItemFlags + k) != 0) s += printfText(" %u", k);
  s += printfText("\ncamera sub-state %u hold_hostage %u cgmfnsh %d; attack slots:", m.u32(A::kCameraBehaviour),
                  m.u32(A::kCameraHold), m.u8(A::kCameraFinish));
  for (std::uint32_t k = 0; k < kAttackPlaces; ++k) {
    const std::uint32_t place = A::kAttackPlaces + kAttackPlaceBytes * k;
    if (m.u8(place) != 0) s += printfText(" %u:0x%X", k, m.u32(place + kAttackHolder));
  }
  s += '\n';
  // The first word of a task is its routine's address, which routineName turns into text.
  eachTask(rt.mem, kTasksDumped, [&](std::uint32_t t) {
    s += printfText("  task 0x%X %s state %d type %d flags 0x%X pos %.1f %.1f %.1f\n", t,
                    rt.routineName(m.u32(t)).c_str(), m.s16(t + kTaskState), m.s16(t + kTaskType),
                    m.u32(t + kTaskFlags), m.f(t + kTaskPos), m.f(t + kTaskPos + 4), m.f(t + kTaskPos + 8));
  });
  return s;
}

std::string soundCounts(const game::Audio* audio) {
  std::string s = "sound cues (PC cue: calls):";
  if (audio)
    for (const auto& [row, calls] : audio->rowCounts) s += printfText(" %d:%llu", row, static_cast<unsigned long long>(calls));
  s += "\narcade sound codes without a PC cue:";
  if (audio)
    for (const std::uint32_t code : audio->codesWithoutCue) s += printfText(" 0x%06X", code);
  s += "\nPC sound cues with nothing to mix (missing data):";
  if (audio)
    for (const int row : audio->failedRows) s += printfText(" %d", row);
  return s + "\n";
}

std::string soundTable(const game::Audio& audio) {
  std::string s = "arcade sound codes (code calls -> PC cue):\n";
  for (const auto& [code, calls] : audio.codeCounts) {
    const int row = audio.pcCueOf(code);
    // A negative row means no PC cue, and describe is then not asked. The text is kept in a named
    // string so that the pointer from c_str() stays valid through the call below.
    const std::string cue = row < 0 ? "none" : std::to_string(row) + " " + audio.describe(row);
    s += printfText("  0x%06X %6llu -> %s\n", code, static_cast<unsigned long long>(calls), cue.c_str());
  }
  return s;
}

}  // namespace vesk
