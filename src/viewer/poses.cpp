// The recording's creature poses and named views, and the groups of models
// that are alternative states of one object.
#include <SDL3/SDL.h>

#include <fstream>

#include "src/viewer/text_fields.h"
#include "src/viewer/viewer_app.h"

namespace vesk {

using viewer::Fields;

namespace {

// Chapters are numbered from 0 in these files. An out-of-range number is consumed all the same, so
// callers drop the line.
bool readChapter(Fields& f, std::int32_t& chapter) {
  return f.integer(chapter) && chapter >= 0 && chapter < App::kChapters;
}

// The category of a poses file's word, and whether it names a shadow.
std::uint8_t poseCategory(std::string word, bool& shadow) {
  static const std::string kShadow = "-shadow";
  // The length test keeps the subtraction from wrapping and leaves a bare "-shadow", 7 characters
  // long, as an ordinary word.
  shadow = word.size() >= 8 && word.compare(word.size() - kShadow.size(), kShadow.size(), kShadow) == 0;
  if (shadow) word.resize(word.size() - kShadow.size());
  if (word == "bosses") return 2;
  if (word == "effects") return 3;
  return 1;
}

}  // namespace

// Parts are appended to what poses already holds. A file that can't be opened simply yields no
// lines.
void App::loadPoses(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    Fields f(line);
    std::int32_t c = 0;
    if (f.keyword() == "pose") {
      Pose pose;
      std::string word;
      std::uint32_t model = 0;
      if (!readChapter(f, c) || !f.integer(pose.textureSet) || !f.text(word) || !f.hex(model)) continue;
      pose.category = poseCategory(word, pose.shadow);
      pose.placement.id = pose.placement.model = model;
      if (!f.numbers(pose.placement.rot, 9) || !f.numbers(pose.placement.pos, 3)) continue;
      // The creature number is optional; -1 marks a part of no creature, which setupAnimation
      // leaves out of its matching.
      std::int32_t creature = -1;
      pose.creature = f.integer(creature) ? creature : -1;
      pose.placement.row = -1;
      if (pose.shadow) pose.placement.pos[1] += 0.05f;
      poses[static_cast<std::size_t>(c)].push_back(pose);
    } else if (f.keyword() == "view") {
      View v;
      if (!readChapter(f, c) || !f.text(v.name) || !f.number(v.x) || !f.number(v.y) || !f.number(v.z) ||
          !f.number(v.yaw) || !f.number(v.pitch))
        continue;
      views[static_cast<std::size_t>(c)].push_back(v);
    }
  }

  std::size_t total = 0;
  for (int c = 0; c < kChapters; ++c) {
    auto& list = cycled[static_cast<std::size_t>(c)];
    list.clear();
    std::vector<std::uint32_t> models;
    const auto& chapterPoses = poses[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < chapterPoses.size(); ++i) {
      const std::uint32_t m = chapterPoses[i].placement.model;
      models.push_back(m);
      for (const ModelCycle& row : kModelCycles) {
        // A cycle is recognised by its resting model alone: with first 0x100 and rest 2, only a
        // part with model 0x102 joins, and then all models of the row are requested.
        if (m != row.first + row.rest) continue;
        // The part is kept by index because spawn appends to the same vector later, which may move
        // its elements.
        list.push_back({static_cast<std::int32_t>(i), &row});
        for (std::uint32_t k = 0; k < row.count; ++k) models.push_back(row.first + k);
      }
    }
    requestModels(c, models);
    total += chapterPoses.size();
  }
  if (total > 0) SDL_Log("creature poses: %zu parts from %s", total, path.c_str());
}

void App::loadStates(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    Fields f(line);
    std::int32_t c = 0;
    // Line order matters: a "seen" line belongs to the latest group of the chapter it names, and
    // without such a group it is dropped.
    if (f.keyword() == "group") {
      if (!readChapter(f, c)) continue;
      StateGroup group;
      // Models are read up to the first token that is not hexadecimal; a group without models is
      // stored too.
      std::uint32_t m = 0;
      while (f.hex(m)) group.models.push_back(m);
      states[static_cast<std::size_t>(c)].push_back(std::move(group));
    } else if (f.keyword() == "seen") {
      std::uint32_t m = 0;
      std::array<float, 3> at{};
      if (!readChapter(f, c) || !f.hex(m) || !f.numbers(at.data(), 3)) continue;
      auto& groups = states[static_cast<std::size_t>(c)];
      if (groups.empty()) continue;
      groups.back().seen[m].push_back(at);
    }
  }
  std::size_t groups = 0;
  for (const auto& list : states) groups += list.size();
  SDL_Log("alternate-state groups: %zu from %s", groups, path.c_str());
}

}  // namespace vesk
