/*
 * Sorts creature bodies, models and motions into categories, and finds the motions that fit a
 * body. A fixed table gives each body type its category and name. build, which needs loaded
 * animations, carries those categories over to the models the skeletons use, after object names
 * have marked bosses and before suffixed variants copy from their base model; of then answers from
 * the resulting map. Motions are sorted by name alone and matched to bodies by channel count.
 */
#include "assets/creature_categories.h"

#include <algorithm>
#include <string_view>

#include "assets/arcade_source.h"

namespace vesk {

namespace {

struct BodyType {
  Category category;
  const char* name;
};

constexpr Category Z = Category::Zombies, H = Category::Humans, B = Category::Bosses;

// An entry's position is the body type number that also indexes the skeletons, so rows can't be
// reordered. The fixed length rejects an extra row, but a missing one would compile and leave a
// null name at the end.
constexpr BodyType kBodyTypes[CreatureAnimations::kBodyTypes] = {
    {Z, "Kenfis (dog)"},  // 0
    {Z, "Saruzou (monkey)"},  // 1
    {H, "Corwin Vardell"},  // 2
    {Z, "Ebitan A"},  // 3
    {Z, "Ebitan B"},  // 4
    {Z, "MrG (cut)"},  // 5
    {Z, "Murrer (molb)"},  // 6
    {Z, "Bouere (frog)"},  // 7
    {Z, "Kenfis, dark"},  // 8
    {Z, "Saruzou, dark"},  // 9
    {Z, "syndy (cut)"},  // 10
    {Z, "Sam"},  // 11
    {Z, "debu (cut)"},  // 12
    {H, "G"},  // 13
    {H, "human (haride)"},  // 14
    {H, "human (staje)"},  // 15
    {Z, "Simon"},  // 16
    {H, "researcher"},  // 17
    {Z, "Rubin (semu)"},  // 18
    {H, "researcher"},  // 19
    {H, "researcher"},  // 20
    {H, "researcher"},  // 21
    {H, "researcher"},  // 22
    {H, "researcher (woman)"},  // 23
    {Z, "Kageo (mummy)"},  // 24
    {H, "researcher (woman)"},  // 25
    {H, "researcher (woman)"},  // 26
    {H, "researcher (woman)"},  // 27
    {Z, "Neil"},  // 28
    {Z, "Cyril"},  // 29
    {Z, "Samson"},  // 30
    {Z, "Harris"},  // 31
    {Z, "Gilmore"},  // 32
    {Z, "Bentley"},  // 33
    {H, "Tamsel"},  // 34
    {B, "Chariot, armoured"},  // 35
    {B, "Chariot, armour off"},  // 36
    {Z, "Drake"},  // 37
    {Z, "kage"},  // 38
    {Z, "lubin (cut)"},  // 39
    {Z, "Kenfis, variant"},  // 40
    {Z, "neopetit"},  // 41
    {Z, "neopetit 2"},  // 42
    {Z, "neopetit 3"},  // 43
    {Z, "pkenb"},  // 44
    {Z, "Bentley b"},  // 45
    {Z, "Ebitan C (pdolob)"},  // 46
    {Z, "Harris b"},  // 47
    {Z, "Taran (taraba)"},  // 48
    {H, "researcher"},  // 49
    {B, "Hangedman"},  // 50
    {Z, "Bentley c"},  // 51
    {Z, "disiprin (cut)"},  // 52
    {Z, "Robert (tetuman)"},  // 53
    {Z, "Harris, 21 joints"},  // 54
    {Z, "Devilon (small devilon)"},  // 55
    {Z, "neozom (cut)"},  // 56
    {Z, "Bourbon (kageo2)"},  // 57
    {Z, "Gilmore b"},  // 58
    {Z, "Moody"},  // 59
    {H, "Dr. Morthane"},  // 60
    {Z, "Kageo b"},  // 61
    {Z, "Bourbon b"},  // 62
    {Z, "Gilmore c"},  // 63
    {B, "Hermit"},  // 64
    {Z, "Bentley d"},  // 65
    {Z, "baba (cut)"},  // 66
    {H, "Tamsel, creature (bad ending)"},  // 67
    {Z, "Parlor (kageta)"},  // 68
    {B, "Hangedman (devilonx)"},  // 69
    {Z, "moodyb"},  // 70
    {Z, "Harris c"},  // 71
    {Z, "Bentley e"},  // 72
    {Z, "Bourbon c"},  // 73
    {Z, "Gilmore d"},  // 74
    {Z, "hiru (cut leech)"},  // 75
    {B, "Magician"},  // 76
    {Z, "Harris d"},  // 77
    {H, "Dr. Morthane, second model"},  // 78
    {Z, "Kenfis jp"},  // 79
    {Z, "Kenfis jp, dark"},  // 80
    {Z, "Kenfis jp, variant"},  // 81
    {Z, "taalu"},  // 82
    {Z, "taalu b"},  // 83
    {Z, "Burner"},  // 84
    {Z, "Burner b"},  // 85
    {Z, "Kageo c"},  // 86
    {Z, "kageta b"},  // 87
    {Z, "moodyc"},  // 88
    {Z, "Bentley f"},  // 89
    {Z, "Taran b (tarabab)"},  // 90
    {Z, "gfrog"},  // 91
    {Z, "moodyb b"},  // 92
    {Z, "moodyc c"},  // 93
};

struct KindPatterns {
  MotionKind kind;
  std::vector<std::string_view> patterns;
};

// Tried in this order; the first kind with a pattern inside the name wins.
const std::vector<KindPatterns>& kindPatterns() {
  // Built on the first call. The order of the rows settles names that match several: "run_atk"
  // holds patterns of both Attack and Walk and becomes Attack.
  static const std::vector<KindPatterns> table = {
      {MotionKind::Death, {"dead", "sini", "taore", "finish", "sinderu", "saigo", "taor"}},
      {MotionKind::Hit, {"hit", "dam", "dm", "yara", "utare", "futtob"}},
      {MotionKind::Attack, {"atk", "att", "naguri", "nagu", "kou", "chop", "tackle", "kamu", "kiri", "nage", "kick",
                            "keri", "tossin", "uti", "hikkaki", "bat_", "knif"}},
      {MotionKind::Walk, {"walk", "aruk", "aluk", "run", "dash", "hasiri", "hashiru", "fly", "glider", "alu"}},
      {MotionKind::Idle, {"kamae", "pose", "base", "kihon", "taiki", "machi", "mati", "kyoro", "tomari", "otake"}},
  };
  return table;
}

// Indexed by the MotionKind values 0 to 4; Other has no entry.
constexpr const char* kKindNames[] = {"Idle", "Walk", "Attack", "Hit", "Death"};

bool bossName(std::string_view name) {
  // The exceptions come first because they could otherwise match a prefix below: "devilonm_a"
  // begins with "devilon", and "hyum_min" with "hyum".
  if (name.empty() || name.starts_with("devilonm") || (name.size() >= 5 && name.ends_with("_min"))) return false;
  for (std::string_view prefix : {"hyum", "devilon", "elien", "boss3", "boss4"})
    if (name.starts_with(prefix)) return true;
  return false;
}

}  // namespace

// A type outside the table counts as Zombies, unlike in the method of, which reports an unlisted
// model as having no category.
Category CreatureCategories::ofType(int type) {
  return type >= 0 && type < CreatureAnimations::kBodyTypes ? kBodyTypes[type].category : Category::Zombies;
}

const char* CreatureCategories::typeName(int type) {
  return type >= 0 && type < CreatureAnimations::kBodyTypes ? kBodyTypes[type].name : "?";
}

void CreatureCategories::build(const CreatureAnimations& animations) {
  names = arcadeObjectNames(animations.mainData);
  modelCategories.clear();
  // Boss names go in first. The skeleton pass below replaces only Zombies, so it can't override
  // them.
  for (std::size_t m = 0; m < names.size(); ++m)
    if (bossName(names[m])) modelCategories[std::uint32_t(m)] = Category::Bosses;

  const std::size_t types = std::min<std::size_t>(animations.skeletons.size(), CreatureAnimations::kBodyTypes);
  for (std::size_t t = 0; t < types; ++t)
    for (const SkeletonNode& node : animations.skeletons[t].nodes) {
      if (node.model == 0) continue;
      // A model shared by several bodies takes the category of the first, but Zombies gives way to
      // a later one. Used by types 0, 2 and 35 in turn, it starts as Zombies, becomes Humans and
      // stays so.
      const auto [it, added] = modelCategories.try_emplace(node.model, ofType(int(t)));
      if (!added && it->second == Category::Zombies) it->second = ofType(int(t));
    }

  std::map<std::string, std::uint32_t> lastOfName;
  // When a name occurs more than once the highest index wins, and a variant takes its category
  // from that model.
  for (std::size_t m = 0; m < names.size(); ++m) lastOfName[names[m]] = std::uint32_t(m);
  for (std::size_t m = 0; m < names.size(); ++m) {
    const std::string& n = names[m];
    // At least one character must stand before the suffix. "abc_DD" looks up "abc" and has its own
    // category overwritten by that of the base; if the base is unknown or has none, it keeps what
    // it had.
    if (n.size() < 4 || !n.ends_with("_DD")) continue;
    const auto base = lastOfName.find(n.substr(0, n.size() - 3));
    if (base == lastOfName.end()) continue;
    const auto category = modelCategories.find(base->second);
    if (category != modelCategories.end()) modelCategories[std::uint32_t(m)] = category->second;
  }
}

std::optional<Category> CreatureCategories::of(std::uint32_t model) const {
  const auto it = modelCategories.find(model);
  if (it == modelCategories.end()) return std::nullopt;
  return it->second;
}

std::string CreatureCategories::name(std::uint32_t index) const { return index < names.size() ? names[index] : std::string(); }

// The search is case-sensitive and matches anywhere in the name; an empty name becomes Other.
MotionKind motionKind(const std::string& name) {
  for (const KindPatterns& k : kindPatterns())
    for (std::string_view p : k.patterns)
      if (name.find(p) != std::string::npos) return k.kind;
  return MotionKind::Other;
}

const char* motionKindName(MotionKind kind) {
  // As an unsigned number a negative kind is also above 4, so every value outside the table gets
  // the general name.
  const auto k = static_cast<std::uint32_t>(kind);
  return k <= 4 ? kKindNames[k] : "Motion";
}

std::vector<int> compatibleMotions(const CreatureAnimations& animations, int type) {
  std::vector<int> out;
  if (type < 0 || std::size_t(type) >= animations.skeletons.size()) return out;
  const Skeleton& s = animations.skeletons[std::size_t(type)];
  if (s.nodes.empty()) return out;
  // Unusable motions are left at 0 channels, while a body with nodes has at least one part, so the
  // two never match.
  for (std::size_t j = 0; j < animations.motions.size(); ++j)
    if (animations.motions[j].channels == s.partCount && animations.motions[j].frames > 0) out.push_back(int(j));
  return out;
}

int stepMotion(const CreatureAnimations& animations, int type, int motion, int step) {
  if (type < 0 || std::size_t(type) >= animations.skeletons.size() || animations.motions.empty()) return motion;
  const auto n = std::int64_t(animations.motions.size());
  const std::int32_t parts = animations.skeletons[std::size_t(type)].partCount;
  // Wrapped into 0..n-1 whatever the step, so a long step back never
  // indexes before the list.
  std::int64_t g = motion;
  for (std::int64_t k = 0; k < n; ++k) {
    // Adding n before the second remainder brings a negative result back into range: from 0 with
    // step -1 and 674 motions, -1 becomes 673. With a step of 1 or -1, n tries cover the whole
    // list and end on the starting motion.
    g = ((g + step) % n + n) % n;
    if (animations.motions[std::size_t(g)].channels == parts) return int(g);
  }
  return motion;
}

}  // namespace vesk
