// Chapter set-up: the heap is reset, the chapter's task group is made anew
// from the arcade program's start list, and the shared lists and counters
// are cleared; and the start routines and standing tasks of the core (world,
// sky, input, shake, players, attack slots, room lists, letterbox, demo timer).
#include <bit>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStartList = 0xAB210;
// One pointer a chapter, to a table of one word an area: chapter 2, area 1 reads the pointer at
// 0xAB0B8, then the word 4 bytes into the table it names.
constexpr std::uint32_t kAreaTables = 0xAB0B0;
constexpr std::uint32_t kChapterSets = 0xAB240;
constexpr std::uint32_t kSetBanks = 0xA9B60;
constexpr std::uint32_t kStateTable = 0xA8790;
constexpr std::uint32_t kSeatTask = 0xA4;  // in a seat record: the seat's task

// The room lists: source word, last copied word, 256-word table, count byte.
struct RoomList {
  // The first three are memory addresses, but `count` is an offset into the room list task's own
  // record, so the task's address must be added to it.
  std::uint32_t source, last, table, count;
};
constexpr RoomList kRoomLists[] = {{A::kRoomListA, A::kRoomListA + 4, A::kSceneryListA, 96},
                                   {A::kRoomListB, A::kRoomListB + 4, A::kSceneryListB, 97}};
constexpr std::uint32_t kRoomTableWords = 256;

// Standing tasks: routine and record size.
constexpr std::uint32_t kWorldTask = 0x4B300, kInputTask = 0x5D90;
constexpr std::uint32_t kShakeTask = 0x5DC0, kAttackSlotsTask = 0x31C00;
constexpr std::uint32_t kLetterboxTask = 0x44840, kRoomListsTask = 0x53480;
constexpr std::uint32_t kDemoTimerTask = 0x23C70;

constexpr std::uint32_t kAttackPoints = 0x31A20;
constexpr std::uint32_t kCameraX = A::kCameraPosition, kCameraZ = A::kCameraPosition + 8;
constexpr std::uint32_t kCameraHeading = A::kCameraHeading;

}  // namespace

// InitSetPlayerTask picks a seat's routine by the first word of its record, so the 2 written here
// selects the entry at kStateTable + 16 when the player tasks are next made.
template <class L>
void Game<L>::game_chapter_start() {
  for (I s = 0; s < 2; ++s)
    if (seat_state(s) == 5) mem.set32(seat_record(s), 2);  // players in play rejoin
  chapter_load(L::kChapterGroup);
  mem.set16(L::kSubMode, static_cast<std::uint16_t>(mem.u16(L::kSubMode) + 1));
}

template <class L>
void Game<L>::chapter_load(U groupWord) {
  if (mem.u16(L::kGreyUp) != 0) palette_restore_vblank();
  heap_reset();
  const U mode = mem.u16(L::kMode);
  // Modes 3 and 8 leave the screen and the sprite slots as they are, and ask for the area's
  // textures with -1 in place of 0xA1.
  const bool demo = mode == 3 || mode == 8;
  if (!demo) {
    chapter_screen_reset();
    sprite_slots_mark();
  }
  coop4_body_set();
  player_char_models_set();
  const I chapter = mem.s8(L::kChapter), area = mem.s8(L::kArea);
  const U areas = mem.u32(kAreaTables + 4 * static_cast<U>(chapter));
  texture_area_load(mem.u32(areas + 4 * static_cast<U>(area)), demo ? -1 : 0xA1);
  if (mem.u8(L::kRegion) == 0) {
    sprite_bank_load(39, 295);
    if (chapter != 4) {
      // Two look-ups: the chapter gives a set number, and the set number gives its bank from a
      // table of signed halves. Chapter 4 goes without a set of its own in either region.
      const I set = static_cast<I>(mem.u32(kChapterSets + 4 * static_cast<U>(chapter)));
      sprite_bank_load(mem.s16(kSetBanks + 2 * static_cast<U>(set)), set);
    }
  } else if (chapter != 4) {
    sprite_bank_load(46, 485);
  }
  hud_sprites_load();
  mem.set32(groupWord, task_group_create(kStartList));
  camera_reset();
  shot_lists_clear();
  chapter_reset_53e1b0();
  chapter_counters_reset();
  hud_mode_init();
}

template <class L>
void Game<L>::shot_lists_clear() {
  // One pass clears 256 entries of three tables with strides of 8, 36 and 12 bytes. Of a 36-byte
  // hit record only the first 32 bytes are cleared; its last word keeps its value.
  for (U k = 0; k < 256; ++k) {
    mem.set32(L::kSortPairs + 8 * k, 0xFFFFFFFF);
    mem.set32(L::kSortPairs + 8 * k + 4, 0);
    for (U w = 0; w < 8; ++w) mem.set32(L::kHitRecords + 36 * k + 4 * w, 0);
    mem.set32(L::kDepthList + 12 * k, 0xFFFFFFFF);
    mem.set32(L::kDepthList + 12 * k + 4, 0);
    mem.set32(L::kDepthList + 12 * k + 8, 0);
  }
  mem.set32(L::kDepthCount, 0);
  mem.set32(L::kDepthCount + 4, 0);
}

template <class L>
void Game<L>::chapter_reset_53e1b0() {
  for (U k = 0; k < 26; ++k) mem.set32(L::kAttackerList + 4 * k, 0);
  mem.set32(L::kAttackerCount, 0);
  mem.set32(L::kAttackersBefore, 0);
}

template <class L>
void Game<L>::chapter_counters_reset() {
  // These four are halves; a 32-bit write would also clear the half next to each.
  for (U at : {L::kPeoplePresent, L::kLiveEnemies, L::kEnemyCount, L::kHostagesRescued}) mem.set16(at, 0);
  for (U at :
       {L::kFrameCounter2, L::kPlayFrames, L::kChapterTimer, L::kShakeTimer, L::kCameraFollowCase, L::kCameraBehaviour})
    mem.set32(at, 0);
  mem.set32(L::kChapterTimerOn, 1);
  // 64 words cover 256 one-byte flags. The last word holds flags 252 to 255, among them the two
  // the results and grey scenes use, so a new chapter starts with both down.
  for (U k = 0; k < 64; ++k) mem.set32(L::kItemFlags + 4 * k, 0);
  mem.set8(L::kLetterboxTarget, 0);
  for (U k = 14; k-- > 0;) mem.set32(L::kBodySlots + 4 * k, 0);  // the body slots, last first
  mem.set8(L::kSceneHistoryCount, 0);
}

template <class L>
void Game<L>::world_init() {
  task_create(kWorldTask, 32);
  mem.set8(L::kCameraZone, 0);
  const U mode = mem.u16(L::kMode);
  U first = 0xC0C20, second = 0xBEF00;
  if (mode != 2) {
    const U c = static_cast<U>(static_cast<I>(mem.s8(L::kChapter)));
    first = mem.u32(L::kStageZoneTables + 4 * c);
    second = mem.u32(L::kChapterWorldTables + 4 * c);
  }
  mem.set32(L::kZoneTable, first);
  // Each of the 80 placements has a 24-byte entry whose signed half at +16 is its starting fade:
  // placement 2 reads second + 64. Mode 3 ignores the table's value and starts them all at 255.
  for (U i = 0; i < 80; ++i) {
    mem.set32(L::kPlacementListPos + 4 * i, 0);
    const I value = mode == 3 ? 255 : mem.s16(second + 16 + 24 * i);
    mem.set32(L::kPlacementFade + 4 * i, static_cast<U>(value));
  }
  mem.set32(L::kWorldTable, second);
}

template <class L>
void Game<L>::InitSetPlayerTask() {
  for (U s = 0; s < 2; ++s) {
    const U routine = mem.u32(kStateTable + 8 * mem.u32(seat_record(static_cast<I>(s))));
    const U t = task_create(routine, 36);
    mem.set8(t + 32, static_cast<std::uint8_t>(s));
    if (s == 1) mem.set32(L::kDemoPlayback, 0);
    mem.set32(seat_record(static_cast<I>(s)) + kSeatTask, t);
  }
}

template <class L>
void Game<L>::input_task_start() {
  task_create(kInputTask, 32);
}

template <class L>
void Game<L>::shake_task_start() {
  task_create(kShakeTask, 32);
}

template <class L>
void Game<L>::attack_slots_task_start() {
  task_create(kAttackSlotsTask, 88);
  // Only the first byte of each 20-byte place is cleared; attack_slots_task fills in x at +8 and z
  // at +16 for the first two.
  for (U k = 0; k < 16; ++k) mem.set8(L::kAttackPlaces + 20 * k, 0);
}

// The first two attack slots follow the camera: fixed points in front of the
// players, turned with the camera's heading.
template <class L>
void Game<L>::attack_slots_task(U) {
  Gxu::Out out;
  // Command 5 pushes the matrix and command 6 at the end pops it, so the turning in between does
  // not disturb the one in use before.
  copro(5, nullptr, 0, out);
  // Rows are 96 bytes apart by players present, and the flag moves on by two rows: one or two
  // players give offsets 96 and 192 with the flag 0, 288 and 384 with it 1.
  const U row = kAttackPoints + static_cast<U>(192 * mem.s8(L::kBothPlacesAttack) + 96 * mem.s16(L::kPlayersPresent));
  for (U p = 0; p < 2; ++p) {
    // The matrix starts afresh for each point; otherwise the second would be turned by the heading
    // twice.
    copro(16, nullptr, 0, out);
    const U heading[1] = {mem.u32(kCameraHeading)};
    copro(21, heading, 1, out);
    const U point[3] = {mem.u32(row + 12 * p), fbits(0.0f), mem.u32(row + 12 * p + 8)};
    copro(26, point, 3, out);
    mem.setf32(L::kAttackPlaces + 20 * p + 8, out.f(0) + mem.f32(kCameraX));
    mem.setf32(L::kAttackPlaces + 20 * p + 16, out.f(2) + mem.f32(kCameraZ));
  }
  copro(6, nullptr, 0, out);
}

template <class L>
void Game<L>::letterbox_task_start() {
  const U t = task_create(kLetterboxTask, 88);
  mem.set32(t + 80, 0);
}

template <class L>
void Game<L>::depth_lists_task_start() {
  const U t = task_create(kRoomListsTask, 100);
  mem.set32(t + 88, t);
  mem.set8(t + 96, 0);
  mem.set8(t + 97, 0);
  mem.set32(t + 92, 1);
  // Source and last both start at 0, and equal words mean nothing to copy, so the task leaves the
  // tables at -1 until a source is set.
  for (const RoomList& r : kRoomLists) {
    mem.set32(r.source, 0);
    mem.set32(r.last, 0);
    for (U k = 0; k < kRoomTableWords; ++k) mem.set32(r.table + 4 * k, 0xFFFFFFFF);
  }
  mem.set32(L::kRoomTask, t);
}

// A room list pointed at a new list of words ending in -1 gets it copied into
// its table. The tables hold 256 words and the count is a byte: a longer list
// is cut at 255 words (the arcade program's lists are far shorter).
template <class L>
void Game<L>::depth_lists_task(U t) {
  // 255 is the most the count byte can hold, and it leaves at least one -1 at the end of the
  // 256-word table.
  constexpr U kMaxCopied = 255;
  for (const RoomList& r : kRoomLists) {
    const U source = mem.u32(r.source);
    if (source == mem.u32(r.last)) continue;
    // Only the words the previous list filled need wiping, which is why the count is kept in the
    // task. Without this a shorter list would keep the tail of a longer one.
    const U old = mem.u8(t + r.count);
    for (U k = 0; k < old; ++k) mem.set32(r.table + 4 * k, 0xFFFFFFFF);
    U at = source, count = 0;
    for (; count < kMaxCopied; ++count, at += 4) {
      const U w = mem.u32(at);
      if (w == 0xFFFFFFFF) break;
      mem.set32(r.table + 4 * count, w);
    }
    // A list of three words and its -1 leaves `at` 16 bytes past the source. A list cut at 255
    // words stops on its first uncopied word instead.
    if (mem.u32(at) == 0xFFFFFFFF) at += 4;  // past the -1
    mem.set8(t + r.count, static_cast<std::uint8_t>(count));
    // Writing the same position to both words marks the list as done, so it is copied once and not
    // on every pass.
    mem.set32(r.source, at);
    mem.set32(r.last, at);
  }
}

template <class L>
void Game<L>::demo_timer_start() {
  if (mem.u16(L::kMode) == 3) task_create(kDemoTimerTask, 88);
}

// The template bodies are in this .cpp, so a method used from other files needs its line here or
// the link fails.
template void Game<A>::game_chapter_start();
template void Game<A>::chapter_load(U);
template void Game<A>::shot_lists_clear();
template void Game<A>::chapter_reset_53e1b0();
template void Game<A>::chapter_counters_reset();
template void Game<A>::world_init();
template void Game<A>::InitSetPlayerTask();
template void Game<A>::input_task_start();
template void Game<A>::shake_task_start();
template void Game<A>::attack_slots_task_start();
template void Game<A>::attack_slots_task(U);
template void Game<A>::letterbox_task_start();
template void Game<A>::depth_lists_task_start();
template void Game<A>::depth_lists_task(U);
template void Game<A>::demo_timer_start();

}  // namespace vesk::port
