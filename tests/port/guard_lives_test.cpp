// Whole lives of guards, frame by frame from the entry: a guard that ends its
// task (leaving, released, or shot and fallen) gives both enemy counts and
// its attack place back; one handed to the common enemy AI keeps exactly its
// own count and place for it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/support/guard_stage.h"

namespace {

using namespace vesk::test::guard;
using Game = vesk::port::Game<A>;
using Routine = void (Game::*)(U);

// A guard is handed over once the routine word at kObj holds this address, and the frame loop
// below stops there.
constexpr U kEnemyMain = 0x77410;
constexpr I kLength = 120;  // the frames of every motion here
constexpr I kBaseline = 2;  // enemies counted before the guard enters

// Maps the address in the guard's routine word to the method to run. An address that is not listed
// fails the life at ASSERT_NE, so a routine that a guard can newly reach needs its entry here.
const std::map<U, Routine> kRoutines = {
    {0x55FA0, &Game::enemy_act1_scenery},
    {0x56020, &Game::ZombieWalk2Hesk},
    {0x53EA0, &Game::ENGuardZombieRunAfterResearcher},
    {0x54290, &Game::ENGuardZombieRunAfterResearcher_St3_00},
    {0x53AA0, &Game::ENGuardZombieBiteAgent},
    {0x53910, &Game::enguard_scripted_frame},
    {0x541A0, &Game::enemy_act16_frame},
    {0x56120, &Game::enemy_act16_frame_b},
    {0x560F0, &Game::enemy_frame_end_ch3_ev0},
    {0x55EC0, &Game::enemy_act12_walk_to_spot},
    {0x55E50, &Game::enemy_act12_frame},
    {0x54960, &Game::enemy_act14_attack_researcher},
    {0x54D60, &Game::enemy_act15_attack_researcher},
    {0x54720, &Game::enemy_act7_chainsaw_attack},
    {0x54540, &Game::enemy_act7_frame},
    {0x1C670, &Game::enemy_scripted_dead},
    {0x1C780, &Game::enemy_scripted_dead_fall},
};

// Thrown by task_exit, so that nothing after the exit in a routine runs.
struct Gone {};

// Motions restart at their start frame; a shot's damage can be dealt after
// the hit step has cleared the frame's; the hand-over is the real one.
struct LifeHost : GuardHost {
  using GuardHost::GuardHost;
  I damage = 0;
  // The base call comes first. Then the frame at +244 is set, the count of plays at +246 goes back
  // to 0 and the end bit 0x10 is dropped; with the bit left standing, the new motion would look
  // finished in its first frame.
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    GuardHost::set_motion_blend(obj, motion, frame, n);
    mem.set16(obj + 244, static_cast<std::uint16_t>(frame));
    mem.set16(obj + 246, 0);
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x10u);
  }
  // Puts the pending damage into the frame's word right before the real hit step runs, and zeroes
  // it so that one shot is dealt once.
  I enemy_scripted_hit(U obj) override {
    mem.set16(A::kFrameDamage, static_cast<std::uint16_t>(damage));
    damage = 0;
    return Game::enemy_scripted_hit(obj);
  }
  I enemy_scripted_to_ai(U obj) override { return Game::enemy_scripted_to_ai(obj); }
  void task_exit() override { throw Gone{}; }
};

struct Life {
  const char* name;
  I act;
  I chapter, area;
  // Called before each frame with its number: what happens on the stage.
  std::function<void(Stage&, LifeHost&, I)> events;
  bool handedOver;  // else: the task ends
};

// Stands in for the motion player and advances the guard by one frame. Frame 119 is followed by 0,
// with one more play counted at +246.
void play(vesk::test::Board& board) {
  I f = board.mem.s16(kObj + 244) + 1;
  if (f >= kLength) f = 0, board.mem.set16(kObj + 246, static_cast<std::uint16_t>(board.mem.s16(kObj + 246) + 1));
  board.mem.set16(kObj + 244, static_cast<std::uint16_t>(f));
  // The end bit is cleared in each frame and set again only on frame 119, so it lasts for a single
  // frame.
  const std::uint8_t bits = board.mem.u8(kObj + 965) & ~0x10u;
  board.mem.set8(kObj + 965, f == kLength - 1 ? bits | 0x10u : bits);
}

// Runs each life on a stage of its own: the real entry first, then per frame the events, the
// routine named by the guard's word and the motion step, until the task ends or the common AI has
// it.
TEST(GuardLives, CountsAndPlacesComeBack) {
  // Fires in one frame only, since the loop's frame number rises by one each time.
  const auto at = [](I when, std::function<void(Stage&, LifeHost&)> what) {
    return [when, what](Stage& s, LifeHost& h, I f) {
      if (f == when) what(s, h);
    };
  };
  // Copies the list into a vector, because an initializer_list's array is gone by the time the
  // returned function runs. Events of the same frame run in list order.
  const auto all = [](std::initializer_list<std::function<void(Stage&, LifeHost&, I)>> list) {
    std::vector<std::function<void(Stage&, LifeHost&, I)>> v(list);
    return [v](Stage& s, LifeHost& h, I f) {
      for (const auto& e : v) e(s, h, f);
    };
  };
  // The stage starts with event index 4, so 9 is a change.
  const auto sceneChange = [](Stage& s, LifeHost&) { s.board.mem.set8(A::kEventIndex, 9); };
  // More than the guard's life of 3, so one shot is enough.
  const auto shot = [](Stage&, LifeHost& h) { h.damage = 10; };
  const auto arrive = [](Stage&, LifeHost& h) { h.arrived = 1; };
  const auto preyDies = [](Stage& s, LifeHost&) { s.board.mem.set32(kPrey + 88, 0); };
  const auto flag = [](U offset) { return [offset](Stage& s, LifeHost&) { s.flag(offset, 1); }; };
  // Frame numbers are to be read against motions of 120 frames: an arrival at 130 comes after one
  // full play.
  const Life lives[] = {
      {"scenery leaves on a scene change", 1, 0, 0, at(10, sceneChange), false},
      {"the walk beside a person leaves on a scene change", 20, 0, 0, at(10, sceneChange), false},
      {"shot while running", 9, 0, 0, at(5, shot), false},
      {"bites, the prey dies, handed over", 9, 0, 0, all({at(3, arrive), at(200, preyDies)}), true},
      {"shot while biting", 16, 0, 0, all({at(3, arrive), at(50, shot)}), false},
      {"act 16 after its bite waits for the fight", 16, 0, 0,
       all({at(3, arrive), at(100, preyDies), at(400, flag(0x41))}), true},
      {"shot during the spot motion, handed over after it", 12, 0, 0, all({at(3, arrive), at(50, shot)}), true},
      {"released in chapter 2, then gone", 14, 2, 0, all({at(40, flag(0x31)), at(60, flag(0x32))}), false},
      {"the saw guard shot during its stroke", 7, 0, 0, all({at(130, arrive), at(200, shot)}), false},
      {"the lift's rider handed over below the lift", 15, 0, 0,
       all({at(130, arrive), at(250, preyDies)}), true},
  };
  for (const Life& life : lives) {
    SCOPED_TRACE(life.name);
    Stage s;
    LifeHost host{s.board};
    auto& mem = s.board.mem;
    // All motion lengths agree with kLength, so the game and play() see the end at the same frame.
    for (I m = 0; m < 2400; ++m) mem.set32(A::kMotionLengths + 4 * static_cast<U>(m), kLength);
    mem.set16(A::kEnemyCount, kBaseline), mem.set16(A::kLiveEnemies, kBaseline);
    // Place records are 20 bytes apart. Places 0 and 1 are taken here, which is why the last loop
    // starts at 2.
    mem.set8(A::kAttackPlaces, 1), mem.set8(A::kAttackPlaces + 20, 1);  // the player's places
    // State 5 is a player in play; without one the scripted frame does not hand the guard over.
    mem.set32(host.player_rec(0), 5);
    mem.set8(A::kChapter, static_cast<std::uint8_t>(life.chapter));
    mem.set8(A::kArea, static_cast<std::uint8_t>(life.area));
    mem.set8(A::kEventIndex, 4);
    // The first body slot holds the prey with body type 2, which serves both the acts with a prey
    // index and act 20's search for a person.
    mem.set32(A::kBodySlots, kPrey), mem.set16(kPrey + 204, 2);
    mem.set32(kObj + 872, kSpawn);
    mem.setf32(kSpawn + 4, 1), mem.setf32(kSpawn + 12, 2);
    mem.set16(kObj + 112, 3);  // life
    s.act(life.act);
    host.enemy_guard(kObj);
    ASSERT_EQ(mem.s16(A::kEnemyCount), kBaseline + 1);
    // Read now, because a guard that gives its place back has -1 here afterwards.
    const I place = mem.s8(kObj + 743);
    bool gone = false;
    I frame = 0;
    // The limit of 2000 frames turns a guard that hangs into a failure of the checks below instead
    // of an endless loop.
    for (; frame < 2000 && mem.u32(kObj) != kEnemyMain; ++frame) {
      life.events(s, host, frame);
      // Nothing else steps the lift in this loop, and the rider's hand-over depends on its height.
      if (life.act == 15) host.elevator_ride(kLift);
      const auto routine = kRoutines.find(mem.u32(kObj));
      ASSERT_NE(routine, kRoutines.end()) << std::hex << mem.u32(kObj);
      try {
        (host.*routine->second)(kObj);
      } catch (const Gone&) {
        gone = true;
        break;
      }
      host.damage = 0;  // a shot counts in its own frame only
      play(s.board);
    }
    EXPECT_EQ(gone, !life.handedOver) << "frame " << frame;
    EXPECT_EQ(mem.u32(kObj) == kEnemyMain, life.handedOver);
    // A guard handed over is still an enemy, so the baseline of 2 becomes 3; one that ended leaves
    // it at 2.
    const I kept = life.handedOver ? 1 : 0;
    EXPECT_EQ(mem.s16(A::kEnemyCount), kBaseline + kept);
    EXPECT_EQ(mem.s16(A::kLiveEnemies), kBaseline + kept);
    EXPECT_EQ(mem.u8(A::kAttackPlaces), 1);
    EXPECT_EQ(mem.u8(A::kAttackPlaces + 20), 1);
    for (I k = 2; k < 16; ++k)
      EXPECT_EQ(mem.u8(A::kAttackPlaces + 20 * static_cast<U>(k)), life.handedOver && k == place ? 1 : 0) << k;
  }
}

}  // namespace
