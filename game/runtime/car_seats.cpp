// The car scene's front seats: the game draws each seated player as one
// model; a seat that shows another character gets instead a whole body of
// that character's type, posed from a seated frame and fitted to the seat,
// with its belly skin and the heroine's strip. Developer variables tune the
// pose, the fit and single joints, and trace what is built.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;

namespace {

// A joint's angle additions.
struct CarJoint {
  // The joint's number, which is a node's role in the body tree, and what is added to its x, y and
  // z angles. A full turn is 0x10000, so 0x4000 is 90 degrees and 0xC000 is -90.
  I joint;
  std::array<std::uint16_t, 3> add;
};

// The seated pose: built-in adjustments by seat (both seats' first), the
// seated motion's frame, and the fit to the seat (a translation, a turn about
// y in degrees, a scale and a turn about z in degrees).
const std::vector<CarJoint> kBothAdjust{{4, {0, 0, 0x4000}}, {8, {0, 0, 0x4000}}, {5, {0, 0, 0xC000}}, {9, {0, 0, 0xC000}}};
// Joined to kBothAdjust in one list; a joint named in both would get the sum of the two.
const std::array<std::vector<CarJoint>, 2> kSeatAdjust{{
    {{14, {0, 0, 0xD400}}, {15, {0, 0, 0xD000}}, {17, {0, 0, 0x2C00}}, {18, {0, 0, 0x3000}}},
    {{14, {0, 0, 0xF800}}, {15, {0, 0, 0xC800}}, {17, {0, 0, 0x0800}}, {18, {0, 0, 0x3800}}},
}};
constexpr I kSeatedMotion = 375, kCaneMotion = 289;
constexpr std::array<std::array<float, 6>, 2> kFits{{{-3.0f, -8.5f, 1.2f, 180.0f, 0.9f, 8.0f},
                                                     {-3.0f, -8.8f, 1.2f, 180.0f, 0.9f, 12.0f}}};
// 12 bytes of head, then three 16-bit angles a joint: 12 + 20 * 6 = 132. A body with another joint
// count does not fit this layout, so car_seats_dress() passes it over.
constexpr U kFrameBytes = 132;  // a frame of a 20-joint body
constexpr U kSeatGunHand = 875, kSeatFrameModel = 181;
constexpr U kNothing = 0x7FFFFFFF;


// 180 gives 0x8000 and 12 gives 0x0888. The step through a signed integer lets negative angles
// wrap: -90 becomes -16384, stored as 0xC000.
std::uint16_t turn(float degrees) {
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(degrees * 65536 / 360));
}

}  // namespace

// Has to run just before the seat's model is added to drawModels, since the size at that moment is
// the index the model will get. The frame number lets car_seats_dress() tell an old mark from one
// of this frame.
void Runtime::car_seat_mark(I seat) { carMarks[static_cast<std::size_t>(seat & 1)] = {drawModels.size(), frameNumber}; }

// The body type to build for a seat, or -1 to leave the seat as the game drew it. The developer
// variable is asked first, then the cast, then the player's character; the first that applies
// decides.
I Runtime::car_seat_type(I seat) {
  const I own = seat == 0 ? 2 : 13;
  // "5" gives type 5 to both seats, "5,7" gives 5 and 7, and "0,7" gives 2 and 7.
  if (const char* overlay = std::getenv("VESK_CAR_OVERLAY")) {
    int first = 0, second = 0;
    std::sscanf(overlay, "%d,%d", &first, &second);
    if (seat == 0) return first >= 1 ? first : 2;
    return second >= 1 ? second : first >= 1 ? first : 13;
  }
  if (castFlag) {
    const I cast = castTypes[static_cast<std::size_t>(seat & 3)];
    return cast < 0 || cast == own ? -1 : cast;
  }
  if (!chars_on()) return -1;
  const I k = pm_seat_char(seat);
  if (k <= 0) return -1;
  if (const port::PmExtra* extra = pm_extra(k)) return extra->bodyType;
  if (models_pc_humans() && pcModelDrawable && pcModelDrawable(pm_table(k).model)) return -1;
  const I type = pm_table(k).body;
  return type == own ? -1 : type;
}

void Runtime::car_seats_dress() {
  static const bool trace = std::getenv("VESK_CAR_TRACE") != nullptr;
  static const bool overlay = std::getenv("VESK_CAR_OVERLAY") && !std::getenv("VESK_CAR_BUILTONLY");
  static const bool tree = std::getenv("VESK_CAR_TREE") != nullptr;
  // The seat drawn later first, so that its insert leaves the other's mark
  // in place.
  std::array<I, 2> order{1, 0};
  if (carMarks[0].index > carMarks[1].index) order = {0, 1};
  for (const I seat : order) {
    const CarMark& mark = carMarks[static_cast<std::size_t>(seat)];
    // A mark of another frame, or one after which no model was added, points at no seat model.
    if (mark.frame != frameNumber || mark.index >= drawModels.size()) continue;
    const I t = car_seat_type(seat);
    if (t < 0 || t > 99) continue;
    const U def = mem.u32(A::kBodyDefs + 4 * static_cast<U>(t));
    const U tops = def != 0 ? mem.u32(def + 24) : 0;
    if (def == 0 || tops < 1 || tops > 32 || mem.u32(A::kJointCounts + 4 * static_cast<U>(t)) != 20) continue;

    std::vector<CarJoint> adjust = kBothAdjust;
    adjust.insert(adjust.end(), kSeatAdjust[static_cast<std::size_t>(seat)].begin(),
                  kSeatAdjust[static_cast<std::size_t>(seat)].end());
    I motion = kSeatedMotion, frame = 0;
    if (const char* v = std::getenv("VESK_CAR_POSE")) std::sscanf(v, "%i,%i", &motion, &frame);
    std::array<float, 6> fit = kFits[static_cast<std::size_t>(seat)];
    if (const char* v = std::getenv(seat == 0 ? "VESK_CAR_FIT0" : "VESK_CAR_FIT1"))
      std::sscanf(v, "%f,%f,%f,%f,%f,%f", &fit[0], &fit[1], &fit[2], &fit[3], &fit[4], &fit[5]);
    // Entries such as "14:0,0,D400/5:0,0,0" are parted by '/', with the angles in hexadecimal. One
    // that parses replaces every built-in addition of its joint, so 5:0,0,0 takes them away; one
    // that does not is skipped.
    if (const char* v = std::getenv(seat == 0 ? "VESK_CAR_J0" : "VESK_CAR_J1")) {
      const std::string text = v;
      for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('/', at), text.size());
        const std::string entry = text.substr(at, end - at);
        int joint = 0;
        unsigned x = 0, y = 0, z = 0;
        if (std::sscanf(entry.c_str(), "%d:%x,%x,%x", &joint, &x, &y, &z) == 4) {
          std::erase_if(adjust, [&](const CarJoint& j) { return j.joint == joint; });
          adjust.push_back({joint, {static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                    static_cast<std::uint16_t>(z)}});
        }
        at = end + 1;
      }
    }
    const U pose = mem.u32(A::kMotionFrames + 4 * static_cast<U>(motion)) + static_cast<U>(frame) * kFrameBytes;
    const U cane = std::getenv("VESK_CAR_CANE") ? mem.u32(A::kMotionFrames + 4 * static_cast<U>(kCaneMotion)) : 0;
    const bool caneOn = cane != 0;
    // A copy, because the entry itself may be blanked or erased below while the parts and the
    // trace line still need its fields.
    const DrawModel seatModel = drawModels[mark.index];
    // Joint 14's angles start 12 + 6 * 14 = 96 bytes into the record. Sums wrap at 16 bits, as a
    // full turn does: 0xF000 + 0x4000 is 0x3000.
    const auto angles = [&](U record, I joint, bool adjusted) {
      const U at = record + 12 + 6 * static_cast<U>(joint);
      std::array<std::uint16_t, 3> a{mem.u16(at), mem.u16(at + 2), mem.u16(at + 4)};
      if (adjusted)
        for (const CarJoint& j : adjust)
          if (j.joint == joint)
            for (int k = 0; k < 3; ++k) a[k] = static_cast<std::uint16_t>(a[k] + j.add[k]);
      return a;
    };
    // The seat's place: the fit, then the pose's root (its height only).
    PartXform place = cMul(apJoint({0, 0, 0}, {0, turn(fit[3]), 0}), apJoint({0, 0, 0}, {0, 0, turn(fit[5])}));
    // The scale covers the nine rotation entries only; the translation is set after it and so
    // stays unscaled.
    for (int k = 0; k < 9; ++k) place[k] *= fit[4];
    place[9] = fit[0];
    place[10] = fit[1];
    place[11] = fit[2];
    const PartXform root = cMul(place, apJoint({0, mem.f32(pose + 4), 0}, angles(pose, 0, true)));

    std::vector<DrawModel> made;
    std::array<I, 12> classAt{};
    std::set<I> caneRoles;
    std::vector<I> path;
    bool lastPass = false;
    // Walks the body tree down from a node and adds an entry to `made` for each node with a model.
    // `parent` is the transform the node hangs on, and `path` holds the roles above it, nearest
    // last.
    const auto walk = [&](auto& self, U node, const PartXform& parent, int depth) -> void {
      const std::array<float, 3> offset{mem.f32(node + 4), mem.f32(node + 8), -mem.f32(node + 12)};
      const I role = mem.s32(node + 20);
      const I cls = roleClass(t, role);
      // The class 7 part and up to two joints above it take the cane motion's angles. Those joints
      // are already placed when the part is found, so the roles collected here take full effect
      // only in the next pass.
      if (caneOn && cls == 7) {
        caneRoles.insert(role);
        for (std::size_t k = 0; k < 2 && k < path.size(); ++k) caneRoles.insert(path[path.size() - 1 - k]);
      }
      const auto a = caneRoles.count(role) ? angles(cane, role, false) : angles(pose, role, true);
      const PartXform world = cMul(parent, apJoint(offset, a));
      if (lastPass && tree && logLine && frameNumber % 60 == 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "car tree: type %d role %d parent %d class %d model 0x%X off %.2f %.2f %.2f angles %04X %04X "
                      "%04X",
                      t, role, path.empty() ? 0 : path.back(), cls, mem.u32(node), static_cast<double>(offset[0]),
                      static_cast<double>(offset[1]), static_cast<double>(offset[2]), a[0], a[1], a[2]);
        logLine(line);
      }
      // A node without a model draws nothing, but its transform still carries down to its
      // children.
      if (const U key = mem.u32(node); key != 0) {
        DrawModel d = seatModel;
        d.model = cls == 6 && playerType(t) ? kSeatGunHand : key;
        d.matrix = cMul(seatModel.matrix, world);
        if (PartXform fix; (cls == 1 || (cls == 7 && !caneOn)) && actorPartFix(0, t, cls, fix)) d.matrix = cMul(d.matrix, fix);
        made.push_back(d);
        // The index is noted before the extra model below is added, so the skin hangs on the part
        // itself.
        if (cls >= 0 && cls <= 11) classAt[static_cast<std::size_t>(cls)] = static_cast<I>(made.size() - 1);
        if (cls == 8 && t == 2 && !pcType(2)) {
          d.model = kSeatFrameModel;
          made.push_back(d);
        }
      }
      path.push_back(role);
      const U n = mem.u32(node + 24);
      // The limits on depth and child count bound the recursion if the data is not a proper tree;
      // a node at depth 16 is drawn without its children.
      if (depth < 16 && n >= 1 && n <= 32)
        for (U i = 0; i < n; ++i) self(self, mem.u32(node + 28 + 4 * i), world, depth + 1);
      path.pop_back();
    };
    // With the cane there are two passes: pass 0 finds the roles and pass 1 places the joints
    // knowing them. `made` and classAt start afresh in each, so only the last pass's parts are
    // drawn.
    for (int pass = caneOn ? 0 : 1; pass <= 1; ++pass) {
      lastPass = pass == 1;
      made.clear();
      classAt.fill(-1);
      for (U i = 0; i < tops; ++i) walk(walk, mem.u32(def + 28 + 4 * i), root, 1);
    }
    // Blanked and not erased, so that the indices in the seats' marks still hold.
    if (std::getenv("VESK_CAR_NOBODY"))
      for (DrawModel& d : drawModels)
        if (d.model == 2383 || d.model == 2385) d.model = kNothing;
    if (trace && logLine && frameNumber % 30 == 0) {
      char line[160];
      std::snprintf(line, sizeof line, "car seat %d: type %d, %zu parts in place of model 0x%X", seat, t, made.size(),
                    seatModel.model);
      logLine(line);
    }
    const auto at = drawModels.begin() + static_cast<std::ptrdiff_t>(mark.index);
    // The parts take the place of the seat's model; with the overlay they go in before it and the
    // model stays.
    drawModels.insert(overlay ? at : drawModels.erase(at), made.begin(), made.end());
    // A skin spans two parts and takes a matrix from each; if either part was not made (-1) there
    // is no skin.
    const auto skinOf = [&](I type, I first, I second) {
      if (first < 0 || second < 0) return;
      skinDraws.push_back({.type = type,
                           .matrixA = made[static_cast<std::size_t>(first)].matrix,
                           .matrixB = made[static_cast<std::size_t>(second)].matrix});
    };
    if (!pcType(t) && mem.s16(A::kSkinTemplateOf + 2 * static_cast<U>(t)) != -1) skinOf(t, classAt[8], classAt[9]);
    // Type 34 has a second skin, entered as type 134, between the parts of classes 10 and 11.
    if (t == 34 && !pcType(34)) skinOf(134, classAt[10], classAt[11]);
  }
}

}  // namespace vesk::game
