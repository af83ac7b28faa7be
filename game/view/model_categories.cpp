// Which of the five mix categories a drawn model belongs to, whether a model
// is drawable in the chapter, and the arcade placement index of a model.
#include <SDL3/SDL.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// Indexed by the category number when mixCat logs, so the order has to follow the values of
// GameView's category constants.
constexpr const char* kName[] = {"humans", "creatures", "bosses", "world", "effects"};

// Model IDs of effects, as inclusive ranges.
constexpr std::uint32_t kEffectIds[][2] = {{6, 35},     {45, 83},     {107, 180},   {512, 611},
                                           {1013, 1032}, {1130, 1187}, {1632, 1633}, {2546, 2565}};

// These lists hold name beginnings, not whole names: "bat" also takes "bat01". "gfrog" needs its
// own entry beside "frog" because the comparison starts at the first letter.
constexpr std::string_view kEffects[] = {"hitchia", "inukemu",   "kemukeke", "item_kira",
                                         "mizuzuzu", "shoubushu", "shashin",  "sizukub"};
constexpr std::string_view kCreatures[] = {"bat",   "frog", "gfrog", "haris",     "siriru_ono", "kageo",
                                           "mol_",  "moly", "ebit",  "hndl_buki", "churun",     "chu_dam"};
constexpr std::string_view kBossNames[] = {"bakufuu", "gagii", "bosssaigo"};
constexpr std::string_view kHumanNames[] = {"tams_d"};

// A byte offset from the body's address.
constexpr std::uint32_t kBodyType = 204;  // the body's signed type word

template <std::size_t N>
bool begins(const std::string& name, const std::string_view (&prefixes)[N]) {
  // A name shorter than the prefix compares unequal, so an empty name matches none of the lists.
  for (std::string_view p : prefixes)
    if (name.compare(0, p.size(), p) == 0) return true;
  return false;
}

// The category a model's name says, or -1.
int namedCat(const std::string& name) {
  // The first list that matches decides, so a prefix added to an earlier list takes names away
  // from the later ones.
  if (begins(name, kEffects)) return GameView::kEffects;
  if (begins(name, kCreatures)) return GameView::kCreatures;
  if (begins(name, kBossNames)) return GameView::kBosses;
  if (begins(name, kHumanNames)) return GameView::kHumans;
  return -1;
}

// Everything but humans and bosses becomes creatures; a part's category therefore never yields
// world or effects.
int fromCategory(Category c) {
  if (c == Category::Humans) return GameView::kHumans;
  if (c == Category::Bosses) return GameView::kBosses;
  return GameView::kCreatures;
}

bool isEffect(std::uint32_t id) {
  // Both ends belong to the range: 83 is an effect, 84 is not, and 107 is one again.
  for (const auto& r : kEffectIds)
    if (id >= r[0] && id <= r[1]) return true;
  return false;
}

bool isCarSeat(std::uint32_t id) { return id == 392 || id == 393 || (id >= 7480 && id <= 7483); }

}  // namespace

bool bodyTypeOf(port::Mem& mem, std::uint32_t body, int& type) {
  // On failure the type is left untouched; mixCat relies on this to keep its -1 for the log.
  if (mem.host(body + kBodyType) == nullptr) return false;
  type = mem.s16(body + kBodyType);
  return true;
}

int bodyMixCat(int type) { return Runtime::bodyCategory(type); }

// The first rule that applies wins, from the sky flag down to the name, and world is what remains.
// modelWorld and dispatchModel each ask for the same model, so the answer has to be the same
// within a frame, or a model would get the PC size and the arcade shape. The result also serves as
// a shift count and an index into kName.
int GameView::mixCat(const Runtime& runtime, const DrawModel& d) const {
  static const bool logMix = std::getenv("VESK_MIX_LOG") != nullptr;
  const Model* arcade = nullptr;
  if (arcadeStage) {
    const auto found = arcadeStage->models.find(d.model);
    if (found != arcadeStage->models.end()) arcade = &found->second;
  }
  int type = -1;
  const char* reason = "world";
  int cat = kWorld;
  if (d.sky != 0) {
    reason = "sky";
  } else if (isEffect(d.model)) {
    cat = kEffects, reason = "effect";
  } else if (isCarSeat(d.model)) {
    cat = kHumans, reason = "car seat";
  } else if (d.bossPart != 0) {
    // A boss part is settled before its body is looked at, so the body's type cannot move it to
    // another category.
    cat = kBosses, reason = "boss part";
  } else if (d.body != 0 && bodyTypeOf(runtime.mem, d.body, type)) {
    reason = "body";
    cat = bodyMixCat(type);
  } else if (categories) {
    // The part table goes before the name. Without the table the name is not consulted either, and
    // the model stays world.
    if (const auto part = categories->of(d.model)) {
      cat = fromCategory(*part), reason = "part";
    } else if (arcade && namedCat(arcade->name) >= 0) {
      cat = namedCat(arcade->name), reason = "name";
    }
  }
  // The insert runs only while logging is on, and lets each model ID through once, with the
  // category of its first drawing.
  if (logMix && mixLogged.insert(d.model).second) {
    const std::uint32_t routine = d.task != 0 && runtime.mem.host(d.task) != nullptr ? runtime.mem.u32(d.task) : 0;
    SDL_Log("mix: model %#x %s -> %s (%s, type %d, routine %#x, frame %llu)", d.model,
            arcade && !arcade->name.empty() ? arcade->name.c_str() : "-", kName[cat], reason, type, routine,
            static_cast<unsigned long long>(runtime.frameNumber));
  }
  return cat;
}

bool GameView::hasModel(std::uint32_t id) const {
  const StageData* first = pcStage ? pcStage.get() : arcadeStage.get();
  if (!first) return false;
  const Model* model = nullptr;
  if (const auto found = first->models.find(id); found != first->models.end()) model = &found->second;
  // In mixed mode a PC model that is absent or has no triangles gives way to the arcade model of
  // the same ID.
  if (mixed && (!model || model->triangleCount() == 0) && arcadeStage) {
    const auto found = arcadeStage->models.find(id);
    model = found != arcadeStage->models.end() ? &found->second : nullptr;
  }
  if (!model || model->triangleCount() == 0) return false;
  // Each drawable model's bounds are logged once in the run.
  static std::mutex mutex;
  static std::set<std::uint32_t> logged;
  const std::lock_guard lock(mutex);
  // The set is static and shared by all callers, hence the lock around the insert.
  if (logged.insert(id).second)
    SDL_Log("model %#x (%s): bounds %.2f..%.2f %.2f..%.2f %.2f..%.2f", id, pcStage ? "PC" : "arcade",
            model->boundsMin[0], model->boundsMax[0], model->boundsMin[1], model->boundsMax[1], model->boundsMin[2],
            model->boundsMax[2]);
  return true;
}

int GameView::romIndexOf(std::uint32_t id, int zone) const {
  const auto first = firstIndex.find(id);
  if (first == firstIndex.end()) return -1;
  // A zone out of range, such as -1, gives the first row. The negative test has to come before the
  // cast to an unsigned size.
  if (zone < 0 || static_cast<std::size_t>(zone) >= zoneIndices.size()) return first->second;
  const std::set<int>& inZone = zoneIndices[static_cast<std::size_t>(zone)];
  const auto [from, to] = allIndices.equal_range(id);
  // If an ID has rows 12 and 40 and the zone holds only 40, the result is 40; if the zone holds
  // neither, it is the first row placed.
  for (auto i = from; i != to; ++i)
    if (inZone.count(i->second) != 0) return i->second;
  return first->second;
}

}  // namespace vesk::game
