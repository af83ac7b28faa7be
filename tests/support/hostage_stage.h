#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/prop_stage.h"

namespace vesk::test {

// A host for the hostage scenes. Motions end through a double: each drawn
// frame shows the motion step counter (+248) as the motion frame (+244) and
// marks the motion ended (+965 bit 4) from the last frame of its frame count
// (`frames`, 60 where a motion is not listed). The motion calls, the face
// and hand models, shadows, both hit lists and the players' hits are
// recorded; angle_to_camera, walk_to and ground_height answer what the test
// sets.
class HostageHost : public PropHost {
 public:
  explicit HostageHost(Board& board) : PropHost(board) {}

  std::map<U, I> frames;
  I angle = 0;
  bool arrived = false;
  F ground = 0;
  std::vector<std::string> motions;        // "blend 255 0 2", "set 189", "turn 255 0 2", "speed 255 0 8 -4096"
  std::vector<std::pair<I, U>> roleModels;  // role, model
  std::vector<F> shadows;
  std::vector<U> depthCalls, attackCalls;
  std::vector<std::array<I, 3>> playerHits;
  std::vector<std::array<F, 3>> splashes;
  std::vector<std::size_t> cuesAtSplash;  // the cues played before each splash
  std::vector<U> routed;                    // addresses handed to call_routine
  std::vector<std::string> textCalls;       // tile texts and their erasures: "draw 3 40 text", "erase ..."

  void body_init(U obj, I type, U motion) override;
  void set_motion(U obj, U motion) override;
  void set_motion_blend(U obj, U motion, I frame, I n) override;
  I turn_motion_set(U obj, U motion, I frame, I n) override;
  void turn_motion_set_speed(U obj, U motion, I frame, I n, U total) override;
  void object_draw(U obj) override;
  void body_draw(U obj) override;
  void shadow_setup(F height) override;
  I depth_list_add(U obj) override;
  I attacker_list_add(U obj) override;
  I angle_to_camera(U) override { return angle; }
  void turn_toward_camera(U, U) override {}
  // The headings turned toward, with the turn's limit.
  std::vector<std::pair<U, U>> turns;
  void angle_turn_toward(U, U heading, U limit) override { turns.emplace_back(heading, limit); }
  I walk_to(U, F, F, U, F) override { return arrived ? 1 : 0; }
  void move_along_heading(U obj, F distance) override;
  void body_role_model_set(U obj, I role, U model) override;
  F ground_height(U) override { return ground; }
  void hit_effect_at(F x, F y, F z) override;
  void player_hit(I seat, I notice, I kind) override;
  I enemy_slot_take(U obj) override;
  I kill_score_shooter(U obj, I points) override;
  void call_routine(U routine, U arg) override;
  void tile_text_draw(I column, I row, U text) override;
  void voice_message_frame_sub(I column, I row, U text) override;

  // The last motion call, and the number of motion calls of a kind.
  std::string lastMotion() const { return motions.empty() ? "" : motions.back(); }
  int motionsOf(const std::string& text) const;

 private:
  void motionStarts(U obj, U motion, I frame, const std::string& text);
  void frameShown(U obj);
};

// A board with the hostage host and a task group whose walk runs every
// routine of the dispatch table by address, as the runtime does. Seats 0
// and 1 play with 1000 points and 3 lives; the camera stands at the origin
// with identity matrices, stopped for a fight, in the game mode; the scene
// table holds the scenes' entry routines.
struct HostageStage {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;

  Board board;
  HostageHost game{board};
  U group = 0;

  HostageStage();
  // A person as the event scripts' spawn makes one: a 968-byte record,
  // hittable, with the scene number, body type, end parameter and position,
  // no attack place, in the next free body slot (while one is free).
  struct Person {
    I scene = 1;
    I body = 17;
    I end = 300;
    std::array<F, 3> at{0, 0, 100};
  };
  U person(const Person& p);
  // A zombie that holds the person: hittable, alive, in a body slot.
  U captor(U person);
  // Runs the person's entry (`hostage`) as its first frame would.
  U enter(const Person& p);
  // A person entered with a captor, waiting for one frame; the captor is
  // then felled by a shot of `seat` (-1: not a player's), for the next frame.
  U freed(const Person& p, int seat);
  // One frame: the group walked, then the shots marked as the shot test
  // marks them on objects that the depth list took.
  void frame(const std::vector<std::pair<U, int>>& shots = {});
  bool alive(U task);
  void play(int seat, I state, I score, I lives);
  I score(int seat);
  I lives(int seat);
  // The generator's state for which the next rand() gives value; the draws
  // made since a state.
  void seedNext(U value);
  int drawsSince(U state);
  U routine(U obj) { return board.mem.u32(obj); }
  I step(U obj) { return board.mem.s16(obj + 96); }
  // Frames run until the person's routine is no longer `routine` (at most
  // `limit`); the number run.
  int runWhile(U obj, U routine, int limit = 400);

 private:
  void listed(U obj);
  U nextSlot_ = 0;
};

}  // namespace vesk::test
