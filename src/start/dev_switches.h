// The developer switches of the environment that the game's entry reads,
// one table (src/start/dev_switches.inc): each variable's name, when it is read
// and the form of its value. The entry reads them only through devSwitch.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace vesk {

enum class DevWhen { Load, Once, Use };
enum class DevForm { Set, Number, Text };
enum class DevState { Read, Written };

struct DevSwitch {
  const char* name;
  DevWhen when;
  DevForm form;
  DevState state;
};

std::span<const DevSwitch> devSwitches();
// The listed switch's row; null for a name the table does not list.
const DevSwitch* devSwitchRow(const char* name);

// The value of a listed switch, null when it is unset; an empty value is
// set. A name the table does not list reads as unset.
const char* devSwitch(const char* name);
inline bool devSwitchOn(const char* name) { return devSwitch(name) != nullptr; }
// The listed switch's value as text, empty when it is unset.
std::string envText(const char* name);
// The comma-separated fields of a switch's value, empty ones too, with empty
// fields added up to `atLeast`.
std::vector<std::string> switchFields(const std::string& value, std::size_t atLeast);

}  // namespace vesk
