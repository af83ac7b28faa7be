/*
 * Prints lines about a headless run by comparing the game's current values with the last ones it
 * kept, so that most output appears only on a change. progress watches a text signature of the
 * game for long stretches without change, beforeTick reports scene, zone and event changes, and
 * afterTick reports seats entering play. The kept values live in HeadlessTraces from one call to
 * the next; newCall clears only event and zone, so a nested run call prints those two afresh.
 * fourPlayerSeats and progressSignature keep no state.
 */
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

// At most 255 characters are added by one call; the rest of a longer piece is dropped. The string
// itself may grow beyond that over several calls.
void append(std::string& s, const char* f, auto... values) {
  char buffer[256];
  const int n = std::snprintf(buffer, sizeof buffer, f, values...);
  if (n > 0) s.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

}  // namespace

void HeadlessTraces::configure() {
  // A text without a leading number parses as 0, which turns the feature off.
  progressEvery = std::strtoull(envText("VESK_PROGRESS_EVERY").c_str(), nullptr, 10);
  stuckFrames = std::strtoull(envText("VESK_STUCK_FRAMES").c_str(), nullptr, 10);
}

std::string HeadlessTraces::progressSignature(game::Runtime& rt) {
  int score = 0;
  for (int seat = 0; seat < rt.seat_count(); ++seat)
    score += static_cast<std::int32_t>(rt.mem.u32(rt.seat_record(seat) + kRecordScore));
  char buffer[kSignatureBytes];
  // The horde's summary stands last, so it is the part that is cut when the text exceeds 199
  // characters. A change beyond the cut does not count as progress.
  std::snprintf(buffer, sizeof buffer, "mode %d evt 0x%X score %d wave %d kills %d horde %s", rt.mem.s16(A::kMode),
                rt.mem.u32(A::kScriptOp), score, rt.survival.round, rt.survival.killed, rt.horde.summary().c_str());
  return buffer;
}

void HeadlessTraces::progress(game::Runtime& rt, std::FILE* out) {
  const std::uint64_t f = rt.frameNumber;
  // Frames that are not multiples of 60 end here, which also limits the PROGRESS lines: with
  // progressEvery at 100 they come every 300 frames, the first common multiple.
  if ((stuckFrames == 0 && progressEvery == 0) || f % kSignatureEvery != 0) return;
  const std::string now = progressSignature(rt);
  // Any difference restarts the count and allows a new STUCK line. The kept signature starts
  // empty, so the first check always lands here.
  if (now != signature) {
    signature = now;
    signatureFrame = f;
    stuckSaid = false;
  } else if (stuckFrames != 0 && !stuckSaid && f - signatureFrame >= stuckFrames) {
    // One line for each standstill. With stuckFrames at 500 and the last change seen at frame
    // 1200, the check at 1680 finds 480 frames and stays silent; the one at 1740 finds 540 and
    // prints.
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
    // The byte read is 0 to 255 and sceneState starts at -1, so the first traced pass always
    // prints.
    if (const int state = rt.mem.u8(A::kLetterboxTarget); state != sceneState) {
      sceneState = state;
      std::fprintf(out, "frame %llu: scene_state %d letterbox %d shots %u lives %d\n", f, state, rt.letterbox,
                   rt.mem.u32(A::kShotsLive), static_cast<int>(lives1));
    }
    for (int seat = 0; seat < 2; ++seat) {
      const std::uint32_t record = rt.seat_record(seat);
      const std::uint32_t routine = rt.mem.u32(record + kRecordSceneRoutine);
      // The kept routines start at 0, so a seat prints nothing until its routine first becomes
      // nonzero.
      if (routine == sceneRoutine[static_cast<std::size_t>(seat)]) continue;
      sceneRoutine[static_cast<std::size_t>(seat)] = routine;
      std::fprintf(out, "frame %llu: P%u scene routine 0x%X state %u in game %d body type %d\n", f,
                   static_cast<unsigned>(seat + 1), routine, rt.mem.u32(record), rt.mem.s16(A::kPlayersInPlay),
                   static_cast<int>(rt.mem.u32(A::kSeatBodyTypes + 4 * static_cast<std::uint32_t>(seat))));
    }
  }
  const int zoneNow = rt.mem.s8(A::kCameraZone);
  const bool flags = devSwitchOn("VESK_EVENT_FLAGS");
  // flagsZone is kept apart from zone and survives newCall. This line comes before the event's, so
  // the flags listed below can be read against the zone already in force.
  if (flags && zoneNow != flagsZone) {
    flagsZone = zoneNow;
    std::fprintf(out, "frame %llu: draw zone %d\n", f, zoneNow);
  }
  // The area byte is signed and -1 also means that nothing was printed yet, so an area of -1
  // prints no line at the start of a run call.
  if (const int eventNow = rt.mem.s8(A::kArea); eventNow != event) {
    event = eventNow;
    std::fprintf(out, "frame %llu: event %d\n", f, eventNow);
    if (flags) {
      std::string line;
      append(line, "  texture area %d, event flags:", rt.area);
      // Only nonzero flags are listed, as index=value. The line is gathered piece by piece because
      // all 256 flags could exceed what one append holds.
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
    // A reference, so that the assignment at the end of the loop body updates the kept state.
    int& last = seatStates[static_cast<std::size_t>(seat)];
    if (state == static_cast<int>(kInPlay) && last != state)
      std::fprintf(out, "frame %llu: player %d in play with %d lives\n",
                   static_cast<unsigned long long>(rt.frameNumber), seat + 1,
                   static_cast<int>(rt.mem.u32(record + kRecordLives)));
    // Stored for every state, not just in play, so a seat that leaves and returns is announced
    // again. The values start at -1, so a seat already in play at the first call is announced too.
    last = state;
  }
}

std::string HeadlessTraces::fourPlayerSeats(game::Runtime& rt) {
  if (!rt.coop4_on()) return {};
  std::string line = "4P seats:";
  // All four seats are listed whatever their state, and the state word at the end tells which were
  // in play.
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
