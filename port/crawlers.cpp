// The crawling creatures of kinds 33 to 36 and 39: the group that releases
// its members in waves, the shared group record, the per-frame routine over the
// state table; the crawl along a path, the lunge, the leap at the camera from
// a free leap spot, the drop back into the group area and the regroup; the
// kill, the dead body and the single and attacking crawlers; the jumping
// crawler, which leaps at the camera from the floor and clings there.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

// The state table: a row of two indexes a state, into the motion routines
// and into the floor routines.
constexpr std::uint32_t kStates = 0xC5800, kMotionRoutines = 0xC6818, kFloorRoutines = 0xAC1B0;
constexpr std::uint32_t kKillMotion = 0xC5840;  // acceleration x, y, z, velocity x, y, z
// The crawler group record: the area (x maximum, x minimum, z maximum, z
// minimum, f32), the members released and not yet dead, the leap-spot mask
// and the crawler that owns the lunge (0 none).
constexpr std::uint32_t kCrawlerArea = 0x543470, kCrawlersReleased = 0x543480;
constexpr std::uint32_t kLeapSpots = 0x543484, kLunger = 0x543488;

// The routines of the cycle, as stored in +0.
constexpr std::uint32_t kGroupIdle = 0x64C30, kMember = 0x64E10, kMemberWait = 0x64F00;
constexpr std::uint32_t kMemberWake = 0x64FC0, kMemberDelay = 0x65010, kFollowPath = 0x65230;
constexpr std::uint32_t kLungeWait = 0x65330, kLeap = 0x65410, kLeapHold = 0x65490;
constexpr std::uint32_t kDrop = 0x656A0, kMenace = 0x65740, kRegroupTurn = 0x657D0;
constexpr std::uint32_t kCrawlWait = 0x65860, kFaceTurn = 0x658E0, kFall = 0x65A70;
constexpr std::uint32_t kDeadWait = 0x65AD0, kRemove = 0x65B60, kWaitStop = 0x65E10;
constexpr std::uint32_t kSingleDelay = 0x65F10;
constexpr std::uint32_t kJumperWait = 0x66240, kJumperCrawl = 0x66290, kJump = 0x66310;
constexpr std::uint32_t kJumperDying = 0x664A0;
// The jumping crawler's ROM bytes: the motion frame at which a waiting jumper
// jumps, and the frames it clings to the camera.
constexpr std::uint32_t kJumpFrame = 0xC586C, kClingFrames = 0xC586D;

// A kill needs both kHittable and kHit. Afterwards kKillClears takes off both, along with bits 1
// and 2.
constexpr std::uint32_t kHittable = 0x1, kHit = 0x100, kKillClears = 0x107;
constexpr std::uint32_t kBlinkOut = 0x4;     // +964
constexpr std::uint32_t kMotionEnded = 0x10;  // +965
constexpr std::int32_t kCrawlerType = 6;
constexpr std::int32_t kKillPoints = 80;
constexpr std::uint32_t kKillCue = 0xA01213;

// kLeapFrames must agree with the 26 that kind35_molb_leap_decide loads into its counter, since
// the arc is solved for that many frames. The drop's gravity is a third of the leap's.
constexpr float kLeapGravity = 0.040833333f, kLeapFrames = 26.0f;
constexpr float kDropGravity = 0.013611111f, kDropSpeed = 0.5f;
constexpr float kProbeHeight = 32768.0f;

}  // namespace

// Overwrites the y of the given point before asking for the ground there. The callers pass a point
// whose y they then replace with the result, so the probe height does not stay behind.
template <class L>
typename Game<L>::F Game<L>::molb_floor_level(U obj, U point) {
  mem.setf32(point + 4, kProbeHeight);
  return ground_height(point) + molb_lift(obj);
}

// Most routines of the cycle end with this. The counter at +248 goes up after the frame is run; a
// routine that must hold its pose calls the frame routine directly instead.
template <class L>
void Game<L>::molb_frame_end(U obj) {
  kind35_molb_frame(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

// Returns the value before the decrement, so a test for 1 holds on a single frame: a counter
// loaded with 3 gives 3, 2, 1 and acts on the third call. A counter loaded with 0 gives 0, -1 and
// so on, which passes a "> 1" test as finished but misses a test for 1.
template <class L>
typename Game<L>::I Game<L>::count_down(U at) {
  const I left = mem.s32(at);
  mem.set32(at, static_cast<U>(left - 1));
  return left;
}

template <class L>
void Game<L>::molb_area_set(U from) {
  for (U k = 0; k < 16; k += 4) mem.set32(kCrawlerArea + k, mem.u32(from + k));
}

// One event, on the PC path only, in which the group task does not stay. Its members are created
// all the same, and kind34_molb_member_wait has to allow for the group being gone.
template <class L>
bool Game<L>::molb_group_ends_early() const {
  return pc_path() && mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 4 && mem.u8(L::kEventIndex) == 2;
}

// ---- The group and its members.

template <class L>
void Game<L>::kind34_molb_group(U obj) {
  // The set-up holds the index of the item flag that wakes the members at +0, the area at +4, one
  // limit byte a wave from +20, and from +24 the members' rows of 52 bytes each.
  const U s = mem.u32(obj + 860);
  for (U at : {kCrawlersReleased, kLeapSpots, kLunger}) mem.set32(at, 0);
  molb_area_set(s + 4);
  // The end test looks at the following row's delay at +26, after a member has been made. The
  // first row is therefore used whatever its delay is, and a delay of 0 in a later row ends the
  // list.
  for (U row = s + 24;; row += 52) {
    const U member = task_create(kMember, 968);
    mem.set32(member + 872, row);
    mem.set32(member + 804, mem.u32(s));
    if (mem.s16(row + 52 + 26) == 0) break;
  }
  // +796 is the wave phase and +800 the number of members released in the present wave; the
  // waiting members themselves move both on.
  mem.set32(obj + 796, 0);
  mem.set32(obj + 800, 0);
  mem.set32(obj, kGroupIdle);
  if (molb_group_ends_early()) task_exit();
}

template <class L>
void Game<L>::kind34_molb_group_idle(U) {
  if (molb_group_ends_early()) task_exit();
}

// Takes the area from the start of its set-up, not from +4 as the group does, and drops all claims
// on leap spots and the lunge before the task ends.
template <class L>
void Game<L>::kind033_murrer_reset(U obj) {
  mem.set32(kLeapSpots, 0);
  mem.set32(kLunger, 0);
  molb_area_set(mem.u32(obj + 860));
  task_exit();
}

template <class L>
void Game<L>::kind34_molb_member(U obj) {
  // The height offset is shared by the crawlers, so on the PC path each set-up writes it anew. The
  // 12 used in one event then does not carry over to crawlers created later.
  if (pc_path())
    molbHeightOffset =
        mem.u8(L::kChapter) == 0 && mem.u8(L::kArea) == 4 && mem.u8(L::kEventIndex) == 1 ? 12.0f : 0.0f;
  const U row = mem.u32(obj + 872);
  mem.set16(obj + 92, 6);
  mem.set16(obj + 204, kCrawlerType);
  // Without kHittable a waiting member cannot be killed; kind34_molb_member_wake sets the bit.
  mem.set32(obj + 88, 0);
  mem.set32(obj + 200, 0);
  mem.set32(L::kCreatureType, kCrawlerType);
  body_init(obj, kCrawlerType, 303);
  // A random start between 0 and 31 keeps the members from moving in step.
  mem.set32(obj + 248, rand() & 31);
  // Copies position and angles, six words, from the row. The y among them is replaced on the next
  // line by the floor level.
  for (U k = 0; k < 24; k += 4) mem.set32(obj + 32 + k, mem.u32(row + k));
  mem.setf32(obj + 36, molb_floor_level(obj, obj + 32));
  creature_type_setup(obj);
  attack_slot_take_wide(obj);
  // The block for the path's spline segment, filled in by kind35_molb_crawl_start.
  mem.set32(obj + 892, mem_alloc(72));
  mem.set16(obj + 108, 2);
  mem.setf32(obj + 116, 0.0f);
  mem.set32(obj + 192, 0);
  mem.set32(obj + 188, 0);
  mem.set8(obj + 744, 255);
  mem.set16(obj + 104, 1);
  // -1 means that no leap spot is held. A 0 would name spot 0, and molb_leap_spot_free would then
  // release a spot this crawler never took.
  mem.set32(obj + 812, 0xFFFFFFFF);
  mem.set32(obj + 800, 0);
  mem.set32(obj + 808, 0);
  // The row's delay, counted from the frame on which the member is released.
  mem.set32(obj + 796, static_cast<U>(static_cast<I>(mem.s16(row + 26))));
  mem.set32(obj, kMemberWait);
  kind34_molb_member_wait(obj);
}

template <class L>
void Game<L>::kind34_molb_member_wait(U obj) {
  if (mem.u8(L::kItemFlags + mem.u32(obj + 804)) == 0) return molb_frame_end(obj);
  // The group's words are read only while its task still runs: the group
  // task of PC Mode and boss mode may have ended and its block been freed.
  const U g = mem.u32(obj + 24);
  if (mem.u32(g) != kGroupIdle) return molb_frame_end(obj);
  // An even phase releases wave phase / 2; an odd one waits until no enemy is alive. With limits
  // 2, 3 and -1, two members go, the third finds 2 >= 2 and makes the phase 1. When the live count
  // reaches 0 the phase becomes 2 and three more may go, and after them phase 4 releases the rest,
  // as -1 sets no limit.
  const I phase = mem.s32(g + 796);
  if ((phase & 1) == 0) {
    const I limit = mem.s8(mem.u32(g + 860) + 20 + static_cast<U>(phase / 2));
    if (limit != -1 && mem.s32(g + 800) >= limit) {
      mem.set32(g + 796, static_cast<U>(phase + 1));
      return molb_frame_end(obj);
    }
    // Counted twice: in the shared record until the crawler dies, and in the group's own word for
    // this wave. +808 marks a crawler that has to be taken off the shared count in
    // kind35_molb_dead_wait.
    mem.set32(kCrawlersReleased, mem.u32(kCrawlersReleased) + 1);
    mem.set32(g + 800, mem.u32(g + 800) + 1);
    mem.set32(obj + 808, 1);
    mem.set32(obj, kMemberWake);
    return kind34_molb_member_wake(obj);
  }
  if (mem.s16(L::kLiveEnemies) == 0) {
    mem.set32(g + 800, 0);
    mem.set32(g + 796, static_cast<U>(phase + 1));
  }
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind34_molb_member_wake(U obj) {
  // The member joins the enemy counts here and not at its creation, so members still waiting do
  // not hold up the odd phase, which needs a live count of 0.
  enemy_counts_add(1);
  mem.set32(obj, kMemberDelay);
  mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
  // The first step of the delay is taken on the waking frame itself: a delay of 1 crawls at once,
  // a delay of 3 two frames later.
  if (count_down(obj + 796) == 1) return kind35_molb_crawl_start(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind34_molb_member_delay(U obj) {
  if (count_down(obj + 796) == 1) return kind35_molb_crawl_start(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_frame(U obj) {
  // 255 at +743 means the crawler holds no attack place, so it has no role to work out.
  if (mem.u8(obj + 743) != 255) attack_queue_role(obj);
  // The state at +92 picks an 8-byte row, whose first index names the motion routine and whose
  // second names the floor routine. The motion routine runs first.
  const U row = kStates + 8 * static_cast<U>(mem.s16(obj + 92));
  call_routine(mem.u32(kMotionRoutines + 4 * mem.u32(row)), obj);
  call_routine(mem.u32(kFloorRoutines + 4 * mem.u32(row + 4)), obj);
  // Tested after the motion and before drawing, so the frame of the hit already draws the dying
  // body. With the bits cleared, the test fails from the next frame on and the points are given
  // once.
  if ((mem.u32(obj + 88) & (kHittable | kHit)) == (kHittable | kHit)) {
    kill_score_shooter(obj, kKillPoints);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kKillClears);
    kind35_molb_killed(obj);
  }
  // While blinking out, the crawler is drawn only on odd sprite frames. It still enters the depth
  // list on the others.
  if ((mem.u8(obj + 964) & kBlinkOut) == 0 || (mem.u32(L::kSpriteFrame) & 1) != 0) {
    shadow_update(obj);
    object_draw(obj);
  }
  depth_list_add(obj);
}

// ---- Crawling, lunging, leaping, dropping and regrouping.

template <class L>
void Game<L>::kind35_molb_crawl_start(U obj) {
  const U r = mem.u32(obj + 872);
  set_motion(obj, 302);
  mem.set32(obj + 796, 0);
  mem.setf32(obj + 116, 0.35f);
  mem.set32(obj + 248, rand() & 15);
  // Moves the crawler to the lowest free attack place below its own. Read as signed, 255 is -1, so
  // a crawler without a place skips the loop. A crawler in place 3, with 0 taken and 1 free, gives
  // up 3 and takes 1.
  const I own = mem.s8(obj + 743);
  for (I j = 0; j < own; ++j) {
    const U place = L::kAttackPlaces + 20 * static_cast<U>(j);
    if (mem.u8(place) != 0) continue;
    const U old = L::kAttackPlaces + 20 * static_cast<U>(own);
    mem.set8(old, 0);
    mem.set32(old + 4, 0);
    mem.set8(place, 1);
    mem.set32(place + 4, obj);
    mem.set8(obj + 743, static_cast<std::uint8_t>(j));
    break;
  }
  LocalScope scope(*this);
  // Three points of 12 bytes come first, so pitch and heading follow at 36 and 40.
  const U points = local_alloc(80);
  const U pitch = points + 36, heading = points + 40;
  // The path begins where the crawler stands. Its other two points come from the row as x and z
  // only, and take their y from the floor under them.
  for (U k = 0; k < 12; k += 4) mem.set32(points + k, mem.u32(obj + 32 + k));
  const U pathPoints[2][2] = {{r + 28, r + 36}, {r + 40, r + 48}};
  for (U i = 0; i < 2; ++i) {
    const U p = points + 12 + 12 * i;
    mem.set32(p, mem.u32(pathPoints[i][0]));
    mem.set32(p + 8, mem.u32(pathPoints[i][1]));
    mem.setf32(p + 4, molb_floor_level(obj, p));
  }
  // The progress along the path; kind35_molb_follow_path goes over to the lunge once it passes 1.
  mem.setf32(obj + 828, 0.0f);
  spline_segment_init(mem.u32(obj + 892), points);
  spline_advance(obj, mem.u32(obj + 892), mem.u32(obj + 116), fbits(0.008f), pitch, heading);
  mem.set32(obj + 196, 0);
  mem.set32(obj + 52, 0);
  mem.set16(obj + 92, 0);
  // The angles go both to the wanted pair at +188 and +192 and to the pair in use at +44 and +48,
  // so the crawler faces along its path at once without a turn.
  for (U at : {obj + 188, obj + 44}) mem.set32(at, mem.u32(pitch));
  for (U at : {obj + 192, obj + 48}) mem.set32(at, mem.u32(heading));
  mem.set32(obj, kFollowPath);
  kind35_molb_follow_path(obj);
}

template <class L>
void Game<L>::kind35_molb_follow_path(U obj) {
  if (mem.f32(obj + 828) > 1.0f) return molb_lunge_setup(obj);
  {
    // The inner block gives the scratch memory back before the frame routine runs.
    LocalScope scope(*this);
    const U out = local_alloc(16);
    spline_advance(obj, mem.u32(obj + 892), mem.u32(obj + 116), fbits(0.015f), out, out + 4);
    for (U at : {obj + 188, obj + 44}) mem.set32(at, mem.u32(out));
    for (U at : {obj + 192, obj + 48}) mem.set32(at, mem.u32(out + 4));
  }
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_lunge_start(U obj) {
  molb_lunge_setup(obj);
}

template <class L>
void Game<L>::molb_lunge_setup(U obj) {
  // Clears the velocity at +120 to +128 and the acceleration at +132 to +140.
  for (U k = 120; k <= 140; k += 4) mem.set32(obj + k, 0);
  mem.set16(obj + 92, 2);
  // Half a turn from the camera's yaw, so the crawler faces the camera.
  mem.set32(obj + 48, mem.u32(L::kCameraYaw) - 0x8000);
  attack_queue_push_front(obj);
  // One crawler at a time owns the lunge and picks a player as its target. The others play the
  // same motion but keep 255, no target, at +744.
  if (mem.u32(kLunger) != 0) {
    mem.set8(obj + 744, 255);
  } else {
    mem.set32(kLunger, obj);
    pick_target_player_rand(obj);
  }
  set_motion(obj, 306);
  // The motion is entered at frame 22, which shortens the wait: kind35_molb_lunge_wait goes on as
  // soon as +244 is above 30.
  mem.set32(obj + 248, 22);
  mem.set32(obj, kLungeWait);
  kind35_molb_lunge_wait(obj);
}

template <class L>
void Game<L>::kind35_molb_lunge_wait(U obj) {
  if (mem.s16(obj + 244) > 30) return kind35_molb_leap_decide(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_leap_decide(U obj) {
  // A leap needs active combat, no leap spot taken by another crawler, a 7 in 8 chance and no hold
  // on attacks. The random number is drawn only when the first two hold, so another order of the
  // tests would change the random sequence.
  const bool leaps = combat_active() != 0 && mem.u32(kLeapSpots) == 0 && (rand() & 7) != 0 &&
                     !attack_held(obj);
  if (!leaps) {
    // Giving up the lunge lets another crawler claim it while this one regroups.
    mem.set32(kLunger, 0);
    return kind35_molb_regroup(obj);
  }
  // The counter runs as long as the arc worked out below, so the hit falls where the arc reaches
  // its target.
  mem.set32(obj + 748, 26);
  mem.set16(obj + 92, 3);
  {
    LocalScope scope(*this);
    const U target = local_alloc(16);
    molb_leap_target_pick(obj, target);
    velocity_for_arc(obj, obj + 32, target, fbits(kLeapGravity), fbits(kLeapFrames));
  }
  mem.set32(obj, kLeap);
  mem.set32(obj + 48, mem.u32(L::kCameraYaw) - 0x8000);
  kind35_molb_leap(obj);
}

template <class L>
void Game<L>::molb_leap_target_pick(U obj, U target) {
  if (pc_path()) {
    pc_matrix_push();
    pcm_load_camera();
  } else {
    gx(116, {1});
  }
  const U r = rand();
  // The eight spots are four columns by two rows. A crawler on the positive side of the view may
  // not take column 0 (spots 0 and 4), one on the other side not column 3 (spots 3 and 7), which
  // rules out the column farthest across the view.
  const U excluded = mem.f32(obj + 56) > 0.0f ? 0x11u : 0x88u;
  const U taken = mem.u32(kLeapSpots) | excluded;
  // Looks for a free spot from a random start, going round. With r = 4 and spot 4 excluded, k
  // becomes 1 and the spot is 5. If all eight are taken, the last one looked at is used again.
  U k = 0;
  while (k < 8 && (taken & (1u << ((r + k) & 7))) != 0) ++k;
  if (k == 8) k = 7;
  const U spot = (r + k) & 7, g = r + k;
  mem.set32(kLeapSpots, mem.u32(kLeapSpots) | (1u << spot));
  mem.set32(obj + 812, spot);
  // Scatters the target over its whole cell, up to 62 to either side in x and 96 in y. Spot 5 is
  // column 1, upper half of the range: its centre is x = 124 - 186 = -62 and y = 96.
  const F a = static_cast<F>(rand() & 255), b = static_cast<F>(rand() & 255);
  const F x = static_cast<F>((g & 3) * 124) - 186.0f + (a - 127.5f) * 124.0f / 255.0f;
  const F y = ((g & 4) != 0 ? 96.0f : -96.0f) + (b - 127.5f) * 192.0f / 255.0f;
  // Scales the four columns' full width of 496 to 10 units at depth 10. The centre of spot 5
  // becomes about (-1.25, 1.94, 10), which the matrix then carries from the camera's space into
  // the world.
  const F vx = x * 10.0f / 496.0f, vy = y * 10.0f / 496.0f, vz = 10.0f;
  if (pc_path()) {
    F ox, oy, oz;
    pc_matrix_transform(vx, vy, vz, ox, oy, oz);
    mem.setf32(target, ox);
    mem.setf32(target + 4, oy);
    mem.setf32(target + 8, oz);
    // Undoes the push at the top of the method; the other branch does the same with gx(6). Each
    // path has to leave the matrix stack as it found it.
    pcm_pop();
  } else {
    const Gxu::Out out = gx(26, {fbits(vx), fbits(vy), fbits(vz)});
    for (U i = 0; i < 3; ++i) mem.set32(target + 4 * i, out.words[i]);
    gx(6);
  }
}

template <class L>
void Game<L>::kind35_molb_leap(U obj) {
  // Loaded with 26, the counter lets 25 frames of flight through, and the 26th call makes the hit.
  if (count_down(obj + 748) > 1) return molb_frame_end(obj);
  kind35_molb_leap_hit(obj);
}

template <class L>
void Game<L>::kind35_molb_leap_hit(U obj) {
  // The player is struck from the view position at +56. The velocity is cleared afterwards, so the
  // crawler hangs in front of the camera through the hold.
  projectile_hit_player(obj + 56, 1, 1);
  obj_velocity_clear(obj);
  mem.set32(obj + 748, 29);
  mem.set32(obj, kLeapHold);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_leap_hold(U obj) {
  if (count_down(obj + 748) == 1) return kind35_molb_drop_start(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_drop_start(U obj) {
  // The landing point lies 30 units from the camera's eye along its yaw. Only x and z are kept, as
  // the floor probe below supplies the height.
  const F ex = mem.f32(L::kCameraEye), ey = mem.f32(L::kCameraEye + 4), ez = mem.f32(L::kCameraEye + 8);
  const U heading = mem.u32(L::kCameraYaw);
  F x, z;
  if (pc_path()) {
    pc_matrix_push();
    pcm_identity();
    pc_matrix_translate4(ex, ey, ez);
    pm_cur().rotate_y(heading);
    F y;
    pc_matrix_transform(0.0f, 0.0f, 30.0f, x, y, z);
    pcm_pop();
  } else {
    gx(33);
    gx(18, {fbits(ex), fbits(ey), fbits(ez)});
    gx(21, {heading});
    const Gxu::Out out = gx(26, {fbits(0.0f), fbits(0.0f), fbits(30.0f)});
    gx(6);
    x = out.f(0);
    z = out.f(2);
  }
  // Spreads the landing point by up to 5 units either way along each axis.
  x += (static_cast<F>(rand() & 255) - 127.5f) * 10.0f / 255.0f;
  z += (static_cast<F>(rand() & 255) - 127.5f) * 10.0f / 255.0f;
  // Keeps the point one unit inside the area: with an x maximum of 50, an x of 53 becomes 49. The
  // minimum is applied last, so it wins if the area is narrower than two units.
  x = std::max(mem.f32(kCrawlerArea + 4) + 1.0f, std::min(mem.f32(kCrawlerArea) - 1.0f, x));
  z = std::max(mem.f32(kCrawlerArea + 12) + 1.0f, std::min(mem.f32(kCrawlerArea + 8) - 1.0f, z));
  {
    LocalScope scope(*this);
    const U point = local_alloc(64);
    const U hit = point + 16, normal = point + 32, extra = point + 48;
    mem.setf32(point, x);
    mem.setf32(point + 4, kProbeHeight);
    mem.setf32(point + 8, z);
    mem.setf32(hit, x);
    mem.setf32(hit + 4, kProbeHeight);
    mem.setf32(hit + 8, z);
    floor_probe(point, hit, normal, extra);
    // The crawler's own lift is added to the floor's height, so that the arc ends with its origin
    // at the right level above the floor.
    mem.setf32(hit + 4, mem.f32(hit + 4) + molb_lift(obj));
    velocity_for_arc_speed(obj, obj + 32, hit, fbits(kDropGravity), fbits(kDropSpeed), point);
  }
  mem.set16(obj + 92, 3);
  mem.set32(obj, kDrop);
  // The landing mark. It has to be 0 before the first frame of the drop, because kind35_molb_drop
  // takes any other value as landed.
  mem.set32(obj + 800, 0);
  kind35_molb_drop(obj);
}

template <class L>
void Game<L>::kind35_molb_drop(U obj) {
  if (mem.s32(obj + 800) != 0) return kind35_molb_landed(obj);
  kind35_molb_frame(obj);
  // Written out instead of calling molb_frame_end: when the motion has ended before the landing,
  // the counter stops and the last pose is held.
  if ((mem.u8(obj + 965) & kMotionEnded) == 0) mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::molb_leap_spot_free(U obj) {
  // Safe to call when no spot is held. Setting -1 after the release keeps a second call, such as a
  // kill after the landing, from freeing a spot that another crawler has taken since.
  const I spot = mem.s32(obj + 812);
  if (spot == -1) return;
  mem.set32(kLeapSpots, mem.u32(kLeapSpots) & ~(1u << (static_cast<U>(spot) & 31)));
  mem.set32(obj + 812, 0xFFFFFFFF);
}

template <class L>
void Game<L>::kind35_molb_landed(U obj) {
  obj_velocity_clear(obj);
  molb_leap_spot_free(obj);
  // From here on another crawler can own the lunge, and with the spot's bit cleared another can
  // leap as well.
  mem.set32(kLunger, 0);
  mem.set8(obj + 744, 255);
  mem.set16(obj + 92, 4);
  set_motion(obj, 304);
  mem.set32(obj, kMenace);
  kind35_molb_menace(obj);
}

template <class L>
void Game<L>::kind35_molb_menace(U obj) {
  if ((mem.u8(obj + 965) & kMotionEnded) == 0) return molb_frame_end(obj);
  kind35_molb_regroup(obj);
}

template <class L>
void Game<L>::kind35_molb_regroup(U obj) {
  // The wanted heading at +192 has to be picked first, since kind35_molb_turn_start works out the
  // turn from it.
  area_heading_pick(kCrawlerArea, obj + 32, fbits(5.0f), obj + 192);
  kind35_molb_turn_start(obj);
  mem.set32(obj, kRegroupTurn);
  // The turn's first frame is counted here, so a crawler that already faces the right way goes
  // straight on to the crawl.
  if (count_down(obj + 796) == 1) return kind35_molb_regroup_crawl(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_turn_start(U obj) {
  // The 16-bit cast gives the shorter way round. From 0xF000 to 0x1000 the difference is 0x2000,
  // not -0xE000, which takes 8192 * 60 / 32768 + 1 = 16 frames. The added 1 gives a turn of zero
  // one frame, so the callers' test for 1 still works.
  const I d = static_cast<std::int16_t>(mem.u32(obj + 192) - mem.u32(obj + 48));
  mem.set32(obj + 796, static_cast<U>(((d < 0 ? -d : d) * 60 >> 15) + 1));
  set_motion(obj, d < 0 ? 308 : 307);
  mem.set16(obj + 92, 5);
  obj_velocity_clear(obj);
}

template <class L>
void Game<L>::kind35_molb_regroup_turn(U obj) {
  if (count_down(obj + 796) == 1) return kind35_molb_regroup_crawl(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_regroup_crawl(U obj) {
  // 60 frames at this speed come to 5, the same number that kind35_molb_regroup passes to
  // area_heading_pick, so change them together.
  mem.setf32(obj + 116, 0.083333336f);
  mem.set32(obj + 748, 60);
  mem.set32(obj + 188, 0);
  mem.set32(obj + 44, 0);
  mem.set16(obj + 92, 0);
  // Sets the heading to the exact value wanted, whatever the turn, counted in whole frames, has
  // left over.
  mem.set32(obj + 48, mem.u32(obj + 192));
  set_motion(obj, 302);
  mem.set32(obj, kCrawlWait);
  kind35_molb_regroup_crawl_wait(obj);
}

template <class L>
void Game<L>::kind35_molb_regroup_crawl_wait(U obj) {
  if (count_down(obj + 748) > 1) return molb_frame_end(obj);
  kind35_molb_face_camera(obj);
}

template <class L>
void Game<L>::kind35_molb_face_camera(U obj) {
  // The same half turn from the camera as in the lunge, but set as the wanted heading, so the
  // crawler turns to it over several frames.
  mem.set32(obj + 192, mem.u32(L::kCameraYaw) + 0x8000);
  kind35_molb_turn_start(obj);
  mem.set32(obj, kFaceTurn);
  kind35_molb_face_turn(obj);
}

template <class L>
void Game<L>::kind35_molb_face_turn(U obj) {
  // Closes the cycle: lunge, perhaps a leap and a drop, regroup, face the camera, lunge again,
  // until the crawler is killed.
  if (count_down(obj + 796) == 1) return molb_lunge_setup(obj);
  molb_frame_end(obj);
}

// ---- Death, the single crawler and the attacking crawler.

template <class L>
void Game<L>::kind35_molb_killed(U obj) {
  mem.setf32(obj + 116, 0.0f);
  set_motion(obj, 312);
  body_part_set_model(obj, 8, 1094);
  hit_effect_at(mem.f32(obj + 32), mem.f32(obj + 36), mem.f32(obj + 40));
  mem.set16(obj + 92, 1);
  // The mark that kind35_molb_fall waits on. An earlier drop may have left it set, which would end
  // the fall on its first frame.
  mem.set32(obj + 800, 0);
  // The kill can come in the middle of a lunge or leap, so the spot and the lunge are released
  // here; otherwise no other crawler could leap.
  molb_leap_spot_free(obj);
  mem.set32(kLunger, 0);
  // The table stores the acceleration before the velocity, while the object keeps the velocity
  // first, at +120, so the words are placed through this list.
  constexpr U kTo[] = {132, 136, 140, 120, 124, 128};
  for (U i = 0; i < 6; ++i) mem.set32(obj + kTo[i], mem.u32(kKillMotion + 4 * i));
  mem.set32(obj, kFall);
  sound_cue(kKillCue);
}

template <class L>
void Game<L>::kind35_molb_fall(U obj) {
  if (mem.s32(obj + 800) != 1) return molb_frame_end(obj);
  for (U k = 120; k <= 140; k += 4) mem.set32(obj + k, 0);
  mem.set32(obj + 796, 30);
  mem.set32(obj, kDeadWait);
  kind35_molb_dead_wait(obj);
}

template <class L>
void Game<L>::kind35_molb_dead_wait(U obj) {
  if (count_down(obj + 796) > 1) return molb_frame_end(obj);
  // The live count drops when the body starts to blink, but the enemy count only in
  // kind35_molb_remove. The group's next wave can therefore start while the body is still there.
  mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
  if (mem.u32(obj + 808) != 0) mem.set32(kCrawlersReleased, mem.u32(kCrawlersReleased) - 1);
  enemy_attack_slot_free(obj);
  mem.set32(obj + 796, 30);
  mem.set32(obj, kRemove);
  mem.set8(obj + 964, mem.u8(obj + 964) | kBlinkOut);
  kind35_molb_remove(obj);
}

template <class L>
void Game<L>::kind35_molb_remove(U obj) {
  // Another 30 frames, blinking. The extras and the body parts are freed before task_exit, as the
  // object is given up there.
  if (count_down(obj + 796) > 1) return molb_frame_end(obj);
  enemy_free_extras(obj);
  body_free_parts(obj);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  task_exit();
}

template <class L>
void Game<L>::molb_single_setup(U obj, bool waits) {
  if (pc_path()) molbHeightOffset = 0.0f;
  mem.set16(obj + 204, kCrawlerType);
  // A single crawler's set-up doubles as its row: the delay at +26 and the path points from +28
  // are read from it just as for a group member.
  mem.set32(obj + 872, mem.u32(obj + 860));
  mem.set32(L::kCreatureType, kCrawlerType);
  body_init(obj, kCrawlerType, 304);
  creature_type_setup(obj);
  attack_slot_take_wide(obj);
  // Only a crawler that follows a path needs the spline block. The attacking one begins with the
  // lunge, and its cycle does not come back to the path.
  if (waits) mem.set32(obj + 892, mem_alloc(72));
  mem.set8(obj + 744, 255);
  mem.set16(obj + 108, 2);
  mem.set16(obj + 104, 1);
  if (waits)
    for (U k = 120; k <= 140; k += 4) mem.set32(obj + k, 0);
  mem.set32(obj + 812, 0xFFFFFFFF);
  mem.setf32(obj + 36, molb_floor_level(obj, obj + 32));
  enemy_counts_add(1);
}

template <class L>
void Game<L>::kind35_molb_murrer(U obj) {
  mem.set16(obj + 92, 7);
  // It cannot be hit until the camera has stopped, although it already counts as an enemy.
  mem.set32(obj + 88, 0);
  molb_single_setup(obj, true);
  mem.set32(obj, kWaitStop);
  kind35_molb_wait_stop(obj);
}

template <class L>
void Game<L>::kind35_molb_wait_stop(U obj) {
  if (mem.s32(L::kCameraMode) != 2) return molb_frame_end(obj);
  mem.set32(obj + 88, mem.u32(obj + 88) | kHittable);
  // Does by hand what count_down does, so the delay has the same meaning as for a group member: 1
  // crawls at once, 3 two frames later.
  const I delay = mem.s16(mem.u32(obj + 872) + 26);
  mem.set32(obj, kSingleDelay);
  mem.set32(obj + 796, static_cast<U>(delay - 1));
  if (delay == 1) return kind35_molb_crawl_start(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind35_molb_delay(U obj) {
  if (count_down(obj + 796) == 1) return kind35_molb_crawl_start(obj);
  molb_frame_end(obj);
}

template <class L>
void Game<L>::kind36_molb_murrer_attack(U obj) {
  mem.set32(obj + 88, kHittable);
  molb_single_setup(obj, false);
  // No wait, path or delay: the crawler can be hit from the start and lunges on its first frame.
  // The lunge set-up also supplies the state and clears the velocity.
  molb_lunge_setup(obj);
}

// ---- The jumping crawler (kind 39).

template <class L>
void Game<L>::kind39_frame_end(U obj) {
  kind39_molb_frame(obj);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::kind39_molb_murrer_jump(U obj) {
  if (pc_path()) molbHeightOffset = 0.0f;
  mem.set32(obj + 88, kHittable);
  mem.set32(obj + 872, mem.u32(obj + 860));
  mem.set32(L::kCreatureType, kCrawlerType);
  body_init(obj, kCrawlerType, 304);
  creature_type_setup(obj);
  attack_slot_take_wide(obj);
  mem.set32(obj + 188, 0);
  mem.setf32(obj + 116, 0.0f);
  mem.set16(obj + 92, 0);
  mem.set16(obj + 108, 0);
  mem.set8(obj + 744, 255);
  mem.set16(obj + 104, 1);
  mem.set32(obj + 192, mem.u32(obj + 48));
  enemy_counts_add(1);
  // Set-ups other than 0 crawl on the floor: the board stored no next routine
  // for them and so redid the whole set-up, counts and body included, each frame.
  const bool waits = mem.u8(mem.u32(obj + 872) + 1) == 0;
  if (waits) {
    set_motion(obj, 305);
    // Both motion counters start at 15, so the wait compares kJumpFrame with a motion that is
    // already part way through.
    mem.set32(obj + 248, 15);
    mem.set16(obj + 244, 15);
  }
  mem.set16(obj + 102, 0);
  if (!waits) {
    mem.set32(obj, kJumperCrawl);
    return kind39_crawl_floor(obj);
  }
  mem.set32(obj, kJumperWait);
  kind39_jump_wait(obj);
}

template <class L>
void Game<L>::kind39_jump_wait(U obj) {
  // Ends at the motion frame given in ROM, or earlier if something has made the step at +102 other
  // than 0.
  if (mem.s16(obj + 102) == 0 && mem.s16(obj + 244) < mem.s8(kJumpFrame)) return kind39_frame_end(obj);
  kind39_jump_start(obj);
}

template <class L>
void Game<L>::kind39_jump_start(U obj) {
  mem.set16(obj + 102, 0);
  mem.set32(obj, kJump);
  kind39_jump(obj);
}

template <class L>
void Game<L>::kind39_crawl_floor(U obj) {
  {
    LocalScope scope(*this);
    const U scratch = local_alloc(32);
    // The object's own position serves as both the probe's start and its result, so y becomes the
    // floor's height before the lift is added.
    floor_probe(obj + 32, obj + 32, scratch, scratch + 16);
  }
  mem.setf32(obj + 36, mem.f32(obj + 36) + molb_lift(obj));
  kind39_frame_end(obj);
}

template <class L>
void Game<L>::kind39_molb_frame(U obj) {
  const U row = kStates + 8 * static_cast<U>(mem.s16(obj + 92));
  call_routine(mem.u32(kMotionRoutines + 4 * mem.u32(row)), obj);
  if ((mem.u32(obj + 88) & (kHittable | kHit)) == (kHittable | kHit)) {
    // The flags have to be cleared before the call: kind39_molb_dying comes back into this routine
    // through kind39_frame_end, and with both bits still set the two would call each other without
    // end. The step has to be 0 so that the dying starts from its beginning.
    mem.set32(obj, kJumperDying);
    mem.set16(obj + 102, 0);
    mem.set32(obj + 88, mem.u32(obj + 88) & ~kKillClears);
    return kind39_molb_dying(obj);
  }
  if ((mem.u8(obj + 964) & kBlinkOut) == 0 || (mem.u32(L::kSpriteFrame) & 1) != 0) {
    shadow_update(obj);
    object_draw(obj);
  }
  const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
  const auto store = [&](U at, F ox, F oy, F oz) {
    mem.setf32(at, ox);
    mem.setf32(at + 4, oy);
    mem.setf32(at + 8, oz);
  };
  if (pc_path()) {
    F ox, oy, oz;
    pc_matrix_transform(x, y, z, ox, oy, oz);
    store(obj + 56, ox, oy, oz);
    // The second position, at +152, is made with another matrix, so the current one is saved
    // around it. kind39_jump reads its z, at +160, as the distance still to go.
    pc_matrix_push();
    pcm_load_stored5();
    pc_matrix_transform(x, y, z, ox, oy, oz);
    store(obj + 152, ox, oy, oz);
    pcm_pop();
  } else {
    const Gxu::Out view = gx(26, {fbits(x), fbits(y), fbits(z)});
    store(obj + 56, view.f(0), view.f(1), view.f(2));
    gx(116, {5});
    const Gxu::Out stored = gx(26, {fbits(x), fbits(y), fbits(z)});
    store(obj + 152, stored.f(0), stored.f(1), stored.f(2));
    gx(6);
  }
  depth_list_add(obj);
}

template <class L>
void Game<L>::kind39_jump(U obj) {
  // The steps are separate tests in rising order, not a switch, so one that finishes goes on into
  // the next within the same frame.
  const auto step = [&](I s) { mem.set16(obj + 102, static_cast<std::uint16_t>(s)); };
  if (mem.s16(obj + 102) == 0) {
    mem.set16(obj + 92, 3);
    {
      LocalScope scope(*this);
      const U target = local_alloc(16);
      molb_leap_target_pick(obj, target);
      velocity_for_arc(obj, obj + 32, target, fbits(kLeapGravity), fbits(kLeapFrames));
    }
    mem.set32(obj + 48, mem.u32(L::kCameraYaw) - 0x8000);
    set_motion(obj, 301);
    step(1);
  }
  if (mem.s16(obj + 102) == 1) {
    // Up to motion frame 31 the counter moves on through kind39_frame_end. The later steps call
    // kind39_molb_frame instead, which leaves it alone and so holds the pose.
    if (mem.s16(obj + 244) < 31) return kind39_frame_end(obj);
    step(2);
  }
  if (mem.s16(obj + 102) == 2) {
    // 10 is the depth at which molb_leap_target_pick puts the target, so the hit comes when the
    // jumper gets there and not after a fixed number of frames.
    if (mem.f32(obj + 160) > 10.0f) return kind39_molb_frame(obj);
    projectile_hit_player(obj + 56, 1, 1);
    obj_velocity_clear(obj);
    mem.set32(obj + 748, static_cast<U>(static_cast<I>(mem.s8(kClingFrames))));
    step(3);
  }
  if (mem.s16(obj + 102) == 3) {
    // The first count falls on the frame of the hit: a value of 3 draws two frames of clinging,
    // and the third call lets go.
    if (count_down(obj + 748) != 1) return kind39_molb_frame(obj);
    step(4);
  }
  if (mem.s16(obj + 102) == 4) {
    molb_leap_spot_free(obj);
    mem.set32(kLunger, 0);
    task_exit();
  }
}

template <class L>
void Game<L>::kind39_molb_dying(U obj) {
  // Runs once, on the frame of the hit, so the live count goes down a single time. The enemy count
  // follows when the blinking is over.
  if (mem.s16(obj + 102) == 0) {
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(mem.s16(L::kLiveEnemies) - 1));
    mem.set32(obj + 796, 16);
    mem.set8(obj + 964, mem.u8(obj + 964) | kBlinkOut);
    mem.set16(obj + 102, 1);
  }
  // Loaded with 16, this draws 15 blinking frames and removes the jumper on the 16th call.
  if (count_down(obj + 796) != 1) return kind39_frame_end(obj);
  enemy_attack_slot_free(obj);
  body_free_parts(obj);
  mem.set16(L::kEnemyCount, static_cast<std::uint16_t>(mem.s16(L::kEnemyCount) - 1));
  task_exit();
}

// As these templates are defined in a source file, a method called from another one needs its line
// in this list.
template Game<A>::F Game<A>::molb_floor_level(U, U);
template void Game<A>::molb_frame_end(U);
template Game<A>::I Game<A>::count_down(U);
template void Game<A>::molb_area_set(U);
template bool Game<A>::molb_group_ends_early() const;
template void Game<A>::kind34_molb_group(U);
template void Game<A>::kind34_molb_group_idle(U);
template void Game<A>::kind033_murrer_reset(U);
template void Game<A>::kind34_molb_member(U);
template void Game<A>::kind34_molb_member_wait(U);
template void Game<A>::kind34_molb_member_wake(U);
template void Game<A>::kind34_molb_member_delay(U);
template void Game<A>::kind35_molb_frame(U);
template void Game<A>::kind35_molb_crawl_start(U);
template void Game<A>::kind35_molb_follow_path(U);
template void Game<A>::kind35_molb_lunge_start(U);
template void Game<A>::molb_lunge_setup(U);
template void Game<A>::kind35_molb_lunge_wait(U);
template void Game<A>::kind35_molb_leap_decide(U);
template void Game<A>::molb_leap_target_pick(U, U);
template void Game<A>::kind35_molb_leap(U);
template void Game<A>::kind35_molb_leap_hit(U);
template void Game<A>::kind35_molb_leap_hold(U);
template void Game<A>::kind35_molb_drop_start(U);
template void Game<A>::kind35_molb_drop(U);
template void Game<A>::molb_leap_spot_free(U);
template void Game<A>::kind35_molb_landed(U);
template void Game<A>::kind35_molb_menace(U);
template void Game<A>::kind35_molb_regroup(U);
template void Game<A>::kind35_molb_turn_start(U);
template void Game<A>::kind35_molb_regroup_turn(U);
template void Game<A>::kind35_molb_regroup_crawl(U);
template void Game<A>::kind35_molb_regroup_crawl_wait(U);
template void Game<A>::kind35_molb_face_camera(U);
template void Game<A>::kind35_molb_face_turn(U);
template void Game<A>::kind35_molb_killed(U);
template void Game<A>::kind35_molb_fall(U);
template void Game<A>::kind35_molb_dead_wait(U);
template void Game<A>::kind35_molb_remove(U);
template void Game<A>::molb_single_setup(U, bool);
template void Game<A>::kind35_molb_murrer(U);
template void Game<A>::kind35_molb_wait_stop(U);
template void Game<A>::kind35_molb_delay(U);
template void Game<A>::kind36_molb_murrer_attack(U);
template void Game<A>::kind39_frame_end(U);
template void Game<A>::kind39_molb_murrer_jump(U);
template void Game<A>::kind39_jump_wait(U);
template void Game<A>::kind39_jump_start(U);
template void Game<A>::kind39_crawl_floor(U);
template void Game<A>::kind39_molb_frame(U);
template void Game<A>::kind39_jump(U);
template void Game<A>::kind39_molb_dying(U);

}  // namespace vesk::port
