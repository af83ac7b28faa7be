/*
 * Lets an environment variable through only when the switch table lists its name. devSwitch asks
 * devSwitchRow first and then reads the environment, envText turns its null into empty text, and
 * switchFields splits such a text.
 */
#include "src/start/dev_switches.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
  // The rows in name order, made once: a look-up is a binary search, not a
  // walk over every row (a run's start reads dozens of switches).
  static const std::vector<const DevSwitch*> byName = [] {
    std::vector<const DevSwitch*> rows;
    for (const DevSwitch& s : kSwitches) rows.push_back(&s);
    // Stable, so of two rows with one name the search finds the one listed first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DevSwitch* a, const DevSwitch* b) { return std::strcmp(a->name, b->name) < 0; });
    return rows;
  }();
  const auto at = std::lower_bound(byName.begin(), byName.end(), name,
                                   [](const DevSwitch* row, const char* n) { return std::strcmp(row->name, n) < 0; });
  // The search stops at the first name not below the wanted one, which may be a different switch,
  // hence the comparison.
  return at != byName.end() && std::strcmp((*at)->name, name) == 0 ? *at : nullptr;
}

const char* devSwitch(const char* name) { return devSwitchRow(name) ? SDL_getenv(name) : nullptr; }

std::string envText(const char* name) {
  const char* value = devSwitch(name);
  return value ? value : "";
}

std::vector<std::string> switchFields(const std::string& value, std::size_t atLeast) {
  std::vector<std::string> fields;
  // The bound includes the size, so a trailing comma yields a last empty field: "a," gives "a" and
  // "", and an empty value gives one empty field.
  for (std::size_t at = 0; at <= value.size();) {
    const std::size_t end = std::min(value.find(',', at), value.size());
    fields.push_back(value.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < atLeast) fields.resize(atLeast);
  return fields;
}

}  // namespace vesk
