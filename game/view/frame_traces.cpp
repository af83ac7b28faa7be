// Developer traces of the drawn frames: the file the model stages list their
// drawn models in, and two tables of the creature types the game drew, with
// the chapter, texture area and colour rows they were drawn under, and with
// their motions. The tables live for the run and are written every 300
// frames.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

constexpr std::uint64_t kTraceEvery = 300;
// Words of a body task: its creature type, its motion, the flag byte whose
// bit 5 marks a second motion, and that motion.
constexpr std::uint32_t kTaskType = 204, kTaskMotion = 208, kTaskFlags = 966, kTaskSecondMotion = 254;

const char* tracePath(const char* name) {
  const char* path = std::getenv(name);
  return path && *path ? path : nullptr;
}

struct KeySeen {
  std::uint64_t first = 0;
  std::uint64_t frames = 0;
};

}  // namespace

std::FILE* GameView::drawnTrace() {
  static std::FILE* const file = [] {
    const char* path = tracePath("VESK_TRACE_DRAWN");
    return path ? std::fopen(path, "w") : nullptr;
  }();
  return file;
}

void GameView::traceFrame(const Runtime& runtime) {
  drawnTrace();
  static const char* const rowsPath = tracePath("VESK_TRACE_TYPE_ROWS");
  static const char* const motionsPath = tracePath("VESK_TRACE_TYPE_MOTIONS");
  if ((!rowsPath && !motionsPath) || pcStage) return;
  port::Mem& mem = runtime.mem;
  const bool write = runtime.frameNumber % kTraceEvery == 0;

  if (rowsPath) {
    static std::map<std::string, KeySeen> seen;
    std::set<int> types;
    for (const DrawModel& model : runtime.drawModels)
      if (model.task != 0) types.insert(static_cast<std::int16_t>(mem.u16(model.task + kTaskType)));
    std::string rows;
    for (const auto& [row, value] : runtime.rowEntries) {
      rows += ' ';
      rows += std::to_string(row);
      rows += ':';
      rows += std::to_string(value);
    }
    const int chapter = static_cast<std::int8_t>(mem.u8(port::A::kChapter));
    for (int type : types) {
      std::string key = "type ";
      key += std::to_string(type);
      key += " chapter ";
      key += std::to_string(chapter);
      key += " area ";
      key += std::to_string(runtime.area);
      key += " rows";
      key += rows;
      auto [entry, added] = seen.try_emplace(key);
      if (added) entry->second.first = runtime.frameNumber;
      ++entry->second.frames;
    }
    if (write)
      if (std::FILE* file = std::fopen(rowsPath, "w")) {
        for (const auto& [key, s] : seen)
          std::fprintf(file, "%s first %llu frames %llu\n", key.c_str(), static_cast<unsigned long long>(s.first),
                       static_cast<unsigned long long>(s.frames));
        std::fclose(file);
      }
  }

  if (motionsPath) {
    static std::map<std::pair<int, int>, std::uint64_t> seen;
    std::set<std::pair<int, int>> pairs;
    for (const DrawModel& model : runtime.drawModels) {
      if (model.task == 0) continue;
      const int type = static_cast<std::int16_t>(mem.u16(model.task + kTaskType));
      pairs.emplace(type, static_cast<std::int16_t>(mem.u16(model.task + kTaskMotion)));
      if ((mem.u8(model.task + kTaskFlags) & 0x20) != 0)
        pairs.emplace(type, static_cast<std::int16_t>(mem.u16(model.task + kTaskSecondMotion)));
    }
    for (const auto& pair : pairs) ++seen[pair];
    if (write)
      if (std::FILE* file = std::fopen(motionsPath, "w")) {
        for (const auto& [pair, frames] : seen)
          std::fprintf(file, "type %d motion %d frames %llu\n", pair.first, pair.second,
                       static_cast<unsigned long long>(frames));
        std::fclose(file);
      }
  }
}

}  // namespace vesk::game
