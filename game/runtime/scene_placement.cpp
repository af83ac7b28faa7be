// The placement variants at work: every frame of a variant scene records
// the bodies of players 1 and 2 in world space with the camera, notices the
// camera's cuts (shots), and each extra body replays a recorded frame of its
// source, moved by offsets that follow the camera or stay fixed in the
// world, turned, mirrored, kept apart from the others and dressed as the
// extra player's character.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "assets/scene.h"
#include "game/runtime/morthane_fix.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using A = port::A;
using U = Runtime::U;
using I = Runtime::I;
using Vec = std::array<float, 3>;

namespace {

// The routine addresses below are compared with the first word of a body, which is how the
// ending's two actors are told from other drawn bodies.
constexpr I kInPlay = 5, kEndingScene = 19;
constexpr U kEndingActor1 = 0x59120, kEndingActor2 = 0x59B10;
// The turn limits are cosines of the angle between two view directions: 0.985 is just under 10
// degrees and 0.99625 about 5. The move limits are world distances between two successive records.
constexpr float kCutTurn = 0.985f, kCutMove = 6.0f, kTraceMove = 1.5f, kTraceTurn = 0.99625f;
// For two pure rotations the compared value is (1 + 2 cos angle) / 3, so 2/3 stands for a turn of
// 60 degrees: cos 60 is 0.5 and (1 + 1) / 3 = 0.667.
constexpr float kTeleport = 6.0f, kJumpTurn = 0.6666667f, kJumpHeight = 0.05f;
constexpr float kAxisMin = 1e-4f, kPushMin = 0.01f;
constexpr int kShotStartRecords = 3, kApartPasses = 4;
// Entries 0 to 8 are three rows of three, the turning part, and 9 to 11 are the position. The
// helpers below and the 36-byte step from a body's matrix to its position both rely on this
// layout.
constexpr PartXform kId{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
bool morthane(I type) { return type == 60 || type == 78; }
Vec add(Vec a, Vec b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec sub(Vec a, Vec b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec scale(Vec a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
float dot(Vec a, Vec b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float length(Vec a) { return std::sqrt(dot(a, a)); }
Vec position(const PartXform& m) { return {m[9], m[10], m[11]}; }
Vec row(const PartXform& m, int r) { return {m[3 * r], m[3 * r + 1], m[3 * r + 2]}; }
Vec column(const PartXform& m, int c) { return {m[c], m[3 + c], m[6 + c]}; }
// A vector with its part along u taken away, at unit length (zero when
// shorter than `least`).
Vec level(Vec v, Vec u, float least) {
  // The zero result lets callers add it without effect or test for it, where a division by a tiny
  // length would give a wild direction.
  const Vec flat = sub(v, scale(u, dot(v, u)));
  const float l = length(flat);
  return l < least ? Vec{} : scale(flat, 1 / l);
}
PartXform moved(PartXform m, Vec by) {
  m[9] += by[0];
  m[10] += by[1];
  m[11] += by[2];
  return m;
}
// The reflection in the plane through p across the unit normal n.
PartXform reflection(Vec n, Vec p) {
  // Each point x goes to x - 2(n.x)n + 2(n.p)n. With n = (1, 0, 0) and p = (3, 0, 0), x = 5
  // becomes -5 + 6 = 1 and x = 3 stays. The factor 2 is right for a unit n, so callers must
  // normalise it first.
  PartXform m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = (i == j ? 1.0f : 0.0f) - 2 * n[i] * n[j];
  const float d = 2 * dot(n, p);
  m[9] = d * n[0];
  m[10] = d * n[1];
  m[11] = d * n[2];
  return m;
}
// A turn by `degrees` about the unit axis u, right-handed, for row points.
PartXform turnAbout(Vec u, float degrees) {
  // The position part stays zero, so this turns about the origin, and a caller that wants another
  // centre has to add the shift itself. For u = (0, 1, 0) and 90 degrees, the x axis goes to -z
  // and the z axis to +x.
  const float a = degrees * 3.1415927f / 180, c = std::cos(a), s = std::sin(a);
  PartXform m{};
  const float cross[3][3] = {{0, -u[2], u[1]}, {u[2], 0, -u[0]}, {-u[1], u[0], 0}};
  // The column form's c I + s [u]x + (1 - c) u u^T, transposed.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[3 * i + j] = (i == j ? c : 0.0f) + s * cross[j][i] + (1 - c) * u[i] * u[j];
  return m;
}
// The first record in which source b is drawn.
template <class Records>
auto firstDrawn(Records& records, std::size_t b) {
  // The records are ordered by index, so the first match is the oldest one still kept. The result
  // is the end iterator when the source is drawn in none of them.
  return std::find_if(records.begin(), records.end(), [&](const auto& e) { return e.second.drawn[b]; });
}
PartXform readMatrix(port::Mem& mem, U at) {
  PartXform m;
  for (U k = 0; k < 12; ++k) m[k] = mem.f32(at + 4 * k);
  return m;
}

}  // namespace

// Compares the source's body matrix in this record with the one before. A turn of more than 60
// degrees or a change of more than 0.05 in world height counts as a jump. A missing neighbour,
// such as an erased record, gives false. Whether the body was drawn is not looked at here; the
// caller tests that.
bool Runtime::scene4pPoseJump(I source, I index) const {
  if (index <= 0) return false;
  const auto before = scene4pRecords.find(index - 1), now = scene4pRecords.find(index);
  if (before == scene4pRecords.end() || now == scene4pRecords.end()) return false;
  const PartXform& p = before->second.body[static_cast<std::size_t>(source)];
  const PartXform& q = now->second.body[static_cast<std::size_t>(source)];
  float pq = 0, pp = 0, qq = 0;
  for (int k = 0; k < 9; ++k) pq += p[k] * q[k], pp += p[k] * p[k], qq += q[k] * q[k];
  // The division by both lengths takes uniform scale out of the comparison. An all-zero matrix, as
  // when there was no body, has no length, so the turn test is passed over and the height decides.
  if (pp != 0 && qq != 0 && pq / (std::sqrt(pp) * std::sqrt(qq)) < kJumpTurn) return true;
  return std::fabs(q[10] - p[10]) > kJumpHeight;
}

// The ends are indices into the recorded models, while `placed` gives where each of those went in
// drawModels. SIZE_MAX marks a model that was left out, and a skin needs both of its ends, so
// nothing is added then.
void Runtime::scene4pEndSkin(const std::array<I, 2>& ends, const std::vector<std::size_t>& placed, I type) {
  if (ends[0] < 0 || ends[1] < 0) return;
  const std::size_t a = placed[static_cast<std::size_t>(ends[0])], b = placed[static_cast<std::size_t>(ends[1])];
  if (a == SIZE_MAX || b == SIZE_MAX) return;
  skinDraws.push_back({.type = type, .matrixA = drawModels[a].matrix, .matrixB = drawModels[b].matrix});
}

// Runs last in a frame. It drops records that later frames cannot ask for, so the history does not
// grow with the length of the scene.
void Runtime::scene4pKeepReachable(const std::array<SeatPlan, 2>& plans, I cur) {
  // The records a plan can reach: the held and camera records from 0, the
  // delayed ones, the shot's first and those before it; and for each the
  // latest record before it and the first after it in which a source is
  // drawn. Until a source's mirror pairs are made, the first record in
  // which it is drawn stays too: the pairs are made from that record.
  I held = -1, delay = 0;
  // With no hold and no camera record `held` stays -1, which makes the first span, 0 to -1, empty.
  for (const SeatPlan& p : plans) held = std::max({held, p.hold, p.cam}), delay = std::max(delay, p.delay);
  const I shotStart = scene4pRecords.at(cur).shotStart;
  // At record 100 with a longest delay of 10 and a shot begun at 90, the spans keep 86 to 100 and
  // 87 to 90. The spare records before each start serve the comparisons with one and two records
  // earlier in scene4p_place.
  const std::array<std::pair<I, I>, 3> spans{{{0, held}, {cur - delay - 4, cur}, {shotStart - kShotStartRecords, shotStart}}};
  const auto inSpan = [&](I i) {
    return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return i >= s.first && i <= s.second; });
  };
  // Single records outside the spans. The search for a drawn record walks down from the wanted
  // index and then up, so the nearest drawn neighbour on either side has to survive for it to give
  // the same answer after the erasing.
  std::set<I> keep;
  for (const auto& [first, last] : spans)
    for (std::size_t b = 0; b < 2 && last >= first; ++b) {
      // A reverse iterator made from lower_bound starts at the element just before it, so the walk
      // begins at the last record below the span.
      auto lower = scene4pRecords.lower_bound(first);
      for (auto it = std::make_reverse_iterator(lower); it != scene4pRecords.rend(); ++it)
        if (it->second.drawn[b]) {
          keep.insert(it->first);
          break;
        }
      for (auto it = scene4pRecords.upper_bound(last); it != scene4pRecords.end(); ++it)
        if (it->second.drawn[b]) {
          keep.insert(it->first);
          break;
        }
    }
  for (std::size_t b = 0; b < 2; ++b) {
    if (mirrorMade[b] != 0) continue;
    if (const auto first = firstDrawn(scene4pRecords, b); first != scene4pRecords.end())
      keep.insert(first->first);
  }
  // Erasing does not renumber the records: the keys stay the record indices, and scene4pCount goes
  // on counting from the start of the run.
  std::erase_if(scene4pRecords, [&](const auto& r) { return !inSpan(r.first) && !keep.count(r.first); });
}

// Runs once per frame of a variant scene, with frame numbers that follow each other. It first
// records the sources, then works out where the two extra seats stand, pushes fixed ones apart,
// and appends the copies to drawModels and skinDraws. Recording comes first because a seat without
// delay replays the record made in the same call.
void Runtime::scene4p_place(I scene, const std::array<SeatPlan, 2>& plans) {
  static const char* traceText = std::getenv("VESK_TRACE_SCENE4P");
  static const bool trace = traceText != nullptr;
  static const bool traceAll = trace && traceText[0] == '2';
  char line[400];

  // A. A new scene, or a frame skipped or repeated, starts the records again.
  if (scene != scene4pScene || frameNumber != scene4pFrame + 1) {
    // Record indices restart at 0, and the plans' from, until, hold and cam are such indices. The
    // mirror data was worked out from the old records, so it has to go with them.
    scene4pRecords.clear();
    scene4pCount = 0;
    for (std::size_t b = 0; b < 2; ++b) mirrorPairs[b].clear(), mirrorFixes[b].clear(), mirrorMade[b] = 0;
  }
  scene4pScene = scene;
  scene4pFrame = frameNumber;

  // B. The source bodies: the seats' cut-scene bodies, in the ending its actors.
  std::array<U, 2> src{seatBody(0), seatBody(1)};
  // The ending does not use the seat bodies. Its actors are looked for among the bodies drawn this
  // frame, so an actor that is not drawn leaves its source at 0 and counts as absent.
  if (scene == kEndingScene) {
    src = {0, 0};
    for (const DrawModel& d : drawModels)
      if (d.body != 0) {
        const U routine = mem.u32(d.body);
        if (routine == kEndingActor1) src[0] = d.body;
        if (routine == kEndingActor2) src[1] = d.body;
      }
  }

  // C. The record of this frame.
  Scene4pRec rec;
  const U slot = mem.u32(A::kCameraSlot);
  // This matrix takes world points to view space, and its inverse brings the drawn matrices back.
  // In cMul the right-hand matrix acts first.
  rec.camera = readMatrix(mem, A::kCameraSlots + A::kCameraSlotBytes * slot);
  const PartXform toWorld = rigidInverse(rec.camera);
  for (const DrawModel& d : drawModels)
    for (std::size_t b = 0; b < 2; ++b)
      if (d.body != 0 && d.body == src[b]) {
        // World space makes the record independent of this frame's camera, so it can be drawn
        // later under a different one.
        DrawModel w = d;
        w.matrix = cMul(toWorld, d.matrix);
        rec.models[b].push_back(w);
        rec.drawn[b] = true;
      }
  for (const SkinDraw& s : skinDraws)
    for (std::size_t b = 0; b < 2; ++b)
      if (s.task != 0 && s.task == src[b]) {
        SkinDraw w = s;
        w.matrixA = cMul(toWorld, s.matrixA);
        w.matrixB = cMul(toWorld, s.matrixB);
        rec.skins[b].push_back(w);
      }
  std::array<Vec, 2> viewAt{};
  std::array<float, 2> viewFirst{};
  for (std::size_t b = 0; b < 2; ++b)
    if (src[b] != 0) {
      // The twelve floats at 484 put the position at 484 + 36 = 520. The matrix is in view space,
      // like the draws; the view values are kept for the side test below, the world form for the
      // record. It is read even when the body is not drawn.
      const PartXform view = readMatrix(mem, src[b] + 484);
      rec.body[b] = cMul(toWorld, view);
      rec.type[b] = mem.s16(src[b] + 204);
      viewFirst[b] = view[0];
      viewAt[b] = position(view);
    }
  // The dressing is worked out while the source is in the pose being recorded, because it reads
  // the live body and its parts. A replay many frames later would find them in another pose. Both
  // sources are prepared for both seats, since a plan may name either one.
  if (castFlag != 0 || charDressFlag != 0)
    for (std::size_t s = 0; s < 2; ++s) {
      if (castTypes[2 + s] < 0) continue;
      for (std::size_t b = 0; b < 2; ++b) {
        if (!rec.drawn[b]) continue;
        const I from = rec.type[b];
        const I t = coop4_scene_type(from, static_cast<I>(s));
        if (t < 0 || coop4_part_map(from, t).empty()) continue;
        // Remembers which character the data below was made for. Drawing uses the data only if the
        // seat's type is still this one.
        rec.dressType[s][b] = t;
        const std::vector<DrawModel>& models = rec.models[b];
        const bool cane = morthane(t) && !morthane(from);
        if (cane) rec.caneFound[s][b] = actor_cane_arm(src[b], from, models.data(), models.size(), rec.cane[s][b]);
        const std::map<U, PartXform>& corrections = actor_pose(src[b], from, t);
        if (!corrections.empty() || cane) {
          std::vector<PartXform>& pose = rec.pose[s][b];
          // One entry for each recorded model, identity where there is no correction. Drawing
          // takes the equal sizes as the sign that a pose was made.
          pose.assign(models.size(), kId);
          rec.bellyFix[s][b] = {kId, kId};
          for (std::size_t i = 0; i < models.size(); ++i) {
            const DrawModel& d = models[i];
            const I cls = roleClass(from, d.partId);
            if (const auto c = corrections.find(d.part); c != corrections.end()) {
              pose[i] = c->second;
              // The corrections of classes 8 and 9 are kept again by end, 8 for matrixA and 9 for
              // matrixB, so that the recorded skins can follow the corrected parts.
              if (d.shadow == 0 && (cls == 8 || cls == 9)) rec.bellyFix[s][b][static_cast<std::size_t>(cls - 8)] = c->second;
            }
            if (cane && cls == 1) pose[i] = cMul(pose[i], kMorthaneHead);
            if (cane && cls == 7) pose[i] = cMul(pose[i], kMorthaneHand);
          }
          rec.posed[s][b] = true;
        }
        // True only if the source has no skin of a type other than 134, which includes having none
        // at all; otherwise its own skin is recorded and will be retyped.
        const bool belly = std::none_of(rec.skins[b].begin(), rec.skins[b].end(),
                                        [](const SkinDraw& k) { return k.type != 134; }) &&
                           actor_needs_belly(from, t);
        for (std::size_t i = 0; i < models.size(); ++i) {
          const DrawModel& d = models[i];
          // Shadows and models the part does not hold at this moment cannot serve as ends. If
          // several draws qualify for one end, the last one wins.
          if (d.shadow != 0 || d.model != mem.u32(d.part)) continue;
          const I cls = roleClass(from, d.partId);
          if (belly && (cls == 8 || cls == 9)) rec.bellyEnds[s][b][static_cast<std::size_t>(cls - 8)] = static_cast<I>(i);
          if (t == 34 && from != 34 && (cls == 10 || cls == 11))
            rec.stripEnds[s][b][static_cast<std::size_t>(cls - 10)] = static_cast<I>(i);
        }
        // Prepares one extra draw for a source of another type dressed as type 2: it borrows the
        // matrix of the first fitting class 8 model and shows an animated frame model there.
        if (t == 2 && from != 2 && !pcType(2) && !models.empty() && mem.s16(src[b] + 208) != 360)
          for (std::size_t i = 0; i < models.size(); ++i) {
            const DrawModel& d = models[i];
            if (d.shadow != 0 || d.partId > 30 || roleClass(from, d.partId) != 8 || d.model != mem.u32(d.part)) continue;
            rec.frameModel[s][b] = static_cast<I>(i);
            const std::uint8_t chapter = mem.u8(A::kChapter);
            const I h = mem.u16(src[b] + 246), f = mem.s16(src[b] + 244);
            // Chapters 5 and 6 run through 281 to 330 on the frame counter, changing every second
            // count: 205 gives 102 % 50 = 2, so 283. Elsewhere h picks a half of 181 to 280 and f
            // the step: h = 3 and f = 20 give 50 + 10, so 241.
            rec.frameKey[s][b] = chapter == 5 || chapter == 6 ? 281 + (mem.u32(A::kFrameCounter) >> 1) % 50
                                                               : static_cast<U>(181 + (50 * (h & 1) + f / 2) % 100);
            break;
          }
      }
    }
  // The sign points from the other player towards player 1 in the view: -1 when player 2 has the
  // larger x. With one source drawn there is nothing to compare, so the sign of the first entry of
  // its view matrix decides.
  if (rec.drawn[0] && rec.drawn[1]) rec.side = viewAt[1][0] > viewAt[0][0] ? -1.0f : 1.0f;
  else if (rec.drawn[0] || rec.drawn[1]) rec.side = viewFirst[rec.drawn[0] ? 0 : 1] < 0 ? -1.0f : 1.0f;
  const I cur = scene4pCount;
  if (!scene4pRecords.empty()) {
    const Scene4pRec& last = scene4pRecords.rbegin()->second;
    // A cut is a jump in the camera's place or its depth direction between two successive records.
    // A turn of 11 degrees, cosine 0.982, starts a new shot and one of 9 degrees, 0.988, does not.
    // A roll about the depth axis leaves that direction unchanged and is not noticed.
    const float movedBy = length(sub(position(rigidInverse(last.camera)), position(toWorld)));
    const float turned = dot(column(last.camera, 2), column(rec.camera, 2));
    const bool cut = turned < kCutTurn || movedBy > kCutMove;
    rec.shot = last.shot + (cut ? 1 : 0);
    rec.shotStart = cut ? cur : last.shotStart;
    if (trace && logLine && (cut || movedBy > kTraceMove || turned < kTraceTurn)) {
      std::snprintf(line, sizeof line, "scene4p %d rec %d: camera moved %.2f turned %.4f%s -> shot %d", scene, cur,
                    double{movedBy}, double{turned}, cut ? " CUT" : "", rec.shot);
      logLine(line);
    }
  }
  // The local record is moved from here, so the code below reads `now`. References into the map
  // stay valid because nothing is erased until the end of the call.
  scene4pRecords.emplace(cur, std::move(rec));
  const I n = ++scene4pCount;
  const Scene4pRec& now = scene4pRecords.at(cur);
  const auto drawnAt = [&](std::size_t b, I i) {
    const auto r = scene4pRecords.find(i);
    return r != scene4pRecords.end() && r->second.drawn[b];
  };

  // D to G. Where each seat stands.
  struct Placement {
    bool on = false, fixed = false, mirrored = false;
    I record = 0, type = 0;
    std::size_t source = 0;
    const PartMap* map = nullptr;
    PartXform place = kId, mirror = kId;
    Vec at{}, up{};
    float gap = 0;
  };
  std::array<Placement, 2> seats{};
  for (std::size_t seat = 0; seat < 2; ++seat) {
    // Both limits are inclusive: from = 10 and until = 20 show the copy in records 10 to 20, as n
    // is cur + 1. `hide` names shots, not records.
    const SeatPlan& plan = plans[seat];
    if (seat_state(static_cast<I>(2 + seat)) != kInPlay || !plan.on || plan.from >= n || plan.until < cur ||
        std::find(plan.hide.begin(), plan.hide.end(), now.shot) != plan.hide.end())
      continue;
    // A hold follows the source up to that record and then freezes: hold = 30 gives 12 at record
    // 12 and 30 at record 50. A delay of 15 gives 0 at record 10 and 25 at record 40.
    I k = plan.hold >= 0 ? std::min(cur, plan.hold) : std::max(0, cur - plan.delay);
    const std::size_t b = plan.src >= 0 ? static_cast<std::size_t>(plan.src) : seat;
    // At the start of a fixed seat's shot nothing from before a teleport or
    // a pose jump of its source is replayed.
    const I s0 = now.shotStart;
    if (plan.fix && plan.hold == -1 && s0 > 0 && k < s0 + kShotStartRecords && s0 < n)
      for (I j = s0; j <= std::max(s0, std::min(s0 + kShotStartRecords, cur)); ++j) {
        if (!drawnAt(b, j - 1) || !drawnAt(b, j)) continue;
        const Vec was = position(scene4pRecords.at(j - 1).body[b]), is = position(scene4pRecords.at(j).body[b]);
        // A teleport settles the start at once. Record j is the first one in the new place, so k
        // may not lie before it.
        if (length(sub(is, was)) > kTeleport) {
          k = std::max(k, j);
          break;
        }
        const I source = static_cast<I>(b);
        // In a row of jumps the first alone moves k, so a source that goes on turning fast does
        // not drag the start along with it.
        if (scene4pPoseJump(source, j) && !(j >= 2 && drawnAt(b, j - 2) && scene4pPoseJump(source, j - 1)))
          k = std::max(k, j);
      }
    I used = -1;
    // The newest drawn record at or before k wins. Failing that, a held or delayed seat takes the
    // first drawn one after k, so it can show before its own time has come round to a drawn
    // record.
    for (auto it = scene4pRecords.upper_bound(k); it != scene4pRecords.begin();)
      if ((--it)->second.drawn[b]) {
        used = it->first;
        break;
      }
    if (used < 0 && k + 1 < n && !(plan.hold == -1 && plan.delay == 0))
      for (auto it = scene4pRecords.upper_bound(k); it != scene4pRecords.end() && used < 0; ++it)
        if (it->second.drawn[b]) used = it->first;
    if (used < 0) continue;
    const Scene4pRec& r = scene4pRecords.at(used);
    const I from = r.type[b];
    if (from == 0) continue;
    const I t = coop4_scene_type(from, static_cast<I>(seat));
    if (t < 0) continue;
    const PartMap& map = coop4_part_map(from, t);
    if (map.empty()) continue;
    Placement& p = seats[seat];
    p = {.on = true, .fixed = plan.fix, .record = used, .type = t, .source = b, .map = &map, .gap = plan.gap};

    // E. The mirror, and the source's mirror pairs once a run.
    const PartXform& body = r.body[b];
    const Vec bodyAt = position(body);
    // The mirror plane goes through the body's origin, across its own sideways row, so the body
    // stays in place and swaps left and right. A row too short to give a direction yields no
    // mirror.
    const auto across = [&](const PartXform& m) {
      const Vec a = row(m, 0);
      const float l = length(a);
      return l > kAxisMin ? std::optional<PartXform>(reflection(scale(a, 1 / l), position(m))) : std::nullopt;
    };
    if (plan.mirror)
      if (const auto m = across(body)) p.mirrored = true, p.mirror = *m;
    // The flag is set once per source and run, so pairing does not change from frame to frame and
    // parts do not swap while the scene plays. A drawn record is sure to exist here, because
    // `used` was found among them.
    if (plan.mirror && mirrorMade[b] == 0) {
      mirrorMade[b] = 1;
      const auto first = firstDrawn(scene4pRecords, b);
      const std::vector<DrawModel>& models = first->second.models[b];
      const PartXform& fb = first->second.body[b];
      const auto local = [&](const DrawModel& d) {
        const Vec o = sub(position(d.matrix), position(fb));
        return Vec{dot(o, row(fb, 0)), dot(o, row(fb, 1)), dot(o, row(fb, 2))};
      };
      std::vector<I> nearest(models.size());
      for (std::size_t i = 0; i < models.size(); ++i) {
        const Vec pi = local(models[i]);
        float best = INFINITY;
        for (std::size_t j = 0; j < models.size(); ++j) {
          if (models[j].shadow != models[i].shadow) continue;
          const Vec pj = local(models[j]);
          // The sum of the x values measures from part j to the mirror image of part i. For i at
          // (0.4, 1, 0), a part at (-0.4, 1, 0.1) scores 0.01. A part on the middle line is its
          // own best match with 0.
          const float e = (pj[0] + pi[0]) * (pj[0] + pi[0]) + (pj[1] - pi[1]) * (pj[1] - pi[1]) +
                          (pj[2] - pi[2]) * (pj[2] - pi[2]);
          if (e < best) best = e, nearest[i] = static_cast<I>(j);
        }
      }
      std::vector<I>& pairs = mirrorPairs[b];
      pairs.resize(models.size());
      std::size_t paired = 0;
      for (std::size_t i = 0; i < models.size(); ++i) {
        const I j = nearest[i];
        // A pair must be mutual: when i's nearest is j but j's nearest is another part, i keeps
        // itself. This stops one limb from driving two others.
        pairs[i] = nearest[static_cast<std::size_t>(j)] == static_cast<I>(i) ? j : static_cast<I>(i);
        paired += pairs[i] != static_cast<I>(i) ? 1 : 0;
      }
      const PartXform mb = across(fb).value_or(kId);
      mirrorFixes[b].clear();
      // Chosen so that in the first record the partner's matrix times the fix equals the mirrored
      // matrix of part i. The fix then stays constant while the partner moves. It holds one
      // reflection and the seat's mirror adds a second, so the drawn part is not turned inside
      // out.
      for (std::size_t i = 0; i < models.size(); ++i)
        mirrorFixes[b].push_back(cMul(rigidInverse(models[static_cast<std::size_t>(pairs[i])].matrix), cMul(mb, models[i].matrix)));
      if (logLine)
        logLine("scene4p " + std::to_string(scene) + ": mirror pairs of body " + std::to_string(b + 1) + ": " +
                std::to_string(paired / 2) + " of " + std::to_string(models.size()) + " draws");
      if (trace && logLine)
        for (std::size_t i = 0; i < models.size(); ++i) {
          const Vec q = local(models[i]);
          std::snprintf(line, sizeof line, "  draw %zu model 0x%X%s at %.2f %.2f %.2f -> %d", i, models[i].model,
                        models[i].shadow != 0 ? " shadow" : "", double{q[0]}, double{q[1]}, double{q[2]}, pairs[i]);
          logLine(line);
        }
    }

    // F. The seat's transform: a turn about the source's place, then the offset.
    const Scene4pRec& ref = plan.fix ? scene4pRecords.at(plan.cam >= 0 ? std::min(cur, plan.cam) : now.shotStart) : r;
    // For a positive `out`, copies move away from the other player. With player 1 at x = -2 and
    // player 2 at x = 3, side is -1, so out = 5 puts player 1's copy 5 to the lower side and
    // player 2's copy 5 to the higher.
    const float so = ref.side * plan.out * (b == 1 ? -1.0f : 1.0f);
    const Vec bodyUp = row(body, 1);
    const float upLength = length(bodyUp);
    // World up is negative y, so for a fixed seat plan.up = 2 lowers y by 2. A following seat uses
    // the body's own second row instead.
    p.up = plan.fix ? Vec{0, -1, 0} : upLength > 0 ? scale(bodyUp, 1 / upLength) : Vec{};
    const PartXform& v = ref.camera;
    Vec o{};
    if (!plan.fix) {
      o = add(add(scale(column(v, 0), so), scale(column(v, 1), plan.up)), scale(column(v, 2), plan.away));
    } else if (plan.world) {
      o = add(Vec{plan.wx, 0, plan.wz}, scale(p.up, plan.up));
    } else {
      // The camera axes are levelled first, so a tilted camera does not lift a fixed body off the
      // ground or shorten its distance.
      o = add(add(scale(level(column(v, 0), p.up, kAxisMin), so), scale(p.up, plan.up)),
              scale(level(column(v, 2), p.up, kAxisMin), plan.away));
    }
    // Printed as wx and wz, the values a world plan takes, so an offset found by camera can be
    // carried over as a world one.
    if (trace && logLine && plan.fix && (cur == plan.cam || cur == now.shotStart)) {
      const Vec eye = position(rigidInverse(v));
      std::snprintf(line, sizeof line, "scene4p %d rec %d seat %d: camera offset = wx:%.1f,wz:%.1f (camera at %.1f %.1f %.1f)",
                    scene, cur, static_cast<int>(seat) + 3, double{o[0]}, double{o[2]}, double{eye[0]}, double{eye[1]},
                    double{eye[2]});
      logLine(line);
    }
    p.place = turnAbout(p.up, plan.yaw);
    // A turn about the origin would swing the body round it: one at (10, 0, 0) turned by 90
    // degrees about (0, -1, 0) lands at (0, 0, 10). The shift (10, 0, -10) takes it back, and the
    // offset is added to that.
    const PartXform turned = cMul(p.place, moved(kId, bodyAt));
    p.place = moved(p.place, add(sub(bodyAt, position(turned)), o));
    p.at = add(bodyAt, o);
  }

  // G. Fixed bodies keep their distance from the players and each other.
  const Vec shotSide = column(scene4pRecords.at(now.shotStart).camera, 0);
  // A push away from one body can bring the seat too near another, hence several passes. Seats
  // that are not fixed are not moved, but the fixed ones still make room for them. Distances to
  // the players use their current bodies, not the replayed record.
  for (int pass = 0; pass < kApartPasses; ++pass)
    for (std::size_t seat = 0; seat < 2; ++seat) {
      Placement& p = seats[seat];
      if (!p.on || !p.fixed) continue;
      std::vector<Vec> others;
      for (std::size_t b = 0; b < 2; ++b)
        if (now.drawn[b]) others.push_back(position(now.body[b]));
      if (seats[1 - seat].on) others.push_back(seats[1 - seat].at);
      for (const Vec& other : others) {
        Vec away = sub(p.at, other);
        away = sub(away, scale(p.up, dot(away, p.up)));
        float d = length(away);
        if (d >= p.gap) continue;
        // Bodies in almost the same spot give no usable direction. The two seats then go to
        // opposite sides of the shot, by the whole gap since d becomes 0.
        if (d < kPushMin) {
          away = level(scale(shotSide, seat == 0 ? -1.0f : 1.0f), p.up, kPushMin);
          if (away == Vec{}) continue;
          d = 0;
        } else {
          away = scale(away, 1 / d);
        }
        // With a gap of 4 and a distance of 2.5 the push is 1.5. `at` and `place` must move
        // together, because the tests read one and the drawing the other.
        const Vec push = scale(away, p.gap - d);
        p.at = add(p.at, push);
        p.place = moved(p.place, push);
      }
    }

  // H. The place trace.
  if (trace && logLine && (cur % 20 == 0 || traceAll)) {
    const Vec a = position(now.body[0]), b = position(now.body[1]), eye = position(toWorld);
    const auto heading = [](const PartXform& m) { return double{std::atan2(m[6], m[8]) * 57.29578f}; };
    std::snprintf(line, sizeof line,
                  "scene4p %d rec %d shot %d drawn %d%d copies %d%d: p1 %.1f %.1f %.1f p2 %.1f %.1f %.1f p3 %.1f %.1f %.1f "
                  "p4 %.1f %.1f %.1f camera %.1f %.1f %.1f yaw p1 %.0f p2 %.0f",
                  scene, cur, now.shot, now.drawn[0] ? 1 : 0, now.drawn[1] ? 1 : 0, seats[0].on ? 1 : 0, seats[1].on ? 1 : 0,
                  double{a[0]}, double{a[1]}, double{a[2]}, double{b[0]}, double{b[1]}, double{b[2]},
                  double{seats[0].at[0]}, double{seats[0].at[1]}, double{seats[0].at[2]}, double{seats[1].at[0]},
                  double{seats[1].at[1]}, double{seats[1].at[2]}, double{eye[0]}, double{eye[1]}, double{eye[2]},
                  heading(now.body[0]), heading(now.body[1]));
    logLine(line);
  }

  // I. Drawing.
  for (std::size_t seat = 0; seat < 2; ++seat) {
    const Placement& p = seats[seat];
    if (!p.on) continue;
    const Scene4pRec& r = scene4pRecords.at(p.record);
    const std::size_t b = p.source;
    const I from = r.type[b], t = p.type;
    // Read from the right: mirror in place, turn and move in the world, then into the view of the
    // current camera, whatever camera the record was made under.
    PartXform f = cMul(now.camera, p.place);
    if (p.mirrored) f = cMul(f, p.mirror);
    // The seat's type is worked out anew each frame, so it can differ from the one the record was
    // dressed for. The pose, cane, end and frame data then do not fit and are left out.
    const bool dress = r.dressType[seat][b] == t;
    const std::vector<DrawModel>& models = r.models[b];
    const std::vector<PartXform>& pose = r.pose[seat][b];
    const bool posed = dress && pose.size() == models.size();
    // The pairs are indices into the first drawn record's models and can be used only if this
    // record has the same number of draws.
    const bool pairs = p.mirrored && mirrorPairs[b].size() == models.size() && mirrorFixes[b].size() == models.size();
    const std::size_t firstModel = drawModels.size(), firstSkin = skinDraws.size();
    std::vector<std::size_t> placed(models.size(), SIZE_MAX);
    const I frameModel = dress ? r.frameModel[seat][b] : -1;
    const auto fixOf = [&](const DrawModel& d) {
      PartXform fix = kId;
      actorPartFix(from, t, roleClass(from, d.partId), fix);
      return fix;
    };
    // One more turn after the last model draws the frame model, using the matrix of the model it
    // was tied to.
    for (std::size_t n = 0; n < models.size() + (frameModel >= 0 ? 1 : 0); ++n) {
      const bool frame = n == models.size();
      const std::size_t i = frame ? static_cast<std::size_t>(frameModel) : n;
      const DrawModel& d = models[i];
      if (!frame && d.model >= 181 && d.model <= 330 && d.model != mem.u32(d.part) && !(t == 2 && dress && from == 2))
        continue;
      const U key = frame ? r.frameKey[seat][b] : coop4_copy_model(*p.map, from, t, d);
      if (key == 0) continue;
      if (trace && logLine && !p.map->count(d.model) && scene4pReported.insert(d.model).second)
        logLine("scene4p " + std::to_string(scene) + ": model " + std::to_string(d.model) + " joint " +
                std::to_string(d.partId) + " -> " + std::to_string(key) + " (class " +
                std::to_string(roleClass(from, d.partId)) + ") not in the part map");
      PartXform world;
      if (pairs) {
        const std::size_t j = static_cast<std::size_t>(mirrorPairs[b][i]);
        world = models[j].matrix;
        // The partner's pose and part fix come before the mirror fix because they belong to the
        // partner's matrix. The fix of the part itself is applied to its own model, at the far
        // right.
        if (posed) world = cMul(cMul(world, pose[j]), fixOf(models[j]));
        world = cMul(world, mirrorFixes[b][i]);
        if (posed) world = cMul(world, fixOf(d));
      } else {
        world = posed ? cMul(d.matrix, pose[i]) : d.matrix;
      }
      DrawModel c = d;
      c.model = key;
      c.matrix = cMul(f, world);
      // Noted before the push, so the index is this part's own even when a gun draw follows it.
      if (!frame) placed[i] = drawModels.size();
      drawModels.push_back(c);
      if (const U gun = frame ? 0 : actor_gun_model(from, t, d); gun != 0) {
        c.model = gun;
        drawModels.push_back(c);
      }
    }
    // The pointer and count cover this seat's new models alone, so the game's own draws and the
    // other seat's copy stay as they are. The pointer must be taken after the loop, since
    // push_back may move the storage.
    if (dress && r.caneFound[seat][b])
      actor_cane_apply(r.cane[seat][b], drawModels.data() + firstModel, drawModels.size() - firstModel);
    for (SkinDraw s : r.skins[b]) {
      // For a dressed copy, skins of type 134 keep their type and are drawn for type 34 alone. The
      // rest take the extra player's type.
      if (dress && s.type == 134) {
        if (t != 34) continue;
      } else {
        s.type = t;
      }
      if (r.posed[seat][b]) {
        s.matrixA = cMul(s.matrixA, r.bellyFix[seat][b][0]);
        s.matrixB = cMul(s.matrixB, r.bellyFix[seat][b][1]);
      }
      s.matrixA = cMul(f, s.matrixA);
      s.matrixB = cMul(f, s.matrixB);
      skinDraws.push_back(s);
    }
    if (dress) {
      // Fitting comes before the end skins: these copy the matrices of the placed models, so they
      // must see the fitted ones.
      actor_fit(pairKey(from, t), drawModels, firstModel, skinDraws, firstSkin);
      scene4pEndSkin(r.bellyEnds[seat][b], placed, t);
      scene4pEndSkin(r.stripEnds[seat][b], placed, 134);
    }
  }
  // Has to stay last, since `now` and the records used for drawing are references into the map
  // this call erases from.
  scene4pKeepReachable(plans, cur);
}

}  // namespace vesk::game
