// The PC edition's event scripts of every chapter, EVT/ALLSTAGE/EVTALL.RBH:
// a PIFF container whose body holds a chapter table, per chapter an event
// table, and the events' operation streams with the spawn records they
// point at. The file is outside input: every read is bounded by its size and
// a word that lies outside it reads as 0xFFFFFFFF, which ends tables, lists
// and events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

// One creature placement of a spawn operation, as read.
struct SpawnRecord {
  std::int32_t type = 0;  // low byte of the creature word
  std::uint32_t word = 0;
  float x = 0, y = 0, z = 0;
  float heading = 0;             // radians
  std::int32_t triggerFrame = 0;  // camera frame at which it appears
  std::int32_t path = -1;         // camera path when it was queued
};

// One camera move of an event with the draw zone and texture area in force.
struct ZoneSpan {
  std::int32_t path = 0;
  std::int32_t startFrame = 0;
  std::int32_t endFrame = 0;
  std::int32_t zone = 0;
  std::int32_t area = -1;
};

// What an operation does and how many operand words follow it.
enum class OpKind : std::uint8_t {
  End,         // ends the event
  List,        // a list ended by -1, skipped
  Spawn,       // a list of spawn-record offsets
  Skip,        // fixed operands, skipped
  Zone,        // sets the draw zone
  Area,        // sets the texture area
  KillWait,    // waits while more creatures live than its operand
  StepWait,    // waits a number of steps
  FrameWait,   // waits while the camera moves and is short of a frame
  CameraWait,  // waits while the camera moves
  Camera,      // a camera move, or skipped, by its first operand
};
struct OpShape {
  OpKind kind = OpKind::End;
  std::uint8_t operands = 0;  // fixed operand words (not for lists and camera operations)
};
// The shape of an operation number; every number outside 1 to 93 ends the event.
OpShape opShape(std::uint32_t op);
// Operand words of a camera operation by its first operand: 5 for a move
// ('@'), 3 for '!', 2 for any other.
inline constexpr std::uint32_t kCameraMoveMark = 64, kCameraBangMark = 33;
std::uint32_t cameraOperands(std::uint32_t first);

inline constexpr std::uint32_t kNoWord = 0xFFFFFFFFu;

class EventScripts {
 public:
  static constexpr std::size_t kBodyStart = 40;
  static constexpr std::size_t kMaxChapters = 16;
  static constexpr std::size_t kMaxEvents = 256;

  // Reads the file and its two offset tables; false with the reason.
  bool load(const std::string& path, std::string& error);
  // The word at a body offset, or kNoWord when it lies outside the file.
  std::uint32_t word(std::uint64_t offset) const;
  bool available(std::uint64_t offset) const;
  int eventCount(int chapter) const;
  std::uint32_t eventOffset(int chapter, int event) const;
  // Reads and checks the spawn record at a body offset.
  bool record(std::uint64_t offset, SpawnRecord& rec) const;
  // The camera moves of a chapter's events, in event and stream order.
  std::vector<ZoneSpan> zoneSpans(int chapter) const;

  std::vector<std::uint8_t> data;
  std::vector<std::vector<std::uint32_t>> events;
};

}  // namespace vesk
