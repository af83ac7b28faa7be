// Which models draw a creature part outside the running game logic: the
// bodies that swap or add models by motion, frame and a running clock, and
// every model those rules can add. Also the text form of colour-row lists
// and the built-in colour rows of the arcade stage areas.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vesk {

struct PartDrawState {
  std::int32_t type = 0;    // body type
  std::int32_t part = 0;    // part number of the node
  std::int32_t kind = -1;   // class byte of column 3, -1 for none
  std::int32_t motion = 0;
  std::int32_t frame = 0;   // as the caller counts it
  std::int32_t ticks = 0;   // a running clock in whole ticks
  std::int32_t class0 = 0;  // class byte of column 0
  std::int32_t model = 0;   // the model the part shows now
  bool noExtra = false;     // no added model on the human bodies
};

// out emptied, then the models to draw for the part, in drawing order.
void partDrawModels(const PartDrawState& state, std::vector<std::uint32_t>& out);
// Every model the rules can add for a body type.
std::vector<std::uint32_t> partDrawExtraModels(int type);

// (colour row, row ramp table)
using ColorRowPair = std::pair<std::int32_t, std::int32_t>;
// "row:table" pairs apart by spaces; reading ends quietly at the first
// malformed pair. A null text counts as empty.
std::vector<ColorRowPair> parseColorRows(const char* text);
// The built-in rows of an arcade stage area, "" for an area without any.
const char* arcadeAreaColorRows(int stage, int area);

}  // namespace vesk
