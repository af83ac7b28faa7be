// A view and a runtime for the model stages' tests: an arcade stage the test
// fills, room for the frame's placement records, and game models made with
// a place and a turn.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/view/game_view.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

struct ModelFixture : RuntimeBoard {
  ModelFixture() {
    view.arcadeStage = std::make_unique<StageData>();
    view.arcadeStage->source = Source::Arcade;
    view.framePlacements.reserve(64);
  }

  // A stored draw-list matrix: a turn of `degrees` about y, then the place.
  static std::array<float, 12> turned(float degrees, float x = 0, float y = 0, float z = 0) {
    const float a = degrees * 3.14159265f / 180.0f;
    // Stored transposed: element 3c + r is row r, column c.
    return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a), x, y, z};
  }
  static game::DrawModel drawn(std::uint32_t id, float x = 0, float y = 0, float z = 0) {
    game::DrawModel d;
    d.model = id;
    d.matrix = turned(0, x, y, z);
    return d;
  }
  static game::M34 at(float x, float y, float z) {
    game::M34 m;
    m.m[9] = x, m.m[10] = y, m.m[11] = z;
    return m;
  }

  // The items one game-drawn model step appends.
  std::vector<DrawItem> drawOne(std::uint32_t id, const game::DrawModel& d, int category = game::GameView::kWorld,
                                const game::M34& world = {}) {
    const std::size_t before = view.frameItems.size();
    view.drawGameModel(rt, id, world, d, category);
    return {view.frameItems.begin() + static_cast<std::ptrdiff_t>(before), view.frameItems.end()};
  }

  game::GameView view;
};

}  // namespace vesk::test
