#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace vesk::game {

// One row of the built-in routine-name table; the address's low 32 bits count.
struct RoutineName {
  std::uint64_t address;
  const char* name;
};

// The names of the arcade program's routines: the dispatched routines, the
// unused ones and those named otherwise, followed by a row whose name is null.
extern const RoutineName kEmbeddedNames[];
extern const std::size_t kEmbeddedNameCount;

using RoutineNameMap = std::map<std::uint32_t, std::string>;

// Enters the rows of kEmbeddedNames up to the null row; a later row of an
// address replaces an earlier one.
void addEmbeddedNames(RoutineNameMap& names);

// Reads a routine list: tab-separated lines "func", (unused), hexadecimal
// address (optional "0x"), name. Lines of other shapes, and addresses that are
// "-" or not hexadecimal, are skipped; a file that cannot be opened is empty.
void readRoutineList(const std::string& path, RoutineNameMap& names);

}  // namespace vesk::game
