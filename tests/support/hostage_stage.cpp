/*
 * Runs hostage routines on a test board a frame at a time, with a host that logs their requests
 * instead of playing them out. The stage's constructor fills the board's memory and registers the
 * dispatch table with the host; a test then makes people and captors and steps them with frame().
 * Both sides share that memory: routines read the motion, hit and link words that the host and
 * stage write at fixed offsets. Motion calls reset a motion's state, and the draw calls later
 * derive its visible frame and end mark from the step counter, so a motion that is not drawn does
 * not end here.
 */
#include "tests/support/hostage_stage.h"

#include <algorithm>

#include "game/runtime/dispatch_table.h"

namespace vesk::test {

namespace {

constexpr std::uint32_t kMotionEnded = 0x10;
constexpr int kDefaultFrames = 60;
using L = port::A;

// Reads up to the terminating zero, or 64 characters at most, so text without a terminator cannot
// run on.
std::string textAt(port::Mem& mem, std::uint32_t at) {
  std::string s;
  for (std::uint32_t k = 0; k < 64 && mem.u8(at + k) != 0; ++k) s += static_cast<char>(mem.u8(at + k));
  return s;
}

}  // namespace

// Sets the step counter and the visible frame together and clears the end mark, so that a motion
// just started does not inherit the end of the one before.
void HostageHost::motionStarts(U obj, U motion, I frame, const std::string& text) {
  motions.push_back(text);
  mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  mem.set32(obj + 248, static_cast<U>(frame));
  mem.set16(obj + 244, static_cast<std::uint16_t>(frame));
  mem.set8(obj + 965, mem.u8(obj + 965) & ~kMotionEnded);
}

// The counter itself is left as it is; only the visible frame is clamped. With 60 frames, a
// counter of 58 shows 58 and is not ended, 59 shows 59 and is ended, and 75 still shows 59 and is
// ended.
void HostageHost::frameShown(U obj) {
  const auto it = frames.find(mem.u16(obj + 208));
  const I n = it != frames.end() ? it->second : kDefaultFrames;
  const I c = mem.s32(obj + 248);
  mem.set16(obj + 244, static_cast<std::uint16_t>(std::clamp(c, 0, n - 1)));
  if (c >= n - 1)
    mem.set8(obj + 965, mem.u8(obj + 965) | kMotionEnded);
  else
    mem.set8(obj + 965, mem.u8(obj + 965) & ~kMotionEnded);
}

void HostageHost::body_init(U obj, I type, U motion) {
  PropHost::body_init(obj, type, motion);
  mem.set16(obj + 204, static_cast<std::uint16_t>(type));
  motionStarts(obj, motion, 0, "body " + std::to_string(motion));
}

void HostageHost::set_motion(U obj, U motion) { motionStarts(obj, motion, 0, "set " + std::to_string(motion)); }

void HostageHost::set_motion_blend(U obj, U motion, I frame, I n) {
  motionStarts(obj, motion, frame, "blend " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
}

HostageHost::I HostageHost::turn_motion_set(U obj, U motion, I frame, I n) {
  motionStarts(obj, motion, frame, "turn " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
  return 0;
}

void HostageHost::turn_motion_set_speed(U obj, U motion, I frame, I n, U total) {
  motionStarts(obj, motion, frame,
               "speed " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n) + " " +
                   std::to_string(static_cast<I>(total)));
}

void HostageHost::object_draw(U obj) {
  PropHost::object_draw(obj);
  frameShown(obj);
}

void HostageHost::body_draw(U obj) {
  calls.push_back("body_draw");
  frameShown(obj);
}

void HostageHost::shadow_setup(F height) { shadows.push_back(height); }

HostageHost::I HostageHost::depth_list_add(U obj) {
  depthCalls.push_back(obj);
  return PropHost::depth_list_add(obj);
}

HostageHost::I HostageHost::attacker_list_add(U obj) {
  attackCalls.push_back(obj);
  return 0;
}

void HostageHost::move_along_heading(U obj, F distance) {
  calls.push_back("move " + std::to_string(mem.u32(obj + 48)));
  (void)distance;
}

void HostageHost::body_role_model_set(U, I role, U model) { roleModels.emplace_back(role, model); }

void HostageHost::hit_effect_at(F x, F y, F z) {
  splashes.push_back({x, y, z});
  // Entry k belongs to splash k, which lets a test tell whether a cue came before or after it.
  cuesAtSplash.push_back(cues.size());
}

void HostageHost::player_hit(I seat, I notice, I kind) { playerHits.push_back({seat, notice, kind}); }

HostageHost::I HostageHost::enemy_slot_take(U obj) {
  calls.push_back("enemy_slot_take");
  (void)obj;
  return 0;
}

// The shooter's 100 points, as the kill scoring of the enemies takes them.
HostageHost::I HostageHost::kill_score_shooter(U obj, I points) {
  // Bit 2 marks seat 0, as frame() sets it; without that bit the points go to seat 1, and if both
  // seats' bits are set, seat 0 gets them.
  add_score((mem.u32(obj + 88) & 2) != 0 ? 0 : 1, points);
  return 0;
}

void HostageHost::call_routine(U routine, U arg) {
  // Logged before the routine runs, so an outer call stands ahead of the calls made inside it.
  routed.push_back(routine);
  PropHost::call_routine(routine, arg);
}

void HostageHost::tile_text_draw(I column, I row, U text) {
  textCalls.push_back("draw " + std::to_string(column) + " " + std::to_string(row) + " " + textAt(mem, text));
}

void HostageHost::voice_message_frame_sub(I column, I row, U text) {
  textCalls.push_back("erase " + std::to_string(column) + " " + std::to_string(row) + " " + textAt(mem, text));
}

int HostageHost::motionsOf(const std::string& text) const {
  return static_cast<int>(std::count(motions.begin(), motions.end(), text));
}

HostageStage::HostageStage() {
  group = game.freshTaskGroup();
  for (const auto& row : game::kDispatchTable<HostageHost>)
    game.define(row.address, "", [this, call = row.call, address = row.address](U arg) {
      // The routine gets its argument in the first word and zeros in the rest; a call that reports
      // false has its address noted in notPorted.
      const std::array<U, 4> words{arg, 0, 0, 0};
      if (!call(game, words.data())) game.notPorted.push_back(address);
    });
  board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  loadMatrix(game, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  port::Mem& m = board.mem;
  m.set16(L::kMode, 4);
  m.set8(L::kMostLives, 5);
  m.set16(L::kPlayersInPlay, 2);
  for (int s = 0; s < 4; ++s) play(s, s < 2 ? 5 : 0, 1000, 3);
  for (U k = 0; k < 6; ++k) m.set32(0xC6850 + 4 * k, 0xA01300 + k);
  for (U k = 0; k < 4; ++k) m.set32(0xC6868 + 4 * k, 0xA01310 + k);
  m.set32(L::kCameraMode, 2);
  // The scene table: scenes 0 to 15 at their entry routines.
  const U scenes[16] = {0x56540, 0x56630, 0x56810, 0x568D0, 0x56900, 0x56C90, 0x56EF0, 0x56FE0,
                        0x57090, 0x57510, 0x576B0, 0x57930, 0x57C80, 0x57EF0, 0x58320, 0x58650};
  for (U k = 0; k < 16; ++k) m.set32(L::kHostageScenes + 4 * k, scenes[k]);
}

void HostageStage::listed(U obj) {
  // Slots fill in order of creation and are not reused; from the fifteenth object on, nothing is
  // written.
  if (nextSlot_ < 14) board.mem.set32(L::kBodySlots + 4 * nextSlot_++, obj);
}

HostageStage::U HostageStage::person(const Person& p) {
  port::Mem& m = board.mem;
  const U t = game.task_create(0x56460, 968);
  game.task_clear_work(t);
  m.set32(t + 88, 1);
  m.set16(t + 100, static_cast<std::uint16_t>(p.scene));
  m.set16(t + 204, static_cast<std::uint16_t>(p.body));
  m.set16(t + 112, static_cast<std::uint16_t>(p.end));
  m.set8(t + 743, 0xFF);
  m.set8(t + 747, 0xFF);
  for (U k = 0; k < 3; ++k) m.setf32(t + 32 + 4 * k, p.at[k]);
  listed(t);
  return t;
}

HostageStage::U HostageStage::captor(U held) {
  port::Mem& m = board.mem;
  // A record of its own, outside the walked group: the zombie's routines
  // are not the hostages'.
  const U c = game.mem_alloc(968);
  for (U k = 0; k < 968; k += 4) m.set32(c + k, 0);
  m.set32(c + 12, L::kTaskTag);
  m.set32(c + 88, 1);
  m.set8(c + 747, 0xFF);
  // The two records point at each other through the same offset, +912.
  m.set32(c + 912, held);
  m.set32(held + 912, c);
  listed(c);
  return c;
}

HostageStage::U HostageStage::enter(const Person& p) {
  const U t = person(p);
  // Called directly and not by the group's walk, so the first frame() after this is already the
  // person's second run.
  game.hostage(t);
  return t;
}

HostageStage::U HostageStage::freed(const Person& p, int seat) {
  const U t = enter(p);
  const U c = captor(t);
  frame();
  // Done after the frame, so the person first runs once with the captor still hittable. Seat -1 is
  // stored as 0xFF, the value captor() gave it.
  board.mem.set32(c + 88, 0);
  board.mem.set8(c + 747, static_cast<std::uint8_t>(seat));
  return t;
}

void HostageStage::frame(const std::vector<std::pair<U, int>>& shots) {
  port::Mem& m = board.mem;
  m.set32(L::kDepthCount, 0);
  // Emptied before the walk, so that a shot counts only on an object listed in this very frame.
  game.listed.clear();
  game.task_group_run(group);
  for (const auto& [obj, seat] : shots) {
    if (std::find(game.listed.begin(), game.listed.end(), obj) == game.listed.end()) continue;
    // Seat 0 gives 0x102 and seat 1 gives 0x104. The marks come after the walk, so the routines
    // see them in the next frame.
    m.set32(obj + 88, m.u32(obj + 88) | (2u << (seat & 1)) | 0x100u);
  }
}

bool HostageStage::alive(U task) {
  port::Mem& m = board.mem;
  // The tasks form a ring through +20 that leads back to the group. A task still linked but
  // already set to the unlink routine counts as ended.
  for (U t = m.u32(group + 20); t != group; t = m.u32(t + 20))
    if (t == task) return m.u32(t) != L::kTaskUnlink;
  return false;
}

void HostageStage::play(int s, I state, I score, I lives) {
  const U at = game.seat_record(s);
  board.mem.set32(at, static_cast<U>(state));
  board.mem.set32(at + 8, static_cast<U>(score));
  board.mem.set32(at + 12, static_cast<U>(lives));
}

HostageStage::I HostageStage::score(int s) { return board.mem.s32(game.seat_record(s) + 8); }

HostageStage::I HostageStage::lives(int s) { return board.mem.s32(game.seat_record(s) + 12); }

// Runs the generator's step backwards: 0xEEB9EB65 is the inverse of 1103515245 modulo 2^32, so the
// next step lands on value << 16 | 0x1357, with value in the upper half.
void HostageStage::seedNext(U value) { board.mem.set32(L::kRandState, ((value << 16 | 0x1357u) - 12345u) * 0xEEB9EB65u); }

int HostageStage::drawsSince(U state) {
  int n = 0;
  // Replays the steps from the given state until the current one is met; 100 means it was not met
  // within that many draws.
  for (U s = state; s != board.mem.u32(L::kRandState) && n < 100; s = s * 1103515245u + 12345u) ++n;
  return n;
}

int HostageStage::runWhile(U obj, U r, int limit) {
  int n = 0;
  // The life check comes first, so the routine word of an ended task is not consulted. A result
  // equal to the limit can mean that the routine did not change.
  while (n < limit && alive(obj) && routine(obj) == r) {
    frame();
    ++n;
  }
  return n;
}

}  // namespace vesk::test
