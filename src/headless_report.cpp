#include "src/headless_report.h"

#include <algorithm>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/dev_switches.h"

namespace vesk {
namespace {

using port::A;

constexpr std::uint64_t kSignatureEvery = 60;
constexpr std::size_t kSignatureBytes = 200;  // a longer signature is cut
constexpr std::uint32_t kInPlay = 5;
constexpr std::uint32_t kRecordScore = 8, kRecordLives = 12, kRecordSceneRoutine = 176;
constexpr int kEventFlags = 256;
constexpr std::uint64_t kDrawHashStart = 0x14650FB0739D0383ull, kFnvPrime = 0x100000001B3ull;

void append(std::string& s, const char* f, auto... values) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, f, values...);
  if (n > 0) s.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

void HeadlessTraces::configure() {
  drawHash = devSwitchOn("VESK_DRAW_HASH");
  const char* frame = devSwitch("VESK_DRAW_FRAME");
  drawFrame = frame ? std::atoi(frame) : -1;
  progressEvery = std::strtoull(envText("VESK_PROGRESS_EVERY").c_str(), nullptr, 10);
  stuckFrames = std::strtoull(envText("VESK_STUCK_FRAMES").c_str(), nullptr, 10);
}

std::string HeadlessTraces::progressSignature(game::Runtime& rt) {
  int score = 0;
  for (int seat = 0; seat < rt.seat_count(); ++seat)
    score += static_cast<std::int32_t>(rt.mem.u32(rt.seat_record(seat) + kRecordScore));
  char buffer[kSignatureBytes];
  std::snprintf(buffer, sizeof buffer, "mode %d evt 0x%X score %d wave %d kills %d horde %s", rt.mem.s16(A::kMode),
                rt.mem.u32(A::kScriptOp), score, rt.survival.round, rt.survival.killed, rt.horde.summary().c_str());
  return buffer;
}

void HeadlessTraces::progress(game::Runtime& rt, std::FILE* out) {
  const std::uint64_t f = rt.frameNumber;
  if ((stuckFrames == 0 && progressEvery == 0) || f % kSignatureEvery != 0) return;
  const std::string now = progressSignature(rt);
  if (now != signature) {
    signature = now;
    signatureFrame = f;
    stuckSaid = false;
  } else if (stuckFrames != 0 && !stuckSaid && f - signatureFrame >= stuckFrames) {
    stuckSaid = true;
    std::fprintf(out, "STUCK: no progress for %llu frames at frame %llu (%s)\n",
                 static_cast<unsigned long long>(f - signatureFrame), static_cast<unsigned long long>(f),
                 signature.c_str());
  }
  if (progressEvery != 0 && f % progressEvery == 0)
    std::fprintf(out, "PROGRESS frame %llu %s %s\n", static_cast<unsigned long long>(f), signature.c_str(),
                 "memory=unknown");
}

void HeadlessTraces::beforeTick(game::Runtime& rt, std::FILE* out) {
  const auto f = static_cast<unsigned long long>(rt.frameNumber);
  const std::uint32_t lives1 = rt.mem.u32(rt.seat_record(0) + kRecordLives);
  if (devSwitchOn("VESK_TRACE_SCENE_STATE")) {
    if (const int state = rt.mem.u8(A::kLetterboxTarget); state != sceneState) {
      sceneState = state;
      std::fprintf(out, "frame %llu: scene_state %d letterbox %d shots %u lives %d\n", f, state, rt.letterbox,
                   rt.mem.u32(A::kShotsLive), static_cast<int>(lives1));
    }
    for (int seat = 0; seat < 2; ++seat) {
      const std::uint32_t record = rt.seat_record(seat);
      const std::uint32_t routine = rt.mem.u32(record + kRecordSceneRoutine);
      if (routine == sceneRoutine[static_cast<std::size_t>(seat)]) continue;
      sceneRoutine[static_cast<std::size_t>(seat)] = routine;
      std::fprintf(out, "frame %llu: P%u scene routine 0x%X state %u in game %d body type %d\n", f,
                   static_cast<unsigned>(seat + 1), routine, rt.mem.u32(record), rt.mem.s16(A::kPlayersInPlay),
                   static_cast<int>(rt.mem.u32(A::kSeatBodyTypes + 4 * static_cast<std::uint32_t>(seat))));
    }
  }
  const int zoneNow = rt.mem.s8(A::kCameraZone);
  const bool flags = devSwitchOn("VESK_EVENT_FLAGS");
  if (flags && zoneNow != flagsZone) {
    flagsZone = zoneNow;
    std::fprintf(out, "frame %llu: draw zone %d\n", f, zoneNow);
  }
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
  if (!rt.coop4_on()) return;
  for (int seat = 0; seat < 4; ++seat) {
    const std::uint32_t record = rt.seat_record(seat);
    const auto state = static_cast<int>(rt.mem.u32(record));
    int& last = seatStates[static_cast<std::size_t>(seat)];
    if (state == static_cast<int>(kInPlay) && last != state)
      std::fprintf(out, "frame %llu: player %d in play with %d lives\n",
                   static_cast<unsigned long long>(rt.frameNumber), seat + 1,
                   static_cast<int>(rt.mem.u32(record + kRecordLives)));
    last = state;
  }
}

std::uint64_t HeadlessTraces::hashDraws(const game::Runtime& rt, bool withoutFade) {
  std::uint64_t hash = kDrawHashStart;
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

void HeadlessTraces::draws(game::Runtime& rt, int i, std::FILE* out) const {
  if (!drawHash) return;
  const std::string mode = envText("VESK_DRAW_HASH");
  std::fprintf(out, "drawhash %d %zu %016llx\n", i, rt.drawModels.size(),
               static_cast<unsigned long long>(hashDraws(rt, !mode.empty() && mode[0] == '2')));
  if (i != drawFrame) return;
  for (const game::DrawModel& d : rt.drawModels) {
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
