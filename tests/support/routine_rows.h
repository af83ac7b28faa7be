#pragma once

// The routine table's rows as data for tests: each row with its address, its
// member's name and whether a runtime class has that member with the
// argument words the row gives it.
#include <bit>
#include <cstdint>
#include <vector>

namespace vesk::test {

struct RoutineRow {
  bool group;  // a group's opening row: address holds the group's number
  std::uint32_t address;
  const char* member;
  bool built;
};

// The table's rows, in order, with whether R has each row's member (a
// template, so that a missing member is an answer, not an error).
template <class R>
std::vector<RoutineRow> routineRowsOf() {
  using U = std::uint32_t;
#define W(i) words[i]
#define F(i) std::bit_cast<float>(words[i])
#define S(i) static_cast<std::int16_t>(words[i] & 0xFFFF)
#define VESK_GROUP(n) RoutineRow{true, n, "", true},
#define VESK_ROUTINE(address, member, ...) \
  RoutineRow{false, address, #member, requires(R & host, const U* words) { host.member(__VA_ARGS__); }},
#define VESK_ROUTINE_UNNAMED VESK_ROUTINE
#define VESK_ROUTINE_AS(address, name, member, ...) VESK_ROUTINE(address, member, __VA_ARGS__)
#define VESK_ROUTINE_NOP(address, name)
  return {
#include "game/runtime/routine_table.inc"
  };
#undef W
#undef F
#undef S
#undef VESK_GROUP
#undef VESK_ROUTINE
#undef VESK_ROUTINE_UNNAMED
#undef VESK_ROUTINE_AS
#undef VESK_ROUTINE_NOP
}

}  // namespace vesk::test
