/*
 * Follows a running game and prints a line when something changes or a period comes round.
 * configure() reads the switches first; then a pass runs progress and beforeTick ahead of the
 * tick, afterTick behind it and afterFrame last. The members remember what was last seen, so an
 * unchanged value stays silent. frameLines is const and keeps no such memory: it prints by period
 * or by frame. The signature, the draw hash and the four-player seats are handed back as values.
 */
#include "src/headless/headless_report.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/headless/trace_memory.h"
#include "util/printf_text.h"

namespace vesk {
namespace {

using port::A;

constexpr std::uint64_t kSignatureEvery = 60;
// Counts the closing zero, so 199 characters remain. A change that falls beyond the cut leaves the
// signature equal and does not count as progress.
constexpr std::size_t kSignatureBytes = 200;  // a longer signature is cut
constexpr std::uint32_t kInPlay = 5;
// Byte offsets into a seat's player record, whose first word is the seat's state.
constexpr std::uint32_t kRecordScore = 8, kRecordLives = 12, kRecordSceneRoutine = 176;
constexpr int kEventFlags = 256;
constexpr std::uint64_t kDrawHashStart = 0x14650FB0739D0383ull, kFnvPrime = 0x100000001B3ull;
constexpr std::uint64_t kCountsEvery = 300, kEnemiesEvery = 60;
constexpr std::uint32_t kAttackPlaceBytes = 20;
constexpr std::uint32_t kAttackPlacesTraced = 14;
// A task's fields that the object and hang lines print.
constexpr std::uint32_t kTaskPos = 32, kTaskWord44 = 44, kTaskHeading = 48, kTaskWord52 = 52, kTaskViewZ = 64,
                        kTaskCounter = 80, kTaskModel = 84, kTaskMagic = 12, kTaskFlags = 88, kTaskState = 92,
                        kTaskAction = 100, kTaskLife = 112, kTaskFullLife = 114, kTaskMotion = 208,
                        kTaskMotionFrame = 244, kTaskSubMotion = 246, kTaskPlace = 742, kTaskAttackPlace = 743,
                        kTaskPrey = 912;
// Work memory: a prey is a task there.
constexpr std::uint32_t kWorkFirst = 0x500000, kWorkLast = 0x5FFFFF;


// Appends the formatted text whole, however long the game's values make it.
void append(std::string& s, const char* f, auto... values) { s += util::printfText(f, values...); }

}  // namespace

void HeadlessTraces::configure() {
  scenes = devSwitchOn("VESK_TRACE_SCENES");
  const char* task = devSwitch("VESK_TRACE_HANG");
  hang = task != nullptr;
  // Read as hexadecimal, with or without 0x: "51A0" gives 0x51A0. The separate hang flag tells an
  // unset switch from a task address of 0.
  hangTask = task ? static_cast<std::uint32_t>(std::strtoul(task, nullptr, 16)) : 0;
  drawHash = devSwitchOn("VESK_DRAW_HASH");
  const char* frame = devSwitch("VESK_DRAW_FRAME");
  // Unset leaves -1, which a frame index counted from 0 does not reach. Text that is not a number
  // gives 0 and so picks frame 0.
  drawFrame = frame ? std::atoi(frame) : -1;
  // Empty text converts to 0, the value progress() takes as off. The same holds for the stuck
  // limit below.
  progressEvery = std::strtoull(envText("VESK_PROGRESS_EVERY").c_str(), nullptr, 10);
  stuckFrames = std::strtoull(envText("VESK_STUCK_FRAMES").c_str(), nullptr, 10);
  counts = devSwitchOn("VESK_TRACE_COUNTS");
  sceneStates = devSwitchOn("VESK_TRACE_SCENE_STATE");
  eventFlags = devSwitchOn("VESK_EVENT_FLAGS");
  enemies = devSwitchOn("VESK_TRACE_ENEMIES");
  enemiesEvery = enemiesPeriod(devSwitch("VESK_TRACE_EVERY"));
}

// Two equal signatures mean no progress, so a value that moves by itself, such as the frame
// number, must stay out of this text or STUCK could no longer be reported.
std::string HeadlessTraces::progressSignature(game::Runtime& rt) {
  int score = 0;
  for (int seat = 0; seat < rt.seat_count(); ++seat)
    score += static_cast<std::int32_t>(rt.mem.u32(rt.seat_record(seat) + kRecordScore));
  char buffer[kSignatureBytes];
  std::snprintf(buffer, sizeof buffer, "mode %d evt 0x%X score %d wave %d kills %d horde %s", rt.mem.s16(A::kMode),
                rt.mem.u32(A::kScriptOp), score, rt.survival.round, rt.survival.killed, rt.horde.summary().c_str());
  return buffer;
}

void HeadlessTraces::progressDue(game::Runtime& rt, std::FILE* out) {
  const std::uint64_t f = rt.frameNumber;
  // Both periods are seen only on multiples of 60. With stuckFrames 100 and the last change at
  // frame 60, frame 120 is too early (60) and frame 180 reports 120 frames. With progressEvery
  // 100, the lines come at multiples of 300.
  if (f % kSignatureEvery != 0) return;
  const std::string now = progressSignature(rt);
  if (now != signature) {
    signature = now;
    signatureFrame = f;
    // Progress arms the STUCK line again, so a later stall gets a line of its own.
    stuckSaid = false;
  } else if (stuckFrames != 0 && !stuckSaid && f - signatureFrame >= stuckFrames) {
    // One line a stall: the flag holds back repeats until the signature changes.
    stuckSaid = true;
    std::fprintf(out, "STUCK: no progress for %llu frames at frame %llu (%s)\n",
                 static_cast<unsigned long long>(f - signatureFrame), static_cast<unsigned long long>(f),
                 signature.c_str());
  }
  if (progressEvery != 0 && f % progressEvery == 0)
    std::fprintf(out, "PROGRESS frame %llu %s %s\n", static_cast<unsigned long long>(f), signature.c_str(),
                 "memory=unknown");
}

std::string HeadlessTraces::eventOpName(game::Runtime& rt, std::uint32_t script) {
  const TracePeek m{rt.mem};
  // The word at the script address is the operation's number and the table holds 4-byte routine
  // addresses: operation 7 reads the entry 28 bytes in.
  return rt.routineName(m.u32(A::kEventOperations + 4 * m.u32(script)));
}

std::uint64_t HeadlessTraces::enemiesPeriod(const char* value) {
  const int every = value ? std::atoi(value) : 0;
  // The result is above 0 in both cases, as frameLines takes the frame number modulo it. "15"
  // gives 15; "0", "-3" and "abc" give 60.
  return every > 0 ? static_cast<std::uint64_t>(every) : kEnemiesEvery;
}

void HeadlessTraces::beforeTick(game::Runtime& rt, std::FILE* out) {
  const auto f = static_cast<unsigned long long>(rt.frameNumber);
  const auto lives1 = [&rt] { return rt.mem.u32(rt.seat_record(0) + kRecordLives); };
  if (counts && rt.frameNumber % kCountsEvery == 0) {
    std::string line;
    append(line, "frame %llu event %d alive %d count %d op %s cam sub %u slots", f, rt.mem.s8(A::kArea),
           rt.mem.s16(A::kLiveEnemies), rt.mem.s16(A::kEnemyCount),
           eventOpName(rt, rt.mem.u32(A::kScriptOp)).c_str(), rt.mem.u32(A::kCameraBehaviour));
    for (std::uint32_t k = 0; k < kAttackPlacesTraced; ++k)
      if (rt.mem.u8(A::kAttackPlaces + kAttackPlaceBytes * k) != 0) append(line, " %u", k);
    append(line, " lives %d\n", static_cast<int>(lives1()));
    std::fputs(line.c_str(), out);
  }
  if (sceneStates) {
    // The remembered state starts at -1, which an unsigned byte cannot be, so the first traced
    // pass prints a line.
    if (const int state = rt.mem.u8(A::kLetterboxTarget); state != sceneState) {
      sceneState = state;
      std::fprintf(out, "frame %llu: scene_state %d letterbox %d shots %u lives %d\n", f, state, rt.letterbox,
                   rt.mem.u32(A::kShotsLive), static_cast<int>(lives1()));
    }
    for (int seat = 0; seat < 2; ++seat) {
      const std::uint32_t record = rt.seat_record(seat);
      const std::uint32_t routine = rt.mem.u32(record + kRecordSceneRoutine);
      // The remembered routines start at 0: a seat without a routine stays silent at first, and a
      // later return to 0 is printed as a change.
      if (routine == sceneRoutine[static_cast<std::size_t>(seat)]) continue;
      sceneRoutine[static_cast<std::size_t>(seat)] = routine;
      std::fprintf(out, "frame %llu: P%u scene routine 0x%X state %u in game %d body type %d\n", f,
                   static_cast<unsigned>(seat + 1), routine, rt.mem.u32(record), rt.mem.s16(A::kPlayersInPlay),
                   static_cast<int>(rt.mem.u32(A::kSeatBodyTypes + 4 * static_cast<std::uint32_t>(seat))));
    }
  }
  const int zoneNow = rt.mem.s8(A::kCameraZone);
  const bool flags = eventFlags;
  // flagsZone is not reset by newCall(), unlike zone below, so a nested run call does not repeat
  // this line for an unchanged zone.
  if (flags && zoneNow != flagsZone) {
    flagsZone = zoneNow;
    std::fprintf(out, "frame %llu: draw zone %d\n", f, zoneNow);
  }
  // newCall() puts event back to -1, so the first pass of a run call prints the current event even
  // when it is the one printed before.
  if (const int eventNow = rt.mem.s8(A::kArea); eventNow != event) {
    event = eventNow;
    std::fprintf(out, "frame %llu: event %d\n", f, eventNow);
    if (flags) {
      std::string line;
      append(line, "  texture area %d, event flags:", rt.area);
      for (int k = 0; k < kEventFlags; ++k)
        if (const unsigned b = rt.mem.u8(A::kItemFlags + static_cast<std::uint32_t>(k)); b != 0)
          append(line, " %u=%u", static_cast<unsigned>(k), b);
      line += '\n';
      std::fputs(line.c_str(), out);
    }
  }
  if (zoneNow != zone) {
    zone = zoneNow;
    std::fprintf(out, "frame %llu: draw zone %d\n", f, zoneNow);
  }
}

void HeadlessTraces::afterTick(game::Runtime& rt, std::FILE* out) {
  const auto f = static_cast<unsigned long long>(rt.frameNumber);
  if (rt.coop4_on())
    for (int seat = 0; seat < 4; ++seat) {
      const std::uint32_t record = rt.seat_record(seat);
      const auto state = static_cast<int>(rt.mem.u32(record));
      int& last = seatStates[static_cast<std::size_t>(seat)];
      // Prints on the step into state 5 only. A seat that drops to another state and comes back
      // gets a new line with the lives it then has.
      if (state == static_cast<int>(kInPlay) && last != state)
        std::fprintf(out, "frame %llu: player %d in play with %d lives\n", f, seat + 1,
                     static_cast<int>(rt.mem.u32(record + kRecordLives)));
      last = state;
    }
  // The seat lines above do not depend on VESK_TRACE_SCENES; everything below does.
  if (!scenes) return;
  const std::uint32_t routine1 = rt.mem.u32(rt.seat_record(0) + kRecordSceneRoutine);
  if (rt.sceneCount != sceneStarts) {
    sceneStarts = rt.sceneCount;
    std::fprintf(out, "frame %llu: player cut-scene %02d starts (chapter %d, event %d, routine 0x%X)\n", f,
                 rt.playerScenes[1], rt.mem.s8(A::kChapter) + 1, rt.mem.s8(A::kArea), routine1);
  }
  const int sceneNow = rt.player_scene_now();
  if (sceneNow != playerScene) {
    // Only the end is printed here, as the start comes from the counter above. Going straight from
    // scene 4 to scene 5 prints that 04 ends.
    if (playerScene >= 0) std::fprintf(out, "frame %llu: player cut-scene %02d ends\n", f, playerScene);
    playerScene = sceneNow;
  }
  // Compares zero with non-zero, so a line appears when a routine is set or cleared, while a
  // change from one routine to another stays silent.
  if ((sceneRoutine1 == 0) != (routine1 == 0)) std::fprintf(out, "frame %llu: player 1's scene routine 0x%X\n", f, routine1);
  sceneRoutine1 = routine1;
}

std::uint64_t HeadlessTraces::hashDraws(const game::Runtime& rt, bool withoutFade) {
  std::uint64_t hash = kDrawHashStart;
  // Hashes the bytes of the field as they lie in memory, so a field added here must be plain data:
  // a container would feed in its pointers, which differ from run to run. Naming the fields one by
  // one also keeps padding between them out. The order of fields and of draws is part of the
  // result.
  const auto take = [&hash](const auto& field) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&field);
    for (std::size_t k = 0; k < sizeof field; ++k) hash = (hash ^ bytes[k]) * kFnvPrime;
  };
  for (const game::DrawModel& d : rt.drawModels) {
    take(d.model);
    take(d.matrix);
    take(d.light);
    take(d.sky);
    take(d.shadow);
    take(d.shadowValue);
    take(d.shadowRows);
    if (!withoutFade) take(d.fade);
  }
  for (const game::Runtime::SkinDraw& k : rt.skinDraws) {
    take(k.type);
    take(k.matrixA);
    take(k.matrixB);
    take(k.task);
    take(k.flashSet);
    take(k.spare);
  }
  return hash;
}

void HeadlessTraces::frameLines(game::Runtime& rt, int i, std::FILE* out) const {
  const TracePeek m{rt.mem};
  const auto f = static_cast<unsigned long long>(rt.frameNumber);
  const double camX = m.f(A::kCameraPosition), camY = m.f(A::kCameraPosition + 4), camZ = m.f(A::kCameraPosition + 8);
  if (enemies && rt.frameNumber % enemiesEvery == 0) {
    std::string lines;
    append(lines, "frame %llu camera %.1f %.1f %.1f heading 0x%X\n", f, camX, camY, camZ, m.u32(A::kCameraHeading));
    for (const std::uint32_t o : rt.depthObjects)
      append(lines,
             "  obj 0x%X routine 0x%X pos %.1f %.1f %.1f state %d slot %d attack_slot %d view_z %.1f motion %d frame %d "
             "sub %d action %d heading 0x%X\n",
             o, m.u32(o), m.f(o + kTaskPos), m.f(o + kTaskPos + 4), m.f(o + kTaskPos + 8), m.s16(o + kTaskState),
             m.s8(o + kTaskPlace), m.s8(o + kTaskAttackPlace), m.f(o + kTaskViewZ), m.s16(o + kTaskMotion),
             m.s16(o + kTaskMotionFrame), m.s16(o + kTaskSubMotion), m.s16(o + kTaskAction), m.u32(o + kTaskHeading));
    // VESK_TRACE_OBJ: hexadecimal task addresses separated by commas.
    const std::string listed = envText("VESK_TRACE_OBJ");
    // For "500100,500200" strtoul stops at the comma and the pointer then moves just past it. An
    // empty value never enters the loop and a trailing comma ends it, but an empty entry between
    // two commas reads as address 0.
    for (const char* p = listed.c_str(); *p;) {
      const auto o = static_cast<std::uint32_t>(std::strtoul(p, nullptr, 16));
      append(lines,
             "    obj 0x%X routine 0x%X pos %.1f %.1f %.1f state %d motion %d frame %d flags 0x%X magic 0x%X hp %d / "
             "%d\n",
             o, m.u32(o), m.f(o + kTaskPos), m.f(o + kTaskPos + 4), m.f(o + kTaskPos + 8), m.s16(o + kTaskState),
             m.s16(o + kTaskMotion), m.s16(o + kTaskMotionFrame), m.u32(o + kTaskFlags), m.u32(o + kTaskMagic),
             m.s16(o + kTaskLife), m.s16(o + kTaskFullLife));
      const char* comma = std::strchr(p, ',');
      p = comma ? comma + 1 : p + std::strlen(p);
    }
    for (const std::uint32_t o : rt.depthObjects) {
      const std::uint32_t prey = m.u32(o + kTaskPrey);
      // The word is followed only when it points into work memory, both ends included. A 0 or
      // another value outside the range gives no line.
      if (prey < kWorkFirst || prey > kWorkLast) continue;
      append(lines, "    prey of 0x%X: 0x%X routine 0x%X pos %.1f %.1f %.1f flags 0x%X magic 0x%X\n", o, prey,
             m.u32(prey), m.f(prey + kTaskPos), m.f(prey + kTaskPos + 4), m.f(prey + kTaskPos + 8),
             m.u32(prey + kTaskFlags), m.u32(prey + kTaskMagic));
    }
    std::fputs(lines.c_str(), out);
  }
  if (hang) {
    const std::uint32_t t = hangTask;
    std::fprintf(out, "hang %llu %X %d %.4f %.4f %.4f %X %X %X %d %X %d %d %X %.3f %.3f %.3f\n", f, m.u32(t),
                 m.s16(t + kTaskState), m.f(t + kTaskPos), m.f(t + kTaskPos + 4), m.f(t + kTaskPos + 8),
                 m.u32(t + kTaskWord44), m.u32(t + kTaskHeading), m.u32(t + kTaskWord52), m.s32(t + kTaskCounter),
                 m.u32(t + kTaskModel), m.s16(t + kTaskMotion), m.s16(t + kTaskMotionFrame), m.u32(t + kTaskFlags),
                 camX, camY, camZ);
  }
  if (!drawHash) return;
  // A value that begins with 2 leaves the fade byte out of the hash, so two runs that differ only
  // in fade print equal lines.
  const std::string mode = envText("VESK_DRAW_HASH");
  std::fprintf(out, "drawhash %d %zu %016llx\n", i, rt.drawModels.size(),
               static_cast<unsigned long long>(hashDraws(rt, !mode.empty() && mode[0] == '2')));
  // Compared with the run's frame index, not the game's frame number. This point is reached only
  // with VESK_DRAW_HASH on, so VESK_DRAW_FRAME alone prints nothing.
  if (i != drawFrame) return;
  for (const game::DrawModel& d : rt.drawModels) {
    // Hides the memory reader of the same name: within this loop m(k) is a matrix entry.
    const auto m = [&d](std::size_t k) { return static_cast<double>(d.matrix[k]); };
    std::fprintf(out,
                 "  model 0x%X m %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.3f %.3f %.3f bg %d sh %d %.3f fade %d\n",
                 d.model, m(0), m(1), m(2), m(3), m(4), m(5), m(6), m(7), m(8), m(9), m(10), m(11), d.sky, d.shadow,
                 static_cast<double>(d.shadowValue), d.fade);
  }
}

std::string HeadlessTraces::fourPlayerSeats(game::Runtime& rt) {
  if (!rt.coop4_on()) return {};
  std::string line = "4P seats:";
  for (int seat = 0; seat < 4; ++seat) {
    const std::uint32_t r = rt.seat_record(seat);
    append(line, " P%d shots %u score %d lives %d state %d;", seat + 1,
           static_cast<unsigned>(rt.shotsOnScreen[static_cast<std::size_t>(seat)]),
           static_cast<int>(rt.mem.u32(r + kRecordScore)), static_cast<int>(rt.mem.u32(r + kRecordLives)),
           static_cast<int>(rt.mem.u32(r)));
  }
  return line + "\n";
}

}  // namespace vesk
