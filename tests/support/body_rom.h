#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

// A part of a body definition: its model, joint offset, joint index, the
// accumulated-angles bit and its children.
struct PartDef {
  std::uint32_t model = 0;
  std::uint32_t joint = 0;
  std::vector<PartDef> children{};
  float x = 0, y = 0, z = 0;
  bool accumulated = false;
};

// Writes the data ROM's body tables at their addresses for tests of the
// bodies: body and part definitions, joint counts, motions, the layer bits,
// scales and radii, part table rows, hit spheres and skin templates. Maps the
// ROM pages past the board's first megabyte. Every body type starts without
// a skin template. Definitions and motion frames go to a free stretch of the
// first megabyte.
class BodyRom {
 public:
  using U = std::uint32_t;
  explicit BodyRom(Board& board) : BodyRom(board.mem) {}
  explicit BodyRom(port::Mem& mem);

  // The body type's definition (root joint and top parts) and joint count;
  // the definition's address.
  U body(int type, U rootJoint, const std::vector<PartDef>& tops, U joints);
  void layerBit(int type, bool set);
  void scale(int index, float value);
  void bodyRadius(int creatureType, float value);
  // Bytes 2, 3 and 4 of a part table row.
  void partRow(int index, U joint, std::uint8_t hits, std::uint8_t role = 0, std::uint8_t hitClass = 0);
  void hitSphere(U model, float x, float y, float z, float radius);
  // Gives the body type skin template number, of size word c, whose words
  // count up from first.
  void skinTemplate(int type, int number, U c, U first);
  // A motion's frames (poses of 12 + 6J bytes, padded to four) and count;
  // the frames' address.
  U motion(int number, const std::vector<std::vector<std::uint8_t>>& frames);

  port::Mem& mem;

 private:
  U writePart(const PartDef& part);
  U next_ = 0xD0000;
};

// The payload addresses of the game heap's allocated blocks, in address order.
std::vector<std::uint32_t> heapBlocksInUse(port::Mem& mem);

}  // namespace vesk::test
