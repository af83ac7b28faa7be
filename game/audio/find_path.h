// Where a PC edition file lies under a folder whose names may differ in
// case from the ones the program asks for.
#pragma once

#include <string>

namespace vesk::game {

// `rel` (components split at '/' or '\') under `root`, each component
// matched without regard to case where no exact name exists; root / rel as
// given when a component is missing. With `useMap` the PC file map's entry
// wins; a root inside a zip is left to the zip layer.
std::string findPath(const std::string& root, const std::string& rel, bool useMap);

}  // namespace vesk::game
