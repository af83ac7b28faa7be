/*
 * Adds the digits up in 64 bits and clamps to the 32-bit range at the end, so a long run of digits
 * neither wraps nor ends the parse early.
 */
#include "util/leading_int.h"

#include <limits>

namespace vesk::util {
namespace {

bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int32_t> leadingInt(std::string_view text, std::size_t* end) {
  std::size_t i = 0;
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !digit(text[i])) return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && digit(text[i]); ++i) {
    // Stops growing at 2147483648, the magnitude of the lowest int32, so value stays at most
    // 21474836479; later digits are still stepped over so that end lies past them.
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  }
  if (end) *end = i;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace vesk::util
