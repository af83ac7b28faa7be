/*
 * Fills an address-to-name map from two sources: a table compiled in from two .inc lists and a
 * tab-separated text file read at run time. Both public functions write into the caller's map and
 * replace a name already held for an address, so where both know an address the later call wins.
 */
#include "game/runtime/routine_names.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "util/file_io.h"

namespace vesk::game {

// A row shrinks here to its address and name, with the member's own spelling as the name in
// VESK_ROUTINE. Unnamed rows and group marks expand to nothing.
#define VESK_ROUTINE(address, member, ...) {address, #member},
#define VESK_ROUTINE_UNNAMED(address, member, ...)
#define VESK_ROUTINE_AS(address, name, member, ...) {address, name},
#define VESK_ROUTINE_NOP(address, name) {address, name},
#define VESK_NAME(address, name) {address, name},
#define VESK_GROUP(subsystem)
const RoutineName kEmbeddedNames[] = {
#include "game/runtime/routine_table.inc"
#include "game/runtime/routine_names.inc"
    {0, nullptr},
};
#undef VESK_ROUTINE
#undef VESK_ROUTINE_UNNAMED
#undef VESK_ROUTINE_AS
#undef VESK_ROUTINE_NOP
#undef VESK_NAME
#undef VESK_GROUP

// The closing null row is not counted.
const std::size_t kEmbeddedNameCount = sizeof kEmbeddedNames / sizeof kEmbeddedNames[0] - 1;

void addEmbeddedNames(RoutineNameMap& names) {
  for (const RoutineName* row = kEmbeddedNames; row->name; ++row)
    names[static_cast<std::uint32_t>(row->address)] = row->name;
}

namespace {

std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    // Without a tab, substr takes the whole rest, so an empty line still yields one empty field.
    // The views point into the caller's line.
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool parseHex(std::string_view text, std::uint32_t& out) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  // Parsed in 64 bits so that a long address is cut to its low 32 bits, not refused: 0x100000010
  // becomes 0x10.
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

void readRoutineList(const std::string& path, RoutineNameMap& names) {
  std::string text;
  if (readWholeFile(path, text) != ReadResult::Ok) return;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::vector<std::string_view> f = splitTabs(line);
    std::uint32_t address = 0;
    if (f.size() < 4 || f[0] != "func" || f[2] == "-" || !parseHex(f[2], address)) continue;
    names[address] = std::string(f[3]);
  }
}

}  // namespace vesk::game
