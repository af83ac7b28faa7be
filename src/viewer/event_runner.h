// Steps one chapter's events as the viewer's ride needs them: it follows the
// camera moves, keeps the draw zone and texture area the scripts set, waits
// where they wait, and releases the spawn records when the camera frame
// reaches them. Operations the viewer does not follow end their event.
#pragma once

#include <cstdint>
#include <vector>

#include "src/viewer/event_file.h"

namespace vesk {

class EventRunner {
 public:
  // Runs the events of `order` in turn from the first usable one.
  void start(const EventScripts* scripts, int chapter, std::vector<std::int32_t> order);
  void beginEvent();
  // Runs the current event; true while it waits, false once it has ended.
  bool execute(int creatures);
  void step(int creatures);
  std::vector<SpawnRecord> takeSpawns();

  const EventScripts* scripts = nullptr;
  std::int32_t chapter = 0;
  std::vector<std::int32_t> order;
  std::uint64_t position = 0;
  std::uint32_t pc = 0;
  std::uint32_t eventEnd = 0;
  bool finished = true;
  std::int32_t path = 0;
  std::int32_t endFrame = 0;
  std::int32_t zone = -1;
  std::int32_t area = -1;
  float frame = 0;
  bool moving = false;
  std::int32_t waitCount = 0;
  std::vector<SpawnRecord> pending;
  std::vector<SpawnRecord> ready;

  static constexpr std::uint32_t kEventSpan = 16384;
  static constexpr std::uint64_t kListReach = 65536;
  static constexpr int kOpsPerCall = 10000;
};

}  // namespace vesk
