#pragma once

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"

namespace vesk::test {

// A runtime on a synthetic board: the program region (zeroed, 2 MB from 0),
// work memory with the game heap, the scratch area and palette bank 2, and a
// log that keeps its lines.
struct RuntimeBoard {
  port::Mem mem;
  std::vector<std::uint32_t> copro = std::vector<std::uint32_t>(256);
  port::Gxu gxu{copro.data(), copro.size()};
  game::Runtime rt{mem, gxu};
  // The game logic's own fields, where the runtime's hide them (its Boss
  // Mode id under the runtime's Boss Mode record).
  port::Game<port::A>& logic = rt;
  std::vector<std::string> logged;

  RuntimeBoard() {
    mem.map(0, 0x200000);
    mem.map(0x500000, 0x100000);
    mem.map(0x700000, 0x10000);
    rt.localScratch = 0x700000;
    rt.heap_reset();
    rt.palette_ram_map();
    rt.logLine = [this](const std::string& line) { logged.push_back(line); };
  }
  // One walk of a task group; the models it drew, in order.
  std::vector<std::uint32_t> walkModels(std::uint32_t head) {
    rt.drawModels.clear();
    rt.task_group_run(head);
    std::vector<std::uint32_t> models;
    for (const auto& d : rt.drawModels) models.push_back(d.model);
    return models;
  }
  bool said(const std::string& line) const {
    for (const auto& l : logged)
      if (l == line) return true;
    return false;
  }
};

// An audio object that keeps the commands it was given.
struct CueAudio : game::Audio {
  std::vector<std::uint32_t> cues;
  void cue(std::uint32_t code) override { cues.push_back(code); }
};

}  // namespace vesk::test
