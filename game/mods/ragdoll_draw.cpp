// Rag-doll drawing: nothing is drawn here; the frame's draw lists are edited
// so that the view draws each body in its rag-doll pose. While the game still
// draws a dying body, its models and skins are moved onto the nearest
// simulated part (keeping their offsets) and remembered; once the game stops
// drawing it, the remembered models are appended, fading out over the last
// 30 frames of the stay.
#include <algorithm>
#include <cmath>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"

namespace vesk::game {

namespace {

using ragdoll::Mat;
using ragdoll::Vec;

constexpr std::int32_t kFadeFrames = 30;
// Entries a rag doll appends after its record was reused carry its own tag.
constexpr std::uint32_t kRagTag = 0xF0000000u;

// The part whose position is nearest to p (the first of equal ones); -1
// without parts.
std::int32_t nearestPart(const Ragdolls::Rag& rag, const Vec& p) {
  float best = 1e30f;
  std::int32_t found = -1;
  for (std::size_t i = 0; i < rag.parts.size(); ++i) {
    const Vec t = ragdoll::translation(rag.parts[i].mat);
    const float d = ragdoll::length(ragdoll::sub(t, p));
    if (d < best) {
      best = d;
      found = static_cast<std::int32_t>(i);
    }
  }
  return found;
}

std::array<float, 12> posed(const Mat& camera, const Ragdolls::Rag& rag, std::int32_t part, const Mat& rel) {
  return ragdoll::toRuntime(ragdoll::mul(ragdoll::mul(camera, rag.parts[static_cast<std::size_t>(part)].mat), rel));
}

}  // namespace

void Ragdolls::draw(Runtime& runtime, const FrameWork& work) {
  port::Mem& mem = runtime.mem;
  const RagdollSettings& settings = *ragdollSettings();
  // Entries are addressed by index: the lists grow while rag dolls append.
  const std::size_t models = std::min(work.owners.size(), runtime.drawModels.size());
  const std::size_t skins = runtime.skinDraws.size();
  for (Rag& rag : rags) {
    const auto pose = work.reduced.find(rag.task);
    if (rag.gameDying && pose != work.reduced.end()) {
      rag.cached.clear();
      for (std::size_t i = 0; i < models; ++i) {
        if (work.owners[i].first != rag.task) continue;
        DrawModel& d = runtime.drawModels[i];
        const Mat m = ragdoll::fromRuntime(d.matrix);
        std::int32_t p = -1;
        if (const U id = work.owners[i].second; id != 0) {
          const auto same = std::find_if(rag.parts.begin(), rag.parts.end(), [&](const Part& q) { return q.id == id; });
          if (same != rag.parts.end()) p = static_cast<std::int32_t>(same - rag.parts.begin());
        }
        if (p < 0) p = nearestPart(rag, ragdoll::translation(ragdoll::mul(work.cameraInv, m)));
        if (p < 0) continue;
        const auto w = pose->second.find(rag.parts[static_cast<std::size_t>(p)].id);
        if (w == pose->second.end()) continue;
        const Mat rel = ragdoll::mul(ragdoll::mul(ragdoll::inverse(w->second), work.cameraInv), m);
        rag.cached.push_back({d, p, rel});
        d.matrix = posed(work.camera, rag, p, rel);
      }
      rag.cachedSkins.clear();
      for (std::size_t i = 0; i < skins; ++i) {
        Runtime::SkinDraw& s = runtime.skinDraws[i];
        if (s.task != rag.task) continue;
        const Mat a = ragdoll::fromRuntime(s.matrixA), b = ragdoll::fromRuntime(s.matrixB);
        const std::int32_t pa = nearestPart(rag, ragdoll::apply(work.cameraInv, ragdoll::translation(a)));
        const std::int32_t pb = nearestPart(rag, ragdoll::apply(work.cameraInv, ragdoll::translation(b)));
        if (pa < 0 || pb < 0) continue;
        const auto wa = pose->second.find(rag.parts[static_cast<std::size_t>(pa)].id);
        const auto wb = pose->second.find(rag.parts[static_cast<std::size_t>(pb)].id);
        if (wa == pose->second.end() || wb == pose->second.end()) continue;
        const Mat relA = ragdoll::mul(ragdoll::mul(ragdoll::inverse(wa->second), work.cameraInv), a);
        const Mat relB = ragdoll::mul(ragdoll::mul(ragdoll::inverse(wb->second), work.cameraInv), b);
        rag.cachedSkins.push_back({s, pa, pb, relA, relB});
        s.matrixA = posed(work.camera, rag, pa, relA);
        s.matrixB = posed(work.camera, rag, pb, relB);
      }
      continue;
    }

    int alpha = 255;
    if (!rag.gameDying && settings.stayFrames >= 1) {
      const std::int32_t left = settings.stayFrames - rag.released;
      alpha = left < 0 ? 0 : std::min(255, left * 255 / kFadeFrames);
    }
    const bool retag = mem.u32(rag.task + 8) != rag.identity;
    const U tag = static_cast<U>(rag.number) | kRagTag;
    for (const Cached& c : rag.cached) {
      DrawModel d = c.model;
      d.matrix = posed(work.camera, rag, c.part, c.rel);
      if (retag) {
        d.task = tag;
        if (d.body != 0) d.body = tag;
      }
      if ((d.shadow & 1) != 0) {
        d.shadowValue = rag.floor;
        d.shadowRows = {};
      }
      d.fade = static_cast<std::uint8_t>(std::min<int>(alpha, d.fade));
      runtime.drawModels.push_back(d);
    }
    for (const CachedSkin& c : rag.cachedSkins) {
      Runtime::SkinDraw s = c.skin;
      s.matrixA = posed(work.camera, rag, c.partA, c.relA);
      s.matrixB = posed(work.camera, rag, c.partB, c.relB);
      if (retag) s.task = tag;
      runtime.skinDraws.push_back(s);
    }
  }
}

}  // namespace vesk::game
