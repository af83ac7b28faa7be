/*
 * Keeps the table of developer switches and reads their environment variables, but only for names
 * that the table lists.
 */
#include "src/dev_switches.h"

#include <SDL3/SDL.h>

#include <cstring>

#include "src/dev_switches.inc"

namespace vesk {
namespace {

using enum DevWhen;
using enum DevForm;
using enum DevState;

// Each row of the list in dev_switches.inc becomes one entry, its name turned into the text looked
// up in the environment.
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

}  // namespace vesk
