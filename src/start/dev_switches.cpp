#include "src/start/dev_switches.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>

#include "src/start/dev_switches.inc"

namespace vesk {
namespace {

using enum DevWhen;
using enum DevForm;
using enum DevState;

constexpr DevSwitch kSwitches[] = {
#define VESK_DEV_SWITCH_ROW(name, when, form, state) {#name, when, form, state},
    VESK_DEV_SWITCHES(VESK_DEV_SWITCH_ROW)
#undef VESK_DEV_SWITCH_ROW
};

}  // namespace

std::span<const DevSwitch> devSwitches() { return kSwitches; }

const DevSwitch* devSwitchRow(const char* name) {
  for (const DevSwitch& s : kSwitches)
    if (std::strcmp(s.name, name) == 0) return &s;
  return nullptr;
}

const char* devSwitch(const char* name) { return devSwitchRow(name) ? SDL_getenv(name) : nullptr; }

std::string envText(const char* name) {
  const char* value = devSwitch(name);
  return value ? value : "";
}

std::vector<std::string> switchFields(const std::string& value, std::size_t atLeast) {
  std::vector<std::string> fields;
  for (std::size_t at = 0; at <= value.size();) {
    const std::size_t end = std::min(value.find(',', at), value.size());
    fields.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < atLeast) fields.resize(atLeast);
  return fields;
}

}  // namespace vesk
