// The comparison replay: a recording of the arcade program (a work-memory
// snapshot, the memory writes of every frame, optionally palette bank 2) is
// played into the running game, and each frame the runtime's own state goes
// into a record file. Comparing that file and the periodic full dumps with
// the arcade's own gives the first frame and address where the two programs
// part.
//
// Recording folder: `inputs.bin` (the writes), `palette2.bin` (optional),
// `snapshot.bin` (booted from by the program); written: `ours.rec` and
// `ours_full_NNNNNN.bin`.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "port/mem.h"

namespace vesk::game {

class DiffReplay {
 public:
  // Bytes written from an address at the start of a frame.
  struct Run {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
  };
  // A write made between tasks: before the task of ordinal `position` runs.
  // A non-zero byte of `lanes` selects the value byte of the same place.
  struct Mid {
    std::uint32_t position;
    std::uint32_t address;
    std::array<std::uint8_t, 4> value;
    std::uint32_t lanes;
  };

  // Full work-memory dumps are written every this many frames; 0 or less
  // writes none.
  int fullEvery = 600;
  std::vector<std::uint8_t> palette2;
  // Told (routine, texture palette list) when a recorded write empties a
  // slot of the vertical-blank queue that held that routine.
  std::function<void(std::uint32_t, std::uint32_t)> onVblank;
  std::string dir;
  std::uint32_t baseFrame = 0;
  std::uint32_t frameIndex = 0;
  std::vector<std::vector<Run>> frames;
  std::vector<std::vector<Mid>> mids;
  std::size_t midCursor = 0;
  port::Mem* mem = nullptr;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> watch;
  std::vector<std::uint32_t> taskOrder;
  std::unordered_set<std::uint32_t> taskSet;

  DiffReplay();
  ~DiffReplay();
  DiffReplay(const DiffReplay&) = delete;
  DiffReplay& operator=(const DiffReplay&) = delete;

  // Reads the recording and the state map and opens `ours.rec`; false with
  // the message in `error` when something is missing or malformed.
  bool load(const std::string& dir, const std::string& stateMap, std::string& error);
  // At the start of a frame: the frame's recorded writes and its writes
  // before the first task.
  void apply(port::Mem& mem);
  // Each time a task is made current.
  void noteTask(std::uint32_t task);
  // The frame's between-task writes up to a task ordinal.
  void midUpTo(std::uint32_t position);
  // At the end of a frame's game logic: the rest of its writes, then the
  // frame's record (and a full dump when one is due).
  void record(port::Mem& mem);

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Close> out;
  std::vector<std::uint8_t> frameBytes;  // one frame record, reused
  void fullDump(port::Mem& m, std::uint32_t frame) const;
};

}  // namespace vesk::game
