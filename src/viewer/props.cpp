// Event objects: doors and the moving mechanisms of Chapter 3, recorded with
// every transform they were drawn with and where each was seen from.
#include <SDL3/SDL.h>

#include <fstream>

#include "src/viewer/text_fields.h"
#include "src/viewer/viewer_app.h"

namespace vesk {

namespace {

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Only objects that move while the game runs are kept, by their names.
bool isEventObject(const std::string& name) {
  if (contains(name, "door")) return true;
  if (name.rfind("r3_", 0) == 0) return contains(name, "_gate") || contains(name, "_ami") || contains(name, "_el");
  return name.rfind("to0", 0) == 0;
}

}  // namespace

void App::loadProps(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  Prop* current = nullptr;
  std::size_t accepted = 0;
  while (std::getline(in, line)) {
    viewer::Fields f(line);
    if (f.keyword() == "prop") {
      current = nullptr;
      std::int32_t c = 0;
      Prop prop;
      std::uint32_t model = 0;
      if (!f.integer(c) || !f.integer(prop.textureSet) || !f.hex(model) || c < 0 || c >= kChapters) continue;
      prop.placement.id = prop.placement.model = model;
      prop.placement.row = -1;
      if (!f.numbers(prop.placement.rot, 9) || !f.numbers(prop.placement.pos, 3)) continue;
      if (!isEventObject(categories.name(model))) continue;
      auto& list = props[static_cast<std::size_t>(c)][model];
      list.push_back(std::move(prop));
      current = &list.back();
      ++accepted;
    } else if (f.keyword() == "at") {
      std::array<float, 3> at{};
      if (current && f.numbers(at.data(), 3)) current->sightings.push_back(at);
    }
  }
  for (int c = 0; c < kChapters; ++c) {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, list] : props[static_cast<std::size_t>(c)]) ids.push_back(id);
    requestModels(c, ids);
  }
  SDL_Log("event objects (doors, Chapter 3 mechanisms): %zu transforms from %s", accepted, path.c_str());
}

}  // namespace vesk
