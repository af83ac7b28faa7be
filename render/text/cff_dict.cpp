#include "render/text/cff_dict.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "render/text/font_bytes.h"

namespace vesk::render {

namespace {

using namespace fontbytes;

// A real operand: nibbles from `pos`, high nibble first, up to the byte that
// holds the end nibble 0xF (or the end of the DICT). Returns the next position.
uint64_t readReal(const Bytes& d, uint64_t pos, uint64_t end, double& value) {
  static constexpr const char* kNibble[16] = {"0", "1", "2", "3", "4",  "5", "6", "7",
                                              "8", "9", ".", "E", "E-", "",  "-", ""};
  std::string text;
  bool done = false;
  while (pos < end && !done) {
    const uint8_t b = u8(d, pos++);
    for (int nibble : {b >> 4, b & 0xF}) {
      if (nibble == 0xF) {
        done = true;
        break;
      }
      text += kNibble[nibble];
    }
  }
  value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return pos;
}

}  // namespace

void walkCffDict(const Bytes& d, uint64_t start, uint64_t end,
                 const std::function<void(int, const std::vector<double>&)>& op) {
  // Bytes past the file would each be skipped one at a time: stop there.
  end = std::min<uint64_t>(end, d.size());
  std::vector<double> operands;
  auto push = [&](double v) {
    if (operands.size() < kMaxDictOperands) operands.push_back(v);
  };
  uint64_t pos = start;
  while (pos < end) {
    const uint8_t b0 = d[pos];
    if (b0 <= 21 && b0 != 12) {
      op(b0, operands);
      operands.clear();
      pos += 1;
    } else if (b0 == 12) {
      op(cffEscape(u8(d, pos + 1)), operands);
      operands.clear();
      pos += 2;
    } else if (b0 == 28) {
      push(s16(d, pos + 1));
      pos += 3;
    } else if (b0 == 29) {
      push(s32(d, pos + 1));
      pos += 5;
    } else if (b0 == 30) {
      double v;
      pos = readReal(d, pos + 1, end, v);
      push(v);
    } else if (b0 >= 32 && b0 <= 246) {
      push(b0 - 139);
      pos += 1;
    } else if (b0 >= 247 && b0 <= 250) {
      push((b0 - 247) * 256 + u8(d, pos + 1) + 108);
      pos += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      push(-(b0 - 251) * 256 - u8(d, pos + 1) - 108);
      pos += 2;
    } else {
      pos += 1;  // reserved
    }
  }
}

}  // namespace vesk::render
