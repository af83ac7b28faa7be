#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

// A prop's 76-byte ROM row. PropRow::of(n) gives every field a sentinel of
// its own (no two fields, and no two props, alike; no stage breaks or ignores
// hits) for a test to change what it needs.
struct PropRow {
  std::array<std::int32_t, 5> models{};
  std::array<float, 5> radii{};
  float scale = 0;
  float height = 0;
  std::array<float, 5> centres{};
  std::uint32_t cue = 0;
  std::uint8_t flags = 0;
  static PropRow of(int prop);
};

// Writes the program ROM's prop tables at their real addresses: prop rows,
// the prop routine table, schedules, the billboard's nine words, the 28-byte
// rows of the group tables and plain words.
class PropRom {
 public:
  using U = std::uint32_t;
  explicit PropRom(port::Mem& mem) : mem_(mem) {}

  void row(int prop, const PropRow& row);
  void routine(int prop, U address);
  // Camera frames of a schedule number; the list is ended with -1 for the caller.
  void schedule(int number, const std::vector<std::int16_t>& frames);
  void billboard(const std::array<float, 9>& words);
  // A 28-byte row: a first word (a prop number or a model), a point and three angles.
  void row28(U table, int index, std::int32_t first, std::array<float, 3> at, std::array<std::int32_t, 3> angles);
  void floats(U at, const std::vector<float>& values);
  void bytes(U at, const std::vector<std::uint8_t>& values);

 private:
  port::Mem& mem_;
};

// A host that records what props do: sound cues, each model drawn with the
// coprocessor's current matrix and the light and fade it was drawn with, the
// depth list's entries, the tasks created (their work areas filled with
// garbage, as a reused heap block holds) and the hooks of other subsystems.
// depth_list_add keeps the list as the shot test reads it.
class PropHost : public TestHost {
 public:
  explicit PropHost(Board& board) : TestHost(board) {}

  struct Model {
    U model;
    std::array<float, 12> matrix;
    std::array<U, 3> light;
    I fade;
  };
  std::vector<U> cues;
  std::vector<Model> models;
  std::vector<std::pair<U, U>> created;  // routine, task
  std::vector<std::string> calls;        // hooks of other subsystems, with the object
  std::vector<U> listed;                 // objects that depth_list_add took
  std::array<U, 3> light{};
  I fade = 255;

  void sound_cue(U code) override { cues.push_back(code); }
  void geo_draw_model(U model) override;
  void hw_write32(U address, U value) override;
  void draw_fade_begin(I level) override { fade = level & 0xFF; }
  void geo_send_words(U a, U b, U c) override;
  I depth_list_add(U obj) override;
  U task_create(U routine, U size) override;
  void prop_broken(U obj) override { call("prop_broken", obj); }
  // The hooks of the props' own effects are counted and run.
  void prop_hit_drop(U obj) override {
    call("prop_hit_drop", obj);
    Game::prop_hit_drop(obj);
  }
  void prop_lid_fly(U obj) override {
    call("prop_lid_fly", obj);
    Game::prop_lid_fly(obj);
  }
  void prop_bookshelf_collapse(U obj) override {
    call("prop_bookshelf_collapse", obj);
    Game::prop_bookshelf_collapse(obj);
  }
  void prop_bookshelf_remains(U obj) override {
    call("prop_bookshelf_remains", obj);
    Game::prop_bookshelf_remains(obj);
  }
  void prop_spurt_spawn(U obj) override { call("prop_spurt_spawn", obj); }
  void body_init(U obj, I type, U motion) override;
  void creature_type_setup(U obj) override { call("creature_type_setup", obj); }
  void set_motion(U obj, U motion) override;
  void set_motion_blend(U obj, U motion, I frame, I n) override;
  void body_free_parts(U obj) override { call("body_free_parts", obj); }
  void object_draw(U obj) override { call("object_draw", obj); }
  // The 2D layer's hooks of the stage cards, recorded with the drawing hooks.
  void sprite_draw_clipped(U list, I flip, I attribute, I x, I y, I left, I right, I top, I bottom,
                           U sprite) override {
    draws.push_back({"sprite_draw_clipped", {list, flip, attribute, x, y, left, right, top, bottom, sprite}});
  }
  void gun_flash_on(U block) override { draws.push_back({"gun_flash_on", {block}}); }
  void gun_flash_off(U block) override { draws.push_back({"gun_flash_off", {block}}); }
  void sprite_bank_load(I bank, I sprite) override { draws.push_back({"sprite_bank_load", {bank, sprite}}); }
  void sprite_bank_free(I bank) override { draws.push_back({"sprite_bank_free", {bank}}); }
  void palette_grey_build() override { draws.push_back({"palette_grey_build", {}}); }
  // Drawn as geo_draw_model draws, the view-space place (the matrix's
  // translation) left at out for the shot test.
  void geo_matrix_position(U model, U out) override;
  // The seats marked for the runtime, with the count of models drawn before
  // each mark; the models the runtime can draw.
  std::vector<std::pair<I, std::size_t>> seatMarks;
  void car_seat_mark(I seat) override { seatMarks.emplace_back(seat, models.size()); }
  std::set<U> drawable;
  I pm_model_drawable(U model) override { return drawable.contains(model) ? 1 : 0; }
  // The heap blocks freed, in order.
  std::vector<U> freed;
  void mem_free(U p) override {
    freed.push_back(p);
    TestHost::mem_free(p);
  }
  // Whether the PC edition's models are shown.
  bool pcModels = false;
  bool models_pc() const override { return pcModels; }

  // The tasks created with a routine, in order.
  std::vector<U> made(U routine) const;
  std::vector<U> drawnModels() const;
  int callsOf(const std::string& name) const;

 private:
  void call(const std::string& name, U obj);
  bool lightSelected_ = false;
  int lightWord_ = 0;
};

// A board with the prop host, its ROM tables and a task group walked frame by
// frame, with the shot test's marks on the objects of the depth list.
struct PropStage {
  using U = std::uint32_t;
  using I = std::int32_t;

  Board board;
  PropHost game{board};
  PropRom rom{board.mem};
  U group = 0;

  PropStage();
  // A task made as the event scripts' spawn makes one: +88 the record's flags
  // with bit 0 set, +204 the prop number, +100 the set-up or schedule,
  // +112 and +114 the life, the pose, +860 the spawn record.
  struct Spawn {
    U routine = 0x39930;
    I prop = 0;
    U flags = 0;
    I setup = 0;
    I life = 100;
    std::array<float, 3> at{};
    std::array<U, 3> angles{};
    U record = 0;
  };
  U spawn(const Spawn& s);
  // The generator's state for which the next rand() gives value.
  void seedNext(U value);
  // The draws of the generator that a call makes (-1 past 10000).
  template <class Call>
  int drawsOf(Call call) {
    const U before = randState();
    call();
    return drawsSince(before);
  }
  U randState();
  int drawsSince(U before);
  // A stored matrix of the coprocessor (words 248 + 12n of its data).
  void storeMatrix(int n, const std::array<float, 12>& m);
  // One frame: the depth list emptied, the group walked, then each (object,
  // seat) shot as the shot test marks a hit: +88 |= (2 << (seat & 1)) | 0x100
  // for an object the depth list took this frame (in 4-seat co-op also the
  // co-op shooter table).
  void frame(const std::vector<std::pair<U, int>>& shots = {});
  // Whether a task is linked in the group and has not ended.
  bool alive(U task);
};

}  // namespace vesk::test
