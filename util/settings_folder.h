// The per-user settings folder: settings, scores, logs and crash reports.
#pragma once

#include <string>

namespace vesk::util {

// The settings folder, ending in '/', made when missing: VESK_PREF_DIR with
// '/' appended when that is set and not empty, else SDL's preference folder
// for "vesk-rewrite"/"vesk", else "./cache/".
std::string settingsFolder();

}  // namespace vesk::util
