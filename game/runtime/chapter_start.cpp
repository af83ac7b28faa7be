// The start of a game at a chapter and event: the work memory is put into the
// state the arcade's own start sequence leaves, with the player's settings,
// and the chapter is loaded; the chapter's set-up routines around the game
// logic's; and the retry point that Chapter Retry restores.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runtime/dev_switches.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

constexpr std::uint32_t kDifficultyTable = 0xAB278;  // signed byte by difficulty setting
constexpr std::uint32_t kPlayerStateRoutines = 0xA8790;  // 8 bytes by player state
constexpr std::uint32_t kInPlayRoutine = 0x50B0;
constexpr std::uint32_t kCoop4SeatRoutine = 0x7FC04000;
constexpr std::uint32_t kSeatTask = 164;   // in a seat record
constexpr std::uint32_t kSeatRounds = 61;  // byte

// The lists of earlier chapters' entries, 16 bytes each, 0xFF where unused:
// a list is filled once the chapter is past the one it belongs to.
struct EntryList {
  std::uint32_t at;
  int chapterBefore;
  int count;
  std::uint8_t entries[10];
};
// Kept in rising order of chapterBefore, because the filling loop stops at the first list the
// chapter is not past: at chapter 2 the first two are filled and the third stays 0xFF.
constexpr EntryList kEntryLists[] = {
    {A::kSceneHistory, 0, 7, {0, 1, 3, 4, 5, 6, 19}},
    {0x520730, 1, 10, {0, 1, 2, 3, 4, 5, 7, 8, 9, 15}},
    {0x520740, 2, 5, {0, 1, 3, 6, 7}},
};
constexpr std::uint32_t kEntryListsEnd = 0x520760;

constexpr int kInPlay = 5, kNotPlaying = 9;

// A seat's player task: its record's +164 and the task's byte +32 (the seat).
void seatTask(Runtime& rt, int seat, std::uint32_t routine) {
  const std::uint32_t t = rt.task_create(routine, 36);
  rt.mem.set32(rt.seat_record(seat) + kSeatTask, t);
  rt.mem.set8(t + 32, static_cast<std::uint8_t>(seat));
}

}  // namespace

// Chapters count from 0. The order matters: chapter, event and settings go in first, then the
// seats, which use the lives read back from work memory; chapter_load() runs on the finished
// state, and the retry point is taken last.
void Runtime::chapter_start(I chapter, I event, I players, I mode) {
  mem.set8(A::kChapter, static_cast<std::uint8_t>(chapter));
  mem.set8(A::kArea, static_cast<std::uint8_t>(event));
  apply_settings();
  const std::uint8_t startLives = mem.u8(A::kStartLives);
  if (mode == 4) {
    sound_queue_reset();
    sound_send3(0xA00002);
    sound_send3(0xBE5000);
  }
  // The table byte is widened with its sign: 0xFF becomes 0xFFFF, still -1.
  mem.set16(A::kDifficultyValue,
            static_cast<std::uint16_t>(mem.s8(kDifficultyTable + static_cast<U>(mem.s16(A::kDifficultySetting)))));
  mem.set32(A::kPlayClockOn, 1);
  mem.set32(A::kPlayClock, 1);
  mem.set32(A::kDifficultyAdjust, 0);

  for (U at = A::kSceneHistory; at < kEntryListsEnd; ++at) mem.set8(at, 0xFF);
  for (const auto& list : kEntryLists) {
    if (chapter <= list.chapterBefore) break;
    for (int k = 0; k < list.count; ++k) mem.set8(list.at + static_cast<U>(k), list.entries[k]);
  }

  // Two 16-bit counters set in one write, one to 0 and the other to 0xFFFF; retry_point_take()
  // reads them singly.
  mem.set32(A::kRescueCounters, 0xFFFF0000);
  mem.set16(A::kMode, static_cast<std::uint16_t>(mode));
  mem.set32(A::kSubMode, mode == 4 ? 2 : 1);
  // Only a counter that stands at 0 gets this value; one already running is left alone.
  if (mode == 4 && mem.u32(A::kFrameCounter) == 0) mem.set32(A::kFrameCounter, 1015);
  mem.set16(A::kHostagesRescued, 0);

  // One player in the second seat: the loop's bound grows to take in seat 1 while seat 0 is marked
  // as not playing, so only seat 1 gets lives and rounds.
  const bool soloSecond = players == 1 && soloSeat2 == 1 && mode == 4 && !pm_on();
  for (I seat = 0; seat < 2; ++seat) {
    const U r = seat_record(seat);
    if (seat >= players + (soloSecond ? 1 : 0) || (seat == 0 && soloSecond)) {
      mem.set32(r, kNotPlaying);
      continue;
    }
    mem.set32(r, kInPlay);
    seatWords[static_cast<std::size_t>(seat)] = 0;
    I seatLives = startLives;
    // With pm_on() the lives come from the table of the seat's character and replace the count
    // from the settings.
    if (pm_on()) {
      pm_join_char(seat);
      seatLives = pm_table(pm_seat_char(seat)).lives;
      pm_lives_most(seatLives);
    }
    mem.set32(r + 12, static_cast<U>(seatLives));
    mem.set32(r + 16, static_cast<U>(seatLives));
    mem.set32(r + 8, 0);
    mem.set8(r + kSeatRounds, static_cast<std::uint8_t>(pm_full_rounds(seat)));
    mem.set8(r + kSeatRounds + 1, 0);
    mem.set32(r + 160, 0);
  }

  clearState = {};
  credits = std::clamp(continues, 0, 9);
  if (pcModels) {
    // Chapter 6 goes from 2.0 down to 1.0 over 180 frames, the others from 0.0 up to 1.0 over 60.
    fadeFrom = chapter == 6 ? 2.0f : 0.0f;
    fadeTo = 1.0f;
    fadeFrames = chapter == 6 ? 180 : 60;
    fadeStart = frameNumber;
  }
  // Cleared before chapter_load(), which takes a 0 here as the sign to run sprites_boot2d() and
  // then sets it to 1.
  booted2d = 0;
  startedMidChapter = event != 0 && mode == 4 ? 1 : 0;
  gameEnded = 0;
  // These two words hold 2 at most; coop4_reset() below still gets the whole count.
  const auto shown = static_cast<std::uint16_t>(std::min(players, 2));
  mem.set16(A::kPlayersInPlay, shown);
  mem.set16(A::kPlayersPresent, shown);
  if (!VESK_IF_BUILT(coop4_reset(players, startLives))) missing("coop4_reset", 0);
  chapter_load(A::kChapterGroup);
  retry_point_take();
}

void Runtime::retry_point_take() {
  retryChapter = mem.u8(A::kChapter);
  retryRescue = {mem.u16(A::kRescueCounters), mem.u16(A::kRescueCounters + 2)};
  for (I seat = 0; seat < 2; ++seat) {
    const U r = seat_record(seat);
    const U state = mem.u32(r);
    const auto s = static_cast<std::size_t>(seat);
    // States 2 and 3 count as in play here, unlike in InitSetPlayerTask(), which looks for 5
    // alone.
    retryInPlay[s] = state == 5 || state == 2 || state == 3 ? 1 : 0;
    retryScore[s] = static_cast<I>(mem.u32(r + 8));
    retryLives[s] = static_cast<I>(mem.u32(r + 12));
  }
}

// The base routine runs first, so the retry point holds the scores and lives as it leaves them.
void Runtime::game_chapter_start() {
  port::Game<A>::game_chapter_start();
  if (coop4_on())
    for (I seat = 2; seat < 4; ++seat) {
      // Seats 2 and 3 get their full rounds here, and only when in play.
      const U r = seat_record(seat);
      if (mem.u32(r) != kInPlay) continue;
      mem.set8(r + kSeatRounds, static_cast<std::uint8_t>(pm_full_rounds(seat)));
      mem.set8(r + kSeatRounds + 1, 0);
    }
  clearState = {};
  gameEnded = 0;
  startedChapter = mem.u8(A::kChapter);
  retry_point_take();
  if (logLine)
    logLine("chapter " + std::to_string(mem.u8(A::kChapter) + 1) + " starts (event " +
            std::to_string(mem.u8(A::kArea)) + ")");
}

void Runtime::chapter_load(U address) {
  if (booted2d == 0) {
    booted2d = 1;
    VESK_IF_BUILT(sprites_boot2d());
  }
  bloodCount = 0;
  static const char* const pair = dev::env("VESK_CHAR_PAIR");
  // The mask keeps the set within 0 to 7, so 9 gives 1.
  if (pair) mem.set32(A::kCharacterSet, static_cast<U>(std::atoi(pair)) & 7);
  RuntimeBounds::chapter_load(address);
  VESK_IF_BUILT(sprites_cover_lift());

  // Taken after the load, and written anew at each one, so the file holds the state after the
  // latest chapter load.
  static const char* const dump = dev::env("VESK_DUMP_RAM");
  if (!dump) return;
  std::FILE* f = std::fopen(dump, "wb");
  if (!f) return;
  for (U page = A::kWorkRam; page < A::kWorkRam + A::kWorkRamBytes; page += 4096) {
    std::uint8_t bytes[4096];
    for (U k = 0; k < 4096; ++k) bytes[k] = mem.u8(page + k);
    std::fwrite(bytes, 1, sizeof bytes, f);
  }
  std::fclose(f);
}

void Runtime::InitSetPlayerTask() {
  if (!coop4_on() && mem.u32(seat_record(0)) != kInPlay && mem.u32(seat_record(1)) != kInPlay)
    return port::Game<A>::InitSetPlayerTask();
  for (I seat = 0; seat < 2; ++seat) {
    const U state = mem.u32(seat_record(seat));
    // A seat not in play takes the routine from its state's 8-byte entry: state 9 reads at 0xA8790
    // + 72 = 0xA87D8.
    seatTask(*this, seat, state == kInPlay ? kInPlayRoutine : mem.u32(kPlayerStateRoutines + 8 * state));
  }
  if (coop4_on())
    for (I seat = 2; seat < 4; ++seat) seatTask(*this, seat, kCoop4SeatRoutine);
  mem.set32(A::kDemoPlayback, 0);
}

// Brings seats 2 and 3 into a game whose player tasks may already exist, so it makes their two
// tasks itself instead of waiting for InitSetPlayerTask().
void Runtime::coop4_enable() {
  coop4 = 1;
  const std::uint8_t startLives = mem.u8(A::kStartLives);
  if (!VESK_IF_BUILT(coop4_reset(2, startLives))) missing("coop4_reset", 0);
  for (I seat = 2; seat < 4; ++seat) seatTask(*this, seat, kCoop4SeatRoutine);
}

}  // namespace vesk::game
