// Moving through the gallery's catalogue and setting up what it shows: the
// entry (by index, key, step or category), the entry's motions, the shown
// motion, backdrop and data source, and the view's turn, zoom and pan with
// their limits.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "assets/creature_categories.h"
#include "game/gallery/gallery.h"

namespace vesk::game {
namespace {

constexpr float kPi = 3.1415927f;

// The motions the game itself plays for a body type.
constexpr std::pair<int, const char*> kSeen[] = {
    {2, "339 341 346 347 352 354 360 362 368 369 371 372 375 376 379 384 461 463 465 669 670 671 672"},
    {35, "1 4 5 13 14 16 17 18 19 20 662"},
    {36, "3 6 7 9 10 11 12 13 14 18 20 21"},
    {60, "294 298"},
    {91, "178 179"},
};

// Sort rank of the motion kinds Idle, Walk, Attack, Hit, Death, other: the
// order shown is Idle, Walk, other, Attack, Hit, Death.
constexpr int kKindRank[] = {0, 1, 3, 4, 5, 2};

// One name per eighth of a turn, in the order bodyItems() turns the light: setting 3 is 90
// degrees, "Right".
constexpr const char* kLights[] = {"Front", "Front right", "Right", "Back right",
                                   "Back", "Back left", "Left", "Front left"};

// Keeps the result in 0..count-1 for negative values too: -1 of 5 gives 4 and 7 gives 2. count
// must be above zero.
int wrap(int value, int count) { return ((value % count) + count) % count; }

// A null text gives an empty list. "1A0 2B" gives 416 and 43.
std::vector<std::int32_t> hexWords(const char* text) {
  std::vector<std::int32_t> out;
  std::istringstream words(text ? text : "");
  std::string word;
  while (words >> word) out.push_back(static_cast<std::int32_t>(std::strtoul(word.c_str(), nullptr, 16)));
  return out;
}

}  // namespace

// The table is parsed once, on first use. Types without a row share one static empty list, so the
// returned reference stays valid.
const std::vector<int>& Gallery::seenMotions(int type) {
  static const std::map<int, std::vector<int>> parsed = [] {
    std::map<int, std::vector<int>> out;
    for (const auto& [t, text] : kSeen) {
      std::istringstream words(text);
      int m = 0;
      while (words >> m) out[t].push_back(m);
    }
    return out;
  }();
  static const std::vector<int> kNone;
  const auto found = parsed.find(type);
  return found == parsed.end() ? kNone : found->second;
}

const GalleryEntry& Gallery::entryNow() const { return useCustom ? custom : galleryEntries()[current]; }

// The order matters: pick() reads the new index, and resetView() uses the old yaw to choose the
// nearest full turn. Only then is the shown view set to its targets.
void Gallery::select(int index) {
  current = wrap(index, kGalleryEntryCount);
  lastInCategory[galleryEntries()[current].category] = current;
  pick();
  damageInit();
  resetView();
  yaw = yawTo;
  pitch = pitchTo;
  zoomNow = zoomTo;
  panNow[0] = panTo[0];
  panNow[1] = panTo[1];
  fade = 1;
  if (remakeLook) {
    fade = 0;
    // Starts a little off its target, so update() slides the new entry in while it fades in.
    panNow[0] = panTo[0] + 0.06f;
  }
}

bool Gallery::selectKey(const std::string& key) {
  const auto& entries = galleryEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (key != entries[i].key) continue;
    if (isOpen) {
      select(static_cast<int>(i));
    } else {
      // A closed gallery only notes the index; the motions and the view are not set up here.
      current = static_cast<int>(i);
    }
    return true;
  }
  return false;
}

// Walks past entries of other categories: with categories 0, 1, 1, 0 a step of 1 from the first
// lands on the fourth. If the category has one entry, the walk comes round to it and selects it
// again.
void Gallery::step(int direction) {
  const auto& entries = galleryEntries();
  const int category = entries[current].category;
  int at = current;
  for (int n = 0; n < kGalleryEntryCount; ++n) {
    at = wrap(at + direction, kGalleryEntryCount);
    if (entries[at].category == category) break;
  }
  select(at);
}

std::int32_t Gallery::indexInCategory() const {
  if (current <= 0) return 0;
  const auto& entries = galleryEntries();
  int count = 0;
  for (int i = 0; i < current; ++i) count += entries[i].category == entries[current].category;
  return count;
}

std::int32_t Gallery::countInCategory(int category) const {
  int count = 0;
  for (const GalleryEntry& e : galleryEntries()) count += e.category == category;
  return count;
}

void Gallery::selectCategory(int category) {
  if (category < 0 || category >= kGalleryCategoryCount) return;
  const auto& entries = galleryEntries();
  const int last = lastInCategory[category];
  // Category 0 starts at its first entry each time; the others return to the entry last shown in
  // them, if that index still fits.
  if (category != 0 && last >= 0 && last < kGalleryEntryCount && entries[last].category == category) {
    select(last);
    return;
  }
  for (int i = 0; i < kGalleryEntryCount; ++i)
    if (entries[i].category == category) {
      select(i);
      return;
    }
}

// Builds the motion list from the entry's name prefixes, then the seen motions, and falls back to
// all compatible ones if both give nothing. Clearing boundsKnown makes the next frame measure the
// body again.
void Gallery::pick() {
  const GalleryEntry& entry = entryNow();
  motions.clear();
  motion = 0;
  frame = 1;
  boundsKnown = false;
  if (entry.type < 0) {
    // For these entries the list holds model numbers, which poseAt() places directly.
    motions = hexWords(entry.models);
    return;
  }
  const std::vector<int> compatible = compatibleMotions(animations, entry.type);
  auto listed = [&](int m) { return std::find(motions.begin(), motions.end(), m) != motions.end(); };
  std::istringstream prefixes(entry.motions ? entry.motions : "");
  std::string prefix;
  while (prefixes >> prefix)
    for (int m : compatible)
      if (animations.motionName(m).compare(0, prefix.size(), prefix) == 0 && !listed(m)) motions.push_back(m);
  for (int m : seenMotions(entry.type))
    if (std::find(compatible.begin(), compatible.end(), m) != compatible.end() && !listed(m)) motions.push_back(m);
  if (motions.empty()) motions.assign(compatible.begin(), compatible.end());
  // The sort must be stable: motions of one kind keep the order in which the prefixes listed them.
  std::stable_sort(motions.begin(), motions.end(), [&](int a, int b) {
    return kKindRank[static_cast<int>(motionKind(animations.motionName(a)))] <
           kKindRank[static_cast<int>(motionKind(animations.motionName(b)))];
  });
}

void Gallery::nextMotion(int direction) {
  if (motions.empty()) return;
  motion = wrap(motion + direction, static_cast<int>(motions.size()));
  frame = 1;
  // An entry of plain models keeps its bounds, which come from the first model, so the camera
  // stays put while stepping through them.
  if (entryNow().type >= 0) boundsKnown = false;
}

void Gallery::cycleBackground(int direction) { background = wrap(background + direction, kGalleryBackdropCount); }

// A source that is not loaded is refused and the present one stays. The bounds are measured again
// because the models may differ in size.
void Gallery::setSource(Source to) {
  if ((to == Source::Arcade && arcade) || (to == Source::Pc && pc)) source = to;
  boundsKnown = false;
}

void Gallery::resetView() {
  const GalleryEntry& entry = galleryEntries()[current];
  const float a = entry.yaw * kPi / 180.0f + kPi;
  // Picks the whole turn nearest the present yaw so the view takes the short way back. With yaw 13
  // and a at 3.14, turns is 2 and the target 15.71, not 3.14.
  const float turns = std::round((yaw - a) / (2 * kPi));
  yawTo = a + 2 * kPi * turns;
  pitchTo = entry.pitch != 0 ? entry.pitch * kPi / 180.0f : -0.12f;
  zoomTo = 1;
  panTo[0] = panTo[1] = 0;
}

// Yaw is left unbounded and pitch is held to 1.3 radians either way. A turn to the side stops the
// spin; a pure tilt does not.
void Gallery::turn(float yawStep, float pitchStep) {
  yawTo += yawStep;
  pitchTo = std::clamp(pitchTo + pitchStep, -1.3f, 1.3f);
  if (yawStep != 0 || std::isnan(yawStep)) spin = false;
}

void Gallery::turnNow(float yawStep, float pitchStep) {
  turn(yawStep, pitchStep);
  yaw = yawTo;
  pitch = pitchTo;
}

// zoomTo multiplies the camera distance, so a factor above 1 brings the body nearer: 2 turns 1
// into 0.5.
void Gallery::zoom(float factor) { zoomTo = std::clamp(zoomTo / factor, 0.25f, 4.0f); }

void Gallery::pan(float dx, float dy) {
  panTo[0] = std::clamp(panTo[0] + dx, -1.5f, 1.5f);
  panTo[1] = std::clamp(panTo[1] + dy, -1.0f, 1.0f);
}

// Turns pixels into view heights: 60 pixels in a view of 600 are 0.1. The shown pan is set at
// once, so a drag is not delayed by the easing.
void Gallery::panPixels(float dx, float dy) {
  const float h = viewHeight < 2 ? 1.0f : static_cast<float>(viewHeight);
  pan(dx / h, dy / h);
  panNow[0] = panTo[0];
  panNow[1] = panTo[1];
}

std::string Gallery::lightLabel() const { return light < 1 ? "Game" : kLights[(light - 1) & 7]; }

}  // namespace vesk::game
