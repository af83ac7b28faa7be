// Players 3 and 4 in the cut scenes of a four-seat game: the scene numbers
// by the seats' routines, which frames get extra bodies, the body types they
// take, the simple placement with its side signs and offsets, the copies and
// the dressed copies, and the switches read once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "assets/scene.h"
#include "tests/support/body_rom.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::DrawModel;
using vesk::port::A;
using vesk::test::BodyRom;
using vesk::test::PartDef;
using vesk::test::RuntimeBoard;
using U = std::uint32_t;
using I = std::int32_t;

// Addresses of the two players' body objects, then the first routine of three scenes. A seat's
// routine lying in a scene's address window is how the runtime tells which scene is on.
constexpr U kP1 = 0x510000, kP2 = 0x511000;
constexpr U kScene0 = 0x4BAB0, kScene6 = 0x4C980, kScene3 = 0x4C3A0;

// Every type but 60 has a head (model 10 x type + 1), a torso (+ 2) and under
// the torso a gun hand (+ 3, role 3, class 6); the players' own gun hand is
// model 1817. Type 60 has no hand, so nothing maps onto it.
struct SceneBodies : ::testing::Test {
  // The order of these two members matters: rom is built on b's memory, and members are
  // constructed in the order they are declared.
  RuntimeBoard b;
  BodyRom rom{b.mem};

  void SetUp() override {
    // The types used as sources, casts and own bodies of the extra seats. Type 2 carries model
    // 1817 as its hand where the rule would give 23.
    for (U t : {2u, 13u, 14u, 15u, 34u, 60u, 67u}) {
      PartDef torso{.model = 10 * t + 2, .joint = 2};
      if (t != 60) torso.children = {{.model = t == 2 ? 1817 : 10 * t + 3, .joint = 3}};
      rom.body(static_cast<int>(t), 0, {{.model = 10 * t + 1, .joint = 1}, torso}, 4);
      rom.partRow(static_cast<int>(t), 3, 0, 6);
    }
    b.rt.coop4 = 1;
    // The simple placement: no variant for the scenes used here.
    b.rt.scenePicks = "0:a,3:a,6:a,19:a";
    // Player 1 is type 2 at x 10, player 2 type 13 at x 20, so player 2 starts out on the right.
    // Many expected positions below start from these numbers.
    body(kP1, 2, -1, 10);
    body(kP2, 13, 1, 20);
    // A seat's record points to its body object at +188 and holds the seat's routine at +176.
    b.mem.set32(b.rt.seat_record(0) + 188, kP1);
    b.mem.set32(b.rt.seat_record(1) + 188, kP2);
    for (I seat = 0; seat < 4; ++seat) state(seat, 5);
    routine(0, kScene0);
  }
  // Fills the fields of a body object that the placement reads: the type at +204, the first
  // element of its rotation at +484, which can decide the side, and x at +520.
  void body(U obj, I type, float first, float x) {
    b.mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    b.mem.setf32(obj + 484, first);
    b.mem.setf32(obj + 520, x);
  }
  void state(I seat, U s) { b.mem.set32(b.rt.seat_record(seat), s); }
  void routine(I seat, U r) { b.mem.set32(b.rt.seat_record(seat) + 176, r); }
  void draw(U owner, U model, float x) {
    DrawModel d;
    d.model = model;
    d.body = owner;
    // Gives each model its own part address, and the word there holds the model number. The
    // copying compares the two, so a part whose word differs counts as showing another model.
    d.part = 0x540000 + (model & 0xFFF) * 4;
    b.mem.set32(d.part, model);
    // The last digit of a model number is its part id, 1 to 3, except for 1817, which would give 7
    // and is set to 3 by hand.
    d.partId = static_cast<std::int16_t>(model == 1817 ? 3 : model % 10);
    // Nine numbers of an unturned rotation, then the position x, 2, 3 in elements 9 to 11.
    d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, 2, 3};
    b.rt.drawModels.push_back(d);
  }
  // Both players drawn: the head, torso and gun hand of each.
  void drawBoth() {
    for (U m : {21u, 22u, 1817u}) draw(kP1, m, 10);
    for (U m : {131u, 132u, 133u}) draw(kP2, m, 20);
  }
  // The models added after the first n: key and x, z of each.
  std::vector<std::tuple<U, float, float>> added(std::size_t n) const {
    std::vector<std::tuple<U, float, float>> out;
    for (std::size_t k = n; k < b.rt.drawModels.size(); ++k) {
      const DrawModel& d = b.rt.drawModels[k];
      out.emplace_back(d.model, d.matrix[9], d.matrix[11]);
    }
    return out;
  }
};

TEST_F(SceneBodies, SceneNumbersByTheSeatsRoutines) {
  struct Case {
    const char* name;
    U seat0, seat1;
    I last, coop;
    I now, variant;
  };
  // Windows include their first address and not their last: 0x4C97F is still scene 5's and 0x4C980
  // scene 6's. Some windows serve several scenes, and then the last scene played decides: 0x4C700
  // is scene 13 after 13 but scene 5 after 12. Seat 1 counts only if seat 0's routine lies in no
  // window.
  const Case cases[] = {
      {"scene 0's window holds scene 1", 0x4BF00, 0, 1, 1, 0, 0},
      {"the upper bound is the next window's", 0x4BFB0, 0, -1, -1, 2, 2},
      {"seat 1 alone", 0x1000, 0x4D0B0, 9, 9, 9, 9},
      {"seat 0 first", 0x4D0B0, 0x4C3A0, 9, 9, 9, 9},
      {"scene 5's window as scene 13", 0x4C700, 0, 13, 13, 13, 13},
      {"scene 5's window", 0x4C97F, 0, 12, 12, 5, 5},
      {"scene 6's window as scene 12", 0x4C980, 0, 12, 12, 12, 12},
      {"scene 7's window as scene 11", 0x4CC00, 0, 11, 11, 11, 11},
      {"scene 7's window as scene 10", 0x4CEDF, 0, 10, -1, 10, 10},
      {"scene 7's window", 0x4CC00, 0, 5, 5, 7, 7},
      {"scene 15's first routine", 0x4DA40, 0, 15, 15, 14, 15},
      {"... while the co-op number is 13", 0x4DA40, 0, 15, 13, 14, 14},
      {"scene 16's routines", 0, 0x4E000, 16, 16, -1, 16},
      {"the car's, below the wide window's end", 0x4E3FF, 0, 3, 3, -1, -1},
      {"beyond the wide window", 0x4E400, 0x4BAB0 - 1, 16, 16, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    routine(0, c.seat0);
    routine(1, c.seat1);
    // playerScenes takes the co-op number first, the reverse of the order in Case.
    b.rt.playerScenes = {c.coop, c.last};
    EXPECT_EQ(b.rt.player_scene_now(), c.now);
    EXPECT_EQ(b.rt.coop4_variant_scene(), c.variant);
  }
  // The ending: mode 4, sub-mode 8, chapter slot 6 and its second number 2.
  b.mem.set16(A::kMode, 4);
  b.mem.set16(A::kSubMode, 8);
  b.mem.set8(A::kChapter, 6);
  b.mem.set8(A::kArea, 2);
  EXPECT_EQ(b.rt.coop4_variant_scene(), 19);
  b.mem.set8(A::kArea, 1);
  EXPECT_EQ(b.rt.coop4_variant_scene(), -1);
}

TEST_F(SceneBodies, WhichFramesGetExtraBodies) {
  struct Case {
    const char* name;
    std::array<U, 4> states;
    bool ending;
    bool coop;
    std::size_t want;  // models added
  };
  // Each extra body adds three models. A normal scene needs a seat of the first pair as a source
  // and one of the second pair to show, so seats 0 and 2 give one body and seats 2 and 3 none. In
  // the ending a seat in state 7 counts as well.
  const Case cases[] = {
      {"four in play", {5, 5, 5, 5}, false, true, 6},
      {"seats 0 and 2", {5, 0, 5, 0}, false, true, 3},
      {"seats 1 and 3", {0, 5, 0, 5}, false, true, 3},
      {"seats 0 and 1", {5, 5, 0, 0}, false, true, 0},
      {"seats 2 and 3", {0, 0, 5, 5}, false, true, 0},
      {"outside four-seat co-op", {5, 5, 5, 5}, false, false, 0},
      {"the ending with two seats in 5 or 7", {5, 7, 0, 0}, true, true, 0},
      {"the ending with three", {7, 7, 5, 0}, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (I seat = 0; seat < 4; ++seat) state(seat, c.states[static_cast<std::size_t>(seat)]);
    b.rt.coop4 = c.coop ? 1 : 0;
    b.mem.set16(A::kMode, c.ending ? 4 : 0);
    b.mem.set16(A::kSubMode, 8);
    b.mem.set8(A::kChapter, 6);
    b.mem.set8(A::kArea, 2);
    b.rt.drawModels.clear();
    // Both players are drawn in each case, whatever their states, so the seats alone decide the
    // number added. The 6 taken off below are these models.
    drawBoth();
    b.rt.coop4_scene_bodies();
    EXPECT_EQ(b.rt.drawModels.size() - 6, c.want);
  }
}

TEST_F(SceneBodies, SimplePlacementBesideTheSources) {
  struct Case {
    const char* name;
    U routine;
    bool p1, p2;       // drawn
    float first1, x2;  // P1's first rotation element, P2's x
    bool seat2;
    std::vector<std::tuple<U, float, float>> want;
  };
  // Scene 0: side 5 and 6, depth 13 and 17; scene 6: 4 and -6, 2 and 10.
  const Case cases[] = {
      {"P2 right of P1: P1's sign -1, P2's +1", kScene0, true, true, -1, 20, true,
       {{141, 5, 16}, {142, 5, 16}, {143, 5, 16}, {151, 26, 20}, {152, 26, 20}, {153, 26, 20}}},
      {"P2 left of P1", kScene0, true, true, -1, 5, true,
       {{141, 15, 16}, {142, 15, 16}, {143, 15, 16}, {151, -1, 20}, {152, -1, 20}, {153, -1, 20}}},
      {"P1 alone, turned: both copy P1, body 4 twice as far, in depth4", kScene6, true, false, -1, 20, true,
       {{141, 6, 5}, {142, 6, 5}, {143, 6, 5}, {151, 2, 13}, {152, 2, 13}, {153, 2, 13}}},
      {"P1 alone, seat 2 out: body 4 takes body 3's place", kScene6, true, false, 1, 20, false,
       {{151, 14, 5}, {152, 14, 5}, {153, 14, 5}}},
      {"P2 alone: both copy P2, by its own first element", kScene6, false, true, 1, 20, true,
       {{141, 16, 5}, {142, 16, 5}, {143, 16, 5}, {151, 26, 13}, {152, 26, 13}, {153, 26, 13}}},
      {"a scene whose row is off", kScene3, true, true, -1, 20, true, {}},
  };
  // In scene 0 body 3 stands at x 10 - 5 = 5, z 3 + 13 = 16, and body 4 at x 20 + 6 = 26, z 3 + 17
  // = 20; with player 2 on the left both signs turn. In scene 6 with player 1 alone, body 4 uses
  // body 3's side doubled, 10 - 2 x 4 = 2, and its own depth, 3 + 10 = 13. With player 2 alone the
  // sign is -1, so the sides 4 and -6 give 20 - 4 = 16 and 20 + 6 = 26.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    routine(0, c.routine);
    // Forgets the scenes noted by the case before, which could otherwise change how a shared
    // window is read.
    b.rt.playerScenes = {-1, -1};
    body(kP1, 2, c.first1, 10);
    body(kP2, 13, c.first1, c.x2);
    state(2, c.seat2 ? 5 : 0);
    b.rt.drawModels.clear();
    if (c.p1)
      for (U m : {21u, 22u, 1817u}) draw(kP1, m, 10);
    if (c.p2)
      for (U m : {131u, 132u, 133u}) draw(kP2, m, c.x2);
    // One drawn player gives 3 models and two give 6, so the start of the added ones is taken from
    // the list.
    const std::size_t n = b.rt.drawModels.size();
    b.rt.coop4_scene_bodies();
    EXPECT_EQ(added(n), c.want);
  }
}

TEST_F(SceneBodies, CopiesKeepTheirFieldsAndTheSkinsMove) {
  // The gun hand dressed as the zombie heroine brings the gun-only model; a
  // frame model that the part no longer holds stays behind.
  b.rt.castTypes = {-1, -1, 67, -1};
  // With seat 3 out only body 3 is made, so the expected list holds one body.
  state(3, 0);
  drawBoth();
  draw(kP1, 200, 10);
  // The part now holds 201 while the drawn model is 200. This is the seventh model and has no copy
  // among the added ones.
  b.mem.set32(b.rt.drawModels.back().part, 201);
  // Marks player 1's torso. Its copy is the second one added, index 8 after the seven drawn, and
  // must carry the same fade.
  b.rt.drawModels[1].fade = 9;
  b.rt.skinDraws.push_back({.type = 2, .matrixA = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, .task = kP1});
  b.rt.skinDraws.push_back({.type = 13, .task = kP2});
  b.rt.coop4_scene_bodies();
  // P2 is right of P1, whose sign is -1: body 3 at x - 5, z + 13.
  EXPECT_EQ(added(7), (std::vector<std::tuple<U, float, float>>{
                          {671, 5, 16}, {672, 5, 16}, {673, 5, 16}, {vesk::kGunOnlyKey, 5, 16}}));
  EXPECT_EQ(b.rt.drawModels[8].fade, 9);
  EXPECT_EQ(b.rt.drawModels[8].body, kP1);
  ASSERT_EQ(b.rt.skinDraws.size(), 3u);
  EXPECT_EQ(b.rt.skinDraws[2].type, 67);
  // Skins move by the same offset as the models: 1 - 5 = -4 and 1 + 13 = 14. The second matrix
  // starts at zero and so ends at z 13. Player 2's skin is not copied, as body 3 comes from player
  // 1.
  EXPECT_EQ(b.rt.skinDraws[2].matrixA[9], -4);
  EXPECT_EQ(b.rt.skinDraws[2].matrixA[11], 14);
  EXPECT_EQ(b.rt.skinDraws[2].matrixB[11], 13);
}

TEST_F(SceneBodies, DressedCopiesAreTheDressingMoved) {
  // The cast flag with a cast type for role 2: body 3 is player 1 dressed.
  b.rt.castFlag = 1;
  b.rt.castTypes = {-1, -1, 34, -1};
  state(3, 0);
  drawBoth();
  std::vector<DrawModel> models;
  std::vector<vesk::game::Runtime::SkinDraw> skins;
  // Dresses player 1 directly, into lists of its own, to get the reference that the scene's copies
  // are compared with.
  b.rt.actor_dress(kP1, 2, 34, b.rt.coop4_part_map(2, 34), 6, 0, models, skins);
  b.rt.coop4_scene_bodies();
  ASSERT_EQ(b.rt.drawModels.size(), 6 + models.size());
  for (std::size_t k = 0; k < models.size(); ++k) {
    DrawModel want = models[k];
    // Scene 0's offset for body 3, with player 1's sign of -1. Everything else in the model must
    // be equal.
    want.matrix[9] -= 5;
    want.matrix[11] += 13;
    EXPECT_EQ(b.rt.drawModels[6 + k], want);
  }
}

TEST_F(SceneBodies, TheExtraBodiesTypes) {
  struct Case {
    const char* name;
    I from, slot, cast;
    I pcMode, character;
    bool swapped;
    I want;
  };
  // A slot of 0 is body 3, whose own type is 14, and 1 is body 4, with 15. The cast's type comes
  // first, then with pcMode on the seat's character, here 5 for type 34. One that cannot be mapped
  // gives way to the own type: type 60 has no hand, so a cast of 60 on a source of type 2 ends as
  // 14. A result of -1 means no body.
  const Case cases[] = {
      {"the cast's type", 2, 0, 34, 0, 0, false, 34},
      {"the cast's type of role 3", 2, 1, 34, 0, 0, false, 34},
      {"the cast is the source's type", 60, 0, 60, 0, 0, false, 60},
      {"a cast type that does not map: the own type", 2, 0, 60, 0, 0, false, 14},
      {"the character of seat 2", 2, 0, -1, 1, 5, false, 34},
      {"... substituted in the four-seat region", 2, 0, -1, 1, 5, true, -1},
      {"... that does not map", 60, 0, -1, 1, 5, false, 14},
      {"no cast nor characters", 13, 1, -1, 0, 5, false, 15},
      {"a source of type 14 for body 3", 14, 0, -1, 0, 0, false, -1},
      {"... for body 4", 14, 1, -1, 0, 0, false, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.rt.castTypes = {-1, -1, -1, -1};
    b.rt.castTypes[static_cast<std::size_t>(2 + c.slot)] = c.cast;
    b.rt.pcMode = c.pcMode;
    b.rt.seatCharacters = {1, 1, 1, 1};
    b.rt.seatCharacters[static_cast<std::size_t>(2 + c.slot)] = c.character;
    // The substitution is marked by two values, the stamp and the flag, which are set and cleared
    // together here.
    b.mem.set32(A::kCoopMagic, c.swapped ? A::kCoopStamp : 0);
    b.mem.set8(A::kCoopSubstituted, c.swapped ? 1 : 0);
    EXPECT_EQ(b.rt.coop4_scene_type(c.from, c.slot), c.want);
  }
  // A source of type 14 without cast or characters: no body 3, body 4 still.
  body(kP1, 14, 1, 10);
  state(3, 5);
  for (U m : {141u, 142u, 143u}) draw(kP1, m, 10);
  // Clears what the last case left in the cast and the mode, so that the own types apply. Three
  // models were drawn, and the three added start with 151, body 4's head.
  b.rt.castTypes = {-1, -1, -1, -1};
  b.rt.pcMode = 0;
  b.rt.coop4_scene_bodies();
  ASSERT_EQ(b.rt.drawModels.size(), 6u);
  EXPECT_EQ(b.rt.drawModels[3].model, 151u);
}

TEST_F(SceneBodies, TheTuneAndTheTraceAreReadOnce) {
  // The switches are read once per process, so they need a process in which nothing has read them
  // yet. The threadsafe style starts the test program again for the child and runs just this test
  // in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    // An entry is a scene and four numbers: side of body 3, side of body 4, depth of body 3, depth
    // of body 4. Scene 3 so puts body 3 at x 10 - 1 = 9, z 3 + 3 = 6, although its row is off
    // without this. The incomplete entries after it must not disturb that.
    setenv("VESK_COOP4_SCENE_TUNE", "3=1,2,3,4;15=1,1,1,1;x;6=1,2", 1);
    setenv("VESK_TRACE_COOP4_SCENE", "", 1);
    state(3, 0);
    // The part map is asked for before the log is cleared, so that the first line checked below
    // comes from the frames.
    b.rt.coop4_part_map(2, 14);
    b.logged.clear();
    bool ok = true;
    // Scene 3 is on with the tuned numbers; the frame's line comes once.
    routine(0, kScene3);
    // Two frames of the same scene: the second adds no line, since logged[2] is already the line
    // of scene 6.
    for (std::uint64_t frame : {119u, 120u}) {
      b.rt.frameNumber = frame;
      b.rt.drawModels.clear();
      drawBoth();
      b.rt.coop4_scene_bodies();
      ok = ok && added(6) == std::vector<std::tuple<U, float, float>>{{141, 9, 6}, {142, 9, 6}, {143, 9, 6}};
    }
    b.rt.frameNumber = 121;
    routine(0, kScene6);
    b.rt.coop4_scene_bodies();
    unsetenv("VESK_COOP4_SCENE_TUNE");
    ok = ok && b.logged.size() >= 3 && b.logged[0] == "4P cut-scene 3 at frame 119" &&
         b.logged[1] == "4P body 3 from 1 drawn 11 at 10.0 0.0 0.0 / 20.0 0.0 0.0 off -1.0 0.0 3.0" &&
         b.logged[2] == "4P cut-scene 6 at frame 121";
    ok = ok && std::count_if(b.logged.begin(), b.logged.end(), [](const std::string& l) { return l.starts_with("4P cut"); }) == 2;
    // The child can hand back only its exit status, which is why the checks are gathered in ok.
    // _Exit ends the process at once, without running destructors.
    std::_Exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SceneBodies, TwoBodiesOnlyEvenWhenTheSwitchIsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [&] {
    // The variable has to be set before the first call of coop4_scene_bodies in this process. The
    // six models expected at the end are the two players' own.
    setenv("VESK_COOP4_TWO_BODIES", "", 1);
    drawBoth();
    b.rt.coop4_scene_bodies();
    std::_Exit(b.rt.drawModels.size() == 6 ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
