// Rag-doll shots and severed parts. Every player shot shows as a short-lived
// flash record: a new flash becomes a ray from the camera that pushes the
// rag-doll part it passes closest to, and recent shots are kept so that the
// killing shot also reaches the rag doll made a frame or two later. With
// dismemberment off, severed pieces are not drawn and a severed part stays
// drawn on its body in the pose it last had relative to its parent.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using ragdoll::Mat;
using ragdoll::Vec;

constexpr std::uint32_t kShotFlash = 0x95140;
// A flash yields a shot only while it has been drawn at most this often.
constexpr std::uint32_t kFreshFlashDraws = 2;
// A body unseen this long forgets its parts.
constexpr std::uint64_t kSeenExpiry = 600;

using ragdoll::dot;
using ragdoll::length;
using ragdoll::sub;

}  // namespace

std::vector<Ragdolls::Shot> Ragdolls::detectShots(Runtime& runtime, const FrameWork& work) {
  port::Mem& mem = runtime.mem;
  std::set<std::pair<U, U>> flashes;
  std::vector<Shot> fresh;
  for (const DrawModel& d : runtime.drawModels) {
    if (d.task == 0 || mem.u32(d.task) != kShotFlash) continue;
    const std::pair<U, U> key{d.task, mem.u32(d.task + 8)};
    // One shot per flash, even when it draws more than one model.
    if (!flashes.insert(key).second || lastFlashes.count(key) != 0) continue;
    if (mem.u32(d.task + 80) > kFreshFlashDraws) continue;
    const Vec aim{mem.f32(d.task + 56), mem.f32(d.task + 60), mem.f32(d.task + 64)};
    if (!(length(aim) > 1e-6f)) continue;
    Shot shot;
    shot.frame = runtime.frameNumber;
    shot.origin = ragdoll::translation(work.cameraInv);
    Mat rotation = work.cameraInv;
    rotation[9] = rotation[10] = rotation[11] = 0;
    const Vec dir = ragdoll::apply(rotation, aim);
    if (const float l = length(dir); l > 1e-9f)
      for (int r = 0; r < 3; ++r) shot.dir[r] = dir[r] / l;
    fresh.push_back(shot);
  }
  lastFlashes = std::move(flashes);
  return fresh;
}

int Ragdolls::hitTest(const Rag& rag, const Shot& shot, float& best) const {
  const float reach = 2.2f * rag.radius;
  const Vec& o = shot.origin;
  const Vec& d = shot.dir;
  int hit = -1;
  for (std::size_t i = 0; i < rag.parts.size(); ++i) {
    const Part& part = rag.parts[i];
    const Vec a = ragdoll::translation(part.mat);
    const Vec b = part.parent >= 0 ? ragdoll::translation(rag.parts[static_cast<std::size_t>(part.parent)].mat) : a;
    const Vec e = sub(b, a), w = sub(o, a);
    float t = 0;
    const float ee = dot(e, e), ed = dot(e, d);
    if (const float k = ee - ed * ed; ee > 1e-9f && k > 1e-9f)
      t = std::clamp((dot(e, w) - ed * dot(d, w)) / k, 0.0f, 1.0f);
    const Vec q{a[0] + t * e[0], a[1] + t * e[1], a[2] + t * e[2]};
    const float s = dot(sub(q, o), d);
    if (s < 0) continue;
    const Vec onRay{o[0] + s * d[0], o[1] + s * d[1], o[2] + s * d[2]};
    if (length(sub(onRay, q)) < reach && s < best) {
      hit = static_cast<int>(i);
      best = s;
    }
  }
  return hit;
}

void Ragdolls::shotOnPart(const Runtime& runtime, Rag& rag, int part, const Shot& shot) {
  push(rag, part, shot.dir, ragdollSettings()->push);
  if (!trace() || !runtime.logLine) return;
  std::string line = "ragdoll " + std::to_string(rag.number) + ": shot at part " + std::to_string(part) + ", frame " +
                     std::to_string(runtime.frameNumber);
  if (shot.frame != runtime.frameNumber) line.append(" (the killing shot)");
  runtime.logLine(line);
}

void Ragdolls::applyShots(const Runtime& runtime, const std::vector<Shot>& fresh,
                          const std::vector<std::int32_t>& created) {
  // The shots of the last frames reach every rag doll made in this one.
  for (const std::int32_t number : created) {
    const auto rag = std::find_if(rags.begin(), rags.end(), [&](const Rag& r) { return r.number == number; });
    if (rag == rags.end() || rag->parts.empty()) continue;
    for (const Shot& shot : shots) {
      float best = 1e30f;
      if (const int part = hitTest(*rag, shot, best); part >= 0) shotOnPart(runtime, *rag, part, shot);
    }
  }
  // This frame's shots push only the nearest part along the ray.
  for (const Shot& shot : fresh) {
    float best = 1e30f;
    Rag* hitRag = nullptr;
    int hitPart = -1;
    for (Rag& rag : rags)
      if (const int part = hitTest(rag, shot, best); part >= 0) {
        hitRag = &rag;
        hitPart = part;
      }
    if (hitRag)
      shotOnPart(runtime, *hitRag, hitPart, shot);
    else if (!rags.empty() && trace() && runtime.logLine)
      runtime.logLine("ragdoll: shot at frame " + std::to_string(shot.frame) + " missed the bodies");
  }
}

void Ragdolls::goreFrame(Runtime& runtime, const FrameWork& work) {
  if (ragdollSettings()->gore) {
    seenBodies.clear();
    return;
  }
  port::Mem& mem = runtime.mem;
  const std::uint64_t now = runtime.frameNumber;
  std::vector<DrawModel>& models = runtime.drawModels;

  // Severed pieces in flight are not drawn.
  const std::size_t removed = std::erase_if(models, [&](const DrawModel& d) {
    return d.body == 0 && d.task != 0 && mem.u32(d.task) == port::A::kSeveredPartFall;
  });
  if (work.isNew && removed > 0 && trace() && runtime.logLine)
    runtime.logLine("ragdoll: frame " + std::to_string(now) + ": " + std::to_string(removed) +
                    " severed piece models not drawn");

  // The world matrix of every part the game draws, its first model's.
  std::map<U, std::map<U, Mat>> drawn;
  for (const DrawModel& d : models) {
    if (d.body == 0 || d.part == 0 || (d.shadow & 1) != 0) continue;
    auto& parts = drawn[d.body];
    if (parts.count(d.part) != 0) continue;
    const Mat world = ragdoll::mul(work.cameraInv, ragdoll::fromRuntime(d.matrix));
    if (ragdoll::finite(world)) parts[d.part] = world;
  }

  // Severed parts stay on, attached to their parents as last seen.
  std::set<std::pair<U, U>> kept;
  std::vector<DrawModel> keptModels;
  for (auto& [body, seen] : seenBodies) {
    const auto bodyDrawn = drawn.find(body);
    if (bodyDrawn == drawn.end() || mem.u32(body + 8) != seen.identity || seen.order.empty()) continue;
    std::map<U, Mat>& parts = bodyDrawn->second;
    for (const U x : seen.order) {
      if (parts.count(x) != 0) continue;
      const Seen& sx = seen.parts[x];
      const U parent = sx.parent;
      const auto parentSeen = seen.parts.find(parent);
      if (parts.count(parent) == 0 || parentSeen == seen.parts.end()) continue;
      bool severed = false;
      U c = x;
      for (int k = 0; k < 16; ++k) {
        const auto sc = seen.parts.find(c);
        if (sc == seen.parts.end() || sc->second.parent == 0 || sc->second.slot > 31) break;
        if ((mem.u8(sc->second.parent + 40 + sc->second.slot) & 1) != 0) {
          severed = true;
          break;
        }
        const U p = sc->second.parent;
        if (parts.count(p) != 0 && kept.count({body, p}) == 0) break;
        c = p;
      }
      if (!severed) continue;
      const Mat w = ragdoll::mul(ragdoll::mul(parts[parent], ragdoll::inverse(parentSeen->second.world)), sx.world);
      if (!ragdoll::finite(w)) continue;
      parts[x] = w;
      kept.insert({body, x});
      for (const auto& [model, rel] : sx.models) {
        DrawModel copy = model;
        copy.matrix = ragdoll::toRuntime(ragdoll::mul(ragdoll::mul(work.camera, w), rel));
        keptModels.push_back(copy);
      }
    }
  }

  // What the game drew of each part, relative to the part.
  for (const DrawModel& d : models) {
    if (d.body == 0 || d.part == 0) continue;
    const auto bodyDrawn = drawn.find(d.body);
    if (bodyDrawn == drawn.end()) continue;
    const auto partDrawn = bodyDrawn->second.find(d.part);
    if (partDrawn == bodyDrawn->second.end()) continue;
    SeenBody& seen = seenBodies[d.body];
    if (const U serial = mem.u32(d.body + 8); serial != seen.identity) {
      seen.parts.clear();
      seen.order.clear();
      seen.identity = serial;
    }
    seen.lastFrame = now;
    auto [it, fresh] = seen.parts.try_emplace(d.part);
    if (fresh) seen.order.push_back(d.part);
    Seen& s = it->second;
    if (s.lastFrame != now) {
      s.lastFrame = now;
      s.models.clear();
      s.world = partDrawn->second;
      s.parent = mem.u32(d.part + 32);
      s.slot = mem.u32(d.part + 48);
    }
    const Mat world = ragdoll::mul(work.cameraInv, ragdoll::fromRuntime(d.matrix));
    s.models.emplace_back(d, ragdoll::mul(ragdoll::inverse(partDrawn->second), world));
  }

  std::erase_if(seenBodies, [&](const auto& entry) { return entry.second.lastFrame + kSeenExpiry < now; });
  if (!kept.empty() && now % 30 == 0 && trace() && runtime.logLine)
    runtime.logLine("ragdoll: frame " + std::to_string(now) + ": " + std::to_string(kept.size()) +
                    " severed parts kept on (" + std::to_string(keptModels.size()) + " models)");
  models.insert(models.end(), keptModels.begin(), keptModels.end());
}

}  // namespace vesk::game
