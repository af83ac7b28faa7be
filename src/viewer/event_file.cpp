/*
 * Loads the event script file whole and answers questions about it by body offset. load finds the
 * chapter and event tables and keeps the raw bytes, which all later reads reach through word.
 * Since word gives kNoWord outside the data, and that value also ends tables and lists, walks stop
 * at a cut-off file without checks of their own. opShape and cameraOperands give the length of an
 * operation, which a walk such as zoneSpans needs to find the next one.
 */
#include "src/viewer/event_file.h"

#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "assets/pcfs.h"

namespace vesk {

namespace {

// The operations of the event streams, by runs of numbers. Numbers that no
// run names (0, and any above 93) end the event.
struct OpRun {
  // Both ends belong to the run, and operands doesn't count the operation word itself.
  std::uint8_t first, last;
  OpKind kind;
  std::uint8_t operands;
};
// Lists and spawns have 0 operands here because their length comes from their end word, and the
// camera operation because cameraOperands works it out.
constexpr OpRun kOpRuns[] = {
    {1, 8, OpKind::List, 0},        {9, 12, OpKind::Spawn, 0},      {13, 14, OpKind::End, 0},
    {15, 15, OpKind::Skip, 1},      {16, 16, OpKind::Skip, 0},      {17, 19, OpKind::End, 0},
    {20, 20, OpKind::Zone, 1},      {21, 25, OpKind::End, 0},       {26, 26, OpKind::Skip, 0},
    {27, 39, OpKind::End, 0},       {40, 40, OpKind::Skip, 1},      {41, 49, OpKind::End, 0},
    {50, 51, OpKind::List, 0},      {52, 52, OpKind::Skip, 2},      {53, 59, OpKind::End, 0},
    {60, 60, OpKind::Camera, 0},    {61, 64, OpKind::End, 0},       {65, 65, OpKind::Skip, 1},
    {66, 66, OpKind::Skip, 0},      {67, 67, OpKind::Skip, 1},      {68, 68, OpKind::Skip, 2},
    {69, 69, OpKind::End, 0},       {70, 73, OpKind::Skip, 1},      {74, 74, OpKind::End, 0},
    {75, 75, OpKind::Skip, 1},      {76, 76, OpKind::Skip, 2},      {77, 77, OpKind::Skip, 1},
    {78, 78, OpKind::End, 0},       {79, 79, OpKind::Area, 1},      {80, 80, OpKind::KillWait, 1},
    {81, 81, OpKind::StepWait, 1},  {82, 82, OpKind::Skip, 1},      {83, 83, OpKind::CameraWait, 0},
    {84, 84, OpKind::FrameWait, 1}, {85, 85, OpKind::KillWait, 1},  {86, 86, OpKind::End, 0},
    {87, 87, OpKind::List, 0},      {88, 88, OpKind::Skip, 1},      {89, 89, OpKind::Skip, 2},
    {90, 91, OpKind::Skip, 1},      {92, 93, OpKind::Skip, 0},
};
constexpr std::uint32_t kLastOp = 93;

// Built at compile time from the runs. An entry that no run covers, such as 0, keeps the default
// shape, which ends the event.
constexpr std::array<OpShape, kLastOp + 1> kOpTable = [] {
  std::array<OpShape, kLastOp + 1> table{};
  for (const OpRun& run : kOpRuns)
    for (unsigned op = run.first; op <= run.last; ++op) table[op] = {run.kind, run.operands};
  return table;
}();

// Reinterprets the bits and doesn't convert the number: 0x3F800000 becomes 1.0.
float asFloat(std::uint32_t w) { return std::bit_cast<float>(w); }

// Step guard of the zone-span walk.
constexpr int kListStop = 20001, kWalkStop = 19999;

}  // namespace

OpShape opShape(std::uint32_t op) {
  if (op > kLastOp) return {};
  return kOpTable[op];
}

// The count includes the first operand itself, so a camera move takes 4 + 4 * 5 = 24 bytes with
// its operation word.
std::uint32_t cameraOperands(std::uint32_t first) {
  if (first == kCameraMoveMark) return 5;
  if (first == kCameraBangMark) return 3;
  return 2;
}

bool EventScripts::load(const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!pcfs::readFile(path, bytes, &error)) return false;
  if (bytes.size() < 48 || bytes[0] != 'P' || bytes[1] != 'I' || bytes[2] != 'F' || bytes[3] != 'F') {
    error = path + ": not an RBH file";
    return false;
  }
  // Must come before the tables are read, since word reads from data. Up to this point a failed
  // load leaves the earlier contents alone; the failure for missing chapters doesn't.
  data = std::move(bytes);
  events.clear();
  std::vector<std::uint32_t> chapters;
  for (std::uint64_t at = 0; chapters.size() < kMaxChapters; at += 4) {
    const std::uint32_t w = word(at);
    if (w == kNoWord) break;
    chapters.push_back(w);
  }
  for (const std::uint32_t start : chapters) {
    std::vector<std::uint32_t> table;
    // A chapter whose offset lies outside the file gets an empty table but is still added, so
    // later chapters keep their numbers.
    for (std::uint64_t at = start; table.size() < kMaxEvents; at += 4) {
      const std::uint32_t w = word(at);
      if (w == kNoWord) break;
      table.push_back(w);
    }
    events.push_back(std::move(table));
  }
  if (events.empty()) {
    error = path + ": no chapters";
    return false;
  }
  return true;
}

// The sum is made in 64 bits, so a large offset read from the file can't wrap round. In a file of
// 100 bytes the last readable word is at offset 56.
bool EventScripts::available(std::uint64_t offset) const { return offset + kBodyStart + 4 <= data.size(); }

// Puts the bytes together lowest first, whatever the machine's byte order or the offset's
// alignment: 78 56 34 12 reads as 0x12345678.
std::uint32_t EventScripts::word(std::uint64_t offset) const {
  if (!available(offset)) return kNoWord;
  const std::uint8_t* p = data.data() + kBodyStart + offset;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

int EventScripts::eventCount(int chapter) const {
  if (chapter < 0 || static_cast<std::size_t>(chapter) >= events.size()) return 0;
  return static_cast<int>(events[static_cast<std::size_t>(chapter)].size());
}

// Doesn't check its arguments; the caller keeps event below eventCount(chapter).
std::uint32_t EventScripts::eventOffset(int chapter, int event) const {
  return events[static_cast<std::size_t>(chapter)][static_cast<std::size_t>(event)];
}

// On false, rec may be partly filled and must not be used. Only the first word is checked for
// being in the file: a coordinate beyond the end reads as all ones, which is not a number as a
// float and is refused, and a creature word beyond it gives type 255.
bool EventScripts::record(std::uint64_t offset, SpawnRecord& rec) const {
  if (!available(offset)) return false;
  const std::uint32_t kind = word(offset);
  if (kind != 0 && kind != 96 && kind != 99) return false;
  rec.x = asFloat(word(offset + 8));
  rec.y = asFloat(word(offset + 12));
  rec.z = asFloat(word(offset + 16));
  for (const float v : {rec.x, rec.y, rec.z})
    if (!std::isfinite(v) || std::fabs(v) > 5000.0f) return false;
  // The low 16 bits are a full turn in 65536 steps: 0x4000 is a quarter turn, pi / 2.
  rec.heading = static_cast<float>(word(offset + 24) & 0xFFFFu) * std::numbers::pi_v<float> / 32768.0f;
  rec.triggerFrame = static_cast<std::int32_t>(word(offset + 32) >> 16);
  rec.word = word(offset + 36);
  rec.type = static_cast<std::int32_t>(rec.word & 0xFFu);
  return rec.type < 94;
}

std::vector<ZoneSpan> EventScripts::zoneSpans(int chapter) const {
  std::vector<ZoneSpan> spans;
  const int count = eventCount(chapter);
  for (int e = 0; e < count; ++e) {
    // An event opens with a list ended by kNoWord; the operations start right after that word.
    std::uint64_t pc = eventOffset(chapter, e);
    while (available(pc) && word(pc) != kNoWord) pc += 4;
    pc += 4;
    // The zone starts again at 0 in each event, while the area carries on from the last span
    // recorded, or is -1 if there is none yet.
    std::int32_t zone = 0;
    std::int32_t area = spans.empty() ? -1 : spans.back().area;
    std::int32_t previousEnd = 0;
    int steps = 0;
    // Lists and operations draw on the same step count, so a list that uses it up also ends the
    // walk of this event.
    auto skipList = [&](std::uint64_t at) {
      while (steps < kListStop) {
        ++steps;
        if (word(at) == kNoWord) return at + 4;
        at += 4;
      }
      return at;
    };
    while (available(pc)) {
      const std::uint32_t op = word(pc);
      const OpShape shape = opShape(op);
      if (shape.kind == OpKind::End) break;
      if (shape.kind == OpKind::List || shape.kind == OpKind::Spawn) {
        pc = skipList(pc + 4);
      } else if (shape.kind == OpKind::Camera) {
        const std::uint32_t first = word(pc + 4);
        if (first == kCameraMoveMark) {
          const auto start = static_cast<std::int32_t>(word(pc + 8));
          const auto end = static_cast<std::int32_t>(word(pc + 12));
          // A negative start means that the move goes on from where the last one ended: after an
          // end of 120, a start of -1 and an end of 300 give the span 120 to 300.
          spans.push_back({static_cast<std::int32_t>(word(pc + 16)), start >= 0 ? start : previousEnd, end, zone, area});
          previousEnd = end;
        }
        pc += 4 + 4ull * cameraOperands(first);
      } else {
        if (shape.kind == OpKind::Zone) zone = static_cast<std::int32_t>(word(pc + 4));
        if (shape.kind == OpKind::Area) area = static_cast<std::int32_t>(word(pc + 4));
        pc += 4 + 4ull * shape.operands;
      }
      if (steps >= kWalkStop) break;
      ++steps;
    }
  }
  return spans;
}

}  // namespace vesk
