// The routine dispatch table as a sorted array: each arcade routine address
// with the function that calls its member on a host of type R.
//
// The table is made from routine_table.inc. A row whose member R does not
// have (not built yet) gets a function that answers false, so the table
// compiles while most members do not exist, and a later subsystem only has to
// define its members for their rows to come alive.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace vesk::game {

template <class R>
struct DispatchRow {
  std::uint32_t address;
  // Calls the row's member with the argument words it takes; false when the
  // member is not built.
  bool (*call)(R& host, const std::uint32_t* words);
};

namespace detail {

template <class R>
constexpr auto makeDispatchTable() {
  // Argument forms: word i, word i as a float, low 16 bits of word i signed.
#define W(i) words[i]
#define F(i) std::bit_cast<float>(words[i])
#define S(i) static_cast<std::int16_t>(words[i] & 0xFFFF)
#define VESK_GROUP(subsystem)
#define VESK_ROUTINE(address, member, ...)                            \
  DispatchRow<R>{address, [](R& host, const std::uint32_t* words) {   \
                   (void)words;                                       \
                   if constexpr (requires { host.member(__VA_ARGS__); }) { \
                     host.member(__VA_ARGS__);                        \
                     return true;                                     \
                   } else {                                           \
                     return false;                                    \
                   }                                                  \
                 }},
#define VESK_ROUTINE_UNNAMED VESK_ROUTINE
#define VESK_ROUTINE_AS(address, name, member, ...) VESK_ROUTINE(address, member, __VA_ARGS__)
#define VESK_ROUTINE_NOP(address, name) \
  DispatchRow<R>{address, [](R&, const std::uint32_t*) { return true; }},
  std::array rows{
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
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.address < b.address; });
  return rows;
}

}  // namespace detail

template <class R>
inline constexpr auto kDispatchTable = detail::makeDispatchTable<R>();

// The row of an address, or null. The search halves the range without a
// branch on the comparison, so a frame's scattered addresses cost no
// mispredictions.
template <class R>
const DispatchRow<R>* findRoutine(std::uint32_t address) {
  const DispatchRow<R>* base = kDispatchTable<R>.data();
  for (std::size_t n = kDispatchTable<R>.size(); n > 1;) {
    const std::size_t half = n / 2;
    base = base[half].address <= address ? base + half : base;
    n -= half;
  }
  return base->address == address ? base : nullptr;
}

}  // namespace vesk::game
