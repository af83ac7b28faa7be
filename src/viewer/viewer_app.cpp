/*
 * Builds one frame's draw list from the viewer's state and answers questions about it. Stages are
 * loaded and uploaded on first request and then kept, so drawing code can ask for them every
 * frame. scene() starts from the selected placements, removes what the draw zone or the alternate
 * states hide, appends creatures and event objects, assigns texture sets and colour tables, and
 * adds the sky last. Its items point into the stages, the poses, propPlacements and skyPlacements,
 * so they go stale when those change.
 */
#include "src/viewer/viewer_app.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "assets/arcade_source.h"
#include "assets/part_draw.h"

namespace vesk {

namespace {

float distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Writes *out only on success, so one pointer can be tried on several stages. A null stage and a
// model without triangles both count as a miss.
bool hasTriangles(const StageData* stage, std::uint32_t model, const Model** out) {
  if (!stage) return false;
  const auto it = stage->models.find(model);
  if (it == stage->models.end() || it->second.triangleCount() == 0) return false;
  *out = &it->second;
  return true;
}

constexpr std::size_t kMaxSpanPoints = 100000;

Source other(Source s) { return s == Source::Pc ? Source::Arcade : Source::Pc; }

}  // namespace

RenderOptions App::startOptions() {
  // Everything the viewer compares is drawn with the light, the arcade
  // board's filtering and gamma, culling and mipmaps on.
  RenderOptions o;
  o.lighting = o.filter = o.boardGamma = o.cull = o.mip = 1;
  return o;
}

App::App() : options(startOptions()) {}

App::~App() = default;

ArcadeSource* App::arcadeSource() const { return dynamic_cast<ArcadeSource*>(sources[1].get()); }

void App::requestModels(int c, const std::vector<std::uint32_t>& ids) {
  for (const auto& source : sources)
    if (source) source->requestModels(c, ids);
}

// A failed load is cached too, as a null stage, so a missing source costs one attempt and is not
// retried every frame. The text the attempt left goes to stageErrors.
StageData* App::stage(Source source, int c) {
  const auto key = std::make_pair(source, c);
  if (const auto it = stages.find(key); it != stages.end()) return it->second.get();
  std::string error;
  std::unique_ptr<StageData> loaded;
  AssetSource* src = sources[static_cast<unsigned>(source)].get();
  if (src && src->available()) {
    const std::uint64_t start = SDL_GetTicks();
    loaded = src->loadStage(c, error);
    if (loaded) {
      std::size_t triangles = 0;
      for (const auto& [id, model] : loaded->models) triangles += model.triangleCount();
      SDL_Log("loaded %s chapter %d: %zu placements, %zu models, %zu triangles, %zu texture sets (%llu ms)",
              sourceName(source), c + 1, loaded->placements.size(), loaded->models.size(), triangles,
              loaded->textureSets.size(), static_cast<unsigned long long>(SDL_GetTicks() - start));
      renderer.upload(*loaded);
    } else {
      SDL_Log("%s chapter %d: %s", sourceName(source), c + 1, error.c_str());
    }
  } else if (src) {
    error = src->status();
  }
  stageErrors[key] = error;
  return (stages[key] = std::move(loaded)).get();
}

// The stage is returned with the model because a draw item needs the one the model belongs to,
// which may not be the preferred source's.
std::pair<const StageData*, const Model*> App::findModel(Source preferred, std::uint32_t model) {
  const Model* m = nullptr;
  for (const Source s : {preferred, other(preferred)}) {
    const StageData* st = stage(s, chapter);
    if (hasTriangles(st, model, &m)) return {st, m};
  }
  return {nullptr, nullptr};
}

bool App::rideZoneCounts() const {
  return scriptRide && runner.scripts && !runner.finished && runner.zone >= 0;
}

std::vector<DrawItem> App::scene() {
  StageData* pc = stage(Source::Pc, chapter);
  StageData* arcade = stage(Source::Arcade, chapter);
  const StageData* const both[2] = {pc, arcade};
  std::vector<DrawItem> items = resolveScene(both, selection);

  // Draw zones.
  const int zone = arcade && !arcade->zoneRows.empty() ? currentZone() : -1;
  const bool rideZone = rideZoneCounts();
  // The zone filters the scene during the ride or with drawZones on. Otherwise useZone is -1,
  // while zone itself stays available for the texture area below.
  const int useZone = rideZone || drawZones ? zone : -1;
  if (arcade && useZone > 0 && static_cast<std::size_t>(useZone) < arcade->zoneRows.size()) {
    const auto& shown = arcade->zoneRows[static_cast<std::size_t>(useZone)];
    auto inZone = [&](std::int32_t row) { return std::find(shown.begin(), shown.end(), row) != shown.end(); };
    std::set<std::uint32_t> all, inShown;
    for (const Placement& p : arcade->placements) {
      all.insert(p.id);
      if (inZone(p.row)) inShown.insert(p.id);
    }
    // Arcade items are judged by their own row, and a negative row stays. PC items are judged by
    // id: one goes only if the arcade stage places that id and no such placement is in the zone.
    // If id 7 has rows 3 and 9 and the zone shows 9, the arcade item of row 3 goes and the PC item
    // stays.
    std::erase_if(items, [&](const DrawItem& d) {
      const std::uint32_t id = d.placement->id;
      if (d.stage == arcade) return d.placement->row >= 0 && !inZone(d.placement->row);
      return d.stage->source == Source::Pc && all.count(id) && !inShown.count(id);
    });
  }

  // Alternate states: the member seen nearest to the camera shows.
  std::set<std::uint32_t> hidden;
  for (const StateGroup& group : states[static_cast<std::size_t>(chapter)]) {
    if (group.models.empty()) continue;
    std::uint32_t chosen = 0;
    float best = 0;
    bool any = false;
    // Each member counts by its closest sighting, and one without sightings cannot be chosen. On a
    // tie the earlier member stays.
    for (const std::uint32_t m : group.models) {
      const auto it = group.seen.find(m);
      if (it == group.seen.end() || it->second.empty()) continue;
      float nearest = INFINITY;
      for (const auto& p : it->second) nearest = std::min(nearest, distance(camera.pos, p.data()));
      if (!any || nearest < best) {
        any = true;
        best = nearest;
        chosen = m;
      }
    }
    for (const std::uint32_t m : group.models)
      if (m != chosen) hidden.insert(m);
  }
  // Alternate states apply only when no zone above 0 is in force. Creatures and event objects join
  // the list later, so this cannot remove them.
  if (useZone <= 0 && !hidden.empty())
    std::erase_if(items, [&](const DrawItem& d) { return hidden.count(d.placement->id) != 0; });

  // Creatures.
  if (showCreatures) {
    for (const Pose& pose : poses[static_cast<std::size_t>(chapter)]) {
      if (pose.hidden) continue;
      // During the ride, recorded creatures and poses without a creature (-1) are left out; the
      // ride's own numbers start at kSpawnedCreatures.
      if (scriptRide && pose.creature < kSpawnedCreatures) continue;
      // With animation on, poses that nothing animates are left out if they are category 3, belong
      // to no creature or are debris. Other still parts remain.
      if (animate && !pose.animated && (pose.category == 3 || pose.creature < 0 || isDebris(pose.placement.id)))
        continue;
      const auto category = static_cast<Category>(pose.category);
      // A shadow shows while its category takes the arcade source,
      // whatever source the one model was given.
      if (pose.shadow && selection.byCategory[pose.category % kCategoryCount] == Source::Pc) continue;
      // The source is chosen by the recorded id but the geometry by the model drawn now, so a
      // model swapped by animation keeps the source chosen for its recorded model.
      const auto [st, model] = findModel(selection.preferred(pose.placement.id, category), pose.placement.model);
      if (!st) continue;
      DrawItem d;
      d.stage = st;
      d.model = model;
      d.placement = &pose.placement;
      d.variant = st->source == Source::Arcade ? pose.textureSet : -1;
      items.push_back(d);
    }
  }

  // Event objects: per model the transform seen nearest, within 80 units.
  const auto& chapterProps = props[static_cast<std::size_t>(chapter)];
  propPlacements.clear();
  propPlacements.reserve(chapterProps.size());
  std::vector<std::pair<std::size_t, std::int32_t>> chosenProps;
  for (const auto& [id, list] : chapterProps) {
    const Prop* chosen = nullptr;
    float best = 80;
    for (const Prop& prop : list) {
      for (const auto& at : prop.sightings) {
        // The first sighting taken must be nearer than 80. After that, distances within 1 unit of
        // the best count as equal and the prop with more sightings wins: after one with 3
        // sightings at 12.0, one with 5 at 12.6 is taken. best stays 12.0, so a run of near-ties
        // cannot drift outward.
        const float d = distance(camera.pos, at.data());
        bool take;
        if (!chosen || std::fabs(d - best) > 1)
          take = d < best;
        else
          take = prop.sightings.size() > chosen->sightings.size();
        if (take) {
          chosen = &prop;
          best = std::min(best, d);
        }
      }
    }
    if (!chosen) continue;
    propPlacements.push_back(chosen->placement);
    chosenProps.emplace_back(propPlacements.size() - 1, chosen->textureSet);
  }
  // The items are made in a second loop, after the last push_back, so that their pointers refer to
  // the final storage of propPlacements.
  for (const auto& [index, set] : chosenProps) {
    const Placement& p = propPlacements[index];
    const auto [st, model] = findModel(selection.preferred(p.id, Category::World), p.model);
    if (!st) continue;
    DrawItem d;
    d.stage = st;
    d.model = model;
    d.placement = &p;
    d.variant = st->source == Source::Arcade ? set : -1;
    items.push_back(d);
  }

  // The texture area in force.
  int areaIndex = -1;
  // textureArea is current here because currentZone() sets it whenever it returns a zone of 0 or
  // more. Set 0 is the fallback when the area is not positive or no tag matches; among equal tags
  // the last wins.
  if (arcade && zone >= 0 && (rideZone || drawZones || arcade->zones.empty())) {
    areaIndex = 0;
    if (textureArea > 0) {
      for (std::size_t s = 0; s < arcade->textureSets.size(); ++s)
        if (static_cast<std::int32_t>(arcade->textureSets[s].tag) == textureArea) areaIndex = static_cast<int>(s);
    }
  }

  // Creatures and event objects are already in the list, so this can replace their recorded set,
  // provided the model's own list is empty or contains the new one.
  if (texsetsByPosition) {
    for (DrawItem& d : items) {
      int set;
      if (d.stage == arcade && areaIndex >= 0) {
        set = areaIndex;
      } else {
        set = d.stage->zoneVariant(camera.pos);
        if (set < 0) continue;
      }
      const auto& allowed = d.model->sets;
      if (allowed.empty() || std::find(allowed.begin(), allowed.end(), set) != allowed.end()) d.variant = set;
    }
  }

  // The colour rows of the arcade texture sets in use.
  if (arcade) {
    std::set<int> used;
    for (const DrawItem& d : items)
      if (d.stage == arcade && d.variant >= 0 && static_cast<std::size_t>(d.variant) < arcade->textureSets.size())
        used.insert(d.variant);
    ArcadeSource* arcadeSrc = arcadeSource();
    for (const int s : used) {
      const int area = static_cast<int>(arcade->textureSets[static_cast<std::size_t>(s)].tag);
      const std::string text = gameColorRows ? arcadeAreaColorRows(chapter, area) : "";
      // appliedRows remembers the text last uploaded, and a table is rebuilt only when the text
      // differs. A new entry is empty, so a set without rows costs nothing; switching
      // gameColorRows off empties the text and rebuilds the table once.
      std::string& applied = appliedRows[{chapter, s}];
      if (area <= 0 || applied == text || !arcadeSrc) continue;
      if (chapter >= 0 && chapter < ArcadeSource::kStages &&
          arcadeSrc->colorRows[static_cast<std::size_t>(chapter)].count(s))
        continue;
      std::vector<std::uint8_t> xlat;
      arcadeSrc->buildColorXlat(area, parseColorRows(text.c_str()), xlat);
      renderer.updateXlat(*arcade, s, xlat);
      applied = text;
    }
  }

  // Sky models around the camera.
  const StageData* world = stage(selection.byCategory[0], chapter);
  const StageData* sky = world && !world->skies.empty() ? world : arcade;
  skyPlacements.clear();
  std::vector<std::pair<const StageData*, const Model*>> skyModels;
  if (showSky && world && sky) {
    // A sky entry must match this set exactly. The arcade list follows the area in force, if there
    // is one, rather than the camera position.
    const int variant = sky == arcade && areaIndex >= 0 ? areaIndex : sky->zoneVariant(camera.pos);
    for (const StageData::Sky& entry : sky->skies) {
      if (entry.textureSet != variant) continue;
      const Model* model = nullptr;
      const StageData* from = nullptr;
      // The world's stage is asked first even when the entry came from the arcade list, so the
      // sky's geometry can come from the other source.
      if (hasTriangles(world, entry.model, &model))
        from = world;
      else if (hasTriangles(sky, entry.model, &model))
        from = sky;
      else
        continue;
      if (static_cast<std::uint8_t>(from->source) != lastSkySource) {
        lastSkySource = static_cast<std::uint8_t>(from->source);
        SDL_Log("sky model %#x from %s", entry.model, sourceName(from->source));
      }
      Placement p;
      p.id = 0;
      p.model = entry.model;
      for (int k = 0; k < 3; ++k) p.pos[k] = camera.pos[k] + entry.offset[k];
      p.row = -1;
      skyPlacements.push_back(p);
      skyModels.emplace_back(from, model);
    }
    // skyPlacements can reallocate while it grows, so pointers into it are taken only after the
    // loop above.
    for (std::size_t i = 0; i < skyPlacements.size(); ++i) {
      DrawItem d;
      d.stage = skyModels[i].first;
      d.model = skyModels[i].second;
      d.placement = &skyPlacements[i];
      d.variant = d.stage->source == Source::Arcade ? variant : -1;
      d.background = true;
      items.push_back(d);
    }
  }
  return items;
}

// Tests the triangles one by one, without a spatial index, and keeps the nearest hit. The result
// points into items, so the caller must keep that vector unchanged while using it.
const DrawItem* App::pick(const std::vector<DrawItem>& items) const {
  float right[3], up[3], fwd[3];
  camera.basis(right, up, fwd);
  const float* o = camera.pos;
  const DrawItem* hit = nullptr;
  double best = 1e30;
  for (const DrawItem& d : items) {
    if (d.background || !d.model || !d.placement) continue;
    const Placement& p = *d.placement;
    for (const Mesh& mesh : d.model->meshes) {
      // Meshes drawn only with another texture set are not in the picture.
      if (!(mesh.variant < 0 || mesh.variant == d.variant) || mesh.vertices.size() < 3) continue;
      for (std::size_t v = 0; v + 2 < mesh.vertices.size(); v += 3) {
        double c[3][3];
        for (int k = 0; k < 3; ++k) {
          const float* q = mesh.vertices[v + static_cast<std::size_t>(k)].pos;
          // rot is read as a row-major 3x3 matrix: world = rot * local + pos.
          for (int r = 0; r < 3; ++r)
            c[k][r] = double(p.rot[3 * r]) * q[0] + double(p.rot[3 * r + 1]) * q[1] + double(p.rot[3 * r + 2]) * q[2] +
                      p.pos[r];
        }
        // Möller-Trumbore.
        double e1[3], e2[3], s[3], h[3], qv[3];
        for (int r = 0; r < 3; ++r) {
          e1[r] = c[1][r] - c[0][r];
          e2[r] = c[2][r] - c[0][r];
          s[r] = o[r] - c[0][r];
        }
        h[0] = fwd[1] * e2[2] - fwd[2] * e2[1];
        h[1] = fwd[2] * e2[0] - fwd[0] * e2[2];
        h[2] = fwd[0] * e2[1] - fwd[1] * e2[0];
        const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
        // A determinant near 0 means that the ray runs parallel to the triangle or that the
        // triangle has no area. The sign is not tested, so triangles facing away can be hit too.
        if (std::fabs(det) < 1e-9) continue;
        const double inv = 1.0 / det;
        const double bu = inv * (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]);
        if (bu < 0 || bu > 1) continue;
        qv[0] = s[1] * e1[2] - s[2] * e1[1];
        qv[1] = s[2] * e1[0] - s[0] * e1[2];
        qv[2] = s[0] * e1[1] - s[1] * e1[0];
        const double bv = inv * (fwd[0] * qv[0] + fwd[1] * qv[1] + fwd[2] * qv[2]);
        // bu and bv weigh the second and third corners. Both must be at least 0 and their sum at
        // most 1: 0.6 and 0.5 add up to 1.1, which is outside.
        if (bv < 0 || bu + bv > 1) continue;
        const double t = inv * (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]);
        // t measures along the forward ray. It is negative behind the camera, and the 0.1 limit
        // also drops surfaces that touch the camera.
        if (t > 0.1 && t < best) {
          best = t;
          hit = &d;
        }
      }
    }
  }
  return hit;
}

int App::currentZone() {
  if (rideZoneCounts()) {
    textureArea = runner.area;
    return runner.zone;
  }
  auto& samples = zoneSamples[static_cast<std::size_t>(chapter)];
  if (samples.empty() && !rails.paths.empty() && scripts.eventCount(chapter) > 0) {
    for (const ZoneSpan& span : scripts.zoneSpans(chapter)) {
      if (span.path < 0 || static_cast<std::size_t>(span.path) >= rails.paths.size()) continue;
      // A span of the file is bounded: past the end of a rail every point is
      // the rail's last one, so a span of absurd length stops early.
      std::size_t points = 0;
      for (std::int64_t f = span.startFrame; f <= span.endFrame && points < kMaxSpanPoints; f += 5, ++points) {
        float eye[3], target[3];
        rails.evaluate(span.path, static_cast<float>(f), eye, target);
        float dx = target[0] - eye[0], dz = target[2] - eye[2];
        const float len = std::sqrt(dx * dx + dz * dz);
        // A target straight above or below the eye keeps a zero direction instead of dividing by
        // zero, and then scores a penalty of 150 for any yaw.
        if (len > 0) dx /= len, dz /= len;
        samples.push_back({eye[0], eye[1], eye[2], dx, 0, dz, span.zone, span.area});
      }
    }
    SDL_Log("chapter %d: %zu draw-zone points from the event scripts", chapter + 1, samples.size());
  }
  const float sy = std::sin(camera.yaw), cy = std::cos(camera.yaw);
  const ZoneSample* best = nullptr;
  double bestScore = 1e30;
  for (const ZoneSample& s : samples) {
    const float eye[3] = {s.x, s.y, s.z};
    // Facing is weighed as distance, from 0 when the camera looks the sample's way to 300 when it
    // looks the opposite way. A sample 100 units off with the same heading scores 100 and beats
    // one 10 units off with the opposite heading, which scores 310.
    const double score = (1.0 - (s.dx * sy + s.dz * cy)) * 150.0 + distance(camera.pos, eye);
    if (score < bestScore) {
      bestScore = score;
      best = &s;
    }
  }
  if (!best) return -1;
  textureArea = best->area;
  return best->zone;
}

std::string App::describe() {
  std::string title = "Dunmarrow: Ossuvane - Model Viewer (H = controls) - Chapter ";
  title += std::to_string(chapter + 1);
  title += " - ";
  for (int c = 0; c < kCategoryCount; ++c) {
    title += categoryName(static_cast<Category>(c));
    title += '=';
    title += sourceName(selection.byCategory[c]);
    if (c + 1 < kCategoryCount) title += ", ";
  }
  title += texsetsByPosition ? " - texture sets by position" : " - texture sets per model";
  if (!selection.overrides.empty()) {
    title += " - ";
    title += std::to_string(selection.overrides.size());
    title += " per-model choice(s)";
  }
  for (const Source s : {Source::Pc, Source::Arcade}) {
    // Asking for a stage can load it, so the first title of a chapter may take a while.
    if (stage(s, chapter)) continue;
    title += " - ";
    title += sourceName(s);
    title += " unavailable";
  }
  return title;
}

void App::setChapterStart() {
  // The clamp keeps the table index in range. The factor is pi/180, from degrees to radians:
  // -90.01 becomes about -1.571.
  const ChapterStart& s = kChapterStart[std::clamp(chapter, 0, kChapters - 1)];
  camera.pos[0] = s.x;
  camera.pos[1] = s.y;
  camera.pos[2] = s.z;
  camera.yaw = s.yaw * 0.017453292f;
  camera.pitch = s.pitch * 0.017453292f;
}

bool App::isDebris(std::uint32_t model) const {
  // rfind from position 0 can match only at the start, so a name that merely contains a prefix
  // further on does not count.
  const std::string name = categories.name(model);
  for (const char* prefix : {"nikubaan", "tamahi", "gee", "powa", "picha"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace vesk
