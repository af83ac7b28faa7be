/*
 * Plays a chosen order of events, one step at a time. start sets the order and beginEvent finds
 * the first operation of each event; step then moves the camera frame, releases the spawns that
 * are due and lets execute run until an operation has to wait. Spawns go from pending to ready,
 * where takeSpawns collects them. The scripts are only pointed at, so they must outlive the run.
 */
#include "src/viewer/event_runner.h"

#include <utility>

namespace vesk {

void EventRunner::start(const EventScripts* s, int c, std::vector<std::int32_t> o) {
  scripts = s;
  chapter = c;
  order = std::move(o);
  position = 0;
  pending.clear();
  ready.clear();
  finished = false;
  beginEvent();
}

void EventRunner::beginEvent() {
  // Entries of the order that the chapter doesn't have are passed over; without scripts that is
  // all of them, and the run is finished at once.
  const int n = scripts ? scripts->eventCount(chapter) : 0;
  while (position < order.size() && (order[position] < 0 || order[position] >= n)) ++position;
  if (position >= order.size()) {
    finished = true;
    return;
  }
  const int event = order[position];
  const std::uint32_t at = scripts->eventOffset(chapter, event);
  pc = at;
  // The event reaches to the start of the next one. This fixed span serves for the last event, and
  // where the next offset isn't higher.
  eventEnd = at + kEventSpan;
  if (event + 1 < n) {
    const std::uint32_t next = scripts->eventOffset(chapter, event + 1);
    if (next > at) eventEnd = next;
  }
  while (scripts->available(pc) && scripts->word(pc) != kNoWord) pc += 4;
  if (scripts->available(pc)) pc += 4;
  moving = false;
  waitCount = 0;
}

// True means that the event goes on at the next step, false that it is over. A waiting operation
// returns before pc moves, so it is tested again each step.
bool EventRunner::execute(int creatures) {
  const EventScripts& s = *scripts;
  // Operands count from 1; 0 would be the operation word itself.
  auto operand = [&](std::uint32_t k) { return static_cast<std::int32_t>(s.word(std::uint64_t(pc) + 4 * k)); };
  const std::uint64_t listLimit = std::uint64_t(eventEnd) + kListReach;
  for (int ops = 0; ops < kOpsPerCall; ++ops) {
    if (pc >= eventEnd || !s.available(pc)) return false;
    const std::uint32_t op = s.word(pc);
    const OpShape shape = opShape(op);
    std::uint64_t next = std::uint64_t(pc) + 4 + 4ull * shape.operands;
    switch (shape.kind) {
      case OpKind::End:
        return false;
      case OpKind::List:
      case OpKind::Spawn: {
        std::uint64_t at = std::uint64_t(pc) + 4;
        while (at < listLimit) {
          const std::uint32_t w = s.word(at);
          if (w == kNoWord) break;
          SpawnRecord rec;
          if (shape.kind == OpKind::Spawn && s.record(w, rec)) {
            // Ties the spawn to the camera path in force now, since its trigger frame is counted
            // on that path.
            rec.path = path;
            pending.push_back(rec);
          }
          at += 4;
        }
        next = at + 4;
        break;
      }
      case OpKind::Camera: {
        const std::uint32_t first = s.word(std::uint64_t(pc) + 4);
        if (first == kCameraMoveMark) {
          path = operand(4);
          // A negative start frame lets the move go on from the present frame.
          if (operand(2) >= 0) frame = static_cast<float>(operand(2));
          endFrame = operand(3);
          moving = true;
        }
        next = std::uint64_t(pc) + 4 + 4ull * cameraOperands(first);
        break;
      }
      case OpKind::Zone:
        zone = operand(1);
        break;
      case OpKind::Area:
        area = operand(1);
        break;
      case OpKind::KillWait:
        if (creatures > operand(1)) return true;
        break;
      case OpKind::StepWait: {
        // An operand of 2 sets the count to 3. Two calls return true, leaving 2 and then 1, and
        // the third goes on, leaving 0 for the next wait.
        if (waitCount == 0) waitCount = operand(1) + 1;
        const std::int32_t before = waitCount--;
        if (before > 1) return true;
        break;
      }
      case OpKind::CameraWait:
        if (moving) return true;
        break;
      case OpKind::FrameWait:
        if (moving && static_cast<float>(operand(1)) > frame) return true;
        break;
      case OpKind::Skip:
        break;
    }
    // Offsets past the 32-bit range end the event at the next operation.
    pc = next > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(next);
  }
  // The limit of operations for one call is used up; the event carries on from pc at the next
  // step.
  return true;
}

void EventRunner::step(int creatures) {
  if (!scripts || finished) return;
  if (moving) {
    frame += 1;
    if (frame >= static_cast<float>(endFrame)) {
      frame = static_cast<float>(endFrame);
      moving = false;
    }
  }
  std::vector<SpawnRecord> kept;
  for (SpawnRecord& rec : pending) {
    // A spawn waits only while its own path is still running and short of its frame. A change of
    // path releases it at once, so it can't be left behind.
    if (rec.path == path && frame < static_cast<float>(rec.triggerFrame))
      kept.push_back(rec);
    else
      ready.push_back(rec);
  }
  pending = std::move(kept);
  // An event that ends lets the next one begin within the same step. Spawns queued here are first
  // looked at in the next step.
  while (!finished && !execute(creatures)) {
    ++position;
    beginEvent();
  }
}

// Leaves ready empty, so each spawn is handed out once.
std::vector<SpawnRecord> EventRunner::takeSpawns() { return std::exchange(ready, {}); }

}  // namespace vesk
