// Big Head mode: the heads of creatures, and optionally of people and
// bosses, drawn bigger by scaling the frame's draw requests about each
// head's own origin; the game logic never sees it, so shots hit where the
// heads really are. Also the switch of the Hermit's second head.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "assets/creature_categories.h"
#include "game/mods/builtin_mods.h"
#include "game/mods/mod_values.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

namespace {

// The body types of the bosses' bodies.
constexpr std::array<int, 7> kBoss = {35, 36, 50, 55, 64, 69, 76};
constexpr unsigned kLastType = 93;
// Part classes by body type x 31 + part number, 8 bytes a row; class 1 the
// head.
constexpr std::uint32_t kPartClasses = 0x1184E0;
constexpr int kTreeDepth = 32;

// A record whose first byte and byte +256 are both mapped.
bool readable(port::Mem& mem, std::uint32_t address) {
  return mem.host(address) != nullptr && mem.host(address + 256) != nullptr;
}

}  // namespace

BigHeadSettings* bigHeadSettings() {
  static BigHeadSettings settings;
  return &settings;
}

void bigHeadConfigure(bool on, const std::map<std::string, std::string>& values) {
  BigHeadSettings s;
  s.enabled = on;
  const std::string size = valueOf(values, "size", "2x");
  double factor = std::strtod(size.c_str(), nullptr);
  if (!(factor > 1)) factor = 2;  // no number, 1 or less, or not a number
  s.size = static_cast<float>(std::min(factor, 4.0));
  s.everyone = valueOf(values, "who", "Everyone") != "Enemies";
  s.bosses = valueOf(values, "bosses", "On") != "Off";
  *bigHeadSettings() = s;
}

bool bigHeadTypeOn(int type) {
  const BigHeadSettings& s = *bigHeadSettings();
  if (!s.enabled || static_cast<unsigned>(type) > kLastType || s.size == 1.0f) return false;
  const Category category = CreatureCategories::ofType(type);
  if (std::find(kBoss.begin(), kBoss.end(), type) != kBoss.end() || category == Category::Bosses) return s.bosses;
  if (category == Category::Humans) return s.everyone;
  return true;
}

void bigHeadFrame(Runtime& runtime) {
  const BigHeadSettings& s = *bigHeadSettings();
  std::vector<DrawModel>& models = runtime.drawModels;
  if (!s.enabled || s.size == 1.0f || models.empty()) return;
  port::Mem& mem = runtime.mem;
  struct BodyInfo {
    std::uint32_t body;
    int type;
    bool big;
  };
  struct PartHead {
    std::uint32_t part, head;
  };
  struct Pivot {
    std::uint32_t body, head;
    std::uint8_t shadow;
    float x, y, z;
  };
  std::vector<BodyInfo> bodies;
  std::vector<PartHead> heads;
  std::vector<Pivot> pivots;
  std::vector<int> pivotOf(models.size(), -1);
  for (std::size_t j = 0; j < models.size(); ++j) {
    const DrawModel& d = models[j];
    const std::uint32_t part = d.part != 0 ? d.part : d.bossPart;
    if (d.body == 0 || part == 0 || d.sky != 0 || !readable(mem, part)) continue;

    auto body = std::find_if(bodies.begin(), bodies.end(), [&](const BodyInfo& b) { return b.body == d.body; });
    if (body == bodies.end()) {
      const int type = readable(mem, d.body) ? mem.s16(d.body + 204) : -1;
      bodies.push_back({d.body, type, bigHeadTypeOn(type)});
      body = bodies.end() - 1;
    }
    if (!body->big) continue;

    // The head above the part: the head-class node nearest the root.
    auto known = std::find_if(heads.begin(), heads.end(), [&](const PartHead& h) { return h.part == part; });
    if (known == heads.end()) {
      std::uint32_t head = 0, k = part;
      for (int n = 0; n < kTreeDepth && readable(mem, k); ++n) {
        const std::uint32_t number = mem.u32(k + 56);
        const std::uint32_t row = static_cast<std::uint32_t>(body->type) * 31 + number;
        if (number <= 30 && mem.u8(kPartClasses + 8 * row + 3) == 1) head = k;
        const std::uint32_t parent = mem.u32(k + 32);
        if (parent == k || parent == 0) break;
        k = parent;
      }
      heads.push_back({part, head});
      known = heads.end() - 1;
    }
    const std::uint32_t head = known->head;
    if (head == 0) continue;

    int pivot = -1;
    for (std::size_t p = 0; p < pivots.size(); ++p)
      if (pivots[p].body == d.body && pivots[p].head == head && pivots[p].shadow == d.shadow)
        pivot = static_cast<int>(p);
    if (pivot < 0 && part == head) {
      pivots.push_back({d.body, head, d.shadow, d.matrix[9], d.matrix[10], d.matrix[11]});
      pivot = static_cast<int>(pivots.size()) - 1;
    }
    pivotOf[j] = pivot;
  }
  for (std::size_t j = 0; j < models.size(); ++j) {
    if (pivotOf[j] < 0) continue;
    const Pivot& p = pivots[static_cast<std::size_t>(pivotOf[j])];
    std::array<float, 12>& m = models[j].matrix;
    for (int k = 0; k < 9; ++k) m[k] *= s.size;
    const float centre[3] = {p.x, p.y, p.z};
    for (int r = 0; r < 3; ++r) m[9 + r] = centre[r] + (m[9 + r] - centre[r]) * s.size;
  }
}

bool* hermitHeadSettings() {
  static bool on = false;
  return &on;
}

void hermitHeadConfigure(bool on, const std::map<std::string, std::string>&) { *hermitHeadSettings() = on; }

}  // namespace vesk::game
