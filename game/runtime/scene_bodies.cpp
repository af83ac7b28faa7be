// Players 3 and 4 in the cut scenes of a four-seat game. The game moves and
// draws the cut-scene bodies of players 1 and 2 only; every frame, two extra
// bodies are added as copies of those, dressed as the extra players'
// characters and placed beside them, by a placement variant of the scene or
// by the simple placement table below.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/scene.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

constexpr I kInPlay = 5, kEndingState = 7, kEndingScene = 19;

// The routine windows of the player scenes. Three windows hold the routines
// of two scenes each: the scene started last decides when it is one of
// `other`.
struct SceneWindow {
  U first, end;
  I scene;
  std::array<I, 2> other;
};
constexpr SceneWindow kWindows[] = {
    {0x4BAB0, 0x4BFB0, 0, {-1, -1}},  {0x4BFB0, 0x4C3A0, 2, {-1, -1}},  {0x4C3A0, 0x4C550, 3, {-1, -1}},
    {0x4C550, 0x4C700, 4, {-1, -1}},  {0x4C700, 0x4C980, 5, {13, -1}},  {0x4C980, 0x4CC00, 6, {12, -1}},
    {0x4CC00, 0x4CEE0, 7, {10, 11}},  {0x4CEE0, 0x4D0B0, 8, {-1, -1}},  {0x4D0B0, 0x4D2F0, 9, {-1, -1}},
    {0x4D2F0, 0x4D450, 10, {-1, -1}}, {0x4D450, 0x4D5C0, 11, {-1, -1}}, {0x4D5C0, 0x4D710, 12, {-1, -1}},
    {0x4D710, 0x4D870, 13, {-1, -1}}, {0x4D870, 0x4DB00, 14, {-1, -1}},
};
// Every player scene's routines and the car's; from kLateScenes on, those of
// scenes 14 to 17.
constexpr U kScenesFirst = 0x4BAB0, kScenesEnd = 0x4E400, kLateScenes = 0x4D870;

I windowScene(U routine, I last) {
  for (const SceneWindow& w : kWindows)
    if (routine >= w.first && routine < w.end) return last >= 0 && (last == w.other[0] || last == w.other[1]) ? last : w.scene;
  return -1;
}

// The simple placement of a scene: whether extra bodies show, and their
// sideways distances from their source bodies and depth offsets.
struct SceneFour {
  bool on = false;
  float side3 = 0, side4 = 0, depth3 = 0, depth4 = 0;
};
constexpr std::array<SceneFour, 15> kSceneFour{{
    {true, 5, 6, 13, 17}, {}, {true, 5, 6, 13, 17}, {}, {}, {}, {true, 4, -6, 2, 10}, {true, 9, 6, 6, 4}, {},
    {true, 7, -8, 6, 0}, {true, 6, -3, 10, 8}, {true, 9, -4, 10, 12}, {true, 8, -2, 14, 26}, {}, {},
}};

// VESK_COOP4_SCENE_TUNE: "scene=side3,side4,depth3,depth4" entries split by
// semicolons; each replaces its scene's row and turns it on.
std::vector<std::pair<I, SceneFour>> readTune() {
  std::vector<std::pair<I, SceneFour>> tune;
  const char* text = std::getenv("VESK_COOP4_SCENE_TUNE");
  if (text == nullptr) return tune;
  const std::string all = text;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = std::min(all.find(';', at), all.size());
    const std::string entry = all.substr(at, end - at);
    int scene = 0;
    SceneFour row{true};
    if (std::sscanf(entry.c_str(), "%d=%f,%f,%f,%f", &scene, &row.side3, &row.side4, &row.depth3, &row.depth4) == 5 &&
        scene >= 0 && scene < static_cast<int>(kSceneFour.size()))
      tune.emplace_back(scene, row);
    at = end + 1;
  }
  return tune;
}

void shift(std::array<float, 12>& m, float dx, float dz) {
  m[9] += dx;
  m[11] += dz;
}

}  // namespace

I Runtime::player_scene_now() const {
  for (I seat = 0; seat < 2; ++seat)
    if (const I scene = windowScene(mem.u32(seat_record(seat) + 176), playerScenes[1]); scene >= 0) return scene;
  return -1;
}

I Runtime::coop4_variant_scene() const {
  if (mem.u16(A::kMode) == 4 && mem.u16(A::kSubMode) == 8 && mem.u8(A::kChapter) == 6 && mem.u8(A::kArea) == 2)
    return kEndingScene;
  const U a = mem.u32(seat_record(0) + 176), b = mem.u32(seat_record(1) + 176);
  const auto inScenes = [](U r) { return r >= kScenesFirst && r < kScenesEnd; };
  if (!inScenes(a) && !inScenes(b)) return -1;
  if ((a >= kLateScenes || b >= kLateScenes) && playerScenes[0] > 13) return playerScenes[0];
  return player_scene_now();
}

I Runtime::coop4_scene_type(I from, I slot) {
  const auto mapped = [&](I type) { return type == from || !coop4_part_map(from, type).empty(); };
  if (const I cast = castTypes[static_cast<std::size_t>(2 + (slot & 1))]; cast >= 0 && mapped(cast)) return cast;
  if (chars_on()) {
    if (coop4_bodies_swapped()) return -1;
    if (const I type = pm_body_type((slot & 3) ^ 2); mapped(type)) return type;
  }
  const I own = slot + 14;
  return own == from ? -1 : own;
}

U Runtime::actor_gun_model(I from, I to, const DrawModel& d) const {
  constexpr I kZombieTamsel = 67, kGunHand = 6;
  constexpr U kGunHandModel = 1817;
  return to == kZombieTamsel && !pcType(kZombieTamsel) && d.shadow == 0 && playerType(from) && d.partId <= 30 &&
                 d.model == kGunHandModel && roleClass(from, d.partId) == kGunHand
             ? kGunOnlyKey
             : 0;
}

void Runtime::coop4_scene_bodies() {
  static const bool twoBodies = std::getenv("VESK_COOP4_TWO_BODIES") != nullptr;
  static const bool trace = std::getenv("VESK_TRACE_COOP4_SCENE") != nullptr;
  if (twoBodies || !coop4_on()) return;
  const auto inPlay = [&](I seat) { return seat_state(seat) == kInPlay; };
  const I variant = coop4_variant_scene();
  if (variant == kEndingScene) {
    I ending = 0;
    for (I seat = 0; seat < 4; ++seat) ending += seat_state(seat) == kInPlay || seat_state(seat) == kEndingState ? 1 : 0;
    if (ending <= 2) return;
  } else if (coop4_players_real() <= 2 && !((inPlay(0) || inPlay(1)) && (inPlay(2) || inPlay(3)))) {
    return;
  }
  if (coop4_scene_variant(variant)) return;

  const std::array<bool, 2> extra{inPlay(2), inPlay(3)};
  const std::array<U, 2> body{seatBody(0), seatBody(1)};
  I scene = -1;
  for (I seat = 0; seat < 2 && scene < 0; ++seat) scene = windowScene(mem.u32(seat_record(seat) + 176), playerScenes[0]);
  if (trace && logLine && scene != coop4TracedScene) {
    logLine("4P cut-scene " + std::to_string(scene) + " at frame " + std::to_string(frameNumber));
    coop4TracedScene = scene;
  }
  static const std::vector<std::pair<I, SceneFour>> tune = readTune();
  if (scene < 0 || body[0] == 0) return;
  SceneFour row = scene < static_cast<I>(kSceneFour.size()) ? kSceneFour[static_cast<std::size_t>(scene)] : SceneFour{};
  for (const auto& [s, tuned] : tune)
    if (s == scene) row = tuned;
  if (!row.on) return;

  // Only what the game drew is scanned, so body 4 never copies body 3.
  const std::size_t nModels = drawModels.size(), nSkins = skinDraws.size();
  std::array<bool, 2> drawn{};
  for (std::size_t k = 0; k < nModels; ++k)
    for (std::size_t b = 0; b < 2; ++b) drawn[b] = drawn[b] || (body[b] != 0 && drawModels[k].body == body[b]);
  if (!drawn[0] && !drawn[1]) return;
  std::array<std::array<float, 3>, 2> at{};
  std::array<float, 2> first{};
  for (std::size_t b = 0; b < 2; ++b)
    if (body[b] != 0) {
      first[b] = mem.f32(body[b] + 484);
      at[b] = {mem.f32(body[b] + 520), mem.f32(body[b] + 524), mem.f32(body[b] + 528)};
    }
  float side = 1;
  if (drawn[0] && drawn[1]) side = at[1][0] > at[0][0] ? -1.0f : 1.0f;
  else side = first[drawn[0] ? 0 : 1] < 0 ? -1.0f : 1.0f;

  for (I slot = 0; slot < 2; ++slot) {
    if (!extra[static_cast<std::size_t>(slot)]) continue;
    // Body 3 copies player 1 and body 4 player 2, each the other when its own is not drawn.
    const std::size_t src = slot == 0 ? (drawn[0] ? 0 : 1) : (drawn[1] ? 1 : 0);
    const U source = body[src];
    const I from = mem.s16(source + 204);
    const I to = coop4_scene_type(from, slot);
    if (to < 0) continue;
    const PartMap& map = coop4_part_map(from, to);
    if (map.empty()) continue;
    const float sign = src == 0 ? side : -side;
    float dx = sign * row.side3, dz = row.depth3;
    if (slot == 1 && src == 1) dx = sign * row.side4, dz = row.depth4;
    else if (slot == 1 && extra[0]) dx = sign * 2 * row.side3, dz = row.depth4;
    if (trace && logLine && frameNumber % 40 == 0) {
      char line[200];
      std::snprintf(line, sizeof line, "4P body %d from %d drawn %d%d at %.1f %.1f %.1f / %.1f %.1f %.1f off %.1f %.1f %.1f",
                    slot + 3, static_cast<int>(src) + 1, drawn[0] ? 1 : 0, drawn[1] ? 1 : 0, double{at[0][0]},
                    double{at[0][1]}, double{at[0][2]}, double{at[1][0]}, double{at[1][1]}, double{at[1][2]}, double{dx},
                    0.0, double{dz});
      logLine(line);
    }
    if ((castFlag != 0 || charDressFlag != 0) && castTypes[static_cast<std::size_t>(2 + slot)] >= 0) {
      std::vector<DrawModel> models;
      std::vector<SkinDraw> skins;
      actor_dress(source, from, to, map, nModels, nSkins, models, skins);
      for (DrawModel& d : models) shift(d.matrix, dx, dz);
      for (SkinDraw& s : skins) shift(s.matrixA, dx, dz), shift(s.matrixB, dx, dz);
      drawModels.insert(drawModels.end(), models.begin(), models.end());
      skinDraws.insert(skinDraws.end(), skins.begin(), skins.end());
      continue;
    }
    for (std::size_t k = 0; k < nModels; ++k) {
      DrawModel d = drawModels[k];
      // Vardell's frame models that his part no longer holds stay behind.
      if (d.body != source || (d.model >= 181 && d.model <= 330 && d.model != mem.u32(d.part))) continue;
      const U gun = to == 67 ? actor_gun_model(from, 67, d) : 0;
      d.model = coop4_copy_model(map, from, to, d);
      shift(d.matrix, dx, dz);
      drawModels.push_back(d);
      if (gun != 0) {
        d.model = gun;
        drawModels.push_back(d);
      }
    }
    for (std::size_t k = 0; k < nSkins; ++k) {
      SkinDraw s = skinDraws[k];
      if (s.task != source) continue;
      s.type = to;
      shift(s.matrixA, dx, dz);
      shift(s.matrixB, dx, dz);
      skinDraws.push_back(s);
    }
  }
}

}  // namespace vesk::game
