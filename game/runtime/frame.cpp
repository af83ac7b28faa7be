// One game frame: the arcade program's frame, then the system's additions
// (the second gun in VR, the Boss Mode and survival lead-ins that run many
// arcade frames in one tick, the extra modes' ticks), with the comparison
// replay, the built-in mods' steps, the developer aids and the flow trace.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/runtime/dev_switches.h"
#include "game/runtime/diff_replay.h"
#include "game/runtime/if_built.h"
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {


using dev::env;
using dev::FrameSwitch;
using dev::frameSwitch;

}  // namespace

// The left gun's magazine is in place for this one arcade frame alone: vrLeftAfter hands the first
// seat its own rounds back before modes::afterFirstFrame runs, so any further frames started there
// shoot with the normal magazine.
void Runtime::frame() {
  vrLeftBefore();
  frame_one();
  vrLeftAfter();
  modes::afterFirstFrame(*this);
}

// The frame number advances only when frameBody runs to its end. After a throw the next frame
// works under the same number, while the sound queue is drained either way.
void Runtime::frame_one() {
  try {
    frameBody();
    ++frameNumber;
  } catch (const Unwind&) {
    outsideWalk("Unwind");
  } catch (const Halt&) {
    outsideWalk("Halt");
  }
  sound_queue_drain();
}

void Runtime::outsideWalk(const char* kind) {
  // Tasks end by throwing, and only the group walk catches that; thrown
  // anywhere else, the frame ends there and the game goes on with the next.
  const U routine = runningRoutine();
  char line[160];
  std::snprintf(line, sizeof line, "frame %llu: %s outside a task walk (%s)",
                static_cast<unsigned long long>(frameNumber), kind, routineName(routine).c_str());
  boundaryHit(std::string(kind) + " outside a task walk", routine, "halt");
  if (logLine) logLine(line);
}

void Runtime::frameBody() {
  VESK_IF_BUILT(sprites_frame());
  VESK_IF_BUILT(vblank_run());
  VESK_IF_BUILT(palette_anim_copy());
  // The clock is derived from the frame number and not accumulated, so rounding does not build up:
  // frame 0 gives 16, frame 2 gives 50 and frame 59 gives 1000.
  msClock = static_cast<I>((frameNumber * 1000 + 1000) / 60);
  drawModels.clear();
  skinDraws.clear();
  // Recorded writes go in before the counters below advance, so a recorded counter value is the
  // one that gets incremented for this frame.
  if (diffReplay) diffReplay->apply(mem);
  mem.set32(A::kFrameCounter, mem.u32(A::kFrameCounter) + 1);
  mem.set32(A::kFrameCounter2, mem.u32(A::kFrameCounter2) + 1);
  if (mem.u16(A::kMode) == 5) {
    game_mode_frame();
    if (diffReplay) diffReplay->record(mem);
    cameraCopy();
    return;
  }
  // Written ahead of game_mode_frame, so the logic of this same frame already sees set 7 in place
  // of 0.
  if (scoreDisplay && mem.u16(A::kMode) == 4 && mem.u32(A::kCharacterSet) == 0 && !coop4_on())
    mem.set32(A::kCharacterSet, 7);
  game_mode_frame();
  if (mem.u16(A::kMode) == 4) VESK_IF_BUILT(score_line_hide());
  VESK_IF_BUILT(actor_pm_sync());
  VESK_IF_BUILT(car_seats_dress());
  // The list lengths are taken before coop4_scene_bodies, so castSave and actor_swap are told
  // where the lists ended when the game logic was done.
  const std::size_t models = drawModels.size();
  const std::size_t skins = skinDraws.size();
  coop4_scene_bodies();
  hostagesCheck();
  cameraCopy();
  VESK_IF_BUILT(ragdoll_frame());
  castSave(models, skins);
  VESK_IF_BUILT(ending_head_fallback());
  VESK_IF_BUILT(actor_swap(models, skins));
  VESK_IF_BUILT(part_owner_check());
  bigHeadFrame(*this);
  creatureBloodFrame(*this);
  devAids();
  // Recording comes after the mods' steps and the developer aids, so work memory changed by any of
  // them takes part in the comparison.
  if (diffReplay) diffReplay->record(mem);
  flowTrace();
}

// The lists are copied whole, with the two counts marking where the game logic's own entries end.
// While castFlag is 0 only savedFlag follows it, and the last saved lists stay as they were.
void Runtime::castSave(std::size_t models, std::size_t skins) {
  savedFlag = castFlag;
  if (castFlag == 0) return;
  savedModels = drawModels;
  savedSkins = skinDraws;
  savedModelCount = models;
  savedSkinCount = skins;
}

// Only a rise is logged. A fall is taken over silently, so after 3 drops to 0 the next rescue is
// reported as 1.
void Runtime::hostagesCheck() {
  const std::int16_t count = mem.s16(A::kHostagesRescued);
  if (count == hostagesSeen) return;
  if (count > hostagesSeen && logLine)
    logLine("hostage rescued: " + std::to_string(count) + " this chapter (frame " + std::to_string(frameNumber) + ")");
  hostagesSeen = count;
}

void Runtime::camera_task_stand_in(U) {
  const U record = A::kCameraSlots + A::kCameraSlotBytes * mem.u32(A::kCameraSlot);
  // The view matrix, 12 words above the camera's own, goes to slot 1.
  for (auto [matrix, slot] : {std::pair{record + 48, U{1}}, std::pair{record, U{0}}}) {
    // The matrix travels as raw words, so its float bits reach copro unchanged. The twelve words
    // have to go ahead of the call that names their slot, and the camera's own matrix is sent
    // last.
    std::array<U, 12> words{};
    for (U i = 0; i < 12; ++i) words[i] = mem.u32(matrix + 4 * i);
    port::Gxu::Out out;
    copro(7, words.data(), 12, out);
    copro(117, &slot, 1, out);
  }
  cameraCopy();
}

void Runtime::cameraCopy() {
  const U record = A::kCameraSlots + A::kCameraSlotBytes * mem.u32(A::kCameraSlot);
  for (U i = 0; i < 12; ++i) camera[i] = mem.f32(record + 4 * i);
}

// The second gun in VR: for the one frame after its trigger was pulled, the
// first seat shoots and reloads with the left gun's magazine.
void Runtime::vrLeftBefore() {
  vrLeftSwapped = false;
  // With the second gun off a waiting trigger pull is dropped, so it cannot fire when the feature
  // is turned on again.
  if (!vrDual) {
    vrLeftPending = false;
    return;
  }
  if (mem.u32(A::kSeats) == 5 && mem.u16(A::kMode) == 4) {
    if (!vrLeftPending) return;
    // Clearing the mark here makes one pull last for one frame. The round count below is read
    // after the swap and is therefore the left gun's, which vrLeftAfter compares with.
    vrLeftPending = false;
    vrLeftSwap();
    vrLeftSwapped = true;
    vrLeftRoundsAtSwap = mem.u8(A::kSeats + 61);
    return;
  }
  // Out of play the left gun is refilled to the first seat's magazine: the
  // weapon's while the weapons feature sets one.
  vrLeftRounds = static_cast<std::uint8_t>(pm_full_rounds(0));
  vrLeftExtra = 0;
  vrLeftPending = false;
}

void Runtime::vrLeftAfter() {
  if (!vrLeftSwapped) return;
  vrLeftSwapped = false;
  // The count must be read before the swap back, while the seat still holds the left magazine.
  // From 6 to 5 counts as a shot and from 2 to 6 as a reload, one per frame whatever the
  // difference.
  const std::uint8_t rounds = mem.u8(A::kSeats + 61);
  if (rounds < vrLeftRoundsAtSwap) ++vrLeftShots;
  if (rounds > vrLeftRoundsAtSwap) ++vrLeftReloads;
  vrLeftSwap();
}

// The exchange is its own inverse: a second call restores both sides. Between the two calls the
// vrLeft fields hold the first seat's own bytes.
void Runtime::vrLeftSwap() {
  const std::uint8_t rounds = mem.u8(A::kSeats + 61);
  const std::uint8_t extra = mem.u8(A::kSeats + 62);
  mem.set8(A::kSeats + 61, vrLeftRounds);
  mem.set8(A::kSeats + 62, vrLeftExtra);
  vrLeftRounds = rounds;
  vrLeftExtra = extra;
}

void Runtime::devAids() {
  static const FrameSwitch dump = frameSwitch("VESK_DEV_ROWS_DUMP");
  static const char* rows = env("VESK_DEV_ROWS");
  static const char* spawns = env("VESK_DEV_SPAWN");
  static const char* bleed = env("VESK_DEV_BLEED");

  if (dump.on && dump.frame == frameNumber && logLine) {
    std::string line = "dev rows:";
    // A key is twice the row plus one, so key 9 prints as row 4. The trailing b marks a blood row,
    // as in the entries that VESK_DEV_ROWS takes.
    for (const auto& [key, value] : rowEntries) {
      line.append(" ").append(std::to_string((key - 1) / 2)).append(":").append(std::to_string(value));
      if (bloodRows.count(key)) line.append("b");
    }
    logLine(line);
  }

  // The form is frame:row:value, with more row:value pairs after commas. At frame 120 the text
  // 120:4:9b,5:2 sets row 4 to 9, marks it as a blood row, then sets row 5 to 2. The first pair
  // that does not parse ends the list.
  if (rows) {
    char* at = nullptr;
    const unsigned long long f = std::strtoull(rows, &at, 10);
    if (at != rows && *at == ':' && f == frameNumber) {
      for (const char* p = at + 1; p;) {
        int row = 0, value = 0, used = 0;
        if (std::sscanf(p, "%d:%d%n", &row, &value, &used) != 2) break;
        color_row_set(row, value);
        if (p[used] == 'b') ggset_blood_row(row);
        p = std::strchr(p, ',');
        if (p) ++p;
      }
    }
  }

  if (spawns) {
    for (const char* p = spawns; p && *p;) {
      unsigned long long f = 0;
      int type = 0, a = 0, b = 100;
      float x = 0, y = 0, z = 0;
      // Entries are separated by semicolons and need the first five fields; the last two default
      // to 0 and 100. An entry that does not parse, or is for another frame, is passed over and
      // the search goes on.
      if (std::sscanf(p, "%llu:%d:%f:%f:%f:%d:%d", &f, &type, &x, &y, &z, &a, &b) >= 5 && f == frameNumber) {
        callIfBuilt(*this, [&](auto& self) -> decltype(self.survival_spawn(0, 0, nullptr, nullptr, 0, 0, 0, 0, 0),
                                                       void()) {
          const F position[3] = {x, y, z};
          const I words[3] = {0, a, 0};
          self.survival_spawn(0, 0, position, words, type, 0, b, 250, 0);
        });
        if (logLine) logLine("dev spawn: type " + std::to_string(type) + " at frame " + std::to_string(frameNumber));
      }
      p = std::strchr(p, ';');
      if (p) ++p;
    }
  }

  if (bleed) {
    // Parsed once. A lone 3 means kind 3 with the default period of 20.
    static const auto [kind, period] = [] {
      int k = -1, n = 20;
      std::sscanf(bleed, "%d:%d", &k, &n);
      return std::pair{k, n};
    }();
    // The period is tested first because a zero would divide by zero here and again in
    // bleedBodies.
    if (period > 0 && frameNumber % static_cast<unsigned>(period) == 0) bleedBodies(kind, period);
  }
}

void Runtime::bleedBodies(int kind, int period) {
  // A different third of the matching bodies bleeds each period.
  std::vector<U> chosen;
  std::uint64_t n = 0;
  for (const DrawModel& d : drawModels) {
    if (d.body == 0 || d.part == 0 || d.shadow) continue;
    // A body is usually drawn as several models, so one already chosen is passed over and bleeds
    // once, from the part of the model that got it chosen.
    if (std::find(chosen.begin(), chosen.end(), d.body) != chosen.end()) continue;
    if (!mem.host(d.body + 204) || mem.s16(d.body + 204) != kind) continue;
    if (n++ % 3 != (frameNumber / static_cast<unsigned>(period)) % 3) continue;
    chosen.push_back(d.body);
    const U part = d.part;
    if (!VESK_IF_BUILT(blood_burst_spawn(part))) missing("blood_burst_spawn", 0);
  }
}

void Runtime::flowTrace() {
  static std::FILE* file = [] {
    const char* path = env("VESK_TRACE_FLOW");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  // The file is opened on the first call only; with no path, or when opening fails, the trace
  // stays off for the whole run.
  if (!file) return;
  char text[96];
  std::snprintf(text, sizeof text, "%d %u %d %d %X", mem.s16(A::kMode), mem.u16(A::kSubMode),
                mem.s16(A::kEventIndex), mem.s8(A::kArea), mem.u32(A::kScriptOp));
  // A line is written only when one of the five values differs from the last line, so each line
  // gives the frame at which a new state began. The flush keeps those lines if the program dies
  // later.
  if (text == lastFlow) return;
  lastFlow = text;
  std::fprintf(file, "%llu %s\n", static_cast<unsigned long long>(frameNumber), text);
  std::fflush(file);
}

}  // namespace vesk::game
