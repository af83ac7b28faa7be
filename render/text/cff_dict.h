// The CFF DICT walker: operands (integers and nibble-coded reals) collected
// until an operator takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vesk::render {

// A DICT operator: b0, or 1200 + b1 for the two-byte escape 12 b1.
constexpr int cffEscape(int b1) { return 1200 + b1; }

// Walks the bytes [start, end) of `data` as a DICT and calls `op` with each
// operator and its operands; the operand list is emptied after every operator.
// Only the first kMaxDictOperands operands of a run are kept, which every
// operator this reader uses (it takes at most two) is blind to.
constexpr size_t kMaxDictOperands = 48;
void walkCffDict(const std::vector<uint8_t>& data, uint64_t start, uint64_t end,
                 const std::function<void(int op, const std::vector<double>& operands)>& op);

}  // namespace vesk::render
