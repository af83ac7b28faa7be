// The gallery's blood settings (which also colour the PC edition's blood
// pages) and its damage viewer: a body's parts at each damage step the arcade
// program gives them, the head and arms coming off, and the cut rules that
// take child parts away with a damage model.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/gallery/gallery.h"
#include "game/gallery/gallery_damage_data.h"

namespace vesk::game {
namespace {

// Turns tables read from the arcade program image into per-region damage states and, from those,
// into the model and visibility of each skeleton node. damageInit must run for an entry first: it
// fills the step tables, counts how far each region can go and decides which regions can come off.
// stepDamage then moves a region's state, the label methods put that state into words, and
// damageModels reads it without changing it. The blood settings share the gore switch and effect
// list with the damage steps, and a changed PC blood code rebuilds the PC source.
constexpr std::uint32_t kDamageTable = 0x11DFF0;
constexpr std::uint32_t kRoutineTable = 0xC66A0;
constexpr std::uint32_t kBlowOffTable = 0x135940;

// Reads a little-endian word, or 0 when fewer than four bytes remain, so a short or empty image
// looks like a table without entries.
std::uint32_t word32(const std::vector<std::uint8_t>& image, std::uint64_t at) {
  if (at + 4 > image.size()) return 0;
  return static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
         static_cast<std::uint32_t>(image[at + 2]) << 16 | static_cast<std::uint32_t>(image[at + 3]) << 24;
}

bool validType(int type) { return type >= 0 && type < kDamageTypes; }

}  // namespace

// The table holds 16 classes of 8 four-byte steps, 512 bytes a type. Type 1, class 2, step 3 lies
// 512 + 64 + 12 = 588 bytes past its start. Indices out of range give 0, which damageInit takes as
// the end of a class's steps.
std::uint32_t damageWord(const std::vector<std::uint8_t>& program, int type, int partClass, int step) {
  if (!validType(type) || partClass < 0 || partClass >= Gallery::kClasses || step < 0 || step >= Gallery::kSteps)
    return 0;
  return word32(program, kDamageTable + 512ull * type + 32ull * partClass + 4ull * step);
}

std::uint32_t damageRoutineOf(const std::vector<std::uint8_t>& program, int type) {
  return validType(type) ? word32(program, kRoutineTable + 4ull * type) : 0;
}

// One byte per type; 0 means no blow-off step, also for a bad type or a short image.
std::int32_t blowOffOf(const std::vector<std::uint8_t>& program, int type) {
  const std::uint64_t at = kBlowOffTable + static_cast<std::uint64_t>(type);
  return validType(type) && at < program.size() ? program[at] : 0;
}

// The model that replaces a parent node when its child's damage word is 1 under the stump routine;
// 0 leaves the parent alone.
std::uint32_t stumpModel(int type) {
  switch (type) {
    case 0: return 0x84F;
    case 8: return 0x86C;
    case 40: return 0xB8A;
    case 79: return 0x881;
    case 80: return 0x88C;
    case 81: return 0xB9F;
    default: return 0;
  }
}

// Several rows may share a routine, each with its own models and roles, so callers must go through
// them all instead of stopping at the first match. Roles are a bit mask over node part numbers:
// 0x4C has bits 2, 3 and 6 set. The stump row has no roles and works through firstChild alone.
const std::vector<CutRule>& cutRules() {
  static const std::vector<CutRule> kRules = {
      {0x68F20, {0x78F, 0x460, 0x5BA, 0x16EB, 0x139D, 0x1940}, 0x4C, false, false},
      {0x69010, {0x7B0}, 0x4C, false, false},
      {0x690C0, {0x13C6, 0x1135, 0x553, 0x125C, 0x12B7, 0x175A, 0x151E, 0x176D, 0x1955}, 0x4C, false, false},
      {0x691E0, {0x1338, 0x1145, 0x152A, 0x17DA}, 0x4C, false, false},
      {0x692C0, {0x117B, 0xDF8, 0x1590, 0x183D}, 0x4C, false, false},
      {0x693A0, {0x1607, 0x965, 0x1A45}, 0x4C, false, false},
      {0x69470, {0x15B0, 0x945, 0x19E7}, 0x4C, false, false},
      {0x68E20, {0x580, 0x17F, 0xAAA, 0x1482}, 0x4C, false, false},
      {0x68EC0, {0x732}, 0x08, false, false},
      {0x68B50, {0xC8E, 0xCC1, 0xCAA}, 0x04, false, true},
      {0x68B50, {0xC8D, 0xCC0}, 0x48, false, false},
      {0x68B50, {0xCA8}, 0x40, false, true},
      {0x68B50, {0xCA9}, 0x08, false, true},
      {kStumpRoutine,
       {0x863, 0xB7F, 0x886, 0xB99, 0x88C, 0xB9F, 0x87B, 0x845, 0x881, 0x84F, 0x86C, 0xB8A},
       0,
       true,
       false},
  };
  return kRules;
}

// Among the arm classes even numbers go to region 1 and odd ones to region 2. Class 0 and anything
// above 15 belong to no region, so a result of 0 or more also proves the class is a valid index
// into the step tables.
int Gallery::regionOfClass(int partClass) {
  switch (partClass) {
    case 1: return 0;
    case 2: case 4: case 6: return 1;
    case 3: case 5: case 7: return 2;
    case 8: case 9: return 3;
    default: return partClass >= 10 && partClass <= 15 ? 4 : -1;
  }
}

// Clamps the settings before use, then reopens the PC source only if the blood code it was opened
// with has changed, since that throws away every loaded PC stage.
void Gallery::setBlood(const GalleryBlood& settings) {
  blood = settings;
  blood.color = std::clamp(blood.color, 0, 5);
  blood.rgb &= 0xFFFFFFu;
  blood.creature = std::clamp(blood.creature, 0, 2);
  bloodSet = true;
  if (!blood.gore) fx.clear();
  if (!pc) return;
  const std::int32_t code = pcBloodWanted();
  if (code == pcBlood) return;
  pcBlood = code;
  // The stages go before the source that loaded them is replaced, and pcBlood is already updated
  // so that the same settings sent again do no work.
  dropPcStages();
  PcConfig config;
  config.dir = paths.pc;
  config.blood = static_cast<std::uint32_t>(code);
  pc = std::make_unique<PcSource>(config);
  if (!pc->available()) {
    pc.reset();
    // Without a PC source the view falls back to the arcade one, if that is open.
    if (source == Source::Pc && arcade) source = Source::Arcade;
  }
}

// Forgets everything that depends on the PC blood code: loaded stages, remembered load failures
// and thumbnails. Arcade entries stay.
void Gallery::dropPcStages() {
  for (auto it = stages.begin(); it != stages.end();) {
    if (it->first.first != Source::Pc) {
      ++it;
      continue;
    }
    // The renderer must let go of the stage while it still exists, so this comes before the erase;
    // it needs the GL context current.
    renderer.release(*it->second);
    it = stages.erase(it);
  }
  for (auto it = failedStages.begin(); it != failedStages.end();)
    it = it->first == Source::Pc ? failedStages.erase(it) : std::next(it);
  for (auto it = thumbs.begin(); it != thumbs.end();)
    it = it->first.first == Source::Pc ? thumbs.erase(it) : std::next(it);
}

std::string Gallery::bloodLabel() const { return blood.rainbow ? "Rainbow" : galleryBloodColorName(blood.color); }

// Everything is zeroed before the first early return, so an entry without a body type cannot
// inherit the previous creature's damage.
void Gallery::damageInit() {
  hasDamage = false;
  for (auto& row : damageModel)
    for (auto& m : row) m = 0;
  for (auto& s : classSteps) s = 0;
  damageRoutine = 0;
  blowOff = 0;
  for (int r = 0; r < kRegions; ++r) {
    partSteps[r] = 0;
    partOff[r] = false;
    partState[r] = 0;
  }
  fx.clear();
  const GalleryEntry& entry = entryNow();
  const int type = entry.type;
  if (type < 0 || type >= static_cast<int>(animations.skeletons.size()) || type >= kDamageTypes) return;
  const auto& program = animations.maincpu;
  damageRoutine = damageRoutineOf(program, type);
  blowOff = blowOffOf(program, type);
  for (int c = 0; c < kClasses; ++c)
    for (int s = 0; s < kSteps; ++s) {
      const std::uint32_t word = damageWord(program, type, c, s);
      // Steps end at the first zero word, so classSteps is the number of leading non-zero words.
      if (word == 0) break;
      damageModel[c][s] = word;
      classSteps[c] = s + 1;
    }
  std::int32_t flags = 0;
  bool headRule = false;
  // Gathers the roles of all rows for this routine. The four rows of 0x68B50 give 0x04 | 0x48 |
  // 0x40 | 0x08 = 0x4C, so head and both arms can be cut.
  for (const CutRule& rule : cutRules())
    if (rule.routine == damageRoutine) {
      flags |= rule.roles;
      headRule = headRule || rule.firstChild;
    }
  bool rightArm = false, leftArm = false;
  for (const SkeletonNode& node : animations.skeletons[type].nodes) {
    if (node.model == 0) continue;
    const int cls = animations.partClass(type, node.part, 3);
    rightArm = rightArm || cls == 2 || cls == 4 || cls == 6;
    leftArm = leftArm || cls == 3 || cls == 5 || cls == 7;
    if (cls < 0 || cls >= kClasses) continue;
    const int region = regionOfClass(cls);
    if (region < 0) continue;
    // A region has as many steps as its longest class among the nodes that carry a model: classes
    // 8 and 9 with 2 and 4 steps give region 3 four.
    partSteps[region] = std::max(partSteps[region], classSteps[cls]);
    if (classSteps[cls] > 0) hasDamage = true;
  }
  if (!hasDamage) return;
  // The blow-off step takes the place of the damage step with its number. With 3 head steps, a
  // blow-off of 3 leaves 2 steps and then Off, a blow-off of 4 keeps all 3 and adds Off, and 5 is
  // ignored.
  if (blowOff > 0 && partSteps[0] > 0 && blowOff <= partSteps[0] + 1) {
    partSteps[0] = blowOff - 1;
    partOff[0] = true;
  }
  // Bits 2, 3 and 6 of the roles stand for head, right arm and left arm. An arm can go only if the
  // skeleton also has a drawn node of that arm's classes.
  if ((flags & 4) || (headRule && partSteps[0] > 0)) partOff[0] = true;
  partOff[1] = (flags & 8) && rightArm;
  partOff[2] = (flags & 0x40) && leftArm;
  if (std::getenv("VESK_GALLERY_DAMAGE_LOG")) {
    std::fprintf(stderr, "gallery damage: type %d routine %X blow-off %d steps", type, damageRoutine, blowOff);
    for (int r = 0; r < kRegions; ++r)
      std::fprintf(stderr, " %s %d%s", galleryPartName(r), partSteps[r], partOff[r] ? "+off" : "");
    std::fputc('\n', stderr);
  }
}

std::int32_t Gallery::damageSteps(int region) const { return region >= 0 && region < kRegions ? partSteps[region] : 0; }

bool Gallery::partCanGo(int region) const { return region >= 0 && region < kRegions && partOff[region]; }

void Gallery::stepDamage(int region, int delta) {
  if (region < 0 || region >= kRegions || !hasDamage) return;
  const int n = partSteps[region] + (partOff[region] ? 1 : 0);
  if (n == 0) return;
  // State 0 is whole, then come the damage steps and, where allowed, Off. The sum wraps both ways
  // for any delta: with n = 3, stepping -1 from 0 gives (-1 + 4) % 4 = 3.
  partState[region] = ((partState[region] + delta) % (n + 1) + n + 1) % (n + 1);
  if (!blood.gore || partState[region] == 0) return;
  const int type = entryNow().type;
  if (type < 0 || type >= static_cast<int>(animations.skeletons.size())) return;
  const auto& nodes = animations.skeletons[type].nodes;
  auto regionOf = [&](const SkeletonNode& node) { return regionOfClass(animations.partClass(type, node.part, 3)); };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].model == 0 || regionOf(nodes[i]) != region) continue;
    // Only nodes whose parent lies outside the region start an effect, so a chain such as an arm
    // bleeds once, at its top.
    if (nodes[i].parent >= 0 && regionOf(nodes[nodes[i].parent]) == region) continue;
    Fx effect;
    effect.start = clock;
    effect.node = static_cast<std::int32_t>(i);
    fx.push_back(effect);
  }
}

void Gallery::resetDamage() {
  for (auto& state : partState) state = 0;
  fx.clear();
}

std::string Gallery::damageLabel(int region) const {
  if (region < 0 || region >= kRegions || !hasDamage || (partSteps[region] == 0 && !partOff[region])) return "-";
  if (partState[region] == 0) return "Whole";
  // Off is the one state beyond the damage steps, reachable only when partOff is set.
  if (partState[region] > partSteps[region]) return "Off";
  return "Damage " + std::to_string(partState[region]);
}

std::string Gallery::damageNote() const {
  if (entryNow().type < 0) return "A still model: M steps its damage";
  return hasDamage ? "" : "No damage models for this one";
}

// Fills both lists with one entry per node, first the whole body, then damage steps, cut rules,
// parts that are off, and last the removal of everything below a removed node.
void Gallery::damageModels(const Skeleton& skeleton, std::vector<std::uint32_t>& models,
                           std::vector<bool>& removed) const {
  const auto& nodes = skeleton.nodes;
  const std::size_t count = nodes.size();
  models.assign(count, 0);
  removed.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) models[i] = nodes[i].model;
  // Bounds and thumbnail passes and the custom entry get the undamaged body.
  if (!hasDamage || boundsPass || thumbPass || useCustom) return;
  const int type = galleryEntries()[current].type;
  auto classOf = [&](std::size_t i) { return animations.partClass(type, nodes[i].part, 3); };
  std::vector<std::uint32_t> stepModel(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (nodes[i].model == 0) continue;
    const int cls = classOf(i);
    const int region = regionOfClass(cls);
    if (region < 0) continue;
    // A class with fewer steps than its region stays at its last one: 2 steps at region state 4
    // gives k = 2.
    const int k = std::min(classSteps[cls], partState[region]);
    for (int s = 0; s < k; ++s) {
      stepModel[i] = damageModel[cls][s];
      // A keep word leaves the model of an earlier step standing, yet stepModel still records it,
      // so the cut rules below test the latest word and not the model shown.
      if (stepModel[i] != kKeepModel) models[i] = stepModel[i];
    }
  }
  auto applyRules = [&](std::size_t u, std::uint32_t model) {
    for (const CutRule& rule : cutRules()) {
      if (rule.routine != damageRoutine) continue;
      if (std::find(rule.models.begin(), rule.models.end(), model) == rule.models.end()) continue;
      std::uint32_t rolesSeen = 0;
      for (std::size_t c = u + 1; c < count; ++c) {
        if (nodes[c].parent != static_cast<int>(u)) continue;
        if (rule.firstChild) {
          removed[c] = true;
          break;
        }
        const int role = nodes[c].part;
        if (role < 0 || role > 31 || !(static_cast<std::uint32_t>(rule.roles) >> role & 1u)) continue;
        // With onePerRole only the first child of each role goes; further children with the same
        // part number stay.
        if (rule.onePerRole) {
          if (rolesSeen >> role & 1u) continue;
          rolesSeen |= 1u << role;
        }
        removed[c] = true;
      }
    }
  };
  for (std::size_t u = 0; u < count; ++u) {
    if (stepModel[u] == 0) continue;
    applyRules(u, stepModel[u]);
    if (damageRoutine == kStumpRoutine && stepModel[u] == 1 && nodes[u].parent >= 0) {
      const std::uint32_t stump = stumpModel(type);
      if (stump == 0) continue;
      const auto parent = static_cast<std::size_t>(nodes[u].parent);
      models[parent] = stump;
      // The stump model is itself listed in the stump row, so the parent also loses its first
      // child in node order.
      applyRules(parent, stump);
    }
  }
  for (int region = 0; region < kRegions; ++region) {
    if (!partOff[region] || partState[region] <= partSteps[region]) continue;
    for (std::size_t i = 0; i < count; ++i) {
      if (regionOfClass(classOf(i)) != region) continue;
      // Marking the top node of the region is enough, as the last loop carries the removal down.
      if (nodes[i].parent >= 0 && regionOfClass(classOf(nodes[i].parent)) == region) continue;
      removed[i] = true;
    }
  }
  // One forward pass reaches all descendants, whatever their region, provided parents come before
  // their children in the node list; applyRules relies on the same order.
  for (std::size_t i = 0; i < count; ++i)
    if (nodes[i].parent >= 0 && removed[nodes[i].parent]) removed[i] = true;
}

}  // namespace vesk::game
