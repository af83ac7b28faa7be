// Attack places and attack slots: the takes and moves by the players and the
// attack command, the attacker list with its sort, and the end-of-frame
// renumbering with the attack places and the unlisted holders it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// Runs the attack-place routines on hand-written memory and reads the results back from it. A
// place is a 20-byte record with a used byte, a holder word and position words, while the object
// names its place in a byte of its own, so both sides must agree. The attacker list is a second
// table of key and object pairs: adding fills it, and the end-of-frame update sorts it, renumbers
// the holders from place 2 upward, saves the count and empties it. The nearest-object search works
// from that saved count, so it sees the list of the frame before.
constexpr U kPlaces = A::kAttackPlaces, kList = A::kAttackerList;

struct Slots : ::testing::Test {
  Board board;
  // Declared after the board because members are constructed in declaration order and the host
  // takes the board in its constructor.
  TestHost host{board};
  std::vector<U> objects;
  void SetUp() override {
    for (U k = 0; k < 20; ++k) {
      objects.push_back(0x530000 + 0x400 * k);
      board.mem.set8(objects.back() + 743, 0xFF);
      board.mem.set32(objects.back() + 88, 1);  // hittable
    }
    // The x of place k is 100 + k, so a later value of 107 shows that a position came from place
    // 7.
    for (U k = 0; k < 16; ++k) board.mem.setf32(kPlaces + 20 * k + 8, 100.0f + static_cast<float>(k));
  }
  U obj(I k) { return objects[static_cast<U>(k)]; }
  // Read as signed, so the byte 0xFF for no place comes out as -1.
  I place(I k) { return board.mem.s8(obj(k) + 743); }
  bool used(I n) { return board.mem.u8(kPlaces + 20 * static_cast<U>(n)) != 0; }
  U holder(I n) { return board.mem.u32(kPlaces + 20 * static_cast<U>(n) + 4); }
  float px(I n) { return board.mem.f32(kPlaces + 20 * static_cast<U>(n) + 8); }
  // Object k holds place n.
  void hold(I n, I k) {
    // Writes both sides of the link. A place the object held before is not freed here, so the case
    // loops that move an object clear the used bytes first.
    board.mem.set8(kPlaces + 20 * static_cast<U>(n), 1);
    board.mem.set32(kPlaces + 20 * static_cast<U>(n) + 4, obj(k));
    board.mem.set8(obj(k) + 743, static_cast<std::uint8_t>(n));
  }
  // Blocks a place without naming a holder; the holder word and the objects stay as they were.
  void useOnly(I n) { board.mem.set8(kPlaces + 20 * static_cast<U>(n), 1); }
  // Lists object k with a key of its own.
  void list(I k, U key) {
    // Appends past the filters and the distance key of attacker_list_add, so that a test can
    // choose keys and ties freely.
    const U n = board.mem.u32(A::kAttackerCount);
    board.mem.set32(kList + 8 * n, key);
    board.mem.set32(kList + 8 * n + 4, obj(k));
    board.mem.set32(A::kAttackerCount, n + 1);
  }
};

TEST_F(Slots, Takes) {
  // The first free place of 2 to 12, of 2 to 13 with 14 for none.
  for (I n = 2; n <= 11; ++n) useOnly(n);
  // Place 12 is the last that this routine gives. The waiting take reaches one further, to 13, and
  // after that writes 14 into the object without marking a record.
  host.enemy_slot_take(obj(0));
  EXPECT_EQ(place(0), 12);
  EXPECT_EQ(holder(12), obj(0));
  host.enemy_slot_take(obj(1));
  EXPECT_EQ(place(1), -1) << "places 2 to 12 all used: nothing written";
  EXPECT_EQ(host.attack_slot_take_waiting(obj(1)), 13);
  EXPECT_EQ(host.attack_slot_take_waiting(obj(2)), 14);
  EXPECT_EQ(place(2), 14);
  EXPECT_FALSE(used(14));
}

TEST_F(Slots, TakeWideKeepsTheFrontForTheQueue) {
  struct Case {
    std::vector<I> used;
    I taken;
  };
  // Holders of 4, 5 and 6 can move up into 2 and 3 through attack_queue_role, so a newcomer may
  // have to pass over a free front place. With {2, 4} it gets 5 although 3 is free, and with {4,
  // 5, 6} it gets 7 although 2 and 3 are both free.
  const Case cases[] = {
      {{}, 2},           {{2}, 3},          {{2, 3}, 4},    {{4}, 2},
      {{2, 4}, 5},       {{4, 5}, 3},       {{3, 4, 5}, 6}, {{4, 5, 6}, 7},
      {{4, 5, 6, 7}, 8}, {{2, 3, 4, 5, 6}, 7},
  };
  for (const Case& c : cases) {
    // Holder words of the previous case remain; the used byte alone decides whether a place is
    // free.
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    for (I n : c.used) useOnly(n);
    EXPECT_EQ(host.attack_slot_take_wide(obj(0)), c.taken) << ::testing::PrintToString(c.used);
    EXPECT_EQ(place(0), c.taken);
    EXPECT_EQ(holder(c.taken), obj(0));
  }
  // All of 2 to 12 used: nothing is written.
  for (I n = 2; n <= 12; ++n) useOnly(n);
  board.mem.set8(obj(1) + 743, 0xFF);
  host.attack_slot_take_wide(obj(1));
  EXPECT_EQ(place(1), -1);
}

TEST_F(Slots, QueueRole) {
  // Place 4 with 2 and 3 free: the parity of one rand() chooses.
  for (U seed : {1u, 2u, 3u, 4u, 77u, 1234u}) {
    board.mem.set32(A::kRandState, seed);
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    hold(4, 0);
    board.mem.set32(obj(0) + 88, 1u | 1u << 30);
    // Read before the call, which uses up this draw. An odd value sends the object to place 2, an
    // even one to 3.
    const U r = vesk::test::peekRand(host);
    host.attack_queue_role(obj(0));
    EXPECT_EQ(place(0), (r & 1) != 0 ? 2 : 3) << seed;
    EXPECT_FALSE(used(4));
    // Moving up clears the old holder word, unlike enemy_attack_slot_free, which leaves it.
    EXPECT_EQ(holder(4), 0u);
    EXPECT_EQ(board.mem.u32(obj(0) + 88), 1u) << "bit 30 cleared";
  }
  struct Case {
    I from;
    std::vector<I> used;
    I to;
  };
  // From 4 an object takes whichever of 2 and 3 is free, from 5 it can reach 2 but not 3, and from
  // 6 it can reach 3 but not 2. Holders of 3 and 7 stay where they are.
  const Case cases[] = {
      {4, {2}, 3}, {4, {3}, 2}, {4, {2, 3}, 4}, {5, {}, 2},    {5, {2}, 5},
      {6, {}, 3},  {6, {3}, 6}, {7, {}, 7},     {3, {}, 3},
  };
  for (const Case& c : cases) {
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    for (I n : c.used) useOnly(n);
    hold(c.from, 0);
    const U state = board.mem.u32(A::kRandState);
    host.attack_queue_role(obj(0));
    EXPECT_EQ(place(0), c.to) << c.from << " " << ::testing::PrintToString(c.used);
    EXPECT_EQ(board.mem.u32(A::kRandState), state) << "no rand() unless 2 and 3 are both free";
  }
}

TEST_F(Slots, FrontTakeByPlayersAndCommand) {
  struct Case {
    I players, command, from;
    std::vector<I> used;
    I to;
  };
  // With two players place 2 leads to 0 and 3 to 1, with no second choice. With one player and no
  // command both lead to 0. With the command a holder of 2 falls back from 0 to 1, and a holder of
  // 3 from 1 to 0. Without players, or from place 4, nothing moves.
  const Case cases[] = {
      {2, 0, 2, {}, 0},  {2, 0, 2, {0}, 2},  {2, 0, 3, {}, 1},  {2, 0, 3, {1}, 3},
      {1, 0, 2, {}, 0},  {1, 0, 2, {0}, 2},  {1, 1, 2, {0}, 1}, {1, 0, 3, {}, 0},
      {1, 1, 3, {}, 1},  {1, 1, 3, {1}, 0},  {1, 0, 3, {0}, 3}, {0, 1, 2, {}, 2},
      {2, 0, 4, {}, 4},
  };
  for (const Case& c : cases) {
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    board.mem.set16(A::kPlayersPresent, static_cast<std::uint16_t>(c.players));
    board.mem.set8(A::kBothPlacesAttack, static_cast<std::uint8_t>(c.command));
    for (I n : c.used) useOnly(n);
    hold(c.from, 0);
    host.attack_slot_front_take(obj(0));
    EXPECT_EQ(place(0), c.to) << c.players << " " << c.command << " " << c.from;
  }
}

TEST_F(Slots, EnemyAttackSlotTake) {
  struct Case {
    const char* name;
    I players, command, enemies, side;
    std::vector<I> used;
    I result, to;
  };
  // With two players an object can get its own side's place and no other, so side 7 matches
  // neither. One player without the command means place 0 whatever the side. With the command the
  // own side comes first, and the other is allowed with 2 enemies but not with 3.
  const Case cases[] = {
      {"two players, side 1", 2, 0, 1, 1, {}, 1, 1},
      {"two players, side 0", 2, 0, 1, 0, {}, 1, 0},
      {"two players, side 1 held: no place 0", 2, 0, 1, 1, {1}, 0, 5},
      {"two players, side 7", 2, 0, 1, 7, {}, 0, 5},
      {"one player, no command, side 1", 1, 0, 1, 1, {}, 1, 0},
      {"one player, no command, place 0 held", 1, 0, 1, 1, {0}, 0, 5},
      {"command, own side free", 1, 1, 3, 1, {}, 1, 1},
      {"command, own side held, 2 enemies", 1, 1, 2, 1, {1}, 1, 0},
      {"command, own side held, 3 enemies", 1, 1, 3, 1, {1}, 0, 5},
      {"command, both held", 1, 1, 2, 0, {0, 1}, 0, 5},
      {"no players", 0, 1, 1, 0, {}, 0, 5},
  };
  for (const Case& c : cases) {
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    board.mem.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.players));
    board.mem.set8(A::kBothPlacesAttack, static_cast<std::uint8_t>(c.command));
    board.mem.set16(A::kEnemyCount, static_cast<std::uint16_t>(c.enemies));
    for (I n : c.used) useOnly(n);
    // Starting from 5 shows the old place freed on success and kept on failure.
    hold(5, 0);
    board.mem.set32(obj(0) + 824, static_cast<U>(c.side));
    EXPECT_EQ(host.enemy_attack_slot_take(obj(0)), c.result) << c.name;
    EXPECT_EQ(place(0), c.to) << c.name;
    if (c.result == 1) {
      // The side word follows the place that was got: one player, no command and side 1 give place
      // 0, and the side becomes 0.
      EXPECT_EQ(board.mem.s32(obj(0) + 824), c.to) << c.name;
      EXPECT_FALSE(used(5)) << c.name;
      EXPECT_EQ(holder(5), 0u) << c.name;
      EXPECT_EQ(holder(c.to), obj(0)) << c.name;
    } else {
      EXPECT_EQ(board.mem.s32(obj(0) + 824), c.side) << c.name;
      EXPECT_EQ(holder(5), obj(0)) << c.name;
    }
  }
  // An object without a place takes one and frees nothing.
  for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
  // The last case left no players in play, and without them no take succeeds.
  board.mem.set16(A::kPlayersInPlay, 1);
  board.mem.set8(A::kBothPlacesAttack, 0);
  board.mem.set8(obj(1) + 743, 0xFF);
  EXPECT_EQ(host.enemy_attack_slot_take(obj(1)), 1);
  EXPECT_EQ(place(1), 0);
}

TEST_F(Slots, FreeAndFrontBusy) {
  hold(3, 0);
  // After this the used byte is the one sign in the table that the place is free, so readers must
  // test it before using the holder word.
  host.enemy_attack_slot_free(obj(0));
  EXPECT_EQ(place(0), -1);
  EXPECT_FALSE(used(3));
  EXPECT_EQ(holder(3), obj(0)) << "the holder word stays";
  // Freeing without a place touches nothing.
  useOnly(15);
  host.enemy_attack_slot_free(obj(0));
  EXPECT_TRUE(used(15));
  // Busy: the other attack place for a holder of one, either for the rest.
  struct Case {
    I held;
    std::vector<I> used;
    I busy;
  };
  // A holder's own place does not count, so {1, {1}, 0} is not busy, while for an object in 5
  // either attack place is enough.
  const Case cases[] = {{0, {}, 0}, {0, {1}, 1}, {1, {1}, 0}, {1, {0}, 1}, {5, {1}, 1}, {5, {0}, 1}, {5, {}, 0}};
  for (const Case& c : cases) {
    for (U n = 0; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0);
    board.mem.set8(obj(2) + 743, static_cast<std::uint8_t>(c.held));
    for (I n : c.used) useOnly(n);
    EXPECT_EQ(host.attack_front_busy(obj(2)), c.busy) << c.held << " " << ::testing::PrintToString(c.used);
  }
}

TEST_F(Slots, NearestResearcher) {
  // With a saved count of 0 there is no place to look at and the distance is 0. A search that
  // looks but finds no fitting object gives 10000 instead.
  EXPECT_EQ(host.attack_slot_nearest_object(obj(0)).object, 0u);
  EXPECT_EQ(host.attack_slot_nearest_object(obj(0)).distance, 0.0f) << "an empty list last frame";
  board.mem.set32(A::kAttackersBefore, 3);  // places 2, 3 and 4 are looked at
  const auto at = [&](I k, float x, float z, U flags) {
    board.mem.setf32(obj(k) + 32, x);
    board.mem.setf32(obj(k) + 36, 50);  // heights do not count
    board.mem.setf32(obj(k) + 40, z);
    board.mem.set32(obj(k) + 804, flags);
  };
  at(0, 0, 0, 0);
  hold(2, 1), at(1, 3, 4, 0x40000);      // 5 away
  hold(3, 2), at(2, 1, 0, 0x40002);      // excluded
  hold(4, 3), at(3, 0, 4, 0x40000);      // 4 away: the nearest
  hold(5, 4), at(4, 1, 1, 0x40000);      // past the list's count
  hold(6, 5), at(5, 0, 1, 0);            // not a researcher
  // Both modes use the same layout, so the body puts back what it changes: the used byte of place
  // 4 and the place byte of object 0.
  for (bool pc : {false, true}) {
    host.pcMode = pc ? 1 : 0;
    auto n = host.attack_slot_nearest_object(obj(0));
    EXPECT_EQ(n.object, obj(3)) << pc;
    EXPECT_NEAR(n.distance, 4.0f, 0.02f) << pc;
    // A freed place is skipped though its holder word stays.
    board.mem.set8(kPlaces + 20 * 4, 0);
    n = host.attack_slot_nearest_object(obj(0));
    EXPECT_EQ(n.object, obj(1)) << pc;
    EXPECT_NEAR(n.distance, 5.0f, 0.02f) << pc;
    // The object's own place is skipped; none left: (0, 10000).
    board.mem.set8(obj(0) + 743, 2);
    // Place 2 is passed over by its number although its holder word names object 1. Place 3 holds
    // the excluded object and 4 is free, so nothing is left.
    n = host.attack_slot_nearest_object(obj(0));
    EXPECT_EQ(n.object, 0u) << pc;
    EXPECT_EQ(n.distance, 10000.0f) << pc;
    board.mem.set8(obj(0) + 743, 0xFF);
    board.mem.set8(kPlaces + 20 * 4, 1);
  }
}

TEST_F(Slots, AttackerListByDistanceToTheCamera) {
  // The camera stands away from the origin so that a distance measured from the origin would give
  // a different key, about 103 for object 0.
  board.mem.setf32(A::kCameraPosition, 1);
  board.mem.setf32(A::kCameraPosition + 4, 2);
  board.mem.setf32(A::kCameraPosition + 8, 3);
  const auto at = [&](I k, float x, float y, float z) {
    board.mem.setf32(obj(k) + 32, x);
    board.mem.setf32(obj(k) + 36, y);
    board.mem.setf32(obj(k) + 40, z);
  };
  for (bool pc : {false, true}) {
    host.pcMode = pc ? 1 : 0;
    board.mem.set32(A::kAttackerCount, 0);
    hold(4, 0), at(0, 1, 2, 3 + 7.05f);      // 7.05 away: key 70
    hold(1, 1);                              // an attack place: never listed
    board.mem.set8(obj(2) + 743, 0xFF);      // no place
    hold(5, 3), board.mem.set32(obj(3) + 88, 0);  // not hittable
    board.mem.set8(obj(4) + 743, 14), at(4, 1, 2, 3);  // no waiting place: listed
    for (I k = 0; k < 5; ++k) host.attacker_list_add(obj(k));
    // Objects 0 and 4 pass the filters. They stay in the order of adding, key 70 before key 0,
    // because sorting is left to the update.
    ASSERT_EQ(board.mem.u32(A::kAttackerCount), 2u) << pc;
    // Ten times the distance, by the coprocessor's or the table's square root.
    EXPECT_NEAR(static_cast<double>(board.mem.u32(kList)), 70.5, 1.5) << pc;
    EXPECT_EQ(board.mem.u32(kList + 4), obj(0)) << pc;
    EXPECT_EQ(board.mem.u32(kList + 8), 0u) << pc;
    EXPECT_EQ(board.mem.u32(kList + 12), obj(4)) << pc;
    board.mem.set32(obj(3) + 88, 1);
  }
}

TEST_F(Slots, RenumberedByKeyNearestFirst) {
  hold(7, 0), hold(5, 1), hold(9, 2);
  board.mem.setf32(kPlaces + 20 * 7 + 12, 7.5f);
  list(0, 500), list(1, 120), list(2, 120);
  // The sorted order is object 1, 2, 0, as the equal keys of 120 keep their order of adding, and
  // places 2, 3 and 4 follow from it.
  host.attack_slots_update();
  EXPECT_EQ(place(0), 4);
  EXPECT_EQ(place(1), 2);
  EXPECT_EQ(place(2), 3);
  EXPECT_EQ(holder(2), obj(1));
  EXPECT_EQ(holder(3), obj(2));
  EXPECT_EQ(holder(4), obj(0));
  // A holder takes the position words of its previous place along.
  EXPECT_EQ(px(4), 107.0f);
  EXPECT_EQ(board.mem.f32(kPlaces + 20 * 4 + 12), 7.5f);
  // These are the x values of the old places 5 and 9. They come from a copy of the table, since a
  // new place may overwrite an old one that is still needed.
  EXPECT_EQ(px(2), 105.0f);
  EXPECT_EQ(px(3), 109.0f);
  for (I n : {5, 7, 9}) EXPECT_FALSE(used(n)) << n;
  // The count moves to where the nearest-object search reads it, and the list starts empty for the
  // next frame.
  EXPECT_EQ(board.mem.u32(A::kAttackersBefore), 3u);
  EXPECT_EQ(board.mem.u32(A::kAttackerCount), 0u);
}

TEST_F(Slots, AttackPlacesAndUnlistedHolders) {
  // Attack places: never listed, kept whole.
  hold(0, 10), hold(1, 11);
  board.mem.set8(kPlaces + 20 + 1, 0x5A);  // a byte the table does not use
  host.attacker_list_add(obj(11));
  EXPECT_EQ(board.mem.u32(A::kAttackerCount), 0u);
  // Two unlisted holders in 2 and 3 while two attackers take 2 and 3: both
  // get place 4, the table names the one from 3, 5 stays free.
  hold(2, 0), hold(3, 1), hold(6, 2), hold(8, 3);
  list(2, 10), list(3, 20);
  // An unlisted holder gets the larger of its old place and 2 plus the listed count, here max(4,
  // 2) and max(4, 3).
  host.attack_slots_update();
  EXPECT_EQ(place(2), 2);
  EXPECT_EQ(place(3), 3);
  EXPECT_EQ(place(0), 4);
  EXPECT_EQ(place(1), 4);
  EXPECT_EQ(holder(4), obj(1));
  EXPECT_EQ(px(4), 103.0f);
  EXPECT_FALSE(used(5));
  EXPECT_EQ(place(10), 0);
  EXPECT_EQ(place(11), 1);
  EXPECT_EQ(holder(0), obj(10));
  EXPECT_EQ(holder(1), obj(11));
  EXPECT_EQ(board.mem.u8(kPlaces + 20 + 1), 0x5A);
  // A holder at 9 with three listed keeps 9, the larger of 5 and 9.
  for (U n = 2; n < 16; ++n) board.mem.set8(kPlaces + 20 * n, 0), board.mem.set32(kPlaces + 20 * n + 4, 0);
  // The loop above left the position words alone, which is why place 9 can still show 109.
  hold(9, 4), hold(2, 5), hold(3, 6), hold(4, 7);
  list(5, 1), list(6, 2), list(7, 3);
  host.attack_slots_update();
  EXPECT_EQ(place(4), 9);
  EXPECT_EQ(holder(9), obj(4));
  EXPECT_EQ(px(9), 109.0f);
}

TEST_F(Slots, ThirteenAttackersReachPlaceFourteen) {
  // The z values grow with k, so the keys rise and sorting keeps the objects in the order of k.
  for (I k = 0; k < 14; ++k) {
    if (k < 12)
      hold(2 + k, k);
    else
      board.mem.set8(obj(k) + 743, 14);  // no waiting place
    board.mem.setf32(obj(k) + 40, static_cast<float>(k + 1));
  }
  for (I k = 0; k < 14; ++k) host.attacker_list_add(obj(k));
  ASSERT_EQ(board.mem.u32(A::kAttackerCount), 13u) << "a 14th add is dropped";
  // A marker that has to vanish: object 12 comes from 14, whose position is not carried over.
  board.mem.setf32(kPlaces + 20 * 14 + 8, 99);
  host.attack_slots_update();
  for (I k = 0; k < 13; ++k) EXPECT_EQ(place(k), 2 + k) << k;
  EXPECT_EQ(holder(14), obj(12));
  EXPECT_EQ(px(14), 0.0f) << "an entry the copy does not hold gives zeros";
  EXPECT_EQ(board.mem.u32(A::kAttackersBefore), 13u);
}

TEST_F(Slots, SortEqualsAStableSortOnTheLowSixteenBits) {
  // The fixed seed repeats the same lists in each run, so a failure can be reproduced.
  std::mt19937 rng(49);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 13, the most that attacker_list_add lets in.
    const U n = rng() % 14;
    std::vector<std::pair<U, U>> entries;
    for (U i = 0; i < n; ++i) {
      // Few distinct low halves, so that ties are common; high bits vary.
      const U key = (rng() % 4) << 16 | (rng() % 3) << (rng() % 2 ? 8 : 0) | (rng() % 2);
      entries.push_back({key, 0x530000 + i});
      board.mem.set32(kList + 8 * i, key);
      board.mem.set32(kList + 8 * i + 4, 0x530000 + i);
    }
    board.mem.set32(A::kAttackerCount, n);
    // Keys such as 0x10001 and 0x30001 count as equal and must keep their order; their high bits
    // and the numbered objects reveal a swap.
    host.attack_slots_sort();
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return (a.first & 0xFFFF) < (b.first & 0xFFFF); });
    for (U i = 0; i < n; ++i) {
      ASSERT_EQ(board.mem.u32(kList + 8 * i), entries[i].first) << round << " " << i;
      ASSERT_EQ(board.mem.u32(kList + 8 * i + 4), entries[i].second) << round << " " << i;
    }
  }
}

}  // namespace
