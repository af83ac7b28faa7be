// The leading decimal integer of a text, as "%d" reads it: white space
// skipped, an optional sign, then digits. Values past the 32-bit range are
// held at its ends instead of wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vesk::util {

// The number, or nothing when the text does not start with one. `end`, when
// given, receives the index just past the digits.
std::optional<std::int32_t> leadingInt(std::string_view text, std::size_t* end = nullptr);

}  // namespace vesk::util
